// Memory of the commands over a list of 200,000 rows shaped as a package's
// list is (the book `scripts/gen-hostile-books.py` writes as list-200k.xlsx):
// A a number, B a small number, C one of 997 key texts, D a date, E =A*B and
// F =VLOOKUP(C,Keys!A:B,2,FALSE) each a column of one shared formula as the
// package reader keeps them (a follower per cell), and G1:G2000
// =SUMIFS(A:A,C:C,Ci). Each case runs one command through execute_command,
// undo entry and recalculation included: an edit of A1, a sort of
// A1:E1000000 by A descending, and a row inserted at the top. The counters
// report the process's peak resident memory during the command above what it
// held before, and the heap kept afterwards (the new cells beside the old in
// the undo entry). Each run checks its answer and that undo gives the list
// back.
//
// A session of 30 sorts of the list (descending, ascending, in turn) reports
// the resident peak above the calculated list with the undo list's memory
// bound (kUndoMemoryBudget) and without it (count bound only), the entries
// left and what they hold by their own estimate beside the heap they kept.
#include <malloc.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include "bench/memory_figures.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

constexpr std::uint32_t kRows = 200'000;
constexpr std::uint32_t kSums = 2'000;
constexpr std::uint32_t kKeys = 997;

using bench::heap_in_use;
using bench::resident_peak;
using bench::reset_resident_peak;

SharedFirstTree first_tree(const char* text) { return SharedFirstTree(parse_formula_input(text).ast); }

Workbook list_book() {
    Workbook wb = new_workbook();
    const std::uint32_t dated = wb.styles.with_number_format(0, "m/d/yyyy");
    Sheet& list = *wb.sheet_mut(0);
    list.name = "List";
    Sheet keys = new_sheet("Keys");
    std::vector<SharedText> names;
    for (std::uint32_t k = 0; k < kKeys; ++k) {
        names.push_back(make_shared_text("Item " + std::to_string(k)));
        Cell key;
        key.value = Value::text(names.back());
        keys.cells.set(k, 0, std::move(key));
        Cell rate;
        rate.value = Value::number(static_cast<double>(k % 50) / 100);
        keys.cells.set(k, 1, std::move(rate));
    }
    wb.push_sheet(std::move(keys));
    const SharedFirstTree product = first_tree("A1*B1");
    const SharedFirstTree lookup = first_tree("VLOOKUP(C1,Keys!A:B,2,FALSE)");
    const SharedFirstTree sums = first_tree("SUMIFS(A:A,C:C,C1)");
    SharedFormulaFollowers followers;
    for (std::uint32_t r = 0; r < kRows; ++r) {
        const std::uint32_t n = r + 1;
        std::vector<PlacedCell> row(7);
        row[0] = PlacedCell{r, 0, {Value::number(n), nullptr, 0}};
        row[1] = PlacedCell{r, 1, {Value::number(static_cast<double>((n * 31) % 101) / 4), nullptr, 0}};
        row[2] = PlacedCell{r, 2, {Value::text(names[n % kKeys]), nullptr, 0}};
        row[3] = PlacedCell{r, 3, {Value::number(40000 + n % 3650), nullptr, dated}};
        row[4] = PlacedCell{r, 4, {Value(), followers.make(product, static_cast<std::int32_t>(r), 0, true), 0}};
        row[5] = PlacedCell{r, 5, {Value(), followers.make(lookup, static_cast<std::int32_t>(r), 0, true), 0}};
        if (r < kSums) row[6] = PlacedCell{r, 6, {Value(), followers.make(sums, static_cast<std::int32_t>(r), 0, true), 0}};
        else row.pop_back();
        list.cells.append_row(std::span<PlacedCell>(row));
    }
    return wb;
}

bool number_at(const Sheet& sheet, std::uint32_t row, std::uint32_t col, double want) {
    const Value v = cell_value_at(sheet, row, col);
    return v.is_number() && v.as_number() == want;
}

std::string formula_at(const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    const Cell* cell = sheet.cells.get(row, col);
    return cell != nullptr && cell->formula ? cell->formula->text() : "";
}

// The process's memory from the moment it is made: the resident peak above
// what it held then, and the heap kept since, as `end` finds them.
struct MemoryWindow {
    bool peak_reset = reset_resident_peak();
    std::size_t resident_before = resident_peak();
    std::size_t heap_before = heap_in_use();
    std::size_t resident_after = 0;
    std::size_t heap_after = 0;

    void end() {
        resident_after = resident_peak();
        heap_after = heap_in_use();
    }
    double peak_mb() const { return static_cast<double>(resident_after - resident_before) / 1048576.0; }
    double kept_mb() const { return (static_cast<double>(heap_after) - static_cast<double>(heap_before)) / 1048576.0; }
};

// Opens the list in the engine and calculates it, then starts measuring;
// none, with the run skipped, when it does not calculate or the peak cannot
// be measured.
std::optional<MemoryWindow> start_on_list(benchmark::State& state, Engine& engine) {
    engine.push_workbook(OpenWorkbook(list_book(), std::nullopt, "List"));
    if (!execute_command(engine, "formulas.calculateNow", kg::Json::object()).ok() ||
        !number_at(engine.active_document()->workbook->sheet(0), 0, 4, 1 * 7.75)) {
        state.SkipWithError("the list did not calculate");
        return std::nullopt;
    }
    MemoryWindow memory;
    if (!memory.peak_reset) {
        state.SkipWithError("the resident peak cannot be reset (/proc/self/clear_refs)");
        return std::nullopt;
    }
    return memory;
}

// The command's answer on the list, "" when it is right.
using Check = std::string (*)(const Sheet&);

void run_on_list(benchmark::State& state, const char* command, const kg::Json& args, Check check) {
    double peak_mb = 0, kept_mb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine engine(all_commands());
        std::optional<MemoryWindow> memory = start_on_list(state, engine);
        if (!memory) break;
        state.ResumeTiming();

        const CmdResult r = execute_command(engine, command, args);

        state.PauseTiming();
        memory->end();
        if (!r.ok()) {
            state.SkipWithError(r.error().text().c_str());
            break;
        }
        if (const std::string wrong = check(engine.active_document()->workbook->sheet(0)); !wrong.empty()) {
            state.SkipWithError(wrong.c_str());
            break;
        }
        if (!execute_command(engine, "edit.undo", kg::Json::object()).ok() ||
            !number_at(engine.active_document()->workbook->sheet(0), 0, 0, 1) ||
            formula_at(engine.active_document()->workbook->sheet(0), kRows - 1, 4) != "A200000*B200000") {
            state.SkipWithError("undo did not give the list back");
            break;
        }
        peak_mb = memory->peak_mb();
        kept_mb = memory->kept_mb();
        state.ResumeTiming();
    }
    state.counters["peak_over_start_MB"] = peak_mb;
    state.counters["kept_heap_MB"] = kept_mb;
}

void BM_ListEditMemory(benchmark::State& state) {
    run_on_list(state, "cell.set", kg::Json{{"cell", "A1"}, {"input", "5"}}, [](const Sheet& s) -> std::string {
        return number_at(s, 0, 0, 5) && number_at(s, 0, 4, 5 * 7.75) ? "" : "A1 or E1 is not the edit's";
    });
}
BENCHMARK(BM_ListEditMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ListSortMemory(benchmark::State& state) {
    const kg::Json args{{"range", "A1:E1000000"}, {"header", false}, {"keys", {{{"column", "A"}, {"order", "desc"}}}}};
    run_on_list(state, "data.sort", args, [](const Sheet& s) -> std::string {
        if (!number_at(s, 0, 0, kRows) || !number_at(s, kRows - 1, 0, 1)) return "the list is not in descending order";
        if (formula_at(s, 0, 4) != "A1*B1" || !number_at(s, 0, 4, kRows * ((kRows * 31) % 101 / 4.0)))
            return "a moved formula does not read its own row";
        return "";
    });
}
BENCHMARK(BM_ListSortMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ListInsertMemory(benchmark::State& state) {
    run_on_list(state, "home.insertRows", kg::Json{{"rows", "1:1"}}, [](const Sheet& s) -> std::string {
        if (s.cells.get(0, 0) != nullptr || !number_at(s, 1, 0, 1)) return "the row was not inserted at the top";
        if (formula_at(s, kRows, 4) != "A200001*B200001" || formula_at(s, 1, 6) != "SUMIFS(A:A,C:C,C2)")
            return "a shifted formula does not read its own row";
        return "";
    });
}
BENCHMARK(BM_ListInsertMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// Argument 1: the undo list's memory bound as the program has it; 0: none.
void BM_ListSortsSessionMemory(benchmark::State& state) {
    constexpr int kSorts = 30;
    const bool bounded = state.range(0) != 0;
    double peak_mb = 0, kept_mb = 0, held_mb = 0, entries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine engine(all_commands());
        if (!bounded) engine.undo_memory_budget = SIZE_MAX;
        std::optional<MemoryWindow> memory = start_on_list(state, engine);
        if (!memory) break;
        state.ResumeTiming();

        std::string wrong;
        for (int i = 0; i < kSorts && wrong.empty(); ++i) {
            const bool desc = i % 2 == 0;
            const kg::Json args{{"range", "A1:E1000000"},
                                {"header", false},
                                {"keys", {{{"column", "A"}, {"order", desc ? "desc" : "asc"}}}}};
            const CmdResult r = execute_command(engine, "data.sort", args);
            if (!r.ok()) wrong = r.error().text();
            else if (!number_at(engine.active_document()->workbook->sheet(0), 0, 0, desc ? kRows : 1))
                wrong = "sort " + std::to_string(i + 1) + " left the list out of order";
        }

        state.PauseTiming();
        memory->end();
        const OpenWorkbook& doc = *engine.active_document();
        std::size_t held = 0;
        for (const UndoEntry& e : doc.undo) held += e.held_bytes;
        entries = static_cast<double>(doc.undo.size());
        if (wrong.empty() && (doc.undo.size() < 2 || doc.undo.size() > static_cast<std::size_t>(kSorts)))
            wrong = "the undo list holds " + std::to_string(doc.undo.size()) + " entries";
        // The last sort was ascending: one undo gives the list descending.
        if (wrong.empty() && (!execute_command(engine, "edit.undo", kg::Json::object()).ok() ||
                              !number_at(engine.active_document()->workbook->sheet(0), 0, 0, kRows)))
            wrong = "undo did not give the previous order back";
        if (!wrong.empty()) {
            state.SkipWithError(wrong.c_str());
            break;
        }
        peak_mb = memory->peak_mb();
        kept_mb = memory->kept_mb();
        held_mb = static_cast<double>(held) / 1048576.0;
        state.ResumeTiming();
    }
    state.counters["peak_over_start_MB"] = peak_mb;
    state.counters["kept_heap_MB"] = kept_mb;
    state.counters["undo_held_estimate_MB"] = held_mb;
    state.counters["undo_entries"] = entries;
}
BENCHMARK(BM_ListSortsSessionMemory)->ArgName("bounded")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace kg::sheet
