/*
 * Reads a run of characters as one TOML value and stores its kind and value in a node. Exact words
 * are tried first, then dates and times by their shape, then an integer and last a float. Each
 * number's grammar is checked by hand before std::from_chars converts a copy stripped of
 * underscores. The node is written only after a run has passed every check, so a failed integer
 * attempt leaves nothing behind for the float attempt.
 */
#include "components/kg-mcp-connect/toml_scalars.h"

#include <charconv>
#include <limits>
#include <string>

#include "base/civil_date.h"
#include "base/hex_digit.h"

namespace kg::mcp {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_digit_in(char c, int base) {
    if (base == 16) return kg::is_hex_digit(c);
    // Holds for bases up to 10: base 8 accepts '0' up to but not including '8'.
    return c >= '0' && c < char('0' + base);
}

// Digits of the base with single underscores between them ("1_000").
bool digits_with_underscores(std::string_view s, int base) {
    // A digit at both ends rules out "_1" and "1_", and keeps the s[i + 1] below within the view.
    if (s.empty() || !is_digit_in(s.front(), base) || !is_digit_in(s.back(), base)) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '_') {
            // A doubled underscore fails here: in "1__0" the first one is followed by another, not
            // by a digit.
            if (!is_digit_in(s[i + 1], base)) return false;  // the last character is a digit
        } else if (!is_digit_in(s[i], base)) {
            return false;
        }
    }
    return true;
}

// The plus goes because std::from_chars takes no leading one; the minus stays for it to read.
std::string without_underscores(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != '_' && c != '+') out += c;
    return out;
}

// An optional sign and decimal digits without a leading zero ("0" alone).
bool decimal_integer_part(std::string_view s) {
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    // "0", "-0" and "10" pass, "007" and "0_1" do not; a sign alone leaves an empty view and
    // fails.
    return digits_with_underscores(s, 10) && (s.size() == 1 || s[0] != '0');
}

bool read_integer(std::string_view run, TomlNode& out) {
    int base = 10;
    std::string digits;
    // The prefix is looked for at the very start, so a signed "+0x1F" takes the decimal branch and
    // fails at its 'x'.
    if (run.size() > 2 && run[0] == '0' && (run[1] == 'x' || run[1] == 'o' || run[1] == 'b')) {
        base = run[1] == 'x' ? 16 : run[1] == 'o' ? 8 : 2;
        if (!digits_with_underscores(run.substr(2), base)) return false;
        digits = without_underscores(run.substr(2));
    } else {
        if (!decimal_integer_part(run)) return false;
        digits = without_underscores(run);
    }
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // An overflow is reported through ec: 9223372036854775808 is refused, while the same digits
    // with a minus just fit.
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
    out.kind = TomlKind::Integer;
    out.integer = value;
    return true;
}

bool read_float(std::string_view run, TomlNode& out) {
    std::string_view sign_free = run;
    const bool negative = !run.empty() && run[0] == '-';
    if (!run.empty() && (run[0] == '+' || run[0] == '-')) sign_free.remove_prefix(1);
    // These words have no digits, so they must be taken before the digit checks below would refuse
    // them.
    if (sign_free == "inf" || sign_free == "nan") {
        out.kind = TomlKind::Float;
        out.number = sign_free == "inf" ? std::numeric_limits<double>::infinity()
                                        : std::numeric_limits<double>::quiet_NaN();
        if (negative) out.number = -out.number;
        return true;
    }
    // Without an exponent this is npos and the mantissa is the whole run. "6.02e23" splits into
    // "6", "02" and "23"; only the first may not have a leading zero.
    const std::size_t exponent = run.find_first_of("eE");
    const std::string_view mantissa = run.substr(0, exponent);
    const std::size_t point = mantissa.find('.');
    if (!decimal_integer_part(mantissa.substr(0, point))) return false;
    if (point != std::string_view::npos && !digits_with_underscores(mantissa.substr(point + 1), 10)) return false;
    if (exponent != std::string_view::npos) {
        std::string_view e = run.substr(exponent + 1);
        if (!e.empty() && (e[0] == '+' || e[0] == '-')) e.remove_prefix(1);
        if (!digits_with_underscores(e, 10)) return false;
    } else if (point == std::string_view::npos) {
        // Digits alone are no float, so an integer refused for overflow is not quietly taken as a
        // rounded double.
        return false;
    }
    const std::string text = without_underscores(run);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number beyond a double's range, such as "1e999", is refused here and does not become
    // infinity.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out.kind = TomlKind::Float;
    out.number = value;
    return true;
}

// Two digits at `at` as a number, -1 when they are not two digits.
int two_digits(std::string_view s, std::size_t at) {
    // The bounds are tested before any character is read, so callers may ask at any position of a
    // short run and let their range checks catch the -1.
    if (at + 2 > s.size() || !is_digit(s[at]) || !is_digit(s[at + 1])) return -1;
    return (s[at] - '0') * 10 + (s[at + 1] - '0');
}

bool valid_full_date(std::string_view s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    for (std::size_t i : {0u, 1u, 2u, 3u})
        if (!is_digit(s[i])) return false;
    const int year = (s[0] - '0') * 1000 + (s[1] - '0') * 100 + (s[2] - '0') * 10 + (s[3] - '0');
    const int month = two_digits(s, 5), day = two_digits(s, 8);
    // The month is checked first so that days_in_month is asked only about months 1 to 12.
    if (month < 1 || month > 12 || day < 1) return false;
    return day <= days_in_month(year, month);
}

// The length of the time ("07:32:00", a fraction optional) that opens s,
// 0 when none does.
std::size_t time_length(std::string_view s) {
    const int hour = two_digits(s, 0), minute = two_digits(s, 3), second = two_digits(s, 6);
    // The length is tested before s[2] and s[5] are read. Second 60 is let through for leap
    // seconds.
    if (s.size() < 8 || s[2] != ':' || s[5] != ':' || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 60)
        return 0;
    std::size_t n = 8;
    if (n < s.size() && s[n] == '.') {
        std::size_t digits = 0;
        while (n + 1 + digits < s.size() && is_digit(s[n + 1 + digits])) ++digits;
        // A point needs at least one digit after it: "07:32:00.999" gives 12, "07:32:00." gives 0.
        // Whatever follows the digits is left to the caller.
        if (digits == 0) return 0;
        n += 1 + digits;
    }
    return n;
}

bool valid_offset(std::string_view s) {
    if (s == "Z" || s == "z") return true;
    const int hour = two_digits(s, 1), minute = two_digits(s, 4);
    // The length comes first in the chain, so the separators of a shorter text are not read.
    return s.size() == 6 && (s[0] == '+' || s[0] == '-') && s[3] == ':' && hour >= 0 && hour <= 23 && minute >= 0 &&
           minute <= 59;
}

bool valid_date_time(std::string_view run) {
    if (run.size() >= 10 && valid_full_date(run.substr(0, 10))) {
        if (run.size() == 10) return true;
        if (run[10] != 'T' && run[10] != 't' && run[10] != ' ') return false;
        const std::string_view time = run.substr(11);
        const std::size_t n = time_length(time);
        // In "1979-05-27T07:32:00Z" the time is 8 long and the "Z" left over must be an offset.
        return n > 0 && (n == time.size() || valid_offset(time.substr(n)));
    }
    const std::size_t n = time_length(run);
    // A time without a date must fill the run, so no offset may follow it.
    return n > 0 && n == run.size();
}

// Tests the shape only. The digit asked for before the '-' keeps a float such as "1.5e-7", with
// its '-' in the same place, out of the dates.
bool looks_like_date_or_time(std::string_view run) {
    const bool date = run.size() >= 5 && run[4] == '-' && is_digit(run[0]) && is_digit(run[3]);
    const bool time = run.size() >= 3 && run[2] == ':' && is_digit(run[0]) && is_digit(run[1]);
    return date || time;
}

}  // namespace

bool is_toml_full_date(std::string_view run) { return valid_full_date(run); }

bool read_toml_bare_value(std::string_view run, TomlNode& out) {
    if (run == "true" || run == "false") {
        out.kind = TomlKind::Boolean;
        out.boolean = run == "true";
        return true;
    }
    if (looks_like_date_or_time(run)) {
        // A run shaped like a date is not tried as a number afterwards: "1979-13-01" fails
        // outright.
        if (!valid_date_time(run)) return false;
        out.kind = TomlKind::DateTime;
        // Kept as written, so the separator, fraction and offset stay as the document has them.
        out.text = std::string(run);
        return true;
    }
    return read_integer(run, out) || read_float(run, out);
}

}  // namespace kg::mcp
