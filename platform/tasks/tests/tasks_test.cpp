#include "platform/tasks/tasks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace kg::platform {
namespace {

namespace fs = std::filesystem;

struct Folder {
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "kg-tasks-test-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~Folder() { fs::remove_all(path); }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name, std::ios::binary) << text;
    }
    fs::path path;
};

// "<LogonTrigger>" and the rest of a document as UTF-16LE after its mark.
std::string document(std::string_view text) {
    std::string out = "\xFF\xFE";
    for (char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

TEST(FolderTaskScheduler, CreatesQueriesAndDeletesTasks) {
    Folder folder;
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
}

TEST(FolderTaskScheduler, RefusesWhatItIsToldTo) {
    Folder folder;
    FolderTaskScheduler tasks(folder.path.string());
    folder.write("logon.xml", document("<Task><LogonTrigger/></Task>"));
    folder.write("daily.xml", document("<Task><CalendarTrigger/></Task>"));
    folder.write("refuse", "logon\nERROR: no sign-in triggers\n");
    auto refused = tasks.run({"/Create", "/TN", "T", "/XML", (folder.path / "logon.xml").string(), "/F"});
    EXPECT_EQ(refused->exit_code, 1u);
    EXPECT_EQ(refused->err, "ERROR: no sign-in triggers\r\n");
    EXPECT_EQ(tasks.run({"/Create", "/TN", "T", "/XML", (folder.path / "daily.xml").string(), "/F"})->exit_code, 0u);
    folder.write("refuse", "all\nERROR: Access is denied.\n");
    EXPECT_EQ(tasks.run({"/Create", "/TN", "T", "/XML", (folder.path / "daily.xml").string(), "/F"})->exit_code, 1u);
}

}  // namespace
}  // namespace kg::platform
