// BAHTTEXT: a number spelt out in Thai words with baht and satang.
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "components/functions/text/text_functions.h"
#include "components/functions/util/args.h"
#include "components/core/rounding.h"

namespace kg::sheet {

namespace {

// Indexed by the digit's value; the zero word is used just for a number with no other digit.
constexpr std::string_view kDigits[10] = {
    "ศูนย์", "หนึ่ง", "สอง", "สาม", "สี่", "ห้า", "หก", "เจ็ด", "แปด", "เก้า",
};
// The word of each place within a group of six digits (units have none).
constexpr std::string_view kPlaces[6] = {"", "สิบ", "ร้อย", "พัน", "หมื่น", "แสน"};
constexpr std::string_view kTen = "สิบ";
constexpr std::string_view kTwenty = "ยี่สิบ";
// Stands for a final 1 when a higher digit of the same group is not zero, as in 21 and 101.
constexpr std::string_view kOneAfterHigher = "เอ็ด";
constexpr std::string_view kMillion = "ล้าน";
constexpr std::string_view kBaht = "บาท";
constexpr std::string_view kExactly = "ถ้วน";
constexpr std::string_view kSatang = "สตางค์";
constexpr std::string_view kMinus = "ลบ";

// The words of the ASCII digits of a text, in groups of six joined by "million".
std::string thai_number_words(std::string_view text) {
    // Leading zeros are dropped because the digit count decides the grouping; a satang text of
    // "05" becomes "5".
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) digits += c;
    if (digits.empty()) return std::string(kDigits[0]);
    std::string out;
    // The first group takes the odd digits so that the rest are full sixes: 1000001 splits into
    // "1" and "000001".
    std::size_t first = digits.size() % 6 == 0 ? 6 : digits.size() % 6;
    for (std::size_t start = 0; start < digits.size(); start += first, first = 6) {
        const std::string_view group = std::string_view(digits).substr(start, first);
        // Looked up per group: in 1000001 the last group has no other digit, so its 1 keeps the
        // plain word.
        bool has_higher = false;
        for (std::size_t i = 0; i + 1 < group.size(); ++i) has_higher = has_higher || group[i] != '0';
        for (std::size_t i = 0; i < group.size(); ++i) {
            const int d = group[i] - '0';
            const std::size_t place = group.size() - 1 - i;
            if (d == 0) continue;
            if (d == 1 && place == 0 && has_higher) out += kOneAfterHigher;
            else if (d == 1 && place == 1) out += kTen;
            else if (d == 2 && place == 1) out += kTwenty;
            else {
                out += kDigits[d];
                out += kPlaces[place];
            }
        }
        // Added even after a group of zeros, so 1e12, split as 1, 000000, 000000, reads "one
        // million million".
        if (start + group.size() < digits.size()) out += kMillion;
    }
    return out;
}

}  // namespace

Value fn_bahttext(FunctionArgs args, FunctionContext&) {
    const ValueOr<double> number = number_arg(args, 0);
    if (!number.ok()) return finish_result(number.error());
    // Rounding comes before the sign test and the digits, so -0.001 becomes zero and gets no minus
    // word.
    const double x = round_decimal(number.value(), 2);
    if (!std::isfinite(x)) return finish_result(CellError::Num);
    // The largest double has 309 whole digits; with the point and two decimals that is 312
    // characters, so the buffer cannot run out.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed, 2);
    const std::string_view written(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t point = written.find('.');
    const std::string_view whole = written.substr(0, point);
    // The fixed format gives exactly two decimals, which lets the zero test below compare with
    // "00".
    const std::string_view satang = point == std::string_view::npos ? "00" : written.substr(point + 1);
    const bool int_zero = whole.find_first_not_of('0') == std::string_view::npos;
    const bool sat_zero = satang == "00";
    std::string out;
    if (x < 0) out += kMinus;
    // An amount below one baht names the satang alone, as 0.25 does. Zero itself goes to the other
    // branch and reads "zero baht exactly".
    if (int_zero && !sat_zero) {
        out += thai_number_words(satang);
        out += kSatang;
    } else {
        out += thai_number_words(whole);
        out += kBaht;
        if (sat_zero) out += kExactly;
        else {
            out += thai_number_words(satang);
            out += kSatang;
        }
    }
    return finish_result(text_value(std::move(out)));
}

}  // namespace kg::sheet
