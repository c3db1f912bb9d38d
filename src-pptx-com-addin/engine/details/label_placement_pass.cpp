#include "src-pptx-com-addin/engine/details/label_placement_pass.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "src-pptx-com-addin/engine/axis_labels/label_offsets.h"
#include "src-pptx-com-addin/engine/category/bar_rects.h"
#include "src-pptx-com-addin/engine/details/legend_items.h"
#include "src-pptx-com-addin/engine/details/line_data_labels.h"
#include "src-pptx-com-addin/engine/details/total_labels.h"
#include "src-pptx-com-addin/engine/leadlines/build_leadlines.h"
#include "src-pptx-com-addin/engine/placement/placement_driver.h"
#include "src-pptx-com-addin/engine/placement/placement_profiles.h"

namespace kg::chart {
namespace {

bool has_line_series(const ChartModel& model) {
    if (!model.line_series) return false;
    for (bool line : model.line_series->is_line)
        if (line) return true;
    return false;
}

PlacementProfile bar_label_profile(const DetailsBuild& build) {
    const ChartModel& model = build.model();
    if (model.is_area) return detail_label_profile_oriented(build.horizontal);
    if (build.mode == StackingMode::Clustered) {
        const bool default_horizontal =
            build.horizontal && (!has_line_series(model) || model.line_or_area);
        return default_horizontal ? base_placement_profile(true) : detail_label_profile();
    }
    return base_placement_profile(build.horizontal);
}

LabelBox plot_bounds(const DetailsBuild& build) { return box_of(build.plot); }

// Whether a label box lies on the canvas.
bool on_canvas(const LabelBox& box, const Size& canvas) {
    constexpr double kSlack = 1e-6;
    return box.x0 >= -kSlack && box.y0 >= -kSlack && box.x1 <= canvas.width + kSlack &&
           box.y1 <= canvas.height + kSlack;
}

// How far a span [lo, hi] must move to lie within [min, max]; 0 when it
// does, or when it is longer than that room.
double slide_into(double lo, double hi, double min, double max) {
    if (!(hi - lo <= max - min)) return 0;
    if (lo < min) return min - lo;
    if (hi > max) return max - hi;
    return 0;
}

// The boxes a placed box runs into: the obstacles but its own, and the
// boxes placed before it.
std::size_t boxes_met(const LabelBox& box, std::span<const LabelObstacle> obstacles,
                      std::optional<std::size_t> own, std::span<const std::optional<LabelBox>> earlier) {
    std::size_t met = 0;
    for (std::size_t k = 0; k < obstacles.size(); ++k)
        if (k != own && box_overlap_area(box, obstacles[k].rect) > 0) ++met;
    for (const std::optional<LabelBox>& other : earlier)
        if (other && box_overlap_area(box, *other) > 0) ++met;
    return met;
}

// A placed total's text: its placed box less the gap kept each side.
LabelBox total_text(const LabelBox& box) { return {box.x0 + kTotalLabelGap, box.y0, box.x1 - kTotalLabelGap, box.y1}; }

// Whether a placed total's text crowds the text of one placed before it, by
// the rule every total keeps (totals_crowd).
bool lands_on_earlier(const LabelBox& box, std::span<const std::optional<LabelBox>> earlier) {
    const auto crowds = [text = total_text(box)](const std::optional<LabelBox>& other) {
        return other && totals_crowd(text, total_text(*other));
    };
    return std::any_of(earlier.begin(), earlier.end(), crowds);
}

// Whether a placed label's text (its box less `inset` each side) stands on
// one of the boxes its group keeps off other than its own anchor box (its
// bar).
bool lands_on_kept_off(const LabelBox& box, double inset, const std::optional<LabelBox>& own,
                       std::span<const LabelBox> keep_off) {
    const LabelBox text{box.x0 + inset, box.y0, box.x1 - inset, box.y1};
    return std::any_of(keep_off.begin(), keep_off.end(), [&](const LabelBox& other) {
        return other != own && box_overlap_area(text, other) > 0;
    });
}

struct PlacedGroup {
    std::vector<std::optional<LabelBox>> boxes;  // per label; none when unplaced
    std::vector<LabelPoint> positions;           // placed positions (the anchor when unplaced)
};

// Shown labels of one kind do not stand on each other. A total placed onto
// one placed before it goes out unshown (by the rule every total keeps, as
// fixed totals do). A data label the placement left on one shown before it
// (of its group, or of a group placed earlier: `shown_before`) goes out
// unshown too, unless it was moved there by hand: a crowded plot shows the
// labels it has room for, not a pile. Every label the placement could not
// keep off the boxes its group keeps off (`keep_off`: for totals
// totals_keep_off, for data labels texts_kept_off, the legend drawn over them
// among them) goes out unshown too, unless it was moved there by hand; a
// total's text is its box less kTotalLabelGap each side.
enum class Crowding : std::uint8_t { Totals, DataLabels };

// Whether a placed data label stands on a data label shown before it.
bool lands_on_shown(const LabelBox& box, std::span<const LabelBox> shown_before,
                    std::span<const std::optional<LabelBox>> earlier) {
    const auto meets = [&box](const LabelBox& other) { return label_boxes_crowd(box, other); };
    return std::any_of(shown_before.begin(), shown_before.end(), meets) ||
           std::any_of(earlier.begin(), earlier.end(),
                       [&meets](const std::optional<LabelBox>& other) { return other && meets(*other); });
}

// When a placed label past its bounds comes back inside them: only when
// that runs into no more boxes than it met where it was (totals, which may
// stand past the plot), or always (data labels, which may stand on the
// segments they label but past the plot stand on the axis labels and the
// legend). A label wider or taller than its bounds stays where it
// was placed, and one moved by hand keeps the first rule: its place is the
// user's.
enum class Return : std::uint8_t { WhenClearer, Always };

PlacedGroup place_group(const DetailsBuild& build, const std::vector<DetailFreeLabel>& labels,
                        const std::vector<LabelOffset>& offsets, const LabelBox& bounds,
                        const PlacementProfile& profile, Crowding crowding, std::span<const LabelBox> keep_off,
                        Return back = Return::WhenClearer, std::span<const LabelBox> shown_before = {}) {
    std::vector<FreeLabelState> states;
    states.reserve(labels.size());
    for (const DetailFreeLabel& label : labels) states.push_back(free_label_state(label.request));
    PlacedGroup group;
    group.boxes.assign(labels.size(), std::nullopt);
    for (const DetailFreeLabel& label : labels) group.positions.push_back(label.request.anchor);
    if (labels.empty()) return group;
    const Size canvas{build.model().canvas_width, build.model().canvas_height};
    const Result<std::vector<LabelCandidate>> placed =
        run_free_label_layout(states, offsets, build.obstacles, bounds, profile, canvas);
    if (!placed.ok()) return group;
    for (std::size_t i = 0; i < labels.size() && i < placed->size(); ++i) {
        const LabelCandidate& candidate = (*placed)[i];
        if (candidate.slot == CandidateSlot::Empty) continue;
        // A label the placement found no room for on the canvas (it keeps its
        // home place, past an edge) is left unplaced: it goes out unshown.
        if (!on_canvas(candidate.rect, canvas)) continue;
        // A label kept at its home place when crowded may reach past its
        // bounds (a wide total over the outermost bar, onto the value axis
        // labels; a data label of an area's first category, whose band is
        // centred on the plot's edge): it slides back inside them as `back`
        // says.
        LabelBox rect = candidate.rect;
        LabelPoint position = candidate.position;
        const bool by_hand = i < offsets.size() && offsets[i].has_value();
        const bool always = back == Return::Always && !by_hand;
        const double dx = slide_into(rect.x0, rect.x1, bounds.x0, bounds.x1);
        const double dy = slide_into(rect.y0, rect.y1, bounds.y0, bounds.y1);
        if (dx != 0 || dy != 0) {
            const LabelBox slid{rect.x0 + dx, rect.y0 + dy, rect.x1 + dx, rect.y1 + dy};
            const std::optional<std::size_t> own = labels[i].request.obstacle;
            const std::span<const std::optional<LabelBox>> earlier(group.boxes.data(), i);
            if (always ||
                boxes_met(slid, build.obstacles, own, earlier) <= boxes_met(rect, build.obstacles, own, earlier)) {
                rect = slid;
                position = {position.x + dx, position.y + dy};
            }
        }
        const std::span<const std::optional<LabelBox>> earlier(group.boxes.data(), i);
        if (crowding == Crowding::Totals && lands_on_earlier(rect, earlier)) continue;
        if (crowding == Crowding::DataLabels && !by_hand && lands_on_shown(rect, shown_before, earlier)) continue;
        const double inset = crowding == Crowding::Totals ? kTotalLabelGap : 0;
        if (!by_hand && lands_on_kept_off(rect, inset, labels[i].request.anchor_box, keep_off)) continue;
        group.boxes[i] = rect;
        group.positions[i] = position;
    }
    return group;
}

std::vector<DrawElement> elements_of(const std::vector<DetailFreeLabel>& labels) {
    std::vector<DrawElement> elements;
    elements.reserve(labels.size());
    for (const DetailFreeLabel& label : labels) elements.push_back(label.element);
    return elements;
}

// `elements` holds the labels' elements (elements_of(labels)), as the
// caller made them for the labels' offsets.
void add_leadlines(DetailsBuild& build, bool totals, const LeadlineDefaults& defaults,
                   const std::vector<DetailFreeLabel>& labels, const std::vector<DrawElement>& elements,
                   const PlacedGroup& group) {
    std::vector<LabelRequest> requests;
    requests.reserve(labels.size());
    for (const DetailFreeLabel& label : labels) requests.push_back(label.request);
    for (DrawElement& line : build_leadlines(build.context, totals, defaults, requests, group.positions, elements))
        build.elements.push_back(std::move(line));
}

// The cap over one group; the labels over it go out unshown at once.
std::vector<DetailFreeLabel> capped(DetailsBuild& build, std::vector<DetailFreeLabel> labels) {
    LabelCapSplit<DetailFreeLabel> split = apply_label_cap(std::move(labels));
    for (DrawElement& element : capped_label_elements(std::move(split.dropped)))
        build.elements.push_back(std::move(element));
    return std::move(split.kept);
}

// The boxes (px) of the shown legend items that cover room.
std::vector<LabelBox> legend_boxes(std::span<const DrawElement> items) {
    std::vector<LabelBox> boxes;
    for (const DrawElement& e : items)
        if (e.visible && e.width > 0 && e.height > 0)
            boxes.push_back({e.x / kPointsPerPixel, e.y / kPointsPerPixel, (e.x + e.width) / kPointsPerPixel,
                             (e.y + e.height) / kPointsPerPixel});
    return boxes;
}

// The boxes of a group's shown labels, added to `shown`.
void add_shown(std::vector<LabelBox>& shown, const PlacedGroup& group) {
    for (const std::optional<LabelBox>& box : group.boxes)
        if (box) shown.push_back(*box);
}

// `shown` holds the data labels shown so far; the line labels shown join it.
void place_line_labels(DetailsBuild& build, std::vector<DetailFreeLabel> labels, std::span<const LabelBox> keep_off,
                       std::vector<LabelBox>& shown) {
    const std::vector<DrawElement> elements = elements_of(labels);
    const std::vector<LabelOffset> offsets = series_label_offsets(
        elements, build.model().label_placements.line_points, build.plot.width, build.plot.height);
    const PlacedGroup group = place_group(build, labels, offsets, plot_bounds(build), free_label_profile(),
                                          Crowding::DataLabels, keep_off, Return::WhenClearer, shown);
    add_shown(shown, group);
    emit_placed_labels(build, labels, group.boxes, 0, std::nullopt);
}

}  // namespace

FreeLabelState free_label_state(const LabelRequest& request) {
    FreeLabelState state;
    state.anchor = request.anchor;
    state.size = {request.width, request.height};
    state.box_offset = {request.side_offset, request.baseline_offset};
    state.kind = request.final_flag == 1 ? 1 : 0;
    if (request.final_flag == 0 && !request.marker_radius) state.container = request.anchor_box;
    state.own_obstacle = request.obstacle;
    if (request.category) state.group = *request.category;
    return state;
}

void emit_placed_labels(DetailsBuild& build, std::vector<DetailFreeLabel>& labels,
                        std::span<const std::optional<LabelBox>> boxes, double inset,
                        std::optional<std::uint8_t> obstacle_kind) {
    reserve_more_elements(build.elements, labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        DrawElement& element = labels[i].element;
        if (i < boxes.size() && boxes[i]) {
            const LabelBox& box = *boxes[i];
            if (obstacle_kind) build.obstacles.push_back({std::nullopt, box, *obstacle_kind});
            set_box_px(element, box.x0 + inset, box.y0, box.width() - 2 * inset, box.height());
        } else {
            element.visible = 0;
        }
        build.elements.push_back(std::move(element));
    }
}

LabelCapSplit<DetailFreeLabel> apply_label_cap(std::vector<DetailFreeLabel> labels) {
    return split_by_label_cap(std::move(labels),
                              [](const DetailFreeLabel& label) -> std::string_view { return label.element.id; });
}

std::vector<DrawElement> capped_label_elements(std::vector<DetailFreeLabel> labels) {
    std::vector<DrawElement> elements;
    elements.reserve(labels.size());
    for (DetailFreeLabel& label : labels) {
        label.element.visible = 0;
        label.element.over_cap = true;
        elements.push_back(std::move(label.element));
    }
    return elements;
}

void run_label_placement_pass(DetailsBuild& build, std::span<const DrawElement> legend_items) {
    const ChartModel& model = build.model();
    const PlacementProfile bar_profile = bar_label_profile(build);
    const bool area = model.is_area;
    const bool lines = has_line_series(model);
    const Rect& plot = build.plot;

    // The legend is drawn after the labels, over them: every group avoids its
    // items, and a label left on one goes out unshown. A data label left on
    // the axis labels or a title's lines (one wider than the plot it stays
    // in, or crowded out past its edge) goes out unshown too.
    const std::vector<LabelBox> legend = legend_boxes(legend_items);
    for (const LabelBox& box : legend) build.obstacles.push_back({std::nullopt, box, kLegendObstacleKind});
    const std::vector<LabelBox> texts = texts_kept_off(build, legend);

    // Line series of a combo chart: their obstacles join now, their labels
    // are placed last.
    std::vector<DetailFreeLabel> combo_lines;
    if (lines && !model.line_or_area) {
        LineDataLabels built = build_line_data_labels(build);
        const std::size_t shift = build.obstacles.size();
        for (LabelObstacle& obstacle : built.obstacles) build.obstacles.push_back(obstacle);
        for (DetailFreeLabel& label : built.labels) {
            if (label.request.obstacle) *label.request.obstacle += shift;
            combo_lines.push_back(std::move(label));
        }
    }

    if (!build.free_totals.empty()) {
        std::vector<DetailFreeLabel>& totals = build.free_totals;
        const std::vector<DrawElement> elements = elements_of(totals);
        const std::vector<LabelOffset> offsets =
            category_label_offsets(elements, model.label_placements.totals, plot.width, plot.height);
        const std::vector<LabelBox> keep_off = totals_keep_off(build, legend);
        const PlacedGroup group =
            place_group(build, totals, offsets, build.total_label_bounds(), bar_profile, Crowding::Totals, keep_off);
        const std::string_view chart_type = build.context.model.chart_type;
        LeadlineDefaults defaults;
        defaults.min_length = area ? 8 : 18;
        defaults.route = area ? "horizontal-first" : "auto";
        defaults.attach_to_anchor = !(build.mode == StackingMode::Waterfall || lines || chart_type == "barMekko" ||
                                      chart_type == "mekko");
        add_leadlines(build, true, defaults, totals, elements, group);
        emit_placed_labels(build, totals, group.boxes, kTotalLabelGap, std::uint8_t{1});
    }

    for (const LabelObstacle& obstacle : build.fixed_obstacles) build.obstacles.push_back(obstacle);

    // The data labels shown so far, which the groups placed later do not
    // stand on.
    std::vector<LabelBox> shown;

    if (model.line_or_area) {
        LineDataLabels built = build_line_data_labels(build);
        const std::size_t shift = build.obstacles.size();
        for (LabelObstacle& obstacle : built.obstacles) build.obstacles.push_back(obstacle);
        for (DetailFreeLabel& label : built.labels)
            if (label.request.obstacle) *label.request.obstacle += shift;
        place_line_labels(build, capped(build, std::move(built.labels)), texts, shown);
    }

    {
        std::vector<DetailFreeLabel> labels = capped(build, std::move(build.segment_labels));
        const std::vector<DrawElement> elements = elements_of(labels);
        const std::vector<LabelOffset> offsets =
            area ? series_label_offsets(elements, model.label_placements.area_points, plot.width, plot.height)
                 : total_label_offsets(elements, model.label_placements.segments, plot.width, plot.height);
        const PlacedGroup group =
            place_group(build, labels, offsets, plot_bounds(build), bar_profile, Crowding::DataLabels, texts,
                        Return::Always, shown);
        add_shown(shown, group);
        LeadlineDefaults defaults;
        defaults.min_length = area ? 8 : 18;
        defaults.route = area ? "horizontal-first" : "auto";
        defaults.attach_to_anchor = false;
        add_leadlines(build, false, defaults, labels, elements, group);
        emit_placed_labels(build, labels, group.boxes, 0, std::uint8_t{0});
    }

    if (!combo_lines.empty()) place_line_labels(build, std::move(combo_lines), texts, shown);
}

}  // namespace kg::chart
