/*
 * Records which areas each formula cell reads and answers the reverse question, which formulas
 * read a cell or a rectangle. A formula is held either as a single record in precedents, with its
 * reverse entries in cell_dependents, column_index and wide_index, or as part of a run of formulas
 * on consecutive rows of one column, with entries in run_index and run_wide_index. The rebuild and
 * FormulaRunMaker gather runs through continue_run() and close_run(); changing one cell of a run
 * splits it. Single records only mark the column and sheet indexes they touch as dirty, for
 * compact_dirty_indexes() to tidy later, while run indexes are compacted as they change.
 */
#include "components/calc/recalc/dependency_graph.h"

#include <algorithm>
#include <atomic>

#include "components/calc/eval/evaluator.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

namespace {

template <class T>
void sort_unique(std::vector<T>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

// Adding and removing a record both build their spans here and in wide_span(), so the span taken
// out equals the one put in.
ColumnSpan column_span(const SheetColumnSpan& s, const CellKey& cell) { return ColumnSpan{s.start_row, s.end_row, cell}; }
WideSpan wide_span(const SheetArea& r, const CellKey& cell) { return WideSpan{r.row1, r.row2, r.col1, r.col2, cell}; }

}  // namespace

// Splits the areas by the index that will hold them: single cells, one span per column for narrow
// areas, and whole rectangles for wide ones. Both adding and removing a record go through this, so
// the same areas must give the same lists each time.
void classify_references(std::span<const Area> areas, ClassifiedReferences& out) {
    // Clearing keeps the vectors' capacity, which is what makes a reused buffer cheap.
    out.cells.clear();
    out.column_spans.clear();
    out.wide_spans.clear();
    for (const Area& a : areas) {
        if (a.is_cell()) {
            out.cells.push_back(CellKey{a.sheet, a.row1, a.col1});
        } else if (a.col2 - a.col1 < kNarrowColumns) {
            // The loop leaves at a.col2 itself instead of testing c <= a.col2, so it also ends
            // when a.col2 is the largest value c can hold. It needs a.col1 <= a.col2.
            for (std::uint32_t c = a.col1;; ++c) {
                out.column_spans.push_back(SheetColumnSpan{a.sheet, c, a.row1, a.row2});
                if (c == a.col2) break;
            }
        } else {
            out.wide_spans.push_back(SheetArea{a.sheet, a.row1, a.col1, a.row2, a.col2});
        }
    }
    // Areas may repeat or overlap in columns: =A1+A1 gives the same cell twice, and it is kept
    // once here, so that one add is undone by one remove.
    sort_unique(out.cells);
    sort_unique(out.column_spans);
    sort_unique(out.wide_spans);
}

namespace {

// One buffer per thread: registering a formula allocates nothing for it.
ClassifiedReferences& scratch_classified() {
    // The next classification on the same thread overwrites the buffer, so a caller has to be done
    // reading it before it calls anything that classifies again.
    thread_local ClassifiedReferences buffer;
    return buffer;
}

}  // namespace

ClassifiedReferences classify_references(std::span<const Area> areas) {
    ClassifiedReferences out;
    classify_references(areas, out);
    return out;
}

// Gives numbers unique across the graphs and threads of the process, the first being 1, so 0 is
// free to mean no version. Relaxed order is enough because only the uniqueness of the number
// counts, not its order against other memory.
std::uint64_t next_graph_version() {
    static std::atomic<std::uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

namespace {

// Registers a cell the graph does not hold yet.
void add_cell_dependencies(DependencyGraph& graph, const CellKey& cell, CellReferences references) {
    // The graph's change is not noted here; callers do that. A cell already held must be removed
    // first, or its old reverse entries would stay behind.
    ClassifiedReferences& refs = scratch_classified();
    classify_references(std::span<const Area>(references.areas.begin(), references.areas.size()), refs);
    for (const CellKey& t : refs.cells) graph.cell_dependents[t].insert(cell);
    for (const SheetColumnSpan& s : refs.column_spans) {
        const SheetColumn key{s.sheet, s.col};
        graph.column_index[key].add(column_span(s, cell));
        // The index is not compacted here: marking its key dirty lets many additions share one
        // pass of compact_dirty_indexes().
        graph.dirty_columns.insert(key);
    }
    for (const SheetArea& r : refs.wide_spans) {
        graph.wide_index[r.sheet].add(wide_span(r, cell));
        graph.dirty_sheets.insert(r.sheet);
    }
    if (references.is_volatile) graph.volatile_cells.insert(cell);
    // This comes last because it moves references away, and the lines above still read its areas
    // and is_volatile.
    graph.precedents.insert_or_assign(cell, std::move(references));
}

// Hands fn(index, span) the index and the span of each area of the run:
// the index of each column a narrow area covers, the wide index of its
// sheet for a wider one.
template <class Fn>
void for_each_run_span(DependencyGraph& graph, const SheetColumn& column, std::uint32_t first_row, const FormulaRun& run,
                       bool adding, Fn&& fn) {
    // Distance from the first cell to the last. For a run on rows 2 to 11 it is 9, so an area on
    // rows 0 to 2 whose bottom moves is indexed as rows 0 to 11.
    const std::uint32_t length = run.last_row - first_row;
    std::size_t i = 0;
    for (const Area& a : run.first.areas) {
        // Bit i of each mask belongs to area i, so a run can have no more areas than the masks
        // have bits. Callers keep formulas with more than kRunMaxAreas areas out of runs.
        const bool top = (run.tops_move >> i & 1) != 0, bottom = (run.bottoms_move >> i & 1) != 0;
        ++i;
        // The span covers the rows read by the run as a whole. Its start stays at a.row1 even when
        // the top moves, since tops move only downwards; the first cell's own rows and the two
        // flags go along so that a single reader can be worked out.
        const RunSpan span{a.row1, bottom ? a.row2 + length : a.row2, a.col1, a.col2, a.row1, a.row2, top, bottom,
                           CellKey{column.sheet, first_row, column.col}, run.last_row};
        if (a.col2 - a.col1 >= kNarrowColumns) {
            // Adding creates a missing index, removing only looks for one, so taking a run out
            // leaves no empty entries.
            const auto it = adding ? graph.run_wide_index.try_emplace(a.sheet).first : graph.run_wide_index.find(a.sheet);
            if (it == graph.run_wide_index.end()) continue;
            fn(it->second, span);
            if (it->second.dead()) graph.run_wide_index.erase(it);
            continue;
        }
        for (std::uint32_t c = a.col1;; ++c) {
            const SheetColumn key{a.sheet, c};
            const auto it = adding ? graph.run_index.try_emplace(key).first : graph.run_index.find(key);
            if (it != graph.run_index.end()) {
                fn(it->second, span);
                if (it->second.dead()) graph.run_index.erase(it);
            }
            if (c == a.col2) break;
        }
    }
}

// Takes the cell out of the run holding it, the run's other cells kept
// (as two runs, or single records where one cell is left); false when no
// run holds it.
bool take_cell_out_of_run(DependencyGraph& graph, const CellKey& cell) {
    std::uint32_t first_row = 0;
    const FormulaRun* found = run_of_cell(graph, cell, &first_row);
    if (found == nullptr) return false;
    // A copy, because remove_formula_run() erases the record found points to while keep() below
    // still needs it.
    const FormulaRun run = *found;
    const SheetColumn column{cell.sheet, cell.col};
    remove_formula_run(graph, column, first_row);
    const auto keep = [&](std::uint32_t from, std::uint32_t to) {
        // The kept part gets the references of its own first cell. The masks carry over unchanged,
        // as they say which ends move per row and not from where.
        CellReferences refs = run_cell_references(run, from - first_row);
        if (from == to) add_cell_dependencies(graph, CellKey{cell.sheet, from, cell.col}, std::move(refs));
        else add_formula_run(graph, column, from, FormulaRun{to, run.tops_move, run.bottoms_move, std::move(refs)});
    };
    // From a run on rows 5 to 9, taking out row 6 leaves row 5 as a single record and rows 7 to 9
    // as a run. The two tests also skip an empty part when the cell is the run's first or last,
    // and keep cell.row - 1 from wrapping at row 0.
    if (cell.row > first_row) keep(first_row, cell.row - 1);
    if (cell.row < run.last_row) keep(cell.row + 1, run.last_row);
    return true;
}

// A run gathered in one column while the rebuild meets its formulas row by
// row: its first row, and the run with the last row met so far.
struct OpenRun {
    std::uint32_t first_row = 0;
    FormulaRun run;
};

// Whether the formula of `row`, reading `refs`, continues the open run
// (taken into it when it does): it lies on the next row and reads the
// first cell's areas with the same ends moved down by its distance. The
// second cell says which ends move.
bool continue_run(OpenRun& open, std::uint32_t row, const CellReferences& refs) {
    FormulaRun& run = open.run;
    const CellReferences& first = run.first;
    // Volatility is not compared, because callers never offer a volatile formula to a run.
    if (row != run.last_row + 1 || refs.reads_position != first.reads_position ||
        refs.spans_sheets != first.spans_sheets || refs.areas.size() != first.areas.size()) {
        return false;
    }
    const std::uint32_t distance = row - open.first_row;
    const bool second = distance == 1;
    // At distance 1 the masks are built from nothing; from then on they are fixed and each row is
    // checked against them. If row 10 reads rows 0 to 9 and row 11 reads 0 to 10, only the bottom
    // moves, so row 12 has to read 0 to 11 (9 + 2).
    std::uint64_t tops = second ? 0 : run.tops_move, bottoms = second ? 0 : run.bottoms_move;
    const Area* b = refs.areas.begin();
    std::size_t i = 0;
    for (const Area& a : first.areas) {
        const std::uint64_t bit = std::uint64_t{1} << i++;
        // Areas are compared in their stored order, so the same areas listed in another order end
        // the run. Formulas with no areas at all pass this loop and can form a run too.
        const Area& got = *b++;
        if (got.sheet != a.sheet || got.col1 != a.col1 || got.col2 != a.col2) return false;
        if (second) {
            if (got.row1 == a.row1 + 1) tops |= bit;
            else if (got.row1 != a.row1) return false;
            if (got.row2 == a.row2 + 1) bottoms |= bit;
            else if (got.row2 != a.row2) return false;
        } else if (got.row1 != a.row1 + ((tops & bit) != 0 ? distance : 0) ||
                   got.row2 != a.row2 + ((bottoms & bit) != 0 ? distance : 0)) {
            return false;
        }
    }
    // The masks are written only once every area has matched, so a false return leaves the open
    // run as it was and fit to be closed.
    run.tops_move = tops;
    run.bottoms_move = bottoms;
    run.last_row = row;
    return true;
}

// Puts a gathered run into the graph, a run of one cell as a single record. It takes the
// references out of open, so the caller has to start a new run afterwards.
void close_run(DependencyGraph& graph, const SheetColumn& column, OpenRun open) {
    if (open.run.last_row == open.first_row) {
        add_cell_dependencies(graph, CellKey{column.sheet, open.first_row, column.col}, std::move(open.run.first));
    } else {
        add_formula_run(graph, column, open.first_row, std::move(open.run));
    }
}

}  // namespace

// Works out what one cell of a run reads by shifting a copy of the first cell's areas; distance is
// its row less the run's first row, and 0 gives the first cell's own. An area on rows 3 to 5 at
// distance 4 becomes 7 to 9 if both ends move, and 3 to 9 if only the bottom does.
CellReferences run_cell_references(const FormulaRun& run, std::uint32_t distance) {
    CellReferences out = run.first;
    std::size_t i = 0;
    for (Area& a : out.areas) {
        if ((run.tops_move >> i & 1) != 0) a.row1 += distance;
        if ((run.bottoms_move >> i & 1) != 0) a.row2 += distance;
        ++i;
    }
    return out;
}

// Returns the run holding the cell, or null, in which case first_row is left unwritten. The
// pointer leads into the graph and dies with the run, so it must not be used after the run is
// removed or split.
const FormulaRun* run_of_cell(const DependencyGraph& graph, const CellKey& cell, std::uint32_t* first_row) {
    if (graph.runs.empty()) return nullptr;
    const auto column = graph.runs.find(SheetColumn{cell.sheet, cell.col});
    if (column == graph.runs.end()) return nullptr;
    // The run holding the row can only be the last one starting at or above it, as runs of a
    // column do not overlap. With runs on rows 2 to 5 and 9 to 12, row 10 finds the second, while
    // row 7 steps back to the first and fails on its last row.
    auto it = column->second.upper_bound(cell.row);
    if (it == column->second.begin()) return nullptr;
    --it;
    if (cell.row > it->second.last_row) return nullptr;
    if (first_row != nullptr) *first_row = it->first;
    return &it->second;
}

// Needs first_row to be free of a run and the cells to be unregistered: an overwritten run would
// leave its spans and its share of run_cells behind.
void add_formula_run(DependencyGraph& graph, const SheetColumn& column, std::uint32_t first_row, FormulaRun run) {
    note_graph_change(graph);
    graph.run_cells += run.last_row - first_row + 1;
    for_each_run_span(graph, column, first_row, run, true, [&](IntervalIndex<RunSpan>& index, const RunSpan& span) {
        index.add(span);
        index.compact_if_needed();
    });
    // The run is moved only after its spans have been indexed from it.
    graph.runs[column].insert_or_assign(first_row, std::move(run));
}

// Does nothing when no run starts exactly at first_row; a row inside a run is not enough, and
// run_of_cell() gives the start for it.
void remove_formula_run(DependencyGraph& graph, const SheetColumn& column, std::uint32_t first_row) {
    const auto runs = graph.runs.find(column);
    if (runs == graph.runs.end()) return;
    const auto it = runs->second.find(first_row);
    if (it == runs->second.end()) return;
    note_graph_change(graph);
    graph.run_cells -= it->second.last_row - first_row + 1;
    // The spans are rebuilt from the stored run, so this has to come before the erase below.
    for_each_run_span(graph, column, first_row, it->second, false, [&](IntervalIndex<RunSpan>& index, const RunSpan& span) {
        index.remove(span);
        index.compact_if_needed();
    });
    runs->second.erase(it);
    // Empty columns are dropped so that graph.runs.empty() tells run_of_cell() that there are no
    // runs.
    if (runs->second.empty()) graph.runs.erase(runs);
}

// Replaces whatever the cell had, in a run or as a single record. The change is noted first, so it
// is noted even when the references turn out to be the same.
void set_cell_dependencies(DependencyGraph& graph, const CellKey& cell, CellReferences references) {
    note_graph_change(graph);
    std::uint32_t first_row = 0;
    if (const FormulaRun* run = run_of_cell(graph, cell, &first_row)) {
        // A cell of a run registered again with what it reads already.
        if (same_references(run_cell_references(*run, cell.row - first_row), references)) return;
        take_cell_out_of_run(graph, cell);
    }
    // Clears an earlier single record; after a split above it finds nothing to do.
    remove_cell_dependencies(graph, cell);
    add_cell_dependencies(graph, cell, std::move(references));
}

// Works for both forms and does nothing for a cell that is not registered.
void remove_cell_dependencies(DependencyGraph& graph, const CellKey& cell) {
    const auto found = graph.precedents.find(cell);
    if (found == graph.precedents.end()) {
        take_cell_out_of_run(graph, cell);
        return;
    }
    note_graph_change(graph);
    // The areas are moved out before the erase destroys the record, since they are needed to find
    // the reverse entries.
    const CellReferences old = std::move(found->second);
    graph.precedents.erase(found);
    ClassifiedReferences& refs = scratch_classified();
    classify_references(std::span<const Area>(old.areas.begin(), old.areas.size()), refs);
    for (const CellKey& t : refs.cells) {
        const auto it = graph.cell_dependents.find(t);
        if (it == graph.cell_dependents.end()) continue;
        it->second.erase(cell);
        if (it->second.empty()) graph.cell_dependents.erase(it);
    }
    for (const SheetColumnSpan& s : refs.column_spans) {
        const SheetColumn key{s.sheet, s.col};
        const auto it = graph.column_index.find(key);
        if (it == graph.column_index.end()) continue;
        // The index entry stays even if this was its last span; compact_dirty_indexes() drops it
        // once it is dead.
        it->second.remove(column_span(s, cell));
        graph.dirty_columns.insert(key);
    }
    for (const SheetArea& r : refs.wide_spans) {
        const auto it = graph.wide_index.find(r.sheet);
        if (it == graph.wide_index.end()) continue;
        it->second.remove(wide_span(r, cell));
        graph.dirty_sheets.insert(r.sheet);
    }
    graph.volatile_cells.erase(cell);
}

void compact_dirty_indexes(DependencyGraph& graph) {
    // The set is emptied explicitly after the move, because a moved-from container need not be
    // empty.
    auto columns = std::move(graph.dirty_columns);
    graph.dirty_columns.clear();
    for (const SheetColumn& key : columns) {
        const auto it = graph.column_index.find(key);
        // A key may be dirty with no index left under it, so a miss is normal.
        if (it == graph.column_index.end()) continue;
        it->second.compact_if_needed();
        if (it->second.dead()) graph.column_index.erase(it);
    }
    auto sheets = std::move(graph.dirty_sheets);
    graph.dirty_sheets.clear();
    for (const std::uint64_t sheet : sheets) {
        const auto it = graph.wide_index.find(sheet);
        if (it == graph.wide_index.end()) continue;
        it->second.compact_if_needed();
        if (it->second.dead()) graph.wide_index.erase(it);
    }
}

// Replaces the graph's whole content with what the workbook's formulas read now. A formula without
// a tree gets no record; its cell is appended to unparsed if given, and that list is not cleared
// first.
void rebuild_dependency_graph(DependencyGraph& graph, const Workbook& workbook, std::vector<CellKey>* unparsed) {
    // The maps grow as formulas are met: reserving a slot for every stored
    // cell would make a table of mostly constants many times too large to
    // walk.
    graph = DependencyGraph{};
    // Each formula cell is met once, into a graph that holds none yet:
    // nothing to remove first. The cells come row by row: each column
    // keeps the run its cells have made so far, closed by the first cell
    // that does not continue it.
    std::unordered_map<SheetColumn, OpenRun, SheetColumnHash> open;
    FollowerTrees trees;
    for (std::size_t s = 0; s < workbook.sheet_count(); ++s) {
        workbook.sheet(s).cells.for_each_formula([&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
            const FollowerTrees::Lent tree = trees.tree_of(*cell.formula);
            if (tree.get() == nullptr) {
                if (unparsed != nullptr) unparsed->push_back(CellKey{s, row, col});
                return;
            }
            ExprReferences collected = collect_expr_references(workbook, s, *tree);
            CellReferences refs{std::move(collected.areas), collected.is_volatile, collected.reads_position,
                                collected.spans_sheets};
            // Such a formula goes in alone and leaves the column's open run untouched. With rows 1
            // to 4 open and row 5 volatile, row 6 is not 4 + 1, so continue_run() refuses it and
            // the run is closed then.
            if (refs.is_volatile || refs.areas.size() > kRunMaxAreas) {
                add_cell_dependencies(graph, CellKey{s, row, col}, std::move(refs));
                return;
            }
            const SheetColumn column{s, col};
            const auto [it, fresh] = open.try_emplace(column);
            if (!fresh) {
                if (continue_run(it->second, row, refs)) return;
                close_run(graph, column, std::move(it->second));
            }
            // The masks start at 0 and are settled by the second cell. For a new column this
            // overwrites the empty run try_emplace() made.
            it->second = OpenRun{row, FormulaRun{row, 0, 0, std::move(refs)}};
        });
    }
    // The last run of each column is still open here, as no later cell has closed it.
    for (auto& [column, run] : open) close_run(graph, column, std::move(run));
    // Needed because the single records above were added without noting a change.
    note_graph_change(graph);
    compact_dirty_indexes(graph);
}

// Gathers cells met in row order into a run, one column at a time. A pending run's cells enter the
// graph only when finish() closes it; until then is_registered() does not know them.
void FormulaRunMaker::add(const CellKey& cell, CellReferences references) {
    const SheetColumn column{cell.sheet, cell.col};
    const bool known = is_registered(graph_, cell);
    // A volatile formula or one of many areas is never part of a run.
    const bool alone = references.is_volatile || references.areas.size() > kRunMaxAreas;
    if (!known && !alone && open_ && column == column_) {
        // The pending run is lent to continue_run() and taken back whatever the answer, since on a
        // refusal finish() still has to close it.
        OpenRun open{first_row_, std::move(run_)};
        const bool continued = continue_run(open, cell.row, references);
        run_ = std::move(open.run);
        if (continued) return;
    }
    // Has to come before the check below. After rows 3 and 4, a second row 4 does not continue the
    // run; closing it puts row 4 in the graph, and the cell is then replaced instead of added
    // twice.
    finish();
    // A cell met again is in the graph now, in the run just closed.
    if (known || is_registered(graph_, cell)) {
        set_cell_dependencies(graph_, cell, std::move(references));
        return;
    }
    if (alone) {
        note_graph_change(graph_);
        add_cell_dependencies(graph_, cell, std::move(references));
        return;
    }
    open_ = true;
    column_ = column;
    first_row_ = cell.row;
    run_ = FormulaRun{cell.row, 0, 0, std::move(references)};
}

// Harmless to call with nothing pending, so it may be called again.
void FormulaRunMaker::finish() {
    if (!open_) return;
    open_ = false;
    // What was worked out from the graph before (a kept closure) no longer holds.
    note_graph_change(graph_);
    close_run(graph_, column_, OpenRun{first_row_, std::move(run_)});
}

bool is_registered(const DependencyGraph& graph, const CellKey& cell) {
    return graph.precedents.contains(cell) || run_of_cell(graph, cell) != nullptr;
}

std::vector<CellKey> dependents_of_cell(const DependencyGraph& graph, const CellKey& cell) {
    std::vector<CellKey> out;
    visit_dependents_of_cell(graph, cell, [&](const CellKey& k) { out.push_back(k); });
    return out;
}

// Collects the direct readers of a rectangle from each of the indexes in turn. A cell can appear
// more than once: for A1:B1, a formula reading A1 and B1 separately is found under both. The
// corners are inclusive and start must not lie past end, since the loops stop only on equality.
std::vector<CellKey> dependents_of_area(const DependencyGraph& graph, std::uint64_t sheet, const RangeRef& rect) {
    std::vector<CellKey> out;
    const std::uint64_t cells = rect.row_count() * rect.col_count();
    // Single-cell readers: per cell for small rectangles, else one scan.
    if (cells <= 4096) {
        for (std::uint32_t r = rect.start.row;; ++r) {
            for (std::uint32_t c = rect.start.col;; ++c) {
                if (const auto it = graph.cell_dependents.find(CellKey{sheet, r, c}); it != graph.cell_dependents.end()) {
                    it->second.for_each([&](const CellKey& k) { out.push_back(k); });
                }
                if (c == rect.end.col) break;
            }
            if (r == rect.end.row) break;
        }
    } else {
        // For a large rectangle the cost is that of the cells having readers, not of the cells in
        // the rectangle.
        for (const auto& [key, readers] : graph.cell_dependents) {
            if (key.sheet == sheet && rect.contains(CellRef{key.row, key.col})) {
                readers.for_each([&](const CellKey& k) { out.push_back(k); });
            }
        }
    }
    // Column readers: per column, or a scan when there are fewer indexes than columns.
    auto take_column = [&](const IntervalIndex<ColumnSpan>& index) {
        index.overlapping(rect.start.row, rect.end.row, [&](const ColumnSpan& s) { out.push_back(s.cell); });
    };
    // With 3 column indexes and 100 columns asked for, this makes 3 checks instead of 100 lookups.
    if (graph.column_index.size() < rect.col_count()) {
        for (const auto& [key, index] : graph.column_index) {
            if (key.sheet == sheet && rect.start.col <= key.col && key.col <= rect.end.col) take_column(index);
        }
    } else {
        for (std::uint32_t c = rect.start.col;; ++c) {
            if (const auto it = graph.column_index.find(SheetColumn{sheet, c}); it != graph.column_index.end()) {
                take_column(it->second);
            }
            if (c == rect.end.col) break;
        }
    }
    if (const auto it = graph.wide_index.find(sheet); it != graph.wide_index.end()) {
        it->second.overlapping(rect.start.row, rect.end.row, [&](const WideSpan& s) {
            // The wide index is kept per sheet and searched by rows only, so the columns are
            // checked here.
            if (s.start_col <= rect.end.col && rect.start.col <= s.end_col) out.push_back(s.cell);
        });
    }
    const auto push = [&](const CellKey& k) { out.push_back(k); };
    const auto take_runs = [&](const IntervalIndex<RunSpan>& index) {
        // An overlap only says that the run as a whole reaches these rows. Where each of 100 cells
        // reads its own row, one span covers all 100 rows though a single cell reads row 5, so
        // visit_run_readers() is given the rows to narrow it down.
        index.overlapping(rect.start.row, rect.end.row,
                          [&](const RunSpan& s) { visit_run_readers(s, rect.start.row, rect.end.row, push); });
    };
    if (graph.run_index.size() < rect.col_count()) {
        for (const auto& [key, index] : graph.run_index) {
            if (key.sheet == sheet && rect.start.col <= key.col && key.col <= rect.end.col) take_runs(index);
        }
    } else {
        for (std::uint32_t c = rect.start.col;; ++c) {
            if (const auto it = graph.run_index.find(SheetColumn{sheet, c}); it != graph.run_index.end()) take_runs(it->second);
            if (c == rect.end.col) break;
        }
    }
    if (const auto it = graph.run_wide_index.find(sheet); it != graph.run_wide_index.end()) {
        it->second.overlapping(rect.start.row, rect.end.row, [&](const RunSpan& s) {
            if (s.start_col <= rect.end.col && rect.start.col <= s.end_col) {
                visit_run_readers(s, rect.start.row, rect.end.row, push);
            }
        });
    }
    return out;
}

// Areas come from the single record or are worked out from the run. An empty result can mean an
// unregistered cell or a formula that reads no areas.
std::vector<Area> precedents_of_cell(const DependencyGraph& graph, const CellKey& cell) {
    const auto it = graph.precedents.find(cell);
    if (it != graph.precedents.end()) return std::vector<Area>(it->second.areas.begin(), it->second.areas.end());
    std::uint32_t first_row = 0;
    const FormulaRun* run = run_of_cell(graph, cell, &first_row);
    if (run == nullptr) return {};
    const CellReferences refs = run_cell_references(*run, cell.row - first_row);
    return std::vector<Area>(refs.areas.begin(), refs.areas.end());
}

}  // namespace kg::sheet
