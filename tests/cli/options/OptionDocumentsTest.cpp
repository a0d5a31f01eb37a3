// Every option of the table is in the usage, the manual page and the completion, for
// exactly the commands that take it.
#include "can/Bitrate.h"
#include "can/ChannelKinds.h"
#include "cli/options/OptionTable.h"
#include "cli/options/UsageText.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace tessarel::cli {
namespace {

// Returns the whole file, or an empty text if it cannot be opened, which the manual page test
// refuses.
std::string FileText(const char* path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The option as a word of its own: not a part of a longer option.
bool NamesOption(const std::string& text, std::string_view name) {
    // The byte on each side must be neither a letter, a digit nor '-', so --node would not match
    // inside --node-id. The start or end of the text also counts as an edge.
    const std::regex word("(^|[^A-Za-z0-9-])" + std::string(name) + "($|[^A-Za-z0-9-])");
    return std::regex_search(text, word);
}

// What bash offers on Tab at the end of line.
std::set<std::string> Completions(const std::string& line) {
    // bash sources the completion script given as $0. It sets COMP_LINE to the line and COMP_POINT
    // to its length, which puts the cursor at the end, then calls _tessarel_signature and prints
    // each COMPREPLY entry on a line of its own. The line sits inside single quotes, so a test
    // line must not contain one.
    const std::string command = "bash -c 'source \"$0\"; COMP_LINE=\"$1\"; COMP_POINT=${#1}; "
                                "_tessarel_signature 2>/dev/null; printf \"%s\\n\" "
                                "\"${COMPREPLY[@]}\"' " TESSAREL_COMPLETION " '" +
                                line + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 256> buffer{};
    // fgets reads at most 255 bytes per call, so a long reply arrives in pieces, which are joined
    // before they are split into lines.
    while (pipe != nullptr && std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        output += buffer.data();
    }
    // A status of 0 means bash ran to the end. When the pipe could not be opened, -1 stands in so
    // that the check fails.
    EXPECT_EQ(pipe != nullptr ? ::pclose(pipe) : -1, 0) << line;
    std::set<std::string> offered;
    std::istringstream lines(output);
    for (std::string word; std::getline(lines, word);) {
        // With an empty COMPREPLY, printf still prints one empty line. Dropping empty lines turns
        // that into an empty set.
        if (!word.empty()) {
            offered.insert(word);
        }
    }
    return offered;
}

TEST(OptionDocuments, TheUsageAndTheManualPageNameEveryOption) {
    const std::string manual = FileText(TESSAREL_MANUAL_PAGE);
    ASSERT_FALSE(manual.empty()) << TESSAREL_MANUAL_PAGE;
    for (const OptionRow& option : OptionTable()) {
        EXPECT_TRUE(NamesOption(UsageText(), option.name)) << option.name;
        // scdoc sets an option in bold: *--node-id*.
        const std::string bold = std::string("*").append(option.name).append("*");
        EXPECT_NE(manual.find(bold), std::string::npos)
            << option.name << " is not in the manual page";
    }
}

TEST(OptionDocuments, TheCompletionOffersEachCommandItsOptions) {
    // With no command word typed, the completion offers the options that answer alone together
    // with those of Calculate and Batch, which are reached without a command word.
    std::set<std::string> beforeAnyCommand;
    for (const OptionRow& option : OptionTable()) {
        if (option.answersAlone || Takes(option.commands, Command::Calculate) ||
            Takes(option.commands, Command::Batch)) {
            beforeAnyCommand.insert(std::string(option.name));
        }
    }
    EXPECT_EQ(Completions("tessarel-signature -"), beforeAnyCommand);
    for (const CommandRow& command : CommandTable()) {
        // A row with no words cannot be typed as a command, so there is no line to complete for
        // it.
        if (command.words.empty()) {
            continue;
        }
        std::set<std::string> expected;
        for (const OptionRow& option : OptionTable()) {
            // After a command word, options that answer alone are not offered, even though they
            // are accepted there.
            if (Takes(option.commands, command.command) && !option.answersAlone) {
                expected.insert(std::string(option.name));
            }
        }
        // A command that takes operands gets a file name first, so options must still be offered
        // after an operand.
        const std::string operand = command.mostOperands > 0 ? " device.dcf" : "";
        EXPECT_EQ(Completions("tessarel-signature " + std::string(command.words) + operand + " -"),
                  expected)
            << command.words;
    }
}

TEST(OptionDocuments, TheCompletionOffersTheBitratesAfterBitrate) {
    std::set<std::string> bitrates;
    for (const can::Bitrate& bitrate : can::Bitrates()) {
        bitrates.insert(std::string(bitrate.text));
    }
    for (const CommandRow& command : CommandTable()) {
        if (Takes(RowOf(Option::Bitrate).commands, command.command)) {
            EXPECT_EQ(Completions("tessarel-signature " + std::string(command.words) +
                                  " --can slcan:/dev/ttyACM0 --bitrate "),
                      bitrates)
                << command.words;
        }
    }
    // "1" narrows the bitrates to those whose text starts with 1. After --timeout nothing is
    // offered: neither options nor file names.
    EXPECT_EQ(Completions("tessarel-signature device sign --bitrate 1"),
              (std::set<std::string>{"10k", "100k", "125k", "1M"}));
    EXPECT_EQ(Completions("tessarel-signature device check --timeout "), std::set<std::string>{});
}

// A command's first word alone is followed by its second words, whichever takes a file.
TEST(OptionDocuments, TheCompletionOffersTheSecondWordsOfACommand) {
    std::set<std::string> seconds;
    for (const CommandRow& command : CommandTable()) {
        // substr(7) drops "device " (seven bytes) and leaves the second word.
        if (command.words.starts_with("device ")) {
            seconds.insert(std::string(command.words.substr(7)));
        }
    }
    EXPECT_EQ(Completions("tessarel-signature device "), seconds);
}

// After --can the kinds of channel from their table: how an address starts.
TEST(OptionDocuments, TheCompletionOffersTheChannelPrefixesAfterCan) {
    std::set<std::string> prefixes;
    for (const can::ChannelKind& kind : can::ChannelKinds()) {
        prefixes.insert(std::string(kind.name) + ":");
    }
    EXPECT_EQ(Completions("tessarel-signature device check --can "), prefixes);
    // "so" narrows the channel kinds to those starting with those letters, and the colon comes
    // with the kind.
    EXPECT_EQ(Completions("tessarel-signature device write x.dcf --can so"),
              std::set<std::string>{"socketcan:"});
}

} // namespace
} // namespace tessarel::cli
