// Shared value scales of the charts of one slide. A link lives only in its
// members' documents: `scaleLink` {id, range}; the members are found again by
// the id among the native charts of the slide. Settling a link combines the
// members' own value ranges into one, writes it into each member and redraws
// those whose document changed; a link with one member left is dissolved.
// Nothing here starts an undo entry except link and unlink themselves.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/model/scale_link_range.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

// The way the value axes of all the documents run (0 vertical, 1
// horizontal) when two or more documents share it; none when one cannot
// share a scale (asking no further), the ways differ, or fewer than two.
std::optional<std::uint8_t> common_scale_link_orientation(const std::vector<Json>& documents);

using ValueRange = chart::ScaleLinkRange;

// The value-axis range the chart's own data and settings give, the link's
// stored range left out; "unsupported_chart" when it has no cartesian layout.
OpResult<ValueRange> natural_value_range(const Json& document);

// Indices of the entries whose scaleLink id equals the link id.
std::vector<std::size_t> scale_link_members(const std::vector<SlideChartRecord>& entries, std::string_view link_id);

struct LinkSettlement {
    std::optional<ValueRange> range;
    std::vector<Json> reports;  // LinkedRedrawReport of each redrawn chart
};

// {chart_ref, shapes, writes, created, deleted}, or {chart_ref, deferred}
// while the chart's text is edited in place (its stored document is written).
OpResult<Json> redraw_linked_chart(IDispatch* slide, SlideChartRecord& entry);

OpResult<LinkSettlement> settle_scale_link(IDispatch* slide, std::vector<SlideChartRecord>& entries,
                                           std::string_view link_id);
// Lists the slide's charts itself; a failure is logged and gives no reports.
std::vector<Json> settle_scale_link_on_slide(IDispatch* slide, std::string_view link_id);

// What an edit of a linked chart does to the other members.
struct ScaleLinkPlan {
    enum class Kind { nothing, resettle, spread } kind = Kind::nothing;
    std::string link_id;
    ValueRange range;
    std::vector<SlideChartRecord> partners;
};

// Before the edited chart is drawn: writes the new common range into the new
// document, or takes the chart out of its link, and plans the partners.
OpResult<ScaleLinkPlan> plan_scale_link_after_edit(const ResolvedChart& chart, const Json& old_document,
                                                   Json& new_document);
// After the edited chart was redrawn; failures are logged, never returned.
std::vector<Json> apply_scale_link_plan(IDispatch* slide, ScaleLinkPlan& plan);

// Links the charts under a new id: {link_id, range, charts, left_links, ms}.
OpResult<Json> link_chart_scales(IDispatch* application, const std::vector<std::string>& chart_refs);
// The other charts of the chart's slide whose value axes run the same way.
OpResult<std::vector<std::string>> slide_scale_partners(IDispatch* application, std::string_view chart_ref);
OpResult<Json> link_scale_with_slide_charts(IDispatch* application, std::string_view chart_ref);
// Takes the chart out of its link: {chart_ref, left_link, shapes, writes, others}.
OpResult<Json> unlink_chart_scale(IDispatch* application, std::string_view chart_ref);

}  // namespace kg::addin
