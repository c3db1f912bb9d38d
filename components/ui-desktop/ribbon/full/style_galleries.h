// The Styles group's two galleries. Cell Styles: the workbook's named cell
// styles in five sections, each a tile painted in its style (fill, bottom
// border, font); a click applies it. Table styles: the 60 built-in styles
// by family (Light 21, Medium 28, Dark 11), each a five-row preview in the
// workbook theme's colours; a click runs the caller's command with the
// style's name.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "components/model/workbook/workbook.h"
#include "components/ui-desktop/state/spreadsheet_ui_fwd.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

struct CellStyleSection {
    std::string_view title;
    std::span<const std::string_view> styles;
};
std::span<const CellStyleSection> cell_style_sections_for_tests();

// The line width of a tile's bottom border by the border style (0 for none).
double cell_style_border_width(BorderStyle style);
// The style a tile of that name shows: the workbook's own, else the built-in
// one, else (a name neither knows) the default.
Style cell_style_for_tile(const Workbook& workbook, std::string_view name);

void cell_styles_gallery(SpreadsheetUi& ui, toolkit::Ui& menu);

// "TableStyle" + family + number, for the families in their order.
std::string table_style_name(std::size_t family, std::uint32_t number);
void table_style_gallery(SpreadsheetUi& ui, toolkit::Ui& menu, const std::string& command);
void table_style_preview(const toolkit::Painter& painter, toolkit::Rect rect, const Workbook& workbook,
                         std::string_view style);

}  // namespace kg::sheet::ui
