// Autofill and the Series dialog against the answers LibreOffice Calc gave
// for the same sources (calc_fill_reference/calc_fill_reference.tsv, made once
// by calc_fill_reference/make_calc_fill_reference.py). Where the rules differ
// on purpose the row is listed with the reason and the engine's own answer.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "base/unicode_text.h"
#include "cmake/kg_test_data_dir.h"
#include "components/core/date_serial.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet::fill_calc_test {
namespace {

using cmdtest::engine_with;
using cmdtest::error_text;
using cmdtest::run;
using cmdtest::value_at;

// An answer the engine gives differently on purpose. The test puts `answer` in place of the
// table's expected field, so such a row is still run and checked, not skipped.
struct Difference {
    // Compared as one string, so it must be spelled the way shown() prints: six cells joined by
    // "|", texts in quotes, dates as serials, numbers to 15 digits.
    const char* answer;  // the engine's
    const char* reason;
};

// Keyed by the source cells and the arguments, joined by a tab.
const std::map<std::string, Difference>& differences() {
    // Neither the command nor the number format is part of the key, so rows that differ only in
    // those share one entry.
    static const std::map<std::string, Difference> kDifferences = {
        {"1|2|4\t6", {"5.33333333333333|6.83333333333333|8.33333333333333|9.83333333333333|11.3333333333333|12.8333333333333",
                      "uneven numbers continue their least-squares line; Calc repeats the source's steps"}},
        {"10\t6", {"10|10|10|10|10|10", "a plain drag copies a lone number (the Ctrl drag counts up); Calc counts up"}},
        {"\"JAN\"\t6", {"\"FEB\"|\"MAR\"|\"APR\"|\"MAY\"|\"JUN\"|\"JUL\"",
                        "a source in capitals continues in capitals; Calc spells the list's items"}},
        {"\"Qtr 3\"\t6", {"\"Qtr 4\"|\"Qtr 1\"|\"Qtr 2\"|\"Qtr 3\"|\"Qtr 4\"|\"Qtr 1\"",
                          "quarters wrap after the fourth; Calc counts on"}},
        {"\"Q3\"\t6", {"\"Q4\"|\"Q1\"|\"Q2\"|\"Q3\"|\"Q4\"|\"Q1\"", "Q1 to Q4 is a built-in list; Calc counts on"}},
        {"2024-01-31|2024-02-29\t6", {"45380|45409|45438|45467|45496|45525",
                                      "dates on different days of the month continue as a trend of days; Calc takes month ends as a month step"}},
        {"0.25\t6", {"0.291666666666667|0.333333333333333|0.375|0.416666666666667|0.458333333333333|0.5",
                     "a lone time steps one hour; Calc steps one day"}},
        {"2024-05-04\tdate weekday 2 -", {"45419|45421|45425|45427|45429|45433",
                                          "a weekend start steps from itself; Calc first moves it to the Monday"}},
        {"2024-02-29\tdate year 1 -", {"45716|46081|46446|46812|47177|47542",
                                       "February 29 becomes February 28 in other years; Calc moves it to March 1"}},
    };
    return kDifferences;
}

std::string data_path(const char* name) {
    return std::string(KG_TEST_DATA_DIR) + "/../calc_fill_reference/" + name;
}

// A source cell: a quoted text, a date (yyyy-mm-dd) or a number.
Value source_value(std::string_view text) {
    // The text must not be empty, since front() needs a character. Only the outer quotes are cut
    // off.
    if (text.front() == '"') return Value::text(std::string(text.substr(1, text.size() - 2)));
    // Ten characters with a dash at index 4 make a date: "2024-02-29" gives 2024, 2 and 29, serial
    // 45351. It must be a real date, because the result is dereferenced unchecked.
    if (text.size() == 10 && text[4] == '-') {
        const auto part = [&](std::size_t at, std::size_t n) { return std::stoi(std::string(text.substr(at, n))); };
        return Value::number(*date_serial_from_ymd(DateSystem::D1900, part(0, 4), part(5, 2), part(8, 2)));
    }
    return Value::number(std::stod(std::string(text)));
}

std::string shown(const Value& v) {
    if (v.is_text()) return "\"" + v.as_text() + "\"";
    if (v.is_number()) {
        char buf[64];
        // Fifteen significant digits hide rounding in the last bits: 0.1 + 0.2 prints as 0.3, and
        // 7/24 as 0.291666666666667.
        std::snprintf(buf, sizeof buf, "%.15g", v.as_number());
        return buf;
    }
    // An error or a boolean becomes "(other)", so it can't pass for an empty cell.
    return v.is_empty() ? "(empty)" : "(other)";
}

TEST(CalcFillReference, AutoFillAndSeriesAgreeWithCalc) {
    std::ifstream in(data_path("calc_fill_reference.tsv"));
    ASSERT_TRUE(in) << data_path("calc_fill_reference.tsv");
    std::size_t compared = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string> f;
        for (std::string_view piece : kg::split_at(line, '\t')) f.emplace_back(piece);
        // The fields are command, number format, source cells, arguments and expected answer. A
        // wrong count stops the test before f[4] is read.
        ASSERT_EQ(f.size(), 5u) << line;
        SCOPED_TRACE(line);
        std::string expected = f[4];
        if (auto d = differences().find(f[2] + "\t" + f[3]); d != differences().end()) expected = d->second.answer;

        Workbook wb = new_workbook();
        Style style = wb.styles.get(0);
        style.num_fmt = make_shared_text(ascii_lower(f[1]) == "general" ? "General" : ascii_lower(f[1]));
        // The format decides how a number is continued: 0.25 is a time only through its format.
        // The id belongs to this workbook's styles, so it is made before the workbook moves into
        // the engine.
        const std::uint32_t id = wb.styles.intern(style);
        std::vector<std::string> source;
        for (std::string_view piece : kg::split_at(f[2], '|')) source.emplace_back(piece);
        for (std::uint32_t r = 0; r < source.size(); ++r) wb.sheet_mut(0)->cells.set(r, 0, Cell{source_value(source[r]), nullptr, id});
        Engine engine = engine_with(std::move(wb));
        const auto m = static_cast<std::uint32_t>(source.size());
        CmdResult r = kg::Json(nullptr);
        if (f[0] == "auto") {
            // The target includes the source: two source cells give A1:A2 and A1:A8, leaving six
            // cells to fill.
            r = run(engine, "edit.autoFill", R"({"source":"A1:A)" + std::to_string(m) + R"(","target":"A1:A)" +
                                                std::to_string(m + 6) + "\"}");
        } else {
            // Four parts split by spaces: type, date unit, step and stop, as in "date weekday 2
            // -".
            std::vector<std::string> a;
            for (std::string_view piece : kg::split_at(f[3], ' ')) a.emplace_back(piece);
            // The range is fixed at a start in A1 plus six cells, which fits a source of one cell.
            kg::Json args{{"range", "A1:A7"}, {"type", a[0]}, {"dateUnit", a[1]}, {"step", std::stod(a[2])}};
            // A "-" stands for no stop value, and the key is then left out.
            if (a[3] != "-") args["stop"] = std::stod(a[3]);
            r = execute_command(engine, "edit.fillSeries", args);
        }
        // A refused command ends the whole test, while a wrong answer below is reported and the
        // next row still runs.
        ASSERT_TRUE(r.ok()) << error_text(r);
        std::string ours;
        // Rows count from zero, so row m is the first cell after the source. A cell the series
        // didn't reach shows as "(empty)".
        for (std::uint32_t k = 0; k < 6; ++k) ours += (k ? "|" : "") + shown(value_at(engine, 0, m + k, 0));
        EXPECT_EQ(ours, expected);
        ++compared;
    }
    // Without this, a table holding only blank lines and comments would pass with nothing
    // compared.
    EXPECT_GT(compared, 0u);
}

}  // namespace
}  // namespace kg::sheet::fill_calc_test
