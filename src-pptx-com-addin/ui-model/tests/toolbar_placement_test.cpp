// The module toolbar's layout style, place, window margin and view key.
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_placement.h"

#include <gtest/gtest.h>

#include "src-pptx-com-addin/host/env.h"

namespace kg::addin::toolbar {
namespace {

bool is_card(const std::optional<std::string>& text) { return toolbar_layout_text_is_card(text, kAddinSettingsLimits); }

TEST(ToolbarLayout, OnlyTheExactTextListSelectsTheList) {
    EXPECT_FALSE(is_card(R"({"toolbar_layout": "list"})"));
    EXPECT_FALSE(is_card(R"({"language": "de", "toolbar_layout": "list"})"));
    for (const char* text : {R"({"toolbar_layout": "List"})", R"({"toolbar_layout": " list"})",
                             R"({"toolbar_layout": "list "})", R"({"toolbar_layout": 1})", R"({"toolbar_layout": true})",
                             R"({"toolbar_layout": null})", R"({})", "", "not json", R"(["list"])", R"("list")"})
        EXPECT_TRUE(is_card(std::string(text))) << text;
    EXPECT_TRUE(is_card(std::nullopt));
}

// The toolbar reads the settings file as every other reader of it does: a
// file nested past their depth is no settings file to any of them, so its
// "list" is not taken either.
TEST(ToolbarLayout, ASettingsTextPastItsBoundsGivesTheCard) {
    auto nested = [](int levels) {
        return R"({"toolbar_layout": "list", "x": )" + std::string(levels, '[') + std::string(levels, ']') + "}";
    };
    EXPECT_FALSE(is_card(nested(kAddinSettingsDepth - 1)));  // the object and its arrays, at the depth
    EXPECT_TRUE(is_card(nested(kAddinSettingsDepth)));
    EXPECT_FALSE(parse_json(nested(kAddinSettingsDepth), kAddinSettingsLimits).ok());
}

// A work area of 0..1000 x 0..800 at scale 1 unless a case says otherwise.
ToolbarPlacement at(Rect element, Rect frame = {100, 100, 400, 300}, double scale = 1) {
    return ToolbarPlacement{element, frame, BoxI{0, 0, 1000, 800}, scale};
}

TEST(ToolbarPlacement, CardCentredAboveElseTwelveBelowTheElementsTop) {
    // Room above: the bottom edge 12 px above the element, centred on it.
    EXPECT_EQ(place_module_toolbar(at({200, 300, 100, 40}), "bar", 60, 30, true), (BoxI{220, 258, 280, 288}));
    // Near the top: the toolbar's top 12 x scale below the element's top edge.
    EXPECT_EQ(place_module_toolbar(at({200, 20, 100, 40}, {}, 1.5), "bar", 60, 30, true), (BoxI{220, 38, 280, 68}));
}

TEST(ToolbarPlacement, ListGeneralTriesAboveBelowRightLeft) {
    struct Case {
        const char* what;
        Rect element;
        BoxI want;
    };
    // Toolbar 200 x 100 in a 1000 x 800 area, gap 10.
    const Case cases[] = {
        {"above", {300, 300, 100, 50}, {300, 190, 500, 290}},
        {"below", {300, 50, 100, 50}, {300, 110, 500, 210}},
        {"right", {300, 50, 100, 700}, {410, 50, 610, 150}},
        {"left", {700, 50, 250, 700}, {490, 50, 690, 150}},
        {"above, clamped", {0, 50, 900, 700}, {0, 0, 200, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(place_module_toolbar(at(c.element), "general", 200, 100, false), c.want) << c.what;
}

TEST(ToolbarPlacement, ListElementBesideTheChartFrame) {
    // Right of the frame at its top; left of it when the right does not fit.
    EXPECT_EQ(place_module_toolbar(at({150, 150, 20, 20}), "bar", 200, 100, false), (BoxI{510, 100, 710, 200}));
    EXPECT_EQ(place_module_toolbar(at({650, 150, 20, 20}, {600, 100, 300, 300}), "bar", 200, 100, false),
              (BoxI{390, 100, 590, 200}));
}

TEST(ToolbarPlacement, LargerThanTheWorkAreaStartsAtItsEdges) {
    EXPECT_EQ(place_module_toolbar(at({500, 400, 10, 10}), "bar", 1200, 900, true), (BoxI{0, 0, 1200, 900}));
}

TEST(ToolbarPlacement, MarginAndExtents) {
    EXPECT_EQ(module_toolbar_margin(1), 11);
    EXPECT_EQ(module_toolbar_margin(1.5), 16);
    EXPECT_EQ(module_toolbar_margin(1.25), 14);
    EXPECT_EQ(toolbar_extent_px(12.9), 12);
    EXPECT_EQ(toolbar_extent_px(std::nan("")), 0);
    EXPECT_EQ(toolbar_extent_px(1e12), INT32_MAX);
}

TEST(ToolbarViewKey, ChartsElementOrNone) {
    EXPECT_EQ(module_view_key({}, std::nullopt, {}), std::nullopt);
    EXPECT_EQ(module_view_key({}, "bar-0-1", {"bar-0-1", "bar-0-2"}), "bar-0-1|bar-0-1,bar-0-2");
    const ViewKeyChart a{"a", "l1", std::nullopt, 0}, b{"b", std::nullopt, std::nullopt, 0};
    const auto both = module_view_key({a, b}, "bar-0-1", {});
    ASSERT_TRUE(both);
    EXPECT_TRUE(both->starts_with("charts|"));
    // Any field of an entry changes the key.
    ViewKeyChart linked = b;
    linked.scale_link_id = "l1";
    EXPECT_NE(module_view_key({a, linked}, std::nullopt, {}), both);
    ViewKeyChart turned = b;
    turned.orientation = 1;
    EXPECT_NE(module_view_key({a, turned}, std::nullopt, {}), both);
}

}  // namespace
}  // namespace kg::addin::toolbar
