// The cells of a criteria range grouped by the value an equality criterion
// compares, so that a column of conditional calls over one range (one
// criterion per row, each a cell of the list) finds each criterion's cells
// in its group instead of testing every cell of the range.
//
// An index serves one kind of criterion: numbers (number cells and texts
// that read as numbers, compared tolerantly as matching does), texts
// without wildcards (by their lower-case mapping) or truth values, each
// with "=" or no operator. Every other criterion (comparisons, "<>",
// wildcards, blanks, errors) is tested cell by cell as before. What an
// index gives is what criterion_matches gives over the cells, in ascending
// position.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "components/core/value.h"
#include "components/functions/criteria/criterion.h"

namespace kg::sheet {

class CriteriaIndex {
public:
    // The kind of index that answers the criterion; none when the criterion
    // is tested cell by cell.
    static std::optional<CriterionKind> kind_for(const Criterion& criterion);

    // The index of the cells (flat positions from 0) for criteria of the
    // kind; none when the kind has no index or a cell holds what cannot be
    // keyed (a number that is not finite, a nested array).
    static std::optional<CriteriaIndex> build(std::span<const Value> cells, CriterionKind kind);

    CriterionKind kind() const { return kind_; }
    // The positions of the cells the criterion matches (kind_for(criterion)
    // is kind()), ascending. They lie in the index or, when gathered from
    // several values, in `scratch`; valid until either changes.
    std::span<const std::uint32_t> matches(const Criterion& criterion, std::vector<std::uint32_t>& scratch) const;
    // What the index holds, counted as cells of a cache: one per position
    // listed and one per value.
    std::uint64_t cells() const { return positions_.size() + (starts_.empty() ? 0 : starts_.size() - 1); }

private:
    explicit CriteriaIndex(CriterionKind kind) : kind_(kind) {}
    std::span<const std::uint32_t> group(std::uint32_t g) const;
    void group_positions(std::span<const std::uint32_t> key_of, std::uint32_t groups);

    CriterionKind kind_;
    std::vector<std::uint32_t> positions_;  // grouped by value, ascending within a group
    std::vector<std::uint32_t> starts_;     // group g: positions_[starts_[g] .. starts_[g + 1])
    std::vector<std::pair<double, std::uint32_t>> numbers_;  // each number and its group, by number
    std::unordered_map<std::u32string, std::uint32_t> texts_;  // lower-case mapping -> group
};

}  // namespace kg::sheet
