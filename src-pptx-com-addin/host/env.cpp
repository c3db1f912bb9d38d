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

std::mutex g_home_mutex;
bool g_home_resolved = false;
std::optional<std::filesystem::path> g_home;

}  // namespace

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

std::optional<std::string> env_value(const char* name) {
    const char* raw = std::getenv(name);
    if (!raw) return std::nullopt;
    auto trimmed = trim_valid_unicode_space(raw);
    if (!trimmed || trimmed->empty()) return std::nullopt;
    return trimmed;
}

bool eval_mode() { return env_value("KORVAGRAPH_EVAL") == std::optional<std::string>("1"); }

std::optional<std::filesystem::path> home_override() {
    if (!eval_mode()) return std::nullopt;
    auto v = env_value("KORVAGRAPH_HOME");
    if (!v) return std::nullopt;
    return std::filesystem::path(*v);
}

std::optional<std::filesystem::path> resolve_home_folder() {
    if (auto o = home_override()) return o;
    for (const char* var : {"HOME", "USERPROFILE"})
        if (auto v = env_value(var)) return std::filesystem::path(*v) / ".korvagraph";
    return std::nullopt;
}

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

std::optional<std::filesystem::path> home_folder() {
    std::lock_guard lock(g_home_mutex);
    if (!g_home_resolved) {
        g_home = resolve_home_folder();
        g_home_resolved = true;
    }
    return g_home;
}

void reset_home_folder_for_tests() {
    std::lock_guard lock(g_home_mutex);
    g_home_resolved = false;
    g_home.reset();
}

}  // namespace kg::addin
