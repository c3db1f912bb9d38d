// What the number and fraction renderers share: the text assigned to each
// token and the text placed in front of it, then assembly in token order.
// Internal to the number formats.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "components/numfmt/section_render.h"

namespace kg::sheet::numfmt_detail {

struct NumberLayout {
    explicit NumberLayout(std::size_t n) : assigned(n), before(n) {}
    // Text of a placeholder, point, exponent, slash or denominator; for a
    // literal, its blanked form when set.
    std::vector<std::optional<std::string>> assigned;
    std::vector<std::string> before;  // placed in front of the token
    bool zero = false;
};

// Percent and trailing-comma scaling; an infinite result becomes the
// largest finite double.
double scale_for_section(const FormatSection& section, double x);
// "1234567" -> "1,234,567".
std::string group_digits(std::string_view digits);
void deal_placeholders(NumberLayout& layout, const std::vector<std::size_t>& indexes,
                       const std::vector<std::string>& texts);
std::vector<char> placeholder_chars(const FormatSection& section, const std::vector<std::size_t>& indexes);
SectionText assemble(const FormatSection& section, const NumberLayout& layout);

// x already scaled.
SectionText render_fraction(const FormatSection& section, double x);

}  // namespace kg::sheet::numfmt_detail
