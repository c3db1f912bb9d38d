// The data-sheet link with its program: the reader's handling of lines, the
// program started through the pipes (the simulated data sheet), released,
// broken, mute; the session's refusals and the edits written back, on a
// simulated presentation.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "base/test_waits.h"
#include "platform/window/message_box.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/host/worker_threads.h"
#include "src-pptx-com-addin/sheet-link/sheet_pipes.h"
#include "src-pptx-com-addin/sheet-link/sheet_session.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/tests/native_fixture.h"

namespace kg::addin::sheet {
namespace {

namespace pw = platform::window;

// A failure while holding the lock.
void poison_for_tests(PoisonMutex& m) {
    try {
        PoisonGuard guard(m);
        throw std::runtime_error("poisoned for a test");
    } catch (const std::runtime_error&) {
    }
}

// A clock that moves 100 ms each time it is read: a wait on it ends after a
// few reads, whatever the machine's load.
class SteppingClock final : public platform::Clock {
public:
    double now_ms() const override { return t_ += 100; }
    std::chrono::system_clock::time_point wall_now() const override { return {}; }

private:
    mutable std::atomic<double> t_{0};
};

// A clock that holds the opening thread's first read after the program's
// start until the pipe reader has read it for the program's first four lines
// (ready, the chart shown, two edits), or a quarter second has passed: the
// program's answers then come as soon after the open's sends as they can.
class HoldingClock final : public platform::Clock {
public:
    double now_ms() const override {
        std::unique_lock lock(mutex_);
        if (std::this_thread::get_id() != opener_) {
            reader_reads_ += 1;
            read_.notify_all();
        } else if (!held_ && data_sheet_slot().process) {
            held_ = true;
            read_.wait_for(lock, std::chrono::milliseconds(250), [this] { return reader_reads_ >= 4; });
        }
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    std::chrono::system_clock::time_point wall_now() const override { return {}; }

private:
    const std::thread::id opener_ = std::this_thread::get_id();
    mutable std::mutex mutex_;
    mutable std::condition_variable read_;
    mutable int reader_reads_ = 0;
    mutable bool held_ = false;
};

// Waits for a condition the program's lines bring about.
using test_waits::eventually;

class SheetLink : public testing::NativeDeck {
protected:
    void SetUp() override {
        NativeDeck::SetUp();
        std::filesystem::create_directories(dir_);
        // The simulated program through a link of this test's own: it takes
        // its plan and log beside that (the environment is never written
        // while the add-in's threads may read it).
        std::filesystem::create_symlink(KG_SIM_DATA_SHEET, program());
        std::ofstream(dir_ / "pptx-com-addin.json") << Json{{"dataSheetProgram", program().string()}}.dump();
        pw::WindowDesc desc;
        desc.class_name = "KgTestOverlay";
        desc.proc = [this](pw::Hwnd, std::uint32_t m, pw::WParam, pw::LParam) -> pw::LResult {
            if (m == kSheetChangeMessage) posts_ += 1;
            return 0;
        };
        overlay_ = pw::CreateWindow(desc);
        set_sheet_link_hooks(SheetLinkHooks{{}, {}, [this] { return overlay_; }});
        data_sheet_session().reset();
        data_sheet_left_session().reset();
        data_sheet_last_write() = nullptr;
    }
    void TearDown() override {
        stop_data_sheet_on_disconnect();
        ASSERT_TRUE(eventually([] { return pipe_threads().load() == 0; }));
        set_link_clock(nullptr);
        set_sheet_link_hooks({});
        pw::DestroyWindow(overlay_);
        NativeDeck::TearDown();
    }
    std::filesystem::path program() const { return dir_ / "data-sheet"; }
    void plan(const std::string& json) { std::ofstream(program().string() + ".plan.json") << json; }
    // The file the program logs each line it receives to, from its next start.
    std::filesystem::path program_log() const {
        const std::filesystem::path log = program().string() + ".log";
        std::ofstream{log, std::ios::app};
        return log;
    }
    std::shared_ptr<SheetLinkState> link() {
        DataSheetSlot& slot = data_sheet_slot();
        std::lock_guard lock(slot.lock.mutex);
        return slot.process ? slot.process->link : nullptr;
    }
    template <class F>
    bool link_reaches(F done) {
        auto l = link();
        return l && eventually([&] {
                   std::lock_guard lock(l->lock.mutex);
                   return done(*l);
               });
    }
    std::string chart_ref(const std::string& id = "c1") { return "pptcom:" + id; }

    pw::Hwnd overlay_ = 0;
    int posts_ = 0;
    HoldingClock holding_clock_;
};

// Leaving the data sheet by its shortcut puts the presentation window the
// program was owned by in front; other closes leave the windows as they are.
TEST_F(SheetLink, AClosedByTheShortcutRaisesThePresentationWindow) {
    pw::WindowDesc desc;
    desc.class_name = "PPTFrameClass";
    const pw::Hwnd frame = pw::CreateWindow(desc);
    ASSERT_NE(frame, 0u);
    pw::WindowDesc other_desc;
    other_desc.class_name = "KgDataSheet";
    const pw::Hwnd other = pw::CreateWindow(other_desc);
    SheetLinkState link;
    link.owner = std::int64_t(frame);
    for (const char* why : {"user", "close"}) {
        pw::SetForegroundWindow(other);
        handle_helper_line(link, std::string(R"({"v":4,"type":"closed","chartRef":"c","why":")") + why + "\"}");
        EXPECT_EQ(pw::GetForegroundWindow(), other) << why;
        EXPECT_FALSE(link.last_closed->contains("raised")) << why;
    }
    handle_helper_line(link, R"({"v":4,"type":"closed","chartRef":"c","why":"key"})");
    EXPECT_EQ(pw::GetForegroundWindow(), frame);
    EXPECT_EQ((*link.last_closed)["raised"], true);
    // A presentation window closed meanwhile is not passed on.
    pw::DestroyWindow(frame);
    pw::SetForegroundWindow(other);
    handle_helper_line(link, R"({"v":4,"type":"closed","chartRef":"c","why":"key"})");
    EXPECT_EQ((*link.last_closed)["raised"], false);
    EXPECT_EQ(pw::GetForegroundWindow(), other);
    pw::DestroyWindow(other);
}

TEST_F(SheetLink, ReaderKeepsTheLatestEditAndAnnouncesABurstOnce) {
    SheetLinkState link;
    for (int seq = 1; seq <= 3; ++seq)
        handle_helper_line(link, R"({"v":4,"type":"changed","chartRef":"c","seq":)" + std::to_string(seq) +
                                     R"(,"seriesData":[[""]]})");
    pw::PumpMessages();
    EXPECT_EQ(posts_, 1);
    EXPECT_EQ(link.changes_received, 3u);
    ASSERT_TRUE(link.pending_change);
    EXPECT_EQ(link.pending_change->seq, 3);
    // An opened of another chart than the last open adds no timings.
    link.last_open = Json{{"chart_ref", "a"}, {"sent_at_ms", 1}};
    handle_helper_line(link, R"({"v":4,"type":"opened","chartRef":"b","ms":3})");
    EXPECT_EQ(link.showing, "b");
    EXPECT_FALSE(link.last_open->contains("open_ms"));
    handle_helper_line(link, R"({"v":4,"type":"closed"})");
    EXPECT_TRUE((*link.last_closed)["chart_ref"].is_null());
    EXPECT_TRUE(link.closed_by_sheet);
    for (int i = 0; i < 12; ++i) handle_helper_line(link, "bad " + std::to_string(i));
    ASSERT_EQ(link.notices.size(), kMaxLinkNotices);
    EXPECT_EQ(link.notices.front().rfind("unreadable message from the helper: not a message: ", 0), 0u);
    // Without an overlay window the edit waits with a notice.
    set_sheet_link_hooks({});
    SheetLinkState alone;
    handle_helper_line(alone, R"({"v":4,"type":"changed","chartRef":"c","seq":1})");
    EXPECT_EQ(alone.notices.back(), "an edit arrived but there is no overlay window to write it from");
}

TEST_F(SheetLink, AMissingProgramStartsNothing) {
    std::filesystem::remove(dir_ / "pptx-com-addin.json");
    set_sheet_link_hooks(SheetLinkHooks{[this] { return (dir_ / "lib" / "kg_ppt_addin.so").string(); }, {}, {}});
    auto started = start_data_sheet_process(0, "gpu");
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error(), (dir_ / "lib" / "korvagraph-data").string() + " is missing");
    // The program under the file name the installer gives it is found.
    std::filesystem::create_directories(dir_ / "lib");
    std::ofstream(dir_ / "lib" / "korvagraph-data.exe") << "program";
    auto found = data_sheet_program_path();
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (dir_ / "lib" / "korvagraph-data.exe").string());
    std::filesystem::remove(dir_ / "lib" / "korvagraph-data.exe");
    set_sheet_link_hooks(SheetLinkHooks{[] { return std::string("kg_ppt_addin.so"); }, {}, {}});
    EXPECT_EQ(start_data_sheet_process(0, "gpu").error(), "the add-in's folder is unknown");
    EXPECT_EQ(pipe_threads().load(), 0);
}

TEST_F(SheetLink, AProgramThatNeverConnectsIsReleasedWithItsThreads) {
    std::ofstream(dir_ / "pptx-com-addin.json") << R"({"dataSheetProgram":"/bin/true"})";
    auto started = start_data_sheet_process(-2, "gpu");
    ASSERT_TRUE(started) << started.error();
    EXPECT_TRUE(eventually([] { return pipe_threads().load() == 2; }));
    started->reset();
    EXPECT_TRUE(eventually([] { return pipe_threads().load() == 0; }));
}

TEST_F(SheetLink, AnEditComesBackIntoTheChartAndConsecutiveEditsShareAnUndoEntry) {
    add_chart(slide1, "c1", "1", R"({"chartType":"stackedBar","id":"c1","seriesData":[["","A"],["S",1]]})");
    plan(R"({"edits":[{"seriesData":[["","A"],["S",5]]},{"seriesData":[["","A"],["S",6]],"sheet":{"version":1,"cells":{}}}]})");
    // The program's edits may be read before the open call has returned:
    // they are kept, and so are the open's timings.
    set_link_clock(&holding_clock_);
    auto opened = open_or_switch_data_sheet(app_obj.get(), chart_ref(), false);
    ASSERT_TRUE(opened) << opened.error().message;
    EXPECT_EQ((*opened)["cold"], true);
    EXPECT_EQ((*opened)["place"], (Json::array({320, 130, 1280, 820})));  // no PowerPoint window: the 1920 x 1080 screen
    ASSERT_TRUE(link_reaches([](SheetLinkState& l) { return l.changes_received == 2 && l.showing; }));
    {
        auto l = link();
        std::lock_guard lock(l->lock.mutex);
        EXPECT_TRUE(l->last_open->contains("open_ms")) << *l->last_open;
    }
    apply_data_sheet_change(app_obj.get());
    // The two edits came before the thread ran: one write, of the second.
    EXPECT_EQ(data_sheet_last_write()["seq"], 2);
    EXPECT_EQ(data_sheet_last_write()["joined"], false);
    auto record = read_native_chart_record(app_obj.get(), chart_ref());
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)["document"]["seriesData"], Json::parse(R"([["","A"],["S",6]])"));
    EXPECT_EQ((*record)["document"]["sheetCells"], Json::parse(R"({"version":1,"cells":{}})"));
    // A later edit of the same session joins the undo entry; one after
    // another undo entry of the add-in starts its own.
    const std::uint64_t entries = undo_entry_count_tls();
    {
        auto l = link();
        std::lock_guard lock(l->lock.mutex);
        l->pending_change = PendingChange{chart_ref(), Json::parse(R"([["","A"],["S",7]])"), nullptr, 3, std::nullopt, 0};
    }
    apply_data_sheet_change(app_obj.get());
    EXPECT_EQ(data_sheet_last_write()["joined"], true);
    EXPECT_EQ(undo_entry_count_tls(), entries);
    undo_entry_count_tls() += 1;
    {
        auto l = link();
        std::lock_guard lock(l->lock.mutex);
        l->pending_change = PendingChange{chart_ref(), Json::parse(R"([["","A"],["S",8]])"), nullptr, 4, std::nullopt, 0};
    }
    apply_data_sheet_change(app_obj.get());
    EXPECT_EQ(data_sheet_last_write()["joined"], false);
    // An edit that speaks of another chart is dropped.
    {
        auto l = link();
        std::lock_guard lock(l->lock.mutex);
        l->pending_change = PendingChange{"pptcom:other", Json::array(), nullptr, 5, std::nullopt, 0};
    }
    apply_data_sheet_change(app_obj.get());
    EXPECT_EQ(data_sheet_last_write()["dropped"], "not the session's chart");
    EXPECT_EQ(data_sheet_session_json()["writes"], 3);
}

TEST_F(SheetLink, RefusalsStartNoProgram) {
    add_chart(slide1, "new", "2");
    add_chart(slide1, "odd", "x");
    EXPECT_EQ(open_or_switch_data_sheet(app_obj.get(), chart_ref("new"), false).error().code, "newer_version");
    EXPECT_EQ(open_or_switch_data_sheet(app_obj.get(), chart_ref("odd"), false).error().code, "unreadable_chart");
    EXPECT_EQ(open_or_switch_data_sheet(app_obj.get(), chart_ref("none"), false).error().code, "not_found");
    EXPECT_EQ(data_sheet_state_json(), (Json{{"exists", false}}));
    EXPECT_FALSE(close_data_sheet());
}

TEST_F(SheetLink, AMuteProgramIsWaitedForOnTheLinkClockOnly) {
    add_chart(slide1, "c1");
    plan(R"({"mode":"mute"})");
    ASSERT_TRUE(open_or_switch_data_sheet(app_obj.get(), chart_ref(), false));
    SteppingClock clock;
    set_link_clock(&clock);
    const Json first = data_sheet_state_json();
    const Json second = data_sheet_state_json();
    EXPECT_EQ(first["alive"], true);
    EXPECT_TRUE(first["sheet"].is_null());
    EXPECT_TRUE(first["ready"].is_null());
    EXPECT_EQ(first["session"]["helper_ref"], chart_ref());
    EXPECT_EQ(second["pipe_threads"], 2);
    // The queries were numbered 1 and 2 and reached the program.
    auto l = link();
    std::lock_guard lock(l->lock.mutex);
    EXPECT_EQ(l->query_counter, 2u);
}

TEST_F(SheetLink, ABrokenPipeEndsTheProgramAndTheNextOpenStartsAnother) {
    add_chart(slide1, "c1");
    plan(R"({"mode":"exit_on_open"})");
    ASSERT_TRUE(open_or_switch_data_sheet(app_obj.get(), chart_ref(), false));
    ASSERT_TRUE(link_reaches([](SheetLinkState& l) { return l.pipe_ended; }));
    EXPECT_FALSE(current_data_sheet_chart());
    EXPECT_FALSE(data_sheet_session());
    const Json state = data_sheet_state_json();
    EXPECT_EQ(state["alive"], false);
    // The ended program had become ready with the OpenGL renderer: the
    // next start keeps it.
    plan(R"({})");
    auto again = open_or_switch_data_sheet(app_obj.get(), chart_ref(), false);
    ASSERT_TRUE(again);
    EXPECT_EQ((*again)["cold"], true);
    EXPECT_EQ(data_sheet_renderer_arg(), "opengl");
    ASSERT_TRUE(link_reaches([](SheetLinkState& l) { return l.showing.has_value(); })) << ::testing::PrintToString(log_lines());
    EXPECT_EQ(current_data_sheet_chart(), chart_ref());
}

// Disconnection returns once the link's threads have ended: the reader's
// last line is written before, never into a folder the host removed after.
// A start ahead of use still under way releases its program rather than
// leave it in the slot.
TEST_F(SheetLink, DisconnectionReturnsOnceTheLinksThreadsHaveEnded) {
    add_chart(slide1, "c1");
    ASSERT_TRUE(open_or_switch_data_sheet(app_obj.get(), chart_ref(), false));
    ASSERT_TRUE(link_reaches([](SheetLinkState& l) { return l.showing.has_value(); }));
    stop_data_sheet_on_disconnect();
    EXPECT_EQ(pipe_threads().load(), 0);
    EXPECT_EQ(live_worker_threads_for_tests("kg-sheet-"), 0u);
    const auto lines = log_lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("its pipe closed") != std::string::npos; }))
        << ::testing::PrintToString(lines);

    prewarm_data_sheet_helper();
    stop_data_sheet_on_disconnect();
    EXPECT_EQ(live_worker_threads_for_tests("kg-sheet-prewarm"), 0u);
    EXPECT_FALSE(data_sheet_slot().process);
    EXPECT_EQ(pipe_threads().load(), 0);
    EXPECT_EQ(live_worker_threads_for_tests(), 0u);
}

TEST_F(SheetLink, AnEditOfAChartLinkedToExcelIsRefusedAndTheSheetShowsTheChartAgain) {
    add_chart(slide1, "c2", "1",
              R"({"chartType":"stackedBar","id":"c2","origin":{"type":"excel","linkId":"L1"},"seriesData":[["","A"],["S",1]]})");
    plan(R"({"edits":[{"seriesData":[["","A"],["S",9]]}]})");
    const std::filesystem::path received_log = program_log();
    ASSERT_TRUE(open_or_switch_data_sheet(app_obj.get(), chart_ref("c2"), false));
    ASSERT_TRUE(link_reaches([](SheetLinkState& l) { return l.changes_received == 1 && l.showing; }));
    apply_data_sheet_change(app_obj.get());
    EXPECT_EQ(data_sheet_last_write()["dropped"], "linked to Excel");
    auto record = read_native_chart_record(app_obj.get(), chart_ref("c2"));
    EXPECT_EQ((*record)["document"]["seriesData"], Json::parse(R"([["","A"],["S",1]])"));
    // The program hears why, for that seq, and gets the chart again.
    std::string received;
    EXPECT_TRUE(eventually([&] {
        std::ifstream in(received_log);
        std::ostringstream text;
        text << in.rdbuf();
        received = text.str();
        return received.find("\"type\":\"switch\"") != std::string::npos;
    }));
    EXPECT_NE(received.find(R"({"chartRef":"pptcom:c2","message":"This chart's data comes from Excel. Change it there, then click Update.","seq":1,"type":"failed","v":4})"),
              std::string::npos)
        << received;
    // Its data button opens the range in Excel instead; with no Excel that
    // is the link's error, and the data sheet stays as it is.
    auto toggled = open_data_sheet_for_chart(app_obj.get(), chart_ref("c2"));
    ASSERT_FALSE(toggled);
    EXPECT_EQ(toggled.error().code, "excel_link");
    (void)pw::take_message_boxes();
}

TEST_F(SheetLink, TheDataButtonOpensAChartBringsItToTheFrontAndReopensItHidden) {
    add_chart(slide1, "c1");
    auto opened = open_data_sheet_for_chart(app_obj.get(), chart_ref());
    ASSERT_TRUE(opened);
    EXPECT_EQ((*opened)["open"], true);
    EXPECT_EQ((*opened)["cold"], true);
    ASSERT_TRUE(link_reaches([](SheetLinkState& l) { return l.showing.has_value(); }));
    // Shown with its window known and not in front: brought to the front.
    auto toggled = open_data_sheet_for_chart(app_obj.get(), chart_ref());
    ASSERT_TRUE(toggled);
    EXPECT_EQ(*toggled, (Json{{"front", true}, {"open", true}}));
    EXPECT_TRUE(close_data_sheet());
    ASSERT_TRUE(link_reaches([](SheetLinkState& l) { return l.closed_by_sheet; }));
    EXPECT_FALSE(current_data_sheet_chart());
    auto again = open_data_sheet_for_chart(app_obj.get(), chart_ref());
    ASSERT_TRUE(again);
    EXPECT_EQ((*again)["cold"], false);
}

// The chart shown goes from the presentations: the first change of the
// selection after it tells the data sheet, once, with a failure numbered 0;
// the chart back (the deletion undone) and gone again is told again.
TEST_F(SheetLink, AChartThatGoesIsToldToItsDataSheetOncePerGoing) {
    auto chart = add_chart(slide1, "c1");
    const std::filesystem::path received_log = program_log();
    ASSERT_TRUE(open_or_switch_data_sheet(app_obj.get(), chart_ref(), false));
    const auto received = [&] {
        std::ifstream in(received_log);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const auto told = [&] {
        const std::string all = received();
        std::size_t n = 0;
        for (auto at = all.find("the chart was deleted or its presentation closed"); at != std::string::npos;
             at = all.find("the chart was deleted or its presentation closed", at + 1))
            ++n;
        return n;
    };
    // Selected, then gone: several selection changes tell it once.
    switch_data_sheet_to_selection(app_obj.get(), chart_ref(), false);
    app->delete_shape(chart);
    switch_data_sheet_to_selection(app_obj.get(), std::nullopt, true);
    switch_data_sheet_to_selection(app_obj.get(), std::nullopt, false);
    switch_data_sheet_to_selection(app_obj.get(), std::nullopt, true);
    EXPECT_TRUE(eventually([&] { return told() == 1; })) << received();
    const std::string told_line =
        R"({"chartRef":"pptcom:c1","message":"the chart was deleted or its presentation closed","seq":0,)"
        R"("type":"failed")";
    EXPECT_NE(received().find(told_line), std::string::npos) << received();
    ASSERT_TRUE(current_data_sheet_chart());  // the session stays, for a deletion undone
    // Back, seen on a change of the selection, then gone again.
    chart = add_chart(slide1, "c1");
    switch_data_sheet_to_selection(app_obj.get(), chart_ref(), false);
    switch_data_sheet_to_selection(app_obj.get(), std::nullopt, true);
    app->delete_shape(chart);
    switch_data_sheet_to_selection(app_obj.get(), chart_ref("other"), true);
    switch_data_sheet_to_selection(app_obj.get(), std::nullopt, false);
    // The close behind them shows every line before it has been read.
    EXPECT_TRUE(close_data_sheet());
    EXPECT_TRUE(eventually([&] { return received().find(R"("type":"close")") != std::string::npos; }));
    EXPECT_EQ(told(), 2u) << received();
}

// A chart that goes with the selection as it was (a slide deleted while
// slides stay selected, an undo, its presentation closed) is told at the
// host event's tick, or at once after an operation of the automation.
TEST_F(SheetLink, AChartThatGoesWithTheSelectionUnchangedIsToldAtTheHostsEvent) {
    const std::filesystem::path received_log = program_log();
    const auto told = [&] {
        std::ifstream in(received_log);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        std::size_t n = 0;
        for (auto at = all.find("the chart was deleted or its presentation closed"); at != std::string::npos;
             at = all.find("the chart was deleted or its presentation closed", at + 1))
            ++n;
        return n;
    };
    const auto closed_after_told = [&](std::size_t n) {
        // The close behind the checks shows every line before it was read.
        EXPECT_TRUE(close_data_sheet());
        EXPECT_TRUE(link_reaches([](SheetLinkState& l) { return l.closed_by_sheet; }));
        EXPECT_EQ(told(), n);
    };

    // Gone with nothing selected before and after: the tick alone does
    // not look, the host's event makes it look, once.
    auto chart = add_chart(slide1, "c1");
    ASSERT_TRUE(open_or_switch_data_sheet(app_obj.get(), chart_ref(), false));
    switch_data_sheet_to_selection(app_obj.get(), std::nullopt, false);
    app->delete_shape(chart);
    switch_data_sheet_to_selection(app_obj.get(), std::nullopt, false);
    note_host_change();
    switch_data_sheet_to_selection(app_obj.get(), std::nullopt, false);
    note_host_change();
    switch_data_sheet_to_selection(app_obj.get(), std::nullopt, false);
    closed_after_told(1);

    // The same check after an operation of the automation, at once.
    chart = add_chart(slide1, "c1");
    ASSERT_TRUE(open_or_switch_data_sheet(app_obj.get(), chart_ref(), false));
    tell_data_sheet_if_chart_gone(app_obj.get());
    app->delete_shape(chart);
    tell_data_sheet_if_chart_gone(app_obj.get());
    tell_data_sheet_if_chart_gone(app_obj.get());
    closed_after_told(2);

    // Its presentation closed: no window's selection to read is a change
    // of its own, and the chart is in no open presentation.
    add_chart(slide1, "c1");
    ASSERT_TRUE(open_or_switch_data_sheet(app_obj.get(), chart_ref(), false));
    switch_data_sheet_to_selection(app_obj.get(), std::nullopt, false);
    app->close_presentation(pres);
    switch_data_sheet_to_selection(app_obj.get(), std::nullopt, false);
    ASSERT_TRUE(current_data_sheet_chart());  // the data sheet stays, with what it holds
    closed_after_told(3);
}

TEST_F(SheetLink, ASourceRequestForAChartNotLinkedToExcelIsAnsweredWithWhy) {
    add_chart(slide1, "c1");
    plan(R"({"open_source":true})");
    const std::filesystem::path received_log = program_log();
    ASSERT_TRUE(open_or_switch_data_sheet(app_obj.get(), chart_ref(), false));
    ASSERT_TRUE(link_reaches([](SheetLinkState& l) { return l.pending_open_source.has_value(); }));
    apply_data_sheet_change(app_obj.get());
    std::string received;
    EXPECT_TRUE(eventually([&] {
        std::ifstream in(received_log);
        std::ostringstream text;
        text << in.rdbuf();
        received = text.str();
        return received.find("\"type\":\"failed\"") != std::string::npos;
    }));
    EXPECT_NE(received.find(R"("seq":0,"type":"failed")"), std::string::npos) << received;
    EXPECT_NE(received.find("This chart is not linked to Excel."), std::string::npos) << received;
    (void)pw::take_message_boxes();
}

TEST_F(SheetLink, AnEditAnnouncedWhileTheLastOneWaitsIsWrittenAfterIt) {
    add_chart(slide1, "c1", "1", R"({"chartType":"stackedBar","id":"c1","seriesData":[["","A"],["S",1]]})");
    ASSERT_TRUE(open_or_switch_data_sheet(app_obj.get(), chart_ref(), false));
    auto l = link();
    auto edit = [&](std::int64_t seq, int value) {
        std::lock_guard lock(l->lock.mutex);
        l->pending_change = PendingChange{chart_ref(), Json::parse(R"([["","A"],["S",)" + std::to_string(value) + "]]"),
                                          nullptr, seq, std::nullopt, 0};
    };
    // The chart's text is being edited: the write waits and pumps, and the
    // next edit is announced (and its message handled) meanwhile.
    bool editing = true;
    TextEditWatch& watch = text_edit_watch_tls();
    const TextEditWatch kept = watch;
    watch.text_edit_open = [&](std::string_view) { return editing; };
    watch.pump_messages_once = [&] {
        editing = false;
        edit(9, 9);
        apply_data_sheet_change(app_obj.get());
        return true;
    };
    edit(8, 8);
    apply_data_sheet_change(app_obj.get());
    watch = kept;
    EXPECT_EQ(data_sheet_last_write()["seq"], 9);
    auto record = read_native_chart_record(app_obj.get(), chart_ref());
    EXPECT_EQ((*record)["document"]["seriesData"], Json::parse(R"([["","A"],["S",9]])"));
}

TEST_F(SheetLink, APoisonedSessionLockRefusesEverything) {
    poison_for_tests(data_sheet_slot().lock);
    EXPECT_EQ(data_sheet_state_json(), (Json{{"exists", false}, {"poisoned", true}}));
    EXPECT_FALSE(close_data_sheet());
    EXPECT_FALSE(current_data_sheet_chart());
    add_chart(slide1, "c1");
    EXPECT_EQ(open_or_switch_data_sheet(app_obj.get(), chart_ref(), false).error().code, "busy");
    data_sheet_slot().lock.poisoned = false;
}

}  // namespace
}  // namespace kg::addin::sheet
