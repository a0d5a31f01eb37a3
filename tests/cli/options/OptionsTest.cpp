/*
 * Tests ParseOptions on argument lists: which command the words or options select, which words
 * become operands, how values attach to their options, and the message of the UsageError for each
 * misuse. It also checks that the option and command tables hold one row per entry, and how
 * ParseNodeId reads a node ID. Parse wraps a braced list of words in a vector for ParseOptions.
 */
#include "cli/options/Options.h"

#include "cli/messages/ExitStatus.h"
#include "cli/messages/ShownText.h"
#include "tests/support/ExpectThrowMessage.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

namespace tessarel::cli {
namespace {

// The words are string literals, so the views kept in the returned operands and values still point
// at live text after the vector is gone.
Options Parse(std::initializer_list<std::string_view> words) {
    const std::vector<std::string_view> arguments(words);
    return ParseOptions(arguments);
}

TEST(OptionTable, HoldsARowForEveryOptionAndCommand) {
    // Each Option from 0 to kOptionCount - 1 must appear in exactly one row, so no option is
    // missing or listed twice.
    for (std::size_t i = 0; i < kOptionCount; ++i) {
        const auto rows =
            std::count_if(OptionTable().begin(), OptionTable().end(), [&](const OptionRow& row) {
                return row.option == static_cast<Option>(i);
            });
        EXPECT_EQ(rows, 1) << "option " << i;
    }
    for (const CommandRow& command : CommandTable()) {
        // RowOf must return the table's own row, compared by address, so looking up any command
        // lands on the row that names it.
        EXPECT_EQ(&RowOf(command.command), &command);
    }
}

TEST(Options, CallTheCommandTheirWordsOrOptionsName) {
    // A first word that names no command is read as a page, so the call becomes a calculation, and
    // that word and every word after it are operands. An option may still come before the page.
    const Options calculation = Parse({"--record", "srdo1", "srvt=20"});
    EXPECT_EQ(calculation.command, Command::Calculate);
    EXPECT_EQ(calculation.operands, (std::vector<std::string_view>{"srdo1", "srvt=20"}));
    EXPECT_TRUE(calculation.Has(Option::Record));
    EXPECT_FALSE(calculation.Has(Option::Json));

    // Options may come before the command word and between it and its operands.
    const Options check = Parse({"--json", "check", "--node-id", "5", "a.dcf"});
    EXPECT_EQ(check.command, Command::Check);
    EXPECT_EQ(check.operands, (std::vector<std::string_view>{"a.dcf"}));
    EXPECT_EQ(check.Value(Option::NodeId), "5");

    const Options sign = Parse({"sign", "a.dcf", "-o", "b.dcf"});
    EXPECT_EQ(sign.command, Command::Sign);
    EXPECT_EQ(sign.ValueIfGiven(Option::Output), "b.dcf");

    // --batch takes a file only where one follows, else standard input.
    EXPECT_EQ(Parse({"--batch"}).Value(Option::Batch), "-");
    EXPECT_EQ(Parse({"--batch", "--json"}).Value(Option::Batch), "-");
    const Options batch = Parse({"--batch", "lines.txt", "--json"});
    EXPECT_EQ(batch.command, Command::Batch);
    EXPECT_EQ(batch.Value(Option::Batch), "lines.txt");

    // After "--" every word is an operand; a page may be named like a command there.
    const Options ended = Parse({"--", "--json"});
    EXPECT_EQ(ended.operands, (std::vector<std::string_view>{"--json"}));
    EXPECT_FALSE(ended.Has(Option::Json));
}

TEST(Options, HelpAndVersionAnswerWhateverElseIsThere) {
    // --help and --version are accepted with anything else on the line. "srdo1 --node-id 1" on its
    // own is refused below, but with --version it parses.
    EXPECT_TRUE(Parse({"check", "--help"}).Has(Option::Help));
    EXPECT_TRUE(Parse({"--version", "srdo1", "--node-id", "1"}).Has(Option::Version));
}

TEST(Options, BadUsageSaysWhatIsWrong) {
    struct Case {
        std::initializer_list<std::string_view> words;
        std::string_view message;
    };
    // Every option given twice is refused, flags and --help included. An empty file name after -o
    // is refused as missing. Because --batch takes the next word as its file, a page written after
    // "-" is refused as coming from the command line.
    const Case cases[] = {
        {{}, "no page given"},
        {{"--frobnicate", "srdo1"}, "unknown option '--frobnicate'"},
        {{"-o", "a.dcf", "-o", "b.dcf", "sign", "x.dcf"}, "-o given twice"},
        {{"check", "x.dcf", "--node-id", "1", "--node-id", "2"}, "--node-id given twice"},
        {{"--json", "srdo1", "--json"}, "--json given twice"},
        {{"--batch", "--batch"}, "--batch given twice"},
        {{"--help", "--help"}, "--help given twice"},
        {{"check", "x.dcf", "--node-id"}, "--node-id needs a value"},
        {{"sign", "x.dcf", "-o", ""}, "-o needs a file name"},
        {{"srdo1", "--node-id", "1"},
         "--node-id belongs to check, sign, device check, device sign and device write"},
        {{"--batch", "--node-id", "1"},
         "--node-id belongs to check, sign, device check, device sign and device write"},
        {{"srdo1", "-o", "x.dcf"}, "-o belongs to sign"},
        {{"check", "x.dcf", "-o", "y.dcf"}, "-o belongs to sign"},
        {{"sign", "x.dcf", "--json"},
         "--json belongs to check, device check, device sign and device write"},
        {{"device", "write", "x.dcf", "--against", "y.dcf"},
         "--against belongs to device check and device sign"},
        {{"device", "write"},
         "device write takes one device configuration file, the one to "
         "write"},
        {{"device"}, "device needs one of check, sign or write"},
        {{"device", "read"}, "device takes check, sign or write, not 'read'"},
        {{"check", "x.dcf", "--record"}, "check takes no --record"},
        {{"sign", "x.dcf", "--batch"}, "sign takes no --batch"},
        {{"check"}, "check takes one device configuration file"},
        {{"sign", "a.dcf", "b.dcf"}, "sign takes one device configuration file"},
        {{"--batch", "-", "srdo1"},
         "--batch takes its calculations from the file, not from the command line"},
    };
    // Each case must throw a UsageError carrying the message in the table.
    for (const Case& c : cases) {
        EXPECT_THROW_MSG(Parse(c.words), UsageError, std::string(c.message));
    }
}

TEST(NodeId, IsDecimalWithoutALeadingZeroOrHexadecimal) {
    // Hexadecimal takes either case of x and of its digits, and any number of leading zeros, as in
    // "0x0000000000000001". Decimal takes no leading zero.
    const std::pair<std::string_view, std::int64_t> accepted[] = {
        {"1", 1}, {"127", 127}, {"42", 42}, {"0x01", 1}, {"0X7f", 127}, {"0x0000000000000001", 1},
    };
    for (const auto& [text, value] : accepted) {
        EXPECT_EQ(ParseNodeId("--node-id", text), value) << text;
    }
    // 010 is 8 to the file's reader and 10 to the eye; a sum is no number of the format.
    for (const std::string_view text :
         {"0", "128", "00", "010", "1+2", "+5", "-1", " 5", "5 ", "0x", "0x80", "0x1g", "",
          "99999999999999999999", "0x10000000000000001", "1e2"}) {
        // Every refusal carries the same message with the text quoted, whether the value is out of
        // range, malformed, signed, padded with blanks or too large for 64 bits.
        EXPECT_THROW_MSG(ParseNodeId("--node-id", text), UsageError,
                         "--node-id takes a node ID from 1 to 127, not " + QuotedWord(text));
    }
}

} // namespace
} // namespace tessarel::cli
