/*
 * Builds the logo as vector shapes scaled from one design, and separately supplies a picture of it
 * decoded from embedded PNG bytes. The decoded picture is stored in the context's temporary
 * memory, which is searched first on each call.
 */
#include "components/ui-desktop/icons/app_logo.h"

#include "embedded/ui_logo_data.h"
#include "toolkit/image/image_files.h"

namespace kg::sheet::ui {

toolkit::PaintList app_logo_shapes(double size) {
    using namespace toolkit;
    // Designed on a 256-unit square.
    const double k = size / 256;
    const auto at = [k](double x, double y, double w, double h) { return Rect{x * k, y * k, w * k, h * k}; };
    PaintList list;
    list.add(RectShape{at(16, 16, 224, 224), CornerRadii::all(28 * k), Color::rgb(0xFFFFFF),
                       solid_stroke(Color::rgb(0x1E7145), 8 * k, StrokePosition::Inside)});
    // Added after the white sheet, so it lies over the sheet's upper part; the 28-unit radii match
    // the sheet's corners.
    list.add(RectShape{at(16, 16, 224, 52), {28 * k, 28 * k, 0, 0}, Color::rgb(0x1E7145), std::nullopt});
    for (double y : {108.0, 148.0, 188.0})
        list.add(LineShape{{28 * k, y * k}, {228 * k, y * k}, solid_stroke(Color::rgb(0xD6D6D6), 3 * k)});
    // Three bars standing on the last grid line.
    const struct {
        double x, top;
        std::uint32_t rgb;
    } bars[] = {{52, 128, 0x1A73E8}, {108, 92, 0xF29B38}, {164, 112, 0x34A853}};
    // Every bar ends at y = 212: the first starts at 128 and is 212 - 128 = 84 units high.
    for (const auto& b : bars)
        list.add(RectShape{at(b.x, b.top, 40, 212 - b.top), {6 * k, 6 * k, 0, 0}, Color::rgb(b.rgb), std::nullopt});
    return list;
}

std::string_view app_logo_png() {
    // An absent resource becomes an empty view, not an error.
    return kg::embedded::ui_logo_data("icons/data/app_logo.png").value_or(std::string_view());
}

std::optional<std::shared_ptr<const toolkit::Image>> app_logo(toolkit::Context& ctx) {
    const toolkit::Id id = toolkit::Id::make("hub_datasheet_logo");
    if (auto kept = ctx.data().get_temp<std::shared_ptr<const toolkit::Image>>(id)) return kept;
    auto image = toolkit::read_png(app_logo_png());
    if (!image) return std::nullopt;
    auto picture = std::make_shared<const toolkit::Image>(std::move(*image));
    ctx.data().insert_temp(id, std::shared_ptr<const toolkit::Image>(picture));
    return picture;
}

}  // namespace kg::sheet::ui
