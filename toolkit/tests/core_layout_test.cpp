// Ids, memory across frames, and the placement of items by layouts.
#include <gtest/gtest.h>

#include "toolkit/tests/core_test_support.h"

namespace kg::toolkit {
namespace {

// Checks three things that last or are computed across frames: ids built from parents and salts,
// values kept under those ids, and the rectangles layouts hand out. The window tests set an app
// callback, run it with frame(), and compare what it gathered in captured variables, because a Ui
// is laid out only while the callback runs. One run of the callback is one frame, so counts and
// stored values show how many frames passed. Several results settle only in the second frame,
// since the first has to measure what the next one uses.
TEST(CoreIds, IdsComeFromParentsAndSalts) {
    const Id root = Id::make("root");
    EXPECT_EQ(root.with("child"), Id::make("root").with("child"));
    EXPECT_NE(root.with("child"), root.with("child2"));
    // Salts are order-sensitive: the same two salts nested the other way round give another id.
    EXPECT_NE(root.with("a").with("b"), root.with("b").with("a"));
    EXPECT_NE(root.with(1), root.with(2));
    EXPECT_NE(root.with("x"), Id::make("other").with("x"));
    // An id made from an empty name still differs from a default-constructed Id.
    EXPECT_NE(Id::make(""), Id());
}

// A text's line breaks in several fonts are kept while frames ask for them,
// as layouts are, and found again by the same runs and width only.
TEST(CoreTextCache, WrappedRunsAreKeptWhileUsed) {
    TestWindow w;
    const FontRequest font{"Carlito", 14, 400, false};
    const FontRun runs[] = {{"some words ", font}, {"in two runs", FontRequest{"Carlito", 14, 700, false}}};
    std::shared_ptr<const std::vector<LineRange>> first, again, narrower;
    w.app = [&](Context& ctx) {
        // Set in the first frame only, while the other two are asked for anew in both. After two
        // frames the comparison with `again` therefore spans a frame boundary.
        if (!first) first = ctx.wrap_runs(runs, 60, 10);
        again = ctx.wrap_runs(runs, 60, 10);
        narrower = ctx.wrap_runs(runs, 30, 10);
    };
    w.frame();
    w.frame();
    ASSERT_TRUE(first && again && narrower);
    // Comparing shared pointers compares addresses, so a second breaking with equal contents would
    // fail here. Asking for width 30 in between must not push out the entry for width 60.
    EXPECT_EQ(first, again);  // one breaking, kept
    // The kept result must also equal what the uncached function gives for the same runs, compared
    // by content this time.
    EXPECT_EQ(*first, wrap_runs(*test_fonts(), runs, 60, 10));
    EXPECT_NE(*narrower, *first);
}

TEST(CoreIds, TypedMemoryKeepsOneEntryPerIdAndType) {
    IdTypeMap map;
    const Id id = Id::make("field");
    map.insert_temp<int>(id, 7);
    map.insert_temp<std::string>(id, "draft");
    EXPECT_EQ(map.get_temp<int>(id), 7);
    EXPECT_EQ(map.get_temp<std::string>(id), "draft");
    EXPECT_EQ(map.get_temp<double>(id), std::nullopt);
    EXPECT_EQ(map.get_temp<int>(id.with("other")), std::nullopt);
    // The entry exists, so the fallback 0 is ignored and the returned reference changes the stored
    // 7 to 8.
    map.get_temp_mut_or<int>(id, 0) += 1;
    EXPECT_EQ(map.get_temp<int>(id), 8);
    // Removal goes by type as well as id: the string under the same id has to survive it.
    map.remove<int>(id);
    EXPECT_EQ(map.get_temp<int>(id), std::nullopt);
    EXPECT_EQ(map.get_temp<std::string>(id), "draft");
}

TEST(CoreIds, WidgetIdsAndMemoryOutliveFrames) {
    TestWindow w;
    std::vector<Id> ids;
    w.app = [&](Context& ctx) {
        CentralPanel().show(ctx, [&](Ui& ui) {
            const Id counter = ui.make_persistent_id("counter");
            // The first frame inserts 0 and later frames get a reference to the same entry, so
            // three frames leave 3.
            int& n = ctx.data().get_temp_mut_or<int>(counter, 0);
            ++n;
            ids.push_back(ui.button("A").id);
            ids.push_back(ui.button("B").id);
        });
    };
    w.frame();
    w.frame();
    w.frame();
    // Two buttons in three frames give six ids, A at even and B at odd indices. The assertion
    // stops the test before the indexing below could run past the end.
    ASSERT_EQ(ids.size(), 6u);
    EXPECT_EQ(ids[0], ids[2]);
    EXPECT_EQ(ids[1], ids[5]);
    EXPECT_NE(ids[0], ids[1]);
    // Builds the counter's id again outside any frame. This works because a persistent id follows
    // from the Ui's id and the salt, not from the panel's rectangle, which is left empty here.
    const Id counter = Ui(w.ctx(), LayerId::background(), Id::make("central_panel"), {}).make_persistent_id("counter");
    EXPECT_EQ(w.ctx().data().get_temp<int>(counter), 3);
}

// Places items in a region of 100 x 60 at (10, 20) with 8 x 4 spacing.
std::vector<Rect> place(Layout layout, const std::vector<Size>& sizes, bool end_row_after_second = false) {
    TestWindow w;
    std::vector<Rect> rects;
    w.app = [&](Context& ctx) {
        Ui ui(ctx, LayerId::background(), Id::make("region"), {10, 20, 100, 60}, layout);
        ui.spacing().item_spacing = {8, 4};
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            rects.push_back(ui.allocate_space(sizes[i]));
            if (end_row_after_second && i == 1) ui.end_row();
        }
    };
    // A single frame, so each size yields exactly one rectangle.
    w.frame();
    return rects;
}

TEST(CoreLayout, ItemsFollowTheLayout) {
    // Three items need 3 * 30 + 2 * 8 = 106 along a region 100 wide. The third overruns a row,
    // which is what tells the wrapping cases from the others.
    const std::vector<Size> three{{30, 10}, {30, 10}, {30, 10}};
    struct Case {
        const char* name;
        Layout layout;
        std::vector<Rect> want;
    };
    // Left to right, x goes 10, 10 + 30 + 8 = 48, then 86, and the last item may end at 116, past
    // the region's edge at 110. Right to left starts at 110 - 30 = 80 and runs out to 4. Centring
    // in the height gives 20 + (60 - 10) / 2 = 45. With wrapping the third item opens a new row at
    // 20 + 18 + 4 = 42, as a row is at least 18 high even when its items are 10.
    const std::vector<Case> cases = {
        {"left to right, top", Layout::left_to_right(Align::Min), {{10, 20, 30, 10}, {48, 20, 30, 10}, {86, 20, 30, 10}}},
        {"left to right, centred in the height", Layout::left_to_right(Align::Center),
         {{10, 45, 30, 10}, {48, 45, 30, 10}, {86, 45, 30, 10}}},
        {"right to left", Layout::right_to_left(Align::Min), {{80, 20, 30, 10}, {42, 20, 30, 10}, {4, 20, 30, 10}}},
        {"top down", Layout::top_down(Align::Min), {{10, 20, 30, 10}, {10, 34, 30, 10}, {10, 48, 30, 10}}},
        {"top down, centred", Layout::top_down(Align::Center), {{45, 20, 30, 10}, {45, 34, 30, 10}, {45, 48, 30, 10}}},
        {"top down, right", Layout::top_down(Align::Max), {{80, 20, 30, 10}, {80, 34, 30, 10}, {80, 48, 30, 10}}},
        {"bottom up", Layout::bottom_up(Align::Min), {{10, 70, 30, 10}, {10, 56, 30, 10}, {10, 42, 30, 10}}},
        {"wrapping left to right", Layout::left_to_right(Align::Min).with_main_wrap(true),
         {{10, 20, 30, 10}, {48, 20, 30, 10}, {10, 42, 30, 10}}},
        {"wrapping right to left", Layout::right_to_left(Align::Min).with_main_wrap(true),
         {{80, 20, 30, 10}, {42, 20, 30, 10}, {80, 42, 30, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(place(c.layout, three), c.want);
    }
}

TEST(CoreLayout, WrappingRowsGrowWithTheirItems) {
    // A wrapping row in a horizontal scope starts one widget high (18) and
    // grows to its tallest item; the next row starts below it.
    TestWindow w;
    std::vector<Rect> rects;
    w.app = [&](Context& ctx) {
        Ui ui(ctx, LayerId::background(), Id::make("region"), {0, 0, 100, 200}, Layout::top_down(Align::Min));
        ui.spacing().item_spacing = {8, 4};
        ui.horizontal_wrapped([&](Ui& row) {
            // The third item would span 96 to 136 in a width of 100, so it wraps. The first is
            // centred in the starting height, (18 - 10) / 2 = 4, and stays there when the second
            // grows the row to 24. The next row starts at 24 + 4 = 28 and centres its item at 28 +
            // 4 = 32.
            for (Size s : {Size{40, 10}, Size{40, 24}, Size{40, 10}}) rects.push_back(row.allocate_space(s));
        });
    };
    w.frame();
    EXPECT_EQ(rects, (std::vector<Rect>{{0, 4, 40, 10}, {48, 0, 40, 24}, {0, 32, 40, 10}}));
}

TEST(CoreLayout, GridColumnsTakeTheWidestCellFromTheSecondFrame) {
    TestWindow w;
    std::vector<Rect> rects;
    w.app = [&](Context& ctx) {
        // Keeps only the latest frame's rectangles, so the check below sees the settled columns.
        rects.clear();
        Ui ui(ctx, LayerId::background(), Id::make("region"), {0, 0, 300, 200}, Layout::top_down(Align::Min));
        Grid("cells").spacing({4, 2}).show(ui, [&](Ui& grid) {
            rects.push_back(grid.allocate_space({20, 10}));
            rects.push_back(grid.allocate_space({30, 10}));
            grid.end_row();
            rects.push_back(grid.allocate_space({50, 14}));
            rects.push_back(grid.allocate_space({10, 10}));
            grid.end_row();
        });
    };
    const FullOutput first = w.frame();
    EXPECT_EQ(first.repaint_after, 0.0);  // widths changed: the grid asks for a second frame
    w.frame();
    // Column 1 starts after the widest cell of column 0 (50) and the spacing;
    // rows are 10 and 14 high.
    EXPECT_EQ(rects, (std::vector<Rect>{{0, 0, 20, 10}, {54, 0, 30, 10}, {0, 12, 50, 14}, {54, 14, 10, 10}}));
    EXPECT_EQ(w.frame().repaint_after, std::nullopt);  // settled
}

TEST(CoreLayout, AStripedGridPaintsEverySecondRowUnderItsCells) {
    TestWindow w;
    w.app = [&](Context& ctx) {
        Ui ui(ctx, LayerId::background(), Id::make("region"), {0, 0, 300, 200}, Layout::top_down(Align::Min));
        Grid("cells").spacing({4, 2}).striped(true).show(ui, [&](Ui& grid) {
            for (int row = 0; row < 4; ++row) {
                grid.allocate_space({20, 10});
                // The colour is a marker: its index in the shape list tells when the cell was
                // painted relative to the stripes.
                grid.painter().rect_filled({0, 0, 1, 1}, 0, Color::rgb(0x123456));  // a cell's own paint
                grid.allocate_space({30, 10});
                grid.end_row();
            }
        });
    };
    w.frame();
    // The second frame is examined because the columns have their measured widths by then.
    const FullOutput out = w.frame();
    const Color faint = w.ctx().visuals().faint_bg_color;
    std::vector<Rect> stripes;
    std::vector<std::size_t> stripe_at, cell_at;
    for (std::size_t i = 0; i < out.shapes.shapes.size(); ++i) {
        const auto* r = std::get_if<RectShape>(&out.shapes.shapes[i]);
        if (r && r->fill == faint) {
            stripes.push_back(r->rect);
            stripe_at.push_back(i);
        }
        if (r && r->fill == Color::rgb(0x123456)) cell_at.push_back(i);
    }
    // Rows 1 and 3 (from 0), across both columns and the gap between them.
    EXPECT_EQ(stripes, (std::vector<Rect>{{0, 12, 54, 10}, {0, 36, 54, 10}}));
    ASSERT_EQ(stripe_at.size(), 2u);
    ASSERT_EQ(cell_at.size(), 4u);
    // A lower index is painted earlier and so lies underneath. The second stripe also comes after
    // row 2's cell, so each stripe is painted with its own row and not all of them ahead of the
    // grid.
    EXPECT_LT(stripe_at[0], cell_at[1]);
    EXPECT_LT(stripe_at[1], cell_at[3]);
    EXPECT_GT(stripe_at[1], cell_at[2]);
}

}  // namespace
}  // namespace kg::toolkit
