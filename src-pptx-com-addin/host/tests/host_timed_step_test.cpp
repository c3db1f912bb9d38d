/*
 * Checks which steps are logged and what the thread's timing table keeps. Bodies advance the
 * fixture's test clock instead of sleeping, so the measured times do not depend on the machine.
 * The fixture also resets the thread session, so each test starts with an empty table.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "src-pptx-com-addin/host/tests/log_fixture.h"
#include "src-pptx-com-addin/host/timed_step.h"

namespace kg::addin {
namespace {

class TimedStep : public testing::LogHome {
protected:
    int run(std::string_view step, double ms) {
        // The 41 handed through to the body comes back as 42, which shows that arguments and
        // result both pass.
        return run_timed_step(step, [&](int x) { clock_.advance_ms(ms); return x + 1; }, 41);
    }
};

TEST_F(TimedStep, LogsOnlyStepsAboveFiftyMilliseconds) {
    EXPECT_EQ(run("sync.follow", 50.0), 42);
    EXPECT_EQ(run("sync.read_view", 50.4), 42);
    EXPECT_EQ(run("sync.ribbon", 50.6), 42);
    EXPECT_EQ(log_lines(), (std::vector<std::string>{"INFO perf: sync.read_view took 50 ms",
                                                     "INFO perf: sync.ribbon took 51 ms"}));
    // The 50.0 ms step is not above the limit and stays out of the log, but still counts as a
    // sample.
    EXPECT_EQ(perf_table().samples, 3u);
}

TEST_F(TimedStep, KeepsRunsTotalAndLargestPerStep) {
    run("event.follow", 10);
    run("event.follow", 70);
    const StepTiming& s = perf_table().steps.at("event.follow");
    EXPECT_EQ(s.runs, 2u);
    EXPECT_DOUBLE_EQ(s.total_ms, 80);
    EXPECT_DOUBLE_EQ(s.max_ms, 70);
    EXPECT_EQ(log_lines(), std::vector<std::string>{"INFO perf: event.follow took 70 ms"});
}

TEST_F(TimedStep, AFailingBodyIsNeitherLoggedNorRecorded) {
    EXPECT_THROW(run_timed_step("ribbon.tc", [&] { clock_.advance_ms(90); throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(perf_table().samples, 0u);
    EXPECT_TRUE(log_lines().empty());
}

}  // namespace
}  // namespace kg::addin
