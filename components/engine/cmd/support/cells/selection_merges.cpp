/*
 * Widens each selected range to the bounding box of itself and every merged area it meets.
 */
#include "components/engine/cmd/support/cells/selection_merges.h"

#include <algorithm>

namespace kg::sheet {

void expand_selection_to_merges(Selection& selection, const Sheet& sheet) {
    for (RangeRef& range : selection.ranges) {
        // A wider range may now touch a merge passed earlier in the list, so the list is walked
        // again until nothing grows.
        for (bool grew = true; grew;) {
            grew = false;
            for (const RangeRef& m : sheet.merges) {
                if (!range_intersection(range, m)) continue;
                const RangeRef wider{{std::min(range.start.row, m.start.row), std::min(range.start.col, m.start.col)},
                                     {std::max(range.end.row, m.end.row), std::max(range.end.col, m.end.col)}};
                if (wider != range) {
                    range = wider;
                    grew = true;
                }
            }
        }
    }
}

}  // namespace kg::sheet
