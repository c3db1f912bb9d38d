#include "components/ui-desktop/ribbon/colour_palette.h"

#include <algorithm>
#include <cstdio>

#include "components/engine/workbook/style.h"
#include "toolkit/core/context.h"

namespace kg::sheet::ui {
namespace {

const toolkit::Color kSwatchHighlight = toolkit::Color::rgb(0xE87D2B);

toolkit::Color colour_of_rgb8(Rgb8 c) { return toolkit::Color::rgb(static_cast<std::uint32_t>(c.r) << 16 | c.g << 8 | c.b); }

std::string rgb8_hex_text(Rgb8 c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
    return buf;
}

// One palette_swatch; true when clicked.
bool palette_swatch(toolkit::Ui& ui, toolkit::Color fill, toolkit::Size size, bool outlined, const std::string& name) {
    auto [rect, r] = ui.allocate_exact_size({size.width, size.height}, toolkit::Sense::clickable());
    const toolkit::Painter p = ui.painter();
    p.rect_filled(rect, 1, fill);
    if (outlined || r.hovered())
        p.rect_stroke({rect.x - 1, rect.y - 1, rect.width + 2, rect.height + 2}, 1, {1.5, kSwatchHighlight});
    r.widget_info(toolkit::WidgetInfo{toolkit::WidgetType::Button, name, r.enabled});
    return r.clicked();
}

}  // namespace

std::optional<toolkit::Color> colour_of_hex(std::string_view text) {
    const auto rgb = parse_hex_color(text);
    if (!rgb) return std::nullopt;
    const auto resolved = resolve_color(sheet::Color::from_rgb(*rgb), default_theme());
    if (!resolved) return std::nullopt;
    return colour_of_rgb8(*resolved);
}

void standard_colour_row(toolkit::Ui& ui, std::span<const std::string_view> colours, const PaletteCursor& cursor,
                         std::optional<std::string>& output) {
    ui.horizontal([&](toolkit::Ui& row) {
        row.spacing().item_spacing.x = 2;
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const toolkit::Color fill = colour_of_hex(colours[i]).value_or(toolkit::Color::rgb(0));
            const bool at_cursor = cursor.present && cursor.row == 6 && cursor.column == static_cast<int>(i);
            if (palette_swatch(row, fill, {16, 14}, at_cursor, std::string(colours[i]))) output = std::string(colours[i]);
        }
    });
}

std::optional<std::string> color_palette_popup(toolkit::Ui& ui, const std::array<std::uint32_t, 12>& theme,
                                               const std::string& no_colour_text) {
    std::optional<std::string> out;
    const toolkit::Id cursor_id = ui.make_persistent_id("__color_palette");
    PaletteCursor cursor = ui.ctx().data().get_temp<PaletteCursor>(cursor_id).value_or(PaletteCursor{});
    const toolkit::InputState& in = ui.input();
    const auto moved = [&](toolkit::Key k) { return in.key_pressed(k); };
    if (moved(toolkit::Key::ArrowDown) || moved(toolkit::Key::ArrowUp) || moved(toolkit::Key::ArrowLeft) ||
        moved(toolkit::Key::ArrowRight)) {
        if (!cursor.present) cursor = {true, 0, 0};
        else {
            cursor.row = std::clamp(cursor.row + (moved(toolkit::Key::ArrowDown) ? 1 : 0) - (moved(toolkit::Key::ArrowUp) ? 1 : 0), 0, 6);
            cursor.column = std::clamp(cursor.column + (moved(toolkit::Key::ArrowRight) ? 1 : 0) - (moved(toolkit::Key::ArrowLeft) ? 1 : 0), 0, 9);
        }
    }
    if (ui.add_button(toolkit::ButtonOptions(no_colour_text, {190, 22}, false)).clicked()) out = "none";
    // Theme colours 0..9 as the columns (the two hyperlink colours are not
    // offered); row 0 the colour, rows 1..5 its tints.
    static constexpr double kTints[6] = {0, 0.8, 0.6, 0.4, -0.25, -0.5};
    for (int row = 0; row < 6; ++row) {
        ui.horizontal([&](toolkit::Ui& line) {
            line.spacing().item_spacing.x = 2;
            for (int col = 0; col < 10; ++col) {
                const std::uint32_t v = theme[static_cast<std::size_t>(col)];
                Rgb8 c{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
                if (kTints[row] != 0) c = apply_tint(c, kTints[row]);
                const bool at = cursor.present && cursor.row == row && cursor.column == col;
                if (palette_swatch(line, colour_of_rgb8(c), {16, 14}, at, rgb8_hex_text(c))) out = rgb8_hex_text(c);
            }
        });
    }
    ui.small("Standard Colors");
    standard_colour_row(ui, kStandardColours, cursor, out);
    if (cursor.present && in.key_pressed(toolkit::Key::Enter)) {
        if (cursor.row == 6) out = std::string(kStandardColours[static_cast<std::size_t>(cursor.column)]);
    }
    ui.ctx().data().insert_temp(cursor_id, cursor);
    return out;
}

}  // namespace kg::sheet::ui
