// Orderings of values, equality, the General text of numbers and Unicode
// trimming.
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "components/core/rounding.h"
#include "components/core/value.h"

namespace kg::sheet {

namespace {

// Ranks and compares cell values, and turns a number into its General text. compare_values settles
// Empty first, then differing kinds through kind_rank, and only then looks inside one kind:
// numbers with a tolerance, text through two LowerWalkers moving in step. compare_values_sorted
// puts its own rules for empties and error pairs in front of compare_values. values_equal is
// stricter and shares none of this, so two values that compare as Equal can still be unequal
// there.
Ordering order_of(int c) { return c < 0 ? Ordering::Less : c > 0 ? Ordering::Greater : Ordering::Equal; }

// Relies on Less and Greater being opposite numbers and Equal being zero; renumbering the enum
// would break it.
Ordering reverse(Ordering o) { return static_cast<Ordering>(-static_cast<int>(o)); }

// 15 significant digits, scientific: "d.dddddddddddddde+NN".
std::string scientific15(double x) {
    char buf[64];
    // The precision counts digits after the point, so 14 plus the one before it gives 15. to_chars
    // writes no terminating null, hence the end pointer below.
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    return std::string(buf, r.ptr);
}

void trim_fraction_zeros(std::string& s) {
    // Without a point the zeros are part of the number: "100" must stay, while "1.500" becomes
    // "1.5" and "2.000" becomes "2".
    if (s.find('.') == std::string::npos) return;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
}

int kind_rank(ValueKind k) {
    switch (k) {
    case ValueKind::Number: return 0;
    case ValueKind::Text: return 1;
    case ValueKind::Bool: return 2;
    case ValueKind::Error: return 3;
    case ValueKind::Empty: return 4;
    case ValueKind::Array: return 5;
    }
    return 5;
}

// Non-empty value against Empty.
Ordering compare_with_empty(const Value& a) {
    // Empty stands in for 0, "" or FALSE according to the other side, so -5 is Less and FALSE is
    // Equal. Those three still rank apart from each other, so with empties present this is no
    // consistent order to sort by; compare_values_sorted places empties itself.
    switch (a.kind()) {
    case ValueKind::Number: return compare_numbers_tolerant(a.as_number(), 0.0);
    case ValueKind::Text: return a.as_text().empty() ? Ordering::Equal : Ordering::Greater;
    case ValueKind::Bool: return a.as_bool() ? Ordering::Greater : Ordering::Equal;
    case ValueKind::Error: return Ordering::Less;
    case ValueKind::Empty: return Ordering::Equal;
    case ValueKind::Array: return Ordering::Greater;
    }
    return Ordering::Equal;
}

// Walks a UTF-8 text as its full lower-case mapping, one code point at a
// time, without allocating. Ill-formed bytes read as U+FFFD.
class LowerWalker {
public:
    explicit LowerWalker(std::string_view s) : s_(s) {}
    // Next code point, or -1 at the end.
    UChar32 next() {
        // Must come before the end test, or a text ending in U+0130 would lose its combining dot.
        if (pending_ >= 0) {
            UChar32 c = pending_;
            pending_ = -1;
            return c;
        }
        if (i_ >= s_.size()) return -1;
        UChar32 c;
        int32_t len = static_cast<int32_t>(s_.size());
        int32_t i = static_cast<int32_t>(i_);
        U8_NEXT_OR_FFFD(reinterpret_cast<const uint8_t*>(s_.data()), i, len, c);
        i_ = static_cast<std::size_t>(i);
        // U+0130 is the one character whose unconditional full lower-case
        // mapping has two code points: "i" and COMBINING DOT ABOVE.
        if (c == 0x130) {
            pending_ = 0x307;
            return 'i';
        }
        return u_tolower(c);
    }

private:
    std::string_view s_;
    std::size_t i_ = 0;
    UChar32 pending_ = -1;
};

}  // namespace

std::string format_number_general(double x) {
    // Negative zero also equals 0 and leaves here, as do NaN and the infinities.
    if (x == 0 || !std::isfinite(x)) return "0";
    double a = std::fabs(x);
    char buf[400];
    // A whole number below 1e15 is its digits: the fixed form below would
    // print them with zeros after the point and trim them off again.
    if (a < 1e15 && x == std::trunc(x)) {
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(x));
        return std::string(buf, r.ptr);
    }
    std::string s;
    if (a >= 1e-9 && a < 1e15) {
        // Picks the decimals that make 15 significant digits: 1234.5 has floor(log10) 3, so p is
        // 11 and "1234.50000000000" is trimmed to "1234.5". For 0.05 the floor is -2 and p is 16.
        int p = 14 - static_cast<int>(std::floor(std::log10(a)));
        // Just below 1e15 log10 can round up to 15, which would give -1.
        if (p < 0) p = 0;
        if (p > 30) p = 30;
        auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, p);
        s.assign(buf, r.ptr);
        trim_fraction_zeros(s);
        if (s == "-0") s = "0";
        return s;
    }
    s = scientific15(x);
    auto e = s.find('e');
    // The text is split at the "e" and rebuilt: "1.50000000000000e+20" gives mantissa "1.5", sign
    // "+" and digits "20", hence "1.5E+20".
    std::string mantissa = s.substr(0, e);
    trim_fraction_zeros(mantissa);
    std::string_view exp(s);
    exp.remove_prefix(e + 1);
    char sign = exp.front() == '-' ? '-' : '+';
    exp.remove_prefix(1);
    std::string digits(exp);
    while (digits.size() > 2 && digits.front() == '0') digits.erase(digits.begin());
    if (digits.size() < 2) digits.insert(digits.begin(), '0');
    return mantissa + "E" + sign + digits;
}

Ordering compare_numbers_tolerant(double a, double b) {
    // Also settles equal infinities, whose difference would be NaN.
    if (a == b) return Ordering::Equal;
    double m;
    if (std::isnan(a)) m = std::fabs(b);
    else if (std::isnan(b)) m = std::fabs(a);
    else m = std::fmax(std::fabs(a), std::fabs(b));
    double x = a, y = b;
    // Only close values are rounded, so 0.1 + 0.2 equals 0.3. Numbers further apart than this
    // cannot meet at 15 digits. The negated test lets a NaN difference in as well.
    if (!(std::fabs(a - b) > m * 1e-13)) {
        x = round_significant(a, 15);
        y = round_significant(b, 15);
    }
    if (x < y) return Ordering::Less;
    if (x > y) return Ordering::Greater;
    return Ordering::Equal;  // equal or unordered
}

Ordering compare_text_ci(std::string_view a, std::string_view b) {
    LowerWalker wa(a), wb(b);
    for (;;) {
        UChar32 ca = wa.next();
        UChar32 cb = wb.next();
        if (ca < 0 && cb < 0) return Ordering::Equal;
        if (ca < 0) return Ordering::Less;
        if (cb < 0) return Ordering::Greater;
        // The order is that of lower-cased code points, not of a language: "_" (95) comes before
        // "A", read as "a" (97).
        if (ca != cb) return ca < cb ? Ordering::Less : Ordering::Greater;
    }
}

Ordering compare_values(const Value& a, const Value& b) {
    if (b.is_empty()) return compare_with_empty(a);
    // The helper answers from b's side, so its result is turned round.
    if (a.is_empty()) return reverse(compare_with_empty(b));
    if (a.kind() != b.kind()) return order_of(kind_rank(a.kind()) - kind_rank(b.kind()));
    switch (a.kind()) {
    case ValueKind::Number: return compare_numbers_tolerant(a.as_number(), b.as_number());
    case ValueKind::Text: return compare_text_ci(a.as_text(), b.as_text());
    case ValueKind::Bool: return order_of(int(a.as_bool()) - int(b.as_bool()));
    case ValueKind::Error:
        return order_of(cell_error_order(a.as_error()) - cell_error_order(b.as_error()));
    case ValueKind::Empty:
    case ValueKind::Array: return Ordering::Equal;
    }
    return Ordering::Equal;
}

Ordering compare_values_sorted(const Value& a, const Value& b) {
    if (a.is_empty() || b.is_empty()) {
        // Empties go last: a empty and b not gives 1 - 0, Greater.
        return order_of(int(a.is_empty()) - int(b.is_empty()));
    }
    if (a.is_error() && b.is_error()) return Ordering::Equal;
    return compare_values(a, b);
}

bool values_equal(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    case ValueKind::Empty: return true;
    case ValueKind::Number: return a.as_number() == b.as_number();
    case ValueKind::Text: return a.as_text() == b.as_text();
    case ValueKind::Bool: return a.as_bool() == b.as_bool();
    case ValueKind::Error: return a.as_error() == b.as_error();
    case ValueKind::Array: {
        const Array& x = a.as_array();
        const Array& y = b.as_array();
        // Besides saving work, this makes an array holding NaN equal to itself, which the element
        // test would deny.
        if (&x == &y) return true;
        // The shape is compared first because 2x3 and 3x2 arrays hold equally many elements.
        return x.rows == y.rows && x.cols == y.cols && values_equal(x.data, y.data);
    }
    }
    return false;
}

bool values_equal(std::span<const Value> a, std::span<const Value> b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!values_equal(a[i], b[i])) return false;
    }
    return true;
}

}  // namespace kg::sheet
