#include "cli/answers/Output.h"

#include "files/Terminal.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace tessarel::cli {
namespace {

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
    : out_(out), err_(err), eachAnswer_(IsTerminal(out)), sharedWithErrors_(SameReader(out, err)) {}

void Output::GatherMessages() {
    gatherMessages_ = !eachAnswer_ && !sharedWithErrors_ && !IsTerminal(err_);
}

void Output::Flush() {
    WriteMessages();
    const std::size_t size = buffer_.Size();
    if (!Failed() && size != 0) {
        wrote_ = true;
        errno = 0;
        if (std::fwrite(buffer_.Data(), 1, size, out_) != size || std::fflush(out_) != 0) {
            Fail(errno);
        }
    }
    buffer_.Clear();
}

void Output::Fail(int error) {
    failure_ = error != 0 ? std::strerror(error) : "the write failed";
}

void Output::Say(std::string_view message) {
    BeginSaying() += message;
    EndSaying();
}

void Output::SayLine(std::string_view line) {
    BeginSayingLine() += line;
    EndSaying();
}

void Output::EndSaying() {
    if (gatherMessages_) {
        messages_.Append('\n');
        if (messages_.Size() >= kFlushThreshold) {
            WriteMessages();
        }
        return;
    }
    said_.Append('\n');
    // Where both streams reach one reader, the answers before the message go first;
    // elsewhere they wait for the buffer to fill, which a long batch needs.
    if (sharedWithErrors_) {
        Flush();
    }
    std::fwrite(said_.Data(), 1, said_.Size(), err_);
    std::fflush(err_);
}

void Output::WriteMessages() {
    if (messages_.Size() != 0) {
        std::fwrite(messages_.Data(), 1, messages_.Size(), err_);
        std::fflush(err_);
        messages_.Clear();
    }
}

void Output::Ask(std::string_view question) {
    Flush();
    std::fwrite(question.data(), 1, question.size(), err_);
    std::fflush(err_);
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
        Say("cannot write the output: " + failure_);
        return false;
    }
    return true;
}

} // namespace tessarel::cli
