#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/overlay/paint_list/spacing_hint.h"

namespace kg::addin::overlay {
namespace {

HandleTarget gap(const char* id, const char* side) { return SpacingTarget{{10, 20}, id, side, false, {}}; }

TEST(SpacingHint, ShownUnderTheFirstGapHandleUntilThePointerTakesTheChartElsewhere) {
    const HandleTarget bound = AxisBoundTarget{};
    SpacingHintState state;
    // Frames: what the target list holds, whether a drag runs, and what the frame shows and marks.
    struct Frame {
        std::vector<HandleTarget> targets;
        bool drag;
        std::optional<std::string> shown;
        bool marks;
        const char* why;
    } frames[] = {
        {{bound}, false, std::nullopt, false, "no gap handle: nothing kept"},
        {{bound, gap("title", "inner"), gap("title", "outer")}, false, "title", false, "the first gap handle"},
        {{gap("title", "outer")}, false, "title", false, "another gap of the same element"},
        {{gap("legend", "inner")}, true, std::nullopt, false, "a running drag leaves it alone"},
        {{gap("legend", "inner")}, false, std::nullopt, true, "another element: seen"},
        {{gap("title", "inner")}, false, std::nullopt, false, "never again"},
        {{}, false, std::nullopt, false, "and no second mark"},
    };
    for (const Frame& f : frames) {
        const SpacingHintStep step = spacing_hint_step(state, f.targets, f.drag);
        EXPECT_EQ(step.shown ? std::optional(step.shown->element_id) : std::nullopt, f.shown) << f.why;
        EXPECT_EQ(step.mark_seen, f.marks) << f.why;
    }
    EXPECT_TRUE(state.once_done);

    // The gap handles going away after the hint was shown also count as seen.
    SpacingHintState gone;
    spacing_hint_step(gone, {gap("title", "inner")}, false);
    EXPECT_TRUE(spacing_hint_step(gone, {bound}, false).mark_seen);

    // A press on a gap handle: seen once.
    SpacingHintState pressed;
    EXPECT_TRUE(spacing_hint_pressed(pressed));
    EXPECT_FALSE(spacing_hint_pressed(pressed));
    EXPECT_FALSE(spacing_hint_step(pressed, {gap("title", "inner")}, false).shown);
}

}  // namespace
}  // namespace kg::addin::overlay
