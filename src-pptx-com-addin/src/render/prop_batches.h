// Batched property writes: the writes of many shapes grouped by identical
// value, each group written once on a shape range where the host accepts
// it; and the render report of a draw or an update.
#pragma once

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "src-pptx-com-addin/src/render/shape_plan.h"

namespace kg::addin {

struct RenderReport {
    ComPtr<IDispatch> group;
    std::uint64_t writes = 0, created = 0, deleted = 0;
    double write_ms = 0, regroup_ms = 0, add_ms = 0;
    std::uint64_t copied = 0;
    double ungroup_ms = 0, first_shape_ms = 0, group_ms = 0, add_call_ms = 0;
    std::uint64_t read_back = 0, rewritten = 0;
    double check_ms = 0;
    std::uint64_t zorder_moves = 0;
    bool regrouped = false;
};

// A shape of the range source with its position (slide index or place in
// the group).
struct PlacedElement {
    std::string id;
    IDispatch* shape = nullptr;
    std::int32_t position = 0;
};

struct PropEdit {
    std::string id;
    std::vector<ShapeProp> props;
    friend bool operator==(const PropEdit&, const PropEdit&) = default;
};

// Per thread: the write phases a shape range refused; written per shape
// from then on.
std::set<int>& refused_range_phases();

ComResult<std::uint64_t> write_prop_batches(IDispatch* range_source, const std::vector<PlacedElement>& placed,
                                            const std::vector<PropEdit>& edits);

// Milliseconds of a monotonic clock since `start`.
using RenderClock = std::chrono::steady_clock;
double ms_since(RenderClock::time_point start);

}  // namespace kg::addin
