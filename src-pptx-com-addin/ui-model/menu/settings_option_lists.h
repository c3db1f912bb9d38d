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

namespace kg::addin::menu {

// Which control an option belongs to; the column kinds carry [column].
enum class SettingOptionKind : std::uint8_t { WaterfallColumnType = 0, WaterfallColumnDisplay, FontColor };

struct SettingOptionAction {
    std::string id;
    Json value;
};

struct SettingOptionItem {
    std::string option_id;
    std::string label;
    std::optional<std::string> group_id;
    std::optional<SettingOptionAction> action;
    SettingOptionKind kind = SettingOptionKind::FontColor;
    std::vector<std::int64_t> kind_args;
    bool selected = false;
};

struct SettingOptionRow {
    std::string title;
    std::vector<SettingOptionItem> options;
};

// The "Start", "Contribution", "Total" options of one column: the current
// type selected; an action only on the others and never for column 0.
std::vector<SettingOptionItem> waterfall_type_options(std::int64_t column, std::string_view prefix,
                                                      std::string_view current_type);

// One row per column name: its title ("Column <c + 1>" for a blank name),
// three type options and two display options.
std::vector<SettingOptionRow> waterfall_column_rows(const Json& document, const std::vector<std::string>& names,
                                                    std::int64_t first_column, std::string_view prefix);

// "Black", "Dark grey", "Grey", "Navy" as "<prefix>.colour.<i>".
std::vector<SettingOptionItem> font_color_preset_options(std::string_view prefix, std::int64_t first_index,
                                                         std::optional<std::int64_t> current);

// ("<v> px", v) for v from first to last.
std::vector<std::pair<std::string, Json>> pixel_width_options(std::int32_t first, std::int32_t last);

}  // namespace kg::addin::menu
