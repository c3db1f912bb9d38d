/*
 * Starts real child processes and checks them from start to termination, along with the errors for
 * programs that cannot be started.
 */
#include <gtest/gtest.h>

#include "platform/process/child_process.h"

namespace kg::platform {
namespace {

TEST(ChildProcess, StartsRunsAndEnds) {
    // Thirty seconds outlasts the checks below, so it is terminate() that ends the child, not its
    // own finish.
    auto child = start_child_process(LaunchRequest{"/bin/sleep", {"30"}, "", 0});
    ASSERT_TRUE(child) << child.error().message;
    EXPECT_GT((*child)->pid(), 0u);
    EXPECT_TRUE((*child)->running());
    EXPECT_TRUE(tie_child_to_this_process(**child));
    (*child)->terminate();
    EXPECT_FALSE((*child)->running());
    (*child)->terminate();  // ending an ended program is no error
}

TEST(ChildProcess, AProgramThatCannotStartIsAnError) {
    auto missing = start_child_process(LaunchRequest{"/nonexistent/korvagraph-data", {}, "", 0});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, "launch_failed");
    EXPECT_NE(missing.error().message.find("/nonexistent/korvagraph-data: "), std::string::npos);
    // A relative path fails to start too.
    EXPECT_FALSE(start_child_process(LaunchRequest{"relative/path", {}, "", 0}));
}

}  // namespace
}  // namespace kg::platform
