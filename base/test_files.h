// Whole files read and written in one call, for tests and their fixtures:
// a file that cannot be read reads as empty and a failed write is not
// reported, so the program's own files never go through these (they use
// the bounded readers and replace_file). And the names of a test's own
// temporary files.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace kg::test_files {

inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates the folders above the file; replaces what the file held.
inline void write_text(const std::filesystem::path& path, std::string_view text) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A file of the test binary's data folder (KG_TEST_DATA_DIR).
inline std::string data_file(std::string_view name) {
    return slurp(std::filesystem::path(KG_TEST_DATA_DIR) / name);
}

// The name with the process id before its extension ("book.json" →
// "book-<pid>.json"): a file or folder of the temporary folder that runs
// side by side (other checkouts of the machine running the same tests)
// never share.
inline std::string own_temp_name(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t at = dot == std::string_view::npos || dot == 0 ? name.size() : dot;
    return std::string(name.substr(0, at)) + "-" + std::to_string(::getpid()) + std::string(name.substr(at));
}

}  // namespace kg::test_files
