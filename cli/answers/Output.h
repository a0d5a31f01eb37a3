#pragma once

#include "cli/answers/TextBuffer.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace tessarel::cli {

// Standard output, buffered, and the diagnostics channel beside it. The first
// write that fails ends the writing (a closed pipe stays closed); Close says why.
class Output {
public:
    Output(std::FILE* out, std::FILE* err);
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // What every message but a finding starts with.
    static constexpr std::string_view kMessageStart = "tessarel-signature: ";

    // The answers written so far, to append to.
    std::string& Buffer() { return buffer_.String(); }
    // The same through room for at most most bytes behind the answers, written through
    // the pointer returned; Answered says where they now end.
    char* AnswerRoom(std::size_t most) { return buffer_.Room(most); }
    void Answered(const char* end) { buffer_.Ended(end); }
    // The buffer ends a whole answer: it goes out at once where someone may wait
    // for it (a terminal, or after AnswerEachLine), else once enough has gathered.
    void Commit() {
        if (eachAnswer_ || buffer_.Size() >= kFlushThreshold) {
            Flush();
        }
    }
    // For a batch read from a pipe or a terminal: each answer goes out before the
    // next question is read.
    void AnswerEachLine() { eachAnswer_ = true; }
    // For a batch read from a file: where no one reads the answers and the messages in one
    // place and no terminal shows the messages, they wait and go out with the answers.
    void GatherMessages();
    bool Failed() const { return !failure_.empty(); }

    // A message for the user, "tessarel-signature: " first; where the answers go
    // to the same place, those before it go out first, so that it never overtakes them.
    void Say(std::string_view message);
    // The same, assembled in place: the text holds "tessarel-signature: ", the caller
    // appends the message, EndSaying writes it. Where messages are gathered, the text
    // is the gathered ones, so that a message costs no copy; else one text serves every
    // message.
    std::string& BeginSaying() { return BeginSayingLine() += kMessageStart; }
    // The same for a line the caller writes whole, kMessageStart included where it has one.
    std::string& BeginSayingLine() { return StartSaying().String(); }
    void EndSaying();
    // A line assembled through room for at most most bytes, written through the pointer
    // returned; Said says where it ends and writes it as EndSaying does.
    char* SayingRoom(std::size_t most) { return StartSaying().Room(most); }
    void Said(const char* end) {
        Saying().Ended(end);
        EndSaying();
    }
    // A line as it stands (a finding starts with its own FILE:LINE:).
    void SayLine(std::string_view line);

    // A question for the user, who answers on standard input: the answers so far go
    // out first, then the question on the diagnostics channel, with no line end.
    void Ask(std::string_view question);

    // Writes what is left and closes standard output; false, once the failure has
    // been said, when any of it could not be written.
    bool Close();

private:
    static constexpr std::size_t kFlushThreshold = 1 << 16;
    // Where the message being said goes: to the gathered ones where they wait, else to a
    // text of its own.
    TextBuffer& Saying() { return gatherMessages_ ? messages_ : said_; }
    TextBuffer& StartSaying() {
        if (!gatherMessages_) {
            said_.Clear();
        }
        return Saying();
    }
    void Flush();
    void WriteMessages();
    void Fail(int error);

    std::FILE* out_;
    std::FILE* err_;
    bool eachAnswer_;
    bool sharedWithErrors_; // both go to one file, pipe or terminal that is read
    bool gatherMessages_ = false;
    bool wrote_ = false;
    TextBuffer buffer_;
    TextBuffer said_;     // the message being said
    TextBuffer messages_; // those said but not written yet
    std::string failure_; // the system's reason for the first failed write
};

} // namespace tessarel::cli
