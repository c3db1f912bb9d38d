#include "src-pptx-com-addin/engine/document/chart_kind.h"

#include <string_view>

#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {

namespace {

bool is_horizontal(const Json& document) { return json_text(json_member(document, "orientation")) == "horizontal"; }

}  // namespace

std::string document_chart_id(const Json& document) {
    return std::string(json_text(json_member(document, "id")).value_or("chart"));
}

std::string chart_type_as_written(const Json& document) { return dump_compact(json_member(document, "chartType")); }

bool is_horizontal_pie(const Json& document) {
    const std::optional<std::string_view> type = json_text(json_member(document, "chartType"));
    return type && (*type == "pie" || *type == "donut") && is_horizontal(document);
}

bool is_horizontal_scatter(const Json& document) {
    return json_text(json_member(document, "chartType")) == "scatter" && is_horizontal(document);
}

std::optional<Json> upright_pie_document(const Json& document) {
    if (!is_horizontal_pie(document) || !document.is_object()) return std::nullopt;
    Json upright = document;
    upright.erase("orientation");
    return upright;
}

}  // namespace kg::chart
