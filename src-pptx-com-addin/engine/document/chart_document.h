// Reading a stored chart document (a shape tag, a file, an automation
// argument). The text comes from outside, so its size and nesting are bounded
// before anything is built from it.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "src-pptx-com-addin/engine/document/document_path.h"

namespace kg::chart {

// Bounds of a stored document. The default documents are about 15 KB and 6
// levels deep; data-sheet cells kept inside a chart (`sheetCells`) make the
// largest real documents, far below these.
inline constexpr JsonLimits kChartDocumentLimits{
    .max_bytes = 16u << 20,  // 16 MiB
    .max_depth = 64,
};

// Parses a stored chart document. Errors: the codes of parse_json
// ("invalid_json", "json_too_large", "json_too_deep"), and "invalid_document"
// when the text is JSON but not an object.
Result<ChartDocument> parse_chart_document(std::string_view text);

}  // namespace kg::chart
