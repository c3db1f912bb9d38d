#include "install/src/setup_system.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/ascii_text.h"
#include "platform/registry/registry_store.h"

namespace kg::setup {

namespace fs = std::filesystem;

std::string error_text(const std::error_code& error) {
    return error.message() + " (os error " + std::to_string(error.value()) + ")";
}

std::string error_text(int os_error) { return error_text(std::error_code(os_error, std::system_category())); }

std::string registry_error_text(const Error& error) { return platform::registry_error_text(error); }

Error failure(std::string message) { return Error{"setup_failed", std::move(message)}; }

void say(System& system, bool quiet, std::string_view text) {
    if (!quiet) system.out << text << '\n';
}

bool same_file(const std::string& a, const std::string& b) {
    std::error_code ea;
    std::error_code eb;
    const fs::path ca = fs::canonical(a, ea);
    const fs::path cb = fs::canonical(b, eb);
    return !ea && !eb && ca == cb;
}

bool is_file(const std::string& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    return !ec && fs::exists(status) && !fs::is_directory(status);
}

Result<std::string> read_file(const std::string& path, std::error_code& error) {
    error.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::error_code(errno ? errno : ENOENT, std::system_category());
        return failure(path + ": " + error_text(error));
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = std::error_code(EIO, std::system_category());
        return failure(path + ": " + error_text(error));
    }
    return text.str();
}

std::uint64_t unix_now(const System& system) {
    const std::int64_t now = system.clock();
    return now < 0 ? 0 : static_cast<std::uint64_t>(now);
}

std::string trim_white(std::string_view text) { return std::string(trim_ascii_space(text)); }

std::string system_folder(const System& system) {
    const auto root = system.env("SystemRoot");
    return (root && !root->empty() ? *root : std::string("C:\\Windows")) + "\\System32";
}

}  // namespace kg::setup
