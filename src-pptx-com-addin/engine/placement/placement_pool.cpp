#include "src-pptx-com-addin/engine/placement/placement_pool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "src-pptx-com-addin/engine/placement/placement_driver.h"

namespace kg::chart {

struct PlacementJobGroup::State {
    std::size_t unfinished = 0;  // handed over and not finished, under the pool's lock
    std::condition_variable done;
};

namespace {

struct PlacementPoolJob {
    std::function<void()> fn;
    std::shared_ptr<PlacementJobGroup::State> group;
};

class PlacementPool {
public:
    // Never destroyed: its threads wait on it until the process ends.
    static PlacementPool& shared() {
        static PlacementPool* const pool = new PlacementPool();
        return *pool;
    }

    bool submit(std::function<void()> fn, const std::shared_ptr<PlacementJobGroup::State>& group) {
        std::unique_lock lock(mutex_);
        // A thread more while the waiting jobs would find none free.
        if (queue_.size() >= idle_ && threads_ < kMaxPlacementThreads) {
            try {
                std::thread([this] { work(); }).detach();
                ++threads_;
                ++idle_;  // counted idle until it takes a job
            } catch (...) {
                // No thread to be had: the threads there are take the job.
            }
        }
        if (threads_ == 0) return false;
        queue_.push_back(PlacementPoolJob{std::move(fn), group});
        ++group->unfinished;
        lock.unlock();
        wake_.notify_one();
        return true;
    }

    void wait(const std::shared_ptr<PlacementJobGroup::State>& group) {
        std::unique_lock lock(mutex_);
        while (group->unfinished > 0) {
            // The group's jobs no thread has taken yet run here.
            auto it = queue_.begin();
            while (it != queue_.end() && it->group != group) ++it;
            if (it == queue_.end()) {
                group->done.wait(lock);
                continue;
            }
            PlacementPoolJob job = std::move(*it);
            queue_.erase(it);
            lock.unlock();
            run_guarded(job.fn);
            lock.lock();
            finish(*job.group);
        }
    }

private:
    static void run_guarded(const std::function<void()>& fn) noexcept {
        try {
            fn();
        } catch (...) {
            // The placement's jobs catch their own failures; nothing more to do here.
        }
    }

    void finish(PlacementJobGroup::State& group) {
        if (--group.unfinished == 0) group.done.notify_all();
    }

    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !queue_.empty(); });
            PlacementPoolJob job = std::move(queue_.front());
            queue_.pop_front();
            --idle_;
            lock.unlock();
            run_guarded(job.fn);
            job.fn = nullptr;  // what the job holds goes before the group hears it finished
            lock.lock();
            ++idle_;
            finish(*job.group);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<PlacementPoolJob> queue_;
    std::size_t threads_ = 0;
    std::size_t idle_ = 0;
};

}  // namespace

PlacementJobGroup::PlacementJobGroup() : state_(std::make_shared<State>()) {}

PlacementJobGroup::~PlacementJobGroup() { wait(); }

bool PlacementJobGroup::run(std::function<void()> job) { return PlacementPool::shared().submit(std::move(job), state_); }

void PlacementJobGroup::wait() { PlacementPool::shared().wait(state_); }

}  // namespace kg::chart
