/*
 * Shows a colour picker of six rows of tinted theme colours and one row of standard colours, and
 * reports the choice as text. color_palette_popup adds the keyboard: it loads its cursor from the
 * context's temporary data, moves it by the arrow keys, lets Enter pick, then has
 * color_palette_grid draw the swatches with the cursor marked and stores the cursor for the next
 * frame. The grid can also be used without a keyboard cursor. Mouse and keyboard both get a cell's
 * text from the same tables, so they agree on what a cell means.
 */
#include "components/ui-desktop/widgets/color_palette.h"

#include <algorithm>
#include <cstdio>

#include "components/model/workbook/style.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Color;
using toolkit::Rect;

// The buffer holds exactly the hash, six digits and the closing zero.
std::string hex_text(Rgb8 c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
    return buf;
}

// The casts keep the low 8 bits of each shift, so anything above 24 bits is dropped: 0xFF1A73E8
// gives 1A, 73, E8.
Rgb8 rgb8(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)};
}

// Text that does not parse is shown as black; colour_of_hex reports the same case as no value.
Color color_of_text(std::string_view text) {
    const auto rgb = parse_hex_color(text);
    return Color::rgb(rgb ? *rgb & 0xFFFFFF : 0);
}

// One swatch: its fill, the grey outline of the theme rows and the orange
// mark while hovered, under the cursor or reached by Tab, named by its
// colour's text. True when clicked.
bool swatch(toolkit::Ui& ui, const std::string& text, bool outlined, bool marked) {
    Color fill = color_of_text(text);
    fill.a = 1;
    auto [rect, response] = ui.allocate_exact_size({16, 14}, toolkit::Sense::clickable());
    response.widget_info(toolkit::WidgetInfo{toolkit::WidgetType::Button, text, response.enabled});
    ui.painter().rect_filled(rect, 1, fill);
    if (outlined) ui.painter().rect_stroke(rect, 1, {1, Color::rgb(0xC8C8C8)});
    // Focus counts only while the context says it should be visible, so a swatch focused without
    // that gets no mark.
    if (response.hovered() || marked || (response.has_focus() && ui.ctx().focus_visible())) {
        toolkit::RectShape mark;
        mark.rect = rect.inflated(1);
        mark.radii = toolkit::CornerRadii::all(1);
        mark.stroke = toolkit::solid_stroke(Color::rgb(0xE87D2B), 1.5, toolkit::StrokePosition::Outside);
        ui.painter().add(std::move(mark));
    }
    return response.clicked();
}

}  // namespace

std::optional<toolkit::Color> colour_of_hex(std::string_view text) {
    const auto rgb = parse_hex_color(text);
    if (!rgb) return std::nullopt;
    return Color::rgb(*rgb & 0xFFFFFF);
}

// Writes `output` only on a click and otherwise leaves the caller's value alone. These swatches
// are row 6 of the cursor's grid, below theme rows 0 to 5; an empty cursor matches none of them.
void standard_colour_row(toolkit::Ui& ui, std::optional<PaletteCursor> cursor, std::optional<std::string>& output) {
    ui.scope_with(toolkit::Layout::left_to_right(toolkit::Align::Center), [&](toolkit::Ui& row) {
        row.spacing().item_spacing = {2, 2};
        for (unsigned c = 0; c < 10; ++c)
            if (swatch(row, kStandardColors[c], false, cursor == PaletteCursor{6, c})) output = kStandardColors[c];
    }, 14);  // one swatch high, so the row stays at the top of a tall place
}

// Rows stop at the ends, 0 and 6, while columns wrap round within 0 to 9. If up and down arrive
// together, up wins; left and right together cancel out.
std::optional<PaletteCursor> palette_cursor_after_keys(std::optional<PaletteCursor> cursor, ArrowKeys keys) {
    if (!keys.any()) return cursor;
    // The first arrow key only places the cursor in the top row: right starts at column 1, left at
    // column 9, up or down at column 0.
    if (!cursor) return PaletteCursor{0, keys.right ? 1u : keys.left ? 9u : 0u};
    PaletteCursor c = *cursor;
    if (keys.up) c.row = c.row == 0 ? 0 : c.row - 1;
    else if (keys.down) c.row = std::min(c.row + 1, 6u);
    // Adding 9 steps back by one without going below zero: column 0 becomes 9. Subtracting 1 from
    // an unsigned 0 would wrap to a huge number and land on column 5.
    if (keys.left) c.column = (c.column + 9) % 10;
    if (keys.right) c.column = (c.column + 1) % 10;
    return c;
}

// Out-of-range cells are tolerated: a row of 6 or more means the standard colours, with the column
// held to 9, and a theme column past the array counts as black before tinting. The grid shows only
// the first ten of the twelve theme colours.
std::string palette_color_text(const std::array<std::uint32_t, 12>& theme_colors, PaletteCursor cell) {
    if (cell.row >= 6) return kStandardColors[std::min(cell.column, 9u)];
    const std::uint32_t base = cell.column < theme_colors.size() ? theme_colors[cell.column] : 0;
    return hex_text(apply_tint(rgb8(base), kPaletteTints[cell.row]));
}

std::optional<std::string> color_palette_popup(toolkit::Ui& ui, const std::array<std::uint32_t, 12>& theme_colors,
                                               const std::string& none_label) {
    const toolkit::Id cursor_id = ui.id().with("__color_palette");
    std::optional<PaletteCursor> cursor = ui.ctx().data().get_temp<std::optional<PaletteCursor>>(cursor_id).value_or(std::nullopt);
    std::optional<std::string> result;

    // Keyboard first; the keys it reads are taken out of the frame so that
    // no other widget moves on them, and the pop-up it lies in is not walked
    // entry by entry as a list.
    ui.ctx().popup_takes_arrows(ui.layer_id().id);
    auto& input = ui.ctx().input_mut();
    const ArrowKeys keys{input.key_pressed(toolkit::Key::ArrowUp), input.key_pressed(toolkit::Key::ArrowDown),
                         input.key_pressed(toolkit::Key::ArrowLeft), input.key_pressed(toolkit::Key::ArrowRight)};
    const bool enter = input.key_pressed(toolkit::Key::Enter);
    // Moved before the grid is drawn, so the mark appears in its new place in the same frame, and
    // an Enter arriving with an arrow picks the cell moved to.
    cursor = palette_cursor_after_keys(cursor, keys);
    if (keys.any() || enter) {
        std::erase_if(input.events_mut(), [](const toolkit::Event& e) {
            const auto* k = std::get_if<toolkit::KeyEvent>(&e);
            return k && k->pressed &&
                   (k->key == toolkit::Key::ArrowUp || k->key == toolkit::Key::ArrowDown || k->key == toolkit::Key::ArrowLeft ||
                    k->key == toolkit::Key::ArrowRight || k->key == toolkit::Key::Enter);
        });
    }
    // Without a cursor Enter picks nothing, although its event has been removed above all the
    // same.
    if (enter && cursor) result = palette_color_text(theme_colors, *cursor);
    // A click in the same frame overrides what Enter picked.
    if (auto clicked = color_palette_grid(ui, theme_colors, none_label, cursor)) result = std::move(clicked);
    ui.ctx().data().insert_temp(cursor_id, cursor);
    return result;
}

// Returns "none" for the top button, a colour's text for a swatch, and no value in a frame without
// a click.
std::optional<std::string> color_palette_grid(toolkit::Ui& ui, const std::array<std::uint32_t, 12>& theme_colors,
                                              const std::string& none_label, std::optional<PaletteCursor> cursor) {
    std::optional<std::string> result;
    if (ui.button(none_label).clicked()) result = "none";
    ui.small("Theme Colors");
    toolkit::Grid("theme_grid").spacing({2, 2}).show(ui, [&](toolkit::Ui& grid) {
        for (unsigned r = 0; r < 6; ++r) {
            for (unsigned c = 0; c < 10; ++c) {
                const std::string text = palette_color_text(theme_colors, {r, c});
                if (swatch(grid, text, true, cursor == PaletteCursor{r, c})) result = text;
            }
            grid.end_row();
        }
    });
    ui.small("Standard Colors");
    standard_colour_row(ui, cursor, result);
    return result;
}

}  // namespace kg::sheet::ui
