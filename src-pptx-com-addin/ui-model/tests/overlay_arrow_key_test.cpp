// The arrow keys on the overlay controller: a pressed docked gap stepped by
// a keyboard drag (only along its own axis, four steps with Shift), the
// plot area letting every key go, selected shaded regions moved once each,
// a pie label's handle moved by a key, and selected direct labels.
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/arrow_key_edits.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/handle_drag_steps.h"

namespace kg::addin::overlay {
namespace {

// Builds a controller showing chart "c1" with the given selection. If the document can't be built,
// the returned controller has no model, so callers check c.model before they read it.
OverlayController controller_of(const Json& doc, ElementSelection selection) {
    OverlayController c;
    auto built = new_overlay_model("c1", doc.dump(), 30, 20);
    EXPECT_TRUE(built.ok());
    // EXPECT_TRUE records the failure but runs on, and ASSERT can't be used in a function that
    // returns a value, so this return keeps *built from being read on an error.
    if (!built.ok()) return c;
    c.model = std::make_shared<OverlayModel>(std::move(*built));
    c.placement.box = {0, 0, 800, 600};
    c.placement.view.engaged = true;
    // The selection names the same chart id as the model above.
    c.selection = ControllerSelection{"c1", std::move(selection)};
    // A fixed clock keeps the results independent of the real time.
    c.hooks.now_ms = [] { return 1000.0; };
    return c;
}

// The default stacked bar with its title shown (a top gap, set to 1.25 em),
// the title selected and its inner gap pressed.
OverlayController title_gap_pressed() {
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["title"]["visible"] = true;
    doc["title"]["spacing"]["inner"] = 1.25;
    OverlayController c = controller_of(doc, ElementSelection::element("title"));
    if (!c.model) return c;
    const auto gaps = spacing_handles_for_selection(*c.model, {"title"});
    EXPECT_EQ(gaps.size(), 2u);
    // Guards the index below: with any other count the gap stays unpressed and the test fails on
    // its own checks instead of reading past the end.
    if (gaps.size() == 2) {
        const auto& inner = std::get<SpacingTarget>(gaps[1]);
        EXPECT_TRUE(inner.across) << "a top gap";
        // The pressed gap is kept as element id and side, not as a handle, so the key handling has
        // to find it again in the current model.
        c.pressed_spacing = std::pair{inner.element_id, inner.side};
    }
    return c;
}

// How far the open drag has taken the gap from where that drag began. Needs a running drag, since
// both handle_drag and its drag are dereferenced.
double gap_moved(const OverlayController& c) {
    const HandleDrag& d = *c.handle_drag->drag;
    return drag_handle_current_value(d) - drag_handle_start_value(d);
}

TEST(ArrowKeys, APressedTopGapStepsAlongItsAxisOnly) {
    // One step down, then the same from the start with Shift, then up.
    OverlayController one = title_gap_pressed();
    ASSERT_TRUE(one.model);
    EXPECT_EQ(arrow_key_edit(one, kKeyDown, false), ArrowKeyEdit::docked_spacing);
    ASSERT_TRUE(one.handle_drag);
    EXPECT_TRUE(one.handle_drag->keyboard);
    // The size of one step is measured rather than written down, so the Shift check further on
    // tests only the ratio of four.
    const double step = gap_moved(one);
    EXPECT_GT(step, 0) << "down widens a top gap";
    ASSERT_FALSE(one.timer_requests.empty());
    // No button release ends a keyboard drag, so the controller asks for a timer. Only the request
    // is read here; no timer runs in the test.
    EXPECT_EQ(one.timer_requests.back().id, kKeyboardDragTimerId);
    EXPECT_EQ(one.timer_requests.back().set, 1u);
    EXPECT_EQ(one.timer_requests.back().interval_ms, kKeyboardDragEndMs);
    // The open drag takes the next key: back to the start.
    EXPECT_EQ(arrow_key_edit(one, kKeyUp, false), ArrowKeyEdit::docked_spacing);
    // gap_moved counts from the drag's own start: had Up opened a second drag, this would read
    // minus one step instead of 0.
    EXPECT_NEAR(gap_moved(one), 0, 1e-9);

    // A new controller, so the Shift step counts from the untouched gap and not from a drag
    // already open.
    OverlayController four = title_gap_pressed();
    EXPECT_EQ(arrow_key_edit(four, kKeyDown, true), ArrowKeyEdit::docked_spacing);
    EXPECT_NEAR(gap_moved(four), 4 * step, 1e-9);

    // A key across the gap is taken and starts nothing.
    for (std::uint32_t key : {kKeyLeft, kKeyRight}) {
        OverlayController across = title_gap_pressed();
        EXPECT_EQ(arrow_key_edit(across, key, false), ArrowKeyEdit::consumed) << key;
        EXPECT_FALSE(across.handle_drag) << key;
    }

    // The drag's end leaves the writes for the add-in.
    OverlayController ended = title_gap_pressed();
    (void)arrow_key_edit(ended, kKeyDown, false);
    // Ends the drag directly, in place of the timer.
    end_handle_drag(ended);
    ASSERT_TRUE(ended.pending_writes);
    EXPECT_EQ(ended.pending_writes->kind, "docked_spacing");
}

TEST(ArrowKeys, APressedGapTheChartNoLongerHasIsForgottenAndAPointerDragKeepsTheKey) {
    OverlayController gone = title_gap_pressed();
    gone.pressed_spacing = std::pair{std::string("footnote"), std::string("bottom")};
    EXPECT_EQ(arrow_key_edit(gone, kKeyDown, false), ArrowKeyEdit::not_consumed);
    EXPECT_FALSE(gone.pressed_spacing);

    OverlayController off = title_gap_pressed();
    // The gap still exists in this chart; being disabled is enough to drop it.
    off.enabled = false;
    EXPECT_EQ(arrow_key_edit(off, kKeyDown, false), ArrowKeyEdit::not_consumed);
    EXPECT_FALSE(off.pressed_spacing);

    OverlayController dragging = title_gap_pressed();
    // A default state has keyboard false and so stands for a pointer drag. The key is swallowed
    // without turning it into a keyboard drag.
    dragging.handle_drag = HandleDragState{};
    EXPECT_EQ(arrow_key_edit(dragging, kKeyDown, false), ArrowKeyEdit::consumed);
    EXPECT_FALSE(dragging.handle_drag->keyboard);
}

TEST(ArrowKeys, WithThePlotAreaSelectedEveryKeyGoesOn) {
    OverlayController c = title_gap_pressed();
    ASSERT_TRUE(c.model);
    // Only the selection changes. The title gap stays pressed, so this also shows that a selected
    // plot area wins over a pressed gap.
    c.selection = ControllerSelection{"c1", ElementSelection::element("plotArea")};
    for (std::uint32_t key : {kKeyLeft, kKeyUp, kKeyRight, kKeyDown})
        EXPECT_EQ(arrow_key_edit(c, key, false), ArrowKeyEdit::not_consumed) << key;
    EXPECT_FALSE(c.handle_drag);
}

TEST(ArrowKeys, ARegionSelectedByItsBodyAndBorderMovesOnce) {
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["annotations"]["shadedRegions"] = Json{{"r1", {{"y", {{"from", 10}, {"to", 20}}}}}};
    // Both selected elements belong to the one region r1, so a move made per element would shift
    // it twice.
    OverlayController c = controller_of(
        doc, ElementSelection::list({ElementSelection::element("shaded-region-r1-body"),
                                     ElementSelection::element("shaded-region-r1-border")}));
    ASSERT_TRUE(c.model);
    ASSERT_TRUE(c.model->anchor_choices);
    EXPECT_EQ(arrow_key_edit(c, kKeyUp, false), ArrowKeyEdit::shaded_regions);
    ASSERT_TRUE(c.pending_command);
    // The key only leaves a pending command and the model's document is unchanged, so the command
    // is applied to a copy to see its effect.
    Json after = c.model->document;
    apply_edit_command(after, *c.pending_command);
    const Json& r = after["annotations"]["shadedRegions"]["r1"]["y"];
    const double moved = r["from"].get<double>() - 10;
    EXPECT_GT(moved, 0);
    // Both ends must shift alike, which keeps the height of 10: with from at 11, to has to be 21.
    EXPECT_DOUBLE_EQ(r["to"].get<double>() - 20, moved) << "the region moves by one step, not two";
}

TEST(ArrowKeys, APieLabelHandleMovesByOneOrTenPixels) {
    Json doc = *chart::default_document_for_type("pie");
    OverlayController probe = controller_of(doc, ElementSelection::element("seriesLabel-0"));
    ASSERT_TRUE(probe.model);
    bool has_label = false;
    for (const HandleTarget& t : collect_handle_targets(probe)) has_label |= std::holds_alternative<PieLabelTarget>(t);
    ASSERT_TRUE(has_label);
    // The label's offset after one key (as a share of the pie's area width).
    const auto offset_after = [&](std::uint32_t key, bool large) {
        // Each key gets its own controller, so every offset is measured from the same starting
        // place.
        OverlayController c = controller_of(doc, ElementSelection::element("seriesLabel-0"));
        EXPECT_EQ(arrow_key_edit(c, key, large), ArrowKeyEdit::handle_target) << key;
        EXPECT_FALSE(c.handle_drag) << "begun and ended at once";
        EXPECT_TRUE(c.last_drag && c.last_drag->kind == "pie_label_placement");
        EXPECT_TRUE(c.pending_writes);
        if (!c.pending_writes) return std::pair{0.0, 0.0};
        const Json& v = c.pending_writes->writes.at(0).value;
        return std::pair{v["dxRatio"].get<double>(), v["dyRatio"].get<double>()};
    };
    const auto right = offset_after(kKeyRight, false), right10 = offset_after(kKeyRight, true);
    const auto left = offset_after(kKeyLeft, false), down = offset_after(kKeyDown, false);
    EXPECT_GT(right.first - left.first, 0);
    // Right and left lie 2 pixels apart, Right and Shift+Right 9.
    EXPECT_NEAR((right10.first - right.first) / (right.first - left.first), 4.5, 1e-6);
    EXPECT_DOUBLE_EQ(right.second, right10.second);
    // The label's unmoved x need not be 0, so it is taken as the midpoint between one pixel left
    // and one pixel right.
    EXPECT_DOUBLE_EQ(left.first + (right.first - left.first) / 2, down.first) << "down moves no x";
    EXPECT_GT(down.second, right.second);
    // Without a pie label the key goes on.
    OverlayController none = controller_of(doc, ElementSelection::element("legend"));
    EXPECT_EQ(arrow_key_edit(none, kKeyRight, false), ArrowKeyEdit::not_consumed);
}

TEST(ArrowKeys, SelectedDirectLabelsMoveByOneOrTenUnits) {
    Json doc = *chart::default_document_for_type("line");
    doc["directLabels"]["visible"] = true;
    OverlayController c = controller_of(doc, ElementSelection::element("directLabel-0"));
    ASSERT_TRUE(c.model);
    struct Case {
        std::uint32_t key;
        bool large;
        double dx, dy;
    } cases[] = {{kKeyRight, true, 10, 0}, {kKeyUp, false, 0, -1}};
    for (const Case& k : cases) {
        // Without the reset, a key that did nothing would pass on the command of the case before.
        c.pending_command.reset();
        EXPECT_EQ(arrow_key_edit(c, k.key, k.large), ArrowKeyEdit::series) << k.key;
        ASSERT_TRUE(c.pending_command) << k.key;
        // The writes sit in the command's first child, not on the command itself.
        const DocumentWrite& w = c.pending_command->children.at(0).writes.at(0);
        EXPECT_EQ(w.path, "directLabels.overrides.0.manualPlacement");
        EXPECT_NEAR(w.value["dx"].get<double>(), k.dx, 0.051) << k.key;
        // Up gives -1, as y grows downward. dx is 0 here although the case before moved by 10,
        // because that command was never applied to the document.
        EXPECT_NEAR(w.value["dy"].get<double>(), k.dy, 0.051) << k.key;
    }
    c.handle_drag = HandleDragState{};
    c.pending_command.reset();
    // Unlike a pressed gap, which swallows the key during a pointer drag, selected labels let it
    // go on.
    EXPECT_EQ(arrow_key_edit(c, kKeyRight, false), ArrowKeyEdit::not_consumed) << "not while a drag runs";
}

}  // namespace
}  // namespace kg::addin::overlay
