// What a chart's data labels show and where one label's own override lives:
// the label keys of a data label (column and series, each an index, the
// total marker or "not a number"), the parts the labels show in order
// ("text", "absolute", "percentage") and the per-label override object,
// whose place depends on the chart type. Reads only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/menu/hit_element.h"

namespace kg::addin::menu {

struct LabelKey {
    enum class Kind : std::uint8_t { index, total, not_a_number };
    Kind kind = Kind::index;
    std::int64_t index = 0;
    friend bool operator==(const LabelKey&, const LabelKey&) = default;
};

// A key read from an attribute or id part: missing or empty "0", "total"
// the total marker (when allowed), else the integer text read leniently,
// "not a number" when it reads nothing.
LabelKey label_key_from_text(std::optional<std::string_view> text, bool total_allowed);
// The key as a path step: the index in decimal, "total" or "NaN".
std::string column_key_text(const LabelKey& key);
// The column and series keys of a hit label ("data-column-index",
// "data-series-index").
std::pair<LabelKey, LabelKey> hit_label_keys(const HitElement& hit);

// `annotations.dataLabels.labelParts` (known words, no repeats, in order),
// else the single `displayType` mapped to its parts ("absolute" by
// default); with `with_text`, "text" first before a mapped list.
std::vector<std::string> label_display_type_parts(const Json& document, bool with_text);

// The per-label override of a data label by the document's chart type:
//   mekko, barMekko           <chartType>.overrides.<C>.<S>.dataLabel
//   waterfall                 waterfall.overrides.<C>.<S>.dataLabel
//   stackedArea(100)          area.dataLabels.overrides.<S>.<C>
//   any other                 bar.series.<S>.overrides.<C>.dataLabel
// Nothing when a step is missing.
const Json* data_label_override_at(const Json& document, const LabelKey& column, const LabelKey& series);
// Some data label of the chart has a non-empty text override.
bool has_label_text_override(const Json& document);

}  // namespace kg::addin::menu
