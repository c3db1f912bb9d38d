/*
 * Checks where the log's home folder comes from, how its timestamps are printed, and how records
 * reach the file, including rotation and parallel writers. The first two tests pass their input
 * straight in, while the LogHome tests write real files under a temporary home folder and read
 * them back. The last test runs without that fixture, so it sets and resets the environment
 * itself.
 */
#include <gtest/gtest.h>

#include <thread>

#include "src-pptx-com-addin/host/tests/log_fixture.h"

namespace kg::addin {
namespace {

using testing::LogHome;
using namespace std::chrono;

// One set of environment values; a null input stands for a variable that is not set.
struct EnvCase {
    const char* eval;
    const char* korvagraph_home;
    const char* home;
    const char* userprofile;
    const char* expected;  // nullptr: no home folder
};

TEST(HomeFolder, ResolvesInOrderAndFollowsTheOverrideOnlyInTestMode) {
    const EnvCase cases[] = {
        {"1", "/t/kg", "/home/u", "/p", "/t/kg"},
        {" 1 ", "/t/kg", "/home/u", nullptr, "/t/kg"},
        {nullptr, "/t/kg", "/home/u", nullptr, "/home/u/.korvagraph"},
        {"0", "/t/kg", "/home/u", nullptr, "/home/u/.korvagraph"},
        {"true", "/t/kg", "/home/u", nullptr, "/home/u/.korvagraph"},
        {"01", "/t/kg", nullptr, "/p", "/p/.korvagraph"},
        {"1", "   ", "/home/u", nullptr, "/home/u/.korvagraph"},
        {nullptr, nullptr, "/home/u", "/p", "/home/u/.korvagraph"},
        {nullptr, nullptr, "\xe3\x80\x80", "/p", "/p/.korvagraph"},  // ideographic space only
        {nullptr, nullptr, "\xff", nullptr, nullptr},                // not UTF-8
        {nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // Stands in for the process environment, so no case depends on the machine or changes its
        // variables.
        const auto lookup = [&c](const std::string& n) -> std::optional<std::string> {
            const char* v = n == "KORVAGRAPH_EVAL"   ? c.eval
                            : n == "KORVAGRAPH_HOME" ? c.korvagraph_home
                            : n == "HOME"            ? c.home
                            : n == "USERPROFILE"     ? c.userprofile
                                                     : nullptr;
            return v ? std::optional<std::string>(v) : std::nullopt;
        };
        const HostEnvironment got = read_host_environment(lookup);
        if (c.expected)
            EXPECT_EQ(got.home_folder, std::filesystem::path(c.expected)) << (c.eval ? c.eval : "-");
        else
            EXPECT_FALSE(got.home_folder.has_value());
    }
}

TEST(Timestamp, FormatsUtcWithMillisecondsAndClampsBefore1970) {
    // The extra 999 microseconds show that the fraction is cut, not rounded: 41.999 ms prints as
    // .041.
    system_clock::time_point t{seconds(1741338302) + milliseconds(41) + microseconds(999)};
    EXPECT_EQ(format_utc_timestamp(t), "2025-03-07T09:05:02.041Z");
    EXPECT_EQ(format_utc_timestamp(system_clock::time_point{seconds(951782400)}), "2000-02-29T00:00:00.000Z");
    EXPECT_EQ(format_utc_timestamp(system_clock::time_point{seconds(-5)}), "1970-01-01T00:00:00.000Z");
}

TEST_F(LogHome, WritesOneLinePerRecordInTheTestHome) {
    write_log("INFO", "connected");
    write_log("WARN", "two\nlines");
    std::ifstream in(log_path());
    std::string first;
    std::getline(in, first);
    // Finding the text at position 0 makes this a prefix check; the thread id after it varies and
    // is left open.
    EXPECT_EQ(first.rfind("2024-01-01T00:00:00.000Z pid=" + std::to_string(::getpid()) + " tid=", 0), 0u) << first;
    // A newline inside a message is kept, so its second half becomes a line without time, pid or
    // tid, which log_lines() returns whole.
    EXPECT_EQ(log_lines(), (std::vector<std::string>{"INFO connected", "WARN two", "lines"}));
}

TEST_F(LogHome, RotatesOnlyAboveTheByteLimit) {
    // fill() opens the file before anything was logged, and an ofstream does not create missing
    // folders.
    std::filesystem::create_directories(log_path().parent_path());
    auto fill = [&](std::uintmax_t n) {
        std::ofstream(log_path(), std::ios::binary | std::ios::trunc) << std::string(n, 'x');
    };
    std::ofstream(rotated_log_path(log_path())) << "older copy";
    // Exactly at the limit the record is still appended, and the older copy keeps its 10 bytes.
    fill(1048576);
    write_log("INFO", "a");
    EXPECT_GT(std::filesystem::file_size(log_path()), 1048576u);
    EXPECT_EQ(std::filesystem::file_size(rotated_log_path(log_path())), 10u);

    // One byte more and the full file replaces the older copy, leaving the new record alone in a
    // new log.
    fill(1048577);
    write_log("INFO", "b");
    EXPECT_EQ(log_lines(), std::vector<std::string>{"INFO b"});
    EXPECT_EQ(std::filesystem::file_size(rotated_log_path(log_path())), 1048577u);
    EXPECT_EQ(rotated_log_path(log_path()).filename(), "pptx-com-addin.log.1");
}

TEST_F(LogHome, ConcurrentWritersNeverMixLines) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) write_log("INFO", std::string(200, static_cast<char>('a' + t)));
        });
    for (auto& th : threads) th.join();
    auto lines = log_lines();
    // 4 threads times 50 records.
    ASSERT_EQ(lines.size(), 200u);
    for (const auto& l : lines) {
        // "INFO " takes 5 characters and the message 200; from index 5 on, every character must be
        // the same letter, or two writers were mixed.
        ASSERT_EQ(l.size(), 205u);
        EXPECT_EQ(l.find_first_not_of(l[5], 5), std::string::npos);
    }
}

TEST(Log, WithoutAHomeFolderNothingIsWritten) {
    set_host_environment_for_tests(HostEnvironment{});
    EXPECT_FALSE(log_file_path().has_value());
    write_log("INFO", "nowhere");  // must simply return
    reset_home_folder_for_tests();
}

}  // namespace
}  // namespace kg::addin
