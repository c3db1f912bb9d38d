// Feature switches: value rules, read-once caching and per-thread overrides.
// Each test runs in its own process, so the process-wide cells start unread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "engine/util/feature_switches.h"

namespace kg::engine {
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

TEST(UtilFeatureSwitches, ReadOncePerProcessAndIndependently) {
    unsetenv(kArrowLanesVariable);
    setenv(kArrowGeometryVariable, "0", 1);
    EXPECT_FALSE(arrow_lanes_enabled());
    // Set after the first use: stays off for the life of the process.
    setenv(kArrowLanesVariable, "1", 1);
    EXPECT_FALSE(arrow_lanes_enabled());
    EXPECT_TRUE(read_feature_switch(kArrowLanesVariable));
    // The other switch is filled at its own first use.
    setenv(kArrowGeometryVariable, "True", 1);
    EXPECT_TRUE(arrow_geometry_enabled());
    unsetenv(kArrowGeometryVariable);
    EXPECT_TRUE(arrow_geometry_enabled());
    unsetenv(kArrowLanesVariable);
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
}  // namespace kg::engine
