/*
 * Helpers the setup commands share: they turn system and registry errors into text for the user,
 * wrap a message as an Error, print unless the run is quiet, and compare files. The file checks
 * use the error_code forms of std::filesystem, so a path that cannot be read gives no instead of
 * an exception.
 */
#include "install/src/setup_system.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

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

// Links are followed: a link to a file counts, one whose target is gone does not.
bool is_file(const std::string& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    return !ec && fs::exists(status) && !fs::is_directory(status);
}

bool same_bytes(const std::string& a, const std::string& b) {
    std::error_code ea, eb;
    const auto size_a = fs::file_size(a, ea), size_b = fs::file_size(b, eb);
    if (ea || eb || size_a != size_b) return false;
    std::ifstream in_a(a, std::ios::binary), in_b(b, std::ios::binary);
    if (!in_a || !in_b) return false;
    std::vector<char> piece_a(1 << 20), piece_b(1 << 20);
    while (true) {
        in_a.read(piece_a.data(), static_cast<std::streamsize>(piece_a.size()));
        in_b.read(piece_b.data(), static_cast<std::streamsize>(piece_b.size()));
        const std::streamsize n = in_a.gcount();
        if (n != in_b.gcount() || std::memcmp(piece_a.data(), piece_b.data(), static_cast<std::size_t>(n)) != 0) return false;
        // Reached with 0 bytes once both files are used up: files of 1.5 MiB compare 1 MiB, then
        // 0.5 MiB, then end here. Two empty files end here at once. The bad() checks keep a read
        // error from passing as the end.
        if (n == 0) return !in_a.bad() && !in_b.bad();
    }
}

std::uint64_t unix_now(const System& system) {
    const std::int64_t now = system.clock();
    // Cast as it is, a clock of -1 would become the largest 64-bit number.
    return now < 0 ? 0 : static_cast<std::uint64_t>(now);
}

std::string trim_white(std::string_view text) { return std::string(trim_ascii_space(text)); }

}  // namespace kg::setup
