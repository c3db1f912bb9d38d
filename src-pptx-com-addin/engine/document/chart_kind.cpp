/*
 * Reads single members of the raw JSON document and compares their text, so a member that is not a
 * text simply fails the comparison.
 */
#include "src-pptx-com-addin/engine/document/chart_kind.h"

#include <string_view>

#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {

namespace {

// An empty optional never equals a text, so anything but the exact word counts as not horizontal.
bool is_horizontal(const Json& document) { return json_text(json_member(document, "orientation")) == "horizontal"; }

}  // namespace

std::string_view resolved_chart_type(std::string_view type) {
    if (type == "bubble") return "scatter";
    if (type == "donut") return "pie";
    return type;
}

bool has_empty_data_grid(const Json& document) {
    const Json& data = json_member(document, "seriesData");
    // The empty test must come first, since an empty list has no data[0] to read. Both [] and [[]]
    // count as empty; [["A"]] does not.
    return data.is_array() && (data.empty() || data[0] == Json::array());
}

std::string document_chart_id(const Json& document) {
    return std::string(json_text(json_member(document, "id")).value_or("chart"));
}

std::string chart_type_as_written(const Json& document) { return dump_compact(json_member(document, "chartType")); }

bool is_horizontal_pie(const Json& document) {
    const std::optional<std::string_view> type = json_text(json_member(document, "chartType"));
    return type && (*type == "pie" || *type == "donut") && is_horizontal(document);
}

bool is_horizontal_scatter(const Json& document) {
    const std::optional<std::string_view> type = json_text(json_member(document, "chartType"));
    return type && resolved_chart_type(*type) == "scatter" && is_horizontal(document);
}

std::optional<Json> upright_pie_document(const Json& document) {
    if (!is_horizontal_pie(document) || !document.is_object()) return std::nullopt;
    // The change is made on a copy, so the caller's document keeps its orientation.
    Json upright = document;
    upright.erase("orientation");
    return upright;
}

}  // namespace kg::chart
