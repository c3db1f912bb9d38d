/*
 * Runs the overlay's read-only queries on a small hand-built stacked bar model. linked_model
 * supplies the elements and the scale link, and the anchor test then cuts the element list down or
 * erases the link to reach each fallback in turn. The display-scale, axis-side and JSON checks
 * need no model: they feed plain values, odd ones included, and compare the whole result.
 */
#include <gtest/gtest.h>

#include <limits>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_queries.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin::overlay {
namespace {

using testing::J;

// Size is the same for every box, so the expected points in the tests come from x and y alone.
OverlayElement box(std::string id, double x, double y) {
    OverlayElement e;
    e.id = std::move(id);
    e.x = x;
    e.y = y;
    e.width = 10;
    e.height = 5;
    return e;
}

OverlayModel linked_model() {
    OverlayModel m;
    m.document = *chart::default_document_for_type("stackedBar");
    m.document["scaleLink"] = J(R"({"id": "L1"})");
    // The left labels differ in both x and y on purpose: the expected anchor (8, 40) takes its x
    // from the second and its y from the first. The bottom label at (1, 1) would pull the anchor
    // to itself if the wrong side were counted.
    m.elements = {box("frame", 0, 35), box("axisLabel-left-0", 12, 40), box("axisLabel-left-1", 8, 60),
                  box("axisLabel-bottom-0", 1, 1)};
    return m;
}

TEST(OverlayQueries, DpiScale) {
    struct Case { double dpi, want; };
    // 96 dpi is scale 1 and 144 gives 144 / 96 = 1.5. Lower values do not shrink the overlay: 72
    // yields 1, not 0.75, and NaN falls back to 1 as well.
    const Case cases[] = {{96, 1}, {72, 1}, {144, 1.5}, {std::numeric_limits<double>::quiet_NaN(), 1}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(overlay_dpi_scale(OverlayView{.dpi = c.dpi}), c.want) << c.dpi;
}

TEST(OverlayQueries, ScaleLinkAnchorAndBadge) {
    OverlayModel m = linked_model();
    EXPECT_EQ(scale_link_anchor(m), (OverlayPoint{8, 40}));
    OverlayView view;
    EXPECT_FALSE(scale_link_badge_at(m, view));  // not engaged
    view.engaged = true;
    // max(40 - 24, 35 + 4)
    EXPECT_EQ(scale_link_badge_at(m, view), (OverlayPoint{8, 39}));
    // The frame bound wins at both scales: 39 against 16 before, 43 against -8 here.
    view.dpi = 192;  // s = 2: max(40 - 48, 35 + 8)
    EXPECT_EQ(scale_link_badge_at(m, view), (OverlayPoint{8, 43}));
    // Without labels of the primary side the frame anchors it; without a frame nothing does.
    m.elements = {box("frame", 3, 35), box("axisLabel-bottom-0", 1, 1)};
    EXPECT_EQ(scale_link_anchor(m), (OverlayPoint{3, 35}));
    // Drops the frame, the first entry, and leaves only the bottom label, which must not serve as
    // an anchor.
    m.elements.erase(m.elements.begin());
    EXPECT_FALSE(scale_link_anchor(m));
    // No link, no anchor.
    m = linked_model();
    m.document.erase("scaleLink");
    EXPECT_FALSE(scale_link_anchor(m));
}

TEST(OverlayQueries, AxisSides) {
    struct Case { const char* side; bool vertical; int direction; };
    // The match is case-sensitive. "Bottom" and the empty string both end up with the same pair as
    // "right".
    const Case cases[] = {{"bottom", true, -1}, {"top", true, 1}, {"left", false, 1}, {"right", false, -1},
                          {"Bottom", false, -1}, {"", false, -1}};
    for (const Case& c : cases) EXPECT_EQ(parse_axis_side(c.side), std::make_pair(c.vertical, c.direction)) << c.side;
}

TEST(OverlayQueries, JsonForms) {
    EXPECT_EQ(rect_json({1, 2, 3, 4}), J(R"({"left": 1.0, "top": 2.0, "width": 3.0, "height": 4.0})"));
    // The first number picks the orientation: only 1 gives a horizontal line, while 0 and the
    // unknown 7 give vertical ones. JSON has no infinity, so an unbounded end is written as null.
    EXPECT_EQ(guide_lines_json({{1, 5, 0, 10}, {0, 2, 1, std::numeric_limits<double>::infinity()}, {7, 3, 0, 1}}),
              J(R"([{"vertical": false, "at": 5.0, "from": 0.0, "to": 10.0},
                    {"vertical": true, "at": 2.0, "from": 1.0, "to": null},
                    {"vertical": true, "at": 3.0, "from": 0.0, "to": 1.0}])"));
    struct Case { const char* report; const char* want; };
    // The top-level id comes from the first copied entry and is left out when the list is empty or
    // not a list. Missing keys become null, and a null report acts like an empty object.
    const Case cases[] = {
        {R"({"copied": [{"id": 1}, {"id": 2}], "by_pt": [3, 4]})",
         R"({"id": 1, "copied": [{"id": 1}, {"id": 2}], "by_pt": [3, 4]})"},
        {R"({"copied": [], "by_pt": 1})", R"({"copied": [], "by_pt": 1})"},
        {R"({})", R"({"copied": null, "by_pt": null})"},
        {R"({"copied": 5})", R"({"copied": 5, "by_pt": null})"},
        {R"(null)", R"({"copied": null, "by_pt": null})"},
    };
    for (const Case& c : cases) EXPECT_EQ(copy_report_result(J(c.report), "copied"), J(c.want)) << c.report;
    EXPECT_EQ(plot_area_id(), "plotArea");
    EXPECT_EQ(unsupported_platform_error().code, "unsupported");
    EXPECT_EQ(unsupported_platform_error().message, "not on this platform");
}

}  // namespace
}  // namespace kg::addin::overlay
