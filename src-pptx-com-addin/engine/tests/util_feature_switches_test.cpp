// Feature switches: value rules, read-once caching and per-thread overrides.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "src-pptx-com-addin/engine/util/feature_switches.h"

namespace kg::chart {
namespace {

TEST(UtilFeatureSwitches, ValueRules) {
    struct Case { const char* value; bool on; };
    const Case cases[] = {
        {"1", true},  {"true", true},   {"TRUE", true},  {"tRuE", true},  {"0", false},
        {"false", false}, {"yes", false}, {"on", false}, {"11", false}, {"2", false},
        {"", false},  {" true", false}, {"true ", false}, {" 1", false}, {"\xff\xfe\xfd\xfc", false},
    };
    for (const auto& c : cases) EXPECT_EQ(feature_switch_value(c.value), c.on) << '"' << c.value << '"';
    EXPECT_FALSE(feature_switch_value(std::nullopt));
}

// The first use in a process reads a switch; the check runs in a fresh
// process of its own (the binary started again for this test alone), so it
// holds whatever ran before it in this one, and its writes to the
// environment race no other thread (none runs there).
TEST(UtilFeatureSwitches, ReadOncePerProcessAndIndependently) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv(kArrowLanesVariable);
            setenv(kArrowGeometryVariable, "0", 1);
            bool ok = !arrow_lanes_enabled();
            // Set after the first use: stays off for the life of the process.
            setenv(kArrowLanesVariable, "1", 1);
            ok = ok && !arrow_lanes_enabled() && read_feature_switch(kArrowLanesVariable);
            // The other switch is filled at its own first use.
            setenv(kArrowGeometryVariable, "True", 1);
            ok = ok && arrow_geometry_enabled();
            unsetenv(kArrowGeometryVariable);
            ok = ok && arrow_geometry_enabled();
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(UtilFeatureSwitches, ThreadOverridesWin) {
    const bool lanes = arrow_lanes_enabled();
    const bool geometry = arrow_geometry_enabled();
    EXPECT_EQ(engine_tls_slot(), 2);
    EXPECT_EQ(engine_tls_flag(), 2);
    std::thread worker([] {
        for (const std::uint8_t byte : {0, 1}) {
            engine_tls_slot() = byte;
            engine_tls_flag() = byte;
            EXPECT_EQ(arrow_lanes_enabled(), byte == 1);
            EXPECT_EQ(arrow_geometry_enabled(), byte == 1);
        }
    });
    worker.join();
    // This thread's bytes were untouched: the process-wide values still decide.
    EXPECT_EQ(engine_tls_slot(), 2);
    EXPECT_EQ(arrow_lanes_enabled(), lanes);
    EXPECT_EQ(arrow_geometry_enabled(), geometry);
}

}  // namespace
}  // namespace kg::chart
