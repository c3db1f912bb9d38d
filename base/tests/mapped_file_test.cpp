#include "base/mapped_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/test_files.h"

namespace kg {
namespace {

// A released run of a mapping reads as the file still; memory that is no
// mapping (a heap buffer) is never cleared.
TEST(MappedFile, ReleasedPagesReadAgainFromTheFile) {
    std::string text;
    for (int i = 0; text.size() < 300'000; ++i) text += std::to_string(i * 7919) + ",";
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kg_mapped_file_" + std::to_string(::getpid()));
    test_files::write_text(path, text);
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    MappedFile mapped(::fileno(file), text.size());
    std::fclose(file);
    std::filesystem::remove(path);
    ASSERT_TRUE(mapped.mapped());
    ASSERT_EQ(mapped.bytes(), text);

    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::string_view run = mapped.bytes().substr(100, 5 * page);
    const std::size_t done = release_mapped_pages(run);
    // Up to the end of the last whole page inside the run.
    EXPECT_EQ((reinterpret_cast<std::uintptr_t>(run.data()) + done) % page, 0u);
    EXPECT_GT(done, 3 * page);
    EXPECT_LE(done, run.size());
    EXPECT_EQ(release_mapped_pages(mapped.bytes().substr(0, page / 2)), 0u);  // no whole page
    EXPECT_EQ(mapped.bytes(), text);

    const std::string heap = text;
    EXPECT_EQ(release_mapped_pages(heap), heap.size());
    EXPECT_EQ(heap, text);
    // Once unmapped, its range is no mapping of ours.
    MappedFile moved = std::move(mapped);
    EXPECT_FALSE(mapped.mapped());
    EXPECT_EQ(moved.bytes(), text);
}

TEST(MappedFile, NothingToMap) {
    EXPECT_FALSE(MappedFile(-1, 100).mapped());
    EXPECT_FALSE(MappedFile(0, 0).mapped());
    EXPECT_TRUE(MappedFile().bytes().empty());
}

}  // namespace
}  // namespace kg
