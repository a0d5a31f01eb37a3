/*
 * Writes the answer to standard output; returns 0 once it is all written and flushed, else reports
 * and returns 1.
 */
#include "platform/CommandLineAnswer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

int ShowCommandLineAnswer(const String& /*title*/, std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
        std::fflush(stdout) == 0) {
        return 0;
    }
    std::fprintf(stderr, "tessarel: cannot write the output: %s\n", std::strerror(errno));
    return 1;
}
