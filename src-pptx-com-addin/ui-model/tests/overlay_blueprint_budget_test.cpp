// The resize preview's relayout budget: slow layouts wait 90 ms, fast ones
// run at once only after max(2 × their time, 4 ms), else after 12 ms;
// forced ones always run.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/overlay/blueprint_budget.h"

namespace kg::addin::overlay {
namespace {

TEST(BlueprintBudget, WaitsByTheLastLayoutsTime) {
    const struct {
        const char* name;
        double last_ms;   // the last relayout took this long
        double since_ms;  // from its start to now
        bool pending;
        bool force;
        std::int32_t wait;
        bool pending_after;
    } cases[] = {
        {"slow: 90 ms", 30, 500, false, false, 90, true},
        {"slow and pending: the wait starts again", 25, 500, true, false, 90, true},
        {"24 ms is not slow", 24, 48, false, false, 0, false},
        {"fast, too soon: 12 ms", 3, 5.9, false, false, 12, true},
        {"fast, too soon, pending: the timer runs", 3, 5.9, true, false, -1, true},
        {"fast, twice its time passed", 3, 6, false, false, 0, false},
        {"very fast: at least 4 ms", 0, 3.9, false, false, 12, true},
        {"very fast after 4 ms", 0, 4, false, false, 0, false},
        {"forced ignores the budget", 30, 0, true, true, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BlueprintStats b;
        note_blueprint_relayout(b, 1000, 1000 + c.last_ms);
        b.pending = c.pending;
        EXPECT_EQ(blueprint_relayout_wait(b, 1000 + c.since_ms, c.force), c.wait);
        EXPECT_EQ(b.pending, c.pending_after);
    }
}

TEST(BlueprintBudget, TheFirstRelayoutRunsAtOnceAndEachIsCounted) {
    BlueprintStats b;
    EXPECT_EQ(blueprint_relayout_wait(b, 0, false), 0);
    note_blueprint_relayout(b, 0, 10);
    b.pending = true;
    note_blueprint_relayout(b, 30, 32);
    EXPECT_EQ(b.layouts, 2u);
    EXPECT_EQ(b.last_layout_ms, 2);
    EXPECT_EQ(b.max_layout_ms, 10);
    EXPECT_EQ(b.total_layout_ms, 12);
    EXPECT_EQ(b.layout_at_ms, 30);
    EXPECT_FALSE(b.pending);
}

}  // namespace
}  // namespace kg::addin::overlay
