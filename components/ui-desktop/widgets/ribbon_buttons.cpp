/*
 * Draws the ribbon's buttons by one sequence: measure the translated label, allocate a rectangle
 * that senses the pointer, paint the background, then the icon and text over it, and last attach
 * the accessible name and hover text. The painting order matters, because a fill drawn later would
 * cover the icon. Positions are fixed offsets from the allocated rectangle, so a change to a width
 * or height has to be carried into the offsets that go with it. The split button allocates one
 * rectangle but senses clicks on two parts of it.
 */
#include "components/ui-desktop/widgets/ribbon_buttons.h"

#include <algorithm>
#include <vector>

#include "base/unicode_text.h"
#include "components/ui-desktop/language/current_language.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/theme/ui_palette.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Align2;
using toolkit::Point;
using toolkit::Rect;
using toolkit::Response;

// Used both to measure and to draw the large labels; a different font in either place would put
// text and arrow out of line.
const toolkit::FontRequest kLargeLabelFont{"ui", 11.5};
const toolkit::FontRequest kSmallLabelFont{"ui", 12.5};

std::string tr(toolkit::Ui& ui, const std::string& key) {
    return std::string(translate(current_ui_language(ui.ctx()), key));
}

// The laid-out width in points; empty text counts as 0 without a layout.
double text_width(toolkit::Ui& ui, const std::string& text, const toolkit::FontRequest& font) {
    if (text.empty()) return 0;
    return ui.ctx().layout_text(text, font)->size().width;
}

Rect square_at(Point centre, double side) { return {centre.x - side / 2, centre.y - side / 2, side, side}; }

// The tooltip and the name inspection and accessibility see.
void finish(toolkit::Ui& ui, Response& response, const std::string& tooltip, const std::string& label) {
    // An empty tooltip is not looked up as a key; the name then falls back to `label`, which the
    // callers pass already translated.
    const std::string tip = tooltip.empty() ? std::string() : tr(ui, tooltip);
    name_button(response, toolkit::WidgetType::Button, tip.empty() ? label : tip, tip, ui.is_enabled());
}

}  // namespace

void paint_button_state(toolkit::Ui& ui, const Response& response, double rounding) {
    const UiPalette p = ui_palette(ui.ctx());
    // Pressed is tested first because a held button is usually hovered as well. The focus ring
    // below is independent of both and can appear over either fill.
    if (response.is_pointer_button_down_on()) ui.painter().rect_filled(response.rect, rounding, p.pressed_fill);
    else if (response.hovered()) ui.painter().rect_filled(response.rect, rounding, p.hover_fill);
    // The keyboard's focus (F6, Tab) rings the control.
    if (response.has_focus() && ui.ctx().focus_visible())
        ui.painter().rect_stroke(response.rect, rounding, {1.5, p.accent});
}

void name_button(Response& response, toolkit::WidgetType type, const std::string& name, const std::string& hover,
                 bool enabled) {
    response.widget_info(toolkit::WidgetInfo(type, name, enabled));
    if (!hover.empty()) response.on_hover_text(hover);
}

namespace {

// A large button's label lines (translated) and the width each takes, the
// arrow after the last one included.
struct LargeLabel {
    // `lines` and `widths` run in parallel, one width per line.
    std::vector<std::string> lines;
    std::vector<double> widths;
    double button_width = 44;
};

// The one place where the large button is measured, shared by the drawing and by
// `ribbon_large_button_width`, so a layout computed beforehand agrees with what is drawn.
LargeLabel large_label(toolkit::Ui& ui, const std::string& label, bool has_dropdown) {
    LargeLabel out;
    const std::string text = tr(ui, label);
    for (const std::string_view line : split_at(text, '\n')) out.lines.emplace_back(line);
    const double arrow_width = has_dropdown ? 14 : 0;
    double widest = 0;
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        // Only the last line carries the arrow's 14 points. With lines of 50 and 40 and a dropdown
        // the widths are 50 and 54, so the button becomes 54 + 12 = 66 wide.
        out.widths.push_back(text_width(ui, out.lines[i], kLargeLabelFont) + (i + 1 == out.lines.size() ? arrow_width : 0));
        widest = std::max(widest, out.widths.back());
    }
    // The 12 leaves 6 points on each side of the widest line; a line of 20 would give 32 and is
    // raised to 44.
    out.button_width = std::max(44.0, widest + 12);
    return out;
}

}  // namespace

double ribbon_large_button_width(toolkit::Ui& ui, const std::string& label, bool has_dropdown) {
    return large_label(ui, label, has_dropdown).button_width;
}

Response ribbon_large_button(toolkit::Ui& ui, IconKind kind, const std::string& label, const std::string& tooltip,
                             bool has_dropdown) {
    const UiPalette p = ui_palette(ui.ctx());
    const auto [lines, widths, width] = large_label(ui, label, has_dropdown);
    auto [rect, response] = ui.allocate_exact_size({width, 72}, toolkit::Sense::clickable());
    paint_button_state(ui, response, 5);
    const double cx = rect.x + rect.width / 2;
    // The icon covers 6 to 36 points below the top, which leaves the label lines, centred at 46,
    // 59 and so on, clear of it.
    paint_icon(ui.painter(), square_at({cx, rect.y + 21}, 30), kind, p.text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double cy = rect.y + 46 + 13 * static_cast<double>(i);
        // Centres text and arrow as one unit, since `widths[i]` already includes the arrow on the
        // last line.
        const double left = cx - widths[i] / 2;
        if (!lines[i].empty()) ui.painter().text({left, cy}, Align2::left_center(), lines[i], kLargeLabelFont, p.text);
        // The 10-point arrow fills the end of the 14 reserved points, leaving a gap of 4 after the
        // text.
        if (has_dropdown && i + 1 == lines.size())
            paint_icon(ui.painter(), square_at({left + widths[i] - 5, cy + 1}, 10), IconKind::DropDown, p.text_secondary);
    }
    finish(ui, response, tooltip, lines.empty() ? std::string() : lines[0]);
    return response;
}

Response ribbon_small_button(toolkit::Ui& ui, IconKind kind, const std::string& label, const std::string& tooltip,
                             bool has_dropdown) {
    const UiPalette p = ui_palette(ui.ctx());
    const std::string text = tr(ui, label);
    // The icon takes the first 24 points, then come the text and 6 of margin: a text of 40 gives
    // 70, or 82 with the arrow. Without a label the button is the icon's 24 alone.
    double width = text.empty() ? 24 : text_width(ui, text, kSmallLabelFont) + 6 + 24;
    if (has_dropdown) width += 12;
    auto [rect, response] = ui.allocate_exact_size({width, 23}, toolkit::Sense::clickable());
    paint_button_state(ui, response, 4);
    const double cy = rect.y + rect.height / 2;
    paint_icon(ui.painter(), square_at({rect.x + 12, cy}, 16), kind, p.text);
    if (!text.empty()) ui.painter().text({rect.x + 24, cy}, Align2::left_center(), text, kSmallLabelFont, p.text);
    // Centred 7 from the right edge, the arrow spans 12 to 2 points from it and so stays inside
    // the 12 added for it.
    if (has_dropdown) paint_icon(ui.painter(), square_at({rect.right() - 7, cy + 1}, 10), IconKind::DropDown, p.text_secondary);
    finish(ui, response, tooltip, text);
    return response;
}

Response icon_button(toolkit::Ui& ui, IconKind kind, toolkit::Color color, const std::string& tooltip, double width,
                     double height) {
    auto [rect, response] = ui.allocate_exact_size({width, height}, toolkit::Sense::clickable());
    paint_button_state(ui, response, 4);
    paint_icon(ui.painter(), square_at({rect.x + rect.width / 2, rect.y + rect.height / 2}, 16), kind, color);
    finish(ui, response, tooltip, {});
    return response;
}

Response icon_cell(toolkit::Ui& ui, IconKind kind, toolkit::Color color, double size, double inset) {
    auto [rect, response] = ui.allocate_exact_size({size, size}, toolkit::Sense::hover());
    // A negative inflation shrinks the rectangle: size 20 with an inset of 3 leaves an icon of 14.
    paint_icon(ui.painter(), rect.inflated(-inset), kind, color);
    return response;
}

Response ribbon_icon_button(toolkit::Ui& ui, IconKind kind, bool selected, const std::string& tooltip) {
    const UiPalette p = ui_palette(ui.ctx());
    auto [rect, response] = ui.allocate_exact_size({26, 24}, toolkit::Sense::clickable());
    // Selection is tested before hover, so pointing at a selected button does not replace its
    // fill.
    if (selected) {
        ui.painter().rect_filled(rect, 4, p.pressed_fill);
        ui.painter().rect_stroke(rect, 4, {1, p.selected_border});
    } else if (response.hovered()) {
        ui.painter().rect_filled(rect, 4, p.hover_fill);
    }
    paint_icon(ui.painter(), square_at({rect.x + rect.width / 2, rect.y + rect.height / 2}, 16), kind, p.text);
    finish(ui, response, tooltip, {});
    return response;
}

ColorSplitResponse color_split_button(toolkit::Ui& ui, IconKind kind, std::optional<toolkit::Color> bar_color,
                                      const std::string& tooltip) {
    const UiPalette p = ui_palette(ui.ctx());
    // Only reserves the space and senses hover; the clicks belong to the two parts laid over it,
    // 25 + 13 = 38 points wide.
    auto [rect, whole] = ui.allocate_exact_size({38, 24}, toolkit::Sense::hover());
    (void)whole;
    // The ids come from the untranslated tooltip, so they survive a change of language, but two
    // split buttons under one parent need different tooltips.
    const toolkit::Id base = ui.id().with(tooltip);
    Response main = ui.interact({rect.x, rect.y, 25, rect.height}, base.with("main"), toolkit::Sense::clickable());
    Response arrow = ui.interact({rect.x + 25, rect.y, 13, rect.height}, base.with("arrow"), toolkit::Sense::clickable());
    // Hovering either part lights the whole button, and the divider at 25 shows where the click
    // changes meaning.
    if (main.hovered() || arrow.hovered()) {
        ui.painter().rect_filled(rect, 4, p.hover_fill);
        ui.painter().line_segment({rect.x + 25, rect.y + 3}, {rect.x + 25, rect.bottom() - 3}, {1, p.selected_border});
    }
    paint_icon(ui.painter(), square_at({rect.x + 12.5, rect.y + 10}, 16), kind, p.text);
    // The bar lies at 19 to 22 points, just under the icon, which ends at 18; without a colour it
    // is left out.
    if (bar_color) ui.painter().rect_filled({rect.x + 4, rect.y + 19, 17, 3}, 0, *bar_color);
    paint_icon(ui.painter(), square_at({rect.x + 25 + 6.5, rect.y + rect.height / 2}, 10), IconKind::DropDown,
               p.text_secondary);
    finish(ui, main, tooltip, {});
    // The suffix gives the arrow a name of its own beside the main part's; it gets no hover text.
    arrow.widget_info(toolkit::WidgetInfo(toolkit::WidgetType::Button, tr(ui, tooltip) + " \xE2\x96\xBE", ui.is_enabled()));
    return {main.clicked(), arrow};
}

}  // namespace kg::sheet::ui
