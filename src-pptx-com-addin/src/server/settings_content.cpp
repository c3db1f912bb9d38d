// The Settings window's layout, hit test, focus step, paint list and
// accessibility snapshot: pure functions of a model and the window's state.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/utf8.h"

#include "src-pptx-com-addin/ui-model/window_records/window_records.h"
#include "src-pptx-com-addin/src/convert/tc_detect.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/server/settings_window.h"
#include "src-pptx-com-addin/ui-model/window_text/word_wrap.h"

namespace kg::addin {

namespace {

constexpr const char* kSettingsTabNames[3] = {"Account", "Updates", "General"};
constexpr std::int32_t kSettingsPaneType = 50033;

// Code points of UTF-8 text (the labels' widths and the wrap count characters).
std::size_t settings_char_count(std::string_view text) { return kg::count_scalars(text); }

SettingsItem settings_make_item(std::string label, SettingsAction action, double x0, double y0, double x1, double y1,
                                bool enabled) {
    SettingsItem item;
    item.name = std::move(label);
    item.kind = action.tag;
    if (action.tag == SettingsAction::show_tab) item.tab = std::uint8_t(action.payload);
    if (action.tag == SettingsAction::flip_switch) item.setting_row = action.payload;
    item.x0 = x0;
    item.y0 = y0;
    item.x1 = x1;
    item.y1 = y1;
    item.enabled = enabled;
    return item;
}

// One text per wrapped line at x 192, y advancing by 24 (size above 12) or 18.
void add_wrapped_text_lines(SettingsContent& c, double& y, std::string_view text, double size, std::uint32_t weight,
                            bool dimmed) {
    for (std::string& line : ui_model::wrap_words_to_lines(text, 62, 4)) {
        c.texts.push_back(SettingsText{std::move(line), 192, y, size, weight, dimmed});
        y += size > 12 ? 24 : 18;
    }
}

struct SettingsButton {
    std::string label;
    SettingsAction action;
    bool enabled = true;
};

// Buttons from x 192 at y, 7 × (label length) + 24 wide and 28 high with 8
// between; y advances by 40.
void add_button_row(SettingsContent& c, double& y, const std::vector<SettingsButton>& buttons) {
    double x = 192;
    for (const SettingsButton& b : buttons) {
        const double w = 7.0 * double(settings_char_count(b.label)) + 24;
        c.items.push_back(settings_make_item(b.label, b.action, x, y, x + w, y + 28, b.enabled));
        x += w + 8;
    }
    y += 40;
}

void settings_account_tab(SettingsContent& c, double& y, const SettingsModel& m) {
    switch (m.account.status) {
        case account::SignInStatus::signed_in: {
            const std::string& name = m.account.text_a;
            const std::string& email = m.account.text_b;
            const std::string who = name.empty() ? email : name + " (" + email + ")";
            add_wrapped_text_lines(c, y, "Signed in to Korvagraph as " + who + ".", 12, 400, false);
            y += 4;
            add_button_row(c, y, {{"Sign out", {SettingsAction::sign_out, 0}, true}});
            break;
        }
        case account::SignInStatus::waiting:
            add_wrapped_text_lines(c, y,
                                   "Waiting for your browser\u2026 Finish signing in in the browser window that "
                                   "opened. This updates by itself when you are done.",
                                   12, 400, false);
            if (!m.account.text_b.empty()) {
                add_wrapped_text_lines(c, y, "Sign-in code: " + m.account.text_b, 15, 600, false);
                add_wrapped_text_lines(c, y, "Approve in the browser only if it shows this same code.", 12, 400, false);
            }
            y += 4;
            add_button_row(c, y, {{"Open browser again", {SettingsAction::open_browser_again, 0}, true},
                                  {"Cancel", {SettingsAction::cancel_sign_in, 0}, true}});
            break;
        case account::SignInStatus::signed_out:
            if (!m.last_sign_in_error.empty()) add_wrapped_text_lines(c, y, m.last_sign_in_error, 12, 600, false);
            add_wrapped_text_lines(c, y,
                                   "Sign in with your Korvagraph account to use Korvagraph in PowerPoint. Your browser "
                                   "opens for the sign-in; PowerPoint never sees your password.",
                                   12, 400, false);
            y += 4;
            add_button_row(c, y, {{"Sign in", {SettingsAction::sign_in, 0}, true}});
            break;
    }
}

void settings_updates_tab(SettingsContent& c, double& y, const SettingsModel& m) {
    const update::UpdateStatus& u = m.update;
    add_wrapped_text_lines(c, y, "Korvagraph for PowerPoint, version " + u.version_text, 12, 400, false);
    y += 8;
    const double y0 = y;
    const bool switch_enabled = !u.managed_text && u.updater_available;
    c.items.push_back(settings_make_item("Update automatically", {SettingsAction::switch_auto_update, 0}, 188, y0 - 4,
                                         624, y0 + 44, switch_enabled));
    c.texts.push_back(SettingsText{"Update automatically", 220, y0, 13, 600, !switch_enabled});
    const std::string explanation =
        u.managed_text ? *u.managed_text
                       // Short enough to end within the three lines it has.
                       : "New versions download in the background (at most every four hours); PowerPoint uses one "
                         "after its next restart. When this is off, only Check now downloads one.";
    const auto lines = ui_model::wrap_words_to_lines(explanation, 58, 3);
    for (std::size_t k = 0; k < lines.size(); ++k)
        c.texts.push_back(SettingsText{lines[k], 220, y0 + 20 + 16.0 * double(k), 11, 400, true});
    y = y0 + 80;
    std::vector<SettingsButton> buttons{{"Check now", {SettingsAction::check_now, 0}, switch_enabled && !u.checking}};
    if (u.pending_version) buttons.push_back({"Restart now", {SettingsAction::restart_now, 0}, !u.checking});
    add_button_row(c, y, buttons);
    if (const std::string status = update::update_status_text(u); !status.empty())
        add_wrapped_text_lines(c, y, status, 12, u.pending_version ? 600 : 400, false);
}

void settings_general_tab(SettingsContent& c, double& y, const SettingsModel& m) {
    for (std::size_t i = 0; i < m.switches.size(); ++i) {
        const double n = double(ui_model::wrap_words_to_lines(m.switches[i].description, 58, 3).size());
        c.items.push_back(
            settings_make_item(m.switches[i].label, {SettingsAction::flip_switch, i}, 188, y, 624, y + 16 * n + 36, true));
        y += 16 * n + 40;
    }
}

bool settings_switch_on(const SettingsItem& item, const SettingsModel& m) {
    if (item.kind == SettingsAction::switch_auto_update) return m.update.auto_update_on;
    return item.setting_row < m.switches.size() && m.switches[item.setting_row].get &&
           m.switches[item.setting_row].get();
}

}  // namespace

SettingsAction settings_item_action(const SettingsItem& item) {
    if (item.kind == SettingsAction::show_tab) return {item.kind, item.tab};
    if (item.kind == SettingsAction::flip_switch) return {item.kind, item.setting_row};
    return {item.kind, 0};
}

std::vector<GeneralSwitch> general_switches() {
    GeneralSwitch convert;
    convert.label = "Convert charts from other add-ins";
    convert.description =
        "Show a small button on a selected chart from another add-in that converts it. The Convert button on the "
        "ribbon and the right-click item stay either way.";
    convert.get = [] { return suggest_convert_enabled(); };
    convert.set = [](bool on) {
        set_suggest_convert_setting(on);
        wake_overlay();
    };
    return {std::move(convert)};
}

SettingsContent build_settings_content(const SettingsModel& model) {
    SettingsContent c;
    for (std::uint8_t i = 0; i < 3; ++i) {
        const std::array<std::int32_t, 4> row = settings_row_rect(i);
        c.items.push_back(
            settings_make_item(kSettingsTabNames[i], {SettingsAction::show_tab, i}, row[0], row[1], row[2], row[3], true));
    }
    const std::uint8_t tab = model.tab < 3 ? model.tab : 0;
    double y = 60;
    add_wrapped_text_lines(c, y, kSettingsTabNames[tab], 15, 600, false);
    if (tab == 0) settings_account_tab(c, y, model);
    if (tab == 1) settings_updates_tab(c, y, model);
    if (tab == 2) settings_general_tab(c, y, model);
    c.items.push_back(settings_make_item("Close", {SettingsAction::close, 0}, 528, 358, 624, 386, true));
    return c;
}

std::optional<SettingsAction> settings_content_hit(const SettingsContent& content, double x, double y) {
    for (const SettingsItem& item : content.items)
        if (item.enabled && x >= item.x0 && x < item.x1 && y >= item.y0 && y < item.y1)
            return settings_item_action(item);
    return std::nullopt;
}

namespace {

// An action as a focus stop: a tab by its number, a switch by its row,
// every other action by its kind alone.
FocusTarget focus_target_of(const SettingsAction& a) {
    FocusTarget t;
    t.kind = a.tag;
    if (a.tag == SettingsAction::show_tab) t.sub_kind = std::uint8_t(std::min<std::size_t>(a.payload, 255));
    if (a.tag == SettingsAction::flip_switch) t.number = a.payload;
    return t;
}

}  // namespace

std::optional<std::size_t> cycle_settings_focus(SettingsUiState& state, const std::vector<SettingsAction>& order,
                                                bool backwards, const SettingsContent& layout) {
    if (order.empty()) {
        state.focused.reset();
        return std::nullopt;
    }
    std::vector<FocusTarget> stops, controls;
    for (const SettingsAction& a : order) stops.push_back(focus_target_of(a));
    for (const SettingsItem& item : layout.items) controls.push_back(focus_target_of(settings_item_action(item)));
    const FocusStep step =
        ::kg::addin::cycle_settings_focus(stops, state.focused ? focus_target_of(*state.focused) : FocusTarget{},
                                          backwards, controls);
    // The stop taken is the order's entry of the same target.
    for (const SettingsAction& a : order)
        if (same_focus_target(focus_target_of(a), step.focus)) {
            state.focused = a;
            break;
        }
    return step.control;
}

kit::DrawList settings_draw_list(const SettingsContent& content, const SettingsModel& model,
                                 const SettingsUiState& state, double s, double ox, double oy) {
    const kit::OverlayTheme t = kit::current_kit_theme();
    const float w = float(kit::hairline(s));
    auto px = [&](double x, double y) { return kit::KitPoint{float(ox + x * s), float(oy + y * s)}; };
    auto rect = [&](double x0, double y0, double x1, double y1) {
        return kit::KitRect{float(ox + x0 * s), float(oy + y0 * s), float(ox + x1 * s), float(oy + y1 * s)};
    };
    auto text = [&](std::string str, kit::KitColor color, double x, double y, double box, double size,
                    std::uint32_t weight, bool centred = false) {
        kit::TextShape shape;
        shape.text = std::move(str);
        shape.color = color;
        const kit::KitPoint at = px(x, y);
        shape.x = at.x;
        shape.y = at.y;
        shape.box_height = float(box * s);
        shape.size = float(size * s);
        shape.weight = weight;
        shape.centred = centred;
        return shape;
    };
    auto round_rect = [&](std::optional<kit::KitColor> fill, std::optional<kit::KitColor> stroke, float width,
                          kit::KitRect r, double radius) {
        return kit::RoundRectShape{fill, stroke, width, r, float(radius * s)};
    };

    kit::DrawList out;
    out.push_back(round_rect(t[0], t[1], w, rect(0, 0, kSettingsWidth, kSettingsHeight), 8));
    out.push_back(kit::RectShape{t[15], rect(168, 52, 169, 344), {}, 0});
    out.push_back(kit::RectShape{t[15], rect(0, 344, 640, 345), {}, 0});
    out.push_back(text("Korvagraph settings", t[3], 16, 0, 52, 16, 600));
    // A hovered switch row lies under the texts: the update switch's label
    // and explanation are texts of the layout and stay readable over it.
    for (const SettingsItem& item : content.items)
        if ((item.kind == SettingsAction::switch_auto_update || item.kind == SettingsAction::flip_switch) &&
            state.hovered == settings_item_action(item))
            out.push_back(round_rect(t[6], std::nullopt, 0, rect(item.x0, item.y0, item.x1, item.y1), 4));
    for (const SettingsText& line : content.texts)
        out.push_back(text(line.text, line.dimmed ? t[2] : t[3], line.x, line.y, line.size > 12 ? 24 : 18, line.size,
                           line.weight));

    for (const SettingsItem& item : content.items) {
        const SettingsAction action = settings_item_action(item);
        const bool hovered = state.hovered == action;
        const kit::KitRect r = rect(item.x0, item.y0, item.x1, item.y1);
        if (item.kind == SettingsAction::show_tab) {
            const bool current = item.tab == model.tab;
            if (current || hovered) out.push_back(round_rect(current ? t[7] : t[6], std::nullopt, 0, r, 4));
            out.push_back(text(item.name, current ? t[9] : t[3], item.x0 + 12, item.y0, item.y1 - item.y0, 13,
                               current ? 600 : 400));
        } else if (item.kind == SettingsAction::switch_auto_update || item.kind == SettingsAction::flip_switch) {
            const double q = item.kind == SettingsAction::switch_auto_update ? 6 : 10;
            const double top = item.y0 + q;
            const bool on = settings_switch_on(item, model);
            const kit::KitColor fill = on ? (item.enabled ? t[7] : t[5]) : t[4];
            const kit::KitColor stroke = on ? (item.enabled ? t[7] : t[5]) : t[5];
            out.push_back(round_rect(fill, stroke, w, rect(192, top, 208, top + 16), 3));
            if (on)
                out.push_back(kit::PathShape{{{px(195.5, top + 8.5), px(198.5, top + 11.5), px(204.5, top + 4.5)}},
                                             std::nullopt, t[9], float(2 * s), false});
            if (item.kind == SettingsAction::flip_switch && item.setting_row < model.switches.size()) {
                out.push_back(text(item.name, t[3], 220, item.y0 + 8, 20, 13, 600));
                const auto lines = ui_model::wrap_words_to_lines(model.switches[item.setting_row].description, 58, 3);
                for (std::size_t k = 0; k < lines.size(); ++k)
                    out.push_back(text(lines[k], t[2], 220, item.y0 + 28 + 16.0 * double(k), 16, 11, 400));
            }
        } else {
            const bool primary = item.enabled && (item.kind == SettingsAction::sign_in ||
                                                  item.kind == SettingsAction::open_browser_again);
            if (primary) out.push_back(round_rect(t[7], t[7], w, r, 4));
            else out.push_back(round_rect(hovered ? t[6] : t[4], t[5], w, r, 4));
            const kit::KitColor label = primary ? t[9] : (item.enabled ? t[3] : t[2]);
            out.push_back(text(item.name, label, (item.x0 + item.x1) / 2, item.y0, item.y1 - item.y0, 12,
                               primary ? 600 : 400, true));
        }
        if (state.focused == action)
            out.push_back(round_rect(std::nullopt, t[17], float(2 * s),
                                     rect(item.x0 - 2, item.y0 - 2, item.x1 + 2, item.y1 + 2), 6));
    }
    return out;
}

SettingsAccessTree settings_access_tree_of(const SettingsContent& content, const SettingsModel& model,
                                           const SettingsUiState& state, platform::window::Rect window, double s) {
    SettingsAccessTree tree;
    tree.root.name = "Settings";
    tree.root.control_type = kSettingsPaneType;
    tree.root.left = window.left;
    tree.root.top = window.top;
    tree.root.right = window.right;
    tree.root.bottom = window.bottom;
    SettingsAccessContext context;
    context.origin_left = window.left;
    context.origin_top = window.top;
    context.scale = s;
    context.current_tab = model.tab;
    context.auto_update = model.update.auto_update_on;
    for (const GeneralSwitch& sw : model.switches) context.setting_rows.push_back(sw.get);
    tree.children = settings_accessible_elements(content.items, context);
    if (state.focused)
        for (std::size_t k = 0; k < content.items.size(); ++k)
            if (settings_item_action(content.items[k]) == *state.focused) {
                tree.focused = k;
                break;
            }
    return tree;
}

}  // namespace kg::addin
