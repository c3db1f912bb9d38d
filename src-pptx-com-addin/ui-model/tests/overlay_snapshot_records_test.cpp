#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/build/chart_build.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/text/default_oracle.h"
#include "src-pptx-com-addin/ui-model/overlay/snapshot_records.h"

namespace kg::addin::overlay {
namespace {

TEST(SnapshotNumbers, RoundingAndNonFinite) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(snapshot_round(2.5), 3);
    EXPECT_EQ(snapshot_round(-2.5), -3);
    EXPECT_EQ(snapshot_round(nan), 0);
    EXPECT_EQ(snapshot_round(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(snapshot_round(-1e300), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(snapshot_floor(-0.5), -1);
    EXPECT_EQ(snapshot_ceil(0.25), 1);
    EXPECT_TRUE(snapshot_number(inf).is_null());
    EXPECT_TRUE(snapshot_single(float(nan)).is_null());
    EXPECT_EQ(snapshot_number(12).dump(), "12.0");
    EXPECT_EQ(snapshot_single(0.1f).dump(), "0.10000000149011612");
}

TEST(SnapshotHandles, HalfExtentsByKindAndDpi) {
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
        ASSERT_EQ(boxes.size(), list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& b = boxes[i];
            EXPECT_EQ(b.size(), 5u);
            EXPECT_EQ(b["key"], list[i].id);
            for (const char* k : {"left", "top", "right", "bottom"}) ASSERT_TRUE(b[k].is_number_float()) << k;
            EXPECT_FLOAT_EQ(b["left"].get<float>(), float(list[i].x * 1.5 + 100));
            EXPECT_LE(b["left"].get<double>(), b["right"].get<double>());
            const Json outline = box_outline_record(list, list[i].id, "selection", m);
            EXPECT_EQ(outline["shape"], "box");
            const std::string cls = outline["class"].get<std::string>();
            EXPECT_TRUE(cls == "Inward" || cls == "Line" || cls == "LabelRect" || cls == "Border") << cls;
            EXPECT_EQ(outline["box_px"].size(), 4u);
        }
        EXPECT_EQ(element_boxes(list, {"no-such-element"}, m), Json::array());
        const Json missing = box_outline_record(list, "no-such-element", "hover", m);
        EXPECT_TRUE(missing["class"].is_null());
        EXPECT_TRUE(missing["box_px"].is_null());
        EXPECT_EQ(missing["points_px"], Json::array());
    }
}

}  // namespace
}  // namespace kg::addin::overlay
