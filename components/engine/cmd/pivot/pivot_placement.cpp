// Writing a PivotTable's report onto its sheet. All checks run before the
// sheet is touched, so a refused write leaves the sheet and the definition
// as they were.
#include "components/engine/cmd/pivot/pivot_placement.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <unordered_map>

#include "base/unicode_text.h"
#include "components/engine/cmd/pivot/pivot_source.h"
#include "components/engine/cmd/support/names/name_text.h"
#include "components/model/display/cell_text.h"
#include "components/engine/lib/post_edit_checks.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// Chart references cover at most this many value rows; later rows stay on the sheet but out of the
// charts.
constexpr std::size_t kMaxSeriesRows = 10000;
constexpr std::uint8_t kMaxReportIndent = 15;
constexpr float kMaxColumnNeed = 320.0f;

// The slot of the number after a style word: (n - 1) mod 7, 0 for 0; a
// missing or malformed number gives 1.
std::uint32_t style_slot(std::string_view rest) {
    // from_chars does not accept a leading plus sign, so it is removed first.
    if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
    if (rest.empty()) return 1;
    std::uint32_t n = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    // Overflow sets an error code, and text left after the digits leaves the end short, so 2x
    // counts as malformed just like an empty number.
    if (ec != std::errc() || end != rest.data() + rest.size()) return 1;
    return n == 0 ? 0 : (n - 1) % 7;
}

// A cell waiting to be written, with its zero-based sheet position. Cells are collected first
// because the old report is cleared only after all of them are ready.
struct WrittenCell {
    std::uint32_t row;
    std::uint32_t col;
    Cell cell;
};

// The style a report cell gets from its row role and its own role.
Style report_cell_style(const Style& base, std::uint8_t row_role, bool last_header, const ReportCell& cell,
                        std::uint32_t col, const PivotStyleColors& colors) {
    Style s = base;
    switch (row_role) {
        case kPivotRowParent: s.font.bold = true; break;
        case kPivotRowFilter:
            s.fill = Fill{FillPattern::Solid, colors.filter_fill, Color{}};
            // Only the first report column of a filter row is bold, whatever the base style says;
            // col counts from the report's left edge, not the sheet's.
            s.font.bold = col == 0;
            break;
        case kPivotRowHeader:
            s.font.bold = true;
            s.fill = Fill{FillPattern::Solid, colors.header_fill, Color{}};
            s.font.color = colors.header_font;
            // Only the last header row gets the line, so a header of several rows has one border
            // beneath it rather than one under each row.
            if (last_header) s.borders.bottom = BorderLine{BorderStyle::Thin, colors.border};
            break;
        case kPivotRowSubtotal: s.font.bold = true; break;
        case kPivotRowGrandTotal:
            s.font.bold = true;
            s.borders.top = BorderLine{BorderStyle::Thin, colors.border};
            break;
        case kPivotRowPlaceholder:
            s.font.italic = true;
            s.font.color = Color::from_theme(1, 500);
            break;
        default: break;
    }
    // Applied after the row role, so a cell's own format replaces the general one of the base
    // style.
    if (cell.number_format) s.num_fmt = make_format_code(*cell.number_format);
    s.align.indent = std::min<std::uint8_t>(cell.flag, kMaxReportIndent);
    const bool label_like = cell.role == kPivotCellRowLabel || cell.role == kPivotCellColumnLabel ||
                            cell.role == kPivotCellSubtotal || cell.role == kPivotCellGrandTotal;
    // Text labels are set to the left explicitly; numeric labels keep the alignment of the base
    // style.
    if (label_like && !cell.value.is_number()) s.align.h = HAlign::Left;
    return s;
}

std::string trim_ascii(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

// Derives the colors from the style name: PivotStyleMedium9 loses its first 10 characters, Medium
// picks the family, and 9 gives slot (9 - 1) mod 7 = 1, which is theme color 4. The words are
// matched with exact case.
PivotStyleColors pivot_style_colors(std::string_view name) {
    std::string_view rest = name;
    if (rest.size() >= 10 && rest.starts_with("PivotStyle")) rest.remove_prefix(10);
    enum class Word { Light, Medium, Dark, None } word = Word::None;
    std::uint32_t slot = 1;
    for (const auto& [text, w] : {std::pair{std::string_view("Light"), Word::Light},
                                  std::pair{std::string_view("Medium"), Word::Medium},
                                  std::pair{std::string_view("Dark"), Word::Dark}}) {
        if (rest.starts_with(text)) {
            word = w;
            slot = style_slot(rest.substr(text.size()));
            break;
        }
    }
    // Slots 1 to 6 map to theme colors 4 to 9, and slot 0 uses theme color 1. The tint varies by
    // use, so one slot yields a family of related shades.
    const auto accent = [slot](std::int16_t tint) {
        return slot >= 1 && slot <= 6 ? Color::from_theme(static_cast<std::uint8_t>(slot + 3), tint)
                                      : Color::from_theme(1, tint);
    };
    switch (word) {
        case Word::Light: return {accent(800), Color{}, accent(400), accent(800)};
        case Word::Medium: return {accent(0), Color::from_theme(0), accent(0), accent(800)};
        case Word::Dark: return {Color::from_theme(1), Color::from_theme(0), accent(0), accent(600)};
        case Word::None: break;
    }
    // Names without a known word get the same colors as Light with slot 1, such as
    // PivotStyleLight16.
    return {Color::from_theme(4, 800), Color{}, Color::from_theme(4, 400), Color::from_theme(4, 800)};
}

// Finds a cell that would be lost by writing to the area. Cells of the old report do not count,
// and a formula blocks even when its value is empty. The visitor returns false at the first hit,
// which ends the scan.
std::optional<CellRef> first_blocking_cell(const Sheet& sheet, const RangeRef& area, const std::optional<RangeRef>& old_area) {
    std::optional<CellRef> taken;
    sheet.cells.for_each_in_range(area, [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
        if (old_area && old_area->contains(CellRef{r, c})) return true;
        if (!cell.value.is_empty() || cell.formula) taken = CellRef{r, c};
        return !taken;
    });
    return taken;
}

// Builds the report, checks its destination, prepares every cell and style, and only then clears
// the old area, writes, widens columns, records the new range and updates bound charts. Returns
// the range written, or a message for the user. The replace flag lifts only the check for existing
// data; overlaps with other reports, tables or the source, and a protected sheet, still refuse the
// write.
kg::Result<RangeRef, std::string> write_pivot_report(Workbook& workbook, std::uint32_t sheet, std::size_t index,
                                                     bool replace) {
    if (sheet >= workbook.sheet_count() || index >= workbook.sheet(sheet).pivots.size()) {
        return std::string("There's no such PivotTable.");
    }
    // A copy, because the old range and the name are still needed after the sheet has started to
    // change.
    const PivotTable definition = workbook.sheet(sheet).pivots[index];
    auto built = build_pivot_report(workbook, definition, sheet);
    if (!built) return built.error();
    const PivotReport& report = *built;
    const ReportGrid& grid = report.grid;

    const CellRef anchor = definition.anchor;
    // Page rows go above the anchor: anchor row 5 with 2 page rows starts at row 3. When there is
    // no room above, the report starts at the anchor row itself.
    const std::uint32_t top = anchor.row >= report.page_rows ? anchor.row - report.page_rows : anchor.row;
    // An empty grid still occupies one cell, which keeps the subtractions below from wrapping and
    // the destination valid. The sums are 64-bit, so an oversized report fails the limit test
    // instead of overflowing.
    const std::uint64_t rows = std::max<std::uint64_t>(1, grid.rows.size());
    const std::uint64_t cols = std::max<std::uint64_t>(1, grid.width);
    if (top + rows - 1 > kLastRow || anchor.col + cols - 1 > kLastCol) {
        return std::string("The PivotTable report will not fit on the sheet. Choose a different location.");
    }
    const RangeRef dest{CellRef{top, anchor.col},
                        CellRef{static_cast<std::uint32_t>(top + rows - 1),
                                static_cast<std::uint32_t>(anchor.col + cols - 1)}};

    const Sheet& target = workbook.sheet(sheet);
    for (std::size_t i = 0; i < target.pivots.size(); ++i) {
        // The table's own earlier range is left out, or a refresh in place would be refused.
        if (i != index && target.pivots[i].last_range && range_intersection(*target.pivots[i].last_range, dest)) {
            return std::string("A PivotTable report cannot overlap another PivotTable report.");
        }
    }
    if (target.protection) return std::string("The cell or chart you're trying to change is on a protected sheet.");
    // A source that does not resolve to a range, or lies on another sheet, cannot collide with the
    // report and passes.
    if (const auto source = resolve_pivot_source_range(workbook, definition.source, sheet);
        source && source->first == sheet && range_intersection(source->second, dest)) {
        return std::string("The PivotTable report can't overlap its source data. Choose a different location.");
    }
    for (const Table& table : target.tables) {
        if (range_intersection(table.range, dest)) return std::string("A PivotTable report cannot overlap a table.");
    }
    if (!replace) {
        const auto own = [&](CellRef c) { return definition.last_range && definition.last_range->contains(c); };
        std::optional<CellRef> taken = first_blocking_cell(target, dest, definition.last_range);
        if (!taken) {
            // Pictures in cells are kept apart from cell contents, so the cell scan misses them.
            // The search starts at the top left cell and ends after the last row; in between it
            // also meets columns outside the report, hence the contains test.
            for (auto it = target.cell_pictures.lower_bound(dest.start);
                 it != target.cell_pictures.end() && it->first.row <= dest.end.row; ++it) {
                if (dest.contains(it->first) && !own(it->first)) {
                    taken = it->first;
                    break;
                }
            }
        }
        if (taken) {
            return "There's already data in " + quote_sheet_name_for_ref(target.name) + "!" + cell_ref_to_a1(*taken) +
                   ". Do you want to replace it? (Run again with replace: true to overwrite.)";
        }
    }

    const PivotStyleColors colors = pivot_style_colors(definition.style);
    // Report cells start from the workbook's default style, but with the general number format, so
    // a format set on the default does not reach cells that bring none.
    Style base = workbook.styles.get(0);
    base.num_fmt = general_format_code();
    // Starts one past the last row, a value no row index equals, so a report without header rows
    // gets no header border.
    std::size_t last_header = grid.rows.size();
    for (std::size_t i = 0; i < grid.row_roles.size(); ++i) {
        if (grid.row_roles[i] == kPivotRowHeader) last_header = i;
    }
    std::vector<WrittenCell> writes;
    std::map<std::uint32_t, float> needs;
    // Maps a style's hash to the styles already interned with it. Equality is still compared,
    // since two styles can share a hash. Reports repeat few styles over many cells, so most cells
    // skip the workbook's style table.
    std::unordered_map<std::size_t, std::vector<std::pair<Style, std::uint32_t>>> cache;
    const auto style_id = [&](const Style& s) {
        auto& bucket = cache[hash_style(s)];
        for (const auto& [known, id] : bucket) {
            if (known == s) return id;
        }
        const std::uint32_t id = workbook.styles.intern(s);
        bucket.emplace_back(s, id);
        return id;
    };
    for (std::size_t i = 0; i < grid.rows.size(); ++i) {
        const std::uint8_t role = i < grid.row_roles.size() ? grid.row_roles[i] : std::uint8_t{kPivotRowItem};
        // Separator rows write nothing, but they lie inside the destination, so whatever stood
        // there is cleared.
        if (role == kPivotRowSeparator) continue;
        const auto& line = grid.rows[i];
        // Cells beyond the grid width are dropped, as they would fall outside the checked
        // destination.
        for (std::size_t j = 0; j < line.size() && j < grid.width; ++j) {
            const ReportCell& rc = line[j];
            if ((role == kPivotRowFilter || role == kPivotRowPlaceholder) && rc.value.is_empty()) continue;
            const auto col = static_cast<std::uint32_t>(j);
            const Style style = report_cell_style(base, role, i == last_header, rc, col, colors);
            const std::uint32_t id = style_id(style);
            // An empty cell is worth storing only for its style; with style 0 it adds nothing.
            if (rc.value.is_empty() && id == 0) continue;
            const auto sheet_col = anchor.col + col;
            writes.push_back(WrittenCell{static_cast<std::uint32_t>(top + i), sheet_col, Cell{rc.value, nullptr, id}});
            if (!rc.value.is_empty()) {
                const std::string text = formatted_value_text(workbook, rc.value, style.number_format());
                // Indent steps count 9 each, with 14 added as padding: indent 2 and a text width
                // of 60 need 18 + 60 + 14 = 92. Long texts stop at 320, and each column keeps its
                // largest need.
                const float need = std::min(static_cast<float>(style.align.indent) * 9.0f +
                                                estimate_cell_text_width(text, style.font.size, style.font.bold) + 14.0f,
                                            kMaxColumnNeed);
                float& best = needs[sheet_col];
                best = std::max(best, need);
            }
        }
    }

    Sheet& out = *workbook.sheet_mut(sheet);
    // The old and new areas are both emptied: a report that shrank or moved would otherwise leave
    // stale cells behind, and empty report cells are not written and so would not cover old
    // contents.
    if (definition.last_range) take_range_with_pictures(out, *definition.last_range);
    take_range_with_pictures(out, dest);
    for (WrittenCell& w : writes) set_cell_at(out, w.row, w.col, std::move(w.cell));
    // Columns are only ever widened, so a wider size set by the user stays. Hidden columns are
    // left alone, and a column without its own size is compared with the sheet default.
    for (const auto& [col, need] : needs) {
        const auto it = out.cols.find(col);
        if (it != out.cols.end() && it->second.hidden) continue;
        const float current = it != out.cols.end() && it->second.size ? *it->second.size : out.default_col_width;
        if (current < need) out.cols[col].size = need;
    }
    // The next write treats this area as the report's own and may overwrite it without replace;
    // the lookup by active cell relies on it too.
    out.pivots[index].last_range = dest;
    const std::string sheet_name = out.name;
    // The charts get the top of the written area, not the anchor row, because page rows are part
    // of the grid that row numbers count from.
    refresh_pivot_charts(workbook, sheet_name, definition.name, dest.start.row, anchor.col, report);
    return dest;
}

// Removes the written report but keeps the definition. Without a recorded range it does nothing,
// so calling it twice does no harm. The range is copied before the sheet is changed.
void clear_pivot_last_range(Workbook& workbook, std::uint32_t sheet, std::size_t index) {
    if (sheet >= workbook.sheet_count() || index >= workbook.sheet(sheet).pivots.size()) return;
    const std::optional<RangeRef> last = workbook.sheet(sheet).pivots[index].last_range;
    if (!last) return;
    Sheet& out = *workbook.sheet_mut(sheet);
    take_range_with_pictures(out, *last);
    out.pivots[index].last_range.reset();
}

std::string pivot_source_ref_text(std::string_view sheet_name, std::string_view pivot_name) {
    return quote_sheet_name_for_ref(sheet_name) + "!" + std::string(pivot_name);
}

// Splits a chart's reference into sheet and table name: [Book1]Sheet1!Sales gives Sheet1 and
// Sales. A bracket that is never closed, a missing exclamation mark or an empty part gives no
// result.
std::optional<std::pair<std::string, std::string>> split_sheet_and_name(std::string_view pivot_text) {
    std::string text = trim_ascii(pivot_text);
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        text = close == std::string::npos ? std::string() : text.substr(close + 1);
    }
    // The last exclamation mark separates the parts, so a quoted sheet name may contain one
    // itself.
    const auto bang = text.rfind('!');
    if (bang == std::string::npos) return std::nullopt;
    std::string sheet_part = trim_ascii(std::string_view(text).substr(0, bang));
    std::string name_part = trim_ascii(std::string_view(text).substr(bang + 1));
    // The length test keeps a single apostrophe from counting as both opening and closing quote.
    // Apostrophes doubled inside the quotes become single again.
    if (sheet_part.size() >= 2 && sheet_part.front() == '\'' && sheet_part.back() == '\'') {
        sheet_part = unquote_doubled_apostrophes(std::string_view(sheet_part).substr(1, sheet_part.size() - 2));
    }
    if (sheet_part.empty() || name_part.empty()) return std::nullopt;
    return std::pair{std::move(sheet_part), std::move(name_part)};
}

bool chart_binds_pivot(std::string_view pivot_text, std::string_view sheet_name, std::string_view pivot_name) {
    const auto parts = split_sheet_and_name(pivot_text);
    return parts && ascii_iequals(parts->first, sheet_name) && ascii_iequals(parts->second, pivot_name);
}

// Builds an absolute reference for one report column, joining adjacent rows into runs. With top 4,
// column B and rows 0, 1 and 3, the one-based rows are 5, 6 and 8, giving
// (Sheet1!$B$5:$B$6,Sheet1!$B$8). Rows should ascend, as only a row directly after the last run
// extends it. The sheet name must already be quoted.
std::optional<std::string> rows_ref_text(std::string_view quoted_sheet, std::uint32_t top, std::uint32_t left,
                                         std::uint32_t offset, const std::vector<std::size_t>& rows) {
    if (rows.empty()) return std::nullopt;
    const std::uint64_t column = std::uint64_t{left} + offset;
    // A column or row that does not fit gives no reference at all instead of a shortened one.
    if (column > kLastCol) return std::nullopt;
    const auto col = static_cast<std::uint32_t>(column);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> runs;
    for (const std::size_t r : rows) {
        const std::uint64_t row = std::uint64_t{top} + r + 1;
        if (row > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
        if (!runs.empty() && runs.back().second + 1 == row) {
            runs.back().second = row;
        } else {
            runs.emplace_back(row, row);
        }
    }
    std::string joined;
    for (const auto& [first, last] : runs) {
        if (!joined.empty()) joined += ',';
        // Runs hold one-based rows.
        joined += std::string(quoted_sheet) + "!" + cell_to_absolute_a1(static_cast<std::uint32_t>(first - 1), col);
        if (last != first) joined += ":" + cell_to_absolute_a1(static_cast<std::uint32_t>(last - 1), col);
    }
    // Several areas need parentheses, or their commas would read as separators between arguments.
    return runs.size() == 1 ? joined : "(" + joined + ")";
}

// All series share one row list and one category reference. A series whose reference cannot be
// built is left out while the others stay; categories that cannot be built are simply absent.
std::vector<Series> pivot_chart_series_refs(std::string_view quoted_sheet, std::uint32_t top, std::uint32_t left,
                                            const PivotReport& report) {
    const std::vector<std::size_t> rows(
        report.value_rows.begin(),
        report.value_rows.begin() + static_cast<std::ptrdiff_t>(std::min(report.value_rows.size(), kMaxSeriesRows)));
    const std::optional<std::string> categories =
        report.has_categories ? rows_ref_text(quoted_sheet, top, left, report.category_column, rows) : std::nullopt;
    std::vector<Series> out;
    for (const auto& [column, name] : report.series) {
        if (auto s = pivot_chart_series(quoted_sheet, top, left, column, name, rows, categories)) out.push_back(std::move(*s));
    }
    return out;
}

std::optional<Series> pivot_chart_series(std::string_view quoted_sheet, std::uint32_t top, std::uint32_t left,
                                         std::uint32_t column, std::string_view label, const std::vector<std::size_t>& rows,
                                         const std::optional<std::string>& categories) {
    auto values = rows_ref_text(quoted_sheet, top, left, column, rows);
    if (!values) return std::nullopt;
    Series s;
    // The name is stored as a quoted text literal, so quotes inside the label are doubled to keep
    // them from ending it early.
    s.name = "\"" + replace_char_with_pair(label, '"', "\"\"") + "\"";
    s.categories = categories;
    s.values = std::move(*values);
    return s;
}

bool ref_names_table(const std::optional<std::string>& pivot_text, std::string_view sheet_name,
                     std::string_view pivot_name) {
    return pivot_text && chart_binds_pivot(*pivot_text, sheet_name, pivot_name);
}

bool sheet_refs_table(std::span<const Chart> charts, std::string_view sheet_name, std::string_view pivot_name) {
    return std::any_of(charts.begin(), charts.end(),
                       [&](const Chart& chart) { return ref_names_table(chart.pivot, sheet_name, pivot_name); });
}

// Replaces the series of every chart bound to this table, on whichever sheet it stands. Series
// edited by hand on such a chart are lost, and a report without value rows leaves it with none.
void refresh_pivot_charts(Workbook& workbook, std::string_view sheet_name, std::string_view pivot_name,
                          std::uint32_t top, std::uint32_t left, const PivotReport& report) {
    std::vector<std::uint32_t> sheets;
    for (std::uint32_t s = 0; s < workbook.sheet_count(); ++s) {
        // Sheets are searched through read access first, so those without a bound chart are never
        // opened for change, and the series are not built when nothing is bound.
        if (sheet_refs_table(workbook.sheet(s).charts, sheet_name, pivot_name)) sheets.push_back(s);
    }
    if (sheets.empty()) return;
    const std::vector<Series> series = pivot_chart_series_refs(quote_sheet_name_for_ref(sheet_name), top, left, report);
    for (const std::uint32_t s : sheets) {
        for (Chart& chart : workbook.sheet_mut(s)->charts) {
            if (ref_names_table(chart.pivot, sheet_name, pivot_name)) chart.series = series;
        }
    }
}

}  // namespace kg::sheet
