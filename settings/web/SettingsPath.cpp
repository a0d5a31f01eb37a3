#include "settings/SettingsPath.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using emscripten::val;

// In a page the settings file lives in the browser's local storage, under the file's
// name, its bytes as they are (one character each). The program's own file system holds
// it while the page is open: restored there when the path is first asked for (before
// the window reads it) and stored back when the page is left, after the window's close
// has written it.
namespace tessarel {
namespace {

constexpr char kFolder[] = "/settings";
constexpr char kFileName[] = "Durnask_CAN.ini";

std::string FilePath() {
    return std::string(kFolder) + "/" + kFileName;
}

void RestoreFile() {
    std::error_code ignored;
    std::filesystem::create_directories(kFolder, ignored);
    const val bytes = val::module_property("readStoredBytes")(val(kFileName));
    if (bytes.isNull()) {
        return;
    }
    const std::vector<unsigned char> content = emscripten::vecFromJSArray<unsigned char>(bytes);
    std::ofstream(FilePath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()),
               static_cast<std::streamsize>(content.size()));
}

void StoreFile() {
    std::ifstream in(FilePath(), std::ios::binary);
    if (!in) {
        return;
    }
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    val::module_property("storeBytes")(
        val(kFileName),
        val(emscripten::typed_memory_view(content.size(),
                                          reinterpret_cast<const unsigned char*>(content.data()))));
}

} // namespace

std::string SettingsFilePath() {
    static const bool restored = [] {
        RestoreFile();
        val::module_property("whenPageLeft")(val::module_property("storeSettingsFile"));
        return true;
    }();
    (void)restored;
    return FilePath();
}

} // namespace tessarel

EMSCRIPTEN_BINDINGS(tessarel_settings_web) {
    emscripten::function("storeSettingsFile", &tessarel::StoreFile);
}
