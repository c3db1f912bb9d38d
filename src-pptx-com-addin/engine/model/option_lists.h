// Per-series option lists of the records: one entry per element of a
// document array, none where the element has the wrong type.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/style/option_readers.h"

namespace kg::chart {

// The entry at `index`; none past the end.
template <class T>
const std::optional<T>& option_at(const std::vector<std::optional<T>>& list, std::size_t index) {
    static const std::optional<T> kNone;
    return index < list.size() ? list[index] : kNone;
}

// A per-series option's entry for each series 0 .. count - 1, read through
// series_entry_value (an array by series, or an object keyed by the series
// index): none where the series has no entry, else what `read` makes of it
// (none for a value of the wrong kind).
template <class T>
using SeriesOptionEntry = std::optional<std::optional<T>>;

template <class T, class Read>
std::vector<SeriesOptionEntry<T>> read_series_entries_of(const Json& value, std::size_t count, Read read) {
    std::vector<SeriesOptionEntry<T>> out(count);
    for (std::size_t i = 0; i < count; ++i)
        if (const std::optional<Json> entry = series_entry_value(value, false, i)) out[i] = read(*entry);
    return out;
}

// The entry of series `index`; none past the end or without an entry.
template <class T>
std::optional<T> entry_at(const std::vector<SeriesOptionEntry<T>>& list, std::size_t index) {
    return index < list.size() && list[index] ? *list[index] : std::nullopt;
}

// One entry per element of `list` when it is an array (its text, or its
// number); empty for anything else.
std::vector<std::optional<std::string>> read_text_list(const Json& list);
std::vector<std::optional<double>> read_number_list(const Json& list);

}  // namespace kg::chart
