/*
 * Quits a running client app, runs a callback while it is closed, and opens it again.
 * restart_client() does this cycle; restart_and_repair() and apply_with_claude_restart() hand it
 * the configuration changes to make in between. What must be known about the running app or the
 * existing entries is read before the quit, because it cannot be read afterwards. Process, file
 * and package access goes through ClientProcessControl, with MachineControl acting on the real
 * machine.
 */
#include "src-pptx-com-addin/src/connect/client_restart.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "base/unicode_text.h"
#include "components/kg-mcp-connect/client_config.h"
#include "components/kg-mcp-connect/client_status.h"
#include "components/kg-mcp-connect/config_paths.h"
#include "platform/process/process.h"

namespace kg::addin::connect {

namespace {

struct AppRow {
    // Program names without ".exe", in the order they are looked for. The first also stands for
    // the app when none of them is running, so the list must not be empty.
    std::vector<std::string> names;
    // Start files under local application data, by the name found running.
    std::vector<std::pair<std::string, std::vector<std::string>>> files;
};

// The rows are function statics, so the returned pointer stays valid. Providers without a row,
// ClaudeCode among them, give null, and callers other than restart_client() test for it.
const AppRow* app_row(McpProvider provider) {
    static const AppRow claude{{"Claude"}, {{"Claude", {"AnthropicClaude/claude.exe", "Programs/Claude/Claude.exe"}}}};
    static const AppRow chatgpt{{"ChatGPT", "ChatGPT Classic"}, {{"ChatGPT", {"Programs/ChatGPT/ChatGPT.exe"}}}};
    static const AppRow cursor{{"Cursor"}, {{"Cursor", {"Programs/cursor/Cursor.exe", "Programs/Cursor/Cursor.exe"}}}};
    static const AppRow antigravity{
        {"Antigravity"},
        {{"Antigravity", {"Programs/Antigravity/Antigravity.exe", "Programs/antigravity/Antigravity.exe"}}}};
    switch (provider) {
        case McpProvider::ClaudeDesktop: return &claude;
        case McpProvider::Codex: return &chatgpt;
        case McpProvider::Cursor: return &cursor;
        case McpProvider::Antigravity: return &antigravity;
        default: return nullptr;
    }
}

std::string image_of(const std::string& name) { return name + ".exe"; }

// Up to 26 checks 200 ms apart; true when the image has exited.
bool wait_for_exit(ClientProcessControl& control, const std::string& image) {
    for (int check = 0; check < 26; ++check) {
        if (!control.is_process_running(image)) return true;
        // The last check is not followed by a pause, so the pauses add up to at most 25 × 200 ms =
        // 5 seconds.
        if (check < 25) control.pause_ms(200);
    }
    return false;
}

// Accepts ASCII letters and digits only, whatever the locale. restart_client() asks this before it
// passes a name to the package lookups, so "ChatGPT Classic" is held back by its space.
bool letters_and_digits(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// True when at least one candidate lacks the entry: 1 of 2 gives true, 2 of 2 false, and no
// candidates at all false.
bool entry_missing_somewhere(const McpServerSpec& wanted, McpProvider provider) {
    const mcp::EntryCount count = mcp::count_own_entries(wanted, provider);
    return count.with_entry < count.candidates;
}

// Keeps a reference to the package catalog and does not own it, so the catalog must outlive this
// object.
class MachineControl final : public ClientProcessControl {
public:
    explicit MachineControl(platform::PackageCatalog& packages) : packages_(packages) {}
    bool is_process_running(const std::string& image_name) override {
        std::string bare = image_name;
        if (bare.ends_with(".exe")) bare.resize(bare.size() - 4);
        // Compares without regard to case, with and without ".exe", since platforms report names
        // differently. The cut to 15 characters matches systems such as Linux, which shorten
        // process names to that length.
        for (const std::string& name : platform::running_program_names())
            if (ascii_lower(name) == ascii_lower(image_name) || ascii_lower(name) == ascii_lower(bare.substr(0, 15)))
                return true;
        return false;
    }
    void end_process(const std::string& image_name, bool force) override {
        (void)platform::end_programs_named(image_name, force);
    }
    std::optional<std::string> running_package_identity(const std::string& name) override {
        return packages_.running_package_identity(name);
    }
    std::optional<std::string> package_identity_by_name(const std::string& name) override {
        return packages_.package_identity_by_name(name);
    }
    bool is_file(const std::string& path) override {
        std::error_code ec;
        // The error_code overload turns a missing or unreadable path into false instead of an
        // exception.
        return std::filesystem::is_regular_file(path, ec);
    }
    Result<void> start_file(const std::string& path) override {
        return platform::machine_launcher().launch_detached({path, {}, "", 0});
    }
    Result<void> start_package(const std::string& identity) override { return packages_.start_package(identity); }
    void pause_ms(int milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

private:
    platform::PackageCatalog& packages_;
};

}  // namespace

// One shared instance, built on the first call; initialisation of a function static is
// thread-safe.
ClientProcessControl& machine_client_control() {
    static MachineControl control(platform::machine_package_catalog());
    return control;
}

std::unique_ptr<ClientProcessControl> make_machine_client_control_for_tests(platform::PackageCatalog& packages) {
    return std::make_unique<MachineControl>(packages);
}

// The first line that is not blank decides; later lines are not looked at. "\n  Abc!App \n" gives
// "Abc!App".
std::optional<std::string> parse_package_identity(std::string_view output) {
    for (std::string_view line : split_at(output, '\n')) {
        const std::string_view trimmed = kg::trim_unicode_space(line);
        if (trimmed.empty()) continue;
        const auto bang = trimmed.find('!');
        // Both sides of the first "!" must have text, so "!App" and "Abc!" are refused.
        if (bang == std::string_view::npos || bang == 0 || bang + 1 >= trimmed.size()) return std::nullopt;
        for (char c : trimmed)
            if (is_ascii_space(c)) return std::nullopt;
        return std::string(trimmed);
    }
    return std::nullopt;
}

std::optional<std::string> running_process_name(ClientProcessControl& control, McpProvider provider) {
    const AppRow* row = app_row(provider);
    if (!row) return std::nullopt;
    for (const std::string& name : row->names)
        if (control.is_process_running(image_of(name))) return name;
    return std::nullopt;
}

// A provider without a row gets a default ClientApp. Otherwise the name is the one found running,
// or the row's first name when none is.
ClientApp client_app(ClientProcessControl& control, McpProvider provider) {
    const AppRow* row = app_row(provider);
    if (!row) return {};
    if (auto running = running_process_name(control, provider)) return {*running, true, true};
    return {row->names.front(), false, true};
}

// Both providers map to the same desktop app, because ClaudeCode has no row of its own.
std::optional<std::string> running_claude_app(ClientProcessControl& control, McpProvider provider) {
    if (provider != McpProvider::ClaudeDesktop && provider != McpProvider::ClaudeCode) return std::nullopt;
    return running_process_name(control, McpProvider::ClaudeDesktop);
}

// Runs `callback` once, after the app has exited, and not at all if the app was not open or would
// not quit. An error can therefore come before or after the callback ran; a caller that needs to
// know must record it in the callback, as apply_with_claude_restart() does.
Result<void> restart_client(ClientProcessControl& control, const McpServerSpec& wanted, McpProvider provider,
                            const std::string& product, const std::function<void()>& callback) {
    const auto name = running_process_name(control, provider);
    if (!name)
        return Error{"restart_failed", std::string(mcp::provider_display_name(provider)) + " is not open."};
    const std::string image = image_of(*name);
    std::optional<std::string> identity;
    // Has to be asked before end_process(), as it looks up the package of a running program.
    if (letters_and_digits(*name)) identity = control.running_package_identity(*name);
    // The first request lets the app close by itself. Only if it is still there after the full
    // wait is it forced, followed by a second wait of the same length.
    control.end_process(image, false);
    if (!wait_for_exit(control, image)) {
        control.end_process(image, true);
        if (!wait_for_exit(control, image))
            return Error{"restart_failed", *name + " did not quit. Save any open work, then try again."};
    }
    control.pause_ms(500);
    callback();
    // An app that ran from a package is reopened as that package. If this fails the error is
    // final, and the start files below are not tried.
    if (identity) {
        if (auto started = control.start_package(*identity); !started.ok())
            return Error{"restart_failed", "could not reopen " + *name + ": " + started.error().message};
        return {};
    }
    // The folder comes from the environment held in `wanted`, not from this process.
    const auto local = wanted.env("LOCALAPPDATA");
    if (local && !local->empty()) {
        // app_row() cannot be null here: running_process_name() found a name, and names come from
        // the row.
        for (const auto& [running_name, files] : app_row(provider)->files) {
            if (running_name != *name) continue;
            for (const std::string& file : files) {
                const std::string path = (std::filesystem::path(*local) / file).string();
                // Paths are tried in order and the first that exists is used; if it fails to
                // start, the later ones are not tried.
                if (!control.is_file(path)) continue;
                if (auto started = control.start_file(path); !started.ok())
                    return Error{"restart_failed", "could not reopen " + *name + ": " + started.error().message};
                return {};
            }
        }
    }
    // Last resort when no start file was found: look the package up by name, which does not need
    // the app to be running.
    if (letters_and_digits(*name)) {
        if (auto by_name = control.package_identity_by_name(*name)) {
            if (auto started = control.start_package(*by_name); !started.ok())
                return Error{"restart_failed", "could not reopen " + *name + ": " + started.error().message};
            return {};
        }
    }
    return Error{"restart_failed", *name + " quit, but " + product + " could not find it to open again."};
}

// Returns the providers whose entry was put back. A repair that fails does not make the whole call
// fail; that provider is just left out of the list.
Result<std::vector<McpProvider>> restart_and_repair(ClientProcessControl& control, const McpServerSpec& wanted,
                                                    McpProvider provider, const std::string& product) {
    std::vector<McpProvider> examined{provider};
    if (provider == McpProvider::ClaudeDesktop) examined.push_back(McpProvider::ClaudeCode);
    std::vector<McpProvider> noted;
    for (McpProvider p : examined)
        if (mcp::count_own_entries(wanted, p).with_entry > 0) noted.push_back(p);
    std::vector<McpProvider> repaired;
    auto restarted = restart_client(control, wanted, provider, product, [&] {
        for (McpProvider p : noted)
            if (entry_missing_somewhere(wanted, p) && mcp::connect_provider(wanted, p).ok()) repaired.push_back(p);
    });
    if (!restarted.ok()) return restarted.error();
    return repaired;
}

// Connects or disconnects one provider. If the desktop app is running and shares in the change,
// the work is done between its quit and its reopening; otherwise it runs at once and nothing is
// restarted.
Result<std::string> apply_with_claude_restart(ClientProcessControl& control, const McpServerSpec& wanted,
                                              McpProvider provider, bool connect, const std::string& product) {
    auto run = [&] { return connect ? mcp::connect_provider(wanted, provider) : mcp::disconnect_provider(wanted, provider); };
    const bool claude = provider == McpProvider::ClaudeDesktop || provider == McpProvider::ClaudeCode;
    if (!claude || !client_app(control, McpProvider::ClaudeDesktop).running) return run();
    const McpProvider other = provider == McpProvider::ClaudeDesktop ? McpProvider::ClaudeCode : McpProvider::ClaudeDesktop;
    // The other provider's entry is noted before the restart, so that it can be restored if it is
    // incomplete once the app has exited.
    const bool other_noted = mcp::count_own_entries(wanted, other).with_entry > 0;
    // Stays empty until the callback runs, which tells "nothing was changed" apart from "changed,
    // but the app did not reopen".
    std::optional<Result<std::string>> outcome;
    auto restarted = restart_client(control, wanted, McpProvider::ClaudeDesktop, product, [&] {
        outcome = run();
        if (other_noted && entry_missing_somewhere(wanted, other)) (void)mcp::connect_provider(wanted, other);
    });
    // An empty outcome means restart_client() failed before its callback, so `restarted` is sure
    // to hold an error.
    if (!outcome) return restarted.error();
    // A failed change is reported ahead of a failed reopening.
    if (!outcome->ok()) return *outcome;
    if (restarted.ok()) return **outcome + " Restarted Claude Desktop.";
    // The change itself is in place here, so the message gives its result first and then why the
    // app is not open again.
    return Error{"restart_failed", **outcome + " " + restarted.error().message};
}

}  // namespace kg::addin::connect
