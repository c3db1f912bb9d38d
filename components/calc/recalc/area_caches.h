// Caches of one recalculation pass that keep large workloads linear:
//
// - RunningColumn: running totals of one column from a fixed start row, so
//   =SUM(B$1:Bi) down a column costs one addition per row instead of i. The
//   running sum adds the numbers in the same order a walk over the cells
//   does, so every total is bit for bit the walk's.
// - LookupIndex: the first row of each value of a table's first column, so
//   an exact VLOOKUP costs a hash or binary-search probe instead of a scan.
//   Matches follow the exact lookup's rules (tolerant numbers, texts by their
//   lower-case mapping, wildcards by a scan with the lookup's own search).
// - AnswerColumn: the values of a settled table's column its lookups answer
//   from, read once, so a column of lookups reads one list instead of a
//   scattered found cell each.
// - KeptArea: the array a large area read as a value gives (a whole
//   column a SUMIFS or COUNTIF reads), kept from its second read once every
//   formula cell in it is final, so a column of such calls shares one array
//   instead of reading and copying the area each. Asked a second time for
//   criteria of one kind, a kept area's cells are indexed by the values
//   such criteria compare (CriteriaIndex), so each call of the column finds
//   its criterion's rows instead of testing every cell; the index goes with
//   the kept array.
//
// Values of a pass never change once computed, so a cache stays valid for
// the pass; the host drops or skips caches built while a cycle was met.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "components/calc/recalc/cell_key.h"
#include "components/core/value.h"

namespace kg::sheet {

struct RunningColumn {
    std::uint32_t start_row = 0;
    std::vector<double> sums;          // sums[k]: rows start_row .. start_row + k
    std::vector<std::uint64_t> counts;
    std::optional<std::pair<std::uint32_t, CellError>> first_error;  // row offset and error
    std::uint32_t queries = 0;
    bool poisoned = false;            // built while a cycle was met: not used again

    // Rows start_row + sums.size() onwards are still to be read.
    std::uint64_t next_row() const { return std::uint64_t{start_row} + sums.size(); }
    // Adds empty rows up to (not including) `row`, then the value at `row`.
    void append(std::uint32_t row, const Value& v);
    // Adds empty rows up to and including `row`.
    void extend_empty(std::uint32_t row);
};

class LookupIndex {
public:
    explicit LookupIndex(std::vector<Value> column);
    // The first position whose value equals the needle as an exact lookup
    // with wildcards compares.
    std::optional<std::uint32_t> find(const Value& needle) const;
    std::size_t size() const { return values_.size(); }
    // The same answer by a scan, without an index.
    static std::optional<std::uint32_t> scan_values(const std::vector<Value>& values, const Value& needle);

private:
    std::optional<std::uint32_t> scan(const Value& needle) const;

    std::vector<Value> values_;
    std::vector<std::pair<double, std::uint32_t>> numbers_;  // sorted by value, then position
    std::vector<double> number_keys_;  // the values of numbers_, in its order
    std::unordered_map<std::u32string, std::uint32_t> texts_;  // lower-case mapping -> first position
    std::optional<std::uint32_t> bools_[2];
    std::unordered_map<int, std::uint32_t> errors_;
    bool scan_only_ = false;  // a NaN among the numbers
};

// The lower-case mapping by which texts compare in lookups.
std::u32string lookup_text_key(std::string_view text);

struct ColumnKey {
    std::uint64_t sheet = 0;
    std::uint32_t col = 0;
    std::uint32_t row1 = 0;
    std::uint32_t row2 = 0;
    friend bool operator==(const ColumnKey&, const ColumnKey&) = default;
};
struct ColumnKeyHash {
    std::size_t operator()(const ColumnKey& k) const {
        return mix_hash((k.sheet << 48) ^ (std::uint64_t{k.col} << 34) ^ (std::uint64_t{k.row1} << 13) ^ k.row2 ^
                        (std::uint64_t{k.row2} << 40));
    }
};

struct AreaKey {
    std::uint64_t sheet = 0;
    std::uint32_t row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    friend bool operator==(const AreaKey&, const AreaKey&) = default;
};
struct AreaKeyHash {
    std::size_t operator()(const AreaKey& k) const {
        return mix_hash(mix_hash((k.sheet << 40) ^ (std::uint64_t{k.row1} << 20) ^ k.col1) ^
                        (std::uint64_t{k.row2} << 16) ^ k.col2);
    }
};

// The values of one column of a settled lookup table, read on the
// column's second lookup (one lookup reads its found cell alone): a column
// of lookups then reads its answers from one list instead of a scattered
// cell each.
struct AnswerColumn {
    std::uint32_t queries = 0;
    bool held = false;
    std::vector<Value> values;  // the table's rows, once held
};

class CriteriaIndex;

// The index of a kept area's cells for one kind of criterion, built on its
// second ask. (Held by a shared pointer so that this header, included far
// and wide, need not bring in the criteria language.)
struct KeptCriteria {
    std::uint32_t asks = 0;
    bool refused = false;  // past the caches' bound, or cells it cannot key
    std::shared_ptr<const CriteriaIndex> index;
};

// Caches of one pass, with a bound on the cells they hold.
struct KeptArea {
    std::uint32_t reads = 0;
    std::optional<Value> array;
    std::uint64_t sheet = 0;
    std::array<KeptCriteria, 4> criteria;  // by CriterionKind: numbers, truth values, -, texts
};

struct AreaCaches {
    static constexpr std::uint64_t kMaxCachedCells = 4'000'000;
    std::unordered_map<ColumnKey, RunningColumn, ColumnKeyHash> running;  // row2 unused (0)
    std::unordered_map<ColumnKey, LookupIndex, ColumnKeyHash> lookups;
    std::unordered_map<ColumnKey, AnswerColumn, ColumnKeyHash> answers;  // row1..row2: the table's rows
    std::unordered_map<AreaKey, bool, AreaKeyHash> settled;  // areas whose formula cells are all final
    std::unordered_map<AreaKey, KeptArea, AreaKeyHash> kept;  // keyed by the area as written, before its cut
    std::unordered_map<const Array*, KeptArea*> kept_arrays;  // each kept array's entry of `kept`
    std::uint64_t cached_cells = 0;
};

}  // namespace kg::sheet
