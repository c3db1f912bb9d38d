// Ticks of a value axis: how many there are, their values (leaving out those
// that fall into a break) and their pixels over a plot frame.
//
// Tick cap: a tiny step (a hand-set or linked interval of 1e-9 over a range
// of 100) would ask for billions of ticks and hang the build. Scales made by
// the layout never hold more than kMaxTickIntervals intervals: the layout
// multiplies such a step by 2, 5, 10, 20, ... until it fits (cap_tick_step).
// tick_count refuses, with 0, a scale built elsewhere that holds more.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"

namespace kg::chart {

inline constexpr double kMaxTickIntervals = 1000;

// The plot rectangle in canvas pixels.
struct TickPixel {
    double value = 0;
    double pixel = 0;

    friend bool operator==(const TickPixel&, const TickPixel&) = default;
};

// Number of ticks from min to max: floor((max - min) / step + 1e-9) + 1; 0
// when the step is not positive, min >= max, or the count passes the cap.
std::uint64_t tick_count(const AxisScale& scale);

// The step to use for a range of `span` values: `step` itself when it splits
// the span into at most kMaxTickIntervals - 2 intervals (the ends may still
// round outward by a step each), else the step times the smallest 1-2-5
// factor (2, 5, 10, 20, ...) that does; span / (kMaxTickIntervals - 2) when
// even that is not a finite number.
double cap_tick_step(double step, double span);

// True when the value falls strictly inside a break or within 1e-9 of a
// break's start or end: no tick is drawn there.
bool value_in_break(const AxisScale& scale, double v);

// The key of a tick value in an axis' per-tick overrides (gridlines and the
// labels beside an upright plot, `overrides.byValue`): its shortest plain
// decimal ("10", "2.5"); both zeros give "0".
std::string gridline_value_key(double value);

// The decimal a tick stands for. Ticks are min + i x step in binary floating
// point, which lands beside the decimal the label shows (3 x 0.2 gives
// 0.6000000000000001, -0.3 + 3 x 0.1 a zero of 5.6e-17): the shortest decimal
// within a billionth of a step of the value, at any magnitude (2.4e100 for
// 24 x 1e99, 3e-301 for 3 x 1e-301); the value itself when there is none (a
// step that is not positive or not finite). Keys and value labels both ask it.
double tick_decimal(double value, double step);

// The key a tick's entry in a by-value override table (a value axis'
// `labels.overrides.byValue`, its `gridlines.overrides`) is found under, given
// the keys the table holds: the value's own key (gridline_value_key) when the
// table has it (what the add-in's menus write for a tick), else the key of the
// decimal the tick stands for, so that an entry "0.6" meets the tick labelled
// 0.6. The drawing and the room beside the plot both ask this. `keys` is a set
// or map of texts ordered by std::less<>.
template <class Keys>
std::string tick_override_key(double value, double step, const Keys& keys) {
    std::string own = gridline_value_key(value);
    if (keys.empty() || keys.contains(own)) return own;
    return gridline_value_key(tick_decimal(value, step));
}

}  // namespace kg::chart
