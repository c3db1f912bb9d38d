// The check list a filter button's drop-down shows: the distinct values of
// a 20-row list in column A, its filter over the whole column (what
// selecting the column and turning the filter on gives) beside one over
// the list's own rows. Goal: the whole column's list costs what the list's
// rows hold, as the list's own (Release): the 999,980 empty rows below it
// read as one "(Blanks)" entry, not row by row. Applying a whole column's
// filter whose column holds one more value far down (row 1,000,000) costs
// what the column holds too: the empty rows between are blank, decided
// once, not one by one. Where those blanks fail, each is hidden in a row
// record of its own, about a million; what writing them and a sheet copy
// carrying them cost is measured beside.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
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

// A list of fruits in A2:A20 with one more "apple" at row 1,000,000,
// filtered over the whole column to show the apples, and the blanks when
// `blanks` is set (not yet applied).
Workbook far_apple_book(bool blanks) {
    Engine engine(all_commands());
    engine.new_untitled_workbook();
    const char* const fruits[] = {"apple", "banana", "cherry", "damson", "elder", "fig", "grape"};
    must(engine, "cell.set", Json{{"cell", "A1"}, {"input", "Fruit"}});
    for (int r = 2; r <= 20; ++r) must(engine, "cell.set", Json{{"cell", "A" + std::to_string(r)}, {"input", fruits[r % 7]}});
    must(engine, "cell.set", Json{{"cell", "A1000000"}, {"input", "apple"}});
    must(engine, "data.filter", Json{{"range", "A:A"}});
    Workbook book = *engine.active_document()->workbook;
    book.sheet_mut(0)->autofilter->criteria = {{0, FilterValues{{"apple"}, blanks}}};
    return book;
}

// The list filtered to show the apples and the blanks; applied again each
// time.
void BM_ApplyWholeColumnFilterWithAValueFarDown(benchmark::State& state) {
    Workbook book = far_apple_book(true);
    for (auto _ : state) {
        apply_autofilter(book, 0);
        benchmark::DoNotOptimize(book.sheet(0).rows.size());
    }
    // The rows of the other fruits are hidden, and no other.
    std::size_t hidden = 0;
    for (const auto& [row, line] : book.sheet(0).rows) hidden += line.hidden ? 1 : 0;
    if (hidden != 17 || !book.sheet(0).rows.at(2).hidden || book.sheet(0).rows.contains(500'000) ||
        book.sheet(0).rows.contains(999'999)) {
        std::fprintf(stderr, "the filter hid %zu rows\n", hidden);
        std::abort();
    }
    state.counters["hidden"] = static_cast<double>(hidden);
}
BENCHMARK(BM_ApplyWholeColumnFilterWithAValueFarDown)->Unit(benchmark::kMicrosecond);

// The list filtered to show the apples alone: every blank row fails and is
// hidden in a row record of its own (about a million), applied to a fresh
// copy each time. The second case is what an edit of one cell pays after
// it: the sheet's copy with those records, which the edit's undo entry then
// holds.
void check_blanks_hidden(const Sheet& sheet) {
    // Rows 2 to 1,048,576 but the three apples.
    if (sheet.rows.size() != kSheetRows - 1 - 3 || !sheet.rows.at(500'000).hidden || sheet.rows.contains(999'999)) {
        std::fprintf(stderr, "the filter left %zu row records\n", sheet.rows.size());
        std::abort();
    }
}

void BM_ApplyWholeColumnFilterHidingTheBlanks(benchmark::State& state) {
    const Workbook fresh = far_apple_book(false);
    for (auto _ : state) {
        state.PauseTiming();
        Workbook book = fresh;
        state.ResumeTiming();
        apply_autofilter(book, 0);
        benchmark::DoNotOptimize(book.sheet(0).rows.size());
        state.PauseTiming();
        check_blanks_hidden(book.sheet(0));
        book = Workbook{};
        state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(kSheetRows - 1 - 3);
}
BENCHMARK(BM_ApplyWholeColumnFilterHidingTheBlanks)->Unit(benchmark::kMillisecond);

void BM_CopyOfASheetWhoseBlanksAFilterHid(benchmark::State& state) {
    Workbook book = far_apple_book(false);
    apply_autofilter(book, 0);
    check_blanks_hidden(book.sheet(0));
    for (auto _ : state) {
        std::shared_ptr<Sheet> copy = clone_sheet(book.sheet(0));
        benchmark::DoNotOptimize(copy->rows.size());
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyOfASheetWhoseBlanksAFilterHid)->Unit(benchmark::kMillisecond);

void BM_FilterListWholeColumn(benchmark::State& state) { run_list(state, "A:A", true); }
BENCHMARK(BM_FilterListWholeColumn)->Unit(benchmark::kMicrosecond);

void BM_FilterListOfTheRows(benchmark::State& state) { run_list(state, "A1:A20", false); }
BENCHMARK(BM_FilterListOfTheRows)->Unit(benchmark::kMicrosecond);

}  // namespace
