/*
 * Parses document text within fixed limits and measures how deeply a value nests.
 */
#include "src-pptx-com-addin/engine/document/chart_document.h"

#include <algorithm>

namespace kg::chart {

std::size_t nesting_depth(const Json& value) {
    if (!value.is_structured()) return 0;
    std::size_t deepest = 0;
    // Iterating an object gives its member values: {"a": [1]} counts 0 for 1, 1 for the list and 2
    // in all.
    for (const Json& item : value) deepest = std::max(deepest, nesting_depth(item));
    return deepest + 1;
}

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
