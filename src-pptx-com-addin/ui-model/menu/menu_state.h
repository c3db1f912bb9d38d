// The chart-wide facts the context menus and toolbars read, gathered once
// per menu or toolbar request from the document and its drawing: table
// sizes, per-side label and gridline tallies, total-label tallies, legend
// and combo facts, the font choices and today's date.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/ui-model/editing/menu_predicates.h"
#include "src-pptx-com-addin/ui-model/menu/title_text_styles.h"

namespace kg::chart {
struct ChartLayout;
}

namespace kg::addin::menu {

struct AxisTally {
    std::uint64_t gridline_count = 0;
    bool gridlines_mostly_hidden = false;
    std::uint64_t label_count = 0;
    bool labels_mostly_hidden = false;
    friend bool operator==(const AxisTally&, const AxisTally&) = default;
};

// A group of labels: how many, and whether strictly more are hidden than shown.
struct LabelTally {
    std::uint64_t count = 0;
    bool mostly_hidden = false;
    friend bool operator==(const LabelTally&, const LabelTally&) = default;
};

struct ChartMenuState {
    std::uint64_t column_count = 0, category_count = 0, series_count = 0;
    std::map<std::string, AxisTally> axes;  // by side
    std::optional<LabelTally> total_labels;
    std::optional<LabelTally> data_labels;    // every bar, point or slice
    // A pie's labels: 2 per slice, a shown series label counting 2, else a
    // shown data label 1; mostly hidden only with data rows.
    std::optional<LabelTally> series_labels;
    bool has_size_key = false;                // scatter points of differing sizes
    bool size_key_visible = false;            // ... and `sizeKey.visible` is true
    // `boundSeries` of the first of right, left, top, bottom whose axis is
    // the secondary range axis (numbers as stored).
    std::vector<Json> secondary_axis_series;
    // The value axis' tick values in axis order (empty without a value axis).
    std::vector<double> value_tick_values;
    // The tick step of the value scale a side shows, by side
    // (laid_out_value_tick_step): the step that settles the decimal a tick
    // stands for, which a by-value override may be keyed under
    // (axis_override_key).
    std::map<std::string, double, std::less<>> value_tick_steps;
    // The value axis' minimum and maximum as laid out (none without one).
    std::optional<std::pair<double, double>> value_domain;
    // The first and last value the value-axis labels show, else the
    // laid-out value scale's ends (none without either).
    std::optional<std::pair<double, double>> value_bounds;
    // Where the chart's segments end: 0 and the running stack sums (every
    // value when nothing stacks), sorted, without repeats; none without a
    // laid-out value axis.
    std::optional<std::vector<double>> stack_values;
    // The values an axis break must not cut, as the layout reads them
    // (`segment_edge_values`): none where the chart draws no breaks at all
    // (100 % and Mekko charts) or without a laid-out value axis.
    std::optional<std::vector<double>> break_anchors;
    std::vector<std::uint32_t> series_indices;
    std::vector<std::uint32_t> combo_bar_series;
    std::optional<std::map<std::string, std::string>> combo_series_kinds;  // "bar" or "line"
    bool legend_has_hidden_item = false;
    std::optional<bool> has_data_rows;
    std::optional<std::string> category_scale;  // "linear", "point" or "band"
    std::uint64_t category_band_count = 0;       // bands of a band-scaled category axis
    std::vector<std::uint32_t> mekko_column_order;  // a bar-Mekko's columns, left to right
    std::vector<std::string> font_families;
    std::string today;  // YYYY-MM-DD, UTC
    std::map<std::string, TitleTextStyle> text_styles;  // titles and axis titles by element id
    std::map<std::string, Json> context_values;  // filled by the context-menu step
    // A date-axis label's sample date ("YYYY-M-D" or "invalid") by its
    // shown text, and the sample of labels not listed (possibly empty).
    std::map<std::string, std::string> date_samples;
    std::string default_date_sample;
    // The size key's circle values, ascending.
    std::vector<double> size_key_values;
    // One row per series: its cells below the header (and a bar-Mekko's
    // width row) without the series name; none when not worked out.
    std::optional<std::vector<std::vector<Json>>> series_value_rows;
};

ChartMenuState build_menu_state(const Json& document, const chart::ChartDrawing& drawing);

// The tick step of the value scale whose ticks a side shows, as laid out:
// the step their labels' and gridlines' by-value override keys are found
// with (axis_override_key). "left" and "right" beside an upright plot (none
// for an axis that names no scale), "bottom" under a plot on its side where
// that axis draws values; none elsewhere.
std::optional<double> laid_out_value_tick_step(const chart::ChartLayout& layout, std::string_view side);

// The key of a gridline's entry in `axes.<side>.gridlines.overrides`, as the
// drawing finds it (axis_override_key with the side's tick step): the exact
// value's key when the document has that entry, else, on a value axis, the
// key of the decimal its tick stands for. Selection targets, the gridline
// menu and toolbar and the style commands all name a gridline by it.
std::string gridline_override_key(const Json& document, std::string_view side, double value,
                                  std::optional<double> tick_step);

// The side's entry of `value_tick_steps`, none without one.
std::optional<double> value_tick_step(const ChartMenuState& state, std::string_view side);

// Whether a total label is shown: `total_label_visible_at` of
// editing/menu_predicates.h (overrides, the totals' own flag, a Mekko's
// showTotals, else shown).

// True when more members of a group are hidden than shown.
inline bool mostly_hidden(std::uint64_t count, std::uint64_t shown) { return count - shown > shown; }

// The date of a count of seconds since 1970 (earlier counts: 1970-01-01).
std::string utc_date_text(std::int64_t seconds);

}  // namespace kg::addin::menu
