#include "src-pptx-com-addin/ui-model/overlay/model/label_offset_handles.h"

#include <algorithm>
#include <map>

#include "src-pptx-com-addin/engine/model/series_rows.h"
#include "src-pptx-com-addin/plan/label_cap.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/target_lists.h"
#include "src-pptx-com-addin/ui-model/overlay/writes/guarded_writes.h"
#include "src-pptx-com-addin/ui-model/overlay/writes/label_placement_path.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin::overlay {

namespace {

// A chart has at most this many series: bounds the combo flags read.
constexpr std::size_t kLabelOffsetMaxSeries = 1000;
// The offset the probe writes, as ratios of the reference size; a label
// that already sits at it is probed at the second.
constexpr double kLabelOffsetProbe = 0.1, kLabelOffsetProbeAgain = 0.2;

struct LabelOffsetCandidate {
    std::string id;
    std::string path;
    double x = 0, y = 0;
};

// The first two segments of a dotted path: labels of one group answer a
// probe alike.
std::string label_offset_group_key(std::string_view path) {
    const std::size_t first = path.find('.');
    if (first == std::string_view::npos) return std::string(path);
    const std::size_t second = path.find('.', first + 1);
    return std::string(path.substr(0, second));
}

std::optional<double> label_offset_number(const Json* object, const char* key) {
    if (!object || !object->is_object() || !object->contains(key) || !(*object)[key].is_number()) return std::nullopt;
    return (*object)[key].get<double>();
}

// Where `id` sits in the layout of `document` with `placement` written at
// `path`; none when the write is refused, the copy cannot be drawn or does
// not draw the label.
std::optional<LabelPoint> label_offset_point_with(const Json& document, const std::string& path, Json placement,
                                                  const std::string& id, double dx, double dy,
                                                  const LabelLayoutService& layout) {
    Json trial = document;
    if (write_label_placement(trial, path, std::move(placement))) return std::nullopt;
    const std::optional<chart::ChartDrawing> drawing = layout(trial);
    if (!drawing) return std::nullopt;
    const std::optional<std::pair<double, double>> at = element_position_by_id(*drawing, id);
    if (!at) return std::nullopt;
    return LabelPoint{id, at->first + dx, at->second + dy};
}

}  // namespace

std::optional<std::pair<double, double>> element_position_by_id(const chart::ChartDrawing& drawing,
                                                                std::string_view id) {
    for (const chart::DrawElement& e : drawing.elements)
        if (e.id == id) return std::pair{e.x, e.y};
    return std::nullopt;
}

std::vector<LabelPoint> collect_label_points(const chart::ChartDrawing& drawing, double dx, double dy) {
    std::vector<LabelPoint> out;
    for (const OverlayElement& e : overlay_elements_of_drawing(drawing, dx, dy)) out.push_back({e.id, e.x, e.y});
    return out;
}

std::optional<LabelOffsetHandle> element_shift_between_layouts(const std::vector<LabelPoint>& first,
                                                               const std::vector<LabelPoint>& second,
                                                               std::string id, std::string companion) {
    const auto with_id = [&](const LabelPoint& p) { return p.id == id; };
    const auto from = std::find_if(first.begin(), first.end(), with_id);
    if (from == first.end()) return std::nullopt;
    const auto to = std::find_if(second.begin(), second.end(), with_id);
    if (to == second.end()) return std::nullopt;
    return LabelOffsetHandle{std::move(id), std::move(companion), to->x - from->x, to->y - from->y};
}

bool is_plain_decimal_id(std::string_view id) {
    return !id.empty() && id.find_first_not_of("0123456789") == std::string_view::npos;
}

namespace {

// The handles of the data and total labels that follow a written offset,
// with their place at a zero offset; in candidate order.
std::vector<LabelOffsetHandle> label_offset_probed_handles(const Json& document,
                                                           const std::vector<OverlayElement>& elements, double dx,
                                                           double dy, const LabelLayoutService& layout) {
    const std::vector<bool> combo = chart::combo_line_series(document, kLabelOffsetMaxSeries);
    // The data and total labels with a placement path; the labels the
    // data-label cap hides are no candidates.
    const std::optional<plan::LabelCapOutcome> cap = cap_overlay_labels(elements);
    const std::vector<LabelOffsetCandidate> candidates = label_offset_handle_list<LabelOffsetCandidate>(
        elements, cap ? cap->hidden : std::unordered_set<std::string>{},
        [&](const OverlayElement& e) -> std::optional<LabelOffsetCandidate> {
            if (!e.id.starts_with("dataLabel-") && !e.id.starts_with("totalLabel-")) return std::nullopt;
            std::optional<std::string> path = label_placement_path_for_id(document, combo, e.id);
            if (!path) return std::nullopt;
            return LabelOffsetCandidate{e.id, std::move(*path), e.x, e.y};
        });
    if (candidates.empty()) return {};

    // One probe per group: the label moves when an offset is written for it.
    std::vector<LabelPathPrefix> responds;
    for (const LabelOffsetCandidate& c : candidates) {
        const std::string key = label_offset_group_key(c.path);
        if (std::any_of(responds.begin(), responds.end(), [&](const LabelPathPrefix& p) { return p.text == key; }))
            continue;
        const Json* now = get_path_value(document, c.path);
        const bool at_probe = label_offset_number(now, "dxRatio") == kLabelOffsetProbe &&
                              label_offset_number(now, "dyRatio") == kLabelOffsetProbe;
        const double ratio = at_probe ? kLabelOffsetProbeAgain : kLabelOffsetProbe;
        const std::optional<LabelPoint> probed = label_offset_point_with(
            document, c.path, Json{{"dxRatio", ratio}, {"dyRatio", ratio}}, c.id, dx, dy, layout);
        responds.push_back({key, probed && (probed->x != c.x || probed->y != c.y)});
    }
    const std::vector<LabelOffsetCandidate> kept = keep_label_items_with_prefix(
        candidates, responds, [](const LabelOffsetCandidate& c) { return std::string_view(c.path); });
    if (kept.empty()) return {};

    // Every kept label at a zero offset, in one copy.
    Json zero = document;
    for (const LabelOffsetCandidate& c : kept)
        if (write_label_placement(zero, c.path, Json{{"dx", 0}, {"dy", 0}})) return {};
    const std::optional<chart::ChartDrawing> drawn = layout(zero);
    if (!drawn) return {};
    // The kept labels where they are now (the candidates came from the
    // elements in list order) against the zero-offset layout; a label that
    // copy no longer draws gets no handle.
    std::vector<LabelPoint> now;
    for (const LabelOffsetCandidate& c : kept) now.push_back({c.id, c.x, c.y});
    const std::vector<LabelPoint> at_zero = collect_label_points(*drawn, dx, dy);
    std::vector<LabelOffsetHandle> out;
    for (const LabelOffsetCandidate& c : kept)
        if (std::optional<LabelOffsetHandle> h = element_shift_between_layouts(now, at_zero, c.id, c.path))
            out.push_back(std::move(*h));
    return out;
}

}  // namespace

std::optional<LabelOffsetHandles> label_offset_handles_at(const Json& document,
                                                          const std::vector<OverlayElement>& elements, double dx,
                                                          double dy, double reference_width, double reference_height,
                                                          const LabelLayoutService& layout,
                                                          const SeriesLabelRecordService& series_records) {
    LabelOffsetHandles out{{}, reference_width, reference_height};
    out.handles = label_offset_probed_handles(document, elements, dx, dy, layout);
    // Series labels drawn under plain decimal ids: their records come from
    // one layout of the unchanged document, after the probed handles.
    const bool decimal = std::any_of(elements.begin(), elements.end(),
                                     [](const OverlayElement& e) { return is_plain_decimal_id(e.id); });
    if (decimal && series_records)
        for (LabelOffsetHandle& record : series_records(document)) out.handles.push_back(std::move(record));
    if (out.handles.empty()) return std::nullopt;
    return out;
}

}  // namespace kg::addin::overlay
