#include "components/ui-desktop/ribbon/common/searchable_combo.h"

#include <algorithm>

#include "base/ascii_text.h"
#include "base/unicode_case.h"
#include "base/utf8.h"
#include "toolkit/core/containers.h"
#include "toolkit/core/popups.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {
namespace {

// A row's least height and the list's greatest.
constexpr double kComboRowHeight = 20, kComboListHeight = 240;
// The list is never narrower than its filter box nor wider than this.
constexpr double kComboListMinWidth = 220, kComboListMaxWidth = 420;

// A row is at least as high as any control, so the theme's interactive
// height sets it.
double combo_row_height(const toolkit::Spacing& spacing) { return std::max(kComboRowHeight, spacing.interact_size_y); }

// The rows the list shows whole at once (its height over a row's, the one
// cut at its foot not counted): a page for PageUp and PageDown, which then
// land on the last row in full view, never past it.
std::size_t combo_page_rows(const toolkit::Spacing& spacing) {
    return std::max<std::size_t>(1, static_cast<std::size_t>(kComboListHeight / combo_row_height(spacing)));
}

struct ComboMemory {
    std::string filter;
    std::int32_t highlighted = 0;
};

}  // namespace

bool combo_option_matches(std::string_view filter, const ComboOption& option) {
    if (filter.empty()) return true;
    return unicode_full_lower(option.search).find(unicode_full_lower(filter)) != std::string::npos;
}

std::vector<std::size_t> combo_matches(std::string_view filter, std::span<const ComboOption> options) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < options.size(); ++i)
        if (combo_option_matches(filter, options[i])) out.push_back(i);
    return out;
}

std::optional<ComboPick> combo_filter_keys(std::string_view filter, std::int32_t& highlighted,
                                           std::span<const ComboOption> options, std::string_view current,
                                           std::optional<toolkit::Key> move, std::size_t page, bool enter) {
    const std::vector<std::size_t> matches = combo_matches(filter, options);
    const std::size_t n = matches.size();
    if (n > 0 && move) {
        const std::size_t at = highlighted >= 0 && static_cast<std::size_t>(highlighted) < n ? static_cast<std::size_t>(highlighted) : n;
        // With no highlight the keys start from the box's value where the
        // filter still shows it.
        std::size_t shown = n;
        for (std::size_t m = 0; m < n && shown == n; ++m)
            if (options[matches[m]].value == current) shown = m;
        highlighted = static_cast<std::int32_t>(toolkit::list_key_step(at, n, page, *move, shown));
    }
    if (!enter) return std::nullopt;
    if (n > 0) {
        const auto at = static_cast<std::size_t>(std::clamp<std::int64_t>(highlighted, 0, static_cast<std::int64_t>(n) - 1));
        return ComboPick{ComboPick::Kind::Option, options[matches[at]].value};
    }
    const std::string_view typed = trim_ascii_space(filter);
    if (typed.empty()) return std::nullopt;
    return ComboPick{ComboPick::Kind::Typed, std::string(typed)};
}

void combo_filter_list(toolkit::Ui& ui, toolkit::Id combo_id, toolkit::Id popup, std::string& filter,
                       std::int32_t& highlighted, std::span<const ComboOption> options, std::string_view current,
                       bool opening, std::optional<ComboPick>& pick) {
    toolkit::InputState& input = ui.ctx().input_mut();
    // The keys that walk the list (Home and End stay the filter box's).
    static constexpr toolkit::Key kListKeys[] = {toolkit::Key::ArrowDown, toolkit::Key::ArrowUp, toolkit::Key::PageDown,
                                                 toolkit::Key::PageUp};
    std::optional<toolkit::Key> move;
    for (const toolkit::Key k : kListKeys)
        if (input.key_pressed(k)) move = k;
    // Tab leaves the list as it leaves any list (the toolkit closes it and
    // moves the focus on from the box), taking what Enter would.
    const bool tab = input.key_pressed(toolkit::Key::Tab);
    const bool enter = input.key_pressed(toolkit::Key::Enter) || tab;
    // The keys the list takes never reach the filter box.
    if (move || enter)
        std::erase_if(input.events_mut(), [](const toolkit::Event& e) {
            const auto* k = std::get_if<toolkit::KeyEvent>(&e);
            return k && k->pressed &&
                   (k->key == toolkit::Key::Enter || std::find(std::begin(kListKeys), std::end(kListKeys), k->key) != std::end(kListKeys));
        });
    const toolkit::Id text_id = combo_id.with("__combo_text");
    toolkit::TextEdit edit = toolkit::TextEdit::singleline(filter);
    edit.id(text_id).hint_text("Type to filter\xE2\x80\xA6").desired_width(220);
    if (!tab && (!ui.memory().has_focus(text_id) || !input.focused())) {
        ui.memory().request_focus(text_id);
        edit.cursor(toolkit::CharRange::at(utf8_to_utf32(filter).size()));
    }
    (void)edit.show(ui);
    if (auto chosen = combo_filter_keys(filter, highlighted, options, current, move, combo_page_rows(ui.style().spacing), enter))
        pick = std::move(chosen);
    ui.separator();
    const std::vector<std::size_t> matches = combo_matches(filter, options);
    // The pointer takes the highlight when it moves onto a row: resting over
    // the list it would otherwise take back each key's move in its frame.
    const bool pointer_moved = ui.input().delta().x != 0 || ui.input().delta().y != 0;
    // Each opening shows the highlighted row (the box's value) at the top,
    // wherever the list was left when it last closed.
    toolkit::ScrollArea::vertical("combo_rows").max_height(kComboListHeight).opening(opening).show(ui, [&](toolkit::Ui& rows) {
        rows.spacing().item_spacing.y = 0;
        // Every row as wide as the list, a longer label cut at its edge.
        const double row_width = rows.available_size().width;
        // The height the page keys count by (the button would grow a lower
        // one to the theme's least).
        const double row_height = combo_row_height(ui.style().spacing);
        for (std::size_t m = 0; m < matches.size(); ++m) {
            toolkit::ButtonOptions row(options[matches[m]].label, {row_width, row_height}, false);
            // Read down a common left edge, as any list's rows (the number
            // formats' padded labels line up in columns).
            row.text_at_left = true;
            row.selected = static_cast<std::int64_t>(m) == highlighted;
            const toolkit::Response r = rows.add_button(row);
            // The row a key moved the highlight to scrolls into view, as
            // does the value's row as the list opens.
            if ((move || opening) && row.selected) rows.ctx().reveal_rect(r.rect);
            if (r.hovered() && pointer_moved) highlighted = static_cast<std::int32_t>(m);
            if (r.clicked()) pick = ComboPick{ComboPick::Kind::Option, options[matches[m]].value};
        }
    });
    if (pick) ui.memory().close_popup(popup);
}

double combo_list_width(const toolkit::Ui& ui, std::span<const ComboOption> options) {
    const toolkit::FontRequest font = ui.style().font(toolkit::TextStyle::Button);
    double widest = 0;
    for (const ComboOption& o : options) widest = std::max(widest, ui.ctx().layout_text(o.label, font)->size().width);
    double width = widest + 2 * ui.style().spacing.button_padding.x;
    // Room for the scroll bar beside the rows when they outgrow the list.
    const toolkit::Spacing& spacing = ui.style().spacing;
    if (static_cast<double>(options.size()) * combo_row_height(spacing) > kComboListHeight)
        width += toolkit::kScrollBarWidth + 2;
    // On a narrow screen the list keeps inside it, with the pop-up's frame.
    const double screen = ui.ctx().screen_rect().width - 2 * (spacing.menu_margin + spacing.window_margin);
    return std::max(0.0, std::min({std::max(width, kComboListMinWidth), kComboListMaxWidth, screen}));
}

std::int32_t combo_open_highlight(std::string_view current, std::span<const ComboOption> options) {
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i].value == current) return static_cast<std::int32_t>(i);
    return 0;
}

std::optional<std::string> searchable_combo(toolkit::Ui& ui, const toolkit::Response& field, std::string_view list_id,
                                            std::span<const std::pair<std::string, std::string>> options,
                                            std::string_view current, bool open_now) {
    const toolkit::Id combo_id = field.id.with(list_id);
    const toolkit::Id popup = combo_id.with("popup");
    toolkit::Memory& memory = ui.memory();
    const bool was_open = memory.is_popup_open(popup);
    bool opening = false;
    std::vector<ComboOption> list;
    list.reserve(options.size());
    for (const auto& o : options) list.push_back({o.first, o.second, o.second});
    if ((field.clicked() && field.enabled) || (open_now && !was_open)) {
        if (was_open && !open_now) memory.close_popup(popup);
        else memory.open_popup_above(ui.layer_id().id, popup);
        // Each opening starts on the box's own value, so Enter at once
        // keeps it.
        if (!was_open) {
            ui.ctx().data().insert_temp(combo_id, ComboMemory{{}, combo_open_highlight(current, list)});
            opening = true;
        }
    }
    if (!memory.is_popup_open(popup)) return std::nullopt;
    ComboMemory state = ui.ctx().data().get_temp<ComboMemory>(combo_id).value_or(ComboMemory{});
    std::optional<ComboPick> pick;
    // As wide as the longest entry, not the room to the screen's edge (the
    // pop-up then moves left to keep inside the screen).
    const double width = combo_list_width(ui, list);
    toolkit::popup_below_widget(ui, popup, field, [&](toolkit::Ui& body) {
        toolkit::fixed_width_column(body, width, [&](toolkit::Ui& column) {
            combo_filter_list(column, combo_id, popup, state.filter, state.highlighted, list, current, opening, pick);
        });
    });
    if (memory.is_popup_open(popup)) ui.ctx().popup_is_list(popup);
    ui.ctx().data().insert_temp(combo_id, state);
    // While the list is open the typing is the filter's: nothing typed
    // reaches the grid below.
    std::erase_if(ui.ctx().input_mut().events_mut(), [](const toolkit::Event& e) {
        return std::holds_alternative<toolkit::TextEvent>(e) || std::holds_alternative<toolkit::KeyEvent>(e);
    });
    // The value the box already shows, picked again, changes nothing.
    if (!pick || (pick->kind == ComboPick::Kind::Option && pick->text == current)) return std::nullopt;
    return pick->text;
}

void popup_ok_button(toolkit::Ui& ui, bool& close) {
    const toolkit::InputState& input = ui.ctx().input();
    if (ui.button("  OK  ").clicked() || input.key_pressed(toolkit::Key::Enter) ||
        input.key_pressed(toolkit::Key::Escape))
        close = true;
}

}  // namespace kg::sheet::ui
