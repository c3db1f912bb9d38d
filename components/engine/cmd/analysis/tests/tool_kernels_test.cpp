// The numeric kernels of the analysis tools.
#include <gtest/gtest.h>

#include <cmath>

#include "components/engine/cmd/analysis/tool_cores.h"

namespace kg::sheet {
namespace {

// These cases check the small numeric helpers apart from the reports that use them. Most inputs
// are uneven on purpose, with empty lists, short columns and missing matrix elements, because the
// helpers must treat missing numbers as 0 and not read past the end. The values are small enough
// for exact comparison.
TEST(ToolKernels, HistogramEdgesAndMeans) {
    // Ten values from 2 to 8: floor(sqrt(10)) = 3 bins.
    EXPECT_EQ(histogram_bin_edges(2, 8, 3, 0, 3), (std::vector<double>{2, 4, 6, 8}));
    EXPECT_EQ(histogram_bin_edges(0.1, 0.7, 3, 3, 3), (std::vector<double>{0.7}));  // the last edge is b itself
    const std::vector<double> means = column_means({{1, 2, 3}, {}, {-4}});
    EXPECT_EQ(means[0], 2);
    EXPECT_TRUE(std::isnan(means[1]));
    EXPECT_EQ(means[2], -4);
}

// The second column has only two of three observations, and the missing one counts as 0. The third
// fitted value is therefore 10 + 2 * 3 + 3 * 0 = 16. In the quadratic form M[1][1] is missing, so
// 1 + 4 + 6 + 0 = 11.
TEST(ToolKernels, RegressionPieces) {
    const std::vector<std::vector<double>> x = {{1, 2, 3}, {0, 1}};
    EXPECT_EQ(regression_xty(x, std::vector<double>{1, 1, 2}), (std::vector<double>{1 + 2 + 6, 0 + 1 + 0}));
    EXPECT_EQ(regression_fitted_values(10, std::vector<double>{2, 3}, x, 3), (std::vector<double>{12, 17, 16}));
    const std::vector<std::vector<double>> m = {{1, 2}, {3}};
    EXPECT_EQ(regression_quadratic_form(std::vector<double>{1, 2}, m), 1 * 1 * 1 + 1 * 2 * 2 + 2 * 3 * 1 + 0.0);
}

// Cells lie row by row, so group 1 by rows is the run at indexes 3 to 5, while group 2 by columns
// picks indexes 2 and 5.
TEST(ToolKernels, GroupValues) {
    const std::vector<Value> cells = {Value::number(1), Value::number(2), Value::number(3),
                                      Value::number(4), Value::number(5), Value::number(6)};  // 2 rows of 3
    const auto numbers = [](const std::vector<Value>& values) {
        std::vector<double> out;
        for (const Value& v : values) out.push_back(v.as_number());
        return out;
    };
    EXPECT_EQ(numbers(tool_group_values(cells, 2, 3, 1, true)), (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(numbers(tool_group_values(cells, 2, 3, 2, false)), (std::vector<double>{3, 6}));
}

}  // namespace
}  // namespace kg::sheet

namespace kg::sheet {
namespace {

// An extent is the highest used index plus one, but never less than the given minimum. Rows and
// columns may be set by different cells: row 4 gives 5 rows, column 6 gives 7 columns.
TEST(ToolKernels, OutputExtents) {
    std::map<ToolReport::Pos, Value> cells;
    EXPECT_EQ(output_extent_rows(cells, 1), 1u);
    EXPECT_EQ(output_extent_columns(cells, 0), 0u);
    cells[{4, 1}] = Value::number(1);
    cells[{0, 6}] = Value::number(2);
    EXPECT_EQ(output_extent_rows(cells, 1), 5u);
    EXPECT_EQ(output_extent_columns(cells, 1), 7u);
    EXPECT_EQ(output_extent_rows(cells, 9), 9u);
}

}  // namespace
}  // namespace kg::sheet
