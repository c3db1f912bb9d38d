// Tick steps of a value axis: the "nice" candidate steps for a value range and
// the room along the axis, the two choice rules (free range, and a range with
// custom bounds that the ticks must hit), and the rule that moves a custom
// bound to a multiple of the chosen step.
//
//   nice_tick_steps        every nice step b x 10^p (b in 1 2 2.5 4 5 8 10)
//                          that splits the rounded range into <= max_ticks parts
//   candidate_tick_steps   + zero-free ranges (scatter) and steps dividing 100
//   choose_tick_step_from_data   neither bound custom
//   choose_tick_step             at least one bound custom
//
// All functions are pure and may run on any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace kg::chart {

// The multipliers of a nice step, in the order they are tried.
inline constexpr double kNiceMultipliers[] = {1, 2, 2.5, 4, 5, 8, 10};

// The decimal step multiplier x 10^power as the double nearest to it (what
// the text "2.5e-6" reads as), for a multiplier with at most one decimal
// (a nice multiplier, or k times one): 2.5e-6, not 2.5 x 1e-6 =
// 2.4999999999999998e-6. Every decimal step of the axes is built here, so a
// step read from a document compares equal to the candidate it names. 0 and
// infinity where the value leaves the range of doubles.
double nice_step(double multiplier, int power);

// Labels fitting along an axis: floor(axis_length / max(label_height, 1)),
// 0 for NaN or negative results, saturating beyond the 64-bit range.
std::uint64_t max_ticks_for(double axis_length, double label_height);

// How many intervals the tick count rule aims at: 2 up to 5 labels, 3 up to
// 13, 4 up to 20, else 5. Takes max_ticks before it is raised to 1.
int target_interval_count(std::uint64_t max_ticks);

// Ascending candidate steps for the range lo..hi with at most max_ticks
// intervals. Empty when no multiplier covers the range (for example a
// positive hi of at most 1e-9, or a non-finite end).
std::vector<double> nice_tick_steps(double lo, double hi, std::uint64_t max_ticks);

// nice_tick_steps with the chart-type rules: a zero-free axis (scatter,
// bubble) whose range excludes 0 takes the range 0..|hi - lo|; a percent axis
// keeps the steps that divide 100 (all of them when none does).
// The steps s of the list that divide 100 (fmod(100, s) below 1e-4, or
// within 1e-4 of s), in order; all of them when none does.
std::vector<double> steps_dividing_hundred(std::vector<double> steps);

std::vector<double> candidate_tick_steps(double lo, double hi, std::uint64_t max_ticks,
                                         bool zero_free, bool percent);

// The steps the axis toolbar offers: candidate_tick_steps with max_ticks
// from the axis length and label height.
std::vector<double> tick_step_choices(double lo, double hi, double axis_length,
                                      double label_height, bool zero_free, bool percent);

// A user interval as the choosers take it: present and its value.
struct OptionalInterval {
    bool given = false;
    double value = 0;
};

// The step of an axis whose range is free: the preferred interval when it is
// a candidate, else the custom interval when it is a candidate giving a tick
// count within 1 of the target, else the candidate nearest the target count
// (the larger on ties); 10 when there is no candidate.
double choose_tick_step_from_data(double lo, double hi, double axis_length, double label_height,
                                  OptionalInterval preferred, OptionalInterval custom,
                                  bool zero_free, bool percent);

// The step of an axis with a custom minimum and/or maximum (min_set/max_set):
// prefers the candidates that divide the set bounds; when none does, the one
// that moves the bounds least (compare_bound_fit).
double choose_tick_step(double lo, double hi, double axis_length, double label_height,
                        bool min_set, bool max_set, OptionalInterval preferred,
                        OptionalInterval custom, bool zero_free, bool percent);

// What compare_bound_fit weighs: the bounds, which of them are set, and the
// guide value (preferred interval, else custom interval, else 0).
struct BoundFit {
    double lo = 0;
    double hi = 0;
    bool min_set = false;
    bool max_set = false;
    double guide = 0;
};

enum class FitOrder { less, equal, greater };

// Orders two steps by how far snapping moves the set bounds (smaller is
// less), then by the distance to the guide value.
FitOrder compare_bound_fit(const BoundFit& fit, double a, double b);

// Moves a custom bound down (up) to a multiple of the step s, kept as is when
// it already lies within 1e-6 of one; results are brought to 10 decimals.
// s <= 0 returns v.
double snap_down_to_step(double v, double s);
double snap_up_to_step(double v, double s);

// The multiple of `step` at or above (below) v that an axis end rounds out
// to: ceil(v / step) x step (floor), where a quotient within a billionth of
// a whole number counts as that number, so that data ending on a tick ends
// the axis there (2.5e-6 over the step 5e-7 divides to 5.000000000000001,
// which is 5, not 6); never short of v (the value itself when the multiple
// lands a hair inside it); a value within a billionth of a step of 0 still
// reaches out to the first step. v itself when the step is not positive.
double step_multiple_above(double v, double step);
double step_multiple_below(double v, double step);

// x brought to 10 decimal places (halves away from zero). Values too large
// for the scaling to stay finite have no digits there and come back as they
// are.
double round_to_10_decimals(double x);

}  // namespace kg::chart
