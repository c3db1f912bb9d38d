/*
 * Checks the records and texts built for the add-in's windows against literal values, from pixel
 * rounding and row positions to the focus cycle and update messages. Each test calls free
 * functions on values it builds itself, so the tests share no state and can run in any order.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/toolbar/kit_records.h"
#include "src-pptx-com-addin/ui-model/window_records/window_records.h"

namespace kg::addin {
namespace {

TEST(WindowRecords, ControlRecordsAndGroups) {
    // The halves are deliberate inputs: with the offset 200, a top of 2.5 gives 203 and a bottom
    // of -0.5 gives 200. Rounding -0.5 away from zero before adding the offset would give 199.
    ControlItem bold{"bold", "Bold", true, true, ControlBox{1.4, 2.5, 20.6, -0.5}};
    ControlItem plain{"more", "More", false, std::nullopt, std::nullopt};
    const Json group = toolbar_group_record("Text", {bold, plain}, 100, 200);
    EXPECT_EQ(group["title"], "Text");
    EXPECT_EQ(group["buttons"][0]["rect_px"], Json::parse(R"({"left":101,"top":203,"right":121,"bottom":200})"));
    EXPECT_EQ(group["buttons"][0]["pressed"], true);
    EXPECT_TRUE(group["buttons"][1]["pressed"].is_null());
    EXPECT_EQ(group["buttons"][1]["rect_px"], Json::parse(R"({"left":0,"top":0,"right":0,"bottom":0})"));
    // Converting NaN or an out-of-range double to a 32-bit integer is undefined in C++, so these
    // lines pin zero for NaN and the nearest limit otherwise.
    EXPECT_EQ(round_px(std::nan("")), 0);
    EXPECT_EQ(round_px(1e12), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(round_px(-1e12), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(colour_entry_record("Red", "#FF0000", ControlBox{0.5, 0.4, 10, 10})["rect_px"]["left"], 1);
}

TEST(WindowRecords, RowsSpinnerAndMenuKinds) {
    // Rows are 36 pixels apart and 32 high, so row 2 starts at 56 + 2 * 36 = 128.
    EXPECT_EQ(settings_row_rect(0), (std::array<std::int32_t, 4>{8, 56, 160, 88}));
    EXPECT_EQ(settings_row_rect(2), (std::array<std::int32_t, 4>{8, 128, 160, 160}));
    const auto arc = spinner_points(0, 24, 0, 10, 10, 5);
    ASSERT_EQ(arc.size(), 25u);
    EXPECT_FLOAT_EQ(arc[0][0], 15.0f);
    EXPECT_NEAR(arc[24][1], 5.0f, 1e-5);  // three quarters of a turn: straight up
    EXPECT_EQ(toolbar::kit_menu_item_kind_name(toolbar::KitMenuItemKind::Item), "Item");
    EXPECT_EQ(toolbar::kit_menu_item_kind_name(toolbar::KitMenuItemKind::Header), "Header");
    EXPECT_EQ(toolbar::kit_menu_item_kind_name(toolbar::KitMenuItemKind::Separator), "Separator");
}

TEST(SettingsFocus, TabWrapsAndKindsMatchByTheirRule) {
    const FocusTarget a{0, 1, 0}, b{0, 2, 0}, c{8, 0, 5}, d{8, 0, 6}, none{};
    // The layout reverses the tab order, so the expected control 3 for a proves that the index
    // comes from the layout.
    const std::vector<FocusTarget> order{a, b, c, d}, layout{d, c, b, a};
    struct Case {
        FocusTarget from;
        bool backwards;
        FocusTarget to;
        std::size_t control;
    } cases[] = {
        {d, false, a, 3}, {a, true, d, 0}, {none, false, a, 3}, {none, true, d, 0},
        {c, false, d, 0}, {FocusTarget{0, 9, 0}, false, a, 3},
    };
    for (const Case& k : cases) {
        const FocusStep step = cycle_settings_focus(order, k.from, k.backwards, layout);
        EXPECT_TRUE(same_focus_target(step.focus, k.to));
        EXPECT_EQ(step.control, k.control);
    }
    EXPECT_EQ(cycle_settings_focus({}, a, false, layout).focus.kind, 255);
    EXPECT_FALSE(cycle_settings_focus(order, a, false, {}).control);
}

TEST(UpdateStatusMessages, TheThreeTexts) {
    // One status runs through all three calls: the restart message must leave checking set, and
    // the last message must clear it.
    UpdateStatus s{true, "old"};
    set_restart_failed_message(s);
    EXPECT_TRUE(s.checking);
    EXPECT_EQ(s.message,
              "PowerPoint could not be restarted for you. Close and open it yourself to use the new version.");
    set_check_not_started_message(s, "no network");
    EXPECT_EQ(s.message, "The check could not start (no network).");
    set_update_message(s, "The check failed: timeout");
    EXPECT_FALSE(s.checking);
    EXPECT_EQ(s.message, "The check failed: timeout");
}

}  // namespace
}  // namespace kg::addin
