// The slide view's document (the base of GetOverlayState), the chart map's
// refresh of kept entries, and the selected chart's cells.
#include <gtest/gtest.h>

#include "sim/ppt/app_windows.h"
#include "platform/window/message_loop.h"

#include "src-pptx-com-addin/src/native/refit.h"
#include "src-pptx-com-addin/src/native/selected_chart_cells.h"
#include "src-pptx-com-addin/src/overlay/chart_map.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/overlay/slide_view_state.h"
#include "src-pptx-com-addin/src/tests/native_fixture.h"
#include "src-pptx-com-addin/host/tests/session_fixture.h"

namespace kg::addin::testing {
namespace {

// Runs the add-in's native code against a simulated PowerPoint and checks three layers: the JSON
// document built from the slide view, the refresh of kept chart map entries, and the cells that
// remember the selected chart. The first two fixtures build on NativeDeck, so a test changes the
// simulated app or its selection, calls the function and reads the result. The cell tests need no
// deck, just a fresh thread session. Fault rules pushed to app->faults stay in force until
// cleared, so the order of pushes and clears decides what a later call sees.
struct SlideViewState : NativeDeck {
    void SetUp() override {
        NativeDeck::SetUp();
        // The follower's state is not part of the deck, so it is reset on both sides of a test;
        // otherwise a selection noted by one test could reach the next.
        reset_selection_follower();
        // The window part of the document is read from these windows. An app without them gives
        // null there, as the test without a document window shows.
        sim::ppt::open_app_windows(*app);
    }
    void TearDown() override {
        reset_selection_follower();
        NativeDeck::TearDown();
    }
    // The key is dereferenced unchecked, so the group must be a shape that has a chart key, such
    // as one made by add_chart.
    ChartKey key_of(const sim::ppt::ShapePtr& group) { return *shape_chart_key(app->object_of(group).get()); }
    // Builds a rule under which the call still succeeds but hands back the given 32-bit integer,
    // unlike a rule with no action set, which the tests use to make a call fail.
    sim::ppt::FaultRule wrong(const char* member, const char* object, std::int32_t value) {
        sim::ppt::FaultRule f;
        f.member = member;
        f.object = object;
        f.action = sim::ppt::FaultAction::wrong_result;
        f.result = platform::com::Variant(platform::com::make_i4(value));
        return f;
    }
};

TEST_F(SlideViewState, TheWindowThePaneAndTheSlideInPixels) {
    const Json doc = refresh_slide_view_state(app_obj.get());
    EXPECT_EQ(doc["schema"], "kg.overlay-state");
    EXPECT_EQ(doc["version"], 1);
    EXPECT_TRUE(doc["pid"].is_number_integer());
    const Json& w = doc["window"];
    EXPECT_EQ(w["frame"], (Json{{"left", 0}, {"top", 0}, {"right", 1400}, {"bottom", 900}}));
    EXPECT_EQ(w["foreground"], true);
    EXPECT_EQ(w["dpi"], 96);
    EXPECT_EQ(w["view_type"], 9);
    EXPECT_EQ(w["zoom"], 75);
    EXPECT_EQ(w["slide_index"], 1);
    EXPECT_EQ(w["slide_id"], slide1->slide_id);
    EXPECT_EQ(w["split_horizontal"], 18);
    EXPECT_EQ(w["split_vertical"], 80);
    EXPECT_EQ(w["slide_pane_source"], "paneClassDC");
    // The slide pane, not the thumbnails pane of the same class.
    EXPECT_EQ(doc["slide_pane"], (Json{{"left", 200}, {"top", 150}, {"right", 1400}, {"bottom", 850}}));
    EXPECT_EQ(doc["slide"]["size_pt"], (Json{{"width", 960}, {"height", 540}}));
    // At 96 dpi and 75 percent zoom a point is 96 / 72 * 0.75 = 1 pixel, so the slide is 960 by
    // 540 pixels. It lies centred in the pane: (1200 - 960) / 2 = 120 puts its left at 200 + 120 =
    // 320, and (700 - 540) / 2 = 80 its top at 150 + 80 = 230.
    EXPECT_EQ(doc["slide"]["px"], (Json{{"left", 320}, {"top", 230}, {"right", 1280}, {"bottom", 770}}));
    EXPECT_EQ(doc["slide"]["points_to_pixels"], (Json{{"origin_x", 320}, {"origin_y", 230}, {"scale_x", 1}, {"scale_y", 1}}));
    EXPECT_EQ(doc["selection"], (Json{{"type", "slides"}, {"shape_count", 0}}));
    // An empty list means the selection was read and holds no chart. When the selection could not
    // be read the key is absent instead.
    EXPECT_EQ(doc["korvagraph_charts"], Json::array());
    EXPECT_TRUE(doc["selected_chart_ref"].is_null());
    EXPECT_TRUE(doc["chart"].is_null());
    EXPECT_EQ(doc["handles"], Json::array());
    EXPECT_TRUE(doc["toolbar"].is_null());
    // Another program in front.
    platform::window::SetForegroundWindow(0);
    EXPECT_EQ(refresh_slide_view_state(app_obj.get())["window"]["foreground"], false);
}

TEST_F(SlideViewState, WithoutADocumentWindowOnlyTheStartingValues) {
    // A second app, created without open_app_windows, stands in for PowerPoint running with no
    // presentation window.
    auto empty = sim::ppt::SimApp::create(clock_);
    const Json doc = refresh_slide_view_state(empty->application().get());
    for (const char* key : {"window", "slide_pane", "slide", "chart", "selected_chart_ref", "toolbar"})
        EXPECT_TRUE(doc[key].is_null()) << key;
    EXPECT_EQ(doc["selection"], (Json{{"type", "none"}, {"shape_count", 0}}));
    // Absent rather than null or empty, because the document ends before the selected charts are
    // looked up.
    EXPECT_FALSE(doc.contains("korvagraph_charts"));
    // Even a null application gives a document with its schema, so a reader can check the schema
    // first in every case tested here.
    EXPECT_EQ(refresh_slide_view_state(nullptr)["schema"], "kg.overlay-state");
}

// Without a forced type the simulation derives it from the selected shapes. The count is given for
// shapes and text; for the other types it is 0 even when two shapes are selected, as the forced 7
// and -4 show.
TEST_F(SlideViewState, SelectionTypesAndCounts) {
    auto a = app->add_shape(*slide1, sim::ppt::msoAutoShape, 0, 0, 10, 10);
    auto b = app->add_shape(*slide1, sim::ppt::msoAutoShape, 20, 0, 10, 10);
    struct Case {
        std::optional<std::int32_t> type;  // a forced Selection.Type
        std::size_t selected;
        const char* name;
        std::int64_t count;
    } cases[] = {
        {std::nullopt, 2, "shapes", 2},
        {3, 1, "text", 1},  // a text selection inside a shape
        {std::nullopt, 0, "slides", 0},
        {0, 0, "none", 0},
        {7, 2, "unknown", 0},
        {-4, 2, "none", 0},
    };
    for (const Case& c : cases) {
        // The forced type of the previous case would otherwise still apply to this one.
        app->faults.clear();
        std::vector<sim::ppt::ShapePtr> shapes{a, b};
        // Trims from the back: 2 keeps both shapes, 1 keeps just the first, 0 leaves nothing
        // selected.
        shapes.resize(c.selected);
        pres->selection = shapes;
        if (c.type) app->faults.push_back(wrong("Type", "Selection", *c.type));
        EXPECT_EQ(refresh_slide_view_state(app_obj.get())["selection"], (Json{{"type", c.name}, {"shape_count", c.count}}))
            << c.name;
    }
    // An unreadable selection ends the document before the selected charts.
    app->faults.clear();
    sim::ppt::FaultRule fail;
    fail.member = "Selection";
    app->faults.push_back(fail);
    const Json doc = refresh_slide_view_state(app_obj.get());
    EXPECT_FALSE(doc.contains("korvagraph_charts"));
    // The slide is filled in before the selection is read, so a failed selection does not lose it.
    EXPECT_FALSE(doc["slide"].is_null());
}

TEST_F(SlideViewState, TheOneSelectedChartWithItsBounds) {
    auto chart = add_chart(slide1, "one");
    select_chart(key_of(chart));
    Json doc = refresh_slide_view_state(app_obj.get());
    EXPECT_EQ(doc["selected_chart_ref"], "pptcom:one");
    EXPECT_EQ(doc["korvagraph_charts"], (Json::array({{{"slide_id", slide1->slide_id}, {"shape_id", chart->id}}})));
    // Pixels follow from the slide's origin at one pixel per point: left 320 + 100 = 420, top 230
    // + 50 = 280, right 420 + 400 = 820, bottom 280 + 300 = 580.
    EXPECT_EQ(doc["chart"], (Json{{"chart_ref", "pptcom:one"},
                                  {"slide_id", slide1->slide_id},
                                  {"shape_id", chart->id},
                                  {"name", "Korvagraph chart"},
                                  {"bounds_pt", {{"left", 100}, {"top", 50}, {"width", 400}, {"height", 300}}},
                                  {"bounds_px", {{"left", 420}, {"top", 280}, {"right", 820}, {"bottom", 580}}}}));
    // A chart whose Name cannot be read keeps its bounds.
    sim::ppt::FaultRule name;
    name.member = "Name";
    name.object = "Shape";
    app->faults.push_back(name);
    doc = refresh_slide_view_state(app_obj.get());
    EXPECT_TRUE(doc["chart"]["name"].is_null());
    EXPECT_EQ(doc["chart"]["bounds_pt"]["width"], 400);
    // The name rule must go before the next steps, which read shapes again.
    app->faults.clear();

    // Two selected charts: both listed, neither described.
    auto second = add_chart(slide1, "two");
    select_charts({key_of(chart), key_of(second)});
    doc = refresh_slide_view_state(app_obj.get());
    EXPECT_EQ(doc["korvagraph_charts"].size(), 2u);
    EXPECT_TRUE(doc["selected_chart_ref"].is_null());
    EXPECT_TRUE(doc["chart"].is_null());

    // A selected chart on a slide that is not shown.
    auto elsewhere = add_chart(slide2, "elsewhere");
    select_chart(key_of(elsewhere));
    doc = refresh_slide_view_state(app_obj.get());
    // The list follows the selection whatever slide its charts are on, while the reference and the
    // description also need the chart's slide to be the one shown.
    EXPECT_EQ(doc["korvagraph_charts"].size(), 1u);
    EXPECT_TRUE(doc["selected_chart_ref"].is_null());
    EXPECT_TRUE(doc["chart"].is_null());

    // A view without a single slide: no slide index or id, no chart.
    select_chart(key_of(chart));
    // Zero stands for a view that shows no single slide. The zoom is still reported, since it
    // belongs to the window and not to the slide.
    pres->view_slide = 0;
    doc = refresh_slide_view_state(app_obj.get());
    EXPECT_TRUE(doc["window"]["slide_index"].is_null());
    EXPECT_TRUE(doc["window"]["slide_id"].is_null());
    EXPECT_TRUE(doc["chart"].is_null());
    EXPECT_EQ(doc["window"]["zoom"], 75);
}

TEST_F(SlideViewState, TheGeometryWatchFollowsOnlyASingleChartTheOverlayHolds) {
    install_overlay_selection_watch();
    auto one = add_chart(slide1, "one");
    auto two = add_chart(slide1, "two");
    // The first check of the one selected chart notes its size and look.
    select_chart(key_of(one));
    // The check returns false here and with two charts alike, so the test tells the cases apart by
    // the cells each call leaves behind.
    EXPECT_FALSE(check_native_chart_geometry(app_obj.get()));
    EXPECT_EQ(cached_selected_chart_size(one->id), std::pair(400.0, 300.0));
    EXPECT_TRUE(copy_selected_chart_snapshot());
    // Two selected charts: the size cell is marked unknown, the snapshot
    // cell is left as it was.
    select_charts({key_of(one), key_of(two)});
    EXPECT_FALSE(check_native_chart_geometry(app_obj.get()));
    EXPECT_FALSE(cached_selected_chart_size(one->id));
    EXPECT_TRUE(copy_selected_chart_snapshot());
    // The add-in's own baseline with two charts knows neither.
    renew_geometry_baseline(app_obj.get());
    // Unlike the check, renewing the baseline empties the snapshot cell when there is no single
    // chart to describe.
    EXPECT_FALSE(copy_selected_chart_snapshot());
}

// The chart map's refresh of the entries kept from the previous scan.
struct ChartMapRefreshing : NativeDeck {
    sim::ppt::ShapePtr chart, plain;
    // Owns the Shapes collection for the whole test; the refresh calls are handed its raw pointer.
    platform::com::ComPtr<platform::com::IDispatch> shapes;
    void SetUp() override {
        NativeDeck::SetUp();
        chart = add_chart(slide1, "c");
        plain = app->add_shape(*slide1, sim::ppt::msoAutoShape, 700, 400, 50, 50);
        shapes = *dispatch_get_object(app->object_of(slide1).get(), "Shapes");
    }
    // Builds the entries as a previous scan would have left them, in the order the shapes were
    // added, because the refresh pairs entries with shapes by position and compares the ids. The
    // chart's rectangle must match what add_chart draws (100, 50, 400, 300), or each refresh would
    // see a move or resize the test did not make.
    std::vector<ChartMapEntry> entries() {
        ChartMapEntry c;
        c.shape_id = chart->id;
        c.key = ChartKey{pres->full_name(), slide1->slide_id, chart->id};
        c.chart_ref = "pptcom:c";
        c.rect = {100, 50, 400, 300};
        // Parts are in slide coordinates, not relative to the chart, so they have to shift when it
        // moves. This one matches no real item of the group, which lets a test tell kept parts
        // from parts read again.
        c.parts = {{120, 100, 40, 200}};
        ChartMapEntry p;
        p.shape_id = plain->id;
        p.rect = {700, 400, 50, 50};
        // A far entry is passed on unread until the map is stale.
        p.far = true;
        return {c, p};
    }
};

TEST_F(ChartMapRefreshing, AMovedChartsPartsMoveAlongWithoutReadingItsItems) {
    app->move_shape(*chart, 5, -3);
    // Drops the calls made by the set-up and the move, so the counts below belong to the refresh
    // alone.
    app->clear_calls();
    auto out = refresh_cached_chart_entries(entries(), {shapes.get(), 2, false});
    ASSERT_TRUE(out);
    EXPECT_EQ((*out)[0].rect, (RectPt{105, 47, 400, 300}));
    // The chart's shift of (5, -3) is applied to the part: 120 + 5 = 125 and 100 - 3 = 97, with
    // the size unchanged.
    EXPECT_EQ((*out)[0].parts, (std::vector<RectPt>{{125, 97, 40, 200}}));
    // One Item, one Id and four rectangle reads for the chart; the far
    // shape is passed on without a call while the map is not stale.
    EXPECT_EQ((*out)[1].rect, (RectPt{700, 400, 50, 50}));
    EXPECT_EQ(app->call_counts["Shapes.Item"], 1u);
    EXPECT_EQ(app->call_counts["Shape.Id"], 1u);
    EXPECT_EQ(app->call_counts["Shape.Left"], 1u);
    EXPECT_EQ(app->call_counts.count("Shape.GroupItems"), 0u);
}

TEST_F(ChartMapRefreshing, AResizedChartsPartsAreReadAgainFromItsItems) {
    // The smaller step sits just past the tolerance: as a float, 400.01 is about 400.01001, so the
    // width differs from 400 by slightly more than 0.01.
    for (const double grow : {0.01, 20.0}) {
        app->set_size(*chart, float(400 + grow), 300);
        app->clear_calls();
        // Fresh entries on each pass keep the old width at 400, so the second pass compares 420
        // with 400 and not with the first pass's result.
        auto out = refresh_cached_chart_entries(entries(), {shapes.get(), 2, false});
        ASSERT_TRUE(out) << grow;
        // This group has no legend outside its frame: no parts.
        EXPECT_GE(app->call_counts["Shape.GroupItems"], 1u) << grow;
        EXPECT_TRUE((*out)[0].parts.empty()) << grow;
        // The shape holds its width as a float, so the expected value takes the same rounding
        // before it is compared as a double.
        EXPECT_EQ((*out)[0].rect.width, double(float(400 + grow))) << grow;
    }
    app->set_size(*chart, 400.005f, 300);  // within 0.01: a move, parts kept
    auto out = refresh_cached_chart_entries(entries(), {shapes.get(), 2, false});
    ASSERT_TRUE(out);
    EXPECT_EQ((*out)[0].parts.size(), 1u);
}

TEST_F(ChartMapRefreshing, AStaleMapReadsEveryShapeAndItsLookAgain) {
    plain->visible = false;
    plain->rotation = 30;
    auto kept = refresh_cached_chart_entries(entries(), {shapes.get(), 2, false});
    ASSERT_TRUE(kept);
    // The shape is already hidden, but its far entry keeps the old look because nothing was read.
    EXPECT_FALSE((*kept)[1].hidden);
    auto stale = refresh_cached_chart_entries(entries(), {shapes.get(), 2, true});
    ASSERT_TRUE(stale);
    EXPECT_TRUE((*stale)[1].hidden);
    EXPECT_EQ((*stale)[1].rotation, 30);
}

TEST_F(ChartMapRefreshing, ARefreshFailsOnAnotherIdAFailedCallOrMisalignedEntries) {
    auto wrong_id = entries();
    // One mismatched id fails the whole refresh; no partial list comes back.
    wrong_id[0].shape_id += 100;
    EXPECT_FALSE(refresh_cached_chart_entries(wrong_id, {shapes.get(), 2, false}));
    // A far entry with a wrong id passes unread until the map is stale.
    auto far_wrong = entries();
    far_wrong[1].shape_id += 100;
    EXPECT_TRUE(refresh_cached_chart_entries(far_wrong, {shapes.get(), 2, false}));
    EXPECT_FALSE(refresh_cached_chart_entries(far_wrong, {shapes.get(), 2, true}));
    // More entries than shapes + 1: the offset is 0 and the first look-up fails.
    auto many = entries();
    many.insert(many.begin(), many.begin(), many.end());
    EXPECT_FALSE(refresh_cached_chart_entries(many, {shapes.get(), 2, false}));
    sim::ppt::FaultRule left;
    left.member = "Left";
    app->faults.push_back(left);
    // The near chart's rectangle is read even when the map is not stale, so a failing Left reaches
    // the refresh and fails it as a whole.
    EXPECT_FALSE(refresh_cached_chart_entries(entries(), {shapes.get(), 2, false}));
}

// The cells live in the thread session, so resetting it gives each test empty cells, which the
// first expectation of both tests relies on.
struct SelectedChartCellsTest : ::testing::Test {
    void SetUp() override { reset_thread_session(); }
    void TearDown() override { reset_thread_session(); }
};

TEST_F(SelectedChartCellsTest, TheSizeAnswersOnlyForItsGroupAndOnlyWhenValid) {
    // An empty cell must not answer for id 0 as if that were a remembered group.
    EXPECT_FALSE(cached_selected_chart_size(0));
    remember_selected_chart_size({true, 7, 400, 300});
    EXPECT_EQ(cached_selected_chart_size(7), std::pair(400.0, 300.0));
    EXPECT_FALSE(cached_selected_chart_size(8));
    // The flag wins over a matching id and size, so storing an invalid entry is how the size is
    // marked unknown.
    remember_selected_chart_size({false, 7, 400, 300});
    EXPECT_FALSE(cached_selected_chart_size(7));
}

TEST_F(SelectedChartCellsTest, TheScaleLinkKeyAndTheSnapshotAreReplacedWhole) {
    EXPECT_FALSE(last_scale_link_key());
    remember_scale_link_key(ScaleLinkKey{256, "link-1"});
    EXPECT_EQ(last_scale_link_key(), (ScaleLinkKey{256, "link-1"}));
    // Storing nullopt empties the cell; the previous key does not linger. The snapshot cell below
    // behaves the same way.
    remember_scale_link_key(std::nullopt);
    EXPECT_FALSE(last_scale_link_key());
    ChartSnapshot s;
    s.frame.group_id = 5;
    store_selected_chart_snapshot(s);
    EXPECT_EQ(copy_selected_chart_snapshot()->frame.group_id, 5);
    store_selected_chart_snapshot(std::nullopt);
    EXPECT_FALSE(copy_selected_chart_snapshot());
}

}  // namespace
}  // namespace kg::addin::testing
