#include "sim/ppt/user_script.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <functional>
#include <cmath>
#include <optional>
#include <set>

#include "base/ascii_text.h"
#include "base/hex_digit.h"
#include "base/near_names.h"
#include "base/numbers.h"
#include "base/utf8.h"

#include "sim/ppt/app_windows.h"
#include "sim/ppt/script.h"
#include "sim/ppt/scripted_colour_dialog.h"
#include "platform/colour_dialog/colour_dialog.h"
#include "platform/window/message_box.h"
#include "platform/window/windows.h"

namespace kg::sim::ppt {

namespace {

enum class Field { text, count, number, coordinate, names };

struct ActionSpec {
    std::string_view name;
    std::vector<std::pair<std::string_view, Field>> fields;
    Result<Json> (*run)(UserSession& s, const Json& f);
    std::string_view what;     // what the user does, with the optional fields
    std::string_view example;  // one script line
};

constexpr double kMaxWaitMs = 3'600'000;  // an hour of the host's time

std::string field_text(const Json& f, std::string_view key) { return f.at(std::string(key)).get<std::string>(); }

Result<Json> run_press(UserSession& s, const Json& f) { return s.host.press(field_text(f, "control")); }

Result<Json> run_choose(UserSession& s, const Json& f) {
    const std::string menu = field_text(f, "menu");
    return s.host.press(field_text(f, "item"), menu);
}

Result<Json> run_ask(UserSession& s, const Json& f) {
    auto value = s.host.ask(field_text(f, "control"), field_text(f, "get"));
    if (!value) return value.error();
    return Json{{"value", std::move(*value)}};
}

Result<Json> select_shapes(UserSession& s, const std::vector<ShapePtr>& chosen);

Result<Json> run_slide(UserSession& s, const Json& f) {
    const auto index = f.at("index").get<std::int64_t>();
    if (index < 1 || std::size_t(index) > s.presentation().slides.size())
        return Error{"no_slide", "the presentation has " + std::to_string(s.presentation().slides.size()) + " slides"};
    if (s.presentation().view_slide == std::int32_t(index)) return Json{{"slide", index}};
    s.presentation().view_slide = std::int32_t(index);
    // As in the host, the shapes selected on the slide left are selected no
    // more, and the selection change is told.
    (void)select_shapes(s, {});
    return Json{{"slide", index}};
}

// The time a line lets pass, in slices (TimedLine): each slice lets some
// of it pass and answers the line's result once none is left.
class TimeSlices {
public:
    virtual ~TimeSlices() = default;
    virtual std::optional<Result<Json>> slice() = 0;
};

Result<Json> run_whole(TimeSlices& slices) {
    for (;;)
        if (auto done = slices.slice()) return std::move(*done);
}

// A wait, timer by timer on the host's clock, so that each timer runs at
// its due time and may set the next.
class WaitSlices final : public TimeSlices {
public:
    WaitSlices(UserSession& s, const Json& f) : s_(s), until_(s.clock.now_ms() + f.at("ms").get<double>()) {}
    std::optional<Result<Json>> slice() override {
        if (++steps_ < kMaxSteps && s_.host.wait_step(s_.clock, until_)) return std::nullopt;
        // (Timers that keep falling due at once end the steps: the clock
        // goes on to the end.)
        if (until_ > s_.clock.now_ms()) s_.clock.advance_ms(until_ - s_.clock.now_ms());
        s_.host.run_loop();
        return Result<Json>(Json::object());
    }

private:
    static constexpr int kMaxSteps = 100000;
    UserSession& s_;
    double until_;
    int steps_ = 0;
};

Result<Json> run_wait(UserSession& s, const Json& f) {
    WaitSlices slices(s, f);
    return run_whole(slices);
}

// The request of a settle's "until" and whether its reply holds every
// "holds" entry (a JSON pointer into the reply and the value it must have
// there). An automation call ("method") is work of the add-in's own, which
// looks at the host after it; a request of the data sheet's control
// channel ("data_sheet") is the user looking at that window, and lets a
// script see what the add-in does on its own, with no call in between.
Result<Json> until_call(UserSession& s, const Json& until) {
    if (const auto sheet = until.find("data_sheet"); sheet != until.end()) {
        if (!s.data_sheet) return Error{"no_data_sheet", "this run reaches no data-sheet program"};
        return s.data_sheet(*sheet);
    }
    std::vector<std::string> args{until.at("method").get<std::string>()};
    if (until.contains("request")) args.push_back(dump_compact(until.at("request")));
    return s.host.call_automation("Call", args);
}
bool is_json_pointer(const std::string& text) {
    if (text.empty()) return false;  // the whole reply: no condition
    try {
        (void)Json::json_pointer(text);
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}
// A pointer the library refuses (a bad "~" escape, a word for an array's
// index) holds nothing; the parse is checked when the script is read.
bool reply_holds(const Json& reply, const Json& holds) {
    try {
        for (const auto& [pointer, value] : holds.items()) {
            const Json::json_pointer at(pointer);
            if (!reply.contains(at) || reply.at(at) != value) return false;
        }
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}

// Time on the wall clock, for a program that runs beside the application
// on its own (the real data sheet): at most 10 s. The application's messages
// are handled all along, every 10 ms and once more at the end, as a waiting
// PowerPoint handles them: what the program sends is answered while the time
// passes, so that a round trip to it and back (a refused edit undone there)
// does not wait for the end of the settle before it can start.
// With "until" ({"method", optional "request", "holds"}, or {"data_sheet":
// a control-channel request, "holds"}) the settle ends as soon as that
// call's reply holds what is asked (a state to wait for, not a time to guess) and answers whether it did and the last reply;
// its time, up to 300 s, only ends a wait on a program that hangs (a loaded
// machine may take tens of seconds to start the sanitized program).
constexpr double kSettleMaxMs = 10000;
constexpr double kSettleUntilMaxMs = 300000;
Result<Json> check_settle_until(const Json& until) {
    const auto asks = [&] {
        if (until.contains("method")) return until["method"].is_string() && !until.contains("data_sheet");
        const auto sheet = until.find("data_sheet");
        return sheet != until.end() && sheet->is_object() && sheet->contains("method") &&
               (*sheet)["method"].is_string() && (!sheet->contains("params") || (*sheet)["params"].is_object());
    };
    if (!until.is_object() || !asks() || !until.contains("holds") || !until["holds"].is_object())
        return Error{"bad_line",
                     "settle \"until\" is an object with a text \"method\" or a \"data_sheet\" request "
                     "({\"method\", \"params\"}) and an object \"holds\""};
    for (const auto& [pointer, value] : until["holds"].items())
        if (!is_json_pointer(pointer)) return Error{"bad_line", "settle \"until\": \"" + pointer + "\" is no JSON pointer"};
    return Json::object();
}

// A settle, one look at the wall clock (and at the "until" call when it is
// due) a slice; between the looks of a whole settle it sleeps 10 ms at most.
class SettleSlices final : public TimeSlices {
public:
    using Clock = std::chrono::steady_clock;
    SettleSlices(UserSession& s, const Json& f)
        : s_(s), until_(f.contains("until") ? &f.at("until") : nullptr), checked_(until_ ? check_settle_until(*until_) : Result<Json>(Json::object())) {
        const double ms = std::clamp(f.at("ms").get<double>(), 0.0, until_ ? kSettleUntilMaxMs : kSettleMaxMs);
        end_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
        next_ask_ = Clock::now();
    }
    std::optional<Result<Json>> slice() override {
        if (!checked_) return Result<Json>(checked_.error());
        const Clock::time_point now = Clock::now();
        s_.host.wait(s_.clock, 0);
        if (until_ && now >= next_ask_) {
            auto reply = until_call(s_, *until_);
            if (!reply) return Result<Json>(reply.error());
            last_ = std::move(*reply);
            if (reply_holds(last_, (*until_)["holds"]))
                return Result<Json>(Json{{"held", true}, {"reply", std::move(last_)}});
            next_ask_ = Clock::now() + kUntilPoll;
        }
        if (now >= end_) {
            if (until_) return Result<Json>(Json{{"held", false}, {"reply", std::move(last_)}});
            return Result<Json>(Json::object());
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(end_ - now, std::chrono::milliseconds(10)));
        return std::nullopt;
    }

private:
    // A call takes work of the add-in; it is asked again at most this often.
    static constexpr auto kUntilPoll = std::chrono::milliseconds(25);
    UserSession& s_;
    const Json* until_;
    Result<Json> checked_;
    Clock::time_point end_, next_ask_;
    Json last_ = nullptr;
};

Result<Json> run_settle(UserSession& s, const Json& f) {
    SettleSlices slices(s, f);
    return run_whole(slices);
}

// The user's save of the active presentation: the application tells its
// event sinks first, and one of them may refuse it.
Result<Json> run_save(UserSession& s, const Json&) {
    const bool refused = s.app.fire_presentation_event(2018, s.app.active_presentation(), true);
    platform::window::PumpMessages();
    if (refused) return Json{{"saved", false}};
    return s.save();
}

// The user closes the presentation's window: the add-in hears
// PresentationBeforeClose and may refuse; else PresentationClose follows
// and the presentation is gone.
Result<Json> run_close(UserSession& s, const Json&) {
    const bool closed = s.app.user_close(s.app.active_presentation());
    platform::window::PumpMessages();
    return Json{{"closed", closed}};
}

// The user switches programs: "other" brings another program to the
// front, "host" the host again.
Result<Json> run_foreground(UserSession& s, const Json& f) {
    const std::string program = field_text(f, "program");
    if (program == "other")
        switch_to_other_program(s.app);
    else if (program == "host")
        switch_to_host(s.app);
    else
        return Error{"bad_line", "foreground \"program\" is \"other\" or \"host\""};
    platform::window::PumpMessages();
    return Json{{"foreground", program}};
}

// The user minimises the application's window or restores it.
Result<Json> run_host_window(UserSession& s, const Json& f) {
    const std::string state = field_text(f, "state");
    if (state != "minimized" && state != "restored")
        return Error{"bad_line", "host_window \"state\" is \"minimized\" or \"restored\""};
    set_host_minimized(s.app, state == "minimized");
    platform::window::PumpMessages();
    return Json{{"host_window", state}};
}

// Another add-in loaded in the host: its entry in COMAddIns (connected
// unless "connected" is false) and, with "tag" and "puts_back", the shapes
// of its own chart that it puts back on the slide in view, each a small
// shape carrying that tag with one of the values, as add-ins do that
// restore what something else deleted of their charts.
Result<Json> run_other_addin(UserSession& s, const Json& f) {
    const std::string prog_id = field_text(f, "prog_id");
    if (prog_id.empty() || prog_id.size() > 256) return Error{"bad_line", "other_addin \"prog_id\" is 1 to 256 bytes"};
    const Json connected = f.value("connected", Json(true));
    if (!connected.is_boolean()) return Error{"bad_line", "other_addin \"connected\" must be true or false"};
    const Json puts_back = f.value("puts_back", Json::array());
    if (!puts_back.is_array() || puts_back.size() > 100)
        return Error{"bad_line", "other_addin \"puts_back\" must be a list of at most 100 texts"};
    for (const Json& v : puts_back)
        if (!v.is_string()) return Error{"bad_line", "other_addin \"puts_back\" must be a list of at most 100 texts"};
    if (!puts_back.empty() && !(f.contains("tag") && f.at("tag").is_string() && !f.at("tag").get<std::string>().empty()))
        return Error{"bad_line", "other_addin \"puts_back\" needs the \"tag\" its shapes carry"};
    std::size_t at = 0;
    while (at < s.app.com_addins.size() && s.app.com_addins[at].first != prog_id) ++at;
    if (at == s.app.com_addins.size()) {
        s.app.com_addins.push_back({prog_id, nullptr});
        s.app.com_addin_connected.push_back(true);
    }
    s.app.com_addin_connected[at] = connected.get<bool>();
    if (!puts_back.empty()) {
        Presentation& p = s.presentation();
        if (p.view_slide < 1 || std::size_t(p.view_slide) > p.slides.size()) return Error{"no_slide", "no slide is shown"};
        Slide& slide = *p.slides[std::size_t(p.view_slide - 1)];
        const std::string tag = f.at("tag").get<std::string>();
        for (const Json& v : puts_back) s.app.add_shape(slide, msoAutoShape, 10, 10, 20, 20)->tags.add(tag, v.get<std::string>());
    }
    s.host.run_loop();
    return Json{{"addins", s.app.com_addins.size()}, {"put_back", puts_back.size()}};
}

namespace pw = platform::window;

Result<Json> press_key(UserSession& s, std::uint32_t code, bool ctrl, bool shift, bool alt);

// The user's Undo, Ctrl+Z in the host: the keys pass the thread's keyboard
// hooks, then the slide pane goes back to the last undo entry, inside an
// edited text the last run of typing there ("key" Z with Ctrl is the same).
Result<Json> run_undo(UserSession& s, const Json&) {
    const std::uint64_t before = s.app.undos;
    if (auto keys = press_key(s, 'Z', true, false, false); !keys) return keys.error();
    return Json{{"undone", s.app.undos != before}, {"undo_entries", s.app.undo_entries_started}};
}

// The user's Redo, Ctrl+Y in the host: forward to the state the last Undo
// left, while no new undo entry started since.
Result<Json> run_redo(UserSession& s, const Json&) {
    const std::uint64_t before = s.app.redos;
    if (auto keys = press_key(s, 'Y', true, false, false); !keys) return keys.error();
    return Json{{"redone", s.app.redos != before}, {"undo_entries", s.app.undo_entries_started}};
}

// The user's click on the Undo or Redo button of the host's Quick Access
// Toolbar: the press and release pass the thread's mouse hooks, and the
// button carries its command out on the release, with no event.
Result<Json> run_quick_access(UserSession& s, const Json& f) {
    const std::string button = field_text(f, "button");
    if (button != "undo" && button != "redo")
        return Error{"bad_line", "quick_access \"button\" is \"undo\" or \"redo\""};
    (void)open_app_windows(s.app);
    const std::uint64_t undos = s.app.undos, redos = s.app.redos;
    const pw::Point at =
        quick_access_button_point(button == "undo" ? QuickAccessButton::undo : QuickAccessButton::redo);
    std::string target;
    for (std::uint32_t m : {pw::WM_MOUSEMOVE, pw::WM_LBUTTONDOWN, pw::WM_LBUTTONUP}) {
        const pw::Hwnd h = pw::InjectMouse(m, at);
        target = h ? pw::GetClassName(h) : "";
        s.host.run_loop();
    }
    Json out{{"window", target}, {"undo_entries", s.app.undo_entries_started}};
    if (button == "undo") out["undone"] = s.app.undos != undos;
    else out["redone"] = s.app.redos != redos;
    return out;
}

// The "deck" action: the whole simulated application's model (presentations,
// slides, shapes with their tags, selection), as the host holds it now.
Result<Json> run_deck(UserSession& s, const Json&) { return Json{{"deck", s.app.dump()}}; }

// Top-level shapes of the viewed slide, by their names.
Result<std::vector<ShapePtr>> named_shapes(UserSession& s, const Json& names) {
    const Presentation& p = s.presentation();
    if (p.view_slide < 1 || std::size_t(p.view_slide) > p.slides.size()) return Error{"no_slide", "no slide is shown"};
    const Slide& slide = *p.slides[std::size_t(p.view_slide - 1)];
    std::vector<ShapePtr> chosen;
    for (const Json& name : names) {
        ShapePtr found;
        for (const ShapePtr& sh : slide.shapes)
            if (sh->name == name.get<std::string>()) found = sh;
        if (!found) return Error{"no_shape", "the slide has no shape \"" + name.get<std::string>() + "\""};
        chosen.push_back(found);
    }
    return chosen;
}

Result<Json> select_shapes(UserSession& s, const std::vector<ShapePtr>& chosen) {
    s.app.user_select(s.presentation(), chosen);
    pw::NotifyWinEvent(pw::EVENT_OBJECT_SELECTION, s.app.slide_pane, 0);
    s.host.run_loop();
    return Json{{"selected", chosen.size()}};
}

// The user's selection on the viewed slide, by the shapes' names (top-level
// shapes; an empty list empties it).
Result<Json> run_select(UserSession& s, const Json& f) {
    auto chosen = named_shapes(s, f.at("shapes"));
    if (!chosen) return chosen.error();
    return select_shapes(s, *chosen);
}

// The user's Ungroup on the named groups: as in the host, their former
// members are selected afterwards.
Result<Json> run_ungroup(UserSession& s, const Json& f) {
    auto chosen = named_shapes(s, f.at("shapes"));
    if (!chosen) return chosen.error();
    for (const ShapePtr& g : *chosen)
        if (g->type != msoGroup) return Error{"not_a_group", "the shape \"" + g->name + "\" is no group"};
    std::vector<ShapePtr> loose;
    for (const ShapePtr& g : *chosen) {
        if (!g->alive) continue;  // named twice: ungrouped already
        for (ShapePtr& m : s.app.user_ungroup(g)) loose.push_back(std::move(m));
    }
    return select_shapes(s, loose);
}

pw::Point screen_point(UserSession& s, const Json& f) {
    return slide_to_screen(s.app, f.at("x").get<double>(), f.at("y").get<double>());
}

Result<Json> mouse(UserSession& s, const Json& f, std::initializer_list<std::uint32_t> messages) {
    const pw::Point at = screen_point(s, f);
    std::string target;
    for (std::uint32_t m : messages) {
        const pw::Hwnd h = pw::InjectMouse(m, at);
        target = h ? pw::GetClassName(h) : "";
        s.host.run_loop();
    }
    return Json{{"screen_px", Json{{"x", at.x}, {"y", at.y}}}, {"window", target}};
}

// The system cursor by name ("arrow", "ibeam", "move", "hand", "wait", the
// four double arrows "nwse", "nesw", "we", "ns"); its number otherwise.
Json cursor_name(std::uint32_t id) {
    const std::pair<std::uint32_t, const char*> names[] = {
        {pw::IDC_ARROW, "arrow"}, {pw::IDC_IBEAM, "ibeam"},   {pw::IDC_SIZEALL, "move"}, {pw::IDC_HAND, "hand"},
        {pw::IDC_WAIT, "wait"},   {pw::IDC_SIZENWSE, "nwse"}, {pw::IDC_SIZENESW, "nesw"}, {pw::IDC_SIZEWE, "we"},
        {pw::IDC_SIZENS, "ns"}};
    for (const auto& [n, name] : names)
        if (n == id) return name;
    return id;
}

// The pointer moved: where it went and the cursor shown there.
// The optional "modifiers" of a pointer action: a list of "ctrl", "shift"
// and "alt", the keys held while it runs.
Result<std::vector<std::uint32_t>> held_modifier_keys(const Json& f) {
    std::vector<std::uint32_t> keys;
    if (!f.contains("modifiers")) return keys;
    const Json& v = f.at("modifiers");
    if (!v.is_array() || v.size() > 3) return Error{"bad_line", "\"modifiers\" must be a list of texts"};
    for (const Json& m : v) {
        const std::string name = m.is_string() ? m.get<std::string>() : std::string();
        if (name == "ctrl") keys.push_back(pw::VK_CONTROL);
        else if (name == "shift") keys.push_back(pw::VK_SHIFT);
        else if (name == "alt") keys.push_back(pw::VK_MENU);
        else return Error{"bad_line", "modifiers are \"ctrl\", \"shift\" and \"alt\""};
    }
    return keys;
}

// A pointer action with its modifier keys held around it.
Result<Json> mouse_with_keys(UserSession& s, const Json& f, std::initializer_list<std::uint32_t> messages) {
    auto keys = held_modifier_keys(f);
    if (!keys) return keys.error();
    for (std::uint32_t k : *keys) pw::InjectKey(k, true);
    auto out = mouse(s, f, messages);
    for (std::uint32_t k : *keys) pw::InjectKey(k, false);
    if (!keys->empty()) s.host.run_loop();
    return out;
}

Result<Json> run_pointer(UserSession& s, const Json& f) {
    auto out = mouse_with_keys(s, f, {pw::WM_MOUSEMOVE});
    if (out) (*out)["cursor"] = cursor_name(pw::GetCursor());
    return out;
}
Result<Json> run_mouse_down(UserSession& s, const Json& f) {
    return mouse_with_keys(s, f, {pw::WM_MOUSEMOVE, pw::WM_LBUTTONDOWN});
}
Result<Json> run_mouse_up(UserSession& s, const Json& f) { return mouse_with_keys(s, f, {pw::WM_MOUSEMOVE, pw::WM_LBUTTONUP}); }
Result<Json> run_click(UserSession& s, const Json& f) {
    return mouse(s, f, {pw::WM_MOUSEMOVE, pw::WM_LBUTTONDOWN, pw::WM_LBUTTONUP});
}
Result<Json> run_right_click(UserSession& s, const Json& f) {
    return mouse(s, f, {pw::WM_MOUSEMOVE, pw::WM_RBUTTONDOWN, pw::WM_RBUTTONUP});
}
Result<Json> run_double_click(UserSession& s, const Json& f) {
    return mouse(s, f, {pw::WM_MOUSEMOVE, pw::WM_LBUTTONDOWN, pw::WM_LBUTTONUP, pw::WM_LBUTTONDBLCLK, pw::WM_LBUTTONUP});
}

// A click on a shown top-level window of the host's thread found by its
// class (a popup of the add-in), at a point in its own pixels.
Result<Json> run_window_click(UserSession& s, const Json& f) {
    const std::string cls = field_text(f, "window");
    std::optional<pw::Rect> at;
    for (pw::Hwnd h : pw::ThreadWindows(pw::GetCurrentThreadId()))
        if (pw::GetClassName(h) == cls && pw::IsWindowVisible(h)) {
            at = pw::GetWindowRect(h);
            break;
        }
    if (!at) return Error{"no_window", "no window \"" + cls + "\" is shown"};
    const pw::Point p{at->left + std::int32_t(std::floor(f.at("x").get<double>())),
                      at->top + std::int32_t(std::floor(f.at("y").get<double>()))};
    std::string target;
    for (std::uint32_t m : {pw::WM_MOUSEMOVE, pw::WM_LBUTTONDOWN, pw::WM_LBUTTONUP}) {
        const pw::Hwnd h = pw::InjectMouse(m, p);
        target = h ? pw::GetClassName(h) : "";
        s.host.run_loop();
    }
    return Json{{"screen_px", Json{{"x", p.x}, {"y", p.y}}}, {"window", target}};
}

// A press at (x, y), `steps` pointer moves in equal steps to (to_x, to_y)
// (8 unless given, 1 to 1000) and the release there, with the listed
// modifier keys ("ctrl", "shift", "alt") held throughout.
Result<Json> run_drag(UserSession& s, const Json& f) {
    std::int64_t steps = 8;
    if (f.contains("steps")) {
        const Json& v = f.at("steps");
        if (!v.is_number_integer() || v.get<std::int64_t>() < 1 || v.get<std::int64_t>() > 1000)
            return Error{"bad_line", "drag \"steps\" must be a whole number from 1 to 1000"};
        steps = v.get<std::int64_t>();
    }
    auto held = held_modifier_keys(f);
    if (!held) return held.error();
    const std::vector<std::uint32_t>& keys = *held;
    const double x0 = f.at("x").get<double>(), y0 = f.at("y").get<double>();
    const double x1 = f.at("to_x").get<double>(), y1 = f.at("to_y").get<double>();
    for (std::uint32_t k : keys) pw::InjectKey(k, true);
    (void)mouse(s, f, {pw::WM_MOUSEMOVE, pw::WM_LBUTTONDOWN});
    for (std::int64_t i = 1; i <= steps; ++i) {
        const double t = double(i) / double(steps);
        (void)mouse(s, Json{{"x", x0 + (x1 - x0) * t}, {"y", y0 + (y1 - y0) * t}}, {pw::WM_MOUSEMOVE});
    }
    auto out = mouse(s, Json{{"x", x1}, {"y", y1}}, {pw::WM_LBUTTONUP});
    for (std::uint32_t k : keys) pw::InjectKey(k, false);
    s.host.run_loop();
    return out;
}

Result<Json> run_zoom(UserSession& s, const Json& f) {
    const double z = f.at("percent").get<double>();
    if (!(z >= 10 && z <= 400)) return Error{"bad_zoom", "a zoom is from 10 to 400 percent"};
    s.app.view_zoom = z;
    pw::NotifyWinEvent(pw::EVENT_OBJECT_LOCATIONCHANGE, s.app.slide_pane, 0);
    s.host.run_loop();
    return Json{{"zoom", z}};
}

// A fault rule of the simulated application's object model (the fields of
// a test script's "fault" line: member, object, objectName, stage, action,
// hr, description, skip, times), for a script that shows what the user
// sees when a write fails.
Result<Json> run_fault(UserSession& s, const Json& f) {
    if (auto problem = add_fault_rule(s.app, f)) return Error{"bad_fault", *problem};
    return Json{{"faults", s.app.faults.size()}};
}

// The user's grid settings: a spacing above 0 turns snapping on with it,
// 0 turns it off (the spacing kept).
Result<Json> run_grid(UserSession& s, const Json& f) {
    const double spacing = f.at("spacing").get<double>();
    if (!(spacing >= 0 && spacing <= 1000)) return Error{"bad_grid", "a grid spacing is from 0 to 1000 points"};
    s.presentation().snap_to_grid = spacing > 0;
    if (spacing > 0) s.presentation().grid_distance = float(spacing);
    s.host.run_loop();
    return Json{{"snap_to_grid", s.presentation().snap_to_grid}, {"grid_distance", s.presentation().grid_distance}};
}

Result<Json> run_scroll(UserSession& s, const Json& f) {
    s.app.view_scroll_x = f.at("x").get<double>();
    s.app.view_scroll_y = f.at("y").get<double>();
    pw::NotifyWinEvent(pw::EVENT_OBJECT_LOCATIONCHANGE, s.app.slide_pane, 0);
    s.host.run_loop();
    return Json{{"scroll_px", Json{{"x", s.app.view_scroll_x}, {"y", s.app.view_scroll_y}}}};
}

// A window event the host raises for one of its windows, by the event's
// and the window's names; "object" names a part of the window (0, the
// window itself, by default).
Result<Json> run_window_event(UserSession& s, const Json& f) {
    static const std::vector<std::pair<std::string_view, std::uint32_t>> kEvents = {
        {"foreground", pw::EVENT_SYSTEM_FOREGROUND},     {"move_size_end", pw::EVENT_SYSTEM_MOVESIZEEND},
        {"minimize_start", pw::EVENT_SYSTEM_MINIMIZESTART}, {"minimize_end", pw::EVENT_SYSTEM_MINIMIZEEND},
        {"show", pw::EVENT_OBJECT_SHOW},                 {"hide", pw::EVENT_OBJECT_HIDE},
        {"reorder", pw::EVENT_OBJECT_REORDER},           {"focus", pw::EVENT_OBJECT_FOCUS},
        {"selection", pw::EVENT_OBJECT_SELECTION},       {"state", pw::EVENT_OBJECT_STATECHANGE},
        {"location", pw::EVENT_OBJECT_LOCATIONCHANGE},   {"name", pw::EVENT_OBJECT_NAMECHANGE},
        {"value", pw::EVENT_OBJECT_VALUECHANGE}};
    const AppWindows& w = open_app_windows(s.app);
    const std::vector<std::pair<std::string_view, pw::Hwnd>> windows = {
        {"main", w.main}, {"document", w.document}, {"pane", w.pane}, {"thumbnails", w.thumbnails},
        {"command_bar", w.command_bar}};
    const std::string event = field_text(f, "event"), window = field_text(f, "window");
    const auto e = std::find_if(kEvents.begin(), kEvents.end(), [&](const auto& p) { return p.first == event; });
    if (e == kEvents.end()) return Error{"bad_line", "window_event \"event\" \"" + event + "\" is not one the host raises"};
    const auto h = std::find_if(windows.begin(), windows.end(), [&](const auto& p) { return p.first == window; });
    if (h == windows.end())
        return Error{"bad_line", "window_event \"window\" is \"main\", \"document\", \"pane\", \"thumbnails\" or "
                                 "\"command_bar\""};
    const Json object = f.value("object", Json(0));
    if (!object.is_number_integer() || std::abs(object.get<std::int64_t>()) > 1000000)
        return Error{"bad_line", "window_event \"object\" must be a whole number"};
    pw::NotifyWinEvent(e->second, h->second, std::int32_t(object.get<std::int64_t>()));
    s.host.run_loop();
    return Json{{"event", event}, {"window", window}};
}

// The slide pane moved or sized (a panel beside it opened or closed): its
// new screen rectangle, in pixels, and the host's location event for it.
Result<Json> run_pane(UserSession& s, const Json& f) {
    const pw::Hwnd pane = open_app_windows(s.app).pane;
    const pw::Rect r{std::int32_t(std::lround(f.at("left").get<double>())),
                     std::int32_t(std::lround(f.at("top").get<double>())),
                     std::int32_t(std::lround(f.at("right").get<double>())),
                     std::int32_t(std::lround(f.at("bottom").get<double>()))};
    if (r.right - r.left < 1 || r.bottom - r.top < 1) return Error{"bad_line", "pane: an empty rectangle"};
    pw::SetWindowRect(pane, r);
    pw::NotifyWinEvent(pw::EVENT_OBJECT_LOCATIONCHANGE, pane, pw::OBJID_WINDOW);
    s.host.run_loop();
    return Json{{"pane_px", Json{{"left", r.left}, {"top", r.top}, {"right", r.right}, {"bottom", r.bottom}}}};
}

Result<Json> run_snapshot(UserSession& s, const Json& f) {
    if (!s.snapshot) return Error{"no_snapshot", "this runner keeps no snapshots"};
    if (f.contains("file") && !f.at("file").is_string()) return Error{"bad_line", "snapshot \"file\" must be a text"};
    // The screen's colour at up to 64 slide points, for a test to read.
    constexpr std::size_t kMaxColourPoints = 64;
    std::vector<std::pair<double, double>> points;
    if (f.contains("colours_at")) {
        const Json& at = f.at("colours_at");
        const auto bad = Error{"bad_line", "snapshot \"colours_at\" is a list of at most 64 [x, y] slide points"};
        if (!at.is_array() || at.size() > kMaxColourPoints) return bad;
        for (const Json& p : at) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) return bad;
            const double x = p[0].get<double>(), y = p[1].get<double>();
            if (!std::isfinite(x) || !std::isfinite(y)) return bad;
            points.emplace_back(x, y);
        }
    }
    return s.snapshot(f.contains("file") ? field_text(f, "file") : std::string(), points);
}

// Keys by name: the virtual-key codes the system gives them; a single
// letter or digit is its own code.
std::optional<std::uint32_t> key_code(std::string_view name) {
    static const std::pair<std::string_view, std::uint32_t> named[] = {
        {"Backspace", 0x08}, {"Tab", 0x09}, {"Enter", 0x0D}, {"Escape", 0x1B}, {"Space", 0x20},
        {"PageUp", 0x21}, {"PageDown", 0x22}, {"End", 0x23}, {"Home", 0x24}, {"Left", 0x25}, {"Up", 0x26}, {"Right", 0x27},
        {"Down", 0x28}, {"Delete", 0x2E}, {"F2", 0x71}, {"F4", 0x73}, {"F6", 0x75}, {"Alt", 0x12},
    };
    for (const auto& [n, code] : named)
        if (n == name) return code;
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
        return std::uint32_t(name[0]);
    return std::nullopt;
}

// A key pressed and released with the modifiers held around it.
Result<Json> press_key(UserSession& s, std::uint32_t code, bool ctrl, bool shift, bool alt) {
    std::vector<std::uint32_t> held;
    if (ctrl) held.push_back(pw::VK_CONTROL);
    if (shift) held.push_back(pw::VK_SHIFT);
    if (alt) held.push_back(pw::VK_MENU);
    for (std::uint32_t m : held) pw::InjectKey(m, true);
    const bool reached = pw::InjectKey(code, true);
    s.host.run_loop();
    pw::InjectKey(code, false);
    for (auto it = held.rbegin(); it != held.rend(); ++it) pw::InjectKey(*it, false);
    s.host.run_loop();
    return Json{{"reached_host", reached}};
}

Result<Json> run_key(UserSession& s, const Json& f) {
    const std::string name = field_text(f, "key");
    const auto code = key_code(name);
    if (!code) return Error{"bad_key", "no key \"" + name + "\""};
    bool mods[3] = {false, false, false};
    const char* keys[3] = {"ctrl", "shift", "alt"};
    for (int i = 0; i < 3; ++i) {
        if (!f.contains(keys[i])) continue;
        if (!f.at(keys[i]).is_boolean()) return Error{"bad_line", std::string("key \"") + keys[i] + "\" must be true or false"};
        mods[i] = f.at(keys[i]).get<bool>();
    }
    return press_key(s, *code, mods[0], mods[1], mods[2]);
}

// Characters typed one after another, as a keyboard layout makes them.
Result<Json> run_type(UserSession& s, const Json& f) {
    const std::string text = field_text(f, "text");
    std::size_t typed = 0, reached = 0;
    for (char32_t c : utf8_to_utf32(text)) {
        if (pw::InjectChar(c)) ++reached;
        ++typed;
        s.host.run_loop();
    }
    return Json{{"typed", typed}, {"reached_host", reached}};
}

Result<Json> run_copy(UserSession& s, const Json&) { return press_key(s, 'C', true, false, false); }
Result<Json> run_cut(UserSession& s, const Json&) { return press_key(s, 'X', true, false, false); }
Result<Json> run_paste(UserSession& s, const Json&) { return press_key(s, 'V', true, false, false); }

// What the add-in's overlay knows and shows now (its GetOverlayState).
Result<Json> run_state(UserSession& s, const Json&) {
    auto reply = s.host.call_automation("GetOverlayState");
    if (!reply) return reply.error();
    if (!reply->is_object() || reply->value("ok", false) != true) return Error{"bad_reply", "GetOverlayState answered no state"};
    // The reply is the state with the reply's own keys set into it.
    for (const char* key : {"ok", "op", "elapsed_ms", "entered_unix_ms", "left_unix_ms"}) reply->erase(key);
    return Json{{"state", std::move(*reply)}};
}

// An operation of the add-in's automation object, through its Call: the
// reply; a reply with "ok" false fails the line with the reply's error.
Result<Json> run_call(UserSession& s, const Json& f) {
    std::vector<std::string> args{f.at("method").get<std::string>()};
    if (f.contains("request")) args.push_back(dump_compact(f.at("request")));
    auto reply = s.host.call_automation("Call", args);
    if (!reply) return reply.error();
    if (!reply->is_object()) return Error{"bad_reply", "Call answered no object"};
    if (reply->value("ok", false) != true) {
        const Json error = reply->value("error", Json::object());
        return Error{error.value("code", "bad_reply"), error.value("message", "Call failed without an error")};
    }
    return Json{{"reply", std::move(*reply)}};
}

// The chart menu the overlay reports in a state reply, or none.
const Json* context_menu_in(const Json& reply) {
    const Json* at = &reply;
    for (const char* key : {"state", "overlay", "context_menu"}) {
        if (!at->is_object() || !at->contains(key)) return nullptr;
        at = &(*at)[key];
    }
    return at->is_object() ? at : nullptr;
}

// A right-click at a slide point opens the context menu of what lies under
// it in the add-in's popup; the answer is the menu the add-in reports in its
// overlay state while the popup is open. With "choose", the row with that
// label is then picked the way a keyboard picks it: Down until it is
// highlighted, then Enter (a menu without that row is dismissed with
// Escape). Without it the popup stays open and the script's next actions
// run inside its loop until one closes it (their replies come first).
Result<Json> run_menu(UserSession& s, const Json& f) {
    if (f.contains("choose") && !f.at("choose").is_string()) return Error{"bad_line", "menu \"choose\" must be a text"};
    const std::optional<std::string> wanted =
        f.contains("choose") ? std::optional<std::string>(f.at("choose").get<std::string>()) : std::nullopt;
    std::optional<Result<Json>> seen;  // the state read inside the popup's loop
    bool found = false;
    const pw::ModalInputSource outer = pw::current_modal_input_source();
    // The popup's loop asks for its first input once it shows.
    pw::set_modal_input_source([&]() -> bool {
        if (seen) return outer ? outer() : false;
        seen = run_state(s, Json::object());
        const Json* menu = *seen ? context_menu_in(**seen) : nullptr;
        if (!wanted) return outer ? outer() : false;
        // Rows a keyboard can reach: enabled items and check items, in order.
        std::size_t steps = 0;
        if (menu && menu->is_object() && menu->contains("rows") && (*menu)["rows"].is_array())
            for (const Json& row : (*menu)["rows"]) {
                if (!row.is_object() || row.value("kind", "") == "separator" || row.value("header", false) ||
                    !row.value("enabled", false))
                    continue;
                ++steps;
                if (row.value("label", "") == *wanted) {
                    found = true;
                    break;
                }
            }
        if (!found) {
            (void)press_key(s, 0x1B, false, false, false);
            return true;
        }
        for (std::size_t i = 0; i < steps; ++i) (void)press_key(s, 0x28, false, false, false);
        (void)press_key(s, 0x0D, false, false, false);
        return true;
    });
    auto at = mouse(s, f, {pw::WM_MOUSEMOVE, pw::WM_RBUTTONDOWN, pw::WM_RBUTTONUP});
    pw::set_modal_input_source(outer);
    if (!at) return at.error();
    if (!seen) return Error{"no_menu", "the right-click opened no menu"};
    if (!*seen) return seen->error();
    const Json* menu = context_menu_in(**seen);
    if (!menu) return Error{"no_menu", "the right-click opened no chart menu"};
    Json out{{"menu", *menu}};
    if (!wanted) return out;
    if (!found) return Error{"no_menu_row", "the menu has no row \"" + *wanted + "\" that can be chosen"};
    s.host.run_loop();
    out["chosen"] = *wanted;
    return out;
}

// The module toolbar's state in the overlay's snapshot, or an error.
Result<Json> module_toolbar_state(UserSession& s) {
    auto state = run_state(s, Json::object());
    if (!state) return state.error();
    const Json* at = &*state;
    for (const char* key : {"state", "overlay", "module_toolbar"}) {
        if (!at->is_object() || !at->contains(key)) return Error{"no_toolbar", "the overlay reports no module toolbar"};
        at = &(*at)[key];
    }
    return *at;
}

// A colour a script names ("#rgb" or "#rrggbb", any case) as the picker
// reports its swatches: "#RRGGBB"; none for any other text.
std::optional<std::string> normalize_script_colour(std::string_view text) {
    if (text.size() != 4 && text.size() != 7) return std::nullopt;
    if (text[0] != '#' || !std::all_of(text.begin() + 1, text.end(), is_hex_digit)) return std::nullopt;
    std::string out = "#";
    for (std::size_t i = 1; i < text.size(); ++i)
        for (int twice = text.size() == 4 ? 2 : 1; twice > 0; --twice)
            out += ascii_upper(text[i]);
    return out;
}

// Whether the toolbar's control of that id (a panel's cell too) is a list
// that opens the colour picker: the state gives it what the picker offers.
bool opens_colour_picker(const Json& bar, const std::string& id) {
    std::function<bool(const Json&)> in = [&](const Json& controls) {
        if (!controls.is_array()) return false;
        for (const Json& c : controls) {
            if (!c.is_object()) continue;
            if (c.value("id", "") == id) return c.contains("picker");
            if (c.contains("cells") && in(c["cells"])) return true;
        }
        return false;
    };
    if (!bar.contains("groups") || !bar["groups"].is_array()) return false;
    for (const Json& g : bar["groups"])
        if (g.is_object() && g.contains("controls") && in(g["controls"])) return true;
    return false;
}

// What a press on the toolbar's control of that id opens, as the overlay's
// state tells it: a text field, a list (an editable combo's list has a
// field too) or anything else (a command, a panel, a slider, a disabled
// control); none when the state does not show the control.
enum class ToolbarControlKind { text, list, other };
std::optional<ToolbarControlKind> toolbar_control_kind(const Json& bar, const std::string& id) {
    const Json shown = bar.value("shown", Json());
    if (shown.is_object() && shown.contains("rows") && shown["rows"].is_array())
        for (const Json& row : shown["rows"])
            if (row.is_object() && row.contains("buttons") && row["buttons"].is_array())
                for (const Json& b : row["buttons"])
                    if (b.is_object() && b.value("id", "") == id) {
                        if (!b.value("enabled", false)) return ToolbarControlKind::other;
                        if (b.value("text", false)) return ToolbarControlKind::text;
                        return b.value("choice", false) ? ToolbarControlKind::list : ToolbarControlKind::other;
                    }
    // A panel's cell: its record among the groups' controls.
    std::optional<ToolbarControlKind> found;
    std::function<void(const Json&)> in = [&](const Json& controls) {
        if (!controls.is_array()) return;
        for (const Json& c : controls) {
            if (found || !c.is_object()) continue;
            if (c.value("id", "") == id)
                found = c.value("text", false) ? ToolbarControlKind::text
                        : c.contains("options") ? ToolbarControlKind::list
                                                : ToolbarControlKind::other;
            else if (c.contains("cells"))
                in(c["cells"]);
        }
    };
    if (bar.contains("groups") && bar["groups"].is_array())
        for (const Json& g : bar["groups"])
            if (g.is_object() && g.contains("controls")) in(g["controls"]);
    return found;
}

// The pick inside the popup a toolbar press opened: in the colour picker
// ("picking") a click on the swatch of that colour (or on the entry of
// that name, "Custom Color..."), in a list ("choice")
// Down or Up until the option is highlighted, then Enter; a popup without
// it is dismissed with Escape.
Result<Json> choose_in_toolbar_popup(UserSession& s, const std::string& wanted) {
    auto open = module_toolbar_state(s);
    if (!open) return open.error();
    const Json picking = open->value("picking", Json());
    if (picking.is_object()) {
        const std::optional<std::string> colour = normalize_script_colour(wanted);
        if (picking.contains("cells") && picking["cells"].is_array())
            for (const Json& cell : picking["cells"])
                if (cell.is_object() && cell.contains("rect_px") &&
                    (colour ? cell.value("colour", Json()) == *colour : cell.value("name", Json()) == wanted)) {
                    const Json& r = cell["rect_px"];
                    const pw::Point at{(r.value("left", 0) + r.value("right", 0)) / 2,
                                       (r.value("top", 0) + r.value("bottom", 0)) / 2};
                    for (std::uint32_t m : {pw::WM_MOUSEMOVE, pw::WM_LBUTTONDOWN, pw::WM_LBUTTONUP}) {
                        (void)pw::InjectMouse(m, at);
                        s.host.run_loop();
                    }
                    return colour ? Json{{"colour", *colour}} : Json{{"entry", wanted}};
                }
        (void)press_key(s, 0x1B, false, false, false);
        return Error{"no_option", "the colour picker shows no swatch \"" + wanted + "\""};
    }
    const Json choice = open->value("choice", Json());
    if (!choice.is_object() || !choice.contains("options") || !choice["options"].is_array())
        return Error{"no_choice", "the press opened no list of options"};
    std::optional<std::size_t> index;
    for (std::size_t i = 0; i < choice["options"].size() && !index; ++i)
        if (choice["options"][i] == wanted) index = i;
    if (!index) {
        std::vector<std::string> labels;
        for (const Json& o : choice["options"])
            if (o.is_string()) labels.push_back(o.get<std::string>());
        (void)press_key(s, 0x1B, false, false, false);
        return Error{"no_option", "the list has no option \"" + wanted + "\"" + closest_names_note(labels, wanted, 8)};
    }
    const Json highlighted = choice.value("highlighted", Json());
    std::size_t downs = *index + 1, ups = 0;
    if (highlighted.is_number_unsigned()) {
        const std::size_t h = highlighted.get<std::size_t>();
        downs = *index >= h ? *index - h : 0;
        ups = *index < h ? h - *index : 0;
    }
    for (std::size_t i = 0; i < downs; ++i) (void)press_key(s, 0x28, false, false, false);
    for (std::size_t i = 0; i < ups; ++i) (void)press_key(s, 0x26, false, false, false);
    (void)press_key(s, 0x0D, false, false, false);
    return Json{{"option", *index}};
}

// A press with the mouse on the module toolbar's control with the id (its
// box as the overlay reports it); with "choose", the pop-up the press
// opened takes the pick as its first input (choose_in_toolbar_popup).
// "written" says whether the press changed the chart. With "type", the
// text is typed into the text field the press opened and Enter writes it.
// A control with no box on the toolbar (a cell of a table panel) is
// carried out the way the runner reaches the toolbar window instead, when
// it can. With "drag" (a slider): the button goes down 1 px
// inside the control's left edge, the pointer moves in 4 px steps to
// "drag" px from that edge (kept inside the control's box) and the button
// comes up there.
Result<Json> run_toolbar(UserSession& s, const Json& f) {
    if (f.contains("choose") && !f.at("choose").is_string()) return Error{"bad_line", "toolbar \"choose\" must be a text"};
    if (f.contains("drag") && (!f.at("drag").is_number() || !(std::abs(f.at("drag").get<double>()) <= 100000)))
        return Error{"bad_line", "toolbar \"drag\" must be a number from -100000 to 100000"};
    if (f.contains("drag") && (f.contains("choose") || f.contains("type")))
        return Error{"bad_line", "toolbar takes \"drag\" alone, without \"choose\" or \"type\""};
    if (f.contains("type") && !f.at("type").is_string()) return Error{"bad_line", "toolbar \"type\" must be a text"};
    if (f.contains("type") && f.contains("choose"))
        return Error{"bad_line", "toolbar takes \"choose\" or \"type\", not both"};
    const std::string id = field_text(f, "control");
    auto bar = module_toolbar_state(s);
    if (!bar) return bar.error();
    // Typing goes only where a press opens a text field or a list (an
    // editable combo's): any other control is not pressed, so that the
    // failed line changes nothing.
    if (f.contains("type"))
        if (const auto kind = toolbar_control_kind(*bar, id); kind == ToolbarControlKind::other)
            return Error{"no_text_field", "\"" + id + "\" opens no text field to type into; it was not pressed"};
    const Json before = bar->value("last_press", Json());
    const auto entries_before = s.app.undo_entries_started;
    // A press wrote when it left a record of a press of this control without
    // an error that wrote something: a new record, or the same one again
    // with a new undo entry (the same edit made twice).
    auto wrote = [&](const Json& last) {
        return last.is_object() && (last != before || s.app.undo_entries_started != entries_before) &&
               last.value("control", "") == id && last.value("error", Json()).is_null() && last.value("writes", 0) > 0;
    };
    // The field the press opened runs its own loop, which takes the typing
    // as its first input: the field's text taken back, the text typed, then
    // Enter. "written" comes from the record the write left.
    std::optional<Result<Json>> typed;
    auto type_into_field = [&]() -> Result<Json> {
        auto open = module_toolbar_state(s);
        if (!open) return open.error();
        const Json field = open->value("text_field", Json());
        if (!field.is_object() || field.value("control", "") != id) {
            // A list without a field (or the colour picker) is closed
            // unchosen: nothing is written.
            if (open->value("choosing", Json()).is_object() || open->value("picking", Json()).is_object())
                (void)press_key(s, 0x1B, false, false, false);
            return Error{"no_text_field", "the press on \"" + id + "\" opened no text field"};
        }
        // The field starts with the current text: take it back first.
        const std::size_t shown = utf8_to_utf32(field.value("text", "")).size();
        for (std::size_t i = 0; i < shown; ++i) (void)press_key(s, 0x08, false, false, false);
        for (char32_t c : utf8_to_utf32(f.at("type").get<std::string>())) {
            (void)pw::InjectChar(c);
            s.host.run_loop();
        }
        (void)press_key(s, 0x0D, false, false, false);
        return Json::object();
    };
    auto typing_done = [&](Json out) -> Result<Json> {
        if (!typed) return Error{"no_text_field", "the press on \"" + id + "\" opened no text field"};
        if (!*typed) return typed->error();
        s.host.run_loop();
        auto after = module_toolbar_state(s);
        const Json last = after ? after->value("last_press", Json()) : Json();
        out["typed"] = f.at("type");
        out["written"] = wrote(last);
        return out;
    };
    const pw::ModalInputSource outer = pw::current_modal_input_source();
    if (f.contains("type"))
        pw::set_modal_input_source([&]() -> bool {
            if (typed) return outer ? outer() : false;
            typed = type_into_field();
            return true;
        });
    // The source is the script's again once this line is done.
    struct RestoreSource {
        const pw::ModalInputSource& was;
        ~RestoreSource() { pw::set_modal_input_source(was); }
    } restore{outer};
    std::optional<pw::Point> centre;
    std::optional<pw::Rect> box_px;
    if (bar->contains("controls_px") && (*bar)["controls_px"].is_array())
        for (const Json& box : (*bar)["controls_px"])
            if (box.is_object() && box.value("id", "") == id) {
                box_px = pw::Rect{box.value("left", 0), box.value("top", 0), box.value("right", 0), box.value("bottom", 0)};
                centre = pw::Point{(box_px->left + box_px->right) / 2, (box_px->top + box_px->bottom) / 2};
            }
    if (f.contains("drag")) {
        if (!box_px) return Error{"no_toolbar_control", "the module toolbar shows no control \"" + id + "\""};
        const std::int32_t width = std::max(box_px->right - box_px->left, 2);
        const std::int32_t to = std::clamp(saturating_cast<std::int32_t>(f.at("drag").get<double>()), 1, width - 1);
        std::string window;
        auto inject = [&](std::uint32_t m, std::int32_t dx) {
            const pw::Hwnd h = pw::InjectMouse(m, pw::Point{box_px->left + dx, centre->y});
            if (m == pw::WM_LBUTTONDOWN) window = h ? pw::GetClassName(h) : "";
            s.host.run_loop();
        };
        inject(pw::WM_MOUSEMOVE, 1);
        inject(pw::WM_LBUTTONDOWN, 1);
        for (std::int32_t dx = 1 + 4; dx < to; dx += 4) inject(pw::WM_MOUSEMOVE, dx);
        inject(pw::WM_MOUSEMOVE, to);
        inject(pw::WM_LBUTTONUP, to);
        auto after = module_toolbar_state(s);
        const Json last = after ? after->value("last_press", Json()) : Json();
        return Json{{"screen_px", Json{{"x", box_px->left + to}, {"y", centre->y}}},
                    {"window", window},
                    {"written", last.is_object() && last != before && last.value("control", "") == id &&
                                    last.value("error", Json()).is_null() && last.value("slider", false)}};
    }
    if (!centre) {
        if (!s.toolbar) return Error{"no_toolbar_control", "the module toolbar shows no control \"" + id + "\""};
        // A cell of a panel whose list opens the colour picker: pressed as
        // a click presses it, the picker takes the pick as its first input.
        if (f.contains("choose") && opens_colour_picker(*bar, id)) {
            std::optional<Result<Json>> picked;
            pw::set_modal_input_source([&]() -> bool {
                if (picked) return outer ? outer() : false;
                picked = choose_in_toolbar_popup(s, f.at("choose").get<std::string>());
                return true;
            });
            auto pressed = s.toolbar(id, std::nullopt);
            pw::set_modal_input_source(outer);
            if (!pressed) return pressed.error();
            if (!picked) return Error{"no_choice", "the press opened no list of options"};
            if (!*picked) return picked->error();
            s.host.run_loop();
            Json out = std::move(*pressed);
            out["chosen"] = f.at("choose");
            auto after = module_toolbar_state(s);
            out["written"] = wrote(after ? after->value("last_press", Json()) : Json());
            return out;
        }
        const std::optional<std::string> option =
            f.contains("choose") ? std::optional<std::string>(field_text(f, "choose")) : std::nullopt;
        auto out = s.toolbar(id, option);
        s.host.run_loop();
        if (out && f.contains("type")) return typing_done(std::move(*out));
        return out;
    }
    // With "choose", the popup the press opens takes the pick as its first
    // input: a list by keys, the colour picker by a click on the swatch.
    std::optional<Result<Json>> picked;
    if (f.contains("choose"))
        pw::set_modal_input_source([&]() -> bool {
            if (picked) return outer ? outer() : false;
            picked = choose_in_toolbar_popup(s, f.at("choose").get<std::string>());
            return true;
        });
    std::string window;
    for (std::uint32_t m : {pw::WM_MOUSEMOVE, pw::WM_LBUTTONDOWN, pw::WM_LBUTTONUP}) {
        const pw::Hwnd h = pw::InjectMouse(m, *centre);
        if (m == pw::WM_LBUTTONDOWN || window.empty()) window = h ? pw::GetClassName(h) : "";
        s.host.run_loop();
    }
    pw::set_modal_input_source(outer);
    Json out{{"screen_px", Json{{"x", centre->x}, {"y", centre->y}}}, {"window", window}};
    if (f.contains("type")) return typing_done(std::move(out));
    if (f.contains("choose")) {
        if (!picked) return Error{"no_choice", "the press opened no list of options"};
        if (!*picked) return picked->error();
        s.host.run_loop();
        out["chosen"] = f.at("choose");
    }
    auto after = module_toolbar_state(s);
    out["written"] = wrote(after ? after->value("last_press", Json()) : Json());
    return out;
}

// The user's button in the next message box the add-in shows.
// The colour the user mixes in the next colour dialog ("cancel": the user
// cancels it).
Result<Json> run_colour_dialog(UserSession&, const Json& f) {
    const std::string text = field_text(f, "colour");
    std::optional<std::string> colour;
    if (text != "cancel") {
        colour = platform::colour_dialog_answer(text);
        if (!colour) return Error{"bad_field", "colour must be #RRGGBB, #RGB, rgb(r,g,b) or cancel"};
    }
    script_colour_dialog().queue_answer(colour);
    Json opened = script_colour_dialog().opened();
    return Json{{"colour", colour ? Json(*colour) : Json(nullptr)}, {"opened", std::move(opened)}};
}

Result<Json> run_answer(UserSession&, const Json& f) {
    const std::string button = field_text(f, "button");
    const int id = button == "yes" ? pw::IDYES : button == "no" ? pw::IDNO : button == "cancel" ? pw::IDCANCEL
                                                                         : button == "ok"       ? pw::IDOK
                                                                                                : 0;
    if (!id) return Error{"bad_field", "button must be yes, no, cancel or ok"};
    pw::queue_message_box_answer(id);
    return Json{{"button", button}};
}

// What the user does in the spreadsheet application, carried out by the runner.
Result<Json> run_excel(UserSession& s, const Json& f) {
    if (!s.spreadsheet) return Error{"no_spreadsheet", "this run has no spreadsheet application"};
    return s.spreadsheet(f);
}

Result<Json> run_data_sheet(UserSession& s, const Json& f) {
    if (!s.data_sheet) return Error{"no_data_sheet", "this run reaches no data-sheet program"};
    Json request{{"method", f.at("method")}};
    if (f.contains("params")) {
        if (!f.at("params").is_object()) return Error{"bad_line", "\"params\" must be an object"};
        request["params"] = f.at("params");
    }
    auto reply = s.data_sheet(request);
    if (!reply) return reply.error();
    if (!reply->is_object()) return Error{"data_sheet_refused", "the reply is no object"};
    if (const auto ok = reply->find("ok"); ok == reply->end() || *ok != true) {
        const auto why = reply->find("error");
        return Error{"data_sheet_refused",
                     why != reply->end() && why->is_string() ? why->get<std::string>() : "no reason given"};
    }
    return Json{{"reply", std::move(*reply)}};
}

// A press with the mouse on the button of the text format bar whose command
// has the name ("Bold", "Italic", "Smaller", "Larger", "Colour(<n>)",
// "Align(<n>)"), at its box as the overlay reports it while a text is
// edited in place.
Result<Json> run_format_bar(UserSession& s, const Json& f) {
    const std::string wanted = field_text(f, "button");
    auto state = run_state(s, Json::object());
    if (!state) return state.error();
    const Json* at = &*state;
    for (const char* key : {"state", "text_edit", "toolbar"}) {
        if (!at->is_object() || !at->contains(key)) return Error{"no_format_bar", "no text is edited in place"};
        at = &(*at)[key];
    }
    std::optional<pw::Point> centre;
    if (at->is_array())
        for (const Json& b : *at)
            if (b.is_object() && b.value("button", "") == wanted && b.contains("px") && b["px"].is_array() &&
                b["px"].size() == 4 && b["px"][0].is_number() && b["px"][1].is_number() && b["px"][2].is_number() &&
                b["px"][3].is_number())
                centre = pw::Point{std::int32_t(std::floor((b["px"][0].get<double>() + b["px"][2].get<double>()) / 2)),
                                   std::int32_t(std::floor((b["px"][1].get<double>() + b["px"][3].get<double>()) / 2))};
    if (!centre) return Error{"no_format_bar_button", "the format bar shows no button \"" + wanted + "\""};
    std::string window;
    for (std::uint32_t m : {pw::WM_MOUSEMOVE, pw::WM_LBUTTONDOWN, pw::WM_LBUTTONUP}) {
        const pw::Hwnd h = pw::InjectMouse(m, *centre);
        window = h ? pw::GetClassName(h) : "";
        s.host.run_loop();
    }
    return Json{{"screen_px", Json{{"x", centre->x}, {"y", centre->y}}}, {"window", window}, {"button", wanted}};
}

// Module-toolbar controls as the state lists them (a panel's cells after
// their control): id, label and the options of a list; for a list that
// opens the colour picker, what "choose" picks there (the swatches' colour
// texts and "Custom Color..."), not the list's own labels.
void toolbar_controls_of(const Json& controls, Json& out) {
    if (!controls.is_array()) return;
    for (const Json& c : controls) {
        if (!c.is_object()) continue;
        Json entry{{"id", c.value("id", "")}};
        if (c.contains("label")) entry["label"] = c["label"];
        if (c.contains("picker")) {
            entry["options"] = c["picker"];
            entry["picker"] = true;
        } else if (c.contains("options")) {
            entry["options"] = c["options"];
        }
        out.push_back(std::move(entry));
        if (c.contains("cells")) toolbar_controls_of(c["cells"], out);
    }
}

// What the user can see and reach now, by the names the other actions take:
// the ribbon's control ids ("press") and the labels they show
// ("ribbon_labels", by id), the module toolbar's controls with their choices
// ("toolbar"), the open context menu's rows ("menu" "choose"),
// the format bar's buttons ("format_bar"); with "x" and "y" the pointer
// moves there first and "under" names the chart element beneath it.
Result<Json> run_inspect(UserSession& s, const Json& f) {
    Json out = Json::object();
    const bool at_point = f.contains("x") || f.contains("y");
    if (at_point) {
        for (const char* k : {"x", "y"})
            if (!f.contains(k) || !f.at(k).is_number() || !(std::abs(f.at(k).get<double>()) <= 100000))
                return Error{"bad_line", "inspect takes both \"x\" and \"y\", numbers from -100000 to 100000"};
        auto moved = run_pointer(s, f);
        if (!moved) return moved.error();
        out["pointer"] = std::move(*moved);
    }
    out["ribbon"] = s.host.control_ids();
    out["ribbon_labels"] = s.host.control_labels();
    auto state = run_state(s, Json::object());
    if (!state) return state.error();
    const Json& st = (*state)["state"];
    const Json overlay = st.value("overlay", Json::object());
    if (at_point) out["under"] = overlay.value("hover", Json());
    Json toolbar = Json::array();
    const Json bar = overlay.value("module_toolbar", Json::object());
    if (bar.value("show", false) && bar.contains("groups") && bar["groups"].is_array())
        for (const Json& g : bar["groups"])
            if (g.is_object() && g.contains("controls")) toolbar_controls_of(g["controls"], toolbar);
    out["toolbar"] = std::move(toolbar);
    Json menu = Json::array();
    if (const Json* open = context_menu_in(*state); open && open->contains("rows") && (*open)["rows"].is_array())
        for (const Json& row : (*open)["rows"])
            if (row.is_object() && row.contains("label") && row.value("kind", "") != "separator")
                menu.push_back(row["label"]);
    out["menu"] = std::move(menu);
    Json buttons = Json::array();
    const Json edit = st.value("text_edit", Json::object());
    if (edit.is_object() && edit.contains("toolbar") && edit["toolbar"].is_array())
        for (const Json& b : edit["toolbar"])
            if (b.is_object() && b.contains("button")) buttons.push_back(b["button"]);
    out["format_bar"] = std::move(buttons);
    return out;
}

// The one table of actions.
const std::vector<ActionSpec>& actions() {
    static const std::vector<ActionSpec> table = {
        {"press", {{"control", Field::text}}, run_press,
         "a click on a ribbon control; \"inspect\" lists the ids",
         "{\"action\": \"press\", \"control\": \"kgInsertChart\"}"},
        {"choose", {{"menu", Field::text}, {"item", Field::text}}, run_choose,
         "an item of a ribbon menu",
         "{\"action\": \"choose\", \"menu\": \"kgInsertChartTypes\", \"item\": \"kgInsertChart_line\"}"},
        {"ask", {{"control", Field::text}, {"get", Field::text}}, run_ask,
         "what the ribbon shows for a control: the answer of its get... callback",
         "{\"action\": \"ask\", \"control\": \"kgSignIn\", \"get\": \"getLabel\"}"},
        {"slide", {{"index", Field::count}}, run_slide,
         "the slide view shows slide N (from 1); as in the host, the shapes selected on another slide are selected no "
         "more",
         "{\"action\": \"slide\", \"index\": 2}"},
        {"wait", {{"ms", Field::number}}, run_wait,
         "time passes (MS from 0 to 3600000); due timers run",
         "{\"action\": \"wait\", \"ms\": 50}"},
        {"settle", {{"ms", Field::number}}, run_settle,
         "time passes on the wall clock (MS up to 10000), for a program running beside the application; with "
         "\"until\" ({\"method\", \"request\", \"holds\": {JSON pointer: value}}) it ends as soon as that "
         "automation call's reply holds them (\"held\"); with {\"data_sheet\": {\"method\", \"params\"}, "
         "\"holds\"} it asks the data sheet's control channel instead, and the add-in hears no call",
         "{\"action\": \"settle\", \"ms\": 200}"},
        {"save", {}, run_save,
         "the user saves the presentation (the add-in hears PresentationBeforeSave first and may refuse the save: the answer is then \"saved\": false)",
         "{\"action\": \"save\"}"},
        {"close", {}, run_close,
         "the user closes the presentation (the add-in hears PresentationBeforeClose first and may refuse: the "
         "answer is then \"closed\": false; after a close the deck written at the end is the presentation as it "
         "was closed)",
         "{\"action\": \"close\"}"},
        {"foreground", {{"program", Field::text}}, run_foreground,
         "another program (\"other\") comes to the front, or the host (\"host\") again",
         "{\"action\": \"foreground\", \"program\": \"other\"}"},
        {"host_window", {{"state", Field::text}}, run_host_window,
         "the user minimises the application's window (\"minimized\"; another program comes to the front) or "
         "restores it (\"restored\")",
         "{\"action\": \"host_window\", \"state\": \"minimized\"}"},
        {"undo", {}, run_undo,
         "the user's Undo (Ctrl+Z through the keyboard hooks, as \"key\" Z with \"ctrl\"): back to the last undo "
         "entry; inside an edited text the last run of typing there is taken back and the edit goes on",
         "{\"action\": \"undo\"}"},
        {"quick_access", {{"button", Field::text}}, run_quick_access,
         "the user's click on the Undo or Redo button (\"button\": \"undo\" or \"redo\") of the host's Quick "
         "Access Toolbar: carried out on the release, as Ctrl+Z or Ctrl+Y, with no event (\"undone\" or "
         "\"redone\" says whether there was an entry)",
         "{\"action\": \"quick_access\", \"button\": \"undo\"}"},
        {"redo", {}, run_redo,
         "the user's Redo (Ctrl+Y): forward to the state the last undo left, while no new edit started since "
         "(\"redone\" says whether there was one)",
         "{\"action\": \"redo\"}"},
        {"select", {{"shapes", Field::names}}, run_select,
         "the user's selection on the viewed slide, by shape names ([] empties it)",
         "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}"},
        {"ungroup", {{"shapes", Field::names}}, run_ungroup,
         "the user ungroups the named groups; their members are then selected",
         "{\"action\": \"ungroup\", \"shapes\": [\"Korvagraph chart\"]}"},
        {"pointer", {{"x", Field::coordinate}, {"y", Field::coordinate}}, run_pointer,
         "the pointer moves to a slide point (points); the reply names the cursor",
         "{\"action\": \"pointer\", \"x\": 300, \"y\": 200}"},
        {"mouse_down", {{"x", Field::coordinate}, {"y", Field::coordinate}}, run_mouse_down,
         "the left button pressed at a slide point",
         "{\"action\": \"mouse_down\", \"x\": 300, \"y\": 200}"},
        {"mouse_up", {{"x", Field::coordinate}, {"y", Field::coordinate}}, run_mouse_up,
         "the left button released at a slide point",
         "{\"action\": \"mouse_up\", \"x\": 300, \"y\": 200}"},
        {"click", {{"x", Field::coordinate}, {"y", Field::coordinate}}, run_click,
         "a left click at a slide point",
         "{\"action\": \"click\", \"x\": 300, \"y\": 200}"},
        {"double_click", {{"x", Field::coordinate}, {"y", Field::coordinate}}, run_double_click,
         "a double click at a slide point (on a chart text: edit it in place)",
         "{\"action\": \"double_click\", \"x\": 300, \"y\": 60}"},
        {"right_click", {{"x", Field::coordinate}, {"y", Field::coordinate}}, run_right_click,
         "the right button pressed and released at a slide point; a popup it opens takes the next lines as its input",
         "{\"action\": \"right_click\", \"x\": 300, \"y\": 200}"},
        {"window_click", {{"window", Field::text}, {"x", Field::coordinate}, {"y", Field::coordinate}}, run_window_click,
         "a click in a shown window of that class (an add-in popup), in its own pixels",
         "{\"action\": \"window_click\", \"window\": \"KorvagraphKitMenu\", \"x\": 20, \"y\": 12}"},
        {"zoom", {{"percent", Field::coordinate}}, run_zoom,
         "the slide view's zoom, in percent",
         "{\"action\": \"zoom\", \"percent\": 150}"},
        {"grid", {{"spacing", Field::coordinate}}, run_grid,
         "the host's grid spacing in points, snap to grid on",
         "{\"action\": \"grid\", \"spacing\": 12}"},
        {"other_addin", {{"prog_id", Field::text}}, run_other_addin,
         "another add-in loaded in the host (its COMAddIns entry, connected unless \"connected\" is false); with "
         "\"tag\" and \"puts_back\": [VALUE, ...] it puts shapes of its own chart back on the slide in view, each "
         "carrying that tag with one of the values",
         "{\"action\": \"other_addin\", \"prog_id\": \"Other.Addin\", \"tag\": \"OTHERCHART\", \"puts_back\": [\"label\"]}"},
        {"fault", {{"member", Field::text}}, run_fault,
         "a test fault: that object-model member of the host fails from then on (\"object\", \"objectName\", \"stage\", \"action\" narrow it)",
         "{\"action\": \"fault\", \"member\": \"AddShape\"}"},
        {"scroll", {{"x", Field::coordinate}, {"y", Field::coordinate}}, run_scroll,
         "the slide view's scroll offsets, in pixels",
         "{\"action\": \"scroll\", \"x\": 0, \"y\": 120}"},
        {"window_event", {{"event", Field::text}, {"window", Field::text}}, run_window_event,
         "the host raises a window event (\"foreground\", \"move_size_end\", \"minimize_start\", \"minimize_end\", "
         "\"show\", \"hide\", \"reorder\", \"focus\", \"selection\", \"state\", \"location\", \"name\", "
         "\"value\") for one of its windows (\"main\", \"document\", \"pane\", \"thumbnails\", \"command_bar\"); "
         "\"object\" names a part of it (0, the window itself)",
         "{\"action\": \"window_event\", \"event\": \"name\", \"window\": \"command_bar\"}"},
        {"pane", {{"left", Field::coordinate}, {"top", Field::coordinate}, {"right", Field::coordinate}, {"bottom", Field::coordinate}},
         run_pane,
         "the slide pane moves or sizes to that screen rectangle, in pixels (a panel beside it opened or closed)",
         "{\"action\": \"pane\", \"left\": 260, \"top\": 150, \"right\": 1400, \"bottom\": 850}"},
        {"snapshot", {}, run_snapshot,
         "where the overlay lies and its ink, and the clipboard's text; with \"file\" a PNG picture of the screen; with \"colours_at\": [[x, y], ...] the screen's colour at those slide points",
         "{\"action\": \"snapshot\", \"file\": \"screen.png\"}"},
        {"drag", {{"x", Field::coordinate}, {"y", Field::coordinate}, {"to_x", Field::coordinate}, {"to_y", Field::coordinate}},
         run_drag,
         "press, N moves (\"steps\", 8) and release; \"modifiers\": [\"ctrl\", \"shift\", \"alt\"] held throughout",
         "{\"action\": \"drag\", \"x\": 300, \"y\": 200, \"to_x\": 340, \"to_y\": 200}"},
        {"key", {{"key", Field::text}}, run_key,
         "a key pressed and released (\"Tab\", \"Enter\", \"Escape\", \"Delete\", \"Backspace\", \"Left\", \"Up\", \"Right\", \"Down\", \"Home\", \"End\", \"PageUp\", \"PageDown\", \"F2\", \"F6\", \"Space\", \"Alt\", a letter or digit; Alt alone and then 1 or 2 is the Undo or Redo of the host's Quick Access Toolbar, as Alt held with 1 or 2); \"ctrl\", \"shift\", \"alt\": true hold those",
         "{\"action\": \"key\", \"key\": \"Z\", \"ctrl\": true}"},
        {"type", {{"text", Field::text}}, run_type,
         "characters typed",
         "{\"action\": \"type\", \"text\": \"Sales 2026\"}"},
        {"copy", {}, run_copy,
         "Ctrl+C",
         "{\"action\": \"copy\"}"},
        {"cut", {}, run_cut,
         "Ctrl+X",
         "{\"action\": \"cut\"}"},
        {"paste", {}, run_paste,
         "Ctrl+V",
         "{\"action\": \"paste\"}"},
        {"state", {}, run_state,
         "the add-in's whole overlay state (GetOverlayState); \"state\": true on any line adds it after that line",
         "{\"action\": \"state\"}"},
        {"call", {{"method", Field::text}}, run_call,
         "an operation of the add-in's automation object (its Call) with an optional \"request\", answered as \"reply\"",
         "{\"action\": \"call\", \"method\": \"ListCharts\"}"},
        {"menu", {{"x", Field::coordinate}, {"y", Field::coordinate}}, run_menu,
         "a right-click at a slide point: the context menu it opens (rows, kind); with \"choose\" that row is picked with Down and Enter",
         "{\"action\": \"menu\", \"x\": 300, \"y\": 200, \"choose\": \"Delete\"}"},
        {"toolbar", {{"control", Field::text}}, run_toolbar,
         "a press on a module-toolbar control (a list or table opens its pop-up window, which takes the next lines as its input); \"choose\": LABEL picks an option of its list (in the colour picker: the swatch of that colour, or the entry \"Custom Color...\", clicked), \"type\": TEXT writes its text field (a control that opens none is not pressed: no_text_field), \"drag\": PX slides a slider; \"written\" says whether the chart changed",
         "{\"action\": \"toolbar\", \"control\": \"generalChart.chartType\", \"choose\": \"Line\"}"},
        {"colour_dialog", {{"colour", Field::text}}, run_colour_dialog,
         "the colour the user mixes in the next colour dialog (\"Custom Color...\" of the colour picker opens it), or \"cancel\"",
         "{\"action\": \"colour_dialog\", \"colour\": \"#2E8B57\"}"},
        {"answer", {{"button", Field::text}}, run_answer,
         "the button (\"yes\", \"no\", \"cancel\", \"ok\") the user presses in the next message box",
         "{\"action\": \"answer\", \"button\": \"yes\"}"},
        {"excel", {{"do", Field::text}}, run_excel,
         "the user in the spreadsheet application (\"do\": what; see kg-ppt's README)",
         "{\"action\": \"excel\", \"do\": \"quit\"}"},
        {"data_sheet", {{"method", Field::text}}, run_data_sheet,
         "the user in the chart's data sheet (the real program): one request of its control channel, \"method\" "
         "with optional \"params\", answered as \"reply\"",
         "{\"action\": \"data_sheet\", \"method\": \"command\", \"params\": {\"command\": \"cell.set\", "
         "\"params\": {\"cell\": \"C2\", \"input\": \"42\"}}}"},
        {"format_bar", {{"button", Field::text}}, run_format_bar,
         "a press on the text format bar's button (\"Bold\", \"Italic\", \"Smaller\", \"Larger\", \"Colour(<n>)\", \"Align(<n>)\") while a text is edited in place",
         "{\"action\": \"format_bar\", \"button\": \"Bold\"}"},
        {"deck", {}, run_deck,
         "the host's whole model as it holds it now: presentations, slides, shapes with their tags and texts, the "
         "selection (\"deck\")",
         "{\"action\": \"deck\"}"},
        {"inspect", {}, run_inspect,
         "what is on screen, by the names the other actions take: ribbon ids and their labels, module-toolbar controls and their choices, context-menu rows, format-bar buttons; with \"x\" and \"y\" the chart element under that point",
         "{\"action\": \"inspect\", \"x\": 300, \"y\": 200}"},
    };
    return table;
}

const ActionSpec* find_action(std::string_view name) {
    for (const ActionSpec& a : actions())
        if (a.name == name) return &a;
    return nullptr;
}

std::optional<std::string> field_problem(const Json& f, std::string_view key, Field kind) {
    const std::string k(key);
    if (!f.contains(k)) return "needs \"" + k + "\"";
    const Json& v = f.at(k);
    switch (kind) {
        case Field::text:
            if (!v.is_string()) return "\"" + k + "\" must be a text";
            break;
        case Field::count:
            if (!v.is_number_integer() || v.get<std::int64_t>() < 1 || v.get<std::int64_t>() > 100000)
                return "\"" + k + "\" must be a whole number from 1 to 100000";
            break;
        case Field::coordinate:
            if (!v.is_number() || !(std::abs(v.get<double>()) <= 100000))
                return "\"" + k + "\" must be a number from -100000 to 100000";
            break;
        case Field::names:
            if (!v.is_array() || v.size() > 1000) return "\"" + k + "\" must be a list of texts";
            for (const Json& e : v)
                if (!e.is_string()) return "\"" + k + "\" must be a list of texts";
            break;
        case Field::number:
            if (!v.is_number() || !(v.get<double>() >= 0) || v.get<double>() > kMaxWaitMs)
                return "\"" + k + "\" must be a number from 0 to 3600000";
            break;
    }
    return std::nullopt;
}

}  // namespace

std::string user_script_reference() {
    std::string out =
        "A script is JSON lines, one user action each: {\"action\": NAME, ...fields}. Each line is\n"
        "answered by one JSON reply line with \"ok\", the action's answer and the add-in's log lines.\n"
        "Points (x, y) are slide points; \"state\": true on any line adds the overlay's state.\n\n"
        "actions (NAME and the fields it needs):\n";
    for (const ActionSpec& a : actions()) {
        out += "  " + std::string(a.name);
        for (const auto& field : a.fields) out += " " + std::string(field.first);
        out += ": " + std::string(a.what) + "\n      " + std::string(a.example) + "\n";
    }
    return out;
}

std::vector<std::string> user_action_names() {
    std::vector<std::string> names;
    for (const ActionSpec& a : actions()) names.emplace_back(a.name);
    return names;
}

Result<std::vector<UserAction>> read_user_script(std::string_view text, const UserScriptLimits& limits) {
    std::vector<UserAction> out;
    std::size_t line_no = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++line_no;
        if (line_no > limits.max_lines)
            return Error{"script_too_long", "a script has at most " + std::to_string(limits.max_lines) + " lines"};
        if (line.size() > limits.max_line_bytes)
            return Error{"line_too_long", "line " + std::to_string(line_no) + ": " + std::to_string(line.size()) +
                                              " bytes, longer than the " + std::to_string(limits.max_line_bytes) +
                                              " a line may hold"};
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        const std::string where = "line " + std::to_string(line_no) + ": ";
        auto parsed = parse_json(line, JsonLimits{.max_bytes = limits.max_line_bytes, .max_depth = limits.max_depth});
        if (!parsed) return Error{"bad_line", where + parsed.error().message};
        if (!parsed->is_object() || !parsed->contains("action") || !(*parsed)["action"].is_string())
            return Error{"bad_line", where + "an action is an object with a text \"action\""};
        const std::string name = (*parsed)["action"].get<std::string>();
        const ActionSpec* spec = find_action(name);
        if (!spec)
            return Error{"unknown_action",
                         where + "no action \"" + name + "\"" + closest_names_note(user_action_names(), name, 3)};
        for (const auto& [key, kind] : spec->fields)
            if (auto problem = field_problem(*parsed, key, kind)) return Error{"bad_line", where + name + " " + *problem};
        out.push_back(UserAction{line_no, name, std::move(*parsed)});
    }
    return out;
}

namespace {

// The reply to a line from its answer: "ok" with the answer's members or the
// error, the state after it when the line asks, what the host noticed and
// the message boxes shown.
Json line_reply(UserSession& session, const UserAction& action, Result<Json> answer) {
    Json reply{{"line", action.line}, {"action", action.name}};
    if (answer) {
        reply["ok"] = true;
        for (auto& [k, v] : answer->items()) reply[k] = std::move(v);  // a deck is large
    } else {
        reply["ok"] = false;
        reply["error"] = Json{{"code", answer.error().code}, {"message", answer.error().message}};
    }
    // "state": true on any line adds the overlay's state after the action.
    if (action.fields.contains("state") && action.fields["state"] == true && action.name != "state") {
        auto state = run_state(session, action.fields);
        reply["state"] = state ? std::move((*state)["state"]) : Json{{"error", state.error().code}};
    }
    Json notes = Json::array();
    for (std::string& n : session.host.take_notes()) notes.push_back(std::move(n));
    if (!notes.empty()) reply["host"] = std::move(notes);
    Json boxes = Json::array();
    for (const auto& box : platform::window::take_message_boxes())
        boxes.push_back(Json{{"caption", box.caption}, {"text", box.text}, {"flags", box.flags}});
    if (!boxes.empty()) reply["message_boxes"] = std::move(boxes);
    return reply;
}

class TimedLineRun final : public TimedLine {
public:
    // The slices read the line's fields as this run keeps them.
    TimedLineRun(UserSession& session, UserAction action) : session_(session), action_(std::move(action)) {
        if (action_.name == "wait") slices_ = std::make_unique<WaitSlices>(session_, action_.fields);
        else slices_ = std::make_unique<SettleSlices>(session_, action_.fields);
    }
    std::optional<Json> run_slice() override {
        auto done = slices_->slice();
        if (!done) return std::nullopt;
        return line_reply(session_, action_, std::move(*done));
    }

private:
    UserSession& session_;
    UserAction action_;
    std::unique_ptr<TimeSlices> slices_;
};

}  // namespace

Json run_user_action(UserSession& session, const UserAction& action) {
    const ActionSpec* spec = find_action(action.name);
    // After a close the session has no deck: only what does not act on it runs.
    static const std::set<std::string_view> kWithoutDeck = {"state", "wait",  "settle",     "answer",
                                                            "call",  "excel", "data_sheet", "colour_dialog"};
    const bool closed = session.app.presentations.empty() && !kWithoutDeck.contains(action.name);
    Result<Json> answer = !spec    ? Result<Json>(Error{"unknown_action", "no action \"" + action.name + "\""})
                                : closed ? Result<Json>(Error{"no_presentation", "the presentation was closed"})
                                         : spec->run(session, action.fields);
    return line_reply(session, action, std::move(answer));
}

std::unique_ptr<TimedLine> start_timed_line(UserSession& session, const UserAction& action) {
    if (action.name != "wait" && action.name != "settle") return nullptr;
    return std::make_unique<TimedLineRun>(session, action);
}

namespace {
class DeferredLineRun final : public DeferredLine {
public:
    DeferredLineRun(UserSession& session, UserAction action)
        : session_(session), action_(std::move(action)), undos_(session.app.undos), redos_(session.app.redos) {}
    Json run() override { return run_user_action(session_, action_); }
    Json finish(Json reply) override {
        if (reply.value("ok", false) != true) return reply;
        session_.host.run_loop();
        if (reply.contains("undone")) reply["undone"] = session_.app.undos != undos_;
        if (reply.contains("redone")) reply["redone"] = session_.app.redos != redos_;
        if (reply.contains("undo_entries")) reply["undo_entries"] = session_.app.undo_entries_started;
        return reply;
    }

private:
    UserSession& session_;
    UserAction action_;
    std::uint64_t undos_, redos_;
};
}  // namespace

std::unique_ptr<DeferredLine> start_deferred_line(UserSession& session, const UserAction& action) {
    if (action.name != "undo" && action.name != "redo" && action.name != "quick_access") return nullptr;
    return std::make_unique<DeferredLineRun>(session, action);
}

}  // namespace kg::sim::ppt
