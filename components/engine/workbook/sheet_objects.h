// Records of the objects a sheet holds besides its cells: conditional
// formats, validations, tables, the auto-filter, comments, hyperlinks,
// charts, pictures, shapes, sparklines, slicers, pivot tables and print
// settings.
//
// Every record is a plain value: copying one copies all its texts, lists and
// bytes. Field names and enumerator names are the spellings saved workbooks
// use; enumerators are listed in code order. What the objects do (filtering,
// drawing, printing, ...) belongs to the code that uses them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/cell_ref.h"
#include "engine/workbook/style.h"

namespace cellforge {

// ---------------------------------------------------------------- [SECTION] anchors

enum class AnchorMode : std::uint8_t { MoveAndSize, MoveOnly, Absolute };

// Where a chart, picture, shape or slicer sits: the cell holding its top-left
// corner, the corner's offset inside that cell and the size, in pixels.
struct Anchor {
    CellRef cell;
    float dx = 0, dy = 0;
    float width = 0, height = 0;
    AnchorMode mode = AnchorMode::MoveAndSize;
    friend bool operator==(const Anchor&, const Anchor&) = default;
};

// ---------------------------------------------------------------- [SECTION] conditional formats

enum class CfOperator : std::uint8_t {
    Between, NotBetween, Equal, NotEqual, Greater, Less, GreaterOrEqual, LessOrEqual,
};

// A threshold of a colour scale, data bar or icon set.
struct CfValue {
    enum class Kind : std::uint8_t { Min, Max, Number, Percent, Percentile, Formula };
    Kind kind = Kind::Min;
    double number = 0;    // Number, Percent, Percentile
    std::string formula;  // Formula
    friend bool operator==(const CfValue&, const CfValue&) = default;
};

enum class CfRuleKind : std::uint8_t {
    CellIs, Expression, ContainsText, NotContainsText, BeginsWith, EndsWith,
    Blanks, NoBlanks, Errors, NoErrors, Duplicate, Unique,
    Top10, AboveAverage, TimePeriod, ColorScale, DataBar, IconSet,
};

// One rule. Only the fields of its kind are meaningful:
//   CellIs                      op, a, b, style
//   Expression                  formula, style
//   ContainsText .. EndsWith    text, style
//   Blanks .. Unique            style
//   Top10                       bottom, percent, rank, style
//   AboveAverage                below, equal, std_dev, style
//   TimePeriod                  period, style
//   ColorScale                  stops
//   DataBar                     min, max, color, gradient, show_value
//   IconSet                     set, thresholds, reverse, show_value
struct CfRule {
    CfRuleKind kind = CfRuleKind::Expression;
    CfOperator op = CfOperator::Between;
    std::string a;
    std::optional<std::string> b;
    std::string formula;
    std::string text;
    bool bottom = false;
    bool percent = false;
    std::uint32_t rank = 10;
    bool below = false;
    bool equal = false;
    std::uint8_t std_dev = 0;
    std::string period;
    std::vector<std::pair<CfValue, Color>> stops;
    CfValue min, max;
    Color color;
    bool gradient = true;
    bool show_value = true;
    std::string set;
    std::vector<CfValue> thresholds;
    bool reverse = false;
    Style style;  // applied whole when the rule holds
};

struct CondFormat {
    std::vector<RangeRef> ranges;
    CfRule rule;
    std::uint32_t priority = 0;
    bool stop_if_true = false;
};

// ---------------------------------------------------------------- [SECTION] validations

enum class ValidationKind : std::uint8_t { Any, Whole, Decimal, List, Date, Time, TextLength, Custom };
enum class ValidationErrorStyle : std::uint8_t { Stop, Warning, Information };

struct Validation {
    std::vector<RangeRef> ranges;
    ValidationKind kind = ValidationKind::Any;
    CfOperator op = CfOperator::Between;
    std::string f1;
    std::optional<std::string> f2;
    bool allow_blank = true;
    bool in_cell_dropdown = true;
    std::string input_title, input_message;
    bool show_input = true;
    std::string error_title, error_message;
    ValidationErrorStyle error_style = ValidationErrorStyle::Stop;
    bool show_error = true;
};

// ---------------------------------------------------------------- [SECTION] filters and tables

// One condition of a custom filter: an operator text (such as ">") and the
// text it compares with.
struct FilterCondition {
    std::string op;
    std::string value;
    friend bool operator==(const FilterCondition&, const FilterCondition&) = default;
};

struct FilterValues {
    std::vector<std::string> values;  // the shown values
    bool blanks = false;              // blanks shown
};
struct FilterCustom {
    FilterCondition a;
    std::optional<FilterCondition> b;
    bool and_ = false;  // saved as "and": both conditions must hold
};
struct FilterTop10 {
    bool bottom = false;
    bool percent = false;
    std::uint32_t count = 10;
};
struct FilterAboveAverage {
    bool above = true;
};
struct FilterFillColor {
    Color color;
};
struct FilterFontColor {
    Color color;
};
struct FilterIcon {
    std::string set;
    std::uint32_t id = 0;
};

using FilterCriterion = std::variant<FilterValues, FilterCustom, FilterTop10, FilterAboveAverage,
                                     FilterFillColor, FilterFontColor, FilterIcon>;

// (column offset from the first column of the filtered range, criterion)
using FilterColumn = std::pair<std::uint32_t, FilterCriterion>;

struct AutoFilter {
    RangeRef range;
    std::vector<FilterColumn> criteria;
};

enum class TotalsFunction : std::uint8_t { None, Average, Count, CountNums, Max, Min, Sum, StdDev, Var, Custom };

struct XmlColumnPr {
    std::uint32_t map_id = 0;
    std::string xpath;
    std::string data_type;
    bool denormalized = false;
};

struct TableColumn {
    std::string name;
    TotalsFunction totals = TotalsFunction::None;
    std::optional<std::string> totals_label;
    std::optional<std::string> formula;  // the column's calculated formula
    std::optional<std::string> unique_name;
    std::optional<XmlColumnPr> xml;
};

struct Table {
    std::uint32_t id = 0;
    std::string name;  // unique in the workbook, ASCII case-insensitively
    RangeRef range;    // header and totals rows included
    bool header_row = true;
    bool totals_row = false;
    std::vector<TableColumn> columns;  // one per column of the range
    std::string style = "TableStyleMedium2";
    bool banded_rows = true;
    bool banded_cols = false;
    bool first_col = false;
    bool last_col = false;
    bool filter_button = true;
    std::vector<FilterColumn> filter;
    std::optional<std::string> table_type;
    std::optional<std::uint32_t> connection_id;

    // The first column whose name equals `name`, ASCII case-insensitively.
    std::optional<std::size_t> column_index_by_name(std::string_view name) const;
};

// ---------------------------------------------------------------- [SECTION] comments and links

struct Comment {
    std::string author;
    std::string text;
    std::vector<std::pair<std::string, std::string>> replies;  // (author, text), oldest first
    bool threaded = false;  // a threaded comment rather than a note
    bool resolved = false;
    bool visible = false;
    std::vector<std::string> dates;
};

struct Hyperlink {
    std::string target;
    std::optional<std::string> tooltip;
    bool external = false;
};

// ---------------------------------------------------------------- [SECTION] charts

enum class ChartKind : std::uint8_t {
    ColumnClustered, ColumnStacked, ColumnStacked100, BarClustered, BarStacked, BarStacked100,
    Line, LineMarkers, LineStacked, Pie, Doughnut, Area, AreaStacked, Scatter, ScatterLines,
    Bubble, Radar, Histogram, Waterfall, Funnel, Treemap, Sunburst, BoxWhisker, Stock, Combo,
};

enum class LegendPosition : std::uint8_t { None, Bottom, Top, Left, Right };

enum class LineDash : std::uint8_t {
    Solid, Dot, Dash, LgDash, DashDot, LgDashDot, LgDashDotDot, SysDash, SysDot, SysDashDot, SysDashDotDot,
};

struct Trendline {
    enum class Kind : std::uint8_t { Linear, Exponential, Logarithmic, Polynomial, Power, MovingAverage };
    Kind kind = Kind::Linear;
    std::uint32_t order = 2;   // Polynomial
    std::uint32_t period = 2;  // MovingAverage
    std::optional<std::string> name;
    double forward = 0, backward = 0;
    std::optional<double> intercept;
    bool display_equation = false;
    bool display_r_squared = false;
    std::optional<Color> color;
    std::optional<float> width;
    LineDash dash = LineDash::Solid;
};

struct Series {
    std::optional<std::string> name;
    std::optional<std::string> categories;
    std::string values;
    std::optional<std::string> bubble_sizes;
    std::optional<Color> color;
    bool secondary = false;
    std::optional<ChartKind> kind;  // own kind inside a combination chart
    bool smooth = false;
    std::vector<Trendline> trendlines;
};

struct Chart {
    std::uint32_t id = 0;
    ChartKind kind = ChartKind::ColumnClustered;
    Anchor anchor;
    std::optional<std::string> title;
    std::vector<Series> series;
    LegendPosition legend = LegendPosition::Right;
    bool data_labels = false;
    bool gridlines = true;
    std::uint32_t style = 2;
    std::optional<std::string> x_title, y_title;
    std::optional<std::string> source;
    bool by_rows = false;
    std::optional<std::string> pivot;
};

// ---------------------------------------------------------------- [SECTION] pictures and shapes

struct Image {
    std::uint32_t id = 0;
    Anchor anchor;
    std::vector<std::uint8_t> data;  // the encoded picture
    std::string mime;
    std::string alt;
};

enum class ShapeKind : std::uint8_t { Rectangle, RoundedRectangle, Ellipse, Triangle, Line, Arrow, TextBox, Icon, Ink };
enum class TextAlign : std::uint8_t { Left, Center, Right };
enum class TextAnchor : std::uint8_t { Top, Middle, Bottom };

struct ShapeFormat {
    bool no_line = false;
    std::optional<float> font_size;
    bool bold = false;
    bool italic = false;
    std::optional<std::string> font;
    std::optional<Color> text_color;
    std::optional<Color> text_outline;
    TextAlign align = TextAlign::Left;
    TextAnchor anchor = TextAnchor::Top;
    bool rtl = false;
};

struct Shape {
    std::uint32_t id = 0;
    ShapeKind kind = ShapeKind::Rectangle;
    Anchor anchor;
    Color fill;
    Color line;
    std::string text;
    ShapeFormat format;
};

enum class SparklineKind : std::uint8_t { Line, Column, WinLoss };

struct Sparkline {
    CellRef cell;  // where it is drawn
    std::string source;
    SparklineKind kind = SparklineKind::Line;
    Color color;
    bool markers = false;
};

struct Slicer {
    std::uint32_t id = 0;
    std::string table;
    std::string column;
    std::string caption;
    Anchor anchor;
    std::optional<std::vector<std::string>> selected;
    std::uint32_t columns = 1;
};

// ---------------------------------------------------------------- [SECTION] pivot tables

enum class PivotSort : std::uint8_t { Asc, Desc, None };
enum class PivotDateGroup : std::uint8_t { None, Years, Quarters, Months, Days };
enum class PivotFunc : std::uint8_t { Sum, Count, Average, Max, Min, Product, CountNumbers, StdDev, StdDevP, Var, VarP };
enum class PivotShowAs : std::uint8_t { Normal, PercentOfGrandTotal, PercentOfColumnTotal, PercentOfRowTotal, RunningTotal, Rank };
enum class PivotLayout : std::uint8_t { Compact, Outline, Tabular };

struct PivotField {
    std::string source_col;
    PivotSort sort = PivotSort::Asc;
    PivotDateGroup date_group = PivotDateGroup::None;
    std::vector<std::string> collapsed_items;
};

struct PivotValue {
    std::string source_col;
    PivotFunc func = PivotFunc::Sum;
    std::string name;
    PivotShowAs show_as = PivotShowAs::Normal;
    std::optional<std::string> number_format;
};

struct PivotFilter {
    std::string source_col;
    std::optional<std::vector<std::string>> selected;
};

struct PivotCalcField {
    std::string name;
    std::string formula;
};

struct PivotTable {
    std::uint32_t id = 0;
    std::string name = "PivotTable1";
    std::string source;
    CellRef anchor;  // the output's top-left cell
    std::vector<PivotField> rows, columns;
    std::vector<PivotValue> values;
    std::vector<PivotFilter> filters;
    PivotLayout layout = PivotLayout::Compact;
    bool grand_totals_rows = true;
    bool grand_totals_cols = true;
    bool subtotals = true;
    bool subtotals_top = true;
    std::string style = "PivotStyleLight16";
    bool show_headers = true;
    std::optional<RangeRef> last_range;
    std::vector<PivotCalcField> calculated_fields;
    bool values_on_rows = false;
    std::optional<std::uint32_t> values_position;
};

// A pivot table with the defaults of a new one.
PivotTable new_pivot_table();

// ---------------------------------------------------------------- [SECTION] print settings

enum class PageOrientation : std::uint8_t { Portrait, Landscape };

struct PageMargins {  // inches
    float left = 0.7f, right = 0.7f, top = 0.75f, bottom = 0.75f, header = 0.3f, footer = 0.3f;
    friend bool operator==(const PageMargins&, const PageMargins&) = default;
};

struct PrintSettings {
    PageOrientation orientation = PageOrientation::Portrait;
    std::string paper = "Letter";
    PageMargins margins;
    std::optional<RangeRef> print_area;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> title_rows;  // (first row, last row)
    std::optional<std::pair<std::uint32_t, std::uint32_t>> title_cols;
    std::uint16_t scale = 100;  // percent
    std::optional<std::pair<std::uint16_t, std::uint16_t>> fit_to;  // (pages wide, pages tall)
    bool gridlines = false;
    bool headings = false;
    bool center_h = false;
    bool center_v = false;
    std::string header, footer;
    std::vector<std::uint32_t> row_breaks, col_breaks;
    bool different_first = false;
    bool different_odd_even = false;
    std::string first_header, first_footer;
    std::string even_header, even_footer;
    bool hf_scale_with_doc = true;
    bool hf_align_with_margins = true;
    friend bool operator==(const PrintSettings&, const PrintSettings&) = default;
};

PrintSettings default_print_settings();

// "odd" and "all" give 0 (the default pair), "even" 1, "first" 2 (exact,
// case-sensitive); anything else none.
std::optional<int> header_footer_kind(std::string_view text);
// 3, 4 or 5 from the leading digit of an icon set's name ("3Arrows"); 3 when
// there is none.
int icon_set_size(std::string_view icon_set_name);

}  // namespace cellforge
