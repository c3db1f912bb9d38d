// Tables (named ranges with header and totals rows) and the filters of
// tables and of the sheet's auto-filter. What filtering does belongs to
// the code that filters.
// Plain values: copying one copies all its texts, lists and bytes. Field
// names and enumerator names are the spellings saved workbooks use;
// enumerators are listed in code order.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/model/workbook/style.h"

namespace kg::sheet {

// One condition of a custom filter: an operator text (such as ">") and the
// text it compares with.
struct FilterCondition {
    std::string op;
    std::string value;
    friend bool operator==(const FilterCondition&, const FilterCondition&) = default;
};

// How much of a date a date item of a value filter names: its year alone,
// down to its second.
enum class DateTimeGrouping : std::uint8_t { year, month, day, hour, minute, second };

// A date chosen in a filter list: the cells whose date falls in it are
// shown. Only the parts down to `grouping` count.
struct FilterDateGroup {
    DateTimeGrouping grouping = DateTimeGrouping::year;
    std::uint16_t year = 0;
    std::uint8_t month = 0;  // 1..12
    std::uint8_t day = 0;    // 1..31
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    friend bool operator==(const FilterDateGroup&, const FilterDateGroup&) = default;
};

struct FilterValues {
    std::vector<std::string> values;  // the shown values
    bool blanks = false;              // blanks shown
    std::vector<FilterDateGroup> dates = {};  // the shown dates
    friend bool operator==(const FilterValues&, const FilterValues&) = default;
};
struct FilterCustom {
    FilterCondition a;
    std::optional<FilterCondition> b;
    bool and_ = false;  // saved as "and": both conditions must hold
    friend bool operator==(const FilterCustom&, const FilterCustom&) = default;
};
struct FilterTop10 {
    bool bottom = false;
    bool percent = false;
    std::uint32_t count = 10;
    friend bool operator==(const FilterTop10&, const FilterTop10&) = default;
};
struct FilterAboveAverage {
    bool above = true;
    friend bool operator==(const FilterAboveAverage&, const FilterAboveAverage&) = default;
};
struct FilterFillColor {
    Color color;
    friend bool operator==(const FilterFillColor&, const FilterFillColor&) = default;
};
struct FilterFontColor {
    Color color;
    friend bool operator==(const FilterFontColor&, const FilterFontColor&) = default;
};
struct FilterIcon {
    std::string set;
    std::optional<std::uint32_t> id;  // the icon's position in the set; none: no position given
    friend bool operator==(const FilterIcon&, const FilterIcon&) = default;
};

// The periods of a dynamic filter. The relative ones count from today;
// quarters and months match in any year. (Above and below the average are
// FilterAboveAverage.)
enum class DynamicFilterType : std::uint8_t {
    null, tomorrow, today, yesterday, nextWeek, thisWeek, lastWeek, nextMonth, thisMonth, lastMonth,
    nextQuarter, thisQuarter, lastQuarter, nextYear, thisYear, lastYear, yearToDate,
    Q1, Q2, Q3, Q4, M1, M2, M3, M4, M5, M6, M7, M8, M9, M10, M11, M12
};
struct FilterDynamic {
    DynamicFilterType type = DynamicFilterType::null;
    // The period's bounds as the file gave them (serials when last applied).
    std::optional<double> val;
    std::optional<double> max_val;
    friend bool operator==(const FilterDynamic&, const FilterDynamic&) = default;
};

using FilterCriterion = std::variant<FilterValues, FilterCustom, FilterTop10, FilterAboveAverage,
                                     FilterFillColor, FilterFontColor, FilterIcon, FilterDynamic>;

// (column offset from the first column of the filtered range, criterion)
using FilterColumn = std::pair<std::uint32_t, FilterCriterion>;

struct AutoFilter {
    RangeRef range;
    std::vector<FilterColumn> criteria;
    friend bool operator==(const AutoFilter&, const AutoFilter&) = default;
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
    // The format the column's data cells take (a differential format: only
    // what differs from the default style), as a file gave it.
    std::optional<Style> data_format = std::nullopt;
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
    // Whether a row of the range is neither the header row nor the totals
    // row: a table always has one (a saved table has no form without).
    bool has_data_row() const;
};

// What a command that would leave a table without a data row answers.
inline constexpr std::string_view kTableNeedsDataRow = "A table must keep at least one row of data.";

}  // namespace kg::sheet
