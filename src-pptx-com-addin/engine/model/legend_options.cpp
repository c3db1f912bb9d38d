#include "src-pptx-com-addin/engine/model/legend_options.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/option_lists.h"

namespace kg::chart {

const std::optional<std::string>& LegendOptions::color(std::size_t series) const {
    static const std::optional<std::string> kNone;
    return series < colors.size() ? colors[series] : kNone;
}

bool direct_labels_allowed(const Json& document) {
    const std::optional<std::string_view> type = json_text(json_member(document, "chartType"));
    if (!type) return false;
    if (json_text(json_member(document, "orientation")) == "horizontal")
        return *type == "stackedBar" || *type == "stackedBar100";
    static constexpr std::array<std::string_view, 8> kVertical{
        "line", "combo", "mekko", "barMekko", "stackedBar", "stackedArea", "stackedBar100", "stackedArea100"};
    return std::find(kVertical.begin(), kVertical.end(), *type) != kVertical.end();
}

LegendOptions read_legend_options(const Json& document) {
    const Json& legend = json_member(document, "legend");
    LegendOptions o;
    o.visible = json_is_true(json_member(legend, "visible"));
    o.replaced_by_direct_labels =
        json_is_true(json_path(document, {"directLabels", "visible"})) && direct_labels_allowed(document);
    o.position = json_string(json_member(legend, "position"));
    const Json& text = json_member(legend, "text");
    o.font_size = json_number(json_member(text, "fontSize"));
    o.font_family = json_string(json_member(text, "fontFamily"));
    o.marker_gap = json_number(json_member(legend, "markerGap"));
    o.entry_gap = json_number(json_member(legend, "entryGap"));
    o.orientation = json_string(json_member(legend, "orientation"));
    const Json& spacing = json_member(legend, "spacing");
    o.spacing_edge = json_number(json_member(spacing, "edge"));
    o.spacing_inner = json_number(json_member(spacing, "inner"));
    o.dock_order = json_number(json_member(legend, "dockOrder"));
    o.reverse_order = json_is_true(json_member(legend, "reverseOrder"));
    o.free_x = json_number(json_member(legend, "x"));
    o.free_y = json_number(json_member(legend, "y"));
    o.outside_chart = json_is_true(json_member(legend, "outsideChart"));
    o.colors = read_text_list(json_member(legend, "colors"));
    return o;
}

}  // namespace kg::chart
