/*
 * Runs the start-up rules against made-up command lines and environments, then checks the
 * program's icon. The parser and the folder functions get their variables through a lookup
 * function, so a test never touches the real environment and can try Windows and XDG folder
 * layouts in one run. The icon test stands apart and uses the fonts installed on the machine.
 */
#include <gtest/gtest.h>

#include <map>

#include "apps/korvagraph-data/options/start_options.h"

namespace kg::data {

namespace {

// The map is captured by value, so the lookup stays valid after the argument is gone. A variable
// set to "" is found and gives an empty string, while an absent one gives nullopt; the settings
// switch depends on that difference.
EnvLookup env_of(std::map<std::string, std::string> vars) {
    return [vars](const std::string& name) -> std::optional<std::string> {
        const auto it = vars.find(name);
        return it == vars.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
}

}  // namespace

// Version wins over help in either order, and both leave the file list empty. An option that takes
// a word takes the next one even if it looks like an option: "--sample --control 7000" gives the
// sample "--control" and the file "7000". A repeated option keeps its last value.
TEST(StartOptions, CommandLineAndEnvironmentCases) {
    using Mode = StartOptions::Mode;
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        Mode mode;
        // Port 0 is a real value here, distinct from no port at all.
        std::optional<std::uint16_t> port;
        std::optional<std::string> sample;
        std::vector<std::string> files;
        // This and the next member have defaults so that most rows can leave them out.
        std::optional<std::string> language = std::nullopt;
        bool data_sheet = false;
    };
    // A "--control" with a missing or bad number still overrides the environment: "x" with 9000
    // set gives no port. From the environment, "+8080" is read as 8080, while 65536, which does
    // not fit 16 bits, gives none. The language word is passed on unchecked, as "--sample" shows.
    const Case cases[] = {
        {{"book.xlsx", "-V"}, {}, Mode::Version, {}, {}, {}},
        {{"--version"}, {}, Mode::Version, {}, {}, {}},
        {{"book.xlsx", "--help"}, {}, Mode::Help, {}, {}, {}},
        {{"-h", "--version"}, {}, Mode::Version, {}, {}, {}},
        {{"--sample"}, {}, Mode::Editor, {}, "sales", {}},
        {{"--sample", "--control", "7000"}, {}, Mode::Editor, {}, "--control", {"7000"}},
        {{"--sample", "--lang", "de", "--sample"}, {}, Mode::Editor, {}, "sales", {"de"}},
        {{"--sample", "a", "--sample", "grades"}, {}, Mode::Editor, {}, "grades", {}},
        {{"--control"}, {{"CELLFORGE_CONTROL_PORT", "8080"}}, Mode::Editor, {}, {}, {}},
        {{}, {{"CELLFORGE_CONTROL_PORT", "+8080"}}, Mode::Editor, 8080, {}, {}},
        {{}, {{"CELLFORGE_CONTROL_PORT", "-1"}}, Mode::Editor, {}, {}, {}},
        {{}, {{"CELLFORGE_CONTROL_PORT", "65536"}}, Mode::Editor, {}, {}, {}},
        {{}, {{"CELLFORGE_CONTROL_PORT", ""}}, Mode::Editor, {}, {}, {}},
        {{}, {{"CELLFORGE_CONTROL_PORT", "80a"}}, Mode::Editor, {}, {}, {}},
        {{"--control", "0"}, {}, Mode::Editor, 0, {}, {}},
        {{"--control", "x"}, {{"CELLFORGE_CONTROL_PORT", "9000"}}, Mode::Editor, {}, {}, {}},
        {{"-psn_0_123", "-psn", "a.xlsx", "b.csv", "--owner"}, {}, Mode::Editor, {}, {}, {"-psn", "a.xlsx", "b.csv", "--owner"}},
        {{"--pptx-host", "pipe", "--owner", "12"}, {}, Mode::PptxHost, {}, {}, {}},
        {{"--lang", "de", "a.xlsx"}, {}, Mode::Editor, {}, {}, {"a.xlsx"}, "de"},
        {{"--lang", "xx", "--lang", "ja"}, {}, Mode::Editor, {}, {}, {}, "ja"},
        {{"--lang", "--sample"}, {}, Mode::Editor, {}, {}, {}, "--sample"},
        {{"a.xlsx", "--lang"}, {}, Mode::Editor, {}, {}, {"a.xlsx"}},
        {{"a.xlsx", "--data-sheet"}, {}, Mode::Editor, {}, {}, {"a.xlsx"}, std::nullopt, true},
    };
    for (const Case& c : cases) {
        const StartOptions o = parse_start_options(c.args, env_of(c.env));
        // front() on an empty vector is undefined, hence the test first. Rows with the same first
        // argument share a label.
        const std::string what = c.args.empty() ? "(no arguments)" : c.args.front();
        EXPECT_EQ(o.mode, c.mode) << what;
        EXPECT_EQ(o.control_port, c.port) << what;
        EXPECT_EQ(o.sample, c.sample) << what;
        EXPECT_EQ(o.files, c.files) << what;
        EXPECT_EQ(o.data_sheet, c.data_sheet) << what;
        EXPECT_EQ(o.language, c.language) << what;
    }
}

TEST(StartOptions, SettingsAndLogFoldersFollowTheEnvironment) {
    // Being set is what counts: even an empty value turns the settings off.
    EXPECT_FALSE(prefs_enabled(env_of({{"CELLFORGE_NO_PREFS", ""}})));
    EXPECT_TRUE(prefs_enabled(env_of({})));
    // APPDATA goes before HOME, and so does XDG_CONFIG_HOME below.
    EXPECT_EQ(prefs_dir(env_of({{"APPDATA", "/w/AppData"}, {"HOME", "/h"}})), "/w/AppData/CellForge");
    EXPECT_EQ(logs_dir(env_of({{"APPDATA", "/w/AppData"}})), "/w/AppData/CellForge/logs");
    EXPECT_EQ(prefs_dir(env_of({{"XDG_CONFIG_HOME", "/x/cfg"}, {"HOME", "/h"}})), "/x/cfg/CellForge");
    EXPECT_EQ(prefs_dir(env_of({{"HOME", "/h"}})), "/h/.config/CellForge");
    // A relative XDG_STATE_HOME is passed over, and the folder under HOME is used.
    EXPECT_EQ(logs_dir(env_of({{"HOME", "/h"}, {"XDG_STATE_HOME", "relative"}})), "/h/.local/state/CellForge/logs");
    EXPECT_EQ(prefs_dir(env_of({})), std::nullopt);
}

}  // namespace kg::data

#include "apps/korvagraph-data/start/app_icon.h"

namespace kg::data {

TEST(AppIcon, ASquarePictureWithTransparentCorners) {
    // If no font set can be made, a null one is passed, and the icon is still required.
    const auto icon = app_icon(toolkit::FontSet::create(toolkit::installed_font_families()).value_or(nullptr));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 256);
    EXPECT_EQ(icon->height, 256);
    EXPECT_EQ(icon->pixels[0] >> 24, 0u);                 // outside the rounded sheet
    // Row 128, column 128 of a 256-wide picture; the top byte of a pixel is its alpha.
    EXPECT_EQ(icon->pixels[128 * 256 + 128] >> 24, 255u);  // on the sheet
}

}  // namespace kg::data
