// The named style derivations: each takes a style id of a table, copies that
// style, makes one fixed change to the copy and interns it
// (`StyleTable::derive_style`), answering the id of the changed style. A
// change that leaves the style as it was answers an equal style's id, so
// callers skip the write when the id did not change.
//
// The formatting commands apply these through their per-run style remap;
// cell entry, paste, clear and the report writers apply them to single cells.
#pragma once

#include <cstdint>
#include <string_view>

#include "components/model/workbook/style.h"

namespace kg::sheet {

// Fill: a colour other than Auto gives a solid fill of that colour (its
// background Auto); Auto removes the fill.
std::uint32_t derive_style_fill_color(StyleTable& table, std::uint32_t id, Color color);
std::uint32_t derive_style_font_color(StyleTable& table, std::uint32_t id, Color color);
std::uint32_t derive_style_font_name(StyleTable& table, std::uint32_t id, std::string_view name);
std::uint32_t derive_style_font_size(StyleTable& table, std::uint32_t id, float size);
std::uint32_t derive_style_underline(StyleTable& table, std::uint32_t id, Underline kind);

// One on/off flag of a style, through its setter.
using StyleFlagSetter = void (*)(Style&, bool);
std::uint32_t derive_style_toggle(StyleTable& table, std::uint32_t id, StyleFlagSetter set, bool on);
// The setters of the eight toggling commands. Turning superscript or
// subscript off sets the baseline whichever of the two the font had.
void set_style_bold(Style& s, bool on);
void set_style_italic(Style& s, bool on);
void set_style_strike(Style& s, bool on);
void set_style_superscript(Style& s, bool on);
void set_style_subscript(Style& s, bool on);
void set_style_wrap(Style& s, bool on);
void set_style_shrink(Style& s, bool on);
void set_style_locked(Style& s, bool on);

std::uint32_t derive_style_h_align(StyleTable& table, std::uint32_t id, HAlign h);
std::uint32_t derive_style_v_align(StyleTable& table, std::uint32_t id, VAlign v);
// The indent moved by `step` and held to 0..250; above 0, the centred,
// filled and justified alignments (and General) become Left.
std::uint32_t derive_style_indent(StyleTable& table, std::uint32_t id, int step);
std::uint32_t derive_style_orientation(StyleTable& table, std::uint32_t id, std::int16_t angle);
// Horizontally centred (the cells of a merged and centred area).
std::uint32_t derive_style_merge(StyleTable& table, std::uint32_t id);
// The number format set to a shared code the caller keeps a reference to.
std::uint32_t derive_style_number_format(StyleTable& table, std::uint32_t id, const SharedText& code);
// A named cell style applied: with `format_only` just its number format;
// otherwise the whole style, keeping the cell's own code when the named
// style's code is "General". Either way the cell is then based on the named
// style (`named.named_style`).
std::uint32_t derive_style_cell_style(StyleTable& table, std::uint32_t id, const Style& named, bool format_only);

// Which edges of its range a cell lies on.
struct CellEdges {
    bool top = false, bottom = false, left = false, right = false;
};
// The lines `preset` ("all", "outside", "thickOutside", "inside",
// "insideHorizontal", "insideVertical", "top", "bottom", "left", "right",
// "topBottom", "thickBottom", "doubleBottom", "topThickBottom",
// "topDoubleBottom", "diagonalDown", "diagonalUp", "none") sets on a cell
// with those edges; an unknown preset changes nothing.
std::uint32_t derive_style_borders(StyleTable& table, std::uint32_t id, std::string_view preset, BorderLine line,
                                   CellEdges edges);
// The line of a neighbour cell that faces the range cleared: its bottom when
// it lies above (row step -1), its top below (+1), its right when it lies to
// the left (column step -1), else its left.
std::uint32_t derive_style_border_line(StyleTable& table, std::uint32_t id, int row_step, int col_step);

// A link's look: theme colour 10 (hyperlink), single underline.
std::uint32_t derive_style_hyperlink(StyleTable& table, std::uint32_t id);
// The "checkbox" format, centred.
std::uint32_t derive_style_checkbox(StyleTable& table, std::uint32_t id);
// Back to "General" (a checkbox cell whose contents are cleared).
std::uint32_t derive_style_for_clear(StyleTable& table, std::uint32_t id);
// Bold (header cells of the generated reports).
std::uint32_t derive_style_report(StyleTable& table, std::uint32_t id);
// The number format set to a code the caller keeps (forecast and analysis
// output).
std::uint32_t derive_style_forecast(StyleTable& table, std::uint32_t id, const SharedText& code);
// The number format set to a code whose reference the caller hands over.
std::uint32_t derive_style_number_format_handed(StyleTable& table, std::uint32_t id, SharedText&& code);
// The borders replaced by `borders` (pasting all but borders).
std::uint32_t derive_style_paste(StyleTable& table, std::uint32_t id, const Borders& borders);
// The number format set to a new shared copy of `code`: the code read from
// pasted display text, and the code detected in typed input.
std::uint32_t derive_style_pasted_format(StyleTable& table, std::uint32_t id, std::string_view code);
std::uint32_t derive_style_detected_format(StyleTable& table, std::uint32_t id, std::string_view code);
// Text wrapping on (typed text holding a line feed).
std::uint32_t derive_style_wrap_on(StyleTable& table, std::uint32_t id);

}  // namespace kg::sheet
