/*
 * Guesses which written form a JSON value's date takes, then reads values as calendar dates by
 * such a guess. detect_date_source sends numbers to a test by magnitude and strings to a series of
 * tests in which the first match wins. read_date_by_source takes the guess's source name as its
 * switch, so a source name added on one side needs a branch on the other. Both steps share the
 * same small parsers, which check shape only and leave day and month ranges alone. Their months
 * differ in base: the numeric forms give the month as written, the month-name form an index from
 * 0, and the reader evens this out before it calls date_from_fields.
 */
#include "src-pptx-com-addin/engine/dates/date_sources.h"

#include <cmath>
#include <limits>
#include <vector>

#include <unicode/uchar.h>

#include "base/numbers.h"
#include "base/unicode_text.h"

namespace kg::chart {
namespace {

constexpr std::string_view kMonthAbbreviations[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                      "jul", "aug", "sep", "oct", "nov", "dec"};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool all_digits(std::string_view text) {
    for (char c : text)
        if (!is_digit(c)) return false;
    return !text.empty();
}

// No overflow check: callers pass at most four characters that all_digits has already accepted.
std::int64_t digits_value(std::string_view digits) {
    std::int64_t value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

// Counts characters, not bytes, so that a part's length means what a reader sees even outside
// ASCII.
std::size_t scalar_count(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) next_scalar(text, pos);
    return count;
}

// Runs of white space count as one break and give no empty words, so "Jan  5, 2024" with two
// spaces still has three. The views point into the given text.
std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    std::size_t word_begin = std::string_view::npos;
    while (pos < text.size()) {
        // next_scalar moves pos past the character, so its start is kept here: a word must end
        // before the white space, which may be several bytes long.
        const std::size_t at = pos;
        const char32_t c = next_scalar(text, pos);
        if (is_unicode_white_space(c)) {
            if (word_begin != std::string_view::npos) words.push_back(text.substr(word_begin, at - word_begin));
            word_begin = std::string_view::npos;
        } else if (word_begin == std::string_view::npos) {
            word_begin = at;
        }
    }
    if (word_begin != std::string_view::npos) words.push_back(text.substr(word_begin));
    return words;
}

// ICU's Alphabetic property covers the letters; the three number categories add digits and other
// numerals of any script.
bool is_word_character(char32_t c) {
    if (c == U'_') return true;
    if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC)) return true;
    const std::int32_t type = u_charType(static_cast<UChar32>(c));
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum can overflow only when both operands have the same sign, so the sign of b alone tells
    // which end was passed.
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

DateSourceGuess guess(std::string source, double confidence, std::optional<char> separator, bool four_digit) {
    return {std::move(source), confidence, separator, four_digit};
}

// NaN fails each comparison and so ends as "invalid", as do zero, negative numbers and fractions
// below 1.
DateSourceGuess detect_number(double x) {
    if (x >= 1 && x <= 100'000) return guess("excel-serial", 0.9, std::nullopt, false);
    if (x > 100'000 && x < 10'000'000'000.0) return guess("unix-timestamp", 0.95, std::nullopt, false);
    if (x >= 10'000'000'000.0) return guess("unix-timestamp-ms", 0.95, std::nullopt, false);
    return {};
}

// The order of the tests matters. "5 January 2024" also has three parts between spaces, and would
// come out as "eu-long" if the month names were not tried before the separators.
DateSourceGuess detect_text(std::string_view text) {
    text = trim_unicode_space(text);
    if (text.size() == 10 && read_iso_date_prefix(text)) return guess("iso", 0.98, '-', true);
    // 19 bytes are the date, one divider and HH:MM:SS; the size test comes before byte 10 is read
    // and the clock text is cut out.
    if (read_iso_date_prefix(text) && text.size() >= 19 && (text[10] == 'T' || text[10] == ' ') &&
        read_clock_time(text.substr(11)))
        return guess("iso-datetime", 0.98, '-', true);
    if (read_month_name_date(text)) return guess("month-name", 0.95, ' ', true);

    std::optional<char> separator;
    // The first of these found anywhere in the text wins, whichever stands first in the text.
    for (char c : {'/', '.', '-', ' '})
        if (text.find(c) != std::string_view::npos) {
            separator = c;
            break;
        }
    if (!separator) return {};
    const std::vector<std::string_view> parts = split_at(text, *separator);
    if (parts.size() != 3) return {};
    // A number from 13 up cannot be a month, so it settles the order: 25.12.2024 must start with
    // the day, 12/25/24 must have it second.
    const bool first_is_day = read_leading_integer(parts[0]) >= 13;
    const bool second_is_day = read_leading_integer(parts[1]) >= 13;
    const bool four_digit = scalar_count(parts[2]) == 4;
    // Four characters in front are taken as the year. This catches 2024-1-5, which is too short
    // for the ten-byte test above.
    if (scalar_count(parts[0]) == 4)
        return guess("iso", first_is_day || second_is_day ? 0.95 : 0.98, separator, four_digit);
    const char* eu = four_digit ? "eu-long" : "eu-short";
    const char* us = four_digit ? "us-long" : "us-short";
    if (first_is_day) return guess(eu, 0.95, separator, four_digit);
    if (second_is_day) return guess(us, 0.95, separator, four_digit);
    // Both numbers could be the month, as in 3/4/24. Day first is assumed, so this reads as 3
    // April, and the low confidence marks the doubt.
    return guess(eu, 0.7, separator, four_digit);
}

// Splits the time into whole days and the seconds left in the day, rounding down so that times
// before 1970 fall on the right day. For -1 ms the seconds are -1, the division gives day 0 with
// rest -1, and the corrections turn that into day -1 with rest 86,399. NaN is turned away before
// the cast; infinities saturate.
std::optional<CategoryDate> read_milliseconds(double ms) {
    if (std::isnan(ms)) return std::nullopt;
    const std::int64_t seconds = saturating_cast<std::int64_t>(std::floor(ms / 1000));
    const DayCount days = seconds / 86'400 - (seconds % 86'400 < 0 ? 1 : 0);
    std::int64_t rest = seconds % 86'400;
    if (rest < 0) rest += 86'400;
    return date_from_day_count(days, rest);
}

// Splits at the guess's separator, not at one found in this text, so a guess made from one value
// can be applied to others. Parts after the third are ignored.
std::optional<CategoryDate> read_day_month_year(std::string_view text, const DateSourceGuess& guess) {
    if (!guess.separator) return std::nullopt;
    const std::vector<std::string_view> parts = split_at(trim_unicode_space(text), *guess.separator);
    if (parts.size() < 3) return std::nullopt;
    std::int64_t year = read_leading_integer(parts[2]);
    // Two-digit years below 50 belong to the 2000s, the others to the 1900s: 24 gives 2024 and 75
    // gives 1975. The addition saturates because the part may hold a number of any length.
    if (!guess.four_digit_year) year = saturating_add(year, year < 50 ? 2000 : 1900);
    const bool month_first = guess.source.starts_with("us");
    const std::int64_t month = read_leading_integer(parts[month_first ? 0 : 1]);
    const std::int64_t day = read_leading_integer(parts[month_first ? 1 : 0]);
    return date_from_fields(year, saturating_add(month, -1), day, 0, 0, 0);
}

}  // namespace

std::int64_t read_leading_integer(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        if (!is_unicode_white_space(next_scalar(text, next))) break;
        pos = next;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    // Accumulated negatively so that the most negative value is reachable.
    std::int64_t value = 0;
    bool saturated = false;
    // Digits after saturation are still stepped over but no longer counted. An overflowing builtin
    // leaves a wrapped result in value, hence the reset to the minimum.
    for (; pos < text.size() && is_digit(text[pos]); ++pos) {
        if (saturated) continue;
        if (__builtin_mul_overflow(value, 10, &value) || __builtin_sub_overflow(value, text[pos] - '0', &value)) {
            saturated = true;
            value = std::numeric_limits<std::int64_t>::min();
        }
    }
    if (negative) return value;
    // The minimum has no positive counterpart, so negating it would overflow;
    // "9223372036854775808" therefore gives the maximum.
    if (value == std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::max();
    return -value;
}

std::optional<YearMonthDay> read_iso_date_prefix(std::string_view text) {
    // The length test must come first: the fixed offsets below rely on ten bytes being there.
    if (text.size() < 10) return std::nullopt;
    if (text.size() > 10 && is_continuation(text[10])) return std::nullopt;
    if (!all_digits(text.substr(0, 4)) || text[4] != '-' || !all_digits(text.substr(5, 2)) || text[7] != '-' ||
        !all_digits(text.substr(8, 2)))
        return std::nullopt;
    return YearMonthDay{digits_value(text.substr(0, 4)), digits_value(text.substr(5, 2)),
                        digits_value(text.substr(8, 2))};
}

std::optional<ClockTime> read_clock_time(std::string_view text) {
    if (text.size() < 8) return std::nullopt;
    if (!all_digits(text.substr(0, 2)) || text[2] != ':' || !all_digits(text.substr(3, 2)) || text[5] != ':' ||
        !all_digits(text.substr(6, 2)))
        return std::nullopt;
    return ClockTime{digits_value(text.substr(0, 2)), digits_value(text.substr(3, 2)),
                     digits_value(text.substr(6, 2))};
}

// Only the first three letters are compared with a month, so "Janvier" gives 0 just as "January"
// does, while "Jan." fails on its full stop.
std::optional<int> match_month_word(std::string_view word) {
    if (word.size() < 3) return std::nullopt;
    // Makes sure that byte 3 starts a character, since the loop below decodes from there.
    if (word.size() > 3 && is_continuation(word[3])) return std::nullopt;
    const std::string head = ascii_lower(word.substr(0, 3));
    std::optional<int> month;
    for (int m = 0; m < 12 && !month; ++m)
        if (head == kMonthAbbreviations[m]) month = m;
    if (!month) return std::nullopt;
    for (std::size_t pos = 3; pos < word.size();)
        if (!is_word_character(next_scalar(word, pos))) return std::nullopt;
    return month;
}

std::optional<YearMonthDay> read_month_name_date(std::string_view text) {
    const std::vector<std::string_view> words = split_words(text);
    if (words.size() != 3) return std::nullopt;
    auto day_word = [](std::string_view w) { return (w.size() == 1 || w.size() == 2) && all_digits(w); };
    auto year_word = [](std::string_view w) { return w.size() == 4 && all_digits(w); };
    if (const std::optional<int> month = match_month_word(words[0])) {
        std::string_view day = words[1];
        // The comma is dropped only in the month-first order; "5, January 2024" is refused. A lone
        // "," becomes empty and fails day_word.
        if (!day.empty() && day.back() == ',') day.remove_suffix(1);
        if (day_word(day) && year_word(words[2])) return YearMonthDay{digits_value(words[2]), *month, digits_value(day)};
    }
    if (const std::optional<int> month = match_month_word(words[1]))
        if (day_word(words[0]) && year_word(words[2]))
            return YearMonthDay{digits_value(words[2]), *month, digits_value(words[0])};
    return std::nullopt;
}

DateSourceGuess detect_date_source(const Json& value) {
    if (value.is_number()) return detect_number(value.get<double>());
    if (value.is_string()) return detect_text(value.get_ref<const std::string&>());
    return {};
}

std::optional<CategoryDate> read_date_by_source(const Json& value, const DateSourceGuess& guess) {
    const std::string& source = guess.source;
    if (source == "excel-serial" || source == "unix-timestamp" || source == "unix-timestamp-ms") {
        if (!value.is_number()) return std::nullopt;
        const double x = value.get<double>();
        if (source == "unix-timestamp") return read_milliseconds(x * 1000);
        if (source == "unix-timestamp-ms") return read_milliseconds(x);
        // trunc drops the fraction, the time of day, so a serial reads as midnight: 45296.75 gives
        // 45,296 - 25,569 = day 19,727, which is 2024-01-05.
        if (std::isnan(x)) return std::nullopt;
        // 1899-12-30 is day -25,569 of the Unix day count.
        return date_from_day_count(static_cast<DayCount>(saturating_cast<std::int64_t>(std::trunc(x))) - 25'569, 0);
    }
    if (!value.is_string()) return std::nullopt;
    const std::string_view text = trim_unicode_space(value.get_ref<const std::string&>());
    if (source == "iso") {
        // Parts are read as leading integers, so their widths are free and text after the day is
        // ignored: "2024-01-15T10:30" reads as 15 January at midnight.
        const std::vector<std::string_view> parts = split_at(text, '-');
        if (parts.size() < 3) return std::nullopt;
        return date_from_fields(read_leading_integer(parts[0]), saturating_add(read_leading_integer(parts[1]), -1),
                                read_leading_integer(parts[2]), 0, 0, 0);
    }
    if (source == "iso-datetime") {
        const std::optional<YearMonthDay> date = read_iso_date_prefix(text);
        // substr throws when its start lies past the end, so short texts must not reach it.
        const std::optional<ClockTime> time = text.size() > 11 ? read_clock_time(text.substr(11)) : std::nullopt;
        if (!date || !time) return std::nullopt;
        return date_from_fields(date->year, date->month - 1, date->day, time->hour, time->minute, time->second);
    }
    if (source == "us-short" || source == "us-long" || source == "eu-short" || source == "eu-long")
        return read_day_month_year(text, guess);
    if (source == "month-name") {
        const std::optional<YearMonthDay> date = read_month_name_date(text);
        if (!date) return std::nullopt;
        // The month goes in unchanged, since it is already an index from 0; the forms above
        // subtract 1.
        return date_from_fields(date->year, date->month, date->day, 0, 0, 0);
    }
    return std::nullopt;
}

}  // namespace kg::chart
