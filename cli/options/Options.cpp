/*
 * Reads the command line in two passes. The first sorts each argument into an option, found by its
 * exact name in OptionTable and given its value, or a plain word. The second pass is skipped when
 * an option that answers alone was given. Otherwise it takes the command from the leading words or
 * from an option that calls one, leaves the rest as operands, and checks the options and operand
 * count against the command's row. Every refusal is thrown as UsageError, or as PartialCommand for
 * a first word that only begins a command.
 */
#include "cli/options/Options.h"

#include "check/ConfigurationCheck.h"
#include "cli/messages/ExitStatus.h"
#include "cli/messages/ShownText.h"
#include "encoding/AsciiText.h"

#include <algorithm>
#include <string>

namespace tessarel::cli {
namespace {

// Exact match only, with no NAME=VALUE form: "--json=x" finds no row.
const OptionRow* FindOption(std::string_view name) {
    const std::span<const OptionRow> table = OptionTable();
    const auto row = std::find_if(table.begin(), table.end(),
                                  [&](const OptionRow& option) { return option.name == name; });
    return row == table.end() ? nullptr : &*row;
}

// How many of the words the command's words ("check", "device check") are: all of
// them, first and in order, or none.
std::size_t CommandWordsIn(std::span<const std::string_view> words, std::string_view commandWords) {
    std::size_t count = 0;
    // Walks commandWords part by part, split at spaces; after the last part start passes its end
    // and the loop stops. For "device check" and the words device, check, x, it compares device,
    // then check, and returns 2; the word device alone runs out and gives 0.
    for (std::size_t start = 0; start <= commandWords.size(); ++count) {
        const std::size_t end = std::min(commandWords.find(' ', start), commandWords.size());
        if (count == words.size() || words[count] != commandWords.substr(start, end - start)) {
            return 0;
        }
        start = end + 1;
    }
    return count;
}

// "check", "check and sign", "check, sign and device check"; or with "or".
std::string Listed(const std::vector<std::string_view>& names, std::string_view last = " and ") {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        list += i == 0 ? "" : i + 1 == names.size() ? last : ", ";
        list += names[i];
    }
    return list;
}

// Words that begin commands of two words and name none of them: "device" alone.
void RefusePartialCommand(std::span<const std::string_view> words) {
    if (words.empty()) {
        return;
    }
    std::vector<std::string_view> seconds;
    for (const CommandRow& row : CommandTable()) {
        const std::size_t space = row.words.find(' ');
        // Only commands of two words count; seconds collects the second words of those whose first
        // word is words[0].
        if (space != std::string_view::npos && row.words.substr(0, space) == words[0]) {
            seconds.push_back(row.words.substr(space + 1));
        }
    }
    if (seconds.empty()) {
        return;
    }
    const std::string first(words[0]);
    // For "device" alone: "device needs one of check, sign or write"; for "device foo": "device
    // takes check, sign or write, not 'foo'".
    throw PartialCommand(words.size() == 1 ? first + " needs one of " + Listed(seconds, " or ")
                                           : first + " takes " + Listed(seconds, " or ") +
                                                 ", not " + QuotedWord(words[1]));
}

// The command the words or an option call; its words are taken off the words.
Command FindCommand(const Options& options, std::vector<std::string_view>& words) {
    // Rows are tried in table order and the first whose words lead the words wins, so words take
    // precedence over an option that calls a command.
    for (const CommandRow& row : CommandTable()) {
        const std::size_t used = row.words.empty() ? 0 : CommandWordsIn(words, row.words);
        if (used > 0) {
            words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(used));
            return row.command;
        }
    }
    // Without this, a word beginning a two-word command would fall through to Calculate and be
    // read as a page.
    RefusePartialCommand(words);
    for (const OptionRow& row : OptionTable()) {
        if (row.calls && options.Has(row.option)) {
            return *row.calls;
        }
    }
    return Command::Calculate;
}

// Where the option is at home: the commands called by words that take it, else
// the command that does not.
std::string Misplaced(const OptionRow& option, const CommandRow& command) {
    // Only commands called by words are named. --record given to check gives "check takes no
    // --record", since its takers have no words. --node-id given to a calculation gives "--node-id
    // belongs to check, sign, device check, device sign and device write".
    std::vector<std::string_view> takers;
    for (const CommandRow& row : CommandTable()) {
        if (!row.words.empty() && Takes(option.commands, row.command)) {
            takers.push_back(row.name);
        }
    }
    if (takers.empty()) {
        return std::string(command.name) + " takes no " + std::string(option.name);
    }
    return std::string(option.name) + " belongs to " + Listed(takers);
}

void CheckCommand(const Options& options) {
    const CommandRow& command = RowOf(options.command);
    for (const OptionRow& option : OptionTable()) {
        if (options.Has(option.option) && !Takes(option.commands, command.command)) {
            throw UsageError(Misplaced(option, command));
        }
        // The comparison with an empty view holds only for a value given empty; nullopt compares
        // unequal, so an option left out passes.
        if (option.value == Value::Required && option.valueIsFile &&
            options.ValueIfGiven(option.option) == std::string_view{}) {
            throw UsageError(std::string(option.name) + " needs a file name");
        }
    }
    const std::size_t count = options.operands.size();
    if (count < command.fewestOperands || count > command.mostOperands) {
        throw UsageError(std::string(command.wrongOperands));
    }
}

} // namespace

Options ParseOptions(std::span<const std::string_view> arguments) {
    Options options;
    std::vector<std::string_view> words;
    bool optionsEnded = false;
    bool answersAlone = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // After "--" every argument is a word, option names included.
        const OptionRow* option = optionsEnded ? nullptr : FindOption(argument);
        if (option == nullptr) {
            // An argument that is no option name and does not start with "--", such as "-x" or a
            // page, is a word.
            if (optionsEnded || !argument.starts_with("--")) {
                words.push_back(argument);
            } else if (argument == "--") {
                optionsEnded = true;
            } else {
                throw UsageError("unknown option " + QuotedWord(argument));
            }
            continue;
        }
        if (options.Has(option->option)) {
            throw UsageError(std::string(argument) + " given twice");
        }
        std::string_view value;
        if (option->value == Value::Required) {
            if (i + 1 == arguments.size()) {
                throw UsageError(std::string(argument) + " needs a value");
            }
            value = arguments[++i];
        } else if (option->value == Value::Optional) {
            // An optional value is the next argument unless that starts with "--": "--batch
            // jobs.txt" reads jobs.txt, and "--batch --json" takes the fallback "-".
            const bool follows = i + 1 < arguments.size() && !arguments[i + 1].starts_with("--");
            value = follows ? arguments[++i] : option->fallback;
        }
        options.Give(option->option, value);
        answersAlone = answersAlone || option->answersAlone;
    }
    // With an option that answers alone, the line is not checked further and command stays
    // Calculate.
    if (answersAlone) {
        return options;
    }
    options.command = FindCommand(options, words);
    options.operands = std::move(words);
    CheckCommand(options);
    return options;
}

std::int64_t ParseNodeId(std::string_view option, std::string_view text) {
    const bool hexadecimal = text.starts_with("0x") || text.starts_with("0X");
    const std::string_view digits = hexadecimal ? text.substr(2) : text;
    const int base = hexadecimal ? 16 : 10;
    // A leading 0 would be octal to the file's reader and decimal to a reader's eye.
    bool plain = !digits.empty() && (hexadecimal || digits[0] != '0');
    std::int64_t value = 0;
    for (std::size_t i = 0; plain && i < digits.size(); ++i) {
        const int digit = DigitValue(static_cast<unsigned char>(digits[i]));
        // value is checked against the highest ID before each multiplication, so it cannot
        // overflow; a value out of range or a digit not valid in the base ends the loop.
        plain = digit >= 0 && digit < base && value <= check::kHighestNodeId;
        value = value * base + digit;
    }
    // "0x7F" reads as 127; a value below kLowestNodeId or past kHighestNodeId is refused with the
    // range.
    if (!plain || value < check::kLowestNodeId || value > check::kHighestNodeId) {
        throw UsageError(std::string(option) + " takes a node ID from " + check::NodeIdRange() +
                         ", not " + QuotedWord(text));
    }
    return value;
}

} // namespace tessarel::cli
