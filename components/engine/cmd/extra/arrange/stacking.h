// The drawing objects of one kind on a sheet, and moves in the stacking
// order. Charts, pictures and shapes share one order (the sheet's
// `drawing_stack`): the first entry is the back-most, the last the
// front-most.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// (id, anchor) of each object of the list the kind text picks, in list
// order: "chart" the charts, "image" the pictures, any other text (exact
// bytes, so "Chart" too) the shapes. The anchors are the sheet's own, for
// the commands that move them.
std::vector<std::pair<std::uint32_t, Anchor*>> drawing_objects_of_kind(Sheet& sheet, std::string_view kind);

// The list with the element at `index` taken out and put back one place
// (or, with `to_end`, all the way) toward the front (`forward`, the end
// of the list) or the back; an index past the list changes nothing.
template <class T>
std::vector<T> move_in_z_order(std::vector<T> list, std::size_t index, bool forward, bool to_end) {
    if (index >= list.size()) return list;
    T object = std::move(list[index]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    std::size_t to = 0;
    if (forward) to = to_end ? list.size() : std::min(index + 1, list.size());
    else to = to_end || index == 0 ? 0 : index - 1;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), std::move(object));
    return list;
}

}  // namespace kg::sheet
