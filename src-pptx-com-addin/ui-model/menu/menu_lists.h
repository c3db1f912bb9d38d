// The list steps the menu model gathers with: rows of the table, target
// keys, texts not yet taken, axis labels of one side, tick value texts and
// direct-label indices. Each walks its input in order and returns a new
// list in that order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"

namespace kg::addin::menu {

// The array entries of a JSON array, copied; nothing for a non-array.
std::vector<Json> array_rows(const Json& array);
// The "key" texts of the objects of a list (targets without one skipped).
std::vector<std::string> item_keys(const std::vector<Json>& items);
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
// "0" .. "n-1".
std::vector<std::string> index_texts(std::uint64_t count);

// n of a "directLabel-<n>" id.
std::optional<std::uint32_t> parse_direct_label_id(std::string_view id);
// The series of the direct-label ids among `ids`, in order.
std::vector<std::uint32_t> direct_label_indices_of_ids(const std::vector<std::string>& ids);
// The series of the drawn (visible) direct labels, in drawing order.
std::vector<std::uint32_t> visible_direct_label_indices(const std::vector<chart::DrawElement>& elements);

}  // namespace kg::addin::menu
