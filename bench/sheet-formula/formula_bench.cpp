// Parsing 100,000 formulas of mixed shapes: arithmetic, references with
// sheets and "$" marks, function calls, nested IFs, array constants,
// structured references, texts and comparisons. Each run checks that every
// formula parsed and that the trees hold the expected number of nodes; the
// printer run checks that every canonical text parses back to its tree.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "components/model/formula/parser.h"
#include "components/model/formula/printer.h"

namespace {

using namespace kg::sheet;

constexpr std::size_t kFormulaCount = 100000;

// A small fixed-seed generator so every run sees the same formulas.
struct Lcg {
    std::uint64_t s = 0x9E3779B97F4A7C15ull;
    std::uint32_t next(std::uint32_t n) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>((s >> 33) % n);
    }
};

// Joins the pieces with append (GCC 12 warns falsely on long "lit" + str chains).
std::string join(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (auto p : parts) out.append(p);
    return out;
}

std::string cell(Lcg& g) {
    static const char* cols[] = {"A", "B", "C", "D", "AA", "XF", "$B", "$AB"};
    std::string c = cols[g.next(8)];
    if (g.next(4) == 0) c += "$";
    return join({c, std::to_string(1 + g.next(5000))});
}

std::string range(Lcg& g) { return join({cell(g), ":", cell(g)}); }

std::string make_formula(Lcg& g, std::size_t i) {
    switch (i % 10) {
    case 0: return join({"=", cell(g), "+", cell(g), "*", std::to_string(g.next(100)), "-", cell(g), "/2"});
    case 1: return join({"=SUM(", range(g), ")*1.5"});
    case 2: return join({"=IF(", cell(g), ">0,\"pos\",IF(", cell(g), "<0,\"neg\",\"zero\"))"});
    case 3: return join({"=VLOOKUP(", cell(g), ",'Price List'!$A$1:$D$500,", std::to_string(1 + g.next(4)), ",FALSE)"});
    case 4: return join({"=SUMIFS(Sales[Amount],Sales[Region],", cell(g), ",Sales[[#This Row],[Qty]],\">10\")"});
    case 5: return join({"=AVERAGE(Jan:Dec!", range(g), ")+MAX(A:A)-MIN(3:5)"});
    case 6: return join({"=SUMPRODUCT({1,2,3;4,5,6}*", range(g), ")^2"});
    case 7: return join({"=-", cell(g), "%&TEXT(", cell(g), ",\"0.00\")&\" units\""});
    case 8: return join({"=LET(x,", cell(g), ",y,x*2,IFERROR(x/y,#N/A))+_xlfn.XLOOKUP(1,", range(g), ",", range(g), ")"});
    default: return join({"=INDEX(", range(g), ",MATCH(MAX(", range(g), "),", range(g), ",0))+", cell(g), "#"});
    }
}

const std::vector<std::string>& formulas() {
    static const std::vector<std::string> all = [] {
        Lcg g;
        std::vector<std::string> v;
        v.reserve(kFormulaCount);
        for (std::size_t i = 0; i < kFormulaCount; ++i) v.push_back(make_formula(g, i));
        return v;
    }();
    return all;
}

std::size_t node_count(const Expr& e) {
    std::size_t n = 0;
    visit_expr(e, [&](const Expr&) { ++n; });
    return n;
}

// Nodes over all formulas, counted once outside the timed loops.
std::size_t expected_nodes() {
    static const std::size_t total = [] {
        std::size_t n = 0;
        for (const auto& f : formulas()) {
            auto r = parse_formula(f, false);
            if (r.ok()) n += node_count(r.value());
        }
        return n;
    }();
    return total;
}

void BM_ParseMixedFormulas(benchmark::State& state) {
    const auto& all = formulas();
    const std::size_t expected = expected_nodes();
    std::size_t bytes = 0;
    for (const auto& f : all) bytes += f.size();
    for (auto _ : state) {
        std::size_t nodes = 0;
        for (const auto& f : all) {
            auto r = parse_formula(f, false);
            if (!r.ok()) {
                state.SkipWithError(("parse failed: " + f).c_str());
                return;
            }
            nodes += node_count(r.value());
        }
        if (nodes != expected) {
            state.SkipWithError("node count changed");
            return;
        }
        benchmark::DoNotOptimize(nodes);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(all.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ParseMixedFormulas)->Unit(benchmark::kMillisecond);

void BM_PrintMixedFormulas(benchmark::State& state) {
    std::vector<Expr> trees;
    trees.reserve(kFormulaCount);
    for (const auto& f : formulas()) trees.push_back(parse_formula(f, false).value());
    // The canonical text must read back to the same tree.
    for (const auto& t : trees) {
        auto again = parse_formula(expr_to_formula_text(t), false);
        if (!again.ok() || !(again.value() == t)) {
            state.SkipWithError(("round trip changed: " + expr_to_formula_text(t)).c_str());
            return;
        }
    }
    for (auto _ : state) {
        std::size_t chars = 0;
        for (const auto& t : trees) chars += expr_to_formula_text(t).size();
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(trees.size()));
}
BENCHMARK(BM_PrintMixedFormulas)->Unit(benchmark::kMillisecond);

}  // namespace
