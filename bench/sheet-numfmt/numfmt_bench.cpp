// Number formats: compiling a handful of typical codes, and showing
// 1,000,000 numbers with each of them through the process-wide cache (one
// lookup and one render per cell, as the grid does).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "components/numfmt/format_render.h"

namespace {

using namespace kg::sheet;

struct CodeCase {
    std::string_view code;
    double sample;
    std::string_view shown;  // the sample's expected text: the answer check
};

// The position of a code is the argument of `BM_RenderMillionNumbers`, and `BM_CompileCodes`
// checks the sections of all of them together, so a new code changes that total too.
constexpr std::array<CodeCase, 7> kCodes = {{
    {"General", 1234.5678, "1234.5678"},
    {"#,##0.00", 1234567.891, "1,234,567.89"},
    {"0.0%", 0.1234, "12.3%"},
    {"0.00E+00", 12345, "1.23E+04"},
    {"# ?/?", 1.25, "1 1/4"},
    {"yyyy-mm-dd hh:mm", 45658.5, "2025-01-01 12:00"},
    {"_(* #,##0_);[Red]_(* (#,##0);_(* \"-\"_);_(@_)", -1234, " (1,234)"},
}};

constexpr int kCells = 1'000'000;

// Deterministic spread of magnitudes, signs and fractions.
double cell_value(int i) {
    // Widened before multiplying: 999,999 * 7919 is over 7.9 billion, too much for 32 bits. For i
    // = 3 the base is 23,757 / 7 = 3,393.86, and the result -3,393.86 + 0.75 = -3,393.11.
    const double base = static_cast<double>((static_cast<std::int64_t>(i) * 7919) % 100003) / 7.0;
    return (i % 3 == 0 ? -base : base) + (i % 5) * 0.25;
}

// Goes through the cache, so every code has been looked up once before the timed loop starts.
bool samples_match() {
    for (const CodeCase& c : kCodes) {
        const auto f = compile_number_format_cached(c.code);
        if (format_number_with_format(*f, c.sample, DateSystem::D1900).text != c.shown) return false;
    }
    return true;
}

void BM_CompileCodes(benchmark::State& state) {
    for (auto _ : state) {
        std::size_t sections = 0;
        // The uncached call, so that each iteration really compiles every code.
        for (const CodeCase& c : kCodes) sections += compile_number_format(c.code)->sections.size();
        if (sections != 9) state.SkipWithError("unexpected section count");
        benchmark::DoNotOptimize(sections);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCodes.size()));
}
BENCHMARK(BM_CompileCodes);

void BM_RenderMillionNumbers(benchmark::State& state) {
    const CodeCase& c = kCodes[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(c.code));
    // After `SkipWithError` the loop below runs no iteration, so wrong output is never timed.
    if (!samples_match()) state.SkipWithError("a sample rendered wrongly");
    std::size_t expected_bytes = 0;
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (int i = 0; i < kCells; ++i) {
            // Looked up inside the loop on purpose: the lookup is part of a cell's cost.
            const auto format = compile_number_format_cached(c.code);
            bytes += format_number_with_format(*format, cell_value(i), DateSystem::D1900).text.size();
        }
        // Zero means no run has set the size yet; a run that renders nothing is caught by `bytes
        // == 0` below.
        if (expected_bytes == 0) expected_bytes = bytes;
        if (bytes != expected_bytes || bytes == 0) state.SkipWithError("output changed between runs");
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kCells);
}
// `DenseRange` includes its upper end, hence the - 1: arguments 0 to 6 for seven codes.
BENCHMARK(BM_RenderMillionNumbers)->DenseRange(0, static_cast<int>(kCodes.size()) - 1)->Unit(benchmark::kMillisecond);

}  // namespace
