// The groups of a sheet's row or column outline, derived from the levels of
// the line records: a group of level L is a maximal run of consecutive lines
// whose level is at least L; its summary line is the line after it.
#pragma once

#include <cstdint>
#include <vector>

#include "components/model/workbook/workbook.h"

namespace kg::sheet {

struct OutlineGroup {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::uint8_t level = 1;   // 1 to 7
    bool all_hidden = false;  // every line of the run is hidden
    friend bool operator==(const OutlineGroup&, const OutlineGroup&) = default;
};

// Inner groups come before the groups that hold them (a run is listed when
// it closes). Levels above 7 count as 7; level-0 lines and gaps break runs.
std::vector<OutlineGroup> outline_groups(const LineMap& lines);

// The deepest level over the records (above 7 counts 7); 0 for none. It
// sizes the outline gutter.
std::uint8_t max_outline_level(const LineMap& lines);

}  // namespace kg::sheet
