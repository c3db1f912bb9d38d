#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/model/trial_layouts.h"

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

TEST(OverlayTrial, DrawingsBlendLikeTheirElements) {
    // A bar gap's two drawings blended halfway: the bars where the
    // elements' blend has them (linear in the gap), close to the chart
    // drawn at that gap, in their own colours.
    const Json doc = bar_document();
    const auto zero = drawing_at_bar_padding(doc, 0.0), far = drawing_at_bar_padding(doc, kGapModelFar);
    const auto mid = drawing_at_bar_padding(doc, kGapModelFar / 2);
    ASSERT_TRUE(zero && far && mid);
    const std::optional<chart::ChartDrawing> blended = interpolate_drawings(*zero, *far, 0.5);
    ASSERT_TRUE(blended);
    const std::vector<OverlayElement> got = overlay_elements_of_drawing(*blended, 0, 0);
    const OverlayElement* bar = first_bar(got, 0);
    const OverlayElement* want = first_bar(overlay_elements_of_drawing(*mid, 0, 0), 0);
    ASSERT_TRUE(bar && want);
    EXPECT_NEAR(bar->x, want->x, 0.01);
    EXPECT_NEAR(bar->width, want->width, 0.01);
    for (std::size_t i = 0; i < blended->elements.size(); ++i) EXPECT_EQ(blended->elements[i].fill, zero->elements[i].fill);
    // Drawings that do not pair up blend into nothing.
    chart::ChartDrawing fewer = *far;
    fewer.elements.pop_back();
    EXPECT_FALSE(interpolate_drawings(*zero, fewer, 0.5));
    chart::ChartDrawing renamed = *far;
    renamed.elements.front().id += "x";
    EXPECT_FALSE(interpolate_drawings(*zero, renamed, 0.5));
    // The gap model keeps both drawings.
    const auto current = elements_at_bar_padding(doc, 0, 0, 0.5);
    ASSERT_TRUE(current);
    const std::optional<LinearGapModel> model = linear_gap_model(*current, 0.5, doc, 0, 0);
    ASSERT_TRUE(model && model->drawing_zero && model->drawing_far);
    EXPECT_EQ(*model->drawing_zero, *zero);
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
    // Within 0.05 of either end the check is made against a layout at
    // 0.425, so the same wrong boxes pass there; just inside they do not.
    struct Reference {
        double padding;
        bool built;
    } references[] = {{0.03, true}, {0.82, true}, {0.07, false}, {0.78, false}};
    for (const Reference& r : references) {
        auto boxes = *elements_at_bar_padding(doc, 0, 0, r.padding);
        for (OverlayElement& e : boxes)
            if (e.kind == 1) e.width += 1;
        EXPECT_EQ(linear_gap_model(boxes, r.padding, doc, 0, 0).has_value(), r.built) << r.padding;
    }
}

// A model's element list also holds line targets for axis sides the chart
// names but does not draw (a stacked bar's switched-off secondary axis on
// the right); the trial layouts hold only drawn elements, so the gap model
// is checked against the drawn ones.
TEST(OverlayTrial, TheGapModelOfAModelPairsItsDrawnElements) {
    struct Case {
        const char* type;
        double padding;
        bool line_target;  // the right axis is the (undrawn) secondary one: the model adds "axisLine-right"
    } cases[] = {{"stackedBar", 0.3, true}, {"stackedBar", 0.02, true}, {"stackedBar100", 0.84, true},
                 {"clusteredBar", 0.3, true}, {"clusteredBar", 0.3, false}};
    for (const Case& c : cases) {
        Json doc = *chart::default_document_for_type(c.type);
        doc["bar"]["padding"] = c.padding;
        if (!c.line_target) doc["axes"]["right"]["id"] = "unused";
        auto built = new_overlay_model("c", doc.dump(), 100, 50);
        ASSERT_TRUE(built.ok()) << c.type;
        const OverlayModel& model = *built;
        const auto is_target = [](const OverlayElement& e) { return e.id == "axisLine-right" && e.kind == 18; };
        EXPECT_EQ(std::any_of(model.elements.begin(), model.elements.end(), is_target), c.line_target) << c.type;
        const std::vector<OverlayElement> drawn = drawn_overlay_elements(model);
        EXPECT_FALSE(std::any_of(drawn.begin(), drawn.end(), is_target)) << c.type;
        const auto trial = elements_at_bar_padding(doc, 100, 50, c.padding);
        ASSERT_TRUE(trial);
        ASSERT_EQ(drawn.size(), trial->size()) << c.type;
        for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(drawn[i].id, (*trial)[i].id);
        const std::optional<LinearGapModel> gap = bar_gap_model(model);
        ASSERT_TRUE(gap) << c.type << " at " << c.padding;
        EXPECT_EQ(gap->at_zero.size(), drawn.size());
        // The whole list, targets and all, does not pair with the trial layouts.
        EXPECT_EQ(linear_gap_model(model.elements, c.padding, doc, 100, 50).has_value(), !c.line_target) << c.type;
    }
    // No stored gap, no model.
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["bar"].erase("padding");
    auto built = new_overlay_model("c", doc.dump(), 100, 50);
    ASSERT_TRUE(built.ok());
    EXPECT_FALSE(bar_gap_model(*built));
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
