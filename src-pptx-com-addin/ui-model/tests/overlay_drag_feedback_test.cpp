// What a drag shows and leaves besides its value: the ghosts of what moves,
// a label's placement path, and a legend dropped beside its chart.
#include <gtest/gtest.h>

#include <cmath>

#include "src-pptx-com-addin/ui-model/overlay/paint_list/drag_ghosts.h"
#include "src-pptx-com-addin/ui-model/overlay/writes/label_placement_path.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/legend_outside.h"

namespace kg::addin::overlay {
namespace {

// Just the id and the box are set; the other fields keep their defaults, so an element has no
// leader line until a test gives it one.
OverlayElement box(std::string id, double x, double y, double w, double h) {
    OverlayElement e;
    e.id = std::move(id);
    e.x = x;
    e.y = y;
    e.width = w;
    e.height = h;
    return e;
}

// The ghost is the smallest box around the elements whose ids belong to the handle. Labels and
// axis breaks also need the selection to name one of their elements; the sizeKey, legend, level
// line and annotation boxes are found from the handle alone.
TEST(DragGhosts, TheUnionBoxOfWhatEachHandleMoves) {
    // Ids such as axisBreak-20 and annotation-a12 begin with the text of a shorter id, and their
    // boxes lie far off, so matching by bare prefix would enlarge a union and fail. For break 2
    // the masks at y 200 and 210, each 4 high, give the height 14; the gap at 205 lies within that
    // span.
    const std::vector<OverlayElement> elements = {
        box("sizeKey", 0, 0, 10, 10),          box("sizeKey-circle-1", 5, 5, 10, 10),
        box("legendIcon-0", 100, 0, 5, 5),     box("legendText-0", 106, 0, 20, 5),
        box("legend", 90, -5, 50, 20),         box("dataLabel-1-3", 50, 50, 8, 4),
        box("axisBreak-2-mask", 0, 200, 4, 4), box("axisBreak-2-top-mask", 0, 210, 4, 4),
        box("axisBreak-20-mask", 0, 300, 4, 4), box("axisBreak-2-gap", 0, 205, 4, 4),
        box("annotation-hll-line-g-1", 0, 400, 100, 1), box("annotation-hll-label-g-1", 100, 395, 20, 10),
        box("annotation-a1-pill", 10, 500, 10, 10), box("annotation-a1-text-2", 30, 505, 10, 10),
        box("annotation-a12-pill", 90, 590, 5, 5), box("annotation-b-text", 0, 0, 1, 1),
    };
    struct Case {
        HandleTarget handle;
        std::vector<std::string> selected;
        // For the legend, the icon spans x 100 to 105 and the text 106 to 126, which gives a width
        // of 26; the frame that starts at x 90 would have made it 50.
        std::optional<chart::Rect> ghost;
    } cases[] = {
        {LegendTarget{{}, "sizeKey"}, {}, chart::Rect{0, 0, 15, 15}},  // "sizeKey" itself counts
        {LegendTarget{{}, "legend"}, {}, chart::Rect{100, 0, 26, 5}},  // icons and texts only
        {LabelTarget{{}, "dataLabel-1-3"}, {"dataLabel-1-3"}, chart::Rect{50, 50, 8, 4}},
        {LabelTarget{{}, "dataLabel-1-3"}, {}, std::nullopt},
        {AxisBreakMoveTarget{{}, "2"}, {"axisBreak-2-gap"}, chart::Rect{0, 200, 4, 14}},  // not axisBreak-20
        {AxisBreakMoveTarget{{}, "2"}, {"axisBreak-"}, std::nullopt},
        {LevelLineTarget{{}, "g", false, false}, {}, chart::Rect{0, 400, 100, 1}},
        {LevelLineTarget{{}, "g", true, false}, {}, chart::Rect{100, 395, 20, 10}},
        {AnnotationTarget{{}, "a1", 0, 0, false}, {}, chart::Rect{10, 500, 30, 15}},  // not a12's pill
        {AnnotationTarget{{}, "", 0, 0, false}, {}, std::nullopt},
        {BarGapTarget{}, {"dataLabel-1-3"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = ghost_outlines_elements(c.handle, elements, c.selected);
        // Both sides must agree on having a box before either is dereferenced. The printed index
        // is the handle's alternative in the variant.
        ASSERT_EQ(got.has_value(), c.ghost.has_value()) << c.handle.index();
        if (!got) continue;
        EXPECT_EQ(*got, *c.ghost) << c.handle.index();
    }
}

// Lines are gathered apart from the box: a label brings its leader lines, an annotation its hit
// line split into runs and its hit polygon as an area.
TEST(DragGhosts, LeadersOfLabelsAndTheLineRunsOfAnAnnotation) {
    constexpr double nan = NAN;
    std::vector<OverlayElement> elements = {box("leadline-1-3", 0, 0, 1, 1), box("leadline-dataLabel-1-3", 0, 0, 1, 1),
                                            box("leadline-1-4", 0, 0, 1, 1), box("pieLeader-2", 0, 0, 1, 1),
                                            box("annotation-a1-line", 0, 0, 1, 1), box("annotation-a1-label", 5, 5, 4, 4)};
    for (OverlayElement& e : elements) e.leader_line = Polyline{{0, 0}, {1, double(e.id.size())}};
    elements[4].leader_line.reset();
    // A NaN point ends a run. The lone point (9, 9) between two breaks makes no line, so three
    // stretches give two runs.
    elements[4].hit_line = Polyline{{0, 0}, {5, 5}, {nan, nan}, {9, 9}, {nan, nan}, {10, 10}, {12, 12}};
    elements[4].hit_polygon = Polyline{{0, 0}, {1, 0}, {1, 1}};

    // Two id forms lead to this label, with and without the dataLabel part, and both count; the
    // leader of 1-4 does not. No element here has the label's own id, so there is no box.
    const auto label = ghost_outlines_labels(LabelTarget{{}, "dataLabel-1-3"}, elements, {"dataLabel-1-3"});
    EXPECT_EQ(label.leaders.size(), 2u);
    EXPECT_FALSE(label.box);
    EXPECT_EQ(ghost_outlines_labels(PieLabelTarget{{}, 2}, elements, {"seriesLabel-2"}).leaders.size(), 1u);

    const auto arrow = ghost_outlines_labels(AnnotationTarget{{}, "a1", 0, 0, false}, elements, {});
    ASSERT_EQ(arrow.lines.size(), 2u);
    EXPECT_EQ(arrow.lines[0], (Polyline{{0, 0}, {5, 5}}));
    EXPECT_EQ(arrow.lines[1], (Polyline{{10, 10}, {12, 12}}));
    EXPECT_EQ(arrow.areas.size(), 1u);
    // The box comes from the annotation's label alone; joined with the line element's own box it
    // would start at (0, 0).
    EXPECT_EQ(arrow.box, (chart::Rect{5, 5, 4, 4}));
    // Leaders follow the handle here, not the selection: a selected label adds none while the
    // legend is dragged.
    EXPECT_TRUE(ghost_outlines_labels(LegendTarget{{}, "legend"}, elements, {"dataLabel-1-3"}).leaders.empty());
}

// A data label id gives the category first and the series second. Bar and line forms put the
// series first in the path, mekko keeps the order of the id, and scatter uses the first number
// alone. A "total" in second place is accepted for a waterfall, not for a stacked bar. Numbers
// must fit 32 bits: 4294967296 is 2 to the 32nd and is refused, as is a negative one, while the
// plus sign of "+7" is dropped from the path.
TEST(LabelPlacementPath, TheChartTypePicksTheFormAndTheOrderOfTheNumbers) {
    struct Case {
        std::string_view type, id;
        std::optional<std::string> path;
    } cases[] = {
        {"stackedBar", "dataLabel-3-1", "bar.series.1.overrides.3.dataLabel.manualPlacement"},
        {"mekko", "dataLabel-3-1", "mekko.overrides.3.1.dataLabel.manualPlacement"},
        {"waterfall", "dataLabel-2-total", "waterfall.overrides.2.total.dataLabel.manualPlacement"},
        {"stackedBar", "dataLabel-2-total", std::nullopt},
        {"combo", "dataLabel-4-0", "line.dataLabels.overrides.0.4.manualPlacement"},
        {"combo", "dataLabel-4-1", "bar.series.1.overrides.4.dataLabel.manualPlacement"},
        {"line", "dataLabel-4-1", "line.dataLabels.overrides.1.4.manualPlacement"},
        {"scatter", "dataLabel-4-1", "scatter.dataLabels.overrides.4.manualPlacement"},
        {"stackedArea100", "dataLabel-4-1", "area.dataLabels.overrides.1.4.manualPlacement"},
        {"pie", "dataLabel-0-0", std::nullopt},
        {"pie", "directLabel-+7", "directLabels.overrides.7.manualPlacement"},
        {"stackedBar", "totalLabel-5", "annotations.totals.overrides.5.manualPlacement"},
        {"stackedBar", "totalLabel-5-2", "annotations.totals.overrides.5.2.manualPlacement"},
        {"line", "totalLabel-5", std::nullopt},
        {"stackedBar", "totalLabel-", std::nullopt},
        {"stackedBar", "dataLabel-3", std::nullopt},
        {"stackedBar", "dataLabel--1-2", std::nullopt},
        {"stackedBar", "dataLabel-4294967296-0", std::nullopt},
        {"stackedBar", "segment-0-0", std::nullopt},
    };
    for (const Case& c : cases) {
        const Json doc = {{"chartType", c.type}};
        // The flags split the combo chart: series 0 takes the line form and series 1 the bar form.
        // On the line chart, series 1 takes the line form despite its false flag.
        EXPECT_EQ(label_placement_path_for_id(doc, {true, false}, c.id), c.path) << c.type << " " << c.id;
    }
    // A document without a chart type falls back to the bar form.
    EXPECT_EQ(label_placement_path_for_id(Json::object(), {}, "dataLabel-3-1"),
              "bar.series.1.overrides.3.dataLabel.manualPlacement");
}

TEST(LegendOutside, OnlyAFreeLegendBeyondTheChartBoxByMoreThanAHundredthOfAPointLeavesIt) {
    // Chart at (100, 50) pt, 600 × 300; the legend 60 × 20 pt.
    const LegendGuideRecord guides{{100, 50}, {{100, 50, 600, 300}}, 60, 20, {}, {}};
    // Chart pixels are 0.75 pt each and count from the chart's corner, so this turns a slide
    // position back into pixels. The top of 40 px used below is 50 + 40 × 0.75 = 80 pt.
    const auto x_px = [](double left_pt) { return (left_pt - 100) / 0.75; };
    struct Case {
        std::uint8_t anchor;
        // The legend's right edge is this plus 60, against the chart's right edge at 700: 640.02
        // reaches 700.02 and is outside, while 640.005 stays within the hundredth.
        double left_pt;
        bool outside;
    } cases[] = {
        {255, 640.005, false},  // overlaps the right edge by 0.005 pt: inside
        {255, 640.02, true},    // by 0.02 pt: outside
        {5, 900, false},        // docked: never outside
        {255, 300, false},
    };
    for (const Case& c : cases) {
        const auto writes = legend_outside_chart_writes(guides, "legend", c.anchor, x_px(c.left_pt), 40);
        // A legend that is inside or docked writes just the flag, as false; one outside adds its
        // position on the slide after the flag.
        ASSERT_EQ(writes.size(), c.outside ? 3u : 1u) << c.left_pt;
        EXPECT_EQ(writes[0], (DocumentWrite{"legend.outsideChart", c.outside}));
        if (!c.outside) continue;
        EXPECT_EQ(writes[1].path, "legend.slideLeft");
        EXPECT_NEAR(writes[1].value.get<double>(), c.left_pt, 1e-9);
        EXPECT_EQ(writes[2], (DocumentWrite{"legend.slideTop", 80.0}));
    }
    EXPECT_EQ(handles::legend_anchor_name(255), "free");
    EXPECT_EQ(handles::legend_anchor_name(0), "bottomLeft");
    EXPECT_EQ(handles::legend_anchor_name(11), "rightBottom");
}

TEST(LegendOutside, AFreeLegendSnapsToTheSmartGuidesAndStaysOnTheSlide) {
    // Chart at (100, 50) pt, 600 × 300 on a 960 × 540 slide; the plot inset
    // (40, 20, 60, 80) px; the legend 80 × 40 px (60 × 30 pt); snapping within 7 pt.
    SnapSettings settings;
    settings.threshold = 7;
    settings.area_width = 960;
    settings.area_height = 540;
    // The insets are pixels in the order left, right, top, bottom. The plot box thus starts at 100
    // + 40 × 0.75 = 130 and 50 + 20 × 0.75 = 65, and is (800 - 100) × 0.75 = 525 wide and (400 -
    // 100) × 0.75 = 225 high.
    const handles::FrameInsets frame{800, 400, 40, 60, 20, 80};
    const LegendGuideRecord g =
        attach_legend_guides({100, 50}, {100, 50, 600, 300}, {{800, 300, 100, 100}}, settings, frame, 80, 40);
    ASSERT_EQ(g.rects.size(), 3u);
    EXPECT_EQ(g.rects[1], (chart::Rect{130, 65, 525, 225})) << "the inner plot box on the slide";
    EXPECT_EQ(g.legend_width, 60);
    const auto px = [](double pt) { return (pt - 100) / 0.75; };
    const auto py = [](double pt) { return (pt - 50) / 0.75; };
    struct Case {
        double left_pt, top_pt;  // the proposed corner
        // The far bound is the slide less the legend: 960 - 60 = 900 and 540 - 30 = 510. That 900
        // is also the right edge of the box handed in as a guide, yet the case expects no guide
        // line, since the legend got there by the bound and not by a snap.
        double want_left, want_top;
        bool guide;
        const char* why;
    } cases[] = {
        {703, 120.2, 700, 120.2, true, "3 pt right of the chart's right edge: snaps to it"},
        {1200, 700, 900, 510, false, "beyond the slide's far corner: kept on the slide"},
        {-100, -100, 0, 0, false, "beyond its near corner"},
        {300, 120.2, 300, 120.2, false, "far from every guide"},
    };
    for (const Case& c : cases) {
        // The clamp reports its guides through this list, so each case starts with an empty one.
        std::vector<SnapGuide> lines;
        const OverlayPoint at = clamp_legend_position(g, px(c.left_pt), py(c.top_pt), lines);
        EXPECT_NEAR(at.x * 0.75 + 100, c.want_left, 1e-9) << c.why;
        EXPECT_NEAR(at.y * 0.75 + 50, c.want_top, 1e-9) << c.why;
        EXPECT_EQ(!lines.empty(), c.guide) << c.why;
    }
}

}  // namespace
}  // namespace kg::addin::overlay
