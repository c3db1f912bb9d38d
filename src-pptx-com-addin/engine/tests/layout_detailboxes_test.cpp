// Detail text boxes that arrows avoid: which elements count, and when the
// details are laid out at all.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/layout/detail_text_boxes.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/tests/category_test_documents.h"

namespace kg::chart {
namespace {

// The geometry is in points and chosen to give whole pixels at 4/3 pixels per point: 7.5, 15, 30
// and 9 become 10, 20, 40 and 12. The rectangle check further down can therefore compare exactly.
DrawElement text_element(ElementKind kind, std::string text, std::uint8_t visible = 1) {
    DrawElement e;
    e.kind = kind;
    e.visible = visible;
    e.x = 7.5;
    e.y = 15;
    e.width = 30;
    e.height = 9;
    // The style is an optional and must be filled before its text can be set through the arrow.
    e.text = TextStyle{};
    e.text->text = std::move(text);
    return e;
}

// Each element differs from the first in one respect, so a wrong count points to a single
// condition: blank text, visibility, kind or a missing style.
TEST(LayoutDetailTextBoxes, OnlyDrawnDataLabelsWithTextCount) {
    DrawElement no_text = text_element(ElementKind::DataLabel, "x");
    no_text.text.reset();
    const std::vector<DrawElement> elements = {
        text_element(ElementKind::DataLabel, "12%"),
        text_element(ElementKind::DataLabel, " \t\u3000"),  // blank, also in Unicode terms
        text_element(ElementKind::DataLabel, "7", 0),       // capped: not drawn
        text_element(ElementKind::AxisLabel, "Q1"),
        no_text,
        text_element(ElementKind::DataLabel, "\u00A0+3\u00A0"),
    };
    const std::vector<Rect> rects = text_element_rects(elements);
    // Stops the test on a wrong count, as both entries are indexed below.
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], (Rect{10, 20, 40, 12}));  // points back to pixels
    // The no-break spaces around "+3" do not make the label blank, and they do not change its box:
    // the rectangle comes from the element's geometry, not from its text.
    EXPECT_EQ(rects[1], rects[0]);
}

// The builder passed in counts its own calls, so the table checks both the boxes returned and
// whether the details were laid out at all.
TEST(LayoutDetailTextBoxes, DetailsAreLaidOutOnlyForArrowCharts) {
    int calls = 0;
    const DetailElementsBuilder details = [&calls](const ChartContext&, const text::TextMetrics&,
                                                   const PlotEdgeState&, const AxisScale&, const StackTotals&) {
        ++calls;
        return std::vector<DrawElement>{text_element(ElementKind::DataLabel, "5")};
    };
    const auto chart = [](const char* annotations) {
        return test::context_of(test::category_doc("stackedBar", test::numbered_labels(2), {{"A", 1, 2}},
                                                   {{"annotations", Json::parse(annotations)}}));
    };
    const ChartContext difference = chart(R"({"differenceArrows": {"0": {"start": 0, "end": 1}}})");
    // One kind of arrow is enough: the growth arrows count although the difference arrows are
    // empty.
    const ChartContext cagr_only = chart(R"({"differenceArrows": {}, "cagrs": {"a": {}}})");
    const ChartContext empty = chart(R"({"differenceArrows": {}, "cagrs": []})");
    const PlotEdgeState edges;
    const AxisScale axis;

    struct Case {
        // A pointer, so the rows share the contexts built above; those must outlive the table.
        const ChartContext* context;
        bool geometry;
        bool with_builder;
        std::size_t boxes;
    };
    const Case cases[] = {
        {&difference, true, true, 1},
        {&cagr_only, true, true, 1},
        {&difference, false, true, 0},  // switch off
        {&empty, true, true, 0},        // no entries
        {&difference, true, false, 0},  // nothing to lay the details out with
    };
    for (const Case& c : cases) {
        // The counter is shared by all rows through the lambda's reference capture and has to
        // start from zero for each.
        calls = 0;
        const text::TextMetrics metrics{c.context, nullptr, nullptr};
        // A default-constructed builder stands for having none, and must lead to an empty result,
        // not to a call.
        const std::vector<Rect> boxes = collect_detail_text_boxes(
            *c.context, metrics, c.geometry, c.with_builder ? details : DetailElementsBuilder{}, edges, axis, StackTotals{});
        EXPECT_EQ(boxes.size(), c.boxes) << c.context->model.chart_type << " geometry " << c.geometry;
        // The details are built once at most; the rows that expect no box also expect no call.
        EXPECT_EQ(calls, c.boxes > 0 ? 1 : 0) << c.context->model.chart_type;
    }
}

}  // namespace
}  // namespace kg::chart
