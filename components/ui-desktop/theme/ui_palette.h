// The window's theme colours: one record in a dark and a light variant that
// every painting widget takes its theme-dependent colours from (colours that
// do not change with the theme are fixed where they are drawn). Which
// variant applies follows the toolkit's current visuals.
#pragma once

#include "toolkit/core/context.h"
#include "toolkit/geometry/geometry.h"

namespace kg::sheet::ui {

using toolkit::Color;

struct UiPalette {
    Color panel_fill;                 // panels: title bar, formula bar, ribbon and title-bar bands
    Color icon_paper;                 // the page inside ribbon icons; the ribbon body band
    Color divider;                    // 1-pixel dividers of bands, tiles and boxes
    Color text;
    Color text_secondary;
    Color text_faint;                 // faint lines, disabled text
    Color accent;                     // selection outline, links, tab marks
    Color accent_text;                // accent text and glyph icons
    Color accent_soft;                // accent-tinted fills
    Color hover_fill;
    Color pressed_fill;
    Color selected_border;            // selected controls, group separators
    Color paper;                      // the sheet: white in both variants
    Color border_muted;               // the area around pages in the page view
    Color sheet_gridline;
    Color header_fill;
    Color header_text;
    Color header_border;
    Color header_selected_fill;
    Color header_selected_text;
    Color header_full_selected_fill;
    Color scroll_track;               // the scroll bars' track, and the strip beside frozen rows
    Color scroll_thumb;
    Color scroll_thumb_hot;           // hovered or dragged
    Color selection_tint;             // translucent fill over selected ranges
    Color sheet_accent;               // selection outline on the sheet (same in both)
    Color field_fill;                 // text fields and inputs
    Color preview_border;
    Color sheet_tabs_fill;
    Color raised_fill;
    Color status_bar_fill;
    Color black;
    Color window_fill;                // dialogs and pop-ups
    Color popup_shadow;
    Color error;
    Color warning_fill;
    Color warning_accent;
    Color info_fill;
    Color info_accent;
    bool dark = false;
};

UiPalette dark_ui_palette();
UiPalette light_ui_palette();
// The variant of the context's current visuals.
UiPalette ui_palette(const toolkit::Context& ctx);

// The toolkit's own visuals of both themes from the palette (fills, strokes,
// roundings, the pop-up shadow), the text styles and spacing of both themes,
// and the theme preference: dark when `dark`.
void apply_ui_visuals(toolkit::Context& ctx, bool dark);

}  // namespace kg::sheet::ui
