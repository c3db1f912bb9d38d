/*
 * Checks the ribbon's searchable list boxes and the pop-ups' OK button with no screen. The list
 * tests call plain functions: combo_filter_keys takes the filter text and the keys, returns a pick
 * and moves the highlight in place, so a case has two results. The button test runs a headless
 * window frame by frame, feeds it events and reads whether that frame asked to close.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/ui-desktop/ribbon/common/font_pickers.h"
#include "components/ui-desktop/ribbon/common/searchable_combo.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/theme/ui_fonts.h"
#include "platform/clock/clock.h"
#include "toolkit/core/containers.h"
#include "toolkit/core/headless.h"

namespace kg::sheet::ui {
namespace {

// One label fills all three fields of its option, so a pick equals its label whichever field it
// was made from.
std::vector<ComboOption> combo_options_of(std::vector<std::string> labels) {
    std::vector<ComboOption> out;
    for (std::string& l : labels) out.push_back({l, l, l});
    return out;
}

// The picker's own families in their own order. Arial at 2, Georgia at 9 and the 14 matches of "a"
// below rest on it, so a change to the families has to be carried into those numbers.
std::vector<ComboOption> combo_font_options() {
    std::vector<std::string> names;
    for (std::string_view f : font_picker_families()) names.emplace_back(f);
    return combo_options_of(names);
}

TEST(SearchableCombo, FilteringAndPicking) {
    const auto fonts = combo_font_options();
    const auto five = combo_options_of({"8", "9", "10", "11", "12"});
    const std::vector<ComboOption> none;
    struct Case {
        const char* what;
        const std::vector<ComboOption>* options;
        const char* filter;
        // A position among the matches, not among the options: filter "1" over 8 to 12 leaves 10,
        // 11, 12, so position 0 is "10". The arrows treat a value out of range as no highlight,
        // while Enter takes the nearest match.
        std::int32_t highlighted;
        std::optional<toolkit::Key> move;
        bool enter;
        // Enter leaves the highlight as it was, even out of range, so those cases expect 7 or -3
        // back.
        std::int32_t highlighted_after;
        std::optional<ComboPick> pick;
        const char* current = "";  // the box's value
        std::size_t page = 10;     // the rows shown whole: 240 px of 22 px rows
    };
    using K = ComboPick::Kind;
    using toolkit::Key;
    // Long enough for a page to land inside or overrun. A page is 10 - 1 = 9 rows: from 2 it lands
    // on 11, from 13 it would reach 22 and stops at 19. With one row shown the step would be 0,
    // and is held at 1.
    const auto twenty = combo_options_of({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                                          "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"});
    const Case cases[] = {
        {"down from the last match stays on it", &five, "", 4, Key::ArrowDown, false, 4, std::nullopt},
        {"up from the first stays on it", &five, "", 0, Key::ArrowUp, false, 0, std::nullopt},
        {"down moves to the next match", &five, "", 1, Key::ArrowDown, false, 2, std::nullopt},
        // A page lands on the last row in full view, not the one cut at the
        // list's foot nor past it.
        {"page down moves by the rows shown less one", &twenty, "", 2, Key::PageDown, false, 11, std::nullopt},
        {"page up moves by the rows shown less one", &twenty, "", 15, Key::PageUp, false, 6, std::nullopt},
        {"page down stops at the last", &twenty, "", 13, Key::PageDown, false, 19, std::nullopt},
        {"page up stops at the first", &twenty, "", 5, Key::PageUp, false, 0, std::nullopt},
        {"a list showing one row pages by one", &twenty, "", 2, Key::PageDown, false, 3, std::nullopt, "", 1},
        {"page down from no highlight goes a page after the value", &twenty, "", -1, Key::PageDown, false, 12,
         std::nullopt, "4"},
        {"down from a highlight past the matches goes to the first", &five, "", 9, Key::ArrowDown, false, 0, std::nullopt},
        // With nothing highlighted the keys start from the box's value.
        {"up from no highlight goes before the value", &five, "", 9, Key::ArrowUp, false, 1, std::nullopt, "10"},
        {"down from no highlight goes after the value", &five, "", -1, Key::ArrowDown, false, 3, std::nullopt, "10"},
        {"up from no highlight with the value filtered out goes to the first", &five, "1", 9, Key::ArrowUp, false, 0,
         std::nullopt, "9"},
        {"letter case is ignored", &fonts, "ari", 0, std::nullopt, true, 0, ComboPick{K::Option, "Arial"}},
        {"Enter picks the highlighted match", &fonts, "a", 2, std::nullopt, true, 2, ComboPick{K::Option, "Arial"}},
        {"a highlight past the matches picks the last", &fonts, "ari", 7, std::nullopt, true, 7, ComboPick{K::Option, "Arial"}},
        {"a negative highlight picks the first", &five, "1", -3, std::nullopt, true, -3, ComboPick{K::Option, "10"}},
        {"no match hands back the trimmed text", &five, "  13.5 ", 0, std::nullopt, true, 0, ComboPick{K::Typed, "13.5"}},
        {"nothing typed and no options: nothing", &none, "", 0, std::nullopt, true, 0, std::nullopt},
        {"arrows with no match do nothing", &five, "x", 3, Key::ArrowDown, false, 3, std::nullopt},
    };
    for (const Case& c : cases) {
        std::int32_t h = c.highlighted;
        EXPECT_EQ(combo_filter_keys(c.filter, h, *c.options, c.current, c.move, c.page, c.enter), c.pick) << c.what;
        EXPECT_EQ(h, c.highlighted_after) << c.what;
    }
    // "a" keeps, in list order: Aptos, Aptos Narrow, Arial, Calibri, ...
    EXPECT_EQ(combo_matches("a", fonts).size(), 14u);
    // The 2 is Arial's place in the whole list, though it is the sole match.
    EXPECT_EQ(combo_matches("ARI", fonts), std::vector<std::size_t>{2});
}

// An unknown value opens the list on entry 0. The filter ignores letter case but this lookup does
// not, so "georgia" ends on 0 too.
TEST(SearchableCombo, TheListOpensOnTheCurrentValue) {
    const auto fonts = combo_font_options();
    EXPECT_EQ(combo_open_highlight("Georgia", fonts), 9);
    EXPECT_EQ(combo_open_highlight("Wingdings", fonts), 0);
    EXPECT_EQ(combo_open_highlight("georgia", fonts), 0) << "values are compared exactly";
}

// The pop-ups' OK button closes on its click, Enter and Escape; another
// key, or a click beside it, leaves the pop-up open.
TEST(PopupOkButton, ClosesOnItsClickEnterAndEscape) {
    platform::TestClock clock;
    toolkit::HeadlessWindow window(toolkit::FontSet::create(build_font_set(UiLanguage::En, FontSource{})).value(), clock,
                                   {300, 120, 1, toolkit::Color::rgb(0xFFFFFF)});
    toolkit::Rect button;
    // Runs one frame 16 ms after the last. The flag starts false each time, so a close asked for
    // in an earlier frame cannot carry over and one window serves all the steps.
    const auto frame = [&](std::vector<toolkit::Event> events) {
        clock.advance_ms(16);
        bool close = false;
        auto f = window.run_frame(std::move(events), [&](toolkit::Context& ctx) {
            toolkit::CentralPanel().show(ctx, [&](toolkit::Ui& body) {
                popup_ok_button(body, close);
                // The button is the panel's sole content, so the body's extent is the button's
                // own; the clicks below aim by it.
                button = body.min_rect();
            });
        });
        EXPECT_TRUE(f.ok());
        return close;
    };
    const auto key = [](toolkit::Key k) {
        return std::vector<toolkit::Event>{toolkit::KeyEvent{k, std::nullopt, true, false, {}},
                                           toolkit::KeyEvent{k, std::nullopt, false, false, {}}};
    };
    EXPECT_FALSE(frame({}));
    EXPECT_TRUE(frame(key(toolkit::Key::Enter)));
    EXPECT_TRUE(frame(key(toolkit::Key::Escape)));
    EXPECT_FALSE(frame(key(toolkit::Key::Tab)));
    // Move, press and release get a frame each. The answer is that of the release frame, where the
    // click is complete.
    const auto click = [&](toolkit::Point at) {
        frame({toolkit::PointerMoved{at}});
        frame({toolkit::PointerButtonEvent{at, toolkit::PointerButton::Primary, true, {}}});
        return frame({toolkit::PointerButtonEvent{at, toolkit::PointerButton::Primary, false, {}}});
    };
    EXPECT_TRUE(click({button.x + button.width / 2, button.y + button.height / 2}));
    EXPECT_FALSE(click({button.right() + 40, button.bottom() + 40}));
}

}  // namespace
}  // namespace kg::sheet::ui
