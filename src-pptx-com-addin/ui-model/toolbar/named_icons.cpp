// The names of the kit's named icons, in their index order.
#include <array>

#include "src-pptx-com-addin/ui-model/toolbar/icon_ids.h"

namespace kg::addin::toolbar {

namespace {

// An icon's position in this array is its index, so "addAxisBreak" is 0 and "eye" is 10. Inserting
// or removing a name in the middle shifts each later index, and any index held elsewhere would
// then mean another icon. The array length is fixed by the count: too many names fail to compile,
// while too few leave empty names at the end.
constexpr std::array<std::string_view, kNamedIconCount> kNamedIcons = {
    "addAxisBreak", "axisLabel", "axisTitle", "bubbleChart", "cagrArrow", "chartType", "clusteredBarChart",
    "dataLabel", "differenceArrow", "donutChart", "eye", "eyeSlash", "footnote", "hideAxisLabel", "hideAxisTitle",
    "hideCAGRArrow", "hideCAGRArrowEye", "hideDataLabel", "hideDifferenceArrow", "hideDifferenceArrowEye",
    "hideFootnote", "hideHorizontalGridlines", "hideHorizontalGridlinesEye", "hideHorizontalLine", "hideLegend",
    "hideLevelArrow", "hideLevelArrowEye", "hideLevelLine", "hideLinePoints", "hideMultiline", "hideRightYAxis",
    "hideSeriesLabel", "hideSizeKey", "hideSubtitle", "hideTickMarks", "hideTitle", "hideTotalLabel",
    "hideVerticalGridlines", "hideVerticalGridlinesEye", "hideXAxis", "hideXAxisLabel", "hideYAxis",
    "hideYAxisLabel", "horizontalGridlines", "legend", "levelArrow", "lineChart", "lineWithMarkers",
    "lineWithoutMarkers", "mekkoChart", "pieChart", "removeAxisBreak", "reset", "scatterChart", "seriesLabel",
    "showAxisLabel", "showAxisTitle", "showCAGRArrow", "showCAGRArrowEye", "showDataLabel", "showDifferenceArrow",
    "showDifferenceArrowEye", "showFootnote", "showHorizontalGridlines", "showHorizontalGridlinesEye",
    "showHorizontalLine", "showLegend", "showLevelArrow", "showLevelArrowEye", "showLevelLine", "showLinePoints",
    "showRightYAxis", "showSeriesLabel", "showShadedArea", "showShadedCategories", "showShadedValueRange",
    "showSizeKey", "showSubtitle", "showTextBox", "showTickMarks", "showTitle", "showTotalLabel",
    "showVerticalGridlines", "showVerticalGridlinesEye", "showXAxis", "showXAxisLabel", "showYAxis",
    "showYAxisLabel", "sizeKey", "stackedBar100Chart", "stackedBarChart", "subtitle", "textBox", "tickMarks",
    "title", "totalLabel", "transposeIcon", "verticalGridlines", "waterfallChart", "xAxis", "xAxisLabel", "yAxis",
    "yAxisLabel",
};

}  // namespace

// An index past the end gives an empty view rather than an error. The views point at string
// literals, so they stay valid for the whole run.
std::string_view named_icon_name(std::uint8_t index) {
    return index < kNamedIcons.size() ? kNamedIcons[index] : std::string_view{};
}

// The inverse of the lookup above, by a linear scan with exact, case-sensitive comparison. The
// narrowing to eight bits loses nothing as long as the table has at most 256 names.
std::optional<std::uint8_t> named_icon_index(std::string_view name) {
    for (std::size_t i = 0; i < kNamedIcons.size(); ++i)
        if (kNamedIcons[i] == name) return std::uint8_t(i);
    return std::nullopt;
}

}  // namespace kg::addin::toolbar
