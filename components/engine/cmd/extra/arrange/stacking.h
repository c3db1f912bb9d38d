// The drawing objects of one kind on a sheet, and their stacking order. Each
// kind (charts, pictures, shapes) has its own list: the first entry is the
// back-most, the last the front-most; there is no order across kinds.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "components/engine/workbook/charts.h"
#include "components/engine/workbook/drawings.h"
#include "components/engine/workbook/workbook.h"

namespace kg::sheet {

// (id, anchor) of each object of the list the kind text picks ("chart",
// "image", anything else the shapes), in list order.
std::vector<std::pair<std::uint32_t, Anchor*>> objects_of_kind(Sheet& sheet, std::string_view kind);

// Takes the element at `index` out and puts it back one place (or all the
// way) toward the front or the back; an index past the list does nothing.
template <class T>
void move_in_stacking_order(std::vector<T>& list, std::size_t index, bool forward, bool all_the_way) {
    if (index >= list.size()) return;
    T object = std::move(list[index]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    std::size_t to = 0;
    if (forward) to = all_the_way ? list.size() : std::min(index + 1, list.size());
    else to = all_the_way || index == 0 ? 0 : index - 1;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), std::move(object));
}

}  // namespace kg::sheet
