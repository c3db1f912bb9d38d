/*
 * Each test body runs on a thread of its own, so the per-thread records start fresh and no test
 * sees another's. Tests that need a measurer first replace the process-wide factory, then let the
 * warm-up or thread_measurer call it, and compare the collected log lines with the expected ones.
 * The fixtures restore the default factory afterwards.
 */
#include <gtest/gtest.h>

#include <thread>

#include "src-pptx-com-addin/host/tests/log_fixture.h"
#include "src-pptx-com-addin/text/tests/fixture_fonts.h"
#include "src-pptx-com-addin/text/thread_text_state.h"

namespace kg::addin::text {
namespace {

using Lines = std::vector<std::string>;

// Runs `body` on a new thread, so that it meets fresh per-thread records.
template <class F>
void on_new_thread(F body) {
    // Joining before returning keeps the caller's locals alive for as long as the body may use
    // them, and the thread's records are released by then.
    std::thread t(body);
    t.join();
}

// The sink holds a reference to `lines`, so the vector must outlive every copy of the sink.
LogSink collect(Lines& lines) {
    return [&lines](std::string_view level, std::string_view message) {
        lines.push_back(std::string(level) + " " + std::string(message));
    };
}

// A clock whose every reading moves on by a fixed step.
class SteppingClock final : public platform::Clock {
public:
    explicit SteppingClock(double step) : step_(step) {}
    // The first reading is 0 and each later one adds a step. The warm-up reads the clock twice, so
    // it sees exactly one step as the elapsed time.
    double now_ms() const override { return (reads_++) * step_; }
    std::chrono::system_clock::time_point wall_now() const override { return {}; }

private:
    double step_;
    mutable int reads_ = 0;
};

TEST(ThreadState, DeclinedWorkbooksAndRecordedMeasurementsPerThread) {
    on_new_thread([] {
        EXPECT_TRUE(note_declined_workbook("C:\\book.xlsx"));
        EXPECT_FALSE(note_declined_workbook("C:\\book.xlsx"));
        // Keys are compared byte for byte: another letter case is another key.
        EXPECT_TRUE(note_declined_workbook("C:\\Book.xlsx"));
        const auto* recorded = thread_text_measurements();
        ASSERT_NE(recorded, nullptr);
        EXPECT_EQ(recorded, thread_text_measurements());
    });
    // The same key is new again here, because this thread begins with an empty set.
    on_new_thread([] { EXPECT_TRUE(note_declined_workbook("C:\\book.xlsx")); });
}

class WarmUp : public ::testing::Test {
protected:
    // The factory outlives the test, and one of them captures a local by reference, so it must not
    // stay installed.
    void TearDown() override { set_measurer_factory(nullptr); }
};

TEST_F(WarmUp, ArialMissingStillReadyWithThePairWaiting) {
    set_measurer_factory([] {
        // The environment takes only a pointer to the clock, and the measurer lives on after this
        // lambda returns; hence the static.
        static platform::TestClock clock;
        MeasurerEnvironment env;  // KgTest Sans and Calibri, no Arial, no registry
        env.system_fonts = [] { return testing::fixture_faces(testing::kAllFixtureFonts); };
        env.clock = &clock;
        return DirectWriteMeasurer::create(std::move(env));
    });
    on_new_thread([] {
        Lines log;
        platform::TestClock clock;
        measurer_warm_up(clock, collect(log));
        EXPECT_EQ(log, (Lines{"INFO text measurer ready in 0 ms"}));
        DirectWriteMeasurer* m = thread_measurer(collect(log));
        ASSERT_NE(m, nullptr);
        // The pair was noted while the warm-up measured in Arial, and it stays until somebody
        // takes it.
        EXPECT_EQ(m->take_font_substitutions(), (std::vector<std::pair<std::string, std::string>>{{"Arial", "Calibri"}}));
    });
}

TEST_F(WarmUp, FailedCreationWarnsOnceAndIsNeverRetried) {
    int attempts = 0;
    set_measurer_factory([&attempts]() -> Result<std::unique_ptr<DirectWriteMeasurer>> {
        ++attempts;
        return Error{"font_error", "FreeType cannot start"};
    });
    on_new_thread([] {
        Lines log;
        SteppingClock clock(0.4);
        measurer_warm_up(clock, collect(log));
        // The failed slot already exists, so this access gives null without running the factory or
        // logging a second WARN.
        EXPECT_EQ(thread_measurer(collect(log)), nullptr);
        SteppingClock slow(12.5);
        measurer_warm_up(slow, collect(log));
        // One step is the whole duration: 0.4 rounds to 0 and 12.5 to 13.
        EXPECT_EQ(log, (Lines{"WARN text measurer unavailable, text boxes keep the engine's sizes: FreeType cannot start",
                              "INFO text measurer unavailable in 0 ms", "INFO text measurer unavailable in 13 ms"}));
    });
    EXPECT_EQ(attempts, 1);
}

class WarmUpInTheAddinLog : public addin::testing::LogHome {
protected:
    void TearDown() override {
        set_measurer_factory(nullptr);
        LogHome::TearDown();
    }
};

TEST_F(WarmUpInTheAddinLog, TimerBodyWritesToTheLogWithTheHostClock) {
    set_measurer_factory([]() -> Result<std::unique_ptr<DirectWriteMeasurer>> {
        return Error{"font_error", "no fonts"};
    });
    on_new_thread([] { measurer_warm_up(); });
    EXPECT_EQ(log_lines(), (Lines{"WARN text measurer unavailable, text boxes keep the engine's sizes: no fonts",
                                  "INFO text measurer unavailable in 0 ms"}));
}

}  // namespace
}  // namespace kg::addin::text
