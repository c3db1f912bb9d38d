/*
 * Applies a style change on selected axis labels to a copy of the document and wraps the
 * difference in an edit command. Control runs from axis_label_style_command, which parses the
 * selected ids and gathers the labels of their axis, to apply_axis_label_style, which writes the
 * value and tidies the overrides. A label's own override entry wins over the axis value, and the
 * tidying steps depend on that rule and on their order. axis_label_refs prepares the label list
 * from JSON in the form the command takes.
 */
#include "src-pptx-com-addin/ui-model/chart_writes/axis_label_styles.h"

#include <algorithm>
#include <iterator>

#include "src-pptx-com-addin/ui-model/chart_writes/edit_lists.h"
#include "src-pptx-com-addin/ui-model/chart_writes/override_pruning.h"
#include "src-pptx-com-addin/ui-model/chart_writes/style_values.h"
#include "src-pptx-com-addin/ui-model/numfmt/number_format_model.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin {
namespace {

// Null for a missing key and also for a value that is no object, so lookups can be chained without
// a type test.
const Json* member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Calls `visit` with every object entry of the object buckets `byIndex` and
// `byValue` (or only `only`) of `labels.overrides`.
template <typename Visit>
void for_each_bucket(Json& labels, Visit visit) {
    // Asks contains first because operator[] would add a null "overrides" to labels that have
    // none.
    Json* overrides = labels.is_object() && labels.contains("overrides") ? &labels["overrides"] : nullptr;
    if (overrides == nullptr || !overrides->is_object()) return;
    for (const char* name : {"byIndex", "byValue"}) {
        const auto it = overrides->find(name);
        if (it != overrides->end() && it->is_object()) visit(name, *it);
    }
}

}  // namespace

std::optional<AxisLabelId> parse_axis_label_id(std::string_view id) {
    constexpr std::string_view prefix = "axisLabel-";
    if (!id.starts_with(prefix)) return std::nullopt;
    const std::string_view rest = id.substr(prefix.size());
    const auto first = rest.find('-');
    if (first == std::string_view::npos) return std::nullopt;
    const std::string_view after = rest.substr(first + 1);
    const auto second = after.find('-');
    // The index sits before the text, so the text may hold dashes: "axisLabel-left-3-10-20" gives
    // side "left", index 3 and text "10-20". Without a second dash, the substring runs to the end
    // and the text stays empty.
    const auto index = style_index_text(after.substr(0, second));
    if (!index) return std::nullopt;
    return AxisLabelId{std::string(rest.substr(0, first)),
                       second == std::string_view::npos ? std::string() : std::string(after.substr(second + 1)),
                       *index};
}

std::optional<AxisLabelSelection> parse_axis_label_selection(const std::vector<std::string>& selected_ids,
                                                             std::size_t axis_label_count) {
    std::optional<AxisLabelSelection> out;
    for (const std::string& id : selected_ids) {
        auto label = parse_axis_label_id(id);
        // Ids of other chart elements are passed over; they neither fail the selection nor count
        // towards its scope.
        if (!label) continue;
        if (!out) out = AxisLabelSelection{label->side, LabelStyleScope::One, {}};
        else if (label->side != out->side) return std::nullopt;
        out->labels.emplace_back(std::move(label->text), label->index);
    }
    if (!out) return std::nullopt;
    const std::size_t n = out->labels.size();
    // A count of 0 means the size of the axis is not known, so the scope cannot become All. One
    // selected label is One even on an axis with a single label, and its change then goes into an
    // override entry first.
    out->scope = n == 1                                      ? LabelStyleScope::One
                 : axis_label_count != 0 && n == axis_label_count ? LabelStyleScope::All
                                                             : LabelStyleScope::Several;
    return out;
}

std::optional<std::string> axis_label_font_value(std::string_view key, const Json* value) {
    return canonical_font_value(key, value, "");
}

std::optional<Json> apply_axis_label_style(const Json& document, std::string_view side, std::string_view key,
                                           const Json& value, LabelStyleScope scope,
                                           const std::vector<std::pair<std::string, std::uint64_t>>& selected,
                                           const std::vector<std::pair<std::string, std::uint64_t>>& axis_labels) {
    Json copy = document;
    // Points into the copy, and every later edit happens inside this object, so the reference
    // taken from it stays valid to the end.
    Json* labels_at = get_path_value(copy, "axes." + std::string(side) + ".labels");
    if (labels_at == nullptr || !labels_at->is_object()) return std::nullopt;
    Json& labels = *labels_at;
    const std::string k(key);
    const bool value_axis = numfmt::axis_side_shows_values(document, side);
    const std::string bucket_name = value_axis ? "byValue" : "byIndex";
    // The key has to fit the bucket chosen above: a label with text "20" and index 2 is stored
    // under "20" in byValue, but under "2" in byIndex.
    const auto entry_key = [&](const std::pair<std::string, std::uint64_t>& label) {
        return value_axis ? label.first : std::to_string(label.second);
    };

    if (scope == LabelStyleScope::All) {
        labels[k] = value;
        // An override of the same key would still hide the new axis value, so it goes from both
        // buckets; the entry's other keys stay.
        for_each_bucket(labels, [&](const char*, Json& bucket) {
            for (auto& [_, entry] : bucket.items())
                if (entry.is_object()) entry.erase(k);
        });
    } else {
        for (const auto& label : selected) {
            // Created inside the loop, so an empty selection adds no "overrides" object. Anything
            // there that is no object is replaced, since indexing it by name would throw.
            Json& overrides = labels["overrides"];
            if (!overrides.is_object()) overrides = Json{{"byIndex", Json::object()}, {"byValue", Json::object()}};
            for (const char* name : {"byIndex", "byValue"})
                if (!overrides[name].is_object()) overrides[name] = Json::object();
            // operator[] adds a null for a label without an entry, which the next line turns into
            // an object; an existing entry keeps its other keys.
            Json& entry = overrides[bucket_name][entry_key(label)];
            if (!entry.is_object()) entry = Json::object();
            entry[k] = value;
        }
    }
    // Serves as the test for a font-style key. Any other key leaves here with its plain write, so
    // the tidying below does not run for it.
    if (!axis_label_font_value(key, nullptr)) return copy;

    // The order below matters: stale entries go first, then overrides equal to the axis value,
    // then the shared value is lifted, and emptied entries are dropped last because the earlier
    // steps can leave some behind.
    std::vector<std::string> keys;
    for (const auto& label : axis_labels) keys.push_back(entry_key(label));
    // Stale entries of the bucket in use: no label shows them any more.
    for_each_bucket(labels, [&](const char* name, Json& bucket) {
        if (name == bucket_name) drop_overrides_without_visible(bucket, keys);
    });
    // Overrides that repeat the axis value.
    const std::string base = *axis_label_font_value(key, member(labels, key));
    for_each_bucket(labels, [&](const char*, Json& bucket) { drop_matching_font_overrides(bucket, key, base); });
    // A value every label of the axis shows becomes the axis value.
    if (!axis_labels.empty()) {
        // Looked up again after the pruning, so removed overrides no longer count towards what a
        // label shows.
        const Json* overrides = member(labels, "overrides");
        const Json* bucket = overrides != nullptr ? member(*overrides, bucket_name) : nullptr;
        if (bucket != nullptr && !bucket->is_object()) bucket = nullptr;
        std::vector<std::string> effective;
        for (const std::string& label_key : keys) {
            const Json* entry = bucket != nullptr ? member(*bucket, label_key) : nullptr;
            const Json* own = entry != nullptr ? member(*entry, key) : nullptr;
            // The label's own value if it has one, else the axis value. If the axis has "12" and
            // all three labels override it with "14", the list is three times "14"; "14" becomes
            // the axis value and the three overrides go.
            effective.push_back(*axis_label_font_value(key, own != nullptr ? own : member(labels, key)));
        }
        // effective[0] exists because axis_labels is not empty and each key adds one item.
        if (std::all_of(effective.begin(), effective.end(), [&](const std::string& e) { return e == effective[0]; })) {
            labels[k] = effective.front();
            for_each_bucket(labels, [&](const char* name, Json& in_use) {
                if (name != bucket_name) return;
                for (auto& [_, entry] : in_use.items())
                    if (entry.is_object()) entry.erase(k);
            });
        }
    }
    // Entries left without members.
    for_each_bucket(labels, [&](const char*, Json& bucket) { drop_empty_override_entries(bucket); });
    return copy;
}

std::optional<EditCommand> axis_label_style_command(const Json& document, std::string_view key, const Json& value,
                                                    const std::vector<std::string>& selected_ids,
                                                    const std::vector<AxisLabelRef>& axis_labels) {
    // The first pass is needed for the side alone. Only then can the labels of that axis be
    // counted, and the second pass uses the count to tell All from Several.
    const auto first = parse_axis_label_selection(selected_ids, 0);
    if (!first) return std::nullopt;
    std::vector<KeyedValueText> records;
    for (const AxisLabelRef& label : axis_labels) records.push_back({label.side, label.text, Json(label.index)});
    std::vector<std::pair<std::string, std::uint64_t>> on_axis;
    for (auto& [text, index] : entry_values_for_key(std::move(records), first->side))
        on_axis.emplace_back(std::move(text), index.get<std::uint64_t>());
    // Holds a value whenever the first pass did: the count affects the scope, not whether the ids
    // parse.
    const auto selection = parse_axis_label_selection(selected_ids, on_axis.size());
    auto changed = apply_axis_label_style(document, selection->side, key, value, selection->scope,
                                          selection->labels, on_axis);
    if (!changed) return std::nullopt;
    EditCommand command;
    command.kind = CommandKind::ScopeAwareChangeAxisLabelProperty;
    // With no difference the command is still returned, with an empty operation list; none is kept
    // for a change that does not apply.
    if (auto op = changed_path_set_op(document, *changed, "axes." + selection->side + ".labels"))
        command.ops.push_back(std::move(*op));
    return command;
}

std::vector<AxisLabelRef> axis_label_refs(const Json& list) {
    std::vector<AxisLabelRef> out;
    if (!list.is_array()) return out;
    for (const Json& entry : list) {
        if (entry.is_string()) {
            // An id that does not parse is dropped without ending the list.
            if (auto id = parse_axis_label_id(entry.get_ref<const std::string&>()))
                out.push_back({std::move(id->side), std::move(id->text), id->index});
            continue;
        }
        const Json* side = member(entry, "side");
        const Json* text = member(entry, "text");
        const Json* index = member(entry, "index");
        // Side and index are required, and the index has to be stored as an unsigned number; a
        // missing or non-string text merely becomes empty.
        if (side == nullptr || !side->is_string() || index == nullptr || !index->is_number_unsigned()) continue;
        out.push_back({side->get<std::string>(), text != nullptr && text->is_string() ? text->get<std::string>() : "",
                       index->get<std::uint64_t>()});
    }
    return out;
}

}  // namespace kg::addin
