#include "apps/korvagraph-data/start/program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <stdexcept>

#include "apps/korvagraph-data/control/control_start.h"
#include "apps/korvagraph-data/graphics/graphics_backend.h"
#include "apps/korvagraph-data/start/app_icon.h"
#include "apps/korvagraph-data/host/downloads.h"
#include "apps/korvagraph-data/host/host_callbacks.h"
#include "apps/korvagraph-data/host/window_identity.h"
#include "apps/korvagraph-data/log/app_logger.h"
#include "apps/korvagraph-data/prefs/prefs_files.h"
#include "apps/korvagraph-data/print/print_workers.h"
#include "apps/korvagraph-data/pptx_host/host_mode.h"
#include "base/file_read.h"
#include "base/file_replace.h"
#include "base/log.h"
#include "base/stop_request.h"
#include "base/utf8.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/execute.h"
#include "components/ui-desktop/commands/open_workbook.h"
#include "components/ui-desktop/theme/digit_widths.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/control/control_transport.h"
#include "components/ui-desktop/editing/cell_editing.h"
#include "components/ui-desktop/editing/edits_in_progress.h"
#include "components/ui-desktop/language/current_language.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/language/ui_language.h"
#include "components/ui-desktop/theme/print_text_fonts.h"
#include "components/ui-desktop/window/spreadsheet_frame.h"
#include "platform/clock/clock.h"
#include "platform/desktop_theme/desktop_theme.h"
#include "platform/file_dialog/file_dialog.h"
#include "platform/gpu/gpu_adapters.h"
#include "platform/thread/thread.h"
#include "toolkit/image/image_files.h"
#include "toolkit/sdl/sdl_window.h"

namespace kg::data {

namespace {

using sheet::ui::SpreadsheetUi;

// The session's request to end the program (SIGTERM at logout, SIGINT from
// a terminal) is a close request, as the window system's is: the settings
// are saved and the program ends normally. The frame loop looks at it
// between frames; the program's stop request cuts short what a frame is
// busy with (a long calculation ends at its next budget point), so the
// loop gets there soon. A second signal, when something still holds the
// frame, ends the process at once.
std::atomic<bool> g_close_asked{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void ask_to_close(int signal_number) {
    if (g_close_asked.exchange(true)) _exit(128 + signal_number);
    request_program_stop();
}

// Set by the worker of an open's recalculation when it ends: the frame loop
// wakes to put the recalculated workbook in and paint it.
std::atomic<bool> g_open_recalc_done{false};

// The budget point the session tests name (kStopAtVariable): its first
// pass sends the process a close signal, as a session ending then would.
std::atomic<int> g_signal_at{-1};

void signal_at_budget_point(BudgetPoint where) noexcept {
    int wanted = static_cast<int>(where);
    if (!g_signal_at.compare_exchange_strong(wanted, -1)) return;
    try {
        log_info(kLogTarget, "a close signal at the first budget point of " + std::string(budget_point_name(where)));
    } catch (...) {
    }
    // On this thread, before the call returns: the point that called the
    // hook sees the stop request.
    ::raise(SIGTERM);
}

void take_stop_at(const std::optional<std::string>& name) {
    if (!name) return;
    const std::optional<BudgetPoint> where = budget_point_from_name(*name);
    if (!where) {
        log_warn(kLogTarget, std::string(kStopAtVariable) + ": no budget point named \"" + *name + "\"");
        return;
    }
    g_signal_at.store(static_cast<int>(*where));
    set_budget_point_hook(signal_at_budget_point);
}

// The close signals' handler, and the session tests' signal at a budget
// point when `stop_at` names one.
void take_close_signals(const std::optional<std::string>& stop_at) {
    struct sigaction action {};
    action.sa_handler = ask_to_close;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    take_stop_at(stop_at);
}

std::string join(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

// A settings file this run refuses is kept aside as "<name>.refused" (an
// older one replaced), so that saving the settings at exit does not write
// the defaults over what the user had; the text for the log line.
std::string keep_aside(const std::string& path) {
    const std::string aside = path + ".refused";
    if (::rename(path.c_str(), aside.c_str()) != 0)
        return "; the defaults are used (it could not be kept aside: " + std::string(std::strerror(errno)) + ")";
    return "; kept as " + aside + ", the defaults are used";
}

// A settings file's text; none when it is missing (a file that cannot be
// read for another reason is logged).
std::optional<std::string> read_settings_file(const std::string& path) {
    // Read once within the bound: a file that grows after a look at its
    // size, or a FIFO in its place, cannot hold the start.
    auto text = read_file_within(path, kPrefsMaxBytes);
    if (text.ok()) return std::move(*text);
    const std::string& code = text.error().code;
    if (code == "not_found") return std::nullopt;
    if (code == "too_large" || code == "not_a_file") {
        log_warn(kLogTarget, path + ": " +
                                 (code == "too_large" ? "larger than a settings file can be" : "not a regular file") +
                                 keep_aside(path));
        return std::nullopt;
    }
    log_warn(kLogTarget, path + ": cannot be read; the defaults are used");
    return std::nullopt;
}

// Whether the file (a regular file, not a link) holds exactly these bytes
// already: then it is left as it is, and the exit spends no write, flush
// and rename on it.
bool holds_already(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) == text.size();
    if (same) {
        std::string held(text.size(), '\0');
        std::size_t got = 0;
        while (got < held.size()) {
            const ssize_t n = ::read(fd, held.data() + got, held.size() - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        same = got == held.size() && held == text;
    }
    ::close(fd);
    return same;
}

void save_one(const std::string& path, const std::string& text) {
    // Never a file the next start would refuse for its size; the record as
    // it is serialized, with no line end after its closing brace.
    if (text.size() > kPrefsMaxBytes) {
        log_warn(kLogTarget, path + ": not saved: larger than a settings file can be");
        return;
    }
    if (holds_already(path, text)) return;
    if (auto saved = replace_file(path, text); !saved)
        log_warn(kLogTarget, path + ": not saved: " + saved.error().message);
}

// The window's last frame as a PNG file (the picture the screenshot
// variable asks for).
void save_screenshot(toolkit::SdlWindow& w, const std::string& path) {
    auto png = w.last_image() ? toolkit::write_png(*w.last_image())
                              : Result<std::string>(Error{"no_frame", "no frame was painted"});
    if (!png) log_error(kLogTarget, "screenshot: " + png.error().message);
    else if (auto saved = replace_file(path, *png); !saved) log_error(kLogTarget, path + ": " + saved.error().message);
}

// When the first frame was presented, for a measure of the whole start
// against the time the program was launched: the system's clock (the one
// `date +%s%N` reads) in nanoseconds, a line on standard output.
void print_first_frame_time() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("first frame painted at %lld ns\n",
                static_cast<long long>(now.tv_sec) * 1'000'000'000LL + static_cast<long long>(now.tv_nsec));
    std::fflush(stdout);
}

}  // namespace

void load_settings(SpreadsheetUi& ui, const std::optional<std::string>& folder, const EnvLookup& env) {
    const sheet::ui::UiLanguage os_language = sheet::ui::language_from_os_locale(env);
    ui.ui_state.language = os_language;
    if (!folder) return;
    const std::string ui_path = join(*folder, "ui.json");
    if (auto text = read_settings_file(ui_path)) {
        if (auto state = ui_state_from_json_text(*text)) {
            ui.ui_state = std::move(*state);
            ui.ui_state.language = os_language;
            if (auto value = json_value_from_text(*text))
                if (auto lang = sheet::ui::ui_language_from_byte(sheet::ui::set_ui_language(*value))) ui.ui_state.language = *lang;
        } else {
            log_warn(kLogTarget, ui_path + ": " + state.error().message + keep_aside(ui_path));
        }
    }
    const std::string prefs_path = join(*folder, "prefs.json");
    if (auto text = read_settings_file(prefs_path)) {
        if (auto prefs = prefs_from_json_text(*text)) ui.engine.prefs = std::move(*prefs);
        else log_warn(kLogTarget, prefs_path + ": " + prefs.error().message + keep_aside(prefs_path));
    }
}

WindowPlacement load_window_placement(const std::optional<std::string>& folder) {
    WindowPlacement placement;
    if (!folder) return placement;
    const auto text = read_settings_file(join(*folder, "window.json"));
    if (!text) return placement;
    const auto value = parse_json(*text, JsonLimits{kPrefsMaxBytes, 8});
    if (!value || !value->is_object()) return placement;
    const auto size = [&](const char* key, int fallback, int least) {
        const auto it = value->find(key);
        if (it == value->end() || !it->is_number_integer()) return fallback;
        return static_cast<int>(std::clamp<std::int64_t>(it->get<std::int64_t>(), least, 16384));
    };
    placement.width = size("width", placement.width, kMinWindowWidth);
    placement.height = size("height", placement.height, kMinWindowHeight);
    return placement;
}

void save_settings(const SpreadsheetUi& ui, const std::string& folder, const WindowPlacement& window) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        log_warn(kLogTarget, folder + ": settings not saved: " + ec.message());
        return;
    }
    save_one(join(folder, "ui.json"), ui_state_serialize(ui.ui_state));
    save_one(join(folder, "prefs.json"), prefs_serialize(ui.engine.prefs));
    save_one(join(folder, "window.json"),
             "{\n  \"width\": " + std::to_string(window.width) + ",\n  \"height\": " + std::to_string(window.height) + "\n}");
}

namespace {

// The open's worker: at a lowered priority, so that it gives way to the
// frames; `hold` (a FIFO, the session tests') keeps the first open's worker
// until a line comes through it. The frame is woken when a step ends.
sheet::OpenWorkbook::RecalcOnWorker open_worker_hooks(std::optional<std::string> hold) {
    sheet::OpenWorkbook::RecalcOnWorker hooks;
    hooks.started = [hold = std::move(hold)] {
        platform::lower_current_thread_priority();
        static std::atomic<bool> held{false};
        if (hold && !held.exchange(true)) {
            std::ifstream fifo(*hold);
            std::string line;
            std::getline(fifo, line);
        }
    };
    hooks.finished = [] { g_open_recalc_done.store(true); };
    return hooks;
}

// The window's engine: a file opened here is painted with the values its
// file holds while its full recalculation (and for a large one its whole
// read) runs on a worker; commands do not wait for it (a change makes it
// give way and start anew on the changed book).
sheet::Engine window_engine(const EnvLookup& env) {
    sheet::Engine engine(sheet::all_commands());
    engine.recalc_opens_on_worker = true;
    engine.open_recalc_worker = open_worker_hooks(env(kHoldOpenVariable));
    return engine;
}

// The files given at the start, opened once the window is open while the
// interface's fonts are still being found (that thread reads only the
// language and the font source): a large one's first screen is read
// meanwhile.
void open_start_files(SpreadsheetUi& ui, const std::vector<std::string>& files) {
    for (const std::string& file : files) sheet::ui::open_workbook_path(ui, file);
}

// The frame that first shows an open's first screen, in the log (the
// measure of an open inside the running window, whose reply comes after
// the whole read).
void log_first_screen(const SpreadsheetUi& ui, std::uint64_t& logged) {
    const sheet::OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->reading_whole() || doc->doc_id == logged || ui.last_frame_end <= 0) return;
    logged = doc->doc_id;
    log_info(kLogTarget, "first screen painted: " + sheet::document_title(*doc));
}

// The log file in its folder (the record of where it is the first line),
// or the log on standard error alone without a folder.
void open_program_log(AppLogger& logger, const std::optional<std::string>& logs) {
    if (!logs) return log_without_file(logger);
    auto opened = logger.open_log_file(*logs);
    if (opened) log_info(kLogTarget, std::string(kVersionLine) + ", log file " + *opened);
    else log_warn(kLogTarget, "no log file: " + opened.error().message);
}

// The fault hook's test: a thread whose failure nothing catches (the
// program ends there, reported by the hook).
void fail_on_a_thread(const std::string& name) {
    auto thread = platform::start_named_thread(name.empty() ? std::string("fault-test") : name,
                                               [] { throw std::logic_error("a failure the fault test asked for"); });
    if (thread) thread->join();
}

}  // namespace

int run_program(const std::vector<std::string>& args, const EnvLookup& env) {
    AppLogger* logger = init_logging();
    const StartOptions options = parse_start_options(args, env);
    if (options.mode == StartOptions::Mode::Version) {
        if (std::printf("%s\n", kVersionLine) < 0 || std::fflush(stdout) != 0) return 1;
        return 0;
    }
    if (options.mode == StartOptions::Mode::Help) {
        if (std::fputs(kUsageText, stdout) < 0 || std::fflush(stdout) != 0) return 1;
        return 0;
    }
    // The files opened and saved from here on measure column widths in the
    // book's Normal font's digits, as other spreadsheet programs do.
    sheet::hand_digit_widths_to_engine();
    if (options.mode == StartOptions::Mode::PptxHost) {
        if (logger) log_without_file(*logger);
        return pptx::run_pptx_host(*pptx::parse_pptx_host_args(args), options.control_port,
                                   prefs_enabled(env) ? prefs_dir(env) : std::nullopt);
    }

    // The window system files the window under the program's id; SDL reads
    // it as its video starts, and no other thread runs yet.
    toolkit::sdl_set_application_id(kApplicationId);
    const bool prefs_on = prefs_enabled(env);
    std::optional<std::string> folder = prefs_on ? prefs_dir(env) : std::nullopt;
    if (logger) open_program_log(*logger, prefs_on ? logs_dir(env) : std::nullopt);

    if (const auto fault = env(kFaultTestVariable)) fail_on_a_thread(*fault);

    // A settings folder another user owns or may write is not used: its
    // files could be links planted to be written through at exit.
    if (folder) {
        if (auto own = sheet::ui::check_settings_folder(*folder); !own) {
            log_warn(kLogTarget, own.error().message + "; the settings are neither read nor saved");
            folder.reset();
        }
    }

    sheet::Engine engine = window_engine(env);
    if (options.sample) {
        if (auto made = sheet::execute_command_text_error(engine, "file.new", Json{{"sample", *options.sample}}); !made)
            log_warn(kLogTarget, "sample " + *options.sample + ": " + made.error());
    }
    if (engine.workbooks.empty()) engine.new_untitled_workbook();

    auto clipboard = std::make_shared<SharedClipboard>();
    SpreadsheetUi ui = sheet::ui::new_spreadsheet_ui(
        std::move(engine), make_host_callbacks({&platform::machine_file_dialogs(), &platform::machine_launcher(), clipboard, {},
                                             &platform::machine_print_system(), downloads_folder(env)}));
    ui.data_sheet = options.data_sheet;
    // A large workbook's first screen is painted while the rest of the file
    // is read on the open's worker.
    ui.first_screen_opens = true;
    // A chart's data sheet has no title bar of its own.
    if (options.data_sheet) ui.title_bar_shown = false;
    sheet::ui::start_desktop_theme_watcher(ui, platform::machine_desktop_theme());
    sheet::ui::process_pending_ui_requests(ui);
    // Without settings the window starts as a fresh one does, in English
    // whatever the system's language (a reproducible start); --lang still
    // chooses one.
    if (prefs_on) load_settings(ui, folder, env);
    if (options.language) {
        if (auto lang = sheet::ui::parse_language_code(*options.language)) ui.ui_state.language = *lang;
        else log_warn(kLogTarget, "--lang " + *options.language + ": not one of the interface languages");
    }

    // The interface's fonts (the machine's configuration asked for the
    // workbook faces, every file checked) are found on a thread of their own
    // while the window opens; it opens with the standard faces the icon is
    // painted with, and the interface's set replaces them before any frame.
    // Nothing here changes `ui` until they are taken. (Where no thread can
    // be started they are found when taken.)
    auto ui_fonts_made =
        std::async(std::launch::async | std::launch::deferred, [&ui] { return sheet::ui::build_ui_fonts(ui); });
    std::optional<sheet::ui::UiFonts> ui_fonts;
    WindowPlacement placement = load_window_placement(folder);
    RendererOptions renderer;
    const auto override_text = env(kGpuBackendVariable);
    choose_graphics_backend(renderer, override_text ? parse_backends(*override_text) : std::nullopt,
                            platform::list_system_gpu_adapters());

    auto fonts = toolkit::FontSet::create(toolkit::installed_font_families());
    if (!fonts) {
        // Without the standard faces the window waits for the interface's.
        ui_fonts = ui_fonts_made.get();
        if (ui_fonts->fonts) fonts = ui_fonts->fonts;
    }
    if (!fonts) {
        log_error(kLogTarget, "fonts: " + fonts.error().message);
        return 1;
    }
    platform::SystemClock clock;
    toolkit::SdlWindowOptions window_options;
    window_options.title = kWindowTitle;
    window_options.width = placement.width;
    window_options.height = placement.height;
    window_options.min_width = kMinWindowWidth;
    window_options.min_height = kMinWindowHeight;
    window_options.icon = app_icon(*fonts);
    // The window with our title bar has no second one from the window
    // manager: the title bar drags and its edges resize (a chart's data
    // sheet, without a title bar, keeps the system's frame).
    window_options.borderless = ui.title_bar_shown;
    auto window = toolkit::SdlWindow::open(*fonts, clock, window_options);
    take_close_signals(env(kStopAtVariable));
    open_start_files(ui, options.files);
    if (!ui_fonts) ui_fonts = ui_fonts_made.get();
    if (!window) {
        log_error(kLogTarget, "window: " + window.error().message);
        return 1;
    }
    toolkit::SdlWindow& w = **window;
    ui.own_window_frame = w.hit_test_installed();
    ui.window_identity = window_identity(w);
    clipboard->host = w.ctx().clipboard();
    sheet::ui::install_ui_fonts(ui, w.ctx(), &*ui_fonts);
    // Printed and exported text the standard fonts cannot carry takes the
    // machine's faces, shaped as the grid shows it.
    sheet::start_print_text_fonts();
    ui.fonts_installed = true;
    ui.fonts_non_japanese = ui.ui_state.language != sheet::ui::UiLanguage::Ja;
    std::optional<std::string> control_secret;
    if (options.control_port) control_secret = start_control_channel(ui, w, *options.control_port, prefs_dir(env));
    log_info(kLogTarget, "started: window " + std::to_string(placement.width) + "x" + std::to_string(placement.height) +
                             ", theme " + (ui.ui_state.systemTheme ? "system" : ui.ui_state.dark ? "dark" : "light") +
                             ", language " + std::string(sheet::ui::language_code(ui.ui_state.language)) + ", " +
                             std::to_string(ui.engine.workbooks.size()) + " workbook(s) open, " +
                             std::to_string(ui.ui_state.recent.size()) + " recent");

    w.set_input_hook([&](std::vector<toolkit::Event>& events) {
        sheet::ui::pop_event_batch_into(ui, events);
        for (const std::string& path : w.take_dropped_files())
            if (!path.empty() && is_valid_utf8(path)) sheet::ui::open_workbook_path(ui, path);
    });
    const auto app = [&](toolkit::Context& ctx) {
        // A fault inside one frame is logged and the window goes on.
        try {
            sheet::ui::update_spreadsheet_ui(ui, ctx);
            sheet::ui::show_spreadsheet_ui(ui, ctx);
        } catch (const std::exception& e) {
            log_error(kLogTarget, std::string("internal error: ") + e.what());
        } catch (...) {
            log_error(kLogTarget, "internal error: an unknown failure in a frame");
        }
    };

    const auto screenshot = env("KORVAGRAPH_DATA_SCREENSHOT");
    int painted = 0;  // frames laid out with the window's fonts
    std::uint64_t first_screen_logged = 0;  // the document whose first screen was logged
    for (;;) {
        auto frame = w.run_frame(app);
        if (!frame) {
            log_error(kLogTarget, "window: " + frame.error().message);
            break;
        }
        if (ui.last_frame_end > 0 && painted < 3 && ++painted == 1) {
            log_info(kLogTarget, "first frame painted");
            if (env(kFirstFrameTimeVariable)) print_first_frame_time();
        }
        log_first_screen(ui, first_screen_logged);
        ui.window_position = w.outer_position();
        // A picture once the panels have settled (an area is sized on the
        // frame before it is painted).
        if (painted == 3 && screenshot && ui.engine.open_recalc_pending()) {
            // The picture shows the recalculated values, whenever they come.
            ui.engine.settle_open_recalcs(true);
            painted = 2;
            w.ctx().request_repaint();
        } else if (painted == 3 && screenshot) {
            save_screenshot(w, *screenshot);
            break;
        }
        // A signal ends the program at once (its settings saved); the window's
        // close asks first about each changed workbook.
        if (g_close_asked.load()) break;
        if (frame->close_requested) {
            ui.closing_window = true;
            w.ctx().request_repaint();
        }
        if (ui.closing_window && sheet::ui::window_may_close(ui)) break;
        if (screenshot) w.ctx().request_repaint();
        w.wait_for_next_frame(*frame, [] { return g_close_asked.load() || g_open_recalc_done.exchange(false); });
    }

    // A print job still spooling is waited for: its run ends within its own
    // time limit, so a hung printer delays the end but never stops it.
    join_print_workers();
    sheet::finish_print_text_fonts();
    // Every edit still open (a cell, a text box, a header…) is entered first.
    (void)sheet::ui::commit_edits_in_progress(ui);
    const toolkit::Size inner = w.inner_size();
    placement.width = std::max(kMinWindowWidth, static_cast<int>(std::lround(inner.width)));
    placement.height = std::max(kMinWindowHeight, static_cast<int>(std::lround(inner.height)));
    if (prefs_on && folder) save_settings(ui, *folder, placement);
    if (control_secret) {
        std::error_code ec;
        std::filesystem::remove(*control_secret, ec);
    }
    return 0;
}

}  // namespace kg::data
