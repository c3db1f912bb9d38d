#include "src-pptx-com-addin/src/overlay/module_toolbar_press.h"

#include "toolkit/core/line_edit.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "src-pptx-com-addin/src/edits/checked_edits.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/host/modal_popup.h"
#include "src-pptx-com-addin/src/overlay/chart_menu.h"
#include "src-pptx-com-addin/src/native/scale_links.h"
#include "src-pptx-com-addin/src/overlay/keyboard.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/selection_toolbar.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/src/overlay/toolbar_popups.h"
#include "src-pptx-com-addin/src/overlay/present.h"
#include "src-pptx-com-addin/ui-model/popups/color_text.h"
#include "src-pptx-com-addin/ui-model/overlay/model/trial_layouts.h"
#include "src-pptx-com-addin/ui-model/toolbar/module_sections.h"
#include "src-pptx-com-addin/ui-model/toolbar/same_scale.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_action.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_control.h"
#include "base/utf8.h"

namespace kg::addin {

namespace pw = platform::window;

namespace {

constexpr std::uint32_t kToolbarKeyEnter = 0x0D, kToolbarKeyEscape = 0x1B, kToolbarKeyUp = 0x26, kToolbarKeyDown = 0x28,
                        kToolbarKeyBack = 0x08, kToolbarKeyLeft = 0x25, kToolbarKeyRight = 0x27, kToolbarKeyHome = 0x24,
                        kToolbarKeyEnd = 0x23, kToolbarKeyDelete = 0x2E, kToolbarKeyA = 0x41;
// A typed value is as long as a chart text may be.
constexpr std::size_t kToolbarTypedLimit = 64 * 1024;

struct OpenChoice {
    std::string chart_ref, element, control;
    Json document;
    std::vector<std::string> options;
    std::optional<std::size_t> highlighted;
    std::vector<std::string> selected;
    // While the list shows in the kit's popup: the option of each popup row
    // (none: its title row); the highlight is the popup's.
    std::optional<std::vector<toolbar::RowSource>> popup_rows;
};

// The text field of a text item: its text, cursor and selection (it opens
// on the item's text, all of it selected).
struct OpenTextField {
    std::string chart_ref, element, control;
    Json document;
    toolkit::LineEdit edit;
    std::vector<std::string> selected;
    bool combo = false;    // the field of an editable combo, over its item
    bool entered = false;  // the combo's Enter took the field's text
};

struct PreparedPress {
    std::string chart_ref, control;
    std::optional<std::size_t> option;
    std::optional<std::string> typed;
    EditCommand command;
};

// The last live slider step written: its chart, its control and the
// add-in's undo-entry count right after it.
struct LiveValue {
    std::string chart_ref, control;
    std::uint64_t undo_entries = 0;
};

struct ToolbarPressState {
    std::optional<OpenChoice> open;
    std::optional<OpenTextField> typing;
    std::optional<pw::Rect> field_box;           // the open field on the screen, as the window shows it
    std::function<void()> field_changed;         // the window's repaint of the field
    std::function<bool()> field_loop;            // the window's modal loop of the field
    std::optional<std::string> panel_field;      // a panel's text cell, whose field opens once the panel closed
    std::optional<PreparedPress> prepared;
    std::vector<std::pair<std::string, pw::Rect>> boxes;
    Json last_press;
    double at_ms = 0;  // when the item of the last press was carried out
    std::optional<LiveValue> live;
};

ToolbarPressState& press_state() {
    thread_local ToolbarPressState state;
    return state;
}

// An item carried out now: its event's "at_ms".
void note_press_time() { press_state().at_ms = pw::message_clock_now_ms(); }

// The toolbar's kind as its command events name it: "charts" for several
// charts, else the toolbar group of the selected element ("general" for
// the chart).
std::string toolbar_kind_now() {
    std::string kind = "general";
    with_overlay_state([&](OverlayState& s) {
        if (s.toolbar.same_scale_status) kind = "charts";
        else if (s.toolbar.element_level) kind = toolbar::toolbar_group_for_element(s.toolbar.element);
    });
    return kind;
}

// Records the toolbar's last command event: the outcome's own members
// (its "control", "option" and "writes" too, which scripts read) with what
// every event carries: when the item was carried out, its id, the
// toolbar's kind and the chart.
void set_last_command_event(Json record, const std::string& chart_ref) {
    ToolbarPressState& ps = press_state();
    record["id"] = record.value("control", "");
    record["at_ms"] = ps.at_ms;
    record["kind"] = toolbar_kind_now();
    record["chart_ref"] = chart_ref;
    ps.last_press = std::move(record);
}

// A write's members of the event: the path and value of the item's write
// (the typed text as a string), the command's kind and the write's time.
void add_write_members(Json& record, const EditCommand& command, const std::optional<std::string>& typed,
                       double write_ms) {
    record["path"] = command.writes.empty() ? std::string() : command.writes.front().path;
    record["value"] = typed ? Json(*typed) : command.writes.empty() ? Json(nullptr) : command.writes.front().value;
    record["command"] = std::string(command_kind_name(command.kind));
    record["write_ms"] = write_ms;
}

// The field opened, changed or closed: the window shows it as it is now.
void field_changed() {
    const std::function<void()> changed = press_state().field_changed;  // a copy: the repaint may reset the state
    if (changed) changed();
}

// The edit keys of an open field, as an edit box has them: the arrows,
// Home, End, Backspace, Delete and Ctrl+A (Shift extends the selection,
// Ctrl goes by words).
std::optional<toolkit::LineEditKey> field_key(std::uint32_t key, bool ctrl) {
    using K = toolkit::LineEditKey;
    switch (key) {
        case kToolbarKeyLeft: return K::left;
        case kToolbarKeyRight: return K::right;
        case kToolbarKeyHome: return K::home;
        case kToolbarKeyEnd: return K::end;
        case kToolbarKeyBack: return K::backspace;
        case kToolbarKeyDelete: return K::del;
        case kToolbarKeyA:
            if (ctrl) return K::select_all;
            return std::nullopt;
        default: return std::nullopt;
    }
}

// An edit key for the open field (any other key does nothing).
bool edit_field_key(std::uint32_t key) {
    ToolbarPressState& ps = press_state();
    if (!ps.typing) return false;
    const toolkit::KeyMods mods{pw::GetKeyState(pw::VK_SHIFT), pw::GetKeyState(pw::VK_CONTROL)};
    const auto edit_key = field_key(key, mods.ctrl);
    if (!edit_key || !toolkit::line_edit_key(ps.typing->edit, *edit_key, mods)) return false;
    field_changed();
    return true;
}

// A key for an editable combo's field while its list runs: Enter takes
// the field's text and ends the list; other keys edit it.
bool combo_field_key(std::uint32_t key) {
    ToolbarPressState& ps = press_state();
    if (!ps.typing) return true;
    if (key == kToolbarKeyEnter) {
        ps.typing->entered = true;
        return true;
    }
    edit_field_key(key);
    return false;
}


// The toolbar's chart and the element it was built for; `selected`: the
// whole selection it acts on (the element is one of them).
struct PressTarget {
    std::string chart_ref, element;
    Json document;
    std::vector<std::string> selected;
};

// The toolbar the press acts on: the element's, over the whole selection
// (the view the overlay presented for it, when it is that one).
std::shared_ptr<const SelectionToolbar> pressed_toolbar(const Json& document, const std::string& element,
                                                        const std::vector<std::string>& selected) {
    return selection_toolbar(document, element, selected.empty() ? std::vector<std::string>{element} : selected);
}

std::optional<PressTarget> press_target() {
    std::optional<PressTarget> out;
    read_overlay_state([&](const OverlayState& s) {
        if (!s.model || !s.model->model || !s.toolbar.show) return;
        // No element selected: the chart-level toolbar, built for the plot.
        out = PressTarget{s.model->chart_ref, s.toolbar.element.value_or("plotArea"), s.model->model->document,
                          s.toolbar.element ? s.toolbar.elements : std::vector<std::string>{}};
    });
    return out;
}

// Runs `body` with the press target and its toolbar (the view points into
// a document exactly the target's and its drawing, both alive while `body`
// runs); false without a target or a drawing, else `body`'s answer.
bool with_pressed_toolbar(const std::function<bool(const PressTarget&, const toolbar::ToolbarView&)>& body) {
    const std::optional<PressTarget> target = press_target();
    if (!target) return false;
    const auto built = pressed_toolbar(target->document, target->element, target->selected);
    if (!built) return false;
    return body(*target, built->view);
}

// The edit of the press, prepared for +17.
void prepare_press(const std::string& chart_ref, const std::string& control, std::optional<std::size_t> option,
                   const Json& document, const std::string& element, const std::vector<std::string>& selected,
                   const std::optional<std::string>& typed = std::nullopt) {
    const auto built = pressed_toolbar(document, element, selected);
    if (!built) return;
    auto command = toolbar::element_toolbar_press(built->view, control, option,
                                                  typed ? std::optional<std::string_view>(*typed) : std::nullopt);
    if (!command) {
        Json record{{"control", control},
                    {"option", option ? Json(*option) : Json(nullptr)},
                    {"writes", 0},
                    {"error", "no command for this selection"}};
        if (typed) record["typed"] = *typed;
        set_last_command_event(std::move(record), chart_ref);
        return;
    }
    press_state().prepared = PreparedPress{chart_ref, control, option, typed, std::move(*command)};
    pw::PostMessage(overlay_hwnd(), kOverlayToolbarPress, 0, 0);
}

}  // namespace

namespace {

// The slider of a toolbar item: the current option and the last one.
std::optional<ModuleToolbarSlider> slider_of(const toolbar::ToolbarItem* item) {
    if (item == nullptr) return std::nullopt;
    const auto knob = toolbar::slider_preview_value(*item);
    if (!knob) return std::nullopt;
    return ModuleToolbarSlider{knob->first, knob->second};
}

}  // namespace

std::optional<ModuleToolbarSlider> module_toolbar_slider(const std::string& id) {
    std::optional<ModuleToolbarSlider> out;
    (void)with_pressed_toolbar([&](const PressTarget&, const toolbar::ToolbarView& built) {
        out = slider_of(toolbar::element_toolbar_item(built, id));
        return true;
    });
    return out;
}

bool apply_module_toolbar_slider_step(const std::string& id, std::size_t value) {
    close_module_toolbar_choice();
    note_press_time();
    return with_pressed_toolbar([&](const PressTarget& target, const toolbar::ToolbarView& built) {
        const std::optional<ModuleToolbarSlider> slider = slider_of(toolbar::element_toolbar_item(built, id));
        if (!slider) return false;
        value = std::min(value, slider->max);
        if (value == slider->value) return false;
        ToolbarPressState& ps = press_state();
        auto command = toolbar::element_toolbar_press(built, id, value);
        if (!command) {
            set_last_command_event(Json{{"control", id}, {"option", value}, {"writes", 0},
                                        {"error", "no command for this selection"}, {"slider", true}, {"joined", false}},
                                   target.chart_ref);
            return false;
        }
        ComPtr<IDispatch> app;
        with_overlay_state([&](OverlayState& s) { app = s.application; });
        if (!app) return false;
        const bool joined = ps.live && ps.live->chart_ref == target.chart_ref && ps.live->control == id &&
                            ps.live->undo_entries == undo_entry_count_tls();
        const double started = pw::message_clock_now_ms();
        auto written = set_native_chart_property(app.get(), target.chart_ref, *command, joined);
        Json record{{"control", id},
                    {"option", value},
                    {"step", value},
                    {"writes", command->writes.size() + command->ops.size()},
                    {"error", nullptr},
                    {"slider", true},
                    {"joined", joined}};
        add_write_members(record, *command, std::nullopt, pw::message_clock_now_ms() - started);
        if (!written) {
            record["error"] = written.error().message + " (" + written.error().code + ")";
            write_log("WARN", "toolbar control \"" + id + "\" on " + target.chart_ref + " failed: " +
                                  written.error().message + " (" + written.error().code + ")");
            show_refused_change(target.chart_ref, written.error().message);
            ps.live.reset();
        } else {
            ps.live = LiveValue{(*written).chart_ref, id, undo_entry_count_tls()};
        }
        set_last_command_event(std::move(record), target.chart_ref);
        if (!written) return false;
        with_overlay_state_presenting([&](OverlayState& s) { return request_sync(s, (*written).chart_ref, "toolbar_command"); });
        return true;
    });
}

void clear_module_toolbar_live_value() { press_state().live.reset(); }

namespace {

// Where a popup of the toolbar opens: the control's box on screen, the
// owner window (the host's frame) and the UI scale.
struct PopupPlace {
    pw::Rect anchor;
    double scale = 1;
    pw::Hwnd owner = 0;
    bool from_keyboard = false;
};

std::optional<PopupPlace> popup_place(const std::string& id, bool from_keyboard) {
    std::optional<PopupPlace> out;
    for (const auto& [box_id, box] : press_state().boxes)
        if (box_id == id) out = PopupPlace{box, 1, 0, from_keyboard};
    if (!out) return std::nullopt;
    with_overlay_state([&](OverlayState& s) {
        if (!s.model) return;
        out->scale = s.model->ui_scale();
        out->owner = s.model->frame_window;
    });
    return out;
}

// What the user chose in a choice's popup: an option, or a colour of the
// picker.
struct PopupChoice {
    std::optional<std::size_t> option;
    std::optional<std::string> colour;
    std::optional<std::string> typed;  // typed into an editable combo's field
};

// Opens the choice's popup at `place` (the kit's list, or the colour
// picker for a colour choice); the open list goes into the snapshot while
// the popup runs. None when dismissed or when no popup could be shown.
std::optional<PopupChoice> run_choice_popup(const PressTarget& target, const toolbar::ToolbarItem& item,
                                            const toolbar::ListValue& list, const PopupPlace& place) {
    OpenChoice open{target.chart_ref, target.element, item.id, target.document, {}, list.current, target.selected,
                    std::nullopt};
    for (const toolbar::ToolbarOption& option : list.options) open.options.push_back(option.label);
    const std::string title = toolbar_popup_title(item.label);
    if (opens_colour_picker(list.options)) {
        const ToolbarPopupWindows& windows = toolbar_popup_windows();
        if (!windows.run_colour) {
            write_log("INFO", "module toolbar: colour picker not shown (no popup window)");
            return std::nullopt;
        }
        ComPtr<IDispatch> app;
        with_overlay_state([&](OverlayState& s) { app = s.application; });
        ColourPopupSpec spec{toolbar_colour_sections(target.document, presentation_theme_colours(app.get())),
                             std::nullopt,
                             title,
                             place.anchor,
                             place.scale,
                             place.owner,
                             place.from_keyboard};
        if (list.current && *list.current < list.options.size() && list.options[*list.current].value.is_string())
            spec.current = list.options[*list.current].value.get<std::string>();
        press_state().open = std::move(open);
        std::optional<std::string> colour;
        {
            const ModalPopupScope modal;
            colour = windows.run_colour(spec);
        }
        press_state().open.reset();
        run_host_key_for_closed_popup();
        if (!colour) return std::nullopt;
        return PopupChoice{std::nullopt, colour, std::nullopt};
    }
    // A list of sizes is an editable combo: its field over the item, opened
    // on the title with all of it selected, and the list without previews
    // under it; Enter takes the highlighted row, else what the field holds.
    const bool combo = toolbar::takes_typed_number(list);
    // Any other list is headed by its title row; the previews follow the path.
    const bool chart_type = list.path == "chartType";
    auto [rows, sources] = toolbar::dropdown_items(list.options, chart_type && !combo,
                                                   !combo && list.path.ends_with("fontFamily"),
                                                   !combo && list.path.ends_with("dashArray"));
    if (!combo) {
        toolbar::KitMenuItem heading;
        heading.label = title;
        heading.kind = toolbar::KitMenuItemKind::Header;
        heading.enabled = false;
        rows.insert(rows.begin(), std::move(heading));
        sources.insert(sources.begin(), std::nullopt);
    }
    std::optional<std::size_t> selected;
    for (std::size_t r = 0; r < sources.size() && list.current; ++r)
        if (sources[r] == list.current) selected = r;
    open.popup_rows = sources;
    press_state().open = std::move(open);
    OverlayPopupMenu request{title,         std::move(rows), place.anchor, place.scale, place.owner, std::nullopt,
                             selected,      place.from_keyboard && !combo, {}};
    if (combo) {
        press_state().typing = OpenTextField{target.chart_ref, target.element, item.id, target.document,
                                             toolkit::LineEdit::all_selected(title), target.selected, true, false};
        request.field_key = [](std::uint32_t vk) { return combo_field_key(vk); };
        field_changed();
    }
    const OverlayPopupRun run = run_overlay_popup(request, "toolbar list");
    press_state().open.reset();
    std::optional<std::string> typed;
    if (combo && press_state().typing) {
        if (press_state().typing->entered) typed = press_state().typing->edit.utf8();
        press_state().typing.reset();
        field_changed();
    }
    if (run.picked && *run.picked < sources.size() && sources[*run.picked])
        return PopupChoice{*sources[*run.picked], std::nullopt, std::nullopt};
    if (typed) return PopupChoice{std::nullopt, std::nullopt, std::move(typed)};
    return std::nullopt;
}

// The edit of a choice made in a popup, for the item as the toolbar has it
// now: an option by its index, or a colour as the one option of the list.
std::optional<EditCommand> choice_edit(const toolbar::ToolbarView& built, const std::string& id, const PopupChoice& choice) {
    if (choice.option) return toolbar::element_toolbar_press(built, id, choice.option);
    if (choice.typed) return toolbar::element_toolbar_press(built, id, std::nullopt, *choice.typed);
    const toolbar::ToolbarItem* item = toolbar::element_toolbar_item(built, id);
    const auto* list = item ? std::get_if<toolbar::ListValue>(&item->value) : nullptr;
    if (!list || !choice.colour || built.context.document == nullptr) return std::nullopt;
    // The chosen colour in the form the control's options are written in.
    const Json value = toolbar::typed_color_value(list->options, *choice.colour);
    toolbar::ToolbarItem chosen = *item;
    chosen.value = toolbar::ListValue{0, list->path, {toolbar::ToolbarOption{value.get<std::string>(), value}}};
    return toolbar::apply_toolbar_action(chosen, true, 0, std::nullopt, built.context);
}

// Writes the choice made in a popup at once; true when written.
bool write_popup_choice(const std::string& id, const PopupChoice& choice) {
    std::optional<EditCommand> command;
    std::string chart_ref;
    (void)with_pressed_toolbar([&](const PressTarget& target, const toolbar::ToolbarView& built) {
        chart_ref = target.chart_ref;
        command = choice_edit(built, id, choice);
        return true;
    });
    const std::optional<std::size_t> option =
        choice.option ? choice.option : choice.typed ? std::nullopt : std::optional<std::size_t>(0);
    if (!command) {
        Json record{{"control", id},
                    {"option", option ? Json(*option) : Json(nullptr)},
                    {"writes", 0},
                    {"error", "no command for this selection"}};
        if (choice.typed) record["typed"] = *choice.typed;
        set_last_command_event(std::move(record), chart_ref);
        return false;
    }
    const bool written = write_module_toolbar_edit(chart_ref, id, option, choice.typed, *command);
    if (choice.colour) press_state().last_press["colour"] = *choice.colour;
    return written;
}

// A panel's columns from a table's: the first heads the row titles; a
// segment column takes the buttons a row has beyond one control per other
// column (two segment columns: three type buttons, then the axis buttons).
std::vector<kit::PanelColumn> panel_columns(const toolbar::GridValue& grid) {
    std::vector<kit::PanelColumn> out;
    std::size_t widest = 0;
    for (const toolbar::ItemSection& row : grid.rows) widest = std::max(widest, row.items.size());
    std::size_t single = 0, segments = 0;
    for (std::size_t c = 1; c < grid.columns.size(); ++c)
        (grid.columns[c].second == toolbar::kSegmentColumn ? segments : single) += 1;
    const std::size_t surplus = widest > single ? widest - single : 0;
    std::size_t segment_seen = 0;
    for (std::size_t c = 0; c < grid.columns.size(); ++c) {
        std::uint64_t count = c == 0 ? 0 : 1;
        if (c > 0 && grid.columns[c].second == toolbar::kSegmentColumn) {
            count = segments == 1 ? surplus : segment_seen == 0 ? std::min<std::size_t>(3, surplus)
                                                                : surplus - std::min<std::size_t>(3, surplus);
            ++segment_seen;
        }
        out.push_back(kit::PanelColumn{grid.columns[c].first, count});
    }
    return out;
}

// The panel of a table item as the toolbar has it now: its title, columns
// and rows of controls (the rows' cells, in the panel's order).
std::optional<KitPanelContent> panel_content(const toolbar::ToolbarView& built, const std::string& id) {
    const toolbar::ToolbarItem* item = toolbar::element_toolbar_item(built, id);
    const auto* grid = item ? std::get_if<toolbar::GridValue>(&item->value) : nullptr;
    if (!grid) return std::nullopt;
    KitPanelContent content{toolbar_popup_title(item->label), panel_columns(*grid), {}};
    for (const toolbar::ItemSection& row : grid->rows) {
        toolbar::ToolbarControlGroup group{row.label, {}};
        for (const toolbar::ToolbarItem& cell : row.items)
            group.controls.push_back(toolbar::ToolbarControl{cell.id, cell.label, cell.group, {}, cell.active});
        content.rows.push_back(std::move(group));
    }
    // The cells' actions as the toolbar's panel control carries them.
    for (const toolbar::ToolbarControlGroup& g : built.groups)
        for (const toolbar::ToolbarControl& c : g.controls)
            if (const auto* panel = std::get_if<toolbar::PanelAction>(&c.action); panel && c.id == id) {
                std::size_t k = 0;
                for (toolbar::ToolbarControlGroup& row : content.rows)
                    for (toolbar::ToolbarControl& cell : row.controls)
                        if (k < panel->controls.size() && panel->controls[k].id == cell.id) cell = panel->controls[k++];
            }
    return content;
}

std::optional<KitPanelContent> current_panel_content(const std::string& id) {
    std::optional<KitPanelContent> out;
    (void)with_pressed_toolbar([&](const PressTarget&, const toolbar::ToolbarView& built) {
        out = panel_content(built, id);
        return true;
    });
    return out;
}

// A control of an open panel activated: a choice opens its own popup over
// the panel and writes what is chosen, a text cell closes the panel for
// its text field, any other cell writes at once; the panel then shows the
// chart as it is now.
PanelAnswer activate_panel_cell(const std::string& panel_id, const std::string& cell_id, const pw::Rect& box,
                                bool by_keyboard) {
    std::optional<PressTarget> target = press_target();
    if (!target) return {PanelAnswer::Kind::Close, std::nullopt};
    std::optional<toolbar::ToolbarItem> cell;
    (void)with_pressed_toolbar([&](const PressTarget&, const toolbar::ToolbarView& built) {
        if (const toolbar::ToolbarItem* found = toolbar::element_toolbar_item(built, cell_id)) cell = *found;
        return true;
    });
    if (!cell) return {PanelAnswer::Kind::Keep, std::nullopt};
    if (toolbar::toolbar_item_takes_text(*cell)) {
        press_state().panel_field = cell_id;
        return {PanelAnswer::Kind::Close, std::nullopt};
    }
    if (const auto* list = std::get_if<toolbar::ListValue>(&cell->value)) {
        double scale = 1;
        pw::Hwnd owner = 0;
        if (auto place = popup_place(panel_id, by_keyboard)) scale = place->scale, owner = place->owner;
        const std::optional<PopupChoice> choice = run_choice_popup(*target, *cell, *list, {box, scale, owner, by_keyboard});
        if (!choice) return {PanelAnswer::Kind::Keep, std::nullopt};
        (void)write_popup_choice(cell_id, *choice);
    } else {
        (void)run_module_toolbar_item(cell_id, std::nullopt);
    }
    std::optional<KitPanelContent> now = current_panel_content(panel_id);
    if (!now) return {PanelAnswer::Kind::Close, std::nullopt};
    return {PanelAnswer::Kind::Replace, std::move(now)};
}

void run_item_panel(const std::string& id, KitPanelContent content, const PopupPlace& place) {
    const ToolbarPopupWindows& windows = toolbar_popup_windows();
    if (!windows.run_panel) {
        write_log("INFO", "module toolbar: panel \"" + id + "\" not shown (no popup window)");
        return;
    }
    KitPanelRequest request{std::move(content), place.anchor, place.scale, place.owner, place.from_keyboard, {}};
    request.activate = [id](std::size_t index, bool by_keyboard, pw::Rect box) -> PanelAnswer {
        std::optional<KitPanelContent> now = current_panel_content(id);
        if (!now) return {PanelAnswer::Kind::Close, std::nullopt};
        std::size_t k = 0;
        for (const toolbar::ToolbarControlGroup& row : now->rows)
            for (const toolbar::ToolbarControl& cell : row.controls)
                if (k++ == index) return activate_panel_cell(id, cell.id, box, by_keyboard);
        return {PanelAnswer::Kind::Keep, std::nullopt};
    };
    press_state().panel_field.reset();
    {
        const ModalPopupScope modal;
        windows.run_panel(request);
    }
    run_host_key_for_closed_popup();
    // A text cell closed the panel: its field runs now, over the toolbar.
    if (const std::optional<std::string> cell = std::exchange(press_state().panel_field, std::nullopt))
        (void)edit_module_toolbar_text(*cell);
}

}  // namespace

bool press_module_toolbar_same_scale() {
    ComPtr<IDispatch> app;
    std::vector<std::string> refs;
    std::string chart_ref;
    bool enabled = false;
    with_overlay_state([&](OverlayState& s) {
        app = s.application;
        chart_ref = s.toolbar.chart_ref;
        for (const OtherChart& other : s.other_charts) refs.push_back(other.chart_id);
        for (const toolbar::ToolbarControlGroup& g : s.toolbar.groups)
            for (const toolbar::ToolbarControl& c : g.controls)
                if (c.id == toolbar::kSameScaleItemId) enabled = !std::holds_alternative<std::monostate>(c.action);
    });
    Json record{{"control", toolbar::kSameScaleItemId}, {"option", nullptr}, {"writes", 0}, {"error", nullptr}};
    if (!enabled || !app || refs.size() < 2) {
        record["error"] = "disabled";
        set_last_command_event(std::move(record), chart_ref);
        return false;
    }
    auto linked = link_chart_scales(app.get(), refs);
    if (linked.ok()) {
        // Each linked chart's document is written.
        record["writes"] = linked.value().value("charts", Json::array()).size();
        record["same_scale"] = linked.value();
    } else {
        record["error"] = linked.error().message + " (" + linked.error().code + ")";
        write_log("WARN", "module toolbar: Same scale failed: " + linked.error().message + " (" + linked.error().code + ")");
        show_refused_change(chart_ref, linked.error().message);
    }
    record["write_ms"] = pw::message_clock_now_ms() - press_state().at_ms;
    set_last_command_event(std::move(record), chart_ref);
    if (linked.ok()) with_overlay_state_presenting([&](OverlayState& s) { return request_sync(s, chart_ref, "toolbar_command"); });
    return linked.ok();
}

void press_module_toolbar_control(const std::string& id, bool from_keyboard) {
    close_module_toolbar_choice();
    note_press_time();
    if (id == toolbar::kSameScaleItemId) {
        (void)press_module_toolbar_same_scale();
        return;
    }
    // A popup runs after the toolbar was built, with nothing borrowed.
    std::optional<PressTarget> popup_target;
    std::optional<toolbar::ToolbarItem> popup_item;
    std::optional<KitPanelContent> panel;
    bool opened_field = false;
    (void)with_pressed_toolbar([&](const PressTarget& target, const toolbar::ToolbarView& built) {
        const toolbar::ToolbarItem* item = toolbar::element_toolbar_item(built, id);
        if (item == nullptr) return true;
        // The "Data" button opens the chart's data instead of writing it.
        if (item->action.form == toolbar::ItemActionForm::OpenDataSheet) {
            ComPtr<IDispatch> app;
            with_overlay_state([&](OverlayState& s) { app = s.application; });
            if (app) open_chart_data(app.get(), target.chart_ref, "module toolbar: data sheet");
            set_last_command_event(Json{{"control", id},
                                        {"option", nullptr},
                                        {"writes", 0},
                                        {"error", nullptr},
                                        {"data_sheet_open", app ? Json(true) : Json(nullptr)},
                                        {"write_ms", pw::message_clock_now_ms() - press_state().at_ms}},
                                   target.chart_ref);
            return true;
        }
        if (const auto* list = std::get_if<toolbar::ListValue>(&item->value)) {
            if (list->options.empty()) return true;
            popup_target = target;
            popup_item = *item;
            return true;
        }
        if (std::holds_alternative<toolbar::GridValue>(item->value)) {
            popup_target = target;
            panel = panel_content(built, id);
            return true;
        }
        if (std::holds_alternative<toolbar::TextValue>(item->value)) {
            opened_field = true;
            return true;
        }
        prepare_press(target.chart_ref, id, std::nullopt, target.document, target.element, target.selected);
        return true;
    });
    if (opened_field) {
        (void)edit_module_toolbar_text(id);
        return;
    }
    if (!popup_target) return;
    const PopupPlace place = popup_place(id, from_keyboard).value_or(PopupPlace{{}, 1, 0, from_keyboard});
    if (panel) {
        set_last_command_event(Json{{"control", id}, {"option", nullptr}, {"writes", 0}, {"panel", "open"}},
                               popup_target->chart_ref);
        return run_item_panel(id, std::move(*panel), place);
    }
    if (!popup_item) return;
    const auto* list = std::get_if<toolbar::ListValue>(&popup_item->value);
    const std::optional<PopupChoice> choice = run_choice_popup(*popup_target, *popup_item, *list, place);
    if (choice) (void)write_popup_choice(id, *choice);
    else
        set_last_command_event(Json{{"control", id}, {"option", nullptr}, {"writes", 0}, {"chosen", nullptr}},
                               popup_target->chart_ref);
}

bool run_module_toolbar_item(const std::string& id, std::optional<std::size_t> option) {
    note_press_time();
    std::optional<EditCommand> command;
    std::string chart_ref;
    (void)with_pressed_toolbar([&](const PressTarget& target, const toolbar::ToolbarView& built) {
        chart_ref = target.chart_ref;
        command = toolbar::element_toolbar_press(built, id, option);
        return true;
    });
    if (!command) return false;
    return write_module_toolbar_edit(chart_ref, id, option, std::nullopt, *command);
}

bool open_module_toolbar_text_field(const std::string& id) {
    close_module_toolbar_choice();
    const bool opened = with_pressed_toolbar([&](const PressTarget& target, const toolbar::ToolbarView& built) {
        const toolbar::ToolbarItem* item = toolbar::element_toolbar_item(built, id);
        if (item == nullptr || !toolbar::toolbar_item_takes_text(*item)) return false;
        const auto* edit = std::get_if<toolbar::TextValue>(&item->value);
        press_state().typing =
            OpenTextField{target.chart_ref, target.element, id, target.document,
                          toolkit::LineEdit::all_selected(edit ? edit->text : std::string()), target.selected, false,
                          false};
        return true;
    });
    if (opened) field_changed();
    return opened;
}

void set_module_toolbar_text_field_loop(std::function<bool()> loop) { press_state().field_loop = std::move(loop); }

bool edit_module_toolbar_text(const std::string& id) {
    const std::function<bool()> loop = press_state().field_loop;  // a copy: the loop may reset the state
    if (!loop) {
        write_log("INFO", "module toolbar: text field of \"" + id + "\" not shown (no window)");
        return false;
    }
    if (!open_module_toolbar_text_field(id)) return false;
    bool entered = false;
    {
        const ModalPopupScope modal;
        entered = loop();
    }
    ToolbarPressState& ps = press_state();
    if (!ps.typing) return true;  // closed meanwhile (the toolbar went away)
    OpenTextField field = std::move(*ps.typing);
    ps.typing.reset();
    field_changed();
    if (!entered) {
        set_last_command_event(Json{{"control", field.control}, {"option", nullptr}, {"writes", 0},
                                    {"error", nullptr}, {"typed", nullptr}},
                               field.chart_ref);
        return true;
    }
    prepare_press(field.chart_ref, field.control, std::nullopt, field.document, field.element, field.selected,
                  field.edit.utf8());
    return true;
}

bool module_toolbar_text_edit_key(std::uint32_t key) { return edit_field_key(key); }

bool module_toolbar_text_char(char32_t c) {
    ToolbarPressState& ps = press_state();
    if (!ps.typing) return false;
    // Control characters come as keys (Enter, Escape, Backspace); a
    // character past the limit is dropped.
    if (toolkit::line_edit_type(ps.typing->edit, c, kToolbarTypedLimit)) field_changed();
    return true;
}

void place_module_toolbar_text_cursor(std::size_t index, bool extend) {
    ToolbarPressState& ps = press_state();
    if (!ps.typing) return;
    toolkit::line_edit_place(ps.typing->edit, index, extend);
    field_changed();
}

std::optional<ModuleToolbarTextField> module_toolbar_text_field() {
    const ToolbarPressState& ps = press_state();
    if (!ps.typing) return std::nullopt;
    return ModuleToolbarTextField{ps.typing->control, ps.typing->edit, ps.typing->combo};
}

void set_module_toolbar_text_field_box(std::optional<pw::Rect> box) { press_state().field_box = box; }

void set_module_toolbar_text_field_sink(std::function<void()> changed) { press_state().field_changed = std::move(changed); }

bool module_toolbar_choice_open() { return press_state().open.has_value(); }

void close_module_toolbar_choice() {
    press_state().open.reset();
    if (press_state().typing) {
        press_state().typing.reset();
        field_changed();
    }
}

std::optional<bool> module_toolbar_choice_key(std::uint32_t key, bool pressed) {
    ToolbarPressState& ps = press_state();
    if (!ps.open) return std::nullopt;
    if (!pressed)
        return key == kToolbarKeyEnter || key == kToolbarKeyEscape || key == kToolbarKeyUp || key == kToolbarKeyDown;
    OpenChoice& open = *ps.open;
    const std::size_t n = open.options.size();
    switch (key) {
        case kToolbarKeyDown:
            open.highlighted = !open.highlighted ? 0 : std::min(*open.highlighted + 1, n - 1);
            return true;
        case kToolbarKeyUp:
            open.highlighted = !open.highlighted || *open.highlighted == 0 ? 0 : *open.highlighted - 1;
            return true;
        case kToolbarKeyEscape:
            ps.open.reset();
            return true;
        case kToolbarKeyEnter: {
            OpenChoice chosen = std::move(open);
            ps.open.reset();
            if (chosen.highlighted)
                prepare_press(chosen.chart_ref, chosen.control, chosen.highlighted, chosen.document, chosen.element,
                              chosen.selected);
            return true;
        }
        default:
            ps.open.reset();
            return std::nullopt;
    }
}

bool write_module_toolbar_edit(const std::string& chart_ref, const std::string& control,
                               std::optional<std::size_t> option, const std::optional<std::string>& typed,
                               const EditCommand& command) {
    ComPtr<IDispatch> app;
    with_overlay_state([&](OverlayState& s) { app = s.application; });
    if (!app) return false;
    const double started = pw::message_clock_now_ms();
    auto written = set_native_chart_property(app.get(), chart_ref, command, false);
    Json record{{"control", control},
                {"option", option ? Json(*option) : Json(nullptr)},
                {"writes", command.writes.size() + command.ops.size()},
                {"error", nullptr}};
    add_write_members(record, command, typed, pw::message_clock_now_ms() - started);
    if (typed) record["typed"] = *typed;
    if (!written) {
        record["error"] = written.error().message + " (" + written.error().code + ")";
        write_log("WARN", "toolbar control \"" + control + "\" on " + chart_ref + " failed: " +
                              written.error().message + " (" + written.error().code + ")");
        show_refused_change(chart_ref, written.error().message);
    }
    set_last_command_event(std::move(record), chart_ref);
    with_overlay_state_presenting([&](OverlayState& s) {
        const bool requested = written && request_sync(s, (*written).chart_ref, "toolbar_command");
        s.painted_items.reset();
        return run_sync(s, "toolbar_press") || requested;
    });
    return bool(written);
}

void apply_module_toolbar_press() {
    std::optional<PreparedPress> prepared = std::exchange(press_state().prepared, std::nullopt);
    if (!prepared) return;
    (void)write_module_toolbar_edit(prepared->chart_ref, prepared->control, prepared->option, prepared->typed,
                                    prepared->command);
}

namespace {
ModuleToolbarPointerKeys& toolbar_pointer_keys() {
    thread_local ModuleToolbarPointerKeys keys;
    return keys;
}
}  // namespace

void set_module_toolbar_control_boxes(std::vector<std::pair<std::string, pw::Rect>> boxes) {
    press_state().boxes = std::move(boxes);
}

void set_module_toolbar_pointer_keys(ModuleToolbarPointerKeys keys) { toolbar_pointer_keys() = std::move(keys); }

namespace {
std::function<Json()>& keys_source() {
    thread_local std::function<Json()> source;
    return source;
}
}  // namespace

void set_module_toolbar_keys_source(std::function<Json()> source) { keys_source() = std::move(source); }
Json module_toolbar_keys_report() { return keys_source() ? keys_source()() : Json(nullptr); }

namespace {
ModuleToolbarShown& shown_cell() {
    thread_local ModuleToolbarShown shown;
    return shown;
}
}  // namespace

void set_module_toolbar_shown(ModuleToolbarShown shown) { shown_cell() = std::move(shown); }
const ModuleToolbarShown& module_toolbar_shown() { return shown_cell(); }

Json module_toolbar_press_report() {
    const ToolbarPressState& ps = press_state();
    Json boxes = Json::array();
    for (const auto& [id, r] : ps.boxes)
        boxes.push_back(Json{{"id", id}, {"left", r.left}, {"top", r.top}, {"right", r.right}, {"bottom", r.bottom}});
    Json choice = nullptr;
    if (ps.open) {
        std::optional<std::size_t> highlighted = ps.open->highlighted;
        if (ps.open->popup_rows) {
            // The popup's highlighted row, as the option it shows.
            highlighted.reset();
            const Json shown = overlay_menu_popup_report();
            if (shown.is_object() && shown.value("highlighted", Json()).is_number_unsigned()) {
                const std::size_t row = shown["highlighted"].get<std::size_t>();
                if (row < ps.open->popup_rows->size()) highlighted = (*ps.open->popup_rows)[row];
            }
        }
        choice = Json{{"control", ps.open->control},
                      {"options", ps.open->options},
                      {"highlighted", highlighted ? Json(*highlighted) : Json(nullptr)}};
    }
    Json text_field = nullptr;
    if (ps.typing) {
        const toolkit::LineEdit& e = ps.typing->edit;
        auto rect = [](const pw::Rect& r) {
            return Json{{"left", r.left}, {"top", r.top}, {"right", r.right}, {"bottom", r.bottom}};
        };
        text_field = Json{{"control", ps.typing->control},
                          {"combo", ps.typing->combo},
                          {"text", e.utf8()},
                          {"caret", e.cursor.primary},
                          {"selection", Json{{"start", e.cursor.min()}, {"end", e.cursor.max()}}},
                          {"selected_text", e.utf8_selected()},
                          {"rect_px", ps.field_box ? rect(*ps.field_box) : Json(nullptr)}};
    }
    const ModuleToolbarPointerKeys& keys = toolbar_pointer_keys();
    auto id_or_null = [](const std::optional<std::string>& id) { return id ? Json(*id) : Json(nullptr); };
    return Json{{"controls_px", std::move(boxes)},
                {"choice", std::move(choice)},
                {"text_field", std::move(text_field)},
                {"last_press", ps.last_press},
                {"hovered", id_or_null(keys.hovered)},
                {"pressed", id_or_null(keys.pressed)},
                {"keyboard_focus", id_or_null(keys.focused)},
                {"focus_end", keys.focus_end}};
}

void reset_module_toolbar_press() {
    // The toolbar window's side stays lent: the window outlives the overlay.
    ToolbarPressState fresh;
    fresh.field_changed = std::move(press_state().field_changed);
    fresh.field_loop = std::move(press_state().field_loop);
    press_state() = std::move(fresh);
}

}  // namespace kg::addin
