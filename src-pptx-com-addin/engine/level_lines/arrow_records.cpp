#include "engine/level_lines/arrow_records.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "base/numbers.h"
#include "engine/annotations/cagr_texts.h"
#include "engine/annotations/label_lines.h"
#include "engine/annotations/value_texts.h"
#include "engine/json/json_read.h"
#include "engine/level_lines/annotation_context.h"
#include "engine/model/chart_context.h"

namespace kg::engine {
namespace {

constexpr double kDefaultArrowLineWidth = 1.5;  // px
constexpr std::uint64_t kLabelPositionSteps = 6;

bool clustered(const ChartContext& context) { return context.model.stacking_mode == StackingMode::Clustered; }

double arrow_line_width(const Json& entry) {
    const auto width = json_number(json_member(entry, "lineWidth"));
    return width && *width > 0 ? *width : kDefaultArrowLineWidth;
}

// A y offset read for the geometry: present when a number, negated in
// horizontal charts, where the value axis runs along x.
std::pair<bool, double> arrow_offset(const Json& entry, const char* key, bool horizontal) {
    const auto offset = json_number(json_member(entry, key));
    if (!offset) return {false, 0};
    return {true, horizontal ? -*offset : *offset};
}

double difference_label_position(const Json& entry) {
    const auto index = json_number(json_member(entry, "labelPositionIndex"));
    if (!index) return 0.5;
    const auto i = saturating_cast<std::uint64_t>(std::isnan(*index) ? 0.0 : std::fmax(*index, 0.0));
    if (i > kLabelPositionSteps) return 0.5;
    return static_cast<double>(i) / static_cast<double>(kLabelPositionSteps);
}

}  // namespace

std::uint64_t arrow_end_row(const ChartContext& context, const Json& entry, bool is_start) {
    const auto number = json_number(json_member(entry, is_start ? "startSeries" : "endSeries"));
    if (!number || !(*number >= 0)) return 0;
    const auto row = saturating_cast<std::uint64_t>(*number);
    return row < context.model.series_count() ? row : 0;
}

double arrow_site_value(const ChartContext& context, const ArrowScene& scene, std::uint64_t column,
                        std::uint64_t row) {
    const bool by_series = clustered(context);
    for (const ArrowSite& site : scene.sites) {
        if (site.column != column) continue;
        if (by_series && site.series != row) continue;
        return site.value;
    }
    return 0;
}

std::pair<std::string, std::string> difference_label_texts(const ChartContext& context, const Json& entry,
                                                           double start_value, double end_value) {
    const double d = end_value - start_value;
    const double percent = start_value == 0 ? 0 : d / std::fabs(start_value) * 100;
    return {annotations::signed_value_text(d, annotations::annotation_number_format(context.document(), entry, false)),
            annotations::signed_value_text(percent,
                                           annotations::annotation_number_format(context.document(), entry, true))};
}

DifferenceArrowRecord difference_arrow_record(const text::TextMetrics& metrics, const ArrowScene& scene,
                                              const ArrowEntry& entry, double start_value, double end_value) {
    const ChartContext& context = *metrics.context;
    const Json& e = *entry.entry;
    DifferenceArrowRecord r;
    r.label_position = difference_label_position(e);
    if (clustered(context)) {
        r.start_on_series = r.end_on_series = true;
        r.start_row = arrow_end_row(context, e, true);
        r.end_row = arrow_end_row(context, e, false);
    }
    std::tie(r.offset_present, r.connector_offset) = arrow_offset(e, "horizontalYOffset", scene.horizontal);
    r.start_column = entry.start;
    r.end_column = entry.end;
    r.line_width = arrow_line_width(e);

    const auto [absolute, percentage] = difference_label_texts(context, e, start_value, end_value);
    const auto box = annotations::label_box_extent(metrics, e, "difference", absolute, percentage);
    r.label_across = scene.horizontal ? box.height : box.width;
    r.label_along = scene.horizontal ? box.width : box.height;
    return r;
}

CagrArrowRecord cagr_arrow_record(const text::TextMetrics& metrics, const ArrowScene& scene,
                                  const ArrowEntry& entry, double start_value, double end_value) {
    const ChartContext& context = *metrics.context;
    const Json& e = *entry.entry;
    CagrArrowRecord r;
    if (clustered(context)) {
        r.start_on_series = r.end_on_series = true;
        r.start_row = arrow_end_row(context, e, true);
        r.end_row = arrow_end_row(context, e, false);
    }
    std::tie(r.start_offset_present, r.start_offset) = arrow_offset(e, "startYOffset", scene.horizontal);
    std::tie(r.end_offset_present, r.end_offset) = arrow_offset(e, "endYOffset", scene.horizontal);
    r.start_column = entry.start;
    r.end_column = entry.end;
    r.line_width = arrow_line_width(e);
    const double periods =
        static_cast<double>(entry.end > entry.start ? entry.end - entry.start : entry.start - entry.end);
    const std::string text = annotations::cagr_label_text(context, e, start_value, end_value, periods);
    const auto box = annotations::label_box_extent(metrics, e, "cagr", "", text);
    r.label_across = scene.horizontal ? box.height : box.width;
    r.label_along = scene.horizontal ? box.width : box.height;
    return r;
}

KeyedDifferenceRecord difference_arrow_record_step(const text::TextMetrics& metrics, const ArrowScene& scene,
                                                   const ArrowEntry& entry, const ArrowEndpointOffsets& offsets) {
    const ChartContext& context = *metrics.context;
    const double start = arrow_site_value(context, scene, entry.start, arrow_end_row(context, *entry.entry, true));
    const double end = arrow_site_value(context, scene, entry.end, arrow_end_row(context, *entry.entry, false));
    return {std::string(entry.key), offsets, difference_arrow_record(metrics, scene, entry, start, end)};
}

KeyedCagrRecord cagr_arrow_record_step(const text::TextMetrics& metrics, const ArrowScene& scene,
                                       const ArrowEntry& entry) {
    const ChartContext& context = *metrics.context;
    const double start = arrow_site_value(context, scene, entry.start, arrow_end_row(context, *entry.entry, true));
    const double end = arrow_site_value(context, scene, entry.end, arrow_end_row(context, *entry.entry, false));
    return {std::string(entry.key), cagr_arrow_record(metrics, scene, entry, start, end)};
}

std::vector<ArrowEntry> keep_difference_entries_for_records(const ChartContext& context,
                                                            const std::vector<ArrowEntry>& entries) {
    std::vector<ArrowEntry> kept;
    for (const ArrowEntry& e : entries) {
        if (e.start != e.end ||
            (clustered(context) && arrow_end_row(context, *e.entry, true) != arrow_end_row(context, *e.entry, false)))
            kept.push_back(e);
    }
    return kept;
}

AnnotationArrows collect_annotation_arrows(const text::TextMetrics& metrics, const ArrowScene& scene) {
    AnnotationArrows out;
    if (!metrics.context) return out;
    const ChartContext& context = *metrics.context;
    const std::uint64_t categories = context.model.category_count();
    const Json& annotations = json_member(context.document(), "annotations");

    const std::vector<ArrowEntry> kept = keep_difference_entries_for_records(
        context, annotation_entries(json_member(annotations, "differenceArrows"), categories));
    double group_width = 0;
    for (const ArrowSite& site : scene.sites) {
        if (site.site_kind != 0) continue;
        group_width = site.right - site.left;
        if (clustered(context)) {
            const std::size_t visible = next_visible_series(context, 0, context.model.series_count()).size();
            group_width *= static_cast<double>(std::max<std::size_t>(visible, 1));
        }
        break;
    }
    const std::vector<ArrowEndpointOffsets> offsets = shared_endpoint_offsets(kept, group_width, clustered(context));
    for (std::size_t i = 0; i < kept.size() && i < offsets.size(); ++i)
        out.difference.push_back(difference_arrow_record_step(metrics, scene, kept[i], offsets[i]));

    for (const ArrowEntry& entry : annotation_entries(json_member(annotations, "cagrs"), categories))
        out.cagr.push_back(cagr_arrow_record_step(metrics, scene, entry));
    return out;
}

}  // namespace kg::engine
