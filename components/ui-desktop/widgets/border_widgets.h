// The border pickers: a menu item with a live preview of its preset (the
// Borders menu) and the preview box of the Format Cells dialog.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "components/model/workbook/style.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

// The styles a preset gives the six segments of its preview, in the order
// top, bottom, left, right, inner horizontal, inner vertical; all none for
// a text that names no preset.
std::array<BorderStyle, 6> border_preset_segments(std::string_view preset);

// A frameless menu entry at least 254 x 26: the preset's preview, then
// `label` as given.
toolkit::Response border_menu_item(toolkit::Ui& ui, const std::string& label, std::string_view preset);

// "Preview" and a 248 x 104 sheet with the border record drawn round its
// inner cell (colours resolved against `theme`; automatic is black), the
// sides without a border as dotted guides.
void dialog_preview_box(toolkit::Ui& ui, const Borders& borders, const Theme& theme);

// A dotted guide line: dots of `radius` every `step` points from `from`.
void paint_dotted_guide(const toolkit::Painter& painter, toolkit::Point from, toolkit::Point to, double radius,
                        double step, toolkit::Color color);

}  // namespace kg::sheet::ui
