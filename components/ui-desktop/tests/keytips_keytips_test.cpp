#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/ui-desktop/keytips/keytip_input.h"
#include "components/ui-desktop/keytips/keytip_table.h"

namespace kg::sheet::ui {
namespace {

using toolkit::Key;
using toolkit::KeyEvent;

TEST(KeyTipTable, BadgesFollowTheTypedLetters) {
    struct Case {
        const char* typed;
        const char* id;
        std::optional<std::string> badge;
    };
    const Case cases[] = {
        {"H", "home.borders", "HB"},     // HBA … HBY share the id: their common prefix
        {"HB", "home.borders", std::nullopt},  // that prefix is no longer than the typed text
        {"H", "home.bold", "H1"},
        {"H", "dialog:find", "HFD"},     // the dialog rows "find" (HFDF, HFDR) through "dialog:"
        {"", "home.bold", std::nullopt},  // nothing typed yet: no badge
        {"N", "home.bold", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keytip_badge_for_command(c.typed, c.id), c.badge) << c.typed << " " << c.id;
}

TEST(KeyTipTable, LookupsByKeysAndTabs) {
    const auto hb = keytip_row_by_keys("HB");
    ASSERT_TRUE(hb);
    EXPECT_EQ(hb->kind, KeyTipKind::Step);
    EXPECT_TRUE(keytip_is_step("HB"));
    EXPECT_TRUE(keytip_is_step("HI"));   // no row of its own, longer ones begin with it
    EXPECT_FALSE(keytip_is_step("H1"));  // a finished command
    EXPECT_FALSE(keytip_is_prefix("HQ"));
    EXPECT_EQ(keytip_for_tab("Home"), "H");
    EXPECT_EQ(keytip_for_tab("Nowhere"), std::nullopt);
    const KeyTipRow find{"HFDF", KeyTipKind::Dialog, "find"};
    EXPECT_TRUE(keytip_target_matches(find, "dialog:find"));
    EXPECT_FALSE(keytip_target_matches(find, "find"));
    EXPECT_EQ(keytip_menu_entry("HI", "home.insertRows"), "HIR");
}

TEST(KeyTipTable, AMenuButtonTakesTheStepMostOfItsCommandsShare) {
    const std::vector<std::string> insert = {"dialog:insertCells", "home.insertRows", "home.insertColumns"};
    EXPECT_EQ(keytip_badge_for_commands("H", insert), "HI");
    const std::vector<std::string> clear = {"edit.clearAll", "edit.clearFormats", "edit.clearContents"};
    EXPECT_EQ(keytip_badge_for_commands("H", clear), "HE");
    EXPECT_EQ(keytip_badge_for_commands("HE", clear), "HEA");  // the first of the one-longer keys
    EXPECT_EQ(keytip_badge_for_commands("", clear), std::nullopt);
    const std::vector<std::string> borders = {"home.borders"};
    EXPECT_EQ(keytip_steps_for_commands("H", borders), std::vector<std::string>{"HB"});
}

// Key events as the window gives them.
KeyEvent kt_press(Key k, toolkit::Modifiers m = {}, bool repeat = false) { return {k, std::nullopt, true, repeat, m}; }
KeyEvent kt_release(Key k, toolkit::Modifiers m = {}) { return {k, std::nullopt, false, false, m}; }
toolkit::Modifiers kt_alt() { return {true, false, false, false, false}; }
toolkit::Modifiers kt_ctrl() { return {false, true, false, false, true}; }

struct KtRun {
    std::vector<KeyTipAction> actions;
    std::size_t left = 0;  // events left for the rest of the kt_frame
};
KtRun kt_frame(KeyTipInput& s, std::vector<toolkit::Event> events, bool mac = false) {
    KtRun r;
    r.actions = process_key_tip_events(s, events, true, true, mac);
    r.left = events.size();
    return r;
}

TEST(KeyTipInput, TappingAltTogglesTheModeAndShiftDisarmsIt) {
    KeyTipInput s;
    EXPECT_EQ(kt_frame(s, {kt_press(Key::AltLeft), kt_release(Key::AltLeft)}).left, 0u);
    EXPECT_EQ(s.typed, std::string());
    kt_frame(s, {kt_press(Key::AltLeft), kt_release(Key::AltLeft)});
    EXPECT_EQ(s.typed, std::nullopt);
    // Alt, Shift, Alt up: no toggle.
    kt_frame(s, {kt_press(Key::AltLeft), kt_press(Key::ShiftLeft, {false, false, true, false, false}), kt_release(Key::AltLeft)});
    EXPECT_EQ(s.typed, std::nullopt);
    // On macOS tapping Option does nothing; F10 still toggles.
    KeyTipInput mac;
    kt_frame(mac, {kt_press(Key::AltLeft), kt_release(Key::AltLeft)}, true);
    EXPECT_EQ(mac.typed, std::nullopt);
    kt_frame(mac, {kt_press(Key::F10), kt_release(Key::F10)}, true);
    EXPECT_EQ(mac.typed, std::string());
}

TEST(KeyTipInput, AltWithALetterSelectsTheTabThenLettersFinishTheSequence) {
    KeyTipInput s;
    const KtRun tab = kt_frame(s, {kt_press(Key::AltLeft), kt_press(Key::H, kt_alt()), kt_release(Key::H, kt_alt()), kt_release(Key::AltLeft)});
    EXPECT_EQ(tab.actions, (std::vector<KeyTipAction>{{0, "Home"}}));
    EXPECT_EQ(tab.left, 1u);  // only the Alt release, which toggles nothing, goes on
    EXPECT_EQ(s.typed, "H");
    const KtRun done = kt_frame(s, {kt_press(Key::A), kt_release(Key::A), kt_press(Key::R), kt_release(Key::R)});
    EXPECT_EQ(done.actions, (std::vector<KeyTipAction>{{1, "home.alignRight"}}));
    EXPECT_EQ(done.left, 0u);  // presses and releases swallowed
    EXPECT_EQ(s.typed, std::nullopt);
}

TEST(KeyTipInput, UnknownLettersAreIgnoredAndEscapeStepsBack) {
    KeyTipInput s;
    toggle_key_tip_mode(s);
    kt_frame(s, {kt_press(Key::H), kt_release(Key::H), kt_press(Key::Q), toolkit::TextEvent{"q"}, kt_release(Key::Q)});
    EXPECT_EQ(s.typed, "H");
    kt_frame(s, {kt_press(Key::Escape), kt_release(Key::Escape)});
    EXPECT_EQ(s.typed, std::string());
    kt_frame(s, {kt_press(Key::Escape), kt_release(Key::Escape)});
    EXPECT_EQ(s.typed, std::nullopt);
}

TEST(KeyTipInput, KeysNoSequenceUsesGoOnToTheWindow) {
    // Alt+Z: no sequence starts with Z.
    KeyTipInput s;
    const KtRun z = kt_frame(s, {kt_press(Key::AltLeft), kt_press(Key::Z, kt_alt()), kt_release(Key::Z, kt_alt())});
    EXPECT_EQ(s.typed, std::nullopt);
    EXPECT_EQ(z.left, 2u);
    // Ctrl+C in key-tip mode leaves the mode; the chord stays for the grid.
    KeyTipInput on;
    toggle_key_tip_mode(on);
    const KtRun copy = kt_frame(on, {kt_press(Key::C, kt_ctrl()), kt_release(Key::C, kt_ctrl())});
    EXPECT_EQ(on.typed, std::nullopt);
    EXPECT_EQ(copy.left, 2u);
    // A letter held down while the mode is on types nothing.
    KeyTipInput held;
    toggle_key_tip_mode(held);
    const KtRun repeat = kt_frame(held, {kt_press(Key::Num7, {}, true), toolkit::TextEvent{"7"}});
    EXPECT_EQ(repeat.left, 0u);
    // Off: a plain letter stays untouched.
    KeyTipInput off;
    EXPECT_EQ(kt_frame(off, {kt_press(Key::H), toolkit::TextEvent{"h"}}).left, 2u);
}

// A modifier key pressed on its own in key-tip mode ends the mode, Shift
// excepted (it only types capitals).
TEST(KeyTipInput, AModifierKeyOtherThanShiftLeavesTheMode) {
    const struct {
        Key key;
        bool stays;
    } cases[] = {{Key::ControlLeft, false}, {Key::ControlRight, false}, {Key::AltRight, false},
                 {Key::SuperLeft, false},   {Key::SuperRight, false},   {Key::ShiftLeft, true},
                 {Key::ShiftRight, true}};
    for (const auto& c : cases) {
        KeyTipInput s;
        toggle_key_tip_mode(s);
        kt_frame(s, {kt_press(Key::H), kt_release(Key::H)});
        ASSERT_EQ(s.typed, "H");
        kt_frame(s, {kt_press(c.key)});
        EXPECT_EQ(s.typed, c.stays ? std::optional<std::string>("H") : std::nullopt) << toolkit::key_name(c.key);
    }
}

TEST(KeyTips, KeyTipLookupFindsTheFirstLongerTipInOrder) {
    const std::vector<std::vector<std::string_view>> groups{{"H", "N"}, {"FF", "FS"}, {"FC"}};
    EXPECT_EQ(next_key_tip_match("F", groups), "FF");
    EXPECT_EQ(next_key_tip_match("FC", groups), std::nullopt) << "only longer tips";
    EXPECT_EQ(next_key_tip_match("", groups), "H");
    EXPECT_EQ(next_key_tip_match("X", groups), std::nullopt);
}

}  // namespace
}  // namespace kg::sheet::ui
