#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel {

// The INI text layout of the settings file, on bytes in memory.
//
// A line ends at LF; a CR right before it (or at the very end of the text) belongs to
// the line end. Blanks (space, tab) around names and values do not count. A line whose
// first non-blank is '[' and which holds a ']' opens a section named by the text in
// between; one whose first non-blank is ';' is a comment; any other line with '=' holds
// a key (the text before the first '=') and its value (the rest). Section and key names
// match without regard to ASCII case. When a section or a key occurs twice, the first
// one counts. Lines before the first section belong to no section. A UTF-8 byte-order
// mark at the very start is passed over, and kept where it is when the text is changed.

// The value stored under the key, blanks around it removed; nullopt when the section
// or the key is missing.
std::optional<std::string_view> FindIniValue(std::string_view text, std::string_view section,
                                             std::string_view key);

// The names of the text's section lines in the order they stand, blanks removed, each
// as often as it occurs: a caller that matches names its own way (by number, say) sees
// every spelling.
std::vector<std::string_view> IniSectionNames(std::string_view text);

// One line of the text as the functions above see it; offsets are into the text.
struct IniLine {
    enum class Kind { Section, Comment, Key, Other };
    Kind kind = Kind::Other;
    std::string_view name;  // of the section or the key, blanks removed
    std::string_view value; // of the key, blanks removed
    std::size_t begin = 0;
    std::size_t contentEnd = 0; // where the line end starts
    std::size_t end = 0;        // past the line end
};

// Each line of the text in order, for a caller that reads a large text once and looks
// things up in its own index; no list of the lines is kept, so a text of many lines
// costs no more memory than one of few.
void ForEachIniLine(std::string_view text, const std::function<void(const IniLine&)>& visit);

// The line that starts at begin, one that ForEachIniLine visited: a caller that keeps
// only where its lines start reads them again from there.
IniLine IniLineAt(std::string_view text, std::size_t begin);

// Where the line that holds the offset starts, as ForEachIniLine gives it.
std::size_t IniLineBegin(std::string_view text, std::size_t offset);

// The name of the key line that starts at begin, read no further than its '=', so that
// looking a key up by name never reads through the long values of the keys before it.
std::string_view IniKeyNameAt(std::string_view text, std::size_t begin);

// The line end of lines added to the text: the first line's, so an LF-only file stays
// so; CR LF when no line has an end yet.
std::string_view AddedLineEnd(std::string_view text);

// The text with the key's value set. An existing key line becomes the key as it stands,
// '=' and the value, with its own line end; a missing key is added after the last key
// line of its section (right after the section's line when it has none), a missing
// section with the key at the end of the text. Added lines end like the first line of
// the text (CR LF when no line has an end yet); a last line without an end gets one when
// a line goes after it. Every other byte stays as it was. The names and the value must
// not hold line ends, and the key no '='.
std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value);

} // namespace tessarel
