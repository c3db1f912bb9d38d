/*
 * Tests the guards by running small lambdas through them and comparing the exact log lines and the
 * number of bodies that ran. The switches under test are process-wide, so the fixture resets them
 * on both sides of each test. The `runs` counter is the proof that a switched-off guard skips its
 * body, since an empty answer alone could also mean a failure.
 */
#include <gtest/gtest.h>

#include "base/json.h"
#include "src-pptx-com-addin/host/tests/log_fixture.h"
#include "src-pptx-com-addin/host/guard.h"

namespace kg::addin {
namespace {

class Guard : public testing::LogHome {
protected:
    void SetUp() override {
        LogHome::SetUp();
        reset_guard_areas_for_tests();
        uninstall_panic_hook_for_tests();
    }
    // The switches and the hook outlive a test, so they are cleared here as well, for tests that
    // don't use this fixture.
    void TearDown() override {
        reset_guard_areas_for_tests();
        uninstall_panic_hook_for_tests();
        LogHome::TearDown();
    }
};

TEST_F(Guard, AFailureSwitchesItsWholeAreaOffAndLogsOnce) {
    int runs = 0;
    auto ok = [&] { return ++runs; };
    EXPECT_EQ(run_guarded(GuardArea::ribbon, "OnInsertChart", ok), std::optional<int>(1));
    // The explicit int return type is needed: a lambda that only throws would return void, and the
    // guard would then answer a bool instead of an optional.
    EXPECT_FALSE(run_guarded(GuardArea::ribbon, "OnInsertChart", [&]() -> int { throw std::runtime_error("bad index"); }));
    EXPECT_TRUE(guard_area_off(GuardArea::ribbon));
    // Every entry of the area now answers its fallback without running.
    EXPECT_FALSE(run_guarded(GuardArea::ribbon, "GetCustomUI", ok));
    EXPECT_FALSE(run_guarded(GuardArea::ribbon, "OnSettings", [&] { ++runs; }));
    // Only the first call counted: the second threw, and the two after it were skipped.
    EXPECT_EQ(runs, 1);
    // Other areas and value guards go on.
    EXPECT_TRUE(run_guarded(GuardArea::overlay, "overlay mouse hook", [&] { ++runs; }));
    EXPECT_EQ(run_guarded_or("GetSignedIn", false, [] { return true; }), true);
    EXPECT_EQ(log_lines(), std::vector<std::string>{
                               "ERROR OnInsertChart: caught a panic (bad index); ribbon is off for this session"});
}

TEST_F(Guard, AnEntryGuardSwitchesOnlyItsOwnEntryOff) {
    int runs = 0;
    EXPECT_TRUE(run_entry_guarded(GuardArea::ribbon, "original chart look", [&] { ++runs; }));
    EXPECT_FALSE(run_entry_guarded(GuardArea::ribbon, "original chart look", [] { throw std::runtime_error("no slide"); }));
    EXPECT_TRUE(guard_entry_off("original chart look"));
    EXPECT_FALSE(run_entry_guarded(GuardArea::ribbon, "original chart look", [&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    // The area, its switching entries and the other entry guards go on.
    EXPECT_FALSE(guard_area_off(GuardArea::ribbon));
    // The count goes on from 1, so the answers 2 and 3 show that both bodies really ran.
    EXPECT_EQ(run_guarded(GuardArea::ribbon, "OnConvertTc", [&] { return ++runs; }), std::optional<int>(2));
    EXPECT_EQ(run_entry_guarded(GuardArea::overlay, "convert button", [&] { return ++runs; }), std::optional<int>(3));
    EXPECT_EQ(log_lines(),
              std::vector<std::string>{
                  "ERROR original chart look: caught a panic (no slide); original chart look is off for this session"});
    // An area switched off silences its entry guards too, without a line.
    run_guarded(GuardArea::overlay, "overlay mouse hook", [] { throw std::runtime_error("gone"); });
    EXPECT_FALSE(run_entry_guarded(GuardArea::overlay, "convert button", [&] { ++runs; }));
    // The entry was skipped because of its area and never failed itself, so it isn't recorded as
    // off. That leaves two log lines, one for each real failure.
    EXPECT_FALSE(guard_entry_off("convert button"));
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(log_lines().size(), 2u);
}

// Throwing an int reaches the catch-all branch, which has no text to show. Both calls log, because
// a value guard keeps running its body after a failure.
TEST_F(Guard, ValueGuardsAnswerTheirDefaultAndSwitchNothingOff) {
    auto signed_in = [] () -> bool { throw 42; };
    EXPECT_EQ(run_guarded_or("GetSignedIn", false, signed_in), false);
    // GetSignedOut is the negation of the same guarded check.
    EXPECT_EQ(!run_guarded_or("GetSignedIn", false, signed_in), true);
    EXPECT_FALSE(guard_area_off(GuardArea::ribbon));
    EXPECT_EQ(log_lines(), (std::vector<std::string>{"ERROR GetSignedIn: caught a panic (non-string panic)",
                                                     "ERROR GetSignedIn: caught a panic (non-string panic)"}));
}

TEST_F(Guard, PayloadTexts) {
    // Catches inside the helper because panic_payload_text needs a live exception_ptr. "none"
    // would mean that the thrower didn't throw.
    auto text = [](auto thrower) {
        try {
            thrower();
        } catch (...) {
            return panic_payload_text(std::current_exception());
        }
        return std::string("none");
    };
    EXPECT_EQ(text([] { throw std::string("owned"); }), "owned");
    EXPECT_EQ(text([] { throw "borrowed"; }), "borrowed");
    EXPECT_EQ(text([] { throw std::logic_error("std"); }), "std");
    EXPECT_EQ(text([] { throw 1.5; }), "non-string panic");
}

TEST_F(Guard, TheHookAddsItsLineBeforeTheGuards) {
    install_panic_hook();
    set_thread_name("");
    // The expected line is counted from here, so the panic call must stay on the very next line.
    const unsigned panic_line = __LINE__ + 1;
    run_guarded(GuardArea::automation, "Ping", [] { panic("broken rule"); });
    auto lines = log_lines();
    // Two records make three lines, because the hook's description breaks after the file and line.
    ASSERT_EQ(lines.size(), 3u);
    // The place is the caller's, not the guard's.
    EXPECT_EQ(lines[0], "ERROR panic on thread unnamed: panicked at " + std::string(__FILE__) + ":" +
                            std::to_string(panic_line) + ":");
    EXPECT_EQ(lines[1], "broken rule");
    EXPECT_EQ(lines[2], "ERROR Ping: caught a panic (broken rule); automation is off for this session");
    // A worker thread's failure is logged by the hook alone and ends there.
    EXPECT_FALSE(run_thread_body("sign-in", [] { throw std::runtime_error("pipe closed"); }));
    // A runtime_error has no source place, so the heading ends at "panicked:" and the message
    // follows on its own line.
    EXPECT_EQ(log_lines().at(3), "ERROR panic on thread sign-in: panicked:");
    EXPECT_EQ(log_lines().at(4), "pipe closed");
    // Before the hook is installed the worker's failure is logged all the same.
    uninstall_panic_hook_for_tests();
    EXPECT_TRUE(run_thread_body("excel-watch", [] {}));
    EXPECT_FALSE(run_thread_body("excel-watch", [] { panic("round broke"); }));
    // Only the start is compared, since the rest holds the file and line of the panic call. Index
    // 5 also shows that the successful round before it logged nothing.
    EXPECT_EQ(log_lines().at(5).rfind("ERROR panic on thread excel-watch: panicked at ", 0), 0u);
    // run_thread_body left its name on the test's own thread, so it is cleared for later tests.
    set_thread_name("");
}

// Compares parsed values, not text, so spacing and key order in the reply don't matter.
TEST(AutomationDisabledReply, IsTheFixedJson) {
    auto reply = Json::parse(automation_disabled_reply("Ping"));
    EXPECT_EQ(reply, Json::parse(R"({"ok":false,"op":"Ping","error":{"code":"disabled",
        "message":"automation is off for this session after an internal error; see the add-in log"}})"));
}

}  // namespace
}  // namespace kg::addin
