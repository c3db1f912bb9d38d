// Texts of numbers with fixed, locale-free rules.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kg {

// JavaScript's String(x): shortest round-trip digits; plain notation for
// 1e-7 <= |x| < 1e21, otherwise "d.ddde+N" / "d.ddde-N"; "NaN", "Infinity",
// "-Infinity"; -0 gives "0".
std::string js_number_string(double x);
// js_number_string(x) appended to `out`.
void append_js_number(std::string& out, double x);

// Shortest round-trip digits written without an exponent ("0.0000005",
// "1000000000000000000000"). NaN and infinities as in js_number_string;
// -0 gives "0".
std::string plain_decimal(double x);
// plain_decimal(x) appended to `out`.
void append_plain_decimal(std::string& out, double x);

// x with exactly `decimals` digits after the point (0..100), rounded half away
// from zero on the exact binary value of x, as JavaScript's toFixed does for
// |x| < 1e21 ((0.5).toFixed(0) is "1", (1.005).toFixed(2) is "1.00"). A
// negative x keeps its sign even when the digits are all zero ("-0.00");
// -0 gives no sign. Non-finite values as in js_number_string.
std::string fixed_decimals(double x, int decimals);

// Parses a decimal number (optional sign, digits, point, exponent) with no
// surrounding space, locale-free. Nothing on any other text.
std::optional<double> parse_double(std::string_view text);

}  // namespace kg
