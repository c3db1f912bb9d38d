/*
 * Collects the commands and help texts that registrations add, and hands out a sorted copy with
 * the two joined by name.
 */
#include <algorithm>
#include <utility>

#include "tools/cli/cli.h"

namespace kg::cli {

namespace {
std::vector<Command>& registry() {
    // Built on first use, so registrations run by other files' static initializers find it ready
    // in any order.
    static std::vector<Command> commands;
    return commands;
}
std::vector<std::pair<std::string, std::string>>& helps() {
    static std::vector<std::pair<std::string, std::string>> texts;
    return texts;
}
}  // namespace

bool register_command(const Command& command) {
    registry().push_back(command);
    return true;
}

bool register_help(std::string_view name, std::string text) {
    helps().emplace_back(std::string(name), std::move(text));
    return true;
}

std::vector<Command> commands() {
    std::vector<Command> sorted = registry();
    // Help without a matching command is ignored.
    for (auto& c : sorted)
        for (const auto& [name, text] : helps())
            if (c.name == name) c.help = text;
    std::sort(sorted.begin(), sorted.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    return sorted;
}

}  // namespace kg::cli
