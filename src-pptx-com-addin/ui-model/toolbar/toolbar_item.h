// The items a control builder makes of one toolbar module: each item's id
// (module type "." control key), caption, what it carries and edits
// (`ItemValue`) and how a choice on it becomes an edit (`ItemAction`), and
// the context every builder and the action step read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/chart_writes/action_values.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_control.h"

namespace kg::addin::toolbar {

struct ToolbarItem;

// Pressing the item applies `value` at `path`.
struct FixedValue {
    std::string path;
    Json value;
};
// The item opens its options; `current` is the one the document holds.
struct ListValue {
    std::optional<std::size_t> current;
    std::string path;
    std::vector<ToolbarOption> options;
};
// The item edits the text at `path`, starting from `text`.
struct TextValue {
    std::string path;
    std::string text;
};
// One labelled row of a grid: the row's caption and its cells.
struct ItemSection {
    std::string label;
    std::vector<ToolbarItem> items;
};
// Column kinds of a grid: a caption, a toggle, a choice, a segmented
// choice (one button per option).
inline constexpr std::uint32_t kCaptionColumn = 0;
inline constexpr std::uint32_t kToggleColumn = 1;
inline constexpr std::uint32_t kChoiceColumn = 2;
inline constexpr std::uint32_t kSegmentColumn = 3;
// A small table of items (column titles and kinds, rows, notes).
struct GridValue {
    std::vector<std::pair<std::string, std::uint32_t>> columns;
    std::vector<ItemSection> rows;
    std::vector<std::optional<std::string>> row_notes;
    std::optional<std::string> note;
};
struct EmptyValue {};
using ItemValue = std::variant<FixedValue, ListValue, TextValue, GridValue, EmptyValue>;

// How a choice on the item becomes an edit; numbered as the toolbar reports
// them.
enum class ItemActionForm : std::uint8_t {
    Apply = 0, LabelStyle, QuickStyleFont, SeriesColor, LabelParts, AxisLabelStyle, LineAreaDataLabel,
    ScatterDataLabel, NumberFormatEdit, ChartType, SeriesVisibilityOverride, SeriesVisibility, TextStyle,
    WaterfallColumnKind, WaterfallSegments, WaterfallConnector, StackOrder, ComboAxis, ComboSeriesType,
    WidthAndStyle, SmoothLine, OpenDataSheet, AxisPosition, SeriesStrokeStyle, LevelLineAxis, LineWidthAndStyle,
    LabelPartsList, BreakStyle, GridlineStyle, ShadedRegion, PointMarker, DirectLabels, DataLabelText,
};

// The form and its payload; each form reads only its own members:
// `label_kind` (LabelStyle), `index` (series, connector, a data label's
// point), `text` (scope or region path, chart kind, axis side, property,
// level-line id, path prefix; WidthAndStyle's width path; a data label's
// series key, decimal or "total"), `second_text` (WidthAndStyle's style
// path), `indices` (waterfall columns, direct-label series), `pairs`
// (PointMarker's series and point keys) and the number-format edit's
// `base_format`, `scale_down` and `sample`.
struct ItemAction {
    ItemActionForm form = ItemActionForm::Apply;
    std::uint8_t label_kind = 0;
    std::int64_t index = 0;
    std::string text;
    std::string second_text;
    std::vector<std::uint32_t> indices;
    std::vector<std::pair<std::string, std::string>> pairs;
    Json base_format;
    Json scale_down;
    double sample = 0;
};

struct ToolbarItem {
    std::string id;                    // module type "." control key
    std::string label;                 // a caption opening a list ends in " ▾"
    std::optional<std::string> group;  // per-option buttons: their control's id
    ItemValue value = EmptyValue{};
    ItemAction action;
    bool active = false;
};

// An item without a group, as the control builders make most of theirs.
inline ToolbarItem make_toolbar_item(std::string id, std::string label, ItemValue value, ItemAction action = {},
                                     bool active = false) {
    ToolbarItem item;
    item.id = std::move(id);
    item.label = std::move(label);
    item.value = std::move(value);
    item.action = std::move(action);
    item.active = active;
    return item;
}

// What the builders and the action step read of the current selection.
struct ToolbarViewContext {
    // The primary value axis of the chart's cached cartesian layout: whether
    // its ticks could be computed, the layout's value-scale range, and the
    // range the tick computation chose (both pairs zero when not).
    bool has_value_axis = false;
    std::pair<double, double> layout_value_range{0, 0};
    std::pair<double, double> axis_range{0, 0};
    // Both value scales as laid out, when the chart has a secondary one.
    std::optional<AxisRanges> axis_ranges;
    const Json* document = nullptr;  // the selected chart's document, never null when used
    std::vector<std::string> selected_keys;
    std::vector<std::string> swatch_colors;
    Json axis_label_scope = Json::array();
    // first: the ids of all elements of the chart (gridlines counted per
    // side), second: unused.
    std::pair<Json, Json> gridline_scope;
    std::uint64_t category_count = 0;
    std::uint64_t series_count = 0;
};

}  // namespace kg::addin::toolbar
