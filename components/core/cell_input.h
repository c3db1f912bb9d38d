// Typed cell input: whatever a user types into a cell becomes a value and,
// for recognised numeric forms, the number format the typed form implies
// ("1,234" -> "#,##0", "15%" -> "0%", "1/15/24" -> "m/d/yyyy").
// Matching is English and ASCII; "." is the decimal point, "," the thousands
// separator, "$" the currency sign.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "components/core/value.h"

namespace kg::sheet {

// The codes a typed date ("1/15/2024") and a typed time of day with its
// half of the day ("6:30 PM") give a cell; the window shows the dates and
// times it offers for editing outside cells in them too.
inline constexpr std::string_view kTypedDateFormat = "m/d/yyyy";
inline constexpr std::string_view kTypedTimeFormat = "h:mm AM/PM";

struct CellInput {
    Value value;
    std::optional<std::string_view> format;  // one of the fixed detected codes
};

struct RecognisedNumber {
    double number = 0;
    std::optional<std::string_view> format;
};

struct TimeText {
    double day_fraction = 0;
    bool has_seconds = false;
    bool has_am_pm = false;
};

struct DateText {
    double serial = 0;
    std::string_view format;
};

// The recogniser for typed cell content: "" is Empty, "'x" the text x,
// TRUE/FALSE, error literals, numbers with their format, else the text as typed.
CellInput parse_cell_input(std::string_view text, DateSystem date_system);
// Trims Unicode white space and reads any numeric form; a form whose number
// is past the double range ("1 1/1e-320") is none, as "1e400" is.
std::optional<double> parse_cell_number_text(std::string_view text, DateSystem date_system);
// Every numeric form on an already trimmed text.
std::optional<RecognisedNumber> recognise_number_text(std::string_view text, DateSystem date_system);
std::optional<TimeText> parse_time_text(std::string_view text);
std::optional<DateText> parse_date_text(std::string_view text, DateSystem date_system);
// At least three letters of an English month name, any case: "sep" -> 9.
std::optional<int> parse_month_name(std::string_view text);
// Optional sign then ASCII digits, nothing else; overflow fails.
std::optional<std::int64_t> parse_int_text(std::string_view text);

}  // namespace kg::sheet
