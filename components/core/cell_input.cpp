// Typed cell input recognition: numbers, percentages, currency, fractions,
// times, dates and dates with times, each with the format its form implies.
#include "components/core/cell_input.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "components/core/date_serial.h"

namespace kg::sheet {

namespace {

// The fixed codes a typed form implies.
constexpr std::string_view kFmtThousands = "#,##0";
constexpr std::string_view kFmtThousandsDec = "#,##0.00";
constexpr std::string_view kFmtExponent = "0.00E+00";
constexpr std::string_view kFmtPercent = "0%";
constexpr std::string_view kFmtPercentDec = "0.00%";
constexpr std::string_view kFmtCurrency = "\"$\"#,##0";
constexpr std::string_view kFmtCurrencyDec = "\"$\"#,##0.00";
constexpr std::string_view kFmtFraction = "# ?/?";
constexpr std::string_view kFmtTimeHm = "h:mm";
// This code and kTypedDateFormat below come from the header, which shares them with the window's
// editors, so a change there shows in both places.
constexpr std::string_view kFmtTimeHmAmPm = kTypedTimeFormat;
constexpr std::string_view kFmtTimeHms = "h:mm:ss";
constexpr std::string_view kFmtTimeHmsAmPm = "h:mm:ss AM/PM";
// The bracketed hour keeps counting past 24, where plain "h" starts again at 0 each day.
constexpr std::string_view kFmtDuration = "[h]:mm:ss";
constexpr std::string_view kFmtDateTime = "m/d/yyyy h:mm";
constexpr std::string_view kFmtMdy = kTypedDateFormat;
constexpr std::string_view kFmtDMonY = "d-mmm-yy";
constexpr std::string_view kFmtDMon = "d-mmm";
constexpr std::string_view kFmtMonY = "mmm-yy";
constexpr std::string_view kFmtIso = "yyyy-mm-dd";

// Parenthesised negatives nest; each level is one loop turn, so a long run
// of "((((" costs no stack.
constexpr int kMaxParenLevels = 1 << 20;

// A plain range test takes every char value, negative ones included, which std::isdigit does not
// allow.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim(std::string_view s) { return trim_unicode_space(s); }

bool ends_with(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// A standard floating-point reader's view of a whole text: optional sign,
// then digits with an optional point and exponent, or inf / infinity / nan in
// any case. Out-of-range magnitudes read as infinity or zero.
std::optional<double> read_decimal(std::string_view s) {
    // The sign is taken off first because std::from_chars accepts no leading '+'. It is put back
    // on the result at the end. A second sign, as in "+-5", fails below for want of mantissa
    // digits.
    bool neg = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        neg = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    if (ascii_iequals(s, "inf") || ascii_iequals(s, "infinity")) {
        return neg ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    if (ascii_iequals(s, "nan")) return std::numeric_limits<double>::quiet_NaN();
    // The scan checks the whole grammar before any conversion, since std::from_chars would stop
    // quietly at the first character it cannot use. It also notes the exponent's sign, which the
    // range error below needs.
    std::size_t i = 0, mantissa_digits = 0;
    while (i < s.size() && is_digit(s[i])) { ++i; ++mantissa_digits; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) { ++i; ++mantissa_digits; }
    }
    // Digits may stand on either side of the point, so "5." and ".5" pass while "." and "e5" do
    // not.
    if (mantissa_digits == 0) return std::nullopt;
    bool exp_negative = false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) { exp_negative = s[i] == '-'; ++i; }
        std::size_t exp_digits = 0;
        while (i < s.size() && is_digit(s[i])) { ++i; ++exp_digits; }
        if (exp_digits == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // The error does not say whether the value was too large or too small, and v is left
    // unchanged. The exponent's sign decides: "1e400" becomes infinity and "1e-400" becomes zero.
    if (r.ec == std::errc::result_out_of_range) {
        v = exp_negative ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
        return std::nullopt;
    }
    return neg ? -v : v;
}

// Steps 3 to 5: sign, currency, percent and thousands marks on a plain number.
std::optional<RecognisedNumber> recognise_marked_number(std::string_view t) {
    // Marks are peeled from the outside in: sign, "$", then a trailing "%". White space between
    // them is trimmed, so "- $ 5 %" reads as -0.05.
    std::string_view r = t;
    bool negative = false, signed_ = false, currency = false, percent = false;
    if (!r.empty() && r.front() == '-') {
        negative = signed_ = true;
        r = trim(r.substr(1));
    } else if (!r.empty() && r.front() == '+') {
        signed_ = true;
        r = trim(r.substr(1));
    }
    if (!r.empty() && r.front() == '$') {
        currency = true;
        r = trim(r.substr(1));
        // A minus may follow the "$" only when no sign came before it. "$-5" is -5, but "-$-5"
        // keeps its second minus and is refused by the first-character test below.
        if (!signed_ && !r.empty() && r.front() == '-') {
            negative = true;
            r.remove_prefix(1);
        }
    }
    if (!r.empty() && r.back() == '%') {
        percent = true;
        r = trim(r.substr(0, r.size() - 1));
    }
    if (r.empty()) return std::nullopt;

    std::string joined;
    bool thousands = false;
    if (r.find(',') != std::string_view::npos) {
        // Only the part before the point is checked for grouping. A comma after the point stays in
        // the text and fails the character test below, as in "1.2,3".
        auto dot = r.find('.');
        std::string_view int_part = r.substr(0, dot);
        std::size_t group = 0;
        std::size_t start = 0;
        for (;;) {
            auto comma = int_part.find(',', start);
            std::string_view g = int_part.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
            // The first group has one to three characters and each later one exactly three:
            // "1,234" passes, "1234,567" and "1,23" do not.
            if (group == 0 ? (g.empty() || g.size() > 3) : g.size() != 3) return std::nullopt;
            joined.append(g);
            ++group;
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        if (dot != std::string_view::npos) joined.append(r.substr(dot));
        thousands = true;
        // From here r views the local string, so joined must not be changed while r is in use.
        r = joined;
    }

    // read_decimal also accepts "inf" and "nan"; this filter keeps such words from becoming
    // numbers.
    for (char c : r) {
        if (!(is_digit(c) || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e')) return std::nullopt;
    }
    // The sign has already been taken, so one found here is a second sign.
    if (!(is_digit(r.front()) || r.front() == '.')) return std::nullopt;
    auto v = read_decimal(r);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    double x = *v;
    if (percent) x /= 100;
    if (negative) x = -x;
    bool point = r.find('.') != std::string_view::npos;
    RecognisedNumber out{x, std::nullopt};
    // One format is chosen when several marks are present: currency wins over percent, percent
    // over exponent, exponent over thousands. "$1,234.50" gets the currency code with decimals,
    // and a plain "12.5" gets none.
    if (currency) out.format = point ? kFmtCurrencyDec : kFmtCurrency;
    else if (percent) out.format = point ? kFmtPercentDec : kFmtPercent;
    else if (r.find_first_of("Ee") != std::string_view::npos) out.format = kFmtExponent;
    else if (thousands) out.format = point ? kFmtThousandsDec : kFmtThousands;
    return out;
}

// Needs a whole part, a blank and then n/d, as in "1 1/2" for 1.5. A bare "1/2" has no blank, so
// it is left for the date reader, which takes it as January 2.
std::optional<RecognisedNumber> recognise_fraction(std::string_view t) {
    auto blank = t.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    // The minus is set aside and applied to the finished sum. Otherwise "-1 1/2" would give -1 +
    // 0.5 = -0.5 instead of -1.5.
    std::string_view whole = t.substr(0, blank);
    while (!whole.empty() && whole.front() == '-') whole.remove_prefix(1);
    auto w = read_decimal(whole);
    if (!w || !std::isfinite(*w)) return std::nullopt;
    std::string_view frac = trim(t.substr(blank + 1));
    auto slash = frac.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    auto n = read_decimal(frac.substr(0, slash));
    auto d = read_decimal(frac.substr(slash + 1));
    // A part past the double range ("1e400") is no number, as a plain one is.
    if (!n || !d || *d == 0 || !std::isfinite(*n) || !std::isfinite(*d)) return std::nullopt;
    // The quotient can still overflow to infinity with finite parts, so callers of
    // recognise_number_text test the number before using it.
    double x = *w + *n / *d;
    if (t.front() == '-') x = -x;
    return RecognisedNumber{x, kFmtFraction};
}

// Splits at any of the separator characters, keeping empty parts.
std::vector<std::string_view> split_any(std::string_view s, std::string_view seps, bool drop_empty) {
    // The parts are views into s and live only as long as its characters do.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        auto i = s.find_first_of(seps, start);
        std::string_view p = s.substr(start, i == std::string_view::npos ? std::string_view::npos : i - start);
        if (!drop_empty || !p.empty()) parts.push_back(p);
        if (i == std::string_view::npos) break;
        start = i + 1;
        // Stopping at five parts drops the rest of the text, which is harmless because callers
        // accept only exactly two or three.
        if (parts.size() > 4) break;  // no date form has more than three parts
    }
    return parts;
}

// Years written with at most two characters: below 30 are 20xx, else 19xx.
std::int64_t two_digit_year(std::string_view part, std::int64_t y) {
    // The written length decides, not the value: "24" is 2024 and "99" is 1999, but "0024" stays
    // year 24.
    if (part.size() <= 2) return y < 30 ? y + 2000 : y + 1900;
    return y;
}

std::optional<DateText> dated(DateSystem ds, std::int64_t y, std::int64_t m, std::int64_t d,
                              std::string_view format) {
    // A refused date ends the attempt: parse_date_text returns this result directly and tries no
    // further form.
    auto s = checked_date_serial(ds, y, m, d);
    if (!s) return std::nullopt;
    return DateText{*s, format};
}

// The end of the third word from the end of t (words are separated by
// blanks; words of white space alone do not count), or 0 when t has fewer.
std::size_t time_split_start(std::string_view t) {
    // For "1/15/2024 6:30 PM" the words counted from the end are "PM", "6:30" and the date, so the
    // result is 9, the index of the blank after the date.
    int words = 0;
    std::size_t i = t.size();
    while (i > 0) {
        while (i > 0 && t[i - 1] == ' ') --i;
        std::size_t end = i;
        while (i > 0 && t[i - 1] != ' ') --i;
        if (end > i && !trim(t.substr(i, end - i)).empty() && ++words == 3) return end;
    }
    return 0;
}

}  // namespace

std::optional<std::int64_t> parse_int_text(std::string_view text) {
    if (text.empty()) return std::nullopt;
    bool neg = false;
    if (text[0] == '+' || text[0] == '-') {
        neg = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::uint64_t v = 0;
    // The magnitude is gathered unsigned up to 2^63, one more than the largest positive value, so
    // that the smallest int64 can be read too.
    constexpr std::uint64_t kMaxMagnitude = std::uint64_t{1} << 63;  // |INT64_MIN|
    for (char c : text) {
        if (!is_digit(c)) return std::nullopt;
        auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying that v * 10 + digit stays within the limit. With v at
        // 922337203685477580 a final 8 is accepted and a final 9 is refused.
        if (v > (kMaxMagnitude - digit) / 10) return std::nullopt;
        v = v * 10 + digit;
    }
    if (!neg && v > kMaxMagnitude - 1) return std::nullopt;
    // The smallest value is returned on its own because its magnitude has no positive int64 to
    // negate.
    if (neg) return v == kMaxMagnitude ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(v);
    return static_cast<std::int64_t>(v);
}

std::optional<int> parse_month_name(std::string_view text) {
    static constexpr std::string_view kMonths[] = {
        "january", "february", "march", "april", "may", "june", "july",
        "august", "september", "october", "november", "december",
    };
    // Three letters are enough to tell all twelve names apart, so the first prefix match is the
    // only one. Two would not be: "ma" fits both March and May.
    if (text.size() < 3) return std::nullopt;
    std::string lower = ascii_lower(text);
    for (int i = 0; i < 12; ++i) {
        if (kMonths[i].substr(0, lower.size()) == lower && lower.size() <= kMonths[i].size()) return i + 1;
    }
    return std::nullopt;
}

std::optional<TimeText> parse_time_text(std::string_view text) {
    std::string t = ascii_lower(trim(text));
    std::string_view s = t;
    bool am = false, pm = false;
    // The mark may be one or two letters, with or without a blank before it: "6p", "6 pm" and
    // "6:30PM" all read.
    if (ends_with(s, "am")) { am = true; s.remove_suffix(2); }
    else if (ends_with(s, "a")) { am = true; s.remove_suffix(1); }
    else if (ends_with(s, "pm")) { pm = true; s.remove_suffix(2); }
    else if (ends_with(s, "p")) { pm = true; s.remove_suffix(1); }
    bool mark = am || pm;
    if (mark) s = trim(s);
    double part[3] = {0, 0, 0};
    int count = 0;
    std::size_t start = 0;
    for (;;) {
        // Refuses a fourth part before it could be written past the end of the array.
        if (count == 3) return std::nullopt;
        auto colon = s.find(':', start);
        std::string_view p = s.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
        if (p.empty()) return std::nullopt;
        auto v = read_decimal(p);
        if (!v) return std::nullopt;
        part[count++] = *v;
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    // A lone number is a time only with a mark: "6 pm" is one, "6" is not.
    if (count == 1 && !mark) return std::nullopt;
    double h = part[0], m = part[1], sec = part[2];
    for (double x : part) {
        // read_decimal can return NaN, and NaN < 0 is false, so it needs its own test.
        if (std::isnan(x) || x < 0) return std::nullopt;
    }
    if (!(m < 60) || !(sec < 60)) return std::nullopt;
    if (mark) {
        if (h > 12) return std::nullopt;
        // Twelve is the zeroth hour of its half: "12:30 am" becomes 0:30 and "12:30 pm" becomes
        // 12:30.
        if (h == 12) h = 0;
        if (pm) h += 12;
    } else if (!(h < 10000)) {
        return std::nullopt;
    }
    // The result is a fraction of a day: "6:30 PM" is (30 * 60 + 18 * 3600) / 86400, about 0.7708.
    return TimeText{(sec + m * 60 + h * 3600) / 86400, count == 3, mark};
}

std::optional<DateText> parse_date_text(std::string_view text, DateSystem ds) {
    std::string_view t = trim(text);
    while (!t.empty() && t.back() == ',') t.remove_suffix(1);
    if (t.empty()) return std::nullopt;

    // Empty parts are kept so that they count: "1//24" has three parts, and the empty middle one
    // then fails to parse.
    auto parts = split_any(t, "/-.", false);
    for (auto& p : parts) p = trim(p);
    if (parts.size() == 3) {
        auto a = parse_int_text(parts[0]);
        auto b = parse_int_text(parts[1]);
        auto c = parse_int_text(parts[2]);
        // A four-character first part means year, month, day. This must be tested before the
        // month-first reading, which accepts the same three integers.
        if (parts[0].size() == 4 && a && b && c) return dated(ds, *a, *b, *c, kFmtIso);
        if (a && b && c) return dated(ds, two_digit_year(parts[2], *c), *a, *b, kFmtMdy);
        auto month = parse_month_name(parts[1]);
        if (a && month && c) return dated(ds, two_digit_year(parts[2], *c), *month, *a, kFmtDMonY);
    } else if (parts.size() == 2) {
        auto a = parse_int_text(parts[0]);
        auto b = parse_int_text(parts[1]);
        // A second number from 1 to 31 is a day, so "1/15" is January 15 of the current year.
        // Otherwise four characters make it a year, so "1/2024" is January 1, 2024.
        if (a && b && *a >= 1 && *a <= 12) {
            if (*b >= 1 && *b <= 31) return dated(ds, current_year(), *a, *b, kFmtDMon);
            if (parts[1].size() == 4) return dated(ds, *b, *a, 1, kFmtMonY);
        }
        if (a) {
            if (auto month = parse_month_name(parts[1])) {
                return dated(ds, current_year(), *month, *a, kFmtDMon);
            }
        }
        // A number after the month name is a year, not a day: "Jan-24" is January 1, 2024, while
        // "24-Jan" was taken above as a day.
        if (b) {
            if (auto month = parse_month_name(parts[0])) {
                return dated(ds, two_digit_year(parts[1], *b), *month, 1, kFmtMonY);
            }
        }
    }

    // Blanks and commas separate here and empty pieces are dropped, so the comma and blank in "Jan
    // 15, 2024" count as one break.
    auto pieces = split_any(t, " ,", true);
    if (pieces.size() == 3) {
        auto p_month = parse_month_name(pieces[0]);
        auto q = parse_int_text(pieces[1]);
        auto r = parse_int_text(pieces[2]);
        if (p_month && q && r) return dated(ds, two_digit_year(pieces[2], *r), *p_month, *q, kFmtDMonY);
        auto p = parse_int_text(pieces[0]);
        auto q_month = parse_month_name(pieces[1]);
        if (p && q_month && r) return dated(ds, two_digit_year(pieces[2], *r), *q_month, *p, kFmtDMonY);
    }
    return std::nullopt;
}

std::optional<RecognisedNumber> recognise_number_text(std::string_view t, DateSystem ds) {
    // Parenthesised negatives: each level negates; a level that does not
    // recognise makes the whole text unrecognised.
    bool negate = false;
    // Negation alternates with depth: "(5)" is -5, "((5))" is 5 and "(-5)" is 5.
    for (int level = 0; t.size() >= 2 && t.front() == '(' && t.back() == ')'; ++level) {
        if (level >= kMaxParenLevels) return std::nullopt;
        t = trim(t.substr(1, t.size() - 2));
        negate = !negate;
    }
    if (t.empty()) return std::nullopt;

    // Plain numbers must come before dates, because "." also separates date parts: "1.5" would
    // otherwise read as January 5.
    std::optional<RecognisedNumber> out = recognise_marked_number(t);
    if (!out) out = recognise_fraction(t);
    if (!out) {
        if (auto time = parse_time_text(t)) {
            std::string_view f;
            // A day or more needs the duration code, since "h:mm" would show 25:30 as 1:30.
            if (time->day_fraction >= 1) f = kFmtDuration;
            else if (time->has_seconds) f = time->has_am_pm ? kFmtTimeHmsAmPm : kFmtTimeHms;
            else f = time->has_am_pm ? kFmtTimeHmAmPm : kFmtTimeHm;
            out = RecognisedNumber{time->day_fraction, f};
        }
    }
    if (!out) {
        if (auto date = parse_date_text(t, ds)) out = RecognisedNumber{date->serial, date->format};
    }
    if (!out) {
        // Both halves are trimmed, so every blank of one run splits alike:
        // try the first blank of each run only. A time holds at most two
        // words (the clock and an AM/PM mark), so blanks left of the third
        // word from the end cannot start one. This keeps long texts linear.
        for (std::size_t i = t.find(' ', time_split_start(t)); i != std::string_view::npos; i = t.find(' ', i + 1)) {
            if (i > 0 && t[i - 1] == ' ') continue;
            auto date = parse_date_text(t.substr(0, i), ds);
            if (!date) continue;
            auto time = parse_time_text(t.substr(i + 1));
            if (!time) continue;
            // The halves' own formats are dropped, so a typed AM/PM mark or seconds do not affect
            // the code given here.
            out = RecognisedNumber{date->serial + time->day_fraction, kFmtDateTime};
            break;
        }
    }
    // Only the number changes sign; the format stays, so "(5%)" is -0.05 shown as a percentage.
    if (out && negate) out->number = -out->number;
    return out;
}

std::optional<double> parse_cell_number_text(std::string_view text, DateSystem ds) {
    // A recognised form past the double range ("1 1/1e-320") is no number
    // here; typed into a cell it is #NUM!.
    auto r = recognise_number_text(trim(text), ds);
    if (!r || !std::isfinite(r->number)) return std::nullopt;
    return r->number;
}

CellInput parse_cell_input(std::string_view text, DateSystem ds) {
    if (text.empty()) return CellInput{};
    // The quote is tested before trimming, so it must be the very first character, and blanks
    // after it are kept. "'15%" stays the text "15%".
    if (text.front() == '\'') return CellInput{Value::text(std::string(text.substr(1))), std::nullopt};
    std::string_view t = trim(text);
    if (ascii_iequals(t, "TRUE")) return CellInput{Value::boolean(true), std::nullopt};
    if (ascii_iequals(t, "FALSE")) return CellInput{Value::boolean(false), std::nullopt};
    if (auto e = parse_error_literal(t)) return CellInput{Value::error(*e), std::nullopt};
    if (auto r = recognise_number_text(t, ds)) {
        if (!std::isfinite(r->number)) return CellInput{Value::error(CellError::Num), std::nullopt};
        double x = r->number == 0 ? 0.0 : r->number;  // no negative zero in cells
        return CellInput{Value::number(x), r->format};
    }
    // Unrecognised text is stored as typed, not trimmed.
    return CellInput{Value::text(std::string(text)), std::nullopt};
}

}  // namespace kg::sheet
