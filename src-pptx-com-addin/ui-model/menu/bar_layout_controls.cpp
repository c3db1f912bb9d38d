/*
 * Builds the controls for a clicked bar and finds the overrides stored for a segment or its label
 * text. Most of the work is walking paths: bar_layout_steps descends the document and gives null
 * at the first missing step, so absent settings end in defaults rather than errors. The override
 * pointers handed back refer into the document passed in and hold only while it lives unchanged.
 */
#include "src-pptx-com-addin/ui-model/menu/bar_layout_controls.h"

#include <algorithm>
#include <array>

#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/menu/label_parts.h"
#include "src-pptx-com-addin/ui-model/menu/series_toolbars.h"
#include "src-pptx-com-addin/ui-model/numfmt/number_format_model.h"

namespace kg::addin::menu {
namespace {

const Json* bar_layout_member(const Json* object, std::string_view key) {
    if (object == nullptr || !object->is_object()) return nullptr;
    const auto it = object->find(key);
    return it == object->end() ? nullptr : &*it;
}

const Json* bar_layout_steps(const Json* at, std::initializer_list<std::string_view> steps) {
    for (const std::string_view step : steps) {
        at = json_child_by_segment(at, step);
        if (at == nullptr) return nullptr;
    }
    return at;
}

// Missing values and values that are no array count as empty, so callers can compare sizes
// directly.
std::size_t bar_layout_array_size(const Json* value) { return value != nullptr && value->is_array() ? value->size() : 0; }

// Asks three sources in turn, and the first usable one decides: the state's value rows, then
// seriesData, then the legend colours.
bool bar_layout_two_series(const MenuContext& context) {
    if (context.state.series_value_rows && !context.state.series_value_rows->empty())
        return context.state.series_value_rows->size() >= 2;
    const std::size_t rows = bar_layout_array_size(bar_layout_member(&context.document, "seriesData"));
    // The first row of seriesData is not counted as a series, so three rows make two series. With
    // exactly two rows the answer is no, and the legend is not asked; it serves only for fewer
    // rows.
    if (rows >= 2) return rows - 1 >= 2;
    return bar_layout_array_size(bar_layout_steps(&context.document, {"legend", "colors"})) >= 2;
}

// Maps the stored sort to one of the five known values. The short "asc" becomes "heightAsc"; an
// unset, non-string or unknown sort, "desc" included, becomes "heightDesc".
std::string bar_layout_sort_value(const Json& document) {
    const Json* sort = bar_layout_steps(&document, {"barMekko", "sort"});
    if (sort == nullptr || !sort->is_string()) return "heightDesc";
    const std::string& s = sort->get_ref<const std::string&>();
    if (s == "asc") return "heightAsc";
    for (const std::string_view v : {"heightAsc", "heightDesc", "widthAsc", "widthDesc", "dataOrder"})
        if (s == v) return s;
    return "heightDesc";
}

}  // namespace

std::vector<Json> bar_layout_controls(const MenuContext& context, bool waterfall_column) {
    const Json& document = context.document;
    const Json* type_value = bar_layout_member(&document, "chartType");
    const std::string type =
        type_value != nullptr && type_value->is_string() ? type_value->get<std::string>() : std::string();
    std::vector<Json> controls;
    controls.push_back(Json{{"type", "fillAndStroke"},
                            {"label", "Fill & Stroke"},
                            {"config", series_color_toolbar(context.document, context.hit.attributes, type.empty() ? "bar" : type)}});
    if (waterfall_column)
        if (auto column = waterfall_column_control(document, context.hit.attributes, "data-column-index"))
            controls.push_back(Json{{"type", "waterfallColumn"}, {"label", "Metadata"}, {"config", std::move(*column)}});
    bool orderable = false;
    for (const std::string_view t : {"stackedBar", "clusteredBar", "stackedBar100", "mekko", "barMekko", "combo"})
        orderable = orderable || type == t;
    // A combo with clustered bars has no stack to reorder, so it loses the control again; any
    // other or missing barLayout keeps it.
    if (type == "combo" && bar_layout_steps(&document, {"combo", "barLayout"}) != nullptr &&
        *bar_layout_steps(&document, {"combo", "barLayout"}) == Json("clustered"))
        orderable = false;
    if (orderable && bar_layout_two_series(context)) {
        // Only a stored boolean true counts as reversed; a string "true" or a number 1 shows as
        // not reversed.
        const Json* reverse = bar_layout_steps(&document, {"bar", "reverseStackOrder"});
        controls.push_back(Json{{"type", "stackOrder"},
                                {"label", "Segment Order"},
                                {"config", Json{{"reverseStackOrder", reverse != nullptr && *reverse == Json(true)}}}});
    }
    if (type == "barMekko")
        controls.push_back(Json{{"type", "barMekkoOrder"},
                                {"label", "Bar Order"},
                                {"config", Json{{"currentValue", bar_layout_sort_value(document)}}}});
    return controls;
}

// The nesting order depends on the chart type: mekko and barMekko file overrides under the column
// and then the series, the others under the series and then the column.
const Json* segment_override_value(const Json& document, std::string_view chart_type, const LabelKey& series,
                                   const LabelKey& column) {
    const std::string s = column_key_text(series), c = column_key_text(column);
    if (chart_type == "barMekko" || chart_type == "mekko") return bar_layout_steps(&document, {chart_type, "overrides", c, s});
    return bar_layout_steps(&document, {"bar", "series", s, "overrides", c});
}

// Takes the column before the series, the reverse of segment_override_value. Both are LabelKey, so
// swapped arguments compile and look up the wrong place.
const Json* label_text_override_value(const Json& document, const LabelKey& column, const LabelKey& series) {
    const std::string c = column_key_text(column), s = column_key_text(series);
    const Json* type_value = bar_layout_member(&document, "chartType");
    const std::string type =
        type_value != nullptr && type_value->is_string() ? type_value->get<std::string>() : std::string();
    const Json* found = nullptr;
    if (type == "mekko" || type == "barMekko")
        found = bar_layout_steps(&document, {type, "overrides", c, s, "dataLabel", "textLabel"});
    else if (type == "waterfall")
        found = bar_layout_steps(&document, {"waterfall", "overrides", c, s, "dataLabel", "textLabel"});
    else if (type == "stackedArea" || type == "stackedArea100")
        found = bar_layout_steps(&document, {"area", "dataLabels", "overrides", s, c, "textLabel"});
    else
        found = bar_layout_steps(&document, {"bar", "series", s, "overrides", c, "dataLabel", "textLabel"});
    // A stored value that is not truthy counts as no override, so callers need only test for null.
    return json_is_truthy(found) ? found : nullptr;
}

// The parts depend on whether the document has a label text override anywhere, not on the clicked
// label.
std::vector<std::string> document_label_parts(const Json& document) {
    return label_display_type_parts(document, has_label_text_override(document));
}

}  // namespace kg::addin::menu
