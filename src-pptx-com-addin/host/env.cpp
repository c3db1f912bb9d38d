/*
 * Turns environment variables into one record, the test mode plus the home folder, and hands out
 * copies of it. The getters go through host_environment(), which fills the record under a mutex on
 * its first call. The settings calls form a chain from folder to path to bounded text to parsed
 * object, and each step passes on an empty optional when the one before had nothing. env_value
 * stands apart: it looks its variable up afresh on each call.
 */
#include "src-pptx-com-addin/host/env.h"

#include <cstdlib>
#include <mutex>

#include "base/file_read.h"
#include "base/unicode_text.h"
#include "base/utf8.h"

namespace kg::addin {
namespace {

struct Decoded {
    char32_t cp;
    std::size_t len;
};

// One UTF-8 scalar value at `i`, or len 0 when the bytes are not valid UTF-8.
Decoded decode_at(std::string_view s, std::size_t i) {
    const std::size_t len = kg::utf8_sequence_length(s, i);
    if (len == 0) return {0, 0};
    std::size_t at = i;
    return {kg::next_scalar(s, at), len};
}

std::optional<std::string> trimmed_value(const EnvLookup& lookup, const char* name) {
    const std::optional<std::string> raw = lookup(name);
    if (!raw) return std::nullopt;
    auto trimmed = trim_valid_unicode_space(*raw);
    if (!trimmed || trimmed->empty()) return std::nullopt;
    return trimmed;
}

std::mutex g_home_mutex;
std::optional<HostEnvironment> g_environment;

}  // namespace

// `begin` starts at the text's size to mean "nothing kept yet", and `end` moves past each
// non-space character, so inner spaces survive: " a b " gives begin 1, end 4 and "a b". Blank text
// leaves end at 0 and gives an empty string. One malformed byte anywhere rejects the whole text.
std::optional<std::string> trim_valid_unicode_space(std::string_view text) {
    std::size_t begin = text.size(), end = 0;
    for (std::size_t i = 0; i < text.size();) {
        Decoded d = decode_at(text, i);
        if (d.len == 0) return std::nullopt;
        if (!kg::is_unicode_white_space(d.cp)) {
            if (begin == text.size()) begin = i;
            end = i + d.len;
        }
        i += d.len;
    }
    if (begin >= end) return std::string();
    return std::string(text.substr(begin, end - begin));
}

std::optional<std::string> env_value(const char* name) { return trimmed_value(process_env(), name); }

HostEnvironment read_host_environment(const EnvLookup& lookup) {
    HostEnvironment out;
    out.eval_mode = trimmed_value(lookup, "KORVAGRAPH_EVAL") == std::optional<std::string>("1");
    if (out.eval_mode)
        if (auto v = trimmed_value(lookup, "KORVAGRAPH_HOME")) out.home_override = std::filesystem::path(*v);
    if (out.home_override) {
        out.home_folder = out.home_override;
        return out;
    }
    // A blank or malformed HOME counts as absent, so USERPROFILE still gets its turn.
    for (const char* var : {"HOME", "USERPROFILE"})
        if (auto v = trimmed_value(lookup, var)) {
            out.home_folder = std::filesystem::path(*v) / ".korvagraph";
            break;
        }
    return out;
}

// The environment is read while the mutex is held, so the lookup must not call back into this
// function: the mutex is not recursive.
HostEnvironment host_environment() {
    std::lock_guard lock(g_home_mutex);
    if (!g_environment) g_environment = read_host_environment(process_env());
    return *g_environment;
}

bool eval_mode() { return host_environment().eval_mode; }

std::optional<std::filesystem::path> home_override() { return host_environment().home_override; }

std::optional<std::filesystem::path> addin_settings_file() {
    auto home = home_folder();
    if (!home) return std::nullopt;
    return *home / "pptx-com-addin.json";
}

std::optional<std::string> read_addin_settings_text() {
    const auto file = addin_settings_file();
    if (!file) return std::nullopt;
    auto text = read_file_within(file->string(), kMaxAddinSettingsBytes);
    if (!text.ok()) return std::nullopt;
    return std::move(*text);
}

std::optional<Json> addin_settings_object(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    auto parsed = parse_json(*text, kAddinSettingsLimits);
    if (!parsed.ok() || !parsed->is_object()) return std::nullopt;
    return std::move(*parsed);
}

std::optional<std::filesystem::path> home_folder() { return host_environment().home_folder; }

void set_host_environment_for_tests(HostEnvironment environment) {
    std::lock_guard lock(g_home_mutex);
    g_environment = std::move(environment);
}

void reset_home_folder_for_tests() {
    std::lock_guard lock(g_home_mutex);
    g_environment.reset();
}

}  // namespace kg::addin
