// Per-series option lists of the records: one entry per element of a
// document array, none where the element has the wrong type.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"

namespace kg::chart {

// The entry at `index`; none past the end.
template <class T>
const std::optional<T>& option_at(const std::vector<std::optional<T>>& list, std::size_t index) {
    static const std::optional<T> kNone;
    return index < list.size() ? list[index] : kNone;
}

// One entry per element of `list` when it is an array (its text, or its
// number); empty for anything else.
std::vector<std::optional<std::string>> read_text_list(const Json& list);
std::vector<std::optional<double>> read_number_list(const Json& list);

}  // namespace kg::chart
