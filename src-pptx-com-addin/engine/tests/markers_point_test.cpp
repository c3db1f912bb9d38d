// Point markers: which points get one, their style layers, and the element.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/markers/marker_shapes.h"
#include "src-pptx-com-addin/engine/markers/point_marker.h"

namespace kg::chart {
namespace {

constexpr const char* kBlue = "#1E90FF";  // palette entry 4

// The block name passed to the readers picks the options, not `chartType`: the area document
// further down has no `chartType` and still yields a marker.
Json line_doc(Json line_options) { return Json{{"chartType", "line"}, {"line", std::move(line_options)}}; }

// The fixed centre (100, 50) in pixels is where the expected coordinates below come from. An empty
// result means no element at all, which differs from an element whose `visible` is 0.
std::optional<DrawElement> marker(const Json& doc, std::size_t series, std::size_t point,
                                  const char* color = kBlue) {
    return layout_point_marker(doc, "line", series, point, color, 100, 50);
}

TEST(MarkersPoint, NoMarkersWithoutDrawPoints) {
    EXPECT_FALSE(marker(Json::object(), 0, 0));
    // Styling alone does not switch markers on: a radius is given here, but no `drawPoints`.
    EXPECT_FALSE(marker(line_doc({{"pointMarker", {{"radius", 6}}}}), 0, 0));
    EXPECT_FALSE(marker(line_doc({{"drawPoints", "true"}}), 0, 0));  // only the boolean switches on
}

TEST(MarkersPoint, DrawPointsGivesDefaultCircle) {
    const auto m = marker(line_doc({{"drawPoints", true}}), 1, 2);
    ASSERT_TRUE(m);
    // The id puts the point before the series, the reverse of the argument order: series 1, point
    // 2 gives "point-2-1".
    EXPECT_EQ(m->id, "point-2-1");
    EXPECT_EQ(m->kind, ElementKind::Point);
    EXPECT_EQ(m->visible, 1);
    EXPECT_EQ(m->series, 1u);
    EXPECT_EQ(m->category, 2u);
    // radius 3 around (100, 50): a 6 px box, in points.
    EXPECT_DOUBLE_EQ(m->x, (100 - 3) * 0.75);
    EXPECT_DOUBLE_EQ(m->y, (50 - 3) * 0.75);
    EXPECT_DOUBLE_EQ(m->width, 4.5);
    EXPECT_DOUBLE_EQ(m->height, 4.5);
    // The corner radius is half the 4.5 pt width, so the rounded box is a full circle and no path
    // is needed.
    EXPECT_EQ(m->corner_radius, 2.25);
    EXPECT_FALSE(m->path);
    EXPECT_EQ(m->fill, (PaletteColor{"#1E90FF", 1, 4}));
    EXPECT_EQ(m->stroke, (PaletteColor{"#1770C7", 0, 0}));  // the fill darkened
    EXPECT_EQ(m->stroke_width, 0.75);
    EXPECT_FALSE(m->text);
    EXPECT_FALSE(m->dash);

    // The area options work the same way under their own key.
    const Json area = {{"area", {{"drawPoints", true}}}};
    EXPECT_TRUE(layout_point_marker(area, "area", 0, 0, kBlue, 0, 0));
    EXPECT_FALSE(layout_point_marker(area, "line", 0, 0, kBlue, 0, 0));
}

// Overrides are keyed by the series index as text. Series 2 has no entry, so it falls back to the
// block's own `drawPoints`.
TEST(MarkersPoint, SeriesOverrideOfDrawPointsWins) {
    const Json doc = line_doc({{"drawPoints", true}, {"overrides", {{"1", {{"drawPoints", false}}}}}});
    EXPECT_TRUE(marker(doc, 0, 0));
    EXPECT_FALSE(marker(doc, 1, 0));
    EXPECT_TRUE(marker(doc, 2, 0));
    const Json on = line_doc({{"drawPoints", false}, {"overrides", {{"1", {{"drawPoints", true}}}}}});
    EXPECT_FALSE(marker(on, 0, 0));
    EXPECT_TRUE(marker(on, 1, 0));
}

// A marker has three outcomes: absent, built but hidden (`visible` 0), and shown. One visible
// point is enough to get the whole series built, so its hidden neighbours still have an element
// and an id.
TEST(MarkersPoint, PointVisibilityKeepsHiddenMarkers) {
    // drawPoints on, point 1 switched off: still built, but not painted.
    const Json off = line_doc(
        {{"drawPoints", true}, {"pointMarker", {{"overrides", {{"0", {{"1", {{"visible", false}}}}}}}}}});
    EXPECT_EQ(marker(off, 0, 0)->visible, 1);
    EXPECT_EQ(marker(off, 0, 1)->visible, 0);

    // drawPoints off, one point switched on: that point shows, the rest of its
    // series is kept hidden, other series get nothing.
    const Json on = line_doc({{"pointMarker", {{"overrides", {{"0", {{"2", {{"visible", true}}}}}}}}}});
    EXPECT_EQ(marker(on, 0, 2)->visible, 1);
    EXPECT_EQ(marker(on, 0, 0)->visible, 0);
    EXPECT_EQ(marker(on, 0, 0)->id, "point-0-0");
    // Point 2 is switched on under series 0 only; the same point index in series 1 has no patch,
    // so nothing is built there.
    EXPECT_FALSE(marker(on, 1, 2));

    // Patches that switch nothing on leave the series without markers.
    for (const Json& patches : {Json{{"0", {{"2", {{"visible", "yes"}}}}}}, Json{{"0", Json::object()}},
                                Json{{"0", Json::array()}}}) {
        EXPECT_FALSE(marker(line_doc({{"pointMarker", {{"overrides", patches}}}}), 0, 0)) << patches;
    }
    // `visible` is read in the point patch only.
    EXPECT_FALSE(marker(line_doc({{"pointMarker", {{"visible", true}}}}), 0, 0));
}

// Style values come from three layers: the `pointMarker` base, then `series` by series index, then
// `overrides` by series and point index. The topmost layer that holds a value decides, even when
// the value is unusable; the default then applies, not the layer below. Null is the exception and
// counts as not set.
TEST(MarkersPoint, StyleLayers) {
    struct Case {
        const char* name;
        Json marker;
        std::string fill, stroke, shape;
        double radius, stroke_width;
    };
    // Two cases to compare: a point `fill` of null over the base "#8B0000" gives "#8B0000", while
    // a point `radius` of "4px" over the base 5 gives the default 3, not 5. Text that is a whole
    // number form, such as "4.5", is accepted as a number.
    const std::vector<Case> cases = {
        {"defaults", Json::object(), kBlue, "#1770C7", "circle", 3, 1},
        {"null fill skips the point layer",
         {{"fill", "#8B0000"}, {"overrides", {{"0", {{"0", {{"fill", nullptr}}}}}}}},
         "#8B0000", "#6C0000", "circle", 3, 1},
        {"empty fill is the series colour",
         {{"fill", "#8B0000"}, {"overrides", {{"0", {{"0", {{"fill", ""}}}}}}}},
         kBlue, "#1770C7", "circle", 3, 1},
        {"fill of another kind is the series colour", {{"fill", 5}}, kBlue, "#1770C7", "circle", 3, 1},
        {"fill that is no colour is its own stroke", {{"fill", "tomato"}}, "tomato", "tomato", "circle", 3, 1},
        {"stroke as written", {{"stroke", "#ffffff"}}, kBlue, "#ffffff", "circle", 3, 1},
        {"empty stroke derives", {{"stroke", ""}}, kBlue, "#1770C7", "circle", 3, 1},
        {"series patch over the base",
         {{"shape", "square"}, {"radius", 5}, {"series", {{"0", {{"shape", "diamond"}, {"radius", "4.5"}}}}}},
         kBlue, "#1770C7", "diamond", 4.5, 1},
        {"point patch over the series patch",
         {{"series", {{"0", {{"strokeWidth", 2}}}}}, {"overrides", {{"0", {{"0", {{"strokeWidth", 3}}}}}}}},
         kBlue, "#1770C7", "circle", 3, 3},
        {"shape of another kind", {{"shape", 4}}, kBlue, "#1770C7", "circle", 3, 1},
        {"empty shape stays empty", {{"shape", ""}}, kBlue, "#1770C7", "", 3, 1},
        {"radius text that is no number", {{"radius", "4px"}}, kBlue, "#1770C7", "circle", 3, 1},
        {"other series' patches ignored", {{"series", {{"1", {{"radius", 9}}}}}}, kBlue, "#1770C7", "circle", 3, 1},
        {"a patch's value of another kind hides the layers below",
         {{"fill", "#8B0000"}, {"shape", "square"}, {"series", {{"0", {{"fill", 5}, {"shape", true}}}}}},
         kBlue, "#1770C7", "circle", 3, 1},
        {"a point's radius text that is no number hides the base's",
         {{"radius", 5}, {"strokeWidth", 2}, {"overrides", {{"0", {{"0", {{"radius", "4px"}, {"strokeWidth", "2.5"}}}}}}}},
         kBlue, "#1770C7", "circle", 3, 2.5},
    };
    for (const Case& c : cases) {
        const Json doc = line_doc({{"drawPoints", true}, {"pointMarker", c.marker}});
        // The last argument asks for the style of hidden markers too. With false, a marker that is
        // not shown gives no style.
        const auto style = read_point_marker_style(doc, "line", 0, 0, kBlue, false);
        ASSERT_TRUE(style) << c.name;
        EXPECT_EQ(*style, (PointMarkerStyle{c.fill, c.stroke, c.shape, c.radius, c.stroke_width})) << c.name;
    }
    // Without a point the point layer is skipped and drawPoints decides.
    const Json doc = line_doc(
        {{"drawPoints", true}, {"pointMarker", {{"overrides", {{"0", {{"0", {{"visible", false}}}}}}}}}});
    // The same hidden point gives no style, then a style once hidden markers are asked for. With
    // no point named, its `visible` false is never consulted, so the series' `drawPoints` gives a
    // style again.
    EXPECT_FALSE(read_point_marker_style(doc, "line", 0, 0, kBlue, false));
    EXPECT_TRUE(read_point_marker_style(doc, "line", 0, 0, kBlue, true));
    EXPECT_TRUE(read_point_marker_style(doc, "line", 0, std::nullopt, kBlue, false));
}

// The grid mixes the ways a marker can be switched: series 0 is on with point 2 hidden, series 1
// is off with point 0 switched on, and series 2 has no patches and follows the base.
TEST(MarkersPoint, OneMarkerReadsWhatTheWholeRecordGives) {
    // The document form reads only the asked series and point; it must agree
    // with the record read whole for every series and point.
    const Json doc = line_doc({{"drawPoints", true},
                               {"overrides", {{"1", {{"drawPoints", false}}}}},
                               {"pointMarker",
                                {{"radius", 5},
                                 {"series", {{"0", {{"shape", "square"}}}, {"1", {{"fill", "#8B0000"}}}}},
                                 {"overrides",
                                  {{"0", {{"1", {{"radius", 7}}}, {"2", {{"visible", false}}}}},
                                   {"1", {{"0", {{"visible", true}}}}}}}}}});
    const PointMarkerOptions whole = read_point_marker_options(doc, "line");
    for (std::size_t s = 0; s < 3; ++s)
        for (std::size_t p = 0; p < 3; ++p) {
            // Comparing the optionals also covers the points without a style, where both forms
            // have to come back empty.
            EXPECT_EQ(read_point_marker_style(doc, "line", s, p, kBlue, false),
                      read_point_marker_style(whole, s, p, kBlue, false)) << s << " " << p;
            const auto own = layout_point_marker(doc, "line", s, p, kBlue, 1, 2);
            const auto from_whole = layout_point_marker(whole, s, p, kBlue, 1, 2);
            // This has to stop the test on a mismatch, because `from_whole` is dereferenced below
            // after a check of `own` alone.
            ASSERT_EQ(own.has_value(), from_whole.has_value()) << s << " " << p;
            if (own) {
                EXPECT_EQ(own->visible, from_whole->visible) << s << " " << p;
            }
        }
}

TEST(MarkersPoint, DarkerStroke) {
    EXPECT_EQ(darker_marker_stroke("#1E90FF"), "#1770C7");
    EXPECT_EQ(darker_marker_stroke("#8b0000"), "#6C0000");
    EXPECT_EQ(darker_marker_stroke("white"), "#C7C7C7");  // 255 x 0.779... = 198.66
    EXPECT_EQ(darker_marker_stroke("#000"), "#000000");
    EXPECT_EQ(darker_marker_stroke("none"), "none");
}

TEST(MarkersPoint, ShapedMarkers) {
    PointMarkerStyle style{kBlue, "#000000", "triangle", 4, 1};
    DrawElement e = build_marker_element(style, 0, 3, 100, 50);
    // Half size 0.75 x 4 = 3 px: a 6 x 6 px box.
    EXPECT_DOUBLE_EQ(e.width, 4.5);
    EXPECT_DOUBLE_EQ(e.x, 97 * 0.75);
    EXPECT_FALSE(e.corner_radius);
    ASSERT_TRUE(e.path);
    // The outline is computed in pixels and scaled to points afterwards, so the path and the box
    // share one unit.
    EXPECT_EQ(*e.path, scale_path(*marker_shape_points("triangle", 100, 50, 4), 0.75));
    EXPECT_EQ(e.path->front(), PathCommand::move_to(100 * 0.75, 47 * 0.75));
    EXPECT_TRUE(e.fill);

    style.shape = "cross";
    e = build_marker_element(style, 0, 3, 100, 50);
    EXPECT_FALSE(e.fill);  // drawn by its stroke alone
    // The cross takes its stroke from the radius: 0.3 x 4 px = 1.2 px, or 0.9 pt. The style's own
    // stroke width of 1 would have given 0.75 pt.
    EXPECT_DOUBLE_EQ(*e.stroke_width, 0.3 * 4 * 0.75);
    // Each arm reaches 1.2 x 4 = 4.8 px from the centre, so the box is 9.6 px, or 7.2 pt, wide.
    EXPECT_DOUBLE_EQ(e.width, 2 * 1.2 * 4 * 0.75);

    style.shape = "star";  // unknown: a circle
    e = build_marker_element(style, 0, 3, 100, 50);
    EXPECT_EQ(e.corner_radius, 3.0);
    EXPECT_DOUBLE_EQ(e.width, 6);

    // The shape is still the circle fallback, which does take a fill, so the empty slot comes from
    // the colour text and not from the shape.
    style.fill = "tomato";  // no colour: the slot stays without paint
    EXPECT_FALSE(build_marker_element(style, 0, 0, 0, 0).fill);
}

// Half sizes are multiples of the radius: 1.2 for cross and diamond, 0.7 for the square, and for
// the triangle 0.75 in height and 0.65 across. A square of radius 10 thus runs from 3 to 17 around
// x = 10. The cross is two open lines without a close, so it has no area to fill.
TEST(MarkersShapes, Outlines) {
    using P = PathCommand;
    EXPECT_EQ(marker_shape_points("cross", 10, 20, 5),
              (std::vector<P>{P::move_to(4, 20), P::line_to(16, 20), P::move_to(10, 14), P::line_to(10, 26)}));
    EXPECT_EQ(marker_shape_points("square", 10, 20, 10),
              (std::vector<P>{P::move_to(3, 13), P::line_to(17, 13), P::line_to(17, 27), P::line_to(3, 27),
                              P::close()}));
    EXPECT_EQ(marker_shape_points("diamond", 10, 20, 5),
              (std::vector<P>{P::move_to(10, 14), P::line_to(16, 20), P::line_to(10, 26), P::line_to(4, 20),
                              P::close()}));
    // y grows downwards, so the apex is the smaller y, 17. The x values are left as products
    // because the comparison is exact.
    EXPECT_EQ(marker_shape_points("triangle", 10, 20, 4),
              (std::vector<P>{P::move_to(10, 17), P::line_to(10 - 0.65 * 4, 23), P::line_to(10 + 0.65 * 4, 23),
                              P::close()}));
    // Names are case-sensitive. "circle" has no outline either, since it is drawn as a rounded
    // box.
    for (const char* name : {"circle", "Square", "", "star"}) EXPECT_FALSE(marker_shape_points(name, 0, 0, 1)) << name;
}

}  // namespace
}  // namespace kg::chart
