#include "src-pptx-com-addin/src/server/startup.h"

#include <unistd.h>

#include "base/file_read.h"
#include "base/file_replace.h"
#include "base/number_text.h"
#include "base/unicode_text.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/excel-link/excel_commands.h"
#include "src-pptx-com-addin/excel-link/excel_marks.h"
#include "src-pptx-com-addin/excel-link/excel_watch_thread.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/host/env.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/host/host_clock.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/thread_session.h"
#include "src-pptx-com-addin/host/timed_step.h"
#include "src-pptx-com-addin/host/worker_threads.h"
#include "src-pptx-com-addin/src/overlay/chart_menu.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/state_snapshot.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/src/server/colour_popup.h"
#include "src-pptx-com-addin/src/server/kit_menu_popup.h"
#include "src-pptx-com-addin/src/server/kit_panel_window.h"
#include "src-pptx-com-addin/src/account/sign_in_state.h"
#include "src-pptx-com-addin/src/server/account_host.h"
#include "src-pptx-com-addin/src/server/addin_cell.h"
#include "src-pptx-com-addin/src/server/addin_objects.h"
#include "src-pptx-com-addin/src/server/automation_host.h"
#include "src-pptx-com-addin/src/server/data_sheet_host.h"
#include "src-pptx-com-addin/src/server/future_services.h"
#include "src-pptx-com-addin/src/server/host_measuring.h"
#include "src-pptx-com-addin/src/server/module_toolbar.h"
#include "src-pptx-com-addin/src/server/ribbon_callbacks.h"
#include "src-pptx-com-addin/src/server/connect_ai_window.h"
#include "src-pptx-com-addin/src/server/settings_window.h"
#include "src-pptx-com-addin/src/server/start_notes.h"
#include "src-pptx-com-addin/src/server/ui_services.h"
#include "src-pptx-com-addin/text/thread_text_state.h"

namespace kg::addin {

namespace com = platform::com;
namespace window = platform::window;

namespace {

// The Application from OnConnection until the deferred start-up takes it,
// and the start-up's timers, on PowerPoint's UI thread.
struct PendingStartup {
    com::ComPtr<com::IDispatch> app;
    window::TimerId deferred = 0;
    window::TimerId warm_up = 0;
};

PendingStartup& pending() { return this_thread_part<PendingStartup>(); }

// How long disconnection waits for the workers it stopped.
constexpr std::chrono::milliseconds kDisconnectWorkersBound{5000};

std::optional<std::filesystem::path> marker_path() {
    auto home = home_folder();
    if (!home) return std::nullopt;
    return *home / "pptx-com-addin.running";
}

void warm_up_timer(window::TimerId id) {
    window::KillTimer(id);
    pending().warm_up = 0;
    run_guarded(GuardArea::startup, "text measurer warm-up", [] {
        fail_step_when_asked("text measurer warm-up");
        text::measurer_warm_up();
    });
}

void deferred_startup_timer(window::TimerId id) {
    window::KillTimer(id);
    pending().deferred = 0;
    run_guarded(GuardArea::startup, "deferred start-up", [] { deferred_startup(); });
}

}  // namespace

void fail_step_when_asked(std::string_view entry) {
    if (!eval_mode()) return;
    auto step = env_value("KORVAGRAPH_FAIL_STEP");
    if (step && *step == entry) panic("injected failure at " + std::string(entry));
}

void on_connection_body(AddinCell& cell, com::IDispatch* application, com::IDispatch* addin_instance) {
    install_panic_hook();
    fail_step_when_asked("OnConnection");
    install_addin_platform();
    note_start_and_check_updates(ui_update_checker());
    if (!application) {
        write_log("ERROR", "OnConnection: PowerPoint passed no application object");
        return;
    }
    cell.set(com::ComPtr<com::IDispatch>::share(application));
    // Every drawing measures its texts with the host's measurer from now on
    // (the warm-up makes this thread's measurer before a chart needs it).
    install_host_measuring();
    if (addin_instance) {
        auto automation = make_addin_automation_object(com::ComPtr<com::IDispatch>::share(application));
        com::Variant value(com::make_dispatch(automation.get()));
        auto set = dispatch_put(addin_instance, "Object", *value);
        if (!set) write_log("ERROR", "OnConnection: could not set COMAddIn.Object: " + set.error().message);
    } else {
        write_log("ERROR", "OnConnection: PowerPoint passed no COMAddIn object");
    }
    PendingStartup& p = pending();
    p.app = com::ComPtr<com::IDispatch>::share(application);
    if (p.deferred) window::KillTimer(p.deferred);
    p.deferred = window::SetTimer(0, deferred_startup_timer);
}

void deferred_startup() {
    fail_step_when_asked("deferred start-up");
    com::ComPtr<com::IDispatch> app = std::exchange(pending().app, nullptr);
    if (!app) return;
    if (auto earlier = write_running_marker())
        write_log("WARN", "the previous session did not end cleanly (" + *earlier + ")");
    const std::uint64_t ns = connection_times().last_connect_ns;
    const std::string took = ns == UINT64_MAX ? std::string("-1") : fixed_decimals(double(ns) / 1e6, 3);
    write_log("INFO", "connected kg_ppt_addin " + std::string(kAddinVersion) + "; OnConnection took " + took + " ms");
    pending().warm_up = window::SetTimer(500, warm_up_timer);
    // The sync tick's ribbon step keeps the think-cell flag and the Convert
    // suggestion's candidate current while the overlay runs.
    install_excel_link_hooks();
    // The overlay's popup menus (the chart menu, the held charts' "Match size") are the kit's.
    set_overlay_menu_popup({[](const OverlayPopupMenu& menu) {
                                return run_kit_menu_for_index(
                                    {menu.selected, menu.title, menu.items, menu.anchor, menu.scale, menu.owner, menu.open_point,
                                     menu.from_keyboard, menu.field_key});
                            },
                            [] { return open_kit_menu_json(); }});
    // The module toolbar's colour picker and panels are the kit's too.
    set_toolbar_popup_windows({[](const ColourPopupSpec& spec) { return run_colour_popup(spec); },
                               [] { return colour_popup_snapshot(); },
                               [](const KitPanelRequest& request) { run_kit_panel(request); },
                               [] { return kit_panel_snapshot(); }});
    set_ribbon_snapshot([] { return ribbon_state_json(); });
    install_data_sheet_link(app);
    set_ribbon_sync_step([](bool own_chart_selected, std::optional<std::string_view> chart_ref, com::IDispatch* application) {
        run_timed_step("sync.excel_link", [&] {
            excel::sync_selected_chart_link_state(application,
                                                  own_chart_selected && chart_ref ? std::optional<std::string>(*chart_ref) : std::nullopt);
        });
        return refresh_ribbon_state(own_chart_selected, application);
    });
    // Workers reach this thread through the notification window from now on;
    // the overlay and the module toolbar come when a user is signed in.
    start_auth_at_startup(app.get());
}

void on_disconnection_body(AddinCell& cell) {
    // What the add-in took from the host is given back also when a step
    // below fails: the timers, the pending start-up's Application, the
    // ribbon object and the Application in the cell.
    struct GiveBack {
        AddinCell& cell;
        bool clean = false;  // the body's steps all ran
        ~GiveBack() {
            PendingStartup& p = pending();
            if (p.deferred) window::KillTimer(p.deferred);
            if (p.warm_up) window::KillTimer(p.warm_up);
            p = PendingStartup{};
            destroy_module_toolbar();
            destroy_settings_window();
            destroy_connect_ai_window();
            destroy_overlay();
            stop_data_sheet_link();
            set_ribbon_sync_step({});
            set_overlay_menu_popup({});
            set_toolbar_popup_windows({});
            release_notification_application();
            store_ribbon_ui(nullptr);
            cell.take();
            excel::stop_excel_watch();
            excel::forget_watched_charts();
            // Every worker has been told to stop and woken above (the data
            // sheet's by its program's release, the AI clients' by their
            // window's close, the Excel watch by its channel's; a sign-in
            // waiting for the browser is stopped here): none writes into the
            // add-in's folders once the host goes on to unload it.
            (void)account::process_sign_in_state().end_workers(kDisconnectWorkersBound);
            (void)end_worker_threads("", kDisconnectWorkersBound);
            if (clean) write_log("INFO", "disconnected");
        }
    } give_back{cell};
    fail_step_when_asked("OnDisconnection");
    join_ui_font_warmup();
    remove_running_marker();
    give_back.clean = true;
}

void xl_on_connection_body(AddinCell& cell, com::IDispatch* application) {
    install_panic_hook();
    fail_step_when_asked("Excel OnConnection");
    if (!application) return;
    cell.set(com::ComPtr<com::IDispatch>::share(application));
    excel::excel_marks_hooks().signed_in = [] { return invalidate_xl_ribbon(); };
    // The badge's menu runs in the kit's menu popup.
    excel::excel_marks_hooks().run_menu = [](const std::string& title, const std::vector<std::string>& items,
                                             platform::window::Rect anchor, double scale, platform::window::Hwnd owner) {
        return run_kit_menu_for_index(
            {std::nullopt, title, plain_kit_menu_items(items), anchor, scale, owner, std::nullopt, false, {}});
    };
    excel::create_excel_marks_window(application);
    write_log("INFO", "excel: connected");
}

void xl_on_disconnection_body(AddinCell& cell) {
    excel::close_excel_marks_windows();
    cell.take();
    write_log("INFO", "excel: disconnected");
}

void on_ribbon_load_body(const com::VARIANT* ribbon) {
    fail_step_when_asked("OnRibbonLoad");
    auto object = ribbon ? variant_to_dispatch(*ribbon) : ComResult<com::ComPtr<com::IDispatch>>(
                                                              ComError{com::E_POINTER, "no argument"});
    if (!object || !*object) {
        write_log("WARN", "OnRibbonLoad: the ribbon passed no IRibbonUI");
        return;
    }
    store_ribbon_ui(std::move(*object));
    // An installed version whose ribbon loaded is the last good one.
    note_version_good(ui_update_checker());
}

// A marker this add-in writes is one short line; no more than this is read
// of one, so a large file left in its place is neither read whole nor
// copied into the log.
constexpr std::size_t kMaxRunningMarkerBytes = 256;

namespace {

// A marker's text escaped for the one log line it goes into: a file left
// in its place cannot start a line of its own there.
std::string marker_for_log(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (byte < 0x20 || byte == 0x7F) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else out += c;
    }
    return out;
}

}  // namespace

std::optional<std::string> write_running_marker() {
    auto path = marker_path();
    if (!path) return std::nullopt;
    std::optional<std::string> earlier;
    if (auto text = read_file_within(path->string(), kMaxRunningMarkerBytes); text.ok())
        earlier = marker_for_log(*text);
    else if (text.error().code == "too_large")
        earlier = "a marker over " + std::to_string(kMaxRunningMarkerBytes) + " bytes";
    std::error_code ec;
    std::filesystem::create_directories(path->parent_path(), ec);
    (void)replace_file(path->string(),
                       "pid=" + std::to_string(::getpid()) + " since=" + format_utc_timestamp(host_clock().wall_now()));
    return earlier;
}

void remove_running_marker() {
    auto path = marker_path();
    if (!path) return;
    std::error_code ec;
    std::filesystem::remove(*path, ec);
}

}  // namespace kg::addin
