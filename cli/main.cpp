#include "cli/CalculationRequest.h"
#include "cli/DcfCommand.h"
#include "cli/DeviceCommand.h"
#include "cli/Options.h"
#include "cli/ProgramStart.h"
#include "cli/Runner.h"
#include "ini/FileRead.h"
#include "resources/Version.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <span>
#include <string>
#include <vector>

using namespace tessarel::cli;

namespace {

int UsageFailure(Output& out, const std::string& message) {
    out.Say(message);
    out.SayLine("Try 'tessarel-signature --help' for more information.");
    return kBadUsage;
}

int RunBatchFile(const Options& options, Output& out) {
    if (options.batchFile == "-") {
        return RunBatch(stdin, "standard input", options, out);
    }
    std::FILE* in = tessarel::OpenFileToRead(options.batchFile);
    if (in == nullptr) {
        out.Say("cannot read " + options.batchFile + ": " + std::strerror(errno));
        return kBadUsage;
    }
    const int status = RunBatch(in, options.batchFile, options, out);
    std::fclose(in);
    return status;
}

int Run(const Options& options, Output& out) {
    if (options.help) {
        out.Buffer() += UsageText();
        return kDone;
    }
    if (options.version) {
        out.Buffer() += std::string("tessarel-signature ") + TESSAREL_VERSION + "\n";
        return kDone;
    }
    if (options.IsDcfCommand()) {
        return RunDcfCommand(options, out);
    }
    if (options.IsDeviceCommand()) {
        return RunDeviceCommand(ParseDeviceRequest(options), out);
    }
    if (options.batch) {
        return RunBatchFile(options, out);
    }
    return RunCalculation(ParseCalculation(options.words), options, out, {});
}

int RunProgram(std::span<const std::string_view> arguments, Output& out) {
    try {
        return Run(ParseOptions(arguments), out);
    } catch (const UsageError& error) {
        return UsageFailure(out, error.what());
    } catch (const std::exception& error) {
        out.Say(std::string("cannot go on: ") + error.what());
        return kBadUsage;
    }
}

} // namespace

int main(int argc, char** argv) {
    UseByteStreams();
    const std::vector<std::string> words = ProgramArguments(argc, argv);
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    Output out(stdout, stderr);
    const int status = RunProgram(arguments, out);
    return out.Close() ? status : kBadUsage;
}
