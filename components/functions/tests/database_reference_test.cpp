// The database functions against results computed once by LibreOffice Calc
// (scripts/gen-calc-database-vectors.py) over the same database and criteria.
// Rows noted "differs" hold this system's deliberate result: plain text
// criteria select texts that begin with them, and too few numbers for a
// variance give #DIV/0!.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

// The stored results were computed over exactly these cells, so changing one here makes the
// expected numbers in the data file stale.
Value database_reference() {
    return arr(6, 3, {
        txt("Fruit"), txt("Qty"), txt("Price"),
        txt("Apple"), num(10),    num(1.5),
        txt("Pear"),  txt("n/a"), num(2),
        txt("Apple"), num(30),    empty(),
        txt("Plum"),  num(5),     num(3.25),
        txt("Pear"),  num(7),     num(4),
    });
}

// The keys are the names used in the third column of the data file. Conditions side by side in one
// row must all hold, while rows below one another are alternatives: "Apple" with ">20" leaves only
// the record with quantity 30, and "=Apple" above "=Plum" selects three records.
std::map<std::string, Value> criteria() {
    return {
        {"apple", column({txt("Fruit"), txt("=Apple")})},
        {"pear_prefix", column({txt("Fruit"), txt("Pe")})},
        {"qty_above_6", column({txt("Qty"), txt(">6")})},
        {"apple_and_qty_above_20", arr(2, 2, {txt("Fruit"), txt("Qty"), txt("Apple"), txt(">20")})},
        {"header_only", column({txt("Fruit")})},
        {"apple_or_plum", column({txt("Fruit"), txt("=Apple"), txt("=Plum")})},
    };
}

// A token starts with a two-character tag: "o:" is an omitted field, "s:Qty" the text Qty, and
// with any other tag the rest is read as a column number.
EvalArg field_arg(const std::string& token) {
    if (token == "o:") return omitted();
    if (token.rfind("s:", 0) == 0) return typed(txt(token.substr(2)));
    double x = 0;
    std::from_chars(token.data() + 2, token.data() + token.size(), x);
    return typed(num(x));
}

TEST(DatabaseFunctions, AgreeWithCalc) {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/calc_database.tsv");
    ASSERT_TRUE(in) << "calc_database.tsv is missing";
    const auto ranges = criteria();
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string part; std::getline(fields, part, '\t');) f.push_back(part);
        ASSERT_GE(f.size(), 4u) << line;  // a fifth field notes a deliberate difference
        ++rows;
        // at throws for a criteria name that the map lacks, so a misspelt name in the data cannot
        // pass as an empty range.
        const Value got = call(f[0], {ref(database_reference()), field_arg(f[1]), ref(ranges.at(f[2]))});
        const std::string& want = f[3];
        // "e:*" accepts any error, while "e:" followed by an error text demands that one.
        if (want.rfind("e:", 0) == 0) {
            EXPECT_TRUE(got.is_error()) << line << " got " << show(got);
            // The EXPECT above has already recorded the failure; moving on avoids as_error on a
            // value that is no error and lets the remaining rows run.
            if (!got.is_error()) continue;
            if (want != "e:*") {
                EXPECT_EQ(cell_error_text(got.as_error()), want.substr(2)) << line;
            }
            continue;
        }
        double x = 0;
        std::from_chars(want.data() + 2, want.data() + want.size(), x);
        EXPECT_TRUE(got.is_number()) << line << " got " << show(got);
        if (!got.is_number()) continue;
        // The tolerance is absolute up to magnitude 1 and relative above it: an expected 200
        // allows a difference of 2e-10.
        EXPECT_NEAR(got.as_number(), x, 1e-12 * std::fmax(1, std::fabs(x))) << line;
    }
    // Without this, a data file holding only comments would pass with nothing compared.
    EXPECT_GT(rows, 0);
}

}  // namespace
}  // namespace kg::sheet
