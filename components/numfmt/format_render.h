// Rendering values with compiled number formats: the text a cell shows, the
// section's colour and the fill character, and formatting by a code text
// (the TEXT worksheet function).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "components/core/value.h"
#include "components/numfmt/number_format.h"

namespace kg::sheet {

// Where a fill ("*-") repeats its character when the cell is laid out.
struct FormatFill {
    std::string character;  // one UTF-8 character
    std::size_t position = 0;  // byte offset in the text
    friend bool operator==(const FormatFill&, const FormatFill&) = default;
};

struct FormattedText {
    std::string text;
    std::optional<FormatFill> fill;   // the first fill of the section used
    std::optional<FormatColor> color; // the colour of the section used
    bool is_number = false;  // a number was rendered (whatever the section kind)
    bool overflow = false;   // the number cannot be shown; text is "########"
};

// Numbers through their section; texts through the text section; TRUE/FALSE
// and error literals unformatted; an array by its first element; Empty as "".
FormattedText format_value(const Value& value, const NumberFormat& format, DateSystem date_system);

// Section choice and rendering of a finite number.
FormattedText format_number_with_format(const NumberFormat& format, double x, DateSystem date_system);

// The text section applied to a text; the text unchanged when there is none.
FormattedText format_text_with_format(const NumberFormat& format, std::string_view text);

// TEXT(value, code): the text alone (colour and fill dropped). Errors:
// #VALUE! for a code of 256 characters or more, a date that cannot be shown
// or a nested array; #NUM! for a number that is not finite; an error value
// passes through.
ValueOr<std::string> format_value_by_code_text(const Value& value, std::string_view code,
                                               DateSystem date_system);

}  // namespace kg::sheet
