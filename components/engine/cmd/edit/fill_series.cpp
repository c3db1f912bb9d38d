/*
 * Turns the contents of a run of cells into a series and computes the values that continue it in
 * either direction. fill_series_values sorts the source into all numbers or all texts and passes
 * it to number_series or text_series, which return one of four series kinds or nothing.
 * series_value_at then takes that series with a distance and yields a single value, so values can
 * be asked for in any order. Each series carries both its end values, because filling forward
 * starts from the last and filling backward from the first. The built-in name lists are the one
 * piece of shared state, made on first use and constant afterwards.
 */
#include "components/engine/cmd/edit/fill_series.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/civil_date.h"
#include "components/engine/cmd/support/cells/cell_tests.h"
#include "components/model/workbook/name_starts.h"
#include "components/numfmt/number_format.h"

namespace kg::sheet {
namespace {

// Order matters, since text_series takes the first list that holds all the source texts. "May" is
// in both month lists and matches the short one, so it is followed by "Jun"; "May", "June" fails
// there and falls through to the full names.
const std::vector<std::vector<std::string>>& built_in_lists() {
    static const std::vector<std::vector<std::string>> lists = [] {
        const std::vector<std::string> days = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};
        const std::vector<std::string> months = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
        return std::vector<std::vector<std::string>>{fill_name_abbreviations(days), days,
                                                     fill_name_abbreviations(months), months,
                                                     {"Q1", "Q2", "Q3", "Q4"}};
    }();
    return lists;
}

bool is_ascii_upper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool is_ascii_lower(unsigned char c) { return c >= 'a' && c <= 'z'; }

// Lower-case letters, upper-case letters; bytes of multi-byte characters
// count as letters of neither case but as letters.
bool text_has_lower(std::string_view t) {
    for (unsigned char c : t) if (is_ascii_lower(c)) return true;
    return false;
}
bool text_has_upper(std::string_view t) {
    for (unsigned char c : t) if (is_ascii_upper(c)) return true;
    return false;
}
bool text_has_letter(std::string_view t) {
    for (unsigned char c : t) if (is_ascii_upper(c) || is_ascii_lower(c) || c >= 0x80) return true;
    return false;
}


// The letter m can mean month or minute, so by itself it counts as a date only when no h is
// present: "mmm" is dated, "h:mm" is not.
bool date_like(std::string_view code) {
    const bool has_d = code.find('d') != std::string_view::npos;
    const bool has_y = code.find('y') != std::string_view::npos;
    const bool has_m = code.find('m') != std::string_view::npos;
    const bool has_h = code.find('h') != std::string_view::npos;
    return has_d || has_y || (has_m && !has_h);
}

// The caller guarantees at least one value. A single number makes a series only if its format is a
// date (step of one day) or a time (step of one hour, 1/24 of a day); any other lone number gives
// nothing.
std::optional<FillSeries> number_series(const std::vector<double>& v, DateSystem dates, std::string_view code) {
    const bool dated = date_like(code);
    if (v.size() == 1) {
        if (dated) return LinearSeries{v[0], v[0], 1.0};
        const NumberFormatPtr format = compile_number_format(code);
        if (format && number_format_category(*format) == NumberFormatCategory::Time)
            return LinearSeries{v[0], v[0], 1.0 / 24.0};
        return std::nullopt;
    }
    if (dated) {
        // Dates on the same day of different months advance by calendar months, not by a fixed
        // number of days. The step comes from the first two values: 31 January and 31 March of one
        // year give 2. Equal dates fail the year or month test and go on to the line fit.
        const DateParts a = date_parts_from_serial(dates, v[0]);
        const DateParts b = date_parts_from_serial(dates, v[1]);
        if (a.valid && b.valid && a.day == b.day && (a.year != b.year || a.month != b.month)) {
            const std::int64_t months = (std::int64_t{b.year} * 12 + b.month) - (std::int64_t{a.year} * 12 + a.month);
            return MonthsSeries{v.back(), v.front(), months};
        }
    }
    // Least-squares line through the values at positions 0 to n-1, with positions centred on t so
    // that slope and mean separate. For 1, 2, 4: mean 7/3, t 1, num 3, den 2, slope 1.5.
    const double n = static_cast<double>(v.size());
    double mean = 0;
    for (double x : v) mean += x;
    mean /= n;
    const double t = (n - 1) / 2;
    double num = 0, den = 0;
    for (std::size_t k = 0; k < v.size(); ++k) {
        const double dk = static_cast<double>(k) - t;
        num += dk * (v[k] - mean);
        den += dk * dk;
    }
    const double u = den == 0 ? 0 : num / den;
    // The stored ends are points on the fitted line, not the source values. For 1, 2, 4 the last
    // is 7/3 + 1.5, about 3.83, so the next filled value is about 5.33. Two values lie exactly on
    // their line, so 2, 4 continues with 6.
    return LinearSeries{mean + (n - 1 - t) * u, mean - t * u, u};
}

// Lists are tried before numbered text, built-in ones ahead of custom ones, so "Q1" becomes a list
// series and not a prefix with a number.
std::optional<FillSeries> text_series(const std::vector<std::string>& texts,
                                      const std::vector<std::vector<std::string>>& custom_lists) {
    auto try_list = [&](const std::vector<std::string>& items) -> std::optional<FillSeries> {
        std::vector<std::int64_t> at;
        for (const std::optional<std::int64_t>& p : fill_name_positions(texts, items)) {
            if (!p) return std::nullopt;
            at.push_back(*p);
        }
        const std::string& first = texts.front();
        // The step is the distance between the first two positions, and 1 for a lone text. It may
        // be negative: "Sat", "Sun" gives 0 - 6 = -6, which series_value_at wraps to "Mon". Later
        // texts must be in the list but do not affect the step.
        ListSeries s{items, at.back(), at.front(), at.size() > 1 ? at[1] - at[0] : 1, false, false};
        // Letter case is taken from the first text alone. A single capital letter is not enough to
        // ask for upper case, as it could equally be an ordinary capitalised item.
        s.upper = text_has_letter(first) && !text_has_lower(first) && first.size() > 1;
        s.lower = !text_has_upper(first);
        return s;
    };
    for (const auto& items : built_in_lists())
        if (auto s = try_list(items)) return s;
    for (const auto& items : custom_lists)
        if (auto s = try_list(items)) return s;
    std::vector<NumberedText> parts;
    // Every text needs a number and the same prefix and suffix as the first, so "Item 1", "Part 2"
    // gives no series. "Item 5", "Item 3" gives step -2 and continues with "Item 1".
    for (std::optional<NumberedText>& p : fill_text_number_parts(texts)) {
        if (!p) return std::nullopt;
        if (!parts.empty() && (p->prefix != parts[0].prefix || p->suffix != parts[0].suffix)) return std::nullopt;
        parts.push_back(std::move(*p));
    }
    std::int64_t step = 1;
    if (parts.size() > 1 && __builtin_sub_overflow(parts[1].number, parts[0].number, &step)) return std::nullopt;
    return NumberedSeries{parts[0].prefix, parts[0].suffix, parts.back().number, parts[0].number, step, parts[0].width};
}

// Numbers ending in 11, 12 or 13 take "th" in spite of their last digit: 11th and 112th, but 21st
// and 102nd.
std::string ordinal_ending(std::uint64_t n, bool upper) {
    const char* e = "th";
    if (n % 100 < 11 || n % 100 > 13) {
        if (n % 10 == 1) e = "st";
        else if (n % 10 == 2) e = "nd";
        else if (n % 10 == 3) e = "rd";
    }
    return upper ? ascii_upper(e) : std::string(e);
}

bool is_quarter_prefix(std::string prefix) {
    while (!prefix.empty() && (prefix.back() == ' ' || prefix.back() == '\t')) prefix.pop_back();
    const std::string lower = ascii_lower(prefix);
    return lower == "q" || lower == "qtr" || lower == "quarter";
}

// Pads beyond this many digits are capped: a source text with more leading
// zeros gives the same text again.
constexpr std::uint64_t kMaxPadDigits = 1024;

// Adds the offset to the number and rebuilds the text around it; a sum outside 64 bits gives a Num
// error.
Value numbered_value(const NumberedSeries& s, std::int64_t base, std::int64_t offset) {
    std::int64_t m = 0;
    if (__builtin_add_overflow(base, offset, &m)) return Value::error(CellError::Num);
    std::string suffix = s.suffix;
    // Below zero the magnitude is printed without a sign, so "Item 1" filled backward gives "Item
    // 0", then "Item 1" again. Adding 1 before negating keeps the lowest 64-bit value from
    // overflowing.
    std::uint64_t printed = m < 0 ? static_cast<std::uint64_t>(-(m + 1)) + 1 : static_cast<std::uint64_t>(m);
    // Quarters wrap within 1 to 4 if the source number was itself in that range: after "Qtr 4", m
    // is 5 and prints 1; before "Qtr 1", m is 0 and prints 4. The second "+ 4" is needed because %
    // keeps the sign of a negative m - 1.
    if (base >= 1 && base <= 4 && suffix.empty() && is_quarter_prefix(s.prefix)) {
        printed = static_cast<std::uint64_t>(((m - 1) % 4 + 4) % 4 + 1);
    } else if (suffix.size() >= 2) {
        const std::string two = ascii_lower(suffix.substr(0, 2));
        const bool ordinal = two == "st" || two == "nd" || two == "rd" || two == "th";
        // The ending is the whole word: nothing alphanumeric follows it.
        if (ordinal && !starts_alphanumeric(std::string_view(suffix).substr(2))) {
            // The ending is recomputed for the new number, and is upper case only if both source
            // letters were: "1ST" leads to "2ND", "1St" to "2nd".
            const bool upper = is_ascii_upper(suffix[0]) && is_ascii_upper(suffix[1]);
            suffix = ordinal_ending(printed, upper) + suffix.substr(2);
        }
    }
    std::string digits = std::to_string(printed);
    const std::uint64_t width = std::min(s.width, kMaxPadDigits);
    // Width is a minimum, so "Item 099" goes on to "Item 100" and "Item 007" to "Item 008".
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return Value::text(s.prefix + digits + suffix);
}

}  // namespace

// Returns one entry per text, in order, empty where no name matches. Matching ignores ASCII case,
// and a name that occurs twice in the list resolves to its first position.
std::vector<std::optional<std::int64_t>> fill_name_positions(const std::vector<std::string>& texts,
                                                             const std::vector<std::string>& names) {
    std::vector<std::optional<std::int64_t>> out;
    out.reserve(texts.size());
    for (const std::string& text : texts) {
        std::optional<std::int64_t> at;
        for (std::size_t i = 0; i < names.size() && !at; ++i)
            if (ascii_iequals(names[i], text)) at = static_cast<std::int64_t>(i);
        out.push_back(at);
    }
    return out;
}

// Lengths are counted in bytes: "Monday" becomes "Mon", names of up to three bytes stay as they
// are, and a name whose fourth byte continues a UTF-8 character is kept whole.
std::vector<std::string> fill_name_abbreviations(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    out.reserve(names.size());
    for (const std::string& name : names) {
        std::size_t cut = std::min<std::size_t>(3, name.size());
        // Never split a character: shorter when the cut falls inside one, whole when it ends inside one.
        if (cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) cut = name.size();
        out.push_back(name.substr(0, cut));
    }
    return out;
}

std::vector<std::optional<NumberedText>> fill_text_number_parts(const std::vector<std::string>& texts) {
    std::vector<std::optional<NumberedText>> out;
    out.reserve(texts.size());
    for (const std::string& text : texts) out.push_back(split_last_number(text));
    return out;
}

std::vector<Value> fill_source_values(std::span<const std::optional<Cell>> cells) {
    std::vector<Value> out;
    out.reserve(cells.size());
    for (const std::optional<Cell>& c : cells) out.push_back(c ? c->value : Value());
    return out;
}

// Treats each cell as a source of its own, so steps are the single-cell defaults and neighbours
// have no influence. The result lines up with the input by index; an absent cell looks up style 0.
std::vector<std::optional<FillSeries>> fill_values_per_cell(std::span<const std::optional<Cell>> cells,
                                                            const StyleTable& styles,
                                                            const std::vector<std::vector<std::string>>& custom_lists,
                                                            DateSystem dates) {
    std::vector<std::optional<FillSeries>> out;
    out.reserve(cells.size());
    for (const std::optional<Cell>& c : cells) {
        out.push_back(fill_series_values(std::span(&c, 1), custom_lists, dates, styles.get(c ? c->style : 0).number_format()));
    }
    return out;
}

// Reads positions first + offset to last + offset along one row or column: 3 to 5 with offset 2
// covers 5 to 7. The sums are done in 64 bits so they cannot wrap, and the end is cut at the
// sheet's edge, which leaves the result empty if the start lies beyond it.
std::vector<FillLineCell> fill_line_cells(const Sheet& sheet, bool horizontal, std::uint32_t line, std::uint32_t offset,
                                          std::uint32_t first, std::uint32_t last) {
    std::vector<FillLineCell> out;
    const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t{last} + offset, horizontal ? kLastCol : kLastRow);
    for (std::uint64_t k = std::uint64_t{first} + offset; k <= end; ++k) {
        const auto along = static_cast<std::uint32_t>(k);
        const CellRef at = horizontal ? CellRef{line, along} : CellRef{along, line};
        const Cell* cell = sheet.cells.get(at.row, at.col);
        out.push_back(FillLineCell{at, clone_cell_opt(cell)});
    }
    return out;
}

// Rounds to 15 significant digits to hide binary noise: 0.30000000000000004 has exponent -1, so p
// is 15 and the result is 0.3. Where the scale factor is not a normal finite number, as for
// extremely small values, the value is kept unrounded.
Value fill_number_value(double v) {
    if (v != 0 && std::isfinite(v)) {
        const double p = 14 - std::floor(std::log10(std::fabs(v)));
        const double f = std::pow(10.0, std::clamp(p, -2147483648.0, 2147483647.0));
        if (std::isfinite(f) && std::isnormal(f) && f > 0) {
            const double scaled = std::round(v * f) / f;
            if (std::isfinite(scaled)) v = scaled;
        }
    }
    if (!std::isfinite(v)) return Value::error(CellError::Num);
    if (v == 0) v = 0;  // no negative zero
    return Value::number(v);
}

// Takes the last run of ASCII digits: "A1B2" splits into "A1B", 2 and an empty suffix. A minus
// sign stays in the prefix, so the number is never negative. Text without digits, or with a number
// too large for 64 bits, gives nothing.
std::optional<NumberedText> split_last_number(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && !(text[end - 1] >= '0' && text[end - 1] <= '9')) --end;
    if (end == 0) return std::nullopt;
    std::size_t begin = end;
    while (begin > 0 && text[begin - 1] >= '0' && text[begin - 1] <= '9') --begin;
    const std::string_view run = text.substr(begin, end - begin);
    std::int64_t number = 0;
    for (char c : run) {
        if (__builtin_mul_overflow(number, 10, &number) || __builtin_add_overflow(number, c - '0', &number))
            return std::nullopt;
    }
    NumberedText out{std::string(text.substr(0, begin)), std::string(text.substr(end)), number, 1};
    // Leading zeros make the run's length the minimum width, 3 for "007"; otherwise it stays 1.
    if (run.front() == '0') out.width = run.size();
    return out;
}

std::optional<double> add_months_to_serial(DateSystem dates, double serial, std::int64_t months) {
    const DateParts d = date_parts_from_serial(dates, serial);
    if (!d.valid) return std::nullopt;
    std::int64_t idx = 0;
    // Months are counted from zero here so that floor division splits the total cleanly, even
    // below zero. January 2024 less one month is 24288 - 1 = 24287, which gives year 2023,
    // remainder 11, hence December.
    if (__builtin_add_overflow(std::int64_t{d.year} * 12 + (d.month - 1), months, &idx)) return std::nullopt;
    const std::int64_t year = floor_div(idx, 12);
    if (year < std::numeric_limits<std::int32_t>::min() || year > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    const int month = static_cast<int>(idx - year * 12) + 1;
    // The day is cut to the length of the target month, so 31 January plus one month is the last
    // day of February.
    return date_serial_from_ymd(dates, year, month, std::min(d.day, days_in_month(year, month)));
}

// A formula in any cell, or a mix of numbers and texts, means no series. The early return for no
// cells matters because the helpers read the first and last elements unchecked. The format code
// affects numbers alone.
std::optional<FillSeries> fill_series_values(std::span<const std::optional<Cell>> cells,
                                             const std::vector<std::vector<std::string>>& custom_lists,
                                             DateSystem dates, std::string_view format_code) {
    if (cells.empty()) return std::nullopt;
    for (const std::optional<Cell>& c : cells)
        if (c && c->formula) return std::nullopt;
    std::vector<double> numbers;
    std::vector<std::string> texts;
    for (const Value& v : fill_source_values(cells)) {
        if (v.is_number()) numbers.push_back(v.as_number());
        else if (auto text = text_of_value(v)) texts.push_back(std::move(*text));
        else return std::nullopt;
    }
    if (numbers.size() == cells.size()) return number_series(numbers, dates, format_code);
    if (texts.size() == cells.size()) return text_series(texts, custom_lists);
    return std::nullopt;
}

// Distance n is counted from the last source value going forward and from the first going
// backward. Each value is computed from that end rather than from its filled neighbour, so
// rounding does not build up, and a month series from the 31st returns to the 31st after a shorter
// month.
std::optional<Value> series_value_at(const FillSeries& series, std::int64_t n, bool forward, DateSystem dates) {
    const std::int64_t s = forward ? n : -n;
    if (const auto* lin = std::get_if<LinearSeries>(&series)) {
        const double base = forward ? lin->last : lin->first;
        return fill_number_value(base + static_cast<double>(s) * lin->step);
    }
    if (const auto* mon = std::get_if<MonthsSeries>(&series)) {
        std::int64_t m = 0;
        // Month and list series that overflow yield no value, whereas numbered text yields a Num
        // error.
        if (__builtin_mul_overflow(s, mon->months, &m)) return std::nullopt;
        auto v = add_months_to_serial(dates, forward ? mon->last : mon->first, m);
        if (!v) return std::nullopt;
        return std::isfinite(*v) ? Value::number(*v) : Value::error(CellError::Num);
    }
    if (const auto* list = std::get_if<ListSeries>(&series)) {
        const auto len = static_cast<std::int64_t>(list->items.size());
        if (len == 0) return std::nullopt;
        std::int64_t i = 0;
        if (__builtin_mul_overflow(s, list->step, &i) || __builtin_add_overflow(i, forward ? list->last : list->first, &i))
            return std::nullopt;
        // Brings the index into 0 to len - 1 for either sign. With seven days, index -6 becomes
        // (-6 + 7) % 7 = 1.
        i = ((i % len) + len) % len;
        const std::string& item = list->items[static_cast<std::size_t>(i)];
        // "MON" is followed by "TUE". Lower case applies just to items that do not themselves
        // start with a capital, so "mon" matches the built-in list but continues with "Tue".
        if (list->upper) return Value::text(ascii_upper(item));
        if (list->lower && !item.empty() && !is_ascii_upper(static_cast<unsigned char>(item[0])))
            return Value::text(ascii_lower(item));
        return Value::text(item);
    }
    const auto& num = std::get<NumberedSeries>(series);
    std::int64_t offset = 0;
    if (__builtin_mul_overflow(s, num.step, &offset)) return Value::error(CellError::Num);
    return numbered_value(num, forward ? num.last : num.first, offset);
}

}  // namespace kg::sheet
