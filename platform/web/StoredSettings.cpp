/*
 * Copies the settings file between the program's file system and the page's storage, through the
 * page's readStoredBytes and storeBytes functions. The file's name alone is the key.
 * RestoreSettingsFile must run before the settings are read, and StoreSettingsFile after they are
 * written.
 */
#include "platform/web/StoredSettings.h"

#include "platform/SettingsPath.h"

#include <emscripten/val.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using emscripten::val;

namespace {

// Only the last part of the path counts, so settings files of one name in different folders share
// a key.
std::string StorageKey(const std::filesystem::path& file) {
    return file.filename().string();
}

} // namespace

void RestoreSettingsFile() {
    const std::filesystem::path file = tessarel::SettingsFilePath();
    // The folder a desktop has already; the window's close writes into it.
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    const val bytes = val::module_property("readStoredBytes")(val(StorageKey(file)));
    // With nothing stored yet, no file is written.
    if (bytes.isNull()) {
        return;
    }
    const std::vector<unsigned char> content = emscripten::vecFromJSArray<unsigned char>(bytes);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()),
               static_cast<std::streamsize>(content.size()));
}

void StoreSettingsFile() {
    const std::filesystem::path file = tessarel::SettingsFilePath();
    std::ifstream in(file, std::ios::binary);
    // With no file written, the stored copy keeps its old bytes.
    if (!in) {
        return;
    }
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    val::module_property("storeBytes")(
        val(StorageKey(file)),
        val(emscripten::typed_memory_view(content.size(),
                                          reinterpret_cast<const unsigned char*>(content.data()))));
}
