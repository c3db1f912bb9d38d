// The list steps the menu model gathers with: rows of the table, target
// keys, texts not yet taken, axis labels of one side, tick value texts and
// direct-label indices. Each walks its input in order and returns a new
// list in that order.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "base/named_entries.h"
#include "src-pptx-com-addin/engine/direct_labels/direct_label_placement.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"

namespace kg::addin::menu {

// The array entries of a JSON array, copied; nothing for a non-array.
std::vector<Json> array_rows(const Json& array);
// The texts of `texts` that `taken` does not hold.
std::vector<std::string> texts_not_in(const std::vector<std::string>& texts, const std::vector<std::string>& taken);
// Axis labels (kind 5) of the side named exactly by `side`.
std::vector<const chart::DrawElement*> side_elements(const std::vector<chart::DrawElement>& elements,
                                                     std::string_view side);
// k * step for k = k0, k0 + 1, ... while at most 100.00000001, as number
// texts; a step of zero or below (or not a number) gives nothing.
std::vector<std::string> step_value_texts(double step, std::int32_t k0);
// The number texts of the values after the first `skip`.
std::vector<std::string> value_texts_after(const std::vector<double>& values, std::size_t skip);
// The texts of the (key, text) pairs whose key is `key`, in order.
std::vector<std::string> texts_recorded_under(const std::vector<std::pair<std::string, std::string>>& pairs,
                                              std::string_view key);
// "0" .. "n-1".
std::vector<std::string> index_texts(std::uint64_t count);

// n of a "directLabel-<n>" id.
using overlay::parse_direct_label_id;
// The series of the direct-label ids among `ids`, in order.
std::vector<std::uint32_t> direct_label_indices_of_ids(const std::vector<std::string>& ids);
// The series of the drawn (visible) direct labels, in drawing order.
std::vector<std::uint32_t> visible_direct_label_indices(const std::vector<chart::DrawElement>& elements);

// Where each drawn direct label's placed label lies from its drawn box:
// the placed position minus the anchor of the element's box (in layout
// pixels: its points / 0.75) on the placement `side`; the first placed
// label of the series counts, a drawn label with none gives no entry.
struct DirectLabelOffsetEntry {
    std::uint32_t series = 0;
    double x = 0, y = 0;
    friend bool operator==(const DirectLabelOffsetEntry&, const DirectLabelOffsetEntry&) = default;
};
std::vector<DirectLabelOffsetEntry> direct_label_offset_entries(const std::vector<chart::DrawElement>& elements,
                                                                chart::Side side,
                                                                const std::vector<chart::PlacedDirectLabel>& placed);

// Owned copies of fixed texts.
std::vector<std::string> strings_from_strs(std::initializer_list<std::string_view> texts);

// The entries whose name is one of a list of names (`entries_named_in`).
using kg::entries_named_in;

// The value an axis label shows: its text without line feeds and ","
// read as a decimal number; none when it does not read.
std::optional<double> axis_label_value(const chart::DrawElement& element);
// The shown values of the axis labels without a category index (value
// axes), in drawing order; labels that do not read are skipped.
std::vector<double> value_axis_label_values(const std::vector<chart::DrawElement>& elements);
// The values of the size key's labels ("sizeKeyLabel-"), read with the
// custom number format's prefix, postfix and separator.
std::vector<double> size_key_values(const std::vector<chart::DrawElement>& elements, const Json* custom_format);
// One (axis position, value text, label index) per visible axis label, from
// its data attributes; an index text that does not read is 0.
struct AxisLabelEntry {
    std::string side;
    std::string value;
    std::uint64_t index = 0;
    friend bool operator==(const AxisLabelEntry&, const AxisLabelEntry&) = default;
};
std::vector<AxisLabelEntry> axis_label_entries(const std::vector<chart::DrawElement>& elements, const Json& document);
// The text of each element without line feeds ("" without a text).
std::vector<std::string> element_texts(const std::vector<const chart::DrawElement*>& elements);

// "/combo/seriesTypes/<i>" is the text "line".
bool is_line_series(const Json& document, std::uint64_t series);
// The indices of [from, to) drawn as bars: all but a combo chart's line
// series; and those line series.
std::vector<std::uint64_t> bar_series_indices(const Json& document, std::uint64_t from, std::uint64_t to);
std::vector<std::uint32_t> combo_line_series_indices(const Json& document, std::uint32_t from, std::uint32_t to);
// Of the rows after `skip`: the numbers in cell c + 1 (rows without a number
// there add nothing); the second cell when a number above 0, else 0; the
// cells after the first.
std::vector<double> column_numbers(const std::vector<Json>& rows, std::size_t skip, std::size_t column);
std::vector<double> first_series_values(const std::vector<Json>& rows, std::size_t skip);
std::vector<std::vector<Json>> series_value_rows(const std::vector<Json>& rows, std::size_t skip);

}  // namespace kg::addin::menu
