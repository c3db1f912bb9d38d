// Category dates written as label text by a date pattern. A fixed set of 35
// patterns ("YYYY", "MMM D", "MMM D, YYYY", "YYYY-W[W]", "excel-serial", ...)
// is recognized whole (byte for byte, with case) and written by its own rule;
// any other pattern is a template whose number tokens are replaced, in this
// order: YYYY YY MM M DD D HH H mm m ss s. Month and weekday names are English
// and exist only in the fixed patterns.
#pragma once

#include <string>
#include <string_view>

#include "src-pptx-com-addin/engine/dates/category_date.h"

namespace kg::chart {

// The label of one date under a pattern. Never fails.
std::string format_category_date(const CategoryDate& date, std::string_view pattern);

// year-separator-MM-separator-DD.
std::string format_ymd(const CategoryDate& date, char separator);
// DD-separator-MM-separator-year (the full year text or its last two characters).
std::string format_dmy(const CategoryDate& date, char separator, bool full_year);
// month/day/year, month and day zero-padded when `padded`.
std::string format_mdy_slashes(const CategoryDate& date, bool full_year, bool padded);
// "9:05 AM"; midnight is "12:00 AM", noon "12:00 PM".
std::string format_time_12h(const CategoryDate& date);
// "09:05".
std::string format_time_24h(const CategoryDate& date);
// The last two characters of the year text; the whole text when it has one.
std::string two_digit_year(const CategoryDate& date);

}  // namespace kg::chart
