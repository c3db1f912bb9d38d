// Converting a think-cell chart in the simulated PowerPoint: the fixture
// decks of tc/tests/data opened, a shape of the chart selected, the
// command run through the object model.
#include "src-pptx-com-addin/src/convert/convert_tc.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "base/test_files.h"
#include "sim/ppt/model.h"
#include "platform/window/message_loop.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/convert/original_watch.h"
#include "src-pptx-com-addin/src/convert/tc_detect.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/host/tests/log_fixture.h"
#include "src-pptx-com-addin/tc/deck_package.h"

namespace kg::addin {
namespace {

class ConvertTc : public testing::LogHome {
protected:
    void SetUp() override {
        LogHome::SetUp();
        platform::window::set_message_clock(&clock_);
        reset_tc_detection_for_tests();
        reset_guard_areas_for_tests();
        app = sim::ppt::SimApp::create(clock_);
        app_obj = app->application();
    }
    void TearDown() override {
        platform::window::kill_thread_timers();
        check_original_watch();  // drops a watch left pending
        app_obj = nullptr;
        app.reset();
        reset_guard_areas_for_tests();
        platform::window::set_message_clock(nullptr);
        LogHome::TearDown();
    }
    // Opens a fixture deck and selects the shapes of slide 1 with these
    // think-cell names.
    void open_and_select(const std::string& deck, const std::vector<std::string>& names) {
        const std::string path = std::string(KG_TEST_DATA_DIR) + "/../../../tc/tests/data/" + deck;
        auto presentations = dispatch_get_object(app_obj.get(), "Presentations");
        ASSERT_TRUE(presentations);
        platform::com::Variant file(platform::com::make_bstr(path));
        ASSERT_TRUE(dispatch_call_object(presentations->get(), "Open", {*file}));
        auto& pres = *app->presentations.back();
        std::vector<sim::ppt::ShapePtr> chosen;
        for (const auto& s : pres.slides[0]->shapes)
            for (const auto& n : names)
                if (s->tags.get("THINKCELLSHAPEDONOTDELETE") == n) chosen.push_back(s);
        app->user_select(pres, chosen);
    }
    std::size_t tagged_shapes() const {
        std::size_t n = 0;
        for (const auto& s : app->presentations.back()->slides[0]->shapes)
            n += !s->tags.get("THINKCELLSHAPEDONOTDELETE").empty();
        return n;
    }
    sim::ppt::Slide& slide() { return *app->presentations.back()->slides[0]; }
    // The think-cell add-in puts shapes of these names back on the slide.
    void restore_shapes(const std::vector<std::string>& names) {
        for (const auto& n : names) {
            auto s = app->add_shape(slide(), sim::ppt::msoAutoShape, 10, 10, 20, 20);
            s->tags.add("THINKCELLSHAPEDONOTDELETE", n);
        }
    }
    // Moves the clock to `ms` after the start and runs the timers due.
    void run_until(double ms) {
        clock_.advance_ms(ms - clock_.now_ms());
        platform::window::run_due_timers();
    }
    std::vector<std::string> lines_with(std::string_view text) const {
        std::vector<std::string> out;
        for (const auto& l : log_lines())
            if (l.find(text) != std::string::npos) out.push_back(l);
        return out;
    }
    std::shared_ptr<sim::ppt::SimApp> app;
    platform::com::ComPtr<platform::com::IDispatch> app_obj;
};

TEST_F(ConvertTc, ReplacesTheSelectedChartByANativeChartInItsPlace) {
    open_and_select("tc_pie.pptx", {"tc_pie_label_south"});
    EXPECT_EQ(tagged_shapes(), 5u);  // the data object and four shapes of the chart
    auto outcome = convert_tc_chart(app_obj.get());
    ASSERT_TRUE(outcome) << outcome.error().message;
    EXPECT_EQ(outcome->chart_type, "pie");
    EXPECT_EQ(outcome->deleted, 4u);
    EXPECT_EQ(outcome->version, 5u);
    EXPECT_EQ(tagged_shapes(), 1u);  // only the data object is left
    const Json reply = tc_convert_reply_json(outcome, 12);
    EXPECT_EQ(reply["chart_ref"], outcome->record.chart_ref);
    EXPECT_EQ(reply["kept"], false);
    EXPECT_TRUE(reply["error"].is_null());
    EXPECT_EQ(reply["notes"], Json::array());
}

TEST_F(ConvertTc, RefusesWithTheCodeOfWhatStoodInTheWay) {
    open_and_select("tc_pie.pptx", {});
    auto none = convert_tc_chart(app_obj.get());
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(), op_error_new("not_tc", "select a chart from another add-in, or one of its labels"));
    const Json reply = tc_convert_reply_json(none, 3);
    EXPECT_EQ(reply["code"], "not_tc");
    EXPECT_TRUE(reply["chart_ref"].is_null());

    open_and_select("tc_damaged.pptx", {"tc_any_frame"});
    auto damaged = convert_tc_chart(app_obj.get());
    ASSERT_FALSE(damaged);
    EXPECT_EQ(damaged.error().code, "damaged_slide_data");
    EXPECT_EQ(tagged_shapes(), 2u);  // nothing changed
}

// The saved copy is read within the deck reader's bound: a larger one is
// refused on its size (a sparse file, so no bytes are written or read), a
// FIFO in its place without waiting for a writer.
TEST(ConvertTcCopy, ReadsTheSavedCopyWithinTheDecksBound) {
    const kg::test_files::TempFolder dir("kg-tc-copy");
    kg::test_files::write_text(dir / "copy.pptx", "PK");
    auto small = read_saved_deck_copy((dir / "copy.pptx").string());
    ASSERT_TRUE(small);
    EXPECT_EQ(*small, "PK");
    std::filesystem::resize_file(dir / "copy.pptx", tc::max_deck_bytes() + 1);
    ASSERT_EQ(::mkfifo((dir / "fifo.pptx").c_str(), 0600), 0);
    const struct {
        const char* file;
        const char* code;
    } refused[] = {{"copy.pptx", "unreadable_deck"}, {"fifo.pptx", "save_copy"}, {"missing.pptx", "save_copy"}};
    for (const auto& r : refused) {
        auto got = read_saved_deck_copy((dir / r.file).string());
        ASSERT_FALSE(got) << r.file;
        EXPECT_EQ(got.error().code, r.code) << r.file;
    }
}

TEST(ConvertTcCanvas, FitsTheDrawingToTheFrame) {
    const struct {
        Json document;
        double dw, dh, fw, fh;
        Json canvas;
    } cases[] = {
        {Json::object(), 800, 450, 300, 200, Json{{"width", 300.0}, {"height", 200.0}}},
        {Json::object(), 800, 450, 10, 200, Json{{"width", 40.0}, {"height", 200.0}}},
        // The drawing came out larger than its canvas: the canvas shrinks so
        // that the drawing fills the frame; other keys of `canvas` are dropped.
        {Json{{"canvas", {{"width", 600}, {"height", 300}, {"dpi", 96}}}}, 650, 320, 325, 160,
         Json{{"width", 300.0}, {"height", 150.0}}},
        {Json{{"canvas", {{"width", "wide"}, {"height", 450.0}}}}, 800, 450, 123.456, 100,
         Json{{"width", 123.46}, {"height", 100.0}}},
    };
    for (const auto& c : cases) {
        Json doc = c.document;
        ASSERT_TRUE(fit_canvas_to_frame(doc, c.dw, c.dh, c.fw, c.fh));
        EXPECT_EQ(doc["canvas"], c.canvas) << c.document.dump();
    }
    Json doc = Json::object();
    auto zero = fit_canvas_to_frame(doc, 0, 450, 300, 200);
    ASSERT_FALSE(zero);
    EXPECT_EQ(zero.error().code, "unsupported_chart");
}

TEST(ConvertTcSuggestion, ReadsTheSwitchAndKeepsTheFilesOtherKeys) {
    const struct {
        std::optional<std::string> text;
        bool on, older;
    } cases[] = {
        {std::nullopt, true, false},
        {"not json", true, false},
        {R"({"suggest_tc_convert": false, "suggest_thinkcell_convert": true})", false, false},
        {R"({"suggest_tc_convert": "no", "suggest_thinkcell_convert": false})", false, true},
        {R"({"backend": "acceptance"})", true, false},
    };
    for (const auto& c : cases) {
        const SuggestSwitch s = suggest_switch_in(c.text);
        EXPECT_EQ(s.on, c.on) << c.text.value_or("(no file)");
        EXPECT_EQ(s.from_older_key, c.older) << c.text.value_or("(no file)");
    }
    EXPECT_EQ(settings_with_suggest(R"({"backend": "acceptance", "suggest_tc_convert": true})", false),
              "{\n  \"backend\": \"acceptance\",\n  \"suggest_tc_convert\": false\n}\n");
    EXPECT_EQ(settings_with_suggest("[1]", true), "{\n  \"suggest_tc_convert\": true\n}\n");
}

TEST_F(ConvertTc, TheOlderSwitchIsTakenOverUnderTheNewKey) {
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "pptx-com-addin.json") << R"({"toolbar_layout": "top", "suggest_thinkcell_convert": false})";
    EXPECT_FALSE(suggest_convert_enabled());
    std::ifstream in(dir_ / "pptx-com-addin.json");
    std::stringstream text;
    text << in.rdbuf();
    const Json saved = Json::parse(text.str());
    EXPECT_EQ(saved["suggest_tc_convert"], false);
    EXPECT_EQ(saved["toolbar_layout"], "top");
}

// The settings file is read within the bounds every reader of it keeps: a
// file over 1 MiB is no settings file, here as for the toolbar and the
// backend (the switch keeps its default).
TEST_F(ConvertTc, ASettingsFileOverItsBoundIsNotRead) {
    std::filesystem::create_directories(dir_);
    const std::string head = R"({"suggest_tc_convert": false, "pad": ")";
    std::ofstream(dir_ / "pptx-com-addin.json") << head << std::string(kMaxAddinSettingsBytes - head.size() - 2, 'x') << "\"}";
    EXPECT_FALSE(suggest_convert_enabled());
    reset_tc_detection_for_tests();
    std::ofstream(dir_ / "pptx-com-addin.json", std::ios::app) << " ";
    EXPECT_TRUE(suggest_convert_enabled());
}

TEST_F(ConvertTc, ASettingThatCannotBeSavedLeavesTheSettingsFileWhole) {
    std::filesystem::create_directories(dir_);
    const std::string before = R"({"toolbar_layout": "top", "suggest_tc_convert": true})";
    std::ofstream(dir_ / "pptx-com-addin.json") << before;
    // The file size limit makes a write past 8 bytes fail (EFBIG) as a full
    // disk does: the save fails, and the file keeps every setting it held.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old_limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    rlimit small = old_limit;
    small.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    set_suggest_convert_setting(false);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old_limit), 0);
    std::signal(SIGXFSZ, old_handler);
    std::ifstream in(dir_ / "pptx-com-addin.json");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), before);
}

TEST_F(ConvertTc, FindsTheChartAroundTheSelectedShapeOrUnderThePress) {
    // Frame 200,80 360x360; north label 420,150 90x30 inside it.
    open_and_select("tc_pie.pptx", {"tc_pie_label_north"});
    EXPECT_TRUE(tc_target_present(app_obj.get()));
    auto found = find_tc_shapes_on_slide(app_obj.get());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->frame, (TcBox{200, 80, 360, 360}));
    EXPECT_GT(found->slide_width, 0);
    EXPECT_FALSE(found->from_text_selection);

    // think-cell's own data object is never a target.
    open_and_select("tc_pie.pptx", {"thinkcellActiveDocDoNotDelete"});
    EXPECT_FALSE(tc_target_present(app_obj.get()));
    EXPECT_FALSE(find_tc_shapes_on_slide(app_obj.get()));

    // Nothing selected: the topmost think-cell shape under the last press,
    // while the slide in view is the one it was made on.
    open_and_select("tc_pie.pptx", {});
    EXPECT_FALSE(tc_target_under_press(app_obj.get()));
    note_slide_press(430, 160);
    auto under = tc_target_under_press(app_obj.get());
    ASSERT_TRUE(under);
    EXPECT_EQ(under->shape_name, "tc_pie_label_north");
    EXPECT_EQ(under->left, 420);
    note_slide_press(190, 70);  // beside the chart
    EXPECT_FALSE(tc_target_under_press(app_obj.get()));
}

TEST_F(ConvertTc, TheCommandUnderTheWaitCursorConvertsTheFirstTarget) {
    open_and_select("tc_pie.pptx", {"tc_pie_label_south", "tc_pie_legend"});
    ASSERT_EQ(tc_targets_in_selection(app_obj.get()).size(), 2u);
    const Json reply = convert_with_wait_cursor(app_obj.get());
    EXPECT_TRUE(reply["error"].is_null()) << reply.dump();
    EXPECT_EQ(reply["chart_type"], "pie");
    EXPECT_EQ(reply["deleted"], 4);
    EXPECT_EQ(tagged_shapes(), 1u);
    EXPECT_EQ(platform::window::GetCursor(), platform::window::IDC_ARROW);
}

TEST_F(ConvertTc, TheWaitCursorGoesBackWhenTheConversionFails) {
    namespace pw = platform::window;
    // Refused (nothing to convert), then a fault the ribbon's guard catches
    // in the middle of the work: the arrow is back each time.
    open_and_select("tc_pie.pptx", {});
    EXPECT_FALSE(convert_with_wait_cursor(app_obj.get())["error"].is_null());
    EXPECT_EQ(pw::GetCursor(), pw::IDC_ARROW);
    open_and_select("tc_pie.pptx", {"tc_pie_frame"});
    sim::ppt::FaultRule broken;
    broken.when = [](const platform::com::Args&) -> bool { throw std::runtime_error("the deck went away"); };
    app->faults.push_back(broken);
    const std::optional<Json> reply =
        run_guarded(GuardArea::ribbon, "OnConvertTc", [&] { return convert_with_wait_cursor(app_obj.get()); });
    app->faults.clear();
    EXPECT_FALSE(reply);
    EXPECT_EQ(lines_with("caught a panic").size(), 1u);
    EXPECT_EQ(pw::GetCursor(), pw::IDC_ARROW);
}

TEST_F(ConvertTc, TheWatchDeletesShapesThatComeBackAndNotesWhoRestoredThem) {
    const std::vector<std::string> chart = {"tc_pie_frame", "tc_pie_label_north", "tc_pie_label_south", "tc_pie_legend"};
    app->com_addins.push_back({"ThinkCell.Addin", nullptr});
    app->com_addin_connected.push_back(true);
    open_and_select("tc_pie.pptx", {"tc_pie_frame"});
    auto outcome = convert_tc_chart(app_obj.get());
    ASSERT_TRUE(outcome) << outcome.error().message;
    const std::string ref = outcome->record.chart_ref;
    EXPECT_TRUE(original_watch_pending_for_tests());
    run_until(600);
    EXPECT_TRUE(lines_with("came back").empty());
    restore_shapes({chart[1], chart[2], chart[3]});
    run_until(1500);
    EXPECT_EQ(lines_with("came back"),
              std::vector<std::string>{"INFO 3 shapes of the original came back after 1500 ms; deleted again"});
    EXPECT_EQ(tagged_shapes(), 1u);
    run_until(3000);
    EXPECT_FALSE(original_watch_pending_for_tests());
    EXPECT_EQ(original_note_for_chart(ref), std::string(kOriginalNoteText));
    EXPECT_FALSE(original_note_for_chart("pptcom:other"));
    run_until(3000 + kOriginalNoteMs);
    EXPECT_FALSE(original_note_for_chart(ref));
}

TEST_F(ConvertTc, TheWatchEndsWithoutANoteWhenNoOtherAddinRestoredOrTheUserUndid) {
    // "thinkcel" is too short to be the other add-in.
    app->com_addins.push_back({"thinkcel", nullptr});
    app->com_addin_connected.push_back(true);
    open_and_select("tc_pie.pptx", {"tc_pie_frame"});
    auto outcome = convert_tc_chart(app_obj.get());
    ASSERT_TRUE(outcome);
    restore_shapes({"tc_pie_legend"});
    for (double t : {600, 1500, 3000}) run_until(t);
    EXPECT_EQ(lines_with("came back"),
              (std::vector<std::string>{"INFO 1 shapes of the original came back after 600 ms; deleted again",
                                        "INFO the original came back with no other add-in active"}));
    EXPECT_FALSE(original_note_for_chart(outcome->record.chart_ref));

    // Undone: the new chart is gone at the first look; nothing is deleted.
    open_and_select("tc_pie.pptx", {"tc_pie_frame"});
    ASSERT_TRUE(convert_tc_chart(app_obj.get()));
    auto& shapes = slide().shapes;
    std::erase_if(shapes, [](const sim::ppt::ShapePtr& s) { return !s->tags.get("KGNATIVEID").empty(); });
    restore_shapes({"tc_pie_legend"});
    run_until(clock_.now_ms() + 600);
    EXPECT_EQ(lines_with("undone"), std::vector<std::string>{"INFO the conversion was undone; the original stays"});
    EXPECT_EQ(tagged_shapes(), 2u);
    EXPECT_FALSE(original_watch_pending_for_tests());
}

TEST_F(ConvertTc, AFailingLookSwitchesOnlyTheWatchOffAndTheRibbonGoesOn) {
    open_and_select("tc_pie.pptx", {"tc_pie_frame"});
    ASSERT_TRUE(convert_tc_chart(app_obj.get()));
    // The look's walk over the slide's shapes fails outright.
    sim::ppt::FaultRule broken;
    broken.member = "Item";
    broken.object = "Shapes";
    broken.when = [](const platform::com::Args&) -> bool { throw std::runtime_error("shapes went away"); };
    app->faults.push_back(broken);
    run_until(600);
    EXPECT_EQ(lines_with("caught a panic"),
              std::vector<std::string>{"ERROR original chart look: caught a panic (shapes went away); original chart "
                                       "look is off for this session"});
    EXPECT_TRUE(guard_entry_off(kOriginalWatchEntry));
    EXPECT_FALSE(guard_area_off(GuardArea::ribbon));
    EXPECT_FALSE(original_watch_pending_for_tests());
    app->faults.clear();

    // The ribbon's Convert still runs and starts a new watch, whose looks no
    // longer run: shapes that come back stay, the watch stays unused.
    open_and_select("tc_pie.pptx", {"tc_pie_frame"});
    std::optional<Json> reply =
        run_guarded(GuardArea::ribbon, "OnConvertTc", [&] { return convert_with_wait_cursor(app_obj.get()); });
    ASSERT_TRUE(reply);
    EXPECT_TRUE((*reply)["error"].is_null()) << reply->dump();
    EXPECT_TRUE(original_watch_pending_for_tests());
    restore_shapes({"tc_pie_legend"});
    for (double t : {600, 1500, 3000}) run_until(clock_.now_ms() + t);
    EXPECT_TRUE(lines_with("came back").empty());
    EXPECT_EQ(tagged_shapes(), 2u);
    EXPECT_TRUE(original_watch_pending_for_tests());
    EXPECT_EQ(lines_with("caught a panic").size(), 1u);
}

}  // namespace
}  // namespace kg::addin
