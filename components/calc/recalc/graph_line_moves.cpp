// The dependency graph following inserted and deleted rows and columns: the
// formulas whose reads move whole are carried to their new places entry by
// entry (no tree is walked again), the others are forgotten for the caller
// to register again.
#include <cstdint>
#include <optional>
#include <vector>

#include "components/calc/recalc/dependency_graph.h"

namespace kg::sheet {

namespace {

std::uint32_t move_limit(const LineMove& m) { return m.rows ? kSheetRows : kSheetCols; }

std::optional<std::uint32_t> line_after_move(std::uint32_t line, const LineMove& m) {
    if (line < m.at) return line;
    if (m.insert) {
        const std::uint64_t to = std::uint64_t{line} + m.count;
        if (to >= move_limit(m)) return std::nullopt;
        return static_cast<std::uint32_t>(to);
    }
    if (std::uint64_t{line} < std::uint64_t{m.at} + m.count) return std::nullopt;
    return line - m.count;
}

// How far the lines lo..hi move as one block: 0 before the moved lines, the
// count forward or back past them; none when the move inserts lines inside
// them, deletes some of them or pushes their end off the sheet.
std::optional<std::int64_t> span_shift(std::uint32_t lo, std::uint32_t hi, const LineMove& m) {
    if (hi < m.at) return 0;
    if (m.insert) {
        if (lo >= m.at && std::uint64_t{hi} + m.count < move_limit(m)) return std::int64_t{m.count};
        return std::nullopt;
    }
    if (std::uint64_t{lo} >= std::uint64_t{m.at} + m.count) return -std::int64_t{m.count};
    return std::nullopt;
}

// The one distance every area the formula reads on the moved sheet moves
// by, whole (0 when it reads none there); none when they do not move as
// one. The formula then reads the very same cells in the same arrangement
// after the move.
std::optional<std::int64_t> reads_move_as_one(const CellReferences& refs, const LineMove& m) {
    std::optional<std::int64_t> shift;
    for (const Area& a : refs.areas) {
        if (a.sheet != m.sheet) continue;
        // A 3-D reference keeps its text through the move while the cells
        // under it change.
        if (refs.spans_sheets) return std::nullopt;
        const std::optional<std::int64_t> d = m.rows ? span_shift(a.row1, a.row2, m) : span_shift(a.col1, a.col2, m);
        if (!d || (shift && *shift != *d)) return std::nullopt;
        shift = d;
    }
    return shift.value_or(0);
}

void shift_pair(std::uint32_t& lo, std::uint32_t& hi, std::int64_t d) {
    lo = static_cast<std::uint32_t>(std::int64_t{lo} + d);
    hi = static_cast<std::uint32_t>(std::int64_t{hi} + d);
}

// Moves lines lo..hi of a carried read; true when they moved.
inline bool move_span(std::uint32_t& lo, std::uint32_t& hi, const LineMove& m) {
    const std::optional<std::int64_t> d = span_shift(lo, hi, m);
    if (!d || *d == 0) return false;
    shift_pair(lo, hi, *d);
    return true;
}

// Called for every key of the graph's maps: the common cases (a
// key before the moved lines, one that moves by the count) without the
// optional of line_after_move.
inline bool move_cell_key(CellKey& k, const LineMove& m) {
    if (k.sheet != m.sheet) return false;
    std::uint32_t& line = m.rows ? k.row : k.col;
    if (line < m.at || m.count == 0) return false;
    if (m.insert) {
        const std::uint64_t to = std::uint64_t{line} + m.count;
        if (to >= move_limit(m)) return false;
        line = static_cast<std::uint32_t>(to);
        return true;
    }
    if (std::uint64_t{line} < std::uint64_t{m.at} + m.count) return false;
    line -= m.count;
    return true;
}

// Whether the cell keeps a place through the move (its line is neither
// deleted nor pushed off the sheet): cell_after_line_move's answer without
// the optional, for the walk over every formula.
inline bool cell_stays(const CellKey& k, const LineMove& m) {
    if (k.sheet != m.sheet) return true;
    const std::uint32_t line = m.rows ? k.row : k.col;
    if (line < m.at) return true;
    if (m.insert) return std::uint64_t{line} + m.count < move_limit(m);
    return std::uint64_t{line} >= std::uint64_t{m.at} + m.count;
}

// What a move does to one formula: forgotten (to register again), or
// carried with its cell moved by `cell_shift` lines and its areas on the
// moved sheet by `area_shift`.
struct MoveOutcome {
    bool carried = false;
    std::int64_t cell_shift = 0;
    std::int64_t area_shift = 0;
    friend bool operator==(const MoveOutcome&, const MoveOutcome&) = default;
};

MoveOutcome move_outcome(const CellKey& cell, const CellReferences& refs, const LineMove& m) {
    if (refs.reads_position || !cell_stays(cell, m)) return {};
    const std::optional<std::int64_t> d = reads_move_as_one(refs, m);
    if (!d) return {};
    CellKey moved = cell;
    move_cell_key(moved, m);
    const std::int64_t shift = m.rows ? std::int64_t{moved.row} - cell.row : std::int64_t{moved.col} - cell.col;
    return MoveOutcome{true, shift, *d};
}

void shift_areas(CellReferences& refs, std::int64_t d, const LineMove& m) {
    if (d == 0) return;
    for (Area& a : refs.areas) {
        if (a.sheet != m.sheet) continue;
        if (m.rows) shift_pair(a.row1, a.row2, d);
        else shift_pair(a.col1, a.col2, d);
    }
}

// The runs after the move, taken out of the graph: each run's cells cut
// into stretches of one outcome (every cell of a run reads the first's
// areas moved down its distance, so the outcome changes only where a cell
// or an area's end passes the moved lines). A carried stretch is a run or
// a single formula at its new place, a forgotten one's cells go to
// `reshaped` at their new places.
struct CarriedRuns {
    std::vector<std::pair<CellKey, FormulaRun>> runs;  // the first cell and the run
    std::vector<std::pair<CellKey, CellReferences>> singles;
};

// The stretch from..to (distances from the first cell) of the run at
// `column`, `first_row`, whose cells all have the outcome `o`.
void carry_stretch(const SheetColumn& column, std::uint32_t first_row, const FormulaRun& run, std::uint32_t from,
                   std::uint32_t to, const MoveOutcome& o, const LineMove& move, CarriedRuns& out,
                   std::vector<CellKey>& reshaped) {
    if (!o.carried) {
        for (std::uint32_t d = from;; ++d) {
            if (const std::optional<CellKey> at = cell_after_line_move(CellKey{column.sheet, first_row + d, column.col}, move)) {
                reshaped.push_back(*at);
            }
            if (d == to) break;
        }
        return;
    }
    CellKey start{column.sheet, first_row + from, column.col};
    move_cell_key(start, move);
    CellReferences refs = run_cell_references(run, from);
    shift_areas(refs, o.area_shift, move);
    if (from == to) {
        out.singles.emplace_back(start, std::move(refs));
    } else {
        out.runs.emplace_back(start, FormulaRun{start.row + (to - from), run.tops_move, run.bottoms_move, std::move(refs)});
    }
}

CarriedRuns take_runs_through_move(DependencyGraph& graph, const LineMove& move, std::vector<CellKey>& reshaped) {
    CarriedRuns out;
    for (const auto& in_column : graph.runs) {
        const SheetColumn& column = in_column.first;
        for (const auto& entry : in_column.second) {
            const std::uint32_t first_row = entry.first;
            const FormulaRun& run = entry.second;
            const std::uint32_t length = run.last_row - first_row + 1;
            MoveOutcome current = move_outcome(CellKey{column.sheet, first_row, column.col}, run.first, move);
            std::uint32_t from = 0;
            for (std::uint32_t d = 1; d < length; ++d) {
                const MoveOutcome o =
                    move_outcome(CellKey{column.sheet, first_row + d, column.col}, run_cell_references(run, d), move);
                if (o == current) continue;
                carry_stretch(column, first_row, run, from, d - 1, current, move, out, reshaped);
                from = d;
                current = o;
            }
            carry_stretch(column, first_row, run, from, length - 1, current, move, out, reshaped);
        }
    }
    graph.runs.clear();
    graph.run_index.clear();
    graph.run_wide_index.clear();
    graph.run_cells = 0;
    return out;
}

// Re-keys the entries of a node-based hash map whose keys move; the mapping is
// one-to-one on the keys that remain, so no two entries meet.
template <class Map, class MoveKey>
void rekey_map(Map& map, MoveKey&& move_key) {
    std::vector<typename Map::node_type> moved;
    for (auto it = map.begin(); it != map.end();) {
        auto key = it->first;
        if (!move_key(key)) {
            ++it;
            continue;
        }
        const auto next = std::next(it);
        moved.push_back(map.extract(it));
        moved.back().key() = key;
        it = next;
    }
    for (auto& node : moved) map.insert(std::move(node));
}

}  // namespace

std::optional<CellKey> cell_after_line_move(const CellKey& cell, const LineMove& move) {
    if (cell.sheet != move.sheet) return cell;
    CellKey out = cell;
    std::uint32_t& line = move.rows ? out.row : out.col;
    const std::optional<std::uint32_t> to = line_after_move(line, move);
    if (!to) return std::nullopt;
    line = *to;
    return out;
}

std::vector<CellKey> move_dependency_graph(DependencyGraph& graph, const LineMove& line_move) {
    // Held by value: the walks keep it in registers rather than reading it
    // again after every key or area they write.
    const LineMove move = line_move;
    note_graph_change(graph);
    if (move.count == 0) return {};
    std::vector<CellKey> forgotten;
    std::vector<CellKey> reshaped;
    CarriedRuns carried = take_runs_through_move(graph, move, reshaped);
    // A carried formula's read areas move by their one distance, in the
    // same walk; a forgotten one keeps its areas for its removal below.
    for (const auto& [cell, refs] : graph.precedents) {
        const std::optional<std::int64_t> d =
            refs.reads_position || !cell_stays(cell, move) ? std::nullopt : reads_move_as_one(refs, move);
        if (d) {
            if (*d == 0) continue;
            for (Area& a : refs.areas) {
                if (a.sheet != move.sheet) continue;
                if (move.rows) shift_pair(a.row1, a.row2, *d);
                else shift_pair(a.col1, a.col2, *d);
            }
            continue;
        }
        forgotten.push_back(cell);
        if (const std::optional<CellKey> to = cell_after_line_move(cell, move)) reshaped.push_back(*to);
    }
    for (const CellKey& cell : forgotten) remove_cell_dependencies(graph, cell);
    // Folds the removals in and empties the dirty sets, whose column keys
    // would not follow a column move.
    compact_dirty_indexes(graph);
    const auto move_key = [m = move](CellKey& k) { return move_cell_key(k, m); };
    graph.precedents.rekey(move_key);

    for (const auto& [cell, readers] : graph.cell_dependents) readers.remap(move_key);
    graph.cell_dependents.rekey(move_key);

    for (auto& [key, index] : graph.column_index) {
        const bool on_sheet = key.sheet == move.sheet;
        index.remap([&](ColumnSpan& s) {
            bool changed = move_cell_key(s.cell, move);
            if (on_sheet && move.rows) changed = move_span(s.start_row, s.end_row, move) || changed;
            return changed;
        });
    }
    if (!move.rows) {
        rekey_map(graph.column_index, [&](SheetColumn& k) {
            if (k.sheet != move.sheet) return false;
            const std::optional<std::uint32_t> to = line_after_move(k.col, move);
            if (!to || *to == k.col) return false;
            k.col = *to;
            return true;
        });
    }

    for (auto& [sheet, index] : graph.wide_index) {
        const bool on_sheet = sheet == move.sheet;
        index.remap([&](WideSpan& s) {
            bool changed = move_cell_key(s.cell, move);
            if (on_sheet) {
                changed = (move.rows ? move_span(s.start_row, s.end_row, move) : move_span(s.start_col, s.end_col, move)) ||
                          changed;
            }
            return changed;
        });
    }

    if (!graph.volatile_cells.empty()) {
        std::unordered_set<CellKey, CellKeyHash> moved;
        moved.reserve(graph.volatile_cells.size());
        for (CellKey k : graph.volatile_cells) {
            move_cell_key(k, move);
            moved.insert(k);
        }
        graph.volatile_cells = std::move(moved);
    }
    // The runs' carried stretches go in at their new places, now that the
    // other entries have moved.
    for (auto& [start, run] : carried.runs) add_formula_run(graph, SheetColumn{start.sheet, start.col}, start.row, std::move(run));
    for (auto& [cell, refs] : carried.singles) set_cell_dependencies(graph, cell, std::move(refs));
    return reshaped;
}

}  // namespace kg::sheet
