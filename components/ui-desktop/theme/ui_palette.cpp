/*
 * Holds the window's colours as two complete records, one dark and one light, and feeds them to
 * the toolkit. apply_ui_visuals copies both records into the toolkit's visuals, sets fonts and
 * spacing for both themes, then picks the theme to show. Widgets that paint for themselves call
 * ui_palette, which looks at the dark flag of the context's current visuals, so hand-painted parts
 * follow the theme the toolkit is showing. The only state kept here is ui_palette's pair of cached
 * records.
 */
#include "components/ui-desktop/theme/ui_palette.h"

#include "toolkit/core/style.h"

namespace kg::sheet::ui {

namespace {

Color rgb(std::uint32_t v) { return Color::rgb(v); }
// `alpha` counts from 0 to 255 and is scaled down to the toolkit's 0 to 1: 44 gives about 0.17,
// 255 gives 1.
Color rgba(std::uint32_t v, int alpha) { return Color::rgb(v, static_cast<float>(alpha) / 255.0f); }

}  // namespace

// Fills the record field by field. A field added to UiPalette needs a line here and another in
// light_ui_palette: nothing ties the two lists together, and a forgotten field keeps whatever a
// new Color starts with.
UiPalette dark_ui_palette() {
    UiPalette p;
    p.panel_fill = rgb(0x292929);
    p.icon_paper = rgb(0x333333);
    p.divider = rgb(0x404040);
    p.text = rgb(0xEEEEEE);
    p.text_secondary = rgb(0xB0B0B0);
    p.text_faint = rgb(0x707070);
    p.accent = rgb(0x8AB4F8);
    p.accent_text = rgb(0x669DF6);
    p.accent_soft = rgb(0x1F3555);
    p.hover_fill = rgb(0x424242);
    p.pressed_fill = rgb(0x4D4D4D);
    p.selected_border = rgb(0x484848);
    p.paper = rgb(0xFFFFFF);
    p.border_muted = rgb(0x3A3A3A);
    // The same value in both variants, like paper and sheet_accent: the sheet stays white, so the
    // lines drawn on it need no dark version.
    p.sheet_gridline = rgb(0xE1E1E1);
    p.header_fill = rgb(0x303030);
    p.header_text = rgb(0xCCCCCC);
    p.header_border = rgb(0x454545);
    p.header_selected_fill = rgb(0x454545);
    p.header_selected_text = rgb(0x8AB4F8);
    p.header_full_selected_fill = rgb(0x2A456E);
    p.scroll_track = rgb(0x292929);
    p.scroll_thumb = rgb(0x707070);
    p.scroll_thumb_hot = rgb(0xB0B0B0);
    // The same blue as in the light variant with more alpha, 44 against 28 (about 17% against
    // 11%). It has to stay translucent, or the fill would hide the cells under it.
    p.selection_tint = rgba(0x1A73E8, 44);
    p.sheet_accent = rgb(0x1A73E8);
    p.field_fill = rgb(0x1F1F1F);
    p.preview_border = rgb(0x505050);
    p.sheet_tabs_fill = rgb(0x292929);
    p.raised_fill = rgb(0x3A3A3A);
    p.status_bar_fill = rgb(0x292929);
    p.black = rgb(0x000000);
    p.window_fill = rgb(0x303030);
    p.popup_shadow = rgba(0x000000, 90);
    p.error = rgb(0xF1705F);
    p.warning_fill = rgb(0x4A3F1E);
    p.warning_accent = rgb(0x7A6730);
    p.info_fill = rgb(0x243344);
    p.info_accent = rgb(0x3B5572);
    p.dark = true;
    return p;
}

UiPalette light_ui_palette() {
    UiPalette p;
    p.panel_fill = rgb(0xF3F3F3);
    p.icon_paper = rgb(0xFFFFFF);
    p.divider = rgb(0xE3E3E3);
    p.text = rgb(0x242424);
    p.text_secondary = rgb(0x616161);
    p.text_faint = rgb(0xB0B0B0);
    p.accent = rgb(0x1A73E8);
    p.accent_text = rgb(0x155CBA);
    p.accent_soft = rgb(0xE8F0FE);
    p.hover_fill = rgb(0xEBEBEB);
    p.pressed_fill = rgb(0xDDDDDD);
    p.selected_border = rgb(0xE0E0E0);
    p.paper = rgb(0xFFFFFF);
    p.border_muted = rgb(0xDEDEDE);
    p.sheet_gridline = rgb(0xE1E1E1);
    p.header_fill = rgb(0xF8F8F8);
    p.header_text = rgb(0x424242);
    p.header_border = rgb(0xD6D6D6);
    p.header_selected_fill = rgb(0xE8F0FE);
    p.header_selected_text = rgb(0x1A73E8);
    p.header_full_selected_fill = rgb(0xC6DAFC);
    p.scroll_track = rgb(0xF3F3F3);
    p.scroll_thumb = rgb(0xB0B0B0);
    p.scroll_thumb_hot = rgb(0x616161);
    p.selection_tint = rgba(0x1A73E8, 28);
    p.sheet_accent = rgb(0x1A73E8);
    p.field_fill = rgb(0xFFFFFF);
    p.preview_border = rgb(0xD1D1D1);
    p.sheet_tabs_fill = rgb(0xF3F3F3);
    p.raised_fill = rgb(0xFFFFFF);
    p.status_bar_fill = rgb(0xF3F3F3);
    p.black = rgb(0x000000);
    p.window_fill = rgb(0xFFFFFF);
    p.popup_shadow = rgba(0x000000, 40);
    p.error = rgb(0xC42B1C);
    p.warning_fill = rgb(0xFFF4CE);
    p.warning_accent = rgb(0xF0C36E);
    p.info_fill = rgb(0xEAF2FB);
    p.info_accent = rgb(0xB9D2EC);
    p.dark = false;
    return p;
}

UiPalette ui_palette(const toolkit::Context& ctx) {
    // Built once: widgets ask for the palette many times a frame.
    static const UiPalette dark = dark_ui_palette();
    static const UiPalette light = light_ui_palette();
    // The choice is made anew on each call, so a theme switch shows up at the next call; the
    // caller gets its own copy of the record.
    return ctx.visuals().dark_mode ? dark : light;
}

void apply_ui_visuals(toolkit::Context& ctx, bool dark) {
    using toolkit::StrokeStyle;
    using toolkit::Theme;
    // Both themes are set up whatever `dark` says, so a later switch finds its colours, fonts and
    // spacing in place.
    for (const Theme theme : {Theme::Light, Theme::Dark}) {
        const UiPalette p = theme == Theme::Dark ? dark_ui_palette() : light_ui_palette();
        // Starts from the toolkit's preset because only some fields are replaced below; the rest,
        // the dark_mode flag that ui_palette reads among them, keep the preset's values.
        toolkit::Visuals v = theme == Theme::Dark ? toolkit::Visuals::dark() : toolkit::Visuals::light();
        v.panel_fill = p.panel_fill;
        v.window_fill = p.window_fill;
        v.extreme_bg_color = p.field_fill;
        v.selection_bg = p.accent_soft;
        v.selection_stroke = StrokeStyle{1, p.accent};
        v.hyperlink = p.accent;
        v.noninteractive.fg_stroke = StrokeStyle{1, p.text};
        v.inactive.fg_stroke = StrokeStyle{1, p.text};
        v.inactive.bg_stroke = StrokeStyle{1, p.preview_border};
        // The controls' outline is faint behind a dialog (#D1D1D1 on white,
        // 1.5:1; #505050 on #303030, 1.6:1): an unchecked box or radio ring
        // takes the secondary text colour instead (about 6:1 in both).
        v.check_stroke = StrokeStyle{1, p.text_secondary};
        // Zero alpha: a control at rest shows the surface behind it and gets a fill only when
        // hovered or pressed.
        v.inactive.weak_bg_fill = Color{0, 0, 0, 0};
        v.hovered.weak_bg_fill = p.hover_fill;
        v.active.weak_bg_fill = p.pressed_fill;
        v.window_rounding = 10;
        v.menu_rounding = 8;
        v.popup_shadow = p.popup_shadow;
        ctx.set_visuals_of(theme, v);

        // A reference into the context, so these assignments change the theme's style in place.
        // The family names must match those the font set registers.
        toolkit::Style& style = ctx.style_of(theme);
        style.font(toolkit::TextStyle::Small) = toolkit::FontRequest{"ui", 11};
        style.font(toolkit::TextStyle::Body) = toolkit::FontRequest{"ui", 13};
        style.font(toolkit::TextStyle::Button) = toolkit::FontRequest{"ui", 13};
        style.font(toolkit::TextStyle::Heading) = toolkit::FontRequest{"ui-bold", 18};
        style.font(toolkit::TextStyle::Monospace) = toolkit::FontRequest{"mono", 12};
        style.spacing.item_spacing = {6, 4};
        style.spacing.button_padding = {6, 3};
        style.spacing.interact_size_y = 22;
    }
    ctx.set_theme(dark ? toolkit::ThemePreference::Dark : toolkit::ThemePreference::Light);
}

}  // namespace kg::sheet::ui
