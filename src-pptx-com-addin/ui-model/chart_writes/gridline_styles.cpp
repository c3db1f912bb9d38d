/*
 * Builds the edit command for a style change on selected gridlines. gridline_selection_scope
 * reduces the selected ids to one side, their tick values and a scope; gridline_style_command then
 * edits a copy of that side's gridlines object and writes it back whole with one set op. The scope
 * picks the level: All writes the axis style and clears the property from the overrides, while One
 * and Some write overrides keyed by tick value.
 */
#include "src-pptx-com-addin/ui-model/chart_writes/gridline_styles.h"

#include <array>
#include <string_view>

#include "src-pptx-com-addin/ui-model/chart_writes/override_pruning.h"
#include "src-pptx-com-addin/ui-model/editing/element_filters.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

namespace kg::addin {
namespace {

// Numbers equal by value (integers and floats alike), anything else by
// JSON equality.
bool same_value(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>();
    return a == b;
}

// An override that only repeats the axis style may go.
bool repeats_axis_style(const Json& override_object, const Json& gridlines) {
    for (const std::string_view property : {"visible", "color", "width", "dashArray", "opacity"}) {
        const auto own = override_object.find(property);
        // A property the override lacks is no difference, so an empty override counts as a repeat.
        // A property it has but the axis style lacks is a difference.
        if (own == override_object.end()) continue;
        const auto axis = gridlines.find(property);
        if (axis == gridlines.end() || !same_value(*own, *axis)) return false;
    }
    return true;
}

}  // namespace

std::optional<GridlineSelection> gridline_selection_scope(const std::vector<std::string>& selected_ids,
                                                          const std::vector<std::string>& all_ids) {
    std::optional<GridlineSelection> out;
    std::size_t entries = 0;
    for (const auto& [side, value] : gridline_id_values(selected_ids)) {
        // A selection that spans two sides gives none, since the command edits the gridlines
        // object of one axis.
        if (!out) out = GridlineSelection{side, GridlineScope::One, {}};
        else if (side != out->side) return std::nullopt;
        out->value_texts.push_back(format_number_text(value));
        ++entries;
    }
    if (!out) return std::nullopt;
    std::size_t on_side = 0;
    for (const auto& [side, value] : gridline_id_values(all_ids))
        if (side == out->side) ++on_side;
    // One is tested first: 1 of 1 gives One, 5 of 5 gives All, 2 of 5 gives Some.
    out->scope = entries == 1 ? GridlineScope::One : entries == on_side ? GridlineScope::All : GridlineScope::Some;
    return out;
}

std::optional<EditCommand> gridline_style_command(const Json& document, const std::vector<std::string>& selected_ids,
                                                  const std::vector<std::string>& all_ids,
                                                  const std::vector<std::pair<std::string, Json>>& changes) {
    const auto selection = gridline_selection_scope(selected_ids, all_ids);
    if (!selection) return std::nullopt;
    const std::string path = "axes." + selection->side + ".gridlines";
    const Json* stored = get_path_value(document, path);
    if (stored == nullptr || !stored->is_object()) return std::nullopt;
    Json gridlines = *stored;
    for (const auto& [property, value] : changes) {
        if (selection->scope == GridlineScope::All) {
            gridlines[property] = value;
            if (const auto overrides = gridlines.find("overrides"); overrides != gridlines.end())
                remove_member_from_overrides(*overrides, property);
            continue;
        }
        Json& overrides = gridlines["overrides"];
        if (!overrides.is_object()) overrides = Json::object();
        for (const std::string& key : selection->value_texts) {
            Json& entry = overrides[key];
            if (!entry.is_object()) entry = Json::object();
            entry[property] = value;
            // Checked after each property, so an entry may be erased here and made anew by the
            // next change; the entry reference must not be used past the erase. With an axis width
            // of 1, setting width 1 on a gridline whose override held only width 2 leaves no
            // override.
            if (repeats_axis_style(entry, gridlines)) overrides.erase(key);
        }
    }
    EditCommand command;
    command.kind = CommandKind::ScopeAwareChangeGridlineProperty;
    command.ops.push_back(PathOp::set(path, std::move(gridlines)));
    return command;
}

}  // namespace kg::addin
