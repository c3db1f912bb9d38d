#include "components/functions/regression/paired.h"

#include <cmath>

#include "components/functions/util/args.h"

namespace kg::sheet {

ValueOr<std::vector<Pair>> paired_numbers(const Value& first, const Value& second) {
    const SharedArray a = array_arg(first);
    const SharedArray b = array_arg(second);
    if (a->data.size() != b->data.size()) return CellError::NA;
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < a->data.size(); ++i) {
        const Value& u = a->data[i];
        const Value& v = b->data[i];
        if (u.is_error()) return u.as_error();
        if (v.is_error()) return v.as_error();
        if (u.is_number() && v.is_number()) pairs.push_back({u.as_number(), v.as_number()});
    }
    return pairs;
}

ValueOr<PairedMoments> paired_moments(std::span<const Pair> pairs) {
    if (pairs.empty()) return CellError::Div0;
    PairedMoments m;
    m.n = static_cast<double>(pairs.size());
    double sum_x = 0, sum_y = 0;
    for (const Pair& p : pairs) {
        sum_y += p.first;
        sum_x += p.second;
    }
    m.mean_x = sum_x / m.n;
    m.mean_y = sum_y / m.n;
    for (const Pair& p : pairs) {
        const double dx = p.second - m.mean_x;
        const double dy = p.first - m.mean_y;
        m.sxx += dx * dx;
        m.syy += dy * dy;
        m.sxy += dx * dy;
    }
    return m;
}

ValueOr<double> correlation_of(std::span<const Pair> pairs) {
    const auto m = paired_moments(pairs);
    if (!m.ok()) return m.error();
    const PairedMoments& s = m.value();
    if (s.n <= 1 || s.sxx == 0 || s.syy == 0) return CellError::Div0;
    return s.sxy / std::sqrt(s.sxx * s.syy);
}

ValueOr<double> intercept_of(std::span<const Pair> pairs) {
    const auto m = paired_moments(pairs);
    if (!m.ok()) return m.error();
    const PairedMoments& s = m.value();
    if (s.sxx == 0) return CellError::Div0;
    return s.mean_y - (s.sxy / s.sxx) * s.mean_x;
}

}  // namespace kg::sheet
