#include "platform/window/desktop.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/window/windows.h"

namespace kg::platform::window {
namespace {

// A registry folder of the test's own; windows of "another process" are
// records written as that process would write them.
struct Desktop : ::testing::Test {
    std::filesystem::path root;
    std::filesystem::path folder;
    void SetUp() override {
        ResetWindowSystem();
        std::string made = (std::filesystem::temp_directory_path() / "kg-desktop-XXXXXX").string();
        ASSERT_NE(::mkdtemp(made.data()), nullptr);
        root = made;
        folder = root / "kg-windows";
        set_desktop_folder(folder);
    }
    void TearDown() override {
        ResetWindowSystem();
        set_desktop_folder(std::nullopt);
        std::filesystem::remove_all(root);
    }
    // A window of a live process other than this one: the test's parent.
    DesktopRecord other_window(Hwnd owner = 0) const {
        const auto pid = std::uint32_t(::getppid());
        return DesktopRecord{(Hwnd(pid) << 24) + 0x10010, pid, process_start_time(pid).value_or(0), owner, true, false,
                             Rect{-300, 20, 980, 840}};
    }
    std::optional<DesktopRecord> file_of(Hwnd hwnd) const {
        char name[24];
        std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hwnd));
        std::ifstream in(folder / name);
        if (!in) return std::nullopt;
        std::stringstream text;
        text << in.rdbuf();
        return parse_desktop_record(text.str());
    }
};

TEST(DesktopRecord, TextsReadBackAndOthersAreRefused) {
    // A window on a monitor left of and above the primary one.
    const DesktopRecord r{0x12345610010, 0x123456, 987654321, 0xfedcba, true, false, Rect{-1920, -40, -640, 780}};
    const std::string text = desktop_record_text(r);
    EXPECT_EQ(text, "kg-window 2 hwnd=12345610010 pid=1193046 start=987654321 owner=fedcba visible=1 minimized=0 "
                    "left=-1920 top=-40 right=-640 bottom=780\n");
    EXPECT_EQ(parse_desktop_record(text), r);
    const DesktopRecord widest{Hwnd(-1), 0xffffffff, ~0ull, Hwnd(-1), true, true,
                               Rect{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN}};
    EXPECT_LE(desktop_record_text(widest).size(), kDesktopRecordMaxBytes);
    EXPECT_EQ(parse_desktop_record(desktop_record_text(widest)), widest);
    // Each a record but for one field.
    const std::string head = "kg-window 2 hwnd=1 pid=1 start=1 owner=0 visible=1 minimized=0 ";
    const std::vector<std::string> refused = {
             std::string(),
             "kg-window 1 hwnd=1 pid=1 start=1 owner=0 visible=1 minimized=0\n",  // the version before the rectangle
             "kg-window 2 hwnd=0 pid=1 start=1 owner=0 visible=1 minimized=0 left=0 top=0 right=1 bottom=1\n",
             "kg-window 2 hwnd=1 pid=0 start=1 owner=0 visible=1 minimized=0 left=0 top=0 right=1 bottom=1\n",
             "kg-window 2 hwnd=1 pid=1 start=1 owner=0 visible=2 minimized=0 left=0 top=0 right=1 bottom=1\n",
             "kg-window 2 hwnd=1 pid=-1 start=1 owner=0 visible=1 minimized=0 left=0 top=0 right=1 bottom=1\n",
             "kg-window 2 hwnd=A pid=1 start=1 owner=0 visible=1 minimized=0 left=0 top=0 right=1 bottom=1\n",
             "kg-window 2 pid=1 hwnd=1 start=1 owner=0 visible=1 minimized=0 left=0 top=0 right=1 bottom=1\n",
             "kg-window 2 hwnd=1 pid=99999999999 start=1 owner=0 visible=1 minimized=0 left=0 top=0 right=1 bottom=1\n",
             head + "left=0 top=0 right=1 bottom=1",          // cut before its end
             head + "left=0 top=0 right=1 bottom=1\nmore",
             head + "left=0 top=0 right=1\n",                 // a side missing
             head + "top=0 left=0 right=1 bottom=1\n",        // sides out of order
             head + "left=- top=0 right=1 bottom=1\n",        // a sign alone
             head + "left=+1 top=0 right=1 bottom=1\n",
             head + "left=--1 top=0 right=1 bottom=1\n",
             head + "left=0 top=0 right=1 bottom=2147483648\n",  // beyond 32 bits
             head + "left=-2147483649 top=0 right=1 bottom=1\n",
             head + "left=0x10 top=0 right=1 bottom=1\n",
    };
    for (const std::string& bad : refused)
        EXPECT_FALSE(parse_desktop_record(bad)) << bad;
    EXPECT_FALSE(parse_desktop_record(text + std::string(kDesktopRecordMaxBytes, ' ')));
}

TEST_F(Desktop, AWindowOfAnotherProcessIsFoundByItsHandle) {
    WindowDesc d;
    d.class_name = "local";
    const Hwnd mine = CreateWindow(d);
    EXPECT_EQ(handle_process(mine), std::uint32_t(::getpid()));
    EXPECT_EQ(handle_process(Hwnd(-5)), 0u);
    const DesktopRecord other = other_window(0x77);
    ASSERT_TRUE(write_desktop_record(other));
    EXPECT_TRUE(IsWindow(other.hwnd));
    EXPECT_TRUE(IsWindowVisible(other.hwnd));
    EXPECT_FALSE(IsIconic(other.hwnd));
    EXPECT_EQ(GetOwner(other.hwnd), 0x77u);
    EXPECT_EQ(GetWindowThreadProcessId(other.hwnd)->first, other.process_id);
    EXPECT_EQ(GetWindowRect(other.hwnd), other.rect);
    // This process's windows take it for their owner; it takes none of
    // theirs (its owner is its process's to set).
    EXPECT_TRUE(SetOwner(mine, other.hwnd));
    EXPECT_EQ(GetOwner(mine), other.hwnd);
    EXPECT_FALSE(SetOwner(other.hwnd, mine));
    // A handle of this process is never read from a record, even a forged one.
    ASSERT_TRUE(write_desktop_record(DesktopRecord{mine + 4, std::uint32_t(::getpid()), 1, 0, true, false, Rect{}}));
    EXPECT_FALSE(IsWindow(mine + 4));
    // Withdrawn, it is gone.
    remove_desktop_record(other.hwnd);
    EXPECT_FALSE(IsWindow(other.hwnd));
    EXPECT_EQ(GetOwner(other.hwnd), 0u);
    EXPECT_FALSE(GetWindowRect(other.hwnd));
}

TEST_F(Desktop, RecordsOfEndedProcessesAreNoWindows) {
    // A process that has ended, and one whose pid a later process took.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const auto ended_pid = std::uint32_t(child);
    const DesktopRecord ended{(Hwnd(ended_pid) << 24) + 0x10010, ended_pid, 1, 0, true, false, Rect{}};
    DesktopRecord reused = other_window();
    reused.process_start += 1;
    const DesktopRecord live = other_window();
    ASSERT_TRUE(write_desktop_record(ended));
    EXPECT_FALSE(IsWindow(ended.hwnd));
    EXPECT_FALSE(file_of(ended.hwnd)) << "removed when met";
    ASSERT_TRUE(write_desktop_record(reused));
    EXPECT_FALSE(IsWindow(reused.hwnd));
    ASSERT_TRUE(write_desktop_record(ended));
    ASSERT_TRUE(write_desktop_record(DesktopRecord{live.hwnd + 4, live.process_id, live.process_start, 0, true, false, Rect{}}));
    // A FIFO under a record's name is no record, and neither the look nor
    // the sweep waits at its open.
    char fifo_name[24];
    std::snprintf(fifo_name, sizeof fifo_name, "%016llx", static_cast<unsigned long long>(live.hwnd + 8));
    ASSERT_EQ(::mkfifo((folder / fifo_name).c_str(), 0600), 0);
    EXPECT_FALSE(IsWindow(live.hwnd + 8));
    EXPECT_EQ(sweep_desktop_records(), 1);
    EXPECT_TRUE(IsWindow(live.hwnd + 4));
}

TEST_F(Desktop, APublishedWindowsRecordFollowsIt) {
    WindowDesc d;
    d.class_name = "frame";
    d.style = WS_VISIBLE;
    const Hwnd frame = CreateWindow(d);
    WindowDesc c = d;
    c.style |= WS_CHILD;
    c.parent = frame;
    EXPECT_FALSE(PublishWindow(CreateWindow(c))) << "a child window is not the desktop's";
    ASSERT_TRUE(PublishWindow(frame));
    EXPECT_EQ(file_of(frame)->visible, true);
    EXPECT_EQ(file_of(frame)->process_start, process_start_time(std::uint32_t(::getpid())));
    ShowWindow(frame, false);
    EXPECT_EQ(file_of(frame)->visible, false);
    SetStyle(frame, GetStyle(frame) | WS_MINIMIZE);
    EXPECT_EQ(file_of(frame)->minimized, true);
    ASSERT_TRUE(SetWindowRect(frame, Rect{-50, 10, 1230, 830}));
    EXPECT_EQ(file_of(frame)->rect, (Rect{-50, 10, 1230, 830}));
    const DesktopRecord other = other_window();
    ASSERT_TRUE(write_desktop_record(other));
    ASSERT_TRUE(SetOwner(frame, other.hwnd));
    EXPECT_EQ(file_of(frame)->owner, other.hwnd);
    DestroyWindow(frame);
    EXPECT_FALSE(file_of(frame));
}

TEST_F(Desktop, AWatchTellsOfEachChange) {
    std::mutex lock;
    std::condition_variable told;
    int changes = 0;
    auto watch = DesktopWatch::start([&] {
        std::lock_guard held(lock);
        ++changes;
        told.notify_all();
    });
    ASSERT_TRUE(watch) << watch.error().message;
    // The bound only keeps a broken build from hanging: the wait ends when told.
    const auto told_after = [&](int seen) {
        std::unique_lock held(lock);
        return told.wait_for(held, std::chrono::seconds(120), [&] { return changes > seen; });
    };
    const DesktopRecord other = other_window();
    ASSERT_TRUE(write_desktop_record(other));
    EXPECT_TRUE(told_after(0));
    int seen = 0;
    {
        std::lock_guard held(lock);
        seen = changes;
    }
    remove_desktop_record(other.hwnd);
    EXPECT_TRUE(told_after(seen));
    watch->reset();  // its thread ends
}

TEST_F(Desktop, AFolderOthersCanReachIsRefused) {
    ASSERT_TRUE(desktop_folder());
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    set_desktop_folder(folder);  // looked at again
    EXPECT_FALSE(desktop_folder());
    const DesktopRecord other = other_window();
    EXPECT_FALSE(write_desktop_record(other));
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory_symlink(root, folder);
    set_desktop_folder(folder);
    EXPECT_FALSE(desktop_folder()) << "a link is not the folder";
}

}  // namespace
}  // namespace kg::platform::window
