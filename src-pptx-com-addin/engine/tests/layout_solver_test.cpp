// The padding solver: passes, stability test and pass limit, driven by
// made-up passes; and the initial state it starts from.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "src-pptx-com-addin/engine/axis/value_axis_layout.h"
#include "src-pptx-com-addin/engine/layout/chart_paddings.h"
#include "src-pptx-com-addin/engine/tests/layout_test_support.h"

namespace kg::chart {
namespace {

using testing::layout_context;

ClaimsMap top_claim(double amount, std::string_view id = "feature") {
    ClaimsMap claims;
    push_space_claim(claims, Side::Top, amount, id);
    return claims;
}

// A pass applies whatever the test claims of its input state ask for.
struct FakeLayout {
    std::function<ClaimsMap(int pass)> claims_after;  // the requests' answer against the state of pass n
    int passes = 0;

    PaddingSolverSteps steps() {
        PaddingSolverSteps s;
        s.pass = [this](const PlotEdgeState& previous) {
            PlotEdgesResult r;
            r.state = previous;
            r.state.applied_claims = claims_after(passes);  // built from the claims against the previous state
            r.state.edges_known = true;
            ++passes;
            r.state.bands.top.total = passes;  // tells the states apart
            r.all_claims = r.state.applied_claims;
            return r;
        };
        s.test_claims = [this](const PlotEdgeState&) { return claims_after(passes); };
        s.level_arrows = [](const PlotEdgeState&) { return PerSide<double>{}; };
        return s;
    }
};

TEST(LayoutPaddingSolver, SettlesAfterOnePassWhenNothingChanges) {
    FakeLayout fake{[](int) { return top_claim(30); }};
    const PaddingSolverRun run = run_padding_passes(PlotEdgeState{}, 1, fake.steps());
    EXPECT_EQ(run.passes.size(), 1u);
    EXPECT_TRUE(run.settled);
    EXPECT_FALSE(run.passes[0].reused);
    EXPECT_EQ(run.final_state.bands.top.total, 1);
}

TEST(LayoutPaddingSolver, ZeroInitialPassesCountsAsOne) {
    FakeLayout fake{[](int) { return ClaimsMap{}; }};
    EXPECT_EQ(run_padding_passes(PlotEdgeState{}, 0, fake.steps()).passes.size(), 1u);
}

TEST(LayoutPaddingSolver, AClaimThatAppearsLaterForcesAnotherPass) {
    FakeLayout fake{[](int pass) { return pass == 0 ? ClaimsMap{} : top_claim(12); }};
    const PaddingSolverRun run = run_padding_passes(PlotEdgeState{}, 1, fake.steps());
    EXPECT_EQ(run.passes.size(), 2u);
    EXPECT_TRUE(run.settled);
}

TEST(LayoutPaddingSolver, AlternatingClaimsStopUnsettledAfterSixPasses) {
    FakeLayout fake{[](int pass) { return top_claim(pass % 2 == 0 ? 40 : 25); }};
    const PaddingSolverRun run = run_padding_passes(PlotEdgeState{}, 1, fake.steps());
    EXPECT_EQ(run.passes.size(), 6u);
    EXPECT_FALSE(run.settled);
    EXPECT_EQ(run.final_state.bands.top.total, 6);  // the sixth pass's paddings
}

// Passes that follow their input state alone: a label whose room is taken
// from the plot it is shown on.
PaddingSolverSteps state_driven(std::function<double(double right)> next_right,
                                std::function<ClaimsMap(const PlotEdgeState&)> test) {
    PaddingSolverSteps s;
    s.pass = [next_right](const PlotEdgeState& previous) {
        PlotEdgesResult r;
        r.state = previous;
        r.state.edges_known = true;
        r.state.bands.right.total = next_right(previous.bands.right.total);
        r.state.applied_claims.clear();
        push_space_claim(r.state.applied_claims, Side::Right, r.state.bands.right.total - 4, "final-x-label");
        r.all_claims = r.state.applied_claims;
        return r;
    };
    s.test_claims = std::move(test);
    s.level_arrows = [](const PlotEdgeState&) { return PerSide<double>{}; };
    return s;
}

TEST(LayoutPaddingSolver, RepeatedStatesSettle) {
    // The requests against a state never agree with the room its pass gave
    // (names shown over the plot before their own reach narrowed it), but
    // each pass gives back the state it was built from.
    const auto disagree = [](const PlotEdgeState&) { return top_claim(1, "requests"); };
    PlotEdgeState start;
    start.bands.right.total = 4;
    PaddingSolverRun fixed = run_padding_passes(start, 1, state_driven([](double) { return 9.0; }, disagree));
    EXPECT_TRUE(fixed.settled);
    EXPECT_EQ(fixed.passes.size(), 2u);
    EXPECT_EQ(fixed.final_state.bands.right.total, 9);

    // A label shown on the wide plot takes 16 px; on the narrowed plot it is
    // hidden and gives them back. Two states in turn are no fixed point, but
    // the one whose claim is the wider holds what the other's plot asks: the
    // passes settle on it as soon as they come back to it.
    const auto flip = [](double right) { return right > 10 ? 6.0 : 22.0; };
    start.bands.right.total = 4;
    PaddingSolverRun cycle = run_padding_passes(start, 1, state_driven(flip, disagree));
    EXPECT_TRUE(cycle.settled);
    EXPECT_EQ(cycle.passes.size(), 3u);
    EXPECT_EQ(cycle.final_state.bands.right.total, 22);
    // Entered from the narrow side, the earlier of the two is the wider.
    start.bands.right.total = 30;
    PaddingSolverRun from_wide = run_padding_passes(start, 1, state_driven(flip, disagree));
    EXPECT_TRUE(from_wide.settled);
    EXPECT_EQ(from_wide.final_state.bands.right.total, 22);
    // Two states whose claims each exceed the other's somewhere are left to
    // the pass limit, unsettled.
    PaddingSolverSteps crossed = state_driven(flip, disagree);
    crossed.pass = [](const PlotEdgeState& previous) {
        PlotEdgesResult r;
        r.state = previous;
        r.state.edges_known = true;
        const bool wide = previous.bands.right.total > 10;
        r.state.bands.right.total = wide ? 6.0 : 22.0;
        r.state.applied_claims.clear();
        push_space_claim(r.state.applied_claims, Side::Right, wide ? 2 : 18, "final-x-label");
        push_space_claim(r.state.applied_claims, Side::Top, wide ? 9 : 3, "title-room");
        r.all_claims = r.state.applied_claims;
        return r;
    };
    start.bands.right.total = 4;
    EXPECT_FALSE(run_padding_passes(start, 1, crossed).settled);

    // Room that comes to rest by ever smaller fractions (a name's reach past
    // the plot measured over the plot it narrows) never gives back its state
    // exactly: a pass within a hundredth of a pixel of the state it was
    // built from has found it. Room still moving by a visible amount has not.
    start.bands.right.total = 4;
    const auto resting = [](double right) { return 9 + (right - 9) / 1000; };
    PaddingSolverRun rest = run_padding_passes(start, 1, state_driven(resting, disagree));
    EXPECT_TRUE(rest.settled);
    EXPECT_EQ(rest.passes.size(), 2u);
    const auto halving = [](double right) { return 9 + (right - 9) / 2; };
    EXPECT_FALSE(run_padding_passes(start, 1, state_driven(halving, disagree)).settled);
}

TEST(LayoutPaddingSolver, AClaimThatCreepsByFractionsSettles) {
    // The room below a stacked chart's negative stacks, pass by pass, as the
    // plot it shortens moves their ends: a jump, then fractions ever smaller.
    FakeLayout creeping{[](int pass) {
        static constexpr double kRoom[] = {19.5961538, 13.0099359, 12.9001656, 12.8983361, 12.8983056, 12.8983051};
        return top_claim(kRoom[std::min(pass, 5)]);
    }};
    const PaddingSolverRun run = run_padding_passes(PlotEdgeState{}, 1, creeping.steps());
    EXPECT_EQ(run.passes.size(), 2u);
    EXPECT_TRUE(run.settled);
    // A claim that keeps moving by whole pixels does not.
    FakeLayout growing{[](int pass) { return top_claim(30 + pass); }};
    EXPECT_FALSE(run_padding_passes(PlotEdgeState{}, 1, growing.steps()).settled);
}

TEST(LayoutPaddingSolver, LevelArrowEdgesThatChangeForceAnotherPass) {
    FakeLayout fake{[](int) { return ClaimsMap{}; }};
    PaddingSolverSteps steps = fake.steps();
    steps.level_arrows = [](const PlotEdgeState& s) { return PerSide<double>{.left = s.edges_known ? 20.0 : 0.0}; };
    const PaddingSolverRun run = run_padding_passes(PlotEdgeState{}, 1, steps);
    EXPECT_EQ(run.passes.size(), 2u);
    EXPECT_TRUE(run.settled);
}

TEST(LayoutPaddingSolver, MeasuredArrowClaimsKeepTheirAppliedAmount) {
    FakeLayout moving{[](int pass) { return top_claim(30 + pass, "cagr-arrows-top-padding"); }};
    PaddingSolverSteps steps = moving.steps();
    steps.arrow_geometry = true;
    EXPECT_EQ(run_padding_passes(PlotEdgeState{}, 1, steps).passes.size(), 1u);
    steps.arrow_geometry = false;
    moving.passes = 0;
    EXPECT_EQ(run_padding_passes(PlotEdgeState{}, 1, steps).passes.size(), 6u);

    // A new arrow claim still counts as a change.
    FakeLayout appearing{[](int pass) { return pass == 0 ? ClaimsMap{} : top_claim(5, "cagr-arrows-top-padding"); }};
    PaddingSolverSteps s2 = appearing.steps();
    s2.arrow_geometry = true;
    EXPECT_EQ(run_padding_passes(PlotEdgeState{}, 1, s2).passes.size(), 2u);
}

TEST(LayoutPaddingSolver, NamesHiddenUnderTheSettledPlotKeepNoRoom) {
    // A pass keeps 18 px under the plot for names while they have lines;
    // the drawing hides them on every plot these passes leave.
    const auto names_pass = [](std::function<ClaimsMap(int)> claims) {
        auto count = std::make_shared<int>(0);
        PaddingSolverSteps s;
        s.pass = [count, claims](const PlotEdgeState& previous) {
            PlotEdgesResult r;
            r.state = previous;
            r.state.edges_known = true;
            r.state.applied_claims = claims((*count)++);
            r.state.bands.top.total = *count;  // tells the states apart
            r.state.bands.bottom.total = previous.category_name_lines == 0 ? 0 : 18;
            r.all_claims = r.state.applied_claims;
            return r;
        };
        s.test_claims = [count, claims](const PlotEdgeState&) { return claims(*count); };
        s.level_arrows = [](const PlotEdgeState&) { return PerSide<double>{}; };
        s.names_hidden_in_their_room = [](const PlotEdgeState& state) {
            return state.category_name_lines != 0 && state.bands.bottom.total > 0;
        };
        return s;
    };
    // Settled with the room kept: one more pass without the names, tested
    // again.
    const PaddingSolverRun settled = run_padding_passes(PlotEdgeState{}, 1, names_pass([](int) { return top_claim(8); }));
    EXPECT_TRUE(settled.settled);
    ASSERT_EQ(settled.passes.size(), 2u);
    EXPECT_EQ(settled.final_state.category_name_lines, 0u);
    EXPECT_EQ(settled.final_state.bands.bottom.total, 0);
    // Passes that never settle: the last one leaves the names out.
    const PaddingSolverRun unsettled =
        run_padding_passes(PlotEdgeState{}, 1, names_pass([](int pass) { return top_claim(pass % 2 == 0 ? 40 : 25); }));
    EXPECT_FALSE(unsettled.settled);
    ASSERT_EQ(unsettled.passes.size(), 6u);
    EXPECT_EQ(unsettled.passes[4].state.bands.bottom.total, 18);
    EXPECT_EQ(unsettled.final_state.bands.bottom.total, 0);
}

TEST(LayoutInitialPlotEdgeState, FixedPaddingsAndTickOverride) {
    const ChartContext plain = layout_context("stackedBar", Json::parse(R"([["S", 1, 2, 3]])"));
    const PlotEdgeState s = initial_plot_edge_state(plain);
    EXPECT_EQ(s.bands.left.total, 30);
    EXPECT_EQ(s.bands.right.total, 20);
    EXPECT_EQ(s.bands.top.total, 30);
    EXPECT_EQ(s.bands.bottom.total, 30);
    EXPECT_EQ(s.bands.top.entries.at("topChartPadding"), (BandSpan{6, 30, 10}));
    EXPECT_EQ(s.bands.right.entries.at("rightChartPadding"), (BandSpan{20, 20, 0}));
    EXPECT_FALSE(s.tick_step);
    EXPECT_FALSE(s.edges_known);

    const ChartContext custom = layout_context(
        "stackedBar", Json::parse(R"([["S", 1, 2, 3]])"),
        {{"axes", {{"left", {{"id", "primaryRange"}, {"labels", {{"customTickInterval", 2.5}}}}}}}});
    EXPECT_EQ(initial_plot_edge_state(custom).tick_step, 2.5);
    // Passes that keep their step start from the axis' own choice.
    LayoutHints kept;
    kept.choose_ticks_from_plot = false;
    EXPECT_EQ(initial_plot_edge_state(plain, kept).tick_step, layout_value_axis(plain.model).step);
    EXPECT_EQ(initial_plot_edge_state(custom, kept).tick_step, 2.5);
}

}  // namespace
}  // namespace kg::chart
