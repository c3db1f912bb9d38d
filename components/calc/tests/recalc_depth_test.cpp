// Long chains: formula cells nested far deeper than one evaluation may go, in
// reading order and against it, directly and through lambdas, run on the
// evaluation stack and get their true values; a cycle too long to be on the
// stack at once is still a cycle.
#include <gtest/gtest.h>

#include "components/calc/tests/recalc_support.h"

namespace kg::sheet {
namespace {

using test::Book;

std::string a(int row) { return "A" + std::to_string(row); }

TEST(RecalcDepth, AHundredThousandLongChainInReadingOrder) {
    Book b;
    b.type("A1", "1");
    for (int r = 2; r <= 100'000; ++r) b.type(a(r), "=" + a(r - 1) + "+1");
    b.full();
    EXPECT_EQ(b.show("A100000"), "100000");
    b.edit("A1", "5");
    EXPECT_EQ(b.show("A100000"), "100004");
    EXPECT_TRUE(b.engine.circular_cells.empty());
}

TEST(RecalcDepth, AHundredThousandLongChainAgainstReadingOrder) {
    // A1 reads A2, which reads A3, ...: evaluating A1 first nests every cell.
    Book b;
    for (int r = 1; r < 100'000; ++r) b.type(a(r), "=" + a(r + 1) + "+1");
    b.type("A100000", "1");
    b.full();
    EXPECT_EQ(b.shows({"A1", "A2001", "A50000"}), "100000 98000 50001");
    b.edit("A100000", "2");
    EXPECT_EQ(b.show("A1"), "100001");
    EXPECT_TRUE(b.engine.circular_cells.empty());
}

TEST(RecalcDepth, LongChainsThroughLambdasAndLet) {
    Book b;
    b.wb.names.push_back(DefinedName{"Inc", std::nullopt, "=LAMBDA(x,x+1)", "", false});
    const int n = 12'000;
    for (int r = 1; r < n; ++r) {
        const std::string next = a(r + 1);
        b.type(a(r), r % 2 ? "=Inc(" + next + ")" : "=LET(v," + next + ",LAMBDA(y,y+1)(v))");
    }
    b.type(a(n), "0");
    b.full();
    EXPECT_EQ(b.show("A1"), std::to_string(n - 1));
    EXPECT_TRUE(b.engine.circular_cells.empty());
}

TEST(RecalcDepth, DeepFormulasInADeepChainStayOnTheStack) {
    // Each cell nests 120 IFs around the next cell: the stack, not the cell
    // count, decides how far one evaluation goes.
    Book b;
    const int n = 1500;
    for (int r = 1; r < n; ++r) {
        std::string f = "=";
        for (int i = 0; i < 120; ++i) f += "IF(TRUE,";
        f += a(r + 1) + "+1";
        for (int i = 0; i < 120; ++i) f += ")";
        b.type(a(r), f);
    }
    b.type(a(n), "0");
    b.full();
    EXPECT_EQ(b.show("A1"), std::to_string(n - 1));
}

TEST(RecalcDepth, ACycleLongerThanTheNestingLimitIsStillACycle) {
    Book b;
    const int n = 5000;
    for (int r = 1; r <= n; ++r) b.type(a(r), "=" + a(r % n + 1) + "+1");
    b.type("B1", "=A1");
    b.full();
    EXPECT_EQ(b.shows({"A1", "A2500", "A5000", "B1"}), "#CIRC! #CIRC! #CIRC! #CIRC!");
    EXPECT_FALSE(b.engine.circular_cells.empty());
}

}  // namespace
}  // namespace kg::sheet
