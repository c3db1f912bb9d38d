// The ribbon's pictures: the three icons of the image callbacks (sign-in,
// settings, connect AI) as SVG text of our own, drawn into 32 × 32 pixels,
// and raw pixels wrapped into the picture object Office's image callbacks
// return.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/com/unknown.h"

namespace kg::addin {

extern const std::string_view kSignInIconSvg;
extern const std::string_view kSettingsIconSvg;
extern const std::string_view kConnectAiIconSvg;

// A picture of the SVG at 32 × 32 (the kit's render_svg_icon, its colours
// no longer premultiplied); null when it cannot be drawn. The text is read
// with a size limit and without following outside references.
platform::com::ComPtr<platform::com::IDispatch> render_svg_ribbon_icon(std::string_view svg);

// A picture owning a copy of `pixels` (blue, green, red, alpha; rows from the
// top); null unless the pixels are exactly width × height × 4 bytes.
platform::com::ComPtr<platform::com::IDispatch> bitmap_to_picture_disp(const std::vector<std::uint8_t>& pixels,
                                                                      std::int32_t width, std::int32_t height);

// The chart-type icon of a menu entry, its type code as text: the UI
// layer's icon painter draws it 16 pixels high, as wide as its aspect ratio
// gives, in #444444; null for an unknown code or when it cannot be drawn.
platform::com::ComPtr<platform::com::IDispatch> chart_type_picture(std::string_view code);

}  // namespace kg::addin
