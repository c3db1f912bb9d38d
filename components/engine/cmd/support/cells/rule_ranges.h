// Rules a sheet attaches to ranges (conditional formats and validations)
// as cells are pasted under them: rule formulas read relative to the rule's
// first cell (the start of its first range), so pieces of rules that read
// the same once re-based there are one rule over several ranges, as saved
// workbooks keep them (clearing and re-basing: validation_cells.h).
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/model/workbook/validations_cond_formats.h"

namespace kg::sheet {

// The ranges as fewer rectangles: neighbouring or overlapping ranges over
// the same columns joined, then those over the same rows; ordered by their
// first cell (row, then column). Single cells in a block become the block.
std::vector<RangeRef> joined_ranges(std::vector<RangeRef> ranges);

// Whether `b` is `a` placed at b's first cell: every setting equal and the
// formulas the same once a's are re-based there (ranges, and a format's
// priority, aside).
bool same_rule_placed(const Validation& a, const Validation& b);
bool same_rule_placed(const CondFormat& a, const CondFormat& b);

// The rules from `first_new` on joined, in order, to the first earlier rule
// they match (`same_rule_placed`): they leave the list, their ranges go to
// that rule's, which are then `joined_ranges` (its formulas re-based when
// its first cell changes). With `join_older` false they join only each
// other, never a rule before `first_new`.
void join_placed_rules(std::vector<Validation>& rules, std::size_t first_new, bool join_older);
void join_placed_rules(std::vector<CondFormat>& rules, std::size_t first_new, bool join_older);

}  // namespace kg::sheet
