#include "platform/window/message_loop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kg::platform::window {
namespace {

std::vector<std::string> g_ran;

void note_a(TimerId) { g_ran.push_back("a"); }
void note_b(TimerId id) {
    KillTimer(id);
    g_ran.push_back("b");
}
void one_shot(TimerId id) {
    KillTimer(id);
    g_ran.push_back("once");
    SetTimer(0, note_b);  // due at once: runs in the same run
}
void throws(TimerId id) {
    KillTimer(id);
    throw std::runtime_error("timer failure");
}

class MessageLoop : public ::testing::Test {
protected:
    void SetUp() override {
        set_message_clock(&clock);
        kill_thread_timers();
        g_ran.clear();
    }
    void TearDown() override {
        kill_thread_timers();
        set_message_clock(nullptr);
    }
    TestClock clock;
};

TEST_F(MessageLoop, TimersRunWhenDueInOrderAndRepeatUntilKilled) {
    const TimerId a = SetTimer(500, note_a);
    SetTimer(0, one_shot);
    EXPECT_EQ(run_due_timers(), 2);  // the one-shot, then the timer it set
    EXPECT_EQ(g_ran, (std::vector<std::string>{"once", "b"}));
    clock.advance_ms(499);
    EXPECT_EQ(run_due_timers(), 0);
    clock.advance_ms(1);
    EXPECT_EQ(run_due_timers(), 1);
    clock.advance_ms(2000);
    EXPECT_EQ(run_due_timers(), 1);  // a repeating timer runs once a run
    EXPECT_EQ(g_ran, (std::vector<std::string>{"once", "b", "a", "a"}));
    EXPECT_TRUE(KillTimer(a));
    EXPECT_FALSE(KillTimer(a));
    EXPECT_EQ(pending_timers(), 0u);
    EXPECT_FALSE(next_timer_due_ms().has_value());
}

TEST_F(MessageLoop, AFailingProcedureStaysInsideTheLoop) {
    SetTimer(0, throws);
    EXPECT_EQ(run_due_timers(), 1);
    EXPECT_EQ(pending_timers(), 0u);
}

TEST_F(MessageLoop, TimersBelongToTheirThread) {
    SetTimer(0, note_a);
    int other_ran = -1;
    std::thread([&] { other_ran = run_due_timers(); }).join();
    EXPECT_EQ(other_ran, 0);
    EXPECT_EQ(run_due_timers(), 1);
}

}  // namespace
}  // namespace kg::platform::window
