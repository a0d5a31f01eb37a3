// Prints the names the shell completion offers, from the program's own tables, for
// the build to write them into the completion's template. One line each, fields
// separated by tabs:
//   page <TAB> PAGE <TAB> its parameters
//   command <TAB> WORDS <TAB> the options of the command those words call
//   file-commands <TAB> <TAB> the words of the commands whose operand is a file, each
//   between bars: "|check|sign|device write|"
//   options <TAB> <TAB> the options offered before a command's words
//   file-options / value-options <TAB> <TAB> the options followed by a file / another value
//   values <TAB> OPTION <TAB> the values offered after an option whose values are known; a
//   value ending in ':' is the start of one
#include "can/Bitrate.h"
#include "can/ChannelKinds.h"
#include "cli/options/OptionTable.h"
#include "cli/request/CalculationRequest.h"

#include <iostream>
#include <string>

using namespace tessarel::cli;

namespace {

void PrintLine(std::string_view kind, std::string_view key, const std::string& names) {
    std::cout << kind << '\t' << key << '\t' << names << '\n';
}

void Append(std::string& names, std::string_view name) {
    names.append(names.empty() ? "" : " ").append(name);
}

// Empty where the values cannot be listed (a file, a number).
std::string ValuesOf(Option option) {
    std::string values;
    switch (option) {
    case Option::Bitrate:
        for (const tessarel::can::Bitrate& bitrate : tessarel::can::Bitrates()) {
            Append(values, bitrate.text);
        }
        break;
    case Option::Can:
        // How an address starts; the port or interface follows without a blank.
        for (const tessarel::can::ChannelKind& kind : tessarel::can::ChannelKinds()) {
            Append(values, std::string(kind.name) + ":");
        }
        break;
    default:
        break;
    }
    return values;
}

} // namespace

int main() {
    for (const std::string_view page : PageNames()) {
        std::string parameters;
        const std::string_view words[] = {page};
        for (const tessarel::FieldRule& rule : ParseCalculation(words).Rules()) {
            Append(parameters, rule.parameter);
        }
        PrintLine("page", page, parameters);
    }
    std::string fileCommands;
    for (const CommandRow& command : CommandTable()) {
        if (command.words.empty()) {
            continue;
        }
        std::string options;
        for (const OptionRow& option : OptionTable()) {
            if (Takes(option.commands, command.command) && !option.answersAlone) {
                Append(options, option.name);
            }
        }
        PrintLine("command", command.words, options);
        if (command.mostOperands > 0) {
            fileCommands.append("|").append(command.words);
        }
    }
    PrintLine("file-commands", "", fileCommands + "|");
    std::string first;
    std::string files;
    std::string values;
    for (const OptionRow& option : OptionTable()) {
        if (option.answersAlone || Takes(option.commands, Command::Calculate) ||
            Takes(option.commands, Command::Batch)) {
            Append(first, option.name);
        }
        if (option.value != Value::None) {
            Append(option.valueIsFile ? files : values, option.name);
        }
        if (const std::string offered = ValuesOf(option.option); !offered.empty()) {
            PrintLine("values", option.name, offered);
        }
    }
    PrintLine("options", "", first);
    PrintLine("file-options", "", files);
    PrintLine("value-options", "", values);
}
