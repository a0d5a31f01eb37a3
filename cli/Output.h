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

    std::string& Buffer() { return buffer_; }
    // The buffer ends a whole answer: it goes out at once where someone may wait
    // for it (a terminal, or after AnswerEachLine), else once enough has gathered.
    void Commit();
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
    // appends the message, EndSaying writes it. One text serves every message.
    std::string& BeginSaying();
    void EndSaying();
    // A line as it stands (a finding starts with its own FILE:LINE:).
    void SayLine(std::string_view line);

    // Writes what is left and closes standard output; false, once the failure has
    // been said, when any of it could not be written.
    bool Close();

private:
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
    std::string said_;     // the message being said
    std::string messages_; // those said but not written yet
    std::string failure_;  // the system's reason for the first failed write
};

} // namespace tessarel::cli
