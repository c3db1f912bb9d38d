// The built-in cell styles ("Good", "Heading 1", "20% - Accent1", ...) by
// name: the look each gives, built on the default style in the workbook's
// theme. The style command applies them and the file writer tells them from
// a book's own changed copies.
#pragma once

#include <optional>
#include <string_view>

#include "components/model/workbook/style.h"

namespace kg::sheet {

// The look of a built-in style, none for another name (names as the files
// spell them): "Normal" is the default style; "Accent"N and "P% - Accent"N
// fill with theme colour N + 3 (lightened to P%).
std::optional<Style> builtin_cell_style(std::string_view name, const Theme& theme);

}  // namespace kg::sheet
