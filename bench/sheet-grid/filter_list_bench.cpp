// The check list a filter button's drop-down shows: the distinct values of
// a 20-row list in column A, its filter over the whole column (what
// selecting the column and turning the filter on gives) beside one over
// the list's own rows. Goal: the whole column's list costs what the list's
// rows hold, as the list's own (Release): the 999,980 empty rows below it
// read as one "(Blanks)" entry, not row by row.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/cmd/support/data/autofilter.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"

namespace {

using namespace kg;
using namespace kg::sheet;

void must(Engine& engine, const char* id, Json args) {
    if (auto r = execute_command_text_error(engine, id, std::move(args)); !r) {
        std::fprintf(stderr, "%s: %s\n", id, r.error().c_str());
        std::abort();
    }
}

// A header and 19 rows of seven fruits; the filter over `range`.
void run_list(benchmark::State& state, const char* range, bool blanks) {
    Engine engine(all_commands());
    engine.new_untitled_workbook();
    const char* const fruits[] = {"apple", "banana", "cherry", "damson", "elder", "fig", "grape"};
    must(engine, "cell.set", Json{{"cell", "A1"}, {"input", "Fruit"}});
    for (int r = 2; r <= 20; ++r) must(engine, "cell.set", Json{{"cell", "A" + std::to_string(r)}, {"input", fruits[r % 7]}});
    must(engine, "data.filter", Json{{"range", range}});
    const Workbook& book = *engine.active_document()->workbook;
    std::vector<FilterItem> items;
    for (auto _ : state) {
        items = filter_column_items(book, 0, 0);
        benchmark::DoNotOptimize(items.data());
    }
    // The seven fruits in order, then the blank rows below the list when
    // the filter reaches them.
    bool right = items.size() == 7 + (blanks ? 1u : 0u);
    for (std::size_t i = 0; right && i < 7; ++i) right = items[i].text == std::string(fruits[i]) && items[i].checked;
    if (right && blanks) right = items.back().text == "(Blanks)";
    if (!right) {
        std::fprintf(stderr, "the list of %s is not what it should be (%zu entries)\n", range, items.size());
        std::abort();
    }
    state.counters["entries"] = static_cast<double>(items.size());
}

void BM_FilterListWholeColumn(benchmark::State& state) { run_list(state, "A:A", true); }
BENCHMARK(BM_FilterListWholeColumn)->Unit(benchmark::kMicrosecond);

void BM_FilterListOfTheRows(benchmark::State& state) { run_list(state, "A1:A20", false); }
BENCHMARK(BM_FilterListOfTheRows)->Unit(benchmark::kMicrosecond);

}  // namespace
