/*
 * Fills in the light and dark themes and the fonts that make up a `Style`. `Style::of` picks one
 * of the two `Visuals` factories and then sets the text styles, which are the same in both themes.
 * The factories build their five widget states through `widget` and set the remaining colours
 * directly. Fields not assigned here keep the defaults from their declarations.
 */
#include "toolkit/core/style.h"

namespace kg::toolkit {
namespace {

// Sets what differs between states; the rounding of 2 and the text stroke of width 1 are shared by
// all of them. Colours are given as 0xRRGGBB.
WidgetVisuals widget(std::uint32_t bg, std::uint32_t weak, std::uint32_t stroke, double stroke_width,
                     std::uint32_t text, double expansion) {
    WidgetVisuals w;
    w.bg_fill = Color::rgb(bg);
    w.weak_bg_fill = Color::rgb(weak);
    w.bg_stroke = {stroke_width, Color::rgb(stroke)};
    w.fg_stroke = {1, Color::rgb(text)};
    w.rounding = 2;
    w.expansion = expansion;
    return w;
}

}  // namespace

// `check_stroke` is left at its invisible default, in the dark theme too, so check marks use the
// widget's own outline.
Visuals Visuals::light() {
    Visuals v;
    v.dark_mode = false;
    v.noninteractive = widget(0xF8F8F8, 0xF8F8F8, 0xDCDCDC, 1, 0x505050, 0);
    v.noninteractive.bg_stroke.width = 1;
    // The outline has width 0, so `visible()` is false and its black is not meant to show.
    v.inactive = widget(0xE6E6E6, 0xE6E6E6, 0x000000, 0, 0x3C3C3C, 0);
    v.hovered = widget(0xDCDCDC, 0xDCDCDC, 0x696969, 1, 0x000000, 1);
    v.active = widget(0xA5A5A5, 0xA5A5A5, 0x000000, 1, 0x000000, 1);
    v.open = widget(0xDCDCDC, 0xDCDCDC, 0xA0A0A0, 1, 0x000000, 0);
    v.panel_fill = Color::rgb(0xF8F8F8);
    v.window_fill = Color::rgb(0xF8F8F8);
    v.extreme_bg_color = Color::rgb(0xFFFFFF);
    v.faint_bg_color = Color::rgb(0xF5F5F5);
    v.selection_bg = Color::rgb(0x90D1FF);
    v.selection_stroke = {1, Color::rgb(0x00538F)};
    v.hyperlink = Color::rgb(0x009BFF);
    v.warn = Color::rgb(0xFF6400);
    v.error = Color::rgb(0xFF0000);
    v.window_stroke = {1, Color::rgb(0xBEBEBE)};
    v.popup_shadow = Color{0, 0, 0, 0.16f};
    return v;
}

Visuals Visuals::dark() {
    Visuals v;
    v.dark_mode = true;
    v.noninteractive = widget(0x1B1B1B, 0x1B1B1B, 0x3C3C3C, 1, 0x8C8C8C, 0);
    v.inactive = widget(0x3C3C3C, 0x3C3C3C, 0x000000, 0, 0xB4B4B4, 0);
    // As in the light theme, only the hovered and active states grow, by one point.
    v.hovered = widget(0x464646, 0x464646, 0x969696, 1, 0xF0F0F0, 1);
    v.active = widget(0x373737, 0x373737, 0xFFFFFF, 1, 0xFFFFFF, 1);
    // The one state in either theme whose two fills differ: buttons, which use the weak fill, are
    // lighter than the general one.
    v.open = widget(0x1B1B1B, 0x2D2D2D, 0x3C3C3C, 1, 0xD2D2D2, 0);
    v.panel_fill = Color::rgb(0x1B1B1B);
    v.window_fill = Color::rgb(0x1B1B1B);
    v.extreme_bg_color = Color::rgb(0x0A0A0A);
    v.faint_bg_color = Color::rgb(0x050505);
    v.selection_bg = Color::rgb(0x005C80);
    v.selection_stroke = {1, Color::rgb(0xC0DEFF)};
    v.hyperlink = Color::rgb(0x5AAAFF);
    v.warn = Color::rgb(0xFF8F00);
    v.error = Color::rgb(0xFF4F4F);
    v.window_stroke = {1, Color::rgb(0x3C3C3C)};
    v.popup_shadow = Color{0, 0, 0, 0.38f};
    return v;
}

Style Style::of(bool dark) {
    Style s;
    s.visuals = dark ? Visuals::dark() : Visuals::light();
    const std::string family = "Liberation Sans";
    // `font` returns a reference into `text_styles`, so these lines fill the array in place. A new
    // `TextStyle` needs a larger `kTextStyleCount` and a line here.
    s.font(TextStyle::Small) = {family, 9, 400, false};
    s.font(TextStyle::Body) = {family, 12.5, 400, false};
    s.font(TextStyle::Button) = {family, 12.5, 400, false};
    s.font(TextStyle::Heading) = {family, 18, 400, false};
    s.font(TextStyle::Monospace) = {"Liberation Mono", 12, 400, false};
    return s;
}

}  // namespace kg::toolkit
