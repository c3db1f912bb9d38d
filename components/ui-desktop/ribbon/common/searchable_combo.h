// The searchable combo box of the ribbons (font name, font size, number
// format) and the status bar's sheet list: a field that opens a pop-up with
// a filter box on top and the matching choices below. Typing filters (letter
// case ignored), Up and Down move a highlight through the matches, Enter,
// Tab or a click picks, and Enter or Tab on a text that matches nothing
// hands it back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

struct ComboOption {
    std::string value;   // handed back when picked
    std::string label;   // shown
    std::string search;  // what the filter is matched against
};

// What the pop-up handed back this frame.
struct ComboPick {
    enum class Kind : std::uint8_t { Option, Typed };
    Kind kind = Kind::Option;
    std::string text;  // the option's value, or the trimmed typed text
    friend bool operator==(const ComboPick&, const ComboPick&) = default;
};

// The option's search text, lower-cased, contains the lower-cased filter
// (an empty filter matches every option).
bool combo_option_matches(std::string_view filter, const ComboOption& option);
// Positions of the matching options, in list order.
std::vector<std::size_t> combo_matches(std::string_view filter, std::span<const ComboOption> options);

// The keys of one frame over the matches: `move` (Down, Up, PageDown or
// PageUp) moves `highlighted` through them as a list's keys do, stopping at
// its ends, a page key by `page` (the rows the list shows whole) less one,
// and from the match whose value is `current` (the box's value) while
// nothing is highlighted; Enter picks the highlighted match (clamped into
// range), or with no match hands back the trimmed filter when it is not
// empty.
std::optional<ComboPick> combo_filter_keys(std::string_view filter, std::int32_t& highlighted,
                                           std::span<const ComboOption> options, std::string_view current,
                                           std::optional<toolkit::Key> move, std::size_t page, bool enter);

// The pop-up body: filter box, separator, the matching rows, the row the
// keys highlight scrolled into view; in the frame the list opens
// (`opening`) the highlighted row heads the view. Fills `pick` and closes
// the pop-up `popup` when something is chosen.
void combo_filter_list(toolkit::Ui& ui, toolkit::Id combo_id, toolkit::Id popup, std::string& filter,
                       std::int32_t& highlighted, std::span<const ComboOption> options, std::string_view current,
                       bool opening, std::optional<ComboPick>& pick);

// The width of the pop-up's list: its longest label with the rows' padding
// (and the scroll bar's room when the rows outgrow it), at least the filter
// box's 220 and at most 420, and never more than the screen holds.
double combo_list_width(const toolkit::Ui& ui, std::span<const ComboOption> options);

// Where the list's highlight starts when it opens: on the first option
// whose value is the box's current value, else on the first option.
std::int32_t combo_open_highlight(std::string_view current, std::span<const ComboOption> options);

// The combo itself over a field the caller drew: opens on a click on the
// field or at once with `open_now` with the highlight on `current` (the
// value the box shows), keeps its filter and highlight under the field's
// id, and in the frame of a choice returns the picked key or the typed
// text; picking `current` again returns nothing.
std::optional<std::string> searchable_combo(toolkit::Ui& ui, const toolkit::Response& field, std::string_view list_id,
                                            std::span<const std::pair<std::string, std::string>> options,
                                            std::string_view current, bool open_now);

// The "  OK  " button of the ribbon's editor pop-ups (the label is never
// translated): sets `close` when it is clicked, and also when Enter or
// Escape is pressed in the frame, so that Escape closes the pop-up exactly
// as OK does.
void popup_ok_button(toolkit::Ui& ui, bool& close);

}  // namespace kg::sheet::ui
