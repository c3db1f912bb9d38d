#include "components/engine/cmd/support/data/data_routines.h"

#include <algorithm>

#include <unicode/uchar.h>

#include "base/unicode_text.h"
#include "base/utf8.h"
#include "components/engine/cmd/support/names/a1_texts.h"
#include "components/engine/io/cond_format_values.h"
#include "components/engine/lib/engine.h"
#include "components/engine/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

constexpr std::uint32_t kFirstBoundColumn = 3;  // column D: the forecast table's bounds start here
constexpr std::uint32_t kAutomaticSortColor = 0xFFFFFFFFu;

std::uint32_t sort_color_key(const Workbook& workbook, const Sheet& sheet, const SortKey& key, std::uint32_t row,
                             std::uint32_t col) {
    const bool fill = key.by == "cellColor";
    if (!fill && key.by != "fontColor") return 0;
    const Style& style = workbook.styles.get(effective_style_id(sheet, row, col));
    const std::optional<Rgb8> rgb = resolve_color(fill ? style.fill.fg : style.font.color, workbook.theme);
    if (!rgb) return kAutomaticSortColor;
    return (std::uint32_t{rgb->r} << 16) | (std::uint32_t{rgb->g} << 8) | rgb->b;
}

}  // namespace

std::vector<std::string> validation_list_items(std::string_view source) {
    std::vector<std::string> out;
    for (std::string_view piece : kg::split_at(source, ',')) {
        const std::string_view item = kg::trim_unicode_space(piece);
        if (!item.empty()) out.emplace_back(item);
    }
    return out;
}

std::vector<std::vector<SortKeyRecord>> sort_row_keys(const Workbook& workbook, std::uint32_t sheet,
                                                      const std::vector<SortKey>& keys, std::uint32_t first_row,
                                                      std::uint32_t last_row) {
    return sort_line_keys(workbook, sheet, keys, first_row, last_row, false);
}

std::vector<std::vector<SortKeyRecord>> sort_line_keys(const Workbook& workbook, std::uint32_t sheet,
                                                       const std::vector<SortKey>& keys, std::uint32_t first,
                                                       std::uint32_t last, bool columns) {
    std::vector<std::vector<SortKeyRecord>> out;
    if (sheet >= workbook.sheet_count() || last < first) return out;
    const Sheet& s = workbook.sheet(sheet);
    out.reserve(std::size_t{last} - first + 1);
    for (std::uint64_t line = first; line <= last; ++line) {
        const auto l = static_cast<std::uint32_t>(line);
        std::vector<SortKeyRecord> records;
        records.reserve(keys.size());
        for (const SortKey& key : keys) {
            const std::uint32_t row = columns ? key.key_line : l;
            const std::uint32_t col = columns ? l : key.key_line;
            records.push_back(SortKeyRecord{cell_value_at(s, row, col), sort_color_key(workbook, s, key, row, col)});
        }
        out.push_back(std::move(records));
    }
    return out;
}

std::vector<std::string> table_header_texts(const Sheet& sheet, std::uint32_t row, std::uint32_t first_col,
                                            std::uint32_t last_col) {
    std::vector<std::string> out;
    for (std::uint64_t c = first_col; c <= last_col; ++c)
        out.push_back(value_display_text(cell_value_at(sheet, row, static_cast<std::uint32_t>(c))));
    return out;
}

std::vector<CellRef> forecast_positions_in_column(std::uint32_t col, std::uint32_t first_row, std::uint32_t last_row) {
    std::vector<CellRef> out;
    for (std::uint64_t r = first_row; r <= last_row; ++r) out.push_back(CellRef{static_cast<std::uint32_t>(r), col});
    return out;
}

std::vector<CellRef> forecast_positions_in_row(std::uint32_t row, std::uint32_t first_col, std::uint32_t last_col) {
    std::vector<CellRef> out;
    for (std::uint64_t c = first_col; c <= last_col; ++c) out.push_back(CellRef{row, static_cast<std::uint32_t>(c)});
    return out;
}

std::vector<Series> forecast_chart_series(std::string_view sheet_ref, std::uint32_t first_col, std::uint32_t last_col,
                                          std::uint32_t last_row, bool bounds_as_lines) {
    const std::string sheet(sheet_ref);
    const std::string rows = std::to_string(std::uint64_t{last_row} + 1);
    std::vector<Series> out;
    for (std::uint64_t c = first_col; c <= last_col; ++c) {
        const std::string letters = column_letters(static_cast<std::uint32_t>(c));
        Series s;
        s.name = sheet + "!$" + letters + "$1";
        s.categories = sheet + "!$A$2:$A$" + rows;
        s.values = sheet + "!$" + letters + "$2:$" + letters + "$" + rows;
        if (bounds_as_lines && c >= kFirstBoundColumn) s.kind = ChartKind::Line;
        out.push_back(std::move(s));
    }
    return out;
}

kg::Result<std::vector<double>, std::uint32_t> forecast_timeline_dates(const Timeline& timeline, std::uint32_t first,
                                                                       std::uint32_t last) {
    std::vector<double> out;
    for (std::uint64_t n = first; n <= last; ++n) {
        const std::optional<double> x = date_series_value_at(timeline, static_cast<std::uint32_t>(n));
        if (!x) return static_cast<std::uint32_t>(n);
        out.push_back(*x);
    }
    return out;
}

kg::Json cf_rules_json(const std::vector<CondFormat>& formats) {
    kg::Json out = kg::Json::array();
    for (const CondFormat& f : formats) {
        kg::Json ranges = kg::Json::array();
        for (std::string& a1 : ranges_to_a1_texts(f.ranges)) ranges.push_back(std::move(a1));
        out.push_back(kg::Json{{"ranges", std::move(ranges)}, {"rule", io::cf_rule_to_json(f.rule)}});
    }
    return out;
}

kg::Json edit_ranges_json(const Sheet& sheet, const OpenWorkbook& document) {
    kg::Json out = kg::Json::array();
    for (const EditRange& r : sheet.edit_ranges) {
        std::string joined;
        for (const std::string& a1 : ranges_to_a1_texts(r.ranges)) joined += (joined.empty() ? "" : ",") + a1;
        bool unlocked = !r.password;
        for (const auto& [name, title] : document.unlocked_ranges) unlocked = unlocked || (name == sheet.name && title == r.title);
        out.push_back(kg::Json{{"title", r.title}, {"range", joined}, {"password", r.password.has_value()}, {"unlocked", unlocked}});
    }
    return out;
}

std::vector<HeaderRow> table_header_ranges(const Workbook& workbook) {
    std::vector<HeaderRow> out;
    for (std::uint32_t s = 0; s < workbook.sheet_count(); ++s) {
        for (const Table& t : workbook.sheet(s).tables) {
            if (t.header_row) out.push_back(HeaderRow{s, t.range.start.row, t.range.start.col, t.range.end.col});
        }
    }
    return out;
}

std::vector<CellRef> range_list_cells(const std::vector<RangeRef>& ranges) {
    std::uint64_t total = 0;
    for (const RangeRef& r : ranges) total += r.row_count() * r.col_count();
    std::vector<CellRef> out;
    out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(total, 1u << 20)));
    for (const RangeRef& r : ranges) {
        for (std::uint64_t row = r.start.row; row <= r.end.row; ++row) {
            for (std::uint64_t col = r.start.col; col <= r.end.col; ++col)
                out.push_back(CellRef{static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col)});
        }
    }
    return out;
}

std::map<std::string, std::size_t> table_column_index_map(const std::vector<TableColumn>& columns) {
    std::map<std::string, std::size_t> out;
    for (std::size_t i = 0; i < columns.size(); ++i) out.emplace(columns[i].name, i);
    return out;
}

namespace {

Ordering compare_key(const SortKey& key, const SortKeyRecord& x, const SortKeyRecord& y, bool match_case) {
    if (key.by != "values") {
        if (x.color == y.color) return Ordering::Equal;
        return x.color < y.color ? Ordering::Less : Ordering::Greater;
    }
    if (key.custom_list) {
        const std::uint64_t px = position_ci(*key.custom_list, x.value);
        const std::uint64_t py = position_ci(*key.custom_list, y.value);
        if (px == py) return Ordering::Equal;
        return px < py ? Ordering::Less : Ordering::Greater;
    }
    Ordering order = compare_values_sorted(x.value, y.value);
    if (order == Ordering::Equal && match_case && x.value.is_text() && y.value.is_text())
        order = cmp_case_tiebreak(x.value.as_text(), y.value.as_text());
    return order;
}

}  // namespace

Ordering cmp_case_tiebreak(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = kg::next_scalar(a, i);
        const char32_t y = kg::next_scalar(b, j);
        if (x == y) continue;
        const auto lower = [](char32_t c) {
            if (c < 0xAA) return c >= U'a' && c <= U'z';
            return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_LOWERCASE) != 0;
        };
        const bool xl = lower(x);
        const bool yl = lower(y);
        if (xl == yl) return Ordering::Equal;
        return xl ? Ordering::Less : Ordering::Greater;
    }
    return Ordering::Equal;
}

std::uint64_t position_ci(const std::vector<std::string>& list, const Value& value) {
    if (!value.is_text()) return UINT64_MAX;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (ascii_iequals(list[i], value.as_text())) return i;
    }
    return UINT64_MAX;
}

bool compare_sort_rows(const std::vector<SortKey>& keys, const std::vector<std::vector<SortKeyRecord>>& rows,
                       bool match_case, std::size_t a, std::size_t b) {
    if (a >= rows.size() || b >= rows.size()) return false;
    const std::size_t n = std::min({keys.size(), rows[a].size(), rows[b].size()});
    for (std::size_t i = 0; i < n; ++i) {
        const SortKeyRecord& x = rows[a][i];
        const SortKeyRecord& y = rows[b][i];
        Ordering order = compare_key(keys[i], x, y, match_case);
        if (order == Ordering::Equal) continue;
        if (keys[i].descending && !x.value.is_empty() && !y.value.is_empty())
            order = order == Ordering::Less ? Ordering::Greater : Ordering::Less;
        return order == Ordering::Less;
    }
    return false;
}

}  // namespace kg::sheet
