// Whole files read and written in one call, for tests and their fixtures:
// a file that cannot be read reads as empty and a failed write is not
// reported, so the program's own files never go through these (they use
// the bounded readers and replace_file).
#pragma once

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

}  // namespace kg::test_files
