// The dependency graph: for every formula cell the areas its formula reads,
// and the inverse question, which formula cells read a given cell or
// rectangle.
//
// Single cells are kept in an open-addressing map from the cell to its
// readers (so are the formula cells' own records). A formula filled down a
// column is kept as one run (formula_runs.h) when the graph is rebuilt: one
// record for all its cells, and a span of each area it reads. Narrow
// rectangles (64 columns or fewer) are entered once per column they cover in
// that column's interval index; wider ones once in their sheet's index, so a
// whole-row reference costs one span. The graph is derived data: it is never
// saved and can always be rebuilt from the workbook's formulas.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "components/calc/eval/eval_types.h"
#include "components/calc/recalc/cell_key.h"
#include "components/calc/recalc/formula_runs.h"
#include "components/calc/recalc/interval_index.h"

namespace kg::sheet {

struct Workbook;

// The areas of a formula cell's record. Nearly every formula of a filled
// column reads one cell or one range: that area is kept in place, without a
// heap block (a million such records would hold a million blocks); a longer
// list lives on the heap. Its 28 bytes leave room for a record's flags
// beside it (see CellReferences).
class RecordAreas {
public:
    RecordAreas() = default;
    RecordAreas(std::initializer_list<Area> areas) { assign(areas.begin(), areas.size()); }
    RecordAreas(const std::vector<Area>& areas) { assign(areas.data(), areas.size()); }
    RecordAreas(const RecordAreas& other) { assign(other.begin(), other.size_); }
    RecordAreas(RecordAreas&& other) noexcept : store_(other.store_), size_(std::exchange(other.size_, 0)) {}
    RecordAreas& operator=(const RecordAreas& other) {
        if (this != &other) *this = RecordAreas(other);
        return *this;
    }
    RecordAreas& operator=(RecordAreas&& other) noexcept {
        if (this != &other) {
            release();
            store_ = other.store_;
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    ~RecordAreas() { release(); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Area* begin() const { return size_ <= 1 ? &store_.one : store_.many; }
    const Area* end() const { return begin() + size_; }
    Area* begin() { return size_ <= 1 ? &store_.one : store_.many; }
    Area* end() { return begin() + size_; }
    friend bool operator==(const RecordAreas& a, const RecordAreas& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    void assign(const Area* areas, std::size_t n) {
        if (n <= 1) {
            if (n == 1) store_.one = areas[0];
        } else {
            store_.many = new Area[n];
            std::copy(areas, areas + n, store_.many);
        }
        size_ = static_cast<std::uint32_t>(n);
    }
    void release() noexcept {
        if (size_ > 1) delete[] store_.many;
        size_ = 0;
    }
    // One area in place (size_ at most 1), or a heap array of size_.
    union Store {
        Area one;
        Area* many;
        Store() : one{} {}
    };
    static_assert(std::is_trivially_copyable_v<Area> && std::is_trivially_destructible_v<Area>);
    Store store_;
    std::uint32_t size_ = 0;
};

// What a formula cell reads, exactly as collect_expr_references found it.
// The flags take the room the areas' alignment leaves: 32 bytes a record.
struct CellReferences {
    [[no_unique_address]] RecordAreas areas;
    bool is_volatile = false;
    bool reads_position = false;
    bool spans_sheets = false;
};
static_assert(sizeof(void*) != 8 || sizeof(CellReferences) == 32);

inline bool same_references(const CellReferences& a, const CellReferences& b) {
    return a.areas == b.areas && a.is_volatile == b.is_volatile && a.reads_position == b.reads_position &&
           a.spans_sheets == b.spans_sheets;
}

// Formulas of rows first..last_row of one column (the first row is the
// run's key in its column's map): the cell `d` rows below the first reads
// the first's areas with the first row of area i moved down `d` rows when
// bit i of tops_move is set, its last row when bit i of bottoms_move is.
// Never volatile, at most kRunMaxAreas areas, at least two cells.
struct FormulaRun {
    std::uint32_t last_row = 0;
    std::uint64_t tops_move = 0;
    std::uint64_t bottoms_move = 0;
    CellReferences first;
};
// What the run's cell `distance` rows below its first reads.
CellReferences run_cell_references(const FormulaRun& run, std::uint32_t distance);

struct SheetColumnSpan {
    std::uint64_t sheet = 0;
    std::uint32_t col = 0;
    std::uint32_t start_row = 0;
    std::uint32_t end_row = 0;
    friend auto operator<=>(const SheetColumnSpan&, const SheetColumnSpan&) = default;
    friend bool operator==(const SheetColumnSpan&, const SheetColumnSpan&) = default;
};

struct SheetArea {
    std::uint64_t sheet = 0;
    std::uint32_t row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    friend auto operator<=>(const SheetArea&, const SheetArea&) = default;
    friend bool operator==(const SheetArea&, const SheetArea&) = default;
};

// Areas split by how the graph keeps them; each list sorted, without repeats.
struct ClassifiedReferences {
    std::vector<CellKey> cells;
    std::vector<SheetColumnSpan> column_spans;
    std::vector<SheetArea> wide_spans;
};
ClassifiedReferences classify_references(std::span<const Area> areas);
// The same into `out`, its lists replaced: a buffer kept by the caller
// spares registering a formula any allocation.
void classify_references(std::span<const Area> areas, ClassifiedReferences& out);

// Rectangles of this many columns or fewer go into column indexes.
inline constexpr std::uint32_t kNarrowColumns = 64;

// A fresh number from one counter of the process: no two states of any two
// graphs share a version, so a version names what a graph holds.
std::uint64_t next_graph_version();

struct DependencyGraph {
    // Changes whenever a formula's reads are set, removed or moved
    // (note_graph_change); a copy keeps it with the content it names.
    std::uint64_t version = next_graph_version();
    CellKeyMap<CellReferences> precedents;
    CellKeyMap<ReaderSet> cell_dependents;
    std::unordered_map<SheetColumn, IntervalIndex<ColumnSpan>, SheetColumnHash> column_index;
    std::unordered_map<std::uint64_t, IntervalIndex<WideSpan>> wide_index;
    std::unordered_set<CellKey, CellKeyHash> volatile_cells;
    std::unordered_set<SheetColumn, SheetColumnHash> dirty_columns;
    std::unordered_set<std::uint64_t> dirty_sheets;
    // The runs of each column by their first rows (no cell is both in a
    // run and in `precedents`), the spans of their areas (as for single
    // records: a narrow area in each column it covers, a wider one in its
    // sheet's index), and how many cells the runs hold.
    std::unordered_map<SheetColumn, std::map<std::uint32_t, FormulaRun>, SheetColumnHash> runs;
    std::unordered_map<SheetColumn, IntervalIndex<RunSpan>, SheetColumnHash> run_index;
    std::unordered_map<std::uint64_t, IntervalIndex<RunSpan>> run_wide_index;
    std::size_t run_cells = 0;
};

// Gives the graph a new version: what was worked out from the old one (a
// kept closure) no longer holds.
inline void note_graph_change(DependencyGraph& graph) { graph.version = next_graph_version(); }

// Replaces everything the graph holds for `cell`.
void set_cell_dependencies(DependencyGraph& graph, const CellKey& cell, CellReferences references);
// Forgets `cell` as a formula cell; a cell never registered changes nothing.
void remove_cell_dependencies(DependencyGraph& graph, const CellKey& cell);
// Folds queued and removed spans into the indexes touched since the last
// call; call once after every batch of the two calls above.
void compact_dirty_indexes(DependencyGraph& graph);
// The graph of every formula of the workbook that parses. The formula cells
// whose text does not parse (never registered) go to `unparsed` when given.
void rebuild_dependency_graph(DependencyGraph& graph, const Workbook& workbook,
                              std::vector<CellKey>* unparsed = nullptr);

// Registers formula cells handed over one after another, as a rebuild
// does: consecutive rows of one column, none of them registered before,
// that read the first one's areas with the same ends moved down make one
// run (a column filled down is one entry, not one a cell); any other cell
// is registered alone (set_cell_dependencies for one the graph holds).
// What is handed over is in the graph once `finish` has run; call it
// before any other change of the graph.
class FormulaRunMaker {
public:
    explicit FormulaRunMaker(DependencyGraph& graph) : graph_(graph) {}
    FormulaRunMaker(const FormulaRunMaker&) = delete;
    FormulaRunMaker& operator=(const FormulaRunMaker&) = delete;
    ~FormulaRunMaker() { finish(); }
    void add(const CellKey& cell, CellReferences references);
    void finish();

private:
    DependencyGraph& graph_;
    bool open_ = false;
    SheetColumn column_;
    std::uint32_t first_row_ = 0;
    FormulaRun run_;
};

bool is_registered(const DependencyGraph& graph, const CellKey& cell);
// How many formula cells the graph holds.
inline std::size_t registered_count(const DependencyGraph& graph) { return graph.precedents.size() + graph.run_cells; }
// The run holding the cell and its first row; null when none does.
const FormulaRun* run_of_cell(const DependencyGraph& graph, const CellKey& cell, std::uint32_t* first_row = nullptr);
// Adds a run of cells the graph does not hold (at least two, as FormulaRun
// says), or forgets one whole; for the graph's own files.
void add_formula_run(DependencyGraph& graph, const SheetColumn& column, std::uint32_t first_row, FormulaRun run);
void remove_formula_run(DependencyGraph& graph, const SheetColumn& column, std::uint32_t first_row);
// Hands fn(const CellKey&) every registered formula cell, in no set order.
template <class Fn>
void for_each_registered_cell(const DependencyGraph& graph, Fn&& fn) {
    for (const auto& entry : graph.precedents) fn(entry.first);
    for (const auto& [column, runs] : graph.runs) {
        for (const auto& [first_row, run] : runs) {
            for (std::uint32_t r = first_row;; ++r) {
                fn(CellKey{column.sheet, r, column.col});
                if (r == run.last_row) break;
            }
        }
    }
}
// Hands fn(const CellKey&, const CellReferences&) every registered formula
// cell with what it reads, in no set order.
template <class Fn>
void for_each_registration_for_tests(const DependencyGraph& graph, Fn&& fn) {
    for (const auto& entry : graph.precedents) fn(entry.first, entry.second);
    for (const auto& [column, runs] : graph.runs) {
        for (const auto& [first_row, run] : runs) {
            for (std::uint32_t r = first_row;; ++r) {
                fn(CellKey{column.sheet, r, column.col}, run_cell_references(run, r - first_row));
                if (r == run.last_row) break;
            }
        }
    }
}
// Rows or columns inserted into or deleted from one sheet, after which the
// cells past them sit `count` lines further on (insert) or back (delete).
struct LineMove {
    std::uint64_t sheet = 0;
    bool rows = true;  // rows, else columns
    bool insert = true;
    std::uint32_t at = 0;  // the first inserted or deleted line
    std::uint32_t count = 0;
};

// The place of a cell after the move; none when its line was deleted or
// pushed past the sheet's last line.
std::optional<CellKey> cell_after_line_move(const CellKey& cell, const LineMove& move);

// The graph follows a move whose formulas have already been rewritten. A
// formula every area of which lies on one side of the moved lines and moves
// by one distance keeps its reads and its value: it is carried to its new
// place. The others are forgotten and returned at their new places (those
// that read areas the move cuts, grows or spreads apart, that read
// positions or formula texts, or that read the sheet through a 3-D
// reference): they need registering again and recalculating. Formulas on
// deleted lines are forgotten.
std::vector<CellKey> move_dependency_graph(DependencyGraph& graph, const LineMove& move);

// Formula cells that read the cell; a reader may appear more than once.
std::vector<CellKey> dependents_of_cell(const DependencyGraph& graph, const CellKey& cell);
// The index of narrow rectangles over one column; null when none reads it.
inline const IntervalIndex<ColumnSpan>* column_index_of(const DependencyGraph& graph, std::uint64_t sheet,
                                                        std::uint32_t col) {
    const auto it = graph.column_index.find(SheetColumn{sheet, col});
    return it != graph.column_index.end() ? &it->second : nullptr;
}
// The readers of dependents_of_cell handed to visit(const CellKey&) one at a
// time, `column` being column_index_of the cell's column (a walk over many
// cells of one column looks it up once).
template <class Visit>
void visit_dependents_of_cell(const DependencyGraph& graph, const CellKey& cell,
                              const IntervalIndex<ColumnSpan>* column, Visit&& visit) {
    if (const auto it = graph.cell_dependents.find(cell); it != graph.cell_dependents.end()) {
        it->second.for_each(visit);
    }
    if (column != nullptr) column->overlapping(cell.row, cell.row, [&](const ColumnSpan& s) { visit(s.cell); });
    if (!graph.wide_index.empty()) {
        if (const auto it = graph.wide_index.find(cell.sheet); it != graph.wide_index.end()) {
            it->second.overlapping(cell.row, cell.row, [&](const WideSpan& s) {
                if (s.start_col <= cell.col && cell.col <= s.end_col) visit(s.cell);
            });
        }
    }
    if (graph.runs.empty()) return;
    if (const auto it = graph.run_index.find(SheetColumn{cell.sheet, cell.col}); it != graph.run_index.end()) {
        it->second.overlapping(cell.row, cell.row, [&](const RunSpan& s) { visit_run_readers(s, cell.row, cell.row, visit); });
    }
    if (graph.run_wide_index.empty()) return;
    if (const auto it = graph.run_wide_index.find(cell.sheet); it != graph.run_wide_index.end()) {
        it->second.overlapping(cell.row, cell.row, [&](const RunSpan& s) {
            if (s.start_col <= cell.col && cell.col <= s.end_col) visit_run_readers(s, cell.row, cell.row, visit);
        });
    }
}
template <class Visit>
void visit_dependents_of_cell(const DependencyGraph& graph, const CellKey& cell, Visit&& visit) {
    visit_dependents_of_cell(graph, cell, column_index_of(graph, cell.sheet, cell.col), std::forward<Visit>(visit));
}
// Formula cells that read any cell of the rectangle; repeats possible.
std::vector<CellKey> dependents_of_area(const DependencyGraph& graph, std::uint64_t sheet, const RangeRef& rect);
// The recorded areas of a formula cell; empty when it is not registered.
std::vector<Area> precedents_of_cell(const DependencyGraph& graph, const CellKey& cell);

}  // namespace kg::sheet
