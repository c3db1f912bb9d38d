#include <algorithm>

#include "tools/cli/cli.h"

namespace kg::cli {

namespace {
std::vector<Command>& registry() {
    static std::vector<Command> commands;
    return commands;
}
}  // namespace

bool register_command(const Command& command) {
    registry().push_back(command);
    return true;
}

std::vector<Command> commands() {
    std::vector<Command> sorted = registry();
    std::sort(sorted.begin(), sorted.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    return sorted;
}

}  // namespace kg::cli
