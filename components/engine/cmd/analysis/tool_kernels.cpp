// The small numeric kernels of the analysis tools.
#include <algorithm>

#include "components/engine/cmd/analysis/tool_cores.h"

namespace kg::sheet {
namespace {

// Plain loops over lists of doubles serve the reports: picking a group out of a range, means, bin
// edges and the sums behind a regression. They keep no state and return new values. The regression
// helpers read elements through the accessor below, which yields 0 past the end, so columns and
// matrix rows of uneven length need no checks by the caller.
double tool_kernels_at(const std::vector<double>& list, std::size_t k) { return k < list.size() ? list[k] : 0.0; }

}  // namespace

std::vector<Value> tool_group_values(std::span<const Value> cells, std::size_t rows, std::size_t cols, std::size_t group,
                                     bool by_rows) {
    std::vector<Value> out;
    const std::size_t length = by_rows ? cols : rows;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        // With 3 columns, group 1 by rows starts at 1 * 3 = 3, and group 2 by columns takes 2, 5,
        // 8 and so on.
        const std::size_t at = by_rows ? group * cols + i : i * cols + group;
        // Positions beyond the given cells are left out, not filled, so the result can be shorter
        // than `length`.
        if (at < cells.size()) out.push_back(cells[at]);
    }
    return out;
}

std::vector<double> column_means(const std::vector<std::vector<double>>& lists) {
    std::vector<double> out;
    out.reserve(lists.size());
    for (const std::vector<double>& list : lists) out.push_back(series_mean(list));
    return out;
}

std::vector<double> histogram_bin_edges(double a, double b, std::size_t n, std::size_t first, std::size_t last) {
    std::vector<double> out;
    for (std::size_t i = first; i <= last; ++i) {
        // The end point is returned as b, since the formula can round to just below it and push
        // the largest value out of the last bin. The test for i == n also comes before the
        // division by n.
        out.push_back(i == n ? b : a + static_cast<double>(i) * (b - a) / static_cast<double>(n));
        // Leaving here keeps i from wrapping to 0 when `last` is the largest size_t, where i <=
        // last would hold forever.
        if (i == last) break;
    }
    return out;
}

std::vector<double> regression_xty(const std::vector<std::vector<double>>& x, std::span<const double> y) {
    std::vector<double> out;
    out.reserve(x.size());
    for (const std::vector<double>& column : x) {
        double sum = 0.0;
        // The length of y sets the range; elements of a longer column are ignored.
        for (std::size_t k = 0; k < y.size(); ++k) sum += tool_kernels_at(column, k) * y[k];
        out.push_back(sum);
    }
    return out;
}

std::vector<double> regression_fitted_values(double b0, std::span<const double> b,
                                             const std::vector<std::vector<double>>& x, std::size_t count) {
    std::vector<double> out;
    out.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        double yhat = b0;
        // A coefficient without a matching X series adds nothing.
        for (std::size_t j = 0; j < b.size(); ++j) yhat += b[j] * (j < x.size() ? tool_kernels_at(x[j], k) : 0.0);
        out.push_back(yhat);
    }
    return out;
}

double regression_quadratic_form(std::span<const double> c, const std::vector<std::vector<double>>& m) {
    double sum = 0.0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const std::vector<double> none;
        // Both choices are const lvalues of the same type, so the reference binds without copying
        // a row. `none` must outlive the inner loop.
        const std::vector<double>& row = i < m.size() ? m[i] : none;
        for (std::size_t j = 0; j < c.size(); ++j) sum += c[i] * tool_kernels_at(row, j) * c[j];
    }
    return sum;
}

}  // namespace kg::sheet
