#pragma once

#include <array>
#include <charconv>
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
        std::array<char, 24> digits{};
        out_.append(digits.data(),
                    std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr);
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
