/*
 * Runs the window's host callbacks against a scripted file dialog, a launcher that only records,
 * and a clipboard filled in later. The callbacks work through pointers to these objects, so a test
 * can change an answer after building them and then read back what they were handed.
 */
#include <gtest/gtest.h>

#include "apps/korvagraph-data/host/host_callbacks.h"

namespace kg::data {

namespace {

// Answers each pick with what the test has set and keeps the arguments of the latest call; an open
// leaves default_name as the last save set it.
struct ScriptedDialogs : platform::FileDialogs {
    std::optional<std::string> answer;
    bool shown = true;
    std::string default_name;
    std::vector<platform::FileFilter> filters;
    platform::FilePick pick() const {
        platform::FilePick p = shown ? platform::FilePick{} : platform::FilePick::not_shown("no portal");
        p.path = answer;
        return p;
    }
    platform::FilePick pick_open(const std::vector<platform::FileFilter>& f) override {
        filters = f;
        return pick();
    }
    platform::FilePick pick_save(const std::string& name, const std::vector<platform::FileFilter>& f) override {
        default_name = name;
        filters = f;
        return pick();
    }
};

}  // namespace

TEST(HostCallbacks, TheSaveDialogProposesAKnownTypeFirst) {
    ScriptedDialogs dialogs;
    dialogs.answer = "/tmp/out.html";
    platform::RecordingLauncher launcher;
    auto cb = make_host_callbacks({&dialogs, &launcher, nullptr, "/usr/bin/xdg-open"});
    struct Case {
        const char* suggested;
        const char* name;
        const char* first;
    };
    // The proposed name gets a lower-case extension, .xlsm falls back to .xlsx, and an empty name
    // becomes Book1.xlsx. The filter of the resulting type moves to the front, while the list
    // stays at four.
    for (const Case& c : {Case{"Q3 report.HTML", "Q3 report.html", "Web Page (.html)"},
                          Case{"data.xlsm", "data.xlsx", "Excel Workbook (.xlsx)"},
                          Case{"", "Book1.xlsx", "Excel Workbook (.xlsx)"}}) {
        EXPECT_EQ(cb.pick_save_path(c.suggested).path, "/tmp/out.html");
        EXPECT_EQ(dialogs.default_name, c.name);
        ASSERT_EQ(dialogs.filters.size(), 4u);
        EXPECT_EQ(dialogs.filters[0].label, c.first);
    }
    dialogs.answer = std::string("\xFF\xFE.xlsx");  // not UTF-8
    const sheet::ui::DesktopPick bad = cb.pick_open_path();
    // The unusable path is dropped but shown stays true, so the result reads as a dialog closed
    // without a choice, not as one that failed to appear.
    EXPECT_EQ(bad.path, std::nullopt);
    EXPECT_TRUE(bad.shown);
    ASSERT_EQ(dialogs.filters.size(), 6u);
    EXPECT_EQ(dialogs.filters.front().label, "Spreadsheets");
    EXPECT_EQ(dialogs.filters[3].label, "Excel Binary Workbook (data import)");
    // A desktop dialog that could not show leaves the pick to the window's own.
    dialogs.shown = false;
    EXPECT_FALSE(cb.pick_open_path().shown);
}

TEST(HostCallbacks, OnlyWebAndMailLinksAreHandedToTheOpener) {
    ScriptedDialogs dialogs;
    platform::RecordingLauncher launcher;
    auto cb = make_host_callbacks({&dialogs, &launcher, nullptr, "/usr/bin/xdg-open"});
    cb.open_link("file:///etc/passwd");
    cb.open_link("javascript:alert(1)");
    EXPECT_TRUE(launcher.launched().empty());
    cb.open_link("https://example.com/a b");
    ASSERT_EQ(launcher.launched().size(), 1u);
    EXPECT_EQ(launcher.launched()[0].program, "/usr/bin/xdg-open");
    // The link travels as one argument, its space neither split nor encoded.
    EXPECT_EQ(launcher.launched()[0].args, std::vector<std::string>{"https://example.com/a b"});
}

TEST(HostCallbacks, TheClipboardIsTheWindowsOnceItExists) {
    auto shared = std::make_shared<SharedClipboard>();
    // The callbacks are built while the shared clipboard has no host; they look it up at each
    // call, so the host set below reaches them without a rebuild.
    auto cb = make_host_callbacks({nullptr, nullptr, shared, {}});
    EXPECT_EQ(cb.read_clipboard_text(), std::nullopt);
    EXPECT_TRUE(cb.write_clipboard("<b>x</b>", "x").has_value());  // no window yet: an error text
    std::string text, html;
    // The host's writer takes the text first, write_clipboard the HTML first; reading both back
    // would show a swap.
    shared->host = toolkit::ClipboardHost{[&](const std::string& t, const std::string& h) { text = t, html = h; },
                                          [&]() -> std::optional<std::string> { return text; },
                                          [&]() -> std::optional<std::string> { return html; }};
    EXPECT_EQ(cb.write_clipboard("<b>x</b>", "x"), std::nullopt);
    EXPECT_EQ(cb.read_clipboard_text(), "x");
    EXPECT_EQ(cb.read_clipboard_html(), "<b>x</b>");
}

}  // namespace kg::data
