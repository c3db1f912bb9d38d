// Which cells a list of ranges holds, answered quickly for many cells: a
// rule fragmented by pastes may hold hundreds of thousands of ranges, and
// the grid, the printed page and the checks over an area ask about every
// cell they meet. Built once for a list, then each question costs a look at
// the bounding box and a walk down a tree over the rows (logarithmic).
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/model/workbook/validations_cond_formats.h"

namespace kg::sheet {

class RangeCover {
public:
    RangeCover() = default;
    explicit RangeCover(std::span<const RangeRef> ranges);

    // A range of the list holds (row, col), bounds included.
    bool contains(std::uint32_t row, std::uint32_t col) const;
    // The list it was built from, in its order.
    const std::vector<RangeRef>& ranges() const { return ranges_; }

private:
    std::vector<RangeRef> ranges_;
    RangeRef bounds_{};
    // The rows split at every range's first row and the row after its last:
    // band i runs from row_starts_[i] up to row_starts_[i + 1].
    std::vector<std::uint64_t> row_starts_;
    // A tree over the bands (leaves from leaf_base_): each range sits in the
    // few nodes whose bands together make its rows, and a node keeps the
    // column spans of its ranges joined and sorted (node n's spans from
    // span_at_[n] to span_at_[n + 1]).
    std::size_t leaf_base_ = 0;
    std::vector<std::uint32_t> span_at_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> spans_;
};

// Which of a sheet's data validations holds a cell, for many cells (the
// check over an area, a search): a cover per rule, built once. The rules
// must outlive it unchanged.
class ValidationCover {
public:
    explicit ValidationCover(std::span<const Validation> rules);
    // The first rule whose ranges hold the cell; null for none.
    const Validation* rule_at(CellRef cell) const;

private:
    std::span<const Validation> rules_;
    std::vector<RangeCover> covers_;
};

// The same for one cell: a walk down the rules' ranges costs less than
// building their covers for one question.
const Validation* validation_at(std::span<const Validation> rules, CellRef cell);

}  // namespace kg::sheet
