// A test's temporary folder: its own, under TMPDIR, and gone with all it
// holds when its holder goes, an assertion's early return included.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "base/test_files.h"

namespace kg {
namespace {

namespace fs = std::filesystem;

fs::path g_made;
fs::path g_kept;

// Fills a folder (files in subfolders, a link to a folder outside it) and
// stops at a failed assertion.
void fill_then_stop() {
    const test_files::TempFolder folder("kg-temp-folder");
    g_made = folder.path();
    test_files::write_text(folder / "deep" / "er" / "book.json", "{}");
    fs::create_directory_symlink(g_kept, folder / "elsewhere");
    ASSERT_TRUE(false) << "a failed assertion ends the test here";
}

TEST(TempFolder, IsOwnAndGoesWithAllItHoldsHoweverTheTestEnds) {
    const test_files::TempFolder kept("kg-temp-kept");
    test_files::write_text(kept / "stays.txt", "x");
    g_kept = kept.path();
    EXPECT_FATAL_FAILURE(fill_then_stop(), "a failed assertion");
    ASSERT_FALSE(g_made.empty());
    EXPECT_TRUE(fs::equivalent(g_made.parent_path(), fs::temp_directory_path()));
    EXPECT_TRUE(g_made.filename().string().starts_with("kg-temp-folder-"));
    EXPECT_FALSE(fs::exists(g_made));
    EXPECT_TRUE(fs::exists(kept / "stays.txt"));  // a link inside goes, not what it names

    const test_files::TempFolder a("kg-temp-folder"), b("kg-temp-folder");
    EXPECT_NE(a.path(), b.path());
    struct stat st {};
    ASSERT_EQ(::stat(a.string().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

}  // namespace
}  // namespace kg
