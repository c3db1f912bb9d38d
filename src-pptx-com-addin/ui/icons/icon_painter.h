// Small single-colour icons painted by the UI layer: today the chart-type
// icons of the ribbon's Insert chart menu. An icon id is 16 bits: the low
// byte is the icon kind, the high byte its parameter (for the chart-type
// kind, the chart type code of parse_chart_type_code).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/ui-model/toolbar/toolbar_control.h"

namespace kg::addin::ui {

inline constexpr std::uint8_t kChartTypeIconKind = 11;
inline constexpr std::uint8_t kUnknownChartType = 255;

// The chart type code of a type name (the toolbar model's table).
using toolbar::parse_chart_type_code;

// The icon id of a chart type code's icon: code × 256 + 11.
constexpr std::uint16_t chart_type_icon_id(std::uint8_t code) {
    return std::uint16_t(code * 256 + kChartTypeIconKind);
}

// The icon's width in pixels at a height: its aspect ratio times the height,
// rounded, at least 1 (an id without an icon counts as square).
std::uint32_t icon_pixel_width(std::uint16_t icon_id, std::uint32_t height);

// Pixels as 32-bit words 0xAARRGGBB, alpha not premultiplied, rows from the
// top.
struct IconPixels {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;  // width × height
};

// Icons are painted at most this many pixels high.
inline constexpr std::uint32_t kMaxIconHeight = 1024;

// The icon painted `height` pixels high (its width from icon_pixel_width) in
// one colour (red, green, blue, alpha; each clamped to 0-1, NaN as 0, and
// scaled to 0-255 with rounding): every pixel has the colour's red, green
// and blue and the colour's alpha times the shape's cover. None for an id
// without an icon, a height of 0 or above kMaxIconHeight. Results are kept
// per thread: asking again for the same icon, height and colour on the same
// thread gives the same buffer.
std::shared_ptr<const IconPixels> paint_icon_pixels(std::uint16_t icon_id, std::uint32_t height,
                                                    std::array<float, 4> colour);

}  // namespace kg::addin::ui
