/*
 * Draws the data-sheet buttons and combo fields and reports what the pointer does to them. Each
 * control takes its space first, then paints background, icon, text and chevron over one another
 * in that order, and last gets its translated name and hover text. Colours come mostly from the
 * palette of the current theme, and the enabled state fades icons. The controls only report:
 * acting on a click or opening a list is left to the caller.
 */
#include "components/ui-desktop/ribbon/compact/ds_buttons.h"

#include <algorithm>
#include <cmath>

#include "components/ui-desktop/icons/ribbon_icons.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "components/ui-desktop/widgets/ribbon_buttons.h"

namespace kg::sheet::ui {
namespace {

using toolkit::Color;
using toolkit::Rect;

// The number under which the icon painter draws the small down arrow.
constexpr int kButtonChevron = 38;
const toolkit::FontRequest kLabel115{"ui", 11.5};
// `data_sheet_small_button` measures its label at size 12 to work out its width, so the two sizes
// must change together.
const toolkit::FontRequest kLabel12{"ui", 12};

std::string button_tr(const SpreadsheetUi& s, const std::string& key) { return std::string(translate(s.ui_state.language, key)); }

// Used for disabled icons: alpha 0.5 with factor 0.4 gives 51 of 255, which is 0.2.
Color button_faded(Color c, float f) {
    // Premultiplied channels scaled and rounded: straight colour keeps its
    // channels, alpha takes the factor.
    return Color{c.r, c.g, c.b, std::round(c.a * f * 255.0f) / 255.0f};
}

// A line one pixel wide, centred here, fills one pixel column instead of blurring over two. At 2
// pixels per point, 10.3 becomes (20 + 0.5) / 2 = 10.25.
double button_pixel_centre(double x, double p) { return (std::floor(x * p) + 0.5) / p; }

void button_chevron(const toolkit::Ui& ui, toolkit::Point centre, Color colour) {
    paint_data_sheet_button_icon(ui.painter(), {centre.x - 5, centre.y - 5, 10, 10}, kButtonChevron, colour);
}

}  // namespace

double data_sheet_text_width(toolkit::Context& ctx, const std::string& text, double size) {
    return ctx.layout_text(text, toolkit::FontRequest{"ui", size})->size().width;
}

void data_sheet_button_background(toolkit::Ui& ui, const toolkit::Response& r, bool selected) {
    const UiPalette p = ui_palette(ui.ctx());
    const Rect rect = r.rect;
    const toolkit::Painter painter = ui.painter();
    // An unselected button leaves its look to the shared button painter; the code below is for the
    // selected state alone.
    if (!selected) {
        paint_button_state(ui, r, 4);
        return;
    }
    if (p.dark) {
        painter.rect_filled(rect, 4, p.accent_soft);
        painter.rect_stroke(rect, 4, {1, p.accent});
    } else {
        painter.rect_filled(rect, 4, Color::rgb(0xE3EBFD));
        painter.rect_stroke(rect, 4, {1, Color::rgb(0xB5C8F6)});
    }
    // Painted last, so that a press still shows on top of the selected fill.
    if (r.is_pointer_button_down_on()) painter.rect_filled(rect, 4, p.pressed_fill);
}

Color data_sheet_icon_color(const toolkit::Ui& ui) {
    const UiPalette p = ui_palette(ui.ctx());
    const Color c = p.dark ? p.text : Color::rgb(0x374151);
    // A disabled icon keeps its hue at 40% strength, whereas disabled labels switch to the
    // secondary text colour.
    return ui.is_enabled() ? c : button_faded(c, 0.4f);
}

void finish_data_sheet_button(SpreadsheetUi& s, toolkit::Response& r, const std::string& name, const std::string& hover,
                              toolkit::WidgetType type) {
    // An empty hover text is passed on as empty and not looked up as a translation key.
    name_button(r, type, button_tr(s, name), hover.empty() ? std::string() : button_tr(s, hover), r.enabled);
}

toolkit::Response data_sheet_large_button(SpreadsheetUi& s, toolkit::Ui& ui, int icon, const std::string& label,
                                          const std::string& hover, bool has_arrow, double width, double height) {
    // The offsets below are fixed from the top and do not follow `height`: the icon takes 7 to 31,
    // the label is centred at 44 and the chevron takes 52 to 62. A button with an arrow therefore
    // needs a height of at least 62.
    auto [rect, r] = ui.allocate_exact_size({width, height}, toolkit::Sense::clickable());
    const UiPalette p = ui_palette(ui.ctx());
    data_sheet_button_background(ui, r, false);
    const double cx = rect.x + rect.width / 2;
    paint_data_sheet_button_icon(ui.painter(), {cx - 12, rect.y + 7, 24, 24}, icon, data_sheet_icon_color(ui));
    const std::string text = button_tr(s, label);
    const auto layout = ui.ctx().layout_text(text, kLabel115);
    // Rounded to whole points so the label does not start at a fraction: centred on 30, a text 41
    // wide would start at 9.5 and is moved to 10.
    const toolkit::Point at{std::round(cx - layout->size().width / 2), std::round(rect.y + 44 - layout->size().height / 2)};
    ui.painter().text(at, toolkit::Align2::left_top(), text, kLabel115, ui.is_enabled() ? p.text : p.text_secondary);
    if (has_arrow) button_chevron(ui, {cx, rect.y + 57}, p.text_secondary);
    finish_data_sheet_button(s, r, label, hover);
    return r;
}

toolkit::Response data_sheet_small_button(SpreadsheetUi& s, toolkit::Ui& ui, int icon,
                                          const std::optional<std::string>& label, bool has_arrow, bool selected,
                                          const std::string& name, const std::string& hover) {
    const std::string text = label ? button_tr(s, *label) : std::string();
    // The 28 is where the text starts (6 before the icon, then 22), the 12 makes room for the
    // chevron and the 7 is the right margin. A text 40.3 wide with an arrow gives 87.3, rounded up
    // to 88 so that the label is not squeezed.
    const double width = label ? std::ceil(data_sheet_text_width(ui.ctx(), text, 12) + 28 + (has_arrow ? 12 : 0) + 7)
                               : (has_arrow ? 36 : 26);
    auto [rect, r] = ui.allocate_exact_size({width, 26}, toolkit::Sense::clickable());
    const UiPalette p = ui_palette(ui.ctx());
    data_sheet_button_background(ui, r, selected);
    const double cy = rect.y + rect.height / 2;
    const double icon_left = rect.x + (label ? 6 : 5);
    paint_data_sheet_button_icon(ui.painter(), {icon_left, cy - 8, 16, 16}, icon, data_sheet_icon_color(ui));
    if (label)
        ui.painter().text({icon_left + 22, cy}, toolkit::Align2::left_center(), text, kLabel12,
                          ui.is_enabled() ? p.text : p.text_secondary);
    if (has_arrow) button_chevron(ui, {rect.right() - 7, cy + 0.5}, p.text_secondary);
    // The name is given apart from the label, since a button with an icon alone has no text to be
    // known by.
    finish_data_sheet_button(s, r, name, hover);
    return r;
}

std::pair<bool, toolkit::Response> data_sheet_split_button(SpreadsheetUi& s, toolkit::Ui& ui, int icon,
                                                           std::optional<Color> colour, const std::string& hover) {
    const Rect rect = ui.allocate_space({36, 26});
    // Centres the button in the space it was given, should that be taller than 26.
    const Rect whole{rect.x, rect.y + (rect.height - 26) / 2, 36, 26};
    const Rect main_rect{whole.x, whole.y, 26, 26}, arrow_rect{whole.x + 26, whole.y, 10, 26};
    // Both ids are made from the hover text, so two split buttons in the same Ui need different
    // hover texts or their halves would share ids.
    toolkit::Response main = ui.interact(main_rect, ui.id().with(hover).with("main"), toolkit::Sense::clickable());
    toolkit::Response arrow = ui.interact(arrow_rect, ui.id().with(hover).with("arrow"), toolkit::Sense::clickable());
    const UiPalette p = ui_palette(ui.ctx());
    const toolkit::Painter painter = ui.painter();
    const double px = ui.ctx().pixels_per_point();
    // Hovering either half lights the whole button, to show that they belong together; the press
    // below darkens only the half being pressed.
    if (main.hovered() || arrow.hovered() || main.is_pointer_button_down_on() || arrow.is_pointer_button_down_on())
        painter.rect_filled(whole, 4, p.hover_fill);
    if (main.is_pointer_button_down_on()) painter.rect_filled(main_rect, 4, p.pressed_fill);
    else if (arrow.is_pointer_button_down_on()) painter.rect_filled(arrow_rect, 4, p.pressed_fill);
    const double divider = button_pixel_centre(whole.x + 26, px);
    painter.line_segment({divider, whole.y + 5}, {divider, whole.bottom() - 5}, {1 / px, p.selected_border});
    const double cy = whole.y + whole.height / 2;
    // The icon moves up 2 to make room for the colour bar.
    paint_data_sheet_button_icon(painter, {whole.x + 5, cy - 8 - (colour ? 2 : 0), 16, 16}, icon, data_sheet_icon_color(ui));
    if (colour) {
        // The bar's top is snapped to a whole pixel so its edge stays sharp: with `cy` 13 and 1.5
        // pixels per point, 32.25 becomes 32, or about 21.33 points.
        const double y = std::round((cy + 8.5) * px) / px;
        const Rect bar{whole.x + 6, y, 14, 3};
        painter.rect_filled(bar, 1, *colour);
        // A nearly white bar would be lost on a light background, so it gets a thin outline. All
        // three channels must be high: 0xF5F5F5 is outlined, 0xFFFF00 is not.
        if (colour->r * 255 > 240 && colour->g * 255 > 240 && colour->b * 255 > 240)
            painter.rect_stroke(bar, 1, {1 / px, p.selected_border});
    }
    button_chevron(ui, {arrow_rect.x + arrow_rect.width / 2, cy + 0.5}, p.text_secondary);
    finish_data_sheet_button(s, main, hover, hover);
    arrow.widget_info(toolkit::WidgetInfo{toolkit::WidgetType::Button, button_tr(s, hover) + " options", arrow.enabled});
    // The main half is reduced to whether it was clicked, while the arrow's full response goes
    // back, with the rectangle and id a list can be attached to.
    return {main.clicked(), arrow};
}

toolkit::Response data_sheet_combo_field(SpreadsheetUi& s, toolkit::Ui& ui, const std::string& shown, double width,
                                         const std::string& hover, double height) {
    // The whole slot takes clicks, even where it is higher than the field painted in it.
    auto [rect, r] = ui.allocate_exact_size({width, height}, toolkit::Sense::clickable());
    const UiPalette p = ui_palette(ui.ctx());
    const toolkit::Painter painter = ui.painter();
    // The field is 24 high, centred in its slot.
    const double field_height = std::min(24.0, height);
    const Rect field{rect.x, rect.y + (height - field_height) / 2, rect.width, field_height};
    painter.rect_filled(field, 4, p.field_fill);
    // The resting outline lies a quarter of the way from the divider colour to the secondary text
    // colour: channels of 0.2 and 0.6 give 0.3. Hovering uses the full secondary colour.
    const Color quarter = toolkit::Color{p.divider.r + (p.text_secondary.r - p.divider.r) * 0.25f,
                                         p.divider.g + (p.text_secondary.g - p.divider.g) * 0.25f,
                                         p.divider.b + (p.text_secondary.b - p.divider.b) * 0.25f, 1.0f};
    painter.rect_stroke(field, 4, {1, r.hovered() ? p.text_secondary : quarter});
    const double cy = rect.y + rect.height / 2;
    // A longer text ends in an ellipsis before the chevron.
    const double room = rect.width - 26;
    // The 26 is the 8 before the text plus the 18 kept for the chevron, so a field 100 wide leaves
    // 74. A field of 26 or less shows the chevron alone.
    if (room > 0)
        painter.with_clip_rect({rect.x, rect.y, std::max(0.0, rect.width - 18), rect.height})
            .text({rect.x + 8, cy}, toolkit::Align2::left_center(), shown, kLabel12, p.text, room);
    button_chevron(ui, {rect.right() - 11, cy + 0.5}, p.text_secondary);
    // The hover text doubles as the field's name; the value shown is not part of it.
    finish_data_sheet_button(s, r, hover, hover, toolkit::WidgetType::ComboBox);
    return r;
}

}  // namespace kg::sheet::ui
