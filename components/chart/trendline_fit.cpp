// Trendline fitting by normal equations in t = (X - center) / scale, solved
// by Gaussian elimination with partial pivoting; centring keeps date-sized x
// values raised to the sixth power well conditioned.
#include "components/chart/trendline_fit.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kg::sheet::chart {
namespace {

using Kind = Trendline::Kind;

// Kinds fitted against ln(x). Together with log_y this turns the curved kinds into straight lines:
// a power curve becomes ln(y) = b0 + b1 * ln(x).
bool log_x(Kind k) { return k == Kind::Logarithmic || k == Kind::Power; }
bool log_y(Kind k) { return k == Kind::Exponential || k == Kind::Power; }

// Coefficients are in ascending powers and consumed from the highest: {1, 2, 3} at t = 2 goes 3,
// 8, 17. An empty list gives 0.
double horner(const std::vector<double>& a, double t) {
    double v = 0;
    for (std::size_t i = a.size(); i-- > 0;) v = v * t + a[i];
    return v;
}

// Power 0 gives 1 even for t = 0, which the constant term of the fit relies on.
double int_pow(double t, int p) {
    double r = 1;
    for (int i = 0; i < p; ++i) r *= t;
    return r;
}

// Trailing zeros and a trailing point removed.
void trim_fraction(std::string& s) {
    // Without this exit a whole number such as "100" would lose its own zeros.
    if (s.find('.') == std::string::npos) return;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
}

}  // namespace

// Points are moved to log space where the kind needs it, fitted as a polynomial in t, and the
// result is then expanded into powers of X. For exponential and power fits the coefficients and
// r_squared describe ln(y), not y.
std::optional<TrendlineFit> fit_trendline(const Trendline& trendline, const std::vector<TrendPoint>& points) {
    const Kind kind = trendline.kind;
    if (kind == Kind::MovingAverage) return std::nullopt;
    const int d = kind == Kind::Polynomial ? std::clamp<int>(trendline.order, 2, 6) : 1;

    std::vector<TrendPoint> kept;
    kept.reserve(points.size());
    for (const auto& [x, y] : points) {
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        // Written as a negated comparison; values with no logarithm are skipped rather than
        // failing the whole fit.
        if (log_x(kind) && !(x > 0)) continue;
        if (log_y(kind) && !(y > 0)) continue;
        kept.emplace_back(log_x(kind) ? std::log(x) : x, log_y(kind) ? std::log(y) : y);
    }
    const std::size_t n = kept.size();
    // A degree d needs at least d + 1 usable points, so a cubic needs 4, even when a fixed
    // intercept removes one unknown.
    if (n < 2 || n <= static_cast<std::size_t>(d)) return std::nullopt;

    bool fixed = false;
    double c = 0;
    if ((kind == Kind::Linear || kind == Kind::Polynomial) && trendline.intercept && std::isfinite(*trendline.intercept)) {
        fixed = true, c = *trendline.intercept;
    } else if (kind == Kind::Exponential && trendline.intercept && *trendline.intercept > 0 &&
               std::isfinite(std::log(*trendline.intercept))) {
        // The exponential intercept is y at x = 0, and the fit works on ln(y), so its logarithm is
        // what gets fixed. Logarithmic and power fits ignore an intercept.
        fixed = true, c = std::log(*trendline.intercept);
    }
    double center = 0;
    // A fixed intercept holds at X = 0. Center must then stay 0 so that t = 0 is the same place
    // and c is exactly the constant term.
    if (!fixed) {
        for (const auto& p : kept) center += p.first;
        center /= static_cast<double>(n);
    }
    // Dividing by the largest distance from center keeps t within -1..1, so its high powers cannot
    // grow. When that distance is 0 there is nothing to fit.
    double scale = 0;
    for (const auto& p : kept) scale = std::max(scale, std::fabs(p.first - center));
    if (!(std::isfinite(scale) && scale > 0)) return std::nullopt;

    // With a fixed intercept the constant is no longer an unknown. A quadratic then solves for k =
    // 2 coefficients, of t and t², instead of 3.
    const int p0 = fixed ? 1 : 0;
    const int k = d + 1 - p0;
    std::vector<std::vector<double>> A(k, std::vector<double>(k, 0.0));
    std::vector<double> b(k, 0.0);
    std::vector<double> phi(k);
    for (const auto& [X, Y] : kept) {
        const double t = (X - center) / scale;
        for (int j = 0; j < k; ++j) phi[j] = int_pow(t, p0 + j);
        for (int i = 0; i < k; ++i) {
            // Subtracting the fixed constant leaves the part the remaining terms must explain; c
            // is 0 when nothing is fixed.
            b[i] += phi[i] * (Y - c);
            for (int j = 0; j < k; ++j) A[i][j] += phi[i] * phi[j];
        }
    }
    // The singularity test below is relative to this entry, taken before elimination changes the
    // matrix.
    double largest = 0;
    for (const auto& row : A)
        for (double v : row) largest = std::max(largest, std::fabs(v));
    if (!(std::isfinite(largest) && largest > 0)) return std::nullopt;
    for (int m = 0; m < k; ++m) {
        int pivot = m;
        for (int r = m; r < k; ++r)
            if (std::fabs(A[r][m]) >= std::fabs(A[pivot][m])) pivot = r;  // the last of equal magnitudes
        std::swap(A[pivot], A[m]);
        std::swap(b[pivot], b[m]);
        const double v = A[m][m];
        // A pivot this small beside the largest entry means the points do not determine the
        // coefficients, for example a quadratic over two distinct x values. The negated comparison
        // rejects NaN too.
        if (!std::isfinite(v) || !(std::fabs(v) > 1e-13 * largest)) return std::nullopt;
        for (int r = m + 1; r < k; ++r) {
            const double f = A[r][m] / v;
            for (int j = m; j < k; ++j) A[r][j] -= f * A[m][j];
            b[r] -= f * b[m];
        }
    }
    std::vector<double> s(k, 0.0);
    // Elimination left an upper triangle, so the last unknown is solved first and fed into the
    // rows above.
    for (int m = k - 1; m >= 0; --m) {
        double sum = b[m];
        for (int j = m + 1; j < k; ++j) sum -= A[m][j] * s[j];
        s[m] = sum / A[m][m];
        if (!std::isfinite(s[m])) return std::nullopt;
    }

    TrendlineFit fit;
    fit.kind = kind;
    fit.order = static_cast<std::uint8_t>(d);
    fit.center = center;
    fit.scale = scale;
    // Putting c back in front makes index p the coefficient of t^p in both cases, as horner and
    // the expansion below expect.
    if (fixed) {
        fit.scaled_coefficients.push_back(c);
        fit.scaled_coefficients.insert(fit.scaled_coefficients.end(), s.begin(), s.end());
    } else {
        fit.scaled_coefficients = s;
    }
    const auto& a = fit.scaled_coefficients;
    // Binomial expansion of a[p] * ((X - center) / scale)^p, collected by power i of X. With
    // center 10, scale 5 and a = {3, 2}, beta 0 is 3 - 4 = -1 and beta 1 is 0.4.
    for (int i = 0; i <= d; ++i) {
        double beta = 0;
        for (int p = i; p <= d; ++p) {
            double binom = 1;  // C(p, i) as a running product
            for (int q = 0; q < i; ++q) binom = binom * (p - q) / (q + 1);
            beta += a[p] / int_pow(scale, p) * binom * int_pow(-center, p - i);
        }
        if (!std::isfinite(beta)) return std::nullopt;
        fit.coefficients.push_back(beta);
    }

    double mean_y = 0;
    for (const auto& p : kept) mean_y += p.second;
    mean_y /= static_cast<double>(n);
    // With a fixed intercept the spread is measured from that constant instead of the mean, which
    // changes R².
    const double ref = fixed ? c : mean_y;
    double sse = 0, sst = 0;
    for (const auto& [X, Y] : kept) {
        const double e = Y - horner(a, (X - center) / scale);
        sse += e * e;
        sst += (Y - ref) * (Y - ref);
    }
    // When the reference spread is zero, as for equal Y values around their mean, r_squared stays
    // empty and is shown as #N/A.
    if (std::isfinite(sse) && std::isfinite(sst) && sst > 0) fit.r_squared = 1 - sse / sst;
    return fit;
}

// Evaluates the scaled form, not the expanded coefficients, which can lose digits to cancellation
// when center is large. The input must go through the same logarithm as in fit_trendline.
std::optional<double> trendline_value(const TrendlineFit& fit, double x) {
    double X = x;
    if (log_x(fit.kind)) {
        if (!(x > 0)) return std::nullopt;
        X = std::log(x);
    }
    double v = horner(fit.scaled_coefficients, (X - fit.center) / fit.scale);
    // The exponential can overflow to infinity; the check below turns that into no value.
    if (log_y(fit.kind)) v = std::exp(v);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// Non-finite points are removed first, so a window reaches across gaps. Values 1, 2, 3, 4 with
// period 3 give 2 and 3, placed at the third and fourth x; fewer points than the period give an
// empty result.
std::vector<TrendPoint> moving_average_points(const std::vector<TrendPoint>& points, std::uint32_t period) {
    const std::size_t p = std::clamp<std::uint32_t>(period, 2, 255);
    std::vector<TrendPoint> kept;
    for (const auto& pt : points)
        if (std::isfinite(pt.first) && std::isfinite(pt.second)) kept.push_back(pt);
    std::vector<TrendPoint> out;
    if (kept.size() < p) return out;
    out.reserve(kept.size() - p + 1);
    for (std::size_t end = p; end <= kept.size(); ++end) {
        double sum = 0;
        for (std::size_t i = end - p; i < end; ++i) sum += kept[i].second;
        out.emplace_back(kept[end - 1].first, sum / static_cast<double>(p));
    }
    return out;
}

std::string equation_number_text(double v) {
    if (!std::isfinite(v)) return "#NUM!";
    if (v == 0) return "0";
    char buf[64];
    // Magnitudes in this range print with up to four decimals, so 2.5 becomes "2.5000" and then
    // "2.5". Outside it four decimals would lose small values or make very long numbers.
    if (std::fabs(v) >= 1e-4 && std::fabs(v) < 1e11) {
        const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
        std::string s(buf, res.ptr);
        trim_fraction(s);
        if (s == "-0") s = "0";
        return s;
    }
    // For example 0.0000123 becomes "1.2300e-05", is split at the e, and ends as "1.23E-05".
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 4);
    std::string s(buf, res.ptr);  // d.dddde+XX
    const std::size_t e = s.find('e');
    std::string mantissa = s.substr(0, e);
    trim_fraction(mantissa);
    std::string exponent = s.substr(e + 1);
    const char sign = exponent[0] == '-' ? '-' : '+';
    if (exponent[0] == '-' || exponent[0] == '+') exponent.erase(0, 1);
    while (exponent.size() > 2 && exponent[0] == '0') exponent.erase(0, 1);
    if (exponent.size() < 2) exponent.insert(0, "0");
    return mantissa + "E" + sign + exponent;
}

// The sign comes from beta and the digits from its magnitude, so a minus is never doubled. Terms 2
// x², -1 x and 0 read "y = 2x² - x".
std::string trendline_equation_text(const std::vector<std::pair<double, std::string>>& terms) {
    std::string out = "y = ";
    bool first = true;
    for (const auto& [beta, variable] : terms) {
        const std::string number = equation_number_text(std::fabs(beta));
        if (number == "0") continue;
        if (first) {
            if (beta < 0) out += "-";
        } else {
            out += beta < 0 ? " - " : " + ";
        }
        // A factor of 1 is left out before a variable, but a constant 1 must keep its digit.
        if (!(number == "1" && !variable.empty())) out += number;
        out += variable;
        first = false;
    }
    // Every term was zero, or there were none, so the right-hand side would otherwise be blank.
    if (first) out += "0";
    return out;
}

std::string trendline_equation(const TrendlineFit& fit) {
    const double b0 = fit.coefficients.empty() ? 0 : fit.coefficients[0];
    const double b1 = fit.coefficients.size() > 1 ? fit.coefficients[1] : 0;
    switch (fit.kind) {
    // b0 is the logarithm of the factor, so b0 = 0 and b1 = 0.5 read "y = 1e^(0.5x)".
    case Kind::Exponential:
        return "y = " + equation_number_text(std::exp(b0)) + "e^(" + equation_number_text(b1) + "x)";
    case Kind::Power:
        return "y = " + equation_number_text(std::exp(b0)) + "x^" + equation_number_text(b1);
    case Kind::Logarithmic:
        return trendline_equation_text({{b1, "ln(x)"}, {b0, ""}});
    default: {
        static const char* const kPowers[] = {"", "x", "x\u00B2", "x\u00B3", "x\u2074", "x\u2075", "x\u2076"};
        std::vector<std::pair<double, std::string>> terms;
        // Coefficients are stored in ascending powers but written from the highest down; the index
        // into kPowers is the power itself.
        for (std::size_t p = fit.coefficients.size(); p-- > 0;)
            terms.emplace_back(fit.coefficients[p], kPowers[std::min<std::size_t>(p, 6)]);
        return trendline_equation_text(terms);
    }
    }
}

std::string r_squared_text(const TrendlineFit& fit) {
    return "R\u00B2 = " + (fit.r_squared ? equation_number_text(*fit.r_squared) : std::string("#N/A"));
}

std::string trendline_default_name(const Trendline& trendline, std::string_view series_name) {
    std::string kind;
    switch (trendline.kind) {
    case Kind::Linear: kind = "Linear"; break;
    case Kind::Exponential: kind = "Expon."; break;
    case Kind::Logarithmic: kind = "Log."; break;
    case Kind::Polynomial: kind = "Poly."; break;
    case Kind::Power: kind = "Power"; break;
    case Kind::MovingAverage:
        // Clamped as in moving_average_points, so the name states the window actually averaged: a
        // period of 1 reads "2 per. Mov. Avg.".
        kind = std::to_string(std::clamp<std::uint32_t>(trendline.period, 2, 255)) + " per. Mov. Avg.";
        break;
    }
    return kind + " (" + std::string(series_name) + ")";
}

}  // namespace kg::sheet::chart
