// Rules a sheet attaches to ranges (conditional formats and validations)
// as cells are pasted or moved under them: rule formulas read relative to
// the rule's first cell (the start of its first range), so a rule losing
// that cell, or one piece of a rule landing elsewhere, has its formulas
// re-based; pieces that read the same once re-based are one rule over
// several ranges, as saved workbooks keep them.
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

// The format's formulas re-based from the cell `from` to the cell `to`, as
// `rebase_rule_formulas` of validation_cells.h does for a validation.
void rebase_rule_formulas(CondFormat& rule, CellRef from, CellRef to);

// Removes the ranges from every conditional format's ranges; a format
// whose first cell goes has its formulas re-based to its new first cell, and
// one left without ranges is dropped (the others keep their places).
void clear_cond_formats_in_ranges(std::vector<CondFormat>& formats, std::span<const RangeRef> ranges);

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
