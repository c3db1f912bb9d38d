// The shortcuts of a recalculation pass (running column sums, the exact
// lookup index) give exactly what the plain walk and the plain VLOOKUP give:
// every recalculated result is compared with a one-off evaluation of the
// same formula over the stored cells. The closure kept between edits is the
// one the graph gives.
#include <gtest/gtest.h>

#include <algorithm>

#include "components/calc/recalc/area_caches.h"
#include "components/calc/tests/recalc_support.h"

namespace kg::sheet {
namespace {

using test::Book;

std::string cell(char col, int row) { return std::string(1, col) + std::to_string(row); }

// Each formula cell's stored result against the one-off evaluation.
void expect_same_as_one_off(const Book& b, char col, int first, int last) {
    for (int r = first; r <= last; ++r) {
        const CellRef c = test::at(cell(col, r));
        const Cell* stored = b.wb.sheet(0).cells.get(c.row, c.col);
        ASSERT_TRUE(stored != nullptr && stored->formula);
        Value fresh = evaluate_formula_text_at(b.wb, 0, c.row, c.col, stored->formula->text());
        if (fresh.is_empty()) fresh = Value::number(0);
        EXPECT_TRUE(values_equal(stored->value, fresh))
            << cell(col, r) << " =" << stored->formula->text() << ": " << test::show(stored->value) << " vs "
            << test::show(fresh);
    }
}

TEST(RecalcCaches, RunningSumsMatchTheWalk) {
    Book b;
    const char* inputs[] = {"0.1", "0.2", "abc", "1e16", "", "TRUE", "-1e16", "0.3", "3", "#DIV/0!", "7", "0.7"};
    const int n = 240;
    for (int r = 1; r <= n; ++r) {
        const std::string in = inputs[(r * 7) % 12];
        if (!in.empty() && !(r > 200 && in == "#DIV/0!")) b.type(cell('A', r), in);
        b.type(cell('B', r), "=A" + std::to_string(r) + "/3");  // formula cells read by the sums
        b.type(cell('C', r), "=SUM(B$1:B" + std::to_string(r) + ")");
        b.type(cell('D', r), "=COUNT(A$3:A" + std::to_string(r + 2) + ")");
        b.type(cell('E', r), "=AVERAGE(A$1:A" + std::to_string(r) + ")");
        if (r <= 3) b.type(cell('F', r), "=SUM(B:B)+COUNT(A" + std::to_string(r) + ":A1048576)");
    }
    b.full();
    for (char col : {'C', 'D', 'E'}) expect_same_as_one_off(b, col, 1, n);
    expect_same_as_one_off(b, 'F', 1, 3);
    b.edit("A3", "5");
    b.edit("A10", "");
    for (char col : {'C', 'D', 'E'}) expect_same_as_one_off(b, col, 1, n);
    expect_same_as_one_off(b, 'F', 1, 3);
}

// Totals read ahead over final cells only: B40 and B50, still to be
// evaluated when the totals of the rows above read on, count with their new
// values.
TEST(RecalcCaches, RunningSumsReadAheadOverFinalCellsOnly) {
    Book b;
    const int n = 60;
    for (int r = 1; r <= n; ++r) {
        b.type(cell('A', r), std::to_string(r));
        if (r != 45) b.type(cell('B', r), "=A" + std::to_string(r) + "/3");
        b.type(cell('C', r), "=SUM(B$1:B" + std::to_string(r) + ")");
    }
    b.full();
    for (const char* a : {"A5", "A40", "A50"}) b.type(a, "1000");
    recalc_cells(b.engine, b.wb, {test::key("A5"), test::key("A40"), test::key("A50")});
    expect_same_as_one_off(b, 'C', 1, n);
}

TEST(RecalcCaches, LookupIndexMatchesTheScan) {
    Book b;
    const char* keys[] = {"1",     "0.3",  "apple", "APPLE", "Straße", "\xE2\x84\xAA", "TRUE", "#N/A",
                          "1E+20", "-0",   "x?y",   "ap*",   "3",      "FALSE",        "",     "\xC4\xB0stanbul",
                          "k",     "7"};
    const int n = 90;
    for (int r = 1; r <= n; ++r) {
        const std::string k = keys[r % 18];
        if (!k.empty()) b.type(cell('A', r), k);
        b.type(cell('B', r), "=ROW()*10");
    }
    b.type("A40", "=0.1+0.2");  // tolerantly equal to 0.3, found first
    b.type("A41", "=1E+20+16384");
    const char* needles[] = {"1",   "0.3", "\"Apple\"", "\"STRASSE\"", "\"straße\"", "\"k\"", "TRUE",   "NA()",
                             "1E+20", "0",  "\"x~?y\"",  "\"ap*\"",     "\"?pple\"", "FALSE", "\"\"",   "\"i̇stanbul\"",
                             "\"K\"", "99", "A40",       "A41"};
    int row = 1;
    for (const char* needle : needles) {
        b.type(cell('D', row), std::string("=VLOOKUP(") + needle + ",A$1:B$" + std::to_string(n) + ",2,FALSE)");
        b.type(cell('E', row), std::string("=VLOOKUP(") + needle + ",$A$1:$B$" + std::to_string(n) + ",2,0)");
        ++row;
    }
    b.full();
    expect_same_as_one_off(b, 'D', 1, row - 1);
    expect_same_as_one_off(b, 'E', 1, row - 1);
    // 1 first in row 18; "Apple" as "apple" in row 2; A40 (0.1+0.2) as the 0.3 of row 1.
    EXPECT_EQ(b.shows({"D1", "D3", "D19", "D18"}), "180 20 10 #N/A");
    b.edit("A2", "99");  // the first "99" is now row 2
    expect_same_as_one_off(b, 'D', 1, row - 1);
    EXPECT_EQ(b.show("D18"), "20");
}

// A found row answers with the cell VLOOKUP gives: each column number (cut
// to a whole number; outside the table an error), over empty, text, error
// and formula cells.
TEST(RecalcCaches, LookupAnswersTheFoundCellAsVlookupDoes) {
    Book b;
    const int n = 30;
    const char* third[] = {"", "abc", "#DIV/0!", "=-0", "=A1*0.5", "TRUE", "=1E+300*1E+300"};
    for (int r = 1; r <= n; ++r) {
        b.type(cell('A', r), std::to_string(r));
        b.type(cell('B', r), "=ROW()*10");
        const std::string c = third[r % 7];
        if (!c.empty()) b.type(cell('C', r), c);
    }
    const char* columns[] = {"1", "2", "2.9", "3", "4", "0", "-1", "3.5"};
    int row = 1;
    for (const char* k : columns) {
        for (int needle = 6; needle <= 14; ++needle) {
            b.type(cell('E', row), "=VLOOKUP(" + std::to_string(needle) + ",A$1:C$" + std::to_string(n) + "," + k + ",FALSE)");
            ++row;
        }
    }
    // Inside a formula an empty found cell is 0, not an empty text.
    for (int needle = 6; needle <= 14; ++needle) {
        b.type(cell('F', needle), "=\"<\"&VLOOKUP(" + std::to_string(needle) + ",A$1:C$" + std::to_string(n) + ",3,FALSE)");
    }
    b.full();
    expect_same_as_one_off(b, 'E', 1, row - 1);
    expect_same_as_one_off(b, 'F', 6, 14);
    EXPECT_EQ(b.show("F7"), "\"<0\"");
    EXPECT_EQ(b.shows({"E1", "E10", "E19", "E28", "E29", "E30", "E31", "E32", "E33", "E34", "E37", "E46"}),
              "6 60 60 #NUM! 0 \"abc\" #DIV/0! 0 0.5 TRUE #REF! #VALUE!");
    b.edit("A1", "7");  // the first 7 is now row 1
    expect_same_as_one_off(b, 'E', 1, row - 1);
    expect_same_as_one_off(b, 'F', 6, 14);
}

// A column of lookups whose answers are formulas of the same pass (the
// answer column read once the table is final) gives each answer's new value.
TEST(RecalcCaches, LookupAnswersFollowTheirPassFormulas) {
    Book b;
    const int n = 40;
    b.type("D1", "1");
    for (int r = 1; r <= n; ++r) {
        b.type(cell('A', r), std::to_string((r * 7) % n + 1));
        b.type(cell('B', r), "=A" + std::to_string(r) + "*10+$D$1");
        b.type(cell('E', r), "=VLOOKUP(" + std::to_string(r) + ",A$1:B$" + std::to_string(n) + ",2,FALSE)");
    }
    b.full();
    expect_same_as_one_off(b, 'E', 1, n);
    b.edit("D1", "5");
    expect_same_as_one_off(b, 'E', 1, n);
    EXPECT_EQ(b.shows({"E1", "E40"}), "15 405");
}

// Criteria calls down a column over whole columns of a long list share the
// array of each area from its second read: the summed column's formulas of
// the same pass, the list edited between passes and a spill of the pass in
// a criteria column each give the one-off evaluation's answers.
TEST(RecalcCaches, KeptAreasGiveWhatTheReadGives) {
    Book b;
    const int n = 5000;  // each whole column cut to 5,000 cells: past the size kept
    b.type("D1", "1");
    b.type("E1", "=SEQUENCE(5000)");
    for (int r = 1; r <= n; ++r) {
        b.type(cell('A', r), std::to_string(r % 7));
        b.type(cell('B', r), "=A" + std::to_string(r) + "*10+$D$1");
    }
    for (int r = 1; r <= 30; ++r) {
        b.type(cell('C', r), "=SUMIFS(B:B,A:A," + std::to_string(r % 7) + ")");
        b.type(cell('F', r), "=COUNTIFS(E:E,\">" + std::to_string(r * 100) + "\",A:A,\">2\")");
    }
    b.full();
    expect_same_as_one_off(b, 'C', 1, 30);
    expect_same_as_one_off(b, 'F', 1, 30);
    // 714 rows hold 3 (r = 3, 10, ..., 4994), each B of them 31.
    EXPECT_EQ(b.show("C3"), "22134");
    b.edit("D1", "5");
    b.edit("A3", "4");
    expect_same_as_one_off(b, 'C', 1, 30);
    expect_same_as_one_off(b, 'F', 1, 30);
    EXPECT_EQ(b.show("C3"), "24955");  // 713 rows, each 3 * 10 + 5
}

// A column of criteria calls over a kept list of mixed cells finds each
// equality criterion's rows through the pass's index of the list: every
// answer is the one-off walk's, before and after cells of the list change
// between passes (the index goes with the pass).
TEST(RecalcCaches, IndexedCriteriaGiveWhatTheWalkGives) {
    Book b;
    const int n = 5000;
    const char* list[] = {"3",    "=\"3\"", "apple", "Apple", "APPLE", "pear", "TRUE",
                          "",     "0.3",    "=0.1+0.2", "#N/A", "=\"apple\""};
    const char* criteria[] = {"3",         "=\"3\"",   "apple",    "=\"APPLE\"", "pear",       "TRUE",
                              "0.3",       "=\"=\"",   "=\"<>apple\"", "=\"a*\"", "=\">2\"",  "",
                              "#N/A",      "=\"=pear\"", "FALSE",   "=\"=0.3\""};
    for (int r = 1; r <= n; ++r) {
        const char* in = list[(r * 5) % 12];
        if (*in != '\0') b.type(cell('A', r), in);
        b.type(cell('B', r), std::to_string((r * 7) % 13) + ".1");
    }
    const int calls = 48;
    for (int r = 1; r <= calls; ++r) {
        const char* in = criteria[r % 16];
        if (*in != '\0') b.type(cell('F', r), in);
        const std::string f = "F" + std::to_string(r);
        b.type(cell('C', r), "=SUMIFS(B:B,A:A," + f + ",B:B,\">2\")");
        b.type(cell('D', r), "=COUNTIFS(A:A," + f + ")");
        b.type(cell('E', r), "=SUMIF(A:A," + f + ",B:B)");
    }
    b.full();
    for (char col : {'C', 'D', 'E'}) expect_same_as_one_off(b, col, 1, calls);
    const std::string pears = b.show("D4");  // F4 is "pear"
    // A2 and A3 held #N/A and "Apple": two more pears.
    b.edit("A2", "pear");
    b.edit("A3", "=\"PEAR\"");
    for (char col : {'C', 'D', 'E'}) expect_same_as_one_off(b, col, 1, calls);
    EXPECT_EQ(std::stod(b.show("D4")), std::stod(pears) + 2);
}

// Lookups into tables that share a first column (other rows, another width,
// another sheet), taken in turn, each find their own table's row.
TEST(RecalcCaches, LookupsTakenInTurnKeepTheirOwnTables) {
    Book b;
    b.wb.push_sheet(new_sheet("Sheet2"));
    const int n = 40;
    for (int r = 1; r <= n; ++r) {
        b.type(cell('A', r), std::to_string(r % 25));
        b.type(cell('B', r), "=ROW()*10");
        b.type(cell('C', r), "=ROW()*100");
        b.type(cell('A', r), std::to_string(r % 20), 1);
        b.type(cell('B', r), "=ROW()*1000", 1);
    }
    const char* tables[] = {"A$1:B$40", "A$1:B$20", "A$3:B$40", "A$1:C$40", "Sheet2!A$1:B$40"};
    int row = 1;
    for (int needle = 1; needle <= 24; ++needle) {
        for (const char* t : tables) {
            b.type(cell('E', row), "=VLOOKUP(" + std::to_string(needle) + "," + t + ",2,FALSE)");
            ++row;
        }
    }
    b.full();
    expect_same_as_one_off(b, 'E', 1, row - 1);
    EXPECT_EQ(b.shows({"E6", "E7", "E8", "E9", "E10"}), "20 20 270 20 2000");
    b.edit("A2", "99");
    expect_same_as_one_off(b, 'E', 1, row - 1);
}

// An array of needles looks each one up in the whole table: the pass's index
// answers one needle at a time, never the table cut to the first needle's row.
TEST(RecalcCaches, LookupOfAnArrayOfNeedlesReadsTheWholeTable) {
    Book b;
    const int n = 40;
    for (int r = 1; r <= n; ++r) {
        b.type(cell('A', r), std::to_string(r));
        b.type(cell('B', r), "=ROW()*10");
    }
    b.type("D1", "3");
    b.type("D2", "7");
    b.type("D3", "3");
    const std::string table = ",A$1:B$" + std::to_string(n) + ",2,FALSE)";
    b.type("E1", "=SUM(VLOOKUP({3,7,11}" + table + ")");
    b.type("E2", "=SUM(VLOOKUP(D1:D3" + table + ")");
    b.type("E3", "=INDEX(VLOOKUP({5;9}" + table + ",2,1)");
    b.full();
    EXPECT_EQ(b.shows({"E1", "E2", "E3"}), "210 130 90");
    expect_same_as_one_off(b, 'E', 1, 3);
    b.edit("D2", "12");
    EXPECT_EQ(b.show("E2"), "180");
    expect_same_as_one_off(b, 'E', 1, 3);
}

// The closure kept between edits of one cell is the one the graph gives:
// after formulas are added, changed or removed, and in a copy of the engine
// whose graph went another way.
TEST(RecalcCaches, KeptClosureFollowsTheGraph) {
    Book b;
    b.type("A1", "1");
    b.type("B1", "=A1+1");
    b.type("B2", "=B1*2");
    b.full();
    auto plain = [](const CalcEngine& engine) {
        std::vector<CellKey> cells = affected_closure(engine, {test::key("A1")});
        std::sort(cells.begin(), cells.end());
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
        return cells;
    };
    auto expect_kept_is_plain = [&](const Book& book, const char* step) {
        EXPECT_EQ(book.engine.closure_memo.closure, plain(book.engine)) << step;
        EXPECT_EQ(book.engine.last_formula_count, plain(book.engine).size()) << step;
    };
    b.edit("A1", "2");
    b.edit("A1", "3");
    expect_kept_is_plain(b, "same seed");
    b.edit("C1", "=A1*10");  // a new reader
    b.edit("A1", "4");
    expect_kept_is_plain(b, "reader added");
    b.edit("B1", "=7");  // B1 and B2 no longer read A1
    b.edit("A1", "5");
    expect_kept_is_plain(b, "reads changed");
    EXPECT_EQ(b.shows({"B1", "B2", "C1"}), "7 14 50");

    Book copy;
    copy.wb = b.wb;
    copy.engine = b.engine;
    copy.edit("D1", "=A1-1");
    b.edit("A1", "6");
    copy.edit("A1", "6");
    expect_kept_is_plain(b, "original");
    expect_kept_is_plain(copy, "copy");
    EXPECT_EQ(b.shows({"C1", "D1"}), "60 <empty>");
    EXPECT_EQ(copy.shows({"C1", "D1"}), "60 5");
    copy.edit("D1", "");
    copy.edit("A1", "7");
    expect_kept_is_plain(copy, "reader removed");

    // The graph changed under the same seed, as a rebuild or a row move
    // would change it: a reader registered, one forgotten, rows moved.
    b.type("E1", "=A1+100");
    set_cell_dependencies(b.engine.graph, test::key("E1"), CellReferences{{Area::of(0, RangeRef::cell({0, 0}))}});
    b.edit("A1", "8");
    expect_kept_is_plain(b, "registered");
    EXPECT_EQ(b.show("E1"), "108");
    remove_cell_dependencies(b.engine.graph, test::key("C1"));
    b.edit("A1", "9");
    expect_kept_is_plain(b, "forgotten");
    const std::uint64_t before = b.engine.graph.version;
    move_dependency_graph(b.engine.graph, LineMove{0, true, true, 5, 1});
    EXPECT_NE(b.engine.graph.version, before);
}

// The closure walk marks cells by row in their columns; readers far apart
// down one column pass the marks' bound, and the walk is taken again
// through a hash set: the same sorted closure and the same values.
TEST(RecalcCaches, ClosureFarApartDownOneColumnIsWalkedAgain) {
    Book b;
    b.type("B1", "1");
    b.type("A2", "=B1+1");
    b.type("A1000000", "=B1*2");
    b.type("A999000", "=A1000000+A2");
    b.type("C5", "=A999000-1");
    b.full();
    b.edit("B1", "5");
    std::vector<CellKey> plain = affected_closure(b.engine, {test::key("B1")});
    std::sort(plain.begin(), plain.end());
    EXPECT_EQ(b.engine.closure_memo.closure, plain);
    EXPECT_EQ(b.shows({"A2", "A1000000", "A999000", "C5"}), "6 10 16 15");
}

// Columns in order, in order but for a few values (a row-number column with
// one cell edited), reversed and shuffled (sorted whole), with repeats, and
// spread far from evenly (growing steps, one far outlier, the extremes of the
// number range, tolerantly equal neighbours): the index finds what the scan
// finds, the first row of each value, for whole, fractional and nearly equal
// needles.
TEST(RecalcCaches, LookupIndexOfOrderedAndUnorderedColumnsMatchesTheScan) {
    const int n = 400;
    std::vector<std::vector<double>> columns(9);
    for (int i = 0; i < n; ++i) {
        columns[0].push_back(i + 1);
        columns[1].push_back(i == 0 ? 5 : i == 200 ? -3 : i + 1);
        columns[2].push_back(n - i);
        columns[3].push_back((i * 7919) % n);
        columns[4].push_back(i / 3 + (i % 3 == 0 ? 0.0 : -0.0));
        columns[5].push_back(static_cast<double>(i) * i * i / 1000);
        columns[6].push_back(i == n - 1 ? 1e9 : i - 100);
        columns[7].push_back(i == 0 ? -1.7e308 : i == n - 1 ? 1.7e308 : i);
        columns[8].push_back((i / 2) * (1 + (i % 2) * 1e-14));
    }
    std::vector<double> needles;
    for (int needle = -4; needle <= n + 2; ++needle) {
        needles.push_back(needle);
        needles.push_back(needle + 0.5);
        needles.push_back(needle * (1 + 5e-14));
    }
    for (double x : {1e9, -1.7e308, 1.7e308, 1e300}) needles.push_back(x);
    for (std::size_t k = 0; k < columns.size(); ++k) {
        std::vector<Value> values;
        for (double x : columns[k]) values.push_back(Value::number(x));
        const LookupIndex index(values);
        for (double needle : needles) {
            const Value v = Value::number(needle);
            EXPECT_EQ(index.find(v), LookupIndex::scan_values(values, v)) << "column " << k << ", needle " << needle;
        }
    }
}

}  // namespace
}  // namespace kg::sheet
