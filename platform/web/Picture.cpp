/*
 * Reads a picture's bytes from the program's file system and hands them to the page's dataUrl
 * function, along with a media type chosen by the name's ending. A bare name is looked up in the
 * resource folder; a name with a slash is opened as given.
 */
#include "platform/web/Picture.h"

#include <fstream>
#include <iterator>
#include <string>

using emscripten::val;

namespace {

// The program's resources lie in its own file system under this folder.
constexpr char kResourceFolder[] = "/resources/";

// Only the exact ending counts, so "logo.BMP" or any other name falls to PNG.
std::string_view MediaType(std::string_view picture) {
    if (picture.ends_with(".bmp")) {
        return "image/bmp";
    }
    if (picture.ends_with(".ico")) {
        return "image/x-icon";
    }
    return "image/png";
}

} // namespace

val PictureUrl(std::string_view picture) {
    const std::string path = picture.find('/') == std::string_view::npos
                                 ? kResourceFolder + std::string(picture)
                                 : std::string(picture);
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // A missing file and an empty one both give the empty text.
    if (bytes.empty()) {
        return val("");
    }
    return val::module_property("dataUrl")(
        val(std::string(MediaType(picture))),
        val(emscripten::typed_memory_view(bytes.size(),
                                          reinterpret_cast<const unsigned char*>(bytes.data()))));
}
