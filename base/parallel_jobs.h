// Independent jobs 0..count-1 shared out over a few threads: the calling
// thread works too, and takes every job itself when no thread can be
// started. A job that throws counts as failed (its index is listed); the
// others still run. For work that splits into pieces of similar size
// (deflating the pages of a file, the pieces of a large zip entry).
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace kg {

// Runs job(i) for every i in [0, count) on at most max_threads threads (the
// processors the process may use bound it too: usable_cores) and returns the indexes of the jobs that
// threw, in increasing order.
std::vector<std::size_t> run_parallel_jobs(std::size_t count, std::size_t max_threads,
                                           const std::function<void(std::size_t)>& job);

}  // namespace kg
