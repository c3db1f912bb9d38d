/*
 * Works out the numbers behind a conditional format's thresholds and, for colour scales, pairs
 * them with resolved colours. The range statistics and the anchor cell are computed once per call
 * and shared by all thresholds.
 */
#include "components/engine/cmd/support/cells/cond_format_points.h"

#include "components/calc/condformat/conditional_format.h"

namespace kg::sheet {
namespace {

// Formula thresholds are evaluated at the first cell of the rule's ranges.
CellRef threshold_anchor(const CondFormat& format) {
    return format.ranges.empty() ? CellRef{0, 0} : format.ranges.front().start;
}

// The order here fixes the order of the results, which color_scale_stops relies on to match values
// to colours by index. Other rule kinds give an empty list, and so no points.
std::vector<CfValue> thresholds_of(const CfRule& rule) {
    std::vector<CfValue> out;
    switch (rule.kind) {
    case CfRuleKind::ColorScale:
        for (const auto& [value, color] : rule.stops) {
            (void)color;
            out.push_back(value);
        }
        break;
    case CfRuleKind::DataBar: out = {rule.min, rule.max}; break;
    case CfRuleKind::IconSet: out = rule.thresholds; break;
    default: break;
    }
    return out;
}

}  // namespace

std::vector<double> cf_scale_points(const Workbook& workbook, std::uint32_t sheet, const CondFormat& format) {
    std::vector<double> out;
    // The index must be checked before workbook.sheet(sheet) is read; an unknown sheet gives an
    // empty list.
    if (sheet >= workbook.sheet_count()) return out;
    const CfRangeStats stats = cf_range_stats(workbook.sheet(sheet), format);
    const CellRef at = threshold_anchor(format);
    for (const CfValue& t : thresholds_of(format.rule))
        out.push_back(cf_scale_point_value(workbook, sheet, at.row, at.col, stats, t));
    return out;
}

std::vector<std::pair<double, Rgb8>> color_scale_stops(const Workbook& workbook, std::uint32_t sheet,
                                                       const CondFormat& format) {
    std::vector<std::pair<double, Rgb8>> out;
    if (format.rule.kind != CfRuleKind::ColorScale) return out;
    const std::vector<double> values = cf_scale_points(workbook, sheet, format);
    // Value i belongs to stop i. An unknown sheet leaves `values` empty, so the bound on its size
    // also makes this result empty.
    for (std::size_t i = 0; i < values.size() && i < format.rule.stops.size(); ++i) {
        const std::optional<Rgb8> rgb = resolve_color(format.rule.stops[i].second, workbook.theme);
        out.emplace_back(values[i], rgb.value_or(Rgb8{0xFF, 0xFF, 0xFF}));
    }
    return out;
}

}  // namespace kg::sheet
