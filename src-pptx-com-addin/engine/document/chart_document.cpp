#include "src-pptx-com-addin/engine/document/chart_document.h"

namespace kg::chart {

Result<ChartDocument> parse_chart_document(std::string_view text) {
    auto parsed = parse_json(text, kChartDocumentLimits);
    if (!parsed) return parsed.error();
    if (!parsed->is_object()) {
        return Error{"invalid_document", "a chart document is a JSON object, not " +
                                             std::string(json_type_name(*parsed))};
    }
    return std::move(*parsed);
}

}  // namespace kg::chart
