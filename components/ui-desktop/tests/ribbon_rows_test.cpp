/*
 * Draws single pane rows in a headless window and checks them by the widgets and shapes each frame
 * reports. A test draws a frame, finds a widget by its label, then feeds pointer events at that
 * widget's rectangle into a later frame of the same window. The colour row reports its result
 * through an optional the caller owns, while the watch list acts on the engine, which is asked
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/execute.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/widgets/color_palette.h"
#include "components/ui-desktop/ribbon/common/pane_rows.h"
#include "components/ui-desktop/theme/ui_fonts.h"
#include "platform/clock/clock.h"
#include "toolkit/core/containers.h"
#include "toolkit/core/headless.h"

namespace kg::sheet::ui {
namespace {

// One window kept across frames, so state the toolkit holds from one frame is there in the next.
// The clock must stay declared before the window, which takes it in its constructor: members are
// built in the order of declaration.
struct RowWindow {
    platform::TestClock clock;
    toolkit::HeadlessWindow window;
    RowWindow()
        : window(toolkit::FontSet::create(build_font_set(UiLanguage::En, FontSource{})).value(), clock,
                 {400, 200, 1, toolkit::Color::rgb(0xFFFFFF)}) {}
    toolkit::HeadlessFrame frame(std::vector<toolkit::Event> events, const std::function<void(toolkit::Ui&)>& body) {
        // Time moves only here, by about one frame at 60 Hz, so runs are repeatable.
        clock.advance_ms(16);
        auto f = window.run_frame(std::move(events),
                                  [&](toolkit::Context& ctx) { toolkit::CentralPanel().show(ctx, body); });
        EXPECT_TRUE(f.ok());
        return std::move(*f);
    }
};

// The outlines drawn in the highlight colour #E87D2B.
std::vector<toolkit::Rect> highlights(const toolkit::HeadlessFrame& f) {
    std::vector<toolkit::Rect> out;
    // Shapes without a stroke are skipped, so a swatch merely filled with this colour is not
    // counted.
    for (const toolkit::Shape& s : f.output.shapes.shapes)
        if (const auto* r = std::get_if<toolkit::RectShape>(&s);
            r && r->stroke && r->stroke->color == toolkit::Color::rgb(0xE87D2B))
            out.push_back(r->rect);
    return out;
}

TEST(StandardColourRow, TheCursorOutlinesItsSwatchAndAClickReturnsTheColour) {
    RowWindow w;
    std::optional<std::string> out;
    // Row 6 is the standard colours' row and column 2, counted from 0, its third swatch.
    std::optional<PaletteCursor> cursor = PaletteCursor{6, 2};
    const auto first = w.frame({}, [&](toolkit::Ui& ui) { standard_colour_row(ui, cursor, out); });
    const toolkit::WidgetRecord* third = toolkit::widget_labelled(first, "#FFC000");
    ASSERT_NE(third, nullptr);
    // Outlined one point outside the 16 x 14 swatch, with no pointer near.
    ASSERT_EQ(highlights(first).size(), 1u);
    // 16 points of swatch plus one on either side make 18, and the left edge moves out by one.
    EXPECT_EQ(highlights(first)[0].width, 18);
    EXPECT_EQ(highlights(first)[0].x, third->rect.x - 1);
    cursor->row = 5;  // a theme row: nothing on this row is outlined
    EXPECT_TRUE(highlights(w.frame({}, [&](toolkit::Ui& ui) { standard_colour_row(ui, cursor, out); })).empty());
    // Half of 16 x 14, the middle of the swatch. The rectangle from the first frame still holds
    // because the same row is drawn in the same place.
    const toolkit::Point at{third->rect.x + 8, third->rect.y + 7};
    w.frame({toolkit::PointerMoved{at}, toolkit::PointerButtonEvent{at, toolkit::PointerButton::Primary, true, {}},
             toolkit::PointerButtonEvent{at, toolkit::PointerButton::Primary, false, {}}},
            [&](toolkit::Ui& ui) { standard_colour_row(ui, cursor, out); });
    EXPECT_EQ(out, std::optional<std::string>("#FFC000"));
    // Text that is not a colour gives no value rather than some fallback colour.
    EXPECT_EQ(colour_of_hex("nonsense"), std::nullopt);
}

TEST(WatchWindowList, ShowsStringsOnlyAndRemovesThroughTheEngine) {
    RowWindow w;
    Engine engine(all_commands());
    engine.new_untitled_workbook();
    // Collects label widgets only, in the order they were reported; empty labels are dropped, so a
    // blank cell leaves no entry.
    const auto labels = [](const toolkit::HeadlessFrame& f) {
        std::vector<std::string> out;
        for (const toolkit::WidgetRecord& r : f.output.widgets)
            if (r.info && r.info->type == toolkit::WidgetType::Label && !r.info->label.empty()) out.push_back(r.info->label);
        return out;
    };
    // Neither null nor an object without watches is an error: just the headings show.
    for (const Json& none : {Json(nullptr), Json::object()})
        EXPECT_EQ(labels(w.frame({}, [&](toolkit::Ui& ui) { watch_window_list(ui, none, engine); })),
                  (std::vector<std::string>{"Cell", "Value", "Formula"}));
    // The value is the number 5, not a string, so its cell stays blank and 5 is missing from the
    // labels expected below, while the formula is shown.
    const Json watches = Json::array({Json{{"cell", "Sheet1!A1"}, {"value", 5}, {"formula", "=2+3"}}});
    toolkit::HeadlessFrame shown = w.frame({}, [&](toolkit::Ui& ui) { watch_window_list(ui, watches, engine); });
    shown = w.frame({}, [&](toolkit::Ui& ui) { watch_window_list(ui, watches, engine); });  // the grid settles
    EXPECT_EQ(labels(shown), (std::vector<std::string>{"Cell", "Value", "Formula", "Sheet1!A1", "=2+3"}));
    const toolkit::WidgetRecord* cross = toolkit::widget_labelled(shown, "\xE2\x9C\x95");
    ASSERT_NE(cross, nullptr);
    const toolkit::Point at{cross->rect.x + cross->rect.width / 2, cross->rect.y + cross->rect.height / 2};
    // The list drawn is a hand-made value the engine knows nothing of. The same watch has to be
    // added to the engine, or its absence after the click would prove nothing.
    ASSERT_TRUE(execute_command(engine, "formulas.watchWindow", Json{{"add", "Sheet1!A1"}}).ok());
    // Move, press and release arrive in one frame at the middle of the cross. The row's cell name
    // is what ties the click to the engine's watch.
    w.frame({toolkit::PointerMoved{at}, toolkit::PointerButtonEvent{at, toolkit::PointerButton::Primary, true, {}},
             toolkit::PointerButtonEvent{at, toolkit::PointerButton::Primary, false, {}}},
            [&](toolkit::Ui& ui) { watch_window_list(ui, watches, engine); });
    // The watch is gone when the pane next asks the engine.
    const auto after = execute_command(engine, "formulas.watchWindow", Json::object());
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(after->dump().find("Sheet1!A1"), std::string::npos) << after->dump();
}

}  // namespace
}  // namespace kg::sheet::ui
