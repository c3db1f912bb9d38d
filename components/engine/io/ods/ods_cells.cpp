// What a finished OpenDocument cell becomes, and how a finished row is
// written into the sheet: repeated cells and rows expanded, merged areas
// recorded, the sheet's bounds and the import's limits kept.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <utility>

#include "base/civil_date.h"
#include "components/core/date_serial.h"
#include "components/engine/io/ods/ods_import_state.h"
#include "components/engine/io/xlsx/worksheet_part.h"
#include "components/model/workbook/sheet_access.h"
#include "components/numfmt/number_format.h"

namespace kg::sheet::io::ods {
namespace {

constexpr std::uint64_t kMaxCells = 1'000'000;
constexpr std::uint64_t kMaxMerges = 100'000;
constexpr std::uint64_t kMaxTextBytes = 67'108'864;
constexpr std::size_t kMaxLinkCells = 10'000;  // a sheet's, as a package's are bounded
// The sizes Calc gives the columns and rows a file does not write, as it
// writes its default ones: 0.889 and 0.178 inches, in pixels as the
// file's lengths are read.
constexpr double kCalcColumnWidthPixels = 0.889 * 96.0;
constexpr double kCalcRowHeightPixels = 0.178 * 96.0;
constexpr std::size_t kMaxWrappedStyles = 100'000;

constexpr std::string_view kLinksDroppedWarning = "ODS hyperlinks past the first 10000 cells of a sheet were dropped.";

constexpr std::string_view kUnsupportedWarning =
    "Some ODS values or formula caches were unsupported or missing; their displayed text (or raw value) was kept "
    "as text. A formula without either is marked [Unavailable ODS formula result].";

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}
std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
    return a != 0 && b > UINT64_MAX / a ? UINT64_MAX : a * b;
}

bool all_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int two_digits(std::string_view text) { return (text[0] - '0') * 10 + (text[1] - '0'); }

// An optional sign, digits with an optional point, an optional exponent; finite.
std::optional<double> parse_decimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string_view body = text;
    if (body.front() == '+') body.remove_prefix(1);
    if (body.empty() || body.front() == '+') return std::nullopt;
    const char first = body.front() == '-' && body.size() > 1 ? body[1] : body.front();
    if (!((first >= '0' && first <= '9') || first == '.')) return std::nullopt;  // no "inf", "nan"
    double x = 0;
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), x);
    if (ec != std::errc() || end != body.data() + body.size() || !std::isfinite(x)) return std::nullopt;
    return x;
}

constexpr std::string_view kEmptyFormatsLostWarning =
    "Some formatted empty ODS cells past the import limit (1 million cells) are left unformatted.";
constexpr std::string_view kLineFormatsLostWarning =
    "Some ODS row or column formats and sizes past the import limit (one sheet's rows and columns) are not kept.";
constexpr std::string_view kAllSheetsHiddenWarning = "Every ODS sheet was hidden; the first is shown.";
constexpr std::string_view kHiddenLinesShownWarning =
    "Some hidden ODS rows or columns past the import limit (one sheet's rows and columns) are shown.";

// A cell text formatted in parts keeps its runs, as a package's rich texts
// do, while the import's text budget holds them; whether the cell's text is
// kept formatted.
bool keep_ods_runs(OdsImportState& state, const std::string& text, std::string runs) {
    if (!state.formatted_texts.contains(text)) {
        if (saturating_add(state.text_bytes, runs.size()) > kMaxTextBytes) {
            formats::xlsx::push_import_warning(state.warnings, kFormattedRunsLost);
            return false;
        }
        state.text_bytes = saturating_add(state.text_bytes, runs.size());
    }
    if (!keep_formatted_runs(text, std::move(runs), state.formatted_texts))
        formats::xlsx::push_import_warning(state.warnings, kFormattedRunsDiffer);
    return true;
}

// Whether a number in the format shows its calendar day: a year, month or
// day part in the section a number of 0 or more takes.
bool shows_calendar_day(std::string_view code) {
    const NumberFormatPtr format = compile_number_format_cached(code);
    if (format->sections.empty()) return false;
    return std::ranges::any_of(format->sections.front().tokens, [](const FormatToken& token) {
        return token.kind == FormatToken::Kind::DatePart &&
               (token.part == DatePartKind::Year || token.part == DatePartKind::Month || token.part == DatePartKind::Day);
    });
}

// A date on 1899-12-30, the day a time of day stands on, read as serial 0
// and shown by a format that shows the day: the 1900 system shows serial 0
// as 1900-01-00, not the day the writer showed, so the cell keeps the text
// it shows, as a date before 1900 does.
bool day_zero_shown_as_a_day(const OdsCellRecord& cell, const OdsCellValue& taken, const Workbook& workbook,
                             std::uint32_t style) {
    if (cell.value_type != "date" || !cell.value || !cell.value->starts_with("1899-12-30")) return false;
    const std::string_view code = workbook.styles.get(style).number_format();
    return shows_calendar_day(code == "General" && taken.format ? *taken.format : code);
}

}  // namespace

std::optional<double> is_plain_decimal(std::string_view text) {
    const auto dot = text.find('.');
    if (!all_digits(text.substr(0, dot))) return std::nullopt;
    if (dot != std::string_view::npos && !all_digits(text.substr(dot + 1))) return std::nullopt;
    return parse_decimal(text);
}

std::optional<OdsDate> parse_ods_date(std::optional<std::string_view> text, DateSystem system) {
    if (!text) return std::nullopt;
    const auto t = text->find('T');
    const std::string_view date = text->substr(0, t);
    if (date.size() != 10 || date[4] != '-' || date[7] != '-' || !all_digits(date.substr(0, 4)) ||
        !all_digits(date.substr(5, 2)) || !all_digits(date.substr(8, 2)))
        return std::nullopt;
    const int year = two_digits(date) * 100 + two_digits(date.substr(2));
    const int month = two_digits(date.substr(5)), day = two_digits(date.substr(8));
    // 1899-12-30 is the day a time of day stands on in the 1900 system
    // (serial 0, Calc's null date): Calc writes a time formatted as a date
    // so, "1899-12-30T02:09:36".
    const bool day_zero = system == DateSystem::D1900 && year == 1899 && month == 12 && day == 30;
    if (!day_zero && (year < 1900 || month < 1 || month > 12 || day < 1)) return std::nullopt;
    if (day > days_in_month(year, month)) return std::nullopt;
    const std::optional<double> serial = day_zero ? std::optional<double>(0.0) : date_serial_from_ymd(system, year, month, day);
    if (!serial) return std::nullopt;
    if (t == std::string_view::npos) return OdsDate{*serial, "yyyy-mm-dd"};
    const std::string_view time = text->substr(t + 1);
    const auto c1 = time.find(':');
    const auto c2 = c1 == std::string_view::npos ? c1 : time.find(':', c1 + 1);
    if (c2 == std::string_view::npos || time.find(':', c2 + 1) != std::string_view::npos) return std::nullopt;
    const std::string_view hh = time.substr(0, c1), mm = time.substr(c1 + 1, c2 - c1 - 1), ss = time.substr(c2 + 1);
    if (hh.size() != 2 || mm.size() != 2 || !all_digits(hh) || !all_digits(mm)) return std::nullopt;
    if (ss.substr(0, ss.find('.')).size() != 2) return std::nullopt;
    const std::optional<double> seconds = is_plain_decimal(ss);
    if (!seconds) return std::nullopt;
    const int hours = two_digits(hh), minutes = two_digits(mm);
    if (hours > 23 || minutes > 59 || !(*seconds < 60)) return std::nullopt;
    return OdsDate{*serial + (hours * 3600.0 + minutes * 60.0 + *seconds) / 86400.0, "yyyy-mm-dd hh:mm:ss.000"};
}

std::optional<double> parse_ods_duration(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    std::string_view rest = *text;
    const bool negative = rest.starts_with('-');
    if (negative) rest.remove_prefix(1);
    if (!rest.starts_with('P')) return std::nullopt;
    rest.remove_prefix(1);
    double seconds = 0;
    if (const auto d = rest.find('D'); d != std::string_view::npos) {
        const std::string_view days = rest.substr(0, d);
        if (!all_digits(days)) return std::nullopt;
        seconds += *parse_decimal(days) * 86400.0;
        rest.remove_prefix(d + 1);
        if (rest.empty()) {
            const double value = seconds / 86400.0;
            if (!std::isfinite(value) || value > 2'958'465) return std::nullopt;
            return negative ? -value : value;
        }
        if (!rest.starts_with('T')) return std::nullopt;
        rest.remove_prefix(1);
    } else {
        if (!rest.starts_with('T')) return std::nullopt;
        rest.remove_prefix(1);
    }
    struct Unit {
        char letter;
        double scale;
        bool fraction;
    };
    static constexpr Unit kUnits[3] = {{'H', 3600.0, false}, {'M', 60.0, false}, {'S', 1.0, true}};
    bool any = false;
    for (const Unit& unit : kUnits) {
        const auto at = rest.find(unit.letter);
        if (at == std::string_view::npos) continue;
        const std::string_view number = rest.substr(0, at);
        std::optional<double> value = unit.fraction ? is_plain_decimal(number)
                                                    : (all_digits(number) ? parse_decimal(number) : std::nullopt);
        if (!value) return std::nullopt;
        seconds += *value * unit.scale;
        rest.remove_prefix(at + 1);
        any = true;
    }
    if (!any || !rest.empty()) return std::nullopt;
    const double value = seconds / 86400.0;
    if (!std::isfinite(value) || value > 2'958'465) return std::nullopt;
    return negative ? -value : value;
}

std::optional<OdsCellValue> ods_cell_value(const OdsCellRecord& cell, DateSystem system) {
    const std::optional<std::string_view> value =
        cell.value ? std::optional<std::string_view>(*cell.value) : std::nullopt;
    if (!cell.value_type) {
        // A formula whose result is the empty text is written with no value
        // type and one empty paragraph; without a paragraph or with a text
        // shown, its result is unknown.
        if (cell.has_formula && (cell.paragraphs == 0 || !cell.text.empty())) return std::nullopt;
        return OdsCellValue{cell.text.empty() ? Value() : Value::text(cell.text), std::nullopt};
    }
    const std::string_view type = *cell.value_type;
    if (type == "void") {
        if (cell.has_formula) return std::nullopt;
        return OdsCellValue{Value(), std::nullopt};
    }
    if (type == "float" || type == "currency" || type == "percentage") {
        const std::optional<double> number = value ? parse_decimal(*value) : std::nullopt;
        if (!number) return std::nullopt;
        return OdsCellValue{Value::number(*number),
                            type == "percentage" ? std::optional<std::string_view>("0.00%") : std::nullopt};
    }
    if (type == "date") {
        const std::optional<OdsDate> date = parse_ods_date(value, system);
        if (!date) return std::nullopt;
        return OdsCellValue{Value::number(date->serial), date->format};
    }
    if (type == "time") {
        const std::optional<double> days = parse_ods_duration(value);
        if (!days) return std::nullopt;
        return OdsCellValue{Value::number(*days), "[h]:mm:ss.000"};
    }
    if (type == "error") {
        // The error a formula gave, by the text shown for it; an error of the
        // writer's own ("Err:522") has no value here.
        if (const std::optional<CellError> error = parse_error_literal(cell.text))
            return OdsCellValue{Value::error(*error), std::nullopt};
        return std::nullopt;
    }
    if (type == "boolean") {
        if (value == "true" || value == "1") return OdsCellValue{Value::boolean(true), std::nullopt};
        if (value == "false" || value == "0") return OdsCellValue{Value::boolean(false), std::nullopt};
        // Calc writes a formula's number result whose cell shows it as a
        // truth value (MAX over a TRUE cell takes that cell's format) as
        // office:boolean-value="1E+308": the number is kept, shown as Calc
        // shows it.
        if (const std::optional<double> number = value ? parse_decimal(*value) : std::nullopt)
            return OdsCellValue{Value::number(*number), "\"TRUE\";\"TRUE\";\"FALSE\""};
        return std::nullopt;
    }
    if (type == "string") {
        if (value) return OdsCellValue{Value::text(std::string(*value)), std::nullopt};
        if (cell.paragraphs == 0 && cell.has_formula) return std::nullopt;
        return OdsCellValue{Value::text(cell.text), std::nullopt};
    }
    return std::nullopt;
}

std::uint32_t ods_format_style(OdsImportState& state, std::uint32_t base, std::string_view code) {
    auto key = std::make_pair(base, std::string(code));
    if (const auto known = state.format_cache.find(key); known != state.format_cache.end()) return known->second;
    const std::uint32_t style = state.workbook.styles.with_number_format(base, code);
    state.format_cache.emplace(std::move(key), style);
    return style;
}

std::uint32_t ods_wrapped_style(OdsImportState& state, std::uint32_t base) {
    if (const auto known = state.wrapped_styles.find(base); known != state.wrapped_styles.end()) return known->second;
    Style look = state.workbook.styles.get(base);
    std::uint32_t style = base;
    if (!look.align.wrap) {
        look.align.wrap = true;
        style = state.workbook.styles.intern(look);
    }
    if (state.wrapped_styles.size() < kMaxWrappedStyles) state.wrapped_styles.emplace(base, style);
    return style;
}

namespace {

// The column default cell style of `column` in the sheet being read (0 for
// none), and the column past it where that style next changes (the runs
// are in column order, neighbours of one style joined).
std::pair<std::uint32_t, std::uint32_t> column_style_span(const OdsImportState& state, std::uint32_t column) {
    const auto& runs = state.column_styles;
    auto it = std::upper_bound(runs.begin(), runs.end(), column, [](std::uint32_t c, const auto& run) { return c < run[0]; });
    const std::uint32_t next_run = it == runs.end() ? kSheetColumns : (*it)[0];
    if (it == runs.begin()) return {0, next_run};
    --it;
    if (column - (*it)[0] < (*it)[1]) return {(*it)[2], (*it)[0] + (*it)[1]};
    return {0, next_run};
}

// A link's target as a sheet keeps it: a place in the book ("#Sheet.A1",
// "#'Q1 ''data'''.B2", "#Total") as "Sheet!A1", "'Q1 ''data'''!B2",
// "Total"; anything else (a web or mail address, a file) as it stands, an
// outside target.
Hyperlink ods_hyperlink(std::string_view href) {
    if (!href.starts_with('#')) return Hyperlink{std::string(href), std::nullopt, true};
    std::string_view place = href.substr(1);
    if (place.starts_with('$')) place.remove_prefix(1);
    std::size_t dot = std::string_view::npos;
    if (place.starts_with('\'')) {
        for (std::size_t i = 1; i < place.size(); ++i) {
            if (place[i] != '\'') continue;
            if (i + 1 < place.size() && place[i + 1] == '\'') {
                ++i;
                continue;
            }
            if (i + 1 < place.size() && place[i + 1] == '.') dot = i + 1;
            break;
        }
    } else {
        dot = place.find('.');
    }
    if (dot == std::string_view::npos) return Hyperlink{std::string(place), std::nullopt, false};
    return Hyperlink{std::string(place.substr(0, dot)) + "!" + std::string(place.substr(dot + 1)), std::nullopt, false};
}

// The row entry a finished cell makes over `line_style`, the format of
// its line (none where no one format stands under it); its start column
// is left to the caller.
OdsRowCell ods_row_entry(OdsImportState& state, const OdsCellRecord& cell, std::optional<std::uint32_t> line_style) {
    OdsRowCell entry;
    const std::uint32_t style = cell.style_name ? ods_cell_style_id(state, *cell.style_name) : line_style.value_or(0);
    std::optional<OdsCellValue> taken = ods_cell_value(cell, state.workbook.date_system);
    if (taken && day_zero_shown_as_a_day(cell, *taken, state.workbook, style)) taken.reset();
    if (taken) {
        entry.value = std::move(taken->value);
        entry.style = entry.value.is_empty() && line_style == style ? 0 : style;
        // An empty cell naming the default style in a formatted line is
        // plain there: it is kept with a style of its own.
        if (entry.value.is_empty() && cell.style_name && style == 0 && line_style != 0u) entry.style = kPlainStyle;
        // The format a value's type implies where its style gives none.
        if (taken->format && state.workbook.styles.get(entry.style).number_format() == "General")
            entry.style = ods_format_style(state, entry.style, *taken->format);
        // Calc shows a text of several paragraphs on its lines whether or
        // not its style wraps, and writes such a cell wrapping into a
        // package; without it the lines would run together here.
        if (!cell.has_formula && cell.paragraphs > 1 && entry.value.is_text())
            entry.style = ods_wrapped_style(state, entry.style);
    } else {
        entry.style = style;
        formats::xlsx::push_import_warning(state.warnings, kUnsupportedWarning);
        if (!cell.text.empty()) entry.value = Value::text(cell.text);
        else if (cell.value) entry.value = Value::text(*cell.value);
        else entry.value = Value::text(cell.has_formula ? "[Unavailable ODS formula result]" : "[Unsupported ODS value]");
    }
    entry.columns_spanned = cell.covered ? 1 : cell.columns_spanned;
    entry.rows_spanned = cell.covered ? 1 : cell.rows_spanned;
    entry.columns_repeated = cell.columns_repeated;
    entry.note = cell.note;
    if (cell.link) entry.link = ods_hyperlink(*cell.link);
    // Runs name the cell's font and size where they set none: a package
    // reader may take a run's properties as whole (Calc gives a run without
    // a font its own default one, not the cell's).
    if (entry.value.is_text() && entry.value.as_text() == cell.text) {
        const Font& font = state.workbook.styles.get(entry.style).font;
        OdsRunLook base;
        base.font = font.name;
        base.size = font.size;
        if (std::string runs = ods_text_runs(cell, base); !runs.empty())
            entry.formatted = keep_ods_runs(state, cell.text, std::move(runs));
    }
    return entry;
}

}  // namespace

OdsStatus finish_ods_cell(OdsImportState& state, const OdsCellRecord& cell) {
    if (!state.row) return {};
    OdsRow& row = *state.row;
    const std::uint64_t end = std::uint64_t{row.next_column} + cell.columns_repeated;
    const auto within = static_cast<std::uint32_t>(std::min<std::uint64_t>(end, kSheetColumns));
    // A cell without a style of its own takes its row's or column's, which
    // the line's format already gives it when it is empty. A run of cells
    // crossing columns of different default styles takes each column's
    // (a value), or has no one line format under it (an empty cell of a
    // style of its own, kept whole).
    const auto [column_style, column_run_end] = column_style_span(state, row.next_column);
    std::optional<std::uint32_t> line_style = row.default_style != 0 ? row.default_style : column_style;
    const bool one_line = row.default_style != 0 || column_run_end >= within;
    if (!one_line && cell.style_name) line_style.reset();
    OdsRowCell entry = ods_row_entry(state, cell, line_style);
    const bool trivial = entry.value.is_empty() && entry.style == 0 && entry.columns_spanned < 2 &&
                         entry.rows_spanned < 2 && !entry.note && !entry.link;
    if (end > kSheetColumns) {
        if (!trivial) return ods_too_large("ODS row exceeds worksheet width");
        row.next_column = kSheetColumns;
        return {};
    }
    if (!trivial) {
        entry.start_column = row.next_column;
        if (!one_line && !cell.style_name && !entry.value.is_empty()) {
            // A value repeated across columns of different default styles:
            // a piece for each, in its column's style (each piece a cell
            // counted, so the pieces stay within the import's limits).
            std::uint32_t at = row.next_column;
            while (at < within) {
                const auto [style, run_end] = column_style_span(state, at);
                OdsRowCell piece = at == row.next_column ? entry : ods_row_entry(state, cell, style);
                piece.start_column = at;
                piece.columns_repeated = std::min(run_end, within) - at;
                row.entries.push_back(std::move(piece));
                at = std::min(run_end, within);
            }
        } else {
            row.entries.push_back(std::move(entry));
        }
    }
    row.next_column = static_cast<std::uint32_t>(end);
    return {};
}

OdsStatus apply_ods_row(OdsImportState& state, const OdsRow& row) {
    const std::uint32_t first = state.next_row;
    std::uint64_t end = std::uint64_t{first} + row.rows_repeated;
    if (end > kSheetRows) {
        if (!row.entries.empty()) return ods_too_large("ODS exceeds worksheet height");
        end = kSheetRows;
    }
    Sheet& sheet = *state.sheet;
    // A formatted row: Calc writes a whole row's format as its cells, the
    // last run of empty ones in that style reaching the sheet's last
    // column. Where the cells before that run are all written (none left
    // empty in the default style), the run is
    // the row's format (kept as the row's style), not 16,384 cells a row.
    const OdsRowCell* line_format = nullptr;
    if (!row.entries.empty()) {
        const OdsRowCell& last = row.entries.back();
        std::uint32_t reach = 0;
        bool contiguous = true;
        for (const OdsRowCell& entry : row.entries) {
            contiguous = contiguous && entry.start_column == reach;
            reach = entry.start_column + entry.columns_repeated;
            // An empty cell of the default style keeps no cell of its own:
            // under a row format it would show that format, not its own.
            if (&entry != &last && entry.value.is_empty() && entry.style == 0) contiguous = false;
        }
        if (contiguous && reach == kSheetColumns && last.value.is_empty() && last.style != 0 &&
            last.style != kPlainStyle && !last.note && !last.link && !last.formatted && last.columns_spanned < 2 &&
            last.rows_spanned < 2)
            line_format = &last;
    }
    if (line_format) style_ods_rows(state, first, end - first, line_format->style);
    // Rows above a run Calc made every column's default style write their
    // empty places as cells of the plain "Default" style to the sheet's last
    // column. That run is the rows kept plain (their row format), not
    // thousands of plain cells a row; a place before it the row leaves
    // empty over a formatted column keeps that column's format as a cell.
    const OdsRowCell* plain_run = nullptr;
    std::vector<OdsRowCell> column_cells;
    if (!line_format && row.default_style == 0 && !row.entries.empty()) {
        const OdsRowCell& last = row.entries.back();
        if (last.value.is_empty() && last.style == kPlainStyle && !last.note && !last.link &&
            last.columns_spanned < 2 && last.rows_spanned < 2 &&
            std::uint64_t{last.start_column} + last.columns_repeated == kSheetColumns) {
            plain_run = &last;
            const auto keep_column_styles = [&](std::uint32_t from, std::uint32_t to) {
                for (std::uint32_t column = from; column < to;) {
                    const auto [style, run_end] = column_style_span(state, column);
                    const std::uint32_t span_end = std::min(run_end, to);
                    if (style != 0) {
                        OdsRowCell cell;
                        cell.style = style;
                        cell.start_column = column;
                        cell.columns_repeated = span_end - column;
                        column_cells.push_back(std::move(cell));
                    }
                    column = span_end;
                }
            };
            std::uint32_t reach = 0;
            for (const OdsRowCell& entry : row.entries) {
                if (&entry == plain_run) break;
                keep_column_styles(reach, entry.start_column);
                // An empty entry of no style (a note, a merge) shows its column's.
                if (entry.value.is_empty() && entry.style == 0)
                    keep_column_styles(entry.start_column, entry.start_column + entry.columns_repeated);
                reach = entry.start_column + entry.columns_repeated;
            }
            keep_column_styles(reach, last.start_column);
            format_ods_lines(state, sheet.rows, first, static_cast<std::uint32_t>(end - first), kSheetRows,
                             [](LineInfo& line) { line.style = 0; });
            auto& plain = state.plain_rows;
            if (!plain.empty() && plain.back()[0] + plain.back()[1] == first)
                plain.back()[1] += static_cast<std::uint32_t>(end - first);
            else
                plain.push_back({first, static_cast<std::uint32_t>(end - first)});
        }
    }
    for (std::size_t index = 0; index < row.entries.size() + column_cells.size(); ++index) {
        const OdsRowCell& entry =
            index < row.entries.size() ? row.entries[index] : column_cells[index - row.entries.size()];
        if (&entry == line_format || &entry == plain_run) continue;
        const std::uint64_t n = saturating_mul(entry.columns_repeated, row.rows_repeated);
        const bool merge = entry.columns_spanned >= 2 || entry.rows_spanned >= 2;
        // Formatted empty cells past the cell budget stay unformatted: a
        // book formatting a large area is not refused for it.
        if (entry.value.is_empty() && !entry.note && !merge && saturating_add(state.cells_written, n) > kMaxCells) {
            formats::xlsx::push_import_warning(state.warnings, kEmptyFormatsLostWarning);
            continue;
        }
        if (!entry.value.is_empty()) {
            state.cells_written = saturating_add(state.cells_written, n);
            if (entry.value.is_text())
                state.text_bytes = saturating_add(state.text_bytes, saturating_mul(n, entry.value.as_text().size()));
        } else if (entry.style != 0) {
            state.cells_written = saturating_add(state.cells_written, n);
        }
        if (entry.note) {
            state.cells_written = saturating_add(state.cells_written, n);
            state.text_bytes = saturating_add(
                state.text_bytes, saturating_mul(n, entry.note->text.size() + entry.note->author.size()));
        }
        if (merge) state.merges_written = saturating_add(state.merges_written, n);
        if (entry.formatted) state.sheet_formatted_cells = saturating_add(state.sheet_formatted_cells, n);
        if (state.cells_written > kMaxCells || state.merges_written > kMaxMerges || state.text_bytes > kMaxTextBytes)
            return ods_too_large("ODS expands beyond the import limit (1 million cells, 100000 merges or 64 MiB of text)");
        const std::uint64_t last_column =
            std::uint64_t{entry.start_column} + entry.columns_repeated - 1 + entry.columns_spanned - 1;
        if (last_column > kSheetColumns - 1 || end - 1 + entry.rows_spanned > kSheetRows)
            return ods_too_large("ODS merged cell exceeds worksheet bounds");
        if ((entry.columns_spanned >= 2 && entry.columns_repeated >= 2) ||
            (entry.rows_spanned >= 2 && row.rows_repeated >= 2))
            return ods_invalid("repeated ODS cells have overlapping merges");
        for (std::uint64_t r = first; r < end; ++r) {
            for (std::uint64_t c = entry.start_column; c < std::uint64_t{entry.start_column} + entry.columns_repeated; ++c) {
                const auto row_index = static_cast<std::uint32_t>(r), col_index = static_cast<std::uint32_t>(c);
                if (!entry.value.is_empty() || entry.style != 0)
                    set_cell_at(sheet, row_index, col_index, Cell{entry.value, nullptr, entry.style});
                if (entry.note) sheet.comments.insert_or_assign(CellRef{row_index, col_index}, *entry.note);
                if (entry.link) {
                    if (sheet.hyperlinks.size() < kMaxLinkCells)
                        sheet.hyperlinks.insert_or_assign(CellRef{row_index, col_index}, *entry.link);
                    else
                        formats::xlsx::push_import_warning(state.warnings, kLinksDroppedWarning);
                }
                if (merge)
                    sheet.merges.push_back(RangeRef{{row_index, col_index},
                                                    {row_index + entry.rows_spanned - 1, col_index + entry.columns_spanned - 1}});
            }
        }
    }
    state.next_row = static_cast<std::uint32_t>(std::min<std::uint64_t>(end, kSheetRows));
    if (state.next_row > first) {
        auto& reach = state.row_reach;
        const std::uint32_t count = state.next_row - first;
        if (!reach.empty() && reach.back()[2] == row.next_column && reach.back()[0] + reach.back()[1] == first)
            reach.back()[1] += count;
        else
            reach.push_back({first, count, row.next_column});
    }
    return {};
}

namespace {

// `count` rows from `first` given the format `style`, those that took it
// (the budget of formatted lines may stop short) kept as a run for the
// column styles settled after them.
void format_ods_row_run(OdsImportState& state, std::uint32_t first, std::uint32_t count, std::uint32_t style) {
    const std::uint64_t before = state.styled_lines;
    format_ods_lines(state, state.sheet->rows, first, count, kSheetRows, [style](LineInfo& line) { line.style = style; });
    const auto taken = static_cast<std::uint32_t>(state.styled_lines - before);
    if (taken == 0) return;
    auto& runs = state.styled_rows;
    if (!runs.empty() && runs.back()[0] + runs.back()[1] == first)
        runs.back()[1] += taken;
    else
        runs.push_back({first, taken});
}

void format_ods_pending_rows(OdsImportState& state) {
    if (!state.pending_rows) return;
    const auto [first, count, style] = *std::exchange(state.pending_rows, std::nullopt);
    format_ods_row_run(state, first, count, style);
}

}  // namespace

void style_ods_rows(OdsImportState& state, std::uint32_t first, std::uint64_t count, std::uint32_t style) {
    if (first >= kSheetRows || count == 0) return;
    // Calc writes a run of formatted rows to the foot as two row elements
    // (the rows repeated, then the last by itself): the rows of one format
    // that follow the run held back go on it.
    if (state.pending_rows && (*state.pending_rows)[2] == style &&
        std::uint64_t{(*state.pending_rows)[0]} + (*state.pending_rows)[1] == first) {
        first = (*state.pending_rows)[0];
        count += (*state.pending_rows)[1];
        state.pending_rows.reset();
    }
    format_ods_pending_rows(state);
    if (count >= kSheetRows - first && kSheetRows - first > kSheetColumns) {
        state.foot_rows_style = std::pair{first, style};
        return;
    }
    state.pending_rows = std::array{first, static_cast<std::uint32_t>(std::min<std::uint64_t>(count, kSheetRows - first)), style};
}

void settle_ods_foot_rows(OdsImportState& state) {
    format_ods_pending_rows(state);
    if (!state.foot_rows_style) return;
    const std::uint32_t first = state.foot_rows_style->first;
    const std::uint32_t style = state.foot_rows_style->second;
    state.foot_rows_style.reset();
    Sheet& sheet = *state.sheet;
    const std::uint32_t foot = kSheetRows - first;
    if (std::uint64_t{first} + kSheetColumns >= foot) {
        format_ods_row_run(state, first, foot, style);
        return;
    }
    // The run's rows write every column, so a column's own default style
    // shows only above the run (settle_ods_column_styles gives it there).
    format_ods_lines(state, sheet.cols, 0, kSheetColumns, kSheetColumns, [style](LineInfo& line) { line.style = style; });
    format_ods_lines(state, sheet.rows, 0, first, kSheetRows, [](LineInfo& line) {
        if (!line.style) line.style = 0;
    });
    state.foot_rows_from = first;
}

void settle_ods_column_styles(OdsImportState& state) {
    // The rows from here to the foot are every column's format already.
    const std::optional<std::uint32_t> foot_run = std::exchange(state.foot_rows_from, std::nullopt);
    if (state.column_styles.empty()) return;
    Sheet& sheet = *state.sheet;
    // How many of the sheet's rows write a cell in column c: the rows whose
    // cells reach past it. The count changes only at the columns a run of
    // rows reaches to, so each column run is taken in pieces of one count.
    std::map<std::uint32_t, std::uint64_t> rows_reaching_to;  // the columns reached -> rows
    for (const auto& run : state.row_reach) rows_reaching_to[run[2]] += run[1];
    // The rows reaching past each of those columns, summed from the widest.
    std::map<std::uint32_t, std::uint64_t> rows_reaching_past;
    std::uint64_t wider = 0;
    for (auto it = rows_reaching_to.rbegin(); it != rows_reaching_to.rend(); ++it) {
        rows_reaching_past.emplace(it->first, wider);
        wider += it->second;
    }
    const auto rows_reaching = [&](std::uint32_t column) {
        const auto at = rows_reaching_to.upper_bound(column);
        return at == rows_reaching_to.end() ? std::uint64_t{0} : at->second + rows_reaching_past.at(at->first);
    };
    const auto spend = [&] {
        if (state.column_format_cells >= kMaxCells) {
            formats::xlsx::push_import_warning(state.warnings, kEmptyFormatsLostWarning);
            return false;
        }
        ++state.column_format_cells;
        return true;
    };
    // The row past the run of `runs` (first row, count; in row order) that
    // holds `row` (`row` itself where none does).
    const auto past_run = [](const std::vector<std::array<std::uint32_t, 2>>& runs, std::uint32_t row) {
        const auto run = std::upper_bound(runs.begin(), runs.end(), row,
                                          [](std::uint32_t r, const auto& kept) { return r < kept[0]; });
        if (run == runs.begin() || row - (*std::prev(run))[0] >= (*std::prev(run))[1]) return row;
        return (*std::prev(run))[0] + (*std::prev(run))[1];
    };
    const auto restyle = [&](std::uint32_t row, std::uint32_t first, std::uint32_t end, bool written,
                             std::uint32_t style) {
        // A row of a style of its own shows that style in its empty places
        // (passing it is a step of the budget too); one kept plain above a
        // run to the foot shows the column's in its written ones.
        if (auto it = sheet.rows.find(row); it != sheet.rows.end() && it->second.style.value_or(0) != 0) return spend();
        for (std::uint32_t col = first; col < end; ++col) {
            if (sheet.cells.get(row, col) != nullptr) continue;
            if (!spend()) return false;
            sheet.cells.set(row, col, Cell{Value(), nullptr, written ? style : kPlainStyle});
        }
        return true;
    };
    // Each piece is the column's format where every row writes a cell in
    // it; where most do, the column's format with the places no row writes
    // kept plain (Calc writes a formatted column's rows to the sheet's foot
    // or one row short of it); else only the written empty cells formatted.
    // Either way the work stays within the cells the import may hold and
    // those budgeted here.
    for (const auto& [run_first, count, style] : state.column_styles) {
        const std::uint32_t run_end = run_first + count;
        for (std::uint32_t first = run_first; first < run_end;) {
            const auto next_reach = rows_reaching_to.upper_bound(first);
            const std::uint32_t end =
                next_reach == rows_reaching_to.end() ? run_end : std::min(run_end, next_reach->first);
            const std::uint64_t written = rows_reaching(first);
            const std::uint64_t unwritten = kSheetRows - written;
            const std::uint64_t width = end - first;
            const bool as_line = !foot_run && (written == kSheetRows ||
                                               (unwritten < written &&
                                                state.column_format_cells + unwritten * width <= kMaxCells));
            if (as_line)
                format_ods_lines(state, sheet.cols, first, end - first, kSheetColumns,
                                 [style = style](LineInfo& line) { line.style = style; });
            // The rows to go through: the unwritten places for a column
            // format, the written ones for formatted cells.
            for (const auto& [first_row, rows, reach] : state.row_reach) {
                if ((reach > first) == as_line) continue;
                const std::uint32_t last = foot_run ? std::min(first_row + rows, *foot_run) : first_row + rows;
                for (std::uint32_t row = first_row; row < last; ++row) {
                    // The rows kept plain over the columns' styles wrote all
                    // their places: passed as a run, not row by row. So are
                    // the rows of a format of their own, which shows over
                    // the column's: one step of the budget a run.
                    if (const std::uint32_t past = past_run(state.plain_rows, row); past != row) {
                        row = past - 1;
                        continue;
                    }
                    if (const std::uint32_t past = std::min(past_run(state.styled_rows, row), last); past != row) {
                        if (!spend()) return;
                        row = past - 1;
                        continue;
                    }
                    if (!restyle(row, first, end, !as_line, style)) return;
                }
            }
            if (as_line)
                for (std::uint32_t row = state.next_row; row < kSheetRows; ++row)
                    if (!restyle(row, first, end, false, style)) return;
            first = end;
        }
    }
}

void hide_ods_lines(OdsImportState& state, LineMap& lines, std::uint32_t first, std::uint32_t count, std::uint32_t limit) {
    const std::uint32_t end = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{first} + count, limit));
    for (std::uint32_t line = first; line < end; ++line) {
        if (state.hidden_lines >= kMaxHiddenLines) {
            formats::xlsx::push_import_warning(state.warnings, kHiddenLinesShownWarning);
            return;
        }
        lines[line].hidden = true;
        ++state.hidden_lines;
    }
}

void format_ods_lines(OdsImportState& state, LineMap& lines, std::uint32_t first, std::uint32_t count, std::uint32_t limit,
                      const std::function<void(LineInfo&)>& change) {
    const std::uint32_t end = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{first} + count, limit));
    for (std::uint32_t line = first; line < end; ++line) {
        if (state.styled_lines >= kMaxHiddenLines) {
            formats::xlsx::push_import_warning(state.warnings, kLineFormatsLostWarning);
            return;
        }
        change(lines[line]);
        ++state.styled_lines;
    }
}

void settle_ods_line_sizes(OdsImportState& state, bool columns) {
    if (columns) state.columns_settled = true;
    const std::vector<OdsSizedLines>& sized = columns ? state.sized_columns : state.sized_rows;
    if (sized.empty()) return;
    std::map<double, std::uint64_t> lines_of_size;
    for (const OdsSizedLines& run : sized) lines_of_size[run.size] += run.count;
    double common = sized.back().size;
    // Calc writes a sheet's columns and rows only as far as it uses them;
    // the lines past them have its default sizes, whatever the default
    // font, and count for the common size as the lines they are (else a
    // tie between the written sizes would give the whole sheet the last
    // one).
    const std::uint32_t written = (columns ? state.sheet_columns : state.sheet_rows).lines;
    const std::uint32_t limit = columns ? kSheetColumns : kSheetRows;
    if (written < limit) {
        common = columns ? kCalcColumnWidthPixels : kCalcRowHeightPixels;
        lines_of_size[common] += limit - written;
    }
    for (const auto& [size, count] : lines_of_size)
        if (count > lines_of_size[common]) common = size;
    Sheet& sheet = *state.sheet;
    (columns ? sheet.default_col_width : sheet.default_row_height) = static_cast<float>(common);
    for (const OdsSizedLines& run : sized) {
        if (run.size == common && !run.fixed) continue;
        format_ods_lines(state, columns ? sheet.cols : sheet.rows, run.first, run.count, columns ? kSheetColumns : kSheetRows,
                         [&](LineInfo& line) {
                             line.size = static_cast<float>(run.size);
                             line.custom = run.fixed;
                         });
    }
}

void finish_ods_workbook(OdsImportState& state) {
    Workbook& wb = state.workbook;
    if (wb.sheet_count() == 0) return;
    std::optional<std::uint32_t> shown;
    for (std::uint32_t i = 0; i < wb.sheet_count() && !shown; ++i)
        if (wb.sheet(i).visibility == SheetVisibility::Visible) shown = i;
    if (!shown) {
        formats::xlsx::push_import_warning(state.warnings, kAllSheetsHiddenWarning);
        wb.sheet_mut(0)->visibility = SheetVisibility::Visible;
        shown = 0;
    }
    wb.active_sheet = *shown;
    for (std::uint32_t i = 0; i < wb.sheet_count(); ++i) {
        const OdsSheetView* own = nullptr;
        if (i < state.sheet_names_as_read.size()) {
            const std::string& name = state.sheet_names_as_read[i];
            if (const auto view = state.sheet_views.find(name); view != state.sheet_views.end()) own = &view->second;
            if (state.active_table == name && wb.sheet(i).visibility == SheetVisibility::Visible) wb.active_sheet = i;
        }
        apply_ods_sheet_view(state, own, *wb.sheet_mut(i));
    }
    if (state.formatted_texts.empty()) return;
    // A plain cell spelling a formatted text takes its runs on save.
    std::uint64_t spelling = 0;
    for (std::uint32_t i = 0; i < wb.sheet_count(); ++i)
        wb.sheet(i).cells.for_each_in_range(RangeRef{{0, 0}, {kSheetRows - 1, kSheetColumns - 1}},
                                            [&](std::uint32_t, std::uint32_t, const Cell& cell) {
                                                if (cell.value.is_text() && state.formatted_texts.contains(cell.value.as_text()))
                                                    ++spelling;
                                                return true;
                                            });
    if (spelling > state.formatted_cells) formats::xlsx::push_import_warning(state.warnings, kFormattedRunsDiffer);
    wb.formatted_texts = std::make_shared<const FormattedTexts>(std::move(state.formatted_texts));
}

}  // namespace kg::sheet::io::ods
