/*
 * Finds running Excel instances and their workbooks, opens linked files and resolves a chart's
 * link to a range, all through late-bound COM calls. Workbooks come from the table of running
 * objects, and applications from there as well as from the active object. Link data lives in the
 * workbooks' defined names, so most lookups walk or query the Names collection. Excel can refuse a
 * call while it is busy; some functions report that separately, while others treat it like a
 * missing value, so callers must pick the one that fits.
 */
#include "src-pptx-com-addin/excel-link/excel_automation.h"

#include <algorithm>

#include "base/ascii_text.h"
#include "base/numbers.h"
#include "platform/com/running_objects.h"
#include "platform/process/shell.h"
#include "platform/window/uia.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/excel-link/file_link.h"
#include "src-pptx-com-addin/host/host_clock.h"
#include "src-pptx-com-addin/host/log.h"

namespace kg::addin::excel {
namespace {

namespace com = platform::com;
namespace win = platform::window;

// Compares only the ending, ignoring ASCII case, so it accepts full paths and bare names alike.
bool automation_is_workbook_name(std::string_view name) {
    for (std::string_view ext : {".xlsx", ".xlsm", ".xlsb", ".xls"})
        if (ascii_iends_with(name, ext)) return true;
    return false;
}

// The main window's handle from the application's "Hwnd" (a floating-point
// number, converted saturating); none when it cannot be read.
std::optional<std::int64_t> automation_main_window(IDispatch* excel) {
    auto hwnd = dispatch_get_f64(excel, "Hwnd");
    if (!hwnd) return std::nullopt;
    return saturating_cast<std::int64_t>(*hwnd);
}

}  // namespace

ComPtr<IDispatch> get_active_excel() {
    IDispatch* out = nullptr;
    if (com::GetActiveObject("Excel.Application", &out) < 0 || !out) return nullptr;
    // The call hands over a reference, which the pointer adopts and later releases.
    return ComPtr<IDispatch>::adopt(out);
}

std::vector<RunningWorkbook> list_running_workbooks() {
    std::vector<RunningWorkbook> out;
    for (auto& entry : com::EnumRunningObjects()) {
        // The running object table also lists things that are not workbooks, hence the filter by
        // extension.
        if (!automation_is_workbook_name(entry.display_name) || !entry.object) continue;
        auto full_name = dispatch_get_string(entry.object.get(), "FullName");
        // The display name stands in when FullName cannot be read, for example while Excel is
        // busy, so the workbook is still listed. The object is moved out only after it has been
        // queried.
        out.push_back({full_name ? *full_name : entry.display_name, std::move(entry.object)});
    }
    return out;
}

// Makes no call on the workbooks themselves, so it returns the display names from the table and
// not FullName.
std::vector<std::string> running_workbook_names() {
    std::vector<std::string> out;
    for (auto& entry : com::EnumRunningObjects())
        if (automation_is_workbook_name(entry.display_name) && entry.object) out.push_back(std::move(entry.display_name));
    return out;
}

// The entries of info and objects are appended in pairs, so the same index means the same workbook
// in both.
OpenWorkbooks list_open_workbooks() {
    OpenWorkbooks out;
    for (auto& book : list_running_workbooks()) {
        OpenWorkbookInfo info{book.full_name, {}, std::nullopt};
        auto names = list_workbook_names(book.workbook.get());
        // Only the first busy failure is kept. The workbook is listed all the same, without link
        // ids, so unread tells the caller that the ids may be incomplete.
        if (!names && names.error().kind == ExcelFailure::Kind::Busy && !out.unread) out.unread = names.error();
        if (names) {
            for (const auto& [name, refers_to] : *names) {
                if (auto id = link_id_from_name(name)) info.link_ids.push_back(*id);
                const auto bang = name.rfind('!');
                // A name can carry a sheet prefix, as in Sheet1!Name, so only the part after the
                // last exclamation mark is compared. Once an id is set, later matches are ignored.
                if (!info.workbook_id && std::string_view(name).substr(bang == std::string::npos ? 0 : bang + 1) == kWorkbookIdName)
                    info.workbook_id = parse_quoted_formula_value(refers_to);
            }
        }
        out.info.push_back(std::move(info));
        out.objects.push_back(std::move(book.workbook));
    }
    return out;
}

// With several instances running, picks the one whose main window is nearest the front. One
// candidate is returned without looking at windows, and none gives null.
ComPtr<IDispatch> find_excel_application() {
    std::vector<std::pair<std::int64_t, ComPtr<IDispatch>>> candidates;
    if (auto active = get_active_excel()) add_excel_application_once(candidates, std::move(active));
    for (const auto& book : list_running_workbooks())
        if (auto app = dispatch_get_object(book.workbook.get(), "Application"); app && *app)
            add_excel_application_once(candidates, std::move(*app));
    if (candidates.empty()) return nullptr;
    if (candidates.size() == 1) return candidates.front().second;
    const std::vector<win::Hwnd> z_order = win::EnumWindows();
    auto rank = [&](std::int64_t hwnd) {
        auto it = std::find(z_order.begin(), z_order.end(), static_cast<win::Hwnd>(hwnd));
        // A window that is not listed ranks behind those that are.
        return it == z_order.end() ? z_order.size() : static_cast<std::size_t>(it - z_order.begin());
    };
    std::size_t best = 0;
    // The strict comparison keeps the earlier candidate on a tie, so an active object that was
    // added first wins when no window is found.
    for (std::size_t i = 1; i < candidates.size(); ++i)
        if (rank(candidates[i].first) < rank(candidates[best].first)) best = i;
    return candidates[best].second;
}

// Uses a read of Hwnd as a cheap probe. No running Excel counts as not busy, and so does a failure
// other than the two codes with which COM reports a refused call.
std::optional<ExcelFailure> check_excel_not_busy() {
    auto excel = get_active_excel();
    if (!excel) return std::nullopt;
    auto hwnd = dispatch_get_f64(excel.get(), "Hwnd");
    if (!hwnd && (hwnd.error().code == com::RPC_E_CALL_REJECTED || hwnd.error().code == com::RPC_E_SERVERCALL_RETRYLATER))
        return ExcelFailure{std::string(kExcelBusyText), ExcelFailure::Kind::Busy};
    return std::nullopt;
}

// Best effort: a step that fails ends the attempt without an error to the caller, and only a
// failed switch is logged.
void switch_xl_addin_on(IDispatch* excel) {
    auto addins = dispatch_get_object(excel, "COMAddIns");
    if (!addins || !*addins) return;
    (void)dispatch_invoke(addins->get(), "Update", 3, {});
    const com::Variant id(com::make_bstr(std::string(kXlAddinProgId)));
    auto addin = dispatch_call_object(addins->get(), "Item", {*id.get()});
    if (!addin || !*addin) return;
    auto connected = dispatch_invoke(addin->get(), "Connect", 3, {});
    if (!connected) return;
    double on = 0;
    // Nonzero means already connected, so the add-in is left alone and nothing is logged.
    if (com::VariantToDouble(*connected->get(), &on) < 0 || on != 0) return;
    if (auto put = dispatch_put(addin->get(), "Connect", com::make_bool(true)); !put)
        write_log("WARN", "excel link: could not switch the Excel add-in on: " + com_error_text(put.error()));
    else
        write_log("INFO", "excel link: switched the Excel add-in on in an Excel started by automation");
}

// Looks for a top-level window of the add-in's class in the same process as Excel's main window.
// When the handle or its process cannot be determined it answers true, so false means the search
// really ran and found none.
bool excel_has_xl_addin_window(IDispatch* excel) {
    const auto main = automation_main_window(excel);
    if (!main) return true;
    const auto owner = win::GetWindowThreadProcessId(static_cast<win::Hwnd>(*main));
    if (!owner || owner->first == 0) return true;
    for (win::Hwnd h : win::EnumWindows()) {
        const auto of = win::GetWindowThreadProcessId(h);
        if (of && of->first == owner->first && win::GetClassName(h).substr(0, 64) == kXlMarksWindowClass) return true;
    }
    return false;
}

// Letters outside ASCII must match exactly, so paths differing only in the case of such a letter
// count as different.
bool same_path_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return ascii_iequals(a, b);
}

// Takes one of two routes: a running Excel is asked to open the file, otherwise Excel is started
// with it and the running workbooks are polled until it appears. A failure on the first route is
// returned and does not lead to a second instance.
ExcelResult<ComPtr<IDispatch>> open_workbook_in_excel(const std::string& path) {
    const std::string not_opened = "Windows could not open " + path + " in Excel.";
    // Only workbook files on local paths: no share or device is touched, and
    // nothing else is handed to a program.
    if (!is_probe_safe_path(path) || !automation_is_workbook_name(path)) return ExcelFailure{not_opened};
    if (auto excel = find_excel_application()) {
        // Done before the open, so that a successful switch has the add-in connected when the
        // workbook arrives.
        switch_xl_addin_on(excel.get());
        auto books = dispatch_get_object(excel.get(), "Workbooks");
        if (!books) return excel_failure(books.error());
        const com::Variant arg(com::make_bstr(path));
        auto opened = dispatch_call_object(books->get(), "Open", {*arg.get()});
        if (!opened) return excel_failure(opened.error());
        // A call that succeeds without giving a workbook is reported as still opening, not as a
        // failure to open.
        if (!*opened) return ExcelFailure{std::string(kExcelStillOpeningText)};
        return *opened;
    }
    // No application runs: start it with the workbook. The file is never
    // handed to whatever program its type is associated with.
    if (platform::ShellExecute("open", "excel.exe", "\"" + path + "\"", platform::SW_SHOWNORMAL) <= 32)
        return ExcelFailure{not_opened};
    platform::Clock& clock = host_clock();
    const double start = clock.now_ms();
    // The limit is checked only between rounds, so the wait can overrun by one pause and one
    // listing. Running out of time does not stop Excel, which may still finish opening the file.
    while (clock.now_ms() - start < kExcelStartWaitMs) {
        clock.sleep_ms(kExcelStartPollMs);
        for (auto& book : list_running_workbooks())
            if (same_path_ignoring_ascii_case(book.full_name, path)) return std::move(book.workbook);
    }
    return ExcelFailure{std::string(kExcelStillOpeningText)};
}

// Making Excel visible and activating the workbook are attempts whose results are ignored; the
// jump to the range decides success. The window is raised last, so a failed jump does not pull
// Excel to the front.
ExcelResult<void> show_range_in_excel(IDispatch* workbook, IDispatch* range) {
    auto excel = dispatch_get_object(workbook, "Application");
    if (!excel) return excel_failure(excel.error());
    (void)dispatch_put(excel->get(), "Visible", com::make_bool(true));
    (void)dispatch_invoke(workbook, "Activate", 3, {});
    const com::Variant target(com::make_dispatch(range));
    const com::Variant scroll(com::make_bool(true));
    if (auto went = dispatch_invoke(excel->get(), "Goto", 3, {*target.get(), *scroll.get()}); !went)
        return excel_failure(went.error());
    if (auto main = automation_main_window(excel->get())) win::SetForegroundWindow(static_cast<win::Hwnd>(*main));
    return {};
}

void raise_uia_focus_changed(std::uintptr_t window, std::int32_t element_id) {
    // Skips the event when no accessibility client would receive it.
    if (!win::UiaClientsAreListening()) return;
    (void)win::UiaRaiseAutomationEvent({win::Hwnd(window), element_id}, win::UIA_AutomationFocusChangedEventId);
}

// Goes from the Names collection to the link's name and then to its range. Each step tests for a
// busy or vanished application before it concludes that something is missing.
ExcelResult<ComPtr<IDispatch>> named_range_of_workbook(IDispatch* workbook, std::string_view link_id) {
    // A busy application, or one that quit, answers nothing: that is no sign
    // of a missing link or a deleted range.
    auto names = dispatch_get_object(workbook, "Names");
    if (!names && (excel_busy(names.error()) || excel_gone(names.error()))) return excel_failure(names.error());
    if (!names || !*names) return ExcelFailure{"The workbook no longer holds this chart's link."};
    const com::Variant key(com::make_bstr(link_name(link_id)));
    auto name = dispatch_call_object(names->get(), "Item", {*key.get()});
    if (!name && (excel_busy(name.error()) || excel_gone(name.error()))) return excel_failure(name.error());
    if (!name || !*name) return ExcelFailure{"The workbook no longer holds this chart's link."};
    auto range = dispatch_get_object(name->get(), "RefersToRange");
    if (!range && (excel_busy(range.error()) || excel_gone(range.error()))) return excel_failure(range.error());
    // Reached only when the name still exists but yields no range, which is why this case has a
    // kind of its own.
    if (!range || !*range) return ExcelFailure{"The linked range was deleted in Excel.", ExcelFailure::Kind::RangeDeleted};
    return *range;
}

// Each failure gives none, a busy Excel included, so an empty result does not prove that no
// orientation was stored.
std::optional<LinkOrientation> read_link_orientation_name(IDispatch* workbook, std::string_view link_id) {
    auto names = dispatch_get_object(workbook, "Names");
    if (!names || !*names) return std::nullopt;
    const com::Variant key(com::make_bstr(orientation_name(link_id)));
    auto name = dispatch_call_object(names->get(), "Item", {*key.get()});
    if (!name || !*name) return std::nullopt;
    auto refers_to = dispatch_get_string(name->get(), "RefersTo");
    if (!refers_to) return std::nullopt;
    return parse_orientation_value(*refers_to);
}

// Ids keep the order of the names and duplicates stay. Names that cannot be read give an empty
// list.
std::vector<std::string> collect_workbook_link_ids(IDispatch* workbook) {
    std::vector<std::string> out;
    if (auto names = list_workbook_names(workbook))
        for (const auto& [name, refers_to] : *names)
            if (auto id = link_id_from_name(name)) out.push_back(*id);
    return out;
}

// The first match in the given order wins and is returned as a copy, leaving the list intact. A
// workbook whose names cannot be read is passed over like one without the link.
std::optional<RunningWorkbook> find_workbook_holding_link(const std::vector<RunningWorkbook>& open, const ExcelLink& link) {
    for (const auto& book : open) {
        const auto ids = collect_workbook_link_ids(book.workbook.get());
        if (std::find(ids.begin(), ids.end(), link.linkId) != ids.end()) return book;
    }
    return std::nullopt;
}

}  // namespace kg::addin::excel
