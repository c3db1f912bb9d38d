// Timed steps: a step on the UI thread that runs through run_timed_step is
// measured on the host clock, logged at INFO as "perf: <step> took <n> ms"
// when it took more than 50 ms, and added to this thread's timing table,
// which the automation object reports. A body that throws passes through
// and is neither logged nor recorded.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "src-pptx-com-addin/host/host_clock.h"

namespace kg::addin {

inline constexpr double kSlowStepMs = 50.0;

struct StepTiming {
    std::uint64_t runs = 0;
    double total_ms = 0.0;
    double max_ms = 0.0;
};

// Per thread: all samples, and per step name (ordered by name) its runs,
// total and largest time.
struct PerfTable {
    std::uint64_t samples = 0;
    std::map<std::string, StepTiming, std::less<>> steps;
};

PerfTable& perf_table();

// Counts one sample; logs it first when it is slow.
void record_perf_sample(std::string_view step, double elapsed_ms);

template <class Body, class... Args>
decltype(auto) run_timed_step(std::string_view step, Body&& body, Args&&... args) {
    const double start = host_clock().now_ms();
    if constexpr (std::is_void_v<std::invoke_result_t<Body, Args...>>) {
        std::forward<Body>(body)(std::forward<Args>(args)...);
        record_perf_sample(step, host_clock().now_ms() - start);
    } else {
        auto result = std::forward<Body>(body)(std::forward<Args>(args)...);
        record_perf_sample(step, host_clock().now_ms() - start);
        return result;
    }
}

}  // namespace kg::addin
