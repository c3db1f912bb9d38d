// Saving through replace_file: the old file survives a failed save, and the
// save cannot be turned against the user by what lies at or beside the path.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/file_replace.h"
#include "base/test_files.h"

namespace kg {
namespace {

namespace fs = std::filesystem;

struct SaveDir {
    fs::path path = fs::temp_directory_path() / ("kg_file_replace_" + std::to_string(::getpid()));
    SaveDir() { fs::create_directories(path); }
    ~SaveDir() { fs::remove_all(path); }
    std::string at(const char* name) const { return (path / name).string(); }
    // Everything in the folder but the names given: a leftover temporary file
    // shows here.
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(path), fs::directory_iterator()));
    }
};

using kg::test_files::slurp;

void put(const std::string& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

mode_t mode_of(const std::string& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0);
    return st.st_mode;
}

TEST(FileReplace, WritesNewAndReplacesOldKeepingTheMode) {
    SaveDir dir;
    const std::string book = dir.at("book.json");
    ASSERT_TRUE(replace_file(book, "one").ok());
    EXPECT_EQ(slurp(book), "one");
    ASSERT_EQ(::chmod(book.c_str(), 0600), 0);
    ASSERT_TRUE(replace_file(book, "two").ok());
    EXPECT_EQ(slurp(book), "two");
    EXPECT_EQ(mode_of(book) & 07777, 0600u);
    EXPECT_EQ(dir.entries(), 1u);
}

TEST(FileReplace, RefusesTargetsThatAreNotRegularFiles) {
    SaveDir dir;
    const std::string fifo = dir.at("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir.at("folder");
    fs::create_directory(folder);
    const std::string link_to_fifo = dir.at("to-pipe");
    fs::create_symlink(fifo, link_to_fifo);
    for (const std::string& target : {fifo, folder, link_to_fifo}) {
        auto r = replace_file(target, "data");
        ASSERT_FALSE(r.ok()) << target;
        EXPECT_EQ(r.error().code, "not_regular_file") << target;
    }
    EXPECT_TRUE(S_ISFIFO(mode_of(fifo)));
    EXPECT_TRUE(S_ISDIR(mode_of(folder)));
    EXPECT_TRUE(S_ISLNK(mode_of(link_to_fifo)));
    EXPECT_EQ(dir.entries(), 3u);  // no temporary file left behind
}

TEST(FileReplace, PlantedLinksBesideTheTargetAreNotFollowed) {
    SaveDir dir;
    const std::string victim = dir.at("victim");
    put(victim, "keep me");
    const std::string book = dir.at("book.json");
    put(book, "old");
    // Links at the names older saves used for their temporary files.
    for (const char* name : {"book.json.zrtmp", "book.json.kgtmp1", "book.json.tmp", ".book.json.tmp"}) {
        fs::create_symlink(victim, dir.path / name);
    }
    ASSERT_TRUE(replace_file(book, "new").ok());
    EXPECT_EQ(slurp(victim), "keep me");
    EXPECT_EQ(slurp(book), "new");
    EXPECT_TRUE(S_ISREG(mode_of(book)));
    EXPECT_EQ(dir.entries(), 6u);
}

TEST(FileReplace, SavingThroughALinkWritesItsTargetAndKeepsTheLink) {
    SaveDir dir;
    fs::create_directory(dir.path / "real");
    const std::string real = dir.at("real/book.json");
    put(real, "old");
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    const std::string link = dir.at("book.json");
    fs::create_symlink("real/book.json", link);  // relative to the link's folder
    const std::string link2 = dir.at("book2.json");
    fs::create_symlink(link, link2);              // a chain of two
    ASSERT_TRUE(replace_file(link2, "new").ok());
    EXPECT_TRUE(S_ISLNK(mode_of(link)));
    EXPECT_TRUE(S_ISLNK(mode_of(link2)));
    EXPECT_EQ(slurp(real), "new");
    EXPECT_EQ(mode_of(real) & 07777, 0640u);

    // A link to a missing file creates that file.
    const std::string dangling = dir.at("later.json");
    fs::create_symlink("real/later.json", dangling);
    ASSERT_TRUE(replace_file(dangling, "made").ok());
    EXPECT_EQ(slurp(dir.at("real/later.json")), "made");
    EXPECT_TRUE(S_ISLNK(mode_of(dangling)));

    // A loop of links is refused.
    fs::create_symlink(dir.path / "loop-b", dir.path / "loop-a");
    fs::create_symlink(dir.path / "loop-a", dir.path / "loop-b");
    auto loop = replace_file(dir.at("loop-a"), "x");
    ASSERT_FALSE(loop.ok());
    EXPECT_EQ(loop.error().code, "link_loop");
}

TEST(FileReplace, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    SaveDir dir;
    const std::string book = dir.at("book.json");
    put(book, "old contents");
    // The file size limit makes the write fail part-way (EFBIG).
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old_limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    rlimit small = old_limit;
    small.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    auto r = replace_file(book, std::string(1000, 'x'));
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old_limit), 0);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, "io_error");
    EXPECT_EQ(slurp(book), "old contents");
    EXPECT_EQ(dir.entries(), 1u);

    auto missing = replace_file(dir.at("no-such-folder/book.json"), "x");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, "io_error");
}

TEST(FileReplace, ASaveInPartsReplacesOnlyWhenCommitted) {
    SaveDir dir;
    const std::string file = dir.at("setup.exe");
    put(file, "old");
    {
        auto save = FileReplacement::begin(file);
        ASSERT_TRUE(save.ok());
        ASSERT_TRUE(save->write("half of ").ok());
        EXPECT_EQ(slurp(file), "old");
    }  // dropped: a download cut short
    EXPECT_EQ(slurp(file), "old");
    EXPECT_EQ(dir.entries(), 1u);

    auto save = FileReplacement::begin(file);
    ASSERT_TRUE(save.ok());
    ASSERT_TRUE(save->write("new ").ok());
    ASSERT_TRUE(save->write("bytes").ok());
    ASSERT_TRUE(save->commit().ok());
    EXPECT_EQ(slurp(file), "new bytes");
    EXPECT_EQ(dir.entries(), 1u);
    EXPECT_FALSE(save->commit().ok());  // once only
    EXPECT_FALSE(save->write("more").ok());

    // A file that did not exist gets the mode asked for (a program file);
    // an existing one keeps its own.
    const mode_t mask = ::umask(022);
    const std::string program = dir.at("kg_ppt_addin.dll");
    ASSERT_TRUE(replace_file(program, "elf", 0755).ok());
    EXPECT_EQ(mode_of(program) & 07777, 0755u);
    ASSERT_EQ(::chmod(program.c_str(), 0700), 0);
    ASSERT_TRUE(replace_file(program, "elf2", 0755).ok());
    EXPECT_EQ(mode_of(program) & 07777, 0700u);
    ::umask(mask);
}

}  // namespace
}  // namespace kg
