// Whole files read and written in one call, for tests and their fixtures:
// a file that cannot be read reads as empty and a failed write is not
// reported, so the program's own files never go through these (they use
// the bounded readers and replace_file). And a test's own temporary
// files: their names, and a folder that goes when the test ends.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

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

#ifdef KG_TEST_DATA_DIR
// A file of the test binary's data folder (KG_TEST_DATA_DIR; a fuzz target
// that includes this header for TempFolder has none).
inline std::string data_file(std::string_view name) {
    return slurp(std::filesystem::path(KG_TEST_DATA_DIR) / name);
}
#endif

// The name with the process id before its extension ("book.json" →
// "book-<pid>.json"): a file or folder of the temporary folder that runs
// side by side (other checkouts of the machine running the same tests)
// never share.
inline std::string own_temp_name(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t at = dot == std::string_view::npos || dot == 0 ? name.size() : dot;
    return std::string(name.substr(0, at)) + "-" + std::to_string(::getpid()) + std::string(name.substr(at));
}

// A folder of the temporary folder ($TMPDIR, else /tmp) that is this
// holder's alone: made fresh by mkdtemp (mode 0700, a name no other run
// has: "<prefix>-XXXXXX") and taken away with everything in it when the
// holder goes, whether the test passed, failed an assertion or threw. A
// folder that cannot be made throws, which fails the test that wanted it.
// A test that needs another place (one other users may enter, where the
// temporary folder is private) names the folder to make it in.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "kg-test")
        : TempFolder(std::filesystem::temp_directory_path(), prefix) {}
    TempFolder(const std::filesystem::path& within, std::string_view prefix) {
        std::string pattern = (within / (std::string(prefix) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder " + pattern);
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Stands where a path is asked for.
    operator const std::filesystem::path&() const { return path_; }
    std::string string() const { return path_.string(); }
    // A file or folder inside it, as a path and as text.
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
    std::string file(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace kg::test_files
