#include "toolkit/core/context.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kg::toolkit {
namespace {

bool covers(const Rect& outer, const Rect& inner) {
    return outer.left() <= inner.left() && outer.top() <= inner.top() && outer.right() >= inner.right() &&
           outer.bottom() >= inner.bottom();
}

std::string hex_id(Id id) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(id.value()));
    return text;
}

const char* order_name(Order order) {
    switch (order) {
        case Order::Background: return "background";
        case Order::Middle: return "middle";
        case Order::Foreground: return "foreground";
        case Order::Tooltip: return "tooltip";
        case Order::Debug: return "debug";
    }
    return "background";
}

}  // namespace

const char* widget_type_name(WidgetType type) {
    switch (type) {
        case WidgetType::Other: return "other";
        case WidgetType::Label: return "label";
        case WidgetType::Button: return "button";
        case WidgetType::Checkbox: return "checkbox";
        case WidgetType::TextEdit: return "text_edit";
        case WidgetType::Panel: return "panel";
        case WidgetType::Area: return "area";
        case WidgetType::Popup: return "popup";
        case WidgetType::Modal: return "modal";
        case WidgetType::Tooltip: return "tooltip";
        case WidgetType::Grid: return "grid";
        case WidgetType::Separator: return "separator";
        case WidgetType::RadioButton: return "radio_button";
        case WidgetType::ComboBox: return "combo_box";
        case WidgetType::Slider: return "slider";
        case WidgetType::DragValue: return "drag_value";
        case WidgetType::ScrollArea: return "scroll_area";
        case WidgetType::ScrollBar: return "scroll_bar";
        case WidgetType::MenuBar: return "menu_bar";
        case WidgetType::Menu: return "menu";
        case WidgetType::MenuItem: return "menu_item";
        case WidgetType::Image: return "image";
        case WidgetType::ColorSwatch: return "color_swatch";
        case WidgetType::Table: return "table";
        case WidgetType::TableRow: return "table_row";
        case WidgetType::TabStrip: return "tab_strip";
        case WidgetType::Tab: return "tab";
    }
    return "other";
}

Json widget_records_json(const std::vector<WidgetRecord>& records) {
    Json out = Json::array();
    for (const WidgetRecord& r : records) {
        if (!r.info && !r.sense.focusable) continue;
        static const WidgetInfo kNoInfo{};
        const WidgetInfo& info = r.info ? *r.info : kNoInfo;
        // Members set one by one: a braced list copies each value again,
        // and a client's inspection lists every widget of the frame.
        Json state = Json::object();
        state["enabled"] = info.enabled;
        state["focusable"] = r.sense.focusable && info.enabled;
        state["focused"] = r.focused;
        state["hovered"] = r.hovered;
        state["pressed"] = r.pressed;
        if (info.selected) state["selected"] = *info.selected;
        Json rect = Json::array();
        for (const double v : {r.rect.left(), r.rect.top(), r.rect.right(), r.rect.bottom()}) rect.push_back(v);
        Json& item = out.emplace_back(Json::object());
        item["id"] = hex_id(r.id);
        item["layer"] = std::string(order_name(r.layer.order)) + ":" + hex_id(r.layer.id);
        item["name"] = info.label;
        item["rect"] = std::move(rect);
        item["role"] = widget_type_name(info.type);
        item["state"] = std::move(state);
        if (info.value) item["value"] = *info.value;
        if (!r.command.empty()) item["command"] = r.command;
        if (r.has_popup) item["hasPopup"] = true;
    }
    return out;
}

const char* popup_kind_name(ShownPopup::Kind kind) {
    switch (kind) {
        case ShownPopup::Kind::Menu: return "menu";
        case ShownPopup::Kind::List: return "list";
        case ShownPopup::Kind::Panel: return "panel";
        case ShownPopup::Kind::Tooltip: return "tooltip";
    }
    return "menu";
}

Json popup_records_json(const std::vector<ShownPopup>& popups) {
    Json out = Json::array();
    for (const ShownPopup& p : popups) {
        Json item = {{"id", hex_id(p.id)},
                     {"kind", popup_kind_name(p.kind)},
                     {"layer", std::string(order_name(p.layer.order)) + ":" + hex_id(p.layer.id)},
                     {"opener", p.opener ? Json(hex_id(*p.opener)) : Json(nullptr)},
                     {"rect", p.rect ? Json{p.rect->left(), p.rect->top(), p.rect->right(), p.rect->bottom()}
                                     : Json(nullptr)}};
        if (p.kind == ShownPopup::Kind::Tooltip) item["text"] = p.text;
        out.push_back(std::move(item));
    }
    return out;
}

Response& Response::on_hover_text(const std::string& text) {
    if (ctx_) ctx_->hover_text(*this, text);
    return *this;
}

Response& Response::widget_info(WidgetInfo info) {
    if (ctx_) ctx_->set_widget_info(record_, std::move(info));
    return *this;
}

Response& Response::widget_command(std::string command) {
    if (ctx_) ctx_->set_widget_command(record_, std::move(command));
    return *this;
}

void Response::request_focus() {
    if (ctx_) ctx_->memory().request_focus(id);
}

RepaintHandle::RepaintHandle() : shared_(std::make_shared<Shared>()) {}

void RepaintHandle::request_repaint_after(double seconds) const {
    if (std::isinf(seconds) && seconds > 0) return;
    if (!(seconds > 0)) seconds = 0;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->delay = shared_->delay ? std::min(*shared_->delay, seconds) : seconds;
    }
    shared_->cv.notify_all();
}

std::optional<double> RepaintHandle::take() const {
    std::lock_guard lock(shared_->mutex);
    std::optional<double> delay = shared_->delay;
    shared_->delay.reset();
    return delay;
}

bool RepaintHandle::wait_for(double timeout_seconds) const {
    std::unique_lock lock(shared_->mutex);
    return shared_->cv.wait_for(lock, std::chrono::duration<double>(std::max(0.0, timeout_seconds)),
                                [&] { return shared_->delay.has_value(); });
}

Context::Context(std::shared_ptr<FontSet> fonts) : fonts_(std::move(fonts)) {
    styles_[0] = Style::of(false);
    styles_[1] = Style::of(true);
}

Context::~Context() = default;

void Context::set_theme(ThemePreference preference) {
    theme_preference_ = preference;
    if (preference == ThemePreference::Light) theme_ = Theme::Light;
    else if (preference == ThemePreference::Dark) theme_ = Theme::Dark;
    else theme_ = system_theme_.value_or(Theme::Light);
}

void Context::set_system_theme(std::optional<Theme> theme) {
    system_theme_ = theme;
    set_theme(theme_preference_);
}

void Context::set_zoom_factor(double zoom) {
    if (!std::isfinite(zoom)) return;
    zoom = std::clamp(zoom, 0.2, 5.0);
    if (zoom != zoom_factor_) request_repaint();
    zoom_factor_ = zoom;
}

std::shared_ptr<const TextLayout> Context::layout_text(const std::string& text, const FontRequest& font,
                                                       const LayoutOptions& options) {
    // The key: the numbers' bytes, the family and its length, then the text.
    struct Numbers {
        double size, max_width, line_spacing;
        std::int32_t weight, max_lines;
        std::uint32_t flags, family_length;
    } numbers{font.size, options.max_width, options.line_spacing, font.weight, options.max_lines,
              (font.italic ? 1u : 0u) | (options.wrap ? 2u : 0u) | (options.ellipsis ? 4u : 0u) |
                  (options.kerning ? 8u : 0u) | (static_cast<std::uint32_t>(options.align) << 4),
              static_cast<std::uint32_t>(font.family.size())};
    static_assert(sizeof(Numbers) == 40, "no padding bytes in a key");
    std::string key;
    key.reserve(sizeof numbers + font.family.size() + text.size());
    key.append(reinterpret_cast<const char*>(&numbers), sizeof numbers);
    key += font.family;
    key += text;
    auto it = layouts_.find(key);
    if (it == layouts_.end()) {
        auto laid = toolkit::layout_text(*fonts_, font, text, options);
        auto layout = laid ? std::make_shared<const TextLayout>(std::move(*laid))
                           : std::make_shared<const TextLayout>();
        it = layouts_.emplace(std::move(key), CachedLayout{std::move(layout), frame_}).first;
    }
    it->second.used = frame_;
    return it->second.layout;
}

std::shared_ptr<const std::vector<LineRange>> Context::wrap_runs(std::span<const FontRun> runs, double max_width,
                                                                 std::size_t max_lines) {
    // The key: the width and line limit, then each run's font numbers,
    // family and text, each length given before its bytes.
    const auto append = [](std::string& key, const auto& value) {
        key.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    std::string key;
    append(key, max_width);
    append(key, static_cast<std::uint64_t>(max_lines));
    for (const FontRun& run : runs) {
        append(key, run.font.size);
        append(key, static_cast<std::int64_t>(run.font.weight));
        append(key, static_cast<std::uint64_t>(run.font.italic ? 1 : 0));
        append(key, static_cast<std::uint64_t>(run.font.family.size()));
        key += run.font.family;
        append(key, static_cast<std::uint64_t>(run.text.size()));
        key += run.text;
    }
    auto it = wrapped_runs_.find(key);
    if (it == wrapped_runs_.end()) {
        auto lines = std::make_shared<const std::vector<LineRange>>(toolkit::wrap_runs(*fonts_, runs, max_width, max_lines));
        it = wrapped_runs_.emplace(std::move(key), CachedLines{std::move(lines), frame_}).first;
    }
    it->second.used = frame_;
    return it->second.lines;
}

double Context::kept_measure(std::string key, const std::function<double()>& measure) {
    auto it = measures_.find(key);
    if (it == measures_.end()) it = measures_.emplace(std::move(key), CachedMeasure{measure(), frame_}).first;
    it->second.used = frame_;
    return it->second.value;
}

FullOutput Context::run(RawInput input, const std::function<void(Context&)>& app) {
    begin_frame(std::move(input));
    app(*this);
    return end_frame();
}

void Context::begin_frame(RawInput raw) {
    ++frame_;
    if (pending_fonts_) {
        fonts_ = std::move(pending_fonts_);
        pending_fonts_.reset();
        layouts_.clear();
        wrapped_runs_.clear();
        measures_.clear();
    }
    native_pixels_per_point_ = raw.native_pixels_per_point > 0 && std::isfinite(raw.native_pixels_per_point)
                                   ? raw.native_pixels_per_point
                                   : 1.0;
    input_.begin_frame(std::move(raw), input_options_);
    // A finger held still becomes a long touch by the clock: a frame is
    // asked for when it is due, whether or not anything else happens.
    if (const auto due = input_.long_touch_due()) request_repaint_after(*due);
    previous_records_ = std::move(records_);
    records_.clear();
    previous_layer_rects_ = std::move(layer_rects_);
    layer_rects_.clear();
    commands_.clear();
    open_urls_.clear();
    cursor_ = CursorIcon::Default;
    text_cursor_.reset();
    focused_rect_.reset();
    reveal_rect_.reset();
    window_frame_.reset();
    available_ = input_.screen_rect();
    tooltip_wanted_ = false;
    tooltip_text_.reset();
    popups_at_start_ = memory_.popups;
    popups_shown_.clear();
    previous_arrow_popups_ = std::exchange(arrow_popups_, {});
    previous_list_popups_ = std::exchange(list_popups_, {});
    previous_area_popups_ = std::exchange(area_popups_, {});
    previous_popup_openers_ = std::exchange(popup_openers_, {});
    tab_chosen_entry_.reset();
    tab_closed_popup_.reset();
    modals_shown_.clear();
    default_controls_.clear();
    first_focus_controls_.clear();

    // Drags end when no button is held any more.
    drag_stopped_id_.reset();
    if (drag_id_ && !input_.any_down()) {
        drag_stopped_id_ = drag_id_;
        drag_id_.reset();
    }
    // A press goes to the topmost widget under it (last frame's widgets).
    if (input_.any_pressed()) {
        press_id_.reset();
        const Point at = input_.presses().front().pos;
        if (auto top = top_widget_at(at); top && top->value() != 0) press_id_ = *top;
    }

    // Keyboard focus: a press moves it to the pressed widget when that takes
    // focus (or drops it); Tab walks the focusable widgets; Escape drops it.
    focus_at_start_ = memory_.focused;
    modal_at_start_ = top_modal();
    input_acted_ = false;
    for (const Event& e : input_.events())
        if (std::holds_alternative<PointerButtonEvent>(e) || std::holds_alternative<KeyEvent>(e) ||
            std::holds_alternative<TextEvent>(e) || std::holds_alternative<WheelEvent>(e))
            input_acted_ = true;
    if (input_.any_pressed()) {
        focus_visible_ = false;
        memory_.focused.reset();
        for (const WidgetRecord& r : previous_records_)
            if (press_id_ == r.id && r.sense.focusable &&
                (r.sense.focus_on_press || (r.info && r.info->type == WidgetType::TextEdit)))
                memory_.focused = r.id;
    }
    const bool tab_locked = memory_.focus_lock && memory_.focus_lock == memory_.focused;
    // With nothing focused, the application may keep Tab for itself.
    const bool tab_to_app = unfocused_tab_to_app_ && !memory_.focused && !modal_at_start_ && memory_.popups.empty();
    if (input_.key_pressed(Key::Tab) && !input_.modifiers().ctrl && !tab_locked && !tab_to_app) {
        // An open modal layer keeps the walk inside it: nothing behind it is
        // a stop, even when it has none of its own. Else an open pop-up (a
        // menu; a drop-down list is left first) keeps it on its entries
        // (unless a text field outside it holds the focus: a field whose
        // suggestions it lists), else a focused widget's region on that
        // region's widgets.
        const std::optional<LayerId>& modal = modal_at_start_;
        const auto focused_record = [&]() -> const WidgetRecord* {
            for (const WidgetRecord& r : previous_records_)
                if (memory_.focused && r.id == *memory_.focused) return &r;
            return nullptr;
        };
        const WidgetRecord* focused = focused_record();
        // A drop-down Tab leaves closes in this frame: the walk goes on
        // from its opener, among what lies under it.
        if (leave_drop_down(focused)) focused = focused_record();
        std::vector<Id> open = memory_.popups;
        if (tab_closed_popup_ && !open.empty() && open.back() == *tab_closed_popup_) open.pop_back();
        std::optional<Id> popup;
        if (!modal && !open.empty()) {
            const Id top = open.back();
            const bool field_outside = focused && !(focused->layer.id == top) && focused->info &&
                                       focused->info->type == WidgetType::TextEdit;
            if (!field_outside) popup = top;
        }
        const Id region = !modal && !popup && focused ? focused->region : Id{};
        std::vector<Id> order;
        for (const WidgetRecord& r : previous_records_)
            if (r.sense.focusable && r.info.value_or(WidgetInfo{}).enabled && (!modal || r.layer == *modal) &&
                (!popup || r.layer.id == *popup) && (region == Id{} || r.region == region) &&
                !(tab_closed_popup_ && r.layer.id == *tab_closed_popup_))
                order.push_back(r.id);
        if (modal && order.empty()) memory_.focused.reset();
        if (!order.empty()) {
            focus_visible_ = true;
            auto at = memory_.focused ? std::find(order.begin(), order.end(), *memory_.focused) : order.end();
            const bool back = input_.modifiers().shift;
            if (at == order.end()) memory_.focused = back ? order.back() : order.front();
            else if (back) memory_.focused = at == order.begin() ? order.back() : *(at - 1);
            else memory_.focused = at + 1 == order.end() ? order.front() : *(at + 1);
        }
    }
    walk_menu_entries();
    if (input_.key_pressed(Key::Escape) && focus_at_start_ == memory_.focused) escape_focus();
}

// Escape drops the focus, but with a pop-up open the press is the
// pop-up's, which closes: a focus on one of its entries goes back to the
// widget that held it as the pop-up opened (or is dropped), one outside it
// stays.
void Context::escape_focus() {
    if (memory_.popups.empty() || !memory_.focused) {
        memory_.focused.reset();
        return;
    }
    const Id top = memory_.popups.back();
    const bool inside = std::any_of(previous_records_.begin(), previous_records_.end(),
                                    [&](const WidgetRecord& r) { return r.id == *memory_.focused && r.layer.id == top; });
    if (inside) memory_.focused = focus_after_popups({top}, previous_records_, top);
}

// Where a focus held in the closed pop-up `held_in` goes: to what held it
// as that pop-up opened, when `shown` holds that outside the closed ones;
// one inside a pop-up that closed too hands it on to what held it as that
// one opened. None at the end.
std::optional<Id> Context::focus_after_popups(const std::vector<Id>& closed, const std::vector<WidgetRecord>& shown,
                                              Id held_in) const {
    Id popup = held_in;
    for (std::size_t step = 0; step < closed.size(); ++step) {
        const auto noted = std::find_if(popup_focus_before_.begin(), popup_focus_before_.end(),
                                        [&](const PopupFocus& p) { return p.popup == popup; });
        if (noted == popup_focus_before_.end() || !noted->before) return std::nullopt;
        const auto at = std::find_if(shown.begin(), shown.end(), [&](const WidgetRecord& r) { return r.id == *noted->before; });
        if (at == shown.end()) return std::nullopt;
        if (std::find(closed.begin(), closed.end(), at->layer.id) == closed.end()) return noted->before;
        popup = at->layer.id;
    }
    return std::nullopt;
}

// Run as the frame ends, once every close of it is done: a pop-up open as
// the last frame ended, as this one began or shown in it that is no longer
// open takes the focus its widgets held (see `Memory::close_popup`); one
// that opened notes what held it.
void Context::settle_popup_focus() {
    std::vector<Id> closed;
    for (const std::vector<Id>* ids : {&popups_at_end_, &popups_at_start_, &popups_shown_})
        for (const Id& id : *ids)
            if (!memory_.is_popup_open(id) && std::find(closed.begin(), closed.end(), id) == closed.end())
                closed.push_back(id);
    const auto is_closed = [&](Id id) { return std::find(closed.begin(), closed.end(), id) != closed.end(); };
    const auto record_of = [](const std::vector<WidgetRecord>& records, Id id) -> const WidgetRecord* {
        for (const WidgetRecord& r : records)
            if (r.id == id) return &r;
        return nullptr;
    };
    if (!closed.empty() && memory_.focused) {
        const WidgetRecord* held = record_of(records_, *memory_.focused);
        if (!held) held = record_of(previous_records_, *memory_.focused);
        if (held && is_closed(held->layer.id)) {
            memory_.focused = focus_after_popups(closed, records_, held->layer.id);
            request_repaint();
        }
    }
    std::erase_if(popup_focus_before_, [&](const PopupFocus& p) { return !memory_.is_popup_open(p.popup); });
    // What held the focus as one opened: the widget focused as the frame
    // went (the combo box its press focused), else as it began, when this
    // frame shows it outside the pop-up and outside those that closed.
    for (const Id& popup : memory_.popups) {
        if (std::any_of(popup_focus_before_.begin(), popup_focus_before_.end(),
                        [&](const PopupFocus& p) { return p.popup == popup; }))
            continue;
        std::optional<Id> before;
        for (const std::optional<Id>& candidate : {memory_.focused, focus_at_start_}) {
            const WidgetRecord* r = candidate ? record_of(records_, *candidate) : nullptr;
            if (!before && r && !(r->layer.id == popup) && !is_closed(r->layer.id)) before = candidate;
        }
        popup_focus_before_.push_back({popup, before});
    }
    popups_at_end_ = memory_.popups;
}

namespace {

// What the keys of a pop-up step through: entries chosen by Enter as by a
// click.
bool is_menu_entry_kind(WidgetType type) {
    switch (type) {
        case WidgetType::MenuItem:
        case WidgetType::Menu:
        case WidgetType::Button:
        case WidgetType::Checkbox:
        case WidgetType::RadioButton:
        case WidgetType::ColorSwatch: return true;
        default: return false;
    }
}

}  // namespace

std::size_t list_key_step(std::size_t at, std::size_t count, std::size_t page, Key key, std::size_t current) {
    if (count == 0) return at;
    const std::size_t last = count - 1, step = page > 1 ? page - 1 : 1;
    if (at > last && current <= last) at = current;
    const bool none = at > last;
    switch (key) {
        case Key::Home: return 0;
        case Key::End: return last;
        case Key::ArrowDown: return none ? 0 : std::min(at + 1, last);
        case Key::ArrowUp: return none ? 0 : at == 0 ? 0 : at - 1;
        case Key::PageDown: return none ? 0 : last - at > step ? at + step : last;
        case Key::PageUp: return none ? 0 : at > step ? at - step : 0;
        default: return at;
    }
}

// Up and Down move the keyboard focus to the previous or next enabled entry
// of the innermost open pop-up (a menu, or a list of buttons such as a combo
// box's), a menu's wrapping at its ends and a list's stopping there (a
// list's PageUp and PageDown move by the entries it shows); Home and End to
// its first and last. Enter or Space then chooses the focused entry as a
// click does, and Right opens a focused submenu. A pop-up that walks its own
// entries (a palette's grid), a focused text field and a widget of the
// pop-up that takes arrows itself (a combo box, a slider) keep their keys.
void Context::walk_menu_entries() {
    if (memory_.popups.empty()) return;
    const Id menu = memory_.popups.back();
    const bool list = std::find(previous_list_popups_.begin(), previous_list_popups_.end(), menu) != previous_list_popups_.end();
    std::optional<Key> key;
    for (const Key k : {Key::ArrowDown, Key::ArrowUp, Key::Home, Key::End, Key::PageDown, Key::PageUp})
        if (input_.key_pressed(k) && (list || (k != Key::PageDown && k != Key::PageUp))) key = k;
    if (!key) return;
    if (std::find(previous_arrow_popups_.begin(), previous_arrow_popups_.end(), menu) != previous_arrow_popups_.end())
        return;
    std::vector<Id> entries;
    Rect shown = input_.screen_rect();
    for (const LayerArea& a : previous_layer_rects_)
        if (a.layer.id == menu) shown = intersect(shown, a.rect);
    std::size_t page = 0;
    // A list's entry marked selected is its value: the keys start from it
    // while nothing is highlighted.
    std::size_t current = static_cast<std::size_t>(-1);
    for (const WidgetRecord& r : previous_records_) {
        if (memory_.focused && r.id == *memory_.focused && r.info &&
            (r.info->type == WidgetType::TextEdit || (r.layer.id == menu && !is_menu_entry_kind(r.info->type))))
            return;
        if (!(r.layer.id == menu) || !r.info) continue;
        if (r.sense.focusable && r.info->enabled && is_menu_entry_kind(r.info->type)) {
            if (r.info->selected.value_or(false) && current > entries.size()) current = entries.size();
            entries.push_back(r.id);
            if (shown.contains({r.rect.x + r.rect.width / 2, r.rect.y + r.rect.height / 2})) ++page;
        }
    }
    if (entries.empty()) return;
    const auto at = memory_.focused ? std::find(entries.begin(), entries.end(), *memory_.focused) : entries.end();
    const auto index = static_cast<std::size_t>(at - entries.begin());
    if (list) memory_.focused = entries[list_key_step(index, entries.size(), page, *key, current)];
    else if (*key == Key::Home) memory_.focused = entries.front();
    else if (*key == Key::End) memory_.focused = entries.back();
    else if (at == entries.end()) memory_.focused = *key == Key::ArrowDown ? entries.front() : entries.back();
    else if (*key == Key::ArrowDown) memory_.focused = at + 1 == entries.end() ? entries.front() : *(at + 1);
    else memory_.focused = at == entries.begin() ? entries.back() : *(at - 1);
    focus_visible_ = true;
}

// A Tab while a drop-down opened from a control is the innermost pop-up:
// in a dialog any such drop-down of one of its controls, elsewhere a list
// of choices (a menu keeps Tab among its entries). The drop-down closes
// (choosing its highlighted entry when it says so) and the walk goes on
// from its opener. True when it left one.
bool Context::leave_drop_down(const WidgetRecord* focused) {
    if (memory_.popups.empty()) return false;
    const Id top = memory_.popups.back();
    const auto noted = std::find_if(previous_popup_openers_.begin(), previous_popup_openers_.end(),
                                    [&](const PopupOpener& o) { return o.popup == top; });
    if (noted == previous_popup_openers_.end()) return false;
    if (modal_at_start_) {
        const bool opener_in_dialog = std::any_of(previous_records_.begin(), previous_records_.end(), [&](const WidgetRecord& r) {
            return r.id == noted->opener && r.layer == *modal_at_start_;
        });
        if (!opener_in_dialog) return false;
    } else if (std::find(previous_list_popups_.begin(), previous_list_popups_.end(), top) == previous_list_popups_.end()) {
        return false;
    }
    if (noted->tab_chooses && focused && focused->layer.id == top && focused->info && focused->info->enabled &&
        is_menu_entry_kind(focused->info->type))
        tab_chosen_entry_ = focused->id;
    tab_closed_popup_ = top;
    memory_.focused = noted->opener;
    return true;
}

void Context::note_popup_opener(Id popup, Id opener, bool tab_chooses) {
    const auto at = std::find_if(popup_openers_.begin(), popup_openers_.end(), [&](const PopupOpener& o) { return o.popup == popup; });
    if (at == popup_openers_.end()) popup_openers_.push_back({popup, opener, tab_chooses});
    else *at = {popup, opener, tab_chooses};
}

void Context::note_modal(LayerId layer) {
    if (std::find(modals_shown_.begin(), modals_shown_.end(), layer) == modals_shown_.end())
        modals_shown_.push_back(layer);
    // Raised above the rest of its order, but under the modals opened after
    // it (a message over a dialog), whatever order the frame draws them in.
    move_to_top(layer);
    const auto at = std::find_if(modals_.begin(), modals_.end(), [&](const OpenModal& m) { return m.layer == layer; });
    if (at != modals_.end())
        for (auto later = at + 1; later != modals_.end(); ++later) move_to_top(later->layer);
}

void Context::mark_default_control(const Response& response) {
    default_controls_.emplace_back(response.layer, response.id);
}

void Context::mark_first_focus(const Response& response) {
    first_focus_controls_.emplace_back(response.layer, response.id);
}

std::optional<Id> Context::focused_region() const {
    if (!memory_.focused) return std::nullopt;
    for (const WidgetRecord& r : previous_records_)
        if (r.id == *memory_.focused) return r.region == Id{} ? std::nullopt : std::optional<Id>(r.region);
    return std::nullopt;
}

std::optional<Id> Context::cycle_focus_regions(std::span<const Id> cycle, bool back) {
    // The stops: the application's place (index 0), then the regions.
    const std::size_t stops = cycle.size() + 1;
    std::size_t at = 0;
    if (const std::optional<Id> now = focused_region())
        if (const auto it = std::find(cycle.begin(), cycle.end(), *now); it != cycle.end())
            at = static_cast<std::size_t>(it - cycle.begin()) + 1;
    for (std::size_t step = 1; step <= stops; ++step) {
        const std::size_t stop = back ? (at + stops - step) % stops : (at + step) % stops;
        if (stop == 0) {
            memory_.focused.reset();
            request_repaint();
            return std::nullopt;
        }
        const Id region = cycle[stop - 1];
        for (const WidgetRecord& r : previous_records_)
            if (r.region == region && r.sense.focusable && r.info.value_or(WidgetInfo{}).enabled) {
                memory_.focused = r.id;
                focus_visible_ = true;
                request_repaint();
                return region;
            }
    }
    return std::nullopt;
}

std::optional<LayerId> Context::top_modal() const {
    std::optional<LayerId> top;
    for (const OpenModal& m : modals_)
        if (!top || layer_rank(m.layer) >= layer_rank(*top)) top = m.layer;
    return top;
}

// Run as the frame ends, when its widgets are all known: modal layers that
// closed hand the focus back, those that opened take it.
void Context::settle_modal_focus() {
    const auto shown_now = [&](Id id) {
        return std::any_of(records_.begin(), records_.end(), [&](const WidgetRecord& r) { return r.id == id; });
    };
    const auto on_layer = [](const std::vector<WidgetRecord>& records, Id id, const LayerId& layer) {
        return std::any_of(records.begin(), records.end(),
                           [&](const WidgetRecord& r) { return r.id == id && r.layer == layer; });
    };
    const auto is_shown = [&](const LayerId& layer) {
        return std::find(modals_shown_.begin(), modals_shown_.end(), layer) != modals_shown_.end();
    };
    // Closed, topmost first: each gives the focus back when it was left on
    // the layer (or on nothing still shown). One that closes while another
    // modal shows waits, with the widget on it that held the focus, for
    // the dialog it opened to hand the window back to it.
    bool any_closed = false;
    for (auto it = modals_.rbegin(); it != modals_.rend(); ++it) {
        if (is_shown(it->layer)) continue;
        any_closed = true;
        std::optional<Id> held;
        for (const std::optional<Id>& candidate : {focus_at_start_, memory_.focused})
            if (!held && candidate && on_layer(previous_records_, *candidate, it->layer)) held = candidate;
        if (!modals_shown_.empty()) {
            std::erase_if(waiting_modals_, [&](const WaitingModal& w) { return w.layer == it->layer; });
            waiting_modals_.push_back({it->layer, held, it->focus_before});
        }
        const bool left_inside = !memory_.focused || !shown_now(*memory_.focused) ||
                                 on_layer(previous_records_, *memory_.focused, it->layer);
        if (left_inside) {
            memory_.focused.reset();
            if (it->focus_before && shown_now(*it->focus_before)) memory_.focused = it->focus_before;
        }
    }
    std::erase_if(modals_, [&](const OpenModal& m) { return !is_shown(m.layer); });
    // Opened, in paint order: the focus moves into each, the top one last.
    std::vector<LayerId> opened;
    for (const LayerId& layer : modals_shown_)
        if (std::none_of(modals_.begin(), modals_.end(), [&](const OpenModal& m) { return m.layer == layer; }))
            opened.push_back(layer);
    std::stable_sort(opened.begin(), opened.end(),
                     [&](const LayerId& a, const LayerId& b) { return layer_rank(a) < layer_rank(b); });
    for (const LayerId& layer : opened) {
        // A waiting one shown again as the dialog over it closed takes back
        // its focus and the focus it returns to; those that waited above it
        // are done.
        std::optional<WaitingModal> back;
        const auto waiting = std::find_if(waiting_modals_.begin(), waiting_modals_.end(),
                                          [&](const WaitingModal& w) { return w.layer == layer; });
        if (waiting != waiting_modals_.end()) {
            if (any_closed) back = *waiting;
            waiting_modals_.erase(waiting, waiting_modals_.end());
        }
        // Else what held the focus before the layer opened: the widget
        // pressed or focused as this frame went, else the one that held it
        // as it began.
        std::optional<Id> before;
        if (back) before = back->focus_before;
        else
            for (const std::optional<Id>& candidate : {memory_.focused, focus_at_start_})
                if (!before && candidate && !on_layer(records_, *candidate, layer)) before = candidate;
        modals_.push_back({layer, before});
        if (back && back->focused && on_layer(records_, *back->focused, layer)) {
            memory_.focused = back->focused;
            request_repaint();
            continue;
        }
        if (memory_.focused && on_layer(records_, *memory_.focused, layer)) continue;
        memory_.focused.reset();
        for (const auto* marked : {&first_focus_controls_, &default_controls_})
            for (const auto& [control_layer, id] : *marked)
                if (control_layer == layer && !memory_.focused) memory_.focused = id;
        if (!memory_.focused)
            for (const WidgetRecord& r : records_)
                if (r.layer == layer && r.sense.focusable && r.info.value_or(WidgetInfo{}).enabled) {
                    memory_.focused = r.id;
                    break;
                }
        request_repaint();
    }
    if (modals_.empty()) waiting_modals_.clear();
}

void Context::give_focus_back_to_entered_field() {
    const std::optional<std::pair<LayerId, Id>> entered = std::exchange(field_left_by_enter_, std::nullopt);
    if (!entered || memory_.focused || !modal_at_start_ || entered->first != *modal_at_start_) return;
    if (std::find(modals_shown_.begin(), modals_shown_.end(), entered->first) == modals_shown_.end()) return;
    const auto is_field = [&](const WidgetRecord& r) { return r.id == entered->second && r.layer == entered->first; };
    if (std::none_of(records_.begin(), records_.end(), is_field)) return;
    memory_.focused = entered->second;
    request_repaint();
}

// A focused control of the top modal layer that the last frame showed and
// this one does not (the rows after a choice changed) leaves the focus to
// the control at its place in the layer's focusable order, else its last.
void Context::keep_modal_focus_in_place() {
    if (!memory_.focused || !modal_at_start_) return;
    const LayerId layer = *modal_at_start_;
    if (std::find(modals_shown_.begin(), modals_shown_.end(), layer) == modals_shown_.end()) return;
    const Id focused = *memory_.focused;
    const auto shown = [&](const WidgetRecord& r) { return r.id == focused; };
    if (std::any_of(records_.begin(), records_.end(), shown)) return;
    const auto order_of = [&](const std::vector<WidgetRecord>& records) {
        std::vector<Id> order;
        for (const WidgetRecord& r : records)
            if (r.layer == layer && r.sense.focusable && r.info.value_or(WidgetInfo{}).enabled) order.push_back(r.id);
        return order;
    };
    const std::vector<Id> before = order_of(previous_records_);
    const auto at = std::find(before.begin(), before.end(), focused);
    if (at == before.end()) return;
    const std::vector<Id> now = order_of(records_);
    if (now.empty()) {
        memory_.focused.reset();
        return;
    }
    memory_.focused = now[std::min(static_cast<std::size_t>(at - before.begin()), now.size() - 1)];
    request_repaint();
}

std::size_t Context::layer_rank(LayerId layer) const {
    std::size_t index = 0;
    for (std::size_t i = 0; i < layer_order_.size(); ++i)
        if (layer_order_[i] == layer) index = i + 1;
    return static_cast<std::size_t>(layer.order) * 1'000'000 + index;
}

std::optional<LayerId> Context::layer_at(Point pos) const {
    std::optional<LayerId> best;
    std::size_t best_rank = 0;
    for (const LayerArea& r : previous_layer_rects_) {
        if (!r.interactable || !r.rect.contains(pos)) continue;
        const std::size_t rank = layer_rank(r.layer);
        if (!best || rank >= best_rank) {
            best = r.layer;
            best_rank = rank;
        }
    }
    return best;
}

std::optional<Id> Context::top_widget_at(Point pos) const {
    const LayerId top = layer_at(pos).value_or(LayerId::background());
    std::optional<Id> found;
    bool any_in_layer = false;
    for (const WidgetRecord& r : previous_records_) {
        if (!(r.layer == top) || !r.sense.interactive()) continue;
        any_in_layer = true;
        if (r.rect.contains(pos)) found = r.id;
    }
    if (found) return found;
    // An area that covers the point without a widget there swallows it.
    if (any_in_layer && !(top == LayerId::background())) return Id();
    return std::nullopt;
}

bool Context::owns_point(Id id, LayerId layer, Rect rect, Point pos) const {
    if (!rect.contains(pos)) return false;
    if (auto top = top_widget_at(pos)) return *top == id;
    return layer == layer_at(pos).value_or(LayerId::background());
}

Response Context::interact(Rect rect, Id id, Sense sense, LayerId layer, bool enabled) {
    Response r;
    r.ctx_ = this;
    r.id = id;
    r.layer = layer;
    r.rect = rect;
    if (toolbar_depth_ > 0) sense.focus_on_press = false;
    r.sense = sense;
    r.enabled = enabled;
    const std::optional<Point> hover = input_.hover_pos();
    if (hover && rect.contains(*hover)) {
        r.contains_pointer_ = layer == layer_at(*hover).value_or(LayerId::background()) || layer.order >= Order::Tooltip;
        r.hovered_ = sense.interactive() ? owns_point(id, layer, rect, *hover) : r.contains_pointer_;
        if (drag_id_ && !(drag_id_ == id)) r.hovered_ = false;
    }
    if (enabled && sense.interactive()) {
        if (input_.any_pressed() && !press_id_)
            for (const PointerButtonEvent& p : input_.presses())
                if (owns_point(id, layer, rect, p.pos)) press_id_ = id;
        r.pressed_ = press_id_ == id && input_.any_down();
        if (sense.click)
            for (const Click& c : input_.clicks()) {
                if (!owns_point(id, layer, rect, c.origin)) continue;
                r.clicked_[static_cast<int>(c.button)] = true;
                if (c.count == 2 && c.button == PointerButton::Primary) r.double_clicked_ = true;
            }
        if (sense.click)
            if (const auto at = input_.long_touch()) r.long_touched_ = owns_point(id, layer, rect, *at);
        if (sense.drag) {
            if (press_id_ == id && input_.any_down() && !drag_id_ && input_.is_decidedly_dragging()) {
                drag_id_ = id;
                r.drag_started_ = true;
            }
            r.dragged_ = drag_id_ == id;
            if (r.dragged_) r.drag_delta_ = input_.delta();
            r.drag_stopped_ = drag_stopped_id_ == id;
        }
        if (r.pressed_ || r.dragged_) r.interact_pointer_pos_ = hover;
    }
    // Behind an open modal nothing holds the focus or takes keys, even a
    // widget the application focused itself.
    const bool behind_modal = modal_at_start_ && layer_rank(layer) < layer_rank(*modal_at_start_);
    r.has_focus_ = memory_.focused == id && input_.focused() && !behind_modal;
    r.gained_focus_ = r.has_focus_ && !(focus_at_start_ == id);
    r.lost_focus_ = focus_at_start_ == id && !(memory_.focused == id);
    // A choice in the top modal layer leaves Enter to the dialog's default
    // control; elsewhere (a menu, a bar) Enter chooses it as Space does.
    const bool enter_chooses = sense.enter || !(modal_at_start_ && *modal_at_start_ == layer);
    const bool enter = enter_chooses && input_.key_pressed(Key::Enter);
    if (r.has_focus_ && enabled && sense.click && sense.keys && (enter || input_.key_pressed(Key::Space))) {
        r.keyboard_activated_ = true;
        take_activation_key(enter ? Key::Enter : Key::Space);
    }
    if (enabled && sense.click && tab_chosen_entry_ == id) {
        r.keyboard_activated_ = true;
        tab_chosen_entry_.reset();
    }
    r.record_ = records_.size();
    records_.push_back(WidgetRecord{id, layer, rect, sense, std::nullopt, r.hovered_, r.pressed_, r.has_focus_,
                                    regions_.empty() ? Id{} : regions_.back(), {}, false});
    return r;
}

// The widget chosen by Enter or Space keeps the press: it leaves the frame's
// events, and so does the space a Space types after it.
void Context::take_activation_key(Key used) {
    std::vector<Event>& events = input_.events_mut();
    const auto press = std::find_if(events.begin(), events.end(), [&](const Event& e) {
        const auto* k = std::get_if<KeyEvent>(&e);
        return k && k->pressed && k->key == used;
    });
    if (press == events.end()) return;
    const auto at = events.erase(press);
    if (used == Key::Space) {
        const auto typed = std::find_if(at, events.end(), [](const Event& e) {
            const auto* t = std::get_if<TextEvent>(&e);
            return t && t->text == " ";
        });
        if (typed != events.end()) events.erase(typed);
    }
}

bool Context::copy_text(const std::string& text, const std::string& html) const {
    if (!clipboard_.write) return false;
    clipboard_.write(text, html);
    return true;
}

std::optional<std::string> Context::paste_text() const {
    if (!clipboard_.read_text) return std::nullopt;
    return clipboard_.read_text();
}

void Context::set_widget_info(std::size_t record, WidgetInfo info) {
    if (record < records_.size()) records_[record].info = std::move(info);
}

void Context::set_widget_command(std::size_t record, std::string command) {
    if (record < records_.size()) records_[record].command = std::move(command);
}

void Context::note_widget_opens_popup(const Response& response) {
    if (response.ctx_ == this && response.record_ < records_.size()) records_[response.record_].has_popup = true;
}

void Context::register_layer_rect(LayerId layer, Rect rect, bool interactable) {
    layer_rects_.push_back({layer, rect, interactable});
    if (std::find(layer_order_.begin(), layer_order_.end(), layer) == layer_order_.end())
        layer_order_.push_back(layer);
}

void Context::move_to_top(LayerId layer) {
    std::erase(layer_order_, layer);
    layer_order_.push_back(layer);
}

Context::LayerPaint& Context::layer_paint(LayerId layer) {
    for (LayerPaint& lp : layers_)
        if (lp.layer == layer) {
            if (lp.frame != frame_) {
                lp.list.shapes.clear();
                lp.clip.reset();
                lp.frame = frame_;
            }
            return lp;
        }
    layers_.push_back({layer, {}, std::nullopt, frame_});
    return layers_.back();
}

void Context::paint(LayerId layer, const Rect& clip, Shape shape) {
    LayerPaint& lp = layer_paint(layer);
    if (covers(clip, input_.screen_rect())) {
        if (lp.clip) {
            lp.list.add(PopClip{});
            lp.clip.reset();
        }
    } else if (!(lp.clip == clip)) {
        if (lp.clip) lp.list.add(PopClip{});
        lp.list.add(PushClip{clip});
        lp.clip = clip;
    }
    lp.list.add(std::move(shape));
}

std::size_t Context::shape_count(LayerId layer) { return layer_paint(layer).list.shapes.size(); }

void Context::set_shape(LayerId layer, std::size_t index, Shape shape) {
    LayerPaint& lp = layer_paint(layer);
    if (index < lp.list.shapes.size()) lp.list.shapes[index] = std::move(shape);
}

void Context::change_shapes(LayerId layer, std::size_t from, const std::function<void(Shape&)>& change) {
    LayerPaint& lp = layer_paint(layer);
    for (std::size_t i = from; i < lp.list.shapes.size(); ++i) change(lp.list.shapes[i]);
    if (lp.clip) {
        lp.list.add(PopClip{});
        lp.clip.reset();
    }
}

void Context::discard_layer(LayerId layer, std::size_t from) {
    LayerPaint& lp = layer_paint(layer);
    if (from < lp.list.shapes.size()) lp.list.shapes.resize(from);
    // The clip state must follow the shapes that are left.
    lp.clip.reset();
    for (const Shape& s : lp.list.shapes) {
        if (const auto* push = std::get_if<PushClip>(&s)) lp.clip = push->rect;
        else if (std::holds_alternative<PopClip>(s)) lp.clip.reset();
    }
}

bool Context::popup_over(LayerId layer) const {
    const auto over = [&](LayerId p) {
        if (p == layer) return false;
        if (std::find(layer_order_.begin(), layer_order_.end(), p) == layer_order_.end()) return true;
        return layer_rank(p) > layer_rank(layer);
    };
    for (const Id& id : memory_.popups)
        if (over(LayerId{Order::Foreground, id})) return true;
    // The areas this frame showed so far, and those the last one showed (an
    // area drawn after the widget asks).
    for (const auto* areas : {&area_popups_, &previous_area_popups_})
        for (const ShownPopup& a : *areas)
            if (a.kind != ShownPopup::Kind::Tooltip && over(a.layer)) return true;
    return false;
}

void Context::hover_text(const Response& response, const std::string& text) {
    // Under an open pop-up the rest does not count: once it closes, the
    // pointer rests anew before the tooltip shows.
    if (!response.hovered() || input_.any_down() || popup_over(response.layer)) return;
    tooltip_wanted_ = true;
    tooltip_layer_ = response.layer;
    const bool moved = !(input_.delta() == Point{});
    if (!(tooltip_id_ == response.id) || moved) {
        tooltip_id_ = response.id;
        tooltip_since_ = input_.time();
    }
    const double waited = input_.time() - tooltip_since_;
    if (waited >= style().tooltip_delay) tooltip_text_ = text;
    else request_repaint_after(style().tooltip_delay - waited);
}

std::vector<ShownPopup> Context::shown_popups() const {
    const auto has = [](const std::vector<Id>& ids, Id id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    std::vector<ShownPopup> out;
    for (const Id& id : memory_.popups) {
        ShownPopup p;
        p.id = id;
        // `popup_at` shows each pop-up on a foreground layer of its own id.
        p.layer = LayerId{Order::Foreground, id};
        p.kind = has(previous_arrow_popups_, id)  ? ShownPopup::Kind::Panel
                 : has(previous_list_popups_, id) ? ShownPopup::Kind::List
                                                  : ShownPopup::Kind::Menu;
        for (const LayerArea& a : previous_layer_rects_)
            if (a.layer == p.layer) p.rect = a.rect;
        for (const PopupOpener& o : previous_popup_openers_)
            if (o.popup == id) p.opener = o.opener;
        out.push_back(std::move(p));
    }
    out.insert(out.end(), previous_area_popups_.begin(), previous_area_popups_.end());
    for (const WidgetRecord& r : previous_records_)
        if (r.info && r.info->type == WidgetType::Tooltip && r.layer.order == Order::Tooltip) {
            ShownPopup p;
            p.id = r.id;
            p.layer = r.layer;
            p.kind = ShownPopup::Kind::Tooltip;
            p.rect = r.rect;
            p.text = r.info->label;
            out.push_back(std::move(p));
        }
    return out;
}

void Context::show_tooltip() {
    const std::optional<Point> at = input_.hover_pos();
    if (!tooltip_text_ || !at) return;
    // A pop-up opened over the widget after it asked (later in the frame).
    if (popup_over(tooltip_layer_)) {
        tooltip_id_.reset();
        return;
    }
    const Style& s = style();
    LayoutOptions options;
    options.max_width = s.spacing.tooltip_width;
    options.wrap = true;
    const auto layout = layout_text(*tooltip_text_, s.font(TextStyle::Body), options);
    const double margin = s.spacing.menu_margin;
    const Size size{layout->size().width + 2 * margin, layout->size().height + 2 * margin};
    const Rect screen = input_.screen_rect();
    const double x = std::max(screen.left(), std::min(at->x + 12, screen.right() - size.width));
    // Below the pointer, else above it; never over a menu or other pop-up
    // of another layer (the menu a button opened lies just below it): where
    // both places would cover one, the tooltip is not shown.
    const auto covers_popup = [&](const Rect& box) {
        for (const LayerArea& a : layer_rects_)
            if (a.layer.order == Order::Foreground && !(a.layer == tooltip_layer_) && a.rect.width > 0 &&
                a.rect.height > 0 && box.x < a.rect.right() && a.rect.x < box.right() && box.y < a.rect.bottom() &&
                a.rect.y < box.bottom())
                return true;
        return false;
    };
    const Rect below{x, at->y + 18, size.width, size.height}, above{x, at->y - 4 - size.height, size.width, size.height};
    std::optional<Rect> place;
    for (const Rect& box : {below, above})
        if (box.y >= screen.top() && box.bottom() <= screen.bottom() && !covers_popup(box)) {
            place = box;
            break;
        }
    if (!place) {
        // Off the screen both ways (a very tall text): below, as before.
        if (covers_popup(below) || covers_popup(above)) return;
        place = below.bottom() <= screen.bottom() ? below : above;
    }
    const Rect box = *place;
    const LayerId layer{Order::Tooltip, Id::make("tooltip")};
    register_layer_rect(layer, box, false);
    RectShape shadow;
    shadow.rect = {box.x + 2, box.y + 3, box.width, box.height};
    shadow.radii = CornerRadii::all(s.visuals.menu_rounding);
    shadow.fill = s.visuals.popup_shadow;
    paint(layer, screen, shadow);
    RectShape frame;
    frame.rect = box;
    frame.radii = CornerRadii::all(s.visuals.menu_rounding);
    frame.fill = s.visuals.window_fill;
    frame.stroke = s.visuals.window_stroke.stroke(StrokePosition::Inside);
    paint(layer, screen, frame);
    TextShape label{*tooltip_text_, s.font(TextStyle::Body), options, {box.x + margin, box.y + margin},
                    s.visuals.text_color(), 0, std::nullopt};
    paint(layer, screen, std::move(label));
    WidgetRecord record{Id::make("tooltip"), layer, box, Sense::hover(), WidgetInfo{WidgetType::Tooltip, *tooltip_text_},
                        false, false, false, Id{}, {}, false};
    records_.push_back(std::move(record));
}

FullOutput Context::end_frame() {
    show_tooltip();
    if (tab_closed_popup_) memory_.close_popup(*tab_closed_popup_);
    settle_modal_focus();
    keep_modal_focus_in_place();
    give_focus_back_to_entered_field();
    const auto has = [](const std::vector<Id>& ids, Id id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    for (std::size_t i = 0; i < memory_.popups.size(); ++i)
        if (has(popups_at_start_, memory_.popups[i]) && !has(popups_shown_, memory_.popups[i])) {
            memory_.popups.resize(i);
            break;
        }
    settle_popup_focus();
    if (!tooltip_wanted_) tooltip_id_.reset();
    if (!input_.any_down()) press_id_.reset();

    FullOutput out;
    std::vector<LayerPaint*> shown;
    for (LayerPaint& lp : layers_)
        if (lp.frame == frame_) shown.push_back(&lp);
    std::stable_sort(shown.begin(), shown.end(), [&](const LayerPaint* a, const LayerPaint* b) {
        return layer_rank(a->layer) < layer_rank(b->layer);
    });
    std::size_t total = 0;
    for (const LayerPaint* lp : shown) total += lp->list.shapes.size() + 1;
    out.shapes.shapes.reserve(total);
    // The layers' shapes move into the output; the lists start anew next frame.
    for (LayerPaint* lp : shown) {
        out.shapes.shapes.insert(out.shapes.shapes.end(), std::make_move_iterator(lp->list.shapes.begin()),
                                 std::make_move_iterator(lp->list.shapes.end()));
        lp->list.shapes.clear();
        if (lp->clip) out.shapes.add(PopClip{});
        out.layers.push_back(lp->layer);
    }
    out.pixels_per_point = pixels_per_point();
    // What an input changed is drawn only by the frame after it (the widgets
    // drawn before the change showed the old state), so that frame follows
    // at once instead of waiting for the next event.
    if (input_acted_) request_repaint();
    out.repaint_after = repaint_.take();
    out.viewport_commands = std::move(commands_);
    commands_.clear();
    out.open_urls = std::exchange(open_urls_, {});
    out.widgets = records_;
    out.cursor_icon = cursor_;
    out.text_cursor = text_cursor_;
    out.window_frame = window_frame_;

    // Layouts not used for a while are dropped.
    if (layouts_.size() > 8192 || frame_ % 64 == 0)
        std::erase_if(layouts_, [&](const auto& entry) { return entry.second.used + 2 < frame_; });
    if (wrapped_runs_.size() > 8192 || frame_ % 64 == 0)
        std::erase_if(wrapped_runs_, [&](const auto& entry) { return entry.second.used + 2 < frame_; });
    if (measures_.size() > 8192 || frame_ % 64 == 0)
        std::erase_if(measures_, [&](const auto& entry) { return entry.second.used + 2 < frame_; });
    return out;
}

}  // namespace kg::toolkit
