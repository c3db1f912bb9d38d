/*
 * Checks the JSON records that describe the overlay: numbers, handle hit boxes, selection keys,
 * element boxes and outlines. Points become pixels as origin + point × scale, and the expected
 * pixels here follow from that by hand. Handle centres, hit boxes and path points are whole
 * pixels, while element boxes stay floating numbers. A record asked for an element that does not
 * exist keeps its members and sets them to null or an empty array.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/build/chart_build.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/text/default_oracle.h"
#include "src-pptx-com-addin/ui-model/overlay/model/snapshot_records.h"

namespace kg::addin::overlay {
namespace {

TEST(SnapshotNumbers, RoundingAndNonFinite) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // Halves go away from zero. NaN gives 0 and values beyond 64 bits stop at the integer limits,
    // because casting them directly is undefined in C++.
    EXPECT_EQ(snapshot_round(2.5), 3);
    EXPECT_EQ(snapshot_round(-2.5), -3);
    EXPECT_EQ(snapshot_round(nan), 0);
    EXPECT_EQ(snapshot_round(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(snapshot_round(-1e300), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(snapshot_floor(-0.5), -1);
    EXPECT_EQ(snapshot_ceil(0.25), 1);
    // JSON has no infinity or NaN, so they become null.
    EXPECT_TRUE(snapshot_number(inf).is_null());
    EXPECT_TRUE(snapshot_single(float(nan)).is_null());
    EXPECT_EQ(snapshot_number(12).dump(), "12.0");
    // The float is widened to a double and not rounded, so the digits show the nearest single to
    // 0.1.
    EXPECT_EQ(snapshot_single(0.1f).dump(), "0.10000000149011612");
}

TEST(SnapshotHandles, HalfExtentsByKindAndDpi) {
    // The sizes fit (nominal × k / 2 + 2) × dpi / 96 with a k per kind. For pie_explode k is 1.5:
    // 16 × 1.5 / 2 + 2 = 14, times 144 / 96 gives 21. For axis_bounds k is 1.25: 8 becomes 5 + 2 =
    // 7 and 14 becomes 8.75 + 2 = 10.75. Without a nominal size the kind has a fixed half extent,
    // here 8 or 6.
    struct Case {
        const char* kind;
        std::optional<std::pair<double, double>> nominal;
        double dpi, hx, hy;
    } cases[] = {
        {"pie_explode", std::pair{16.0, 16.0}, 144, 21, 21},
        {"axis_bounds", std::pair{8.0, 14.0}, 96, 7, 10.75},
        {"bar_gap", std::nullopt, 96, 8, 8},
        {"arrow_end", std::nullopt, 96, 6, 6},
        {"bar_gap", std::nullopt, 72, 8, 8},  // below 96 dpi counts as 96
    };
    for (const Case& c : cases) {
        const HalfExtents h = handle_half_extents(c.kind, c.nominal, c.dpi);
        EXPECT_DOUBLE_EQ(h.hx, c.hx) << c.kind;
        EXPECT_DOUBLE_EQ(h.hy, c.hy) << c.kind;
    }
}

TEST(SnapshotSelection, TargetKeysAndParts) {
    // The dash decides a segment: "segment-" counts as one even with nothing after it, "segments"
    // does not. A list fills neither axis nor series and gives one part per member, null for the
    // empty list inside.
    struct Case {
        ElementSelection target;
        const char* kind;
        Json axis, series, parts;
    } cases[] = {
        {ElementSelection::of_series(2), "series", nullptr, 2, Json::array({2})},
        {ElementSelection::totals(), "series", nullptr, "total", Json::array({"total"})},
        {ElementSelection::element("title"), "element", nullptr, nullptr, Json::array({"title"})},
        {ElementSelection::element("segment-0-1"), "segment", nullptr, nullptr, Json::array({"segment-0-1"})},
        {ElementSelection::element("segment-"), "segment", nullptr, nullptr, Json::array({"segment-"})},
        {ElementSelection::element("segments"), "element", nullptr, nullptr, Json::array({"segments"})},
        {ElementSelection::element("plotArea"), "plot-area", nullptr, nullptr, Json::array({"plotArea"})},
        {ElementSelection::axis("left"), "axis", "left", nullptr, Json::array({"axis-left"})},
        {ElementSelection::list({ElementSelection::of_series(0), ElementSelection::axis("bottom"),
                                 ElementSelection::list({})}),
         "many", nullptr, nullptr, Json::array({0, "axis-bottom", nullptr})},
    };
    for (const Case& c : cases) {
        const SelectionTargetKeys keys = selection_target_keys(c.target);
        EXPECT_EQ(keys.kind, c.kind);
        EXPECT_EQ(keys.axis, c.axis) << c.kind;
        EXPECT_EQ(keys.series, c.series) << c.kind;
        EXPECT_EQ(selection_parts(c.target), c.parts) << c.kind;
    }
}

// Every default chart: the element boxes and outline records of all its
// elements have the record keys and types the snapshot promises.
TEST(SnapshotRecords, EveryDefaultChartsElementRecords) {
    // Read once for all chart types; the charts are built from these stored measurements without a
    // text measurer.
    const chart::text::OracleMeasurements oracle = chart::text::load_oracle_measurements();
    const PixelMapping m{100, 50, 1.5, 1.5};
    for (std::string_view type : chart::default_document_type_names()) {
        SCOPED_TRACE(std::string(type));
        const auto doc = chart::default_document_for_type(type);
        ASSERT_TRUE(doc);
        const auto drawing = chart::build_chart_without_measurer(*doc, oracle);
        ASSERT_TRUE(drawing.ok());
        const std::vector<OverlayElement> list = overlay_elements_of_drawing(drawing.value(), 10, 20);
        std::vector<std::string> keys;
        for (const OverlayElement& e : list) keys.push_back(e.id);
        const Json boxes = element_boxes(list, keys, m);
        // Fatal, because the loop pairs boxes and elements by index.
        ASSERT_EQ(boxes.size(), list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& b = boxes[i];
            EXPECT_EQ(b.size(), 5u);
            EXPECT_EQ(b["key"], list[i].id);
            // Whole pixels must stay floating numbers too, like the 12.0 above, so that the type
            // does not change with the value.
            for (const char* k : {"left", "top", "right", "bottom"}) ASSERT_TRUE(b[k].is_number_float()) << k;
            EXPECT_FLOAT_EQ(b["left"].get<float>(), float(list[i].x * 1.5 + 100));
            EXPECT_LE(b["left"].get<double>(), b["right"].get<double>());
            const Json outline = box_outline_record(list, list[i].id, "selection", m);
            EXPECT_EQ(outline["shape"], "box");
            const std::string cls = outline["class"].get<std::string>();
            EXPECT_TRUE(cls == "Inward" || cls == "Line" || cls == "LabelRect" || cls == "Border") << cls;
            EXPECT_EQ(outline["box_px"].size(), 4u);
        }
        // An unknown key is dropped from the boxes, while the outline still comes back as a record
        // with null members.
        EXPECT_EQ(element_boxes(list, {"no-such-element"}, m), Json::array());
        const Json missing = box_outline_record(list, "no-such-element", "hover", m);
        EXPECT_TRUE(missing["class"].is_null());
        EXPECT_TRUE(missing["box_px"].is_null());
        EXPECT_EQ(missing["points_px"], Json::array());
    }
}

// One target of each shape: the anchor and hit box in pixels and points,
// a box target's own rectangle, and the kind's keys.
TEST(SnapshotHandles, RecordsOfTargets) {
    OverlayView view;
    view.origin_x = 100;
    view.origin_y = 50;
    view.per_point_x = view.per_point_y = 2;
    OverlayModel model;
    OverlayElement bar;
    bar.id = "segment-0-1";
    bar.series_index = 1;
    bar.x = 20, bar.y = 30, bar.width = 10, bar.height = 40;
    model.elements = {bar};
    // The centre is rounded, but the box goes outward to whole pixels: 120.5 ± 8 is 112.5 to 128.5
    // and becomes 112 to 129. The box in points is not rounded: 8 px are 4 points, so it starts at
    // 10.25 - 4 = 6.25. The legend's right edge at 30.2 points lies at 160.4 px and gives 161.
    struct Case {
        HandleTarget target;
        Json expected;
    } cases[] = {
        // No nominal size at 96 dpi: 8 px either way of (120.5, 90.25).
        {BarGapTarget{{10.25, 20.125}, "right", 1},
         {{"kind", "bar_gap"}, {"center_px", {{"x", 121}, {"y", 90}}},
          {"rect_px", {{"left", 112}, {"top", 82}, {"right", 129}, {"bottom", 99}}},
          {"rect_pt", {{"left", 6.25}, {"top", 16.125}, {"width", 8.0}, {"height", 8.0}}},
          {"side", "right"}, {"column", 1}, {"element_key", "segment-0-1"}}},
        // A legend's box replaces the hit box: floor and ceil of its pixels.
        {LegendTarget{{10.2, 5, 20, 10}, "legend"},
         {{"kind", "legend_dock"}, {"center_px", {{"x", 140}, {"y", 70}}},
          {"rect_px", {{"left", 120}, {"top", 60}, {"right", 161}, {"bottom", 80}}},
          {"rect_pt", {{"left", 10.2}, {"top", 5.0}, {"width", 20.0}, {"height", 10.0}}}}},
        // 15 × 15 nominal, k 1.5: 13.25 px either way; the break as a number.
        {AxisBreakEdgeTarget{{0, 0}, "2", true, false},
         {{"kind", "axis_break_edge"}, {"center_px", {{"x", 100}, {"y", 50}}},
          {"rect_px", {{"left", 86}, {"top", 36}, {"right", 114}, {"bottom", 64}}},
          {"rect_pt", {{"left", -6.625}, {"top", -6.625}, {"width", 13.25}, {"height", 13.25}}},
          {"break", 2}, {"side", "end"}}},
    };
    // Whole records are compared, so a member too many fails as well as a wrong one.
    for (const Case& c : cases) EXPECT_EQ(handle_record(c.target, view, model), c.expected) << c.expected["kind"];
    // An empty side and a missing column mean that the target has neither: the pie's two numbers
    // are no column, while the corner's 4 is.
    const struct {
        HandleTarget target;
        const char* kind;
        const char* side;
        std::optional<std::uint32_t> column;
    } names[] = {
        {AnnotationTarget{{0, 0}, "cagr-1", 6}, "cagr_both", "", std::nullopt},
        {PieTarget{{0, 0}, 3, 2}, "pie_explode", "", std::nullopt},
        {LevelLineTarget{{0, 0, 1, 1}, "goal", true}, "level_line_label", "", std::nullopt},
        {AxisBoundTarget{{0, 0}, true}, "axis_bounds", "max", std::nullopt},
        {CornerRadiusTarget{{0, 0}, 4}, "bar_corner_radius", "", 4u},
    };
    for (const auto& n : names) {
        EXPECT_EQ(handle_kind_name(n.target), n.kind);
        EXPECT_EQ(handle_side(n.target), n.side) << n.kind;
        EXPECT_EQ(handle_column(n.target), n.column) << n.kind;
    }
}

// An element with a polygon gives its closed path in pixels (runs cut at
// NaN points); a rounded outline gives "round" without points.
TEST(SnapshotOutlines, PathsAndShapes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    OverlayModel model;
    OverlayElement area;
    area.id = "area-0";
    // The lone point after the cut keeps a run of its own. It lies a quarter point below the
    // element's height of 10, which tells the path from the box: 50 + 2 × 10.25 = 70.5 rounds to
    // 71, while box_px ends at 70.0.
    area.hit_polygon = Polyline{{0, 0}, {10, 0}, {nan, nan}, {10, 10.25}};
    area.width = area.height = 10;
    OverlayElement label;
    label.id = "title";
    label.kind = 3;
    model.elements = {area, label};
    // The outline is looked up by element id, so the key must equal label.id.
    model.hit_shapes["title"] = ElementOutline{ElementOutline::Form::RoundedBox, {}, 0, 4};
    const PixelMapping m{100, 50, 2, 2};
    const Json closed = outline_record(model, model.elements, "area-0", "selection", m);
    EXPECT_EQ(closed["shape"], "closed");
    EXPECT_EQ(closed["points_px"], Json::parse("[[[100,50],[120,50]],[[120,71]]]"));
    EXPECT_EQ(closed["box_px"], Json::parse("[100.0,50.0,120.0,70.0]"));
    const Json round = outline_record(model, model.elements, "title", "hover", m);
    EXPECT_EQ(round["shape"], "round");
    EXPECT_EQ(round["for"], "hover");
    EXPECT_EQ(round["points_px"], Json::array());
    // An id that is not in the list still gives a record of shape box, told apart by its null
    // class.
    const Json missing = outline_record(model, model.elements, "gone", "hover", m);
    EXPECT_EQ(missing["shape"], "box");
    EXPECT_TRUE(missing["class"].is_null());
}

}  // namespace
}  // namespace kg::addin::overlay
