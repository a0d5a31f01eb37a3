#include "cli/Output.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace tessarel::cli {
namespace {

constexpr std::size_t kFlushThreshold = 1 << 16;

} // namespace

Output::Output(std::FILE* out, std::FILE* err)
    : out_(out), err_(err), eachAnswer_(isatty(fileno(out)) != 0) {}

void Output::Commit() {
    if (eachAnswer_ || buffer_.size() >= kFlushThreshold) {
        Flush();
    }
}

void Output::Flush() {
    if (!Failed() && !buffer_.empty()) {
        wrote_ = true;
        errno = 0;
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size() ||
            std::fflush(out_) != 0) {
            Fail(errno);
        }
    }
    buffer_.clear();
}

void Output::Fail(int error) {
    failure_ = error != 0 ? std::strerror(error) : "the write failed";
}

void Output::Say(std::string_view message) {
    SayLine("tessarel-signature: " + std::string(message));
}

void Output::SayLine(std::string_view line) {
    Flush();
    std::string text(line);
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), err_);
    std::fflush(err_);
}

bool Output::Close() {
    Flush();
    if (!Failed()) {
        errno = 0;
        // A standard output that was never open is no failure where nothing went to it.
        if (std::fclose(out_) != 0 && (wrote_ || errno != EBADF)) {
            Fail(errno);
        }
    }
    if (Failed()) {
        SayLine("tessarel-signature: cannot write the output: " + failure_);
        return false;
    }
    return true;
}

} // namespace tessarel::cli
