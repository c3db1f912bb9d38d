// The entry operations of free-label placement.
//
// `place_free_label_set` indexes the labels and obstacles, works out each
// label's neighbourhood once, runs the profile's placement attempts and
// keeps the one with the lowest score. With 48 labels or more and at least
// two attempts the attempts run on the engine's placement threads (at most
// four, started once and kept: placement_pool.h), all finished before the
// choice, so the result never depends on their timing: threaded and
// sequential runs give the same candidates. An attempt no thread can take
// runs on the calling thread instead.
//
// `run_free_label_layout` keeps labels with a stored offset where the user
// put them (inside the canvas) and places the others around them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/result.h"
#include "src-pptx-com-addin/engine/placement/placement_attempt.h"
#include "src-pptx-com-addin/engine/placement/placement_records.h"

namespace kg::chart {

inline constexpr std::size_t kThreadedPlacementMinLabels = 48;
inline constexpr std::size_t kMaxPlacementThreads = 4;

// How a run may use threads, and what it did (for tests and benchmarks).
struct PlacementThreading {
    bool allow_threads = true;
    // Asked before each thread is started; true makes the start fail as if
    // the system had no thread left (a test seam).
    std::function<bool(std::uint64_t attempt)> refuse_thread;
};

struct PlacementRunReport {
    std::uint64_t attempts = 0;
    std::uint64_t threads_started = 0;  // attempts handed to the placement threads
    std::uint64_t attempts_on_caller = 0;
    std::optional<std::uint64_t> winner;  // none: every label at its home
};

// The shared context of a run: neighbourhoods with their crowding, direction
// angles and nearby obstacles (from 48 labels worked out on up to four
// threads when `threading` allows them; the same context either way).
PlacementContext build_placement_context(std::span<const FreeLabelState> states,
                                         std::span<const LabelObstacle> obstacles, const LabelBox& bounds,
                                         const PlacementProfile& profile, const PlacementThreading& threading = {});

// The label's neighbourhood with every nearby obstacle listed, as it is
// when the obstacles stand in no order (an indexed neighbourhood lists only
// series-line pieces). Walks the label's whole search window: for the rare
// measures the index cannot answer.
LabelNeighbourhood listed_label_neighbourhood(const PlacementContext& context, std::size_t label);

// The number of attempts the labels' stages ask for (at least 1).
std::uint64_t placement_attempt_count(const PlacementContext& context);

// Attempts 0 to count-1, in attempt order.
Result<std::vector<AttemptResult>> run_placement_attempts(const PlacementContext& context, std::uint64_t count,
                                                          const PlacementThreading& threading,
                                                          PlacementRunReport* report = nullptr);

// The first attempt whose score is strictly lower than every earlier one;
// a NaN or infinite score never wins.
std::optional<std::size_t> best_attempt(std::span<const AttemptResult> results);

// One candidate per state, in state order.
Result<std::vector<LabelCandidate>> place_free_label_set(std::span<const FreeLabelState> states,
                                                         std::span<const LabelObstacle> obstacles,
                                                         const LabelBox& bounds, const PlacementProfile& profile,
                                                         const PlacementThreading& threading = {},
                                                         PlacementRunReport* report = nullptr);

using StoredLabelOffset = std::optional<std::pair<double, double>>;

// Per label, where its stored offset fixes it: anchor + offset, each
// coordinate raised to at least half the label's size and then lowered to
// at most the canvas size less that (so a label larger than the canvas ends
// at canvas - half size), slot Free; an Empty candidate for a label without
// one.
std::vector<LabelCandidate> fixed_label_positions(std::span<const FreeLabelState> states,
                                                  std::span<const StoredLabelOffset> stored_offsets,
                                                  Size canvas_size);

// Copies of the states whose label is not fixed, in order.
std::vector<FreeLabelState> unfixed_label_states(std::span<const FreeLabelState> states,
                                                 std::span<const LabelCandidate> fixed);

// Labels with a stored offset stay (clamped to half their size inside the
// canvas) and become obstacles of their own kind; the others are placed.
Result<std::vector<LabelCandidate>> run_free_label_layout(std::span<const FreeLabelState> states,
                                                          std::span<const StoredLabelOffset> stored_offsets,
                                                          std::span<const LabelObstacle> obstacles,
                                                          const LabelBox& bounds, const PlacementProfile& profile,
                                                          Size canvas_size, const PlacementThreading& threading = {});

}  // namespace kg::chart
