#include "cli/Output.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarel::cli {
namespace {

constexpr std::size_t kFlushThreshold = 1 << 16;

// Both go to one file that someone reads: not the null device, where nothing is read.
bool SameReader(std::FILE* a, std::FILE* b) {
#ifdef _WIN32
    // Windows' fstat gives no file identity (no inode numbers): assume one reader, so
    // the answers always go first.
    (void)a;
    (void)b;
    return true;
#else
    struct stat first {};
    struct stat second {};
    struct stat null {};
    if (::fstat(fileno(a), &first) != 0 || ::fstat(fileno(b), &second) != 0 ||
        first.st_dev != second.st_dev || first.st_ino != second.st_ino) {
        return false;
    }
    return !(S_ISCHR(first.st_mode) && ::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) &&
             first.st_rdev == null.st_rdev);
#endif
}

} // namespace

Output::Output(std::FILE* out, std::FILE* err)
    : out_(out), err_(err), eachAnswer_(isatty(fileno(out)) != 0),
      sharedWithErrors_(SameReader(out, err)) {}

void Output::Commit() {
    if (eachAnswer_ || buffer_.size() >= kFlushThreshold) {
        Flush();
    }
}

void Output::GatherMessages() {
    gatherMessages_ = !eachAnswer_ && !sharedWithErrors_ && isatty(fileno(err_)) == 0;
}

void Output::Flush() {
    WriteMessages();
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
    said_.push_back('\n');
    if (gatherMessages_) {
        messages_ += said_;
        if (messages_.size() >= kFlushThreshold) {
            WriteMessages();
        }
        return;
    }
    // Where both streams reach one reader, the answers before the message go first;
    // elsewhere they wait for the buffer to fill, which a long batch needs.
    if (sharedWithErrors_) {
        Flush();
    }
    std::fwrite(said_.data(), 1, said_.size(), err_);
    std::fflush(err_);
}

void Output::WriteMessages() {
    if (!messages_.empty()) {
        std::fwrite(messages_.data(), 1, messages_.size(), err_);
        std::fflush(err_);
        messages_.clear();
    }
}

bool Output::Close() {
    gatherMessages_ = false;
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
