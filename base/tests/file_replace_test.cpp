// Saving through replace_file: the old file survives a failed save, and the
// save cannot be turned against the user by what lies at or beside the path.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "base/file_replace.h"
#include "base/test_files.h"

namespace kg {
namespace {

namespace fs = std::filesystem;

struct SaveDir {
    const kg::test_files::TempFolder path;
    // A folder others may enter, as a user's folder is: the saves run as
    // another user reach what it holds when the folder it is made in lets
    // them in (see place_other_users_reach).
    explicit SaveDir(const fs::path& within = fs::temp_directory_path()) : path(within, "kg-file-replace") {
        fs::permissions(path.path(), fs::perms(0755));
    }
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

struct stat stat_of(const std::string& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0);
    return st;
}

// An unprivileged user for the cases the administrator would pass through.
constexpr uid_t kOtherUser = 65534;

// Runs `save` in a child process as an unprivileged user (dropped to
// kOtherUser when the tests run as root, as CI does; the test's own user
// otherwise) and answers the child's result: "ok" or "code: message".
std::string save_as_other_user(const std::function<Result<void>()>& save) {
    int pipe_fds[2];
    EXPECT_EQ(::pipe(pipe_fds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_fds[0]);
        if (::geteuid() == 0 && (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)) ::_exit(2);
        const Result<void> r = save();
        const std::string answer = r.ok() ? "ok" : r.error().code + ": " + r.error().message;
        const ssize_t ignored = ::write(pipe_fds[1], answer.data(), answer.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return answer;
}

// Where a save run as another user can reach its folder: the temporary
// folder, or its parent where the temporary folder is private (a TMPDIR of
// mode 0700, which the other user may not enter; it is never opened up).
// Empty where neither lets that user in or this one write.
std::optional<fs::path> place_other_users_reach() {
    std::error_code ec;
    const fs::path temp = fs::canonical(fs::temp_directory_path(ec), ec);
    if (ec) return std::nullopt;
    for (const fs::path& place : {temp, temp.parent_path()}) {
        const bool enters = save_as_other_user([&]() -> Result<void> {
            if (::access(place.c_str(), X_OK) == 0) return {};
            return Error{"denied", "denied"};
        }) == "ok";
        if (enters && ::access(place.c_str(), W_OK | X_OK) == 0) return place;
    }
    return std::nullopt;
}

std::string no_place_message() {
    return "needs a folder another user may enter: neither the temporary folder '" +
           fs::temp_directory_path().string() + "' nor its parent lets that user in and this one write there";
}

// A read-only file in a writable folder is refused, whoever saves (the
// administrator included), and keeps its bytes, mode and owner.
TEST(FileReplace, RefusesAReadOnlyTarget) {
    SaveDir dir;
    const std::string book = dir.at("book.xlsx");
    put(book, "the user's workbook");
    ASSERT_EQ(::chmod(book.c_str(), 0444), 0);
    const struct stat before = stat_of(book);
    auto r = replace_file(book, "less");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, "read_only");
    EXPECT_EQ(r.error().message, "'" + book + "' is read-only; it was not replaced");
    EXPECT_EQ(slurp(book), "the user's workbook");
    const struct stat after = stat_of(book);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(dir.entries(), 1u);
}

// A save into a folder the user may not write names the user's file in its
// message, not the hidden temporary file it could not make.
TEST(FileReplace, AReadOnlyFolderIsReportedWithTheUsersFile) {
    const std::optional<fs::path> place = place_other_users_reach();
    if (!place) GTEST_SKIP() << no_place_message();
    SaveDir dir(*place);
    fs::create_directory(dir.path / "locked");
    const std::string book = dir.at("locked/book.json");
    put(book, "old");
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(dir.at("locked").c_str(), kOtherUser, kOtherUser), 0);
        ASSERT_EQ(::chown(book.c_str(), kOtherUser, kOtherUser), 0);
    }
    ASSERT_EQ(::chmod(dir.at("locked").c_str(), 0555), 0);
    const std::string answer = save_as_other_user([&] { return replace_file(book, "new"); });
    ::chmod(dir.at("locked").c_str(), 0755);
    EXPECT_EQ(answer, "io_error: can't write '" + book + "': Permission denied");
    EXPECT_EQ(slurp(book), "old");
}

// Another user's file that this user may write (a shared, group-writable
// workbook) keeps its owner: it is rewritten in place, not replaced by a
// file of the saving user. Needs a second user, so only as root.
TEST(FileReplace, AnotherUsersWritableFileKeepsItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a file of another user";
    const std::optional<fs::path> place = place_other_users_reach();
    if (!place) GTEST_SKIP() << no_place_message();
    SaveDir dir(*place);
    const std::string book = dir.at("shared.json");
    put(book, "old contents, longer than the new");
    ASSERT_EQ(::chmod(book.c_str(), 0666), 0);
    const struct stat before = stat_of(book);
    // Where no copy can be made beside it, the save is refused, not risked.
    EXPECT_EQ(save_as_other_user([&] { return replace_file(book, "new"); }),
              "io_error: can't save '" + book +
                  "' safely: no copy can be written beside it (Permission denied); it was not changed");
    EXPECT_EQ(slurp(book), "old contents, longer than the new");
    ASSERT_EQ(::chmod(dir.path.path().c_str(), 0777), 0);
    EXPECT_EQ(save_as_other_user([&] { return replace_file(book, "new"); }), "ok");
    EXPECT_EQ(slurp(book), "new");
    const struct stat after = stat_of(book);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(dir.entries(), 1u);
}

// On a disk too full for the new bytes (a size limit stands in for it), a
// writable file of another user keeps its old bytes: the save fails before
// the file is touched.
TEST(FileReplace, AnotherUsersFileSurvivesAFullDisk) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a file of another user";
    const std::optional<fs::path> place = place_other_users_reach();
    if (!place) GTEST_SKIP() << no_place_message();
    SaveDir dir(*place);
    ASSERT_EQ(::chmod(dir.path.path().c_str(), 0777), 0);
    const std::string book = dir.at("shared.xlsx");
    put(book, "PK old workbook");
    ASSERT_EQ(::chmod(book.c_str(), 0666), 0);
    const std::string answer = save_as_other_user([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small {64, 64};
        ::setrlimit(RLIMIT_FSIZE, &small);
        return replace_file(book, std::string(1000, 'x'));
    });
    EXPECT_EQ(answer, "io_error: can't write '" + book + "': File too large");
    EXPECT_EQ(slurp(book), "PK old workbook");
    EXPECT_EQ(stat_of(book).st_uid, 0u);
    EXPECT_EQ(dir.entries(), 1u);
}

// A link another user planted in a shared sticky folder is not followed into
// the saving user's own file (the kernel would not follow it either).
TEST(FileReplace, ALinkPlantedInASharedFolderIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs links of two users";
    const std::optional<fs::path> place = place_other_users_reach();
    if (!place) GTEST_SKIP() << no_place_message();
    SaveDir dir(*place);
    fs::create_directory(dir.path / "home");
    const std::string precious = dir.at("home/precious.xlsx");
    put(precious, "the victim's workbook");
    ASSERT_EQ(::chown(dir.at("home").c_str(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(::chown(precious.c_str(), kOtherUser, kOtherUser), 0);
    fs::create_directory(dir.path / "shared");
    ASSERT_EQ(::chmod(dir.at("shared").c_str(), 01777), 0);
    const std::string planted = dir.at("shared/report.xlsx");
    fs::create_symlink(precious, planted);
    ASSERT_EQ(::lchown(planted.c_str(), kOtherUser - 1, kOtherUser - 1), 0);
    EXPECT_EQ(save_as_other_user([&] { return replace_file(planted, "overwritten"); }),
              "link_refused: '" + planted +
                  "' is a link another user left in a shared folder; it was not followed and nothing was written");
    EXPECT_EQ(slurp(precious), "the victim's workbook");
    EXPECT_TRUE(S_ISLNK(mode_of(planted)));

    // The user's own link there is followed.
    ASSERT_EQ(::lchown(planted.c_str(), kOtherUser, kOtherUser), 0);
    EXPECT_EQ(save_as_other_user([&] { return replace_file(planted, "saved"); }), "ok");
    EXPECT_EQ(slurp(precious), "saved");
}

TEST(FileReplace, LinksInSharedFoldersFollowTheKernelsRule) {
    constexpr unsigned kShared = S_IFDIR | 01777, kPlain = S_IFDIR | 0777, kStickyOwn = S_IFDIR | 01755;
    struct Case {
        LinkOwners owners;
        bool followed;
    } cases[] = {
        {{7, 0, kShared, 8}, false},  // another user's link in /tmp
        {{8, 0, kShared, 8}, true},   // the follower's own
        {{0, 0, kShared, 8}, true},   // the folder owner's
        {{7, 0, kPlain, 8}, true},    // not sticky
        {{7, 0, kStickyOwn, 8}, true},  // sticky but not writable by all
        {{7, 9, kShared, 0}, false},  // the administrator is held to it too
    };
    for (const Case& c : cases) {
        EXPECT_EQ(link_may_be_followed(c.owners), c.followed) << c.owners.link_uid << " " << c.owners.follower_uid;
    }
}

// Names up to the system's 255 bytes save, though the temporary name beside
// them would be longer.
TEST(FileReplace, LongNamesSave) {
    SaveDir dir;
    for (std::size_t length : {233u, 234u, 250u, 255u}) {
        std::string name(length - 5, 'n');
        // A two-byte letter where the temporary name's cut falls.
        if (name.size() > 240) name.replace(232, 2, "\xc3\xa9");
        name += ".xlsx";
        const std::string book = (dir.path / name).string();
        ASSERT_TRUE(replace_file(book, "one").ok()) << length;
        ASSERT_TRUE(replace_file(book, "two").ok()) << length;
        EXPECT_EQ(slurp(book), "two");
        fs::remove(book);
    }
    EXPECT_EQ(dir.entries(), 0u);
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
