#include "apps/korvagraph-data/options/start_options.h"

#include <cstdlib>

#include "base/utf8.h"
#include "components/ui-desktop/control/control_transport.h"

namespace kg::data {

namespace {

// A variable that is set, valid UTF-8 and not empty.
std::optional<std::string> usable(const EnvLookup& env, const std::string& name) {
    auto v = env(name);
    if (!v || v->empty() || !is_valid_utf8(*v)) return std::nullopt;
    return v;
}

std::string join_folder(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    return a.back() == '/' ? a + b : a + "/" + b;
}

}  // namespace

std::optional<std::uint16_t> parse_control_port(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.size() > 5) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

StartOptions parse_start_options(const std::vector<std::string>& args, const EnvLookup& env) {
    StartOptions o;
    for (const std::string& a : args)
        if (a == "--version" || a == "-V") {
            o.mode = StartOptions::Mode::Version;
            return o;
        }
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            o.mode = StartOptions::Mode::Help;
            return o;
        }
    // The data sheet the add-in starts takes its control port from the
    // environment only (its command line is the add-in's).
    if (auto port = env("CELLFORGE_CONTROL_PORT"); port && is_valid_utf8(*port)) o.control_port = parse_control_port(*port);
    // "--pptx-host" as the last argument is a file name.
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--pptx-host") {
            o.mode = StartOptions::Mode::PptxHost;
            return o;
        }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--sample") {
            // The next argument is the sample's name, whatever it is
            // ("--sample --control 7000" asks for a sample "--control" and
            // opens a file "7000"); last on the line, the name is "sales".
            o.sample = i + 1 < args.size() ? args[++i] : std::string("sales");
        } else if (a == "--lang") {
            if (i + 1 < args.size()) o.language = args[++i];
        } else if (a == "--data-sheet") {
            o.data_sheet = true;
        } else if (a == "--control") {
            o.control_port = i + 1 < args.size() ? parse_control_port(args[++i]) : std::nullopt;
        } else if (a.size() >= 5 && a.compare(0, 5, "-psn_") == 0) {
            // a process serial number some launchers add: not a file
        } else {
            o.files.push_back(a);
        }
    }
    return o;
}

bool prefs_enabled(const EnvLookup& env) { return !env("CELLFORGE_NO_PREFS").has_value(); }

std::optional<std::string> prefs_dir(const EnvLookup& env) {
    // One rule for the program and the control channel's clients, which
    // look for the channel's secret there.
    return sheet::ui::settings_folder(env);
}

std::optional<std::string> logs_dir(const EnvLookup& env) {
    if (auto appdata = usable(env, "APPDATA")) return join_folder(join_folder(*appdata, kPrefsFolderName), "logs");
    if (auto xdg = usable(env, "XDG_STATE_HOME"); xdg && xdg->front() == '/')
        return join_folder(join_folder(*xdg, kPrefsFolderName), "logs");
    if (auto home = usable(env, "HOME"); home && home->front() == '/')
        return join_folder(join_folder(join_folder(*home, ".local/state"), kPrefsFolderName), "logs");
    return std::nullopt;
}

}  // namespace kg::data
