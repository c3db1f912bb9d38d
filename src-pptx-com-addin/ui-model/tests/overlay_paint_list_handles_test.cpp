// The paint list's handles and drag feedback: each handle target's glyph,
// the dragged handle drawn where its drag has it, the readout pill flipping
// off the clip's edges, an axis drag's value tag and candidates, a legend
// drag's veil and dock zones, the outlines of the marks a drag moves, the
// handle-target and hovered-text boxes, the shaded-region marks, the
// selected break's edge marks and a moved break's ghost, the series-label
// knob's arrow, the orientation knob with its hint and the selected value
// axis' labels.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/shaded_regions/shaded_region_context.h"
#include "src-pptx-com-addin/handles/tick_interval.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/axis_drag_report.h"
#include "src-pptx-com-addin/ui-model/overlay/paint_list/element_outline_paint.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/element_queries.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/paint/handle_glyph_paint.h"
#include "src-pptx-com-addin/ui-model/overlay/paint_list/overlay_paint_list_layers.h"
#include "src-pptx-com-addin/ui-model/overlay/paint/overlay_shapes.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/series_label_knob.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/shaded_region_drag.h"
#include "src-pptx-com-addin/ui-model/tests/overlay_controller_fixture.h"

namespace kg::addin::overlay {
namespace {

// Pills measured as 10 px per byte by 20 px; readout widths unknown.
struct SizedHost : OverlayPaintHost {
    // The second argument is ignored, so a text has the same size at each scale: a six-byte
    // readout is 60 × 20. The pill origins the tests below work out by hand rest on these fixed
    // sizes.
    std::optional<std::pair<double, double>> measure_text(const std::string& text, double) override {
        return std::pair{10.0 * double(text.size()), 20.0};
    }
};

// Picks the items holding a T and keeps their paint order, which some tests read by index. The
// items are copied out, so a call on a temporary list, as in items_of<CircleItem>(f.items()),
// leaves nothing pointing into the list that is gone.
template <typename T>
std::vector<T> items_of(const std::vector<PaintItem>& items) {
    std::vector<T> out;
    for (const PaintItem& item : items)
        if (const auto* t = std::get_if<T>(&item)) out.push_back(*t);
    return out;
}

// Runs one table through handle_target_glyph, with the glyph centred on (100, 50) at scale 2. The
// look in each row decides how many items are expected and which of the row's numbers are
// compared.
TEST(HandleGlyphs, EachKindGetsItsGlyph) {
    // None stands for an empty list, Box for a shadow and a face, Point for a white circle with a
    // coloured outline, and Dot for a blue circle with a white outline.
    enum class Look { None, Box, Point, Dot };
    struct Case {
        const char* name;
        HandleTarget target;
        bool active;
        Look look;
        // For Point and Dot the width holds the circle's radius, not its diameter, and the height
        // is not compared.
        float width, height;  // the face's, at s = 2
        std::uint32_t outline;
        float drop;  // the shadow below the face
    };
    const Case cases[] = {
        {"tick interval", TickIntervalTarget{}, false, Look::Box, 20, 35, 0x7A2900, 2.5f},
        {"tick interval, active", TickIntervalTarget{}, true, Look::Box, 20, 35, 0x5A1E00, 3.75f},
        {"axis end across", AxisBoundTarget{{}, true, true}, false, Look::Box, 35, 20, 0x28A745, 2.5f},
        {"axis end, active", AxisBoundTarget{}, true, Look::Box, 20, 35, 0x218838, 3.75f},
        {"gap across", SpacingTarget{{}, "title", "edge", true, {}}, false, Look::Box, 60, 36, 0x0063FF, 3},
        {"break edge", AxisBreakEdgeTarget{}, false, Look::Box, 45, 45, 0x28A745, 3},
        {"text box edge", TextBoxWidthTarget{{}, 4, 10, "t", false}, false, Look::Box, 12, 30, 0x0063FF, 3},
        {"pie explode", PieTarget{{}, 0, 2}, false, Look::Box, 48, 48, 0x0063FF, 3},
        {"pie radius", PieTarget{{}, 0, 1}, false, Look::Point, 12, 12, 0x0063FF, 0},
        {"bar gap", BarGapTarget{}, true, Look::Point, 12, 12, 0x0063FF, 0},
        {"marker size", ScatterSizeTarget{}, false, Look::Point, 12, 12, 0x0063FF, 0},
        {"bar corner, size 2", CornerRadiusTarget{{}, 0, 2}, false, Look::Dot, 6, 6, 0xFFFFFF, 0},
        {"legend", LegendTarget{}, false, Look::None, 0, 0, 0, 0},
        {"label", LabelTarget{}, true, Look::None, 0, 0, 0, 0},
        {"level line", LevelLineTarget{}, false, Look::None, 0, 0, 0, 0},
        {"shaded region", ShadedRegionTarget{}, false, Look::None, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        // All sizes in the table hold for scale 2: a change of this argument means new numbers in
        // each row that expects a glyph.
        const std::vector<PaintItem> items = handle_target_glyph(k.target, {100, 50}, 2, k.active);
        if (k.look == Look::None) {
            EXPECT_TRUE(items.empty()) << k.name;
            continue;
        }
        if (k.look == Look::Box) {
            // The count is asserted before the items are indexed, as a shorter list would be read
            // past its end. The shadow has to come first, so that the face is painted over it.
            ASSERT_EQ(items.size(), 2u) << k.name;
            const auto& shadow = std::get<RoundRectItem>(items[0]);
            const auto& face = std::get<RoundRectItem>(items[1]);
            EXPECT_FLOAT_EQ(face.rect.right - face.rect.left, k.width) << k.name;
            EXPECT_FLOAT_EQ(face.rect.bottom - face.rect.top, k.height) << k.name;
            EXPECT_FLOAT_EQ((face.rect.left + face.rect.right) / 2, 100) << k.name;
            EXPECT_EQ(face.stroke_colour, paint_colour(k.outline)) << k.name;
            EXPECT_EQ(face.fill_colour, paint_colour(0xFFFFFF)) << k.name;
            EXPECT_FLOAT_EQ(face.stroke_width, 3) << k.name;
            // Measured from top edge to top edge. An active tick interval drops its shadow 3.75 px
            // instead of 2.5, and the shadow's alpha goes from 0.07 to 0.1, so a held or hovered
            // handle looks raised.
            EXPECT_FLOAT_EQ(shadow.rect.top - face.rect.top, k.drop) << k.name;
            EXPECT_FLOAT_EQ(shadow.fill_colour.a, k.active ? 0.1f : 0.07f) << k.name;
            continue;
        }
        // What is left here is a Point or a Dot: a single circle, with no shadow under it.
        ASSERT_EQ(items.size(), 1u) << k.name;
        const auto& circle = std::get<CircleItem>(items[0]);
        EXPECT_FLOAT_EQ(circle.radius, k.width) << k.name;
        EXPECT_EQ(circle.stroke_colour, paint_colour(k.outline)) << k.name;
        EXPECT_EQ(circle.fill_colour, paint_colour(k.look == Look::Dot ? 0x0063FF : 0xFFFFFF)) << k.name;
    }
}

// Covers the two glyphs the table above has no row for: the arrow, a polygon whose points are
// compared after the turn, and the grab glyph, a face followed by its dots.
TEST(HandleGlyphs, ArrowTurnsWithItsAxisAndABreakGetsTheGrabGlyph) {
    // The arrow of an annotation handle: upright, or a quarter turn (x = -y, y = x).
    for (const bool horizontal : {false, true}) {
        AnnotationTarget t;
        t.horizontal = horizontal;
        const std::vector<PaintItem> items = handle_target_glyph(t, {100, 50}, 2, false);
        ASSERT_EQ(items.size(), 1u);
        const auto& arrow = std::get<PolygonItem>(items[0]);
        ASSERT_EQ(arrow.points.size(), 14u);
        // Point 1 is the arrow's tip. Upright it lies 6.75 × 2.6 = 17.55 px above the centre, at
        // (100, 32.45); the quarter turn maps (0, -17.55) to (17.55, 0), which puts it at (117.55,
        // 50).
        const PaintPoint tip = arrow.points[1];  // (0, -6.75) × 2.6
        EXPECT_FLOAT_EQ(tip.x, horizontal ? 100 + 17.55f : 100);
        EXPECT_FLOAT_EQ(tip.y, horizontal ? 50 : 50 - 17.55f);
        EXPECT_FLOAT_EQ(arrow.stroke_width, 2.4f);
    }
    // A whole break: a 24 s square with a 3 × 3 grid of dots, row by row.
    const std::vector<PaintItem> grab = handle_target_glyph(AxisBreakMoveTarget{}, {100, 50}, 2, true);
    // One face and nine dots. The face comes first, so the dots lie on top of it and the first dot
    // has index 1.
    ASSERT_EQ(grab.size(), 10u);
    const auto& face = std::get<RoundRectItem>(grab[0]);
    // The side is 24 × 2 = 48 px, so the edges lie 24 px from the centre: 100 - 24 = 76 and 50 -
    // 24 = 26, up to 124 and 74.
    EXPECT_EQ(face.rect, (PaintRect{76, 26, 124, 74}));
    EXPECT_FLOAT_EQ(face.radius, 9);
    // The dots stand 12 px apart around the centre, in columns 88, 100 and 112 and rows 38, 50 and
    // 62. The second dot differs from the first in x alone, which pins the order to rows; the
    // ninth is the bottom-right one.
    EXPECT_EQ(std::get<CircleItem>(grab[1]).centre, (PaintPoint{88, 38}));
    EXPECT_EQ(std::get<CircleItem>(grab[2]).centre, (PaintPoint{100, 38}));
    EXPECT_EQ(std::get<CircleItem>(grab[9]).centre, (PaintPoint{112, 62}));
}

// The knob is checked in two halves: series_label_knob_paint draws the arrow at a given angle, and
// series_label_knob_angle picks that angle from the document.
TEST(HandleGlyphs, SeriesLabelKnobPointsWhereItsPressMovesTheLabels) {
    const auto items = series_label_knob_paint({10, 20, 23.5, 33.5}, 2, 0, true);
    ASSERT_EQ(items.size(), 2u);
    const auto& face = std::get<RoundRectItem>(items[0]);
    EXPECT_EQ(face.radius, 8.0f);
    EXPECT_EQ(face.fill_colour, paint_colour(0xE6EFFF));
    EXPECT_EQ(face.stroke_colour, paint_colour(0x0063FF));
    EXPECT_EQ(face.stroke_width, 3.0f);
    // The last argument is what turns the face from white to light blue: the same call with false
    // gives a white face.
    EXPECT_EQ(std::get<RoundRectItem>(series_label_knob_paint({0, 0, 1, 1}, 1, 0, false)[0]).fill_colour,
              paint_colour(0xFFFFFF));
    // Pointing right from the centre (16.75, 26.75): the shaft 9 units long,
    // the head's wings 7 units above and below a point one unit in.
    const auto& arrow = std::get<PolylineItem>(items[1]);
    ASSERT_EQ(arrow.paths.size(), 2u);
    // The shaft is centred on the knob: 18 px long at scale 2, it runs from 16.75 - 9 = 7.75 to
    // 16.75 + 9 = 25.75.
    EXPECT_EQ(arrow.paths[0], (PaintPath{{7.75f, 26.75f}, {25.75f, 26.75f}}));
    // The head is one path through its point, wing to point to wing, and it shares the point
    // (25.75, 26.75) with the shaft's end. At 18.75 the wings lie 7 px back from it and 7 px to
    // either side.
    EXPECT_EQ(arrow.paths[1], (PaintPath{{18.75f, 19.75f}, {25.75f, 26.75f}, {18.75f, 33.75f}}));

    struct Case {
        const char* orientation;
        const char* side;
        double angle;
    };
    // Angle 0 points right, so labels on the left get 0 and labels on the right get 180, each
    // pointing at the opposite side. A horizontal chart uses the quarter turns instead, again with
    // opposite signs for the two sides.
    const Case cases[] = {{"vertical", "right", 180}, {"vertical", "left", 0},
                          {"horizontal", "right", -90}, {"horizontal", "left", 90}};
    for (const Case& k : cases)
        EXPECT_EQ(series_label_knob_angle(Json{{"orientation", k.orientation}, {"directLabels", {{"side", k.side}}}}),
                  k.angle)
            << k.orientation << " " << k.side;
}

// The pill's place is worked out per axis: 14 px past the pointer, on the other side of the
// pointer if that would come too near the clip's edge, and at last pushed back to the clip's left
// or top edge.
TEST(ReadoutPill, FlipsOffTheClipEdgesAndStaysInside) {
    struct Case {
        const char* name;
        PaintPoint pointer;
        PaintRect clip;
        PaintPoint origin;
    };
    // A 60 × 20 text at s = 1: 14 px below right of the pointer.
    const Case cases[] = {
        {"room on both sides", {100, 100}, {0, 0, 400, 300}, {114, 114}},
        {"near the right edge", {330, 100}, {0, 0, 400, 300}, {256, 114}},
        {"within 4 px of the right edge", {323, 100}, {0, 0, 400, 300}, {249, 114}},
        {"near the bottom-right corner", {390, 290}, {0, 0, 400, 300}, {316, 256}},
        {"flipped past the top-left of a small clip", {50, 20}, {40, 10, 120, 45}, {40, 10}},
    };
    for (const Case& k : cases) {
        // {60, 20} is the text's size and the final 1 is the scale, so the 14 px offset and the 4
        // px margin are unscaled here.
        const PaintPoint at = readout_pill_origin(k.pointer, {60, 20}, k.clip, 1);
        EXPECT_EQ(at, k.origin) << k.name;
        EXPECT_GE(at.x, k.clip.left) << k.name;
        EXPECT_LE(at.y + 20, k.clip.bottom) << k.name;
    }
}

// The stacked bar chart on a view of 2 px per point, engaged.
struct ChartFixture {
    // The controller shares this model, so a test can reach the same elements, ticks and layout
    // the paint list is built from.
    std::shared_ptr<OverlayModel> model;
    OverlayController c;
    SizedHost host;

    explicit ChartFixture(Json doc = *chart::default_document_for_type("stackedBar")) {
        // 100 and 50 are the chart's left and top on the slide, in points. Chart pixels are 0.75
        // pt each, so with the view below a chart pixel (x, y) lands at ((x × 0.75 + 100) × 2, (y
        // × 0.75 + 50) × 2) in paint pixels; several tests repeat this sum.
        auto built = new_overlay_model("c1", doc.dump(), 100, 50);
        EXPECT_TRUE(built.ok());
        model = std::make_shared<OverlayModel>(std::move(*built));
        c.model = model;
        c.placement.view.per_point_x = c.placement.view.per_point_y = 2;
        c.placement.view.engaged = true;
        // Large enough to hold the coordinates the tests use, so the placement's box does not get
        // in the way of the positions they compare.
        c.placement.box = {0, 0, 4000, 4000};
    }
    // Each call builds the list anew from the controller's present state, so a test changes a
    // field of c and calls again to see the effect. The result is dereferenced, so c has to be in
    // a state that yields a list.
    OverlayPaintList build() { return *build_overlay_paint_list(c, host); }
    std::vector<PaintItem> items() { return build().items; }
};

// Compares the same two handles at rest and during a drag, to show that the dragged one is painted
// from the drag's pointer and no longer from the place its target lists.
TEST(OverlayPaintListHandles, DraggedValueHandleIsDrawnAtTheDragWithItsReadout) {
    ChartFixture f;
    const BarGapTarget gap{{150, 100}, "right", 0};
    // The source is appended after those the controller already has, so its targets come last in
    // the collected list. The gap is captured by value, as the source is called on each build.
    f.c.target_sources.push_back([gap](const OverlayController&, std::vector<HandleTarget>& out) {
        out.push_back(gap);
        out.push_back(TickIntervalTarget{{160, 120}, false, false});
    });
    // Idle, the tick interval under the pointer: both glyphs where their targets are.
    const std::vector<HandleTarget> listed = collect_handle_targets(f.c);
    ASSERT_GE(listed.size(), 2u);
    ASSERT_TRUE(std::holds_alternative<TickIntervalTarget>(listed.back()));
    f.c.hovered_target = listed.size() - 1;
    std::vector<CircleItem> dots = items_of<CircleItem>(f.items());
    ASSERT_EQ(dots.size(), 1u);
    // The gap's slide point (150, 100) times 2 px per point.
    EXPECT_EQ(dots[0].centre, (PaintPoint{300, 200}));
    bool hovered_tick = false;
    // 0x5A1E00 is the outline of an active tick interval handle, while an idle one has 0x7A2900,
    // so a match shows that the hover reached the glyph.
    for (const RoundRectItem& r : items_of<RoundRectItem>(f.items()))
        hovered_tick |= r.stroke && r.stroke_colour == paint_colour(0x5A1E00);
    EXPECT_TRUE(hovered_tick);
    // Dragged: the gap's glyph follows the pointer (chart pixels (60, 40):
    // slide points (145, 80)), the readout beside the pointer in window pixels.
    f.c.hovered_target.reset();
    // Built by hand, without begin_drag, so the pointer is exactly the (60, 40) given here: (60 ×
    // 0.75 + 100) × 2 = 290 and (40 × 0.75 + 50) × 2 = 160, the centre expected below.
    auto drag = std::make_shared<HandleDrag>(HandleDrag{gap, DragKind::BarGap, handles::BarGapDrag{}, nullptr, true, {60, 40}});
    const std::string readout = *drag_handle_readout(*drag);
    f.c.handle_drag.emplace();
    f.c.handle_drag->target = gap;
    f.c.handle_drag->drag = drag;
    // The pill takes its place from this point and the clip, the glyph from the drag's own
    // pointer. The two are kept far apart here, so that a mix-up of them would show.
    f.c.handle_drag->pointer_px = OverlayPoint{390, 290};
    f.c.handle_drag->clip_px = PaintRect{0, 0, 400, 300};
    const std::vector<PaintItem> items = f.items();
    dots = items_of<CircleItem>(items);
    // Still a single circle: the listed gap at (300, 200) must not be painted besides the dragged
    // one.
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].centre, (PaintPoint{290, 160}));
    std::vector<PillLabelItem> pills;
    for (const PillLabelItem& p : items_of<PillLabelItem>(items))
        if (p.text == readout) pills.push_back(p);
    ASSERT_EQ(pills.size(), 1u);
    const float w = 10.0f * float(readout.size());
    // The pointer is 10 px from the right and the bottom edge of the clip, so the pill flips both
    // ways: its right edge ends 14 px left of the pointer and its bottom edge 14 px above it.
    EXPECT_EQ(pills[0].origin, (PaintPoint{390 - 14 - w, 290 - 14 - 20}));
    // Without a pointer position there is no readout.
    f.c.handle_drag->pointer_px.reset();
    for (const PillLabelItem& p : items_of<PillLabelItem>(f.items())) EXPECT_NE(p.text, readout);
}

// Here the drag comes from begin_drag on the real axis, so the expected places are not constants:
// they are read from the drag's own state and turned into paint pixels.
TEST(OverlayPaintListHandles, TickIntervalDragShowsItsCandidatesAndValueTag) {
    ChartFixture f;
    const std::vector<HandleTarget> targets = tick_interval_targets(*f.model, {"axisLabel-left-3"});
    ASSERT_EQ(targets.size(), 1u);
    // begin_drag takes chart pixels while the target holds slide points. Pressing exactly on the
    // handle lets the drag start without an offset between pointer and handle.
    const OverlayPoint at = slide_pt_to_chart_px(*f.model, std::get<TickIntervalTarget>(targets[0]).at);
    std::optional<HandleDrag> drag = begin_drag(*f.model, targets[0], at.x, at.y);
    ASSERT_TRUE(drag);
    // A reference into drag, which has to stay alive and in place to the end of the test. That is
    // why the controller is given a copy below and the drag is not moved into it.
    const auto& tick = std::get<TickIntervalAxisDrag>(drag->state).tick;
    const std::size_t markers = handles::tick_candidate_markers(tick).size();
    ASSERT_GE(markers, 2u);
    f.c.handle_drag.emplace();
    f.c.handle_drag->target = targets[0];
    f.c.handle_drag->drag = std::make_shared<HandleDrag>(*drag);
    const std::vector<PaintItem> items = f.items();
    std::size_t candidates = 0;
    // The candidates are the opaque, unstroked boxes that are not white. Shadows drop out by their
    // alpha and handle faces by their outline and white fill.
    for (const RoundRectItem& r : items_of<RoundRectItem>(items))
        candidates += r.fill && !r.stroke && r.fill_colour.a == 1 && r.fill_colour != paint_colour(0xFFFFFF);
    EXPECT_EQ(candidates, markers);
    // The dragged interval's handle, which no selection lists here, where the drag has it.
    const handles::PixelPoint knob = handles::tick_interval_handle_point(tick);
    // Chart pixels to slide points to paint pixels, as in the fixture: × 0.75, plus the chart's
    // corner (100, 50), × 2.
    const PaintPoint knob_px{float((knob.x * 0.75 + 100) * 2), float((knob.y * 0.75 + 50) * 2)};
    std::size_t held = 0;
    // The active outline together with the centre identifies the held handle. The centres are
    // compared with a small tolerance, as they are halved float sums set against a value computed
    // in double.
    for (const RoundRectItem& r : items_of<RoundRectItem>(items))
        held += r.stroke && r.stroke_colour == paint_colour(0x5A1E00) &&
                std::fabs((r.rect.left + r.rect.right) / 2 - knob_px.x) < 1e-3 &&
                std::fabs((r.rect.top + r.rect.bottom) / 2 - knob_px.y) < 1e-3;
    EXPECT_EQ(held, 1u);
    // The tag: the axis value in brown on a faint white box, inward of the left axis.
    const std::vector<TextItem> texts = items_of<TextItem>(items);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].colour, paint_colour(0x7A2900));
    EXPECT_EQ(texts[0].weight, 700u);
    EXPECT_FALSE(texts[0].text.empty());
    const std::optional<AxisDragSnapshot> tag = axis_drag_snapshot(*drag, f.model->document, 100, 50);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->side, 0);
    // The snapshot is in slide points and the offsets are in pixels: a tag at point (120, 80)
    // would start its text at x = 120 × 2 + 18 = 258 and y = 80 × 2 - 7 = 153.
    EXPECT_FLOAT_EQ(texts[0].x, float(tag->x * 2 + 18));
    EXPECT_FLOAT_EQ(texts[0].y, float(tag->y * 2 - 7));
    // Stepped by the keys: the tag stays, no candidates.
    f.c.handle_drag->keyboard = true;
    candidates = 0;
    for (const RoundRectItem& r : items_of<RoundRectItem>(f.items()))
        candidates += r.fill && !r.stroke && r.fill_colour.a == 1 && r.fill_colour != paint_colour(0xFFFFFF);
    EXPECT_EQ(candidates, 0u);
}

// Finds the veil first and then counts the zones after it, so that the test covers the painting
// order as well as the boxes.
TEST(OverlayPaintListHandles, LegendDragVeilsTheChartUnderItsDockZones) {
    ChartFixture f;
    const std::vector<HandleTarget> targets = legend_dock_targets(*f.model);
    ASSERT_FALSE(targets.empty());
    const auto* legend = std::get_if<LegendTarget>(&targets.front());
    ASSERT_TRUE(legend);
    // The press lies at the middle of the legend's width and 2 pt below its top edge, inside the
    // legend's box.
    const OverlayPoint at = slide_pt_to_chart_px(*f.model, {legend->box.x + legend->box.width / 2, legend->box.y + 2});
    std::optional<HandleDrag> drag = begin_drag(*f.model, targets.front(), at.x, at.y);
    ASSERT_TRUE(drag);
    // The marks are computed from the same drag the paint list gets, so the number of zones
    // follows the chart type's layout and is not written down here.
    const std::vector<DockZoneMark> marks = legend_dock_marks(*drag, {f.model->left_pt, f.model->top_pt});
    ASSERT_FALSE(marks.empty());
    f.c.handle_drag.emplace();
    f.c.handle_drag->target = targets.back();
    f.c.handle_drag->drag = std::make_shared<HandleDrag>(*drag);
    const std::vector<RoundRectItem> boxes = items_of<RoundRectItem>(f.items());
    const auto veil = std::find_if(boxes.begin(), boxes.end(),
                                   [](const RoundRectItem& r) { return r.fill_colour == paint_colour(0xFFFFFF, 0.7f); });
    ASSERT_NE(veil, boxes.end());
    const chart::Rect chart = *overlay_chart_rect(*f.model);
    // The chart's rectangle is in slide points. PaintRect holds edges, not a size, so the right
    // and bottom edges are scaled and not the width and height.
    EXPECT_EQ(veil->rect, (PaintRect{float(chart.x * 2), float(chart.y * 2), float(chart.right() * 2), float(chart.bottom() * 2)}));
    std::size_t zones = 0, current = 0;
    // Starting at the veil makes the order count: a zone painted before it would lie under the
    // white and be missing from the total.
    for (auto r = veil; r != boxes.end(); ++r) {
        if (!r->stroke || r->stroke_colour != paint_colour(0x4285F4, 0.5f)) continue;
        ++zones;
        // The zone the legend would dock to now has the stronger fill. There has to be exactly
        // one, whatever the number of zones.
        current += r->fill_colour == paint_colour(0x4285F4, 0.3f);
    }
    EXPECT_EQ(zones, marks.size());
    EXPECT_EQ(current, 1u);
}

// Feeds hand-made targets to the paint list, to separate what is drawn from a target alone, its
// soft box, from what needs a matching region in the document, the edge and grip marks.
TEST(OverlayPaintListHandles, TargetBoxesAndTheSelectedRegionsMarks) {
    ChartFixture f;
    ShadedRegionTarget edge;
    edge.box = chart::Rect{120, 60, 4, 100};
    edge.region_id = "r1";
    edge.part = "x-from";
    edge.grip = chart::Rect{119, 100, 6, 12};
    edge.active = true;
    ShadedRegionTarget body = edge;
    body.part = "body";
    body.box = chart::Rect{120, 60, 40, 100};
    body.grip = {};
    f.c.target_sources.push_back([=](const OverlayController&, std::vector<HandleTarget>& out) {
        out.push_back(edge);
        out.push_back(body);
        out.push_back(SpacingTarget{{200, 40}, "title", "edge", true, chart::Rect{150, 35, 100, 10}});
        // Its width is 0, so it must leave no box.
        out.push_back(LabelTarget{chart::Rect{0, 0, 0, 10}, "empty"});
    });
    // The soft box is told from other round rects by its fill, the accent colour at 0.08 alpha.
    // The rects come back in paint order.
    const auto soft_boxes = [](const std::vector<PaintItem>& items) {
        std::vector<PaintRect> out;
        for (const RoundRectItem& r : items_of<RoundRectItem>(items))
            if (r.fill_colour == paint_colour(0x0063FF, 0.08f)) out.push_back(r.rect);
        return out;
    };
    // Every target with a box (a gap's band too), none of zero width.
    const std::vector<PaintRect> boxes = soft_boxes(f.items());
    // Boxes in points times 2: {120, 60, 4, 100} becomes 240, 120, 248, 320. They are searched for
    // and the list is not compared as a whole, since the fixture's own targets may add boxes.
    for (const PaintRect& r : std::vector<PaintRect>{{240, 120, 248, 320}, {240, 120, 320, 320}, {300, 70, 500, 90}})
        EXPECT_NE(std::find(boxes.begin(), boxes.end(), r), boxes.end()) << r.left << " " << r.top;
    for (const PaintRect& r : boxes) EXPECT_GT(r.right, r.left);
    // Synthetic region targets name no region of the document: no marks.
    f.c.selection = ControllerSelection{"c1", ElementSelection::element("shaded-region-r1-body")};
    // A stroke 2 px wide is what the region's grips are drawn with, and no other round rect may
    // have it in this state.
    for (const RoundRectItem& r : items_of<RoundRectItem>(f.items())) EXPECT_NE(r.stroke_width, 2) << r.rect.left;
    // A gap dragged: its band alone.
    f.c.selection.reset();
    f.c.handle_drag.emplace();
    // This band is 15 pt high from y = 30, the listed one 10 pt from y = 35. The expected top of
    // 60 px, not 70, shows that the box comes from the drag's target.
    f.c.handle_drag->target = SpacingTarget{{200, 40}, "title", "edge", true, chart::Rect{150, 30, 100, 15}};
    EXPECT_EQ(soft_boxes(f.items()), (std::vector<PaintRect>{{300, 60, 500, 90}}));
}

// Uses a region that is in the document, so selecting it yields real targets, and compares its
// marks with the grips those targets list.
TEST(OverlayPaintListHandles, TheSelectedRegionsEdgesAndGripsTheHoveredOneFilled) {
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["annotations"]["shadedRegions"] = Json{{"r1", Json{{"y", Json{{"from", 10}, {"to", 20}}}}}};
    ChartFixture f(doc);
    struct Marks {
        std::size_t edges = 0;
        std::vector<PaintColour> fills;
        std::vector<PaintRect> boxes;
    };
    // Rebuilds the list on each call and sorts the region's marks by stroke: the edges are
    // unfilled with a 1.5 px accent outline, the grips filled with a 2 px one.
    const auto marks = [&] {
        Marks m;
        for (const RoundRectItem& r : items_of<RoundRectItem>(f.items())) {
            if (r.stroke && !r.fill && r.stroke_colour == paint_colour(0x0063FF) && r.stroke_width == 1.5f) ++m.edges;
            // Fill and box are pushed together, so that entry i of both vectors describes the same
            // grip.
            if (r.fill && r.stroke_width == 2) m.fills.push_back(r.fill_colour), m.boxes.push_back(r.rect);
        }
        return m;
    };
    EXPECT_EQ(marks().edges, 0u);
    EXPECT_TRUE(marks().fills.empty());
    f.c.selection = ControllerSelection{"c1", ElementSelection::element("shaded-region-r1-body")};
    // Its two value edges, each grip where its target's grip is.
    const std::vector<HandleTarget> targets = collect_handle_targets(f.c);
    std::vector<std::size_t> edges;
    std::vector<PaintRect> grips;
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (const auto* r = std::get_if<ShadedRegionTarget>(&targets[i]); r && r->part != "body") {
            edges.push_back(i);
            // Both corners go through the view, so the expected grip has the same rounding to
            // float as the painted one.
            const OverlayPoint a = f.c.placement.view.to_px({r->grip.x, r->grip.y});
            const OverlayPoint b = f.c.placement.view.to_px({r->grip.right(), r->grip.bottom()});
            grips.push_back(PaintRect{float(a.x), float(a.y), float(b.x), float(b.y)});
        }
    ASSERT_EQ(edges.size(), 2u);
    const Marks idle = marks();
    EXPECT_EQ(idle.edges, 2u);
    EXPECT_EQ(idle.fills, (std::vector<PaintColour>{paint_colour(0xF5F5F5), paint_colour(0xF5F5F5)}));
    EXPECT_EQ(idle.boxes, grips);
    // The pointer on the second edge: its grip is the filled one.
    f.c.hovered_target = edges[1];
    // Grips are painted in the order their targets are listed, so the hovered second edge changes
    // the second fill and the first keeps its grey.
    EXPECT_EQ(marks().fills, (std::vector<PaintColour>{paint_colour(0xF5F5F5), paint_colour(0x007BFF)}));
}

// The preview elements are made up, so each property that matters, the selected id, a rounded side
// and the kind, differs in one element alone.
TEST(OverlayPaintListHandles, DragPreviewOutlinesTheMovedMarks) {
    ChartFixture f;
    OverlayElement plain, rounded, label;
    // In slide points: x from 110 to 130 and y from 60 to 100, which the view turns into 220 to
    // 260 and 120 to 200.
    plain.id = "segment-0-0", plain.kind = 1, plain.x = 110, plain.y = 60, plain.width = 20, plain.height = 40;
    rounded = plain, rounded.id = "segment-1-0", rounded.x = 140, rounded.rounded_side = 0, rounded.rounded_side_radius = 4;
    label = plain, label.id = "dataLabel-0-0", label.kind = 3;  // not a mark: no preview outline
    f.c.selection = ControllerSelection{"c1", ElementSelection::element("segment-0-0")};
    // 15 stands for a dragged axis break; any other number gives a bar gap drag. The preview
    // outlines are recognised by their 0.18 accent fill, on a rect for a plain bar or on a polygon
    // for a rounded one.
    const auto previews = [&](std::size_t kind) {
        f.c.handle_drag.emplace();
        f.c.handle_drag->target = kind == 15 ? HandleTarget{AxisBreakMoveTarget{}} : HandleTarget{BarGapTarget{}};
        f.c.handle_drag->preview_elements = {plain, rounded, label};
        std::vector<PaintItem> out;
        for (const PaintItem& item : f.items()) {
            const auto* r = std::get_if<RectItem>(&item);
            const auto* p = std::get_if<PolygonItem>(&item);
            if ((r && r->fill_colour == paint_colour(0x0063FF, 0.18f)) || (p && p->fill_colour == paint_colour(0x0063FF, 0.18f)))
                out.push_back(item);
        }
        return out;
    };
    const std::vector<PaintItem> items = previews(0);
    ASSERT_EQ(items.size(), 2u);
    // The selected bar boldly as a plain box, the other faintly with its rounded top.
    const auto& own = std::get<RectItem>(items[0]);
    EXPECT_EQ(own.rect, (PaintRect{220, 120, 260, 200}));
    EXPECT_EQ(own.stroke_colour, paint_colour(0x0063FF));
    EXPECT_FLOAT_EQ(own.stroke_width, 1.5f);
    const auto& other = std::get<PolygonItem>(items[1]);
    // A plain box has four corners; a rounded one needs more points to follow its curve.
    EXPECT_GT(other.points.size(), 4u);
    EXPECT_EQ(other.stroke_colour, paint_colour(0x0063FF, 0.5f));
    EXPECT_FLOAT_EQ(other.stroke_width, 1);
    // An axis break dragged: its own marks, no preview outlines.
    EXPECT_TRUE(previews(15).empty());
}

// The soft grey box belongs to hovered text alone, and a selection of that text or a running drag
// takes it away.
TEST(OverlayPaintListHandles, HoveredTextShowsItsBox) {
    struct Case {
        const char* name;
        const char* hovered;
        const char* selected;  // none: no selection
        bool dragging;
        bool box;
    };
    const Case cases[] = {
        {"the hovered legend", "legend", nullptr, false, true},
        {"a hovered mark", "segment-0-0", nullptr, false, false},
        {"the selected legend", "legend", "legend", false, false},
        {"while a drag runs", "legend", nullptr, true, false},
    };
    for (const Case& k : cases) {
        // A new fixture for each case, so that no selection or drag is carried over to the next
        // one.
        ChartFixture f;
        // An id missing from the model would give no box either, and the cases that expect none
        // would pass without testing anything.
        ASSERT_TRUE(std::any_of(f.model->elements.begin(), f.model->elements.end(),
                                [&](const OverlayElement& e) { return e.id == k.hovered; }))
            << k.name;
        f.c.hovered_element_id = k.hovered;
        if (k.selected) f.c.selection = ControllerSelection{"c1", ElementSelection::element(k.selected)};
        if (k.dragging) f.c.handle_drag.emplace();
        std::size_t boxes = 0;
        for (const RoundRectItem& r : items_of<RoundRectItem>(f.items()))
            boxes += r.fill_colour == paint_colour(0x616161, 0.08f);
        EXPECT_EQ(boxes, k.box ? 1u : 0u) << k.name;
    }
}

// The marks are compared first with the break as the document has it and then with a span held by
// the drag, while the document stays the same.
TEST(OverlayPaintListHandles, SelectedBreakShowsItsEdgeMarksWhereTheDragHasThem) {
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["axes"]["left"]["breaks"] = Json::parse(R"([{"domainStart": 5, "domainEnd": 10}])");
    ChartFixture f(doc);
    // Keeps two sorts of lines: black ones 2 px wide without a glow, and those with the blue glow.
    // The order is left as painted, since the glowing lines have to come second.
    const auto marks = [&] {
        std::vector<PolylineItem> out;
        for (const PolylineItem& p : items_of<PolylineItem>(f.items()))
            if ((p.stroke_colour == paint_colour(0x000000) && p.stroke_width == 2 && !p.glow) ||
                (p.glow && p.glow_colour == paint_colour(0x005BFF, 0.5f)))
                out.push_back(p);
        return out;
    };
    EXPECT_TRUE(marks().empty());
    f.c.selection = ControllerSelection{"c1", ElementSelection::element("axisBreak-0")};
    const std::vector<PolylineItem> own = marks();
    ASSERT_EQ(own.size(), 2u);
    // Black 2 s lines first, then the glowing 6 s ones over the same two edges.
    EXPECT_FLOAT_EQ(own[0].stroke_width, 2);
    EXPECT_FALSE(own[0].glow);
    EXPECT_FLOAT_EQ(own[1].stroke_width, 6);
    EXPECT_EQ(own[1].glow_colour, paint_colour(0x005BFF, 0.5f));
    EXPECT_FLOAT_EQ(own[1].glow_spread, 4);
    // One path for each edge of the break, in a single item.
    ASSERT_EQ(own[0].paths.size(), 2u);
    EXPECT_EQ(own[0].paths, own[1].paths);
    // Dragged wider: the edges move apart (a vertical axis: the upper edge up).
    f.c.handle_drag.emplace();
    f.c.handle_drag->target = AxisBreakMoveTarget{};
    // The document has the break from 5 to 10. The span in the drag takes its place for painting,
    // so the upper edge goes from 10 up to 30.
    f.c.handle_drag->break_span = BreakSpan{2, 30};
    const std::vector<PolylineItem> dragged = marks();
    ASSERT_EQ(dragged.size(), 2u);
    // Pixel y grows downwards, so the smaller y belongs to the upper edge. The minimum is used so
    // that the order of the two paths does not matter.
    const auto top = [](const PolylineItem& p) {
        return std::min(p.paths[0].front().y, p.paths[1].front().y);
    };
    EXPECT_LT(top(dragged[0]), top(own[0]));
}

// The labels are recognised by their colour, so the test counts them whatever other texts the list
// holds, and it checks them against the model's ticks and the dirty rect.
TEST(OverlayPaintListHandles, SelectedValueAxisShowsItsLabelsOverTheChart) {
    const PaintColour label_colour = paint_colour(0x404040);
    struct Case {
        const char* name;
        const char* selected;  // none: no selection
        const char* labels;    // `axes.left.labels` members set
        bool axis_drawn;
        bool shown;
        float font_size;  // 12 pt (or 20) x 4/3 x 0.75 x 2 pixels per point
    };
    const Case cases[] = {
        {"a selected segment", "segment-0-0", "{}", true, true, 24},
        {"the labels' own size", "segment-0-0", R"({"fontSize": 20})", true, true, 40},
        {"labels switched off", "segment-0-0", R"({"visible": false})", true, false, 0},
        {"no selection", nullptr, "{}", true, false, 0},
        {"the axis switched off", "segment-0-0", "{}", false, false, 0},
    };
    for (const Case& k : cases) {
        Json doc = *chart::default_document_for_type("stackedBar");
        // update sets the members given in the case and leaves the others as the default document
        // has them, so "{}" means the default labels.
        doc["axes"]["left"]["labels"].update(Json::parse(k.labels));
        if (!k.axis_drawn) doc["axes"]["left"]["visible"] = false;
        ChartFixture f(doc);
        if (k.selected) f.c.selection = ControllerSelection{"c1", ElementSelection::element(k.selected)};
        std::vector<TextItem> labels;
        // Items and dirty rect are taken from one build, since the labels are checked against the
        // area that same build repaints.
        const OverlayPaintList list = f.build();
        for (const TextItem& t : items_of<TextItem>(list.items))
            if (t.colour == label_colour) labels.push_back(t);
        if (!k.shown) {
            EXPECT_TRUE(labels.empty()) << k.name;
            continue;
        }
        ASSERT_TRUE(f.model->primary_axis_handles) << k.name;
        const std::vector<double>& ticks = f.model->primary_axis_handles->ticks;
        // One label for each tick, in the order of the ticks: the first one is the axis' zero.
        ASSERT_EQ(labels.size(), ticks.size()) << k.name;
        EXPECT_EQ(labels.front().text, "0") << k.name;
        for (const TextItem& t : labels) {
            EXPECT_NEAR(t.font_size, k.font_size, 0.01) << k.name;
            // Left of the axis line, inside the repainted area.
            EXPECT_GE(t.x, list.dirty_rect.left) << k.name;
            EXPECT_GE(t.y, list.dirty_rect.top) << k.name;
            EXPECT_LE(t.y, list.dirty_rect.bottom) << k.name;
        }
        // Larger values stand higher on the vertical axis.
        EXPECT_GT(labels.front().y, labels.back().y) << k.name;
    }
}

// Tells the repainted chart from the outlines by a colour found in the second model alone, and
// compares where the canvas and the first such bar stand in the list.
TEST(OverlayPaintListHandles, ADragPaintsTheChartAsItLeavesItInItsOwnColours) {
    Json doc = *chart::default_document_for_type("stackedBar");
    ChartFixture f(doc);
    f.c.selection = ControllerSelection{"c1", ElementSelection::element("segment-0-0")};
    // The fixture took its own copy of the document, so this changes only the model built next:
    // 0x123456 among the items can come from no other drawing than that one.
    doc["legend"]["colors"] = Json::array({"#123456", "#654321"});
    auto moved = new_overlay_model("c1", doc.dump(), 100, 50);
    ASSERT_TRUE(moved.ok());
    // Paints a drag with or without the relaid drawing and returns the positions of the first
    // opaque white box and of the first recoloured bar, each empty if there is none.
    const auto painted = [&](bool relaid) {
        f.c.handle_drag.emplace();
        f.c.handle_drag->target = LegendTarget{};
        f.c.handle_drag->preview_elements = f.model->elements;
        // The preview elements are set in both cases; this drawing is the one difference, and with
        // it the series get repainted.
        if (relaid) f.c.handle_drag->preview_drawing = moved->drawing;
        std::vector<PaintItem> items = f.items();
        std::optional<std::size_t> canvas, first_bar;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const auto* r = std::get_if<RoundRectItem>(&items[i]);
            if (r && r->fill && r->fill_colour == PaintColour{1, 1, 1, 1} && !canvas) canvas = i;
            // A bar may come as a round rect or as a polygon, so both are looked at and the
            // earlier one counts.
            if (r && r->fill && r->fill_colour == paint_colour(0x123456) && !first_bar) first_bar = i;
            const auto* p = std::get_if<PolygonItem>(&items[i]);
            if (p && p->fill && p->fill_colour == paint_colour(0x123456) && !first_bar) first_bar = i;
        }
        return std::pair{canvas, first_bar};
    };
    // Relaid by a move: the white canvas over the chart, the recoloured
    // series drawn on it, before the outlines.
    const auto [canvas, bar] = painted(true);
    ASSERT_TRUE(canvas && bar);
    EXPECT_LT(*canvas, *bar);
    // Before a move changed it: the outlines alone.
    EXPECT_FALSE(painted(false).second);
}

// Builds two models, one with the break at 5 to 10 and one at 20 to 25. A ghost taken from the
// preview instead of the pressed chart would then lie at a visibly different height.
TEST(OverlayPaintListHandles, AMovedBreaksGhostStaysAtTheOldPlace) {
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["axes"]["left"]["breaks"] = Json::parse(R"([{"domainStart": 5, "domainEnd": 10}])");
    ChartFixture f(doc);
    f.c.selection = ControllerSelection{"c1", ElementSelection::element("axisBreak-0")};
    // The chart as the drag lays it out with the break moved up.
    Json moved = doc;
    moved["axes"]["left"]["breaks"] = Json::parse(R"([{"domainStart": 20, "domainEnd": 25}])");
    auto preview = new_overlay_model("c1", moved.dump(), 100, 50);
    ASSERT_TRUE(preview.ok());
    // The break consists of several parts, so its place is the union of their boxes.
    const std::optional<chart::Rect> old_box = union_of_boxes(mask_part_boxes(f.model->elements, "axisBreak-0"));
    const std::optional<chart::Rect> new_box = union_of_boxes(mask_part_boxes(preview->elements, "axisBreak-0"));
    ASSERT_TRUE(old_box && new_box);
    // Without a difference in height the ghost's box could not show which of the two models it was
    // taken from.
    ASSERT_NE(old_box->y, new_box->y);
    // The selected break's own outlines, as the selection paints them.
    std::vector<PaintItem> outlines;
    DirtyRect scratch;
    // Records the outlines the selection is expected to paint, in the same view as the list. The
    // dirty rect is needed by the painter, but its result is not used here.
    const OutlinePaintContext context{*f.model, f.c.placement.view, scratch, outlines};
    for (const OverlayElement* e : current_selection_elements(f.c)) paint_element_outline(context, *e, true);
    ASSERT_FALSE(outlines.empty());
    // Counts the recorded outlines that turn up unchanged in a new list. Items are compared by
    // value, so an outline that moved or changed its colour no longer counts.
    const auto outlined = [&] {
        std::size_t n = 0;
        for (const PaintItem& item : f.items()) n += std::count(outlines.begin(), outlines.end(), item);
        return n;
    };
    EXPECT_EQ(outlined(), outlines.size());
    // Leaves the drag in place when it returns, so that the calls of outlined() that follow see
    // the list as it is during the drag.
    const auto ghosts = [&](HandleTarget target) {
        f.c.handle_drag.emplace();
        f.c.handle_drag->target = target;
        f.c.handle_drag->preview_elements = preview->elements;
        // The drag carries the layout of the unmoved model, the one at the press, while the
        // preview elements come from the moved one.
        f.c.handle_drag->drag = std::make_shared<HandleDrag>(
            HandleDrag{target, DragKind::AxisBreak, AxisBreakDrag{}, f.model->layout, true, {}});
        std::vector<PaintRect> out;
        for (const RoundRectItem& r : items_of<RoundRectItem>(f.items()))
            if (r.fill && r.fill_colour == paint_colour(0x0063FF, 0.22f)) out.push_back(r.rect);
        return out;
    };
    // The break's band dragged: its ghost where the break was at the press
    // (the preview shows it at the new place).
    const std::vector<PaintRect> band = ghosts(AxisBreakMoveTarget{});
    ASSERT_EQ(band.size(), 1u);
    // The old box in points times 2 px per point, given as edges.
    const PaintRect want{float(old_box->x * 2), float(old_box->y * 2), float((old_box->x + old_box->width) * 2),
                         float((old_box->y + old_box->height) * 2)};
    EXPECT_EQ(band[0], want);
    // The parts' outlines at the press' place are gone while it is dragged.
    EXPECT_EQ(outlined(), 0u);
    // An edge dragged has no ghost of the break, nor the old outlines.
    EXPECT_TRUE(ghosts(AxisBreakEdgeTarget{}).empty());
    EXPECT_EQ(outlined(), 0u);
}

// The knob needs a chart type that can turn and no running drag; the hint needs the pointer on the
// knob besides.
TEST(OverlayPaintListHandles, OrientationKnobAtTheFramesCornerWithItsHint) {
    // The controller fixture's 400 × 300 frame at one pixel per point: the
    // knob sits on the top-right grip at (400, 0), unit 1.
    struct Case {
        const char* name;
        const char* type;
        bool horizontal, hovered, dragging;
        bool knob;
        const char* hint;  // none when empty
    };
    const Case cases[] = {
        {"vertical bars", "stackedBar", false, false, false, true, ""},
        {"vertical bars hovered", "stackedBar", false, true, false, true, "Switch to bars"},
        {"horizontal bars hovered", "stackedBar", true, true, false, true, "Switch to columns"},
        {"a line chart", "line", false, false, false, true, ""},
        {"a pie cannot turn", "pie", false, true, false, false, ""},
        {"while a handle is dragged", "stackedBar", false, true, true, false, ""},
    };
    for (const Case& k : cases) {
        auto model = controller_fixture::controller_model(k.type);
        // Set after the model was built, so the elements keep their places. The knob's glyph and
        // hint follow the document's orientation.
        if (k.horizontal) model->document["orientation"] = "horizontal";
        OverlayController c = controller_fixture::controller_for(model);
        c.orientation_hover = k.hovered;
        if (k.dragging) c.handle_drag.emplace();
        SizedHost host;
        const std::vector<PaintItem> items = build_overlay_paint_list(c, host)->items;
        const std::vector<PaintItem> glyph = orientation_arrow_shapes(400, 0, 1, k.horizontal, k.hovered, overlay_accent());
        // std::search finds an empty sequence in any list, so an empty glyph would count as drawn
        // in each case.
        ASSERT_FALSE(glyph.empty());
        // The glyph's shapes have to appear side by side and in this order, not merely somewhere
        // in the list.
        const bool drawn = std::search(items.begin(), items.end(), glyph.begin(), glyph.end()) != items.end();
        EXPECT_EQ(drawn, k.knob) << k.name;
        std::vector<PillLabelItem> hints;
        for (const PillLabelItem& p : items_of<PillLabelItem>(items))
            if (p.text.starts_with("Switch to")) hints.push_back(p);
        if (!*k.hint) {
            EXPECT_TRUE(hints.empty()) << k.name;
            continue;
        }
        ASSERT_EQ(hints.size(), 1u) << k.name;
        EXPECT_EQ(hints[0].text, k.hint) << k.name;
        // Its left edge 25 u + 4 s right of the knob, centred 25 u above it
        // (the host measures 20 px high texts).
        EXPECT_EQ(hints[0].origin, (PaintPoint{400 + 25 + 4, -25 - 10})) << k.name;
        EXPECT_EQ(hints[0].background, paint_colour(0x111827, 0.92f)) << k.name;
    }
}

// The drag's state is filled in by hand on top of the real layout, so the body and the readout
// have to come from the drag: the document holds no region.
TEST(OverlayPaintListHandles, DraggedRegionShowsItsBodyAndReadout) {
    ChartFixture f;
    const std::optional<sr::ShadedRegionContext> context = sr::shaded_region_context(*f.model->layout);
    ASSERT_TRUE(context);
    struct Case {
        const char* name;
        const char* region;
        PaintColour fill;
    };
    const Case cases[] = {
        {"its own fill", R"({"y": {"from": 5, "to": 15}, "fill": {"color": "#FF0000", "opacity": 0.4}})",
         paint_colour(0xFF0000, 0.4f)},
        {"no fill: the default grey", R"({"y": {"from": 5, "to": 15}})", paint_colour(0x7F7F7F, 0.15f)},
    };
    for (const Case& k : cases) {
        RegionHandleDrag dragged;
        ShadedRegionDrag& region = dragged.region;
        region.region_id = "r1";
        region.readout = "5 - 15";
        region.plot = *context;
        region.working = *sr::shaded_region_style(Json::parse(k.region));
        // Taken before the drag is built below, as that moves the working region away.
        const std::optional<sr::RegionRect> r = sr::shaded_region_rect(region.plot, region.working);
        ASSERT_TRUE(r) << k.name;
        const HandleTarget target = ShadedRegionTarget{{}, "r1", "body", {}, false, false};
        f.c.handle_drag.emplace();
        f.c.handle_drag->target = target;
        f.c.handle_drag->drag = std::make_shared<HandleDrag>(
            HandleDrag{target, DragKind::ShadedRegion, std::move(dragged), f.model->layout, false, {}});
        f.c.handle_drag->pointer_px = OverlayPoint{300, 200};
        f.c.handle_drag->clip_px = PaintRect{0, 0, 4000, 4000};
        const std::vector<PaintItem> items = f.items();
        // The region's rectangle is in chart pixels, so it takes the same three steps as the knob
        // of the tick interval: × 0.75, plus (100, 50), × 2.
        const PaintRect body{float((r->x0 * 0.75 + 100) * 2), float((r->y0 * 0.75 + 50) * 2),
                             float((r->x1 * 0.75 + 100) * 2), float((r->y1 * 0.75 + 50) * 2)};
        std::size_t bodies = 0;
        // Fill and place have to match in the same box, and once only, so a second copy of the
        // body would fail too.
        for (const RoundRectItem& box : items_of<RoundRectItem>(items)) bodies += box.fill_colour == k.fill && box.rect == body;
        EXPECT_EQ(bodies, 1u) << k.name;
        std::vector<PillLabelItem> pills;
        for (const PillLabelItem& p : items_of<PillLabelItem>(items))
            if (p.text == "5 - 15") pills.push_back(p);
        ASSERT_EQ(pills.size(), 1u) << k.name;
        // "5 - 15" measures 60 × 20 and the clip is far away, so nothing flips: the pill is 14 px
        // right of and below the pointer (300, 200).
        EXPECT_EQ(pills[0].origin, (PaintPoint{314, 214})) << k.name;
    }
}

// The same two elements and links are used in both cases. The annotation list that holds the owner
// "a1" is what decides whether the rest of the group is outlined with the selected part.
TEST(OverlayPaintListHandles, ALevelArrowsPartOutlinesTheWholeArrow) {
    struct Case {
        const char* name;
        const char* document;
        bool whole;
    };
    const Case cases[] = {
        {"a level arrow", R"({"annotations": {"levelArrows": {"a1": {}}}})", true},
        {"another linked owner", R"({"annotations": {"cagrs": {"a1": {}}}})", false},
    };
    for (const Case& k : cases) {
        // A model made by hand with the few fields this path needs, so the dirty rect comes from
        // these two elements and no chart adds to it.
        auto m = std::make_shared<OverlayModel>();
        m->chart_id = "c1";
        m->document = Json::parse(k.document);
        OverlayElement line, label;
        // The selected line ends at x = 60 and the label spans 300 to 340. The gap is wide enough
        // that a margin around the line's outline does not reach the label.
        line.id = "annotation-a1-line", line.x = 10, line.y = 10, line.width = 50, line.height = 4;
        label.id = "annotation-a1-label", label.x = 300, label.y = 200, label.width = 40, label.height = 12;
        m->elements = {line, label};
        // Both parts are linked to the same owner, so the link by itself does not tell the two
        // cases apart.
        m->linked_ids = {{line.id, "a1"}, {label.id, "a1"}};
        OverlayController c;
        c.model = m;
        c.placement.view.per_point_x = c.placement.view.per_point_y = 1;
        c.placement.box = {0, 0, 4000, 4000};
        c.selection = ControllerSelection{"c1", ElementSelection::element(line.id)};
        SizedHost host;
        const OverlayPaintList list = *build_overlay_paint_list(c, host);
        // The label far off is outlined (and its box painted over) only with its arrow.
        EXPECT_EQ(list.dirty_rect.right >= 340, k.whole) << k.name;
    }
}

}  // namespace
}  // namespace kg::addin::overlay
