#include <gtest/gtest.h>

#include <thread>
#include <utility>

#include "src-pptx-com-addin/host/thread_session.h"
#include "src-pptx-com-addin/host/tests/session_fixture.h"

namespace kg::addin {
namespace {

struct Tracked {
    bool* released = nullptr;
    int value = 0;
    Tracked() = default;
    explicit Tracked(bool* r) : released(r) {}
    Tracked(Tracked&& o) noexcept : released(std::exchange(o.released, nullptr)), value(o.value) {}
    ~Tracked() {
        if (released) *released = true;
    }
};
struct OtherPart {
    int value = 0;
};

TEST(ThreadSession, OnePartPerTypeAndThreadReleasedAtThreadEnd) {
    bool released = false;
    bool refused_after_end = false;
    int makes = 0;
    std::thread t([&] {
        // Made before the session, so destroyed after it when the thread ends.
        struct Probe {
            bool* refused;
            ~Probe() { *refused = ThreadSession::current() == nullptr; }
        };
        static thread_local Probe probe{&refused_after_end};
        (void)probe;
        ThreadSession& session = *ThreadSession::current();
        Tracked& a = session.part<Tracked>([&] { ++makes; return Tracked(&released); });
        Tracked& b = session.part<Tracked>([&] { ++makes; return Tracked(&released); });
        EXPECT_EQ(&a, &b);
        a.value = 3;
        EXPECT_EQ(this_thread_part<OtherPart>().value, 0);  // a type of its own, a part of its own
        EXPECT_FALSE(released);
    });
    t.join();
    EXPECT_EQ(makes, 1);
    EXPECT_TRUE(released);
    EXPECT_TRUE(refused_after_end);
    // This thread's session is its own: the other thread's part is not here.
    EXPECT_EQ(this_thread_part<Tracked>().value, 0);
}

TEST(ThreadSession, ResetReleasesEveryPartAndTheNextUseMakesItAnew) {
    testing::reset_thread_session();  // a part left by an earlier test in this process would be taken over
    bool released = false;
    ThreadSession& session = *ThreadSession::current();
    session.part<Tracked>([&] { return Tracked(&released); }).value = 5;
    this_thread_part<OtherPart>().value = 7;
    testing::reset_thread_session();
    EXPECT_TRUE(released);
    EXPECT_FALSE(session.has<Tracked>());
    EXPECT_EQ(this_thread_part<Tracked>().value, 0);
    EXPECT_EQ(this_thread_part<OtherPart>().value, 0);
}

}  // namespace
}  // namespace kg::addin
