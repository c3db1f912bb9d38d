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

// A chart stores its document as compact JSON text of at most this many
// bytes (1 MiB): the add-in writes no longer one into a slide, and
// automation takes no longer one as an argument.
inline constexpr std::size_t kMaxDocumentBytes = 1048576;

// Bounds of every read of a chart document text (a shape tag, a file, a
// clipboard payload, the overlay's copy). Four times the stored limit: a
// text edit made in place rewrites the stored text without the size check,
// a file may be indented, and another writer may have stored a little more;
// a larger text is no chart this system could have stored. The default
// documents are about 15 KB and 6 levels deep.
inline constexpr JsonLimits kChartDocumentLimits{
    .max_bytes = 4 * kMaxDocumentBytes,  // 4 MiB
    .max_depth = 64,
};

// Parses a stored chart document. Errors: the codes of parse_json
// ("invalid_json", "json_too_large", "json_too_deep"), and "invalid_document"
// when the text is JSON but not an object.
Result<ChartDocument> parse_chart_document(std::string_view text);

}  // namespace kg::chart
