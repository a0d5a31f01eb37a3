#include "cli/Output.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarel::cli {
namespace {

constexpr std::size_t kFlushThreshold = 1 << 16;

bool SameFile(std::FILE* a, std::FILE* b) {
#ifdef _WIN32
    // Windows' fstat gives no file identity (no inode numbers): assume one reader, so
    // the answers always go first.
    (void)a;
    (void)b;
    return true;
#else
    struct stat first {};
    struct stat second {};
    return ::fstat(fileno(a), &first) == 0 && ::fstat(fileno(b), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
#endif
}

} // namespace

Output::Output(std::FILE* out, std::FILE* err)
    : out_(out), err_(err), eachAnswer_(isatty(fileno(out)) != 0),
      sharedWithErrors_(SameFile(out, err)) {}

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
    BeginSaying() += message;
    EndSaying();
}

std::string& Output::BeginSaying() {
    said_.assign("tessarel-signature: ");
    return said_;
}

void Output::SayLine(std::string_view line) {
    said_.assign(line);
    EndSaying();
}

void Output::EndSaying() {
    // Where both streams reach one reader, the answers before the message go first;
    // elsewhere they wait for the buffer to fill, which a long batch needs.
    if (sharedWithErrors_) {
        Flush();
    }
    said_.push_back('\n');
    std::fwrite(said_.data(), 1, said_.size(), err_);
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
