#include "src-pptx-com-addin/engine/format/number_format.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "base/number_text.h"
#include "base/numbers.h"
#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {

namespace {

// Extra digits written to detect a value that lies exactly half-way between
// two results: a tie shows as "5" followed by zeros in this many digits.
constexpr std::uint64_t kTieDigits = 60;

// `x` in fixed notation with `decimals` decimals, correctly rounded from its
// exact binary value (ties to even, which only matters for exact ties).
std::string fixed_exact(double x, std::uint64_t decimals) {
    // Integer digits of a double: at most 309; plus point and decimals. The
    // counts asked for (at most kMaxFormatDecimals + kTieDigits) fit a
    // buffer on the stack.
    constexpr std::size_t kStackDigits = kMaxFormatDecimals + kTieDigits + 330;
    char stack[kStackDigits];
    std::vector<char> heap;
    const std::size_t size = static_cast<std::size_t>(decimals) + 330;
    char* buf = stack;
    if (size > kStackDigits) {
        heap.resize(size);
        buf = heap.data();
    }
    auto [end, ec] = std::to_chars(buf, buf + size, x, std::chars_format::fixed, static_cast<int>(decimals));
    if (ec != std::errc{}) return {};
    return std::string(buf, end);
}

const Json& custom_field(const Json& custom, std::string_view key) {
    return json_member(custom, key);
}

// Only the "custom" mode reads `customFormat`; every other mode writes plain numbers.
bool is_custom_format(const Json& format) { return json_text(json_member(format, "mode")) == "custom"; }

std::string_view text_field(const Json& custom, std::string_view key, std::string_view fallback) {
    return json_text(custom_field(custom, key)).value_or(fallback);
}

// `decimalPlaces` as a whole count: fraction dropped, negative and NaN give 0,
// huge values saturate and are then capped at the supported maximum.
std::uint64_t decimal_places(const Json& custom) {
    const std::optional<double> d = json_number(custom_field(custom, "decimalPlaces"));
    if (!d) return 0;
    const auto count = saturating_cast<std::uint64_t>(*d);
    return count > kMaxFormatDecimals ? kMaxFormatDecimals : count;
}

bool has_nonzero_digit(std::string_view text) {
    for (char c : text)
        if (c >= '1' && c <= '9') return true;
    return false;
}

}  // namespace

std::string plain_number_text(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    std::string digits = plain_decimal(std::fabs(value));
    return std::signbit(value) ? "-" + digits : digits;
}

std::string format_fixed_half_up(double magnitude, std::uint64_t decimals) {
    // Not a number and infinity have no digits to round: their plain form
    // (the tie probe below would cut a tail off a three-letter text).
    if (!std::isfinite(magnitude)) return plain_number_text(magnitude);
    if (decimals > kMaxFormatDecimals) decimals = kMaxFormatDecimals;
    // Asked for at least as many decimals as the number's shortest text has,
    // nothing is rounded: that text, padded with zeros. The binary value's
    // further digits tell nothing about the number (0.1 with 20 decimals is
    // 0.10000000000000000000, not 0.10000000000000000555; 1e100 a 1 and 100
    // zeros, not 10000000000000000159...).
    std::string shortest = plain_decimal(magnitude);
    const std::size_t point = shortest.find('.');
    const std::size_t fraction = point == std::string::npos ? 0 : shortest.size() - point - 1;
    if (decimals >= fraction) {
        if (decimals > fraction) {
            if (point == std::string::npos) shortest += '.';
            shortest.append(static_cast<std::size_t>(decimals) - fraction, '0');
        }
        return shortest;
    }
    // A whole number has only zeros after the point: never half-way.
    if (std::trunc(magnitude) == magnitude) return fixed_exact(magnitude, decimals);
    const std::string probe = fixed_exact(magnitude, decimals + kTieDigits);
    const std::string_view tail = std::string_view(probe).substr(probe.size() - kTieDigits);
    if (tail.front() == '5' && tail.find_first_not_of('0', 1) == std::string_view::npos)
        magnitude = std::nextafter(magnitude, std::numeric_limits<double>::infinity());
    return fixed_exact(magnitude, decimals);
}

PreparedNumberFormat prepare_number_format(const Json& format) {
    PreparedNumberFormat prepared;
    if (!is_custom_format(format)) return prepared;
    const Json& custom = json_member(format, "customFormat");
    prepared.custom = true;
    const std::optional<double> scale_down = json_number(custom_field(custom, "scaleDown"));
    prepared.scale_down = scale_down.value_or(0.0);
    prepared.decimals = decimal_places(custom);
    prepared.trim_decimals = json_is_false(custom_field(custom, "forceDecimals"));
    prepared.thousands = text_field(custom, "thousandSeparator", ",");
    prepared.decimal_point = text_field(custom, "decimalSeparator", ".");
    prepared.prefix = text_field(custom, "prefix", "");
    prepared.postfix = text_field(custom, "postfix", "");
    return prepared;
}

std::string format_number(double value, const Json& format) {
    return format_number(value, prepare_number_format(format));
}

std::string format_number(double value, const PreparedNumberFormat& format) {
    if (!format.custom) return plain_number_text(value);
    const double v = scaled_down(value, format.scale_down);
    // A value that is not finite (or becomes so through the scale) has no
    // digits to group: it is written in the plain form.
    if (!std::isfinite(v)) return plain_number_text(v);

    std::string text = format_fixed_half_up(std::fabs(v), format.decimals);
    if (format.trim_decimals && text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }

    const std::size_t point = text.find('.');
    const std::string_view integer = std::string_view(text).substr(0, point);
    const std::string_view thousands = format.thousands;
    std::string body;
    body.reserve(text.size() + integer.size() / 3 * thousands.size());
    for (std::size_t i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0) body += thousands;
        body += integer[i];
    }
    if (point != std::string::npos) {
        body += format.decimal_point;
        body += std::string_view(text).substr(point + 1);
    }

    std::string result;
    if (v < 0 && has_nonzero_digit(body)) result = "-";
    result += format.prefix;
    result += body;
    result += format.postfix;
    return result;
}

double scaled_down(double value, double power) {
    if (power == 0) return value;
    // Within +-300 the power of ten is a normal double; beyond, it is
    // subnormal (imprecise), zero or infinite on its own.
    if (std::fabs(power) <= 300) return value / std::pow(10.0, power);
    // Zero stays zero under any scale (0 / 10^-400 would be 0 / 0).
    if (value == 0 && !std::isnan(power)) return value;
    const double half = std::trunc(power / 2);
    return value / std::pow(10.0, half) / std::pow(10.0, power - half);
}

std::uint32_t decimals_needed(double value, double scale_down) {
    const double v = scaled_down(value, scale_down);
    if (v == 0 || !std::isfinite(v) || v - std::trunc(v) < 1e-6) return 0;
    std::string text = plain_number_text(v);
    const std::size_t point = text.find('.');
    if (point == std::string::npos) return 0;
    text.erase(text.find_last_not_of('0') + 1);
    const std::size_t after = text.size() - point - 1;
    return static_cast<std::uint32_t>(after > 6 ? 6 : after);
}

Json number_format_for_value(const Json& format, double value) {
    Json result = format;
    const Json& custom = json_member(format, "customFormat");
    // NaN passes the test on purpose: it needs 0 decimals and changes nothing.
    if (!is_custom_format(format) || value <= 0 || !custom.is_object()) return result;
    const double scale_down = json_number(json_member(custom, "scaleDown")).value_or(0.0);
    const std::uint32_t need = decimals_needed(value, scale_down);
    std::uint64_t have = 0;
    if (const std::optional<double> d = json_number(json_member(custom, "decimalPlaces")))
        have = saturating_cast<std::uint32_t>(*d);
    if (need > have) result["customFormat"]["decimalPlaces"] = static_cast<std::uint64_t>(need);
    return result;
}

Json axis_number_format(const Json& axis) {
    const Json& labels = json_member(axis, "labels");
    const Json& number_format = json_member(labels, "numberFormat");
    if (number_format.is_object()) return number_format;
    const Json& legacy = json_member(labels, "format");
    if (legacy.is_object()) return Json{{"customFormat", legacy}, {"mode", "custom"}};
    return number_format;
}

Json axis_number_format(const AxisLabelOptions& labels) {
    if (labels.number_format.is_object()) return labels.number_format;
    if (labels.legacy_format.is_object()) return Json{{"customFormat", labels.legacy_format}, {"mode", "custom"}};
    return labels.number_format;
}

}  // namespace kg::chart
