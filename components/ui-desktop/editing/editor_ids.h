// The toolkit ids of the window's text fields that take the keys from the
// grid: the in-cell editor, the formula bar and the name box (the grid's
// keys stay out while one of them has the focus).
#pragma once

namespace kg::sheet::ui {

inline constexpr const char* kCellEditorId = "cellforge.cell_editor";
inline constexpr const char* kFormulaBarId = "cellforge.formula_bar";
inline constexpr const char* kNameBoxId = "cellforge.name_box";

}  // namespace kg::sheet::ui
