#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/test_files.h"
#include "base/test_waits.h"
#include "apps/korvagraph-data/pptx_host/chart_sheet.h"
#include "components/ui-desktop/window/spreadsheet_frame.h"
#include "apps/korvagraph-data/pptx_host/cond_format_link.h"
#include "apps/korvagraph-data/pptx_host/host_args.h"
#include "apps/korvagraph-data/pptx_host/host_link.h"
#include "apps/korvagraph-data/pptx_host/host_mode.h"
#include "apps/korvagraph-data/pptx_host/host_window.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/sheet_geometry.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/editing/cell_editing.h"
#include "platform/clock/clock.h"
#include "platform/pipe/pipe.h"
#include "toolkit/core/headless.h"
#include "platform/window/desktop.h"
#include "platform/window/windows.h"

namespace kg::data::pptx {
namespace {

TEST(PptxHostArgs, CommandLines) {
    const struct {
        std::vector<std::string> args;
        bool host;
        std::int64_t owner;
        bool gpu;
    } cases[] = {
        {{"--pptx-host", "B", "--owner", "42", "--renderer", "gpu"}, true, 42, true},
        {{"--owner", "-5", "--pptx-host", "B", "--renderer", "opengl"}, true, -5, false},
        {{"--pptx-host", "B", "--owner", "0x2a"}, true, 0, false},
        {{"--pptx-host", "B", "--owner", ""}, true, 0, false},
        {{"--pptx-host", "B", "--owner", "9223372036854775808"}, true, 0, false},
        {{"--pptx-host", "B", "--owner", "-9223372036854775808"}, true, INT64_MIN, false},
        {{"--pptx-host", "B", "--owner"}, true, 0, false},
        {{"book.xlsx", "--pptx-host"}, false, 0, false},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_pptx_host_args(c.args);
        ASSERT_EQ(parsed.has_value(), c.host) << c.args.back();
        if (!parsed) continue;
        EXPECT_EQ(parsed->pipe_base, "B");
        EXPECT_EQ(parsed->owner, c.owner) << c.args[2];
        EXPECT_EQ(parsed->gpu_renderer, c.gpu);
    }
    EXPECT_EQ(window_handle_hex(-5), "0xfffffffffffffffb");
}

TEST(PptxHostArgs, AnUnknownRendererIsNamedAndFallsBackToOpenGl) {
    const struct {
        std::vector<std::string> args;
        bool gpu;
        std::optional<std::string> message;
    } cases[] = {
        {{"--pptx-host", "B", "--renderer", "gpu"}, true, std::nullopt},
        {{"--pptx-host", "B", "--renderer", "opengl"}, false, std::nullopt},
        {{"--pptx-host", "B"}, false, std::nullopt},
        {{"--pptx-host", "B", "--renderer", "GPU"}, false,
         "--renderer \"GPU\": not a renderer (gpu or opengl); using opengl"},
        {{"--pptx-host", "B", "--renderer", "v\nk"}, false,  // a control byte stays out of the log line
         "--renderer \"v?k\": not a renderer (gpu or opengl); using opengl"},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_pptx_host_args(c.args);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->gpu_renderer, c.gpu) << c.args.back();
        EXPECT_EQ(unknown_renderer_message(*parsed), c.message);
    }
}

TEST(ChartSheetRoles, LayoutsAndPaints) {
    const CellRole corner = cell_role("stackedBar", false, 0, 0);
    EXPECT_TRUE(corner.fixed && corner.label && corner.header == HeaderKind::Both);
    EXPECT_EQ(cell_role("stackedBar", false, 0, 1).header, HeaderKind::Category);
    EXPECT_EQ(cell_role("stackedBar", true, 0, 1).header, HeaderKind::Series);
    EXPECT_EQ(cell_role("stackedBar", false, 1, 0).header, HeaderKind::Series);
    EXPECT_TRUE(cell_role("stackedBar", false, 1, 1).numeric);
    EXPECT_FALSE(cell_role("", false, 0, 1).fixed);
    // Scatter (and bubble): a fixed first row, texts in columns 0 and 4,
    // everything from column 5 on fixed.
    EXPECT_TRUE(cell_role("bubble", false, 0, 2).fixed);
    const CellRole far = cell_role("scatter", false, 3, 7);
    EXPECT_TRUE(far.numeric && far.fixed);
    const CellRole text = cell_role("scatter", false, 3, 4);
    EXPECT_FALSE(text.numeric || text.label);
    EXPECT_TRUE(cell_role("2row2col", false, 1, 1).fixed);
    // Mekko widths: row 1, or column 1 when transposed.
    const CellRole width = cell_role("barMekko", false, 1, 0);
    EXPECT_TRUE(width.mekko_width);
    EXPECT_EQ(width.header, HeaderKind::Category);
    EXPECT_TRUE(cell_role("barMekko", true, 3, 1).mekko_width);
    EXPECT_EQ(normalize_chart_type("Donut"), "Donut");
    EXPECT_EQ(normalize_chart_type("donut"), "pie");

    const CellPaint corner_paint = cell_paint(corner, true, true, false);
    EXPECT_EQ(corner_paint.fill, rgb_of(0xf8fafc));
    EXPECT_TRUE(corner_paint.bold);
    EXPECT_EQ(corner_paint.row_line, rgb_of(0x0ea5e9));
    EXPECT_EQ(corner_paint.column_line, rgb_of(0xf59e0b));
    const CellPaint warned = cell_paint(cell_role("stackedBar", false, 2, 2), false, false, true);
    EXPECT_TRUE(warned.warning);
    EXPECT_EQ(warned.fill, rgb_of(0xfffbeb));
    EXPECT_EQ(cell_paint(corner, true, true, true), corner_paint);  // a label never warns

    GridRows rows(5, std::vector<link::DataCell>(3));
    rows[4][0] = link::DataCell::of_number(1);
    rows[0][2] = link::DataCell::of_text("t");
    EXPECT_EQ(grid_used_extent(rows), (std::pair<std::uint32_t, std::uint32_t>(5, 3)));
    EXPECT_EQ(grid_used_extent(GridRows(2, std::vector<link::DataCell>(2))), (std::pair<std::uint32_t, std::uint32_t>(0, 0)));
}

// The tags naming the grid's parts, by chart type and orientation: the
// top-right tag and the bottom-left one, each its text and "b" (blue) or
// "a" (amber); empty: no tag.
TEST(ChartSheetRoles, TagsNameTheGridsParts) {
    struct Case {
        const char* type;
        bool transposed;
        std::uint32_t row, column;
        const char* top_right;
        const char* bottom_left;
    };
    const Case cases[] = {
        {"stackedBar", false, 0, 0, "X-labels b", "Series a"},
        {"stackedBar", true, 0, 0, "Series a", "X-labels b"},
        {"stackedBar", false, 1, 1, "", ""},
        {"barMekko", false, 0, 0, "X-labels b", ""},
        {"barMekko", true, 0, 0, "", "X-labels b"},
        {"barMekko", false, 1, 0, "Width b", "Series a"},
        {"barMekko", true, 0, 1, "Series a", "Width b"},
        {"barMekko", true, 1, 0, "", ""},
    };
    const auto text = [](const std::optional<sheet::ui::CellTag>& tag) {
        return tag ? tag->text + (tag->blue ? " b" : " a") : std::string();
    };
    for (const Case& c : cases) {
        const ChartSheetLayout layout(c.type, c.transposed, GridRows{});
        const auto tags = layout.tags_at(c.row, c.column);
        EXPECT_EQ(text(tags[0]), c.top_right) << c.type << " " << c.transposed << " " << c.row << "," << c.column;
        EXPECT_EQ(text(tags[1]), c.bottom_left) << c.type << " " << c.transposed << " " << c.row << "," << c.column;
        if (tags[0]) {
            EXPECT_TRUE(tags[0]->top_right && tags[0]->right_arrow);
        }
        if (tags[1]) {
            EXPECT_FALSE(tags[1]->top_right || tags[1]->right_arrow);
        }
    }
}

// The rows of a cell with two tags are made tall enough to hold both, one
// above the other with the cell's text between them; other rows keep the
// sheet's height.
TEST(ChartSheetRoles, ARowWithTwoTagsHoldsThemBoth) {
    struct Case {
        const char* type;
        bool transposed;
        float row1, row2;
        std::uint32_t tagged_row, tagged_column;
    };
    const Case cases[] = {
        {"stackedBar", false, sheet::ui::kTwoTagRowHeight, 20, 0, 0},
        {"barMekko", false, 20, sheet::ui::kTwoTagRowHeight, 1, 0},  // the width head in A2
        {"barMekko", true, sheet::ui::kTwoTagRowHeight, 20, 0, 1},   // in B1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        sheet::Workbook workbook = sheet::new_workbook();
        ChartSheetLayout layout(c.type, c.transposed, GridRows{});
        layout.style_all(workbook, GridRows{});
        EXPECT_EQ(sheet::row_height(workbook.sheet(0), 0), c.row1);
        EXPECT_EQ(sheet::row_height(workbook.sheet(0), 1), c.row2);
        // The text of the cell with the two tags sits between them.
        const sheet::Style& style =
            workbook.styles.get(sheet::effective_style_id(workbook.sheet(0), c.tagged_row, c.tagged_column));
        EXPECT_EQ(style.align.v, sheet::VAlign::Center);
    }
}

// The lines the data sheet wrote, one a string.
struct Written {
    std::vector<std::string> lines;
    std::shared_ptr<PipeWriter> writer() {
        return std::make_shared<PipeWriter>([this](std::string_view line) {
            lines.emplace_back(line);
            return true;
        });
    }
};

TEST(PptxHostReader, AnswersAndSlots) {
    Written written;
    auto writer = written.writer();
    HostShared shared;
    // The window's stand-in (this process's own, not published): the
    // reader reads the window's showing from it, as the frames leave it.
    platform::window::WindowDesc stand_in;
    stand_in.class_name = "SDL_app";
    shared.window = std::int64_t(platform::window::CreateWindow(stand_in));
    ASSERT_NE(shared.window, 0);
    shared.cells_mirror.put(Json(nullptr));
    int wakes = 0;
    shared.wake = [&] { ++wakes; };
    handle_addin_line(shared, *writer, "   ");
    handle_addin_line(shared, *writer, R"({"v":4,"type":"Open"})");
    handle_addin_line(shared, *writer, R"({"v":3,"type":"query","id":1})");
    handle_addin_line(shared, *writer, R"({"v":4,"type":"query","id":7})");
    handle_addin_line(shared, *writer, R"({"v":4,"type":"switch","chartRef":"c2"})");
    ASSERT_EQ(written.lines.size(), 5u);  // nothing for the blank line
    EXPECT_EQ(written.lines[0], R"({"message":"unknown message type \"Open\"","type":"error","v":4})" "\n");
    EXPECT_EQ(written.lines[1], R"({"message":"protocol version 3; this side speaks 4","type":"error","v":4})" "\n");
    EXPECT_EQ(written.lines[2], R"({"cells":null,"chartRef":null,"id":7,"notice":null,"type":"state","v":4,"visible":false})" "\n");
    // A switch while the window is hidden shows nothing.
    EXPECT_EQ(written.lines[3],
              R"({"message":"window: switch to c2 after the window closed; ignored","type":"error","v":4})" "\n");
    EXPECT_EQ(written.lines[4], R"({"chartRef":"c2","type":"closed","v":4,"why":"switch-after-close"})" "\n");
    EXPECT_FALSE(shared.pending_open.copy());

    handle_addin_line(shared, *writer, R"({"v":4,"type":"open","chartRef":"c1","title":"T","place":[1,2,300,400]})");
    const auto open = shared.pending_open.copy();
    ASSERT_TRUE(open);
    EXPECT_EQ(open->chart_ref, "c1");
    EXPECT_TRUE(shared.shown.load());
    const auto commands = shared.window_commands.take();
    ASSERT_EQ(commands.size(), 4u);  // place, size, show, raise
    EXPECT_EQ(commands[1], toolkit::ViewportCommand::outer_size({300, 400}));
    EXPECT_EQ(commands[2], toolkit::ViewportCommand::show(true));
    EXPECT_GE(wakes, 1);
    // On a visible window, or without a size, a place is not taken.
    note_host_window_shown(shared.window, true);
    handle_addin_line(shared, *writer, R"({"v":4,"type":"open","chartRef":"c3","place":[100,100,800,500]})");
    EXPECT_EQ(shared.window_commands.take().size(), 2u);  // show, raise
    note_host_window_shown(shared.window, false);
    handle_addin_line(shared, *writer, R"({"v":4,"type":"open","chartRef":"c4","place":[100,100,0,500]})");
    EXPECT_EQ(shared.window_commands.take().size(), 2u);
    EXPECT_EQ(shared.pending_open.copy()->chart_ref, "c4");  // only the newest open counts
    // A close behind an open the window has not taken waits for the window
    // (which answers the open first); when its frames do not come, the open
    // is withdrawn with the close, never left to load hidden.
    shared.chart_ref.put(std::string("c1"));
    handle_addin_line(shared, *writer, R"({"v":4,"type":"close"})");
    EXPECT_EQ(written.lines.back(), R"({"chartRef":"c4","type":"closed","v":4,"why":"close"})" "\n");
    EXPECT_FALSE(shared.pending_open.copy());
    EXPECT_FALSE(shared.shown.load());
    // A close of a hidden window is answered at once; of a visible window
    // whose frames do not come, after the wait.
    handle_addin_line(shared, *writer, R"({"v":4,"type":"close"})");
    EXPECT_EQ(written.lines.back(), R"({"chartRef":"c1","type":"closed","v":4,"why":"close"})" "\n");
    note_host_window_shown(shared.window, true);
    shared.shown.store(true);
    const auto before = std::chrono::steady_clock::now();
    handle_addin_line(shared, *writer, R"({"v":4,"type":"close"})");
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
    EXPECT_EQ(written.lines.back(), R"({"chartRef":null,"type":"closed","v":4,"why":"close"})" "\n");
    EXPECT_FALSE(shared.shown.load());
    EXPECT_FALSE(shared.pending_close.copy());
    // An owner that is no window is kept and refused.
    handle_addin_line(shared, *writer, R"({"v":4,"type":"owner","hwnd":-5})");
    EXPECT_EQ(shared.owner.copy(), -5);
    EXPECT_EQ(written.lines.back(),
              R"({"message":"could not make window 0xfffffffffffffffb the owner","type":"error","v":4})" "\n");
    EXPECT_FALSE(handle_addin_line(shared, *writer, "  {\"v\":4,\"type\":\"quit\"}\r"));
}

TEST(PptxHostReader, LinesAreSplitAndBounded) {
    LineSplitter splitter;
    std::vector<std::string> lines;
    const auto keep = [&](std::string_view line) { lines.emplace_back(line); };
    splitter.feed("{\"a\":1}\r\n{\"b\"", keep);
    splitter.feed(":2}\n", keep);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "{\"a\":1}");
    EXPECT_EQ(lines[1], "{\"b\":2}");
    // Over the bound: kept to one byte past it, which the codec refuses.
    const std::string big(link::kMaxLinkLineBytes + 100, ' ');
    splitter.feed(big, keep);
    splitter.feed("\n", keep);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].size(), link::kMaxLinkLineBytes + 1);
    // The lines after it are whole and only theirs.
    splitter.feed("x\r\n{\"c\"", keep);
    splitter.feed(":3}\n", keep);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "x");
    EXPECT_EQ(lines[4], "{\"c\":3}");
    Written written;
    auto writer = written.writer();
    HostShared shared;
    handle_addin_line(shared, *writer, std::string(link::kMaxLinkLineBytes + 1, '1'));
    ASSERT_EQ(written.lines.size(), 1u);
    EXPECT_NE(written.lines[0].find("not a message: "), std::string::npos);
}

TEST(PptxHostReader, AnOpenTheWindowNeverTakesIsWithdrawn) {
    using namespace std::chrono_literals;
    Written written;
    auto writer = written.writer();
    auto shared = std::make_shared<HostShared>();
    int wakes = 0;
    shared->wake = [&] { ++wakes; };
    shared->chart_ref.put(std::string("c0"));
    shared->shown.store(true);
    const auto arrived = std::chrono::steady_clock::now();
    shared->pending_open.put(PendingOpen{"c1", "", Json(nullptr), std::nullopt, arrived});
    // While it may still be taken, the window is woken for it.
    EXPECT_TRUE(check_open_load(*shared, *writer, arrived + 2999ms));
    EXPECT_EQ(wakes, 1);
    EXPECT_TRUE(written.lines.empty());
    EXPECT_FALSE(check_open_load(*shared, *writer, arrived + 3000ms));
    EXPECT_FALSE(shared->pending_open.copy());
    EXPECT_FALSE(shared->shown.load());
    ASSERT_EQ(written.lines.size(), 2u);
    EXPECT_EQ(written.lines[0], R"({"message":"window: open of c1 not loaded in 3 s; hidden","type":"error","v":4})" "\n");
    EXPECT_EQ(written.lines[1], R"({"chartRef":"c0","type":"closed","v":4,"why":"not-loaded"})" "\n");
    // An open taken in time leaves nothing to say.
    Written quiet;
    auto quiet_writer = quiet.writer();
    auto taken = std::make_shared<HostShared>();
    EXPECT_FALSE(check_open_load(*taken, *quiet_writer, arrived + 10s));
    EXPECT_TRUE(quiet.lines.empty());
}

// One timer thread serves every open: many opens in a row are each taken
// or withdrawn by it (no thread of their own).
TEST(PptxHostReader, OneTimerServesEveryOpen) {
    Written written;
    auto writer = written.writer();
    auto shared = std::make_shared<HostShared>();
    auto wakes_seen = std::make_shared<std::atomic<int>>(0);
    std::atomic<int>& wakes = *wakes_seen;
    shared->wake = [wakes_seen] { ++*wakes_seen; };
    auto watch = OpenLoadWatch::start(shared, writer);
    ASSERT_TRUE(watch.ok());
    for (int i = 0; i < 200; ++i) {
        shared->pending_open.put(PendingOpen{"c" + std::to_string(i), "", Json(nullptr), std::nullopt,
                                             std::chrono::steady_clock::now()});
        (*watch)->arm();
        // The window takes it once the timer has woken it.
        const int before = wakes.load();
        while (wakes.load() == before) std::this_thread::yield();
        (void)shared->pending_open.take();
    }
    EXPECT_TRUE(written.lines.empty());
}

// A line over the bound cut inside a character is answered as too large,
// as an all-ASCII one is; a short line that is not UTF-8 ends the reading.
TEST(PptxHostReader, AnOverlongLineCutInACharacterIsAnsweredAsTooLarge) {
    LineSplitter splitter;
    std::vector<std::string> lines;
    std::string big;
    while (big.size() <= link::kMaxLinkLineBytes + 8) big += "\xc3\xa9";
    big.insert(0, "x");  // so the cut at the bound falls inside a character
    splitter.feed(big + "\n", [&](std::string_view line) { lines.emplace_back(line); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(line_ends_reading(lines[0]));
    Written written;
    auto writer = written.writer();
    HostShared shared;
    EXPECT_TRUE(handle_addin_line(shared, *writer, lines[0]));
    ASSERT_EQ(written.lines.size(), 1u);
    EXPECT_NE(written.lines[0].find("not a message: "), std::string::npos) << written.lines[0].substr(0, 200);
    EXPECT_EQ(line_ends_reading("{\"type\":\"\xc3\"}"), "the add-in sent a line that is not UTF-8");
}

TEST(PptxHostReader, TheCloseShortcutIsTakenOut) {
    toolkit::Modifiers ctrl_shift;
    ctrl_shift.ctrl = ctrl_shift.shift = true;
    toolkit::KeyEvent d;
    d.key = toolkit::Key::D;
    d.pressed = true;
    d.modifiers = ctrl_shift;
    toolkit::KeyEvent release = d;
    release.pressed = false;
    std::vector<toolkit::Event> events{toolkit::TextEvent{"a"}, d, toolkit::TextEvent{"D"}, release};
    EXPECT_TRUE(remove_close_shortcut_events(events));
    ASSERT_EQ(events.size(), 2u);  // the release stays
    EXPECT_EQ(std::get<toolkit::TextEvent>(events[0]).text, "a");
    d.modifiers.alt = true;
    std::vector<toolkit::Event> with_alt{d, toolkit::TextEvent{"d"}};
    EXPECT_FALSE(remove_close_shortcut_events(with_alt));
    EXPECT_EQ(with_alt.size(), 2u);
}

// The owner is put in front only when the window system knows it: a null
// handle, a destroyed window or one of another process is never passed on.
TEST(PptxHostWindows, TheOwnerComesToTheFrontWhenItIsAWindow) {
    namespace pw = platform::window;
    EXPECT_FALSE(bring_window_to_front(0));
    pw::WindowDesc desc;
    desc.class_name = "PPTFrameClass";
    const pw::Hwnd frame = pw::CreateWindow(desc);
    ASSERT_NE(frame, 0u);
    pw::SetForegroundWindow(0);
    EXPECT_TRUE(bring_window_to_front(std::int64_t(frame)));
    EXPECT_EQ(pw::GetForegroundWindow(), frame);
    pw::DestroyWindow(frame);
    EXPECT_FALSE(bring_window_to_front(std::int64_t(frame)));
}

// The window's owner as the desktop reads it back, with PowerPoint's frame
// a window of another process (the test's parent plays it) in a desktop
// folder of the test's own.
TEST(PptxHostWindows, TheOwnerIsWhatTheWindowSystemReadsBack) {
    namespace pw = platform::window;
    pw::ResetWindowSystem();
    const test_files::TempFolder root("kg-owner");
    pw::set_desktop_folder(root / "windows");
    const auto parent = std::uint32_t(::getppid());
    const pw::DesktopRecord frame_record{(pw::Hwnd(parent) << 24) + 0x10010, parent,
                                         pw::process_start_time(parent).value_or(0), 0, true, false, pw::Rect{}};
    ASSERT_TRUE(pw::write_desktop_record(frame_record));
    const auto frame = std::int64_t(frame_record.hwnd);
    // A window of a process that has ended: its pid is still there, but a
    // later process has it.
    pw::DesktopRecord stale_record = frame_record;
    stale_record.hwnd += 4;
    stale_record.process_start += 1;
    ASSERT_TRUE(pw::write_desktop_record(stale_record));
    const auto stale = std::int64_t(stale_record.hwnd);

    bool published = false;
    const std::int64_t window = publish_host_window("Chart data", published);
    ASSERT_NE(window, 0);
    EXPECT_TRUE(published);
    EXPECT_FALSE(window_is_visible(window));
    EXPECT_EQ(pw::GetExStyle(pw::Hwnd(window)) & pw::WS_EX_TOOLWINDOW, pw::WS_EX_TOOLWINDOW) << "no task-bar button";
    const struct {
        std::int64_t window, owner;
        bool set;
        std::int64_t owner_after;
    } cases[] = {
        {0, frame, false, 0},           // no window
        {window, frame, true, frame},   // another process's window
        {window, -5, false, frame},     // no such window: nothing changes
        {window, stale, false, frame},  // a window of an ended process
        {window, 0, true, 0},           // none clears it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(set_window_owner(c.window, c.owner), c.set) << c.owner;
        EXPECT_EQ(std::int64_t(pw::GetOwner(pw::Hwnd(window))), c.owner_after) << c.owner;
    }
    EXPECT_EQ(take_start_owner(window, -5), "pptx host: could not make window 0xfffffffffffffffb the owner");
    EXPECT_FALSE(take_start_owner(window, 0));
    EXPECT_FALSE(take_start_owner(window, frame));
    // Another process's window is not this one's to put in front.
    EXPECT_FALSE(bring_window_to_front(frame));

    // What the add-in's process reads of the window: a stand-in of that
    // process finds the record the window left (this process is never read
    // from a record, so the record itself is looked at).
    const auto record = [&] {
        std::ifstream in(root / "windows" / [&] {
            char name[24];
            std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(window));
            return std::string(name);
        }());
        std::stringstream text;
        text << in.rdbuf();
        return pw::parse_desktop_record(text.str());
    };
    EXPECT_EQ(record()->owner, pw::Hwnd(frame));
    note_host_window_shown(window, true);
    EXPECT_TRUE(window_is_visible(window));
    EXPECT_TRUE(record()->visible);
    // The toolkit window's place after a frame is the record's rectangle.
    note_host_window_place(window, {-200, 40, 1280, 820});
    EXPECT_EQ(record()->rect, (pw::Rect{-200, 40, 1080, 860}));

    // Only the program's own window is moved, through its mover, the place
    // passed on as it is (a width of 0 too); the record waits for the move.
    std::vector<link::WindowPlace> moved;
    set_own_window_mover(window, [&](const link::WindowPlace& place) { moved.push_back(place); });
    const struct {
        std::int64_t window;
        bool moves;
    } moves[] = {{0, false}, {-5, false}, {stale, false}, {frame, false}, {window, true}};
    for (const auto& m : moves) EXPECT_EQ(move_window(m.window, {5, 6, 0, 240}), m.moves) << m.window;
    EXPECT_EQ(moved, (std::vector<link::WindowPlace>{{5, 6, 0, 240}}));
    EXPECT_EQ(record()->rect, (pw::Rect{-200, 40, 1080, 860}));
    set_own_window_mover(window, {});
    EXPECT_FALSE(move_window(window, {5, 6, 0, 240}));
    withdraw_host_window(window);
    EXPECT_FALSE(record());
    pw::ResetWindowSystem();
    pw::set_desktop_folder(std::nullopt);
}

// A chart open in the data sheet, on a clock the test moves.
struct OpenedChart {
    Written written;
    std::shared_ptr<HostShared> shared = std::make_shared<HostShared>();
    double now = 1000;
    std::unique_ptr<HostApp> app;

    explicit OpenedChart(Json document) {
        sheet::Engine engine(sheet::all_commands());
        engine.new_untitled_workbook();
        auto ui = sheet::ui::new_spreadsheet_ui(std::move(engine), {});
        ui.data_sheet = true;
        app = std::make_unique<HostApp>(std::move(ui), shared, written.writer());
        app->now_ms = [this] { return now; };
        load_pending_open(*app, PendingOpen{"c1", "", std::move(document), std::nullopt, std::chrono::steady_clock::now()});
    }
    void type(const char* cell, const char* input) {
        sheet::ui::run_ui_command(app->ui, "cell.set", Json{{"cell", cell}, {"input", input}});
    }
    // The window's frames, each 20 ms after the last, in a headless window
    // made for the first.
    platform::TestClock clock;
    std::unique_ptr<toolkit::HeadlessWindow> window;
    Result<toolkit::HeadlessFrame> frame(std::vector<toolkit::Event> events = {}) {
        if (!window)
            window = std::make_unique<toolkit::HeadlessWindow>(
                *toolkit::FontSet::create(toolkit::installed_font_families()), clock);
        clock.advance_ms(20);
        now += 20;
        return window->run_frame(std::move(events), [&](toolkit::Context& ctx) { run_host_frame(*app, ctx, false); },
                                 false);
    }
    std::vector<Json> changed() const {
        std::vector<Json> out;
        for (const auto& line : written.lines)
            if (auto j = parse_json(line); j && (*j)["type"] == "changed") out.push_back(*j);
        return out;
    }
};

Json bar_document() {
    return Json::parse(R"({"chartType":"stackedBar","isDataTransposed":true,
                          "seriesData":[["","Q1","Q2"],["North",10,20]]})");
}

// The window's caption is the chart's title as it came (also when empty),
// and differs from the one last sent, so the next frame sends it.
TEST(PptxHostSync, TheCaptionIsTheChartsTitle) {
    OpenedChart chart(bar_document());
    for (const char* title : {"Sales by region", ""}) {
        load_pending_open(*chart.app, PendingOpen{"c1", title, bar_document(), std::nullopt, std::chrono::steady_clock::now()});
        EXPECT_EQ(sheet::ui::wanted_window_title(chart.app->ui), std::optional<std::string>(title));
        EXPECT_NE(chart.app->ui.window_title, std::optional<std::string>(title));
        chart.app->ui.window_title = title;  // what the frame does once it sent it
    }
}

TEST(PptxHostSync, EditsGoOutNumberedAndThrottled) {
    OpenedChart c(bar_document());
    EXPECT_EQ(c.app->ui.engine.workbooks.size(), 1u);
    EXPECT_EQ(c.app->ui.engine.active_document()->title, "Chart data");
    guard_chart_sheet_edit(*c.app, false);
    EXPECT_TRUE(c.changed().empty());  // loaded as the chart holds it

    c.type("C2", "42");
    guard_chart_sheet_edit(*c.app, false);
    ASSERT_EQ(c.changed().size(), 1u);
    EXPECT_EQ(c.changed()[0]["seq"], 1);
    // C2 starts a second series of the transposed grid.
    EXPECT_EQ(c.changed()[0]["seriesData"].dump(), R"([["","Q1","Q2"],["North",10,20],["",42,null]])");
    // 20 ms later another edit waits for the rest of the 60 ms.
    c.now += 20;
    c.type("B3", "=B2*2");
    const auto due = guard_chart_sheet_edit(*c.app, false);
    ASSERT_TRUE(due);
    EXPECT_DOUBLE_EQ(*due, 40);
    EXPECT_EQ(c.changed().size(), 1u);
    c.now += 40;
    guard_chart_sheet_edit(*c.app, false);
    ASSERT_EQ(c.changed().size(), 2u);
    const Json second = c.changed()[1];
    EXPECT_EQ(second["seq"], 2);
    EXPECT_FALSE(second.contains("transposed"));
    EXPECT_EQ(second["sheet"]["cells"]["B3"]["formula"], "=B2*2");
    EXPECT_EQ(second["sheet"]["cells"]["B3"]["value"], 20.0);
    // A flush sends a held change at once.
    c.now += 1;
    c.type("C3", "7");
    guard_chart_sheet_edit(*c.app, true);
    EXPECT_EQ(c.changed().size(), 3u);
}

// A mark's see-through fill, laid over white, shows the mark's own colour
// (to a step of 255 in each channel).
void expect_shows_over_white(const std::optional<toolkit::Color>& fill, std::uint32_t mark) {
    ASSERT_TRUE(fill);
    EXPECT_FLOAT_EQ(fill->a, 89.0f / 255.0f);
    const float shown[3] = {fill->r, fill->g, fill->b};
    for (int i = 0; i < 3; ++i) {
        const float want = float((mark >> (16 - 8 * i)) & 0xFF) / 255.0f;
        EXPECT_NEAR(shown[i] * fill->a + (1 - fill->a), want, 2.0 / 255) << "channel " << i;
    }
}

// A value typed in the same frame that brings a close (the add-in's, the
// close key's) or another chart's open is taken by the chart shown when it
// was typed: the frame runs its input first, the next one commits the edit,
// sends it and only then closes or loads the other chart.
TEST(PptxHostFrames, TypingInTheFrameOfACloseOrSwitchReachesItsChart) {
    enum class Leave { AddinClose, CloseKey, Switch };
    for (const Leave leave : {Leave::AddinClose, Leave::CloseKey, Leave::Switch}) {
        SCOPED_TRACE(int(leave));
        OpenedChart c(bar_document());
        c.shared->shown.store(true);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(c.frame().ok());  // fonts, then the grid's layout
        sheet::ui::run_ui_command(c.app->ui, "selection.set", Json{{"cell", "B2"}});
        ASSERT_TRUE(c.frame().ok());
        if (leave == Leave::AddinClose) c.shared->pending_close.put(std::string("close"));
        if (leave == Leave::CloseKey) c.app->close_by_key = true;  // the input hook took the shortcut out
        if (leave == Leave::Switch)
            c.shared->pending_open.put(PendingOpen{"c2", "", bar_document(), std::nullopt, std::chrono::steady_clock::now()});
        ASSERT_TRUE(c.frame({toolkit::TextEvent{"7"}}).ok());
        ASSERT_TRUE(c.frame().ok());
        const auto changed = c.changed();
        ASSERT_FALSE(changed.empty());
        EXPECT_EQ(changed.back()["chartRef"], "c1");
        EXPECT_EQ(changed.back()["seriesData"].dump(), R"([["","Q1","Q2"],["North",7,20]])");
        const auto at = [&](const char* type) {
            for (std::size_t i = 0; i < c.written.lines.size(); ++i)
                if (auto j = parse_json(c.written.lines[i]); j && (*j)["type"] == type) return std::optional(i);
            return std::optional<std::size_t>();
        };
        std::size_t changed_at = 0;
        for (std::size_t i = 0; i < c.written.lines.size(); ++i)
            if (auto j = parse_json(c.written.lines[i]); j && (*j)["type"] == "changed") changed_at = i;
        if (leave == Leave::Switch) {
            // The other chart is shown with its own value; nothing typed went into it.
            ASSERT_TRUE(c.app->open_chart);
            EXPECT_EQ(c.app->open_chart->chart_ref, "c2");
            EXPECT_EQ(c.shared->cells_mirror.copy()[1][1], 10.0);
            EXPECT_FALSE(c.app->ui.cell_edit);
        } else {
            const auto closed = at("closed");
            ASSERT_TRUE(closed);
            EXPECT_LT(changed_at, *closed) << "the edit goes out before the close";
            EXPECT_EQ(parse_json(c.written.lines[*closed])->at("why"), leave == Leave::CloseKey ? "key" : "close");
            EXPECT_FALSE(c.app->open_chart);
        }
    }
}

// The add-in's "failed" shows on the chart it is about, whatever the order
// of its lines and the window's frames: one about a chart asked for and not
// loaded yet (the chart went before the data sheet showed it) shows once
// that chart is shown, also when its switch waits a frame behind typing;
// one about the chart being left shows on no other.
TEST(PptxHostFrames, TheAddinsFailureShowsOnItsOwnChart) {
    const std::string gone = "the chart was deleted or its presentation closed";
    const auto switch_to = [](const char* ref) {
        return link::build_to_helper_message(link::SwitchMessage{ref, bar_document(), ""});
    };
    const auto failed = [&](const char* ref, std::uint64_t seq) {
        return link::build_to_helper_message(link::FailedMessage{ref, seq, gone});
    };
    const struct {
        const char* what;
        std::vector<std::string> lines;  // read before the next frame
        bool typing;                     // that frame carries typing in c1
        bool shown;                      // c2 shows the notice
    } cases[] = {
        {"c2 gone before it loads", {switch_to("c2"), failed("c2", 0)}, false, true},
        {"c2 gone while its switch waits behind typing", {switch_to("c2"), failed("c2", 0)}, true, true},
        {"c1's change failed, then the switch", {failed("c1", 1), switch_to("c2")}, false, false},
        {"the switch, then c1's change failed", {switch_to("c2"), failed("c1", 1)}, false, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        OpenedChart c(bar_document());
        ASSERT_TRUE(handle_addin_line(*c.shared, *c.written.writer(),
                                      link::build_to_helper_message(link::OpenMessage{"c1", bar_document(), "", {}})));
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(c.frame().ok());  // the open, fonts, then the grid's layout
        sheet::ui::run_ui_command(c.app->ui, "selection.set", Json{{"cell", "B2"}});
        ASSERT_TRUE(c.frame().ok());
        for (const std::string& line : k.lines) ASSERT_TRUE(handle_addin_line(*c.shared, *c.written.writer(), line));
        std::vector<toolkit::Event> typed;
        if (k.typing) typed.push_back(toolkit::TextEvent{"7"});
        ASSERT_TRUE(c.frame(std::move(typed)).ok());
        ASSERT_TRUE(c.frame().ok());
        ASSERT_TRUE(c.app->open_chart);
        EXPECT_EQ(c.app->open_chart->chart_ref, "c2");
        EXPECT_EQ(c.shared->notice_mirror.copy(),
                  k.shown ? std::optional<std::string>("This change did not reach the chart: " + gone) : std::nullopt);
    }
}

// A message box or a dialog left open is the sheet's it was shown in: a
// close, or another chart's data opened over it, takes it away, so that no
// chart's grid comes up under "Nothing to paste." of a paste in another,
// nor under a dialog opened for another's cells. A cell entry the leave
// itself refuses still shows its own message.
TEST(PptxHostFrames, AMessageLeftOpenGoesWithItsSheet) {
    enum class Leave { Close, Switch, RefusedEntry };
    for (const Leave leave : {Leave::Close, Leave::Switch, Leave::RefusedEntry}) {
        SCOPED_TRACE(int(leave));
        OpenedChart c(bar_document());
        c.shared->shown.store(true);
        platform::TestClock clock;
        toolkit::HeadlessWindow window(*toolkit::FontSet::create(toolkit::installed_font_families()), clock, {});
        const auto frame = [&] {
            clock.advance_ms(20);
            c.now += 20;
            auto f = window.run_frame({}, [&](toolkit::Context& ctx) { run_host_frame(*c.app, ctx, false); }, false);
            ASSERT_TRUE(f.ok());
        };
        for (int i = 0; i < 3; ++i) frame();
        sheet::ui::run_ui_command(c.app->ui, "edit.paste", Json::object());  // nothing was copied
        frame();
        ASSERT_TRUE(c.app->ui.message_box);
        ASSERT_EQ(c.app->ui.message_box->body, "Nothing to paste.");
        if (leave == Leave::RefusedEntry) {
            c.app->ui.message_box.reset();
            ASSERT_TRUE(sheet::ui::begin_cell_edit(c.app->ui, std::string("=1+"), false));
        } else {
            ASSERT_TRUE(sheet::ui::open_dialog(c.app->ui, "formatCells", Json::object()));
        }
        if (leave == Leave::Close) c.shared->pending_close.put(std::string("close"));
        else c.shared->pending_open.put(PendingOpen{"c2", "", bar_document(), std::nullopt, std::chrono::steady_clock::now()});
        frame();
        frame();
        if (leave == Leave::RefusedEntry) {
            ASSERT_TRUE(c.app->ui.message_box);
            EXPECT_NE(c.app->ui.message_box->body, "Nothing to paste.");
            EXPECT_FALSE(c.app->ui.cell_edit);
            continue;
        }
        EXPECT_FALSE(c.app->ui.message_box) << c.app->ui.message_box->body;
        EXPECT_FALSE(c.app->ui.dialog);
        if (leave == Leave::Close) {
            EXPECT_FALSE(c.app->open_chart);
            // Opened again, the chart's sheet shows neither.
            c.shared->pending_open.put(PendingOpen{"c1", "", bar_document(), std::nullopt, std::chrono::steady_clock::now()});
            frame();
            EXPECT_FALSE(c.app->ui.message_box);
            EXPECT_FALSE(c.app->ui.dialog);
        }
        ASSERT_TRUE(c.app->open_chart);
    }
}

// A pie's corner holds a text ("Category") and both tags: drawn, the text
// lies clear of the two tags, between them.
TEST(PptxHostFrames, TheCornersTagsLeaveItsTextInSight) {
    OpenedChart c(Json::parse(R"({"chartType":"pie","isDataTransposed":false,
                                 "seriesData":[["Category","North","South"],["Value",45,25]]})"));
    c.shared->shown.store(true);
    sheet::ui::run_ui_command(c.app->ui, "selection.set", Json{{"cell", "C2"}});  // the formula bar shows 25
    platform::TestClock clock;
    toolkit::HeadlessWindow window(*toolkit::FontSet::create(toolkit::installed_font_families()), clock, {});
    toolkit::HeadlessFrame shown;
    for (int i = 0; i < 4; ++i) {  // fonts, then the grid's layout
        clock.advance_ms(20);
        auto f = window.run_frame({}, [&](toolkit::Context& ctx) { run_host_frame(*c.app, ctx, false); }, false);
        ASSERT_TRUE(f.ok());
        shown = std::move(*f);
    }
    std::vector<toolkit::Rect> tags, texts;
    for (const toolkit::Shape& shape : shown.output.shapes.shapes) {
        if (const auto* box = std::get_if<toolkit::RectShape>(&shape);
            box && box->stroke && (box->stroke->color == toolkit::Color::rgb(0x0EA5E9) ||
                                   box->stroke->color == toolkit::Color::rgb(0xF59E0B)) &&
            box->fill == toolkit::Color::rgb(0xF0F0F0))
            tags.push_back(box->rect);
        if (const auto* text = std::get_if<toolkit::TextShape>(&shape); text && text->text == "Category") {
            const auto laid = window.ctx().layout_text(text->text, text->font);
            ASSERT_TRUE(laid);
            texts.push_back({text->origin.x, text->origin.y, laid->size().width, laid->size().height});
        }
    }
    ASSERT_EQ(tags.size(), 2u);
    ASSERT_EQ(texts.size(), 1u);
    const toolkit::Rect& t = texts[0];
    for (const toolkit::Rect& tag : tags) {
        const bool apart = t.right() <= tag.x || tag.right() <= t.x || t.bottom() <= tag.y || tag.bottom() <= t.y;
        EXPECT_TRUE(apart) << "text " << t.x << "," << t.y << " " << t.width << "x" << t.height << " under a tag at "
                           << tag.x << "," << tag.y << " " << tag.width << "x" << tag.height;
    }
}

TEST(PptxHostSync, TheGridGetsTheLayoutsMarks) {
    OpenedChart c(bar_document());
    ASSERT_TRUE(c.app->ui.cell_decoration);
    const auto corner = c.app->ui.cell_decoration(0, 0);
    expect_shows_over_white(corner.fill, 0xf8fafc);  // see-through, over the text
    EXPECT_EQ(corner.bottom_rule, toolkit::Color::rgb(0x0ea5e9));
    EXPECT_EQ(corner.right_rule, toolkit::Color::rgb(0xf59e0b));
    EXPECT_TRUE(c.app->ui.cell_decoration(1, 1).empty());
    c.type("B2", "text");  // text in a value cell warns, once the edit is looked at
    guard_chart_sheet_edit(*c.app, false);
    expect_shows_over_white(c.app->ui.cell_decoration(1, 1).fill, 0xfffbeb);
    c.type("C2", "   ");  // white space alone is no text
    guard_chart_sheet_edit(*c.app, false);
    EXPECT_TRUE(c.app->ui.cell_decoration(1, 2).empty());
}

// The layout's text colours, bold and the warning's italic are the cells'
// styles; the fills stay the grid's marks.
TEST(PptxHostSync, TheLayoutsTextLooksAreCellStyles) {
    OpenedChart c(bar_document());
    const auto font = [&](std::uint32_t row, std::uint32_t column) {
        const sheet::Workbook& book = *c.app->ui.engine.active_document()->workbook;
        const sheet::Style& style = book.styles.get(sheet::effective_style_id(book.sheet(0), row, column));
        EXPECT_EQ(style.fill.pattern, sheet::FillPattern::None);
        return style.font;
    };
    // Series in rows: B1 heads a series (amber), A2 names a category (sky).
    EXPECT_TRUE(font(0, 1).bold);
    EXPECT_EQ(font(0, 1).color, sheet::Color::from_rgb(0x92400e));
    EXPECT_EQ(font(1, 0).color, sheet::Color::from_rgb(0x0369a1));
    EXPECT_FALSE(font(1, 1).bold);
    EXPECT_EQ(font(1, 1).color, sheet::Color::automatic());

    const auto version = workbook_version(c.app->ui.engine);
    c.type("B2", "text");
    guard_chart_sheet_edit(*c.app, false);
    EXPECT_TRUE(font(1, 1).italic);
    EXPECT_EQ(font(1, 1).color, sheet::Color::from_rgb(0x92400e));
    c.type("B2", "4");
    guard_chart_sheet_edit(*c.app, false);
    EXPECT_FALSE(font(1, 1).italic);
    EXPECT_EQ(font(1, 1).color, sheet::Color::automatic());
    // The restyling is no edit of the user's: two edits, two undo steps.
    EXPECT_EQ(workbook_version(c.app->ui.engine).second, version.second + 2);
    sheet::ui::run_ui_command(c.app->ui, "edit.undo", Json::object());
    EXPECT_EQ(first_sheet_grid(c.app->ui.engine)[1][1], link::DataCell::of_text("text"));
}

// Transpose swaps what the sheet's rows are: the same cells are sent as the
// other orientation's series, with "transposed" in this and every later change.
TEST(PptxHostSync, TransposeFlipsTheOrientation) {
    OpenedChart c(bar_document());
    ASSERT_EQ(c.app->ui.data_sheet_transposed, std::optional<bool>(true));
    sheet::ui::run_ui_command(c.app->ui, "dataSheet.transpose", Json::object());
    guard_chart_sheet_edit(*c.app, false);
    ASSERT_EQ(c.changed().size(), 1u);
    EXPECT_EQ(c.changed()[0]["transposed"], false);
    EXPECT_EQ(c.changed()[0]["seriesData"].dump(), R"([["","North"],["Q1",10],["Q2",20]])");
    EXPECT_EQ(c.app->ui.data_sheet_transposed, std::optional<bool>(false));
    // Restyled: B1 now names a category (sky), A2 a series (amber).
    const sheet::Workbook& book = *c.app->ui.engine.active_document()->workbook;
    const auto color = [&](std::uint32_t row, std::uint32_t column) {
        return book.styles.get(sheet::effective_style_id(book.sheet(0), row, column)).font.color;
    };
    EXPECT_EQ(color(0, 1), sheet::Color::from_rgb(0x0369a1));
    EXPECT_EQ(color(1, 0), sheet::Color::from_rgb(0x92400e));
    c.now += 100;
    c.type("B2", "11");
    guard_chart_sheet_edit(*c.app, false);
    ASSERT_EQ(c.changed().size(), 2u);
    EXPECT_EQ(c.changed()[1]["transposed"], false);

    // A scatter chart has no orientation to change.
    OpenedChart scatter(Json::parse(R"({"chartType":"scatter","seriesData":[["","x","y"],["a",1,2]]})"));
    EXPECT_FALSE(scatter.app->ui.data_sheet_transposed);
    sheet::ui::run_ui_command(scatter.app->ui, "dataSheet.transpose", Json::object());
    guard_chart_sheet_edit(*scatter.app, false);
    EXPECT_TRUE(scatter.changed().empty());
}

TEST(PptxHostSync, LayoutAndExcelCellsAreRefused) {
    OpenedChart c(bar_document());
    c.type("A1", "x");
    guard_chart_sheet_edit(*c.app, false);
    ASSERT_TRUE(c.app->ui.notice);
    EXPECT_EQ(c.app->ui.notice->text, "This cell is part of the chart's layout and can't be changed here.");
    EXPECT_EQ(first_sheet_grid(c.app->ui.engine)[0][0], link::DataCell::empty());

    Json excel = bar_document();
    excel["origin"] = Json{{"type", "excel"}};
    OpenedChart e(excel);
    ASSERT_TRUE(e.app->ui.notice);
    EXPECT_EQ(e.app->ui.notice->action->first, "Open in Excel");
    e.type("B2", "5");
    guard_chart_sheet_edit(*e.app, true);
    EXPECT_TRUE(e.changed().empty());
    EXPECT_EQ(first_sheet_grid(e.app->ui.engine)[1][1], link::DataCell::of_number(10));
    e.app->ui.host_request = "openSource";
    guard_chart_sheet_edit(*e.app, false);
    EXPECT_EQ(e.written.lines.back(), R"({"chartRef":"c1","type":"openSource","v":4})" "\n");
}

TEST(PptxHostSync, StaleFormulasAreDroppedAndTheDataSentBack) {
    Json document = bar_document();
    document["sheetCells"] = Json::parse(R"({"version":1,"cells":{"C2":{"formula":"=B2*3","value":99}}})");
    OpenedChart c(document);
    ASSERT_TRUE(c.app->ui.notice);
    EXPECT_EQ(c.app->ui.notice->text,
              "1 formula(s) were removed because the chart's data was changed elsewhere; the values were kept.");
    guard_chart_sheet_edit(*c.app, false);
    ASSERT_EQ(c.changed().size(), 1u);
    EXPECT_EQ(c.changed()[0]["seq"], 1);
}

TEST(PptxHostSync, FillsFormulasAndRulesComeBackWithTheChart) {
    sheet::CondFormat over_five;
    over_five.ranges = {sheet::RangeRef{{1, 1}, {2, 1}}};
    over_five.rule.kind = sheet::CfRuleKind::CellIs;
    over_five.rule.op = sheet::CfOperator::Greater;
    over_five.rule.a = "5";
    const Json rule = *cond_format_to_link_json(over_five);
    Json past_the_grid = rule;
    past_the_grid["ranges"] = Json::parse(R"(["B2:H20"])");
    Json document = bar_document();
    document["sheetCells"] = Json::parse(R"({"version":1,"cells":{"B3":{"formula":"=B2*2","value":20},
        "A2":{"fill":"#fef3c7"}}})");
    document["sheetCells"]["conditionalFormats"] = Json::array({rule, Json{{"ranges", "B2"}, {"rule", "x"}}, past_the_grid});
    OpenedChart c(document);
    EXPECT_FALSE(c.app->ui.notice);
    // The sheet shows the formats that read (the bad one is left out).
    ASSERT_EQ(c.app->ui.engine.active_document()->workbook->sheet(0).cond_formats.size(), 2u);
    c.type("C2", "5");
    guard_chart_sheet_edit(*c.app, false);
    ASSERT_EQ(c.changed().size(), 1u);
    const Json sheet = c.changed()[0]["sheet"];
    EXPECT_EQ(sheet["cells"]["B3"]["formula"], "=B2*2");
    EXPECT_EQ(sheet["cells"]["A2"]["fill"], "#fef3c7");
    // Only the format inside the chart's grid goes back.
    EXPECT_EQ(sheet["conditionalFormats"], Json::array({rule}));
}

// An empty row the user leaves between the chart's rows is no row of the
// chart's data, yet the sheet opens again with it: the formula below it
// comes back in its cell (not dropped as changed elsewhere), with its fill.
TEST(PptxHostSync, EmptyRowsBetweenTheChartsRowsComeBackWithTheChart) {
    OpenedChart c(bar_document());
    sheet::ui::run_ui_command(c.app->ui, "home.insertRows", Json{{"rows", "3:3"}});
    c.type("C4", "=B4*2");
    sheet::ui::run_ui_command(c.app->ui, "home.fillColor", Json{{"range", "B4"}, {"color", "#FF0000"}});
    guard_chart_sheet_edit(*c.app, false);
    ASSERT_EQ(c.changed().size(), 1u);
    const Json change = c.changed()[0];
    EXPECT_EQ(change["seriesData"].dump(), R"([["","Q1","Q2"],["North",10,20],["",null,40]])");
    EXPECT_EQ(change["sheet"].value("emptyRows", Json()), Json::parse(R"(["3:3"])"));

    Json stored = bar_document();
    stored["seriesData"] = change["seriesData"];
    stored["sheetCells"] = change["sheet"];
    OpenedChart again(stored);
    EXPECT_FALSE(again.app->ui.notice);
    const GridRows grid = first_sheet_grid(again.app->ui.engine);
    ASSERT_EQ(grid.size(), 4u);
    EXPECT_EQ(grid[2], std::vector<link::DataCell>(3));
    EXPECT_EQ(grid[3][2], link::DataCell::of_number(40));
    const sheet::Workbook& book = *again.app->ui.engine.active_document()->workbook;
    ASSERT_TRUE(book.sheet(0).cells.get(3, 2) && book.sheet(0).cells.get(3, 2)->formula);
    EXPECT_EQ(book.sheet(0).cells.get(3, 2)->formula->text(), "B4*2");
    EXPECT_EQ(book.styles.get(sheet::effective_style_id(book.sheet(0), 3, 1)).fill.fg, sheet::Color::from_rgb(0xFF0000));
    guard_chart_sheet_edit(*again.app, false);
    EXPECT_TRUE(again.changed().empty());  // opened as the chart holds it
}

// A number format the user gives a value cell (or a date category) stays
// with the chart: the change carries it and the sheet opened again shows it.
TEST(PptxHostSync, NumberFormatsComeBackWithTheChart) {
    OpenedChart c(bar_document());
    sheet::ui::run_ui_command(c.app->ui, "home.numberFormat", Json{{"range", "B2:B3"}, {"format", "Percentage"}});
    guard_chart_sheet_edit(*c.app, false);
    ASSERT_EQ(c.changed().size(), 1u);
    const Json change = c.changed()[0];
    EXPECT_EQ(change["seriesData"], bar_document()["seriesData"]);  // the values stay numbers
    Json stored = bar_document();
    stored["sheetCells"] = change["sheet"];
    OpenedChart again(stored);
    const sheet::Workbook& book = *again.app->ui.engine.active_document()->workbook;
    for (std::uint32_t row : {1u, 2u})
        EXPECT_EQ(book.styles.get(sheet::effective_style_id(book.sheet(0), row, 1)).number_format(), "0.00%") << row;
    EXPECT_EQ(book.styles.get(sheet::effective_style_id(book.sheet(0), 1, 2)).number_format(), "General");
    guard_chart_sheet_edit(*again.app, false);
    EXPECT_TRUE(again.changed().empty());
}

// An error typed into a value cell is no value of the chart; the sheet
// opened again shows the error the user typed, not an empty cell.
TEST(PptxHostSync, TypedErrorsComeBackWithTheChart) {
    OpenedChart c(bar_document());
    c.type("B3", "#N/A");
    guard_chart_sheet_edit(*c.app, false);
    ASSERT_EQ(c.changed().size(), 1u);
    const Json change = c.changed()[0];
    EXPECT_EQ(change["seriesData"].dump(), R"([["","Q1","Q2"],["North",10,null]])");
    Json stored = bar_document();
    stored["seriesData"] = change["seriesData"];
    stored["sheetCells"] = change["sheet"];
    OpenedChart again(stored);
    const sheet::Value value = sheet::cell_value_at(again.app->ui.engine.active_document()->workbook->sheet(0), 2, 1);
    ASSERT_TRUE(value.is_error());
    EXPECT_EQ(value.as_error(), sheet::CellError::NA);
    guard_chart_sheet_edit(*again.app, false);
    EXPECT_TRUE(again.changed().empty());
}

// A value typed far outside any chart's grid (the sheet's last cell) is not
// read as a grid of billions of cells: the change stays in the sheet, the
// notice names the cell, and undoing it sends the sheet again.
TEST(PptxHostSync, ACellFarOutsideTheChartIsRefusedAndNamed) {
    OpenedChart c(bar_document());
    for (const char* far : {"XFD1048576", "A1048576"}) {
        c.now += 100;
        c.type(far, "7");
        guard_chart_sheet_edit(*c.app, false);
        EXPECT_TRUE(c.changed().empty()) << far;
        ASSERT_TRUE(c.app->ui.notice) << far;
        EXPECT_TRUE(c.app->ui.notice->warning);
        EXPECT_EQ(c.app->ui.notice->text, std::string("This change did not reach the chart: the sheet's cells reach ") +
                                              far + ", farther than a chart's data can go. "
                                              "Delete the cells outside the chart's data.");
        const GridRows read = first_sheet_grid(c.app->ui.engine);
        EXPECT_LE(read.size() * read[0].size(), link::kMaxSheetGridCells) << far;
        sheet::ui::run_ui_command(c.app->ui, "edit.undo", Json::object());
    }
    c.now += 100;
    guard_chart_sheet_edit(*c.app, false);
    ASSERT_EQ(c.changed().size(), 1u);
    EXPECT_EQ(c.changed()[0]["seriesData"], bar_document()["seriesData"]);
    EXPECT_FALSE(c.app->ui.notice);
}

// Starts the data sheet program with `args` under SDL's dummy video driver,
// its error output to the null device. Its argument and environment lists
// are built before the fork: the child of a process with threads may only
// make async-signal-safe calls until it execs (no setenv, no allocation).
pid_t start_data_program(const std::vector<std::string>& args) {
    std::vector<std::string> words{KG_DATA_PROGRAM};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<std::string> env_words{"SDL_VIDEODRIVER=dummy"};
    for (char** e = environ; e && *e; ++e)
        if (std::string_view(*e).rfind("SDL_VIDEODRIVER=", 0) != 0) env_words.emplace_back(*e);
    const auto pointers = [](std::vector<std::string>& from) {
        std::vector<char*> out;
        for (std::string& w : from) out.push_back(w.data());
        out.push_back(nullptr);
        return out;
    };
    std::vector<char*> argv = pointers(words), envp = pointers(env_words);
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return child;
}

// The program as the add-in starts it: it says it is ready on the pipes the
// test serves, and ends (exit 0) soon after the add-in's side goes away.
// The real data sheet takes the window of the command line for its owner,
// then the one each owner message names, as this process (PowerPoint's
// here) reads it back through the desktop; it refuses an owner that is no
// window; it hides while its owner is minimised; and it ends, withdrawn from
// the desktop, when the add-in's side goes away.
TEST(PptxHostProgram, EndsWhenTheAddinsSideGoesAway) {
    namespace pipe = platform::pipe;
    namespace pw = platform::window;
    pw::ResetWindowSystem();
    pw::WindowDesc frame_desc;
    frame_desc.class_name = "PPTFrameClass";
    const pw::Hwnd first_frame = pw::CreateWindow(frame_desc), second_frame = pw::CreateWindow(frame_desc);
    ASSERT_TRUE(pw::PublishWindow(first_frame) && pw::PublishWindow(second_frame));
    const std::string base = "\\\\.\\pipe\\kg-test-host-" + std::to_string(::getpid());
    auto to_helper = pipe::PipeServer::create(link::to_helper_pipe_name(base), pipe::PipeAccess::outbound);
    auto to_addin = pipe::PipeServer::create(link::to_addin_pipe_name(base), pipe::PipeAccess::inbound);
    ASSERT_TRUE(to_helper && to_addin);
    const std::string owner = std::to_string(first_frame);
    const pid_t child = start_data_program({"--pptx-host", base, "--owner", owner});
    auto in = (*to_helper)->wait_for_client(std::uint32_t(child));
    auto out = (*to_addin)->wait_for_client(std::uint32_t(child));
    ASSERT_TRUE(in && out);
    std::string pending;
    const auto next_line = [&]() -> std::optional<Json> {
        char block[512];
        while (pending.find('\n') == std::string::npos) {
            auto got = (*out)->read(block, sizeof block);
            if (!got || *got == 0) return std::nullopt;
            pending.append(block, *got);
        }
        auto line = parse_json(pending.substr(0, pending.find('\n')));
        pending.erase(0, pending.find('\n') + 1);
        return line ? std::optional<Json>(*line) : std::nullopt;
    };
    const auto ready = next_line();
    ASSERT_TRUE(ready && (*ready)["type"] == "ready") << pending;
    const auto window = pw::Hwnd((*ready)["hwnd"].get<std::int64_t>());
    EXPECT_TRUE(pw::IsWindow(window));
    EXPECT_FALSE(pw::IsWindowVisible(window)) << "hidden until an open";
    EXPECT_EQ(pw::GetOwner(window), first_frame);
    // Each owner line is taken before the query behind it is answered.
    const auto owner_then_query = [&](std::int64_t hwnd) {
        const std::string lines = R"({"v":4,"type":"owner","hwnd":)" + std::to_string(hwnd) + "}\n" +
                                  R"({"v":4,"type":"query","id":1})" "\n";
        EXPECT_TRUE((*in)->write_all(lines));
    };
    owner_then_query(std::int64_t(second_frame));
    EXPECT_EQ((*next_line())["type"], "state");
    EXPECT_EQ(pw::GetOwner(window), second_frame);
    owner_then_query(-5);
    EXPECT_EQ((*next_line())["message"], "could not make window 0xfffffffffffffffb the owner");
    EXPECT_EQ((*next_line())["type"], "state");
    EXPECT_EQ(pw::GetOwner(window), second_frame);
    // Shown for a chart, the window hides while its owner is minimised and
    // comes back with it; the chart stays open.
    // A loaded machine under the sanitizers may take seconds to paint a frame.
    const auto shows = [&](bool shown) {
        return test_waits::eventually([&] { return pw::IsWindowVisible(window) == shown; },
                                      std::chrono::milliseconds(10));
    };
    EXPECT_TRUE((*in)->write_all(
        R"({"v":4,"type":"open","chartRef":"c1","title":"T","document":{"chartType":"bar","seriesData":[["","Q1"],["North",1]]}})"
        "\n"));
    EXPECT_EQ((*next_line())["type"], "opened");
    EXPECT_TRUE(shows(true));
    pw::SetStyle(second_frame, pw::GetStyle(second_frame) | pw::WS_MINIMIZE);
    EXPECT_TRUE(shows(false));
    pw::SetStyle(second_frame, pw::GetStyle(second_frame) & ~pw::WS_MINIMIZE);
    EXPECT_TRUE(shows(true));
    EXPECT_TRUE((*in)->write_all(R"({"v":4,"type":"query","id":2})" "\n"));
    const auto state = next_line();
    EXPECT_EQ((*state)["chartRef"], "c1");
    EXPECT_EQ((*state)["visible"], true);
    // The add-in's process ends: the system closes its ends of the pipes.
    (*in)->close();
    (*out)->close();
    int status = 0;
    pid_t ended = 0;
    (void)test_waits::eventually([&] { return (ended = ::waitpid(child, &status, WNOHANG)) != 0; },
                                 std::chrono::milliseconds(20));
    if (ended == 0) ::kill(child, SIGKILL), ::waitpid(child, &status, 0);
    ASSERT_EQ(ended, child) << "still running 120 s after its pipes closed";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(pw::IsWindow(window));
    pw::ResetWindowSystem();
}

// The add-in's hostile lines against the real data sheet: a ragged grid
// that would pad to ten billion cells, a line over the bound cut inside a
// character, and an open with its close in one write. Each is answered, in
// order, and the data sheet runs on.
TEST(PptxHostProgram, HostileLinesAreAnsweredInOrder) {
    namespace pipe = platform::pipe;
    const std::string base = "\\\\.\\pipe\\kg-test-hostile-" + std::to_string(::getpid());
    auto to_helper = pipe::PipeServer::create(link::to_helper_pipe_name(base), pipe::PipeAccess::outbound);
    auto to_addin = pipe::PipeServer::create(link::to_addin_pipe_name(base), pipe::PipeAccess::inbound);
    ASSERT_TRUE(to_helper && to_addin);
    const pid_t child = start_data_program({"--pptx-host", base, "--owner", "7"});
    auto in = (*to_helper)->wait_for_client(std::uint32_t(child));
    auto out = (*to_addin)->wait_for_client(std::uint32_t(child));
    ASSERT_TRUE(in && out);
    std::string pending;
    // The next line of the data sheet; "" once its pipe ends.
    const auto next_line = [&]() -> std::string {
        char block[4096];
        while (pending.find('\n') == std::string::npos) {
            auto got = (*out)->read(block, sizeof block);
            if (!got || *got == 0) return "";
            pending.append(block, *got);
        }
        std::string line = pending.substr(0, pending.find('\n'));
        pending.erase(0, line.size() + 1);
        return line;
    };
    const auto send = [&](const std::string& bytes) { ASSERT_TRUE((*in)->write_all(bytes)); };
    EXPECT_NE(next_line().find("\"type\":\"ready\""), std::string::npos);

    // 100,000 categories in the header, then 100,000 one-cell series.
    std::string ragged = R"({"v":4,"type":"open","chartRef":"r1","title":"T","place":[0,0,800,600],"document":{"chartType":"bar","seriesData":[[0)";
    for (int i = 0; i < 100000; ++i) ragged += ",1";
    ragged += "]";
    for (int i = 0; i < 100000; ++i) ragged += ",[1]";
    ragged += "]}}\n";
    send(ragged);
    EXPECT_EQ(next_line(), R"({"message":"open of r1 refused: seriesData holds 100000 categories; a chart takes at most 1000","type":"error","v":4})");
    EXPECT_EQ(next_line(), R"({"chartRef":"r1","type":"closed","v":4,"why":"refused"})");

    std::string cut = "{\"v\":4,\"type\":\"x";
    while (cut.size() <= link::kMaxLinkLineBytes + 8) cut += "\xc3\xa9";
    send(cut + "\n");
    EXPECT_NE(next_line().find("\"type\":\"error\""), std::string::npos);

    send(R"({"v":4,"type":"open","chartRef":"c1","title":"T","place":[0,0,800,600],"document":{"chartType":"bar","seriesData":[["","Q1"],["North",1]]}})" "\n"
         R"({"v":4,"type":"close"})" "\n");
    const std::string opened = next_line();
    EXPECT_NE(opened.find(R"("chartRef":"c1")"), std::string::npos) << opened;
    EXPECT_NE(opened.find(R"("type":"opened")"), std::string::npos) << opened;
    EXPECT_EQ(next_line(), R"({"chartRef":"c1","type":"closed","v":4,"why":"close"})");
    send(R"({"v":4,"type":"query","id":3})" "\n");
    const std::string state = next_line();
    EXPECT_NE(state.find(R"("chartRef":null,"id":3)"), std::string::npos) << state.substr(0, 300);

    send(R"({"v":4,"type":"quit"})" "\n");
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace kg::data::pptx
