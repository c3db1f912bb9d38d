// The static descriptor tables of the function families. Each family lists
// its rows with their registry places; the registry gathers every table here
// and orders the rows by place. A family joins by adding its table below and
// to the list in function_registry.cpp.
#pragma once

#include <span>

#include "components/functions/function_descriptor.h"

namespace kg::sheet {

// Sums, products and the conditional aggregates (math table).
std::span<const FunctionRow> math_sum_rows();
// Rounding, counting, powers, logarithms, trigonometry, matrices, numeral
// systems and random numbers (math table).
std::span<const FunctionRow> math_trig_rows();
// The text table: joining, slicing, case, searching, splitting, regular
// expressions, character codes and number texts.
std::span<const FunctionRow> text_rows();
// The date table: dates and times, weeks, months, day counts and working days.
std::span<const FunctionRow> date_rows();
// VLOOKUP, HLOOKUP, LOOKUP, MATCH, XLOOKUP, XMATCH, INDEX, ROWS, COLUMNS,
// TRANSPOSE, ADDRESS.
std::span<const FunctionRow> lookup_rows();
// IS functions, TYPE, INFO, AND/OR/XOR, the registry forms of IF and its kin,
// HYPERLINK, ENCODEURL, the web and cube stand-ins.
std::span<const FunctionRow> logical_info_rows();
// Statistical table: descriptive statistics (statistics/), continuous and
// discrete distributions (distributions/), correlation, tests and
// least-squares regression (regression/).
std::span<const FunctionRow> statistics_rows();
std::span<const FunctionRow> distribution_rows();
std::span<const FunctionRow> regression_rows();
// Forecast table: the FORECAST.ETS functions (forecast/).
std::span<const FunctionRow> forecast_rows();
// Financial table: time value of money, cash flows, depreciation (financial/).
std::span<const FunctionRow> financial_rows();
// Engineering table: radix and bit functions, error and step functions,
// Bessel functions (engineering/).
std::span<const FunctionRow> engineering_rows();
// FILTER ... EXPAND: filtering, sorting, generating and reshaping arrays.
std::span<const FunctionRow> dynamic_rows();
// DSUM ... DVARP: aggregates of one field over the records criteria select.
std::span<const FunctionRow> database_rows();

}  // namespace kg::sheet
