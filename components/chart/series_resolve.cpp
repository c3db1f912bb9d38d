// Chart series resolution: names, values, categories, colours, kinds,
// x values, bubble sizes, trendlines, number formats and kept text fonts of a
// sheet chart.
#include "components/chart/series_resolve.h"

#include <algorithm>
#include <cmath>

#include "base/unicode_text.h"
#include "components/calc/eval/evaluator.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/workbook.h"
#include "components/numfmt/format_render.h"

namespace kg::sheet::chart {
namespace {

// resolve_chart_series drives the work: for each series it evaluates the stored reference texts
// and settles name, colour, kind and number format. Two readings of the same text work side by
// side: evaluate_series_text yields the values, and locate_series_reference yields the cell range
// behind them, which is needed to look up cell formats. A text can have values without a located
// range, and then default formatting applies. Default categories and point colours depend on the
// longest series, so they are filled in after the loop.
constexpr std::size_t kMaxSeriesValues = 100000;
constexpr std::size_t kMaxPointColors = 36;
constexpr std::size_t kMaxNameTexts = 8;
// Parentheses nested deeper than this are no longer split but go to the formula evaluator whole.
constexpr int kMaxUnionDepth = 4;

std::string_view trim(std::string_view s) { return kg::trim_unicode_space(s); }

// Red goes in the lowest byte and the top byte is set to 0xFF: r 0x11, g 0x22, b 0x33 give
// 0xFF332211.
ChartColor from_rgb8(const Rgb8& c) {
    return static_cast<ChartColor>(c.r) | (static_cast<ChartColor>(c.g) << 8) | (static_cast<ChartColor>(c.b) << 16) |
           0xFF000000u;
}

// An absent colour and one that cannot be resolved both give none, so callers choose their
// fallback in one place.
std::optional<ChartColor> resolved(const std::optional<Color>& color, const Theme& theme) {
    if (!color) return std::nullopt;
    const auto rgb8 = resolve_color(*color, theme);
    if (!rgb8) return std::nullopt;
    return from_rgb8(*rgb8);
}

bool in_scatter_family(ChartKind k) {
    return k == ChartKind::Scatter || k == ChartKind::ScatterLines || k == ChartKind::Bubble;
}

// Anything but a finite number becomes a gap, not a zero, which keeps later values at their index.
std::optional<double> finite_number(const Value& v) {
    if (v.is_number() && std::isfinite(v.as_number())) return v.as_number();
    return std::nullopt;
}

// The number-format code in effect at a cell of a located range.
std::string format_code_at(const Workbook& wb, std::size_t sheet, std::uint32_t row, std::uint32_t col) {
    return wb.styles.get(effective_style_id(wb.sheet(sheet), row, col)).number_format();
}

// Splits "(a, b, c)" at top-level commas; none when the nesting goes below 0.
std::optional<std::vector<std::string_view>> split_union(std::string_view inner) {
    std::vector<std::string_view> parts;
    // Commas and brackets inside a quoted sheet name do not count, so A1:A3,'Q1, Q2'!B1 gives two
    // parts. A doubled quote flips the flag twice and leaves it as it was.
    bool quoted = false;
    int level = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        if (c == '\'') {
            quoted = !quoted;
        } else if (!quoted && c == '(') {
            ++level;
        } else if (!quoted && c == ')') {
            if (--level < 0) return std::nullopt;
        } else if (!quoted && c == ',' && level == 0) {
            parts.push_back(inner.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(inner.substr(start));
    return parts;
}

// Tries a quoted literal first, then a reference, then plain text. Without a leading '=', a text
// counts as a reference only if it has a '!' and can be located, so a title with an exclamation
// mark stays a title, and a bare A1 is taken literally.
std::string resolve_name(const Workbook& wb, std::size_t sheet, const std::optional<std::string>& stored) {
    if (!stored) return {};
    const std::string_view text = trim(*stored);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        std::string out;
        const std::string_view inner = text.substr(1, text.size() - 2);
        for (std::size_t i = 0; i < inner.size(); ++i) {
            out += inner[i];
            // A doubled quote stands for one, so the second is skipped.
            if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;
        }
        return out;
    }
    const bool reference = (!text.empty() && text.front() == '=') ||
                           (text.find('!') != std::string_view::npos && locate_series_reference(wb, sheet, text));
    if (!reference) return std::string(text);
    std::string out;
    std::size_t used = 0;
    for (const Value& v : evaluate_series_text(wb, sheet, text)) {
        const std::string shown = value_plain_text(v);
        if (shown.empty()) continue;
        // Only non-empty texts are counted, so blanks add no extra space: North, a blank and 2024
        // give "North 2024".
        if (used++ > 0) out += ' ';
        out += shown;
        if (used == kMaxNameTexts) break;
    }
    return out;
}

// Numbers from a located range are shown in their own cell's format, so a date reads as a date and
// not as its serial number. Other values use value_plain_text.
std::vector<std::string> category_labels(const Workbook& wb, std::size_t sheet, std::string_view text) {
    const std::vector<Value> values = evaluate_series_text(wb, sheet, text);
    auto located = locate_series_reference(wb, sheet, text);
    // Formats are read from this sheet below, so an index past the last sheet is discarded and the
    // labels fall back to plain text.
    if (located && located->first >= wb.sheet_count()) located.reset();
    std::vector<std::string> labels;
    labels.reserve(values.size());
    for (std::size_t j = 0; j < values.size(); ++j) {
        const Value& v = values[j];
        if (located && v.is_number()) {
            const RangeRef& r = located->second;
            // The range's width maps a flat index back to a cell, row by row. In B2:C4 k is 2, so
            // value 3 lies one row down and one column right, at C3.
            const std::uint64_t k = std::max<std::uint64_t>(
                1, r.end.col >= r.start.col ? std::uint64_t{r.end.col} - r.start.col + 1 : 1);
            // Computed in 64 bits so that an offset near the sheet's end cannot wrap before the
            // limits are checked.
            const std::uint64_t row = r.start.row + j / k, col = r.start.col + j % k;
            if (row <= kLastRow && col <= kLastCol) {
                const std::string code = format_code_at(wb, located->first, static_cast<std::uint32_t>(row),
                                                        static_cast<std::uint32_t>(col));
                if (!kg::ascii_iequals(code, "general")) {
                    labels.push_back(
                        format_value(v, *compile_number_format_thread_cached(code), wb.date_system).text);
                    continue;
                }
            }
        }
        labels.push_back(value_plain_text(v));
    }
    return labels;
}

}  // namespace

// Walks through theme colours 4 to 9, then repeats them with the next tint, so the palette starts
// over after 36. Index 8 takes colour 6 with tint 0.4.
ChartColor series_palette_color(const Theme& theme, std::size_t index) {
    static constexpr double kTints[] = {0.0, 0.4, -0.25, 0.6, -0.5, 0.2};
    const std::uint32_t accent = theme.colors[4 + index % 6];
    const Rgb8 base{static_cast<std::uint8_t>(accent >> 16), static_cast<std::uint8_t>(accent >> 8),
                    static_cast<std::uint8_t>(accent)};
    return from_rgb8(apply_tint(base, kTints[(index / 6) % 6]));
}

std::string value_plain_text(const Value& v) {
    switch (v.kind()) {
    case ValueKind::Empty: return {};
    case ValueKind::Number: return format_number_general(v.as_number());
    case ValueKind::Text: return v.as_text();
    case ValueKind::Bool: return v.as_bool() ? "TRUE" : "FALSE";
    case ValueKind::Error: return std::string(cell_error_text(v.as_error()));
    // An array is shown as its first element, found by recursion; an empty one gives empty text.
    case ValueKind::Array: {
        const Array& a = v.as_array();
        if (a.rows >= 1 && a.cols >= 1 && !a.data.empty()) return value_plain_text(a.data[0]);
        return {};
    }
    }
    return {};
}

// Flattens a stored text into at most kMaxSeriesValues values. A union is split and its parts are
// joined in order, and other text is evaluated as a formula at row 0, column 0 of the sheet. Blank
// text or a sheet index out of range gives an empty list, a single result a list of one.
std::vector<Value> evaluate_series_text(const Workbook& wb, std::size_t sheet, std::string_view text, int depth) {
    text = trim(text);
    if (text.empty() || sheet >= wb.sheet_count()) return {};
    if (depth < kMaxUnionDepth && text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        const auto parts = split_union(text.substr(1, text.size() - 2));
        // A single part means plain parentheses, as in (A1:A5), which the evaluator takes whole.
        if (parts && parts->size() >= 2) {
            std::vector<Value> out;
            for (const std::string_view part : *parts) {
                if (out.size() > kMaxSeriesValues - 1) break;
                std::vector<Value> got = evaluate_series_text(wb, sheet, part, depth + 1);
                // At least 1 after the check above. With 99990 values gathered, the next part may
                // add 10.
                const std::size_t room = kMaxSeriesValues - out.size();
                if (got.size() > room) got.resize(room);
                out.insert(out.end(), std::make_move_iterator(got.begin()), std::make_move_iterator(got.end()));
            }
            return out;
        }
    }
    Value v = evaluate_formula_text_at(wb, sheet, 0, 0, text);
    if (!v.is_array()) return {std::move(v)};
    const Array& a = v.as_array();
    const std::size_t n = std::min(a.data.size(), kMaxSeriesValues);
    return std::vector<Value>(a.data.begin(), a.data.begin() + static_cast<std::ptrdiff_t>(n));
}

std::vector<std::optional<double>> series_numbers(const Workbook& wb, std::size_t sheet, std::string_view text) {
    std::vector<std::optional<double>> out;
    for (const Value& v : evaluate_series_text(wb, sheet, text)) out.push_back(finite_number(v));
    return out;
}

// Reads the text as an optional sheet name and one range, without evaluating it. The default sheet
// index is passed on unchecked, so callers compare it with the sheet count before use.
std::optional<std::pair<std::size_t, RangeRef>> locate_series_reference(const Workbook& wb, std::size_t default_sheet,
                                                                       std::string_view text) {
    text = trim(text);
    while (!text.empty() && text.front() == '=') text.remove_prefix(1);
    text = trim(text);
    std::size_t sheet = default_sheet;
    // Searches from the end because a quoted sheet name may itself contain the mark, as in
    // 'Go!'!A1.
    const std::size_t bang = text.rfind('!');
    if (bang != std::string_view::npos) {
        std::string_view name = trim(text.substr(0, bang));
        std::string unquoted;
        if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') {
            const std::string_view inner = name.substr(1, name.size() - 2);
            for (std::size_t i = 0; i < inner.size(); ++i) {
                unquoted += inner[i];
                // A doubled apostrophe in a quoted sheet name stands for one: 'It''s' becomes
                // It's.
                if (inner[i] == '\'' && i + 1 < inner.size() && inner[i + 1] == '\'') ++i;
            }
        } else {
            unquoted = std::string(name);
        }
        const auto index = sheet_index_by_name(wb, unquoted);
        if (!index) return std::nullopt;
        sheet = *index;
        text = text.substr(bang + 1);
    }
    const auto range = parse_range_ref(text);
    if (!range) return std::nullopt;
    return std::make_pair(sheet, *range);
}

// Carries over what the chart stores for each text and leaves the rest unset. An empty face or a
// non-finite size counts as not stored.
KeptTextFonts kept_text_fonts(const ChartFonts& fonts, const Theme& theme) {
    const auto kept = [&](const ChartFont& f) {
        KeptTextFont out;
        if (f.face && !f.face->empty()) out.face = *f.face;
        if (f.size && std::isfinite(*f.size)) out.size = std::clamp(*f.size, 1.0f, 200.0f);
        out.bold = f.bold;
        out.italic = f.italic;
        // An automatic colour is treated as no colour, so it is not fixed to a theme value here.
        if (f.color && f.color->kind != Color::Kind::Auto) out.color = resolved(f.color, theme);
        return out;
    };
    KeptTextFonts out;
    const auto set = [&](ChartText which, const ChartFont& f) { out[static_cast<std::size_t>(which)] = kept(f); };
    set(ChartText::Title, fonts.title);
    set(ChartText::XTitle, fonts.x_title);
    set(ChartText::YTitle, fonts.y_title);
    set(ChartText::XAxis, fonts.x_axis);
    set(ChartText::YAxis, fonts.y_axis);
    set(ChartText::Legend, fonts.legend);
    set(ChartText::DataLabels, fonts.data_labels);
    return out;
}

// Within a series the order matters: the colour is settled before the trendlines that fall back on
// it, and the kind before the x values that depend on it.
PlotData resolve_chart_series(const Workbook& wb, std::size_t sheet, const Chart& chart) {
    PlotData plot;
    plot.text_fonts = kept_text_fonts(chart.fonts, wb.theme);
    std::size_t longest = 0;
    const std::size_t count = std::min(chart.series.size(), kMaxSeries);
    for (std::size_t i = 0; i < count; ++i) {
        const Series& s = chart.series[i];
        PlotSeries out;
        out.values = series_numbers(wb, sheet, s.values);
        longest = std::max(longest, out.values.size());
        out.name = resolve_name(wb, sheet, s.name);
        // Numbered by position in the chart, so an unnamed second series is Series2 even if the
        // first has a name.
        if (out.name.empty()) out.name = "Series" + std::to_string(i + 1);
        out.color = resolved(s.color, wb.theme).value_or(series_palette_color(wb.theme, i));
        // Combo describes a whole chart, so a series that stores it counts as having no kind of
        // its own. In a combo chart such a series becomes columns if it is first and a line
        // otherwise.
        const bool own = s.kind && *s.kind != ChartKind::Combo;
        if (chart.kind == ChartKind::Combo)
            out.kind = own ? *s.kind : (i == 0 ? ChartKind::ColumnClustered : ChartKind::Line);
        else
            out.kind = own ? *s.kind : chart.kind;
        if ((in_scatter_family(chart.kind) || in_scatter_family(out.kind)) && s.categories) {
            const std::vector<Value> xs = evaluate_series_text(wb, sheet, *s.categories);
            // One text among the x values leaves x_values unset altogether. Blanks and errors do
            // not; they become gaps.
            if (std::none_of(xs.begin(), xs.end(), [](const Value& v) { return v.is_text(); })) {
                std::vector<std::optional<double>> numbers;
                numbers.reserve(xs.size());
                for (const Value& v : xs) numbers.push_back(finite_number(v));
                out.x_values = std::move(numbers);
            }
        }
        // The first series whose categories yield labels supplies them for the whole chart.
        if (plot.categories.empty() && s.categories) plot.categories = category_labels(wb, sheet, *s.categories);
        if (s.bubble_sizes) out.bubble_sizes = series_numbers(wb, sheet, *s.bubble_sizes);
        for (const Trendline& t : s.trendlines)
            out.trendlines.push_back(PlotTrendline{t, resolved(t.color, wb.theme).value_or(out.color)});
        // The format of the range's top left cell stands for the whole series. Without a located
        // range it stays General.
        if (auto located = locate_series_reference(wb, sheet, s.values); located && located->first < wb.sheet_count())
            out.number_format =
                format_code_at(wb, located->first, located->second.start.row, located->second.start.col);
        out.secondary = s.secondary;
        out.smooth = s.smooth;
        plot.series.push_back(std::move(out));
    }
    // With no labels from any series, points are numbered from 1 up to the longest series.
    if (plot.categories.empty())
        for (std::size_t j = 0; j < longest; ++j) plot.categories.push_back(std::to_string(j + 1));
    // The limit of 36 matches the point where series_palette_color begins to repeat.
    for (std::size_t j = 0; j < std::min(longest, kMaxPointColors); ++j)
        plot.point_colors.push_back(series_palette_color(wb.theme, j));
    return plot;
}

}  // namespace kg::sheet::chart
