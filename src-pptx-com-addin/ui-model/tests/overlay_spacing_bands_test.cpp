// The docked elements' gaps read from the layout's dock lists, their bands,
// handles and hatching, and the drag of one gap: snapping, the automatic
// gap, the plot's minimum, shared gaps, arrow-key steps, writes and resets.
#include <gtest/gtest.h>

#include <cmath>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/geometry/edge_band.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/docked_spacing.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/docked_spacing_bands.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/docked_spacing_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/model/handle_builders.h"
#include "src-pptx-com-addin/ui-model/tests/shown_targets_fixture.h"

namespace kg::addin::overlay {
namespace {

using chart::BandPart;

// A 400 × 300 chart whose top band holds the given parts, a plot below it.
SpacingDockLayout top_layout(std::vector<BandPart> parts, double plot_height = 200) {
    SpacingDockLayout l;
    l.bands.top = chart::edge_band_from_parts(parts);
    l.plot = {30, l.bands.top.total, 350, plot_height};
    l.width = 400;
    l.height = 300;
    return l;
}

const std::vector<BandPart> kTitleParts = {{"titleTopPadding", 6}, {"title", 20}, {"titleBottomPadding", 4}};

Json titled(Json title) { return Json{{"title", std::move(title)}}; }

TEST(SpacingBands, TargetDefaultsAndConditions) {
    struct Case {
        Json document;
        bool exists;
        double edge_default, inner_default;
        const char* what;
    };
    const Case cases[] = {
        {titled({{"visible", true}, {"text", "T"}, {"fontSize", 22}}), true, 6, 4, "22 pt"},
        {titled({{"visible", true}, {"text", "T"}, {"fontSize", 5}}), true, 1.5, 1, "5 pt"},
        {titled({{"visible", true}, {"text", "T"}}), true, 3, 2, "no font"},
        {titled({{"visible", true}, {"text", ""}}), false, 0, 0, "empty text"},
        {titled({{"visible", false}, {"text", "T"}}), false, 0, 0, "hidden"},
        {titled({{"text", "T"}}), false, 0, 0, "visible missing"},
    };
    for (const Case& c : cases) {
        const auto t = build_spacing_target(c.document, top_layout(kTitleParts), "title");
        ASSERT_EQ(t.has_value(), c.exists) << c.what;
        if (!t) continue;
        EXPECT_EQ(t->edge.default_gap, c.edge_default) << c.what;
        EXPECT_EQ(t->inner.default_gap, c.inner_default) << c.what;
        EXPECT_EQ(t->edge.position, 0) << c.what;
        EXPECT_EQ(t->edge.size, 6) << c.what;
        EXPECT_EQ(t->inner.position, 26) << c.what;
        EXPECT_EQ(t->inner.size, 4) << c.what;
        EXPECT_EQ(t->plot_extent, 200) << c.what;
    }
}

TEST(SpacingBands, LegendAndAxisTitleTargets) {
    SpacingDockLayout l = top_layout({});
    l.bands.right = chart::edge_band_from_parts(
        std::vector<BandPart>{{"boundPadding", 20}, {"legendEdgePadding", 5}, {"legend", 60}, {"PaddingLeftOfRHSLegend", 8}});
    l.bands.left = chart::edge_band_from_parts(
        std::vector<BandPart>{{"leftTitleLeftOffset", 5}, {"leftTitle", 16}, {"leftTitleRightOffset", 4}});
    // No `visible`: a docked legend still has its target; a free one or a
    // position that is no text has none.
    const auto legend = build_spacing_target(Json{{"legend", {{"position", "rightTop"}}}}, l, "legend");
    ASSERT_TRUE(legend);
    EXPECT_EQ(legend->side, "right");
    EXPECT_EQ(legend->inner_padding, "PaddingLeftOfRHSLegend");
    EXPECT_EQ(legend->edge.position, 20);
    EXPECT_EQ(legend->inner.default_gap, 8);
    EXPECT_EQ(legend->edge.default_gap, 0);
    EXPECT_FALSE(build_spacing_target(Json{{"legend", {{"position", "free"}}}}, l, "legend"));
    EXPECT_FALSE(build_spacing_target(Json{{"legend", {{"position", 3}}}}, l, "legend"));
    EXPECT_FALSE(build_spacing_target(Json{{"legend", {{"position", "rightTop"}, {"visible", false}}}}, l, "legend"));

    // Read by (target, gap) from the settled records: a target without a
    // record, or a side that names no gap, gives nothing; the others keep
    // their pair order.
    const Json legend_and_title = {{"legend", {{"position", "rightTop"}}},
                                   {"axes", {{"left", {{"axisTitle", {{"visible", true}, {"text", "Sales"}}}}}}}};
    const std::vector<DockedSpacingTarget> settled = build_spacing_targets(legend_and_title, l);
    EXPECT_EQ(spacing_reading(settled, "legend", "inner"), legend);
    EXPECT_FALSE(spacing_reading(settled, "legend", "right"));
    EXPECT_FALSE(spacing_reading(settled, "title", "edge"));
    const std::vector<DockedSpacingTarget> records = spacing_records(
        settled, {{"axisTitle:left", "edge"}, {"legend", "top"}, {"title", "inner"}, {"legend", "edge"}});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "axisTitle:left");
    EXPECT_EQ(records[1].name, "legend");
    EXPECT_TRUE(spacing_records(settled, {}).empty());

    const Json axis_title = {{"axes", {{"left", {{"axisTitle", {{"visible", true}, {"text", "Sales"}}}}}}}};
    const auto left = build_spacing_target(axis_title, l, "axisTitle:left");
    ASSERT_TRUE(left);
    EXPECT_DOUBLE_EQ(left->inner.default_gap, 4.8);  // 0.3 × 16 px
    EXPECT_EQ(left->edge.default_gap, 5);
    // The band spans the plot's width for axis titles, the chart's for the others.
    EXPECT_EQ(spacing_band_rect(*left, "inner"), (chart::Rect{21, l.plot.y, 4, 200}));
    EXPECT_EQ(spacing_band_rect(*legend, "edge"), (chart::Rect{400 - 20 - 5, l.plot.y, 5, 200}));
}

TEST(SpacingBands, MissingPaddings) {
    const Json doc = titled({{"visible", true}, {"text", "T"}});
    // No edge padding: an edge band of size 0 where the group starts.
    const auto t = build_spacing_target(doc, top_layout({{"title", 20}, {"titleBottomPadding", 4}}), "title");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->edge.position, 0);
    EXPECT_EQ(t->edge.size, 0);
    EXPECT_FALSE(build_spacing_target(doc, top_layout({{"titleTopPadding", 6}, {"title", 20}}), "title"));
    EXPECT_FALSE(build_spacing_target(doc, top_layout({{"titleTopPadding", 6}}), "title"));
}

TEST(SpacingBands, StackedNeighboursShareOneBand) {
    const Json doc = {{"title", {{"visible", true}, {"text", "T"}, {"fontSize", 12}}},
                      {"subtitle", {{"visible", true}, {"text", "S"}, {"fontSize", 12}}}};
    const std::vector<BandPart> stacked = {{"titleTopPadding", 6},   {"title", 20},     {"titleBottomPadding", 4},
                                           {"subtitleTopPadding", 3}, {"subtitle", 14}, {"subtitleBottomPadding", 6}};
    const auto targets = build_spacing_targets(doc, top_layout(stacked));
    ASSERT_EQ(targets.size(), 2u);
    const DockedSpacingTarget& title = targets[0];
    const DockedSpacingTarget& subtitle = targets[1];
    EXPECT_EQ(title.inner.position, 26);  // the smaller of 26 and 30
    EXPECT_EQ(title.inner.size, 7);       // 4 + 3
    EXPECT_EQ(title.inner.default_gap, 2 + 3.5);
    EXPECT_EQ(subtitle.edge, title.inner);
    ASSERT_TRUE(title.inner.link);
    EXPECT_EQ(title.inner.link->outer_name, "title");
    EXPECT_EQ(title.inner.link->inner_name, "subtitle");
    EXPECT_EQ(title.inner.link->outer_default_inner, 2);
    EXPECT_FALSE(title.edge.link);
    EXPECT_FALSE(subtitle.inner.link);

    // A shown part of its own between them keeps both gaps apart.
    std::vector<BandPart> split = stacked;
    split.insert(split.begin() + 3, BandPart{"topNote", 3});
    const auto apart = build_spacing_targets(doc, top_layout(split));
    ASSERT_EQ(apart.size(), 2u);
    EXPECT_FALSE(apart[0].inner.link);
    EXPECT_EQ(apart[0].inner.size, 4);
    EXPECT_EQ(apart[1].edge.size, 3);
    // ... but not one that is not counted or has no size.
    split[3] = BandPart{"topNote", 3, 0};
    EXPECT_TRUE(build_spacing_targets(doc, top_layout(split))[0].inner.link);
}

TEST(SpacingBands, HandlePlacementAndClip) {
    const chart::Rect band{0, 26, 400, 4};
    // Right of the element when there is room, else left of it, else right after all.
    EXPECT_EQ(spacing_handle_position("top", band, {100, 6, 100, 20}, 400, 300, 1), (OverlayPoint{214, 30}));
    EXPECT_EQ(spacing_handle_position("top", band, {280, 6, 110, 20}, 400, 300, 1), (OverlayPoint{266, 30}));
    EXPECT_EQ(spacing_handle_position("top", band, {5, 6, 390, 20}, 400, 300, 1), (OverlayPoint{409, 30}));
    // Beside a left or right band: above the element, else below.
    EXPECT_EQ(spacing_handle_position("left", {20, 30, 4, 200}, {4, 100, 16, 60}, 400, 300, 1), (OverlayPoint{24, 86}));
    EXPECT_EQ(spacing_handle_position("right", {370, 30, 4, 200}, {374, 2, 16, 60}, 400, 300, 1), (OverlayPoint{370, 76}));
    // The inner band of a top element starts past the element, an edge band ends where it begins.
    EXPECT_EQ(clip_spacing_band("top", true, {0, 20, 400, 10}, {0, 6, 50, 20}), (chart::Rect{0, 26, 400, 4}));
    EXPECT_EQ(clip_spacing_band("top", false, {0, 0, 400, 10}, {0, 6, 50, 20}), (chart::Rect{0, 0, 400, 6}));
    EXPECT_EQ(clip_spacing_band("bottom", false, {0, 280, 400, 20}, {0, 270, 50, 20}), (chart::Rect{0, 290, 400, 10}));
}

TEST(SpacingBands, HatchLines) {
    const auto lines = hatch_lines(0, 0, 10, 10, 5);
    const double a = 5 * 1.4142135;
    ASSERT_EQ(lines.size(), 2u);  // f = a and 2a; f = 0 touches a corner only
    EXPECT_FLOAT_EQ(lines[0].x0, 0);
    EXPECT_FLOAT_EQ(lines[0].y0, float(a));
    EXPECT_FLOAT_EQ(lines[0].x1, float(a));
    EXPECT_FLOAT_EQ(lines[0].y1, 0);
    EXPECT_FLOAT_EQ(lines[1].x0, float(2 * a - 10));
    EXPECT_FLOAT_EQ(lines[1].y1, float(2 * a - 10));
    EXPECT_TRUE(hatch_lines(0, 0, 10, 10, 0).empty());
    EXPECT_TRUE(hatch_lines(0, 0, 0, 10, 5).empty());
    EXPECT_LE(hatch_lines(-1e30f, 0, 1e30f, 1, 0.001f).size(), 4096u);
}

// A title docked on top in 12 pt (em 16 px) with an edge gap of 2 px.
DockedSpacingTarget title_target(double plot_height = 200) {
    DockedSpacingTarget t;
    t.font = 12;
    t.name = "title";
    t.side = "top";
    t.edge = {0, 2, 3.5, {}};
    t.inner = {22, 2, 2, {}};
    t.plot_extent = plot_height;
    t.chart_width = 400;
    t.chart_height = 300;
    return t;
}

// The drag of a gap pressed at (100, 2), moved so that the gap becomes `gap` px.
SpacingDrag dragged_to(const DockedSpacingTarget& t, const Json& doc, double gap, bool snapping_off = false) {
    SpacingDrag d = build_spacing_drag(t, "edge", doc, 100, 2);
    d.snapping_off = snapping_off;
    spacing_drag_move(d, 100, 2 + gap - d.start_gap);
    return d;
}

TEST(SpacingDragTest, SnappingAndAutomatic) {
    const Json plain = titled({{"visible", true}, {"text", "T"}});
    const Json explicit_edge = titled({{"visible", true}, {"text", "T"}, {"spacing", {{"edge", 0.5}}}});
    const DockedSpacingTarget t = title_target();
    EXPECT_EQ(dragged_to(t, plain, 16).current_value, 1);
    EXPECT_EQ(dragged_to(t, plain, 17).current_value, 1);  // within 4 px of the quarter
    EXPECT_EQ(dragged_to(t, plain, 17, true).current_value, 1.06);
    const SpacingDrag automatic = dragged_to(t, plain, 4);
    EXPECT_FALSE(automatic.current_value);
    EXPECT_EQ(automatic.current_gap, 3.5);
    EXPECT_TRUE(spacing_drag_writes(automatic).empty());  // automatic before and after
    const auto writes = spacing_drag_writes(dragged_to(t, explicit_edge, 4));
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].path, "title.spacing.edge");
    EXPECT_TRUE(writes[0].value.is_null());
    const auto one = spacing_drag_writes(dragged_to(t, explicit_edge, 16));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].value, 1);
    // A press and release without a move writes nothing, explicit value or not.
    EXPECT_TRUE(spacing_drag_writes(build_spacing_drag(t, "edge", explicit_edge, 100, 2)).empty());
    EXPECT_EQ(build_spacing_drag(t, "edge", explicit_edge, 100, 2).start_value, 0.5);
}

TEST(SpacingDragTest, PlotKeepsFiftyPixels) {
    const Json doc = titled({{"visible", true}, {"text", "T"}});
    // A 60 px plot lends 10 px: the 2 px gap reaches 12 px (0.75 em) at most.
    const SpacingDrag far = dragged_to(title_target(60), doc, 40);
    EXPECT_EQ(far.max_gap, 12);
    EXPECT_EQ(far.current_value, 0.75);
    EXPECT_TRUE(far.at_max);
    EXPECT_EQ(spacing_drag_readout(far), "12 px \u00B7 max");
    const SpacingDrag none = dragged_to(title_target(40), doc, 20, true);
    EXPECT_EQ(none.max_gap, 2);
    EXPECT_EQ(none.current_value, 0.12);  // floor(2 / 16 × 100) / 100
    EXPECT_TRUE(none.at_max);
    // The direction follows the side: a bottom gap widens upward.
    DockedSpacingTarget bottom = title_target();
    bottom.side = "bottom";
    SpacingDrag up = build_spacing_drag(bottom, "edge", doc, 100, 290);
    EXPECT_TRUE(spacing_drag_move(up, 100, 276));
    EXPECT_EQ(up.current_value, 1);
}

TEST(SpacingDragTest, SharedGapWrites) {
    const Json doc = {{"title", {{"visible", true}, {"text", "T"}, {"fontSize", 12}, {"spacing", {{"inner", 0.5}}}}},
                      {"subtitle", {{"visible", true}, {"text", "S"}, {"fontSize", 12}}}};
    DockedSpacingTarget t = title_target();
    t.inner = {22, 10, 5.5, SharedGap{12, 12, "title", "subtitle", 2}};
    const auto drag_inner_to = [&](double gap, bool snapping_off) {
        SpacingDrag d = build_spacing_drag(t, "inner", doc, 100, 32);
        d.snapping_off = snapping_off;
        spacing_drag_move(d, 100, 32 + gap - d.start_gap);
        return spacing_drag_writes(d);
    };
    const auto wide = drag_inner_to(20, false);
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0].path, "subtitle.spacing.edge");
    EXPECT_EQ(wide[0].value, 0.75);
    const auto narrow = drag_inner_to(4, true);
    ASSERT_EQ(narrow.size(), 2u);
    EXPECT_EQ(narrow[0].path, "subtitle.spacing.edge");
    EXPECT_EQ(narrow[0].value, 0);
    EXPECT_EQ(narrow[1].path, "title.spacing.inner");
    EXPECT_EQ(narrow[1].value, 0.25);

    // The reset of a shared gap clears both sides, each only when it holds a number.
    const auto reset = reset_spacing_writes(t, "inner", doc);
    ASSERT_EQ(reset.size(), 1u);
    EXPECT_EQ(reset[0].path, "title.spacing.inner");
    Json both = doc;
    both["subtitle"]["spacing"] = {{"edge", 1}};
    EXPECT_EQ(reset_spacing_writes(t, "inner", both).size(), 2u);
    EXPECT_TRUE(reset_spacing_writes(t, "edge", doc).empty());

    // Only numbers are cleared: a text "6", a missing member or a missing
    // object gives nothing; an axis title's target reads as its document path.
    const Json mixed = Json::parse(R"({"title": {"spacing": {"edge": 6}}, "subtitle": {"spacing": {"edge": "6"}},
                             "legend": {"spacing": {"inner": 0}}, "footnote": {"spacing": {"edge": -1}},
                             "axes": {"left": {"axisTitle": {"spacing": {"inner": 2}}}}})");
    EXPECT_EQ(numeric_spacing_reset_writes(mixed, {{"title", "edge"}, {"subtitle", "edge"}, {"footnote", "inner"},
                                                   {"axisTitle:left", "inner"}}),
              (std::vector<DocumentWrite>{{"title.spacing.edge", nullptr}, {"axes.left.axisTitle.spacing.inner", nullptr}}));
}

TEST(SpacingDragTest, NudgeAndReadout) {
    const Json doc = titled({{"visible", true}, {"text", "T"}, {"spacing", {{"edge", 0.3}}}});
    DockedSpacingTarget t = title_target();
    t.edge.size = 0.3 * 16;
    SpacingDrag d = build_spacing_drag(t, "edge", doc, 100, 2);
    EXPECT_TRUE(docked_spacing_nudge(d, 1));
    EXPECT_EQ(d.current_value, 0.5);  // the next quarter, not 0.55
    EXPECT_TRUE(docked_spacing_nudge(d, -1));
    EXPECT_EQ(d.current_value, 0.25);
    EXPECT_TRUE(docked_spacing_nudge(d, 100));
    EXPECT_EQ(d.current_value, 6);  // at most 6 em (96 px fit the plot's 150)
    d.current_gap = 12.25;
    EXPECT_EQ(spacing_drag_readout(d), "12.3 px");
    d.current_gap = 12;
    EXPECT_EQ(spacing_drag_readout(d), "12 px");
    // A font-less target steps in 16 px ems.
    t.font.reset();
    SpacingDrag plain = build_spacing_drag(t, "edge", doc, 100, 2);
    EXPECT_TRUE(docked_spacing_nudge(plain, 4));
    EXPECT_EQ(plain.current_gap, 16 * plain.current_value.value_or(0));
}

}  // namespace
}  // namespace kg::addin::overlay

namespace kg::addin::overlay {
namespace {

// The default stacked bar with its title shown: the title's two gaps as
// the layout settles them, a drag of the inner one and the chart it leaves.
TEST(SpacingOnModel, TitleGapDrag) {
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["title"]["visible"] = true;
    Result<OverlayModel> model = new_overlay_model("c1", dump_compact(doc), 30, 20);
    ASSERT_TRUE(model.ok());
    const auto targets = model_spacing_targets(*model);
    const DockedSpacingTarget* title = find_named_entry(targets, "title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->side, "top");
    EXPECT_GT(title->inner.size, 0);
    EXPECT_TRUE(find_named_entry(targets, "legend"));  // docked at the left by default
    EXPECT_TRUE(spacing_handles_for_selection(*model, {"plotArea"}).empty());
    EXPECT_TRUE(spacing_handles_for_selection(*model, {"title", "legend"}).empty());
    const auto handles = spacing_handles_for_selection(*model, {"title"});
    ASSERT_EQ(handles.size(), 2u);
    const auto& inner = std::get<SpacingTarget>(handles[1]);
    EXPECT_EQ(inner.side, "inner");
    EXPECT_TRUE(inner.across);
    // On the band's lower line, 0.75 pt a pixel below the chart's top.
    EXPECT_DOUBLE_EQ(inner.at.y, 20 + (title->inner.position + title->inner.size) * 0.75);
    // The handles come first among the drag targets of the selection.
    EXPECT_EQ(shown_handle_targets(*model, "title").front(), handles.front());

    const OverlayPoint press = slide_pt_to_chart_px(*model, inner.at);
    std::optional<HandleDrag> drag = begin_drag(*model, inner, press.x, press.y);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag_handle_kind_name(*drag), "docked_spacing");
    EXPECT_EQ(drag_handle_start_value(*drag), title->inner.size);
    EXPECT_TRUE(drag_handle_move(*drag, press.x, press.y + 16));
    const auto writes = drag_handle_writes(*drag);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].path, "title.spacing.inner");
    EXPECT_EQ(writes[0].value, 1.25);  // 18 px in 11 pt ems, to the quarter
    EXPECT_EQ(drag_handle_readout(*drag), "18.3 px");
    // The handle stands on the moved line.
    EXPECT_NEAR(handle_drag_anchor(*drag).y, press.y + 1.25 * 11 * 4 / 3 - title->inner.size, 1e-9);
    // The chart the drag leaves lays the gap out at 1.25 em.
    const Json after = apply_drag_writes_to_document(*drag, model->document);
    Result<OverlayModel> again = new_overlay_model("c1", dump_compact(after), 30, 20);
    ASSERT_TRUE(again.ok());
    const auto now = model_spacing_targets(*again);
    ASSERT_TRUE(find_named_entry(now, "title"));
    EXPECT_NEAR(find_named_entry(now, "title")->inner.size, 1.25 * 11 * 4 / 3, 1e-9);
    // Alt held: no snapping.
    std::optional<HandleDrag> free = begin_drag(*model, inner, press.x, press.y);
    hand_alt_to_drag(*free, true);
    drag_handle_move(*free, press.x, press.y + 16);
    EXPECT_EQ(drag_handle_writes(*free)[0].value, 1.23);
    // A double press resets what the drag wrote, and nothing on an automatic gap.
    Result<OverlayModel> set = new_overlay_model("c1", dump_compact(after), 30, 20);
    const auto reset = docked_spacing_reset_writes(*set, inner);
    ASSERT_EQ(reset.size(), 1u);
    EXPECT_EQ(reset[0].path, "title.spacing.inner");
    EXPECT_TRUE(docked_spacing_reset_writes(*model, inner).empty());

    // The controller offers the two gaps first while the title is selected.
    OverlayController c;
    c.model = std::make_shared<OverlayModel>(std::move(*model));
    c.placement.box = {0, 0, 800, 600};
    c.placement.view.engaged = true;
    c.selection = ControllerSelection{"c1", ElementSelection::element("title")};
    const auto listed = collect_handle_targets(c);
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(listed[0], handles[0]);
    EXPECT_EQ(listed[1], handles[1]);
}

}  // namespace
}  // namespace kg::addin::overlay
