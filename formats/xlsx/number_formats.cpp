/*
 * Maps built-in number format ids to codes for reading and codes back to ids for writing. Both
 * directions scan the same table, so they cannot disagree about a code.
 */
#include "formats/xlsx/number_formats.h"

#include <array>
#include <utility>

namespace kg::formats::xlsx {

namespace {

constexpr std::array<std::pair<std::uint32_t, std::string_view>, 36> kBuiltins{{
    {0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"},
    {5, "\"$\"#,##0_);\\(\"$\"#,##0\\)"}, {6, "\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)"},
    {7, "\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)"}, {8, "\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)"},
    {9, "0%"}, {10, "0.00%"}, {11, "0.00E+00"}, {12, "# ?/?"}, {13, "# ?" "?/??"}, {14, "m/d/yyyy"},
    {15, "d-mmm-yy"}, {16, "d-mmm"}, {17, "mmm-yy"}, {18, "h:mm AM/PM"}, {19, "h:mm:ss AM/PM"},
    {20, "h:mm"}, {21, "h:mm:ss"}, {22, "m/d/yyyy h:mm"}, {37, "#,##0 ;(#,##0)"}, {38, "#,##0 ;[Red](#,##0)"},
    {39, "#,##0.00;(#,##0.00)"}, {40, "#,##0.00;[Red](#,##0.00)"},
    {41, "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)"},
    {42, "_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)"},
    {43, "_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)"},
    {44, "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)"},
    {45, "mm:ss"}, {46, "[h]:mm:ss"}, {47, "mmss.0"}, {48, "##0.0E+0"}, {49, "@"},
}};

}  // namespace

std::optional<std::string_view> builtin_number_format(std::uint32_t id) {
    for (const auto& [i, code] : kBuiltins)
        if (i == id) return code;
    return std::nullopt;
}

std::optional<std::uint32_t> builtin_number_format_id(std::string_view code) {
    // The code must match byte for byte: "0.00" gives 2, while the code of id 5 gives none and the
    // writer has to declare it as a custom format.
    for (const auto& [i, c] : kBuiltins)
        if (c == code && (i < 5 || i > 8)) return i;
    return std::nullopt;
}

}  // namespace kg::formats::xlsx
