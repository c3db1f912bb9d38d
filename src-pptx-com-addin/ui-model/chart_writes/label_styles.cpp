/*
 * Applies font styles and label parts to total and data labels by editing a copy of the document
 * and turning the storage objects that differ into set ops. label_style_command parses the ids,
 * lists the labels of the kind and lets apply_label_style write the value to the common options or
 * to single overrides and then fold repeats together. label_parts_writes edits one data label's
 * override or sets a given path directly. When a label is to be written, ensure_label_override has
 * to run before find_label_override, because the lookup creates nothing.
 */
#include "src-pptx-com-addin/ui-model/chart_writes/label_styles.h"

#include <algorithm>

#include "src-pptx-com-addin/ui-model/chart_writes/series_commands.h"
#include "src-pptx-com-addin/ui-model/chart_writes/style_values.h"
#include "src-pptx-com-addin/ui-model/editing/element_ids.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin {
namespace {

// Reads the number as an array index or as its decimal text in an object, so 2 finds [2] or "2". A
// null value, a scalar or a miss gives null.
const Json* json_child_by_number(const Json* value, std::uint64_t n) {
    if (value == nullptr) return nullptr;
    if (value->is_array()) return n < value->size() ? &(*value)[n] : nullptr;
    if (!value->is_object()) return nullptr;
    const auto it = value->find(std::to_string(n));
    return it == value->end() ? nullptr : &*it;
}

// An absent second number reads as series 0; the total marker gives none.
std::optional<std::uint64_t> series_of(const StyledLabel& target) {
    const std::uint64_t s = target.second.value_or(0);
    return s == kTotalLabelSeries ? std::nullopt : std::optional<std::uint64_t>(s);
}

// The walk of ensure_label_override: a member made an empty object (or,
// with `as_array`, an empty array) unless it is set already.
Json& key_step(Json& node, const std::string& key, bool as_array = false) {
    // A node that is no object is replaced and loses its content, but a child that counts as set
    // is returned whatever its type. The next step converts it if need be; after the last step the
    // caller has to check for an object itself.
    if (!node.is_object()) node = Json::object();
    Json& child = node[key];
    if (!style_value_is_set(&child)) child = as_array ? Json::array() : Json::object();
    return child;
}

// An array grows to the index (within the edit bound); a far index walks
// nowhere so that an id from outside cannot make a huge array.
Json* number_step(Json& node, std::uint64_t i) {
    // On anything but an array the index becomes an object key. An array is padded with nulls:
    // index 3 in an array of one entry gives four entries, with nulls at 1 and 2 and an object at
    // 3.
    if (!node.is_array()) return &key_step(node, std::to_string(i));
    if (i >= kMaxEditArrayLength) return nullptr;
    while (node.size() <= i) node.push_back(nullptr);
    if (!style_value_is_set(&node[i])) node[i] = Json::object();
    return &node[i];
}

const Json* base_options(const Json& document, LabelKind kind) {
    return get_path_value(document, kind == LabelKind::Total ? "annotations.totals" : "annotations.dataLabels");
}

// Casting const away is allowed because the document passed in is itself mutable. Callers look the
// pointer up afresh after ensure_label_override, as that call can grow an array and move its
// elements.
Json* mutable_override(Json& document, LabelKind kind, const StyledLabel& target) {
    return const_cast<Json*>(find_label_override(document, kind, target));
}

}  // namespace

std::optional<StyledLabelSelection> parse_label_selection(LabelKind kind, const std::vector<std::string>& selected_ids,
                                                    std::uint64_t category_count, std::uint64_t series_count) {
    StyledLabelSelection out;
    const LabelIdKind id_kind = kind == LabelKind::Total ? LabelIdKind::total_label : LabelIdKind::data_label;
    for (const std::string& id : selected_ids)
        if (const auto numbers = label_id_indices({id}, id_kind, kind == LabelKind::Data))
            out.targets.push_back(StyledLabel{numbers->first, numbers->second});
    if (out.targets.empty()) return std::nullopt;
    const std::uint64_t n = out.targets.size();
    std::uint64_t all = category_count;
    // The product is held at the largest value when it would overflow, so a wrapped, small number
    // cannot match the count of selected labels. With 3 categories and 2 series, 6 selected labels
    // give All.
    if (kind == LabelKind::Data)
        all = category_count != 0 && series_count > UINT64_MAX / category_count ? UINT64_MAX
                                                                                : series_count * category_count;
    // One is tested first, so the only label of a chart gives One and is styled through its
    // override.
    out.scope = n == 1 ? LabelStyleScope::One : n == all ? LabelStyleScope::All : LabelStyleScope::Several;
    return out;
}

std::optional<std::string> label_font_value(std::string_view key, const Json* value) {
    return canonical_font_value(key, value, "black");
}

const Json* find_label_override(const Json& document, LabelKind kind, const StyledLabel& target) {
    if (kind == LabelKind::Total) {
        const Json* child = json_child_by_number(get_path_value(document, "annotations.totals.overrides"),
                                                 target.category);
        // An unset category entry hides its rows. Without a row in the target, the category entry
        // itself is the override.
        if (!style_value_is_set(child)) return nullptr;
        return target.second ? json_child_by_number(child, *target.second) : child;
    }
    const Json* node = &document;
    for (const std::string& segment : data_label_override_path(document, target.category, series_of(target))) {
        if (node->is_object()) {
            const auto it = node->find(segment);
            if (it == node->end()) return nullptr;
            node = &*it;
        } else if (node->is_array()) {
            const auto index = style_index_text(segment);
            if (!index || *index >= node->size()) return nullptr;
            node = &(*node)[*index];
        } else {
            return nullptr;
        }
    }
    return node;
}

void ensure_label_override(Json& document, LabelKind kind, const StyledLabel& target) {
    if (kind == LabelKind::Total) {
        Json* totals = get_path_value(document, "annotations.totals");
        if (totals == nullptr) return;
        if (!totals->is_object()) *totals = Json::object();
        Json* node = number_step(key_step(*totals, "overrides"), target.category);
        if (node != nullptr && target.second) number_step(*node, *target.second);
        return;
    }
    const std::vector<std::string> segments = data_label_override_path(document, target.category, series_of(target));
    // The bar path is walked by hand so that a missing "series" becomes an array; the general walk
    // below would make it an object.
    if (segments.front() == "bar") {
        // The total column has no element of the series array to go to: the
        // series array stays as it is.
        const auto series = series_of(target);
        if (!series) return;
        Json* node = number_step(key_step(key_step(document, "bar"), "series", true), *series);
        if (node != nullptr) node = number_step(key_step(*node, "overrides"), target.category);
        if (node != nullptr) key_step(*node, "dataLabel");
        return;
    }
    Json* node = &document;
    for (const std::string& segment : segments) {
        const auto index = style_index_text(segment);
        // A null means that the index is past the edit bound; the walk then stops and keeps what
        // it has made so far.
        node = index ? number_step(*node, *index) : &key_step(*node, segment);
        if (node == nullptr) return;
    }
}

std::vector<std::optional<std::string>> label_style_values(LabelKind kind, const Json& document,
                                                           std::string_view property,
                                                           const std::optional<std::string>& common,
                                                           const std::vector<StyledLabel>& labels) {
    std::vector<std::optional<std::string>> out;
    out.reserve(labels.size());
    for (const StyledLabel& label : labels) {
        const Json* own = find_label_override(document, kind, label);
        const Json* member = json_is_truthy(own) && own->is_object() ? json_child_by_segment(own, property) : nullptr;
        if (member != nullptr)
            out.push_back(label_font_value(property, member));
        else
            out.push_back(common);
    }
    return out;
}

// Works on a copy in three passes: write the value at the level the scope asks for, drop override
// members that repeat the base, and lift a value shared by all labels into the base. Gives none
// for a key that is no font style or when the common options are no object.
std::optional<Json> apply_label_style(const Json& document, LabelKind kind, std::string_view key, const Json& value,
                                      LabelStyleScope scope, const std::vector<StyledLabel>& selected,
                                      const std::vector<StyledLabel>& all_targets) {
    // A font key has a text even for a null value, so this tests the key alone, and the results
    // for this key can be dereferenced further down.
    if (!label_font_value(key, nullptr)) return std::nullopt;
    const Json* present = base_options(document, kind);
    if (present == nullptr || !present->is_object()) return std::nullopt;
    Json copy = document;
    const std::string k(key);
    // Looked up on each use and not kept, because the copy is changed in between.
    const auto base = [&]() -> Json& { return *const_cast<Json*>(base_options(copy, kind)); };
    if (scope == LabelStyleScope::All) {
        base()[k] = value;
        for (const StyledLabel& target : all_targets)
            if (Json* own = mutable_override(copy, kind, target); own != nullptr && own->is_object()) own->erase(k);
    } else {
        for (const StyledLabel& target : selected) {
            ensure_label_override(copy, kind, target);
            // A label whose override could not be made, such as one past the array bound, is
            // skipped without failing the others.
            if (Json* own = mutable_override(copy, kind, target); own != nullptr && own->is_object()) (*own)[k] = value;
        }
    }
    // Without the full list of labels there is nothing to compare, so both folding passes are left
    // out.
    if (all_targets.empty()) return copy;
    const auto base_member = [&]() -> const Json* {
        const auto it = base().find(k);
        return it == base().end() ? nullptr : &*it;
    };
    const std::string base_text = *label_font_value(key, base_member());
    // Overrides that repeat the base value go.
    for (const StyledLabel& target : all_targets) {
        // The comparison uses canonical text, so a missing base colour and an override of "black"
        // are equal. Only the member goes; an override object left empty stays.
        Json* own = mutable_override(copy, kind, target);
        if (style_value_is_set(own) && own->is_object() && own->contains(k) &&
            *label_font_value(key, &(*own)[k]) == base_text)
            own->erase(k);
    }
    // A value every label shows becomes the base value.
    const std::vector<std::optional<std::string>> effective = label_style_values(kind, copy, key, base_text, all_targets);
    // Three labels that each own the same colour over a different base give equal entries: the
    // base takes that colour and the three members go. The base receives canonical text, so even
    // without overrides a missing base colour is stored as "black".
    if (std::all_of(effective.begin(), effective.end(), [&](const auto& e) { return e == effective[0]; })) {
        base()[k] = *effective.front();
        for (const StyledLabel& target : all_targets)
            if (Json* own = mutable_override(copy, kind, target); own != nullptr && own->is_object()) own->erase(k);
    }
    return copy;
}

std::optional<EditCommand> label_style_command(const Json& document, LabelKind kind, std::string_view key,
                                               const Json& value, const std::vector<std::string>& selected_ids,
                                               std::uint64_t category_count, std::uint64_t series_count) {
    const auto selection = parse_label_selection(kind, selected_ids, category_count, series_count);
    if (!selection) return std::nullopt;
    std::vector<StyledLabel> all;
    if (kind == LabelKind::Total) {
        for (std::uint64_t c = 0; c < category_count; ++c) all.push_back({c, std::nullopt});
    } else {
        for (std::uint64_t s = 0; s < series_count; ++s)
            for (std::uint64_t c = 0; c < category_count; ++c) all.push_back({c, s});
    }
    const auto changed = apply_label_style(document, kind, key, value, selection->scope, selection->targets, all);
    if (!changed) return std::nullopt;
    EditCommand command;
    command.kind = kind == LabelKind::Total ? CommandKind::ScopeAwareChangeTotalLabelProperty
                                            : CommandKind::ScopeAwareChangeDataLabelProperty;
    // The list has to cover each object that ensure_label_override can write to; a change in the
    // copy outside these paths would not reach the command.
    const std::vector<const char*> paths =
        kind == LabelKind::Total
            ? std::vector<const char*>{"annotations.totals"}
            : std::vector<const char*>{"annotations.dataLabels", "bar.series", "waterfall.overrides", "mekko.overrides",
                                       "barMekko.overrides"};
    for (const char* path : paths)
        if (auto op = changed_path_set_op(document, *changed, path)) command.ops.push_back(std::move(*op));
    return command;
}

std::optional<EditCommand> label_parts_writes(const Json& document, std::string_view scope, std::string_view choice) {
    Json parts = Json::array();
    std::size_t from = 0;
    // The bound includes choice.size(), so an empty choice still makes one pass, whose empty part
    // is dropped. "text|x|text|percentage" gives ["text", "percentage"]: the unknown part and the
    // repeat go, the order stays.
    while (from <= choice.size()) {
        const std::size_t bar = std::min(choice.find('|', from), choice.size());
        const std::string_view part = choice.substr(from, bar - from);
        if ((part == "text" || part == "absolute" || part == "percentage") &&
            std::find(parts.begin(), parts.end(), Json(part)) == parts.end())
            parts.push_back(std::string(part));
        from = bar + 1;
    }
    if (parts.empty() || scope.empty()) return std::nullopt;
    if (!scope.starts_with("dataLabel-")) return make_change_property_command(std::string(scope) + ".labelParts", parts);

    // The counts serve only the scope of the selection, which is not read here, so the largest
    // values do for the unknown ones.
    const auto selection = parse_label_selection(LabelKind::Data, {std::string(scope)}, UINT64_MAX, UINT64_MAX);
    if (!selection || selection->targets.size() != 1) return std::nullopt;
    Json changed = document;
    ensure_label_override(changed, LabelKind::Data, selection->targets.front());
    Json* entry = mutable_override(changed, LabelKind::Data, selection->targets.front());
    // There is no object to write to when the walk stopped early or the path ends at a set value
    // of another type.
    if (entry == nullptr || !entry->is_object()) return std::nullopt;
    (*entry)["labelParts"] = std::move(parts);
    EditCommand command;
    command.kind = CommandKind::ScopeAwareChangeDataLabelProperty;
    for (const char* path : {"annotations.dataLabels", "bar.series", "waterfall.overrides", "mekko.overrides",
                             "barMekko.overrides"})
        if (auto op = changed_path_set_op(document, changed, path)) command.ops.push_back(std::move(*op));
    // A label that already has these parts leaves nothing changed, and so gives no command.
    if (command.ops.empty()) return std::nullopt;
    return command;
}

}  // namespace kg::addin
