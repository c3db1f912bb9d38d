// The element toolbar's kind of a hit element, by its classes. Unlike the
// context menu's kind it needs no "contextMenu" class, tests the connector,
// multi-line, waterfall, bar, scatter and pie names first and has one
// legend kind and one size-key kind.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "src-pptx-com-addin/ui-model/menu/hit_element.h"

namespace kg::addin::menu {

enum class ToolbarKind : std::uint8_t {
    Bar = 0, Waterfall, WaterfallConnector, Line, Area, Pie, Scatter, LinePoint, Legend, SizeKey, AxisLine,
    AxisLabels, DataLabel, TotalLabel, Gridline, Arrow, ArrowLabelPart, LevelLine, LevelLineLabel, ShadedRegion,
    AxisBreak, MultilineText, SeriesLabel, PieCenterLabel,
};

std::optional<ToolbarKind> toolbar_kind(const HitElement& hit);
// "Bar" .. "PieCenterLabel".
std::string_view toolbar_kind_name_for_tests(ToolbarKind kind);

}  // namespace kg::addin::menu
