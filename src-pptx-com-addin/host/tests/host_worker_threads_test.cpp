// The add-in's workers: ending them waits for those told to stop and joins
// them; one that does not stop in time is named in the log, left running
// and collected once it ends.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "base/test_waits.h"
#include "src-pptx-com-addin/host/tests/log_fixture.h"
#include "src-pptx-com-addin/host/worker_threads.h"

namespace kg::addin {
namespace {

// A flag one side raises and the other waits for.
class StopGate {
public:
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

using WorkerThreads = testing::LogHome;

TEST_F(WorkerThreads, EndingWaitsForTheStoppedWorkersOfItsPrefixOnly) {
    StopGate stop_a, stop_b;
    bool a_finished = false;  // written by the worker, read after it was joined
    start_worker_thread("kg-test-a", [&] {
        stop_a.wait();
        a_finished = true;
    });
    start_worker_thread("kg-other-b", [&] { stop_b.wait(); });
    EXPECT_EQ(live_worker_threads_for_tests("kg-test-"), 1u);
    EXPECT_EQ(live_worker_threads_for_tests(), 2u);
    stop_a.open();
    EXPECT_TRUE(end_worker_threads("kg-test-", std::chrono::minutes(10)).empty());
    EXPECT_TRUE(a_finished);
    EXPECT_EQ(live_worker_threads_for_tests("kg-test-"), 0u);
    EXPECT_EQ(live_worker_threads_for_tests(), 1u);  // another prefix is not waited for
    stop_b.open();
    EXPECT_TRUE(end_worker_threads("", std::chrono::minutes(10)).empty());
    EXPECT_EQ(live_worker_threads_for_tests(), 0u);
    EXPECT_TRUE(log_lines().empty());
}

TEST_F(WorkerThreads, AWorkerThatDoesNotStopInTimeIsLoggedAndLeftRunning) {
    StopGate stop, ended;
    start_worker_thread("kg-test-stuck", [&] {
        stop.wait();
        ended.open();
    });
    EXPECT_EQ(end_worker_threads("kg-test-", std::chrono::milliseconds(0)), std::vector<std::string>{"kg-test-stuck"});
    EXPECT_EQ(log_lines(), std::vector<std::string>{
                               "WARN worker thread kg-test-stuck did not end within 0 ms of the stop; left running"});
    // Left running, it is not waited for again; it ends when it can.
    EXPECT_TRUE(end_worker_threads("kg-test-", std::chrono::milliseconds(0)).empty());
    stop.open();
    ended.wait();
    EXPECT_TRUE(test_waits::eventually([] { return live_worker_threads_for_tests() == 0; }));
}

}  // namespace
}  // namespace kg::addin
