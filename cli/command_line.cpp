#include "cli/command_line.h"

#include "demo/demo_transmitter.h"
#include "language/translation.h"

namespace {

const std::map<std::string, std::vector<CommandOption>> Commands = {
    {"ports", {}},
    {"find", {}},
    {"read", {}},
    {"watch", {{"--interval", true, false}, {"--count", true, false}}},
    {"set", {}},
    {"probe", {}},
    {"save", {}},
    {"load", {{"--only", true, true}, {"--dry-run", false, false}, {"--yes", false, false}}},
    {"calibrate", {{"--standard", true, true}, {"--yes", false, false}, {"--record", true, false}}},
    {"history", {{"--csv", false, false}, {"--due", false, false, true}, {"--demonstrations", false, false}}},
    {"certificate",
     {{"--calibration", true, false},
      {"--language", true, false},
      {"--technician", true, false},
      {"--lot", true, false},
      {"--lot2", true, false},
      {"--expiry", true, false},
      {"--expiry2", true, false},
      {"--output", true, false},
      {"--demonstrations", false, false}}},
    {"policy", {{"--reason", true, false}}},
};

const CommandOption* FindOption(const std::vector<CommandOption>& options, const std::string& name) {
    for (const CommandOption& option : options) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

// "-", a negative number ("-1.5", "-.5") and anything without a leading dash.
bool IsWord(const std::string& argument) {
    if (argument.size() < 2 || argument[0] != '-') return true;
    const char next = argument[1];
    return (next >= '0' && next <= '9') || next == '.';
}

}  // namespace

std::optional<std::string> CommandLine::Value(const std::string& option) const {
    const auto found = options.find(option);
    if (found == options.end() || found->second.empty()) return std::nullopt;
    return found->second.back();
}

const std::vector<CommandOption>* CommandOptions(const std::string& command) {
    const auto found = Commands.find(command);
    return found == Commands.end() ? nullptr : &found->second;
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool wordsOnly = false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (wordsOnly || IsWord(argument)) {
            if (line.command.empty() && !wordsOnly) {
                if (CommandOptions(argument) == nullptr) {
                    return {std::nullopt, Formatted(Tr("unknown command \"%s\""), argument.c_str())};
                }
                line.command = argument;
            } else {
                line.words.push_back(argument);
            }
            continue;
        }
        if (argument == "--") {
            wordsOnly = true;
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        std::optional<std::string> value;
        if (equals != std::string::npos) value = argument.substr(equals + 1);
        const auto takeValue = [&]() -> std::optional<std::string> {
            if (value) return value;
            if (index + 1 >= arguments.size()) return std::nullopt;
            return arguments[++index];
        };
        if (name == "--help" || name == "-h" || name == "--version" || name == "--json" || name == "--no-history") {
            if (value) return {std::nullopt, Formatted(Tr("%s takes no value"), name.c_str())};
            if (name == "--json") line.json = true;
            if (name == "--no-history") line.noHistory = true;
            if (name == "--version") line.version = true;
            if (name == "--help" || name == "-h") line.help = true;
            continue;
        }
        if (name == "--port" || name == "--trace" || name == "--history") {
            const std::optional<std::string> given = takeValue();
            if (!given || given->empty()) return {std::nullopt, Formatted(Tr("%s needs a value"), name.c_str())};
            (name == "--port" ? line.port : name == "--trace" ? line.trace : line.history) = *given;
            continue;
        }
        if (name == "--demo-buffer") {
            const std::optional<std::string> given = takeValue();
            if (!given) return {std::nullopt, Formatted(Tr("%s needs a value"), name.c_str())};
            line.demoBuffer = DemoBufferNamed(*given);
            if (!line.demoBuffer) {
                // TRANSLATORS: the words after "choose" are typed as they are.
                return {std::nullopt, Formatted(Tr("%s \"%s\": choose 4.01, 7.00, 10.01 or air"), name.c_str(), given->c_str())};
            }
            continue;
        }
        const std::vector<CommandOption>* known = line.command.empty() ? nullptr : CommandOptions(line.command);
        const CommandOption* option = known == nullptr ? nullptr : FindOption(*known, name);
        if (option == nullptr) {
            return {std::nullopt, line.command.empty()
                                      // TRANSLATORS: an option the command line does not know, and the command it was given to.
                                      ? Formatted(Tr("unknown option %s"), name.c_str())
                                      : Formatted(Tr("unknown option %s for %s"), name.c_str(), line.command.c_str())};
        }
        std::vector<std::string>& values = line.options[name];
        if (!values.empty() && !option->repeatable) return {std::nullopt, Formatted(Tr("%s given twice"), name.c_str())};
        if (option->optionalNumber) {
            const auto number = [](const std::string& text) {
                return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            };
            if (!value && index + 1 < arguments.size() && number(arguments[index + 1])) value = arguments[++index];
            values.push_back(value.value_or(""));
            continue;
        }
        if (!option->takesValue) {
            if (value) return {std::nullopt, Formatted(Tr("%s takes no value"), name.c_str())};
            values.emplace_back();
            continue;
        }
        const std::optional<std::string> given = takeValue();
        if (!given) return {std::nullopt, Formatted(Tr("%s needs a value"), name.c_str())};
        values.push_back(*given);
    }
    if (line.noHistory && !line.history.empty()) return {std::nullopt, Tr("--history and --no-history exclude each other")};
    if (line.demoBuffer && !IsDemoPortName(line.port)) return {std::nullopt, Tr("--demo-buffer is for --port demo")};
    return {line, {}};
}
