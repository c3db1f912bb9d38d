#include "src-pptx-com-addin/src/server/ribbon_pictures.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/com/picture.h"
#include "src-pptx-com-addin/ui/icons/icon_painter.h"
#include "src-pptx-com-addin/ui/kit/kit_icons.h"

namespace kg::addin {

namespace com = platform::com;

const std::string_view kSignInIconSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32" width="32" height="32">)"
    R"(<path d="M3.5 29.5a12.5 11 0 0 1 25 0z" fill="#FAFAFA" stroke="#3A3A38" stroke-linejoin="round"/>)"
    R"(<circle cx="16" cy="10" r="6.5" fill="#83BEEC" stroke="#0063B1"/></svg>)";

const std::string_view kSettingsIconSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32" width="32" height="32">)"
    R"(<path d="M13.34 5.33L13.81 2.17L18.19 2.17L18.66 5.33A11 11 0 0 1 21.67 6.57L24.23 4.67L27.33 7.77)"
    R"(L25.43 10.33A11 11 0 0 1 26.67 13.34L29.83 13.81L29.83 18.19L26.67 18.66A11 11 0 0 1 25.43 21.67)"
    R"(L27.33 24.23L24.23 27.33L21.67 25.43A11 11 0 0 1 18.66 26.67L18.19 29.83L13.81 29.83L13.34 26.67)"
    R"(A11 11 0 0 1 10.33 25.43L7.77 27.33L4.67 24.23L6.57 21.67A11 11 0 0 1 5.33 18.66L2.17 18.19)"
    R"(L2.17 13.81L5.33 13.34A11 11 0 0 1 6.57 10.33L4.67 7.77L7.77 4.67L10.33 6.57A11 11 0 0 1 13.34 5.33z")"
    R"( fill="#FAFAFA" stroke="#3A3A38" stroke-linejoin="round"/>)"
    R"(<circle cx="16" cy="16" r="4.5" fill="#83BEEC" stroke="#0063B1"/></svg>)";

const std::string_view kConnectAiIconSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32" width="32" height="32">)"
    R"(<g fill="#FAFAFA" stroke="#3A3A38" stroke-linejoin="round">)"
    R"(<path d="M10.5 2.5h3v7h-3zM18.5 2.5h3v7h-3zM14.5 21.5h3v8h-3z"/>)"
    R"(<path d="M7.5 9.5h17v4a8.5 8.5 0 0 1-17 0z"/></g>)"
    R"(<path d="M27 1.5Q27.5 5.5 31 6Q27.5 6.5 27 10.5Q26.5 6.5 23 6Q26.5 5.5 27 1.5z")"
    R"( fill="#83BEEC" stroke="#0063B1" stroke-linejoin="round"/></svg>)";

namespace {

// Icons are small: a larger text is refused before it is read.
constexpr std::size_t kMaxSvgBytes = 64 * 1024;
constexpr std::int32_t kRibbonIconSide = 32;

}  // namespace

com::ComPtr<com::IDispatch> render_svg_ribbon_icon(std::string_view svg) {
    if (svg.empty() || svg.size() > kMaxSvgBytes) return nullptr;
    const std::shared_ptr<const kit::BitmapPixels> icon = kit::render_svg_icon(svg, kRibbonIconSide);
    if (!icon) return nullptr;
    // The picture takes its colours as they are, not premultiplied.
    std::vector<std::uint8_t> bgra = icon->bgra;
    for (std::size_t i = 0; i + 3 < bgra.size(); i += 4) {
        const unsigned a = bgra[i + 3];
        for (std::size_t k = 0; k < 3; ++k)
            bgra[i + k] = std::uint8_t(a == 0 ? 0u : std::min(255u, (bgra[i + k] * 255u + a / 2) / a));
    }
    return bitmap_to_picture_disp(bgra, kRibbonIconSide, kRibbonIconSide);
}

com::ComPtr<com::IDispatch> bitmap_to_picture_disp(const std::vector<std::uint8_t>& pixels, std::int32_t width,
                                                   std::int32_t height) {
    if (width <= 0 || height <= 0) return nullptr;
    if (pixels.size() != std::size_t(width) * std::size_t(height) * 4) return nullptr;
    com::IDispatch* raw = nullptr;
    if (com::create_bitmap_picture(com::BitmapBits{width, height, pixels}, &raw) != com::S_OK || !raw) return nullptr;
    com::ComPtr<com::IDispatch> picture = com::ComPtr<com::IDispatch>::adopt(raw);
    com::ComPtr<com::IDispatch> as_dispatch;
    if (picture->QueryInterface(com::IID_IDispatch, reinterpret_cast<void**>(as_dispatch.put())) != com::S_OK)
        return nullptr;
    return as_dispatch;
}

com::ComPtr<com::IDispatch> chart_type_picture(std::string_view code) {
    const std::uint8_t type = ui::parse_chart_type_code(code);
    if (type == ui::kUnknownChartType) return nullptr;
    constexpr float kGrey = 0.26666668f;  // #444444
    auto icon = ui::paint_icon_pixels(ui::chart_type_icon_id(type), 16, {kGrey, kGrey, kGrey, 1.0f});
    if (!icon) return nullptr;
    std::vector<std::uint8_t> bgra(icon->pixels.size() * 4);
    for (std::size_t i = 0; i < icon->pixels.size(); ++i) {
        const std::uint32_t p = icon->pixels[i];  // 0xAARRGGBB
        bgra[i * 4] = std::uint8_t(p);
        bgra[i * 4 + 1] = std::uint8_t(p >> 8);
        bgra[i * 4 + 2] = std::uint8_t(p >> 16);
        bgra[i * 4 + 3] = std::uint8_t(p >> 24);
    }
    return bitmap_to_picture_disp(bgra, std::int32_t(icon->width), std::int32_t(icon->height));
}

}  // namespace kg::addin
