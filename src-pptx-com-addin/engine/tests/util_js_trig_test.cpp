// js_sin / js_cos against Math.sin / Math.cos of Node.js, bit for bit
// (table made by scripts/gen-js-trig-vectors.js).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "src-pptx-com-addin/engine/util/js_trig.h"

namespace kg::chart {
namespace {

// Comparing bit patterns tells -0.0 from 0.0, which == on doubles treats as equal, and shows a
// difference in even the last bit.
std::uint64_t bits_of(double x) { return std::bit_cast<std::uint64_t>(x); }

// NaN results compare as "is NaN"; everything else bit for bit.
bool same_double(double got, std::uint64_t want) {
    const double w = std::bit_cast<double>(want);
    if (std::isnan(w)) return std::isnan(got);
    return bits_of(got) == want;
}

TEST(UtilJsTrig, MatchesJavaScriptVectors) {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/util/js-trig-vectors.txt");
    // Without this stop, a missing file would run the loop zero times and show up only in the
    // counts at the end.
    ASSERT_TRUE(in) << "missing vector table";
    std::string line;
    int cases = 0;
    int large = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string xs, ss, cs;
        fields >> xs >> ss >> cs;
        // Each field is the hexadecimal bit pattern of a double, so no decimal rounding enters the
        // test: 3ff0000000000000 reads as exactly 1.0.
        const double x = std::bit_cast<double>(std::stoull(xs, nullptr, 16));
        const std::uint64_t want_sin = std::stoull(ss, nullptr, 16);
        const std::uint64_t want_cos = std::stoull(cs, nullptr, 16);
        EXPECT_TRUE(same_double(js_sin(x), want_sin)) << "sin(" << xs << ") = " << std::hex << bits_of(js_sin(x))
                                                      << ", JavaScript " << ss;
        EXPECT_TRUE(same_double(js_cos(x), want_cos)) << "cos(" << xs << ") = " << std::hex << bits_of(js_cos(x))
                                                      << ", JavaScript " << cs;
        ++cases;
        // A NaN argument fails this comparison and is not counted as large; an infinite one is.
        if (std::fabs(x) >= 1647100) ++large;
    }
    // Guards against an empty or truncated table passing silently.
    EXPECT_GT(cases, 2000);
    EXPECT_GT(large, 100);
}

TEST(UtilJsTrig, SpecialValues) {
    EXPECT_EQ(bits_of(js_sin(0.0)), bits_of(0.0));
    // The sign of zero must survive, and EXPECT_EQ on the doubles themselves would accept 0.0
    // here.
    EXPECT_EQ(bits_of(js_sin(-0.0)), bits_of(-0.0));
    EXPECT_EQ(js_cos(0.0), 1.0);
    EXPECT_EQ(js_cos(-0.0), 1.0);
    const double inf = std::numeric_limits<double>::infinity();
    // NaN never equals itself, so these results are tested with isnan rather than by value.
    for (const double x : {std::nan(""), inf, -inf}) {
        EXPECT_TRUE(std::isnan(js_sin(x)));
        EXPECT_TRUE(std::isnan(js_cos(x)));
    }
}

}  // namespace
}  // namespace kg::chart
