#include <gtest/gtest.h>

#include <limits>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/overlay/trial_layouts.h"

namespace kg::addin::overlay {
namespace {

Json bar_document() { return *chart::default_document_for_type("clusteredBar"); }

const OverlayElement* first_bar(const std::vector<OverlayElement>& elements, std::uint32_t series) {
    for (const OverlayElement& e : elements)
        if (e.kind == 1 && e.series_index == series) return &e;
    return nullptr;
}

TEST(OverlayTrial, ElementsAtBarPadding) {
    const Json doc = bar_document();
    EXPECT_FALSE(elements_at_bar_padding(doc, 0, 0, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(elements_at_bar_padding(Json{{"chartType", "radar"}}, 0, 0, 0.3));
    const auto tight = elements_at_bar_padding(doc, 10, 20, 0.0);
    const auto loose = elements_at_bar_padding(doc, 10, 20, 0.85);
    ASSERT_TRUE(tight && loose);
    const OverlayElement* a = first_bar(*tight, 0);
    const OverlayElement* b = first_bar(*loose, 0);
    ASSERT_TRUE(a && b);
    EXPECT_GT(a->width + a->height, b->width + b->height);  // a wider gap makes thinner bars
}

TEST(OverlayTrial, GapSpeed) {
    const auto zero = elements_at_bar_padding(bar_document(), 0, 0, 0.0);
    const auto far = elements_at_bar_padding(bar_document(), 0, 0, kGapModelFar);
    ASSERT_TRUE(zero && far);
    const char* moving_side = first_bar(*zero, 0)->x != first_bar(*far, 0)->x ? "left" : "top";
    const std::optional<double> speed = bar_gap_drag_speed(0, moving_side, *zero, *far);
    ASSERT_TRUE(speed);
    const double want = std::fabs(*bar_edge_of_series(*far, 0, moving_side) - *bar_edge_of_series(*zero, 0, moving_side)) /
                        0.75 / 0.85;
    EXPECT_DOUBLE_EQ(*speed, want);
    EXPECT_FALSE(bar_gap_drag_speed(0, moving_side, *zero, *zero));  // bars that do not move
    EXPECT_FALSE(bar_gap_drag_speed(99, moving_side, *zero, *far));  // no such series
}

TEST(OverlayTrial, InterpolatedElements) {
    OverlayElement a, b;
    a.id = b.id = "segment-0-0";
    a.x = 0, a.width = 10;
    b.x = 8, b.width = 2;
    const std::vector<OverlayElement> got = interpolate_elements({a, a}, {b}, 0.25);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_DOUBLE_EQ(got[0].x, 2);
    EXPECT_DOUBLE_EQ(got[0].width, 8);
}

TEST(OverlayTrial, LinearGapModel) {
    const Json doc = bar_document();
    for (double padding : {0.03, 0.5, 0.82}) {
        const auto current = elements_at_bar_padding(doc, 0, 0, padding);
        ASSERT_TRUE(current);
        const std::optional<LinearGapModel> model = linear_gap_model(*current, padding, doc, 0, 0);
        ASSERT_TRUE(model) << padding;
        EXPECT_EQ(model->padding_far, 0.85);
        EXPECT_EQ(model->at_zero.size(), current->size());
    }
    // Current elements that do not pair up with the trial layouts.
    auto current = *elements_at_bar_padding(doc, 0, 0, 0.5);
    current.pop_back();
    EXPECT_FALSE(linear_gap_model(current, 0.5, doc, 0, 0));
    // Current boxes that the interpolation does not reproduce.
    current = *elements_at_bar_padding(doc, 0, 0, 0.5);
    for (OverlayElement& e : current)
        if (e.kind == 1) e.width += 1;
    EXPECT_FALSE(linear_gap_model(current, 0.5, doc, 0, 0));
}

TEST(OverlayTrial, DrawingReusingBase) {
    Json base = bar_document();
    base["bar"]["padding"] = 5;
    Result<chart::ChartDrawing> drawn = drawing_from_document_value(base);
    ASSERT_TRUE(drawn.ok());
    chart::ChartDrawing marked = drawn.value();
    marked.elements.front().id = "marker-of-the-base";
    const std::optional<chart::ChartDrawing> same = drawing_reusing_base(base, marked, base);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->elements.front().id, "marker-of-the-base");
    Json trial = base;
    trial["bar"]["padding"] = 5.0;  // 5 and 5.0 differ
    const std::optional<chart::ChartDrawing> fresh = drawing_reusing_base(base, marked, trial);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh->elements.front().id, "marker-of-the-base");
    EXPECT_FALSE(drawing_reusing_base(base, marked, Json{{"chartType", "radar"}}));
}

}  // namespace
}  // namespace kg::addin::overlay
