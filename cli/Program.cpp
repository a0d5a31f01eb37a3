/*
 * Runs the program once. RunProgram parses the arguments into Options and passes them to Run. Run
 * answers --help or --version first, and otherwise sends the command to the file, device, batch or
 * calculation runner. A batch, whether from a named file or from standard input, passes through
 * DecodedBatchInput before RunBatch sees it. Any std::exception that leaves a runner becomes a
 * message to out and the bad-usage exit status.
 */
#include "cli/Program.h"

#include "cli/batch/BatchInput.h"
#include "cli/commands/CalculationCommand.h"
#include "cli/commands/DeviceCommand.h"
#include "cli/commands/FileCommand.h"
#include "cli/messages/ExitStatus.h"
#include "cli/messages/ShownText.h"
#include "cli/options/Options.h"
#include "cli/options/UsageText.h"
#include "cli/request/CalculationRequest.h"
#include "files/FileRead.h"
#include "resources/Version.h"

#include <cstdio>
#include <exception>
#include <span>
#include <string>
#include <vector>

namespace tessarel::cli {

namespace {

// Prints the message followed by a pointer to --help, and returns kBadUsage.
int UsageFailure(Output& out, const std::string& message) {
    out.Say(message);
    out.SayLine("Try 'tessarel-signature --help' for more information.");
    return kBadUsage;
}

int RunDecodedBatch(std::FILE* in, const std::string& name, const Options& options, Output& out) {
    const BatchInput input = DecodedBatchInput(in);
    if (input.file == nullptr) {
        out.Say(CannotRead(name, input.reason));
        return kBadUsage;
    }
    return RunBatch(input.file, input.pipe.get(), name, options, out);
}

int RunBatchFile(const Options& options, std::FILE* standardInput, Output& out) {
    const std::string file(options.Value(Option::Batch));
    // A batch named "-" reads standard input, which messages call "standard input" and which is
    // not closed here.
    if (file == "-") {
        return RunDecodedBatch(standardInput, "standard input", options, out);
    }
    const tessarel::FileOpenedToRead in = tessarel::OpenFileToRead(file);
    if (in.file == nullptr) {
        out.Say(CannotRead(file, in.reason));
        return kBadUsage;
    }
    // The opened file is closed only after the batch has run over it, whatever status the batch
    // returns.
    const int status = RunDecodedBatch(in.file, file, options, out);
    std::fclose(in.file);
    return status;
}

int Run(const Options& options, std::FILE* standardInput, Output& out) {
    // Help is checked before version, so when both are given only the usage text is written.
    if (options.Has(Option::Help)) {
        out.Buffer() += UsageText();
        return kDone;
    }
    if (options.Has(Option::Version)) {
        out.Buffer() += std::string("tessarel-signature ") + TESSAREL_VERSION + "\n";
        return kDone;
    }
    switch (options.command) {
    case Command::Check:
    case Command::Sign:
        return RunFileCommand(options, out);
    case Command::DeviceCheck:
    case Command::DeviceSign:
    case Command::DeviceWrite:
        return RunDeviceCommand(ParseDeviceRequest(options, standardInput), standardInput, out);
    case Command::Batch:
        return RunBatchFile(options, standardInput, out);
    case Command::Calculate:
        break;
    }
    // Calculate leaves the switch and lands here; the empty optional means its messages name no
    // batch line.
    return RunCalculation(ParseCalculation(options.operands), options, out, {});
}

} // namespace

int RunProgram(std::span<const std::string_view> arguments, std::FILE* standardInput, Output& out) {
    try {
        return Run(ParseOptions(arguments), standardInput, out);
    } catch (const PartialCommand& error) {
        out.Say(error.what());
        const std::string& usage = DeviceUsageText();
        // The device usage follows the partial command's message, without the usage text's last
        // byte.
        out.SayLine(std::string_view(usage).substr(0, usage.size() - 1));
        return kBadUsage;
    } catch (const UsageError& error) {
        return UsageFailure(out, error.what());
    } catch (const std::exception& error) {
        out.Say(std::string("cannot go on: ") + error.what());
        return kBadUsage;
    }
}

} // namespace tessarel::cli
