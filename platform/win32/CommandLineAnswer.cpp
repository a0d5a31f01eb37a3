#include "platform/CommandLineAnswer.h"

#include "platform/win32/Native.h"

namespace {

// The standard output the caller gave the program (a file, a pipe, a device), which a
// window program has only when it was redirected; nullptr when there is none.
HANDLE GivenStandardOutput() {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE ||
        GetFileType(output) == FILE_TYPE_UNKNOWN) {
        return nullptr;
    }
    return output;
}

bool WriteWhole(HANDLE output, std::string_view text) {
    while (!text.empty()) {
        DWORD written = 0;
        if (!WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
            written == 0) {
            return false;
        }
        text.remove_prefix(written);
    }
    return true;
}

} // namespace

int ShowCommandLineAnswer(const String& title, std::string_view text) {
    if (HANDLE output = GivenStandardOutput()) {
        return WriteWhole(output, text) ? 0 : 1;
    }
    // A box shows no line end after the last line.
    const String message = String::FromUtf8(text.substr(0, text.find_last_not_of('\n') + 1));
    MessageBoxW(nullptr, Wide(message), Wide(title), MB_OK | MB_ICONINFORMATION);
    return 0;
}
