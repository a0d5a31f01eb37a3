// The batch reads each line in one pass, eight bytes at a time, and looks names up by
// their slots; the model here is the reading it replaced, a word at a time, byte by byte,
// with every name compared. Both must read every line alike: the same words, request and
// message.
#include "cli/batch/BatchLine.h"
#include "cli/messages/ExitStatus.h"
#include "cli/messages/ShownText.h"
#include "cli/request/CalculationRequest.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace tessarel::cli {
namespace {

// Only space, tab and carriage return count as blanks, so a line read with its "\r" still on
// splits as if it had none.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The model splits in place: each word is rewritten over the line's own bytes with its quotes
// removed, and words holds views into line, which live only as long as line's storage. It returns
// false for an empty line, an all-blank line, or one whose first non-blank byte is '#'.
bool ModelSplit(std::span<char> line, std::vector<std::string_view>& words) {
    words.clear();
    char* at = line.data();
    char* const end = at + line.size();
    while (at < end && IsBlank(*at)) {
        ++at;
    }
    // '#' starts a comment only as the first non-blank byte. Later it is an ordinary byte, so
    // "srdo1 #" gives two words.
    if (at == end || *at == '#') {
        return false;
    }
    while (at < end) {
        char* const start = at;
        char* put = at;
        // put never gets ahead of at, because each quote consumed shortens the word, so no byte is
        // overwritten before it has been read.
        while (at < end && !IsBlank(*at)) {
            if (*at != '"') {
                *put++ = *at++;
                continue;
            }
            ++at;
            while (at < end && *at != '"') {
                // Inside quotes a backslash is dropped only before a quote or another backslash.
                // Before any other byte both bytes stay, so "\x" remains two bytes.
                if (*at == '\\' && at + 1 < end && (at[1] == '"' || at[1] == '\\')) {
                    ++at;
                }
                *put++ = *at++;
            }
            // Reaching the end still inside quotes throws, even when the last byte is an escaped
            // quote, as in srvt="20\".
            if (at == end) {
                throw UsageError("unterminated quote");
            }
            ++at;
        }
        // A word made only of an empty quoted pair, "", yields an empty word.
        words.emplace_back(start, static_cast<std::size_t>(put - start));
        while (at < end && IsBlank(*at)) {
            ++at;
        }
    }
    return true;
}

// Joins name(item) for each item with ", " between them, as the usage messages list pages and
// parameters.
template <class Items, class Name> std::string List(const Items& items, Name name) {
    std::string list;
    for (const auto& item : items) {
        list += list.empty() ? "" : ", ";
        list += name(item);
    }
    return list;
}

// The model parser finds the first word among the page names by linear search. It matches each
// later word's NAME against every rule of that page by full comparison. Fields left unnamed keep
// their rule's default text.
CalculationRequest ModelParse(std::span<const std::string_view> words) {
    const std::string pages = List(PageNames(), [](std::string_view page) { return page; });
    if (words.empty()) {
        throw UsageError("no page given (one of " + pages + ")");
    }
    const auto page = std::find(PageNames().begin(), PageNames().end(), words[0]);
    if (page == PageNames().end()) {
        throw UsageError("unknown page " + QuotedWord(words[0]) + " (one of " + pages + ")");
    }
    CalculationRequest request;
    request.page = static_cast<int>(page - PageNames().begin());
    request.pageName = *page;
    const std::span<const FieldRule> rules = request.Rules();
    // named records the fields already given, so a repeated name is refused whatever value it
    // carries.
    std::vector<bool> named(rules.size());
    for (std::size_t i = 0; i < rules.size(); ++i) {
        request.texts[i] = rules[i].defaultText;
    }
    for (const std::string_view word : words.subspan(1)) {
        // The word is cut at its first '=' only, so the text may contain more: "x==y" names x with
        // the text "=y".
        const std::size_t equals = word.find('=');
        if (equals == std::string_view::npos) {
            throw UsageError(QuotedWord(word) + " is not NAME=TEXT");
        }
        const std::string_view name = word.substr(0, equals);
        const auto rule = std::find_if(rules.begin(), rules.end(),
                                       [&](const FieldRule& r) { return r.parameter == name; });
        if (rule == rules.end()) {
            throw UsageError("page " + std::string(request.pageName) + " has no parameter " +
                             QuotedWord(name) + " (it has " +
                             List(rules, [](const FieldRule& r) { return r.parameter; }) + ")");
        }
        const auto index = static_cast<std::size_t>(rule - rules.begin());
        if (named[index]) {
            throw UsageError("parameter " + QuotedWord(name) + " given twice");
        }
        named[index] = true;
        request.texts[index] = word.substr(equals + 1);
    }
    return request;
}

// What a reading made of a line, in words that outlive it.
struct Reading {
    // True when the split reported a blank or comment line; page then stays -1 and texts stays
    // empty.
    bool skipped = false;
    // The message of the UsageError thrown by splitting or parsing; empty when the line read well.
    std::string error;
    // Filled only by ReadWordByWord; ReadInOnePass leaves it empty.
    std::vector<std::string> words;
    int page = -1;
    std::vector<std::string> texts;

    // The defaulted comparison checks every field, so messages must match byte for byte as well as
    // pages, words and texts.
    bool operator==(const Reading&) const = default;
};

// Lets gtest print a Reading on failure: the outcome, then the page, then words and texts each in
// brackets, so an empty word shows as [].
void PrintTo(const Reading& reading, std::ostream* out) {
    *out << (reading.skipped ? "skipped" : reading.error.empty() ? "read" : reading.error);
    *out << "; page " << reading.page << ", words";
    for (const std::string& word : reading.words) {
        *out << " [" << word << "]";
    }
    *out << ", texts";
    for (const std::string& text : reading.texts) {
        *out << " [" << text << "]";
    }
}

// What split and then parse make of line.
template <class Split, class Parse>
Reading ReadWordByWord(std::string line, Split split, Parse parse) {
    // line is taken by value because the split rewrites it and the words view its bytes. The words
    // are copied into strings before the function returns.
    Reading reading;
    std::vector<std::string_view> words;
    try {
        reading.skipped = !split(line, words);
        // Words are copied even for a skipped line, so both splitters must leave the same words
        // behind then too.
        reading.words.assign(words.begin(), words.end());
        if (!reading.skipped) {
            // If parsing throws, words already hold the split, so a model and a program that both
            // fail to parse must still have split alike.
            const CalculationRequest request = parse(words);
            reading.page = request.page;
            reading.texts.assign(request.texts.begin(), request.texts.end());
        }
    } catch (const UsageError& error) {
        reading.error = error.what();
    }
    return reading;
}

// What ReadBatchCalculation makes of line, into a request left from an earlier line; it
// tells no words.
Reading ReadInOnePass(std::string line) {
    Reading reading;
    CalculationRequest request;
    request.page = SpeedPage;
    // The request starts on another page with every text set to a marker, so any field
    // ReadBatchCalculation does not reset to its default shows up as that marker.
    request.texts.fill("left over from an earlier line");
    try {
        // One call both splits and parses, so no words come out to compare.
        reading.skipped = !ReadBatchCalculation(line, request);
        if (!reading.skipped) {
            reading.page = request.page;
            reading.texts.assign(request.texts.begin(), request.texts.end());
        }
    } catch (const UsageError& error) {
        reading.error = error.what();
    }
    return reading;
}

// The split and parse of the program and the reading in one pass, against the model.
void ExpectReadAsTheModel(const std::string& line, const std::string& shown) {
    // The model reads the line first. The program's two-step reading must match it exactly, and
    // the one-pass reading must match it with the words left out.
    const auto model = ReadWordByWord(line, ModelSplit, ModelParse);
    ASSERT_EQ(ReadWordByWord(line, SplitBatchLine, ParseCalculation), model) << shown;
    Reading withoutWords = model;
    withoutWords.words.clear();
    ASSERT_EQ(ReadInOnePass(line), withoutWords) << shown;
}

// Makes a line printable for failure messages. A byte outside printable ASCII becomes \x and its
// decimal value, so a tab shows as \x9 and 0xFF as \x255.
std::string Shown(const std::string& line) {
    std::string shown;
    for (const char c : line) {
        shown += c >= ' ' && c < 0x7F ? std::string(1, c) : "\\x" + std::to_string(c & 0xFF);
    }
    return shown;
}

// Lines made as a page and NAME=TEXT words are, with blanks between, any of which may be
// a piece that breaks the pattern: a quote, an escape, a byte below a blank, a name near
// a real one.
TEST(ReadBatchCalculation, ReadsRandomLinesAsTheWordByWordReadingDoes) {
    using namespace std::string_literals;
    // Real page and parameter names. pick swaps one pick in ten for an odd piece.
    const std::vector<std::string> pages = {"srdo1", "srdo2", "position", "speed"};
    const std::vector<std::string> names = {"direction",    "refresh-time", "srvt",
                                            "cob-id1",      "cob-id2",      "rotation-direction",
                                            "preset-value", "speed-source", "integration-time",
                                            "multiplier",   "divisor"};
    // " \r" and "\r" put carriage returns between words, not only at the end of the line.
    const std::vector<std::string> blanks = {" ", "  ", "\t", " \r", "\r"};
    // Names near real ones share their length and their first, middle or last eight bytes.
    const std::vector<std::string> odd = {"",
                                          "=",
                                          "==",
                                          " ",
                                          "\"",
                                          "\\",
                                          "\\\"",
                                          "#",
                                          "\0"s,
                                          "\x01",
                                          "!",
                                          "<",
                                          "\xC3\xA9",
                                          "\xFF",
                                          "srdo",
                                          "srdo3",
                                          "positioN",
                                          "Srdo1",
                                          "cob-id",
                                          "refresh-tame",
                                          "speed-sourcE",
                                          "rotation-directio",
                                          "rotation-directionx",
                                          "rotation-dirXction",
                                          "rotation_direction",
                                          "0x101",
                                          "\"a b\"",
                                          "\"x=y\"",
                                          "x\"=\""};
    std::mt19937 random(20261217);
    // A chance of 0 out of 0 to 9 draws from odd instead. So one pick in ten, of a blank, a page,
    // a name, the '=' or a value, becomes a quote, an escape, a NUL byte or a near-name.
    const auto pick = [&](const std::vector<std::string>& from) {
        const std::size_t chance = std::uniform_int_distribution<std::size_t>(0, 9)(random);
        const std::vector<std::string>& of = chance == 0 ? odd : from;
        return of[std::uniform_int_distribution<std::size_t>(0, of.size() - 1)(random)];
    };
    const std::vector<std::string> values = {"0x101", "20", "", "100", "123456789012345"};
    std::uniform_int_distribution<int> count(0, 4);
    for (int i = 0; i < 40000; ++i) {
        // count runs from 0 to 4, so one line in five starts with a blank piece, and one in five
        // ends with one.
        std::string line = count(random) == 0 ? pick(blanks) : "";
        line += pick(pages);
        // Zero to four NAME=TEXT words follow the page, each after a blank piece. Even the '=' may
        // be replaced, which makes words with no '=', with two, or with a quote.
        for (int n = count(random); n > 0; --n) {
            line += pick(blanks) + pick(names) + pick({"="}) + pick(values);
        }
        line += count(random) == 0 ? pick(blanks) : "";
        // The loop stops at the first line whose readings differ, and Shown prints its bytes.
        ASSERT_NO_FATAL_FAILURE(ExpectReadAsTheModel(line, Shown(line)));
    }
}

// Lines that read well, of every length around the eights the reading takes at once, with
// names and blanks on each side of an eight's edge.
TEST(ReadBatchCalculation, ReadsGoodLinesOfEveryLengthAsTheModel) {
    // blanks shifts where each word starts against the eight-byte steps, and padding lengthens
    // divisor's text from 0 to 19 digits so that its end crosses an edge. The gaps of 1 + padding
    // % 3 and the trailing blanks % 4 vary the rest, for 400 lines in all.
    for (std::size_t blanks = 0; blanks < 20; ++blanks) {
        for (std::size_t padding = 0; padding < 20; ++padding) {
            const std::string line = std::string(blanks, ' ') + "speed" +
                                     std::string(1 + padding % 3, ' ') +
                                     "divisor=" + std::string(padding, '1') +
                                     "\tintegration-time=200" + std::string(blanks % 4, ' ');
            // Each line must first read well under the model, so this test covers lines that
            // succeed, not errors.
            ASSERT_EQ(ReadWordByWord(line, ModelSplit, ModelParse).error, "") << line;
            ASSERT_NO_FATAL_FAILURE(ExpectReadAsTheModel(line, line));
        }
    }
}

} // namespace
} // namespace tessarel::cli
