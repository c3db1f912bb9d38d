// What the window's three message surfaces draw inside their panel, modal
// and area: the notice bar's outline, row and right-hand buttons, the
// message box's badge, texts and OK button, and the toast's wrapped text.
// The window's state decides when they show and what a click changes.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

// A notice's action: the button's label and the kind of dialog it opens.
using NoticeAction = std::pair<std::string, std::string>;

struct NoticeBarLook {
    toolkit::Color outline;      // the bar's outline and its icon
    toolkit::Color text;         // the message
    toolkit::Color button_icon;  // the Dismiss cross
    bool warning = false;        // a lock for a warning, a note otherwise
};

// What the user did with the bar's buttons this frame.
struct NoticeBarClicks {
    bool dismissed = false;
    std::optional<NoticeAction> action;
};

// The bar's outline (its row is the notice box's title row, `notice_title_row`).
void notice_bar_outline(toolkit::Ui& ui, const NoticeBarLook& look);
// Right to left: Dismiss (a 20 x 20 cross), then the action's button when
// there is one (its label as given).
void notice_bar_buttons(toolkit::Ui& ui, toolkit::Color icon_color, const std::optional<NoticeAction>& action,
                        NoticeBarClicks& clicks);

// The message box's body, 380 points wide: the header, then "  OK  " at the
// right; `closed` is set by OK, Enter or Escape.
void message_box_body(const std::string& title, const std::string& text, bool& closed, toolkit::Ui& ui);
// The warning badge beside the title (bold) and the text (wrapped).
void message_box_header(const std::string& title, const std::string& text, toolkit::Ui& ui);

// The body of the box a save waiting for the book's calculation shows:
// the header, then `cancel_label` at the right; `cancelled` is set by it
// or by Escape (Enter does nothing: the wait is not to be ended by
// accident).
void wait_box_body(const std::string& title, const std::string& text, const std::string& cancel_label, bool& cancelled,
                   toolkit::Ui& ui);

// The toast's text, wrapped at 320 points.
void toast_body(const std::string& text, toolkit::Ui& ui);

}  // namespace kg::sheet::ui
