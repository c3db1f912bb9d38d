// Level-line drags and label places, and the scatter marker size, as the
// overlay edits them.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/overlay/writes/guarded_writes.h"
#include "src-pptx-com-addin/ui-model/overlay/writes/level_line_edits.h"

namespace kg::addin::overlay {
namespace {

// Tests the functions that turn pointer moves into document edits for level lines and the scatter
// marker size. A level line drag begins from the document, is moved by pointer positions and then
// yields a list of path and value writes, which is empty when nothing worth writing changed.
// Further tests cover the checked setters that put such values into the document, and the parsers
// for element ids and paths. Most tests build their small document with this helper, which stores
// the given JSON under the key "7".
Json level_line_doc(Json line) {
    Json doc = Json::object();
    doc["annotations"]["levelLines"]["7"] = std::move(line);
    return doc;
}

TEST(LevelLineEdits, LineDragWritesOnlyBeyondTheRelativeThreshold) {
    struct Case {
        Json start, current;
        bool writes;
    } cases[] = {
        {1000000, 1000000.5, false},  // threshold 1 there
        {1000000, 1000001.5, true},
        {0.5, 0.5000011, true},  // threshold 0.000001 (floor of 1)
        {0.5, 0.5000005, false},
        {12, 12, false},
        {nullptr, 3.0, true},  // a missing value compared as JSON
    };
    for (const Case& c : cases) {
        // The last member selects what is dragged: false for the line's value, true for its label
        // place.
        LevelLineDrag d{"7", c.start, c.current, {}, false};
        const auto w = level_line_drag_writes(d);
        // Must stop the test on a mismatch, since w[0] is read below.
        ASSERT_EQ(w.size(), c.writes ? 1u : 0u) << c.start << " -> " << c.current;
        if (c.writes) {
            EXPECT_EQ(w[0].path, "annotations.levelLines.7.value");
            EXPECT_EQ(w[0].value, c.current);
        }
    }
}

TEST(LevelLineEdits, LabelDragWritesTheChangedPlace) {
    auto drag = begin_level_line_drag(level_line_doc({{"value", 3}}), "7", true, {});
    ASSERT_TRUE(drag);
    EXPECT_TRUE(drag->start.is_null());
    EXPECT_TRUE(level_line_drag_writes(*drag).empty());
    drag->current = 2;
    const auto w = level_line_drag_writes(*drag);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].path, "annotations.levelLines.7.labelPositionIndex");
    EXPECT_EQ(w[0].value, Json(2));
    // Back where it started: nothing.
    auto again = begin_level_line_drag(level_line_doc({{"labelPositionIndex", 1}}), "7", true, {});
    ASSERT_TRUE(again);
    // Setting the place it already has must give no write, so a drag out and back leaves the
    // document alone.
    again->current = 1;
    EXPECT_TRUE(level_line_drag_writes(*again).empty());
    EXPECT_FALSE(begin_level_line_drag(level_line_doc(5), "7", false, {})) << "not an object";
    // The document only has the key "7", so a drag on "8" cannot begin.
    EXPECT_FALSE(begin_level_line_drag(level_line_doc({{"value", 1}}), "8", false, {}));
}

// Inner places win by distance, with ties going to the lower index. The last place is the
// exception: at 75, halfway between 50 and 100, it wins over the inner place before it.
TEST(LevelLineEdits, LabelPlacesPickTheNearestAndTheEndsTakeTheOutside) {
    struct Case {
        std::vector<double> places;
        double at;
        std::optional<int> index;  // none: nothing changes
    } cases[] = {
        {{}, 15, std::nullopt},
        {{10, 20}, 15, 0},  // a tie goes to the first
        {{10, 20}, 16, 1},
        {{0, 40, 50, 100}, 26, 1},   // below the midpoint 45 of 40..50 and above 20
        {{0, 40, 50, 100}, 75, 3},   // at the midpoint of 100 and the largest inner place
        {{0, 40, 50, 100}, 20, 0},   // at the midpoint of 0 and the smallest inner place
        {{0, 40, 50, 100}, 46, 2},
    };
    for (const Case& c : cases) {
        LevelLineDragContext ctx;
        ctx.label_places = c.places;
        LevelLineDrag d{"7", nullptr, nullptr, ctx, true};
        // With a context that is not horizontal, a label follows the first pointer coordinate,
        // while the line's value follows the second.
        const bool changed = level_line_drag_move(d, c.at, 0);
        if (!c.index) {
            EXPECT_FALSE(changed);
            // Without places the move leaves the current value untouched, so it is still the null
            // it was built with.
            EXPECT_TRUE(d.current.is_null());
        } else {
            EXPECT_TRUE(changed);
            EXPECT_EQ(d.current, Json(*c.index)) << "at " << c.at;
        }
    }
}

TEST(LevelLineEdits, LineDragReadsTheAxisUnderThePointerBothWays) {
    LevelLineDragContext ctx;
    ctx.axis_origin = 50;
    ctx.axis_length = 200;
    ctx.axis_min = 0;
    ctx.axis_max = 100;
    LevelLineDrag up{"7", 10.0, 10.0, ctx, false};
    // Values grow upwards while pixels grow downwards: the axis ends at 50 + 200 = 250, so the
    // pointer at 200 is 50 of 200 pixels up, giving 25 on a 0 to 100 axis.
    EXPECT_TRUE(level_line_drag_move(up, 0, 200));  // 50 px from the bottom (250)
    EXPECT_EQ(up.current, Json(25.0));
    // Only the first coordinate differs here, and a vertical axis ignores it.
    EXPECT_FALSE(level_line_drag_move(up, 99, 200)) << "the same value again";
    ctx.horizontal = true;
    LevelLineDrag across{"7", 10.0, 10.0, ctx, false};
    // On a horizontal axis the offset is counted from the origin: (150 - 50) / 200 of the range is
    // 50.
    EXPECT_TRUE(level_line_drag_move(across, 150, 0));  // 100 px from the left
    EXPECT_EQ(across.current, Json(50.0));
    ctx.breaks = {{20, 60, 4}};
    // An axis break must not shift the ends: offset 0 still reads the minimum and the full length
    // the maximum.
    EXPECT_DOUBLE_EQ(axis_value_at_offset(0, 100, ctx.breaks, 0, 200), 0);
    EXPECT_DOUBLE_EQ(axis_value_at_offset(0, 100, ctx.breaks, 200, 200), 100);
}

TEST(LevelLineEdits, ElementIdsAndLabelPlacePaths) {
    EXPECT_EQ(parse_level_line_element_id("annotation-hll-label-7-text"), (LevelLineElement{"7", LevelLinePart::label}));
    EXPECT_EQ(parse_level_line_element_id("annotation-hll-line-goal-line"), (LevelLineElement{"goal", LevelLinePart::line}));
    // The suffix after the key is optional, but an empty key or any part name other than label or
    // line is refused.
    EXPECT_EQ(parse_level_line_element_id("annotation-hll-line-goal"), (LevelLineElement{"goal", LevelLinePart::line}));
    for (std::string_view bad : {"annotation-hll-", "annotation-hll-lines-7-x", "annotation-hll-line--x", "hll-line-7-x"})
        EXPECT_FALSE(parse_level_line_element_id(bad)) << bad;
    EXPECT_TRUE(is_level_line_label_place_path("annotations.levelLines.7.labelPositionIndex"));
    EXPECT_FALSE(is_level_line_label_place_path("annotations.levelLines..labelPositionIndex"));
    // The key must be a single path segment, so one containing a dot is refused.
    EXPECT_FALSE(is_level_line_label_place_path("annotations.levelLines.a.b.labelPositionIndex"));
    EXPECT_FALSE(is_level_line_label_place_path("annotations.levelLines.7.value"));
}

TEST(LevelLineEdits, LabelPlaceWritesAreChecked) {
    const std::string path = "annotations.levelLines.7.labelPositionIndex";
    struct Case {
        std::string path;
        Json value;
        std::optional<std::string> error;
    } cases[] = {
        {path, 2, std::nullopt},
        {path, nullptr, std::nullopt},
        {path, -1, path + " takes a whole number or null"},
        {path, 1.5, path + " takes a whole number or null"},
        {path, 2.0, path + " takes a whole number or null"},
        {"annotations.levelLines.8.labelPositionIndex", 2, "no level line '8'"},
        {"annotations.levelLines.7.value", 2, "not a level label place: 'annotations.levelLines.7.value'"},
    };
    for (const Case& c : cases) {
        Json doc = level_line_doc({{"value", 3}});
        const Json before = doc;
        // An empty optional means the write succeeded. A float such as 2.0 is refused although it
        // is whole, because the JSON number type counts as well as the value.
        EXPECT_EQ(apply_level_line_write(doc, c.path, c.value), c.error) << c.path << " " << c.value;
        // A refused write must leave the document exactly as it was.
        if (c.error) EXPECT_EQ(doc, before);
        else EXPECT_EQ(doc["annotations"]["levelLines"]["7"]["labelPositionIndex"], c.value);
    }
    // The drag preview writes a label place that was missing through the guard.
    Json doc = level_line_doc({{"value", 3}});
    EXPECT_TRUE(write_with_guards(doc, path, 1));
    EXPECT_EQ(doc["annotations"]["levelLines"]["7"]["labelPositionIndex"], Json(1));
}

TEST(ScatterDiameter, TheSetterChecksRangeAndShape) {
    const std::string range = "scatter.diameter takes a number from 5 to 100";
    struct Case {
        Json doc, value;
        std::optional<std::string> error;
    } cases[] = {
        {Json::object(), 4.99, range},
        {Json::object(), 100.01, range},
        {Json::object(), "20", range},
        {Json::object(), 5, std::nullopt},
        {Json::object(), 100, std::nullopt},
        {Json::array(), 20, "the document is not an object"},
        {Json{{"scatter", 3}}, 20, "scatter is not an object"},
        {Json{{"scatter", {{"shape", "x"}}}}, 20, std::nullopt},
    };
    // Taken by non-const reference because the setter edits the document in place.
    for (Case& c : cases) {
        const Json before = c.doc;
        EXPECT_EQ(write_scatter_diameter(c.doc, c.value), c.error) << c.value;
        if (c.error) {
            EXPECT_EQ(c.doc, before);
            // The checks below index into scatter by key, which the refused documents, such as the
            // array, may not allow.
            continue;
        }
        // Integer input such as 5 is stored as a float, so the number type in the document does
        // not depend on the caller.
        EXPECT_TRUE(c.doc["scatter"]["diameter"].is_number_float());
        EXPECT_EQ(c.doc["scatter"]["diameter"].get<double>(), c.value.get<double>());
        if (before.contains("scatter")) {
            // Setting the diameter keeps the other members of scatter.
            EXPECT_EQ(c.doc["scatter"]["shape"], "x");
        }
    }
}

TEST(ScatterDiameter, DragWritesAndPointIds) {
    // A change of 0.0005 is too small to write, while 0.002 is enough.
    EXPECT_FALSE(scatter_diameter_drag_write(12, 12.0005));
    const auto w = scatter_diameter_drag_write(12, 12.002);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->path, "scatter.diameter");
    EXPECT_TRUE(w->value.is_number_float());
    EXPECT_EQ(w->value.get<double>(), 12.002);
    // Indexes are plain digits up to the largest 32-bit unsigned value, 4294967295; one more is
    // refused, as are signs and empty parts.
    for (std::string_view good : {"point-3", "point-0-12", "point-4294967295"}) EXPECT_TRUE(is_scatter_point_id(good)) << good;
    for (std::string_view bad : {"point-", "point-a", "point-1-", "point--1", "point-12345678901", "point-4294967296",
                                 "point-+1", "points-1"})
        EXPECT_FALSE(is_scatter_point_id(bad)) << bad;
}

}  // namespace
}  // namespace kg::addin::overlay
