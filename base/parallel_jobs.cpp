/*
 * Threads claim job indexes from one shared atomic counter, so a thread that finishes early takes
 * the next index instead of idling.
 */
#include "base/parallel_jobs.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "base/usable_cores.h"

namespace kg {

std::vector<std::size_t> run_parallel_jobs(std::size_t count, std::size_t max_threads,
                                           const std::function<void(std::size_t)>& job) {
    // One char per job, not packed bits, since threads may write neighbouring flags at the same
    // time.
    std::vector<char> failed(count, 0);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                job(i);
            } catch (...) {  // the edge of a thread: the caller sees the index
                failed[i] = 1;
            }
        }
    };
    const std::size_t cores = usable_cores();
    const std::size_t threads = std::min({cores, std::max<std::size_t>(max_threads, 1), std::max<std::size_t>(count, 1)});
    std::vector<std::thread> helpers;
    try {
        for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    } catch (...) {  // no thread to be had: this one does the rest
    }
    work();
    // The helpers use this function's locals by reference, so they must end before the flags are
    // read and before it returns.
    for (std::thread& helper : helpers) helper.join();
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < count; ++i) {
        if (failed[i]) out.push_back(i);
    }
    return out;
}

}  // namespace kg
