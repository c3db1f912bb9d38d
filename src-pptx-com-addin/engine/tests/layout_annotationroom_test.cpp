// What level lines, level arrows and arrow detail boxes do to the padding
// passes: their room becomes parts of the bands, and the plot gives way.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/layout/chart_paddings.h"
#include "src-pptx-com-addin/engine/util/feature_switches.h"
#include "src-pptx-com-addin/engine/tests/layout_test_support.h"

namespace kg::chart {
namespace {

using testing::layout_context;
using testing::metrics_of;

// Lays out one small stacked bar chart with different annotations and looks at the paddings that
// come back. The first two tests compare the plot width with that of the same chart without
// annotations: it must shrink when an annotation needs room at the far end and stay equal when it
// needs none. The last test passes a detail-box callback in through the hints and checks when it
// is called and which rectangles the final pass holds.
const Json kRows = Json::parse(R"([["S", 10, 20, 30], ["T", 5, 5, 5]])");

// A missing part and a part of amount 0 both give 0, so a caller can prove that room was taken
// only by asking for more than 0.
double part_amount(const EdgeBand& band, std::string_view name) {
    for (const BandPart& p : band.parts)
        if (p.name == name) return p.amount;
    return 0;
}

ChartPaddings settle(const Json& options) {
    ChartContext context = layout_context("stackedBar", kRows, options);
    return compute_chart_paddings(context, metrics_of(context));
}

TEST(LayoutAnnotationRoom, LevelLinesAndArrowsTakeRoomAtTheFarEnd) {
    const ChartPaddings plain = settle(Json::object());
    ASSERT_TRUE(plain.settled);

    struct Case {
        const char* what;
        Json annotations;
        const char* part;
    };
    const Case cases[] = {
        {"level line labelled at the end edge",
         {{"levelLines", {{"0", {{"value", 20}}}}}},
         "levelLineRightEdge"},
        // Column totals 15 and 35, no position index: the arrow stands at
        // the far end, and its label does not fit between levels that close.
        {"level arrow at the far end",
         {{"levelArrows", {{"a", {{"anchorPoints", {{{"columnIndex", 0}}, {{"columnIndex", 2}}}}}}}}},
         "levelArrowRightEdge"},
    };
    for (const Case& c : cases) {
        const ChartPaddings p = settle({{"annotations", c.annotations}});
        EXPECT_TRUE(p.settled) << c.what;
        EXPECT_GT(part_amount(p.bands.right, c.part), 0) << c.what;
        EXPECT_LT(p.plot_width, plain.plot_width) << c.what;
        EXPECT_GT(p.plot_width, 0) << c.what;
    }
}

TEST(LayoutAnnotationRoom, ArrowsBetweenTheEndsAndHiddenLabelsOfInteriorSlotsTakeNone) {
    const ChartPaddings plain = settle(Json::object());
    const Json cases[] = {
        {{"levelArrows",
          {{"a", {{"anchorPoints", {{{"columnIndex", 0}}, {{"columnIndex", 2}}}}, {"verticalLinePositionIndex", 3}}}}}},
        {{"levelLines", {{"0", {{"value", 20}, {"labelPositionIndex", 2}}}}}},
        {{"levelArrows", {{"a", {{"anchorPoints", {{{"columnIndex", 0}}}}}}}}},  // one anchor only
    };
    for (const Json& annotations : cases) {
        const ChartPaddings p = settle({{"annotations", annotations}});
        // Exact equality is meant: an annotation that takes no room must not move the plot width
        // by even a rounding step.
        EXPECT_EQ(p.plot_width, plain.plot_width) << annotations.dump();
    }
}

TEST(LayoutAnnotationRoom, DetailBoxesAreLaidOutOnlyForArrowChartsWithGeometryOn) {
    int calls = 0;
    LayoutHints hints;
    hints.detail_elements = [&calls](const ChartContext&, const text::TextMetrics&, const PlotEdgeState& edges,
                                     const AxisScale&, const StackTotals&) {
        ++calls;
        EXPECT_TRUE(edges.edges_known);
        DrawElement label;
        label.kind = ElementKind::DataLabel;
        label.text = TextStyle{};
        label.text->text = "35";
        label.x = 75;
        label.width = 15;
        return std::vector<DrawElement>{label};
    };
    const Json arrows = {{"annotations", {{"differenceArrows", {{"0", {{"start", 0}, {"end", 2}}}}}}}};
    // The switch comes with the hints, read once where the layout starts.
    struct Case {
        Json options;
        bool geometry;
        bool boxes;
    };
    const Case cases[] = {{arrows, true, true}, {arrows, false, false}, {Json::object(), true, false}};
    for (const Case& c : cases) {
        hints.features.arrow_geometry = c.geometry;
        // The hints and their callback are shared by the cases, so a count left over from the
        // first would make the later ones look as if boxes had been laid out.
        calls = 0;
        ChartContext context = layout_context("stackedBar", kRows, c.options);
        const ChartPaddings p = compute_chart_paddings(context, metrics_of(context), hints);
        // Asks whether the callback ran, not how often, so the test does not depend on the number
        // of padding passes.
        EXPECT_EQ(calls > 0, c.boxes) << c.options.dump() << " geometry " << int(c.geometry);
        const std::vector<Rect>& boxes = p.passes.back().state.rectangles;
        if (c.boxes) {
            ASSERT_EQ(boxes.size(), 1u);
            // The label spans x 75 to 90 while the stored box spans 100 to 120, so this covers the
            // layout's conversion and not a plain copy of the label.
            EXPECT_EQ(boxes[0], (Rect{100, 0, 20, 0}));
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

}  // namespace
}  // namespace kg::chart
