/*
 * Draws the bottom axis, then the markers, then the point labels, and what one step leaves behind
 * steers the next. The marker loop fills the obstacles, the filled discs and the unplaced labels
 * together, so a label is also placed against the markers of later points. After the label cap,
 * the kept labels share one placement run, and finish_scatter_label turns its results into
 * elements in order. The px boxes in `shown`, seeded with axis labels and title blocks, decide
 * which labels stay visible, so changing the order changes the chart.
 */
#include "src-pptx-com-addin/engine/scatter_details/scatter_details.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "src-pptx-com-addin/engine/axis_labels/label_extents.h"
#include "src-pptx-com-addin/engine/axis_labels/label_offsets.h"
#include "src-pptx-com-addin/engine/axis_labels/text_fitting.h"
#include "src-pptx-com-addin/engine/leadlines/line_stroke.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/label_overrides.h"
#include "src-pptx-com-addin/engine/model/plot_regions.h"
#include "src-pptx-com-addin/engine/placement/label_cap.h"
#include "src-pptx-com-addin/engine/placement/placement_driver.h"
#include "src-pptx-com-addin/engine/placement/placement_profiles.h"
#include "src-pptx-com-addin/engine/scatter/box_border_snap.h"
#include "src-pptx-com-addin/engine/scatter_details/scatter_label_parts.h"
#include "src-pptx-com-addin/engine/scatter_details/scatter_marker.h"
#include "src-pptx-com-addin/engine/scatter_details/scatter_value_axis.h"
#include "src-pptx-com-addin/engine/style/color.h"
#include "src-pptx-com-addin/engine/style/text_style.h"

namespace kg::chart {
namespace {

constexpr double kScatterPointsPerPixel = 0.75;

// Layout works in pixels and a DrawElement holds points: a box 100 px wide is stored as 75.
void set_scatter_box_px(DrawElement& element, double x, double y, double width, double height) {
    element.x = x * kScatterPointsPerPixel;
    element.y = y * kScatterPointsPerPixel;
    element.width = width * kScatterPointsPerPixel;
    element.height = height * kScatterPointsPerPixel;
}

// Whether the text colour of a label follows the marker it sits on.
bool scatter_label_auto_color(const ScatterLabelOverride& own, const DataLabelOptions& labels) {
    if (own.font_color_given) return false;
    const std::optional<std::string>& background = labels.background_color;
    return !background || *background == "transparent" || background->starts_with("rgba(250, 250, 250, 0)");
}

// The label of one point, or none when it has no label.
std::optional<CappedScatterLabel> prepare_scatter_label(const ChartLayout& layout, const text::TextMetrics& metrics,
                                                        const ScatterPoint& point, const MarkerFootprint& footprint,
                                                        std::size_t own_obstacle, const Rect& plot) {
    const ChartModel& model = layout.context.model;
    const DataLabelOptions& labels = model.data_labels;
    const ScatterLabelOverride& own = model.scatter_points.label(point.index);
    if (own.hidden) return std::nullopt;
    if (!labels.shown_for(point.category_index)) return std::nullopt;
    std::string text = scatter_label_text(model.scatter_points, labels.number_format, point);
    if (text.empty()) return std::nullopt;

    const double pt = own.font_size ? *own.font_size : labels.font_size.value_or(11);
    const std::string family = own.font_family ? *own.font_family : labels.font_family.value_or("Arial");
    // 11 pt gives 14.663 px, the size used for measuring; the element itself keeps the size in
    // points.
    const double px = pt * 1.333;

    // The placement keeps a label within the plot, and one wider than the
    // plot would run past its end (and off the canvas, as huge numbers
    // written out in full do): such a label is cut with "..." to the plot.
    FittedText fitted = fit_text_to_width(metrics, std::move(text), plot.width - 4, px, family);
    // From here on the cut text counts: the recorded height and the recorded offset below are
    // looked up by it, and it is the text that is drawn.
    text = std::move(fitted.text);
    const double w = fitted.width;
    // Without a recorded height, 14.663 px x 1.07 = 15.69 rounds to a text height of 16 px.
    const double h = recorded_label_height(layout.context.text_boxes, text, px).value_or(std::round(px * 1.07));
    // The 4 px are 2 px on either side of the text, and the same 4 px were taken off the plot
    // width for the fit above.
    const double width = w + 4, height = h + 4;
    const double px0 = footprint.cx, py0 = footprint.cy, r2 = footprint.label_radius;
    // Only the label is given up here; the point's marker and its obstacle are already in their
    // lists.
    if (!std::isfinite(width) || !std::isfinite(height) || !std::isfinite(px0) || !std::isfinite(py0))
        return std::nullopt;
    // The label fits when half the box's diagonal stays 2.5 px inside the marker's circle. A 34 x
    // 20 box has a half diagonal of 19.7, so it needs a label radius of at least about 22.3.
    const bool fits = std::hypot(width / 2, height / 2) <= std::fmax(r2 - 2.5, 0.0);

    const auto& recorded = layout.context.text_boxes.label_boxes;
    const auto offset_it = recorded.find({"ScatterRenderer", text});
    // The fallback depends on the font size alone: at 14.663 px it is 3.805 - 13 = -9.195. With a
    // text height of 16, the box offset below becomes 8 - 9.195, so the box is drawn about 1.2 px
    // above the placed position.
    const double t = offset_it != recorded.end() ? offset_it->second : 0.2595 * px - std::round(0.905 * px);

    CappedScatterLabel label;
    FreeLabelState& state = label.state;
    state.anchor = {px0, py0};
    state.size = {width, height};
    state.box_offset = {0, h / 2 + t};
    state.kind = 0;
    // The container is the square around the marker's label radius; the two fields after it
    // describe the circle inside that square.
    state.container = LabelBox{px0 - r2, py0 - r2, px0 + r2, py0 + r2};
    state.container_round = true;
    state.container_radius = r2;
    // This is an index into the caller's obstacle list, so entries there may be appended but not
    // reordered or removed before the placement has run.
    state.own_obstacle = own_obstacle;
    // The marker's obstacle carries the same group, the point's index.
    state.group = point.index;
    state.distances = scatter_label_distances(width, height, r2);
    // A label that does not fit prefers a spot 4 px clear of the marker: with r2 = 5 and a height
    // of 20 its centre goes 19 px above the point.
    state.preferred = PreferredOffset{0, fits ? 0 : -(r2 + height / 2 + 4), !fits};
    // The manual offset is worked out against the plot's size. Its presence also exempts the label
    // from being hidden in finish_scatter_label.
    label.stored_offset = apply_label_offset_ratios(own.manual_placement, plot.width, plot.height);

    DrawElement& element = label.item.element;
    element.id = "dataLabel-" + std::to_string(point.index) + "-" + std::to_string(point.category_index);
    element.kind = ElementKind::DataLabel;
    // Indices too large for 32 bits stop at the maximum instead of wrapping round to another
    // series' number; the id above keeps them in full.
    element.series = static_cast<std::uint32_t>(std::min<std::size_t>(point.category_index, UINT32_MAX));
    element.category = static_cast<std::uint32_t>(std::min<std::size_t>(point.index, UINT32_MAX));
    // This box, centred on the marker, is provisional. finish_scatter_label overwrites it for kept
    // labels, while those the cap drops never get that far.
    set_scatter_box_px(element, px0 - width / 2, py0 - height / 2, width, height);
    TextStyle style = read_font_style(text, data_label_style(layout.context), "center");
    style.font_size = pt;
    style.font_family = family;
    // A colour that cannot be normalized leaves the data label style's colour in place.
    if (own.font_color)
        if (std::optional<std::string> normal = normalize_color(*own.font_color)) style.font_color = std::move(*normal);
    element.text = std::move(style);

    const std::optional<std::string>& background =
        own.background_color ? own.background_color : labels.background_color;
    // A background that does not parse as a fill leaves the label without fill and without rounded
    // corners. The opacity is set only for a translucent one.
    if (background)
        if (const std::optional<FillColor> fill = parse_fill_color(*background)) {
            element.fill = fill->color;
            element.corner_radius = 2.25;
            if (fill->alpha < 1) element.fill_opacity = fill->alpha;
        }

    label.item.auto_color = scatter_label_auto_color(own, labels);
    // The marker's centre and radius travel with the label because finish_scatter_label needs them
    // for the leader line after the placement has moved it.
    label.item.px = px0;
    label.item.py = py0;
    label.item.r2 = r2;
    return label;
}

// The free text boxes, widened by 4 px, as obstacles of kind 4.
void add_scatter_text_box_obstacles(const ChartLayout& layout, const Rect& plot, std::vector<LabelObstacle>& obstacles) {
    for (const FreeTextBox& box : next_visible_text_item(layout.context.model.free_text_boxes, layout.context, plot)) {
        LabelObstacle obstacle;
        obstacle.kind = 4;
        obstacle.rect = LabelBox{box.box.x - 4, box.box.y - 4, box.box.x + box.box.width + 4, box.box.y + box.box.height + 4};
        obstacles.push_back(obstacle);
    }
}

// A placed coordinate kept inside [start + s/2, end - s/2] (the start edge
// wins for a label larger than the plot).
double clamp_scatter_label_into_plot(double value, double start, double length, double s) {
    // `value` is the label's centre. For a plot from 50 to 150, a 40 px label stays within
    // 70..130; a 120 px label gets low = 110 and high = 110, which also keeps the bounds in the
    // order std::clamp requires.
    const double low = start + s / 2;
    const double high = std::fmax(start + length - s / 2, low);
    // std::clamp would hand a NaN straight back, since every comparison with it is false.
    if (std::isnan(value)) return low;
    return std::clamp(value, low, high);
}

// Writes a placed label (after its leader line). A label the placement left
// on one shown before it (`shown`, px boxes) goes out unshown, unless it was
// moved there by hand: a crowded plot shows the labels it has room for, not a
// pile. A shown label's box joins `shown`.
void finish_scatter_label(const ChartLayout& layout, const Rect& plot, CappedScatterLabel& label,
                          const LabelCandidate& candidate, std::span<const FilledMarkerDisc> discs,
                          std::vector<LabelBox>& shown, std::vector<DrawElement>& elements) {
    const LeadlineOptions& leadline = layout.context.model.data_labels.leadline;
    const double sw = candidate.rect.width(), sh = candidate.rect.height();
    // The clamp holds the placed centre inside the plot. The box offset is added after it, so the
    // drawn box can differ from the clamped position by that offset.
    const LabelPoint p{clamp_scatter_label_into_plot(candidate.position.x, plot.x, plot.width, sw),
                       clamp_scatter_label_into_plot(candidate.position.y, plot.y, plot.height, sh)};
    DrawElement& element = label.item.element;
    const double x0 = p.x + label.state.box_offset.x - sw / 2, y0 = p.y + label.state.box_offset.y - sh / 2;
    set_scatter_box_px(element, x0, y0, sw, sh);
    const LabelBox box{x0, y0, x0 + sw, y0 + sh};
    const auto meets = [&box](const LabelBox& other) { return label_boxes_crowd(box, other); };
    // A hidden label still goes out as an element, but without a leader line, and its box does not
    // join `shown`, so it takes no room from later labels.
    if (!label.stored_offset && std::any_of(shown.begin(), shown.end(), meets)) {
        element.visible = 0;
        elements.push_back(std::move(element));
        return;
    }
    // Labels moved by hand join as well, even when they overlap something, so later labels give
    // way to them.
    shown.push_back(box);

    // Discs are tested from the last marker drawn to the first, so where markers overlap the later
    // one sets the text colour. A label whose centre lies on no disc keeps its style's colour.
    if (label.item.auto_color && element.text)
        for (auto disc = discs.rbegin(); disc != discs.rend(); ++disc)
            if (std::hypot(p.x - disc->cx, p.y - disc->cy) <= disc->radius) {
                element.text->font_color = contrast_text_color(disc->color);
                break;
            }

    const double cx = label.item.px, cy = label.item.py, r2 = label.item.r2;
    const double dx = p.x - cx, dy = p.y - cy;
    // The radius test is against the marker's square, not its circle: with r2 = 5 a label at dx =
    // 4, dy = 4 is 5.7 px away but still inside, and gets a line only in the "always" mode.
    if (!leadline.off && std::hypot(dx, dy) > 0.5 && (std::fabs(dx) > r2 || std::fabs(dy) > r2 || leadline.always)) {
        LabelPoint start{cx, cy};
        if (!leadline.to_anchor()) {
            const SnappedPoint snapped = snap_to_box_border(cx - r2, cy - r2, cx + r2, cy + r2, p.x, p.y);
            start = {snapped.x, snapped.y};
        }
        // The line takes its id, series and category from `element`, so it has to be built before
        // the label is moved into the list. No line may come back, and then the label goes out
        // alone.
        std::optional<DrawElement> line = read_line_stroke(
            leadline, "leadline-" + element.id, p, sw, sh, start, leadline.min_length.value_or(kLeadlineMinLength),
            kLeadlineElbowOffset, leadline.route ? std::string_view(*leadline.route) : std::string_view("auto"));
        if (line) {
            line->kind = ElementKind::Line;
            line->series = element.series;
            line->category = element.category;
            elements.push_back(std::move(*line));
        }
    }
    elements.push_back(std::move(element));
}

}  // namespace

void layout_scatter_details(const ChartLayout& layout, const text::TextMetrics& metrics,
                            std::vector<DrawElement>& elements, std::span<const Rect> title_blocks) {
    const ChartModel& model = layout.context.model;
    // Without a scale or points even the axis is left out.
    if (!model.scatter_series || model.scatter_series->points.empty() || !layout.paddings.scatter_scale) return;
    const Rect plot = layout.plot_frame();

    // Taken before the axis is laid out, so that the loop below sees only the elements the axis
    // added and not what the caller had drawn already.
    const std::size_t axis_first = elements.size();
    layout_scatter_value_axis(layout, metrics, elements);
    // The x labels are shown before the points' labels, and the title
    // blocks stand: a label the placement leaves on one (taller than a plot
    // at its least height, it hangs past the plot's top or foot) goes out
    // as on a label shown before it.
    std::vector<LabelBox> shown;
    for (std::size_t i = axis_first; i < elements.size(); ++i) {
        const DrawElement& e = elements[i];
        if (e.kind != ElementKind::AxisLabel || !e.visible) continue;
        // Elements hold points while `shown` is in pixels, so the factor is divided out again: 75
        // becomes 100.
        const double x = e.x / kScatterPointsPerPixel, y = e.y / kScatterPointsPerPixel;
        shown.push_back(LabelBox{x, y, x + e.width / kScatterPointsPerPixel, y + e.height / kScatterPointsPerPixel});
    }
    for (const Rect& block : title_blocks) shown.push_back(LabelBox{block.x, block.y, block.right(), block.bottom()});

    std::vector<LabelObstacle> obstacles;
    std::vector<FilledMarkerDisc> discs;
    std::vector<CappedScatterLabel> labels;
    for (const ScatterPoint& point : model.scatter_series->points) {
        const std::optional<MarkerFootprint> footprint = layout_scatter_marker(layout, point, elements);
        // A point without a marker gets no label and blocks nothing.
        if (!footprint) continue;
        // The index has to be read before the push, so that it names this marker's own obstacle.
        const std::size_t own = obstacles.size();
        obstacles.push_back(footprint->obstacle);
        if (footprint->disc) discs.push_back(*footprint->disc);
        if (std::optional<CappedScatterLabel> label =
                prepare_scatter_label(layout, metrics, point, *footprint, own, plot))
            labels.push_back(std::move(*label));
    }
    // Text boxes go in after the markers, which leaves the obstacle indices held by the labels
    // valid.
    add_scatter_text_box_obstacles(layout, plot, obstacles);

    LabelCapSplit<CappedScatterLabel> split = apply_scatter_label_cap(std::move(labels));
    for (DrawElement& hidden : label_record_elements(std::move(split.dropped))) elements.push_back(std::move(hidden));
    if (split.kept.empty()) return;

    // `states`, `offsets`, `split.kept` and the placement's results are matched by index, so
    // nothing may be skipped or reordered between here and the last loop.
    std::vector<FreeLabelState> states;
    std::vector<StoredLabelOffset> offsets;
    states.reserve(split.kept.size());
    offsets.reserve(split.kept.size());
    for (const CappedScatterLabel& label : split.kept) {
        states.push_back(label.state);
        offsets.push_back(label.stored_offset);
    }
    const LabelBox bounds = box_of(plot);
    const Result<std::vector<LabelCandidate>> placed =
        run_free_label_layout(states, offsets, obstacles, bounds, scatter_label_profile(),
                              Size{model.canvas_width, model.canvas_height});
    for (std::size_t i = 0; i < split.kept.size(); ++i) {
        LabelCandidate candidate;
        if (placed && i < placed->size()) {
            candidate = (*placed)[i];
        } else {
            // Without a placement the label stays at its anchor.
            const FreeLabelState& state = split.kept[i].state;
            // finish_scatter_label reads the centre from `position` and only the width and height
            // from `rect`, so both must be set. The label still passes through the clamp and the
            // overlap test there.
            candidate.position = state.anchor;
            candidate.rect = LabelBox{state.anchor.x - state.size.width / 2, state.anchor.y - state.size.height / 2,
                                      state.anchor.x + state.size.width / 2, state.anchor.y + state.size.height / 2};
        }
        finish_scatter_label(layout, plot, split.kept[i], candidate, discs, shown, elements);
    }
}

}  // namespace kg::chart
