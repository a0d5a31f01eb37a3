/*
 * Starts the program: turns argv into words, runs them against standard input and output, and
 * returns the exit status.
 */
#include "cli/Program.h"
#include "cli/ProgramStart.h"
#include "cli/answers/Output.h"
#include "cli/messages/ExitStatus.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

using namespace tessarel::cli;

int main(int argc, char** argv) {
    UseByteStreams();
    const std::vector<std::string> words = ProgramArguments(argc, argv);
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    Output out(stdout, stderr);
    const int status = RunProgram(arguments, stdin, out);
    // An output that fails to close turns any status into kBadUsage.
    return out.Close() ? status : kBadUsage;
}
