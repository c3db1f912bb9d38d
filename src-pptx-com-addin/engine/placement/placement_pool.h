// The engine's placement threads, kept for the life of the process.
//
// Starting a thread for each attempt and each run of neighbourhoods cost
// more than some of the work they did, so the placement hands its jobs to a
// few threads started once (at most kMaxPlacementThreads, each started the
// first time a job finds every thread busy) and waiting between jobs. A job
// group waits for its own jobs only; while it waits, the waiting thread takes
// its group's jobs no thread has started yet, so a group waiting on a pool
// thread, or a pool whose threads are all busy, never stalls.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace kg::chart {

class PlacementJobGroup {
public:
    PlacementJobGroup();
    ~PlacementJobGroup();  // waits for the group's jobs
    PlacementJobGroup(const PlacementJobGroup&) = delete;
    PlacementJobGroup& operator=(const PlacementJobGroup&) = delete;

    // Hands the job to the pool; false when the pool has no thread and none
    // can be started (the caller then runs the job itself). The job must not
    // let an exception out; one that does is dropped at the pool's edge.
    bool run(std::function<void()> job);
    // Returns once every job handed over has finished.
    void wait();

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace kg::chart
