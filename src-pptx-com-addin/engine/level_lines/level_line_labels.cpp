/*
 * Decides where a level line's label stands, in which font, on which scale and with which text.
 * The edge-space measurement and the final drawing both go through these functions, so a change
 * here affects both the room kept and the label drawn. The two scale lookups share one test and
 * differ only in the scale they hand out: one passed in by the caller, or the one stored in the
 * layout.
 */
#include "src-pptx-com-addin/engine/level_lines/level_line_labels.h"

#include "src-pptx-com-addin/engine/edges/chart_layout.h"

#include <cmath>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/format/label_formats.h"
#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/engine/level_lines/vertical_line_positions.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {
namespace {

constexpr double kDefaultLabelFontSize = 10;  // points


}  // namespace

std::uint64_t level_line_slot_count(const ChartContext& context) {
    const ChartModel& model = context.model;
    const std::uint64_t n = model.category_count();
    // With 4 categories and 2 visible series, a vertical clustered chart has 4 x 3 = 12 slots; the
    // other charts have 4 x 2 = 8.
    const std::uint64_t per_category =
        !model.horizontal && model.stacking_mode == StackingMode::Clustered ? visible_series_slots(context) + 1 : 2;
    return n * per_category;
}

LevelLineSlot level_line_label_slot(const ChartContext& context, const LevelLineOptions& line) {
    const std::uint64_t count = level_line_slot_count(context);
    const std::optional<double> index = line.label_position_index;
    if (index && !std::isnan(*index) && *index >= 0) {
        // The sign and NaN tests come before the cast to an unsigned type. A huge index saturates
        // and then fails the comparison with the count, so it takes the default below.
        const auto i = saturating_cast<std::uint64_t>(*index);
        if (i <= count) {
            // Testing 0 before the count makes index 0 the start edge even when there are no slots
            // at all.
            if (i == 0) return LevelLineSlot::edge(false);
            if (i == count) return LevelLineSlot::edge(true);
            return LevelLineSlot::interior(i);
        }
    }
    // Default: away from the primary value axis, which normally stands left.
    const ChartAxes& axes = context.model.axes;
    // Both sides must agree: a chart with the primary axis on neither side still gets the end
    // edge.
    const bool primary_on_right =
        axes.sides[Side::Left].id != "primaryRange" && axes.sides[Side::Right].id == "primaryRange";
    return LevelLineSlot::edge(!primary_on_right);
}

std::pair<double, std::string> level_line_label_font(const ChartContext& context, const LevelLineOptions& line) {
    const double size = line.label_font_size.value_or(kDefaultLabelFontSize);
    const std::optional<std::string>& family =
        line.label_font_family ? line.label_font_family : context.model.annotations.level_line_font_family;
    return {size, family.value_or("Arial")};
}

namespace {

bool line_on_secondary_axis(const ChartContext& context, const LevelLineOptions& line) {
    const AxisOptions* options = context.model.axes.secondary_axis();
    return options && line.secondary_range && options->enabled == true;
}

}  // namespace

const AxisScale* secondary_scale_for_line(const ChartContext& context, const LevelLineOptions& line,
                                          const std::optional<AxisScale>& secondary) {
    // The result points into the caller's optional, so it holds only as long as that object lives
    // and keeps its value.
    if (!secondary || !line_on_secondary_axis(context, line)) return nullptr;
    return &*secondary;
}

const ValueScale* settled_secondary_scale_for_line(const ChartLayout& layout, const LevelLineOptions& line) {
    if (!layout.secondary_scale || !line_on_secondary_axis(layout.context, line)) return nullptr;
    return &*layout.secondary_scale;
}

std::string level_line_label_text(const ChartContext& context, const LevelLineOptions& line, double value,
                                  bool on_secondary) {
    // The line's own format wins, even for a line on the secondary axis.
    if (const std::optional<Json> own = own_annotation_format(context.model.number_formats, line.label_number_format))
        return format_number(value, *own);
    if (on_secondary) {
        // Without secondary axis options the text falls through to the primary axis format.
        if (const AxisOptions* options = context.model.axes.secondary_axis())
            return format_number(value, axis_number_format(options->labels));
    }
    return format_number(value, context.model.axes.primary_axis().labels.number_format);
}

}  // namespace kg::chart
