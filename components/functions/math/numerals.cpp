// ROMAN, ARABIC, BASE and DECIMAL.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/ascii_text.h"
#include "components/functions/math/math_trig_functions.h"
#include "components/functions/util/args.h"
#include "components/functions/util/unicode_text.h"

namespace kg::sheet {

namespace {

struct Symbol {
    char letter;
    int value;
};
// Ascending order matters: roman_candidates pairs each symbol only with later ones, so the letter
// put in front is always the smaller.
constexpr std::array<Symbol, 7> kSymbols = {{{'I', 1}, {'V', 5}, {'X', 10}, {'L', 50}, {'C', 100}, {'D', 500}, {'M', 1000}}};

// The largest ratio of a subtractive pair per form: for I, X, C and for V, L, D.
constexpr int kRatioLimits[5][2] = {{10, 0}, {10, 20}, {100, 20}, {100, 200}, {1000, 200}};

struct Candidate {
    std::string text;
    int value;
};

// Builds the pieces fn_roman picks from, largest first: the seven single symbols plus the
// subtractive pairs the form permits. form indexes kRatioLimits, so it must already be within
// 0..4.
std::vector<Candidate> roman_candidates(int form) {
    std::vector<Candidate> out;
    for (const Symbol& s : kSymbols) out.push_back({std::string(1, s.letter), s.value});
    for (std::size_t i = 0; i < kSymbols.size(); ++i) {
        const bool one_kind = kSymbols[i].letter == 'I' || kSymbols[i].letter == 'X' || kSymbols[i].letter == 'C';
        const int limit = kRatioLimits[form][one_kind ? 0 : 1];
        for (std::size_t j = i + 1; j < kSymbols.size(); ++j) {
            // Form 0 allows IX (ratio 10) but not IL (ratio 50), which needs form 2 or higher.
            if (kSymbols[j].value / kSymbols[i].value > limit) continue;
            const int value = kSymbols[j].value - kSymbols[i].value;
            // Pairs such as VX, worth 10 - 5 = 5, are dropped because the single letter V already
            // says the same.
            const bool is_symbol = std::any_of(kSymbols.begin(), kSymbols.end(),
                                               [value](const Symbol& s) { return s.value == value; });
            if (is_symbol) continue;
            out.push_back({std::string{kSymbols[i].letter, kSymbols[j].letter}, value});
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        if (a.value != b.value) return a.value > b.value;
        return a.text.size() < b.text.size();
    });
    return out;
}

// Upper case only; 0 marks a character that is no numeral, which is unambiguous as no symbol is
// worth 0.
int symbol_value(char c) {
    for (const Symbol& s : kSymbols)
        if (s.letter == c) return s.value;
    return 0;
}

// A digit of radix up to 36, or -1.
int digit_value(char32_t c, int radix) {
    int d = -1;
    if (c >= '0' && c <= '9') d = static_cast<int>(c - '0');
    else if (radix > 10 && c >= 'a' && c <= 'z') d = static_cast<int>(c - 'a') + 10;
    else if (radix > 10 && c >= 'A' && c <= 'Z') d = static_cast<int>(c - 'A') + 10;
    // An unrecognised character leaves d at -1, which passes this test unchanged; a digit too
    // large for the radix, such as 7 in radix 5, becomes -1 here.
    return d < radix ? d : -1;
}

// 2^53: below it a double holds every integer exactly, so no digit is lost in either direction.
constexpr double kNumeralLimit = 9007199254740992.0;

}  // namespace

Value fn_roman(FunctionArgs args, FunctionContext&) {
    const ValueOr<double> number = number_arg(args, 0);
    if (!number.ok()) return finish_result(number.error());
    double form = 0;
    if (args.size() >= 2) {
        const Value second = value_to_scalar(args[1].value);
        // A logical second argument is handled before the numeric reading: TRUE selects form 0 and
        // FALSE form 4.
        if (second.is_bool()) {
            form = second.as_bool() ? 0 : 4;
        } else {
            const ValueOr<double> f = number_arg(args, 1);
            if (!f.ok()) return finish_result(f.error());
            form = std::trunc(f.value());
        }
    }
    const double n = std::trunc(number.value());
    // The negated tests also reject NaN, and they must precede the casts and the table lookup.
    // Zero passes and yields an empty text.
    if (!(n >= 0 && n <= 3999) || !(form >= 0 && form <= 4)) return finish_result(CellError::Value);
    const auto candidates = roman_candidates(static_cast<int>(form));
    int remaining = static_cast<int>(n);
    std::string text;
    // Greedy: take the largest piece that fits, then search again. 499 gives CDXCIX in form 0 (400
    // + 90 + 9) but ID in form 4. The piece I, worth 1, guarantees that the loop ends.
    while (remaining > 0) {
        for (const Candidate& c : candidates)
            if (c.value <= remaining) {
                text += c.text;
                remaining -= c.value;
                break;
            }
    }
    return finish_result(text_value(std::move(text)));
}

Value fn_arabic(FunctionArgs args, FunctionContext&) {
    const ValueOr<std::string> arg = text_arg(args, 0);
    if (!arg.ok()) return finish_result(arg.error());
    std::string_view text = trim_unicode_space(arg.value());
    // Counted after trimming, with a leading minus included.
    if (count_scalars(text) >= 256) return finish_result(CellError::Value);
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    std::vector<int> values;
    for (char c : text) {
        const char upper = ascii_upper(c);
        const int v = symbol_value(upper);
        if (v == 0) return finish_result(CellError::Value);
        values.push_back(v);
    }
    double sum = 0;
    // A symbol is subtracted when its right neighbour is larger, and only that neighbour is
    // compared. Order is not validated, so IIX gives 1 - 1 + 10 = 10, and every form fn_roman
    // writes can be read back.
    for (std::size_t i = 0; i < values.size(); ++i)
        sum += (i + 1 < values.size() && values[i] < values[i + 1]) ? -values[i] : values[i];
    return finish_result(Value::number(negative ? -sum : sum));
}

Value fn_base(FunctionArgs args, FunctionContext&) {
    double v[3] = {0, 0, 0};
    // Reads in argument order, so the leftmost error is returned; a missing minimum length counts
    // as 0.
    for (std::size_t i = 0; i < 3; ++i) {
        const ValueOr<double> x = i < 2 ? number_arg(args, i) : number_arg_or(args, 2, 0.0);
        if (!x.ok()) return finish_result(x.error());
        v[i] = std::trunc(x.value());
    }
    const double number = v[0], radix = v[1], min_length = v[2];
    if (!(number >= 0 && number < kNumeralLimit) || !(radix >= 2 && radix <= 36) ||
        !(min_length >= 0 && min_length <= 255))
        return finish_result(CellError::Num);
    static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    auto n = static_cast<std::uint64_t>(number);
    const auto r = static_cast<std::uint64_t>(radix);
    std::string text;
    // Digits come out lowest first, and the body runs at least once so that 0 gives one digit. For
    // 10 in radix 2 with length 6, 0101 is padded to 010100 and reversed to 001010.
    do {
        text.push_back(kDigits[n % r]);
        n /= r;
    } while (n > 0);
    while (text.size() < static_cast<std::size_t>(min_length)) text.push_back('0');
    std::reverse(text.begin(), text.end());
    return finish_result(text_value(std::move(text)));
}

Value fn_decimal(FunctionArgs args, FunctionContext&) {
    const ValueOr<std::string> arg = text_arg(args, 0);
    if (!arg.ok()) return finish_result(arg.error());
    const ValueOr<double> r = number_arg(args, 1);
    if (!r.ok()) return finish_result(r.error());
    const double radix = std::trunc(r.value());
    if (!(radix >= 2 && radix <= 36)) return finish_result(CellError::Num);
    // Unlike in fn_arabic, surrounding spaces count towards this limit.
    if (count_scalars(arg.value()) >= 256) return finish_result(CellError::Num);
    const std::u32string text = utf8_to_utf32(trim_unicode_space(arg.value()));
    double value = 0;
    // Each step shifts the digits so far by one place: FF in radix 16 goes 15, then 15 * 16 + 15 =
    // 255. An empty text stays 0.
    for (char32_t c : text) {
        const int d = digit_value(c, static_cast<int>(radix));
        if (d < 0) return finish_result(CellError::Num);
        value = value * radix + d;
    }
    // One check after the loop is enough, because value never shrinks and an overflow to infinity
    // also lands here.
    if (value >= kNumeralLimit) return finish_result(CellError::Num);
    return finish_result(Value::number(value));
}

}  // namespace kg::sheet
