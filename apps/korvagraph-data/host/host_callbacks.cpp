/*
 * Builds the set of callbacks through which the window reaches the desktop. The dialog, printing,
 * link and download callbacks are set only when their service was given, so an unset callback
 * tells that the operation is not there; the clipboard callbacks are always set and look for the
 * clipboard when they are called. The callbacks keep the plain service pointers, so those services
 * must outlive them.
 */
#include "apps/korvagraph-data/host/host_callbacks.h"

#include <cstdlib>
#include <filesystem>

#include "apps/korvagraph-data/host/downloads.h"
#include "apps/korvagraph-data/print/print_workers.h"
#include "apps/korvagraph-data/options/start_options.h"
#include "base/log.h"
#include "base/unicode_text.h"
#include "base/utf8.h"
#include "components/engine/cmd/insert/links/link_targets.h"
#include "components/ui-desktop/dialogs/bodies/file_types.h"

namespace kg::data {

namespace {

// An empty or non-UTF-8 path becomes none. In `desktop_pick` that is still the answer of a dialog
// that was shown, unlike `not_shown()`.
std::optional<std::string> utf8_only(std::optional<std::string> path) {
    if (path && (path->empty() || !is_valid_utf8(*path))) return std::nullopt;
    return path;
}

std::vector<platform::FileFilter> platform_filters(const std::vector<toolkit::FileChooserFilter>& types) {
    std::vector<platform::FileFilter> out;
    for (const toolkit::FileChooserFilter& t : types) out.push_back({t.label, t.extensions});
    return out;
}

// A desktop dialog that could not be shown hands the pick to the window's
// own; the reason goes to the log.
sheet::ui::DesktopPick desktop_pick(platform::FilePick pick) {
    // A problem and a shown dialog can come together: then the problem is logged and the path is
    // still used.
    if (!pick.problem.empty())
        log_warn(kLogTarget, "file dialog: " + pick.problem + (pick.shown ? "" : "; the window shows its own"));
    if (!pick.shown) return sheet::ui::DesktopPick::not_shown();
    return utf8_only(std::move(pick.path));
}

}  // namespace

std::vector<platform::FileFilter> workbook_open_filters() { return platform_filters(sheet::ui::workbook_open_types()); }

std::vector<platform::FileFilter> picture_filters() { return platform_filters(sheet::ui::picture_types()); }

std::vector<platform::FileFilter> save_filters(const std::string& extension) {
    return platform_filters(sheet::ui::save_types(extension));
}

std::pair<std::string, std::string> proposed_save_name(const std::string& suggested) {
    const std::filesystem::path p(suggested);
    std::string stem = p.stem().string();
    if (stem.empty() || !is_valid_utf8(stem)) stem = "Book1";
    std::string ext = p.extension().string();
    // `extension()` keeps the leading dot, which is cut here. "Budget.CSV" gives "Budget" and
    // "csv"; "Report.xls" gives "xls", which is not among the save types, and so ends as "xlsx".
    if (!ext.empty()) ext = ascii_lower(ext.substr(1));
    if (ext != "xlsx" && ext != "csv" && ext != "html" && ext != "pdf") ext = "xlsx";
    return {stem, ext};
}

sheet::ui::UiHostCallbacks make_host_callbacks(HostServices services) {
    sheet::ui::UiHostCallbacks cb;
    // Without a dialog of the desktop's the window draws its own.
    platform::FileDialogs* dialogs = services.dialogs;
    // Availability is asked once, while the callbacks are made; a dialog service that becomes
    // available later is not picked up.
    if (dialogs && dialogs->available()) {
        cb.pick_open_path = [dialogs] { return desktop_pick(dialogs->pick_open(workbook_open_filters())); };
        cb.pick_picture_path = [dialogs] { return desktop_pick(dialogs->pick_open(picture_filters())); };
        cb.pick_save_path = [dialogs](const std::string& suggested) {
            const auto [stem, ext] = proposed_save_name(suggested);
            // The same extension completes the proposed name and selects the filter that stands
            // first, so the two agree.
            return desktop_pick(dialogs->pick_save(stem + "." + ext, save_filters(ext)));
        };
    }
    if (platform::PrintSystem* printing = services.print_system) {
        cb.printer_discovery = [printing] { return printer_discovery(*printing); };
        cb.print_submitter = [printing](std::string pdf, const sheet::ui::PrinterJobSettings& settings) {
            return print_submitter(*printing, std::move(pdf), settings);
        };
    }
    if (services.launcher) {
        platform::ProcessLauncher* launcher = services.launcher;
        std::string opener = services.link_opener;
        cb.open_link = [launcher, opener](const std::string& link) {
            const sheet::LinkTarget target = sheet::check_link_target(link);
            // Link texts can come from a workbook, so a link is started only when the check puts
            // it in the `Outside` kind. What is launched is the checked `target.text`, not the raw
            // link.
            if (target.kind != sheet::LinkTarget::Kind::Outside) {
                log_warn(kLogTarget, "refused to open " + link + ": only http, https and mailto links are opened");
                return;
            }
            // The search runs at each link opened, so a program installed while the window is open
            // is found.
            const std::string program = opener.empty() ? platform::find_program_on_path("xdg-open") : opener;
            if (program.empty()) {
                log_warn(kLogTarget, "xdg-open " + target.text + ": no program to open links with");
                return;
            }
            // The target is handed over as one argument of its own, not joined into a command
            // line.
            if (auto started = launcher->launch_detached({program, {target.text}, {}, 0}); !started)
                log_warn(kLogTarget, "xdg-open " + target.text + ": " + started.error().message);
        };
    }
    // The result is an error text: none means that the file was saved. The folder is copied into
    // the callback, since `services` ends with this function.
    if (services.downloads)
        cb.download = [folder = *services.downloads](const std::string& name, const std::string& bytes) -> std::optional<std::string> {
            auto saved = save_download(folder, name, bytes);
            if (!saved) return saved.error().message;
            log_info(kLogTarget, "downloaded " + name + " to " + *saved);
            return std::nullopt;
        };
    // The three callbacks share this holder and read its `host` at each call, so they can be made
    // before the window exists. When no holder was passed in, the one made here stays without a
    // host: writing then reports an error and reading gives none.
    std::shared_ptr<SharedClipboard> clip = services.clipboard ? services.clipboard : std::make_shared<SharedClipboard>();
    cb.write_clipboard = [clip](const std::string& html, const std::string& text) -> std::optional<std::string> {
        if (!clip->host || !clip->host->write) return std::string("the clipboard is not available");
        // The host takes the plain text first and the HTML second, the reverse of this callback's
        // parameters.
        clip->host->write(text, html);
        return std::nullopt;
    };
    cb.read_clipboard_html = [clip]() -> std::optional<std::string> {
        if (!clip->host || !clip->host->read_html) return std::nullopt;
        return clip->host->read_html();
    };
    cb.read_clipboard_text = [clip]() -> std::optional<std::string> {
        if (!clip->host || !clip->host->read_text) return std::nullopt;
        auto text = clip->host->read_text();
        // An empty text is reported as none, so the window need not tell an empty clipboard from
        // one without text.
        if (text && text->empty()) return std::nullopt;
        return text;
    };
    return cb;
}

}  // namespace kg::data
