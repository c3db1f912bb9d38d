/*
 * Writes a date as text in one of two ways. format_category_date looks for the whole pattern in a
 * table whose entries hold a function that builds the text; if none matches, it replaces number
 * tokens in the pattern itself. The table's rules and the token list draw on the same small
 * helpers for padding and shortened years, so a change to one helper alters many patterns at once.
 * Nothing here carries an out-of-range day or hour into the next field.
 */
#include "src-pptx-com-addin/engine/dates/date_patterns.h"

#include <array>
#include <functional>
#include <utility>

#include "base/unicode_text.h"

namespace kg::chart {
namespace {

constexpr std::array<std::string_view, 12> kShortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 12> kLongMonths = {"January", "February", "March",     "April",
                                                          "May",     "June",     "July",      "August",
                                                          "September", "October", "November", "December"};
// Sunday comes first to match weekday_of, which gives 0 for Sunday.
constexpr std::array<std::string_view, 7> kShortWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> kLongWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                           "Thursday", "Friday", "Saturday"};

std::string num(std::int64_t value) { return std::to_string(value); }

// Pads a single digit to two characters, 5 to 05; longer numbers keep their digits, so 123 stays
// 123.
std::string two(std::int64_t value) {
    std::string text = std::to_string(value);
    if (value >= 0 && text.size() < 2) text.insert(0, "0");
    return text;
}

// Records read from values always hold 0-11; a hand-made record is clamped
// rather than read out of bounds.
std::size_t month_index(const CategoryDate& d) {
    return static_cast<std::size_t>(d.month < 0 ? 0 : d.month > 11 ? 11 : d.month);
}
std::string_view short_month(const CategoryDate& d) { return kShortMonths[month_index(d)]; }
std::string_view long_month(const CategoryDate& d) { return kLongMonths[month_index(d)]; }
// Month index 3, April, gives 3 / 3 + 1 = 2. Going through month_index keeps the result within 1
// to 4.
std::string quarter(const CategoryDate& d) { return num(static_cast<std::int64_t>(month_index(d)) / 3 + 1); }
std::string year(const CategoryDate& d) { return num(d.year); }

// Appends the parts from left to right. Numbers have to be turned into text first, since adding an
// integer to a std::string appends it as one character code.
template <typename... Parts>
std::string cat(const Parts&... parts) {
    std::string out;
    ((out += parts), ...);
    return out;
}

using Rule = std::string (*)(const CategoryDate&);

// One recognized pattern with its writer. The writer is a plain function pointer, so the lambdas
// in the table must not capture anything.
struct FixedPattern {
    std::string_view pattern;
    Rule rule;
};

// Examples for Friday, 5 January 2024, 09:05:03.
const std::array<FixedPattern, 35> kFixedPatterns = {{
    {"YYYY", [](const CategoryDate& d) { return year(d); }},                                       // 2024
    {"MMM D", [](const CategoryDate& d) { return cat(short_month(d), " ", num(d.day)); }},         // Jan 5
    {"HH:mm", [](const CategoryDate& d) { return format_time_24h(d); }},                           // 09:05
    {"M/D/YY", [](const CategoryDate& d) { return format_mdy_slashes(d, false, false); }},         // 1/5/24
    {"MMM YY", [](const CategoryDate& d) { return cat(short_month(d), " ", two_digit_year(d)); }}, // Jan 24
    {"h:mm A", [](const CategoryDate& d) { return format_time_12h(d); }},                          // 9:05 AM
    {"YYYY-MM", [](const CategoryDate& d) { return cat(year(d), "-", two(d.month + 1)); }},        // 2024-01
    {"MMMM YY", [](const CategoryDate& d) { return cat(long_month(d), " ", two_digit_year(d)); }}, // January 24
    {"MMM 'YY", [](const CategoryDate& d) { return cat(short_month(d), " '", two_digit_year(d)); }},  // Jan '24
    {"MM/DD/YY", [](const CategoryDate& d) { return format_mdy_slashes(d, false, true); }},        // 01/05/24
    {"M/D/YYYY", [](const CategoryDate& d) { return format_mdy_slashes(d, true, false); }},        // 1/5/2024
    {"DD.MM.YY", [](const CategoryDate& d) { return format_dmy(d, '.', false); }},                 // 05.01.24
    {"DD/MM/YY", [](const CategoryDate& d) { return format_dmy(d, '/', false); }},                 // 05/01/24
    {"MMM YYYY", [](const CategoryDate& d) { return cat(short_month(d), " ", year(d)); }},         // Jan 2024
    {"Q[Q] 'YY", [](const CategoryDate& d) { return cat("Q", quarter(d), " '", two_digit_year(d)); }},  // Q1 '24
    {"HH:mm:ss", [](const CategoryDate& d) { return cat(format_time_24h(d), ":", two(d.second)); }},    // 09:05:03
    {"MMMM YYYY", [](const CategoryDate& d) { return cat(long_month(d), " ", year(d)); }},         // January 2024
    {"YYYY-Q[Q]", [](const CategoryDate& d) { return cat(year(d), "-Q", quarter(d)); }},           // 2024-Q1
    {"Q[Q] YYYY", [](const CategoryDate& d) { return cat("Q", quarter(d), " ", year(d)); }},       // Q1 2024
    // The calendar year of the date, not the ISO week's year: 30 Dec 2024 is 2024-W1.
    {"YYYY-W[W]", [](const CategoryDate& d) { return cat(year(d), "-W", num(iso_week_of(d))); }},
    {"YYYY-MM-DD", [](const CategoryDate& d) { return format_ymd(d, '-'); }},                      // 2024-01-05
    {"YYYY/MM/DD", [](const CategoryDate& d) { return format_ymd(d, '/'); }},                      // 2024/01/05
    {"MM/DD/YYYY", [](const CategoryDate& d) { return format_mdy_slashes(d, true, true); }},       // 01/05/2024
    {"DD.MM.YYYY", [](const CategoryDate& d) { return format_dmy(d, '.', true); }},                // 05.01.2024
    {"DD/MM/YYYY", [](const CategoryDate& d) { return format_dmy(d, '/', true); }},                // 05/01/2024
    {"DD-MM-YYYY", [](const CategoryDate& d) { return format_dmy(d, '-', true); }},                // 05-01-2024
    {"D MMM YYYY", [](const CategoryDate& d) { return cat(num(d.day), " ", short_month(d), " ", year(d)); }},
    {"DDD, MMM D",
     [](const CategoryDate& d) { return cat(kShortWeekdays[weekday_of(d)], ", ", short_month(d), " ", num(d.day)); }},
    {"MMM D, YYYY", [](const CategoryDate& d) { return cat(short_month(d), " ", num(d.day), ", ", year(d)); }},
    {"D MMMM YYYY", [](const CategoryDate& d) { return cat(num(d.day), " ", long_month(d), " ", year(d)); }},
    {"MMMM D, YYYY", [](const CategoryDate& d) { return cat(long_month(d), " ", num(d.day), ", ", year(d)); }},
    // Days since 1899-12-30, the inverse of reading a spreadsheet serial.
    {"excel-serial", [](const CategoryDate& d) { return day_count_text(day_count_of(d) + 25'569); }},
    {"YYYY-MM-DD HH:mm", [](const CategoryDate& d) { return cat(format_ymd(d, '-'), " ", format_time_24h(d)); }},
    {"MM/DD/YYYY h:mm A",
     [](const CategoryDate& d) { return cat(format_mdy_slashes(d, true, true), " ", format_time_12h(d)); }},
    {"DDDD, MMMM D, YYYY",
     [](const CategoryDate& d) {
         // weekday_of takes a floored remainder, so the index stays within 0-6 for dates before
         // 1970 too. The example date gives "Friday, January 5, 2024".
         return cat(kLongWeekdays[weekday_of(d)], ", ", long_month(d), " ", num(d.day), ", ", year(d));
     }},
}};

}  // namespace

// The cut works on the text, not on year % 100: 2005 gives 05 with its zero, 7 stays 7 and -44
// gives 44.
std::string two_digit_year(const CategoryDate& date) {
    const std::string text = year(date);
    return text.size() <= 1 ? text : text.substr(text.size() - 2);
}

// Records count months from 0, hence the + 1. The year is not padded: 5 January 800 gives
// 800-01-05.
std::string format_ymd(const CategoryDate& d, char separator) {
    const std::string sep(1, separator);
    return cat(year(d), sep, two(d.month + 1), sep, two(d.day));
}

std::string format_dmy(const CategoryDate& d, char separator, bool full_year) {
    const std::string sep(1, separator);
    return cat(two(d.day), sep, two(d.month + 1), sep, full_year ? year(d) : two_digit_year(d));
}

// For 5 January, padded gives 01/05 and unpadded 1/5; the length of the year is chosen
// independently of that.
std::string format_mdy_slashes(const CategoryDate& d, bool full_year, bool padded) {
    return cat(padded ? two(d.month + 1) : num(d.month + 1), "/", padded ? two(d.day) : num(d.day), "/",
               full_year ? year(d) : two_digit_year(d));
}

std::string format_time_12h(const CategoryDate& d) {
    // Hours 0 and 12 both leave remainder 0 and are shown as 12. AM or PM is taken from the
    // unreduced hour, so 13 becomes 1 with PM.
    const std::int64_t hour = d.hour % 12 == 0 ? 12 : d.hour % 12;
    return cat(num(hour), ":", two(d.minute), d.hour < 12 ? " AM" : " PM");
}

std::string format_time_24h(const CategoryDate& d) { return cat(two(d.hour), ":", two(d.minute)); }

std::string format_category_date(const CategoryDate& date, std::string_view pattern) {
    // The fixed patterns must be tried first: the token step below would turn the letters of "MMM
    // D" into digits and never write a month name.
    for (const FixedPattern& fixed : kFixedPatterns)
        if (fixed.pattern == pattern) return fixed.rule(date);
    // Longer tokens stand before their shorter forms; with YY ahead of YYYY, 2024 would come out
    // as 2424. The values hold only digits or a minus sign, so a later token cannot match inside
    // text that was already filled in.
    const std::pair<std::string_view, std::string> tokens[] = {
        {"YYYY", year(date)},     {"YY", two_digit_year(date)}, {"MM", two(date.month + 1)},
        {"M", num(date.month + 1)}, {"DD", two(date.day)},      {"D", num(date.day)},
        {"HH", two(date.hour)},   {"H", num(date.hour)},        {"mm", two(date.minute)},
        {"m", num(date.minute)},  {"ss", two(date.second)},     {"s", num(date.second)},
    };
    std::string label(pattern);
    // "D.M.YY" on 5 January 2024 becomes "D.M.24", then "D.1.24", then "5.1.24".
    for (const auto& [token, value] : tokens) label = replace_all(label, token, value);
    return label;
}

}  // namespace kg::chart
