/*
 * Draws the contents of the notice, message, wait and toast surfaces into a `Ui` the caller has
 * already placed. Clicks and keys are reported through the caller's references, which are set but
 * never cleared here, so the caller resets them before the next showing. The message and wait
 * boxes share one header and differ in their button and in the keys that end them.
 */
#include "components/ui-desktop/widgets/message_bodies.h"

#include "components/ui-desktop/icons/vector_icons.h"
#include "components/ui-desktop/widgets/ribbon_buttons.h"

namespace kg::sheet::ui {

namespace {
const toolkit::FontRequest kNoticeFont{"ui", 12.5};
}

void notice_bar_buttons(toolkit::Ui& ui, toolkit::Color icon_color, const std::optional<NoticeAction>& action,
                        NoticeBarClicks& clicks) {
    // Dismiss is added before the action, so in a right-to-left row it takes the outer edge.
    if (icon_button(ui, IconKind::Close, icon_color, "Dismiss", 20, 20).clicked()) clicks.dismissed = true;
    if (action) {
        toolkit::ButtonOptions button(action->first);
        button.font = kNoticeFont;
        // The whole pair is copied out, so the caller gets the dialog kind along with the label.
        if (ui.add_button(button).clicked()) clicks.action = *action;
    }
}

void notice_bar_outline(toolkit::Ui& ui, const NoticeBarLook& look) {
    ui.painter().rect_stroke(ui.max_rect(), 0, {1, look.outline});
}

void message_box_header(const std::string& title, const std::string& text, toolkit::Ui& ui) {
    ui.horizontal([&](toolkit::Ui& row) {
        auto [badge, response] = row.allocate_exact_size({36, 36}, toolkit::Sense::hover());
        (void)response;
        // The middle of the 36-point badge; a radius of 16 leaves 2 points free on each side.
        const toolkit::Point centre{badge.x + 18, badge.y + 18};
        row.painter().circle_filled(centre, 16, toolkit::Color::rgb(0xF2C32E));
        row.painter().text(centre, toolkit::Align2::center_center(), "!", {"ui-bold", 20}, toolkit::Color::rgb(0xFFFFFF));
        row.vertical([&](toolkit::Ui& column) {
            column.strong(title);
            toolkit::LabelOptions body(text);
            body.wrap = true;
            column.add_label(body);
        });
    });
}

void message_box_body(const std::string& title, const std::string& text, bool& closed, toolkit::Ui& ui) {
    message_box_header(title, text, ui);
    ui.add_space(8);
    ui.scope_with(toolkit::Layout::right_to_left(toolkit::Align::Center), [&](toolkit::Ui& row) {
        if (row.button("  OK  ").clicked()) closed = true;
    }, ui.spacing().interact_size_y);
    // The keys are read from the frame's input, so they close the box without the button having
    // focus.
    if (ui.input().key_pressed(toolkit::Key::Enter) || ui.input().key_pressed(toolkit::Key::Escape)) closed = true;
}

void wait_box_body(const std::string& title, const std::string& text, const std::string& cancel_label, bool& cancelled,
                   toolkit::Ui& ui) {
    message_box_header(title, text, ui);
    ui.add_space(8);
    ui.scope_with(toolkit::Layout::right_to_left(toolkit::Align::Center), [&](toolkit::Ui& row) {
        toolkit::ButtonOptions button("  " + cancel_label + "  ");
        if (row.add_button(button).clicked()) cancelled = true;
    }, ui.spacing().interact_size_y);
    // Sets the same flag as the button, so the caller can't tell the two apart.
    if (ui.input().key_pressed(toolkit::Key::Escape)) cancelled = true;
}

void toast_body(const std::string& text, toolkit::Ui& ui) {
    toolkit::LabelOptions label(text);
    label.wrap = true;
    // A fixed width, so the line breaks don't depend on the room the area offers.
    label.wrap_width = 320;
    ui.add_label(label);
}

}  // namespace kg::sheet::ui
