/*
 * Reads and edits INI text as views and offsets into the caller's bytes, which must outlive every
 * view returned. Lines are split at LF and classified one at a time. Locate walks them once to
 * find the first matching section, the first matching key in it, and the last key line as an
 * insertion point. FindIniValue and SetIniValue both build on it, and SetIniValue splices new
 * bytes in around that place.
 */
#include "ini/IniText.h"

#include "encoding/AsciiText.h"

#include <vector>

namespace tessarel {
namespace {

// Offsets of one line in the text, with contentEnd excluding the line end: in "a\r\nb" the first
// line has begin 0, contentEnd 1 and end 3.
struct Line {
    std::size_t begin = 0;
    std::size_t contentEnd = 0; // where the line end starts
    std::size_t end = 0;        // past the line end
};

// Editors on Windows put one before the first section; it is no part of that line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The line that starts at begin.
Line LineAt(std::string_view text, std::size_t begin) {
    const std::size_t lineFeed = text.find('\n', begin);
    Line line;
    line.begin = begin;
    line.contentEnd = lineFeed == std::string_view::npos ? text.size() : lineFeed;
    line.end = lineFeed == std::string_view::npos ? text.size() : lineFeed + 1;
    // The begin check keeps an empty line from looking before its own start. A CR is dropped only
    // when it sits right before the LF or at the very end of the text.
    if (line.contentEnd > begin && text[line.contentEnd - 1] == '\r') {
        --line.contentEnd;
    }
    return line;
}

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    // The byte-order mark is skipped, not removed: views and offsets still index the full text, so
    // SetIniValue copies the mark back unchanged.
    std::size_t begin = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (begin < text.size()) {
        lines.push_back(LineAt(text, begin));
        begin = lines.back().end;
    }
    return lines;
}

constexpr std::string_view kBlanks = " \t";

using LineKind = IniLine::Kind;

struct LineView {
    LineKind kind = LineKind::Other;
    std::string_view name; // section or key, blanks removed; a view into the text
    std::string_view value;
};

LineView Classify(std::string_view content) {
    const std::size_t first = content.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // A '[' without a later ']' falls through to the checks below, so "[a=b" reads as a key named
    // "[a". Text after the ']' is ignored.
    if (content[first] == '[') {
        const std::size_t close = content.find(']', first + 1);
        if (close != std::string_view::npos) {
            return {
                LineKind::Section, TrimBlanks(content.substr(first + 1, close - first - 1)), {}};
        }
    }
    // This is tested before '=', so a comment that holds '=' never becomes a key.
    if (content[first] == ';') {
        return {LineKind::Comment, {}, {}};
    }
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) {
        return {};
    }
    return {LineKind::Key, TrimBlanks(content.substr(0, equals)),
            TrimBlanks(content.substr(equals + 1))};
}

struct KeyPlace {
    std::optional<std::size_t> sectionLine; // the first section of that name
    std::optional<std::size_t> keyLine;     // the first line of the key in it
    std::size_t lastKeyLine = 0;            // where a missing key goes after
};

std::string_view Content(std::string_view text, const Line& line) {
    return text.substr(line.begin, line.contentEnd - line.begin);
}

KeyPlace Locate(std::string_view text, const std::vector<Line>& lines, std::string_view section,
                std::string_view key) {
    KeyPlace place;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineView view = Classify(Content(text, lines[i]));
        if (view.kind == LineKind::Section) {
            // Searching stops at the first section after the match. A key in a later section of
            // the same name is never found, and a missing key goes into the first one.
            if (place.sectionLine) {
                break;
            }
            if (EqualIgnoringAsciiCase(view.name, section)) {
                place.sectionLine = i;
                // Starting lastKeyLine at the header puts a key added to a section without keys
                // right after its header.
                place.lastKeyLine = i;
            }
        } else if (place.sectionLine && view.kind == LineKind::Key) {
            place.lastKeyLine = i;
            if (EqualIgnoringAsciiCase(view.name, key)) {
                place.keyLine = i;
                break;
            }
        }
    }
    return place;
}

// What a line needs so that another line can follow it: nothing when it ends with LF,
// the LF after a lone CR at the end of the text, a whole line end when it has none.
std::string_view CompletionOf(std::string_view text, const Line& line, std::string_view lineEnd) {
    // "a=1\n" needs nothing. "a=1\r" at the end gets "\n", which makes its CR a CR LF. "a=1" gets
    // the whole chosen line end.
    if (line.end > line.begin && text[line.end - 1] == '\n') {
        return {};
    }
    return line.end > line.contentEnd ? "\n" : lineEnd;
}

} // namespace

std::string_view AddedLineEnd(std::string_view text) {
    const std::size_t lineFeed = text.find('\n');
    if (lineFeed == std::string_view::npos) {
        return "\r\n";
    }
    // Only the first line end decides; the check lineFeed > 0 guards the look at the byte before
    // it.
    return lineFeed > 0 && text[lineFeed - 1] == '\r' ? "\r\n" : "\n";
}

std::optional<std::string_view> FindIniValue(std::string_view text, std::string_view section,
                                             std::string_view key) {
    const std::vector<Line> lines = SplitLines(text);
    const KeyPlace place = Locate(text, lines, section, key);
    if (!place.keyLine) {
        return std::nullopt;
    }
    return Classify(Content(text, lines[*place.keyLine])).value;
}

std::vector<std::string_view> IniSectionNames(std::string_view text) {
    std::vector<std::string_view> names;
    for (const Line& line : SplitLines(text)) {
        const LineView view = Classify(Content(text, line));
        if (view.kind == LineKind::Section) {
            names.push_back(view.name);
        }
    }
    return names;
}

void ForEachIniLine(std::string_view text, const std::function<void(const IniLine&)>& visit) {
    std::size_t begin = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (begin < text.size()) {
        const IniLine line = IniLineAt(text, begin);
        visit(line);
        begin = line.end;
    }
}

IniLine IniLineAt(std::string_view text, std::size_t begin) {
    const Line line = LineAt(text, begin);
    const LineView view = Classify(Content(text, line));
    return {view.kind, view.name, view.value, line.begin, line.contentEnd, line.end};
}

// Searching back from offset - 1 means an offset at a line's own start finds the LF before it and
// returns itself. On the first line, a byte-order mark is skipped as ForEachIniLine skips it.
std::size_t IniLineBegin(std::string_view text, std::size_t offset) {
    const std::size_t lineFeed =
        offset == 0 ? std::string_view::npos : text.rfind('\n', offset - 1);
    if (lineFeed != std::string_view::npos) {
        return lineFeed + 1;
    }
    return text.starts_with(kByteOrderMark) && offset >= kByteOrderMark.size()
               ? kByteOrderMark.size()
               : 0;
}

std::string_view IniKeyNameAt(std::string_view text, std::size_t begin) {
    return TrimBlanks(text.substr(begin, text.find('=', begin) - begin));
}

std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value) {
    const std::vector<Line> lines = SplitLines(text);
    const KeyPlace place = Locate(text, lines, section, key);
    std::string result;
    // The line is rebuilt from the end of the trimmed name, so "  Size = 10\r\n" set to 12 becomes
    // "  Size=12\r\n". This keeps the indentation, the name's spelling and the line end.
    if (place.keyLine) {
        const Line& line = lines[*place.keyLine];
        const std::string_view name = Classify(Content(text, line)).name;
        const std::size_t nameEnd =
            static_cast<std::size_t>(name.data() - text.data()) + name.size();
        result.append(text.substr(0, nameEnd));
        result.append("=");
        result.append(value);
        result.append(text.substr(line.contentEnd));
        return result;
    }
    const std::string_view lineEnd = AddedLineEnd(text);
    std::string added;
    if (!place.sectionLine) {
        added.append("[").append(section).append("]").append(lineEnd);
    }
    added.append(key).append("=").append(value).append(lineEnd);
    // No lines means empty text or a byte-order mark alone; the added lines go after either.
    if (lines.empty()) {
        return std::string(text) + added; // nothing, or a byte-order mark alone
    }
    // When the section is present, the new key follows its last key line; otherwise the new
    // section follows the text's last line.
    const Line& before = place.sectionLine ? lines[place.lastKeyLine] : lines.back();
    result.append(text.substr(0, before.end));
    result.append(CompletionOf(text, before, lineEnd));
    result.append(added);
    result.append(text.substr(before.end));
    return result;
}

} // namespace tessarel
