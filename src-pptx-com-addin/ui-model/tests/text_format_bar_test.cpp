#include <variant>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/text_edit/format_bar.h"

namespace kg::addin {
namespace {

namespace ov = overlay;

std::vector<FormatBarButton> format_bar_test_buttons() {
    return {{kFormatBarBold, 0, 0, 0, 10, 10},      {kFormatBarSwatch, 0xFF0000, 10, 0, 20, 10},
            {kFormatBarSwatch, 0x00FF00, 20, 0, 30, 10}, {kFormatBarAlign, 3, 30, 0, 40, 10},
            {kFormatBarLarger, 0, 40, 0, 50, 10},    {9, 0, 50, 0, 60, 10}};
}

int format_bar_highlights(const std::vector<ov::PaintItem>& items) {
    int n = 0;
    for (const ov::PaintItem& item : items)
        if (const auto* r = std::get_if<ov::RoundRectItem>(&item); r && !r->stroke && r->radius == 3.0f) ++n;
    return n;
}

TEST(TextFormatBar, PanelHighlightsAndGlyphs) {
    const ov::PaintRect panel{0, 0, 60, 10};
    FormatBarState state;
    state.bold = true;
    state.colour_known = true;
    state.colour = 0x00FF00;
    const auto items = format_bar_paint_items(panel, format_bar_test_buttons(), state, 1);
    // Two highlights: under the bold glyph and under the second swatch.
    EXPECT_EQ(format_bar_highlights(items), 2);
    const auto& first = std::get<ov::RoundRectItem>(items.at(0));
    EXPECT_EQ(first.rect, panel);
    EXPECT_EQ(first.radius, 4.0f);
    EXPECT_EQ(first.fill_colour.a, 0.98f);
    EXPECT_FLOAT_EQ(first.stroke_colour.r, 0.78431374f);
    const auto& bold_highlight = std::get<ov::RoundRectItem>(items.at(1));
    EXPECT_EQ(bold_highlight.rect, (ov::PaintRect{0, 0, 10, 10}));
    EXPECT_FLOAT_EQ(bold_highlight.fill_colour.g, 0.9098039f);
    const auto& bold = std::get<ov::TextItem>(items.at(2));
    EXPECT_EQ(bold.text, "B");
    EXPECT_EQ(bold.weight, 700u);
    EXPECT_EQ(bold.y, 5.0f - 8.0f);
    EXPECT_EQ(bold.box_height, 16.0f);
    EXPECT_EQ(bold.font_size, 13.0f);
    EXPECT_TRUE(bold.centre_x);
    // The swatch square: half-side 0.3 of the button's width about its centre.
    const auto& swatch = std::get<ov::RoundRectItem>(items.at(3));
    EXPECT_EQ(swatch.rect, (ov::PaintRect{12, 2, 18, 8}));
    EXPECT_EQ(swatch.fill_colour, ov::paint_colour(0xFF0000));
    // Right alignment: three bars ending at cx + 5, 10, 6 and 10 wide.
    for (int i = 0; i < 3; ++i) {
        const auto& bar = std::get<ov::RoundRectItem>(items.at(6 + i));
        EXPECT_EQ(bar.rect.right, 40.0f) << i;
        EXPECT_EQ(bar.rect.right - bar.rect.left, i == 1 ? 6.0f : 10.0f) << i;
        EXPECT_EQ(bar.rect.bottom - bar.rect.top, 1.5f) << i;
    }
    EXPECT_EQ(std::get<ov::TextItem>(items.at(9)).text, "A+");
    EXPECT_EQ(std::get<ov::TextItem>(items.at(9)).weight, 400u);
    // A kind above 5 is drawn like bold.
    EXPECT_EQ(std::get<ov::TextItem>(items.at(10)).text, "B");
    EXPECT_EQ(items.size(), 11u);

    // No known colour: no swatch is highlighted even with an equal value.
    state.colour_known = false;
    state.bold = false;
    EXPECT_EQ(format_bar_highlights(format_bar_paint_items(panel, format_bar_test_buttons(), state, 1)), 0);
    // Alignment 3 highlights the right-alignment button; smaller and larger never.
    state.alignment = 3;
    EXPECT_EQ(format_bar_highlights(format_bar_paint_items(panel, format_bar_test_buttons(), state, 1)), 1);
    // Nothing but the panel without buttons.
    EXPECT_EQ(format_bar_paint_items(panel, {}, state, 2).size(), 1u);
}

TEST(TextFormatBar, HitsAndCommands) {
    const auto buttons = format_bar_test_buttons();
    // The shared edge of two buttons hits the first of them.
    EXPECT_EQ(format_bar_hit(buttons, 10, 5), (std::pair<std::uint32_t, std::uint32_t>{kFormatBarBold, 0}));
    EXPECT_EQ(format_bar_hit(buttons, 25, 10), (std::pair<std::uint32_t, std::uint32_t>{kFormatBarSwatch, 0x00FF00}));
    EXPECT_FALSE(format_bar_hit(buttons, 25, 10.5));
    EXPECT_FALSE(format_bar_hit({}, 0, 0));
    // Commands as the text toolbar carries them.
    EXPECT_EQ(text_style_command_code(format_bar_command(kFormatBarSwatch, 0x4A90E2)), 0x1000000u | 0x4A90E2u);
    EXPECT_EQ(text_style_command_code(format_bar_command(kFormatBarAlign, 7)), 0x107u);
    EXPECT_EQ(text_style_command_code(format_bar_command(kFormatBarAlign, 300)), 0x1FFu);
    EXPECT_EQ(text_style_command_code(format_bar_command(42, 0)), 1u);
}

TEST(TextFormatBar, LayoutAboveOrBelowTheText) {
    FormatBarState state;
    const ov::PaintRect pane{0, 0, 1000, 800};
    const FormatBarLayout above = format_bar_layout({100, 200, 300, 230}, pane, 1, state);
    // Four text buttons, six swatches, three alignments in one row.
    ASSERT_EQ(above.buttons.size(), 13u);
    EXPECT_EQ(above.panel.bottom, 194.0f);
    EXPECT_EQ(above.panel.left, 100.0f);
    EXPECT_EQ(above.buttons[0].left, 104.0f);
    EXPECT_EQ(above.buttons[0].right - above.buttons[0].left, 24.0f);
    EXPECT_EQ(above.buttons[4].left, above.buttons[3].right + 6);  // the gap before the swatches
    EXPECT_EQ(above.buttons[12].kind, kFormatBarAlign);
    EXPECT_EQ(above.buttons[12].value, 3u);
    EXPECT_EQ(above.panel.right, above.buttons[12].right + 4);
    // No room above: below the text; no room to the right: moved left.
    const FormatBarLayout below = format_bar_layout({900, 10, 990, 40}, pane, 2, state);
    EXPECT_EQ(below.panel.top, 52.0f);
    EXPECT_EQ(below.panel.right, 1000.0f);
    // The look's state: colour known once read, alignment, bold, italic.
    TextLook look;
    look.colour = 0x123456;
    look.alignment = 2;
    look.italic = true;
    const FormatBarState read = format_bar_state(look);
    EXPECT_TRUE(read.colour_known && read.italic && !read.bold);
    EXPECT_EQ(read.colour, 0x123456u);
    EXPECT_EQ(read.alignment, 2u);
}

}  // namespace
}  // namespace kg::addin
