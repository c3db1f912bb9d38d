// The overlay's paint list built from the controller: the frame's styles
// and tints, the notice pill, the layers a moving chart leaves out, the
// once-only spacing hint, the veils of a selected axis break and the
// in-place text edit's layer.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/overlay/blueprint/chart_blueprint.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/chart_move.h"
#include "src-pptx-com-addin/ui-model/overlay/paint/overlay_shapes.h"
#include "src-pptx-com-addin/ui-model/overlay/paint_list/overlay_paint_list.h"

namespace kg::addin::overlay {
namespace {

// Pills measured as 10 px per byte by 20 px; the marker writes counted.
struct CountingHost : OverlayPaintHost {
    int marks = 0;
    std::optional<std::string> notice;
    std::optional<std::pair<double, double>> measure_text(const std::string& text, double) override {
        return std::pair{10.0 * double(text.size()), 20.0};
    }
    std::optional<std::string> chart_notice(const std::string&) override { return notice; }
    void mark_spacing_hint_seen() override { ++marks; }
};

// A chart whose frame is 100 × 80 points at (10, 20), its plot inset by
// (10, 5) at the origin and (20, 15) at the far side; view at 2 px per point.
std::shared_ptr<OverlayModel> framed_model(bool insets = true) {
    auto m = std::make_shared<OverlayModel>();
    m->chart_id = "c1";
    OverlayElement frame;
    frame.id = "frame";
    frame.x = 10, frame.y = 20, frame.width = 100, frame.height = 80;
    m->elements.push_back(frame);
    m->has_plot_insets = insets;
    m->plot_inset_origin[0] = 10, m->plot_inset_origin[1] = 5;
    m->plot_inset_far[0] = 20, m->plot_inset_far[1] = 15;
    return m;
}

OverlayController controller_of(std::shared_ptr<const OverlayModel> model) {
    OverlayController c;
    c.model = std::move(model);
    c.placement.view.per_point_x = c.placement.view.per_point_y = 2;
    c.placement.box = {0, 0, 4000, 4000};
    return c;
}

template <typename T>
std::vector<T> items_of(const OverlayPaintList& list) {
    std::vector<T> out;
    for (const PaintItem& item : list.items)
        if (const auto* t = std::get_if<T>(&item)) out.push_back(*t);
    return out;
}

TEST(OverlayPaintList, NoModelGivesNoList) {
    OverlayController c;
    CountingHost host;
    EXPECT_FALSE(build_overlay_paint_list(c, host));
}

TEST(OverlayPaintList, FrameStylesTintsAndOutlineState) {
    struct Case {
        const char* name;
        bool engaged, selected, editing, over_chart, resizing, over_frame;
        std::size_t tints;          // fill-only RoundRects of the tint colour
        std::uint32_t tint_rgb;
        bool cover, outline;
    };
    const Case cases[] = {
        {"idle, not selected", false, false, false, false, false, false, 0, 0, true, false},
        {"hovered, not selected", false, false, false, true, false, false, 4, 0x616161, true, false},
        {"selected without selection", true, false, false, false, false, false, 4, 0x005BFF, false, false},
        // The due tint keeps the outline away even while a resize keeps the tint from being painted.
        {"selected, resizing", true, false, false, false, true, false, 0, 0, false, false},
        {"editing", true, false, true, false, false, false, 0, 0, false, true},
        {"editing an element, off the frame area", true, true, true, false, false, false, 0, 0, false, false},
        {"element selected, off the frame area", true, true, false, false, false, false, 0, 0, false, false},
        {"element selected, on the frame area", true, true, false, false, false, true, 0, 0, true, false},
    };
    for (const Case& k : cases) {
        OverlayController c = controller_of(framed_model());
        c.placement.view.engaged = k.engaged;
        if (k.selected) c.selection = ControllerSelection{"c1", ElementSelection::element("title")};
        if (k.editing) c.mode_text = "editing";
        c.pointer_over_chart = k.over_chart;
        c.over_frame_area = k.over_frame;
        if (k.resizing) c.corner_resize = CornerResizeState{"c1", false, {}, 3, std::nullopt};
        CountingHost host;
        const std::optional<OverlayPaintList> list = build_overlay_paint_list(c, host);
        ASSERT_TRUE(list) << k.name;
        std::size_t tints = 0, covers = 0;
        for (const RoundRectItem& r : items_of<RoundRectItem>(*list)) {
            if (r.fill_colour == PaintColour{0, 0, 0, 0}) {
                ++covers;
                // The frame (20..220 × 40..200 px) grown by half the plain width.
                EXPECT_EQ(r.rect, (PaintRect{19.5f, 39.5f, 220.5f, 200.5f})) << k.name;
            } else if (r.fill_colour == paint_colour(k.tint_rgb, k.tint_rgb == 0x005BFF ? 0.1f : 0.08f)) {
                ++tints;
            }
        }
        EXPECT_EQ(tints, k.tints) << k.name;
        EXPECT_EQ(covers, k.cover ? 1u : 0u) << k.name;
        std::vector<RectItem> outlines;  // a resize's preview box is filled
        for (const RectItem& r : items_of<RectItem>(*list))
            if (!r.fill) outlines.push_back(r);
        ASSERT_EQ(outlines.size(), k.outline ? 1u : 0u) << k.name;
        if (k.outline) {
            EXPECT_EQ(outlines[0].rect, (PaintRect{19, 39, 221, 201}));
            EXPECT_FALSE(outlines[0].fill);
            EXPECT_EQ(outlines[0].stroke_colour, paint_colour(0x0063FF));
            EXPECT_FLOAT_EQ(outlines[0].stroke_width, 2);
        }
        EXPECT_EQ(c.frame_outline_state, k.outline ? 0 : 2) << k.name;
    }
}

TEST(OverlayPaintList, TintBandsAroundTheClampedPlot) {
    struct Case {
        double origin[2], far[2];
        std::vector<PaintRect> bands;
    };
    const Case cases[] = {
        // Above, below, left, right of the plot (px = 2 × points).
        {{10, 5}, {20, 15}, {{20, 40, 220, 50}, {20, 170, 220, 200}, {20, 50, 40, 170}, {180, 50, 220, 170}}},
        // No inset on the left and top: no band there.
        {{0, 0}, {20, 15}, {{20, 170, 220, 200}, {180, 40, 220, 170}}},
        // Insets larger than the frame: the plot clamps to the frame's left edge, one band left.
        {{0, 0}, {500, 0}, {{20, 40, 220, 200}}},
    };
    for (const Case& k : cases) {
        auto m = framed_model();
        m->plot_inset_origin[0] = k.origin[0], m->plot_inset_origin[1] = k.origin[1];
        m->plot_inset_far[0] = k.far[0], m->plot_inset_far[1] = k.far[1];
        OverlayController c = controller_of(m);
        c.placement.view.engaged = true;
        CountingHost host;
        const OverlayPaintList list = *build_overlay_paint_list(c, host);
        std::vector<PaintRect> bands;
        for (const RoundRectItem& r : items_of<RoundRectItem>(list))
            if (r.fill_colour == paint_colour(0x005BFF, 0.1f)) bands.push_back(r.rect);
        EXPECT_EQ(bands, k.bands);
        // At least the outline box with margin 1 (the grips reach further).
        EXPECT_LE(list.dirty_rect.left, 18);
        EXPECT_LE(list.dirty_rect.top, 38);
        EXPECT_GE(list.dirty_rect.right, 222);
        EXPECT_GE(list.dirty_rect.bottom, 202);
    }
    // Without insets the whole frame is one paler band.
    OverlayController c = controller_of(framed_model(false));
    c.placement.view.engaged = true;
    CountingHost host;
    const std::vector<RoundRectItem> all = items_of<RoundRectItem>(*build_overlay_paint_list(c, host));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].fill_colour, paint_colour(0x005BFF, 0.06f));
    EXPECT_EQ(all[0].rect, (PaintRect{20, 40, 220, 200}));
}

TEST(OverlayPaintList, NoticePillPrefersTheDenseLabelCount) {
    auto m = framed_model();
    m->dense_labels = true;
    m->flagged_label_count = 150;
    m->data_label_count = 201;
    OverlayController c = controller_of(m);
    c.placement.view.engaged = true;
    CountingHost host;
    host.notice = "Chart updated";
    std::vector<PillLabelItem> pills = items_of<PillLabelItem>(*build_overlay_paint_list(c, host));
    ASSERT_EQ(pills.size(), 1u);
    EXPECT_EQ(pills[0].text, "Showing 150 of 201 data labels: too many to draw them all");
    EXPECT_EQ(pills[0].background, paint_colour(0x111827, 0.92f));
    // The outline box's lower left (19, 201), 6 px in, above the text's 20 px.
    EXPECT_EQ(pills[0].origin, (PaintPoint{25, 175}));

    m->dense_labels = false;
    pills = items_of<PillLabelItem>(*build_overlay_paint_list(c, host));
    ASSERT_EQ(pills.size(), 1u);
    EXPECT_EQ(pills[0].text, "Chart updated");
    // Not engaged: no notice.
    c.placement.view.engaged = false;
    EXPECT_TRUE(items_of<PillLabelItem>(*build_overlay_paint_list(c, host)).empty());
}

// The "Same scale" badge of a chart in a scale link is one of the frame's
// layers: a chart without a frame element shows none.
TEST(OverlayPaintList, SameScaleBadgeNeedsTheFrame) {
    auto m = framed_model();
    m->document = *chart::default_document_for_type("stackedBar");
    m->document["scaleLink"] = Json{{"id", "L1"}};
    OverlayElement label;
    label.id = "axisLabel-left-0";
    label.x = 12, label.y = 40, label.width = 8, label.height = 6;
    m->elements.push_back(label);
    OverlayController c = controller_of(m);
    c.placement.view.engaged = true;
    CountingHost host;
    const auto badges = [&] {
        std::vector<PillLabelItem> out;
        for (const PillLabelItem& p : items_of<PillLabelItem>(*build_overlay_paint_list(c, host)))
            if (p.text == "Same scale") out.push_back(p);
        return out;
    };
    EXPECT_EQ(badges().size(), 1u);
    m->elements.erase(m->elements.begin());  // the frame
    EXPECT_TRUE(badges().empty());
}

TEST(OverlayPaintList, ModuleNoticeLastsUntilItsDeadline) {
    set_overlay_chart_notice("c1", 100, "Copied");
    EXPECT_FALSE(overlay_chart_notice("c2", 50));
    EXPECT_EQ(overlay_chart_notice("c1", 50), "Copied");
    EXPECT_FALSE(overlay_chart_notice("c1", 100));
    EXPECT_FALSE(overlay_chart_notice("c1", 50));  // cleared by the late read
}

TEST(OverlayPaintList, MovingChartEndsTheBuildAfterTheChartLayers) {
    OverlayController c = controller_of(framed_model());
    c.placement.view.engaged = true;
    c.hover_outline = chart::Rect{200, 200, 50, 50};
    c.hover_grip = GripHover{"c1", 0};
    CountingHost host;
    const auto greys = [](const OverlayPaintList& list) {
        std::size_t n = 0;
        for (const RoundRectItem& r : items_of<RoundRectItem>(list)) n += r.fill_colour == paint_colour(0x616161, 0.05f);
        return n;
    };
    OverlayPaintList idle = *build_overlay_paint_list(c, host);
    EXPECT_EQ(greys(idle), 1u);
    // The hovered chart's box follows the frame's tint bands.
    EXPECT_EQ(std::get<RoundRectItem>(idle.items[4]).fill_colour, paint_colour(0x616161, 0.05f));
    EXPECT_FALSE(items_of<PolylineItem>(idle).empty());  // the frame's grips
    c.chart_move = ChartMoveState::Pressed;  // only pressed: the build goes on
    EXPECT_EQ(greys(*build_overlay_paint_list(c, host)), 1u);
    c.chart_move = ChartMoveState::Moving;
    c.running_move = ChartMove{};
    c.running_move->chart_key = "c1";
    c.running_move->start_box = {10, 20, 100, 80};
    const OverlayPaintList moving = *build_overlay_paint_list(c, host);
    EXPECT_EQ(greys(moving), 0u);
    // The moved box alone: no tint, no outline at the old place.
    ASSERT_EQ(moving.items.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<RectItem>(moving.items.back()));
    EXPECT_TRUE(items_of<PolylineItem>(moving).empty());
}

// A move of the chart (frame 100 × 80 at (10, 20)) and a companion by
// (30, 10) points, at 2 px per point.
TEST(OverlayPaintList, ChartMovePaintsGuidesMovedBoxesAndTheCopyBadge) {
    OverlayController c = controller_of(framed_model());
    c.placement.view.engaged = true;
    c.chart_move = ChartMoveState::Moving;
    ChartMove m;
    m.chart_key = "c1";
    m.start_box = {10, 20, 100, 80};
    m.moved = {{"c2", {200, 20, 50, 40}}};
    m.offset_pt = {30, 10};
    m.last_px[0] = 300, m.last_px[1] = 100;
    c.running_move = m;
    CountingHost host;
    const auto boxes = [](const OverlayPaintList& list) { return items_of<RectItem>(list); };

    // Without previews both boxes are tinted blue, at the moved place.
    OverlayPaintList plain = *build_overlay_paint_list(c, host);
    ASSERT_EQ(boxes(plain).size(), 2u);
    EXPECT_EQ(boxes(plain)[0].rect, (PaintRect{80, 60, 280, 220}));
    EXPECT_EQ(boxes(plain)[1].rect, (PaintRect{460, 60, 560, 140}));
    EXPECT_EQ(boxes(plain)[0].fill_colour, paint_colour(0x0063FF, 0.18f));
    EXPECT_EQ(boxes(plain)[0].stroke_colour, paint_colour(0x0063FF));
    // The frame's outline stays off: it would stand at the old place.
    EXPECT_EQ(c.frame_outline_state, 2);
    EXPECT_TRUE(items_of<RectSetItem>(plain).empty());  // no guides
    EXPECT_TRUE(items_of<PillLabelItem>(plain).empty());
    EXPECT_GE(plain.dirty_rect.right, 562);

    // The pressed chart's blueprint: a white veil with the drawing over it.
    Result<ChartBlueprint> loaded = load_chart_document(*chart::default_document_for_type("stackedBar"));
    ASSERT_TRUE(loaded.ok());
    c.blueprint = BlueprintStats{};
    c.blueprint->previews.push_back(
        ChartPreview{"c1", loaded->document, {}, loaded->drawing, loaded->drawing_width, loaded->drawing_height});
    // A guide at the moved box's left edge, and a copy where the platform shows its badge.
    c.running_move->snap_lines = {SnapGuide{0, 40, 0, 200}};
    c.running_move->copy = true;
    std::array<bool, 9> rules = MoveKeyRules{}.flags;
    rules[7] = true;
    c.hooks.move_key_rules = [&] { return rules; };
    OverlayPaintList full = *build_overlay_paint_list(c, host);
    const auto box_at = [&](const PaintRect& r) -> std::optional<RectItem> {
        for (const RectItem& item : boxes(full))
            if (item.rect == r && item.stroke_width == 2) return item;
        return std::nullopt;
    };
    ASSERT_TRUE(box_at({80, 60, 280, 220}) && box_at({460, 60, 560, 140}));
    EXPECT_EQ(box_at({80, 60, 280, 220})->fill_colour, paint_colour(0xFFFFFF, 0.6f));
    EXPECT_EQ(box_at({460, 60, 560, 140})->fill_colour, paint_colour(0x0063FF, 0.18f));
    EXPECT_GT(full.items.size(), plain.items.size() + 2);
    EXPECT_EQ(c.blueprint->builds, 1u);
    // The guides come first, under the boxes.
    std::size_t first_box = 0;
    while (first_box < full.items.size() && !std::holds_alternative<RectItem>(full.items[first_box])) ++first_box;
    ASSERT_GT(first_box, 0u);
    const auto* guides = std::get_if<RectSetItem>(&full.items[first_box - 1]);
    ASSERT_TRUE(guides);
    EXPECT_EQ(guides->fill_colour, paint_colour(0xE5245B));
    EXPECT_FALSE(guides->rects.empty());
    const std::vector<PillLabelItem> badge = items_of<PillLabelItem>(full);
    ASSERT_EQ(badge.size(), 1u);
    EXPECT_EQ(badge[0].text, "+");
    EXPECT_EQ(badge[0].origin, (PaintPoint{314, 114}));
    rules[7] = false;
    EXPECT_TRUE(items_of<PillLabelItem>(*build_overlay_paint_list(c, host)).empty());
}

// A frame resize to 120 × 90 points at (10, 20), at 2 px per point: the
// box, then its snap guide over it.
TEST(OverlayPaintList, CornerResizePaintsTheNewBoxThenItsGuides) {
    OverlayController c = controller_of(framed_model());
    c.placement.view.engaged = true;
    CornerResizeState r;
    r.chart_key = "c1";
    r.corner = 3;
    r.from = {10, 20, 100, 80};
    r.to = chart::Rect{10, 20, 120, 90};
    r.others = {{"c2", {200, 20, 50, 40}, {200, 20, 70, 50}}};
    r.snap_lines = {SnapGuide{0, 130, 0, 200}};
    c.corner_resize = r;
    CountingHost host;
    const OverlayPaintList list = *build_overlay_paint_list(c, host);
    std::vector<std::size_t> boxes;
    for (std::size_t i = 0; i < list.items.size(); ++i)
        if (const auto* box = std::get_if<RectItem>(&list.items[i]); box && box->fill) boxes.push_back(i);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(std::get<RectItem>(list.items[boxes[0]]).rect, (PaintRect{20, 40, 260, 220}));
    EXPECT_EQ(std::get<RectItem>(list.items[boxes[1]]).rect, (PaintRect{400, 40, 540, 140}));
    EXPECT_EQ(std::get<RectItem>(list.items[boxes[0]]).fill_colour, paint_colour(0x0063FF, 0.18f));
    const auto* guides = std::get_if<RectSetItem>(&list.items.at(boxes[1] + 1));
    ASSERT_TRUE(guides);
    EXPECT_EQ(guides->fill_colour, paint_colour(0xE5245B));
    // The build goes on: the grips follow.
    EXPECT_FALSE(items_of<PolylineItem>(list).empty());
}

TEST(OverlayPaintList, GripsOfTheSelectedChartWithTheActiveOne) {
    OverlayController c = controller_of(framed_model(false));
    c.placement.view.engaged = true;
    CountingHost host;
    const auto widest = [&] {
        float w = 0;
        for (const PolylineItem& p : items_of<PolylineItem>(*build_overlay_paint_list(c, host)))
            if (p.stroke_colour == paint_colour(0x0047B8)) w = std::max(w, p.stroke_width);
        return w;
    };
    EXPECT_EQ(items_of<PolylineItem>(*build_overlay_paint_list(c, host)).size(), 24u);  // 8 grips × 3 strokes
    EXPECT_EQ(widest(), 0);
    c.hover_grip = GripHover{"c1", 2};
    EXPECT_EQ(widest(), 4);
    // A frame resize makes its own grip the active one, on the box it gives the frame.
    c.corner_resize = CornerResizeState{"c1", false, {}, 5, chart::Rect{10, 20, 150, 80}};
    c.hover_grip.reset();
    EXPECT_EQ(widest(), 4);
    float right = 0;
    for (const PolylineItem& p : items_of<PolylineItem>(*build_overlay_paint_list(c, host)))
        for (const PaintPoint& q : p.paths[0]) right = std::max(right, q.x);
    EXPECT_FLOAT_EQ(right, 320);
    // None while a handle drag runs.
    c.corner_resize.reset();
    c.handle_drag.emplace();
    c.handle_drag->target = HandleTarget{SpacingTarget{}};
    EXPECT_TRUE(items_of<PolylineItem>(*build_overlay_paint_list(c, host)).empty());
}

// A stacked bar chart with two docked-spacing targets added by a source.
OverlayController hinted_controller(std::vector<std::string>& ids) {
    Result<OverlayModel> built =
        new_overlay_model("c1", dump_compact(*chart::default_document_for_type("stackedBar")), 0, 0);
    EXPECT_TRUE(built.ok());
    OverlayController c = controller_of(std::make_shared<OverlayModel>(std::move(built.value())));
    c.placement.view.engaged = true;
    c.target_sources.push_back([&ids](const OverlayController&, std::vector<HandleTarget>& out) {
        double x = 50;
        for (const std::string& id : ids) out.push_back(SpacingTarget{{x, 40}, id, "bottom", false, {}}), x += 50;
    });
    return c;
}

std::vector<PillLabelItem> hint_pills(const OverlayPaintList& list) {
    std::vector<PillLabelItem> out;
    for (const PillLabelItem& p : items_of<PillLabelItem>(list))
        if (p.text == "Drag the blue bars to adjust spacing") out.push_back(p);
    return out;
}

TEST(OverlayPaintList, SpacingHintShowsOnceAtTheFirstTarget) {
    struct Case {
        const char* name;
        std::vector<std::string> next;  // the targets of the second frame
    };
    const Case cases[] = {{"another first target", {"legend", "title"}}, {"no target any more", {}}};
    for (const Case& k : cases) {
        std::vector<std::string> ids{"title", "legend"};
        OverlayController c = hinted_controller(ids);
        CountingHost host;
        std::vector<PillLabelItem> pills = hint_pills(*build_overlay_paint_list(c, host));
        ASSERT_EQ(pills.size(), 1u) << k.name;
        EXPECT_EQ(c.hinted_spacing_id, "title");
        // Centred under the first target's anchor, its top 10 px below it.
        EXPECT_EQ(pills[0].origin.y, 80 + 10);
        EXPECT_FLOAT_EQ(pills[0].origin.x, 100 - 180);
        // The same target next frame: still shown, not seen.
        EXPECT_EQ(hint_pills(*build_overlay_paint_list(c, host)).size(), 1u);
        EXPECT_EQ(host.marks, 0);
        ids = k.next;
        EXPECT_TRUE(hint_pills(*build_overlay_paint_list(c, host)).empty()) << k.name;
        EXPECT_TRUE(c.once_done);
        EXPECT_EQ(host.marks, 1);
        ids = {"title"};
        EXPECT_TRUE(hint_pills(*build_overlay_paint_list(c, host)).empty());
        EXPECT_EQ(host.marks, 1);
    }
    // A running handle drag: no hint and the state left alone.
    std::vector<std::string> ids{"title"};
    OverlayController c = hinted_controller(ids);
    CountingHost host;
    c.handle_drag.emplace();
    c.handle_drag->target = HandleTarget{SpacingTarget{}};
    EXPECT_TRUE(hint_pills(*build_overlay_paint_list(c, host)).empty());
    ids = {};
    build_overlay_paint_list(c, host);
    EXPECT_FALSE(c.hinted_spacing_id);
    EXPECT_FALSE(c.once_done);
    EXPECT_EQ(host.marks, 0);
}

std::vector<PaintRect> veils_of(const OverlayPaintList& list) {
    std::vector<PaintRect> out;
    for (const RoundRectItem& r : items_of<RoundRectItem>(list))
        if (r.fill_colour == paint_colour(0xFFFFFF, 0.7f)) out.push_back(r.rect);
    return out;
}

TEST(OverlayPaintList, SelectedAxisBreakVeilsTheRestOfThePlot) {
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["axes"]["left"]["breaks"] = Json::parse(R"([{"domainStart": 5, "domainEnd": 10, "style": "wave"}])");
    Result<OverlayModel> built = new_overlay_model("c1", dump_compact(doc), 0, 0);
    ASSERT_TRUE(built.ok());
    OverlayController c = controller_of(std::make_shared<OverlayModel>(std::move(built.value())));
    // The break's edges drawn in its own style: a wave (20 segments or
    // more) across the plot at each end, dark under its glowing copy.
    const auto edge_lines = [](const OverlayPaintList& list) {
        std::vector<std::size_t> points;
        for (const PolylineItem& p : items_of<PolylineItem>(list))
            if (p.stroke_colour == paint_colour(0x000000))
                for (const PaintPath& path : p.paths) points.push_back(path.size());
        return points;
    };
    c.placement.view.engaged = true;
    CountingHost host;
    c.selection = ControllerSelection{"c1", ElementSelection::element("axisBreak-x")};
    EXPECT_TRUE(veils_of(*build_overlay_paint_list(c, host)).empty());  // no digits: no break
    c.selection = ControllerSelection{"c1", ElementSelection::element("axisBreak-0")};
    const OverlayPaintList selected = *build_overlay_paint_list(c, host);
    const std::vector<PaintRect> own = veils_of(selected);
    ASSERT_EQ(own.size(), 2u);
    const std::vector<std::size_t> edges = edge_lines(selected);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_GE(edges[0], 21u);
    EXPECT_EQ(edges[0], edges[1]);
    // Under the veils, the chart laid out without the break: its white
    // canvas over the whole chart, then its elements.
    const std::optional<chart::Rect> chart_box = overlay_chart_rect(*c.model);
    ASSERT_TRUE(chart_box);
    const PaintRect chart_px{float(chart_box->x * 2), float(chart_box->y * 2),
                             float((chart_box->x + chart_box->width) * 2),
                             float((chart_box->y + chart_box->height) * 2)};
    std::size_t canvas = selected.items.size(), first_veil = selected.items.size();
    for (std::size_t i = 0; i < selected.items.size(); ++i) {
        const auto* r = std::get_if<RoundRectItem>(&selected.items[i]);
        if (!r) continue;
        if (canvas == selected.items.size() && r->fill_colour == PaintColour{1, 1, 1, 1} && r->rect == chart_px) canvas = i;
        if (first_veil == selected.items.size() && r->fill_colour == paint_colour(0xFFFFFF, 0.7f)) first_veil = i;
    }
    ASSERT_LT(canvas, first_veil);
    EXPECT_GT(first_veil - canvas, 10u);  // bars, labels and axes between them
    EXPECT_GE(selected.dirty_rect.right, std::int32_t(chart_px.right));
    EXPECT_GE(selected.dirty_rect.bottom, std::int32_t(chart_px.bottom));
    // A vertical value axis: one veil from the chart's top down to the
    // break's upper value, one from its lower value to the chart's bottom,
    // both as wide as the plot.
    EXPECT_EQ(own[0].top, 0);
    EXPECT_EQ(own[0].left, own[1].left);
    EXPECT_EQ(own[0].right, own[1].right);
    EXPECT_LT(own[0].bottom, own[1].top);
    // While the break is dragged its range is the drag's: a wider gap.
    c.handle_drag.emplace();
    c.handle_drag->target = HandleTarget{SpacingTarget{}};
    c.handle_drag->break_span = BreakSpan{2, 30};
    const std::vector<PaintRect> dragged = veils_of(*build_overlay_paint_list(c, host));
    ASSERT_EQ(dragged.size(), 2u);
    EXPECT_LT(dragged[0].bottom, own[0].bottom);
    EXPECT_GT(dragged[1].top, own[1].top);
    EXPECT_EQ(dragged[1].bottom, own[1].bottom);
}

// The host's running text edit, and the format bar the build hands back.
struct EditingHost : CountingHost {
    std::optional<TextEditPaintSnapshot> edit;
    std::vector<FormatBarLayout> stored;
    std::optional<TextEditPaintSnapshot> text_edit_snapshot() override { return edit; }
    void store_text_edit_layout(FormatBarLayout bar) override { stored.push_back(std::move(bar)); }
};

TEST(OverlayPaintList, TextEditLayerFromTheHostsSnapshot) {
    TextEditPaintSnapshot edit;
    edit.box = PaintRect{100, 300, 180, 330};
    edit.px_per_pt = 2;
    edit.pane = PaintRect{0, 0, 1000, 800};
    edit.bar.bold = true;
    const FormatBarLayout bar = format_bar_layout(edit.box, edit.pane, 1, edit.bar);
    const auto frame_outline = [](const OverlayPaintList& list) {
        std::size_t n = 0;
        for (const RectItem& r : items_of<RectItem>(list)) n += r.fill ? 0 : 1;
        return n;
    };
    const auto edit_frames = [](const OverlayPaintList& list) {
        std::vector<PaintRect> out;
        for (const RoundRectItem& r : items_of<RoundRectItem>(list))
            if (r.stroke && !r.fill && r.stroke_colour == overlay_accent(r.stroke_colour.a)) out.push_back(r.rect);
        return out;
    };

    // Editing without a snapshot: no layer, the rest is built.
    OverlayController c = controller_of(framed_model());
    c.placement.view.engaged = true;
    c.mode_text = "editing";
    EditingHost host;
    OverlayPaintList list = *build_overlay_paint_list(c, host);
    EXPECT_EQ(frame_outline(list), 1u);
    EXPECT_TRUE(edit_frames(list).empty());
    EXPECT_TRUE(host.stored.empty());

    // With one, the box glows over the chart's frame outline: three faint
    // 2 px rings 5.75, 3.75 and 1.75 px out and the box's own 1.5 px edge,
    // each stroke centred on its ring; the bar is handed back as laid out.
    host.edit = edit;
    list = *build_overlay_paint_list(c, host);
    EXPECT_EQ(frame_outline(list), 1u);
    EXPECT_EQ(edit_frames(list), (std::vector<PaintRect>{{93.25f, 293.25f, 186.75f, 336.75f},
                                                         {95.25f, 295.25f, 184.75f, 334.75f},
                                                         {97.25f, 297.25f, 182.75f, 332.75f},
                                                         {99.25f, 299.25f, 180.75f, 330.75f}}));
    std::vector<float> alphas;
    for (const RoundRectItem& r : items_of<RoundRectItem>(list))
        if (r.stroke && !r.fill && r.stroke_colour == overlay_accent(r.stroke_colour.a)) alphas.push_back(r.stroke_colour.a);
    EXPECT_EQ(alphas, (std::vector<float>{0.05f, 0.12f, 0.22f, 1.0f}));
    ASSERT_EQ(host.stored.size(), 1u);
    EXPECT_EQ(host.stored[0], bar);
    for (const TextItem& t : items_of<TextItem>(list))  // the bar's labels only
        EXPECT_NE(t.colour, paint_colour(0x8A8A8A, 0.7f)) << "no prompt for a text with characters";
    // The dirty rectangle holds the box with its margin and the bar.
    EXPECT_LE(list.dirty_rect.left, 93);
    EXPECT_GE(list.dirty_rect.bottom, 337);
    EXPECT_LE(list.dirty_rect.top, std::int32_t(bar.panel.top));

    // Alone while the overlay hides for the edit: nothing of the chart's
    // layers; a blank text's prompt, centred in the box at its size in px.
    host.edit->alone = true;
    host.edit->prompt = "Add a title";
    host.edit->prompt_size_pt = 10;
    list = *build_overlay_paint_list(c, host);
    EXPECT_EQ(frame_outline(list), 0u);
    EXPECT_EQ(edit_frames(list).size(), 4u);
    const std::vector<TextItem> texts = items_of<TextItem>(list);
    ASSERT_FALSE(texts.empty());
    const TextItem& prompt = texts.front();
    EXPECT_EQ(prompt.text, "Add a title");
    EXPECT_EQ(prompt.colour, paint_colour(0x8A8A8A, 0.7f));
    EXPECT_EQ(prompt.weight, 400u);
    EXPECT_TRUE(prompt.centre_x);
    EXPECT_FLOAT_EQ(prompt.x, 140);
    EXPECT_FLOAT_EQ(prompt.font_size, 20);
    EXPECT_FLOAT_EQ(prompt.box_height, 24);
    EXPECT_FLOAT_EQ(prompt.y + prompt.box_height / 2, 315);
    EXPECT_TRUE(std::holds_alternative<TextItem>(list.items.front())) << "the prompt first";
}

}  // namespace
}  // namespace kg::addin::overlay
