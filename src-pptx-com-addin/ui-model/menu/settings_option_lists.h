// Option lists of the settings and style controls: the rows of a
// waterfall's "Column types" table (type and segment display per column),
// the four preset font colours of the quick styles, and the axis line's
// widths in pixels. Pure functions of their inputs; the toolbar actions
// turn the items into toolbar entries and carry out their actions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/editing/module_groups.h"

namespace kg::addin::menu {

// One row of the "Column types" table: its title and its option items.
struct SettingOptionRow {
    std::string title;
    std::vector<ModuleItem> options;
};

// One row per column name: its title ("Column <c + 1>" for a blank name),
// the three type items of `column_row_type_items` and the two display
// items ("<prefix>.<c>.display.solid" and ".segmented", writing
// "waterfall.columns" with the boolean; only a start bar or a total
// offers the change).
std::vector<SettingOptionRow> waterfall_column_rows(const Json& document, const std::vector<std::string>& names,
                                                    std::int64_t first_column, std::string_view prefix);

// "Black", "Dark grey", "Grey", "Navy" as "<prefix>.colour.<i>", each
// writing "quickStyle.fontColor"; the current preset checked.
std::vector<ModuleItem> font_color_preset_options(std::string_view prefix, std::int64_t first_index,
                                                  std::optional<std::int64_t> current);

// ("<v> px", v) for v from first to last.
std::vector<std::pair<std::string, Json>> pixel_width_options(std::int32_t first, std::int32_t last);

}  // namespace kg::addin::menu
