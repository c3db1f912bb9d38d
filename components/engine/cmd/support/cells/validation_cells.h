// Data validations (and conditional formats, which are anchored the same
// way) cell by cell: cutting cells out of a sheet's rules and moving a rule
// formula with the cell it is copied to or the cell its rule is anchored at.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/model/workbook/validations_cond_formats.h"

namespace kg::sheet {

// The parts of `range` outside `cut`: the range itself when they do not
// meet, else up to four rectangles in this order: the rows above the
// overlap and those below it (the range's full width), then the overlap's
// rows left and right of it.
std::vector<RangeRef> range_minus_range(const RangeRef& range, const RangeRef& cut);

// Removes the ranges from every validation's ranges, range by range; a
// validation whose first cell goes has its formulas re-based to its new
// first cell (they read from it), and one left without ranges is dropped
// (the others keep their places).
void clear_validation_in_ranges(std::vector<Validation>& validations, std::span<const RangeRef> ranges);
// The same for conditional formats.
void clear_cond_formats_in_ranges(std::vector<CondFormat>& formats, std::span<const RangeRef> ranges);

// The formula with its relative references moved from (from_row, from_col)
// to (to_row, to_col), printed without "=" (leading "=" ignored). A zero
// shift and a text that does not parse come back unchanged.
std::string shift_formula_text(std::string_view text, std::uint32_t from_row, std::uint32_t from_col,
                               std::uint32_t to_row, std::uint32_t to_col);

// The same for a stored rule formula: the text as it was when nothing moves
// (no shift, no parse, or no reference changed), else the shifted print with
// one "=" in front when the text began with "=".
std::string rebase_validation_formula(std::string_view text, std::uint32_t from_row, std::uint32_t from_col,
                                      std::uint32_t to_row, std::uint32_t to_col);

// The rule's formulas re-based from the cell `from` to the cell `to` (a
// relative reference keeps its distance from the rule's first cell): a
// validation's two, every formula of a format (its thresholds too).
void rebase_rule_formulas(Validation& rule, CellRef from, CellRef to);
void rebase_rule_formulas(CondFormat& format, CellRef from, CellRef to);

// Where a rule over `ranges` is anchored once `deleted` (whole lines, or a
// block of cells shifted away) is gone, in the coordinates before the deletion: the first of its cells that
// stays; none when its anchor stays (nothing to re-base) or no cell stays.
std::optional<CellRef> anchor_after_deleted_lines(const std::vector<RangeRef>& ranges, const RangeRef& deleted);

// Before whole lines (`deleted`, whole rows or whole columns) or a block of
// cells are deleted: a
// rule whose anchor goes with them is anchored afterwards at the first of its
// cells that stays, so its formulas are re-based from the old anchor to that
// cell (the reference rewrite of the edit then moves them with it).
void rebase_validations_for_deleted_lines(std::vector<Validation>& validations, const RangeRef& deleted);

}  // namespace kg::sheet
