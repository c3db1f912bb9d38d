/*
 * Checks the clean-up passes that run over a finished render plan, first one at a time and then
 * together. A label can take over its background, a centred label can widen to its column segment,
 * and segments of one tail and fill can merge into a freeform. The passes change the plan in place
 * and may remove entries, so the tests look at ids and counts before they look at positions. The
 * last test shows that the order of the passes matters, because a label that took its background
 * is no longer widened.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/plan/plan_passes.h"

namespace kg::addin::plan {
namespace {

// Without a fill the colour is 0, so two unfilled boxes of the same id and frame compare equal.
ShapeSpec box(std::string id, double x, double y, double w, double h, std::optional<std::uint32_t> fill) {
    ShapeSpec s;
    s.id = std::move(id);
    s.x = x;
    s.y = y;
    s.w = w;
    s.h = h;
    s.fill_present = fill.has_value();
    s.fill_color.rgb = fill.value_or(0);
    return s;
}

// Centred (align 2), because only then can the box widen without its text moving; the text itself
// is the same in all labels.
ShapeSpec label(std::string id, double x, double y, double w, double h, double rotation = 0) {
    ShapeSpec s = box(std::move(id), x, y, w, h, std::nullopt);
    s.kind = ShapeKind::TextBox;
    s.text = ShapeText{};
    s.text->text = "7";
    s.text->align = 2;
    s.text->rotation = rotation;
    return s;
}

std::vector<std::string> ids(const RenderPlan& p) {
    std::vector<std::string> out;
    for (const ShapeSpec& s : p) out.push_back(s.id);
    return out;
}
using Ids = std::vector<std::string>;

TEST(PlanPasses, LabelTakesItsFilledBackground) {
    RenderPlan p = {box("dataLabelBackground-1-2", 8, 18, 24, 14, 0xFFFFFF), label("dataLabel-1-2", 10, 20, 20, 10)};
    // The background spans 8 to 32 by 18 to 32 and the label 10 to 30 by 20 to 30. The label takes
    // the outer frame, and the 2 points left on each side become margins, so the text stays where
    // it was.
    pair_label_backgrounds(p);
    ASSERT_EQ(ids(p), (Ids{"dataLabel-1-2"}));
    EXPECT_DOUBLE_EQ(p[0].x, 8);
    EXPECT_DOUBLE_EQ(p[0].w, 24);
    EXPECT_TRUE(p[0].fill_present);
    const double want[4] = {2, 2, 2, 2};
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(p[0].text->margins[i], want[i]);

    // Without fill the background just goes; a turned label keeps its filled one.
    p = {box("dataLabelBackground-1-2", 8, 18, 24, 14, std::nullopt), label("dataLabel-1-2", 10, 20, 20, 10)};
    pair_label_backgrounds(p);
    EXPECT_EQ(ids(p), (Ids{"dataLabel-1-2"}));
    EXPECT_DOUBLE_EQ(p[0].x, 10);
    p = {box("dataLabelBackground-1-2", 8, 18, 24, 14, 0xFF), label("dataLabel-1-2", 10, 20, 20, 10, 90)};
    pair_label_backgrounds(p);
    EXPECT_EQ(p.size(), 2u);
    // A filled background whose label is not in the plan stays as a shape of its own.
    p = {box("dataLabelBackground-4-4", 8, 18, 24, 14, 0xFF)};
    pair_label_backgrounds(p);
    EXPECT_EQ(p.size(), 1u);
}

TEST(PlanPasses, LabelBackgroundPairsAndInnerBoxes) {
    RenderPlan plan{box("dataLabelBackground-0-1", 0, 0, 10, 10, 0xFF), box("dataLabelBackground-", 0, 0, 1, 1, 0xFF),
                    box("dataLabel-0-1", 0, 0, 10, 10, std::nullopt), box("segment-0-1", 10, 20, 30, 1, 0xFF)};
    // The pairs name the label that each background belongs to, whether or not the plan holds it;
    // a bare prefix gives "dataLabel-" with an empty key.
    const auto pairs = label_background_pairs(plan);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].first, "dataLabel-0-1");
    EXPECT_EQ(pairs[0].second, plan[0]);
    EXPECT_EQ(pairs[1].first, "dataLabel-");
    plan[3].line_present = true;
    plan[3].line_weight = 2;
    // Half the line weight comes off each side: x is 10 + 1, the width 30 - 2 = 28, and the height
    // 1 - 2 is raised to 0. The boxes follow the order of the indices passed in, here 3 before 2.
    const auto inner = inner_boxes_of_specs(plan, {3, 2});
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(inner[0].x, 11);
    EXPECT_EQ(inner[0].y, 21);
    EXPECT_EQ(inner[0].w, 28);
    EXPECT_EQ(inner[0].h, 0);  // never below 0
    EXPECT_EQ(inner[1].w, 10);  // no line: the box itself
}

TEST(PlanPasses, CentredLabelsWidenToTheirColumnSegment) {
    const RenderPlan column = {box("segment-2-2", 0, 0, 40, 20, 0xFF), box("segment-2-3", 0, 20, 40, 20, 0xFF)};
    RenderPlan p = column;
    p.push_back(label("dataLabel-2-3", 10, 25, 20, 10));
    // The label's centre, 10 + 20 / 2 = 20, is also the middle of the 40 wide segment, so widening
    // keeps the text in place.
    widen_centered_data_labels(p);
    EXPECT_DOUBLE_EQ(p[2].x, 0);
    EXPECT_DOUBLE_EQ(p[2].w, 40);

    p = column;
    // The centre is now 20.02, and that small offset is already too much.
    p.push_back(label("dataLabel-2-3", 10.02, 25, 20, 10));  // off centre
    widen_centered_data_labels(p);
    EXPECT_DOUBLE_EQ(p[2].w, 20);

    p = column;
    p.push_back(label("dataLabel-9-9", 10, 25, 20, 10));  // no segment of its key
    widen_centered_data_labels(p);
    EXPECT_DOUBLE_EQ(p[2].w, 20);
}

TEST(PlanPasses, BoxesOfNamesLeaveTheExcludedNameOut) {
    const std::unordered_map<std::string, PlanBox> boxes = {{"A", {1, 0, 0, 0}}, {"B", {2, 0, 0, 0}}, {"C", {3, 0, 0, 0}}};
    // "B" is listed twice and both go; the others keep their order.
    const std::vector<PlanBox> out = boxes_of_names({"A", "B", "C", "B"}, "B", boxes);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].x, 1);
    EXPECT_EQ(out[1].x, 3);
}

TEST(PlanPasses, SegmentsOfOneTailAndFillMerge) {
    RenderPlan p = {
        box("frame", 100, 100, 500, 300, std::nullopt),
        box("segment-0-0", 110, 300, 10, 50, 0xFF),
        box("segment-1-0", 110, 250, 10, 50, 0xFF0000),
        box("segment-2-0", 130, 300, 10, 50, 0xFF),
        box("segment-3-0", 150, 300, 10, 50, 0xFF),
    };
    RenderPlan moved = p;
    for (ShapeSpec& s : moved) s.x += 37;
    // Segments 0, 2 and 3 share the tail "0" and the fill 0xFF. Segment 1 has the same tail but
    // another fill, so it stays apart, as does the unfilled frame.
    merge_segment_rectangles(p);
    merge_segment_rectangles(moved);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[1].kind, ShapeKind::Freeform);
    EXPECT_EQ(p[1].id.substr(0, 13), "segments-0-0#");
    EXPECT_EQ(p[1].id.size(), 13u + 8u);
    EXPECT_EQ(p[1].id, moved[1].id);  // the hash is taken from the frame's corner
    EXPECT_DOUBLE_EQ(p[1].x, 110);
    // The merged frame runs from 110, the left edge of the first segment, to 160, the right edge
    // of the last.
    EXPECT_DOUBLE_EQ(p[1].w, 50);
    EXPECT_EQ(p[1].path->size(), 1u + 4u + 2u * 5u + 2u);  // move, 3 outlines, back through 2 corners
    EXPECT_EQ(p[2].id, "segment-1-0");

    // A white line of weight 2 insets its rectangle by 1.
    RenderPlan lined = {box("segment-0-1", 0, 0, 10, 10, 0xFF), box("segment-1-1", 0, 10, 10, 10, 0xFF)};
    for (ShapeSpec& s : lined) {
        s.line_present = true;
        s.line_color.rgb = 0xFFFFFF;
        s.line_weight = 2;
    }
    // The stacked rectangles cover 0 to 20 in height; inset by 1 at either end that leaves 1 to
    // 19, hence 18. The inset stands in for the white line, which the merged shape no longer has.
    merge_segment_rectangles(lined);
    ASSERT_EQ(lined.size(), 1u);
    EXPECT_DOUBLE_EQ(lined[0].x, 1);
    EXPECT_DOUBLE_EQ(lined[0].h, 18);
    EXPECT_FALSE(lined[0].line_present);
}

TEST(PlanPasses, CleanUpRunsTheChosenPassesInOrder) {
    // A filled background and its centred label on a column segment, and two
    // segments of one tail and fill.
    const RenderPlan fresh = {
        box("segment-0-0", 0, 50, 40, 50, 0xFF),
        box("segment-1-0", 0, 0, 40, 50, 0xFF),
        box("dataLabelBackground-1-0", 8, 18, 24, 14, 0xFFFFFF),
        label("dataLabel-1-0", 10, 20, 20, 10),
    };
    RenderPlan p = fresh;
    clean_up_render_plan(p, RenderPlanOptions{});
    // The label took its background (so it is not widened) and the segments merged.
    EXPECT_EQ(ids(p).size(), 2u);
    EXPECT_TRUE(p[0].id.starts_with("segments-0-0#"));
    EXPECT_EQ(p[1].id, "dataLabel-1-0");
    EXPECT_DOUBLE_EQ(p[1].w, 24);

    RenderPlanOptions widen_only = stored_deck_plan_options();
    // All passes but this one are off, so the background stays and the label still has its own
    // frame when it is widened from 20 to 40.
    widen_only.widen_centered_data_labels = true;
    p = fresh;
    clean_up_render_plan(p, widen_only);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_DOUBLE_EQ(p[3].x, 0);
    EXPECT_DOUBLE_EQ(p[3].w, 40);

    p = fresh;
    // With every pass off the plan must come back unchanged, field by field.
    clean_up_render_plan(p, stored_deck_plan_options());
    EXPECT_EQ(p, fresh);

    // The segment map keys an id of the bare prefix by the empty text.
    std::unordered_map<std::string, PlanBox> boxes;
    segment_boxes_by_key(boxes, {box("segment-", 1, 2, 3, 4, std::nullopt)});
    ASSERT_EQ(boxes.count(""), 1u);
    EXPECT_DOUBLE_EQ(boxes[""].w, 3);
}

}  // namespace
}  // namespace kg::addin::plan
