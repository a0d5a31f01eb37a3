// The command line's calculations and device configuration file commands in the page:
// tessarel-signature's own code, its answers and messages gathered as text, its files
// in the program's own file system. Nothing leaves the browser.
#include "cli/Program.h"
#include "cli/answers/Output.h"
#include "cli/commands/FileCommand.h"
#include "cli/messages/ExitStatus.h"
#include "cli/messages/ShownText.h"
#include "cli/options/Options.h"
#include "files/FileRead.h"

#include <cstdio>
#include <cstdlib>
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

using emscripten::val;
using namespace tessarel::cli;

namespace {

// A stream into memory and what was written to it once closed.
class MemoryStream {
public:
    MemoryStream() : file_(open_memstream(&text_, &size_)) {}
    ~MemoryStream() {
        if (file_) {
            std::fclose(file_);
        }
        std::free(text_);
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    std::FILE* File() const { return file_; }
    // The stream was closed by its user.
    void Closed() { file_ = nullptr; }
    std::string Text() {
        if (file_) {
            std::fflush(file_);
        }
        return std::string(text_ ? text_ : "", size_);
    }

private:
    char* text_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

val Bytes(const std::string& bytes) {
    return val(emscripten::typed_memory_view(bytes.size(),
                                             reinterpret_cast<const unsigned char*>(bytes.data())))
        .call<val>("slice");
}

// What a command wrote, as the page gets it: status, out and err, as texts of bytes.
template <class Command> val Answer(Command&& command) {
    MemoryStream out;
    MemoryStream err;
    int status = kBadUsage;
    {
        Output output(out.File(), err.File());
        status = command(output);
        if (!output.Close()) {
            status = kBadUsage;
        }
        out.Closed();
    }
    val answer = val::object();
    answer.set("status", val(status));
    answer.set("out", Bytes(out.Text()));
    answer.set("err", Bytes(err.Text()));
    return answer;
}

// The arguments as the program would get them after its name; input is its standard
// input.
val RunCommandLine(val argumentList, std::string input) {
    const std::vector<std::string> words = emscripten::vecFromJSArray<std::string>(argumentList);
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    return Answer([&](Output& output) {
        // A file, not a stream over memory: that may not be empty.
        std::FILE* in = std::tmpfile();
        std::fwrite(input.data(), 1, input.size(), in);
        std::rewind(in);
        const int status = RunProgram(arguments, in, output);
        std::fclose(in);
        return status;
    });
}

// The largest device configuration file the commands read, in bytes.
double DcfFileLimit() {
    return static_cast<double>(kDcfFileLimit);
}

// What the commands answer for a file larger than that, which the page need not read
// to know.
val TooLargeFile(std::string name) {
    return Answer([&](Output& output) {
        output.Say(CannotRead(name, tessarel::TooLargeReason(kDcfFileLimit)));
        return kBadUsage;
    });
}

// Whether --node-id takes the text.
bool IsNodeId(std::string text) {
    try {
        ParseNodeId("--node-id", text);
        return true;
    } catch (const UsageError&) {
        return false;
    }
}

// A folder of its own for the files of one command, so that their names stand alone
// in the messages; the current folder from then on.
void EnterNewFolder(std::string path) {
    std::filesystem::current_path("/");
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    std::filesystem::current_path(path);
}

// bytes: the page's Uint8Array.
void PutFile(std::string path, std::string bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// null where there is no such file.
val TakeFile(std::string path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return val::null();
    }
    return Bytes(std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

} // namespace

EMSCRIPTEN_BINDINGS(tessarel_command_line) {
    emscripten::function("runCommandLine", &RunCommandLine);
    emscripten::function("dcfFileLimit", &DcfFileLimit);
    emscripten::function("tooLargeFile", &TooLargeFile);
    emscripten::function("isNodeId", &IsNodeId);
    emscripten::function("enterNewFolder", &EnterNewFolder);
    emscripten::function("putFile", &PutFile);
    emscripten::function("takeFile", &TakeFile);
}
