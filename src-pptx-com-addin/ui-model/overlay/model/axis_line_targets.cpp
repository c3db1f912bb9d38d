/*
 * Answers which sides carry value axes and which value axis a selection belongs to, and supplies
 * hit targets where no axis line exists. Axis ids in the document decide the sides;
 * add_axis_line_targets turns a list of sides into elements on the plot area's edges. Selections
 * are judged separately from a byte per series, with 2 as the shared code for no single answer.
 */
#include "src-pptx-com-addin/ui-model/overlay/model/axis_line_targets.h"

#include <algorithm>
#include <optional>

#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin::overlay {
namespace {

// The string check must come before get_ref, which does not convert and fails on a value of
// another type.
bool axis_line_targets_id_is(const Json& document, const std::string& side, std::string_view role) {
    const Json* id = get_path_value(document, "axes." + side + ".id");
    return id && id->is_string() && id->get_ref<const std::string&>() == role;
}

std::string axis_line_targets_text(const Json& document, std::string_view path) {
    const Json* v = get_path_value(document, path);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

// A series beyond the end of the bytes counts as primary, so an empty vector puts every series on
// the primary axis.
std::uint8_t axis_line_targets_series_byte(const std::vector<std::uint8_t>& series_axis, std::uint32_t index) {
    return index < series_axis.size() ? series_axis[index] : 0;
}

std::uint8_t axis_line_targets_entry(const ElementSelection& entry, const std::vector<OverlayElement>& elements,
                                     const std::vector<std::uint8_t>& series_axis) {
    switch (entry.form) {
        case ElementSelection::Form::Series: return axis_line_targets_series_byte(series_axis, entry.series);
        case ElementSelection::Form::Totals: return 0;
        case ElementSelection::Form::Element: {
            const auto e = std::find_if(elements.begin(), elements.end(),
                                        [&](const OverlayElement& x) { return x.id == entry.text; });
            // An id that is no longer among the elements gives 2, as does an element tied to no
            // series; neither says anything about an axis.
            if (e == elements.end() || !e->series_index) return 2;
            switch (e->kind) {
                // These kinds give 2 even when they carry a series index, so selecting one never
                // binds the selection to that series' axis.
                case 2: case 3: case 5: case 11: case 12: case 13: case 14: return 2;
                default: return axis_line_targets_series_byte(series_axis, *e->series_index);
            }
        }
        case ElementSelection::Form::Axis:
        case ElementSelection::Form::List: return 2;
    }
    return 2;
}

}  // namespace

std::string axis_side_info(const Json& document) {
    const std::string fallback =
        axis_line_targets_text(document, "orientation") == "horizontal" ? "bottom" : "left";
    // Testing the default side first lets it win when several sides hold the id: a horizontal
    // chart with "primaryRange" on both left and bottom gives "bottom", although the loop would
    // find left first.
    if (axis_line_targets_id_is(document, fallback, "primaryRange")) return fallback;
    for (const char* side : {"left", "bottom", "top", "right"})
        if (axis_line_targets_id_is(document, side, "primaryRange")) return side;
    return fallback;
}

std::vector<std::string> axis_line_sides(const Json& document) {
    std::vector<std::string> sides{axis_side_info(document)};
    for (const char* side : {"right", "left", "top", "bottom"})
        if (axis_line_targets_id_is(document, side, "secondaryRange")) {
            sides.push_back(side);
            break;
        }
    const std::string type = axis_line_targets_text(document, "chartType");
    if (type == "scatter" || type == "bubble") sides.push_back("bottom");
    // Only neighbours are merged, which keeps the order with the primary side first. For a scatter
    // chart with its secondary axis at the bottom, left, bottom, bottom becomes left, bottom.
    sides.erase(std::unique(sides.begin(), sides.end()), sides.end());
    return sides;
}

std::vector<OverlayElement> add_axis_line_targets(const std::vector<OverlayElement>& elements,
                                                  const chart::ChartDrawing& drawing, double offset_x,
                                                  double offset_y, const std::vector<std::string>& sides) {
    std::vector<OverlayElement> out = elements;
    const auto plot = std::find_if(drawing.elements.begin(), drawing.elements.end(),
                                   [](const chart::DrawElement& e) { return e.kind == chart::ElementKind::PlotArea; });
    // Targets are placed from the plot area's box, so without one the plain copy goes back.
    if (plot == drawing.elements.end()) return out;
    const double x = offset_x + plot->x, y = offset_y + plot->y, w = plot->width, h = plot->height;
    for (const std::string& side : sides) {
        OverlayElement target;
        target.id = "axisLine-" + side;
        if (std::any_of(elements.begin(), elements.end(), [&](const OverlayElement& e) { return e.id == target.id; }))
            continue;
        target.kind = 18;
        // Starts at the plot's top left corner, which already suits top and left; bottom and right
        // move one coordinate to the far edge. With an offset of 10 and a plot at x 40, 200 wide,
        // the right target lies at x 250.
        target.x = x, target.y = y;
        if (side == "top") target.width = w;
        else if (side == "bottom") target.y = y + h, target.width = w;
        else if (side == "right") target.x = x + w, target.height = h;
        else target.height = h;
        out.push_back(std::move(target));
    }
    return out;
}

std::uint8_t selection_axis_binding(const ElementSelection& selection, const std::vector<OverlayElement>& elements,
                                    const std::vector<std::uint8_t>& series_axis) {
    const bool list = selection.form == ElementSelection::Form::List;
    // An empty list has to leave here: the loop below would not run, and common would be read
    // without holding a value.
    if (list && selection.entries.empty()) return 2;
    std::optional<std::uint8_t> common;
    // Stops at the first entry that is undecided or disagrees with those before it. With series
    // bytes 0 and 1, selecting both series sets common to 0, then fails on the 1 and gives 2. A
    // list nested in a list also fails, since entries are not walked recursively.
    const auto walk = [&](const ElementSelection& entry) {
        const std::uint8_t here = axis_line_targets_entry(entry, elements, series_axis);
        if (here == 2 || (common && *common != here)) return false;
        common = here;
        return true;
    };
    if (!list) return walk(selection) ? *common : 2;
    for (const ElementSelection& entry : selection.entries)
        if (!walk(entry)) return 2;
    return *common;
}

}  // namespace kg::addin::overlay
