// The section renderers that format_number_with_format dispatches to, and
// the placeholder filling they share.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "components/core/value.h"
#include "components/numfmt/format_render.h"

namespace kg::sheet {

struct SectionText {
    std::string text;
    std::optional<FormatFill> fill;
    bool zero = false;  // every digit shown is zero (number sections only)
};

// x >= 0. Scaling by "%" and trailing commas, digits, grouping, fractions and
// scientific forms.
SectionText render_number_section(const FormatSection& section, double x);

// x >= 0; none when the serial cannot be shown (not finite, beyond
// 9999-12-31, or no calendar date).
std::optional<SectionText> render_date_section(const FormatSection& section, double x,
                                               DateSystem date_system);

SectionText render_text_section(const FormatSection& section, std::string_view text);

// Each General token gives the General form of x in `width` characters.
SectionText render_general_section(const FormatSection& section, double x, int width);

// Deals `digits` over digit placeholders ('0', '#', '?') from the right: the
// leftmost takes all that remain. Grouping writes "," before every third
// digit; an empty placeholder shows "0", a space or nothing. With
// force_zero the rightmost placeholder shows "0" even when it is '#'.
std::vector<std::string> fill_integer_placeholders(std::span<const char> placeholders,
                                                   std::string_view digits, bool grouping,
                                                   bool force_zero);

}  // namespace kg::sheet
