// Icon ids of the kit: the low byte names the icon kind, the bytes above it
// carry the kind's payload (a chart type code, a named icon's index, a
// break style's gap and form, a line style's width and dash).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "src-pptx-com-addin/ui-model/toolbar/kit_records.h"

namespace kg::addin::toolbar {

enum class IconKind : std::uint8_t {
    Bold = 0, Italic, Underline, Eyedropper, ResetArrow, Columns, Bars,
    AxisLeft, AxisRight, AxisTop, AxisBottom,
    ChartType = 11, Named = 12, TwoLines = 13, Area, TableGrid, BarOnBaseline, StepUpConnector, LevelConnector,
    TallBar, SegmentedBar, LineSeries, StackedColumns, ClusteredColumns,
    AlignLeft = 24, AlignRight, AlignBottom, AlignTop,
    LabelBelowBox = 28, LabelInBoxBottom, LabelInBoxTop, LabelAboveBox,
    LabelsStraight = 32, LabelsRotated, LabelsStaggered, LabelsWrapped,
    NoShape = 36, ShapeRectangle, ShapeRounded, ShapeEllipse, Swap,
    LinePlain = 41, LineWithMarkers, LineStraight, LineSmooth, PointsOnTicks, PointsBetweenTicks,
    BreakPerBar = 47, BreakAcross, BreakStyle, LineStyle, DashPreview, NoColour,
};
inline constexpr int kIconKindCount = 53;

constexpr IconKind icon_kind(IconId id) { return IconKind(id & 0xFF); }
constexpr IconId chart_type_icon(std::uint8_t code) { return IconId(IconKind::ChartType) | IconId(code) << 8; }
constexpr IconId named_icon(std::uint8_t index) { return IconId(IconKind::Named) | IconId(index) << 8; }
constexpr IconId break_style_icon(std::uint8_t gap, bool wavy) {
    return IconId(IconKind::BreakStyle) | IconId(gap) << 8 | IconId(wavy ? 1 : 0) << 16;
}
constexpr IconId line_style_icon(std::uint16_t width_tenths, std::uint8_t dash) {
    return IconId(IconKind::LineStyle) | IconId(width_tenths) << 8 | IconId(dash) << 24;
}
constexpr IconId dash_preview_icon(std::uint8_t dash) { return IconId(IconKind::DashPreview) | IconId(dash) << 8; }

// The 103 named icons ("addAxisBreak" … "yAxisLabel").
inline constexpr int kNamedIconCount = 103;
// The name of a named icon, "" beyond the table.
std::string_view named_icon_name(std::uint8_t index);
std::optional<std::uint8_t> named_icon_index(std::string_view name);

}  // namespace kg::addin::toolbar
