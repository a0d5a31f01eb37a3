#include "cli/CalculationRequest.h"
#include "cli/DcfCommand.h"
#include "cli/Options.h"
#include "cli/ProgramStart.h"
#include "cli/Runner.h"
#include "ini/FileRead.h"
#include "resources/Version.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

using namespace tessarel::cli;

namespace {

int UsageFailure(const std::string& message) {
    std::fprintf(stderr, "tessarel-signature: %s\n\n%s", message.c_str(), UsageText().c_str());
    return kBadUsage;
}

int Run(const Options& options) {
    Output out(stdout);
    if (options.IsDcfCommand()) {
        return RunDcfCommand(options, out, stderr);
    }
    if (!options.batch) {
        return RunCalculation(ParseCalculation(options.words), options, out, stderr, {});
    }
    if (options.batchFile == "-") {
        return RunBatch(stdin, options, out, stderr);
    }
    std::FILE* in = tessarel::OpenFileToRead(options.batchFile);
    if (in == nullptr) {
        std::fprintf(stderr, "tessarel-signature: cannot read %s: %s\n", options.batchFile.c_str(),
                     std::strerror(errno));
        return kBadUsage;
    }
    const int status = RunBatch(in, options, out, stderr);
    std::fclose(in);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    UseByteStreams();
    const std::vector<std::string> words = ProgramArguments(argc, argv);
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    try {
        const Options options = ParseOptions(arguments);
        if (options.help) {
            std::fputs(UsageText().c_str(), stdout);
            return kDone;
        }
        if (options.version) {
            std::printf("tessarel-signature %s\n", TESSAREL_VERSION);
            return kDone;
        }
        return Run(options);
    } catch (const UsageError& error) {
        return UsageFailure(error.what());
    }
}
