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

// The largest chart document automation takes as an argument, as compact
// JSON (1 MiB).
inline constexpr std::size_t kMaxDocumentBytes = 1048576;

// Bounds of every read of a chart document text (a shape tag, a file, a
// clipboard payload, the overlay's copy), and of every write of a stored
// one: four times the argument's, since a file may be indented and another
// writer (an earlier version, whose text edits made in place grew stored
// documents past the argument's size) may have stored more; such a chart
// is still drawn and edited. This add-in's edits take a document only up
// to kMaxDocumentBytes. A chart that can be read can so be drawn again and
// stored; a larger text is no chart this system could have stored. The
// default documents are about 15 KB and 6 levels deep.
inline constexpr JsonLimits kChartDocumentLimits{
    .max_bytes = 4 * kMaxDocumentBytes,  // 4 MiB
    .max_depth = 64,
};

// Levels of arrays and objects in a value: 0 for a scalar, 1 for a flat
// array or object. A document reads back within kChartDocumentLimits when
// its own levels are at most max_depth. Values come from bounded parses,
// so the recursion is bounded too.
std::size_t nesting_depth(const Json& value);

// Parses a stored chart document. Errors: the codes of parse_json
// ("invalid_json", "json_too_large", "json_too_deep"), and "invalid_document"
// when the text is JSON but not an object.
Result<ChartDocument> parse_chart_document(std::string_view text);

}  // namespace kg::chart
