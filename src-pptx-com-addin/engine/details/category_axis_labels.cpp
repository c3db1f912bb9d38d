#include "src-pptx-com-addin/engine/details/category_axis_labels.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/axis_labels/label_extents.h"
#include "src-pptx-com-addin/engine/axis_labels/label_fit.h"
#include "src-pptx-com-addin/engine/axis_labels/shown_names.h"
#include "src-pptx-com-addin/engine/axis_labels/text_fitting.h"
#include "src-pptx-com-addin/engine/bands/plot_edge_bands.h"
#include "src-pptx-com-addin/engine/blocks/layout_gaps.h"
#include "src-pptx-com-addin/engine/category/category_bands.h"
#include "src-pptx-com-addin/engine/details/details_build.h"
#include "src-pptx-com-addin/engine/gridlines/axis_label_geometry.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/style/text_style.h"
#include "src-pptx-com-addin/engine/text/line_metrics.h"

namespace kg::chart {
namespace {

// A name this little past the canvas edge still shows (half a point, in px).
constexpr double kEdgeSlack = 2.0 / 3.0;

struct CategoryFont {
    double px = 0;
    std::string family;
};

CategoryFont category_font(const AxisLabelOptions& labels) { return {bottom_category_name_px(labels), labels.family()}; }

double widest_line(const DetailsBuild& build, const std::vector<std::string>& lines, const CategoryFont& font) {
    double widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, text_width(build, line, font.px, font.family));
    return widest;
}

std::string joined_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

// The line under the bottom labels: the plot bottom, or the zero line kept
// inside the plot.
double bottom_label_baseline(const DetailsBuild& build, const AxisLabelOptions& labels) {
    const double bottom = build.plot.y + build.plot.height;
    if (labels.position == "bottom" || !build.scale_usable()) return bottom;
    return std::clamp(build.value_px(0), build.plot.y, std::max(build.plot.y, bottom));
}

// Where the names' room under the plot ends, canvas y: where the bottom
// band's "bottomLabel" span starts (the parts outside it, the legend and
// footnote among them, keep their room), else the canvas foot.
double bottom_label_room_end(const DetailsBuild& build) {
    const EdgeBand& band = build.layout.paddings.bands.bottom;
    const double foot = build.model().canvas_height;
    if (const auto it = band.entries.find("bottomLabel"); it != band.entries.end()) return foot - it->second.start;
    return foot;
}

// Where a name under the plot must end, canvas y: the canvas foot, or
// the top of the highest block under the names' room in the bottom band (a
// footnote, a legend), which keeps its own room.
double bottom_name_limit(const DetailsBuild& build) {
    const EdgeBand& band = build.layout.paddings.bands.bottom;
    const double foot = build.model().canvas_height;
    if (!band_span(band, "bottomLabel")) return foot;
    return foot - bottom_band_blocks_reach(band);
}

// Room between the plot and the names' right edge: from the left band's
// "leftLabel" span when it has one, so that what the band holds between
// the names and the plot (the totals left of bars that end below 0) stays
// clear of them; else the label gap.
double left_name_distance(const DetailsBuild& build, const AxisOptions& axis) {
    const EdgeBand& band = build.layout.paddings.bands.left;
    if (const auto it = band.entries.find("leftLabel"); it != band.entries.end())
        return band.total - it->second.end;
    return axis_label_offset(axis.labels, axis.visible_tick_marks());
}

}  // namespace

void add_bottom_category_labels(DetailsBuild& build) {
    const AxisOptions& axis = build.model().axes.sides[Side::Bottom];
    if (bottom_axis_labels(build.model()) != AxisLabelsDrawn::Categories || !axis.labels_shown()) return;
    // The label style and its per-label text overrides stay in the document.
    const Json& labels = axis_label_style(build.context, Side::Bottom);
    const CategoryFont font = category_font(axis.labels);
    const double base = bottom_label_baseline(build, axis.labels);
    const double distance = bottom_label_distance(build.layout.paddings.bands.bottom, axis);
    const bool on_top = bottom_labels_on_top(build.context);
    const double top_reference = pick_by_label_position(axis.labels, build.plot.y, base);
    const double room_end = bottom_label_room_end(build);
    const double foot = build.model().canvas_height;
    const double limit = bottom_name_limit(build);

    // Which names show, their fit and levels over this plot: a name crowded
    // out keeps its element and id, unshown.
    // Wrapped names take the lines the padding pass left them.
    const CategoryNames names =
        category_names_shown(build.metrics, build.plot.width, build.layout.paddings.category_name_lines);
    const LabelFit& fit = names.fit;
    const StackedLabels& stacked = names.stacked;

    const ChartModel& model = build.model();
    const std::vector<CategoryBand> bands = category_bands_px(model, build.plot.x, build.plot.x + build.plot.width);
    const std::vector<CategoryLabelKey> keys = mekko_label_keys(model);
    const std::size_t count = std::min(model.category_count(), bands.size());
    const OverriddenFontReader label_font(labels, "center");
    reserve_more_elements(build.elements, count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t index = i < keys.size() ? keys[i].index : i;
        if (bottom_category_name_hidden(model, index, bands[i])) continue;
        const double centre = bands[i].start + bands[i].width * 0.5;
        const std::string& label_text = model.category_labels[i];
        const bool shown = names.shown[i];

        if (fit.kind == LabelFitKind::Rotate && std::fabs(fit.angle) > 1) {
            const double offset = on_top ? -axis_label_offset(axis.labels, nullptr) - 0.71 * font.px : distance;
            build.elements.push_back(rotated_bottom_axis_label(
                build.metrics, labels, i, label_text, {centre, on_top ? top_reference : base}, offset,
                on_top ? -fit.angle : fit.angle, font.px, font.family));
            build.elements.back().visible = shown;
            continue;
        }

        std::vector<std::string> lines =
            category_label_lines(build.metrics, build.plot.width, fit, i, names.budgets, names.line_limit);
        const std::size_t n = lines.size();
        double width = widest_line(build, lines, font);
        // A name of one line centred on its column past a side of the canvas
        // (wider than the canvas, or than the room a legend beside it left
        // its column's end: a Mekko's one column of any width, named at
        // length) is shortened with "..." to the room about its centre; one
        // that room cannot hold goes out unshown below.
        const double canvas_width = build.model().canvas_width;
        const double about_centre = 2 * std::min(centre, canvas_width - centre);
        bool past_side = width > about_centre + 2 * kEdgeSlack;
        if (past_side && n == 1) {
            FittedText cut = fit_text_to_width(build.metrics, lines.front(), about_centre, font.px, font.family);
            if (cut.width <= about_centre + 2 * kEdgeSlack) {
                lines.front() = std::move(cut.text);
                width = cut.width;
                past_side = false;
            }
        }
        const double height = bottom_category_name_height(build.context.text_boxes, lines, font.px, font.family);
        const std::size_t level = i < stacked.levels.size() ? stacked.levels[i] : 0;
        const double lift = static_cast<double>(level) * stacked.level_offset;
        // A name that would run past the canvas foot, taller than the room
        // a short canvas left under the plot (one line of a large font under
        // a plot at its least height, the bands fitted into the canvas),
        // ends where its room does when the gap above it takes the rest,
        // else starts as near the plot as the gap allows, never on it. A
        // staggered name of a lower level stays where it is: moved up, it
        // would stand on the level above.
        double y = on_top ? label_block_baseline(axis.labels, top_reference, n, lift, font.px, font.family).y
                          : base + distance + lift;
        if (!on_top && level == 0 && y + height > foot) y = std::max(base, std::min(y, room_end - height));
        // One the room still cannot hold goes out unshown, rather than run
        // past the canvas foot or onto the footnote or legend under it:
        // the layout leaves out the names that no plot it may settle on
        // gives a line under it, and this one found none under the plot it
        // settled on. One that would stand on the footnote or legend is not
        // moved up into the gap above its room: the totals and data labels
        // under the bars stand there, and would go out for it.
        const bool past_foot = !on_top && y + height > limit + kEdgeSlack;

        DrawElement label;
        label.id = "axisLabel-bottom-" + std::to_string(i);
        label.kind = ElementKind::AxisLabel;
        label.side = Side::Bottom;
        label.text = label_font.read(joined_lines(lines), false, index, "");
        label.visible = shown && !past_foot && !past_side;
        set_box_px(label, centre - width / 2, y, width, height);
        build.elements.push_back(std::move(label));
    }
}

void add_left_category_labels(DetailsBuild& build) {
    const AxisOptions& axis = build.model().axes.sides[Side::Left];
    if (!left_category_names_shown(build.model())) return;
    const Json& labels = axis_label_style(build.context, Side::Left);
    const double right = build.plot.x - left_name_distance(build, axis);
    const ChartModel& model = build.model();
    const std::vector<CategoryBand> bands = category_bands_px(model, build.plot.y, build.plot.y + build.plot.height);
    const CategoryNames shown = category_names_shown(build.metrics, build.plot.height);
    const LeftCategoryNames& names = shown.left;
    const CategoryFont font{names.px, names.family};
    const double ascent = text::ascent_ratio(font.family);

    const std::vector<CategoryLabelKey> keys = mekko_label_keys(model);
    const std::size_t count = std::min(model.category_count(), bands.size());
    const OverriddenFontReader label_font(labels, "right");
    reserve_more_elements(build.elements, count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& label_text = model.category_labels[i];
        const std::string key = i < keys.size() ? keys[i].value : label_text;
        if (left_category_name_hidden(model, i, key, bands[i])) continue;
        const std::vector<std::string> lines = left_category_name_lines(build.metrics, names, i);
        const double extra = left_category_name_extra(names, lines.size());
        const double width = widest_line(build, lines, font);
        const double height = left_category_name_height(build.context.text_boxes, lines.front(), font.px, font.family);
        const double centre = bands[i].start + bands[i].width / 2;

        DrawElement label;
        label.id = "axisLabel-left-" + std::to_string(i);
        label.kind = ElementKind::AxisLabel;
        label.side = Side::Left;
        label.text = label_font.read(joined_lines(lines), true, i, key);
        // A name wider than the room a small canvas left beside the plot
        // starts on the canvas when the gap before the plot takes the rest,
        // else as near it as the gap allows, never on the plot; one that
        // still runs past the canvas edge goes out unshown.
        const double x = std::max(right - width, std::min(0.0, build.plot.x - width));
        label.visible = shown.shown[i] && !(x < -kEdgeSlack);
        set_box_px(label, x, (0.35 - ascent) * font.px + (centre - extra / 2), width, height + extra);
        build.elements.push_back(std::move(label));
    }
}

}  // namespace kg::chart
