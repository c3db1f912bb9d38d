/*
 * Turns a recorded layout into optional boxes looked up by region id, and places the document's
 * free text boxes on the canvas. The second part reads the canvas size and the measured heights
 * from the chart context, so heights must be stored there before the geometry is asked for;
 * otherwise they are estimated from the line count.
 */
#include "src-pptx-com-addin/engine/model/plot_regions.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/markup/chart_text_markup.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {

namespace {

double number_or_zero(const Json& value) { return json_number(value).value_or(0.0); }

}  // namespace

// Shares the id table with the overload below; nothing is written through the cast, and the result
// is const again on return.
const std::optional<Rect>* ChartTextBoxes::region(std::string_view id) const {
    return const_cast<ChartTextBoxes*>(this)->region(id);
}

// Null means an unknown id, while a pointer to an empty optional means a known region without a
// box, so callers have to test both levels.
std::optional<Rect>* ChartTextBoxes::region(std::string_view id) {
    if (id == "title") return &title;
    if (id == "subtitle") return &subtitle;
    if (id == "footnote") return &footnote;
    if (id == "legend") return &legend;
    if (id == "axis:left") return &axis_left;
    if (id == "axis:bottom") return &axis_bottom;
    if (id == "axis:right") return &axis_right;
    if (id == "axis:top") return &axis_top;
    return nullptr;
}

ChartTextBoxes read_plot_regions(const Json& layout) {
    ChartTextBoxes regions;
    const Json& list = json_member(layout, "regions");
    if (list.is_array()) {
        for (const Json& entry : list) {
            const std::optional<std::string_view> id = json_text(json_member(entry, "id"));
            std::optional<Rect>* slot = id ? regions.region(*id) : nullptr;
            if (!slot) continue;
            // A known id fills its slot even when the box lacks usable numbers: the region then
            // exists with zeros rather than being absent.
            const Json& box = json_member(entry, "box");
            *slot = Rect{number_or_zero(json_member(box, "x")), number_or_zero(json_member(box, "y")),
                              number_or_zero(json_member(box, "w")), number_or_zero(json_member(box, "h"))};
        }
    }
    // The plot area names its size `width` and `height`, where the region boxes use `w` and `h`.
    const Json& plot = json_member(layout, "plotArea");
    if (plot.is_object())
        regions.plot_area = Rect{number_or_zero(json_member(plot, "x")), number_or_zero(json_member(plot, "y")),
                                     number_or_zero(json_member(plot, "width")),
                                     number_or_zero(json_member(plot, "height"))};
    return regions;
}

std::optional<FreeTextBox> free_text_box_geometry(const ChartContext& context, const Rect& frame,
                                                  const FreeTextBoxOptions& item) {
    const std::optional<double> fx = item.left;
    const std::optional<double> fy = item.top;
    if (!item.id || !fx || !fy) return std::nullopt;

    FreeTextBox box;
    box.id = *item.id;
    // With left 0.25, a canvas 960 wide gives x = 240, while a frame at x 100 and 600 wide gives
    // 100 + 150 = 250.
    if (item.full_chart) {
        box.box.x = *fx * context.model.canvas_width;
        box.box.y = *fy * context.model.canvas_height;
    } else {
        box.box.x = frame.x + frame.width * *fx;
        box.box.y = frame.y + frame.height * *fy;
    }
    box.lines = html_text_to_lines(item.text.value_or(""));

    const std::optional<double> font_size = item.font_size;
    // Points become pixels by 4/3; without a font size the text counts as 11 pt.
    const double pixel_size = font_size ? *font_size * 4 / 3 : 44.0 / 3;
    // Rounds to the nearest whole pixel: 12 pt is 16 px, times 1.3636 is 21.8, so 22 per line and
    // 66 for three lines.
    const double line_height = std::floor(pixel_size * 1.3636363636363638 + 0.5);
    // Heights are found by id alone, so items sharing an id share one measured height.
    const auto measured = context.text_boxes.text_box_heights.find(box.id);
    if (measured != context.text_boxes.text_box_heights.end())
        box.box.height = measured->second;
    else
        box.box.height = line_height * static_cast<double>(std::max<std::size_t>(box.lines.size(), 1));
    box.box.width = item.width.value_or(720.0);
    return box;
}

std::optional<FreeTextBox> free_text_box_geometry(const ChartContext& context, const Rect& frame,
                                                  const Json& item) {
    return free_text_box_geometry(context, frame, read_free_text_box(item));
}

// Items that are not drawn or have no geometry leave no gap, so match a box to its item by id, not
// by position.
std::vector<FreeTextBox> next_visible_text_item(const std::vector<FreeTextBoxOptions>& items,
                                                const ChartContext& context, const Rect& frame) {
    std::vector<FreeTextBox> boxes;
    for (const FreeTextBoxOptions& item : items) {
        if (!item.drawn()) continue;
        if (std::optional<FreeTextBox> box = free_text_box_geometry(context, frame, item))
            boxes.push_back(std::move(*box));
    }
    return boxes;
}

}  // namespace kg::chart
