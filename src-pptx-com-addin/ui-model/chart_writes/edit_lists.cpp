/*
 * Builds and filters the ordered lists that style and chart-type changes are made of. The command
 * builders compare two states and take the value to write from a separate source, so what decides
 * that something changed and what gets written need not be the same object. The remaining steps
 * work on plain path and value pairs taken by value or copied, so results can be chained from one
 * step to the next without altering the caller's data.
 */
#include "src-pptx-com-addin/ui-model/chart_writes/edit_lists.h"

#include <algorithm>

#include "src-pptx-com-addin/ui-model/chart_writes/chart_type_writes.h"
#include "src-pptx-com-addin/ui-model/chart_writes/quick_styles.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"
#include "src-pptx-com-addin/ui-model/settings/setting_checks.h"

namespace kg::addin {
namespace {

// Null means the member is absent, or that the value is not an object at all; a member stored as
// JSON null still gives a pointer.
const Json* edit_lists_member(const Json& object, const std::string& key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool edit_lists_changed(const Json* a, const Json* b) {
    // A member present on one side only is a change even if its value is JSON null, which is why
    // presence is compared before the values.
    if ((a == nullptr) != (b == nullptr)) return true;
    return a != nullptr && !strict_equal(*a, *b);
}

}  // namespace

std::vector<EditCommand> changed_key_commands(const std::vector<std::string>& keys, const Json& before,
                                              const Json& after, const Json& source) {
    std::vector<EditCommand> out;
    for (const std::string& key : keys) {
        if (!edit_lists_changed(edit_lists_member(before, key), edit_lists_member(after, key))) continue;
        const Json* value = edit_lists_member(source, key);
        // A key missing from the source is still written, as null; this is how a member that has
        // gone away is cleared.
        out.push_back(make_change_property_command(key, value != nullptr ? *value : Json(nullptr)));
    }
    return out;
}

// Works like changed_key_commands for the keys, but with set commands, and then goes on to nested
// paths. The prepared command is always last, so it runs on top of the other changes when the list
// is applied in order.
std::vector<EditCommand> chart_type_change_commands(const std::vector<std::string>& keys, const Json& before,
                                                    const Json& after, const Json& source,
                                                    const std::vector<std::string>& paths, const Json& compared_a,
                                                    const Json& compared_b, const Json& source_document,
                                                    std::optional<EditCommand> prepared) {
    std::vector<EditCommand> out;
    for (const std::string& key : keys) {
        if (!edit_lists_changed(edit_lists_member(before, key), edit_lists_member(after, key))) continue;
        const Json* value = edit_lists_member(source, key);
        out.push_back(make_set_property_command(key, value != nullptr ? *value : Json(nullptr)));
    }
    for (const std::string& path : paths) {
        if (!edit_lists_changed(get_path_value(compared_a, path), get_path_value(compared_b, path))) continue;
        // Unlike a key, a changed path that the source document lacks gives no command at all
        // instead of a null write.
        if (auto command = set_property_command_from_document(source_document, path)) out.push_back(std::move(*command));
    }
    if (prepared) out.push_back(std::move(*prepared));
    return out;
}

std::vector<EditCommand> write_pairs_to_commands(std::vector<std::pair<std::string, Json>> pairs) {
    std::vector<EditCommand> out;
    for (auto& [path, value] : pairs) out.push_back(make_change_property_command(std::move(path), std::move(value)));
    return out;
}

std::vector<std::pair<std::string, Json>> settings_passing_writes(std::vector<std::pair<std::string, Json>> pairs,
                                                                  std::optional<std::string_view> chart_type) {
    std::vector<std::pair<std::string, Json>> out;
    for (auto& pair : pairs)
        if (settings_violations_for_write(DocumentWrite{pair.first, pair.second}, chart_type, SettingsSurface::Ui).empty())
            out.push_back(std::move(pair));
    return out;
}

std::vector<std::pair<std::string, Json>> recolor_style_entries(std::vector<std::pair<std::string, Json>> entries,
                                                                std::string_view colour) {
    std::vector<std::pair<std::string, Json>> out;
    for (auto& [key, value] : entries) {
        // Entries that do not hold text are left out, so they keep their value. The colour is
        // compared as exact text: with "#ff0000" wanted, "#FF0000" is still rewritten.
        if (!value.is_string()) continue;
        const std::string& text = value.get_ref<const std::string&>();
        if (is_white_color(text) || text == colour) continue;
        out.emplace_back(std::move(key), Json(colour));
    }
    return out;
}

std::vector<std::pair<std::string, Json>> refamily_style_entries(std::vector<std::pair<std::string, Json>> entries,
                                                                 std::string_view family) {
    std::vector<std::pair<std::string, Json>> out;
    for (auto& [key, value] : entries) {
        // Only an exact match is skipped. Values that are not strings are overwritten with the
        // family, where recolor_style_entries would leave them out.
        if (value.is_string() && value.get_ref<const std::string&>() == family) continue;
        out.emplace_back(std::move(key), Json(family));
    }
    return out;
}

std::vector<std::pair<std::string, Json>> entry_values_for_key(std::vector<KeyedValueText> records, std::string_view key) {
    std::vector<std::pair<std::string, Json>> out;
    for (KeyedValueText& r : records)
        if (r.key == key) out.emplace_back(std::move(r.value), std::move(r.extra));
    return out;
}

std::vector<std::uint64_t> indices_not_in(const std::vector<std::uint64_t>& first, const std::vector<std::uint64_t>& second) {
    // Repeats in the first list survive: {3, 1, 3} without {1} gives {3, 3}. If nothing is left
    // out the result equals the first list, which callers use to detect a change.
    std::vector<std::uint64_t> out;
    for (const std::uint64_t i : first)
        if (std::find(second.begin(), second.end(), i) == second.end()) out.push_back(i);
    return out;
}

std::vector<std::pair<std::string, Json>> shift_index_keyed_entries(const std::vector<std::pair<std::string, Json>>& entries,
                                                                    bool up) {
    std::vector<std::pair<std::string, Json>> out;
    for (const auto& [key, value] : entries) {
        if (!value.is_object()) {
            out.emplace_back(key, value);
            continue;
        }
        // The shifted members go into a new object, since renaming in place could overwrite a
        // neighbour not yet moved. Up turns keys "0" and "1" into "1" and "2"; down drops "0" and
        // turns "1" into "0". Keys that are not decimal numbers stay.
        Json moved = Json::object();
        for (const auto& [inner, member] : value.items())
            if (auto k = shift_series_key(inner, up)) moved[*k] = member;
        // The entry is kept even when all its members were dropped, as an empty object, so the
        // result has as many entries as the input.
        out.emplace_back(key, std::move(moved));
    }
    return out;
}

}  // namespace kg::addin
