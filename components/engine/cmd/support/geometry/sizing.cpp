#include "components/engine/cmd/support/geometry/sizing.h"

#include <algorithm>

#include "components/engine/cmd/support/cells/cell_object_moves.h"
#include "components/engine/cmd/support/geometry/print_geometry.h"
#include "components/engine/io/workbook_file.h"

namespace kg::sheet {

std::vector<std::pair<std::uint32_t, std::uint32_t>> size_line_spans(const std::vector<RangeRef>& ranges, EditAxis axis) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    out.reserve(ranges.size());
    for (const RangeRef& r : ranges) out.push_back(range_line_span(r, axis));
    return out;
}

double spans_total_height(const Sheet& sheet, const std::vector<PageSpan>& spans) {
    double total = 0;
    for (const PageSpan& span : spans) total = row_span_sum(sheet, span.first, span.last, total);
    return total;
}

double spans_total_width(const Sheet& sheet, const std::vector<PageSpan>& spans) {
    double total = 0;
    for (const PageSpan& span : spans) total = column_span_sum(sheet, span.first, span.last, total);
    return total;
}

std::vector<std::string> drop_password_notice(std::vector<std::string> notices) {
    auto it = std::find(notices.begin(), notices.end(), io::kPasswordRemovedNotice);
    if (it != notices.end()) notices.erase(it);
    return notices;
}

}  // namespace kg::sheet
