// kg-ppt script: the simulated application with the add-in library loaded
// as PowerPoint loads it, driven by a script of user actions.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "platform/com/unknown.h"
#include "platform/listener/listener.h"
#include "sim/ppt/addin_host.h"
#include "sim/ppt/app_windows.h"
#include "platform/process/shell.h"
#include "platform/window/clipboard.h"
#include "platform/window/windows.h"
#include "base/env_lookup.h"
#include "base/file_replace.h"
#include "base/near_names.h"
#include "base/utf8.h"
#include "components/ui-desktop/control/control_client.h"
#include "toolkit/image/image_files.h"
#include "sim/ppt/scripted_colour_dialog.h"
#include "sim/ppt/user_script.h"
#include "tools/kg-ppt/script_spreadsheet.h"
#include "platform/window/message_loop.h"
#include "platform/window/uia.h"
#include "src-pptx-com-addin/engine/document/chart_document.h"
#include "src-pptx-com-addin/src/overlay/toolbar_item_command.h"
#include "src-pptx-com-addin/src/server/addin_objects.h"
#include "tools/cli/cli.h"
#include "tools/kg-ppt/addin_home.h"
#include "tools/kg-ppt/addin_log.h"
#include "tools/kg-ppt/deck_file.h"

namespace kg::cli {
namespace {

// The reply lines; standard error when the deck itself goes to standard output.
std::ostream* g_replies = &std::cout;

// A line holds a whole chart document in a call's request (SetChartDocument,
// InsertChart): any text the add-in reads as a chart document, and as deep
// as one nested in the line's object and its "request".
constexpr sim::ppt::UserScriptLimits kScriptLimits{
    .max_line_bytes = chart::kChartDocumentLimits.max_bytes,
    .max_depth = chart::kChartDocumentLimits.max_depth + 2,
};

bool print_line(const Json& value) {
    *g_replies << dump_compact(value) << '\n';
    g_replies->flush();
    return g_replies->good();
}

// The slide the application's window shows, drawn `width` x `height`
// pixels as Slide.Export draws it; none without one or when drawing fails.
std::optional<toolkit::Image> shown_slide_picture(const sim::ppt::SimApp& app, int width, int height) {
    const auto presentation = app.active_presentation();
    if (!presentation || !app.slide_picture || width < 1 || height < 1) return std::nullopt;
    const std::int32_t index = presentation->view_slide;
    if (index < 1 || std::size_t(index) > presentation->slides.size()) return std::nullopt;
    auto png = app.slide_picture(*presentation->slides[std::size_t(index) - 1], width, height);
    if (!png) return std::nullopt;
    auto picture = toolkit::read_png(*png);
    if (!picture || picture->width != width || picture->height != height) return std::nullopt;
    return std::move(*picture);
}

// What a screen reader reads of one of the add-in's windows (its UI
// Automation root and the elements under it), or null when the window
// hands out no provider.
Json ui_automation_tree(platform::window::Hwnd h) {
    namespace pw = platform::window;
    const std::shared_ptr<pw::UiaProvider> root = pw::UiaRootProviderOf(h);
    if (!root) return nullptr;
    auto value = [](const pw::UiaValue& v) -> Json {
        if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
        if (const auto* b = std::get_if<bool>(&v)) return *b;
        if (const auto* t = std::get_if<std::string>(&v)) return *t;
        return nullptr;
    };
    // A client takes a pattern as its interface: the element has it only
    // when it answers that too.
    auto pattern = [](pw::UiaProvider& e, std::int32_t id, const platform::com::GUID& iid) {
        if (!e.HasPattern(id)) return false;
        void* out = nullptr;
        if (e.QueryInterface(iid, &out) != platform::com::S_OK || !out) return false;
        static_cast<platform::com::IUnknown*>(out)->Release();
        return true;
    };
    Json elements = Json::array();
    std::size_t guard = 0;
    for (auto e = root->Navigate(pw::UiaNavigate::first_child); e && guard < 10000;
         e = e->Navigate(pw::UiaNavigate::next_sibling), ++guard) {
        const pw::UiaRect r = e->BoundingRectangle();
        Json element{{"name", value(e->GetPropertyValue(pw::UIA_NamePropertyId))},
                     {"control_type", value(e->GetPropertyValue(pw::UIA_ControlTypePropertyId))},
                     {"enabled", value(e->GetPropertyValue(pw::UIA_IsEnabledPropertyId))},
                     {"focused", value(e->GetPropertyValue(pw::UIA_HasKeyboardFocusPropertyId))},
                     {"rect_px", Json{{"left", r.x}, {"top", r.y}, {"right", r.x + r.width}, {"bottom", r.y + r.height}}},
                     {"invoke", pattern(*e, pw::UIA_InvokePatternId, pw::IID_IInvokeProvider)}};
        if (pattern(*e, pw::UIA_TogglePatternId, pw::IID_IToggleProvider)) element["toggle"] = e->ToggleState();
        if (pattern(*e, pw::UIA_SelectionItemPatternId, pw::IID_ISelectionItemProvider))
            element["selected"] = e->IsSelected();
        elements.push_back(std::move(element));
    }
    return Json{{"name", value(root->GetPropertyValue(pw::UIA_NamePropertyId))},
                {"control_type", value(root->GetPropertyValue(pw::UIA_ControlTypePropertyId))},
                {"elements", std::move(elements)}};
}

// The "snapshot" action: where the overlay lies and where its ink is, where
// the module toolbar lies ("toolbar_px", when it shows), where the add-in's
// shown tool windows lie ("windows_px", by class) and where the slide's
// picture lies ("slide_px", when it could be drawn), in screen pixels, and
// what a screen reader reads of the toolbar and the tool windows
// ("ui_automation", by class) and the clipboard's text; with a file, the screen of the simulated application as the user
// sees it (grey pane, the slide as the application draws it) with the overlay's presented frame, the
// toolbar's and the tool windows' on top, as a PNG file.
std::function<Result<Json>(const std::string&, const std::vector<std::pair<double, double>>&)> snapshot_writer(
    sim::ppt::SimApp& app) {
    return [&app](const std::string& file, const std::vector<std::pair<double, double>>& colours_at) -> Result<Json> {
        namespace pw = platform::window;
        const auto screen = pw::GetWindowRect(app.main_window).value_or(pw::Rect{0, 0, 1400, 900});
        toolkit::Image image = toolkit::Image::filled(screen.right, screen.bottom, 0xFFE6E6E6u);
        const auto presentation = app.active_presentation();
        const auto top_left = sim::ppt::slide_to_screen(app, 0, 0);
        const auto bottom_right = presentation ? sim::ppt::slide_to_screen(app, presentation->slide_width, presentation->slide_height)
                                               : top_left;
        const auto pane = pw::GetWindowRect(app.slide_pane).value_or(screen);  // the slide shows inside the pane only
        // The slide as the application renders it (Slide.Export), scaled to
        // its place on the screen; a white slide when it cannot be drawn.
        const std::optional<toolkit::Image> slide = shown_slide_picture(app, bottom_right.x - top_left.x, bottom_right.y - top_left.y);
        for (int y = std::max({0, top_left.y, pane.top}); y < std::min({screen.bottom, bottom_right.y, pane.bottom}); ++y)
            for (int x = std::max({0, top_left.x, pane.left}); x < std::min({screen.right, bottom_right.x, pane.right}); ++x)
                image.at(x, y) = slide ? slide->at(x - top_left.x, y - top_left.y) | 0xFF000000u : 0xFFFFFFFFu;
        Json reply{{"visible", false}};
        if (!file.empty()) reply["file"] = file;
        if (slide)
            reply["slide_px"] = Json{{"left", top_left.x}, {"top", top_left.y}, {"right", bottom_right.x}, {"bottom", bottom_right.y}};
        // The overlay first, then the module toolbar over it, then the tool
        // windows in front of both, and an open popup menu in front of all.
        for (const char* window_class :
             {"KorvagraphOverlay", "KorvagraphToolbar", "KorvagraphSettings", "KorvagraphConnectAi", "KorvagraphKitPanel",
              "KorvagraphKitColour", "KorvagraphKitMenu"}) {
            const bool overlay = std::string_view(window_class) == "KorvagraphOverlay";
            const bool toolbar = std::string_view(window_class) == "KorvagraphToolbar";
            for (pw::Hwnd h : pw::ThreadWindows(pw::GetCurrentThreadId())) {
                if (pw::GetClassName(h) != window_class || !pw::IsWindowVisible(h)) continue;
                auto frame = pw::LayeredFrameOf(h);
                auto rect = pw::GetWindowRect(h);
                if (!frame || !rect) continue;
                const Json rect_json{{"left", rect->left}, {"top", rect->top}, {"right", rect->right}, {"bottom", rect->bottom}};
                if (overlay) {
                    reply["visible"] = true;
                    reply["rect_px"] = rect_json;
                } else if (toolbar) {
                    reply["toolbar_px"] = rect_json;
                } else {
                    reply["windows_px"][window_class] = rect_json;
                }
                if (!overlay)
                    if (Json tree = ui_automation_tree(h); !tree.is_null()) reply["ui_automation"][window_class] = std::move(tree);
                int ink_l = INT32_MAX, ink_t = INT32_MAX, ink_r = INT32_MIN, ink_b = INT32_MIN;
                for (int y = 0; y < frame->height; ++y)
                    for (int x = 0; x < frame->width; ++x) {
                        const std::uint32_t src = frame->pixels[std::size_t(y) * std::size_t(frame->width) + std::size_t(x)];
                        const std::uint32_t a = src >> 24;
                        if (a == 0) continue;
                        const int sx = rect->left + x, sy = rect->top + y;
                        ink_l = std::min(ink_l, sx), ink_t = std::min(ink_t, sy), ink_r = std::max(ink_r, sx + 1), ink_b = std::max(ink_b, sy + 1);
                        if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height) continue;
                        // Premultiplied source over the opaque screen.
                        std::uint32_t& dst = image.at(sx, sy);
                        std::uint32_t out = 0xFF000000u;
                        for (int shift = 0; shift < 24; shift += 8) {
                            const std::uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
                            out |= std::min<std::uint32_t>(255, s + d * (255 - a) / 255) << shift;
                        }
                        dst = out;
                    }
                if (overlay && ink_l <= ink_r)
                    reply["ink_px"] = Json{{"left", ink_l}, {"top", ink_t}, {"right", ink_r}, {"bottom", ink_b}};
            }
        }
        if (!colours_at.empty()) {
            // "#RRGGBB" of the screen at each slide point; null off the screen.
            Json colours = Json::array();
            for (const auto& [x, y] : colours_at) {
                const pw::Point p = sim::ppt::slide_to_screen(app, x, y);
                if (p.x < 0 || p.y < 0 || p.x >= image.width || p.y >= image.height) {
                    colours.push_back(nullptr);
                    continue;
                }
                char text[8];
                std::snprintf(text, sizeof text, "#%06X", unsigned(image.at(p.x, p.y) & 0xFFFFFFu));
                colours.push_back(text);
            }
            reply["colours"] = std::move(colours);
        }
        // What a paste elsewhere would take: the clipboard's text.
        const std::optional<std::u16string> clipboard = pw::ClipboardText();
        reply["clipboard_text"] = clipboard ? Json(utf16_to_utf8(*clipboard)) : Json(nullptr);
        if (file.empty()) return reply;
        auto png = toolkit::write_png(image);
        if (!png) return png.error();
        if (auto written = kg::replace_file(file, *png); !written) return written.error();
        return reply;
    };
}

// The controls of the shown module toolbar as the overlay state lists them,
// each followed by the controls of its panel: the order the toolbar window
// numbers its items in.
void flat_toolbar_controls(const Json& controls, std::vector<const Json*>& out) {
    if (!controls.is_array()) return;
    for (const Json& c : controls) {
        out.push_back(&c);
        if (c.is_object() && c.contains("cells")) flat_toolbar_controls(c["cells"], out);
    }
}

// The "toolbar" action: the control is looked up in the overlay state's
// module toolbar and its press sent to the add-in's toolbar window as the
// window's run-item message.
std::function<Result<Json>(const std::string&, const std::optional<std::string>&)> toolbar_presser(
    sim::ppt::AddinHost& host) {
    return [&host](const std::string& control, const std::optional<std::string>& option) -> Result<Json> {
        namespace pw = platform::window;
        auto state = host.call_automation("GetOverlayState");
        if (!state) return state.error();
        const Json* groups = nullptr;
        if (state->is_object() && state->contains("overlay") && (*state)["overlay"].contains("module_toolbar"))
            groups = &(*state)["overlay"]["module_toolbar"]["groups"];
        std::vector<const Json*> controls;
        if (groups && groups->is_array())
            for (const Json& g : *groups)
                if (g.is_object() && g.contains("controls")) flat_toolbar_controls(g["controls"], controls);
        std::size_t index = 0;
        while (index < controls.size() && !(controls[index]->is_object() && controls[index]->value("id", "") == control))
            ++index;
        if (index == controls.size()) {
            std::vector<std::string> ids;
            for (const Json* c : controls)
                if (c->is_object() && c->contains("id") && (*c)["id"].is_string()) ids.push_back((*c)["id"].get<std::string>());
            return Error{"no_control", "the module toolbar shows no control \"" + control + "\"" + nearest_note(ids, control)};
        }
        const Json& found = *controls[index];
        std::intptr_t chosen = 0;
        if (option) {
            const Json options = found.value("options", Json::array());
            std::size_t at = 0;
            while (at < options.size() && !(options[at].is_string() && options[at] == *option)) ++at;
            if (at == options.size()) {
                std::vector<std::string> labels;
                for (const Json& o : options)
                    if (o.is_string()) labels.push_back(o.get<std::string>());
                return Error{"no_option", "the control \"" + control + "\" offers no \"" + *option + "\"" +
                                              closest_names_note(labels, *option, 8)};
            }
            chosen = std::intptr_t(at) + 1;
        }
        pw::Hwnd window = 0;
        for (pw::Hwnd h : pw::ThreadWindows(pw::GetCurrentThreadId()))
            if (pw::GetClassName(h) == "KorvagraphToolbar" && pw::IsWindowVisible(h)) window = h;
        if (!window) return Error{"no_toolbar", "the module toolbar is not shown"};
        const pw::LResult written = pw::SendMessage(window, addin::kRunToolbarItemMessage, index, chosen);
        Json reply{{"control", control}, {"written", written == 1}};
        if (option) reply["chosen"] = *option;
        return reply;
    };
}

// CELLFORGE_CONTROL_PORT=0: a port the system picks for this run (bound,
// read back and let go), named in the variable before the add-in starts the
// data sheet, which inherits it. Parallel runs then never share a port, and
// a run never meets the secret file that an earlier run's program, killed
// as the add-in unloaded, left for its port. Written before the add-in is
// loaded, while no other thread of this process runs.
Result<void> choose_control_port() {
    const char* text = std::getenv("CELLFORGE_CONTROL_PORT");
    if (!text || std::string_view(text) != "0") return {};
    auto probe = platform::LoopbackListener::bind(0);
    if (!probe) return Error{"no_data_sheet", "no free port for the data sheet's control channel: " + probe.error().message};
    ::setenv("CELLFORGE_CONTROL_PORT", std::to_string(probe->port()).c_str(), 1);
    return {};
}

// The "data_sheet" action: the user in the real data-sheet program, through
// its control channel on the port CELLFORGE_CONTROL_PORT names (the program
// the add-in starts inherits it), with the secret it wrote for this user.
// The program opens the channel after it told the add-in it is ready: a
// channel not open yet (no secret, the connection refused) is tried again
// for up to 10 s of wall-clock time.
Result<Json> ask_data_sheet(const Json& request) {
    const char* port_text = std::getenv("CELLFORGE_CONTROL_PORT");
    std::uint32_t port = 0;
    for (const char* c = port_text; c && *c && port <= 65535; ++c)
        port = *c >= '0' && *c <= '9' ? port * 10 + std::uint32_t(*c - '0') : 65536;
    if (port == 0 || port > 65535)
        return Error{"no_data_sheet", "CELLFORGE_CONTROL_PORT names no port of the data sheet's control channel"};
    const auto env = process_env();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto client = sheet::ui::ControlClient::connect(std::uint16_t(port), env);
    while (!client && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        client = sheet::ui::ControlClient::connect(std::uint16_t(port), env);
    }
    if (!client) return client.error();
    auto reply = client->ask_line(dump_compact(request));
    if (!reply) return reply.error();
    auto parsed = parse_json(*reply);
    if (!parsed) return Error{"bad_reply", "the data sheet's reply is not JSON: " + parsed.error().message};
    return std::move(*parsed);
}

int cmd_script(Args args) {
    std::string deck_path, script_path, out_path;
    std::string library = KG_ADDIN_LIBRARY;
    StartSignIn sign_in_start = StartSignIn::signed_in;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool has_value = i + 1 < args.size();
        if (args[i] == "--out" && has_value) {
            out_path = args[++i];
        } else if (args[i] == "--addin" && has_value) {
            library = args[++i];
        } else if (args[i] == "--signed-out") {
            sign_in_start = StartSignIn::signed_out;
        } else if (deck_path.empty()) {
            deck_path = args[i];
        } else if (script_path.empty()) {
            script_path = args[i];
        } else {
            return usage_error("script: unexpected argument '" + args[i] + "'");
        }
    }
    if (deck_path.empty() || script_path.empty()) return usage_error("script needs DECK.pptx SCRIPT.jsonl");
    if (out_path.empty()) out_path = deck_path;
    if (auto allowed = check_output(out_path, OutputKind::binary); !allowed) return fail(allowed.error());
    g_replies = &report_stream(out_path);

    auto text = read_input(script_path);
    if (!text) return fail(text.error());
    auto actions = sim::ppt::read_user_script(*text, kScriptLimits);
    if (!actions) return fail(actions.error());

    platform::TestClock clock;
    auto deck = open_deck(deck_path, clock);
    if (!deck) return fail(deck.error());
    if (auto port = choose_control_port(); !port) return fail(port.error());
    auto home = prepare_home(sign_in_start);
    if (!home) return fail(home.error());
    LogReader log((*home)->folder / "logs" / "pptx-com-addin.log");
    platform::window::set_message_clock(&clock);

    // The script's own saves go to the file; standard output gets the deck
    // once, as the application quits.
    bool quitting = false;
    std::string checked;  // the bytes of the last save, read back when written
    // An undo replaces the presentation's objects: the live one is saved,
    // after a close the one last open.
    sim::ppt::PresentationPtr last_open = deck->presentation;
    auto save = [&]() -> Result<Json> {
        if (!deck->app->presentations.empty()) last_open = deck->app->presentations.front();
        const auto& live = last_open;
        if (is_standard_output(out_path) && !quitting) return Json{{"file", out_path}};
        if (auto saved = save_deck(*live, out_path, &checked); !saved) return saved.error();
        return Json{{"file", out_path}};
    };
    const std::int64_t objects_before = platform::com::live_com_objects();
    auto host = sim::ppt::AddinHost::load(deck->app, library, addin::CLSID_PptAddin);
    bool ok = bool(host);
    Json start{{"line", 0}, {"action", "start"}, {"ok", ok}};
    if (host) {
        start["ribbon"] = (*host)->ribbon_xml().has_value();
        if (auto notes = (*host)->take_notes(); !notes.empty()) start["host"] = notes;
    } else {
        // PowerPoint goes on without the add-in: no action runs, the deck
        // is still saved.
        start["error"] = Json{{"code", host.error().code}, {"message", host.error().message}};
    }
    start["log"] = log.take();
    if (!print_line(start)) return 1;

    // The colour dialog answers as the script's user says (cancelled
    // unless a line said otherwise): a run never shows the machine's own.
    (void)sim::ppt::script_colour_dialog();
    ScriptSpreadsheet spreadsheet(clock);
    // The add-in starts the spreadsheet application through the shell.
    platform::set_shell_open_handler(
        [&spreadsheet](std::string_view file, std::string_view parameters) { return spreadsheet.shell_open(file, parameters); });
    if (host) {
        sim::ppt::UserSession session{**host, *deck->app, clock, save, snapshot_writer(*deck->app), toolbar_presser(**host),
                                      [&spreadsheet](const Json& fields) { return spreadsheet.run(fields); },
                                      ask_data_sheet};
        // A modal loop of the add-in (a popup's or the toolbar's keyboard
        // mode) takes the user's next actions as its input, as PowerPoint's
        // thread would give them to it; the loop ends when they run out.
        // A line run inside such a loop gives its input to the loop, which
        // takes it once the line is done: its "state" is read when the loop
        // asks for the next input (or has ended), so that it shows what the
        // input did. So is the outcome of the host's Undo or Redo given
        // there (`start_deferred_line`: the pop-up closes, then the command
        // runs). A line that lets time pass ("wait", "settle") runs there
        // in slices, the loop taking the messages of each slice's time
        // before it asks for the next one. Replies are printed in the order
        // the lines were answered.
        std::size_t next = 0;
        bool printed = true;
        struct Waiting {
            Json reply;
            bool state = false;                            // its state is read when printed
            std::unique_ptr<sim::ppt::DeferredLine> line;  // its outcome is completed then
        };
        std::deque<Waiting> waiting;  // replies still to be completed or printed, in order
        struct Timed {
            std::unique_ptr<sim::ppt::TimedLine> line;
            bool later = false;
        };
        std::optional<Timed> timed;  // a line whose time is still passing
        // `loop_asks`: a loop of the add-in asks for its next input (it took
        // all it was given), or none runs. Otherwise a line answered inside
        // a loop that ended waits for the loop around it to take what is
        // queued, and the replies after it wait with it.
        auto flush = [&](bool loop_asks) {
            while (!waiting.empty()) {
                if (waiting.front().line && !loop_asks && platform::window::ModalInputRunning()) return;
                // Out before it is completed: the messages its completion
                // handles may open a loop that asks for the next line.
                Waiting w = std::move(waiting.front());
                waiting.pop_front();
                const bool later = w.state || w.line;
                Json reply = w.line ? w.line->finish(std::move(w.reply)) : std::move(w.reply);
                if (w.state) {
                    Json state = sim::ppt::run_user_action(
                        session,
                        sim::ppt::UserAction{reply.value("line", std::size_t(0)), "state", Json{{"action", "state"}}});
                    reply["state"] =
                        state.contains("state") ? std::move(state["state"]) : Json{{"error", state.value("error", Json())}};
                }
                if (later) reply["log"] = log.take();
                printed = printed && print_line(reply);
            }
        };
        auto answered = [&](Json reply, bool later, std::unique_ptr<sim::ppt::DeferredLine> line) -> bool {
            ok = ok && reply["ok"] == true;
            flush(false);
            const bool ready = !later && !line;
            if (ready) reply["log"] = log.take();
            if (ready && waiting.empty()) {
                printed = printed && print_line(reply);
                return printed;
            }
            waiting.push_back(Waiting{std::move(reply), later, std::move(line)});
            return printed;
        };
        auto slice_timed = [&]() -> bool {
            std::optional<Json> reply = timed->line->run_slice();
            if (!reply) return printed;
            const bool later = timed->later;
            timed.reset();
            return answered(std::move(*reply), later, nullptr);
        };
        auto run_next = [&]() -> bool {
            flush(true);
            if (timed) return slice_timed();
            if (next >= actions->size() || !printed) return false;
            const sim::ppt::UserAction& action = (*actions)[next++];
            const bool inside = platform::window::ModalInputRunning();
            const bool later = inside && action.fields.contains("state") && action.fields["state"] == true &&
                               action.name != "state";
            sim::ppt::UserAction now = action;
            if (later) now.fields.erase("state");
            // A close takes the presentation out of the application.
            if (!deck->app->presentations.empty()) last_open = deck->app->presentations.front();
            if (inside) {
                if (auto line = sim::ppt::start_timed_line(session, now)) {
                    timed = Timed{std::move(line), later};
                    return slice_timed();
                }
                if (auto line = sim::ppt::start_deferred_line(session, now)) {
                    Json reply = line->run();
                    return answered(std::move(reply), later, std::move(line));
                }
            }
            return answered(sim::ppt::run_user_action(session, now), later, nullptr);
        };
        platform::window::set_modal_input_source(run_next);
        // (The loop that took a line's slices may end before its time did.)
        while ((timed || next < actions->size()) && printed) run_next();
        flush(true);
        platform::window::set_modal_input_source({});
        if (!printed) return 1;
        // PowerPoint closes: the add-in is disconnected and released, and
        // every COM object it took must be back.
        (*host)->disconnect();
        host->reset();
    }
    platform::set_shell_open_handler({});
    spreadsheet.quit();
    platform::window::kill_thread_timers();
    platform::window::set_message_clock(nullptr);
    quitting = true;
    auto saved = save();
    Json quit{{"line", actions->size() + 1},
              {"action", "quit"},
              {"ok", bool(saved)},
              {"com_objects_left", platform::com::live_com_objects() - objects_before}};
    if (saved) quit["file"] = out_path;
    quit["log"] = log.take();
    if (!print_line(quit)) return 1;
    if (!saved) return fail(saved.error());
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace kg::cli

KG_TOOL_COMMAND("script", "DECK.pptx SCRIPT.jsonl [--out FILE] [--addin LIBRARY] [--signed-out]",
                "start the presentation application with the add-in loaded, run a script of user actions (one JSON "
                "reply line each, with the add-in's log lines) and save the deck",
                kg::cli::cmd_script)
KG_TOOL_HELP("script", "example:\n"
                       "  printf '%s\\n' '{\"action\": \"press\", \"control\": \"kgInsertChart\"}' "
                       "'{\"action\": \"inspect\"}' > steps.jsonl\n"
                       "  kg-ppt script deck.pptx steps.jsonl --out edited.pptx\n\n" +
                           kg::sim::ppt::user_script_reference() +
                           "\nThe same reference, with a worked script: docs/kg-ppt-script.md.")
