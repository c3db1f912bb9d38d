#include <gtest/gtest.h>

#include <future>

#include "platform/thread/thread.h"

namespace kg::platform {

TEST(NamedThread, TheNameItStartedWithIsItsOwnAndTheMainThreadIsKnown) {
    EXPECT_TRUE(is_main_thread());
    EXPECT_EQ(current_thread_name(), "");
    std::promise<std::pair<std::string, bool>> seen;
    auto thread = start_named_thread("cellforge-desktop-theme", [&] { seen.set_value({current_thread_name(), is_main_thread()}); });
    ASSERT_TRUE(thread.ok());
    thread->join();
    const auto [name, main] = seen.get_future().get();
    EXPECT_EQ(name, "cellforge-desktop-theme");  // longer than the system's 15 bytes, kept whole
    EXPECT_FALSE(main);
}

}  // namespace kg::platform
