// Reading category values as dates: a guess of the form one value is written
// in, and the reading of the value by that guess.
//
//   source               value form                         example
//   "excel-serial"       number 1 .. 100,000 (days)          45296
//   "unix-timestamp"     number up to 10^10 (seconds)        1700000000
//   "unix-timestamp-ms"  number from 10^10 (milliseconds)    1700000000000
//   "iso"                year-month-day                      2024-01-05
//   "iso-datetime"       YYYY-MM-DD, one byte, HH:MM:SS      2024-01-15T10:30:00Z
//   "us-short/long"      month, day, 2- or 4-digit year      12/25/24
//   "eu-short/long"      day, month, 2- or 4-digit year      25.12.2024
//   "month-name"         three words with an English month   Jan 5, 2024
//
// No time zone, locale or clock is involved; positions in texts are bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/engine/dates/category_date.h"

namespace kg::chart {

struct DateSourceGuess {
    std::string source = "invalid";
    double confidence = 0;           // 0 to 1; 0 for "invalid"
    std::optional<char> separator;   // none for numbers and "invalid"
    bool four_digit_year = false;    // decides the century of two-digit years
    friend bool operator==(const DateSourceGuess&, const DateSourceGuess&) = default;
};

// The guess for one JSON value; "invalid" when it fits no form.
DateSourceGuess detect_date_source(const Json& value);

// The value read by the guess; none when it does not fit.
std::optional<CategoryDate> read_date_by_source(const Json& value, const DateSourceGuess& guess);

struct YearMonthDay {
    std::int64_t year = 0;
    std::int64_t month = 0;  // as the helper states: 1-12 as written, or a 0-11 index
    std::int64_t day = 0;
    friend bool operator==(const YearMonthDay&, const YearMonthDay&) = default;
};

struct ClockTime {
    std::int64_t hour = 0;
    std::int64_t minute = 0;
    std::int64_t second = 0;
    friend bool operator==(const ClockTime&, const ClockTime&) = default;
};

// "DDDD-DD-DD" at the start of the text (ASCII digits); month 1-12 as
// written, nothing range-checked. Fails when byte 10 continues a character.
std::optional<YearMonthDay> read_iso_date_prefix(std::string_view text);

// "HH:MM:SS" at the start of the text; anything after it is ignored.
std::optional<ClockTime> read_clock_time(std::string_view text);

// "Jan 5, 2024" or "5 January 2024" (exactly three words); month as a 0-11
// index, the day not range-checked.
std::optional<YearMonthDay> read_month_name_date(std::string_view text);

// The month index of an English month word: its first three letters (any
// case) name a month and the rest are letters, digits or '_' of any script.
std::optional<int> match_month_word(std::string_view word);

// A leading integer: leading white space, an optional sign, then ASCII digits
// up to the first other character; no digits read as 0. Beyond 64 bits it
// saturates.
std::int64_t read_leading_integer(std::string_view text);

}  // namespace kg::chart
