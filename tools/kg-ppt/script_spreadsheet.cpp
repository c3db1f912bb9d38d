/*
 * Turns JSON actions into calls on a simulated spreadsheet application: run chooses a branch by
 * "do", acts on app_ and answers with the events logged there since the previous answer. app_ is
 * set from an "open" until a quit, and other actions without it get "not_running". shell_open is a
 * second way in that goes through the same "open" branch. seen_events_ is the index of the first
 * event not yet reported, so it has to go back to 0 whenever the application is let go.
 */
#include "tools/kg-ppt/script_spreadsheet.h"

#include <filesystem>

#include "components/model/workbook/workbook.h"
#include "platform/process/shell.h"
#include "sim/excel/model.h"
#include "src-pptx-com-addin/excel-link/a1_refs.h"

namespace kg::cli {
namespace {

// A missing key and a value that is not text both give "", so the actions need only one check for
// either case.
std::string spreadsheet_text(const Json& f, const char* key) {
    return f.contains(key) && f[key].is_string() ? f[key].get<std::string>() : std::string();
}

// "Sheet!A1:D4" on the active workbook: its sheet index and cells.
Result<std::pair<std::size_t, addin::excel::SheetRange>> spreadsheet_range(const sim::excel::SimWorkbook& wb,
                                                                           const std::string& text) {
    // The text has to name its sheet, which is looked up in this workbook. The index is returned
    // beside the cells because the application's calls take an index, not a name.
    auto range = addin::excel::parse_refers_to(text);
    if (!range) return Error{"bad_field", "\"" + text + "\" is not one range on a sheet"};
    auto sheet = sheet::sheet_index_by_name(wb.book, range->sheet);
    if (!sheet) return Error{"bad_field", "the workbook has no sheet \"" + range->sheet + "\""};
    return std::pair{*sheet, *range};
}

}  // namespace

ScriptSpreadsheet::~ScriptSpreadsheet() { quit(); }

// May be called with nothing running. run calls it while already holding model_mutex, which works
// because the mutex is recursive. The guard's block ends before app_.reset(), so this lock is gone
// before the application may be freed.
void ScriptSpreadsheet::quit() {
    if (app_) {
        std::lock_guard lock(app_->model_mutex);
        app_->quit();
    }
    app_.reset();
    seen_events_ = 0;
}

std::intptr_t ScriptSpreadsheet::shell_open(std::string_view file, std::string_view parameters) {
    std::string program(file);
    // Only ASCII letters are lowered: "EXCEL.EXE" matches, while a name with a folder in front
    // does not.
    for (char& c : program) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (program != "excel.exe") return platform::SE_ERR_FNF;
    // Strips one surrounding pair of quotes. The size test stops a lone quote from counting as
    // both ends, where size() - 2 would wrap around.
    if (parameters.size() >= 2 && parameters.front() == '"' && parameters.back() == '"')
        parameters = parameters.substr(1, parameters.size() - 2);
    const std::size_t seen = seen_events_;
    auto opened = run(Json{{"do", "open"}, {"file", std::string(parameters)}});
    seen_events_ = seen;  // the next action reports the start
    return opened ? 42 : platform::SE_ERR_FNF;
}

Result<Json> ScriptSpreadsheet::run(const Json& f) {
    // The add-in's watch reads the application from its own thread.
    // (held keeps the application, and so the lock's mutex, past a quit)
    std::shared_ptr<sim::excel::SimExcel> held = app_;
    // Declared after held and so destroyed first: the mutex is unlocked before the last reference
    // to its application can go.
    std::unique_lock<std::recursive_mutex> lock;
    if (held) lock = std::unique_lock(held->model_mutex);
    const std::string what = spreadsheet_text(f, "do");
    if (!app_ && what != "open") return Error{"not_running", "the spreadsheet application is not running (open a workbook first)"};
    Json out = Json::object();
    if (what == "open") {
        if (!app_) {
            app_ = sim::excel::SimExcel::create(*clock_);
            held = app_;
            lock = std::unique_lock(held->model_mutex);
            app_->com_addins = {{"Korvagraph.XlAddin", true}};
            // On a second screen, right of PowerPoint's, so that it covers none of PowerPoint's windows.
            app_->window_rect = {1400, 0, 2680, 800};
            app_->publish();
        }
        std::error_code ec;
        const std::string file = spreadsheet_text(f, "file");
        const auto absolute = std::filesystem::absolute(file, ec);
        auto wb = app_->open_workbook(ec ? file : absolute.lexically_normal().string());
        // Error returns skip the gathering of events below, so whatever was logged by then comes
        // with the next successful answer. An application started just above keeps running.
        if (!wb) return wb.error();
        out["workbook"] = (*wb)->full_name;
    } else if (what == "events") {
        // only what happened there since the last action
    } else if (what == "quit") {
        quit();
        // Has to return here: app_ is now null and the event loop below reads through it.
        return Json{{"events", Json::array()}};
    } else {
        auto wb = app_->active_workbook();
        if (!wb) return Error{"no_workbook", "no workbook is open"};
        if (what == "select" || what == "type") {
            auto at = spreadsheet_range(*wb, spreadsheet_text(f, what == "select" ? "range" : "cell"));
            if (!at) return at.error();
            const auto& [sheet, r] = *at;
            if (what == "select") {
                app_->select(sheet, r.first_row, r.first_column, r.last_row, r.last_column);
            } else if (f.contains("value") && f["value"].is_number()) {
                // Only the first cell of the reference is written: "Data!B2:C5" types into B2.
                app_->type_number(*wb, sheet, r.first_row, r.first_column, f["value"].get<double>());
            } else if (f.contains("value") && f["value"].is_string()) {
                app_->type_text(*wb, sheet, r.first_row, r.first_column, f["value"].get<std::string>());
            } else {
                return Error{"bad_field", "type needs a number or a text \"value\""};
            }
        } else if (what == "rename") {
            auto sheet = sheet::sheet_index_by_name(wb->book, spreadsheet_text(f, "sheet"));
            const std::string name = spreadsheet_text(f, "name");
            if (!sheet || name.empty()) return Error{"bad_field", "rename needs an existing \"sheet\" and a \"name\""};
            app_->rename_sheet(*wb, *sheet, name);
        } else if (what == "save") {
            std::optional<std::string> as;
            if (f.contains("as") && f["as"].is_string()) as = std::filesystem::absolute(f["as"].get<std::string>()).string();
            if (auto saved = app_->save_workbook(*wb, as); !saved) return saved.error();
        } else if (what == "close") {
            app_->close_workbook(wb);
        } else if (what == "busy") {
            // A missing "on" ends the busy state, just as false does.
            app_->busy = f.contains("on") && f["on"] == true;
        } else {
            return Error{"bad_field", "no spreadsheet action \"" + what + "\""};
        }
    }
    Json events = Json::array();
    // With 5 events logged and 3 already seen, this reports those at index 3 and 4, then sets the
    // mark to 5.
    for (std::size_t i = seen_events_; i < app_->events.size(); ++i) events.push_back(app_->events[i]);
    seen_events_ = app_->events.size();
    out["events"] = std::move(events);
    return out;
}

}  // namespace kg::cli
