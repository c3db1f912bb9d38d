/*
 * Supplies the colours and icon bitmaps that go into a draw list. The theme is either a fixed
 * built-in table or one made from the system's high-contrast colours. An icon's raster height is
 * worked out first, since its width is derived from that height.
 */
#include "src-pptx-com-addin/ui/kit/draw_list.h"

#include <algorithm>

#include "base/numbers.h"
#include "src-pptx-com-addin/ui-model/platform/platform.h"
#include "src-pptx-com-addin/ui-model/toolbar/kit_theme.h"

namespace kg::addin::kit {

OverlayTheme current_kit_theme() {
    const toolbar::KitTheme host = toolbar::overlay_colors_from_host(overlay::platform_high_contrast_colors());
    if (host.built_in) return default_theme();
    OverlayTheme t;
    t.slots = host.colors;
    t.soft_shadows = false;
    return t;
}

const OverlayTheme& default_theme() {
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid.
    static const OverlayTheme theme = [] {
        static constexpr std::uint32_t kRgb[35] = {
            0xffffff, 0xd0d0d0, 0x666666, 0x333333, 0xffffff, 0xd0d0d0, 0xf5f5f5, 0xe8e8e8, 0xdddddd,
            0x333333, 0xf6f6f6, 0xe3e3e3, 0xbcbcbc, 0x999999, 0x666666, 0xc0c0c0, 0xececec, 0x4a90e2,
            0xd4e8f8, 0x333333, 0xf0f0f0, 0xfafafa, 0x999999, 0x888888, 0x6b7280, 0xe8f0fe, 0x1a73e8,
            0x666666, 0x1a1a1a, 0xf5f9fc, 0x0066cc, 0xf8f8f8, 0x888888, 0xe0e0e0, 0x000000};
        OverlayTheme t;
        for (std::size_t i = 0; i < 35; ++i) t.slots[i] = KitColor::rgb(kRgb[i]);
        // Set after the loop, which would otherwise overwrite these alphas.
        t.slots[24].a = 0.45f;  // scrollbar thumb
        t.slots[34].a = 0.08f;  // kit menu border
        t.soft_shadows = true;
        return t;
    }();
    return theme;
}

std::uint32_t icon_raster_height(double n, double s) {
    return saturating_cast<std::uint32_t>(std::round(n * s));
}

std::uint32_t icon_raster_width(double aspect, std::uint32_t height) {
    // An aspect of 1.5 at height 16 gives 24; a very narrow icon that rounds to 0 still gets one
    // column.
    return std::max<std::uint32_t>(saturating_cast<std::uint32_t>(std::round(aspect * double(height))), 1);
}

void push_icon(DrawList& out, const IconSource& icons, IconId id, std::uint32_t height, KitColor tint, double x,
               double y) {
    if (!icons.rasterize) return;
    auto pixels = icons.rasterize(id, height, tint);
    if (!pixels || pixels->width == 0 || pixels->height == 0) return;
    // Takes the bitmap's own size, so it is drawn unscaled, and must be computed before `pixels`
    // is moved away.
    const KitRect dest{float(x), float(y), float(x + pixels->width), float(y + pixels->height)};
    out.push_back(BitmapShape{std::move(pixels), dest});
}

}  // namespace kg::addin::kit
