// Read-only lookups the element description and the selection targets
// share: the drawn element an overlay id names, identities read out of
// element ids, and probes of the chart document (pie slice angles, Mekko
// column totals, axis break ids, annotation entries).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"

namespace kg::addin::menu {

using chart::DrawElement;

// The element's side as text ("top", "bottom", "left", "right"), empty
// without a side.
std::string_view element_side_text(const DrawElement& element);
// The element's text without line feeds; empty when it shows none.
std::string element_text(const DrawElement& element);
// The document's `chartType` when it is a text, else empty.
std::string_view chart_type_of(const Json& document);

// The element with the id; else, for "axisBreak-<digits>", the first whose
// id begins "axisBreak-<digits>-"; else, for a shaded region's id, its
// "-body" element; else none.
const DrawElement* find_drawing_element(const std::vector<DrawElement>& elements, std::string_view id);

// The element's series, else the second "-" part of its id, else 0.
std::uint32_t area_series_index(const DrawElement& element);

// The sum of column c over the series rows (the width row of a barMekko
// left out), none when no row has a number there.
std::optional<std::string> mekko_column_total_text(const Json& document, std::uint64_t column);

// (start, end) in radians of pie slice i (values below 0 count 0).
std::optional<std::pair<double, double>> pie_slice_angles(const Json& document, std::uint64_t slice);

// The `id` of break n of the primary range axis for "axisBreak-<n>[-...]".
std::optional<std::string> axis_break_id(const Json& document, std::string_view id);

// (arrow id, part) of an "annotation-<R>-text-<part>" element whose key is R.
std::optional<std::pair<std::string, std::string>> arrow_label_part(const DrawElement& element);

// The column of a total data label: the point index, else the number of a
// "dataLabel-<c>-total" id.
std::optional<std::uint32_t> data_label_total_column(const DrawElement& element);

// True when `annotations` holds a non-null member `key` in `cagrs`,
// `differenceArrows` or `levelArrows`.
bool annotation_entry_present(const Json& document, std::string_view key);

// The member of an object, or null (also for a null `at` or a non-object).
const Json* json_member(const Json* at, std::string_view name);
// Clustered bars: a "clusteredBar" chart, or a "combo" whose
// `combo.barLayout` is "clustered".
bool clustered_bars(const Json& document);

// The value at a JSON pointer, or null when there is none.
const Json* json_at_pointer(const Json& document, std::string_view pointer);

}  // namespace kg::addin::menu
