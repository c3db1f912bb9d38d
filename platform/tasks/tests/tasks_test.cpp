#include "platform/tasks/tasks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/test_files.h"

namespace kg::platform {
namespace {

namespace fs = std::filesystem;

// The stream closes within the statement, so the file is complete before the scheduler reads it.
// Writing the same name again replaces the old text.
struct Folder {
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name, std::ios::binary) << text;
    }
    const kg::test_files::TempFolder path{"kg-tasks-test"};
};

// "<LogonTrigger>" and the rest of a document as UTF-16LE after its mark.
std::string document(std::string_view text) {
    // Adding a zero byte after each character makes UTF-16LE of ASCII text only.
    std::string out = "\xFF\xFE";
    for (char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

TEST(FolderTaskScheduler, CreatesQueriesAndDeletesTasks) {
    Folder folder;
    // This folder does not exist yet: the first query must report a missing task, and the create
    // must make the folder.
    FolderTaskScheduler tasks((folder.path / "tasks").string());
    folder.write("task.xml", document("<Task><CalendarTrigger/></Task>"));
    const std::string xml = (folder.path / "task.xml").string();
    EXPECT_EQ(tasks.run({"/Query", "/TN", "T u"})->exit_code, 1u);
    EXPECT_EQ(tasks.run({"/Create", "/TN", "T u", "/XML", xml, "/F"})->exit_code, 0u);
    EXPECT_TRUE(fs::exists(folder.path / "tasks" / "T u.xml"));
    EXPECT_EQ(tasks.run({"/Query", "/TN", "T u"})->exit_code, 0u);
    EXPECT_EQ(tasks.run({"/Delete", "/TN", "T u", "/F"})->exit_code, 0u);
    EXPECT_EQ(tasks.run({"/Query", "/TN", "T u"})->exit_code, 1u);
    // A name that would leave the folder, and a document without its mark, are refused.
    EXPECT_EQ(tasks.run({"/Create", "/TN", "../x", "/XML", xml, "/F"})->exit_code, 1u);
    folder.write("plain.xml", "<Task/>");
    EXPECT_EQ(tasks.run({"/Create", "/TN", "T", "/XML", (folder.path / "plain.xml").string(), "/F"})->exit_code, 1u);
    // A document past the bound is refused on its size; a FIFO without
    // waiting for a writer.
    folder.write("huge.xml", document("<Task/>"));
    // The file keeps its valid mark and grows to 4 GiB, so size is the one reason left to refuse
    // it.
    fs::resize_file(folder.path / "huge.xml", std::uintmax_t{1} << 32);
    // Opening a FIFO to read normally waits for a writer, and none comes here; a blocking read
    // would hang the test.
    ASSERT_EQ(::mkfifo((folder.path / "fifo.xml").c_str(), 0600), 0);
    const struct {
        const char* file;
        const char* err;
    } refused[] = {{"huge.xml", "ERROR: The task XML is larger than 1 MiB.\r\n"},
                   {"fifo.xml", "ERROR: The task XML is malformed.\r\n"}};
    for (const auto& r : refused) {
        auto run = tasks.run({"/Create", "/TN", "T", "/XML", (folder.path / r.file).string(), "/F"});
        EXPECT_EQ(run->exit_code, 1u) << r.file;
        EXPECT_EQ(run->err, r.err);
    }
    // None of the refused creates may leave a document behind.
    EXPECT_FALSE(fs::exists(folder.path / "tasks" / "T.xml"));
}

TEST(FolderTaskScheduler, RefusesWhatItIsToldTo) {
    Folder folder;
    // The tasks folder is the temporary folder itself, so "refuse" lands where the scheduler looks
    // for it.
    FolderTaskScheduler tasks(folder.path.string());
    folder.write("logon.xml", document("<Task><LogonTrigger/></Task>"));
    folder.write("daily.xml", document("<Task><CalendarTrigger/></Task>"));
    folder.write("refuse", "logon\nERROR: no sign-in triggers\n");
    auto refused = tasks.run({"/Create", "/TN", "T", "/XML", (folder.path / "logon.xml").string(), "/F"});
    EXPECT_EQ(refused->exit_code, 1u);
    EXPECT_EQ(refused->err, "ERROR: no sign-in triggers\r\n");
    EXPECT_EQ(tasks.run({"/Create", "/TN", "T", "/XML", (folder.path / "daily.xml").string(), "/F"})->exit_code, 0u);
    // Any first line but "logon" refuses every document, even the daily one accepted just before.
    folder.write("refuse", "all\nERROR: Access is denied.\n");
    EXPECT_EQ(tasks.run({"/Create", "/TN", "T", "/XML", (folder.path / "daily.xml").string(), "/F"})->exit_code, 1u);
}

}  // namespace
}  // namespace kg::platform
