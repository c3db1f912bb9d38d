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

ColumnSpan column_span(const SheetColumnSpan& s, const CellKey& cell) { return ColumnSpan{s.start_row, s.end_row, cell}; }
WideSpan wide_span(const SheetArea& r, const CellKey& cell) { return WideSpan{r.row1, r.row2, r.col1, r.col2, cell}; }

}  // namespace

namespace {

void classify_into(const std::vector<Area>& areas, ClassifiedReferences& out) {
    out.cells.clear();
    out.column_spans.clear();
    out.wide_spans.clear();
    for (const Area& a : areas) {
        if (a.is_cell()) {
            out.cells.push_back(CellKey{a.sheet, a.row1, a.col1});
        } else if (a.col2 - a.col1 < kNarrowColumns) {
            for (std::uint32_t c = a.col1;; ++c) {
                out.column_spans.push_back(SheetColumnSpan{a.sheet, c, a.row1, a.row2});
                if (c == a.col2) break;
            }
        } else {
            out.wide_spans.push_back(SheetArea{a.sheet, a.row1, a.col1, a.row2, a.col2});
        }
    }
    sort_unique(out.cells);
    sort_unique(out.column_spans);
    sort_unique(out.wide_spans);
}

// One buffer per thread: registering a formula allocates nothing for it.
ClassifiedReferences& scratch_classified() {
    thread_local ClassifiedReferences buffer;
    return buffer;
}

// Registers a cell the graph does not hold.
void add_cell_dependencies(DependencyGraph& graph, const CellKey& cell, CellReferences references) {
    ClassifiedReferences& refs = scratch_classified();
    classify_into(references.areas, refs);
    for (const CellKey& t : refs.cells) graph.cell_dependents[t].insert(cell);
    for (const SheetColumnSpan& s : refs.column_spans) {
        const SheetColumn key{s.sheet, s.col};
        graph.column_index[key].add(column_span(s, cell));
        graph.dirty_columns.insert(key);
    }
    for (const SheetArea& r : refs.wide_spans) {
        graph.wide_index[r.sheet].add(wide_span(r, cell));
        graph.dirty_sheets.insert(r.sheet);
    }
    if (references.is_volatile) graph.volatile_cells.insert(cell);
    graph.precedents.insert_or_assign(cell, std::move(references));
}

}  // namespace

ClassifiedReferences classify_references(const std::vector<Area>& areas) {
    ClassifiedReferences out;
    classify_into(areas, out);
    return out;
}

std::uint64_t next_graph_version() {
    static std::atomic<std::uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

void set_cell_dependencies(DependencyGraph& graph, const CellKey& cell, CellReferences references) {
    note_graph_change(graph);
    remove_cell_dependencies(graph, cell);
    add_cell_dependencies(graph, cell, std::move(references));
}

void remove_cell_dependencies(DependencyGraph& graph, const CellKey& cell) {
    const auto found = graph.precedents.find(cell);
    if (found == graph.precedents.end()) return;
    note_graph_change(graph);
    const CellReferences old = std::move(found->second);
    graph.precedents.erase(found);
    ClassifiedReferences& refs = scratch_classified();
    classify_into(old.areas, refs);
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
    auto columns = std::move(graph.dirty_columns);
    graph.dirty_columns.clear();
    for (const SheetColumn& key : columns) {
        const auto it = graph.column_index.find(key);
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

void rebuild_dependency_graph(DependencyGraph& graph, const Workbook& workbook, std::vector<CellKey>* unparsed) {
    // The maps grow as formulas are met: reserving a slot for every stored
    // cell would make a table of mostly constants many times too large to
    // walk.
    graph = DependencyGraph{};  // a new version
    for (std::size_t s = 0; s < workbook.sheet_count(); ++s) {
        workbook.sheet(s).cells.for_each_formula([&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
            const std::shared_ptr<const Expr> tree = cell.formula->ast_shared();
            if (!tree) {
                if (unparsed != nullptr) unparsed->push_back(CellKey{s, row, col});
                return;
            }
            // Each formula cell once, into a new graph: nothing to remove first.
            ExprReferences refs = collect_expr_references(workbook, s, *tree);
            add_cell_dependencies(graph, CellKey{s, row, col},
                                  CellReferences{std::move(refs.areas), refs.is_volatile, refs.reads_position,
                                                 refs.spans_sheets});
        });
    }
    compact_dirty_indexes(graph);
}

bool is_registered(const DependencyGraph& graph, const CellKey& cell) { return graph.precedents.contains(cell); }

std::vector<CellKey> dependents_of_cell(const DependencyGraph& graph, const CellKey& cell) {
    std::vector<CellKey> out;
    visit_dependents_of_cell(graph, cell, [&](const CellKey& k) { out.push_back(k); });
    return out;
}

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
            if (s.start_col <= rect.end.col && rect.start.col <= s.end_col) out.push_back(s.cell);
        });
    }
    return out;
}

std::vector<Area> precedents_of_cell(const DependencyGraph& graph, const CellKey& cell) {
    const auto it = graph.precedents.find(cell);
    return it == graph.precedents.end() ? std::vector<Area>{} : it->second.areas;
}

}  // namespace kg::sheet
