#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The text of the desktop layer: UTF-16 code units, as the controls of every backend
// hold them. A thin value over std::u16string, so that the window's code names no
// toolkit's string.
class String {
public:
    String() = default;
    String(std::u16string text) : text_(std::move(text)) {}
    String(std::u16string_view text) : text_(text) {}
    String(const char16_t* text) : text_(text) {}

    // Each byte one code unit: ASCII and the Latin-1 designer texts of the layout.
    static String FromLatin1(std::string_view text);
    static String FromUtf8(std::string_view text);
    std::string ToUtf8() const;

    const std::u16string& U16() const noexcept { return text_; }
    std::u16string_view View() const noexcept { return text_; }
    std::size_t Length() const noexcept { return text_.size(); }
    bool IsEmpty() const noexcept { return text_.empty(); }
    // Without the blanks (spaces) at either end.
    String Trimmed() const;

    String& operator+=(const String& more) {
        text_ += more.text_;
        return *this;
    }
    friend String operator+(String a, const String& b) { return a += b; }
    friend bool operator==(const String&, const String&) = default;

private:
    std::u16string text_;
};
