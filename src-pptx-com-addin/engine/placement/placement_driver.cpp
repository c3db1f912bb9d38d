/*
 * Turns label states, obstacles and stored offsets into one final candidate per label. Labels with
 * a stored offset are pinned first and added to the obstacles; the rest go through several
 * independent attempts, on threads or on the caller, and the lowest finite score wins. Each
 * attempt writes to its own slot and the slots are read only once all are done, in attempt order.
 * Results are then merged back by position, so the order of the states has to be kept at every
 * step.
 */
#include "src-pptx-com-addin/engine/placement/placement_driver.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "src-pptx-com-addin/engine/placement/placement_pool.h"

namespace kg::chart {

namespace {

// An attempt never lets an exception out of its thread.
Result<AttemptResult> guarded_attempt(const PlacementContext& context, std::uint64_t attempt) noexcept {
    // Exceptions become an error value that sits in the attempt's slot like any other result, so
    // the caller can report it after all attempts have finished.
    try {
        return placement_attempt(context, attempt);
    } catch (const std::exception& e) {
        return Error{"internal_error", std::string("a placement attempt failed: ") + e.what()};
    } catch (...) {
        return Error{"internal_error", "a placement attempt failed"};
    }
}

using AttemptSlots = std::vector<std::optional<Result<AttemptResult>>>;

// One attempt per slot, in slot order, on the engine's placement threads;
// the caller runs an attempt no thread can take, and those no thread has
// started while it waits. Every slot is filled on return.
void spawn_placement_attempts(const PlacementContext& context, const PlacementThreading& threading,
                              AttemptSlots& slots, PlacementRunReport& report) {
    PlacementJobGroup jobs;
    for (std::uint64_t k = 0; k < slots.size(); ++k) {
        bool started = false;
        // The function may be empty, and calling an empty `std::function` throws, so it is tested
        // before it is asked.
        if (!threading.refuse_thread || !threading.refuse_thread(k)) {
            try {
                // `k` is captured by value because the loop goes on changing it. `slots` can be
                // shared without a lock: it is not resized while jobs run, and each job writes
                // only its own element.
                started = jobs.run([&context, &slots, k] { slots[k] = guarded_attempt(context, k); });
            } catch (...) {
                // No room for the job: the attempt runs here instead.
            }
        }
        // The flag stays false when the start was refused, when `run` declined the job and when it
        // threw, so all three end in the same fallback.
        if (started) {
            ++report.threads_started;
        } else {
            // This runs inside the loop, so later attempts are not handed out until it is
            // finished.
            slots[k] = guarded_attempt(context, k);
            ++report.attempts_on_caller;
        }
    }
    // The jobs refer to `slots` and `context`, so they must be finished before this returns and
    // the slots are read.
    jobs.wait();
}

}  // namespace

std::uint64_t placement_attempt_count(const PlacementContext& context) {
    std::uint64_t count = 0;
    for (std::size_t i = 0; i < context.states.size(); ++i) count = std::max(count, context.stage_of(i).attempts);
    // With no labels, or stages that ask for 0 attempts, one attempt still runs. Otherwise the
    // largest request holds: 3 and 5 give 5.
    return std::max<std::uint64_t>(count, 1);
}

Result<std::vector<AttemptResult>> run_placement_attempts(const PlacementContext& context, std::uint64_t count,
                                                          const PlacementThreading& threading,
                                                          PlacementRunReport* report) {
    // Slots start empty, which lets the check below tell an attempt that never reported from one
    // that failed.
    AttemptSlots slots(count);
    PlacementRunReport local;
    local.attempts = count;
    const bool threaded =
        threading.allow_threads && context.states.size() >= kThreadedPlacementMinLabels && count >= 2;
    if (!threaded) {
        for (std::uint64_t k = 0; k < count; ++k) slots[k] = guarded_attempt(context, k);
        local.attempts_on_caller = count;
    } else {
        spawn_placement_attempts(context, threading, slots, local);
    }
    // Filled in before the results are checked, so the caller gets the counts even when an attempt
    // failed. The winner is not known yet and is left unset.
    if (report) *report = local;

    std::vector<AttemptResult> results;
    results.reserve(count);
    for (std::optional<Result<AttemptResult>>& slot : slots) {
        KG_VERIFY(slot.has_value(), "a placement attempt left no result");
        // One failed attempt fails the whole run. Because slots are read in order, the error
        // returned is that of the lowest-numbered failure, not of the first to happen.
        if (!slot->ok()) return std::move(*slot).error();
        results.push_back(std::move(slot->value()));
    }
    return results;
}

std::optional<std::size_t> best_attempt(std::span<const AttemptResult> results) {
    std::optional<std::size_t> best;
    // Starting at infinity with a strict comparison shuts out NaN and infinite scores. For 7, 4,
    // 4, NaN the result is index 1: the second 4 is not lower, so ties go to the earlier attempt.
    double best_score = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < results.size(); ++k)
        if (best_score > results[k].score) {
            best = k;
            best_score = results[k].score;
        }
    return best;
}

Result<std::vector<LabelCandidate>> place_free_label_set(std::span<const FreeLabelState> states,
                                                         std::span<const LabelObstacle> obstacles,
                                                         const LabelBox& bounds, const PlacementProfile& profile,
                                                         const PlacementThreading& threading,
                                                         PlacementRunReport* report) {
    // Clears whatever an earlier run left, so the early returns below do not hand back old counts.
    if (report) *report = {};
    if (states.empty()) return std::vector<LabelCandidate>{};
    bool kinds[2] = {false, false};
    // Kind 1 uses the second stage and every other value the first. Only stages that some label
    // uses are checked, so bad limits in an unused stage do not stop the run.
    for (const FreeLabelState& s : states) kinds[s.kind == 1 ? 1 : 0] = true;
    for (int k = 0; k < 2; ++k) {
        if (!kinds[k]) continue;
        Result<void> usable = check_stage_limits(profile.stages[k]);
        if (!usable.ok()) return usable.error();
    }

    const PlacementContext context = build_placement_context(states, obstacles, bounds, profile, threading);
    Result<std::vector<AttemptResult>> results =
        run_placement_attempts(context, placement_attempt_count(context), threading, report);
    if (!results.ok()) return std::move(results).error();
    const std::optional<std::size_t> winner = best_attempt(*results);
    if (report) report->winner = winner;

    std::vector<LabelCandidate> out;
    out.reserve(states.size());
    for (std::size_t i = 0; i < states.size(); ++i) {
        const LabelCandidate* chosen = winner ? &(*results)[*winner].placement.candidates[i] : nullptr;
        // Home is used both when no attempt had a finite score and when the winning one left this
        // label without a candidate.
        out.push_back(chosen && chosen->slot != CandidateSlot::Empty ? *chosen : home_candidate(context, i));
    }
    return out;
}

std::vector<LabelCandidate> fixed_label_positions(std::span<const FreeLabelState> states,
                                                  std::span<const StoredLabelOffset> stored_offsets,
                                                  Size canvas_size) {
    std::vector<LabelCandidate> fixed(states.size());
    // Stops at the shorter list, so labels beyond the end of the offsets keep their Empty
    // candidate and count as not fixed.
    for (std::size_t i = 0; i < states.size() && i < stored_offsets.size(); ++i) {
        if (!stored_offsets[i]) continue;
        const FreeLabelState& s = states[i];
        const double hw = s.size.width / 2, hh = s.size.height / 2;
        // On a canvas 400 wide, a label 100 wide anchored at 380 with offset 30 asks for 410 and
        // ends at 400 - 50 = 350. A label 500 wide ends at 400 - 250 = 150.
        const LabelPoint c{clamp_into(s.anchor.x + stored_offsets[i]->first, hw, canvas_size.width - hw),
                           clamp_into(s.anchor.y + stored_offsets[i]->second, hh, canvas_size.height - hh)};
        // The clamp applies to the position before `box_offset` is added; the box is then built
        // around the shifted point. Slot Free is the mark by which the functions below recognise a
        // fixed label.
        fixed[i] = {c, box_around({c.x + s.box_offset.x, c.y + s.box_offset.y}, s.size), CandidateSlot::Free};
    }
    return fixed;
}

// A state past the end of `fixed` counts as not fixed. Keeping the input order is what lets the
// final merge match results to labels with a simple counter.
std::vector<FreeLabelState> unfixed_label_states(std::span<const FreeLabelState> states,
                                                 std::span<const LabelCandidate> fixed) {
    std::vector<FreeLabelState> out;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (i >= fixed.size() || fixed[i].slot != CandidateSlot::Free) out.push_back(states[i]);
    return out;
}

Result<std::vector<LabelCandidate>> run_free_label_layout(std::span<const FreeLabelState> states,
                                                          std::span<const StoredLabelOffset> stored_offsets,
                                                          std::span<const LabelObstacle> obstacles,
                                                          const LabelBox& bounds, const PlacementProfile& profile,
                                                          Size canvas_size, const PlacementThreading& threading) {
    const std::vector<LabelCandidate> stored = fixed_label_positions(states, stored_offsets, canvas_size);
    const bool any_stored = std::any_of(stored.begin(), stored.end(),
                                        [](const LabelCandidate& c) { return c.slot == CandidateSlot::Free; });
    if (!any_stored) return place_free_label_set(states, obstacles, bounds, profile, threading);

    // The fixed labels are obstacles of their own kind to the others.
    std::vector<LabelObstacle> all_obstacles(obstacles.begin(), obstacles.end());
    // Each pinned label keeps its group and kind as an obstacle, so the other labels are placed
    // with its box in view.
    for (std::size_t i = 0; i < states.size(); ++i)
        if (stored[i].slot == CandidateSlot::Free) all_obstacles.push_back({states[i].group, stored[i].rect, states[i].kind});
    // When every label is pinned this is empty, the placement returns an empty list, and the merge
    // below takes stored positions only.
    const std::vector<FreeLabelState> unplaced = unfixed_label_states(states, stored);
    Result<std::vector<LabelCandidate>> placed =
        place_free_label_set(unplaced, all_obstacles, bounds, profile, threading);
    if (!placed.ok()) return placed;
    std::vector<LabelCandidate> out;
    out.reserve(states.size());
    // Counts through the placed results while `i` counts through all states. With only the middle
    // one of three labels pinned, the output is placed 0, stored 1, placed 1.
    std::size_t next = 0;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (stored[i].slot == CandidateSlot::Free) {
            out.push_back(stored[i]);
            continue;
        }
        KG_VERIFY(next < placed->size(), "one state per free label");
        out.push_back((*placed)[next++]);
    }
    // Together with the check in the loop this proves that each placed result was used exactly
    // once, with none short and none left over.
    KG_VERIFY(next == placed->size(), "one state per free label");
    return out;
}

}  // namespace kg::chart
