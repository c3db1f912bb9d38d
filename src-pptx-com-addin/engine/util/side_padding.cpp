/*
 * Shrinks the paddings on two opposite sides by one shared factor, so their ratio to each other
 * holds.
 */
#include "engine/util/side_padding.h"

namespace kg::engine {

namespace {

void scale_padding(SidePadding& padding, double k) {
    padding.total *= k;
    for (auto& [name, entry] : padding.entries) {
        entry.start *= k;
        entry.end *= k;
    }
}

}  // namespace

void fit_opposite_paddings(double extent, SidePadding& first, SidePadding& second) {
    const double sum = first.total + second.total;
    // Written as a negation so that a NaN sum also returns here.
    if (!(sum > 0)) return;
    const double room = extent - kMinimumPlotRoom;
    if (room >= sum) return;
    // With extent 100 and totals 60 and 50, room is 88 and k is 0.8, which gives 48 and 40.
    const double k = room > 0 ? room / sum : 0.0;
    scale_padding(first, k);
    scale_padding(second, k);
}

}  // namespace kg::engine
