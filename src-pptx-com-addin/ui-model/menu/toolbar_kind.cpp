/*
 * Maps the classes of a hit element to one toolbar kind by a chain of tests in which the first
 * match wins. Special rules run first in toolbar_kind, then the table of class names is scanned
 * from the top. The order is therefore part of the result, and an element that matches no rule has
 * no kind.
 */
#include "src-pptx-com-addin/ui-model/menu/toolbar_kind.h"

#include <array>

namespace kg::addin::menu {

namespace {

// One row of the table below. When an element carries the classes of several rows, the upper row
// decides: with both "contextMenu-linePoint" and "contextMenu-line" it is a LinePoint.
struct ClassKind {
    const char* class_name;
    ToolbarKind kind;
};

// Tested in this order after the connector, multi-line, waterfall, bar,
// scatter and pie rules.
constexpr ClassKind kLaterClasses[] = {
    {"contextMenu-linePoint", ToolbarKind::LinePoint},
    {"contextMenu-line", ToolbarKind::Line},
    {"contextMenu-area", ToolbarKind::Area},
    {"contextMenu-dataLabel", ToolbarKind::DataLabel},
    {"contextMenu-totalLabel", ToolbarKind::TotalLabel},
    {"contextMenu-legend-main", ToolbarKind::Legend},
    {"contextMenu-sizekey-main", ToolbarKind::SizeKey},
    {"contextMenu-sizekey-part", ToolbarKind::SizeKey},
    {"contextMenu-legend-text", ToolbarKind::Legend},
    {"contextMenu-legend-series-color", ToolbarKind::Legend},
    {"contextMenu-arrowLabelPart", ToolbarKind::ArrowLabelPart},
    {"contextMenu-arrow", ToolbarKind::Arrow},
    {"contextMenu-shadedRegion", ToolbarKind::ShadedRegion},
    {"contextMenu-levelLineLabel", ToolbarKind::LevelLineLabel},
    {"contextMenu-levelLine", ToolbarKind::LevelLine},
    {"break-handle", ToolbarKind::AxisBreak},
    {"contextMenu-series-label", ToolbarKind::SeriesLabel},
    {"contextMenu-pie-center-label", ToolbarKind::PieCenterLabel},
    {"contextMenu-axisLabel-left", ToolbarKind::AxisLabels},
    {"contextMenu-axisLabel-right", ToolbarKind::AxisLabels},
    {"contextMenu-axisLabel-bottom", ToolbarKind::AxisLabels},
    {"contextMenu-axisLabel-top", ToolbarKind::AxisLabels},
    {"contextMenu-axes-left", ToolbarKind::AxisLine},
    {"contextMenu-axes-right", ToolbarKind::AxisLine},
    {"contextMenu-axes-bottom", ToolbarKind::AxisLine},
    {"contextMenu-axes-top", ToolbarKind::AxisLine},
    {"contextMenu-gridLine-left", ToolbarKind::Gridline},
    {"contextMenu-gridLine-right", ToolbarKind::Gridline},
    {"contextMenu-gridLine-bottom", ToolbarKind::Gridline},
    {"contextMenu-gridLine-top", ToolbarKind::Gridline},
};

// Indexed by the enumerator's value, so the names must stand in the order of ToolbarKind; a kind
// added in the middle there needs its name at the same place here.
constexpr std::array<std::string_view, 24> kNames = {
    "Bar", "Waterfall", "WaterfallConnector", "Line", "Area", "Pie", "Scatter", "LinePoint",
    "Legend", "SizeKey", "AxisLine", "AxisLabels", "DataLabel", "TotalLabel", "Gridline", "Arrow",
    "ArrowLabelPart", "LevelLine", "LevelLineLabel", "ShadedRegion", "AxisBreak", "MultilineText", "SeriesLabel",
    "PieCenterLabel",
};

}  // namespace

std::optional<ToolbarKind> toolbar_kind(const HitElement& hit) {
    // Must come before the waterfall rule, whose substring search would also match this class
    // name.
    if (hit.has_class("contextMenu-waterfallConnector")) return ToolbarKind::WaterfallConnector;
    if (hit.has_class("multiline") || hit.has_class("multiline-text") || hit.has_class("selectable-multiline-child"))
        return ToolbarKind::MultilineText;
    std::string joined;
    for (const std::string& c : hit.classes) {
        // The space goes before every class but the first, even if the first is empty. It keeps
        // "waterfall" from being found across the border of two classes.
        if (!joined.empty() || &c != &hit.classes.front()) joined += ' ';
        joined += c;
    }
    // A substring test, unlike the rules around it: any class that contains "waterfall" in lower
    // case is enough, and it beats "contextMenu-bar" on the same element.
    if (joined.find("waterfall") != std::string::npos) return ToolbarKind::Waterfall;
    if (hit.has_class("contextMenu-bar")) return ToolbarKind::Bar;
    if (hit.has_class("contextMenu-scatter")) return ToolbarKind::Scatter;
    if (hit.has_class("contextMenu-pie")) return ToolbarKind::Pie;
    for (const ClassKind& row : kLaterClasses)
        if (hit.has_class(row.class_name)) return row.kind;
    return std::nullopt;
}

// The index is not checked, so kind must be one of the declared enumerators.
std::string_view toolbar_kind_name_for_tests(ToolbarKind kind) { return kNames[static_cast<std::size_t>(kind)]; }

}  // namespace kg::addin::menu
