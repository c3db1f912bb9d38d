// The additive (AAA) exponential-smoothing fit: initial states from the
// first seasons, a grid search and a Nelder-Mead simplex over alpha, beta
// and gamma minimising the sum of squared one-step errors.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "components/functions/forecast/ets_model.h"

namespace kg::sheet {

namespace {

using Point = std::array<double, 3>;  // alpha, beta, gamma

// The state one step before the first observation, so level + trend is the first forecast before
// any seasonal offset. seasonal is empty when the series has no season; otherwise entry i % m
// belongs to observation i.
struct InitialState {
    double level = 0;
    double trend = 0;
    std::vector<double> seasonal;
};

// The state after the last observation. errors stays empty unless the filter is asked to collect.
struct FilterResult {
    double level = 0;
    double trend = 0;
    std::vector<double> seasonal;
    double sse = 0;
    std::vector<double> errors;
};

// The least-squares line of values against x.
void fit_line(const std::vector<double>& x, const std::vector<double>& v, double& slope, double& intercept) {
    const double n = static_cast<double>(x.size());
    double mx = 0, mv = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        mx += x[i];
        mv += v[i];
    }
    mx /= n;
    mv /= n;
    double sxx = 0, sxv = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxv += (x[i] - mx) * (v[i] - mv);
    }
    // With a single point, or all x equal, the line is flat through the mean.
    slope = sxx == 0 ? 0.0 : sxv / sxx;
    intercept = mv - mx * slope;
}

// The seasonal offsets come first because level and trend are fitted to the values with those
// offsets removed.
InitialState initial_state(const std::vector<double>& y, std::size_t m) {
    const std::size_t n = y.size();
    InitialState state;
    if (m >= 2) {
        std::vector<double> sums(m, 0.0), counts(m, 0.0);
        // Below two full seasons a centred average may miss some seasonal positions, so offsets
        // are measured from a straight line through all the data. From 2 * m values on, each
        // position has at least one centre.
        if (n < 2 * m) {
            std::vector<double> index(n);
            for (std::size_t i = 0; i < n; ++i) index[i] = static_cast<double>(i);
            double slope = 0, intercept = 0;
            fit_line(index, y, slope, intercept);
            for (std::size_t i = 0; i < n; ++i) {
                sums[i % m] += y[i] - (intercept + slope * static_cast<double>(i));
                counts[i % m] += 1;
            }
        } else {
            // Only the first four seasons shape the starting offsets.
            const std::size_t length = std::min(4 * m, n);
            const std::size_t h = m / 2;
            for (std::size_t c = h; c + h < length; ++c) {
                double average = 0;
                if (m % 2 == 1) {
                    for (std::size_t i = c - h; i <= c + h; ++i) average += y[i];
                    average /= static_cast<double>(m);
                } else {
                    // An even season has no middle value, so the window takes m + 1 values with
                    // half weight at both ends. For m = 4 and c = 2 it is (y0 / 2 + y1 + y2 + y3 +
                    // y4 / 2) / 4, which weighs each position equally.
                    average = y[c - h] / 2;
                    for (std::size_t i = c - h + 1; i < c + h; ++i) average += y[i];
                    average += y[c + h] / 2;
                    average /= static_cast<double>(m);
                }
                sums[c % m] += y[c] - average;
                counts[c % m] += 1;
            }
        }
        state.seasonal.resize(m);
        double mean = 0;
        for (std::size_t j = 0; j < m; ++j) {
            // A position that was never observed, possible when n < m, starts at zero.
            state.seasonal[j] = counts[j] > 0 ? sums[j] / counts[j] : 0.0;
            mean += state.seasonal[j];
        }
        mean /= static_cast<double>(m);
        // Offsets are made to average zero, so that the overall height of the series sits in the
        // level alone.
        for (double& s : state.seasonal) s -= mean;
    }
    const std::size_t k = std::min<std::size_t>(n, 10);
    std::vector<double> t(k), z(k);
    // Time counts from 1, which puts the intercept one step before the data: 12, 14, 16 give trend
    // 2 and level 10, and the first forecast is 12.
    for (std::size_t i = 1; i <= k; ++i) {
        t[i - 1] = static_cast<double>(i);
        z[i - 1] = y[i - 1] - (m >= 2 ? state.seasonal[(i - 1) % m] : 0.0);
    }
    fit_line(t, z, state.trend, state.level);
    return state;
}

// Runs the recursion once over y from a copy of start, so the same start serves each trial point.
FilterResult ets_filter(const std::vector<double>& y, const InitialState& start, const Point& p, bool collect) {
    FilterResult r{start.level, start.trend, start.seasonal, 0, {}};
    const std::size_t m = start.seasonal.size();
    for (std::size_t i = 0; i < y.size(); ++i) {
        // Forecast and season are taken before any state changes, since the error must be that of
        // a true one-step forecast. From level 10 and trend 2, a value of 13 with alpha 0.5 and
        // beta 0.2 gives e = 1, level 12.5 and trend 2.1.
        const double forecast = r.level + r.trend;
        const double season = m > 0 ? r.seasonal[i % m] : 0.0;
        const double e = y[i] - (forecast + season);
        if (m > 0) r.seasonal[i % m] += p[2] * e;
        r.level = forecast + p[0] * e;
        r.trend += p[0] * p[1] * e;
        r.sse += e * e;
        if (collect) r.errors.push_back(e);
    }
    return r;
}

// A non-finite SSE compares as +infinity.
double score(double sse) { return std::isfinite(sse) ? sse : std::numeric_limits<double>::infinity(); }

}  // namespace

// The grid picks a starting point, the simplex refines it, and a last filter run at the chosen
// point produces the returned state. Every trial is scored from the same initial state, which is
// not itself optimised.
EtsFit fit_ets(const std::vector<double>& y, std::size_t m) {
    // A season length of 0 or 1 means no season, and both are carried on as 0.
    const std::size_t season = m >= 2 ? m : 0;
    const std::size_t k = season > 0 ? 3 : 2;
    const InitialState start = initial_state(y, season);
    // Keeps each parameter within 0 to 1, and gamma at 0 without a season, where it has no effect.
    const auto clamp = [season](Point p) {
        for (double& c : p) c = std::clamp(c, 0.0, 1.0);
        if (season == 0) p[2] = 0;
        return p;
    };
    const auto sse_of = [&](const Point& p) { return score(ets_filter(y, start, clamp(p), false).sse); };

    static constexpr double kGrid[] = {0.05, 0.25, 0.5, 0.75, 0.95};
    // Stays in use if no grid point has a finite score.
    Point best{0.5, 0.1, 0.1};
    double best_sse = std::numeric_limits<double>::infinity();
    for (double a : kGrid)
        for (double b : kGrid)
            for (double g : kGrid) {
                // One gamma is enough without a season, which leaves 25 trials instead of 125.
                if (season == 0 && g != 0.05) continue;
                const Point p = clamp({a, b, g});
                const double s = sse_of(p);
                if (s < best_sse) {
                    best_sse = s;
                    best = p;
                }
            }
    best = clamp(best);

    std::vector<Point> simplex{best};
    for (std::size_t i = 0; i < k; ++i) {
        Point p = best;
        // Steps towards the inside of the range so that clamping cannot fold the new vertex back
        // onto best: 0.95 becomes 0.85 and 0.25 becomes 0.35.
        p[i] += p[i] <= 0.5 ? 0.1 : -0.1;
        simplex.push_back(clamp(p));
    }
    std::vector<double> values;
    for (const Point& p : simplex) values.push_back(sse_of(p));
    // Orders the vertices from best to worst and moves values along with them, as the two vectors
    // are matched by index. The stable sort keeps ties in their previous order.
    const auto sort_simplex = [&]() {
        std::vector<std::size_t> order(simplex.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
        std::vector<Point> s;
        std::vector<double> v;
        for (std::size_t i : order) {
            s.push_back(simplex[i]);
            v.push_back(values[i]);
        }
        simplex = std::move(s);
        values = std::move(v);
    };
    for (int iteration = 0; iteration < 400; ++iteration) {
        sort_simplex();
        double spread = 0;
        for (const Point& p : simplex)
            for (std::size_t c = 0; c < 3; ++c) spread = std::fmax(spread, std::fabs(p[c] - simplex[0][c]));
        const double best_value = values.front(), worst_value = values.back();
        // Stops when the vertices nearly coincide or their errors nearly agree. The tiny constant
        // lets a perfect fit, with all errors zero, pass the second test.
        if (spread < 1e-7 || std::fabs(worst_value - best_value) <= std::fabs(best_value) * 1e-12 + 1e-300) break;
        const std::size_t w = simplex.size() - 1;
        Point centroid{0, 0, 0};
        for (std::size_t i = 0; i < w; ++i)
            for (std::size_t c = 0; c < 3; ++c) centroid[c] += simplex[i][c] / static_cast<double>(w);
        // A point on the line from the worst vertex through the centroid of the others. With
        // centroid 0.4 and worst 0.2, t = 1 gives 0.6, t = 2 gives 0.8 and t = -0.5 gives 0.3.
        const auto along = [&](double t) {
            Point p;
            for (std::size_t c = 0; c < 3; ++c) p[c] = centroid[c] + t * (centroid[c] - simplex[w][c]);
            return clamp(p);
        };
        const Point reflected = along(1);
        const double reflected_sse = sse_of(reflected);
        if (reflected_sse < values[0]) {
            const Point expanded = along(2);
            const double expanded_sse = sse_of(expanded);
            if (expanded_sse < reflected_sse) {
                simplex[w] = expanded;
                values[w] = expanded_sse;
            } else {
                simplex[w] = reflected;
                values[w] = reflected_sse;
            }
        } else if (reflected_sse < values[w - 1]) {
            // Better than the second worst is enough to accept the reflection; otherwise the same
            // vertex would be the worst again.
            simplex[w] = reflected;
            values[w] = reflected_sse;
        } else {
            const Point contracted = along(-0.5);
            const double contracted_sse = sse_of(contracted);
            if (contracted_sse < values[w]) {
                simplex[w] = contracted;
                values[w] = contracted_sse;
            } else {
                // No trial helped, so every vertex but the best moves halfway towards it and is
                // scored again.
                for (std::size_t i = 1; i < simplex.size(); ++i) {
                    for (std::size_t c = 0; c < 3; ++c)
                        simplex[i][c] = simplex[0][c] + (simplex[i][c] - simplex[0][c]) / 2;
                    simplex[i] = clamp(simplex[i]);
                    values[i] = sse_of(simplex[i]);
                }
            }
        }
    }
    // The last iteration may have replaced a vertex after its sort, so the best must be brought to
    // the front again.
    sort_simplex();
    const Point chosen = clamp(simplex.front());
    FilterResult final_state = ets_filter(y, start, chosen, true);
    EtsFit fit;
    fit.seasonal = std::move(final_state.seasonal);
    fit.level = final_state.level;
    fit.trend = final_state.trend;
    fit.sse = final_state.sse;
    fit.errors = std::move(final_state.errors);
    fit.alpha = chosen[0];
    fit.beta = chosen[1];
    fit.gamma = chosen[2];
    // Holds the effective season, so a caller's 1 comes back as 0, in step with an empty seasonal
    // vector.
    fit.m = season;
    fit.n = y.size();
    return fit;
}

}  // namespace kg::sheet
