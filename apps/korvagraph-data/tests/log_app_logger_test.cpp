/*
 * Checks the log from filter text to files on disk: which records a filter lets through, how a
 * line is laid out, and what the logger does before, during and after opening its file. The logger
 * tests work in temporary folders and replace the echo where they log, so lines are captured or
 * discarded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/korvagraph-data/log/app_logger.h"
#include "base/test_files.h"

namespace kg::data {

namespace {

// A file that does not open also reads as "", so a check for an empty log needs the opening
// checked first.
std::string read_all(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(LogFilter, FilterTextsAndTargets) {
    const LogFilter standard = parse_log_filter("");
    EXPECT_EQ(standard.default_level, 2);
    // Levels count up from ERROR at 1 to TRACE at 5. The default is WARN, but a built-in directive
    // lets one target reach INFO, and the maximum covers both.
    EXPECT_EQ(standard.max_level(), 3);
    EXPECT_TRUE(standard.enabled(LogLevel::Warn, "korvagraph_data::graphics"));
    EXPECT_FALSE(standard.enabled(LogLevel::Info, "korvagraph_data::graphics"));
    EXPECT_TRUE(standard.enabled(LogLevel::Info, "cellforge_engine::sample"));

    EXPECT_EQ(parse_log_filter("debug").default_level, 4);
    EXPECT_TRUE(parse_log_filter("debug").directives.empty());

    const LogFilter off = parse_log_filter("info,cellforge_engine=off");
    // "off" silences even ERROR, for the target and its :: children. A name that merely starts
    // with the same letters keeps the default.
    EXPECT_FALSE(off.enabled(LogLevel::Error, "cellforge_engine"));
    EXPECT_FALSE(off.enabled(LogLevel::Error, "cellforge_engine::eval"));
    EXPECT_TRUE(off.enabled(LogLevel::Info, "cellforge_engineering"));

    const LogFilter longest = parse_log_filter("cellforge*=debug, cellforge_engine=warn");
    // The longer matching directive wins, whatever the order: warn holds for the engine although
    // the wider pattern says debug.
    EXPECT_FALSE(longest.enabled(LogLevel::Info, "cellforge_engine::eval"));
    EXPECT_TRUE(longest.enabled(LogLevel::Debug, "cellforge_ui"));
    // Equal lengths: the later directive decides.
    EXPECT_TRUE(parse_log_filter("abc=error,abc=trace").enabled(LogLevel::Trace, "abc"));

    const LogFilter bare = parse_log_filter(" foo , =info, bar=loud,,");
    // Only foo survives, trimmed and open to every level for want of one. The nameless,
    // unknown-level and empty pieces are dropped.
    ASSERT_EQ(bare.directives.size(), 1u);
    EXPECT_TRUE(bare.enabled(LogLevel::Trace, "foo::bar"));
    EXPECT_FALSE(bare.enabled(LogLevel::Warn, "bar"));  // "loud" is no level: the default (ERROR) decides
}

TEST(LogFilter, LinesAreDatedLevelledAndNamed) {
    // 2026-12-29 08:52:39.123 UTC
    EXPECT_EQ(format_log_line(LogLevel::Warn, "main", "korvagraph_data", "no log file: x\n", 1798534359123),
              "2026-12-29T08:52:39.123Z WARN  [main] korvagraph_data: no log file: x\n");
    // A time before 1970 is shown as the epoch, and a line break inside the message is kept.
    EXPECT_EQ(format_log_line(LogLevel::Error, "?", "t", "a\nb", -5), "1970-01-01T00:00:00.000Z ERROR [?] t: a\nb\n");
}

TEST(AppLogger, PendingLinesRotationAndTheSizeCap) {
    const test_files::TempFolder dir("kg-log-test");
    const std::string logs = dir.string() + "/logs";
    for (int run = 0; run < 4; ++run) {
        AppLogger logger(parse_log_filter("info"));
        std::string echoed;
        logger.set_echo([&](std::string_view line) { echoed += line; });
        // The first run overfills the store of pending lines: of 600, the newest 512 are kept and
        // 88 dropped, so the file has 512 lines plus the notice, 513.
        const int before = run == 0 ? 600 : 1;
        for (int i = 0; i < before; ++i) logger.log({LogLevel::Info, "t", "run " + std::to_string(run)});
        auto opened = logger.open_log_file(logs);
        ASSERT_TRUE(opened.ok()) << opened.error().message;
        EXPECT_EQ(*opened, logs + "/cellforge.log");
        if (run == 0) {
            const std::string text = read_all(*opened);
            EXPECT_NE(text.find("88 earlier log lines were dropped before the log file was opened"), std::string::npos);
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 513);
            EXPECT_EQ(std::count(echoed.begin(), echoed.end(), '\n'), 600);  // the echo keeps every line
        }
    }
    // Each opening shifts the earlier files by one number and keeps two of them, so after four
    // runs run 0 is gone.
    EXPECT_NE(read_all(logs + "/cellforge.log").find("run 3"), std::string::npos);
    EXPECT_NE(read_all(logs + "/cellforge.1.log").find("run 2"), std::string::npos);
    EXPECT_NE(read_all(logs + "/cellforge.2.log").find("run 1"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(logs + "/cellforge.3.log"));

    AppLogger capped(parse_log_filter("info"));
    capped.set_echo([](std::string_view) {});
    capped.set_size_cap(200);
    ASSERT_TRUE(capped.open_log_file(logs).ok());
    // Each line carries a 24-character time, so ten lines must pass the cap of 200 bytes; the
    // notice then has to be the file's last text.
    for (int i = 0; i < 10; ++i) capped.log({LogLevel::Info, "t", "line"});
    const std::string text = read_all(logs + "/cellforge.log");
    EXPECT_TRUE(text.ends_with("log file reached 200 bytes; later records go to standard error only\n")) << text;

    AppLogger off(parse_log_filter("info"));
    off.set_echo([](std::string_view) {});
    off.log({LogLevel::Info, "t", "held"});
    // Disabling discards the held line and stops further holding, so a file opened later starts
    // empty.
    off.disable_log_file();
    off.log({LogLevel::Info, "t", "after"});
    ASSERT_TRUE(off.open_log_file(dir.string() + "/other").ok());
    EXPECT_EQ(read_all(dir.string() + "/other/cellforge.log"), "");
}

TEST(AppLogger, AFolderThatCannotBeMadeIsAnErrorNamingIt) {
    const test_files::TempFolder dir("kg-log-test");
    { std::ofstream(dir.string() + "/file") << "x"; }
    AppLogger logger(parse_log_filter(""));
    // A plain file stands where the parent folder should be, so the folder cannot be created.
    auto opened = logger.open_log_file(dir.string() + "/file/logs");
    ASSERT_FALSE(opened.ok());
    EXPECT_NE(opened.error().message.find(dir.string() + "/file/logs"), std::string::npos);
}

}  // namespace kg::data
