#pragma once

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
    std::string& Buffer() {
        if (answered_ != kNoRoom) {
            buffer_.resize(answered_);
            answered_ = kNoRoom;
        }
        return buffer_;
    }
    // The same through room for at most most bytes behind the answers, written through
    // the pointer returned; Answered says where they now end. The buffer keeps the room
    // it has made, running ahead of the answers, so that room costs no fill each time.
    char* AnswerRoom(std::size_t most) {
        if (answered_ == kNoRoom) {
            answered_ = buffer_.size();
        }
        if (buffer_.size() - answered_ < most) {
            buffer_.resize(answered_ + most + kFlushThreshold);
        }
        return buffer_.data() + answered_;
    }
    void Answered(const char* end) { answered_ = static_cast<std::size_t>(end - buffer_.data()); }
    // The buffer ends a whole answer: it goes out at once where someone may wait
    // for it (a terminal, or after AnswerEachLine), else once enough has gathered.
    void Commit() {
        if (eachAnswer_ || AnswersSize() >= kFlushThreshold) {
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
    std::string& BeginSayingLine();
    void EndSaying();
    // A line as it stands (a finding starts with its own FILE:LINE:).
    void SayLine(std::string_view line);

    // Writes what is left and closes standard output; false, once the failure has
    // been said, when any of it could not be written.
    bool Close();

private:
    static constexpr std::size_t kFlushThreshold = 1 << 16;
    static constexpr std::size_t kNoRoom = std::string::npos;

    std::size_t AnswersSize() const { return answered_ == kNoRoom ? buffer_.size() : answered_; }
    void Flush();
    void WriteMessages();
    void Fail(int error);

    std::FILE* out_;
    std::FILE* err_;
    bool eachAnswer_;
    bool sharedWithErrors_; // both go to one file, pipe or terminal that is read
    bool gatherMessages_ = false;
    bool wrote_ = false;
    std::string buffer_;
    std::size_t answered_ = kNoRoom; // where the answers end while buffer_ runs ahead of them
    std::string said_;               // the message being said
    std::string messages_;           // those said but not written yet
    std::string failure_;            // the system's reason for the first failed write
};

} // namespace tessarel::cli
