// Trendline fits, values, moving averages and texts; the fits and texts of
// LibreOffice Calc's regressions kept in tests/data/calc_trendlines.json.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "base/json.h"
#include "components/chart/trendline_fit.h"

namespace kg::sheet::chart {
namespace {

using Kind = Trendline::Kind;

// Builds a trendline setting for the tests. The order matters to polynomials only, so other kinds
// pass any number or leave it at 2. Without an intercept the fit is free to choose one.
Trendline line(Kind kind, std::uint8_t order = 2, std::optional<double> intercept = std::nullopt) {
    Trendline t;
    t.kind = kind;
    t.order = order;
    t.intercept = intercept;
    return t;
}

TEST(FitTrendline, ExactLineThroughThreePoints) {
    const auto fit = fit_trendline(line(Kind::Linear), {{1, 2}, {2, 4}, {3, 6}});
    ASSERT_TRUE(fit);
    // Coefficients are stored from the lowest power up, so index 0 is the intercept and index 1
    // the slope.
    EXPECT_NEAR(fit->coefficients[0], 0, 1e-12);
    EXPECT_NEAR(fit->coefficients[1], 2, 1e-12);
    ASSERT_TRUE(fit->r_squared);
    EXPECT_NEAR(*fit->r_squared, 1, 1e-12);
    // The intercept may come out as a tiny number instead of an exact zero, and the text still has
    // to leave it out.
    EXPECT_EQ(trendline_equation(*fit), "y = 2x");
    EXPECT_EQ(r_squared_text(*fit), "R\u00B2 = 1");
}

TEST(FitTrendline, AFixedInterceptIsKeptAndR2IsTakenAgainstIt) {
    const auto fit = fit_trendline(line(Kind::Linear, 0, 1.0), {{1, 2}, {2, 4}, {3, 6}});
    ASSERT_TRUE(fit);
    // Compared exactly, because a given intercept is passed through and not computed.
    EXPECT_EQ(fit->coefficients[0], 1);
    // Least squares of y - 1 = b x: b = sum(x (y - 1)) / sum(x^2) = (1 + 6 + 15) / 14.
    EXPECT_NEAR(fit->coefficients[1], 22.0 / 14.0, 1e-12);
    // With a fixed intercept x is not shifted by a centre: the line has to pass through the given
    // value at x = 0, so the fit works on x itself.
    EXPECT_EQ(fit->center, 0);
}

// Each refusal comes back as an empty result. A moving average is refused whatever the points, as
// it has no coefficients; moving_average_points handles that kind.
TEST(FitTrendline, RefusesWhatCannotBeFitted) {
    EXPECT_FALSE(fit_trendline(line(Kind::Polynomial, 2), {{1, 1}, {2, 4}}));  // n must exceed the degree
    EXPECT_FALSE(fit_trendline(line(Kind::Linear), {{3, 1}, {3, 2}, {3, 5}}));  // all x equal
    // A logarithm needs x above zero, so 0 and -1 are skipped and (2, 3) alone is too little for a
    // line.
    EXPECT_FALSE(fit_trendline(line(Kind::Logarithmic), {{0, 1}, {-1, 2}, {2, 3}}));  // one usable point
    EXPECT_FALSE(fit_trendline(line(Kind::MovingAverage), {{1, 1}, {2, 2}, {3, 3}}));
    EXPECT_FALSE(fit_trendline(line(Kind::Linear), {}));
}

TEST(FitTrendline, ClampsPolynomialOrdersAndSkipsUnusablePoints) {
    std::vector<TrendPoint> points;
    for (int i = 1; i <= 10; ++i) points.emplace_back(i, std::pow(i, 3) - i);
    // A polynomial has one coefficient more than its order: 9 is held to 6 and gives 7, while 0 is
    // raised to 2 and gives 3. Ten points are enough for either.
    EXPECT_EQ(fit_trendline(line(Kind::Polynomial, 9), points)->coefficients.size(), 7u);  // order 6
    EXPECT_EQ(fit_trendline(line(Kind::Polynomial, 0), points)->coefficients.size(), 3u);  // order 2
    // A y <= 0 is skipped by an exponential fit; an intercept <= 0 is ignored.
    const auto fit = fit_trendline(line(Kind::Exponential, 2, -1.0), {{1, 2}, {2, 4}, {3, -1}, {4, 16}});
    ASSERT_TRUE(fit);
    // A centre other than 0 shows that the fit ran free and that the intercept of -1 was not used,
    // since a fixed intercept leaves the centre at 0.
    EXPECT_NE(fit->center, 0);
}

TEST(TrendlineValue, IsAbsentOutsideTheDomainOrOnOverflow) {
    const auto power = fit_trendline(line(Kind::Power), {{1, 1}, {2, 4}, {3, 9}});
    ASSERT_TRUE(power);
    // The fit is y = x², but a power curve is evaluated through the logarithm of x, so x = 0 has
    // no value even though the formula would give 0.
    EXPECT_FALSE(trendline_value(*power, 0));
    EXPECT_NEAR(*trendline_value(*power, 4), 16, 1e-9);
    const auto expo = fit_trendline(line(Kind::Exponential), {{1, 1}, {2, 10}, {3, 100}});
    ASSERT_TRUE(expo);
    // The curve grows tenfold per step, so at a million the result is beyond a double. It is
    // reported as absent and not as infinity.
    EXPECT_FALSE(trendline_value(*expo, 1e6));
}

TEST(MovingAverage, WindowsSpanRemovedPointsAndClampThePeriod) {
    const std::vector<TrendPoint> five{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
    // Each average sits at the x of the last point in its window, so the first is at x = 3 with (1
    // + 2 + 3) / 3 = 2. Five points and a period of 3 give 5 - 3 + 1 = 3 averages.
    const auto p3 = moving_average_points(five, 3);
    ASSERT_EQ(p3.size(), 3u);
    EXPECT_EQ(p3[0], TrendPoint(3, 2));
    EXPECT_EQ(p3[2], TrendPoint(5, 4));
    EXPECT_EQ(moving_average_points(five, 0).size(), 4u);  // period 2
    // The NaN point is taken out before the windows are formed, so 1 and 3 become neighbours and
    // their average 2 sits at x = 3.
    const auto gap = moving_average_points({{1, 1}, {2, std::nan("")}, {3, 3}}, 2);
    ASSERT_EQ(gap.size(), 1u);
    EXPECT_EQ(gap[0], TrendPoint(3, 2));
}

TEST(EquationNumberText, FourDecimalsOrScientific) {
    // A small number that four decimals would show as zero switches to scientific form: 0.00012345
    // can be written 0.0001, but 0.000012345 needs 1.2345E-05. Very large numbers switch too, and
    // an infinite one gives the error text.
    const std::pair<double, const char*> cases[] = {
        {0.00012345, "0.0001"}, {0.000012345, "1.2345E-05"}, {2.00001, "2"},
        {-0.00001, "-1E-05"},   {1500000000000, "1.5E+12"},  {0.0000123, "1.23E-05"},
        {0, "0"},               {-2.5, "-2.5"},              {std::numeric_limits<double>::infinity(), "#NUM!"},
        {1e-200, "1E-200"},
    };
    for (const auto& [v, expected] : cases) EXPECT_EQ(equation_number_text(v), expected) << v;
}

// Terms come as coefficient and variable text, in the order they are written. The sign becomes the
// joining + or -, zero terms vanish, and a 1 is left out before a variable but kept for a
// constant. If all terms vanish, the text is y = 0.
TEST(TrendlineEquationText, SignsOnesAndZeroTerms) {
    EXPECT_EQ(trendline_equation_text({{-2, "x"}, {3, ""}}), "y = -2x + 3");
    EXPECT_EQ(trendline_equation_text({{0.5, "x\u00B2"}, {0, "x"}, {-1, ""}}), "y = 0.5x\u00B2 - 1");
    EXPECT_EQ(trendline_equation_text({{1, "x"}, {-1, ""}}), "y = x - 1");
    EXPECT_EQ(trendline_equation_text({{0.00001, "x"}}), "y = 1E-05x");
    EXPECT_EQ(trendline_equation_text({{0, "x"}, {0, ""}}), "y = 0");
}

TEST(TrendlineDefaultName, NamesTheKindAndTheSeries) {
    EXPECT_EQ(trendline_default_name(line(Kind::Linear), "Sales"), "Linear (Sales)");
    EXPECT_EQ(trendline_default_name(line(Kind::Polynomial), "S"), "Poly. (S)");
    Trendline ma = line(Kind::MovingAverage);
    ma.period = 3;
    EXPECT_EQ(trendline_default_name(ma, "Sales"), "3 per. Mov. Avg. (Sales)");
    // The period in the name is held to 255.
    ma.period = 1000;
    EXPECT_EQ(trendline_default_name(ma, "Sales"), "255 per. Mov. Avg. (Sales)");
}

Kind kind_named(const std::string& name) {
    if (name == "Linear") return Kind::Linear;
    if (name == "Exponential") return Kind::Exponential;
    if (name == "Logarithmic") return Kind::Logarithmic;
    if (name == "Polynomial") return Kind::Polynomial;
    if (name == "Power") return Kind::Power;
    // A name that matches nothing above also ends here, so a misspelt kind in the data file takes
    // the moving average branch of the test.
    return Kind::MovingAverage;
}

TEST(CalcTrendlines, FitsAndTextsAgreeWithLibreOfficeCalc) {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/calc_trendlines.json");
    std::stringstream text;
    text << in.rdbuf();
    const Json doc = Json::parse(text.str());
    // Guards against a shortened data file, with which the loop would check little or nothing and
    // still pass.
    ASSERT_GE(doc["cases"].size(), 15u);
    for (const Json& c : doc["cases"]) {
        SCOPED_TRACE(c["name"].get<std::string>());
        Trendline t = line(kind_named(c["kind"].get<std::string>()));
        // Order, period and intercept are optional in a case. An absent key leaves the default,
        // and for the intercept that means a free fit.
        if (c.contains("order")) t.order = c["order"].get<std::uint8_t>();
        if (c.contains("period")) t.period = c["period"].get<std::uint32_t>();
        if (c.contains("intercept")) t.intercept = c["intercept"].get<double>();
        std::vector<TrendPoint> points;
        for (std::size_t i = 0; i < c["x"].size(); ++i) points.emplace_back(c["x"][i].get<double>(), c["y"][i].get<double>());
        // Moving averages have no fit, so their points are compared directly: x exactly, as it is
        // copied from the data, and y within rounding.
        if (t.kind == Kind::MovingAverage) {
            const auto got = moving_average_points(points, t.period);
            ASSERT_EQ(got.size(), c["points"].size());
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].first, c["points"][i][0].get<double>());
                EXPECT_NEAR(got[i].second, c["points"][i][1].get<double>(), 1e-12);
            }
            continue;
        }
        const auto fit = fit_trendline(t, points);
        ASSERT_TRUE(fit);
        const Json& beta = c["coefficients"];
        ASSERT_EQ(fit->coefficients.size(), beta.size());
        // Raw powers of date serials leave Calc about six good digits in its
        // coefficients (and in the sums that evaluate them).
        const bool rough = c.value("ill_conditioned", false);
        // Both tolerances are widened for the cases marked as ill-conditioned. The values get a
        // tighter bound than the coefficients, since errors in single coefficients can largely
        // cancel out in the sum.
        const double value_tolerance = rough ? 1e-7 : 1e-9, coefficient_tolerance = rough ? 1e-4 : 1e-6;
        // The polynomial in x is compared where it is used: its values at the data.
        for (const auto& [x, y] : points) {
            double calc = 0;
            // Logarithmic and power fits are straight lines in ln x, so the stored coefficients
            // apply to the logarithm.
            const double X = (t.kind == Kind::Logarithmic || t.kind == Kind::Power) ? std::log(x) : x;
            // Horner's scheme from the highest power down: coefficients 1, 2, 3 at X = 2 give 3,
            // then 3 * 2 + 2 = 8, then 8 * 2 + 1 = 17. The test p-- > 0 compares before it
            // decrements, so the unsigned index ends after 0.
            for (std::size_t p = beta.size(); p-- > 0;) calc = calc * X + beta[p].get<double>();
            // Exponential and power coefficients describe ln y, hence the step back through exp.
            // Coefficient 0 is therefore the logarithm of the leading factor.
            if (t.kind == Kind::Exponential || t.kind == Kind::Power) calc = std::exp(calc);
            // The tolerance is relative for results above 1 and absolute below, so values near
            // zero do not demand impossible accuracy. A result of 1000 may differ by 1e-6 in a
            // normal case.
            EXPECT_NEAR(*trendline_value(*fit, x), calc, value_tolerance * std::max(1.0, std::fabs(calc)));
        }
        for (std::size_t p = 0; p < beta.size(); ++p) {
            const double want = beta[p].get<double>();
            EXPECT_NEAR(fit->coefficients[p], want, coefficient_tolerance * std::max(1.0, std::fabs(want))) << "b" << p;
        }
        ASSERT_TRUE(fit->r_squared);
        EXPECT_NEAR(*fit->r_squared, c["r_squared"].get<double>(), 1e-9);
        EXPECT_EQ(r_squared_text(*fit), c["r_squared_text"].get<std::string>());
        // The equation prints rounded coefficients, and the looser agreement of the rough cases
        // could change a printed digit, so the text is compared only for the others.
        if (!rough) {
            EXPECT_EQ(trendline_equation(*fit), c["equation"].get<std::string>());
        }
    }
}

}  // namespace
}  // namespace kg::sheet::chart
