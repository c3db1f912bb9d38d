// The description of one chart element as the menus and toolbars read it:
// a node with a tag, a class list (a "contextMenu-<kind>" class chooses the
// context menu) and data attributes carrying the series, column, arrow,
// break, level-line and shaded-region identities the menu commands act on.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/ui-model/menu/axis_label_data.h"

namespace kg::addin::menu {

struct HitLabel {
    std::string text;
    AttributeMap data;
    friend bool operator==(const HitLabel&, const HitLabel&) = default;
};

struct HitElement {
    std::optional<AttributeMap> label_data;  // the label the element shows or fronts
    std::optional<std::string> axis_side;
    std::optional<std::string> label_source;  // "bar" or "scatter"
    std::optional<std::string> multiline_id;
    std::optional<std::string> legend_series;
    bool in_legend = false;
    std::string tag;
    std::vector<std::string> classes;
    std::string text;
    std::optional<std::string> node_id;
    std::optional<HitLabel> label;
    AttributeMap attributes;

    bool has_class(std::string_view name) const;
    // The attribute, or none.
    const std::string* attribute(std::string_view name) const;
    friend bool operator==(const HitElement&, const HitElement&) = default;
};

// The description of the element with the id (an absent or unknown id, or
// one without a description, gives the chart background).
HitElement hit_element_for_id(const Json& document, const chart::ChartDrawing& drawing,
                              const std::optional<std::string>& id);
HitElement chart_background_hit_element(const Json& document, const std::vector<chart::DrawElement>& elements);

}  // namespace kg::addin::menu
