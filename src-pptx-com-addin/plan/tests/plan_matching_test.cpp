/*
 * Checks the helpers that pair the records of a new plan with those of an old one: lookup by id,
 * index lists, replacement by index and the search for the nearest candidate. Most cases call one
 * helper on small hand-made plans. The last one runs the whole diff, to show that the candidate
 * search still decides which old label is reused.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "src-pptx-com-addin/plan/plan_diff.h"
#include "src-pptx-com-addin/plan/plan_matching.h"

namespace kg::addin::plan {
namespace {

// Size, text and fill keep their defaults, so records differ by id, kind and place alone.
ShapeSpec record(std::string id, ShapeKind kind, double x = 0, double y = 0) {
    ShapeSpec s;
    s.id = std::move(id);
    s.kind = kind;
    s.x = x;
    s.y = y;
    return s;
}

TEST(PlanMatching, ByIdGivesTheFirstOldRecordAndWhetherItsKindAgrees) {
    const RenderPlan old_plan = {record("a", ShapeKind::Rectangle), record("b", ShapeKind::TextBox),
                                 record("a", ShapeKind::Line)};
    const RenderPlan new_plan = {record("b", ShapeKind::TextBox), record("a", ShapeKind::Line),
                                 record("c", ShapeKind::Line)};
    const auto m = match_by_id(new_plan, plan_id_index(old_plan), old_plan);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_TRUE(m[0].found && m[0].same_kind && m[0].old == 1);
    EXPECT_TRUE(m[1].found && !m[1].same_kind && m[1].old == 0) << "the first record of an id is the one matched";
    EXPECT_FALSE(m[2].found || m[2].same_kind);
}

TEST(PlanMatching, PositionsInTheNewOrder) {
    // One result per key of the second list: 5 stands at index 1 of {7, 5}, 9 is absent and gives
    // -1, 7 stands at 0.
    EXPECT_EQ(positions_in({7, 5}, {5, 9, 7}), (std::vector<std::ptrdiff_t>{1, -1, 0}));
    EXPECT_TRUE(positions_in({1}, {}).empty());
}

TEST(PlanMatching, FreePositionsAndIndicesBelow) {
    const std::vector<bool> taken = {true, false, false, true, false};
    EXPECT_EQ(free_positions(taken, 0, 5), (std::vector<std::size_t>{1, 2, 4}));
    EXPECT_EQ(free_positions(taken, 2, 4), (std::vector<std::size_t>{2})) << "only inside [from, to)";
    EXPECT_TRUE(free_positions(taken, 3, 3).empty());
    EXPECT_EQ(indices_below({4, 0, 7, 3, 4}, 4), (std::vector<std::size_t>{0, 3})) << "order kept, n itself dropped";
}

TEST(PlanMatching, ReplaceByIndexDropsAndReplacesEachOnce) {
    RenderPlan records = {record("r0", ShapeKind::Line), record("r1", ShapeKind::Line), record("r2", ShapeKind::Line)};
    // Both index lists refer to the records as passed in: dropping 1 does not shift the
    // replacement meant for 2, which ends up at index 1 of the result.
    const RenderPlan out = replace_by_index(std::move(records), {1}, {{2, record("x", ShapeKind::TextBox)}});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].id, "r0");
    EXPECT_EQ(out[1].id, "x");
}

TEST(PlanMatching, NearestCandidateWeighsOnlyQualifyingRecords) {
    // Candidates 0..3 of `records`; the reference sits at (10, 10).
    const RenderPlan records = {record("far", ShapeKind::TextBox, 100, 100), record("near", ShapeKind::TextBox, 12, 10),
                                record("used", ShapeKind::TextBox, 10, 10), record("nan", ShapeKind::TextBox, NAN, 0)};
    const RenderPlan partners = {record("p", ShapeKind::TextBox)};
    const ShapeSpec reference = record("ref", ShapeKind::TextBox, 10, 10);
    const std::vector<bool> used = {false, false, true, false};
    const std::vector<std::optional<std::size_t>> matches(4);
    const auto always = [](const ShapeSpec&, const ShapeSpec&) { return true; };
    CandidateState state{used, std::nullopt, always, matches, records, partners, reference};
    // From (10, 10) the distances are about 127 for "far", 2 for "near" and 0 for "used", so
    // without the used flags index 2 would win.
    EXPECT_EQ(nearest_candidate({0, 1, 2, 3}, 0, state), 1u) << "the used record is passed over, NaN sorts last";
    EXPECT_FALSE(rematch_candidate_ok(2, state));
    // The record at NaN does qualify; its distance alone keeps it from being chosen.
    EXPECT_TRUE(rematch_candidate_ok(3, state));

    // A matched candidate qualifies only with an excluded record whose own
    // partner test passes; an unmatched one only without.
    const std::vector<std::optional<std::size_t>> matched = {std::nullopt, 0, std::nullopt, std::nullopt};
    // Record 0 is now the excluded one, and candidate 1 is matched to partner 0, which the partner
    // test accepts.
    CandidateState placing{used, 0, always, matched, records, partners, reference};
    EXPECT_TRUE(rematch_candidate_ok(1, placing));
    EXPECT_FALSE(rematch_candidate_ok(0, placing)) << "the excluded record itself";
    EXPECT_FALSE(rematch_candidate_ok(3, placing)) << "unmatched while a record is being placed";
}

TEST(PlanMatching, TheDiffStillPairsAMovedLabelWithTheNearestShapeOfItsText) {
    const auto label = [](std::string id, std::string text, double x) {
        ShapeSpec s = record(std::move(id), ShapeKind::TextBox, x, 0);
        s.text = ShapeText{};
        s.text->text = std::move(text);
        return s;
    };
    const RenderPlan old_plan = {label("dataLabel-0-0", "5", 0), label("dataLabel-0-1", "5", 50)};
    const RenderPlan new_plan = {label("dataLabel-0-9", "5", 48)};
    // No id is shared, so the pairing goes by text: the old labels lie 48 and 2 away from the new
    // one at 48.
    const PlanDiff diff = diff_render_plans(old_plan, new_plan);
    ASSERT_EQ(diff.order.size(), 1u);
    EXPECT_EQ(diff.order[0], 1u) << "the old label nearer to the new place is reused";
    EXPECT_EQ(diff.deletes, (std::vector<std::size_t>{0}));
}

}  // namespace
}  // namespace kg::addin::plan
