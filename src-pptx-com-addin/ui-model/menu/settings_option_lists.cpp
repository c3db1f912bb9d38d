/*
 * Builds option lists for waterfall column types, preset font colours and pixel widths. The column
 * rows combine the type items of column_row_type_items with display items made here, both judged
 * by the same column type. Choices are returned as data and nothing is written to the document.
 */
#include "src-pptx-com-addin/ui-model/menu/settings_option_lists.h"

#include <array>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/menu/series_toolbars.h"

namespace kg::addin::menu {

// Names are matched to columns by position alone: the first belongs to first_column and c rises by
// one per name, so the list must not leave out a column in between.
std::vector<SettingOptionRow> waterfall_column_rows(const Json& document, const std::vector<std::string>& names,
                                                    std::int64_t first_column, std::string_view prefix) {
    std::vector<SettingOptionRow> rows;
    std::int64_t c = first_column;
    for (const std::string& name : names) {
        const WaterfallColumnFlags flags = waterfall_column_flags(document, c);
        // One rule for a column's type, the column toolbar's: a start bar
        // is a full bar first (a start flag without the total flag is a
        // contribution, as the chart draws it).
        const std::string_view type = waterfall_column_toggle_state(document, c);
        SettingOptionRow row;
        // The blank test uses the trimmed name, but a name that passes keeps its own spaces.
        // Column 2 without a name becomes "Column 3".
        row.title = trim_unicode_space(name).empty() ? "Column " + std::to_string(c + 1) : name;
        row.options = column_row_type_items(prefix, c, type);
        const std::string group = std::string(prefix) + "." + std::to_string(c) + ".display";
        const std::string_view current = flags.show_segments ? "segmented" : "solid";
        for (const auto& [value, label] : std::array<std::pair<std::string_view, std::string_view>, 2>{
                 {{"solid", "Solid total bar"}, {"segmented", "Segmented (stacked series)"}}}) {
            ModuleItem item;
            item.id = group + "." + std::string(value);
            item.label = label;
            item.action_id = group;
            item.checked = value == current;
            // A contribution still shows one display item as checked, but neither of its items
            // carries a write. The value is the showSegments flag: true for "segmented", false for
            // "solid".
            if (!item.checked && type != "contribution") item.value = ItemWrite{"waterfall.columns", Json(value == "segmented")};
            item.action = ItemAction{ItemActionKind::waterfall_column_display, 0, {c}};
            row.options.push_back(std::move(item));
        }
        rows.push_back(std::move(row));
        ++c;
    }
    return rows;
}

// Ids count on from first_index, and current uses the same numbering: with first_index 5, "Black"
// is 5 and "Navy" is 8. Without a current index nothing is checked. The checked preset keeps its
// write, unlike the column items.
std::vector<ModuleItem> font_color_preset_options(std::string_view prefix, std::int64_t first_index,
                                                  std::optional<std::int64_t> current) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 4> presets{
        {{"Black", "#000000"}, {"Dark grey", "#333333"}, {"Grey", "#595959"}, {"Navy", "#1f3864"}}};
    std::vector<ModuleItem> out;
    std::int64_t i = first_index;
    for (const auto& [label, colour] : presets) {
        ModuleItem item;
        item.id = std::string(prefix) + ".colour." + std::to_string(i);
        item.label = label;
        item.value = ItemWrite{"quickStyle.fontColor", Json(colour)};
        item.action = ItemAction{ItemActionKind::quick_style_font, 0, {}};
        item.checked = current && *current == i;
        out.push_back(std::move(item));
        ++i;
    }
    return out;
}

// The counter is wider than the bounds, so a last value at the 32-bit maximum still ends the loop.
// A first above last gives an empty list.
std::vector<std::pair<std::string, Json>> pixel_width_options(std::int32_t first, std::int32_t last) {
    std::vector<std::pair<std::string, Json>> out;
    for (std::int64_t v = first; v <= last; ++v) out.emplace_back(std::to_string(v) + " px", v);
    return out;
}

}  // namespace kg::addin::menu
