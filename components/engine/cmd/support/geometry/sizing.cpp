/*
 * Turns ranges into line spans on one axis, totals the sizes of page spans and strips the leading
 * notice of an encrypted file.
 */
#include "components/engine/cmd/support/geometry/sizing.h"

#include "components/engine/cmd/support/cells/cell_object_moves.h"
#include "components/engine/cmd/support/geometry/print_geometry.h"

namespace kg::sheet {

std::vector<std::pair<std::uint32_t, std::uint32_t>> size_line_spans(const std::vector<RangeRef>& ranges, EditAxis axis) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    out.reserve(ranges.size());
    for (const RangeRef& r : ranges) out.push_back(range_line_span(r, axis));
    return out;
}

double spans_total_height(const Sheet& sheet, const std::vector<PageSpan>& spans) {
    double total = 0;
    // The running total goes in as the start value, so spans of 40 and 60 pixels give 100. A row
    // listed in two spans counts twice.
    for (const PageSpan& span : spans) total = row_span_sum(sheet, span.first, span.last, total);
    return total;
}

double spans_total_width(const Sheet& sheet, const std::vector<PageSpan>& spans) {
    double total = 0;
    for (const PageSpan& span : spans) total = column_span_sum(sheet, span.first, span.last, total);
    return total;
}

std::vector<std::string> drop_password_notice(std::vector<std::string> notices, bool encrypted) {
    // Position alone decides what is dropped, so the list must still be in its opening order here.
    if (encrypted && !notices.empty()) notices.erase(notices.begin());
    return notices;
}

}  // namespace kg::sheet
