/*
 * Checks the overlay's path from a drawing to a picked element. overlay_elements_of_drawing
 * filters drawing elements into OverlayElements moved by the overlay's origin, element_at_point
 * picks one of these for a pointer position, and the selection functions match elements by id,
 * series index or axis. Separate shape functions derive hit lines and outlines from the drawing
 * elements themselves. The last test runs this path on the default charts and asks that elements
 * can be hit on their own shape.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src-pptx-com-addin/engine/build/chart_build.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/text/default_oracle.h"
#include "src-pptx-com-addin/ui-model/overlay/view/element_shapes.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/hit_test.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/lookup_maps.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"

namespace kg::addin::overlay {
namespace {

using chart::DrawElement;
using chart::ElementKind;
using chart::PathCommand;
using Ids = std::vector<std::string>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Sets only the box, id and kind. Series index, hit line and hit polygon stay empty, so such an
// element is hit by its box unless a test adds a shape.
OverlayElement el(std::string id, double x, double y, double w, double h, std::uint8_t kind = 18) {
    OverlayElement e;
    e.id = std::move(id);
    e.x = x;
    e.y = y;
    e.width = w;
    e.height = h;
    e.kind = kind;
    return e;
}

// The series index is given apart from the id, so a test can make the two disagree.
OverlayElement mark(std::string id, std::optional<std::uint32_t> series) {
    OverlayElement e = el(std::move(id), 0, 0, 10, 10, 1);
    e.series_index = series;
    return e;
}

// ---- the elements the overlay takes -----------------------------------------

TEST(OverlayElements, TakenElementsInDrawingOrderMovedByTheOrigin) {
    struct Case { const char* id; std::uint8_t kind; std::uint8_t visible; bool taken; };
    // Kind alone does not decide. Kind 11 takes the id legend but not legend-labels, and kind 15
    // takes legendMarker but not legendMarker-0. Hidden elements are dropped, except that the
    // hidden point-0-1 is kept.
    const Case cases[] = {
        {"plotArea", 0, 1, false},       {"legend", 11, 1, true},           {"legend", 11, 0, false},
        {"legend-labels", 11, 1, false}, {"legendMarker-0", 15, 1, false},  {"legendMarker", 15, 1, true},
        {"point-0-1", 15, 0, true},      {"segment-0-0", 1, 0, false},      {"legendText-0", 12, 1, true},
        {"k4", 4, 1, false},
    };
    chart::ChartDrawing drawing;
    Ids want;
    for (const Case& c : cases) {
        DrawElement e;
        e.id = c.id;
        e.kind = static_cast<ElementKind>(c.kind);
        e.visible = c.visible;
        e.x = 5, e.y = 5, e.width = 30, e.height = 40;
        drawing.elements.push_back(e);
        // The expected ids are gathered in the same pass, so the comparison below checks the order
        // as well as the choice.
        if (c.taken) want.push_back(c.id);
    }
    DrawElement area;  // two path points: taken, without a fill polygon
    area.id = "area-0";
    area.kind = ElementKind::Other;
    area.path = std::vector<PathCommand>{{chart::PathVerb::MoveTo, 0, 0, 0, 0}, {chart::PathVerb::LineTo, 5, 5, 0, 0}};
    drawing.elements.push_back(area);
    want.push_back("area-0");

    const std::vector<OverlayElement> list = overlay_elements_of_drawing(drawing, 10, 20);
    Ids got;
    for (const OverlayElement& e : list) got.push_back(e.id);
    EXPECT_EQ(got, want);
    // The origin is added to the position only: 5 + 10 = 15 and 5 + 20 = 25, with the size
    // unchanged.
    EXPECT_EQ(list.front().x, 15);
    EXPECT_EQ(list.front().y, 25);
    EXPECT_EQ(list.front().width, 30);
    EXPECT_EQ(list.front().height, 40);
    EXPECT_FALSE(list.back().hit_polygon);

    // The step itself: one record per call, the cursor left behind it; at the
    // end nothing, the cursor at the end.
    OverlayItemCursor cursor{drawing.elements.data(), drawing.elements.data() + drawing.elements.size(), 10, 20};
    EXPECT_EQ(next_overlay_item(cursor)->id, "legend");
    // The rejected plotArea at index 0 is skipped within the same call, and legend at index 1 is
    // returned, so the cursor stands at index 2.
    EXPECT_EQ(cursor.at, drawing.elements.data() + 2);
    for (std::size_t i = 1; i < want.size(); ++i) EXPECT_EQ(next_overlay_item(cursor)->id, want[i]);
    // The rejected k4 and the final area are already behind the cursor, so this call finds
    // nothing, and the cursor stays at its end instead of running past it.
    EXPECT_FALSE(next_overlay_item(cursor));
    EXPECT_EQ(cursor.at, cursor.end);
    EXPECT_TRUE(overlay_elements_of_drawing(chart::ChartDrawing{}, 0, 0).empty());
}

// ---- ids, selections and family keys ---------------------------------------

TEST(OverlaySelection, AxisKeysAndBreakNumbers) {
    // The key is the side that follows the prefix, with a trailing number cut off. An id without a
    // side, or one from another family such as gridLine-y, gives nothing.
    EXPECT_EQ(axis_key_of_id("tickMark-top-3"), "top");
    EXPECT_EQ(axis_key_of_id("axisLabel-left"), "left");
    EXPECT_EQ(axis_key_of_id("axisLabel"), std::nullopt);
    EXPECT_EQ(axis_key_of_id("gridLine-y"), std::nullopt);
    // A break number must be made of digits and may be followed by a suffix. It is returned as
    // text, not as a number.
    EXPECT_EQ(axis_break_number_of_id("axisBreak-2-gap"), "2");
    EXPECT_EQ(axis_break_number_of_id("axisBreak-x"), std::nullopt);
    EXPECT_EQ(axis_break_number_of_id("axisBreak-"), std::nullopt);
}

TEST(OverlaySelection, ElementIdMatching) {
    struct Case { const char* selection; const char* element; bool want; };
    // A selection matches its own id and the parts that belong to it, not any id that merely
    // begins the same way. Break 2 therefore takes axisBreak-2-gap but neither axisBreak-20 nor
    // axisBreak-02, whose numbers differ as text.
    const Case cases[] = {
        {"legend", "legend", true},          {"legend", "legendText-0", true},
        {"legend", "legendIcon-4", true},    {"legend", "legendMarker-0", false},
        {"legend-markers", "legendIcon-1", true}, {"legend-markers", "legendText-1", false},
        {"legend-labels", "legendText-1", true},
        {"axisBreak-2", "axisBreak-2-gap", true}, {"axisBreak-2", "axisBreak-02", false},
        {"axisBreak-2", "axisBreak-20", false},   {"axisBreak-x", "axisBreak-x", true},
        {"shaded-region-abc", "shaded-region-abc-border", true},
        {"shaded-region-abc-body", "shaded-region-abd-body", false},
        {"legendX", "legendX", true},        {"title", "title-2", false},
    };
    for (const Case& c : cases) EXPECT_EQ(selection_id_matches(c.selection, c.element), c.want) << c.selection << " " << c.element;
}

TEST(OverlaySelection, SelectedIdsByForm) {
    // Several ids mislead on purpose of the test: dataLabel-3-0 has a 3 in its id but no series
    // index, and x-total ends like a total but carries series 1.
    const std::vector<OverlayElement> list = {
        mark("segment-0-0", 3), mark("segment-1-0", std::nullopt), el("dataLabel-3-0", 0, 0, 1, 1, 3),
        mark("col-0-total", std::nullopt), mark("x-total", 1), el("axisLine-left", 0, 0, 0, 10),
        el("tickMark-left-1", 0, 0, 1, 1), el("legend", 0, 0, 5, 5, 11), el("legendText-0", 0, 0, 5, 5, 12),
    };
    // Series are matched by the stored index, not by digits in the id, so dataLabel-3-0 is left
    // out.
    EXPECT_EQ(selected_overlay_elements(ElementSelection::of_series(3), list), (Ids{"segment-0-0"}));
    // A total needs the ending and also no series index, which excludes x-total.
    EXPECT_EQ(selected_overlay_elements(ElementSelection::totals(), list), (Ids{"col-0-total"}));
    EXPECT_EQ(selected_overlay_elements(ElementSelection::axis("left"), list), (Ids{"axisLine-left", "tickMark-left-1"}));
    EXPECT_EQ(selected_overlay_elements(ElementSelection::element("legend"), list), (Ids{"legend", "legendText-0"}));
    const auto twice = ElementSelection::list({ElementSelection::element("legend"), ElementSelection::element("legend")});
    // The results of a list's members are joined without removing duplicates: legend finds two
    // ids, so naming it twice gives four. Callers that count or toggle ids have to allow for this.
    EXPECT_EQ(selected_overlay_elements(twice, list).size(), 4u);
    EXPECT_TRUE(selected_overlay_elements(ElementSelection::list({}), list).empty());
    EXPECT_TRUE(selected_overlay_elements(ElementSelection::of_series(3), {}).empty());
}

TEST(OverlaySelection, FamilyKeysSeriesIndicesAndEquality) {
    struct Case { const char* id; const char* key; };
    // Running numbers are cut from the key so that siblings share it, while an axis side stays in.
    // The lower-case gridline spelling is turned into gridLine, and a segment belongs to the
    // series family.
    const Case cases[] = {
        {"gridline-y", "element:gridLine-y"}, {"title", "element:title"}, {"dataLabel-2-5", "element:dataLabel"},
        {"axisLabel-left-3", "element:axisLabel-left"}, {"segment-0-1", "series"},
    };
    for (const Case& c : cases) EXPECT_EQ(selection_family_key(ElementSelection::element(c.id)), c.key);
    // An empty list has an empty key, and a list of one axis gives the axis key without its side.
    EXPECT_EQ(selection_family_key(ElementSelection::list({})), "");
    EXPECT_EQ(selection_family_key(ElementSelection::list({ElementSelection::axis("left")})), "axis");

    const auto mixed = ElementSelection::list({ElementSelection::of_series(2), ElementSelection::element("segment-0-2"),
                                               ElementSelection::of_series(1), ElementSelection::axis("left")});
    // Series 2 appears twice, once directly and once through the id segment-0-2. The result is
    // sorted and free of duplicates, and the axis adds nothing.
    EXPECT_EQ(selection_series_indices(mixed), (std::vector<std::uint32_t>{1, 2}));
    // The last part of the id is parsed as an unsigned 32-bit number, and a leading plus sign is
    // accepted.
    EXPECT_EQ(selection_series_index(ElementSelection::element("segment-0-+7")), 7u);
    // This number is above 4294967295, the largest 32-bit value, and gives nothing instead of
    // wrapping round to some other series.
    EXPECT_EQ(selection_series_index(ElementSelection::element("segment-0-99999999999")), std::nullopt);

    EXPECT_FALSE(selection_from_list({}));
    // A list of one collapses to its member, so the form is Totals and not a list.
    EXPECT_EQ(selection_from_list({ElementSelection::totals()})->form, ElementSelection::Form::Totals);
    EXPECT_TRUE(selection_equals(mixed, mixed));
    EXPECT_FALSE(selection_equals(ElementSelection::of_series(1), ElementSelection::of_series(2)));
    // The text is the same on both sides, so the form has to be part of the comparison.
    EXPECT_FALSE(selection_equals(ElementSelection::element("a"), ElementSelection::axis("a")));

    EXPECT_TRUE(family_matches("element:dataLabel", el("dataLabel-0-1", 0, 0, 1, 1)));
    // The element is the same in both calls; the flag alone decides whether the total label counts
    // as a member of its family.
    EXPECT_TRUE(family_matches_with_totals("element:totalLabel", true, el("totalLabel-0-total", 0, 0, 1, 1)));
    EXPECT_FALSE(family_matches_with_totals("element:totalLabel", false, el("totalLabel-0-total", 0, 0, 1, 1)));
}

// ---- hit-testing -------------------------------------------------------------

TEST(OverlaySelection, CappedLabelsRemovedByName) {
    std::vector<OverlayElement> list = {el("dataLabel-0-0", 0, 0, 1, 1), el("title", 0, 0, 1, 1),
                                        el("dataLabel-0-0", 0, 0, 1, 1), el("dataLabel-1-0", 0, 0, 1, 1)};
    // Both copies of the name go, and the remaining elements keep their order.
    remove_names_in_set(list, {"dataLabel-0-0"});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, "title");
    EXPECT_EQ(list[1].id, "dataLabel-1-0");
    remove_names_in_set(list, {"absent"});
    EXPECT_EQ(list.size(), 2u);
}

TEST(OverlayHitTest, BoxesWidenedToFourUnits) {
    struct Case { double start, size, p; bool want; };
    // A box of size 0 at 10 reaches 2 to either side, from 8 to 12. One of size 3 keeps its start
    // and only grows at the far end, from 10 to 14, so 9.9 misses. A box of size 10 is left as it
    // is, with its edges included.
    const Case cases[] = {
        {10, 0, 8, true}, {10, 0, 12, true}, {10, 0, 12.5, false}, {10, 3, 14, true}, {10, 3, 9.9, false},
        {10, 10, 20, true}, {10, 10, 20.1, false},
    };
    // Only x is under test: y = 5 lies in the middle of a height of 10 in every row.
    for (const Case& c : cases)
        EXPECT_EQ(element_contains_point(c.p, 5, el("e", c.start, 0, c.size, 10)), c.want) << c.size << " " << c.p;
}

TEST(OverlayHitTest, LinesAndPolygonsDecide) {
    OverlayElement line = el("line-0", 0, 0, 100, 100, 16);
    // The NaN point splits the line into two runs, 0 to 10 and 20 to 30. The 100 × 100 box holds
    // all four test points, so the line alone decides.
    line.hit_line = Polyline{{0, 0}, {10, 0}, {kNaN, kNaN}, {20, 0}, {30, 0}};
    line.hit_line_tolerance = 2;
    EXPECT_TRUE(element_contains_point(5, 1.5, line));
    EXPECT_FALSE(element_contains_point(5, 2.5, line));
    EXPECT_FALSE(element_contains_point(15, 0, line));  // the gap between the runs
    EXPECT_TRUE(element_contains_point(25, 0, line));

    OverlayElement slice = el("slice-0", 0, 0, 10, 10, 18);
    // The slanted side is x + y = 10: the point (2, 2) sums to 4 and is inside, (8, 8) sums to 16
    // and is outside.
    slice.hit_polygon = Polyline{{0, 0}, {10, 0}, {0, 10}};
    EXPECT_TRUE(element_contains_point(2, 2, slice));
    EXPECT_FALSE(element_contains_point(8, 8, slice));  // in the box, outside the outline
}

TEST(OverlayHitTest, WinnersByGroupAreaAndLabelMapping) {
    const OverlayElement frame = el("frame", 0, 0, 200, 200);
    const OverlayElement plot = el("plotBox", 0, 0, 100, 100);
    const OverlayElement bar = el("segment-0-0", 10, 10, 20, 50, 1);
    const OverlayElement label = el("dataLabel-0-0", 5, 5, 40, 40, 3);
    const OverlayElement pill = el("annotation-a-pill", 0, 0, 60, 60, 13);
    const OverlayElement region = el("shaded-region-r-body", 0, 0, 20, 20, 13);
    // The frame covers the point and is the only element, yet it is not returned: it can never be
    // the hit.
    EXPECT_EQ(element_at_point({frame}, 15, 15), nullptr);
    EXPECT_EQ(element_at_point({}, 15, 15), nullptr);
    EXPECT_EQ(element_at_point({frame, plot, bar}, 15, 15)->id, "segment-0-0");
    // The label's area is 1600 against the bar's 1000, so the group has to be compared before the
    // area. The pill with 3600 beats both in the same way.
    EXPECT_EQ(element_at_point({frame, plot, bar, label}, 15, 15)->id, "dataLabel-0-0");
    EXPECT_EQ(element_at_point({frame, plot, bar, label, pill}, 15, 15)->id, "annotation-a-pill");
    // The reverse case: the region has 400 against the plot's 10000 and comes first, but its group
    // ranks behind the plot's.
    EXPECT_EQ(element_at_point({region, plot}, 15, 15)->id, "plotBox");
    // Equal group and area: the earlier stays.
    EXPECT_EQ(element_at_point({el("a", 0, 0, 10, 10), el("b", 0, 0, 10, 10)}, 5, 5)->id, "a");

    const OverlayElement background = el("dataLabelBackground-3-1", 0, 0, 10, 10);
    const OverlayElement far_label = el("dataLabel-3-1", 50, 50, 5, 5, 3);
    // The point lies on the background only. The hit is then passed on to the label with the same
    // numbers, though the label itself is far from the pointer. Without such a label the
    // background is returned.
    EXPECT_EQ(element_at_point({background, far_label}, 5, 5)->id, "dataLabel-3-1");
    EXPECT_EQ(element_at_point({background}, 5, 5)->id, "dataLabelBackground-3-1");
    EXPECT_EQ(element_at_point({el("directLabelLeader-2", 0, 0, 10, 10), el("directLabel-2", 60, 0, 9, 9)}, 5, 5)->id,
              "directLabel-2");
}

// ---- hit shapes and outlines -------------------------------------------------

DrawElement drawn(std::string id, ElementKind kind, double x, double y, double w, double h) {
    DrawElement e;
    e.id = std::move(id);
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.width = w;
    e.height = h;
    return e;
}

TEST(OverlayShapes, RuleLinesAndHitLines) {
    DrawElement axis = drawn("axisLine-left", ElementKind::Other, 40, 10, 0, 100);
    axis.stroke = chart::PaletteColor{"#000000", 0, 0};
    // An axis of width 0 becomes its centre line, moved by the origin: x = 40 + 5 = 45, y from 10
    // + 5 = 15 to 115. Rule lines and hit lines are separate results, so the same axis has no hit
    // line.
    EXPECT_EQ(element_rule_line(axis, 5, 5), (Polyline{{45, 15}, {45, 115}}));
    EXPECT_FALSE(element_hit_line(axis, 0, 0));
    const auto outline = element_outline(axis, 0, 0);
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->form, ElementOutline::Form::Polylines);
    EXPECT_DOUBLE_EQ(outline->line_width, 0.75);
    // The line runs through the middle of the thin box, at 0.5 / 2 = 0.25.
    EXPECT_EQ(element_rule_line(drawn("gridline-1", ElementKind::Gridline, 0, 0, 10, 0.5), 0, 0),
              (Polyline{{0, 0.25}, {10, 0.25}}));

    DrawElement series = drawn("line-0", ElementKind::Line, 0, 0, 10, 10);
    series.stroke = chart::PaletteColor{"#000000", 0, 0};
    series.path = std::vector<PathCommand>{PathCommand::move_to(0, 0), PathCommand::line_to(10, 10)};
    struct Case { std::optional<double> width; double tolerance; };
    // The tolerance grows with the stroke, 2.75 for a width of 4, but does not fall below 2, so
    // thin lines and lines without a width can still be hit.
    for (const Case& c : {Case{4, 2.75}, Case{1, 2}, Case{std::nullopt, 2}}) {
        series.stroke_width = c.width;
        EXPECT_DOUBLE_EQ(element_hit_line(series, 0, 0)->tolerance, c.tolerance);
    }

    DrawElement arrows = drawn("annotation-a-line", ElementKind::Annotation, 0, 0, 10, 10);
    arrows.stroke = chart::PaletteColor{"#000000", 0, 0};
    arrows.path = std::vector<PathCommand>{PathCommand::move_to(0, 0), PathCommand::line_to(1, 0), PathCommand::line_to(2, 0),
                                           PathCommand::move_to(0, 5), PathCommand::line_to(1, 5), PathCommand::line_to(2, 5)};
    const auto hit = element_hit_line(arrows, 0, 0);
    // Two runs of three points are joined by one NaN point at index 3, which makes 7. This is the
    // separator that element_contains_point treats as a gap.
    ASSERT_EQ(hit->points.size(), 7u);
    EXPECT_TRUE(std::isnan(hit->points[3].x));
}

TEST(OverlayShapes, PathsOutlinesAndStyles) {
    DrawElement curve = drawn("annotation-c", ElementKind::Annotation, 0, 0, 10, 10);
    // The path starts with a curve and no move, so there is no current point to begin from; the
    // curve's end point (10, 0) stands in for it.
    curve.path = std::vector<PathCommand>{PathCommand::quad_to(5, 5, 10, 0)};
    const auto flat = flatten_element_path(curve, 0, 0);
    // The curve gives 8 points at t = 1/8 to 8/8 without its start. Index 3 is therefore t = 1/2.
    ASSERT_EQ(flat->size(), 8u);
    EXPECT_EQ(flat->back(), (OverlayPoint{10, 0}));
    // From the end point back to itself through the control point: t = 1/2
    // lies at 10/4 + 5/2 + 10/4.
    EXPECT_EQ((*flat)[3], (OverlayPoint{7.5, 2.5}));
    // The outline has one point more than the flattened path, so indices into one do not fit the
    // other.
    EXPECT_EQ(element_outline(curve, 0, 0)->subpaths.front().size(), 9u);

    DrawElement area = drawn("area-0", ElementKind::Other, 0, 0, 10, 10);
    area.path = std::vector<PathCommand>{PathCommand::move_to(0, 0), PathCommand::line_to(10, 0), PathCommand::line_to(10, 10)};
    // Without a fill the path is outlined as open lines, even with three points; adding a fill
    // below turns the same path into polygons.
    EXPECT_EQ(element_outline(area, 0, 0)->form, ElementOutline::Form::Polylines);
    EXPECT_DOUBLE_EQ(element_outline(area, 0, 0)->line_width, 1.5);
    area.fill = chart::PaletteColor{"#FF0000", 0, 0};
    EXPECT_EQ(element_outline(area, 0, 0)->form, ElementOutline::Form::Polygons);

    DrawElement plain = drawn("title", ElementKind::Title, 0, 0, 10, 10);
    // A radius of 0 counts as no rounding and gives no outline of its own, just as if the element
    // were a plain box.
    plain.corner_radius = 0;
    EXPECT_FALSE(element_outline(plain, 0, 0));
    plain.corner_radius = 3;
    EXPECT_EQ(element_outline(plain, 0, 0)->form, ElementOutline::Form::RoundedBox);

    ElementOutline polygons;
    polygons.form = ElementOutline::Form::Polygons;
    // Outline form and kind number are the same in these two calls, so the id prefix makes the
    // difference.
    EXPECT_EQ(outline_style(polygons, 13, "shaded-region-a-body"), OutlineStyle::Inward);
    EXPECT_EQ(outline_style(polygons, 13, "annotation-x"), OutlineStyle::Line);
    // With no outline at all, the style follows from the kind number and the id.
    EXPECT_EQ(outline_style(std::nullopt, 8, "title"), OutlineStyle::Border);
    EXPECT_EQ(outline_style(std::nullopt, 1, "segment-0-0"), OutlineStyle::Inward);
    EXPECT_EQ(outline_style(std::nullopt, 13, "annotation-y"), OutlineStyle::LabelRect);
    EXPECT_EQ(outline_style_name(OutlineStyle::LabelRect), "LabelRect");
}

TEST(OverlayLookupMaps, TextsOutlinesAndGridKeys) {
    // Owners: a later piece of one id replaces the earlier; a hidden piece,
    // a piece naming no owner and a piece of another kind link nothing.
    DrawElement a = drawn("annotation-a-text", ElementKind::Annotation, 0, 0, 10, 10);
    a.key = "first";
    DrawElement b = a;
    b.key = "a";
    DrawElement hidden = drawn("annotation-c-line", ElementKind::Annotation, 0, 0, 10, 10);
    hidden.key = "c";
    hidden.visible = 0;
    DrawElement bare = drawn("annotation-b-text", ElementKind::Annotation, 0, 0, 10, 10);
    DrawElement box = drawn("textbox:t", ElementKind::TextBox, 0, 0, 10, 10);
    box.key = "t";
    std::unordered_map<std::string, std::string> owners;
    // The map is filled in place. The key "first" is overwritten by "a" because both elements
    // share one id and b comes later.
    element_texts_by_id(owners, {a, b, hidden, bare, box});
    EXPECT_EQ(owners, (std::unordered_map<std::string, std::string>{{"annotation-a-text", "a"}}));

    DrawElement marker = drawn("point-0-0", ElementKind::Point, 0, 0, 4, 4);
    marker.visible = 0;
    marker.corner_radius = 2;
    DrawElement bar = drawn("segment-0-0", ElementKind::Segment, 0, 0, 4, 4);
    bar.corner_radius = 2;
    DrawElement axis = drawn("axisLine-left", ElementKind::Segment, 0, 0, 0, 40);
    std::unordered_map<std::string, ElementOutline> outlines;
    // Being hidden does not matter here, unlike for the owners above: the hidden marker gets an
    // outline. The bar has the same radius but gets none, while the axis line of the same kind
    // gets one.
    element_outlines_by_id(outlines, {marker, bar, axis}, 0, 0);
    EXPECT_TRUE(outlines.contains("point-0-0"));
    EXPECT_FALSE(outlines.contains("segment-0-0"));
    EXPECT_TRUE(outlines.contains("axisLine-left"));

    // The key must be a string in the exact gridLine spelling. Unlike selection_family_key, this
    // lookup does not correct the lower-case form.
    EXPECT_EQ(grid_line_key(Json::parse(R"({"key": "gridLine-3"})")), "gridLine-3");
    EXPECT_FALSE(grid_line_key(Json::parse(R"({"key": "gridline-3"})")));
    EXPECT_FALSE(grid_line_key(Json::parse(R"({"key": 3})")));
}

// ---- the fourteen default charts -----------------------------------------------

// A point of the element's own shape where hit-testing picks it: its centre
// when it wins there, else the first winning point of a 15 x 15 grid over
// its box (on its hit line when it has one).
std::optional<OverlayPoint> winning_point(const std::vector<OverlayElement>& list, const OverlayElement& e) {
    // The centre goes first because it usually settles the search without trying the others.
    std::vector<OverlayPoint> tries = {{e.x + e.width / 2, e.y + e.height / 2}};
    // A slanted or bent line can slip between all grid points, so the middle of each piece is
    // tried too. The loop starts at 1 because it looks back one point.
    if (e.hit_line)
        for (std::size_t i = 1; i < e.hit_line->size(); ++i) {
            const OverlayPoint a = (*e.hit_line)[i - 1], b = (*e.hit_line)[i];
            tries.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
        }
    // Dividing by 14 puts the first and last of the 15 steps exactly on the box edges. The
    // products are doubles, so nothing is cut off.
    for (int i = 0; i <= 14; ++i)
        for (int j = 0; j <= 14; ++j) tries.push_back({e.x + e.width * i / 14, e.y + e.height * j / 14});
    // The winner is compared by address, so e must be an element of this very list; a copy would
    // never be found.
    for (const OverlayPoint& p : tries)
        if (element_at_point(list, p.x, p.y) == &e) return p;
    return std::nullopt;
}

TEST(OverlayDefaultCharts, EveryElementIsHitOnItsOwnShape) {
    const chart::text::OracleMeasurements oracle = chart::text::load_oracle_measurements();
    for (std::string_view type : chart::default_document_type_names()) {
        // Names the chart type in failure messages, since the checks below are shared by all
        // types.
        SCOPED_TRACE(std::string(type));
        const auto doc = chart::default_document_for_type(type);
        ASSERT_TRUE(doc);
        const auto drawing = chart::build_chart_without_measurer(*doc, oracle);
        ASSERT_TRUE(drawing.ok());
        const std::vector<OverlayElement> list = overlay_elements_of_drawing(drawing.value(), 10, 20);
        ASSERT_FALSE(list.empty());
        for (const OverlayElement& e : list) {
            // The frame is never returned by element_at_point, so asking it to win would fail on
            // purpose.
            if (e.id == "frame") continue;
            // The centre lies in the element's own shape or another wins there by rank.
            const OverlayPoint c{e.x + e.width / 2, e.y + e.height / 2};
            const OverlayElement* at_centre = element_at_point(list, c.x, c.y);
            // The centre can lie outside an element's own shape, for instance beside a bent line;
            // then nothing is asked of it here.
            if (element_contains_point(c.x, c.y, e)) {
                ASSERT_NE(at_centre, nullptr) << e.id;
                // Labels are left out because a hit on a background or leader is handed to its
                // label, which need not contain the point.
                if (at_centre != &e && !at_centre->id.starts_with("dataLabel-") && !at_centre->id.starts_with("directLabel-")) {
                    EXPECT_TRUE(element_contains_point(c.x, c.y, *at_centre)) << e.id << " lost to " << at_centre->id;
                    // A lower group number wins, and within one group the winner may not have the
                    // larger area. These are the rules of element_at_point, applied to real
                    // charts.
                    const int g = hit_group(*at_centre), mine = hit_group(e);
                    EXPECT_TRUE(g < mine || (g == mine && at_centre->width * at_centre->height <= e.width * e.height))
                        << e.id << " lost to " << at_centre->id;
                }
            }
            // Every element with a visible share of its own wins somewhere.
            if (e.id.starts_with("dataLabelBackground-") || e.id.starts_with("directLabelLeader-")) continue;
            // Backgrounds and leaders are skipped above because their hits go to the label, so
            // they may have no winning point of their own.
            EXPECT_TRUE(winning_point(list, e)) << e.id << " is never hit";
        }
    }
}

}  // namespace
}  // namespace kg::addin::overlay
