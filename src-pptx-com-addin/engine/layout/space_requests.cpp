#include "src-pptx-com-addin/engine/layout/space_requests.h"

#include <algorithm>
#include <array>

#include "src-pptx-com-addin/engine/layout/arrow_space_requests.h"
#include "src-pptx-com-addin/engine/layout/category_edge_paddings.h"
#include "src-pptx-com-addin/engine/layout/edge_label_request.h"
#include "src-pptx-com-addin/engine/layout/label_space_requests.h"
#include "src-pptx-com-addin/engine/layout/pie_label_request.h"
#include "src-pptx-com-addin/engine/layout/totals_requests.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

namespace {

using Mode = StackingMode;

bool vertical(const ChartContext& c) { return !c.model.horizontal; }
bool mode_is(const ChartContext& c, Mode m) { return c.model.stacking_mode == m; }

// The annotation key holds an object or array with at least one member.
bool has(AnnotationEntries entries) { return entries != AnnotationEntries::None; }
const AnnotationPresence& annotations(const ChartContext& c) { return c.model.annotations.present; }

// The room above and below upright stacks, kept whether their totals are
// shown or not. An area of one category draws no stack and never a total,
// so it keeps none: that room, over the short plot it leaves, could pick
// another tick step, whose axis asks for other room, pass after pass (the
// rows beside stacks on their side and over 100 % ones ask only for shown
// totals, which such an area has none of).
bool stacked_vertical(const ChartContext& c) {
    return vertical(c) && mode_is(c, Mode::Stacked) && !c.model.area_without_span();
}
bool hundred_vertical(const ChartContext& c) { return vertical(c) && mode_is(c, Mode::HundredPercent); }
bool clustered_vertical(const ChartContext& c) { return vertical(c) && mode_is(c, Mode::Clustered); }
bool stacked_horizontal(const ChartContext& c) {
    // The lowest bit of the mode: stacked (0) and hundred-percent (2).
    return c.model.horizontal && (static_cast<unsigned>(c.model.stacking_mode) & 1u) == 0;
}
bool clustered_horizontal(const ChartContext& c) { return c.model.horizontal && mode_is(c, Mode::Clustered); }
bool waterfall_vertical(const ChartContext& c) { return vertical(c) && mode_is(c, Mode::Waterfall); }
bool waterfall_horizontal(const ChartContext& c) { return c.model.horizontal && mode_is(c, Mode::Waterfall); }

// Arrows over vertical bars need room above them; of the 100 % charts only
// stacked 100 % bars carry arrows (at their 100 % tops), not Mekko, area or
// pie charts.
bool arrows_over_bars(const ChartContext& c) {
    return vertical(c) && (!mode_is(c, Mode::HundredPercent) || c.model.chart_type == "stackedBar100");
}
bool cagr_top(const ChartContext& c) {
    return arrows_over_bars(c) && !c.model.mekko_widths && has(annotations(c).cagrs);
}
bool difference_vertical(const ChartContext& c) { return arrows_over_bars(c) && has(annotations(c).difference_arrows); }
bool arrows_horizontal(const ChartContext& c) {
    return c.model.horizontal && (has(annotations(c).difference_arrows) || has(annotations(c).cagrs));
}
bool level_lines(const ChartContext& c) { return has(annotations(c).level_lines); }
// Pie and donut charts: a "donut" document needs the same room for its labels.
bool pie_chart(const ChartContext& c) { return c.model.pie_like; }
bool applies_when_horizontal(const ChartContext& c) { return c.model.horizontal; }
bool always(const ChartContext&) { return true; }

// `annotations.dataLabels.visible` true, or an array with a true entry.
bool data_labels_visible(const DataLabelOptions& labels) {
    if (labels.visible == true) return true;
    if (!labels.visible_by_series) return false;
    return std::any_of(labels.visible_by_series->begin(), labels.visible_by_series->end(),
                       [](const std::optional<bool>& v) { return v == true; });
}

bool labels_on_horizontal_line(const ChartContext& c) {
    if (!c.model.horizontal || !c.model.line_or_area) return false;
    return data_labels_visible(c.model.data_labels) ||
           has(annotations(c).level_arrows) || has(annotations(c).difference_arrows) ||
           has(annotations(c).cagrs) || has(annotations(c).level_lines);
}

bool labels_above_axis_line(const ChartContext& c) {
    const std::optional<std::string>& position = c.model.axes.sides[Side::Bottom].labels.position;
    return vertical(c) && (position == "chart-top" || position == "top");
}

// Level lines take their room through the level-line edges of the bands.
void adds_nothing(const SpaceRequestInput&, ClaimsMap&) {}

const std::array<LayoutSpaceRequest, kLayoutSpaceRequestCount> kTable{{
    {"stacked totals, top", stacked_vertical, stacked_totals_top_request},
    {"stacked totals, bottom", stacked_vertical, stacked_totals_bottom_request},
    {"100 % totals, top", hundred_vertical, hundred_percent_totals_top_request},
    {"clustered totals, top", clustered_vertical, clustered_totals_top_request},
    {"clustered totals, bottom", clustered_vertical, clustered_totals_bottom_request},
    {"horizontal stacked totals", stacked_horizontal, horizontal_stacked_totals_request},
    {"horizontal clustered totals", clustered_horizontal, horizontal_clustered_totals_request},
    {"waterfall totals, top", waterfall_vertical, waterfall_totals_top_request},
    {"waterfall totals, bottom", waterfall_vertical, waterfall_totals_bottom_request},
    {"horizontal waterfall totals", waterfall_horizontal, horizontal_waterfall_totals_request},
    {"CAGR arrow top padding", cagr_top, cagr_arrow_top_request},
    {"difference arrow top padding", difference_vertical, difference_arrow_top_request},
    {"difference arrow bottom padding", difference_vertical, difference_arrow_bottom_request},
    {"difference arrow side padding", arrows_horizontal, arrow_side_request},
    {"level line side padding", level_lines, adds_nothing},
    {"pie series labels", pie_chart, pie_series_labels_request},
    {"vertical category edge labels", vertical, vertical_category_edge_labels_request},
    {"horizontal category labels", applies_when_horizontal, horizontal_category_labels_request},
    {"continuous axis edge labels", always, continuous_axis_edge_labels_request},
    {"data labels or arrows on a horizontal line", labels_on_horizontal_line, nullptr},
    {"labels above the axis line", labels_above_axis_line, above_axis_labels_request},
    {"value axis top label", vertical, value_axis_top_label_request},
}};

}  // namespace

std::span<const LayoutSpaceRequest> layout_space_requests() { return kTable; }

std::vector<std::size_t> applying_space_request_rows(std::span<const LayoutSpaceRequest> table,
                                                     const ChartContext& context, bool include_arrows) {
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!include_arrows && table[i].name.find("arrow") != std::string_view::npos) continue;
        if (table[i].applies(context)) rows.push_back(i);
    }
    return rows;
}

std::vector<std::size_t> applying_space_request_rows(const ChartContext& context, bool include_arrows) {
    return applying_space_request_rows(layout_space_requests(), context, include_arrows);
}

ClaimsMap apply_space_request_table(std::span<const LayoutSpaceRequest> table, const SpaceRequestInput& input,
                                    bool include_arrows) {
    ClaimsMap claims;
    for (const std::size_t i : applying_space_request_rows(table, *input.metrics.context, include_arrows))
        if (table[i].request) table[i].request(input, claims);
    return claims;
}

ClaimsMap apply_layout_space_requests(const SpaceRequestInput& input, bool include_arrows) {
    return apply_space_request_table(layout_space_requests(), input, include_arrows);
}

std::vector<std::string> unserved_space_requests(const ChartContext& context) {
    std::vector<std::string> names;
    for (const LayoutSpaceRequest& row : kTable)
        if (!row.request && row.applies(context)) names.emplace_back(row.name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kg::chart
