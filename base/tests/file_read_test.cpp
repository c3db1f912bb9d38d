// Reading a file within a bound: at the bound it is read whole; past it it
// is refused; anything but a regular file is refused without waiting at
// the open.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "base/file_read.h"
#include "base/test_files.h"

namespace kg {
namespace {

namespace fs = std::filesystem;

class ReadFile : public ::testing::Test {
protected:
    const test_files::TempFolder dir{"kg-file-read"};
};

TEST_F(ReadFile, ReadsUpToTheBoundAndRefusesPastItOrWhatIsNoFile) {
    test_files::write_text(dir / "at", std::string(100, 'x'));
    test_files::write_text(dir / "over", std::string(101, 'x'));
    test_files::write_text(dir / "empty", "");
    // A FIFO with no writer: an open that waited for one would never return.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // Says it holds 4 GiB without holding them: refused on its size alone.
    std::ofstream(dir / "sparse").close();
    fs::resize_file(dir / "sparse", std::uintmax_t{4} << 30);
    const struct {
        std::string path;
        const char* code;  // nullptr: read whole
        std::size_t size;
    } cases[] = {
        {(dir / "at").string(), nullptr, 100},
        {(dir / "empty").string(), nullptr, 0},
        {(dir / "over").string(), "too_large", 0},
        {(dir / "sparse").string(), "too_large", 0},
        {(dir / "missing").string(), "not_found", 0},
        {(dir / "fifo").string(), "not_a_file", 0},
        {"/dev/zero", "not_a_file", 0},  // a device that never ends
        {dir.string(), "not_a_file", 0},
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
}

TEST_F(ReadFile, PiecesHandTheWholeFileOverInOrder) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 7 % 251);
    test_files::write_text(dir / "file", bytes);
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{1000}, std::size_t{4096}}) {
        std::string seen;
        std::size_t largest = 0;
        auto total = read_file_pieces((dir / "file").string(), piece, [&](std::string_view p) {
            seen += p;
            largest = std::max(largest, p.size());
        });
        ASSERT_TRUE(total.ok()) << total.error().message;
        EXPECT_EQ(*total, bytes.size());
        EXPECT_EQ(seen, bytes) << piece;
        EXPECT_LE(largest, piece);
    }
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    bool called = false;
    auto none = [&](std::string_view) { called = true; };
    EXPECT_EQ(read_file_pieces((dir / "fifo").string(), 64, none).error().code, "not_a_file");
    EXPECT_EQ(read_file_pieces((dir / "missing").string(), 64, none).error().code, "not_found");
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace kg
