/*
 * Reduces a list of pairs to means and centred sums, then derives the correlation and the
 * intercept from them. Each of the two runs the whole reduction itself and passes its error on, so
 * an empty list ends before a division.
 */
#include "components/functions/regression/paired.h"

#include <cmath>

#include "components/functions/util/args.h"

namespace kg::sheet {

ValueOr<PairedMoments> paired_moments(const PairedNumbers& pairs) {
    if (pairs.empty()) return CellError::Div0;
    PairedMoments m;
    m.n = pairs.size();
    double sum_x = 0, sum_y = 0;
    for_each_pair(pairs, [&](const Pair& p, double count) {
        sum_y += p.first * count;
        sum_x += p.second * count;
    });
    // The divisor is pairs.size(), so it has to equal the total of the counts handed out by the
    // walk, or both means shift.
    m.mean_x = sum_x / m.n;
    m.mean_y = sum_y / m.n;
    for_each_pair(pairs, [&](const Pair& p, double count) {
        const double dx = p.second - m.mean_x;
        const double dy = p.first - m.mean_y;
        m.sxx += dx * dx * count;
        m.syy += dy * dy * count;
        m.sxy += dx * dy * count;
    });
    return m;
}

ValueOr<double> correlation_of(const PairedNumbers& pairs) {
    const auto m = paired_moments(pairs);
    if (!m.ok()) return m.error();
    const PairedMoments& s = m.value();
    if (s.n <= 1 || s.sxx == 0 || s.syy == 0) return CellError::Div0;
    return s.sxy / std::sqrt(s.sxx * s.syy);
}

ValueOr<double> intercept_of(const PairedNumbers& pairs) {
    const auto m = paired_moments(pairs);
    if (!m.ok()) return m.error();
    const PairedMoments& s = m.value();
    if (s.sxx == 0) return CellError::Div0;
    return s.mean_y - (s.sxy / s.sxx) * s.mean_x;
}

}  // namespace kg::sheet
