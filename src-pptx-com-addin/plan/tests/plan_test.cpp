/*
 * Tests the way from a chart drawing to shapes on a slide: elements become shape specs, specs form
 * a plan, and two plans are compared into updates, creations, deletions and a stacking order. The
 * plan's own rules and those of stored decks are run over the same elements, so that a change to
 * either shows up as a difference. Further tests cover removal of plan entries by name, the cap on
 * data labels, and the conversion between slide points and fractions of the chart's inner area.
 * Helpers build drawing elements for the first half and finished specs for the second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "src-pptx-com-addin/plan/chart_frame.h"
#include "src-pptx-com-addin/plan/label_cap.h"
#include "src-pptx-com-addin/plan/plan_diff.h"
#include "src-pptx-com-addin/plan/plan_entries.h"
#include "src-pptx-com-addin/plan/render_plan.h"
#include "src-pptx-com-addin/plan/shape_order.h"

namespace kg::addin::plan {
namespace {

using chart::DrawElement;
using chart::ElementKind;

// A segment with neither fill nor stroke; each test adds just the look it is about.
DrawElement box(std::string id, double x, double y, double w, double h) {
    DrawElement e;
    e.id = std::move(id);
    e.kind = ElementKind::Segment;
    e.x = x;
    e.y = y;
    e.width = w;
    e.height = h;
    return e;
}

chart::PaletteColor colour(std::string text) { return {std::move(text), 0, 0}; }

TEST(RenderPlanColours, ParsesOnlySevenByteHashTexts) {
    struct Case { const char* text; std::optional<std::uint32_t> want; };
    // Red lands in the low byte, so "#FF0000" reads as 0x0000FF. The pair "+F" is accepted as 15,
    // which pins how the digits are read: a sign passes, while the "G0" in "#FF00G0" makes the
    // whole text unreadable.
    const Case cases[] = {
        {"#FF0000", 0x0000FFu}, {"#0000ff", 0xFF0000u}, {"#00FF00", 0x00FF00u},
        {"#F00", std::nullopt}, {"FF0000", std::nullopt}, {"#FF00G0", std::nullopt},
        {"#+F0000", 0x00000Fu}, {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_shape_color(c.text), c.want) << c.text;
}

TEST(RenderPlanDash, StylesFromDashArrays) {
    using V = std::vector<double>;
    struct Case { std::optional<V> dash; std::uint32_t want; };
    // The pairs 1, 2 and 2, 4 have the same proportion but give round dots and dashes, so the
    // lengths themselves count. The gap counts too: after a dash of 2, a gap of 2.2 gives square
    // dots and one of 4 gives dashes.
    const Case cases[] = {
        {std::nullopt, 1}, {V{}, 1}, {V{3}, 4}, {V{1, 2}, 3}, {V{2, 2.2}, 2}, {V{2, 4}, 4},
        {V{3, 1}, 4}, {V{1, 1, 1, 1}, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(dash_style_of(c.dash), c.want);
}

TEST(RenderPlanSpecs, KindsLooksAndSuffixes) {
    // Hidden elements and plot areas give no shape.
    DrawElement hidden = box("segment-0-0", 0, 0, 10, 10);
    // A hidden element yields no spec at all, not an invisible shape, so it takes no place in the
    // plan.
    hidden.visible = 0;
    EXPECT_FALSE(shape_spec_from_element(hidden, 0, 0));
    DrawElement plot = box("plotArea", 0, 0, 10, 10);
    plot.kind = ElementKind::PlotArea;
    EXPECT_FALSE(shape_spec_from_element(plot, 0, 0));

    // A filled rectangle, moved by the offset; half opacity gives "#o500".
    DrawElement bar = box("segment-1-2", 10, 20, 30, 40);
    bar.fill = colour("#FF0000");
    bar.fill_opacity = 0.5;
    // The offset is added to the element's own place: 10 + 100 and 20 + 200.
    auto s = shape_spec_from_element(bar, 100, 200);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->kind, ShapeKind::Rectangle);
    EXPECT_EQ(s->id, "segment-1-2#o500");
    EXPECT_EQ(s->fill_color.rgb, 0xFFu);
    EXPECT_DOUBLE_EQ(s->x, 110);
    EXPECT_DOUBLE_EQ(s->y, 220);
    // The suffix is the opacity in thousandths, padded to three digits: 0.05 gives "050".
    bar.fill_opacity = 0.05;
    EXPECT_EQ(shape_spec_from_element(bar, 0, 0)->id, "segment-1-2#o050");
    // This close to 1 the element counts as opaque and gets no suffix, so its id stays bare.
    bar.fill_opacity = 0.996;
    EXPECT_EQ(shape_spec_from_element(bar, 0, 0)->id, "segment-1-2");

    // A gradient names both colours in red-low order.
    DrawElement grad = box("segment-0-0", 0, 0, 10, 10);
    grad.fill = colour("#FF0000");
    grad.gradient = std::make_pair(std::string("#FF0000"), std::string("#0000FF"));
    // "#FF0000" is written as 0000ff and "#0000FF" as ff0000, the first colour leading, with
    // nothing between them.
    EXPECT_EQ(shape_spec_from_element(grad, 0, 0)->id, "segment-0-0#g0000ffff0000");

    // Zero height, stroke, no fill setting: a line.
    DrawElement rule = box("gridline-1", 0, 5, 50, 0);
    rule.stroke = colour("#808080");
    EXPECT_EQ(shape_spec_from_element(rule, 0, 0)->kind, ShapeKind::Line);
    EXPECT_DOUBLE_EQ(shape_spec_from_element(rule, 0, 0)->line_weight, 0.75);
    // "none" gives no colour but is still a fill setting, and a line needs the fill to be absent
    // altogether.
    rule.fill = colour("none");
    EXPECT_EQ(shape_spec_from_element(rule, 0, 0)->kind, ShapeKind::Rectangle);

    // Rounded right side: turned by 90, frame exchanged about the centre.
    DrawElement end = box("segment-0-1", 0, 0, 40, 10);
    end.fill = colour("#00FF00");
    end.rounded_end = chart::Side::Right;
    end.rounded_end_radius = 4;
    // The 40 by 10 box has its centre at (20, 5). Turned by 90 degrees it is framed 10 wide and 40
    // high about that point, so x is 20 - 5 = 15 and y is 5 - 20 = -15.
    s = shape_spec_from_element(end, 0, 0);
    EXPECT_EQ(s->kind, ShapeKind::SideRoundedRectangle);
    EXPECT_DOUBLE_EQ(s->rounding_angle, 90);
    // The radius of 4 is taken as a share of the shorter side, 4 / 10.
    EXPECT_DOUBLE_EQ(s->rounding_ratio, 0.4);
    EXPECT_DOUBLE_EQ(s->w, 10);
    EXPECT_DOUBLE_EQ(s->h, 40);
    EXPECT_DOUBLE_EQ(s->x, 15);
    EXPECT_DOUBLE_EQ(s->y, -15);
}

TEST(RenderPlanSpecs, TextBoxes) {
    DrawElement label = box("dataLabel-0-1", 0, 0, 20, 10);
    label.kind = ElementKind::DataLabel;
    label.fill = colour("#FFFFFF");
    label.stroke = colour("#000000");
    label.fill_opacity = 0.5;
    label.text = chart::TextStyle{};
    label.text->text = "12";
    label.text->align = "center";
    // The label sets a fill, a stroke and an opacity, but with square corners the plan's rules
    // turn it into a plain text box that drops all three.
    auto s = shape_spec_from_element(label, 0, 0);
    EXPECT_EQ(s->kind, ShapeKind::TextBox);
    EXPECT_FALSE(s->fill_present);
    EXPECT_FALSE(s->line_present);
    EXPECT_EQ(s->id, "dataLabel-0-1");  // no opacity suffix on text
    EXPECT_EQ(s->text->font, "Arial");
    EXPECT_DOUBLE_EQ(s->text->size, 12);
    EXPECT_EQ(s->text->align, 2u);

    // Rounded corners are what lets a text box keep its fill; the ratio is again 4 over the
    // shorter side of 10.
    label.corner_radius = 4;
    s = shape_spec_from_element(label, 0, 0);
    EXPECT_TRUE(s->fill_present);
    EXPECT_TRUE(s->rounding_present);
    EXPECT_DOUBLE_EQ(s->rounding_ratio, 0.4);

    // An upright text (-90 reads as 270) is framed as its unturned box.
    DrawElement title = box("axisTitle-left", 0, 0, 10, 60);
    title.kind = ElementKind::AxisTitle;
    title.text = chart::TextStyle{};
    title.text->text = "Sales";
    title.text->rotation = -90;
    // The 10 by 60 box has its centre at (5, 30). Unturned, the text is 60 wide, so its left edge
    // is at 5 - 30 = -25.
    s = shape_spec_from_element(title, 0, 0);
    EXPECT_DOUBLE_EQ(s->text->rotation, 270);
    EXPECT_DOUBLE_EQ(s->w, 60);
    EXPECT_DOUBLE_EQ(s->x, -25);
}

TEST(RenderPlanSpecs, PathHashIgnoresPositionButNotDash) {
    DrawElement area = box("area-0", 0, 0, 10, 10);
    area.kind = ElementKind::Other;
    area.fill = colour("#1E90FF");
    area.path = std::vector<chart::PathCommand>{chart::PathCommand::move_to(0, 0), chart::PathCommand::line_to(10, 0),
                                                chart::PathCommand::quad_to(10, 10, 0, 10), chart::PathCommand::close()};
    // The same outline at two places must give one id; otherwise moving a chart would replace its
    // areas.
    const auto a = shape_spec_from_element(area, 0, 0), b = shape_spec_from_element(area, 50, 70);
    EXPECT_EQ(a->kind, ShapeKind::Freeform);
    EXPECT_EQ(a->id, b->id);
    EXPECT_EQ(a->id.substr(0, 7), "area-0#");
    EXPECT_EQ(a->id.size(), 7u + 8u);
    // The offset reaches the end point of the curve as well: 0 + 50.
    EXPECT_DOUBLE_EQ((*b->path)[2].x2, 50);
    // A single dash of 3 gives style 4 instead of 1. The dash is part of the hash, so a new dash
    // style gives a new id.
    area.dash = std::vector<double>{3};
    EXPECT_NE(shape_spec_from_element(area, 0, 0)->id, a->id);
    // The hash of an empty path at dash 1: FNV-1a over eight bytes 01 00 … 00.
    std::uint32_t h = 2166136261u;
    // Pins the dash as a 64-bit number fed low byte first. A narrower number would run fewer
    // rounds and change the suffix of every path.
    for (int i = 0; i < 8; ++i) h = (h ^ (i == 0 ? 1u : 0u)) * 16777619u;
    EXPECT_EQ(path_geometry_hash({}, 1), h);
}

// The rules of the shapes on slides against the plan's own, one element each.
TEST(RenderPlanRules, StoredDeckRulesAgainstThePlans) {
    using chart::PathCommand;
    // Each case holds one element and what both rule sets make of it. The deck id needs no column,
    // since it is the bare element id in all cases.
    struct Case {
        const char* what;
        DrawElement element;
        ShapeKind plan_kind;
        std::string plan_id;
        ShapeKind deck_kind;
        bool plan_fill, deck_fill;
        std::uint32_t plan_dash, deck_dash;
    };
    // The element is taken by value, so cases built from the shared bar do not affect one another.
    auto with = [](DrawElement e, auto&& change) {
        change(e);
        return e;
    };
    const DrawElement bar = with(box("segment-0-0", 0, 0, 20, 10), [](DrawElement& e) { e.fill = colour("#FF0000"); });
    // Several cases turn on a radius of 0: the plan's rules round a box as soon as a radius or
    // rounded end is set, the deck's only when the radius is positive. A dash of 1.5 is a round
    // dot under the first rules but, being above 1, a dash under the second.
    const Case cases[] = {
        {"translucent bar", with(bar, [](DrawElement& e) { e.fill_opacity = 0.5; }), ShapeKind::Rectangle,
         "segment-0-0#o500", ShapeKind::Rectangle, true, true, 1, 1},
        {"gradient", with(bar, [](DrawElement& e) { e.gradient = std::make_pair(std::string("#FF0000"), std::string("#0000FF")); }),
         ShapeKind::Rectangle, "segment-0-0#g0000ffff0000", ShapeKind::Rectangle, true, true, 1, 1},
        {"unreadable gradient colour", with(bar, [](DrawElement& e) { e.gradient = std::make_pair(std::string("red"), std::string("#0000FF")); }),
         ShapeKind::Rectangle, "segment-0-0", ShapeKind::Rectangle, true, true, 1, 1},
        {"corner radius 0", with(bar, [](DrawElement& e) { e.corner_radius = 0; }), ShapeKind::RoundedRectangle,
         "segment-0-0", ShapeKind::Rectangle, true, true, 1, 1},
        {"rounded end of radius 0", with(bar, [](DrawElement& e) { e.rounded_end = chart::Side::Top; }),
         ShapeKind::SideRoundedRectangle, "segment-0-0", ShapeKind::Rectangle, true, true, 1, 1},
        {"stroked rounded rule of no height",
         with(box("connector-0", 0, 5, 40, 0), [](DrawElement& e) { e.stroke = colour("#000000"); e.corner_radius = 2; }),
         ShapeKind::RoundedRectangle, "connector-0", ShapeKind::Line, false, false, 1, 1},
        {"dots of 1.5 and gaps of 3",
         with(box("connector-1", 0, 5, 40, 0), [](DrawElement& e) { e.stroke = colour("#000000"); e.dash = std::vector<double>{1.5, 3}; }),
         ShapeKind::Line, "connector-1", ShapeKind::Line, false, false, 3, 4},
        {"even short dashes",
         with(box("connector-2", 0, 5, 40, 0), [](DrawElement& e) { e.stroke = colour("#000000"); e.dash = std::vector<double>{2, 2}; }),
         ShapeKind::Line, "connector-2", ShapeKind::Line, false, false, 2, 4},
        {"filled label", with(box("dataLabel-0-0", 0, 0, 20, 10), [](DrawElement& e) {
             // Square corners on purpose: this is the case where the plan's rules drop the fill
             // and the deck's keep it.
             e.kind = ElementKind::DataLabel;
             e.fill = colour("#FFFFFF");
             e.text = chart::TextStyle{};
             e.text->text = "1";
         }),
         ShapeKind::TextBox, "dataLabel-0-0", ShapeKind::TextBox, false, true, 1, 1},
    };
    const RenderPlanOptions deck = stored_deck_plan_options();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chart::ChartDrawing d;
        d.elements = {c.element};
        const RenderPlan p = build_render_plan(d, 0, 0), q = build_render_plan(d, 0, 0, deck);
        ASSERT_EQ(p.size(), 1u);
        ASSERT_EQ(q.size(), 1u);
        // With the default rules a plan of one element is exactly the spec of that element, which
        // ties the two entry points together.
        EXPECT_EQ(p[0], *shape_spec_from_element(c.element, 0, 0));
        EXPECT_EQ(p[0].kind, c.plan_kind);
        EXPECT_EQ(p[0].id, c.plan_id);
        EXPECT_EQ(q[0].kind, c.deck_kind);
        EXPECT_EQ(q[0].id, c.element.id);  // bare
        EXPECT_EQ(p[0].fill_present, c.plan_fill);
        EXPECT_EQ(q[0].fill_present, c.deck_fill);
        EXPECT_EQ(p[0].dash, c.plan_dash);
        EXPECT_EQ(q[0].dash, c.deck_dash);
        // An unreadable colour must switch the gradient off under both rule sets, leaving the
        // solid fill.
        EXPECT_EQ(q[0].gradient_present, p[0].gradient_present);  // one colour rule
    }
}

// A host freeform has one outline: a hole (inside the outline before it and
// running the other way round, as a whole ring's is) stays joined to it by a
// line, where a freeform of its own would fill the hole. That freeform is
// filled without a line, so the joining line shows no seam, and each rim is
// a freeform of its own with the line and no fill. A square inside another
// running the same way is a shape of its own.
TEST(RenderPlanRules, StoredDeckFreeformKeepsAHoleInItsOutline) {
    using chart::PathCommand;
    // The side runs from a to b on both axes. Both branches start at (a, a) and visit the same
    // corners in opposite order, so the direction is all that tells a hole from a shape of its
    // own.
    const auto square = [](double a, double b, bool clockwise) {
        std::vector<PathCommand> p{PathCommand::move_to(a, a)};
        if (clockwise) {
            p.push_back(PathCommand::line_to(b, a));
            p.push_back(PathCommand::line_to(b, b));
            p.push_back(PathCommand::line_to(a, b));
        } else {
            p.push_back(PathCommand::line_to(a, b));
            p.push_back(PathCommand::line_to(b, b));
            p.push_back(PathCommand::line_to(b, a));
        }
        p.push_back(PathCommand::close());
        return p;
    };
    for (const bool hole : {true, false}) {
        SCOPED_TRACE(hole ? "hole" : "same way round");
        chart::ChartDrawing d;
        DrawElement ring = box("slice-0", 0, 0, 100, 100);
        ring.fill = colour("#333333");
        ring.stroke = colour("#FFFFFF");
        std::vector<PathCommand> path = square(0, 100, true);
        // The outer square runs clockwise; the inner one runs against it for a hole and with it
        // otherwise.
        const std::vector<PathCommand> inner = square(25, 75, !hole);
        path.insert(path.end(), inner.begin(), inner.end());
        ring.path = path;
        d.elements = {ring};
        const RenderPlan q = build_render_plan(d, 0, 0, stored_deck_plan_options());
        // A hole gives the joined fill and two rims; two squares running the same way give one
        // freeform each.
        ASSERT_EQ(q.size(), hole ? 3u : 2u);
        EXPECT_EQ(q[0].id, "slice-0");
        EXPECT_EQ(q[1].id, "slice-0~2");
        if (hole) {
            // Each square has five steps: a move, three lines and a close. All ten are in one
            // outline, and the sixth, which was the move to the inner square, has become the
            // joining line to x = 25.
            ASSERT_EQ(q[0].path->size(), 10u);
            EXPECT_EQ((*q[0].path)[5].kind, kPathLine);
            EXPECT_DOUBLE_EQ((*q[0].path)[5].x, 25);
            EXPECT_DOUBLE_EQ(q[0].w, 100);
            EXPECT_TRUE(q[0].fill_present);
            EXPECT_FALSE(q[0].line_present);
            EXPECT_EQ(q[2].id, "slice-0~3");
            for (const std::size_t k : {1u, 2u}) {
                EXPECT_FALSE(q[k].fill_present) << k;
                EXPECT_TRUE(q[k].line_present) << k;
                EXPECT_EQ(q[k].path->size(), 5u) << k;
            }
            // The rims follow the outlines in order: the outer one is 100 wide, the inner one 75 -
            // 25 = 50.
            EXPECT_DOUBLE_EQ(q[1].w, 100);
            EXPECT_DOUBLE_EQ(q[2].w, 50);
        } else {
            EXPECT_TRUE(q[0].line_present && q[1].line_present && q[1].fill_present);
            EXPECT_DOUBLE_EQ(q[1].w, 50);
        }
    }
}

TEST(RenderPlanRules, StoredDeckFreeformPerOutlineAndQuarterTurns) {
    using chart::PathCommand;
    chart::ChartDrawing d;
    DrawElement marks = box("tickMarks", 0, 0, 100, 100);
    marks.stroke = colour("#000000");
    // Two outlines and a lone move, which draws nothing.
    marks.path = std::vector<PathCommand>{PathCommand::move_to(0, 0), PathCommand::line_to(10, 5),
                                          PathCommand::move_to(20, 0), PathCommand::quad_to(26, 9, 32, 0),
                                          PathCommand::move_to(50, 50)};
    DrawElement title = box("axisTitle-left", 0, 0, 10, 60);
    title.kind = ElementKind::AxisTitle;
    title.text = chart::TextStyle{};
    title.text->text = "Sales";
    // Half a degree short of a quarter turn, where the two rule sets frame the text differently.
    title.text->rotation = 89.5;
    d.elements = {marks, title};

    const RenderPlan p = build_render_plan(d, 100, 200);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].path->size(), 5u);
    EXPECT_DOUBLE_EQ(p[0].w, 100);  // the element's box
    EXPECT_DOUBLE_EQ(p[1].w, 10);   // framed turned only at an exact quarter turn

    // The path gives two freeforms and the title one text box; the lone move takes neither an
    // entry nor a number.
    const RenderPlan q = build_render_plan(d, 100, 200, stored_deck_plan_options());
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].id, "tickMarks");
    EXPECT_EQ(q[1].id, "tickMarks~2");
    EXPECT_EQ(q[0].path->size(), 2u);
    // Framed by the nodes: the first outline's ends; the curve's cubic
    // control points (24, 6) and (28, 6) and its ends.
    EXPECT_DOUBLE_EQ(q[0].x, 100);
    EXPECT_DOUBLE_EQ(q[0].w, 10);
    EXPECT_DOUBLE_EQ(q[0].h, 5);
    // The quadratic from (20, 0) through (26, 9) to (32, 0) has cubic control points two thirds of
    // the way to (26, 9). The nodes therefore span x 20 to 32 and y 0 to 6, giving a height of 6,
    // although the quadratic's own control point lies at 9.
    EXPECT_DOUBLE_EQ(q[1].x, 120);
    EXPECT_DOUBLE_EQ(q[1].y, 200);
    EXPECT_DOUBLE_EQ(q[1].w, 12);
    EXPECT_DOUBLE_EQ(q[1].h, 6);
    EXPECT_EQ(q[2].id, "axisTitle-left");
    EXPECT_DOUBLE_EQ(q[2].w, 60);  // within a degree of a quarter turn: the unturned box
    // The title's centre is at x = 5 and its unturned width is 60, so the left edge is at 5 - 30
    // before the offset.
    EXPECT_DOUBLE_EQ(q[2].x, 100 - 25);
}

// ---- diff ------------------------------------------------------------------

ShapeSpec rect(std::string id, double x, std::uint32_t fill = 0xFF) {
    ShapeSpec s;
    s.id = std::move(id);
    s.x = x;
    s.w = 10;
    s.h = 10;
    s.fill_present = true;
    s.fill_color.rgb = fill;
    return s;
}

// Unfilled and left-aligned, with the font set, so two labels differ only in what a test passes in
// or changes later.
ShapeSpec label(std::string id, std::string text, double x, double size = 12) {
    ShapeSpec s;
    s.id = std::move(id);
    s.kind = ShapeKind::TextBox;
    s.x = x;
    s.w = 20;
    s.h = 10;
    s.text = ShapeText{};
    s.text->text = std::move(text);
    s.text->font = "Arial";
    s.text->size = size;
    return s;
}

// Reduces changes to the names of their tags, so a test can state which properties are written and
// in what order; values are checked separately.
std::vector<std::string> change_names(const std::vector<ShapeChange>& changes) {
    std::vector<std::string> out;
    for (const ShapeChange& c : changes) out.emplace_back(shape_change_name_for_tests(c.tag));
    return out;
}

using Names = std::vector<std::string>;
using Keys = std::vector<std::size_t>;

TEST(PlanDiff, SamePlanChangesNothing) {
    // Holds a text box too, as equal labels must match by id before any pairing by text comes into
    // play.
    const RenderPlan p = {rect("a", 0), rect("b", 10), label("dataLabel-0-0", "1", 0)};
    const PlanDiff d = diff_render_plans(p, p);
    EXPECT_TRUE(d.updates.empty());
    EXPECT_TRUE(d.creates.empty());
    EXPECT_TRUE(d.deletes.empty());
    EXPECT_EQ(d.order, (Keys{0, 1, 2}));
    EXPECT_FALSE(diff_changes_layout(d));
}

TEST(PlanDiff, AddedRemovedRestyledAndReordered) {
    const RenderPlan old_plan = {rect("a", 0), rect("b", 10), rect("c", 20), rect("gone", 30)};
    ShapeSpec line = rect("c", 20);
    line.kind = ShapeKind::Line;
    const RenderPlan new_plan = {rect("b", 10, 0xFF0000), rect("a", 0), line, rect("new", 40)};
    // The old positions are a 0, b 1, c 2 and gone 3. The created shapes follow from old_count 4:
    // the new c is 4 and "new" is 5. The wanted order b, a, c, new therefore reads 1, 0, 4, 5.
    const PlanDiff d = diff_render_plans(old_plan, new_plan);
    ASSERT_EQ(d.updates.size(), 1u);
    EXPECT_EQ(d.updates[0].id, "b");
    EXPECT_EQ(change_names(d.updates[0].changes), (Names{"Fill"}));
    EXPECT_EQ(d.updates[0].changes[0].color.rgb, 0xFF0000u);
    EXPECT_EQ(d.deletes, (Keys{2, 3}));  // "c" changed kind: drawn anew
    ASSERT_EQ(d.creates.size(), 2u);
    EXPECT_EQ(d.creates[0].id, "c");
    EXPECT_EQ(d.order, (Keys{1, 0, 4, 5}));
    EXPECT_EQ(current_shape_order(d), (Keys{0, 1, 4, 5}));
    // The run 0, 4, 5 stays; shape 1 goes to the back from position 2.
    EXPECT_EQ(zorder_moves(d, current_shape_order(d)), (std::vector<ZOrderMove>{{1, 2, true}}));
    EXPECT_TRUE(diff_changes_layout(d));
}

TEST(PlanDiff, DuplicateOldIdsKeepTheFirst) {
    // An old shape can serve one new spec only; the second "a" matches nothing and is deleted.
    const PlanDiff d = diff_render_plans({rect("a", 0), rect("a", 0)}, {rect("a", 0)});
    EXPECT_EQ(d.deletes, (Keys{1}));
    EXPECT_EQ(d.order, (Keys{0}));
}

TEST(PlanDiff, LooksAreWrittenToShapesNamedByTheirBareIds) {
    // Shapes on slides carry bare element ids; a plan's ids carry look
    // suffixes. The same look changes nothing, another look is written.
    ShapeSpec shaded = rect("bar-0-0", 0), translucent = rect("bar-0-1", 20), area = rect("area-0", 40);
    shaded.gradient_present = true;
    shaded.gradient_from.rgb = 0x0000FF;
    shaded.gradient_to.rgb = 0xFF0000;
    translucent.opacity = 0.5;
    area.kind = ShapeKind::Freeform;
    area.path = std::vector<PathSegment>{{0, 40, 0, 0, 0}, {1, 50, 10, 0, 0}, {3, 0, 0, 0, 0}};
    const RenderPlan stored = {shaded, translucent, area};
    // Looks are equal and only the ids differ by their suffixes, so any update here would come
    // from the names.
    RenderPlan planned = stored;
    planned[0].id += "#g0000ffff0000";
    planned[1].id += "#o500";
    planned[2].id += "#1a2b3c4d";
    PlanDiff d = diff_render_plans(stored, planned);
    EXPECT_TRUE(d.updates.empty() && d.creates.empty() && d.deletes.empty());
    EXPECT_EQ(d.order, (Keys{0, 1, 2}));

    planned[0].gradient_to.rgb = 0x00FF00;
    planned[1].opacity = 0.25;
    // The ids still carry the suffixes of the earlier look, yet the changes are found, because the
    // looks themselves are compared.
    d = diff_render_plans(stored, planned);
    ASSERT_EQ(d.updates.size(), 2u);
    // Written in place; the shapes keep their bare names.
    EXPECT_EQ(change_names(d.updates[0].changes), (Names{"Gradient"}));
    EXPECT_EQ(d.updates[0].changes[0].color2.rgb, 0x00FF00u);
    EXPECT_EQ(change_names(d.updates[1].changes), (Names{"Opacity"}));
    EXPECT_TRUE(d.creates.empty() && d.deletes.empty());

    // A gradient the new look lacks: the solid fill is written over it,
    // even in the colour the shape already reads as.
    planned = stored;
    planned[0].gradient_present = false;
    // The solid colour is the same in both specs, so a comparison of colours alone would find
    // nothing and leave the gradient on the slide. The index of 1 sets this change apart.
    d = diff_render_plans(stored, planned);
    ASSERT_EQ(d.updates.size(), 1u);
    ASSERT_EQ(change_names(d.updates[0].changes), (Names{"Fill"}));
    EXPECT_EQ(d.updates[0].changes[0].index, 1u);
    EXPECT_EQ(shape_changes(stored[1], stored[1]), std::vector<ShapeChange>{});
}

TEST(PlanDiff, ShapesTheHostCannotEditInPlaceAreDrawnAnew) {
    ShapeSpec up = rect("leader-0", 0), area = rect("area-0", 0);
    up.kind = ShapeKind::Line;
    up.fill_present = false;
    up.h = -10;  // drawn upwards
    ShapeSpec down = up;
    // Same box size but the opposite direction. A line's sign of height is its slope, and a plain
    // height change cannot turn it over.
    down.h = 10;
    area.kind = ShapeKind::Freeform;
    area.path = std::vector<PathSegment>{{0, 0, 0, 0, 0}, {1, 10, 10, 0, 0}};
    // The frame stays the same and only a point of the outline moves, so the path itself has to be
    // compared.
    ShapeSpec reshaped = area;
    (*reshaped.path)[1].x = 12;
    ShapeSpec moved = area;
    moved.x = 5;
    moved.path.reset();  // as read back from a slide
    for (const auto& [old_spec, new_spec] : {std::pair{up, down}, std::pair{area, reshaped}, std::pair{area, moved}}) {
        // All three pairs share id and kind, which would normally mean an update in place; here
        // the old shape goes and one new shape is made.
        const PlanDiff d = diff_render_plans({old_spec}, {new_spec});
        EXPECT_EQ(d.deletes, (Keys{0})) << new_spec.id;
        EXPECT_EQ(d.creates.size(), 1u) << new_spec.id;
    }
    // Two new specs of one id never share the old shape.
    const PlanDiff d = diff_render_plans({rect("a", 0)}, {rect("a", 0), rect("a", 30)});
    // The first new spec takes old shape 0; the second is created and gets old_count + 0 = 1.
    EXPECT_EQ(d.order, (Keys{0, 1}));
    EXPECT_EQ(d.creates.size(), 1u);
}

TEST(PlanDiff, LabelsPairedAgainByText) {
    // The label's key moved from 0-1 to 1-1: its shape is renamed, not redrawn.
    PlanDiff d = diff_render_plans({label("dataLabel-0-1", "42", 0)}, {label("dataLabel-1-1", "42", 0)});
    // The update is found under the old id, as the shape still bears that name until the rename is
    // carried out.
    ASSERT_EQ(d.updates.size(), 1u);
    EXPECT_EQ(d.updates[0].id, "dataLabel-0-1");
    EXPECT_EQ(change_names(d.updates[0].changes), (Names{"Rename"}));
    EXPECT_EQ(d.updates[0].changes[0].text, "dataLabel-1-1");
    EXPECT_TRUE(d.creates.empty());
    EXPECT_TRUE(d.deletes.empty());

    // Another font size is no match.
    d = diff_render_plans({label("dataLabel-0-1", "42", 0)}, {label("dataLabel-1-1", "42", 0, 14)});
    // The text alone does not pair labels: 12 against 14 points means one new shape and one
    // deletion.
    EXPECT_EQ(d.creates.size(), 1u);
    EXPECT_EQ(d.deletes, (Keys{0}));

    // Two new labels of one text: each takes the nearer old shape.
    d = diff_render_plans({label("dataLabel-0-0", "5", 0), label("dataLabel-0-1", "5", 100)},
                          {label("dataLabel-9-0", "5", 98), label("dataLabel-9-1", "5", 3)});
    // The new label at 98 is 2 away from old shape 1, and the one at 3 is 3 away from old shape 0.
    // Pairing in list order would have crossed them and moved both across the chart.
    EXPECT_EQ(d.order, (Keys{1, 0}));
    EXPECT_TRUE(d.creates.empty());
}

TEST(PlanDiff, ShapeChangeThresholds) {
    // Opacity of a filled text box: 0.998 is within the threshold, 0.99 is not.
    ShapeSpec a = label("dataLabel-0-0", "1", 0), b = a;
    // Both boxes need a fill here, since the opacity under test is that of the fill.
    a.fill_present = b.fill_present = true;
    b.opacity = 0.998;
    EXPECT_TRUE(shape_changes(a, b).empty());
    b.opacity = 0.99;
    EXPECT_EQ(change_names(shape_changes(a, b)), (Names{"Opacity"}));
    // Font names compare without ASCII case.
    b = a;
    b.text->font = "arial";
    EXPECT_TRUE(shape_changes(a, b).empty());
    b.text->font = "Arial Black";
    EXPECT_EQ(change_names(shape_changes(a, b)), (Names{"Font"}));
    // A rotated text box whose width changes is placed again.
    a.text->rotation = b.text->rotation = 90;
    b.text->font = "Arial";
    b.w = 30;
    // x and y are equal in both specs, so Left and Top are written only because the box is turned
    // and its width changes. They come after Width, so the place is set on the resized box.
    EXPECT_EQ(change_names(shape_changes(a, b)), (Names{"Width", "Left", "Top"}));
    // A freeform gets no geometry changes (its outline is in its id).
    ShapeSpec f = rect("area-0", 0), g = rect("area-0", 50);
    f.kind = g.kind = ShapeKind::Freeform;
    // The two differ by 50 in x and still give no changes. Whoever compares freeforms this way has
    // to replace a moved one, as the diff does.
    EXPECT_TRUE(shape_changes(f, g).empty());
}

TEST(ShapeOrder, MovesOutsideTheLongestRun) {
    struct Case { Keys order, current; std::vector<ZOrderMove> want; };
    // In 2, 0, 1 the run 0, 1 stays, and 2 goes to the back from position 3. In 2, 1, 0 no run is
    // longer than one, so the first entry, 2, stays. Shape 1 is then brought forward from position
    // 2 and 0 from position 1, each position being counted after the move before it.
    const Case cases[] = {
        {{0, 1, 2}, {0, 1, 2}, {}},
        {{2, 0, 1}, {0, 1, 2}, {{2, 3, true}}},
        {{1, 2, 0}, {0, 1, 2}, {{0, 1, false}}},
        {{3, 0, 1, 2}, {0, 1, 2, 3}, {{3, 4, true}}},
        {{2, 1, 0}, {0, 1, 2}, {{1, 2, false}, {0, 1, false}}},
        {{}, {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(zorder_moves_between(c.order, c.current), c.want);
}

TEST(ShapeOrder, RotationChecks) {
    ShapeSpec s = label("t", "x", 0);
    s.text->rotation = 360;
    EXPECT_FALSE(shape_rotated(s));
    // A tenth of a degree short of a full turn still counts as turned; only values just above 0
    // are let through.
    s.text->rotation = 359.9;
    EXPECT_TRUE(shape_rotated(s));
    s.text->rotation = 90;
    ShapeChange to_zero;
    to_zero.tag = ShapeChangeTag::Rotation;
    // The change outweighs the 90 degrees still held in the spec, so the answer describes the
    // shape after the update.
    EXPECT_FALSE(shape_rotated_with_changes(s, {to_zero}));
    EXPECT_TRUE(shape_rotated_with_changes(s, {}));
}

TEST(PlanEntries, RemovesEveryEntryInTheSet) {
    RenderPlan p = {rect("a", 0), rect("b", 0), rect("a", 0), rect("c", 0)};
    // Both entries named "a" go, and "zz", which names no entry, does no harm.
    remove_plan_entries_in_hash_set(p, {"a", "zz"});
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].id, "b");
    EXPECT_EQ(p[1].id, "c");
    // The cap's hidden ids ignore look suffixes; exact sets do not.
    p = {rect("dataLabel-0-0#bg", 0), rect("b", 0), rect("dataLabel-0-0", 0)};
    RenderPlan exact = p;
    // Only the entry with exactly this id goes; the one ending in "#bg" stays, which makes two.
    remove_plan_entries_in_hash_set(exact, {"dataLabel-0-0"});
    EXPECT_EQ(exact.size(), 2u);
    // Ids are cut at the "#" before the lookup, so one name in the set removes both the suffixed
    // and the bare entry.
    remove_plan_entries_in_set(p, {"dataLabel-0-0"});
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].id, "b");
}

TEST(PlanEntries, TextsAndPairsByName) {
    std::vector<std::string> texts = {"x", "a", "x", "b"};
    remove_equal_strings(texts, "x");
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b"}));
    remove_equal_strings(texts, "absent");
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b"}));
    std::vector<std::string> none;
    remove_equal_strings(none, "x");
    EXPECT_TRUE(none.empty());
    std::vector<std::pair<std::string, std::string>> pairs = {{"a", "b"}, {"a", "c"}, {"b", "b"}, {"a", "b"}};
    // Both parts must agree: {"a", "c"} and {"b", "b"} each share one part and stay, while both
    // copies of {"a", "b"} go.
    remove_string_pair(pairs, "a", "b");
    EXPECT_EQ(pairs, (std::vector<std::pair<std::string, std::string>>{{"a", "c"}, {"b", "b"}}));
}

// The engine's counts are the cap's: a label the placement left unshown
// (crowded out) is kept by the cap, and raises nothing on its own.
TEST(LabelCap, EngineCountsOnlyAboveTheCap) {
    using Counts = std::optional<std::pair<std::size_t, std::size_t>>;
    struct Case { int labels, over_cap, crowded; Counts want; };
    // The first case marks 50 labels as over the cap but lists only 200, so nothing is reported.
    // With 201 listed and 51 over, 201 - 51 = 150 are kept, and ten more crowded-out labels do not
    // change that number.
    const Case cases[] = {
        {200, 50, 0, std::nullopt},
        {201, 51, 0, std::make_pair(std::size_t{150}, std::size_t{201})},
        {201, 51, 10, std::make_pair(std::size_t{150}, std::size_t{201})},
        {201, 0, 51, std::nullopt},
        {201, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        chart::ChartDrawing d;
        for (int i = 0; i < c.labels; ++i) {
            DrawElement e = box("dataLabel-" + std::to_string(i) + "-0", 0, 0, 1, 1);
            e.over_cap = i < c.over_cap;
            // The labels over the cap come first and the crowded ones right after them. Both are
            // hidden, so visibility alone cannot tell them apart.
            e.visible = i < c.over_cap + c.crowded ? 0 : 1;
            d.elements.push_back(e);
        }
        EXPECT_EQ(engine_label_cap_counts(d), c.want) << c.labels << "/" << c.over_cap << "/" << c.crowded;
        // The tally counts hidden labels as well.
        EXPECT_EQ(data_label_tally(d).total, static_cast<std::size_t>(c.labels));
    }
    // The add-in's cap over the drawn labels: the labels it took away are
    // the only ones not kept, out of every label listed.
    EXPECT_EQ(counts_after_cap(301, 200, 300), std::make_pair(std::size_t{201}, std::size_t{301}));
    // The cap took 300 - 200 = 100 labels. Of 300 listed that leaves 200, and of the 301 above it
    // leaves 201, the extra label counting as kept.
    EXPECT_EQ(counts_after_cap(300, 200, 300), std::make_pair(std::size_t{200}, std::size_t{300}));
}

TEST(LabelCap, PlanLosesDroppedLabelsWithTheirBackgroundsAndLeadLines) {
    // Below the cap there are no counts to report and the plan is left as it is.
    RenderPlan few = {label("dataLabel-0-0", "1", 0), rect("segment-0-0", 0)};
    EXPECT_FALSE(cap_plan_labels(few));
    EXPECT_EQ(few.size(), 2u);

    // 3 groups of 100 labels: whole groups are kept, 200 of 300.
    RenderPlan many;
    for (int g = 0; g < 3; ++g)
        for (int i = 0; i < 100; ++i) {
            const std::string key = std::to_string(g) + "-" + std::to_string(i);
            // The suffix on the background makes sure that it is found by its bare id when its
            // label is dropped.
            many.push_back(rect("dataLabelBackground-" + key + "#o500", 0));
            many.push_back(label("dataLabel-" + key, "x", 0));
        }
    const auto counts = cap_plan_labels(many);
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->second, 300u);
    // Two entries remain for each kept label; a background left behind would make the plan larger
    // than this.
    EXPECT_EQ(many.size(), 2 * counts->first);  // each dropped label took its background along
    EXPECT_EQ(label_cap_notice(200, 300), "Showing 200 of 300 data labels: too many to draw them all");
    EXPECT_TRUE(id_hidden_by_cap({"leadline-1-2"}, "leadline-1-2#0badf00d"));
    // The whole bare id has to match: "leadline-1-2" is a prefix of this one and must not hide it.
    EXPECT_FALSE(id_hidden_by_cap({"leadline-1-2"}, "leadline-1-20"));
}

TEST(ChartFrame, FractionsOfTheInnerAreaAndSlidePoints) {
    // The sizes come first, then the left, right, top and bottom insets: 800 - 40 - 60 = 700 and
    // 400 - 20 - 80 = 300.
    const FrameInsets frame{800, 400, 40, 60, 20, 80};  // inner 700 × 300 from (40, 20)
    EXPECT_EQ(ratio_to_slide_point(0, 0, 100, 50, frame), (FramePoint{100 + 40 * 0.75, 50 + 20 * 0.75}));
    // A quarter of 700 past the left inset is 215, which at 0.75 points per unit puts x at 100 +
    // 161.25 = 261.25. Half of 300 past the top inset is 170, so y is 177.5.
    const FramePoint p = ratio_to_slide_point(0.25, 0.5, 100, 50, frame);
    const FramePoint back = slide_point_to_ratio(p.x, p.y, 100, 50, frame);
    EXPECT_NEAR(back.x, 0.25, 1e-12);
    EXPECT_NEAR(back.y, 0.5, 1e-12);
    // The left and right insets use up the full width of 800. The inner width is 0, and the
    // fraction must come out as 0 instead of a division by zero.
    const FrameInsets full{800, 400, 400, 400, 0, 0};
    EXPECT_EQ(slide_point_to_ratio(300, 60, 100, 50, full).x, 0);
}

}  // namespace
}  // namespace kg::addin::plan
