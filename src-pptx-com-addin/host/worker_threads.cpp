#include "src-pptx-com-addin/host/worker_threads.h"

#include <condition_variable>
#include <iterator>
#include <list>
#include <mutex>
#include <thread>
#include <utility>

#include "src-pptx-com-addin/host/log.h"

namespace kg::addin {

namespace {

struct Worker {
    std::string name;
    std::thread thread;
    bool done = false;  // its body has returned; set by the worker, under the lock
};

struct Workers {
    std::mutex mutex;
    std::condition_variable ended;  // a worker set `done`
    std::list<Worker> list;         // stable: each worker holds its own entry
};

// Never destroyed: a worker left running past a bounded wait still reaches
// its entry, whenever it ends.
Workers& workers() {
    static Workers* const all = new Workers();
    return *all;
}

bool matches(const Worker& w, std::string_view prefix) { return std::string_view(w.name).starts_with(prefix); }

// Takes the ended workers of `prefix` out of the list; their threads are
// joined by the caller, outside the lock.
std::vector<std::thread> take_ended(Workers& all, std::string_view prefix) {
    std::vector<std::thread> ended;
    for (auto it = all.list.begin(); it != all.list.end();) {
        if (it->done && matches(*it, prefix)) {
            if (it->thread.joinable()) ended.push_back(std::move(it->thread));
            it = all.list.erase(it);
        } else {
            ++it;
        }
    }
    return ended;
}

void join_all(std::vector<std::thread>& threads) {
    for (std::thread& t : threads) t.join();
}

}  // namespace

void start_worker_thread(std::string name, std::function<void()> body) {
    Workers& all = workers();
    std::vector<std::thread> ended;
    {
        std::lock_guard lock(all.mutex);
        ended = take_ended(all, "");
        all.list.push_back(Worker{std::move(name), {}, false});
        const auto entry = std::prev(all.list.end());
        try {
            // The worker reaches its entry only under the lock, after the
            // thread handle is in it.
            entry->thread = std::thread([&all, entry, body = std::move(body)] {
                body();
                std::lock_guard done(all.mutex);
                entry->done = true;
                all.ended.notify_all();
            });
        } catch (...) {
            all.list.erase(entry);
            throw;
        }
    }
    join_all(ended);
}

std::size_t live_worker_threads_for_tests(std::string_view prefix) {
    Workers& all = workers();
    std::lock_guard lock(all.mutex);
    std::size_t live = 0;
    for (const Worker& w : all.list)
        if (!w.done && matches(w, prefix)) ++live;
    return live;
}

std::vector<std::string> end_worker_threads(std::string_view prefix, std::chrono::milliseconds bound) {
    Workers& all = workers();
    std::vector<std::thread> ended;
    std::vector<std::string> late;
    {
        std::unique_lock lock(all.mutex);
        // Workers started while this waits (by a worker being waited for)
        // are waited for too; one left running by an earlier wait is not.
        all.ended.wait_for(lock, bound, [&] {
            for (const Worker& w : all.list)
                if (!w.done && w.thread.joinable() && matches(w, prefix)) return false;
            return true;
        });
        ended = take_ended(all, prefix);
        for (Worker& w : all.list) {
            if (w.done || !w.thread.joinable() || !matches(w, prefix)) continue;
            late.push_back(w.name);
            w.thread.detach();
        }
    }
    join_all(ended);
    for (const std::string& name : late)
        write_log("WARN", "worker thread " + name + " did not end within " + std::to_string(bound.count()) +
                              " ms of the stop; left running");
    return late;
}

}  // namespace kg::addin
