#include "base/mapped_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
        std::filesystem::temp_directory_path() / test_files::own_temp_name("kg_mapped_file");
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

std::size_t page_size() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

// A temporary file of four pages of text, open for reading and writing.
struct FourPageFile {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / test_files::own_temp_name("kg_mapped_cut");
    std::string text;
    int fd = -1;
    FourPageFile() {
        for (int i = 0; text.size() < 4 * page_size(); ++i) text += std::to_string(i) + ";";
        text.resize(4 * page_size());
        test_files::write_text(path, text);
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    }
    ~FourPageFile() {
        if (fd >= 0) ::close(fd);
        std::filesystem::remove(path);
    }
};

// A file shortened under its mapping: what it still has reads as before,
// the pages it lost read as zeros instead of faulting, and the mapping says
// it was cut.
TEST(MappedFile, ShortenedWhileMappedReadsZerosAndIsCut) {
    FourPageFile file;
    ASSERT_GE(file.fd, 0);
    MappedFile mapped(file.fd, file.text.size());
    ASSERT_TRUE(mapped.mapped());
    const std::size_t kept = page_size() + page_size() / 2;
    ASSERT_EQ(::ftruncate(file.fd, static_cast<off_t>(kept)), 0);
    EXPECT_FALSE(mapped.cut());  // nothing missing read yet

    const std::string read(mapped.bytes());  // reads past the new end
    EXPECT_TRUE(mapped.cut());
    EXPECT_EQ(read.substr(0, kept), file.text.substr(0, kept));
    EXPECT_TRUE(std::all_of(read.begin() + static_cast<std::ptrdiff_t>(kept), read.end(), [](char c) { return c == 0; }));
    // The zero pages are still part of the mapping: a release is made, and
    // they read as zeros again.
    EXPECT_GT(release_mapped_pages(mapped.bytes().substr(2 * page_size())), 0u);
    EXPECT_EQ(mapped.bytes()[3 * page_size()], 0);

    // A mapping of a file left alone is not cut, and a move keeps the mark.
    FourPageFile other;
    MappedFile whole(other.fd, other.text.size());
    EXPECT_EQ(whole.bytes(), other.text);
    EXPECT_FALSE(whole.cut());
    MappedFile moved = std::move(mapped);
    EXPECT_TRUE(moved.cut());
    EXPECT_FALSE(mapped.cut());
}

// Why a mapping was cut, told from the file after the read: shortened, or
// written back to its length (its modification time moved), it changed;
// as it was mapped it lost no pages, so the fault was a read error.
TEST(MappedFile, CutCauseTellsAChangedFileFromAReadError) {
    FourPageFile file;
    ASSERT_GE(file.fd, 0);
    MappedFile mapped(file.fd, file.text.size());
    ASSERT_TRUE(mapped.mapped());
    EXPECT_EQ(mapped.cut_cause(file.fd), CutCause::read_error);
    EXPECT_EQ(mapped.cut_cause(-1), CutCause::file_changed);  // a file that cannot be asked

    ASSERT_EQ(::ftruncate(file.fd, static_cast<off_t>(page_size())), 0);
    EXPECT_NE(std::string(mapped.bytes()), file.text);
    ASSERT_TRUE(mapped.cut());
    EXPECT_EQ(mapped.cut_cause(file.fd), CutCause::file_changed);

    const std::string rest = file.text.substr(page_size());
    ASSERT_EQ(::pwrite(file.fd, rest.data(), rest.size(), static_cast<off_t>(page_size())),
              static_cast<ssize_t>(rest.size()));
    const timespec times[2] = {{0, UTIME_OMIT}, {1, 0}};  // a modification time surely not the mapped one
    ASSERT_EQ(::futimens(file.fd, times), 0);
    EXPECT_EQ(mapped.cut_cause(file.fd), CutCause::file_changed);
}

// A bus error outside every mapping of ours is not taken for one: the
// program still dies of it.
TEST(MappedFileDeathTest, FaultOutsideOurMappingsStillKills) {
    FourPageFile file;
    ASSERT_GE(file.fd, 0);
    MappedFile ours(file.fd, file.text.size());  // the handler is in place
    ASSERT_TRUE(ours.mapped());
    EXPECT_DEATH(
        {
            void* at = ::mmap(nullptr, file.text.size(), PROT_READ, MAP_SHARED, file.fd, 0);
            if (at == MAP_FAILED) std::abort();
            if (::ftruncate(file.fd, 0) != 0) std::abort();
            const volatile char* bytes = static_cast<const char*>(at);
            std::fprintf(stderr, "read %d\n", bytes[2 * page_size()]);
        },
        "");
    EXPECT_FALSE(ours.cut());
}

TEST(MappedFile, NothingToMap) {
    EXPECT_FALSE(MappedFile(-1, 100).mapped());
    EXPECT_FALSE(MappedFile(0, 0).mapped());
    EXPECT_TRUE(MappedFile().bytes().empty());
}

}  // namespace
}  // namespace kg
