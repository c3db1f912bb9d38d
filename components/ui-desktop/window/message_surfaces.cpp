#include "components/ui-desktop/window/message_surfaces.h"

#include <string>
#include <variant>

#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/ribbon/common/pane_rows.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "components/ui-desktop/widgets/message_bodies.h"
#include "toolkit/core/containers.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

// The notice bar along the window's top: a warning's lock or a note, the
// text, and at the right Dismiss and the notice's action (which opens its
// dialog and leaves the notice).
void show_notice_bar(SpreadsheetUi& ui, toolkit::Context& ctx) {
    if (!ui.notice) return;
    const UiPalette p = ui_palette(ctx);
    const Notice notice = *ui.notice;
    const NoticeBarLook look{notice.warning ? p.warning_accent : p.info_accent, p.text, p.text_secondary, notice.warning};
    NoticeBarClicks clicks;
    toolkit::TopBottomPanel::top("notice_bar")
        .min_height(20)
        .frame(toolkit::Frame::none()
                   .with_fill(notice.warning ? p.warning_fill : p.info_fill)
                   .with_margin(toolkit::Margin{12, 12, 0, 0}))
        .show(ctx, [&](toolkit::Ui& bar) {
            notice_bar_outline(bar, look);
            notice_title_row(bar, notice.text, notice.warning, look.outline, look.text, [&](toolkit::Ui& right) {
                notice_bar_buttons(right, look.button_icon, notice.action, clicks);
            });
        });
    if (clicks.action) open_dialog(ui, clicks.action->second, Json::object());
    if (clicks.dismissed) ui.notice.reset();
}

// The pending message over a dimmed window until OK, Enter or Escape.
void show_message_box(SpreadsheetUi& ui, toolkit::Context& ctx) {
    const auto take_keys = [&ctx] {
        std::erase_if(ctx.input_mut().events_mut(), [](const toolkit::Event& e) {
            return std::holds_alternative<toolkit::KeyEvent>(e) || std::holds_alternative<toolkit::TextEvent>(e);
        });
    };
    if (!ui.message_box) {
        ui.message_box_drawn.reset();
        ui.batches_before_message_box = 0;
        return;
    }
    // A box takes only the keys typed after it showed. Those of the frame
    // that first draws it were typed before anyone could see it (an Enter
    // typed while a refused file was still being read), and so were those
    // of the synthetic input queued by then: they go nowhere.
    if (ui.message_box_drawn != ui.message_box) {
        take_keys();
        ui.batches_before_message_box = ui.injected_input.size();
    } else if (ui.input_before_message_box) {
        take_keys();
    }
    ui.message_box_drawn = ui.message_box;
    // The record keeps the English texts (what the control channel reports
    // in every language); the box shows them in the window's language.
    const UiLanguage language = ui.ui_state.language;
    const MessageBox& box = *ui.message_box;
    const std::string title(box.title_source == HeldText::Source::Own ? translate(language, box.title)
                                                                      : translate_message(language, box.title));
    const std::string body(translate_message(language, box.body));
    bool closed = false;
    toolkit::Modal(toolkit::Id::make("message_box"))
        .backdrop_color(toolkit::Color{0, 0, 0, 100.0f / 255.0f})
        .content_width(380)
        .show(ctx, [&](toolkit::Ui& m) { message_box_body(title, body, closed, m); });
    if (closed) {
        ui.message_box.reset();
        ui.message_box_drawn.reset();
        ui.batches_before_message_box = 0;
    }
    // The box is modal: the keys of this frame are its own, so the grid and
    // an open editor below it never act on them (Escape closes the box and
    // leaves the edit).
    take_keys();
}

// While a save waits for the book's calculation: a modal box over the
// dimmed window, which goes on drawing (the status bar says the
// calculation runs) and answering; it takes the frame's keys, so nothing
// typed reaches the grid, and Escape or Cancel gives the save up.
void show_output_wait(SpreadsheetUi& ui, toolkit::Context& ctx) {
    if (!ui.output_wait) return;
    const std::string title(translate(ui.ui_state.language, "Calculating\xE2\x80\xA6"));
    const std::string body(translate(ui.ui_state.language, output_wait_texts(ui.output_wait->command).box_body));
    const std::string cancel(translate(ui.ui_state.language, "Cancel"));
    bool cancelled = false;
    toolkit::Modal(toolkit::Id::make("output_wait"))
        .backdrop_color(toolkit::Color{0, 0, 0, 60.0f / 255.0f})
        .content_width(380)
        .show(ctx, [&](toolkit::Ui& m) { wait_box_body(title, body, cancel, cancelled, m); });
    std::erase_if(ctx.input_mut().events_mut(), [](const toolkit::Event& e) {
        return std::holds_alternative<toolkit::KeyEvent>(e) || std::holds_alternative<toolkit::TextEvent>(e);
    });
    if (cancelled) cancel_output_wait(ui);
}

// A short message above the window's bottom edge for 2.5 seconds.
void show_toast(SpreadsheetUi& ui, toolkit::Context& ctx) {
    if (!ui.toast) return;
    const double shown_for = ui.now_ms() - ui.toast_shown_at;
    if (shown_for > kToastMillis) {
        ui.toast.reset();
        return;
    }
    if (!ui.screen_rect) return;
    const toolkit::Rect screen = *ui.screen_rect;
    // The record keeps the English text; it shows in the window's language.
    const std::string text = ui.toast->shown(ui.ui_state.language);
    toolkit::Area(toolkit::Id::make("toast"))
        .order(toolkit::Order::Tooltip)
        .interactable(false)
        .fixed_pos({screen.x + screen.width / 2 - 160, screen.bottom() - 48})
        .show(ctx, [&](toolkit::Ui& t) {
            toolkit::Frame::popup(ctx.style()).show(t, [&](toolkit::Ui& in) { toast_body(text, in); });
        });
    ctx.request_repaint_after(0.2);
}

}  // namespace kg::sheet::ui
