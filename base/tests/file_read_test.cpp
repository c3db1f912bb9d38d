// Reading a file within a bound: at the bound it is read whole; past it, or
// a device that never ends, it is refused once a byte over is in.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/file_read.h"
#include "base/test_files.h"

namespace kg {
namespace {

namespace fs = std::filesystem;

TEST(ReadFileWithin, ReadsUpToTheBoundAndRefusesPastIt) {
    const fs::path dir = fs::temp_directory_path() / test_files::own_temp_name("kg_file_read");
    fs::create_directories(dir);
    test_files::write_text(dir / "at", std::string(100, 'x'));
    test_files::write_text(dir / "over", std::string(101, 'x'));
    test_files::write_text(dir / "empty", "");
    const struct {
        std::string path;
        const char* code;  // nullptr: read whole
        std::size_t size;
    } cases[] = {
        {(dir / "at").string(), nullptr, 100},
        {(dir / "empty").string(), nullptr, 0},
        {(dir / "over").string(), "too_large", 0},
        {"/dev/zero", "too_large", 0},  // never ends: only the bound and a byte are read
        {(dir / "missing").string(), "not_found", 0},
        {dir.string(), "io_error", 0},  // a folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto got = read_file_within(c.path, 100);
        if (!c.code) {
            ASSERT_TRUE(got.ok()) << got.error().message;
            EXPECT_EQ(got->size(), c.size);
        } else {
            ASSERT_FALSE(got.ok());
            EXPECT_EQ(got.error().code, c.code);
            EXPECT_NE(got.error().message.find(c.path), std::string::npos) << got.error().message;
        }
    }
    EXPECT_EQ(read_file_within((dir / "over").string(), 100).error().message,
              "'" + (dir / "over").string() + "' is larger than 100 bytes");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kg
