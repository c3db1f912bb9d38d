// Prints the dictionary of the `control_lines` target
// (fuzz/dict/control_lines.dict) from the tables the channel reads requests
// by: its own methods and their parameters (`control_method_params`), and
// the engine's commands, which the channel takes as methods or through
// "command", with the argument names their parameter texts list. Built
// with the fuzz targets; run it again when a table changes:
//   build/fuzz/fuzz/control_lines_dict > fuzz/dict/control_lines.dict
#include <cctype>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/registry.h"
#include "components/ui-desktop/control/control_requests.h"

namespace {

// A dictionary entry: the bytes in double quotes, `"` and `\` escaped.
std::string entry(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string json_name(std::string_view name) { return "\"" + std::string(name) + "\""; }

// The argument names a command's parameter text lists ("{range?, column?:
// \"B\"}"): each word outside quotes followed, after an optional "?", by
// ":", "," or "}".
void add_argument_names(std::string_view text, std::set<std::string>& keys) {
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '"') {  // an example value, no name
            const std::size_t end = text.find('"', i + 1);
            i = end == std::string_view::npos ? text.size() : end + 1;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(text[i])) && text[i] != '_') {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
        std::size_t j = i;
        if (j < text.size() && text[j] == '?') ++j;
        if (j < text.size() && (text[j] == ':' || text[j] == ',' || text[j] == '}'))
            keys.insert(json_name(text.substr(start, i - start)) + ":");
    }
}

}  // namespace

int main() {
    std::set<std::string> methods, keys;
    for (const auto& m : kg::sheet::ui::control_method_params()) {
        methods.insert(json_name(m.method));
        for (const auto& p : m.params) keys.insert(json_name(p.name) + ":");
        if (m.modifiers)
            for (const char* k : {"alt", "ctrl", "shift", "cmd"}) keys.insert(json_name(k) + ":");
    }
    for (const kg::sheet::CommandSpec& spec : kg::sheet::all_commands()) {
        methods.insert(json_name(spec.id));
        add_argument_names(spec.params, keys);
    }
    for (const char* k : {"method", "params", "id", "secret"}) keys.insert(json_name(k) + ":");
    std::printf("# Made by fuzz/control_lines_dict.cpp from the control channel's methods and the engine's commands.\n");
    for (const char* token : {"{", "}", "[", "]", ",", "true", "false", "null", "-1", "1e308", "\\x0a"})
        std::printf("%s\n", token[0] == '\\' ? "\"\\x0a\"" : entry(token).c_str());
    for (const std::string& m : methods) std::printf("%s\n", entry(m).c_str());
    for (const std::string& k : keys) std::printf("%s\n", entry(k).c_str());
    return 0;
}
