// The Home and Open pages: the recent workbooks with their folders and how
// long ago each was modified. The dates are read by a short-lived thread,
// never on the window's, and fill in as it delivers them.
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>

#include "base/utf8.h"
#include "components/ui-desktop/commands/open_workbook.h"
#include "components/ui-desktop/file_view/file_view_blocks.h"
#include "components/ui-desktop/file_view/file_view.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/language/translate.h"
#include "platform/thread/thread.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Rect;
using toolkit::Ui;

// Allows one worker at a time in the whole process. It is raised before the thread starts and
// lowered by the worker as its last step, or by the starter when no thread could be made.
std::atomic<bool> g_recent_worker_running{false};

// The file's last write in seconds since 1970; none when it cannot be read
// or lies before 1970.
std::optional<double> modified_time(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || info.st_mtim.tv_sec < 0) return std::nullopt;
    // Joins whole seconds and nanoseconds: 5 s and 500,000,000 ns give 5.5.
    const double seconds = static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
    return seconds;
}

// Runs on its own thread and owns copies of the paths; the result map is shared and guarded by its
// mutex.
void recent_files_worker(std::vector<std::string> paths, std::shared_ptr<RecentFileTimes> times, toolkit::RepaintHandle repaint) {
    for (const std::string& path : paths) {
        // The file is read before the lock is taken, so a slow disk never makes the window wait
        // for the mutex.
        const std::optional<double> t = modified_time(path);
        {
            std::lock_guard lock(times->mutex);
            // A failed read is stored too, as an empty value. The list needs that to tell a date
            // that cannot be had from one still on its way.
            times->times[path] = t;
        }
        // Asked for after each file, so dates appear one by one instead of waiting for the
        // slowest.
        repaint.request_repaint();
    }
    g_recent_worker_running.store(false);
}

void start_recent_worker(const SpreadsheetUi& ui, FileViewState& state, toolkit::Context& ctx) {
    // Called on each frame; an unchanged list of paths starts nothing.
    if (ui.ui_state.recent == state.recent_sent) return;
    if (g_recent_worker_running.exchange(true)) return;  // a later frame tries again
    // Recorded only once the flag has been won. Set any earlier, a list that changed while a
    // worker was busy would count as sent and its dates would never be read.
    state.recent_sent = ui.ui_state.recent;
    // The thread captures copies and a shared pointer, not the window's state, so it can outlive
    // the page that started it.
    auto started = platform::start_detached_thread(
        "cellforge-recent-files", [paths = ui.ui_state.recent, times = state.recent_times, repaint = ctx.repaint_handle()] {
            recent_files_worker(paths, times, repaint);
        });
    if (!started) g_recent_worker_running.store(false);
}

std::string text_or(const std::string& text, const std::string& fallback) { return is_valid_utf8(text) ? text : fallback; }

void recent_workbooks_list(SpreadsheetUi& ui, Ui& area, FileViewState& state, FileViewRequests& requests, std::size_t limit) {
    if (ui.ui_state.recent.empty()) {
        file_view_note(area, ui, "No recent workbooks yet.");
        return;
    }
    start_recent_worker(ui, state, area.ctx());
    std::map<std::string, std::optional<double>> times;
    {
        // Copies the map under the lock so that the rows below are drawn without holding it.
        std::lock_guard lock(state.recent_times->mutex);
        times = state.recent_times->times;
    }
    const UiPalette p = ui_palette(area.ctx());
    const double c = std::min(area.available_size().width, 760.0);
    // The date column takes 150, but a list narrower than 420 drops it and leaves the whole row to
    // the names.
    const double d = c >= 420 ? 150 : 0;
    const auto font = [](double size) { return toolkit::FontRequest{"ui", size}; };
    if (d > 0) {
        auto [rect, r] = area.allocate_exact_size({c, 20}, toolkit::Sense::hover());
        area.painter().text({rect.x + rect.width - d, rect.y + rect.height / 2}, toolkit::Align2::left_center(),
                            file_view_tr(ui, "Modified"), font(11.5), p.text_secondary);
    }
    const double now = std::max(ui.now_ms(), 0.0);
    // A copy, because opening a workbook from a row may change the recent list, and path must stay
    // valid for the comparison after it.
    const std::vector<std::string> recent = ui.ui_state.recent;
    for (std::size_t i = 0; i < recent.size() && i < limit; ++i) {
        const std::string& path = recent[i];
        const std::filesystem::path fs_path(path);
        // A path ending in a slash has no file name and is shown whole.
        const std::string name = fs_path.has_filename() ? text_or(fs_path.filename().string(), path) : path;
        const std::string folder = fs_path.has_parent_path() ? text_or(fs_path.parent_path().string(), "") : "";
        auto [rect, row] = area.allocate_exact_size({c, 44}, toolkit::Sense::clickable());
        row.widget_info(toolkit::WidgetInfo(toolkit::WidgetType::Button, name, true));
        const toolkit::Painter painter = area.painter();
        if (row.hovered()) painter.rect_filled(rect, 4, p.hover_fill);
        const double cy = rect.y + rect.height / 2;
        paint_icon(painter, Rect{rect.x + 10, cy - 10, 20, 20}, IconKind::Book, p.text);
        Rect clip = rect;
        // Long names are cut 14 short of the date column: a row 760 wide leaves 596 for them.
        if (d > 0) clip.width = rect.width - d - 14;
        const toolkit::Painter names = painter.with_clip_rect(clip);
        names.text({rect.x + 42, cy - 8}, toolkit::Align2::left_center(), name, font(13.5), p.text);
        names.text({rect.x + 42, cy + 9}, toolkit::Align2::left_center(), folder, font(11.5), p.text_secondary);
        if (d > 0)
            if (const auto it = times.find(path); it != times.end()) {
                // A path has three states: no entry yet draws nothing, an empty value reads "Not
                // available", and a time is shown as an age.
                const bool known = it->second.has_value();
                painter.text({rect.x + rect.width - d, cy}, toolkit::Align2::left_center(),
                             known ? relative_time_text(*it->second, now, ui.ui_state.language) : file_view_tr(ui, "Not available"),
                             font(12), known ? p.text_secondary : p.text_faint);
            }
        if (row.clicked()) {
            open_workbook_path(ui, path);
            const OpenWorkbook* doc = ui.engine.active_document();
            // The view closes only if the clicked workbook is now the active one, so an open that
            // did not succeed leaves the list in place.
            if (doc && doc->path && *doc->path == path) requests.close = true;
        }
    }
}

std::optional<std::uint64_t> active_doc_id(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    return doc ? std::optional<std::uint64_t>(doc->doc_id) : std::nullopt;
}

}  // namespace

std::string translate_count(UiLanguage language, std::string_view key, double n) {
    std::uint64_t count = 0;
    // The literal rounds to 2^64 as a double, the first value too large for the cast. NaN and
    // negative numbers fail both tests and count as 0; 2.9 counts as 2.
    if (n >= 18446744073709551615.0) count = std::numeric_limits<std::uint64_t>::max();
    else if (n > 0) count = static_cast<std::uint64_t>(std::floor(n));
    std::string text(translate(language, key));
    const std::string digits = std::to_string(count);
    // The search goes on after the inserted digits, and each placeholder in the text is filled.
    for (std::size_t at = text.find("{n}"); at != std::string::npos; at = text.find("{n}", at + digits.size()))
        text.replace(at, 3, digits);
    return text;
}

std::string relative_time_text(double modified, double now_ms, UiLanguage language) {
    // The modified time is in seconds and the clock in milliseconds. A file dated in the future
    // gives a negative age, which is raised to 0 and reads "Just now".
    const double s = now_ms / 1000 - modified;
    if (!std::isfinite(s)) return std::string(translate(language, "Just now"));
    const double w = std::max(s, 0.0);
    struct Step {
        double below;
        const char* key;
        double divisor;  // 0: the text has no count
    };
    // The first row whose limit lies above the age wins, so limits must rise. An age of 7200 s
    // passes 3600, stops at 86400 and gives 7200 / 3600 = 2 hours. The day, week, month and year
    // rows each begin at a count of 2: 15 days is 1,296,000 / 604,800, or 2 weeks.
    static constexpr Step kSteps[] = {
        {60, "Just now", 0},           {3600, "{n} min ago", 60},           {86400, "{n} h ago", 3600},
        {172800, "Yesterday", 0},      {1209600, "{n} days ago", 86400},    {5270400, "{n} weeks ago", 604800},
        {63158400, "{n} months ago", 2630016}, {std::numeric_limits<double>::infinity(), "{n} years ago", 31557600},
    };
    for (const Step& step : kSteps)
        if (w < step.below)
            return step.divisor > 0 ? translate_count(language, step.key, w / step.divisor) : std::string(translate(language, step.key));
    return translate_count(language, "{n} years ago", w / 31557600);
}

void file_view_home_page(SpreadsheetUi& ui, Ui& area, FileViewState& state, FileViewRequests& requests) {
    file_view_section_heading(area, ui, "New");
    file_view_new_page(ui, area, requests);
    area.add_space(22);
    file_view_section_heading(area, ui, "Recent");
    recent_workbooks_list(ui, area, state, requests, 8);
    // The list above stops at eight, so the link appears from the ninth workbook on.
    if (ui.ui_state.recent.size() >= 9) {
        area.add_space(6);
        if (file_view_link(area, file_view_tr(ui, "More workbooks")).clicked()) requests.page = 2;
    }
}

void file_view_open_page(SpreadsheetUi& ui, Ui& area, FileViewState& state, FileViewRequests& requests) {
    const UiPalette p = ui_palette(area.ctx());
    if (file_view_option_tile(area, p, IconKind::OpenFolder, file_view_tr(ui, "Browse\xE2\x80\xA6")).clicked()) {
        // Comparing ids around the call tells whether another workbook became active; if none did,
        // the view stays open.
        const auto before = active_doc_id(ui);
        open_dialog(ui, "open", Json::object());
        if (active_doc_id(ui) != before) requests.close = true;
    }
    area.add_space(22);
    file_view_section_heading(area, ui, "Recent");
    recent_workbooks_list(ui, area, state, requests, std::numeric_limits<std::size_t>::max());
}

// Gives a fixed digit from 0 to 9 for k and i of 0 or more, so a tile's bars look the same on each
// frame. For k = 1 the rows 1 to 6 give 4, 5, 6, 7, 8, 9; for k = 0 they give 4, 8, 2, 6, 0, 4.
int template_bar_tenths(int k, int i) { return (3 * k + i * (7 * k + 14)) % 10; }

namespace {

toolkit::Response new_workbook_template_tile(Ui& area, const UiPalette& p, const std::string& label, int kind, int k) {
    auto [rect, tile] = area.allocate_exact_size({150, 140}, toolkit::Sense::clickable());
    tile.widget_info(toolkit::WidgetInfo(toolkit::WidgetType::Button, label, true));
    const toolkit::Painter painter = area.painter();
    const Rect thumb{rect.x, rect.y, rect.width, 104};
    painter.rect_filled(thumb, 4, p.paper);
    const double m = rect.x + 10, o = rect.y + 10, u = rect.x + rect.width - 10, l = rect.y + 104 - 10;
    // Seven rows and four columns inside a margin of 10: 84 / 7 = 12 high and 130 / 4 = 32.5 wide.
    const double t = (l - o) / 7, v = (u - m) / 4;
    if (kind == 1) {
        painter.rect_filled(Rect{m, o, u - m, t}, 0, p.accent_soft);
        for (int i = 1; i <= 6; ++i) {
            const double f = template_bar_tenths(k, i);
            const double left = m + v + 3;
            // Bars start in the second column and span 25% to 92.5% of the other three. For f = 4
            // that is 91.5 * 0.55, about 50.
            const double width = (3 * v - 6) * (0.25 + 0.75 * f / 10);
            painter.rect_filled(Rect{left, o + i * t + 3, width, t - 6}, 1, scaled_alpha(p.accent, 0.75));
        }
    }
    // The grid goes over the band and bars, and the border comes last so that its hover colour is
    // not crossed by grid lines.
    const toolkit::StrokeStyle grid{1, p.sheet_gridline};
    for (int i = 0; i <= 7; ++i) painter.line_segment({m, o + i * t}, {u, o + i * t}, grid);
    for (int i = 0; i <= 4; ++i) painter.line_segment({m + i * v, o}, {m + i * v, l}, grid);
    painter.rect_stroke(thumb, 4, tile.hovered() ? toolkit::StrokeStyle{2, p.accent} : toolkit::StrokeStyle{1, p.divider});
    toolkit::LabelOptions text(label);
    text.font = toolkit::FontRequest{"ui", 12.5};
    text.color = p.text;
    text.wrap_width = 150;
    // The caption fills the last 30 of the tile's 140, so a click on it counts as a click on the
    // tile.
    Ui caption = area.child_ui(Rect{rect.x, rect.y + 110, 150, 30}, toolkit::Layout::top_down(toolkit::Align::Min));
    caption.add_label(text);
    return tile;
}

}  // namespace

void file_view_new_page(SpreadsheetUi& ui, Ui& area, FileViewRequests& requests) {
    const UiPalette p = ui_palette(area.ctx());
    // A null second value marks the blank workbook: it gets a plain grid and sends no sample. The
    // loop below runs to 4 and must follow the length of this table.
    static const std::pair<const char*, const char*> kTiles[] = {
        {"Blank workbook", nullptr}, {"Household Budget", "budget"}, {"Quarterly Sales Dashboard", "sales"}, {"Gradebook", "grades"}};
    area.horizontal_wrapped([&](Ui& row) {
        row.spacing().item_spacing = {18, 14};
        for (int i = 0; i < 4; ++i) {
            const auto& [label, sample] = kTiles[i];
            // The last argument is -1 for the blank tile, which draws no bars and so never uses
            // it, and 0 to 2 for the others.
            if (new_workbook_template_tile(row, p, file_view_tr(ui, label), sample ? 1 : 0, i - 1).clicked()) {
                run_ui_command(ui, "file.new", sample ? Json{{"sample", sample}} : Json::object());
                requests.close = true;
            }
        }
    });
}

}  // namespace kg::sheet::ui
