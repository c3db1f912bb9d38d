// Financial functions: the rate solver's fallbacks, how cash flows are
// collected and the edge cases of the argument conventions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "components/functions/financial/rate_solver.h"
#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

// The solver takes a plain function of the rate and a starting guess, so each of its stages can be
// provoked without building cash flows. The result is a ValueOr, so ok() is asserted before
// value() is read.
TEST(RateSolver, FallsBackToTheGridAndBisection) {
    // A step has no usable derivative: every Newton run gives up, the grid
    // pair (0.2, 0.5) brackets the jump and 200 halvings close on it.
    const auto step = [](double x) { return x < 0.3 ? -1.0 : 1.0; };
    const ValueOr<double> root = solve_rate(step, 0.1);
    ASSERT_TRUE(root.ok());
    // Neighbouring doubles near 0.3 are about 5.6e-17 apart, so the tolerance allows some 18 of
    // them: the bracket has to shrink almost to nothing.
    EXPECT_NEAR(root.value(), 0.3, 1e-15);
    // A constant never changes sign, so no pair of grid points brackets a root. The solver has to
    // report failure instead of returning its last trial rate.
    EXPECT_FALSE(solve_rate([](double) { return 1.0; }, 0.1).ok());
    // A straight line is the easy case: one Newton step from 0.1 goes to 0.1 + 0.15 / 1 = 0.25.
    const ValueOr<double> line = solve_rate([](double x) { return x - 0.25; }, 0.1);
    ASSERT_TRUE(line.ok());
    EXPECT_NEAR(line.value(), 0.25, 1e-15);
}

// What a cell contributes depends on how it reaches the function: typed() stands for a value
// written in the formula, ref() for one read from cells. Text, blanks and errors are treated
// separately in each function, so a change to shared collection code can show up in only some of
// these rows.
TEST(CashFlows, CollectionRules) {
    // The skipped cells take up no period: 110/1.1 + 121/1.1^2 = 100 + 100 = 200. If the text and
    // the blank counted as periods, 121 would be discounted four times and the sum would be about
    // 182.6.
    const Value flows = column({num(110), txt("x"), empty(), num(121)});
    // Worked values: the typed "11" gives 11/1.1 = 10; XNPV gives -100 + 220/1.1 = 100 for dates
    // 365 days apart; FVSCHEDULE reads the blank as a rate of 0, so 100 * 1.1 * 1 * 1.2 = 132.
    // Error cells are returned as the error they hold, not skipped like text.
    check({
        {"NPV", {typed(num(0.1)), ref(flows)}, "200", "referenced text and blanks are skipped"},
        {"NPV", {typed(num(0.1)), typed(txt("11"))}, "10", "typed text that reads as a number"},
        {"NPV", {typed(num(0.1)), ref(column({num(1), err(CellError::Ref)}))}, "#REF!"},
        {"IRR", {ref(column({num(-100), err(CellError::NA), num(110)}))}, "#N/A"},
        {"XIRR", {typed(row({num(-100), empty()})), typed(row({num(39448), num(39500)}))}, "#VALUE!",
         "an empty value cell"},
        {"XIRR", {typed(row({num(-100), num(110)})), typed(row({num(39448), txt("x")}))}, "#VALUE!"},
        {"XNPV", {typed(num(0.1)), typed(row({num(-100), num(220)})), typed(row({num(0), num(365)}))}, "100"},
        {"XNPV", {typed(num(0.1)), typed(row({num(-100), num(110)})), typed(row({num(-1), num(365)}))}, "#NUM!",
         "a negative date"},
        {"FVSCHEDULE", {typed(num(100)), ref(column({num(0.1), empty(), num(0.2)}))}, "132"},
        {"FVSCHEDULE", {typed(num(100)), ref(column({num(0.1), err(CellError::NA)}))}, "#N/A"},
    });
}

// A whole column's flows past its block count as the cells they are: IRR,
// MIRR and FVSCHEDULE give over a cut array what they give over the same
// array written out.
TEST(CashFlows, CellsPastACutBlockCountAsWrittenOut) {
    // tail_column takes the written block, the total number of rows and the value of the remaining
    // rows: {-100, 30, 40} with 8 and 10 is three written cells and five cells of 10. The rates
    // follow the flows in the call: a guess for IRR, the finance and reinvestment rates for MIRR.
    // Blank, zero and error tails are included because each is collected differently.
    const struct {
        const char* function;
        Value flows;
        std::vector<double> rates;
    } cases[] = {
        {"IRR", tail_column({num(-100), num(30), num(40)}, 8, num(10)), {}},
        {"IRR", tail_column({num(-1000)}, 60, num(30)), {}},
        {"IRR", tail_column({num(-1000)}, 60, num(30)), {0.5}},
        {"IRR", tail_column({num(-100), num(120)}, 9, empty()), {}},
        {"IRR", tail_column({num(100)}, 9, num(0)), {}},
        {"IRR", tail_column({num(-100), num(60)}, 7, err(CellError::Div0)), {}},
        {"MIRR", tail_column({num(-100), num(20)}, 10, num(15)), {0.1, 0.12}},
        {"MIRR", tail_column({num(100), num(-20)}, 9, num(-5)), {0.08, 0}},
        {"MIRR", tail_column({num(-100), num(20)}, 10, num(0)), {0.1, 0.12}},
        {"MIRR", tail_column({num(100)}, 6, num(5)), {0.1, 0.12}},
        {"FVSCHEDULE", tail_column({num(0.1)}, 6, num(0.02)), {}},
        {"FVSCHEDULE", tail_column({num(0.1)}, 6, empty()), {}},
        {"FVSCHEDULE", tail_column({num(0.1)}, 6, err(CellError::NA)), {}},
    };
    for (const auto& c : cases) {
        // Both calls get their arguments from here, so they differ in the form of the array alone.
        // FVSCHEDULE needs its principal, 100, in front of the array.
        const auto args = [&](const Value& flows) {
            std::vector<EvalArg> out;
            if (std::string(c.function) == "FVSCHEDULE") out.push_back(typed(num(100)));
            out.push_back(ref(flows));
            for (double r : c.rates) out.push_back(typed(num(r)));
            return out;
        };
        const Value cut = call(c.function, args(c.flows));
        const Value full = call(c.function, args(written_out(c.flows)));
        const std::string which = std::string(c.function) + " " + show(written_out(c.flows));
        // The written-out result decides how to compare. Numbers may differ by rounding, relative
        // to their size but with a floor of 1, so a rate near 0.1 gets an absolute tolerance of
        // 1e-13. Anything else, such as an error, has to match as shown text.
        if (full.is_number()) {
            ASSERT_TRUE(cut.is_number()) << which << " gave " << show(cut);
            EXPECT_NEAR(cut.as_number(), full.as_number(), 1e-13 * std::fmax(1, std::fabs(full.as_number()))) << which;
        } else {
            EXPECT_EQ(show(cut), show(full)) << which;
        }
    }
}

// The two numbers are adjacent periods once the text is dropped: 110/100 - 1 = 0.1. If the text
// held a period, the rate would be sqrt(1.1) - 1, about 0.049.
TEST(CashFlows, IrrSkipsReferencedText) {
    const Value result = call("IRR", {ref(column({num(-100), txt("x"), num(110)}))});
    ASSERT_TRUE(result.is_number()) << show(result);
    EXPECT_NEAR(result.as_number(), 0.1, 1e-12);
}

// IRR lands on the root to the last digit where the shown text cannot tell.
TEST(CashFlows, IrrIsExactToTheLastDigit) {
    // A zero flow, unlike text, does hold its period: in the last case 121 arrives after two
    // periods, and 1.1^2 = 1.21.
    const struct {
        std::vector<Value> flows;
        double rate;
    } cases[] = {
        {{num(-100), num(110)}, 0.1},
        {{num(-100), num(150)}, 0.5},
        {{num(-100), num(0), num(121)}, 0.1},
    };
    for (const auto& c : cases) {
        const Value v = call("IRR", {typed(row(c.flows))});
        ASSERT_TRUE(v.is_number()) << show(v);
        // The doubles are compared with no tolerance, so even the double next to 0.1 fails.
        EXPECT_EQ(v.as_number(), c.rate) << show(row(c.flows));
    }
}

// The rate functions answer a rate that is exactly a short decimal as that
// decimal when shown to 15 digits, from the default guess and from others:
// dated flows a whole number of years apart, an annuity, a flow grown once.
TEST(CashFlows, RatesShowTheirLastDigit) {
    // XIRR counts years of 365 days, so these serials are exactly one year apart and 110/1.1 =
    // 100. The other dated cases use 730 and 1095 days for two and three years: 125.44 = 100 *
    // 1.12^2 and 1331 = 1000 * 1.1^3.
    const Value one_year = row({num(45000), num(45365)});
    // Where a guess is given it is the last argument. RATE takes it sixth, so the payment type 0
    // has to be spelled out before it.
    const struct {
        const char* function;
        std::vector<EvalArg> args;
        const char* rate;
    } cases[] = {
        {"XIRR", {typed(row({num(-100), num(110)})), typed(one_year)}, "0.1"},
        {"XIRR", {typed(row({num(-1000), num(1100)})), typed(row({num(0), num(365)}))}, "0.1"},
        {"XIRR", {typed(row({num(-100), num(110)})), typed(one_year), typed(num(0.5))}, "0.1"},
        {"XIRR", {typed(row({num(-100), num(110)})), typed(one_year), typed(num(-0.5))}, "0.1"},
        {"XIRR", {typed(row({num(-100), num(110)})), typed(one_year), typed(num(0.01))}, "0.1"},
        {"XIRR", {typed(row({num(-100), num(121)})), typed(row({num(45000), num(45730)}))}, "0.1"},
        {"XIRR", {typed(row({num(-100), num(125.44)})), typed(row({num(0), num(730)}))}, "0.12"},
        {"XIRR", {typed(row({num(-1000), num(0), num(1331)})), typed(row({num(0), num(365), num(1095)})), typed(num(-0.5))},
         "0.1"},
        {"XIRR", {typed(row({num(-100), num(105)})), typed(row({num(0), num(365)}))}, "0.05"},
        {"IRR", {typed(row({num(-100), num(110)})), typed(num(-0.5))}, "0.1"},
        {"IRR", {typed(row({num(-100), num(0), num(121)})), typed(num(-0.5))}, "0.1"},
        {"RATE", {typed(num(1)), typed(num(0)), typed(num(-100)), typed(num(110))}, "0.1"},
        {"RATE", {typed(num(2)), typed(num(0)), typed(num(-100)), typed(num(121))}, "0.1"},
        {"RATE", {typed(num(1)), typed(num(0)), typed(num(-100)), typed(num(110)), typed(num(0)), typed(num(-0.5))}, "0.1"},
        {"MIRR", {typed(row({num(-100), num(110)})), typed(num(0.1)), typed(num(0.1))}, "0.1"},
    };
    for (const auto& c : cases) {
        const Value v = call(c.function, c.args);
        ASSERT_TRUE(v.is_number()) << c.function << " " << show(v);
        char shown[32];
        // %.15g drops trailing zeros, so a good result prints as plain "0.1", while an error in
        // the 15th digit prints as 0.100000000000001 and fails. The longest output has 22
        // characters and fits the buffer.
        std::snprintf(shown, sizeof shown, "%.15g", v.as_number());
        EXPECT_STREQ(shown, c.rate) << c.function << " " << show(c.args[0].value) << ": " << v.as_number();
    }
}

// A zero rate needs its own formula: -(100 + 20)/4 = -30. At 1e-300, 1 + rate rounds to 1, so the
// annuity factor vanishes although the rate is not zero. IPMT is 0 because a first payment at the
// start of the period has accrued no interest. DOLLARDE reads 1.02 as 1 and 2/16, which is 1.125.
// PV with an array of rates answers per rate: 110 at 0, and 110/1.1 = 100 at 0.1.
TEST(TimeValueOfMoney, ArgumentConventions) {
    check({
        {"PMT", {typed(num(0)), typed(num(4)), typed(num(100)), typed(num(20))}, "-30"},
        {"PMT", {typed(num(1e-300)), typed(num(10)), typed(num(100))}, "#NUM!", "q = 1 through underflow"},
        {"IPMT", {typed(num(0.1)), typed(num(1)), typed(num(3)), typed(num(100)), typed(num(0)), typed(num(1))}, "0"},
        {"EFFECT", {typed(num(0.1)), typed(num(0.5))}, "#NUM!"},
        {"DOLLARDE", {typed(num(1.02)), typed(num(16))}, "1.125"},
        {"DOLLARDE", {typed(num(1.5)), typed(num(-1))}, "#NUM!"},
        {"PMT", {typed(txt("x")), typed(num(1)), typed(num(1))}, "#VALUE!"},
        {"PV", {typed(row({num(0), num(0.1)})), typed(num(1)), typed(num(-110))}, "{110,100}", "scalar parameters lift"},
    });
}

// With factor 3 and life 2, DDB would write off 1.5 times the cost in the first period, so salvage
// limits it to 2400 - 300 = 2100. VDB over an empty span, from 2 to 2, is 0 and not an error. The
// schedule limit applies even where the end lies within the life.
TEST(Depreciation, SchedulesAndSwitches) {
    check({
        {"DDB", {typed(num(2400)), typed(num(300)), typed(num(2)), typed(num(1)), typed(num(3))}, "2100",
         "factor >= life: down to salvage at once"},
        {"VDB", {typed(num(2400)), typed(num(300)), typed(num(10)), typed(num(2)), typed(num(2))}, "0"},
        {"VDB", {typed(num(2400)), typed(num(300)), typed(num(10)), typed(num(0)), typed(num(1e8))}, "#NUM!",
         "end beyond life"},
        {"VDB", {typed(num(1)), typed(num(0)), typed(num(2e7)), typed(num(0)), typed(num(2e7))}, "#NUM!",
         "more than 10,000,000 schedule periods"},
        {"SLN", {typed(num(10)), typed(num(1)), typed(num(0))}, "#DIV/0!"},
    });
}

TEST(AccruedInterest, ParAndCalculationMethod) {
    // Issue 2006-03-01, first interest 2006-08-31, settlement 2008-05-01.
    const std::vector<EvalArg> base = {typed(num(38777)), typed(num(38960)), typed(num(39569)), typed(num(0.1))};
    // Appends the optional arguments in their order: par, frequency, basis, calculation method.
    // Issue, first interest, settlement and rate stay fixed, so a difference between two calls
    // comes from the appended ones.
    auto with = [&](std::vector<EvalArg> more) {
        std::vector<EvalArg> args = base;
        args.insert(args.end(), more.begin(), more.end());
        return show(call("ACCRINT", args));
    };
    EXPECT_EQ(with({typed(num(1000)), typed(num(2)), typed(num(0)), typed(boolean(true))}),
              with({typed(num(1000)), typed(num(2)), typed(num(0))}));
    // An omitted par means 1000, while a reference to an empty cell, checked next, counts as a
    // given par of 0 and is refused.
    EXPECT_EQ(with({omitted(), typed(num(2))}), with({typed(num(1000)), typed(num(2))}));
    EXPECT_EQ(with({ref(empty()), typed(num(2))}), "#NUM!");
    // Frequency 3 is not one of 1, 2 and 4, and basis 5 lies past the last day count convention,
    // 4.
    EXPECT_EQ(with({typed(num(1000)), typed(num(3))}), "#NUM!");
    EXPECT_EQ(with({typed(num(1000)), typed(num(2)), typed(num(5))}), "#NUM!");
    EXPECT_EQ(show(call("ACCRINTM", {typed(num(39539)), typed(num(39614)), typed(num(0.1)), omitted()})),
              show(call("ACCRINTM", {typed(num(39539)), typed(num(39614)), typed(num(0.1)), typed(num(1000))})));
}

// A settlement on a coupon date belongs to the period that starts there, so the previous coupon is
// the settlement itself and 0 days have accrued. One day before maturity one coupon is still due;
// on maturity there is no period left.
TEST(Coupons, SettlementOnACouponDate) {
    // Maturity 2011-05-31 (a month end): coupons on 30 November and 31 May.
    check({
        {"COUPPCD", {typed(num(40512)), typed(num(40694)), typed(num(2))}, "40512", "2010-11-30 itself"},
        {"COUPDAYBS", {typed(num(40512)), typed(num(40694)), typed(num(2))}, "0"},
        {"COUPNUM", {typed(num(40693)), typed(num(40694)), typed(num(2))}, "1"},
        {"COUPNCD", {typed(num(40694)), typed(num(40694)), typed(num(2))}, "#NUM!", "settlement not before maturity"},
    });
}

// NPV over an array that stands for more cells than it holds gives what it
// gives over the cells written out, each cell past the block a period of its
// own, and numbers after the array are discounted past all of them.
TEST(CashFlows, CellsPastACutBlockArePeriodsOfTheirOwn) {
    // The zero tail adds nothing itself but still pushes later numbers back by its 11 periods. The
    // tail_array case has more than one column, so the order in which cells become periods matters
    // as well.
    const Value arrays[] = {
        tail_column({num(100), num(-50)}, 40, num(7)),
        tail_column({num(100)}, 12, num(0)),
        tail_array(2, 1, {num(10), num(20)}, 2, 4, num(-3)),
        tail_column({num(1)}, 5, err(CellError::Div0)),
    };
    for (const Value& a : arrays) {
        // At rate 0 a closed geometric sum would divide by zero, and at 1e-9 it would lose digits
        // to cancellation. At -0.5 each period doubles the weight, and at -1.5 the factor 1 + rate
        // is negative, so the signs alternate.
        for (double rate : {0.1, 0.0, -0.5, 1e-9, -1.5}) {
            // The second list puts 1000 after the array. Behind the 40-cell column it is period
            // 41, so a tail counted wrongly shifts its discount.
            for (const std::vector<EvalArg>& args :
                 {std::vector<EvalArg>{typed(num(rate)), typed(a)},
                  std::vector<EvalArg>{typed(num(rate)), typed(a), typed(num(1000))}}) {
                std::vector<EvalArg> full = args;
                full[1] = typed(written_out(a));
                const Value got = call("NPV", args), want = call("NPV", full);
                if (got.is_number() && want.is_number())
                    EXPECT_NEAR(got.as_number(), want.as_number(), 1e-12 * std::fmax(1, std::fabs(want.as_number())))
                        << rate << show(full[1].value);
                else
                    EXPECT_EQ(show(got), show(want)) << rate << show(full[1].value);
            }
        }
    }
    // 1,048,574 periods of 1 after 1 and 2 at 10%: as good as every period
    // holds 1 (1/0.1 = 10), and the second holds 1 more (1/1.1^2).
    check({{"NPV", {typed(num(0.1)), typed(tail_column({num(1), num(2)}, 1'048'576, num(1)))}, "10.8264462809917"}});
}

}  // namespace
}  // namespace kg::sheet
