#pragma once

#include <concepts>
#include <string>
#include <string_view>

namespace tessarel::cli {

// Appends compact JSON to a string, placing the commas between members and elements
// itself. The caller keeps the nesting balanced and gives each object member a key.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view name);
    JsonWriter& String(std::string_view text);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();

    template <std::integral Integer> JsonWriter& Number(Integer value) {
        BeforeValue();
        out_ += std::to_string(value);
        return *this;
    }

private:
    void BeforeValue();
    JsonWriter& Open(char bracket);
    JsonWriter& Close(char bracket);

    std::string& out_;
    bool afterValue_ = false; // the next member or element needs a comma first
};

} // namespace tessarel::cli
