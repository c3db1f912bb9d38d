#include "components/calc/recalc/recalc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/ascii_text.h"
#include "base/free_memory.h"
#include "base/prefetch.h"
#include "components/calc/eval/evaluator.h"
#include "components/calc/recalc/cell_marks.h"
#include "components/calc/recalc/recalc_host.h"
#include "components/core/profile_switch.h"
#include "components/calc/recalc/spill_placement.h"
#include "components/model/formula/printer.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

namespace {

constexpr int kMaxPasses = 8;
constexpr std::uint64_t kIterationBudget = 10'000'000;

// Profile lines go to standard error while profiling is on.
void profile(const std::string& line) {
    if (!sheet_profiling()) return;
    std::fputs((line + "\n").c_str(), stderr);
}

std::string ms(double t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", t);
    return buf;
}

// From this many cells of one sheet a sort by bytes of the packed row and
// column (the bytes that differ between cells only) beats comparisons.
constexpr std::size_t kRadixSortMinCells = 512;

// Sorts cells of one sheet by row, then column: a stable pass per byte of
// the packed key (row << 32 | column), least significant first, skipping the
// bytes every cell shares. Keys compare as numbers, so the order is the one
// the comparison sort gives.
void recalc_radix_sort_one_sheet(std::vector<CellKey>& cells) {
    const auto packed = [](const CellKey& k) { return std::uint64_t{k.row} << 32 | k.col; };
    std::uint64_t all_or = 0, all_and = ~std::uint64_t{0};
    for (const CellKey& k : cells) {
        all_or |= packed(k);
        all_and &= packed(k);
    }
    const std::uint64_t varying = all_or ^ all_and;
    std::vector<CellKey> spare(cells.size());
    for (unsigned shift = 0; shift < 64; shift += 8) {
        if (((varying >> shift) & 0xFF) == 0) continue;
        std::size_t starts[257] = {};
        for (const CellKey& k : cells) ++starts[((packed(k) >> shift) & 0xFF) + 1];
        for (std::size_t b = 1; b <= 256; ++b) starts[b] += starts[b - 1];
        for (const CellKey& k : cells) spare[starts[(packed(k) >> shift) & 0xFF]++] = k;
        cells.swap(spare);
    }
}

void sort_unique(std::vector<CellKey>& cells) {
    // Cells of one sheet (the usual case) sort by row and column packed in
    // one number: the same order in one comparison instead of three.
    const bool one_sheet = std::all_of(cells.begin(), cells.end(),
                                       [&](const CellKey& k) { return k.sheet == cells.front().sheet; });
    if (one_sheet && cells.size() >= kRadixSortMinCells) {
        recalc_radix_sort_one_sheet(cells);
    } else if (one_sheet) {
        std::sort(cells.begin(), cells.end(), [](const CellKey& a, const CellKey& b) {
            return (std::uint64_t{a.row} << 32 | a.col) < (std::uint64_t{b.row} << 32 | b.col);
        });
    } else {
        std::sort(cells.begin(), cells.end());
    }
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
}

bool is_spill_error(const Value& v) { return v.is_error() && v.as_error() == CellError::Spill; }

// Registered formula cells of the sheet up to (row, col) whose stored value is #SPILL!.
void add_spill_errors_up_to(const CalcEngine& engine, const Workbook& workbook, std::uint64_t sheet,
                            std::uint32_t row, std::uint32_t col, std::vector<CellKey>& out) {
    if (sheet >= workbook.sheet_count()) return;
    const Sheet& s = workbook.sheet(sheet);
    for_each_registered_cell(engine.graph, [&](const CellKey& key) {
        if (key.sheet != sheet || key.row > row || key.col > col) return;
        const Cell* cell = s.cells.get(key.row, key.col);
        if (cell != nullptr && is_spill_error(cell->value)) out.push_back(key);
    });
}

// Every registered formula cell whose stored value is #SPILL!, in key order.
std::vector<CellKey> spill_error_formulas(const CalcEngine& engine, const Workbook& workbook) {
    std::vector<CellKey> out;
    for_each_registered_cell(engine.graph, [&](const CellKey& key) {
        if (key.sheet >= workbook.sheet_count()) return;
        const Cell* cell = workbook.sheet(key.sheet).cells.get(key.row, key.col);
        if (cell != nullptr && is_spill_error(cell->value)) out.push_back(key);
    });
    std::sort(out.begin(), out.end());
    return out;
}

// Above this many changed cells, the #SPILL! formulas near them are found in
// a list of all of them rather than by looking at each one's corner.
constexpr std::size_t kChangedCellsScannedNear = 256;

// How many records ahead of a walk over scattered records (formulas, their
// trees) their first cache lines are asked for.
constexpr std::size_t kPrefetchAhead = 16;

// Takes a pass's formula cells as they are found in cell order. A formula's
// record lies apart from its cell, a cache miss each: it is asked for as
// its cell is found and taken some cells later, while the cell is still in
// the cache.
class PassFormulaTaker {
public:
    explicit PassFormulaTaker(std::size_t expected) { pass_.formulas.reserve(expected); }
    // The formula cell at k, its index among its row's stored cells.
    void add(const CellKey& k, const Cell* cell, std::uint32_t index) {
        prefetch_for_read(cell->formula.get());
        if (found_ - taken_ == kPrefetchAhead) take();
        waiting_[found_++ % kPrefetchAhead] = FoundCell{k, cell, index};
    }
    PassFormulas finish() {
        while (taken_ < found_) take();
        return std::move(pass_);
    }

private:
    struct FoundCell {
        CellKey key;
        const Cell* cell;
        std::uint32_t index;
    };
    void take() {
        const FoundCell& f = waiting_[taken_++ % kPrefetchAhead];
        const Cell* cell = f.cell;
        const Formula& formula = *cell->formula;
        const Expr* tree = formula.ast.get();
        if (tree == nullptr && !formula.follows_shared()) {
            // Its text is kept without a tree: parsed for the pass, left out
            // when it does not parse.
            std::shared_ptr<const Expr> parsed = formula.ast_shared();
            if (!parsed) return;
            tree = parsed.get();
            pass_.parsed.push_back(std::move(parsed));
        }
        // A follower's tree is made when it is evaluated and dropped after,
        // so a pass over a million such cells holds one tree at a time.
        std::vector<PassFormula>& out = pass_.formulas;
        if (pass_.sheets.empty() || pass_.sheets.back().second != f.key.sheet) pass_.sheets.emplace_back(out.size(), f.key.sheet);
        out.push_back(PassFormula{CellStore::IndexedPlace{CellRef{f.key.row, f.key.col}, f.index}, cell, tree});
    }

    PassFormulas pass_;
    // The cells found whose formulas are not yet taken, as a ring.
    FoundCell waiting_[kPrefetchAhead] = {};
    std::size_t found_ = 0, taken_ = 0;
};

// The formulas of a pass's cells (sorted: each sheet's cells are read in
// order through one reader).
PassFormulas pass_formulas(const Workbook& workbook, const std::vector<CellKey>& cells) {
    PassFormulaTaker taker(cells.size());
    std::optional<CellStore::OrderedReader> reader;
    std::uint64_t reader_sheet = UINT64_MAX;
    std::uint32_t hint_row = UINT32_MAX, next_index = 0, first_index = UINT32_MAX;
    for (const CellKey& k : cells) {
        if (k.sheet >= workbook.sheet_count()) continue;
        if (k.sheet != reader_sheet) {
            reader.emplace(workbook.sheet(k.sheet).cells);
            reader_sheet = k.sheet;
            hint_row = UINT32_MAX;
        }
        // Where the cell likely lies in its row: after the cell found before
        // it in the same row, else where the row above's first one lay.
        const std::uint32_t hint = k.row == hint_row ? next_index : first_index;
        const Cell* cell = reader->get(k.row, k.col, hint);
        if (cell == nullptr) continue;
        const std::uint32_t index = reader->found_index();
        if (k.row != hint_row) first_index = index;
        hint_row = k.row;
        next_index = index + 1;
        if (cell->formula) taker.add(k, cell, index);
    }
    return taker.finish();
}

// Every formula cell of the workbook, in cell order, read in one walk of its
// stores: a full pass lists no cells beside its records.
PassFormulas pass_formulas_of_workbook(const Workbook& workbook) {
    std::size_t count = 0;
    for (std::size_t s = 0; s < workbook.sheet_count(); ++s)
        workbook.sheet(s).cells.for_each_formula([&](std::uint32_t, std::uint32_t, const Cell&) { ++count; });
    PassFormulaTaker taker(count);
    for (std::size_t s = 0; s < workbook.sheet_count(); ++s) {
        workbook.sheet(s).cells.for_each_formula([&](std::uint32_t row, std::uint32_t col, std::uint32_t index, const Cell& cell) {
            taker.add(CellKey{s, row, col}, &cell, index);
        });
    }
    return taker.finish();
}

// The rounds of iterative calculation after a pass's first evaluation. The
// rounds stop at the workbook's maximum, at kIterationBudget member
// evaluations, or once the rounds have spent `step_budget` evaluation steps
// (a round over large areas costs far more than one over a few cells), which
// ever comes first; the members keep the values of the last round.
void iterate(RecalcHost& host, const CalcSettings& settings, std::uint64_t step_budget) {
    const std::uint64_t n = std::max<std::uint64_t>(host.cycle_members().size(), 1);
    const std::uint64_t limit = std::max<std::uint64_t>(
        1, std::min<std::uint64_t>(kIterationBudget / n, settings.max_iterations));
    const std::uint64_t steps_before = host.steps_spent();
    std::uint64_t rounds = 1;
    while (rounds < limit && host.steps_spent() - steps_before < step_budget) {
        bool settled = true;
        for (const CellKey& m : host.cycle_members()) {
            const Value now = host.result_of(m);
            const Value before = host.previous_iteration_value(m);
            const bool same = now.is_number() && before.is_number()
                                  ? (std::fabs(now.as_number() - before.as_number()) < settings.max_change ||
                                     now.as_number() - before.as_number() == 0)
                                  : values_equal(now, before);
            if (!same) {
                settled = false;
                break;
            }
        }
        if (settled) break;
        host.start_iteration_round();
        const std::vector<CellKey> members = host.cycle_members();
        for (const CellKey& m : members) host.evaluate_cell(m);
        ++rounds;
    }
    profile("  iterative calculation: " + std::to_string(rounds) + " passes over " +
            std::to_string(host.cycle_tainted_count()) + " formulas");
}

// Writes the pass's results, comparing before anything is made writable so
// unchanged cells keep their storage and shared bands stay shared. The
// changed cells of a sheet are written in one ordered walk (the pass's
// formulas are in sheet, row, column order), each band made writable once.
// The changed cells go in chunks of at most kWriteChunk: an open's pass
// over a million formulas whose results mostly equal the file's values
// holds no list of a million places beside its results.
constexpr std::size_t kWriteChunk = 65536;

void write_results(const RecalcHost& host, Workbook& workbook) {
    const std::vector<PassFormula>& formulas = host.formulas();
    const auto& sheets = host.formula_sheets();
    std::vector<CellStore::IndexedPlace> places;
    std::vector<const Value*> values;
    places.reserve(std::min(formulas.size(), kWriteChunk));
    values.reserve(std::min(formulas.size(), kWriteChunk));
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        const std::uint64_t sheet = sheets[s].second;
        const std::size_t end = s + 1 < sheets.size() ? sheets[s + 1].first : formulas.size();
        const auto flush = [&] {
            if (places.empty()) return;
            workbook.sheet_mut(sheet)->cells.modify_values_sorted(places, [&](std::size_t i, Value& value) { value = *values[i]; });
            places.clear();
            values.clear();
        };
        for (std::size_t i = sheets[s].first; i < end; ++i) {
            if (!host.result_to_write(i)) continue;
            if (places.size() == kWriteChunk) flush();
            places.push_back(formulas[i].place);
            values.push_back(host.result_at(i));
        }
        flush();
    }
}

// The walk from the seeds through their readers, the reached cells put on
// `order` as first reached. `mark(cell)` says whether a cell is reached for
// the first time (Fresh), again (Seen), or that the walk cannot go on
// (Over): false is then returned.
template <class MarkCell>
bool walk_closure(const DependencyGraph& graph, const std::vector<CellKey>& seeds, std::vector<CellKey>& order,
                  MarkCell&& mark) {
    bool over = false;
    auto reach = [&](const CellKey& k) {
        if (over) return;
        const CellMarks::Mark m = mark(k);
        if (m == CellMarks::Mark::Fresh) order.push_back(k);
        else if (m == CellMarks::Mark::Over) over = true;
    };
    for (const CellKey& s : seeds) {
        if (is_registered(graph, s)) reach(s);
        visit_dependents_of_cell(graph, s, reach);
    }
    for (const CellKey& v : graph.volatile_cells) reach(v);
    // Cells are reached in runs down one column (a range's readers): its
    // index is looked up once per run.
    SheetColumn column{UINT64_MAX, 0};
    const IntervalIndex<ColumnSpan>* column_index = nullptr;
    for (std::size_t next = 0; next < order.size() && !over; ++next) {
        const CellKey k = order[next];
        if (k.sheet != column.sheet || k.col != column.col) {
            column = SheetColumn{k.sheet, k.col};
            column_index = column_index_of(graph, k.sheet, k.col);
        }
        visit_dependents_of_cell(graph, k, column_index, reach);
    }
    return !over;
}

// affected_closure sorted without repeats: the cells marked by row in their
// columns where they lie close enough, else walked through a hash set and
// sorted.
std::vector<CellKey> sorted_affected_closure(const CalcEngine& engine, const std::vector<CellKey>& seeds) {
    std::vector<CellKey> closure;
    {
        CellMarks marks;
        std::vector<CellKey> queue;
        if (walk_closure(engine.graph, seeds, queue, [&](const CellKey& k) { return marks.mark(k); })) {
            marks.sorted_cells(closure);
            return closure;
        }
    }
    closure = affected_closure(engine, seeds);
    sort_unique(closure);
    return closure;
}

}  // namespace

std::vector<CellKey> affected_closure(const CalcEngine& engine, const std::vector<CellKey>& seeds) {
    const DependencyGraph& graph = engine.graph;
    CellIndexMap seen(seeds.size() + graph.volatile_cells.size());
    // The visited cells in the order reached; the queue is the tail of it.
    std::vector<CellKey> order;
    walk_closure(graph, seeds, order,
                 [&](const CellKey& k) { return seen.insert(k, 0) ? CellMarks::Mark::Fresh : CellMarks::Mark::Seen; });
    return order;
}

namespace {

// The cycle list kept between passes names the cells where a cycle was met.
// A pass over only some formulas says nothing about the cycles it did not
// reach, so it updates the list instead of replacing it: the cells listed
// that `reached` holds lose their entries (what is still a cycle there is
// met again), the others keep theirs, and `met` is added after them.
// `reached` is called with a function that takes each cell in turn.
template <class Walk>
void update_circular_cells(CalcEngine& engine, const Walk& reached, const std::vector<CellKey>& met) {
    std::vector<CellKey>& listed = engine.circular_cells;
    if (!listed.empty()) {
        std::vector<CellKey> sorted = listed;
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        std::vector<bool> gone(sorted.size(), false);
        reached([&](const CellKey& k) {
            const auto it = std::lower_bound(sorted.begin(), sorted.end(), k);
            if (it != sorted.end() && *it == k) gone[static_cast<std::size_t>(it - sorted.begin())] = true;
        });
        std::erase_if(listed, [&](const CellKey& k) {
            return gone[static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), k) - sorted.begin())];
        });
    }
    listed.insert(listed.end(), met.begin(), met.end());
    // Kept across passes, the list stays within what one pass may list.
    if (listed.size() > kMaxCircularCellsListed) listed.resize(kMaxCircularCellsListed);
}

// The passes of recalc_write_back; `sorted` when the first pass's cells are
// already sorted without repeats. With `graph_pending` the graph is built
// from the workbook's formulas after the first pass has evaluated (its
// evaluation reads cells, never the graph): once its records are gone
// when it placed no array, else before its arrays are placed, so the
// graph and a pass over every formula are not held at once.
// `first`, when given, is the first pass's formulas, `cells` then empty.
void write_back_passes(CalcEngine& engine, Workbook& workbook, std::vector<CellKey> cells, bool sorted,
                       bool graph_pending = false, bool graph_kept = true,
                       std::optional<PassFormulas> first = std::nullopt, bool keep_unknown_function_values = false,
                       const std::vector<SpillsBefore>* spills_before = nullptr) {
    bool volatile_seeded = false;
    for (int pass = 1; pass <= kMaxPasses && (!cells.empty() || (pass == 1 && first)); ++pass) {
        const double started = now_unix_millis();
        if (pass == 1 && !sorted) sort_unique(cells);
        // Without an array anchored before the pass, only the pass's own
        // formulas can place one: their cells are the host's, and the list
        // (16 bytes a cell) is not held while they run.
        bool anchors_before = false;
        for (std::size_t s = 0; s < workbook.sheet_count() && !anchors_before; ++s)
            anchors_before = !workbook.sheet(s).spill_anchors.empty();
        const bool every_formula = pass == 1 && first.has_value();
        PassFormulas formulas = every_formula ? std::move(*first) : pass_formulas(workbook, cells);
        if (!anchors_before) std::vector<CellKey>().swap(cells);
        std::optional<RecalcHost> pass_host;
        RecalcHost& host = pass_host.emplace(workbook, std::move(formulas), engine.random_state, clock_now_serial());
        host.set_iterative(workbook.calc.iterative);
        host.set_budgets(engine.pass_step_budget, engine.pass_result_bytes);
        host.set_stop(engine.stop.get());
        host.set_keep_unknown_function_values(keep_unknown_function_values);
        host.set_spills_before(spills_before);
        run_with_eval_stack([&] {
            // The long loops of the evaluations look at the stop too.
            const ScopedCalculationStop calculation_stop(engine.stop.get());
            // Each formula's tree lies apart from the others, its nodes
            // near one another (made one after another): the trees of the
            // roots some places ahead are asked for while one runs.
            const std::vector<PassFormula>& roots = host.formulas();
            for (std::size_t i = 0; i < roots.size(); ++i) {
                // Its stored cell too (its formula and value are read).
                if (i + kPrefetchAhead < roots.size()) {
                    prefetch_around(roots[i + kPrefetchAhead].tree, 4, 8);
                    prefetch_for_read(roots[i + kPrefetchAhead].stored);
                }
                host.evaluate_root(i);
            }
            if (workbook.calc.iterative && !host.cycle_members().empty()) iterate(host, workbook.calc, engine.iteration_step_budget);
        });
        profile("  eval " + std::to_string(host.result_count()) + " formulas " + ms(now_unix_millis() - started) + " ms, " +
                std::to_string(host.steps_spent()) + " steps");
        engine.last_formula_count = host.result_count();
        if (every_formula) {
            // Every formula of the workbook: the list is this pass's alone.
            engine.circular_cells = host.circular_cells();
        } else {
            update_circular_cells(
                engine,
                [&](const auto& take) {
                    for (std::size_t i = 0; i < host.formulas().size(); ++i) take(host.cell_at(i));
                },
                host.circular_cells());
        }
        if (pass == 1) engine.formulas_over_budget = engine.steps_spent = 0;
        engine.formulas_over_budget += host.formulas_over_budget();
        engine.steps_spent += host.steps_spent();

        const double write_started = now_unix_millis();
        write_results(host, workbook);
        if (graph_pending) {
            graph_pending = false;
            // Without an array of the pass (the anchors were cleared before
            // it) there is nothing to place and nothing further to compute.
            const bool done = !anchors_before && host.pass_spills().empty();
            if (done && graph_kept) {
                pass_host.reset();
                // The pass's freed pages go back before the graph is made.
                release_free_heap_memory();
            }
            // Arrays to place need the graph whether or not it is kept.
            if (graph_kept || !done) rebuild_dependency_graph(engine.graph, workbook);
            if (done) {
                profile("  write-back " + ms(now_unix_millis() - write_started) + " ms");
                return;
            }
        }
        std::vector<CellKey> next;
        std::vector<FreedExtent> freed;
        std::vector<CellKey> formula_cells;
        if (!anchors_before && !host.pass_spills().empty())
            for (std::size_t i = 0; i < host.formulas().size(); ++i) formula_cells.push_back(host.cell_at(i));
        place_spills(host, engine.graph, workbook, anchors_before ? cells : formula_cells, next, freed);
        if (!volatile_seeded && !host.pass_spills().empty() && !engine.graph.volatile_cells.empty()) {
            volatile_seeded = true;
            next.insert(next.end(), engine.graph.volatile_cells.begin(), engine.graph.volatile_cells.end());
        }
        for (const FreedExtent& f : freed) add_spill_errors_up_to(engine, workbook, f.sheet, f.extent.end.row, f.extent.end.col, next);
        profile("  write-back " + ms(now_unix_millis() - write_started) + " ms");

        sort_unique(next);
        if (next.empty()) break;
        cells = sorted_affected_closure(engine, next);
    }
}

// Seeds and closure cells past this many together are not kept between
// edits: the memo serves a cell typed into again and again, and a fill at
// its bound would otherwise keep a copy of its millions of seeds.
constexpr std::size_t kMaxKeptClosure = 4'000'000;

// The closure of `seeds`, sorted without repeats: the kept one when the seeds
// and the graph's version are those it was worked out for.
std::vector<CellKey> sorted_closure(CalcEngine& engine, const std::vector<CellKey>& seeds) {
    ClosureMemo& memo = engine.closure_memo;
    if (memo.graph_version == engine.graph.version && memo.seeds == seeds) return memo.closure;
    std::vector<CellKey> closure = sorted_affected_closure(engine, seeds);
    memo = ClosureMemo{};
    if (seeds.size() + closure.size() <= kMaxKeptClosure) memo = ClosureMemo{engine.graph.version, seeds, closure};
    return closure;
}

}  // namespace

void recalc_write_back(CalcEngine& engine, Workbook& workbook, std::vector<CellKey> cells) {
    write_back_passes(engine, workbook, std::move(cells), false);
}

namespace {

void recalc_every_formula(CalcEngine& engine, Workbook& workbook, bool graph_kept) {
    // A formula whose text does not parse (a damaged or hand-made file) shows
    // #NAME?, as it does once edited, and its readers compute from that: a
    // value saved beside it is never taken for its result. Those are set
    // and the arrays cleared before the pass takes its formulas from the
    // workbook (the cells it points at stay as found while it runs); the
    // graph itself is built once the first pass has run.
    std::vector<CellKey> unparsed;
    for (std::size_t s = 0; s < workbook.sheet_count(); ++s) {
        workbook.sheet(s).cells.for_each_formula([&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
            // A follower of a shared formula always has a tree: its first
            // cell's, moved.
            const bool parses = cell.formula->ast || cell.formula->follows_shared() || cell.formula->ast_shared();
            if (!parses) unparsed.push_back(CellKey{s, row, col});
        });
    }
    engine.graph = DependencyGraph{};
    const Value name = Value::error(CellError::Name);
    for (const CellKey& k : unparsed) {
        if (values_equal(workbook.sheet(k.sheet).cells.get(k.row, k.col)->value, name)) continue;
        workbook.sheet_mut(k.sheet)->cells.get_mut(k.row, k.col)->value = name;
    }
    // The arrays are kept aside: a formula whose function is unknown here
    // keeps the value its cell stored and the array it spilled.
    std::vector<SpillsBefore> spills_before;
    for (std::size_t s = 0; s < workbook.sheet_count(); ++s) {
        const Sheet& view = workbook.sheet(s);
        if (view.spilled.empty() && view.spill_anchors.empty()) continue;
        Sheet& sheet = *workbook.sheet_mut(s);
        spills_before.resize(workbook.sheet_count());
        spills_before[s].spilled = std::exchange(sheet.spilled, {});
        spills_before[s].anchors = std::exchange(sheet.spill_anchors, {});
    }
    PassFormulas formulas = pass_formulas_of_workbook(workbook);
    if (formulas.formulas.empty()) {
        engine.circular_cells.clear();
        if (graph_kept) rebuild_dependency_graph(engine.graph, workbook);
        return;
    }
    write_back_passes(engine, workbook, {}, true, true, graph_kept, std::move(formulas), true,
                      spills_before.empty() ? nullptr : &spills_before);
}

}  // namespace

void recalc_full(CalcEngine& engine, Workbook& workbook) { recalc_every_formula(engine, workbook, true); }

void recalc_full_values(CalcEngine& engine, Workbook& workbook) { recalc_every_formula(engine, workbook, false); }

namespace {

// Cells of a book read through one ordered reader of the sheet read last;
// reset before anything changes the book's cells.
class CellReaders {
public:
    const Cell* get(const Workbook& workbook, const CellKey& k) {
        if (k.sheet >= workbook.sheet_count()) return nullptr;
        if (!reader_ || sheet_ != k.sheet) {
            reader_.emplace(workbook.sheet(k.sheet).cells);
            sheet_ = k.sheet;
        }
        return reader_->get(k.row, k.col);
    }
    void reset() { reader_.reset(); }

private:
    std::optional<CellStore::OrderedReader> reader_;
    std::uint64_t sheet_ = 0;
};

}  // namespace

namespace {

// What a formula's tree tells of its cost beyond the cells it reads.
struct FormulaCostShape {
    // The numbers ROW and COLUMN make of a reference, one a line of it
    // (ROW($1:$1048576) makes a million), whatever the sheet holds.
    std::uint64_t position_lines = 0;
    // Every reference to more than one cell stands as an argument of SUM,
    // COUNT or AVERAGE itself: down a column, such a total from a fixed
    // first row goes on from the row above (the pass's running totals).
    bool totals_only = true;
    // The tables, written with "$" on every side, of the exact lookups
    // (VLOOKUP with a literal FALSE or 0) the pass answers from one index of
    // the table shared by every lookup into it.
    std::vector<RangeRef> lookup_tables;
};

bool literal_false_arg(const Expr& e) {
    return (e.kind() == ExprKind::Bool && !e.as<bool>()) || (e.kind() == ExprKind::Number && e.as<double>() == 0);
}

// A reference that names the same cells from every formula cell.
bool fixed_area_ref(const Expr& e) {
    if (!e.is<Reference>()) return false;
    const RefArea& area = e.as<Reference>().area;
    if (const auto* r = std::get_if<AreaRange>(&area))
        return r->start.row_abs && r->start.col_abs && r->end.row_abs && r->end.col_abs;
    if (const auto* c = std::get_if<AreaCols>(&area)) return c->first_abs && c->last_abs;
    return false;
}

FormulaCostShape cost_shape_of(const Expr& tree) {
    FormulaCostShape out;
    struct Item {
        const Expr* node;
        bool totalled;  // an argument of SUM, COUNT or AVERAGE itself
    };
    std::vector<Item> stack{{&tree, false}};
    const auto push = [&stack](const Expr& e, bool totalled = false) { stack.push_back({&e, totalled}); };
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        const Expr& e = *item.node;
        switch (e.kind()) {
        case ExprKind::Ref:
            if (!item.totalled && !std::holds_alternative<CellAddr>(e.as<Reference>().area)) out.totals_only = false;
            break;
        case ExprKind::Name:
        case ExprKind::StructRef: out.totals_only = false; break;
        case ExprKind::Unary: push(*e.as<ExprUnary>().operand); break;
        case ExprKind::Paren: push(*e.as<ExprParen>().inner); break;
        case ExprKind::Binary:
            push(*e.as<ExprBinary>().left);
            push(*e.as<ExprBinary>().right);
            break;
        case ExprKind::Func: {
            const ExprFunc& f = e.as<ExprFunc>();
            const bool totals = f.name == "SUM" || f.name == "COUNT" || f.name == "AVERAGE";
            const bool row = f.name == "ROW";
            if ((row || f.name == "COLUMN") && f.args.size() == 1 && f.args[0].is<Reference>()) {
                const RangeRef lines = reference_rect(f.args[0].as<Reference>());
                out.position_lines += row ? lines.row_count() : lines.col_count();
            }
            // A needle of several cells is an array of needles, each looked
            // up in the whole table.
            const bool one_needle = f.args.size() == 4 && (!f.args[0].is<Reference>() ||
                                                           std::holds_alternative<CellAddr>(f.args[0].as<Reference>().area));
            if (f.name == "VLOOKUP" && one_needle && literal_false_arg(f.args[3]) && fixed_area_ref(f.args[1]))
                out.lookup_tables.push_back(reference_rect(f.args[1].as<Reference>()));
            for (const Expr& a : f.args) push(a, totals);
            break;
        }
        case ExprKind::Call: {
            out.totals_only = false;
            const ExprCall& c = e.as<ExprCall>();
            push(*c.callee);
            for (const Expr& a : c.args) push(a);
            break;
        }
        default: break;
        }
    }
    return out;
}

// The tree a formula evaluates, or one of the same shape (the first cell's,
// for a cell that follows it); null for a text that does not parse.
const Expr* tree_shape_of(const Formula& formula) {
    if (formula.ast) return formula.ast.get();
    return formula.shared_first_tree().get();
}

}  // namespace

std::uint64_t closure_work(const DependencyGraph& graph, const Workbook& workbook, std::span<const CellKey> cells,
                           std::uint64_t stop_above) {
    std::uint64_t work = 0;
    // Each sheet's used extent, looked up once.
    std::vector<std::optional<std::optional<RangeRef>>> used(workbook.sheet_count());
    const auto used_of = [&](std::uint64_t sheet) -> const std::optional<RangeRef>& {
        std::optional<std::optional<RangeRef>>& u = used[sheet];
        if (!u) u = sheet_used_range(workbook.sheet(sheet));
        return *u;
    };
    // The last row of `a` a read reaches: a large area is cut at the last
    // used row and column, as the evaluator cuts it.
    const auto read_end = [&](const Area& a) -> CellRef {
        if (a.cells() <= kAreaReadThreshold) return CellRef{a.row2, a.col2};
        if (a.sheet >= used.size()) return CellRef{a.row1, a.col1};
        const std::optional<RangeRef>& u = used_of(a.sheet);
        if (!u) return CellRef{a.row1, a.col1};
        return CellRef{std::clamp(u->end.row, a.row1, a.row2), std::clamp(u->end.col, a.col1, a.col2)};
    };
    const auto cells_read = [&](const Area& a) -> std::uint64_t {
        const CellRef end = read_end(a);
        return (std::uint64_t{end.row} - a.row1 + 1) * (std::uint64_t{end.col} - a.col1 + 1);
    };
    // Shapes by the tree (or run) they were found for.
    std::unordered_map<const void*, FormulaCostShape> shapes;
    const auto shape_at = [&](const CellKey& k, const void* kept_as) -> const FormulaCostShape& {
        if (kept_as != nullptr)
            if (const auto it = shapes.find(kept_as); it != shapes.end()) return it->second;
        const Cell* cell = k.sheet < workbook.sheet_count() ? workbook.sheet(k.sheet).cells.get(k.row, k.col) : nullptr;
        const Expr* tree = cell != nullptr && cell->formula ? tree_shape_of(*cell->formula) : nullptr;
        const auto [it, fresh] = shapes.try_emplace(kept_as != nullptr ? kept_as : tree);
        if (fresh) it->second = tree != nullptr ? cost_shape_of(*tree) : FormulaCostShape{0, false, {}};
        return it->second;
    };
    // What the pass's caches hold, against their bound: past it a running
    // total or a lookup table is no longer shared, and each formula walks
    // its own area.
    std::uint64_t cached = 0;
    const auto cache = [&cached](std::uint64_t cells) {
        if (cached + cells > AreaCaches::kMaxCachedCells) return false;
        cached += cells;
        return true;
    };
    // A total of one column (SUM, COUNT, AVERAGE) is carried on through the
    // pass from its first row: what every total from that row has reached
    // (its next row) is walked once, whichever formulas ask, so a column of
    // running totals or of shares of one total walks the column once. The
    // cache reads on to the sheet's last used row once it is extended.
    struct RunningTotal {
        std::uint64_t next = 0;       // the first row no total has reached
        std::uint64_t cached_to = 0;  // the first row the cache has not read
    };
    std::map<std::tuple<std::uint64_t, std::uint32_t, std::uint32_t>, RunningTotal> totalled_to;
    const auto running_column = [&](const Area& a) {
        if (a.col1 != a.col2 || a.rows() < 8 || workbook.calc.iterative || a.sheet >= workbook.sheet_count()) return false;
        const Sheet& sheet = workbook.sheet(a.sheet);
        return sheet.spilled.empty() && sheet.spill_anchors.empty();
    };
    const auto running_total = [&](const Area& a) {
        const std::uint64_t end = std::uint64_t{read_end(a).row} + 1;
        RunningTotal& run = totalled_to.try_emplace({a.sheet, a.col1, a.row1}, RunningTotal{a.row1, a.row1}).first->second;
        if (end > run.cached_to) {
            const std::optional<RangeRef>& u = used_of(a.sheet);
            const std::uint64_t used_end = u ? std::uint64_t{u->end.row} + 1 : end;
            const std::uint64_t room = AreaCaches::kMaxCachedCells - cached;
            if (end - run.cached_to > room) {
                work += cells_read(a);
                return;
            }
            const std::uint64_t ahead = std::max(end, std::min(used_end, run.cached_to + room));
            cached += ahead - std::exchange(run.cached_to, ahead);
        }
        if (end > run.next) work += end - std::exchange(run.next, end);
    };
    // An exact lookup into a table the pass shares: the first walks the
    // table (its formula cells settled, its first column indexed), the
    // second reads the answer column once, and each is a probe of the index.
    // Not shared while cycles iterate, on a sheet with spilled arrays, or
    // past the caches' bound: then each lookup reads the table.
    struct SharedTable {
        std::uint32_t lookups = 0;
        bool indexed = false;
    };
    std::map<std::tuple<std::uint64_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>, SharedTable> tables;
    const auto lookup_table = [&](const Area& a, const FormulaCostShape& shape) {
        if (a.rows() < 16 || workbook.calc.iterative || a.sheet >= workbook.sheet_count()) return false;
        if (!workbook.sheet(a.sheet).spilled.empty()) return false;
        return std::find(shape.lookup_tables.begin(), shape.lookup_tables.end(), a.rect()) != shape.lookup_tables.end();
    };
    const auto shared_lookup = [&](const Area& a) {
        SharedTable& t = tables[{a.sheet, a.row1, a.col1, a.row2, a.col2}];
        const std::uint64_t rows = std::uint64_t{read_end(a).row} - a.row1 + 1;
        ++t.lookups;
        if (t.lookups == 1) {
            work += cells_read(a);
            t.indexed = cache(rows);
        } else if (!t.indexed) {
            work += cells_read(a);
        } else {
            ++work;
            if (t.lookups == 2 && cache(rows)) work += rows;
        }
    };
    const auto add_reads = [&](const CellReferences& refs, const FormulaCostShape* shape) {
        for (const Area& a : refs.areas) {
            if (shape != nullptr && shape->totals_only && running_column(a)) running_total(a);
            else if (shape != nullptr && lookup_table(a, *shape)) shared_lookup(a);
            else work += cells_read(a);
        }
        if (refs.reads_position && shape != nullptr) work += shape->position_lines;
    };
    // A shape is looked for where it may change the count: a reader of
    // positions, of a column of totals or of a table it may look up in.
    const auto shape_needed = [&](const CellReferences& refs) {
        return refs.reads_position ||
               std::any_of(refs.areas.begin(), refs.areas.end(), [&](const Area& a) { return a.rows() >= 8; });
    };
    for (const CellKey& k : cells) {
        if (work > stop_above) break;
        if (const auto it = graph.precedents.find(k); it != graph.precedents.end()) {
            ++work;
            add_reads(it->second, shape_needed(it->second) ? &shape_at(k, nullptr) : nullptr);
            continue;
        }
        std::uint32_t first_row = 0;
        const FormulaRun* run = run_of_cell(graph, k, &first_row);
        if (run == nullptr) continue;
        ++work;
        const CellReferences refs = run_cell_references(*run, k.row - first_row);
        add_reads(refs, shape_needed(refs) ? &shape_at(CellKey{k.sheet, first_row, k.col}, run) : nullptr);
    }
    return work;
}

void recalc_cells(CalcEngine& engine, Workbook& workbook, const std::vector<CellKey>& changed) {
    (void)recalc_cells_within(engine, workbook, changed, std::numeric_limits<std::uint64_t>::max());
}

std::vector<CellKey> recalc_cells_within(CalcEngine& engine, Workbook& workbook, const std::vector<CellKey>& changed,
                                         std::uint64_t work_bound) {
    const bool unbounded = work_bound == std::numeric_limits<std::uint64_t>::max();
    // 1. The graph follows the edited cells; removed anchors lose their arrays.
    std::vector<FreedExtent> cleared;
    FollowerTrees trees;
    // The cells of a column filled down register as one run.
    FormulaRunMaker runs(engine.graph);
    // The changed cells come mostly in order (a fill, a paste): each is read
    // from where the one before it was found.
    CellReaders readers;
    for (const CellKey& k : changed) {
        const Cell* cell = readers.get(workbook, k);
        const std::optional<FollowerTrees::Lent> tree =
            cell != nullptr && cell->formula ? std::optional<FollowerTrees::Lent>(trees.tree_of(*cell->formula)) : std::nullopt;
        if (tree && tree->get() != nullptr) {
            ExprReferences refs = collect_expr_references(workbook, k.sheet, **tree);
            runs.add(k, CellReferences{std::move(refs.areas), refs.is_volatile, refs.reads_position, refs.spans_sheets});
            continue;
        }
        // What follows may change the sheet's cells.
        readers.reset();
        runs.finish();
        remove_cell_dependencies(engine.graph, k);
        if (const std::optional<RangeRef> extent = clear_spill(workbook, k)) cleared.push_back(FreedExtent{k.sheet, *extent});
        if (cell != nullptr && cell->formula) {
            const Value name = Value::error(CellError::Name);
            if (!values_equal(cell->value, name)) workbook.sheet_mut(k.sheet)->cells.get_mut(k.row, k.col)->value = name;
        }
    }
    runs.finish();
    compact_dirty_indexes(engine.graph);
    // A changed cell's own cycle entry goes: a cell now without a formula is
    // in no cycle, and one with a formula is evaluated again below, listed
    // again if it still meets one. A cycle whose cells only read the changed
    // one is reached again below through the graph.
    update_circular_cells(
        engine,
        [&](const auto& take) {
            for (const CellKey& k : changed) take(k);
        },
        {});
    if (workbook.calc.mode == CalcMode::Manual) {
        if (!unbounded && closure_work(engine.graph, workbook, changed, work_bound) > work_bound) return changed;
        recalc_write_back(engine, workbook, changed);
        return {};
    }

    // 2. Seeds: the changed cells, then the arrays they block or free and
    // their anchors (`more`), joined only when there are any: a fill of
    // millions of cells holds no second copy of its list.
    std::vector<CellKey> more;
    std::map<std::uint64_t, CellRef> cleared_corner;
    // A #SPILL! formula up to 64 rows and columns above and left of a changed
    // cell may spill again. A few changed cells look at their corner of the
    // sheet; many (a fill down a column) would look at the same cells again
    // and again, so the sheet's #SPILL! formulas are listed once instead.
    readers.reset();
    const std::optional<std::vector<CellKey>> spill_errors =
        changed.size() > kChangedCellsScannedNear ? std::optional(spill_error_formulas(engine, workbook))
                                                  : std::nullopt;
    for (const CellKey& k : changed) {
        if (k.sheet >= workbook.sheet_count()) continue;
        const Sheet& sheet = workbook.sheet(k.sheet);
        for (const auto& [anchor, extent] : sheet.spill_anchors) {
            if (extent.contains(CellRef{k.row, k.col}) && anchor != CellRef{k.row, k.col}) {
                more.push_back(CellKey{k.sheet, anchor.row, anchor.col});
            }
        }
        const RangeRef near{{k.row > 64 ? k.row - 64 : 0, k.col > 64 ? k.col - 64 : 0}, {k.row, k.col}};
        if (spill_errors) {
            auto it = std::lower_bound(spill_errors->begin(), spill_errors->end(),
                                       CellKey{k.sheet, near.start.row, 0});
            for (; it != spill_errors->end() && it->sheet == k.sheet && it->row <= near.end.row; ++it) {
                if (it->col >= near.start.col && it->col <= near.end.col && (it->row != k.row || it->col != k.col))
                    more.push_back(*it);
            }
        } else {
            sheet.cells.for_each_in_range(near, [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
                if ((r != k.row || c != k.col) && is_spill_error(cell.value)) more.push_back(CellKey{k.sheet, r, c});
            });
        }
        const Cell* cell = readers.get(workbook, k);
        if (cell == nullptr || (cell->value.is_empty() && !cell->formula)) {
            auto [it, fresh] = cleared_corner.try_emplace(k.sheet, CellRef{k.row, k.col});
            if (!fresh) it->second = CellRef{std::max(it->second.row, k.row), std::max(it->second.col, k.col)};
        }
    }
    for (const auto& [sheet, corner] : cleared_corner) add_spill_errors_up_to(engine, workbook, sheet, corner.row, corner.col, more);
    auto add_extent = [&](std::uint64_t sheet, const RangeRef& e) {
        for (std::uint32_t r = e.start.row;; ++r) {
            for (std::uint32_t c = e.start.col;; ++c) {
                more.push_back(CellKey{sheet, r, c});
                if (c == e.end.col) break;
            }
            if (r == e.end.row) break;
        }
    };
    for (const CellKey& k : changed) {
        if (k.sheet >= workbook.sheet_count()) continue;
        const Sheet& sheet = workbook.sheet(k.sheet);
        if (const auto it = sheet.spill_anchors.find(CellRef{k.row, k.col}); it != sheet.spill_anchors.end()) {
            add_extent(k.sheet, it->second);
        }
    }
    for (const FreedExtent& f : cleared) add_extent(f.sheet, f.extent);

    std::vector<CellKey> joined;
    if (!more.empty()) {
        joined.reserve(changed.size() + more.size());
        joined.insert(joined.end(), changed.begin(), changed.end());
        joined.insert(joined.end(), more.begin(), more.end());
    }
    const std::vector<CellKey>& seeds = more.empty() ? changed : joined;

    // 3. The closure and its passes.
    const double started = now_unix_millis();
    std::vector<CellKey> closure = sorted_closure(engine, seeds);
    const std::size_t closure_size = closure.size();
    const double closed = now_unix_millis();
    if (!unbounded && closure_work(engine.graph, workbook, closure, work_bound) > work_bound) {
        profile("recalc: " + std::to_string(seeds.size()) + " seeds, closure " + std::to_string(closure_size) +
                " cells " + ms(closed - started) + " ms, left to the worker");
        return closure;
    }
    write_back_passes(engine, workbook, std::move(closure), true);
    profile("recalc: " + std::to_string(seeds.size()) + " seeds, closure " + std::to_string(closure_size) + " cells " +
            ms(closed - started) + " ms, run " + ms(now_unix_millis() - closed) + " ms");
    return {};
}

bool recalc_after_line_moves(CalcEngine& engine, Workbook& workbook, const std::vector<LineMove>& moves,
                             const std::vector<CellKey>& changed) {
    if (workbook.calc.mode == CalcMode::Manual || workbook.calc.iterative || !engine.circular_cells.empty()) return false;
    for (const LineMove& m : moves) {
        if (m.sheet >= workbook.sheet_count()) return false;
        const Sheet& sheet = workbook.sheet(m.sheet);
        if (!sheet.spilled.empty() || !sheet.spill_anchors.empty()) return false;
    }
    const double started = now_unix_millis();
    std::vector<CellKey> seeds;
    for (const LineMove& m : moves) {
        std::vector<CellKey> kept;
        kept.reserve(seeds.size());
        for (const CellKey& k : seeds) {
            if (const std::optional<CellKey> to = cell_after_line_move(k, m)) kept.push_back(*to);
        }
        seeds = std::move(kept);
        const std::vector<CellKey> reshaped = move_dependency_graph(engine.graph, m);
        seeds.insert(seeds.end(), reshaped.begin(), reshaped.end());
    }
    seeds.insert(seeds.end(), changed.begin(), changed.end());
    sort_unique(seeds);
    profile("line moves: graph moved " + ms(now_unix_millis() - started) + " ms, " + std::to_string(seeds.size()) +
            " formulas to register again");
    recalc_cells(engine, workbook, seeds);
    return true;
}

namespace {

// Whether the formula text names SUBTOTAL or AGGREGATE as a function, in
// any case: a text that only holds the word elsewhere counts too, which
// costs a full recalculation and never a wrong value.
bool text_may_call_row_visibility_function(std::string_view text) {
    const std::string upper = ascii_upper(text);
    return upper.find("SUBTOTAL") != std::string::npos || upper.find("AGGREGATE") != std::string::npos;
}

bool tree_calls_row_visibility_function(const Expr& tree) {
    bool calls = false;
    visit_expr(tree, [&](const Expr& e) {
        if (const auto* f = e.get_if<ExprFunc>(); f != nullptr && (f->name == "SUBTOTAL" || f->name == "AGGREGATE")) calls = true;
    });
    return calls;
}

}  // namespace

std::optional<std::vector<CellKey>> formulas_reading_row_visibility(const Workbook& workbook) {
    for (const DefinedName& n : workbook.names)
        if (text_may_call_row_visibility_function(n.formula)) return std::nullopt;
    // The followers of one shared formula share their first cell's tree, and
    // copies of a formula may share one: each tree is walked once.
    std::unordered_map<const Expr*, bool> walked;
    const auto calls = [&](const Expr& tree) {
        const auto [at, added] = walked.try_emplace(&tree, false);
        if (added) at->second = tree_calls_row_visibility_function(tree);
        return at->second;
    };
    std::vector<CellKey> out;
    for (std::size_t s = 0; s < workbook.sheet_count(); ++s) {
        workbook.sheet(s).cells.for_each_formula([&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
            const Formula& f = *cell.formula;
            bool reads = false;
            if (f.follows_shared() && f.shared_first_tree()) reads = calls(*f.shared_first_tree());
            else if (f.ast) reads = calls(*f.ast);
            else if (const std::shared_ptr<const Expr> parsed = f.ast_shared()) reads = tree_calls_row_visibility_function(*parsed);
            if (reads) out.push_back(CellKey{s, row, col});
        });
    }
    return out;
}

bool recalc_after_rows_shown(CalcEngine& engine, Workbook& workbook, const std::vector<CellKey>& changed) {
    if (workbook.calc.mode == CalcMode::Manual || workbook.calc.iterative || !engine.circular_cells.empty() ||
        engine.formulas_over_budget != 0)
        return false;
    const double started = now_unix_millis();
    std::optional<std::vector<CellKey>> seeds = formulas_reading_row_visibility(workbook);
    if (!seeds) return false;
    seeds->insert(seeds->end(), changed.begin(), changed.end());
    sort_unique(*seeds);
    profile("rows shown: " + std::to_string(seeds->size()) + " formulas read them, found in " +
            ms(now_unix_millis() - started) + " ms");
    recalc_cells(engine, workbook, *seeds);
    return true;
}

std::string circular_reference_status(const CalcEngine& engine, const Workbook& workbook) {
    if (engine.circular_cells.empty()) return "";
    const CellKey& k = engine.circular_cells.front();
    if (k.sheet >= workbook.sheet_count()) return "";
    return "Circular References: " + workbook.sheet(k.sheet).name + "!" + cell_ref_to_a1(CellRef{k.row, k.col});
}

std::string calculation_budget_status(const CalcEngine& engine) {
    if (engine.formulas_over_budget == 0) return "";
    const std::uint64_t n = engine.formulas_over_budget;
    return "Calculation stopped: the formulas need more work than one calculation may do (" + std::to_string(n) +
           (n == 1 ? " cell shows" : " cells show") + " #CALC!)";
}

}  // namespace kg::sheet

