#include "apps/korvagraph-data/start/app_icon.h"

#include "toolkit/paint/paint_list.h"
#include "toolkit/paint/renderer.h"

namespace kg::data {

std::shared_ptr<const toolkit::Image> app_icon() {
    using namespace toolkit;
    PaintList list;
    // The sheet: white with a green header band and grid lines.
    list.add(RectShape{{16, 16, 224, 224}, CornerRadii::all(28), Color::rgb(0xFFFFFF),
                       solid_stroke(Color::rgb(0x1E7145), 8, StrokePosition::Inside)});
    list.add(RectShape{{16, 16, 224, 52}, {28, 28, 0, 0}, Color::rgb(0x1E7145), std::nullopt});
    for (double y : {108.0, 148.0, 188.0})
        list.add(LineShape{{28, y}, {228, y}, solid_stroke(Color::rgb(0xD6D6D6), 3)});
    // Three bars standing on the last grid line.
    const struct {
        double x, top;
        std::uint32_t rgb;
    } bars[] = {{52, 128, 0x1A73E8}, {108, 92, 0xF29B38}, {164, 112, 0x34A853}};
    for (const auto& b : bars)
        list.add(RectShape{{b.x, b.top, 40, 212 - b.top}, {6, 6, 0, 0}, Color::rgb(b.rgb), std::nullopt});
    auto fonts = FontSet::create(installed_font_families());  // no text is drawn; the painter wants a set
    if (!fonts) return nullptr;
    Renderer renderer(*fonts);
    auto image = renderer.render(list, 256, 256);
    if (!image) return nullptr;
    return std::make_shared<const Image>(std::move(*image));
}

}  // namespace kg::data
