/*
 * Turns the attributes of a hit label into column and series keys, and uses such keys to find the
 * label's override object in the chart document. Keys become path steps through column_key_text,
 * and data_label_override_at picks the path by chart type. Lookups go through label_parts_walk, so
 * a missing step yields a null pointer. Returned pointers point into the caller's document and are
 * valid only while it lives unchanged.
 */
#include "src-pptx-com-addin/ui-model/menu/label_parts.h"

#include <algorithm>
#include <array>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"

namespace kg::addin::menu {
namespace {

constexpr std::array<std::string_view, 3> kLabelPartWords{"text", "absolute", "percentage"};

// The view refers to the string inside the document; it is empty when the type is missing or not a
// string, which leads callers to their default branch.
std::string_view label_parts_chart_type(const Json& document) {
    const Json* type = json_child_by_segment(&document, "chartType");
    return type != nullptr && type->is_string() ? std::string_view(type->get_ref<const std::string&>()) : std::string_view();
}

// There is no early exit: a null from one step is passed on to the next lookup and comes out as
// null at the end.
const Json* label_parts_walk(const Json* at, std::initializer_list<std::string_view> steps) {
    for (const std::string_view step : steps) at = json_child_by_segment(at, step);
    return at;
}

// Every text label under a map of entries, `depth` levels of keys deep,
// then the member path; a text of white space alone is no text.
bool label_parts_any_text(const Json* map, int depth, std::initializer_list<std::string_view> tail) {
    // Scalars are turned away here because iterating over a JSON string or number would yield the
    // value itself as a single entry.
    if (map == nullptr || !(map->is_object() || map->is_array())) return false;
    for (const Json& entry : *map) {
        if (depth > 1) {
            if (label_parts_any_text(&entry, depth - 1, tail)) return true;
            continue;
        }
        const Json* text = label_parts_walk(&entry, tail);
        if (text != nullptr && text->is_string() && !trim_unicode_space(text->get_ref<const std::string&>()).empty())
            return true;
    }
    return false;
}

}  // namespace

LabelKey label_key_from_text(std::optional<std::string_view> text, bool total_allowed) {
    // A missing attribute means index 0, not "not a number"; only text that is present but
    // unreadable gives the latter.
    if (!text || text->empty()) return LabelKey{};
    if (total_allowed && *text == "total") return LabelKey{LabelKey::Kind::total, 0};
    if (auto n = parse_int_text(text)) return LabelKey{LabelKey::Kind::index, *n};
    return LabelKey{LabelKey::Kind::not_a_number, 0};
}

std::string column_key_text(const LabelKey& key) {
    switch (key.kind) {
    case LabelKey::Kind::total:
        return "total";
    case LabelKey::Kind::not_a_number:
        return "NaN";
    case LabelKey::Kind::index:
        break;
    }
    return std::to_string(key.index);
}

std::pair<LabelKey, LabelKey> hit_label_keys(const HitElement& hit) {
    const auto text = [&](std::string_view name) -> std::optional<std::string_view> {
        const std::string* value = hit.attribute(name);
        return value != nullptr ? std::optional<std::string_view>(*value) : std::nullopt;
    };
    // Only the series may be the total marker; "total" as a column goes through the integer
    // reading like any other text. The views taken from the hit are used up here, as the keys hold
    // no text.
    return {label_key_from_text(text("data-column-index"), false), label_key_from_text(text("data-series-index"), true)};
}

std::vector<std::string> label_display_type_parts(const Json& document, bool with_text) {
    std::vector<std::string> parts;
    const Json* listed = label_parts_walk(&document, {"annotations", "dataLabels", "labelParts"});
    if (listed != nullptr && listed->is_array())
        for (const Json& part : *listed) {
            if (!part.is_string()) continue;
            const std::string& word = part.get_ref<const std::string&>();
            // Unknown words are dropped and the first of a repeated word wins: "percentage",
            // "foo", "absolute", "percentage" gives percentage, absolute.
            if (std::find(kLabelPartWords.begin(), kLabelPartWords.end(), word) == kLabelPartWords.end()) continue;
            if (std::find(parts.begin(), parts.end(), word) == parts.end()) parts.push_back(word);
        }
    // A list with at least one known word is final, and with_text has no effect on it. An empty
    // list, or one of unknown words only, falls through to displayType.
    if (!parts.empty()) return parts;
    if (with_text) parts.emplace_back("text");
    const Json* display = label_parts_walk(&document, {"annotations", "dataLabels", "displayType"});
    const std::string_view type =
        display != nullptr && display->is_string() ? std::string_view(display->get_ref<const std::string&>()) : "";
    // The order of the parts is the display order, so the two combined types differ only in which
    // part leads. With with_text, "percentageWithAbsolute" gives text, percentage, absolute.
    if (type == "percentage") {
        parts.emplace_back("percentage");
    } else if (type == "absoluteWithPercentage" || type == "absolute_percentage") {
        parts.emplace_back("absolute");
        parts.emplace_back("percentage");
    } else if (type == "percentageWithAbsolute" || type == "percentage_absolute") {
        parts.emplace_back("percentage");
        parts.emplace_back("absolute");
    } else {
        parts.emplace_back("absolute");
    }
    return parts;
}

// The order of the keys depends on the chart type. For column 2 and series 1 a waterfall reads
// waterfall.overrides.2.1.dataLabel, a bar chart bar.series.1.overrides.2.dataLabel, and a stacked
// area area.dataLabels.overrides.1.2, where the entry is the override itself with no dataLabel
// member inside.
const Json* data_label_override_at(const Json& document, const LabelKey& column, const LabelKey& series) {
    const std::string c = column_key_text(column), s = column_key_text(series);
    const std::string_view type = label_parts_chart_type(document);
    if (type == "mekko" || type == "barMekko")
        return label_parts_walk(&document, {type, "overrides", c, s, "dataLabel"});
    if (type == "waterfall") return label_parts_walk(&document, {"waterfall", "overrides", c, s, "dataLabel"});
    if (type == "stackedArea" || type == "stackedArea100")
        return label_parts_walk(&document, {"area", "dataLabels", "overrides", s, c});
    return label_parts_walk(&document, {"bar", "series", s, "overrides", c, "dataLabel"});
}

bool has_label_text_override(const Json& document) {
    // The places are searched without looking at chartType. Depth 2 stands for the two key levels
    // above a label; for bars the loop over the series takes one level, which leaves depth 1.
    if (label_parts_any_text(label_parts_walk(&document, {"waterfall", "overrides"}), 2, {"dataLabel", "textLabel"}))
        return true;
    const Json* series = label_parts_walk(&document, {"bar", "series"});
    if (series != nullptr && (series->is_array() || series->is_object()))
        for (const Json& entry : *series)
            if (label_parts_any_text(json_child_by_segment(&entry, "overrides"), 1, {"dataLabel", "textLabel"}))
                return true;
    return label_parts_any_text(label_parts_walk(&document, {"area", "dataLabels", "overrides"}), 2, {"textLabel"});
}

}  // namespace kg::addin::menu
