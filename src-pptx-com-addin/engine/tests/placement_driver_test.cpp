/*
 * Checks whole placement runs, from a set of labels to one candidate for each label in input
 * order. place_free_label_set checks the profile, runs the attempts, on threads when there are
 * enough labels, and takes the one best_attempt selects. run_free_label_layout first fixes the
 * labels with stored offsets, then places the others around them. A PlacementRunReport shows how
 * the attempts were run; threading may change that report but not the candidates.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

#include "src-pptx-com-addin/engine/tests/placement_test_support.h"

namespace kg::chart {
namespace {

using namespace placement_test;

const LabelBox kCanvas{0, 0, 800, 450};

// Unwraps a result for the tests. A failed one is recorded with its message and becomes an empty
// list, so the error is read only on failure and the value only on success. EXPECT is used because
// ASSERT cannot return from a function that has a value to give back.
std::vector<LabelCandidate> placed(const Result<std::vector<LabelCandidate>>& r) {
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message);
    return r.ok() ? r.value() : std::vector<LabelCandidate>{};
}

TEST(PlacementDriver, EmptySetGivesEmptyResult) {
    PlacementRunReport report;
    EXPECT_TRUE(placed(place_free_label_set({}, {}, kCanvas, free_label_profile(), {}, &report)).empty());
    EXPECT_EQ(report.attempts, 0u);
}

TEST(PlacementDriver, CrowdedLabelsEndWithFewerOverlaps) {
    const std::vector<FreeLabelState> states = crowded_labels(60);
    std::vector<LabelCandidate> start;
    // The starting state for the comparison: each label centred on its anchor, as if nothing had
    // been placed.
    for (const FreeLabelState& s : states) start.push_back({s.anchor, box_around(s.anchor, s.size), CandidateSlot::Default});
    const int before = overlapping_pairs(start);
    const std::vector<LabelCandidate> after = placed(place_free_label_set(states, {}, kCanvas, free_label_profile()));
    ASSERT_EQ(after.size(), states.size());
    // Keeps the next bound meaningful. The division is whole: 21 pairs before give 21 / 4 = 5, so
    // at most 4 may remain; with fewer than 4 before, the bound would be 0 and could not be met.
    EXPECT_GT(before, 20);
    EXPECT_LT(overlapping_pairs(after), before / 4);
}

TEST(PlacementDriver, ThreadsFromFortyEightLabelsGiveTheSequentialResult) {
    const PlacementProfile profile = free_label_profile();  // 3 attempts
    // The two sides of the threshold: 47 labels start no thread, 48 start one for each of the
    // three attempts. The winner must not depend on which thread ends first.
    for (std::size_t count : {47u, 48u}) {
        const std::vector<FreeLabelState> states = crowded_labels(count);
        PlacementRunReport threaded_report, sequential_report;
        const auto threaded = placed(place_free_label_set(states, {}, kCanvas, profile, {}, &threaded_report));
        const auto sequential =
            placed(place_free_label_set(states, {}, kCanvas, profile, PlacementThreading{false, {}}, &sequential_report));
        EXPECT_EQ(threaded, sequential) << count;
        EXPECT_EQ(threaded_report.attempts, 3u);
        EXPECT_EQ(threaded_report.threads_started, count >= 48 ? 3u : 0u) << count;
        EXPECT_EQ(sequential_report.threads_started, 0u);
        EXPECT_EQ(threaded_report.winner, sequential_report.winner);
        // Repeated runs agree too.
        EXPECT_EQ(placed(place_free_label_set(states, {}, kCanvas, profile)), threaded) << count;
    }
}

TEST(PlacementDriver, SingleAttemptStaysOnTheCallingThread) {
    PlacementProfile profile = free_label_profile();
    // 60 labels are enough for threads, so the single attempt is what keeps the work on the
    // caller.
    profile.stages[0].attempts = 1;
    PlacementRunReport report;
    (void)placed(place_free_label_set(crowded_labels(60), {}, kCanvas, profile, {}, &report));
    EXPECT_EQ(report.threads_started, 0u);
    EXPECT_EQ(report.attempts_on_caller, 1u);
}

TEST(PlacementDriver, RefusedThreadRunsItsAttemptOnTheCaller) {
    const PlacementProfile profile = scatter_label_profile();  // 4 attempts
    const std::vector<FreeLabelState> states = crowded_labels(50);
    PlacementRunReport report;
    PlacementThreading threading;
    // The hook is asked by attempt number. Refusing 1 and 3 leaves two attempts on threads and two
    // on the caller; none may be lost, so the result must equal the sequential one.
    threading.refuse_thread = [](std::uint64_t attempt) { return attempt == 1 || attempt == 3; };
    const auto refused = placed(place_free_label_set(states, {}, kCanvas, profile, threading, &report));
    EXPECT_EQ(report.threads_started, 2u);
    EXPECT_EQ(report.attempts_on_caller, 2u);
    EXPECT_EQ(refused, placed(place_free_label_set(states, {}, kCanvas, profile, PlacementThreading{false, {}})));
}

TEST(PlacementDriver, BestAttemptIsTheFirstStrictlyLowerScore) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Builds results that carry scores alone, as the placement plays no part in the selection.
    const auto best = [](std::vector<double> scores) {
        std::vector<AttemptResult> results;
        for (double s : scores) results.push_back({s, {}});
        return best_attempt(results);
    };
    EXPECT_EQ(best({5, 5}), 0u);
    // A NaN is not lower than anything, so it cannot win, and standing first it must not block the
    // 5 after it.
    EXPECT_EQ(best({nan, 5}), 1u);
    // Index 1 takes over from 7 with a 3; the second 3 is equal, not lower, so the earlier attempt
    // stays.
    EXPECT_EQ(best({7, 3, 3, 4}), 1u);
    // Infinity is not strictly below infinity, so a run may end without a winner; callers must
    // handle the empty optional.
    EXPECT_EQ(best({inf, inf}), std::nullopt);
    EXPECT_EQ(best({nan}), std::nullopt);
}

TEST(PlacementDriver, NoWinningAttemptLeavesEveryLabelAtHome) {
    PlacementProfile profile = free_label_profile();
    profile.stages[0].overhang_square_weight = std::numeric_limits<double>::infinity();  // every score NaN or inf
    std::vector<FreeLabelState> states = crowded_labels(5);
    // Home is the anchor plus the preferred offset where a label has one. Label 1 therefore ends
    // at (+3, +4) and label 0 on its anchor, and the run still counts as a success.
    states[1].preferred = PreferredOffset{3, 4, true};
    PlacementRunReport report;
    const auto out = placed(place_free_label_set(states, {}, kCanvas, profile, {}, &report));
    EXPECT_EQ(report.winner, std::nullopt);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].position, states[0].anchor);
    EXPECT_EQ(out[0].slot, CandidateSlot::Default);
    EXPECT_EQ(out[1].position, (LabelPoint{states[1].anchor.x + 3, states[1].anchor.y + 4}));
}

TEST(PlacementDriver, UnusableReachIsAnInternalError) {
    PlacementProfile profile = free_label_profile();
    profile.stages[0].max_offset = std::numeric_limits<double>::quiet_NaN();
    // The failures below are intended, so they go to an observer that ignores them. It is not tied
    // to this test, which is why the last line clears it.
    kg::set_internal_error_observer([](const Error&) {});
    const auto result = place_free_label_set(crowded_labels(3), {}, kCanvas, profile);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, "internal_error");
    profile.stages[0].max_offset = 10;
    // A stage's reach is checked only if a label uses that stage. The same -1 passes here and
    // fails below, once one label becomes kind 1.
    profile.stages[1].max_offset_y = -1;  // no kind-1 label: unused
    EXPECT_TRUE(place_free_label_set(crowded_labels(3), {}, kCanvas, profile).ok());
    std::vector<FreeLabelState> states = crowded_labels(3);
    states[2].kind = 1;
    EXPECT_FALSE(place_free_label_set(states, {}, kCanvas, profile).ok());
    kg::set_internal_error_observer(nullptr);
}

TEST(PlacementDriver, StoredOffsetsStayInsideTheCanvasAndBecomeObstacles) {
    const PlacementProfile profile = free_label_profile();
    std::vector<FreeLabelState> states{label_at(400, 200, 40, 16), label_at(400, 200, 40, 16), label_at(100, 100, 900, 20)};
    // One entry for each label by index. A pair of zeros is still a stored offset and fixes label
    // 2; only nullopt leaves a label free, here label 1.
    const std::vector<StoredLabelOffset> offsets{std::pair{1000.0, -30.0}, std::nullopt, std::pair{0.0, 0.0}};
    const auto out =
        placed(run_free_label_layout(states, offsets, {}, kCanvas, profile, Size{800, 450}));
    ASSERT_EQ(out.size(), 3u);
    // 400 + 1000 = 1400 is cut to 800 - 20 = 780; y is 200 - 30 = 170 and needs no cut.
    EXPECT_EQ(out[0].position, (LabelPoint{780, 170}));  // past the right edge: width - half its width
    EXPECT_EQ(out[0].slot, CandidateSlot::Free);
    // 800 - 450 = 350: the right edge meets the canvas edge and the label runs 100 px past the
    // left one.
    EXPECT_EQ(out[2].position, (LabelPoint{350, 100}));  // wider than the canvas: canvas - half size
    // The free label does not land on the stored one near it.
    EXPECT_EQ(box_overlap_area(out[1].rect, out[0].rect), 0);

    // Without stored offsets the result is the plain placement; an offsets
    // list shorter than the states is fine.
    const std::vector<StoredLabelOffset> none{std::nullopt};
    EXPECT_EQ(placed(run_free_label_layout(states, none, {}, kCanvas, profile, Size{800, 450})),
              placed(place_free_label_set(states, {}, kCanvas, profile)));
}

// The labels a stored offset fixes leave the set that is placed; the others
// keep their order.
TEST(PlacementDriver, UnfixedLabelStatesKeepTheirOrder) {
    const std::vector<FreeLabelState> states{label_at(10, 10), label_at(20, 20), label_at(30, 30)};
    // Shorter than the states: the third label has no entry and counts as unfixed, yet fixed below
    // still holds one candidate for each state. unfixed_label_states pairs the two lists by index,
    // so both must keep the input order.
    const std::vector<StoredLabelOffset> offsets{std::nullopt, std::pair{5.0, 5.0}};
    const std::vector<LabelCandidate> fixed = fixed_label_positions(states, offsets, Size{800, 450});
    ASSERT_EQ(fixed.size(), 3u);
    EXPECT_EQ(fixed[1].slot, CandidateSlot::Free);
    EXPECT_EQ(fixed[1].position, (LabelPoint{25, 25}));
    const std::vector<FreeLabelState> rest = unfixed_label_states(states, fixed);
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[0].anchor, (LabelPoint{10, 10}));
    EXPECT_EQ(rest[1].anchor, (LabelPoint{30, 30}));
}

TEST(PlacementDriver, HostileLabelsAndCanvasStaySafe) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<FreeLabelState> states = crowded_labels(50);
    // Not a number, infinite, and far too large: a label side of 1e9 is 250 times the canvas side,
    // and the area of the first obstacle overflows a double to infinity. The run must still
    // succeed and return an entry for each label; the positions are not checked.
    states[0].anchor = {nan, 10};
    states[1].size = {1e9, 1e9};
    states[2].anchor = {inf, -inf};
    states[3].container = LabelBox{nan, 0, 10, 10};
    const std::vector<LabelObstacle> obstacles{obstacle(-1e300, -1e300, 1e300, 1e300), obstacle(nan, nan, 5, 5)};
    // A canvas of four million pixels a side: the occupancy grid stays sparse.
    const auto out = placed(place_free_label_set(states, obstacles, {0, 0, 4e6, 4e6}, scatter_label_profile()));
    EXPECT_EQ(out.size(), states.size());
}

}  // namespace
}  // namespace kg::chart
