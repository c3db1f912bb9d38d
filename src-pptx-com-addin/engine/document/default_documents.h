// The embedded default chart documents, one per chart type name, and the
// reference fixture: the stackedBar default chart with the recorded text
// measurements of its reference layout (its "oracle").
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/engine/document/document_path.h"

namespace kg::chart {

// The fourteen type names that have a default document, sorted: barMekko,
// bubble, clusteredBar, combo, donut, line, mekko, pie, scatter, stackedArea,
// stackedArea100, stackedBar, stackedBar100, waterfall.
std::span<const std::string_view> default_document_type_names();

// A new chart of the type: its default document without the `id` key.
// "donut" and "bubble" give documents of chartType "pie" and "scatter".
// Names match exactly (case and all); any other name gives nothing. Parsed
// anew on every call, so callers own independent documents.
std::optional<ChartDocument> default_document_for_type(std::string_view type_name);

// The whole reference fixture: {about, chartId, document, oracle}. The
// fixture is part of the program: a text that does not parse stops it with
// "the default fixture is JSON".
Json default_fixture();

// The fixture's document without its `id` (the stackedBar default document);
// null when the fixture has no document.
Json default_fixture_document();

}  // namespace kg::chart
