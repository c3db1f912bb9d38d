#include "src-pptx-com-addin/src/server/ribbon_pictures.h"

#include <cairo.h>

#include <cmath>

#include "platform/com/picture.h"
#include "src-pptx-com-addin/src/server/chart_picture.h"
#include "src-pptx-com-addin/ui/icons/icon_painter.h"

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
constexpr int kMaxSide = 256;

}  // namespace

std::optional<std::vector<std::uint8_t>> render_svg_to_pixels(std::string_view svg, int size) {
    if (svg.empty() || svg.size() > kMaxSvgBytes || size <= 0 || size > kMaxSide) return std::nullopt;
    cairo_surface_t* surface = render_svg_surface(svg, size, size);
    if (!surface) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> result;
    {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        std::vector<std::uint8_t> rgba(std::size_t(size) * std::size_t(size) * 4);
        for (int y = 0; y < size; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
            for (int x = 0; x < size; ++x) {
                // Cairo keeps premultiplied ARGB in native 32-bit words.
                const std::uint32_t p = row[x];
                const unsigned a = p >> 24;
                auto un = [a](unsigned c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
                std::uint8_t* out = &rgba[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
                out[0] = std::uint8_t(un((p >> 16) & 0xFF));
                out[1] = std::uint8_t(un((p >> 8) & 0xFF));
                out[2] = std::uint8_t(un(p & 0xFF));
                out[3] = std::uint8_t(a);
            }
        }
        result = std::move(rgba);
    }
    cairo_surface_destroy(surface);
    return result;
}

com::ComPtr<com::IDispatch> render_svg_ribbon_icon(std::string_view svg) {
    auto pixels = render_svg_to_pixels(svg, 32);
    if (!pixels) return nullptr;
    for (std::size_t i = 0; i + 3 < pixels->size(); i += 4) std::swap((*pixels)[i], (*pixels)[i + 2]);
    return bitmap_to_picture_disp(*pixels, 32, 32);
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
