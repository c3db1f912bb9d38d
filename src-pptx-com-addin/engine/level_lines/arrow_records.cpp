/*
 * Turns the chart model's arrow entries into measured records and, with lanes on, lets the lane
 * step move them. Collection runs in a fixed order: difference entries that draw nothing are
 * dropped, the kept ones get their shared end offsets, records are built from anchor values and
 * label sizes, and then both kinds go to the lane step together and its pushes are written back by
 * key. Offsets and label extents are put into the oriented frame while the records are built, so
 * the conversions to lane inputs copy them without asking about orientation.
 */
#include "src-pptx-com-addin/engine/level_lines/arrow_records.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/annotations/cagr_texts.h"
#include "src-pptx-com-addin/engine/annotations/label_lines.h"
#include "src-pptx-com-addin/engine/annotations/value_texts.h"
#include "src-pptx-com-addin/engine/document/arrow_kinds.h"
#include "src-pptx-com-addin/engine/level_lines/annotation_context.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {
namespace {

constexpr double kDefaultArrowLineWidth = 1.5;  // px
constexpr std::uint64_t kLabelPositionSteps = 6;

// Keeps NaN and infinities out of the lane geometry, where one would spread through the sums it
// enters.
double finite_or_zero(double v) { return std::isfinite(v) ? v : 0; }

bool clustered(const ChartContext& context) { return context.model.stacking_mode == StackingMode::Clustered; }

double arrow_line_width(const ArrowAnnotation& entry) {
    const std::optional<double> width = entry.style.line_width;
    // A width of zero, below zero or NaN gives the default too, since NaN fails the comparison.
    return width && *width > 0 ? *width : kDefaultArrowLineWidth;
}

// A y offset read for the geometry: present when a number, negated in
// horizontal charts, where the value axis runs along x.
std::pair<bool, double> arrow_offset(std::optional<double> offset, bool horizontal) {
    // The flag keeps a missing offset apart from an offset of exactly 0.
    if (!offset) return {false, 0};
    return {true, horizontal ? -*offset : *offset};
}

double difference_label_position(const ArrowAnnotation& entry) {
    const std::optional<double> index = entry.label_position_index;
    if (!index) return 0.5;
    // Negative and NaN indexes become 0, the start of the arrow, while an index above 6 falls back
    // to the middle: 2 gives 2/6 = 0.333, -1 gives 0 and 7 gives 0.5.
    const auto i = saturating_cast<std::uint64_t>(std::isnan(*index) ? 0.0 : std::fmax(*index, 0.0));
    if (i > kLabelPositionSteps) return 0.5;
    return static_cast<double>(i) / static_cast<double>(kLabelPositionSteps);
}

}  // namespace

std::uint64_t arrow_end_row(const ChartContext& context, const ArrowAnnotation& entry, bool is_start) {
    const std::optional<double> number = is_start ? entry.start_series : entry.end_series;
    // Written as a negated >= so that NaN is rejected along with negative numbers, before the
    // cast.
    if (!number || !(*number >= 0)) return 0;
    const auto row = saturating_cast<std::uint64_t>(*number);
    // A row past the end goes to the first series and is not clamped to the last: with 3 series, 2
    // stays 2 and 3 becomes 0.
    return row < context.model.series_count() ? row : 0;
}

double arrow_anchor_value(const ChartContext& context, const ArrowAnchorMap& map, std::uint64_t column,
                        std::uint64_t row) {
    const bool by_series = clustered(context);
    for (const ArrowAnchor& anchor : map.anchors) {
        // Obstacle-only anchors share the list but stand for no arrow end, so their values must
        // not reach a label.
        if (anchor.obstacle_only || anchor.category != column) continue;
        if (by_series && anchor.series() != row) continue;
        return anchor.value;
    }
    // A missing anchor reads as a value of 0, so the arrow still gets a record and a label text.
    return 0;
}

std::pair<std::string, std::string> difference_label_texts(const ChartContext& context, const AnnotationStyle& style,
                                                           double start_value, double end_value) {
    const double d = end_value - start_value;
    // Dividing by the magnitude keeps the percentage's sign equal to the difference's: from -50 to
    // 25, d is 75 and the change is +150, not -150.
    const double percent = start_value == 0 ? 0 : d / std::fabs(start_value) * 100;
    return {annotations::signed_value_text(d, annotations::annotation_number_format(context.model.number_formats, style, false)),
            annotations::signed_value_text(percent,
                                           annotations::annotation_number_format(context.model.number_formats, style, true))};
}

DifferenceArrowRecord difference_arrow_record(const text::TextMetrics& metrics, const ArrowAnchorMap& map,
                                              const ArrowEntry& entry, double start_value, double end_value) {
    const ChartContext& context = *metrics.context;
    const ArrowAnnotation& e = *entry.entry;
    DifferenceArrowRecord r;
    r.label_position = difference_label_position(e);
    // In other charts the flags stay false and the rows 0, which makes both ends column totals.
    if (clustered(context)) {
        r.start_on_series = r.end_on_series = true;
        r.start_row = arrow_end_row(context, e, true);
        r.end_row = arrow_end_row(context, e, false);
    }
    std::tie(r.offset_present, r.connector_offset) = arrow_offset(e.horizontal_y_offset, map.horizontal);
    r.start_column = entry.start;
    r.end_column = entry.end;
    r.line_width = arrow_line_width(e);

    const auto [absolute, percentage] = difference_label_texts(context, e.style, start_value, end_value);
    const auto box = annotations::label_box_extent(metrics, e.style, arrow_kind_word(ArrowKind::Difference), absolute, percentage);
    // On horizontal charts the category axis runs down the page, so the box's height is its extent
    // across the columns and its width lies along the values.
    r.label_across = map.horizontal ? box.height : box.width;
    r.label_along = map.horizontal ? box.width : box.height;
    return r;
}

CagrArrowRecord cagr_arrow_record(const text::TextMetrics& metrics, const ArrowAnchorMap& map,
                                  const ArrowEntry& entry, double start_value, double end_value) {
    const ChartContext& context = *metrics.context;
    const ArrowAnnotation& e = *entry.entry;
    CagrArrowRecord r;
    if (clustered(context)) {
        r.start_on_series = r.end_on_series = true;
        r.start_row = arrow_end_row(context, e, true);
        r.end_row = arrow_end_row(context, e, false);
    }
    std::tie(r.start_offset_present, r.start_offset) = arrow_offset(e.start_y_offset, map.horizontal);
    std::tie(r.end_offset_present, r.end_offset) = arrow_offset(e.end_y_offset, map.horizontal);
    r.start_column = entry.start;
    r.end_column = entry.end;
    r.line_width = arrow_line_width(e);
    // The smaller column is subtracted from the larger because the indexes are unsigned and would
    // wrap: 5 to 2 gives 3 periods, as does 2 to 5.
    const double periods =
        static_cast<double>(entry.end > entry.start ? entry.end - entry.start : entry.start - entry.end);
    const std::string text = annotations::cagr_label_text(context, e.style, start_value, end_value, periods);
    // The absolute text is left empty, so the box is measured for the rate alone.
    const auto box = annotations::label_box_extent(metrics, e.style, arrow_kind_word(ArrowKind::Cagr), "", text);
    r.label_across = map.horizontal ? box.height : box.width;
    r.label_along = map.horizontal ? box.width : box.height;
    return r;
}

KeyedDifferenceRecord difference_arrow_record_step(const text::TextMetrics& metrics, const ArrowAnchorMap& map,
                                                   const ArrowEntry& entry, const ArrowEndpointOffsets& offsets) {
    const ChartContext& context = *metrics.context;
    // The row matters to the lookup in clustered charts; elsewhere the column's first usable
    // anchor decides.
    const double start = arrow_anchor_value(context, map, entry.start, arrow_end_row(context, *entry.entry, true));
    const double end = arrow_anchor_value(context, map, entry.end, arrow_end_row(context, *entry.entry, false));
    return {std::string(entry.key), offsets, difference_arrow_record(metrics, map, entry, start, end)};
}

KeyedCagrRecord cagr_arrow_record_step(const text::TextMetrics& metrics, const ArrowAnchorMap& map,
                                       const ArrowEntry& entry) {
    const ChartContext& context = *metrics.context;
    const double start = arrow_anchor_value(context, map, entry.start, arrow_end_row(context, *entry.entry, true));
    const double end = arrow_anchor_value(context, map, entry.end, arrow_end_row(context, *entry.entry, false));
    return {std::string(entry.key), cagr_arrow_record(metrics, map, entry, start, end)};
}

std::vector<ArrowEntry> keep_difference_entries_for_records(const ChartContext& context,
                                                            const std::vector<ArrowEntry>& entries) {
    std::vector<ArrowEntry> kept;
    for (const ArrowEntry& e : entries) {
        // In a clustered chart an arrow within one column survives if its rows differ: series 0 to
        // 1 in column 2 is kept, but a missing start series with end series 0 reads as 0 to 0 and
        // is dropped.
        if (e.start != e.end ||
            (clustered(context) && arrow_end_row(context, *e.entry, true) != arrow_end_row(context, *e.entry, false)))
            kept.push_back(e);
    }
    return kept;
}

AnnotationArrows collect_annotation_arrows(const text::TextMetrics& metrics, const ArrowAnchorMap& map,
                                           bool lanes) {
    AnnotationArrows out;
    // The context is dereferenced throughout the steps below, so metrics without one yield empty
    // lists here.
    if (!metrics.context) return out;
    const ChartContext& context = *metrics.context;
    const std::uint64_t categories = context.model.category_count();
    const AnnotationOptions& annotations = context.model.annotations;

    const std::vector<ArrowEntry> kept = keep_difference_entries_for_records(
        context, annotation_entries(annotations.difference_arrows, categories));
    double group_width = 0;
    for (const ArrowAnchor& anchor : map.anchors) {
        if (anchor.obstacle_only) continue;
        // The first usable anchor sets the width for the whole chart. A clustered anchor covers
        // one series, so its width is multiplied by the visible series: 20 px and 3 series give
        // 60. The count is held to at least 1 so that the width does not collapse to 0.
        group_width = anchor.x1 - anchor.x0;
        if (clustered(context)) {
            const std::size_t visible = next_visible_series(context, 0, context.model.series_count()).size();
            group_width *= static_cast<double>(std::max<std::size_t>(visible, 1));
        }
        break;
    }
    // The offsets are worked out over the kept entries as a whole, since arrows that share an end
    // affect one another. Results are matched to entries by index, so `kept` must not be reordered
    // or filtered between here and the loop.
    const std::vector<ArrowEndpointOffsets> offsets = shared_endpoint_offsets(kept, group_width, clustered(context));
    for (std::size_t i = 0; i < kept.size() && i < offsets.size(); ++i)
        out.difference.push_back(difference_arrow_record_step(metrics, map, kept[i], offsets[i]));

    for (const ArrowEntry& entry : annotation_entries(annotations.cagrs, categories))
        out.cagr.push_back(cagr_arrow_record_step(metrics, map, entry));

    // Both kinds go into one call because the lane step has to clear arrows of one kind against
    // the other. The inputs are separate copies, so writing the results into `out` does not
    // disturb them.
    if (lanes) {
        std::vector<LaneArrowInput> lane_arrows;
        for (const KeyedDifferenceRecord& d : out.difference)
            lane_arrows.push_back({d.key, lane_arrow_of(d.record, d.offsets)});
        std::vector<SlopedArrowInput> sloped_arrows;
        for (const KeyedCagrRecord& c : out.cagr) sloped_arrows.push_back({c.key, sloped_arrow_of(c.record)});
        apply_arrow_lanes(out, assign_arrow_lanes(map, lane_arrows, sloped_arrows));
    }
    return out;
}

std::vector<ArrowShape> arrow_shapes_for_requests(const text::TextMetrics& metrics, const ArrowAnchorMap& map,
                                                  bool differences, bool cagrs) {
    // Both kinds are collected even when one is asked for, because an arrow's lane depends on the
    // others; leaving a kind out earlier would measure arrows in places where they are not drawn.
    AnnotationArrows arrows = collect_annotation_arrows(metrics, map, map.lanes);
    std::vector<ArrowShape> shapes;
    if (differences)
        for (KeyedDifferenceRecord& d : arrows.difference) shapes.emplace_back(DifferenceArrowShape{d.offsets, d.record});
    if (cagrs)
        for (KeyedCagrRecord& c : arrows.cagr) shapes.emplace_back(c.record);
    return shapes;
}

const KeyedDifferenceRecord* ArrowPlacement::difference(std::string_view key) const {
    // The returned pointer refers into the vector and is valid until that vector changes or the
    // placement goes away.
    for (const KeyedDifferenceRecord& d : arrows.difference)
        if (d.key == key) return &d;
    return nullptr;
}

const KeyedCagrRecord* ArrowPlacement::cagr(std::string_view key) const {
    for (const KeyedCagrRecord& c : arrows.cagr)
        if (c.key == key) return &c;
    return nullptr;
}

LaneArrow lane_arrow_of(const DifferenceArrowRecord& r, const ArrowEndpointOffsets& offsets) {
    LaneArrow a;
    a.spec.start_by_row = r.start_on_series;
    a.spec.start_row = r.start_row;
    a.spec.end_by_row = r.end_on_series;
    a.spec.end_row = r.end_row;
    // The finiteness test goes into the flag itself, so a NaN offset is treated as no offset and
    // not as one of 0.
    a.spec.has_lane_offset = r.offset_present && std::isfinite(r.connector_offset);
    a.spec.lane_offset = a.spec.has_lane_offset ? r.connector_offset : 0;
    a.spec.start_category = r.start_column;
    a.spec.end_category = r.end_column;
    a.spec.label_position = r.label_position;
    a.spec.stroke_width = r.line_width;
    a.spec.label_width = r.label_across;
    a.spec.label_height = r.label_along;
    // Just the two dx shifts are passed on; a push already stored in `lane_dy` is not fed back
    // into the lane step.
    a.offsets = {finite_or_zero(offsets.start_dx), finite_or_zero(offsets.end_dx)};
    return a;
}

SlopedArrowSpec sloped_arrow_of(const CagrArrowRecord& r) {
    SlopedArrowSpec s;
    s.start_by_row = r.start_on_series;
    s.start_row = r.start_row;
    s.end_by_row = r.end_on_series;
    s.end_row = r.end_row;
    if (r.start_offset_present && std::isfinite(r.start_offset)) s.start_offset = r.start_offset;
    if (r.end_offset_present && std::isfinite(r.end_offset)) s.end_offset = r.end_offset;
    s.start_category = r.start_column;
    s.end_category = r.end_column;
    // Before the lane step this pair is (0, 0.5). Afterwards it holds the push and label place, so
    // converting the same record again describes the moved arrow, which is how the CAGR layout
    // draws it.
    s.push = finite_or_zero(r.lane.first);
    s.label_position = std::isfinite(r.lane.second) ? r.lane.second : 0.5;
    s.stroke_width = r.line_width;
    s.label_width = r.label_across;
    s.label_height = r.label_along;
    return s;
}

void apply_arrow_lanes(AnnotationArrows& arrows, const ArrowLaneResults& results) {
    for (const LaneResult& result : results.lane) {
        const auto it = std::find_if(arrows.difference.begin(), arrows.difference.end(),
                                     [&](const KeyedDifferenceRecord& d) { return d.key == result.id; });
        // The kind is checked before `std::get`, which throws when the variant holds the other
        // geometry.
        if (it == arrows.difference.end() || result.item.sloped) continue;
        const LaneArrowGeometry& g = std::get<LaneArrowGeometry>(result.item.geometry);
        const double push = result.item.push;
        // The push is a distance outward and gains its sign here: 8 on side 1 gives 8, on the
        // other side -8. The separate zero case avoids storing -0.0.
        it->offsets.lane_dy = push == 0 ? 0 : (g.side == 1 ? push : -push);
    }
    for (const LaneResult& result : results.sloped) {
        const auto it = std::find_if(arrows.cagr.begin(), arrows.cagr.end(),
                                     [&](const KeyedCagrRecord& c) { return c.key == result.id; });
        if (it == arrows.cagr.end() || !result.item.sloped) continue;
        const SlopedArrowGeometry& g = std::get<SlopedArrowGeometry>(result.item.geometry);
        // Unlike `lane_dy`, the push is stored without a sign for the side, as `sloped_arrow_of`
        // hands it back to the geometry in that form.
        it->record.lane = {result.item.push, g.label_position};
    }
}

}  // namespace kg::chart
