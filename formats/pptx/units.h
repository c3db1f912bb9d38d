// The file format's numbers and names for the model's: points as EMU
// (12,700 to the point), angles in 60,000ths of a degree, percentages in
// 1,000ths, colours as hexadecimal RRGGBB, preset geometry, dash, arrowhead,
// alignment and anchor names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kg::formats::pptx {

std::string emu(double points);                 // "12700"
float points_of(std::int64_t emu);              // 1.0
std::string angle(double degrees);              // "5400000"
float degrees_of(std::int64_t angle);
std::string hex_of(std::int32_t bbggrr);        // "4472C4"
std::optional<std::int32_t> bbggrr_of(std::string_view hex);

// Integer attribute values, saturated; none when not a number.
std::optional<std::int64_t> integer_of(std::string_view text);

// Object theme colour (1..16) and scheme colour name ("accent1").
std::string_view scheme_name(std::int32_t theme_color);
std::int32_t theme_color_of(std::string_view scheme_name);  // 0 when unknown

// msoAutoShapeType and preset geometry name ("rect"); "" / 0 when unknown.
std::string_view preset_name(std::int32_t auto_shape_type);
std::int32_t auto_shape_type_of(std::string_view preset);

std::string_view dash_name(std::int32_t dash_style);  // "solid"
std::int32_t dash_style_of(std::string_view name);    // msoLineSolid when unknown
std::string_view arrow_name(std::int32_t arrowhead);  // "none"
std::int32_t arrowhead_of(std::string_view name);

}  // namespace kg::formats::pptx
