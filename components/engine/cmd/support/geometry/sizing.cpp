#include "components/engine/cmd/support/geometry/sizing.h"

#include <algorithm>

#include "components/engine/cmd/support/cells/cell_object_moves.h"
#include "components/engine/cmd/support/geometry/print_geometry.h"

namespace kg::sheet {

std::vector<std::pair<std::uint32_t, std::uint32_t>> size_line_spans(const std::vector<RangeRef>& ranges, EditAxis axis) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    out.reserve(ranges.size());
    for (const RangeRef& r : ranges) out.push_back(range_line_span(r, axis));
    return out;
}

double spans_total_height(const Sheet& sheet, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& spans) {
    double total = 0;
    for (const auto& [first, last] : spans) total = row_span_sum(sheet, first, last, total);
    return total;
}

double spans_total_width(const Sheet& sheet, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& spans) {
    double total = 0;
    for (const auto& [first, last] : spans) total = column_span_sum(sheet, first, last, total);
    return total;
}

bool rule_covers_cell(const CondFormat& rule, std::uint32_t row, std::uint32_t col) {
    return std::any_of(rule.ranges.begin(), rule.ranges.end(), [&](const RangeRef& r) { return r.contains({row, col}); });
}

std::vector<std::string> drop_password_notice(std::vector<std::string> notices) {
    static constexpr std::string_view kNotice =
        "This workbook was password-protected. Spreadsheet editor saves it without the password.";
    auto it = std::find(notices.begin(), notices.end(), kNotice);
    if (it != notices.end()) notices.erase(it);
    return notices;
}

}  // namespace kg::sheet
