// The PowerPoint-host mode: the data sheet of one chart at a time, started
// by the add-in. It opens the add-in's two pipes, makes its window hidden
// and without a task-bar button, says it is ready, reads the add-in's
// messages on the thread "pptx-host-pipe" and, each frame on the window's
// thread, loads the chart that is to be shown, guards its layout cells and
// Excel-owned data, sends each accepted edit as a numbered `changed` at
// most every 60 ms, and hides the window on close. It ends when the add-in
// quits, its pipe ends or a write to it fails.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "apps/korvagraph-data/pptx_host/chart_sheet.h"
#include "apps/korvagraph-data/pptx_host/host_args.h"
#include "apps/korvagraph-data/pptx_host/host_link.h"
#include "base/json.h"
#include "components/sheet-link/sheet_cells.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"

namespace kg::data::pptx {

inline constexpr double kPushIntervalMs = 60.0;
// The id the window system files a chart's data sheet under.
inline constexpr const char* kDataSheetApplicationId = "io.korvagraph.datasheet";
inline constexpr const char* kLayoutNotice = "This cell is part of the chart's layout and can't be changed here.";
inline constexpr const char* kExcelNotice =
    "This chart's data comes from Excel and is read-only here. Change it in Excel, then click Update in PowerPoint.";

struct OpenChart {
    std::string chart_ref;
    Json document;
    ChartSheetLayout layout;
};

// The solid fills of an explicit colour (not a theme's or the automatic
// one) of the first sheet inside the box of `rows` x `columns` from A1, row
// by row.
std::vector<link::SheetFill> collect_sheet_fills(const sheet::Engine& engine, std::uint32_t rows, std::uint32_t columns);
// Sets a solid fill of each colour on its cell's style (background automatic).
void apply_sheet_fills(sheet::Workbook& workbook, const std::vector<link::SheetFill>& fills);
// The number formats other than General of the first sheet inside the box
// of `rows` x `columns` from A1, row by row (none longer than a format code
// is kept).
std::vector<link::SheetNumberFormat> collect_sheet_number_formats(const sheet::Engine& engine, std::uint32_t rows,
                                                                 std::uint32_t columns);
// Sets each number format on its cell's style.
void apply_sheet_number_formats(sheet::Workbook& workbook, const std::vector<link::SheetNumberFormat>& formats);
// The carried conditional formats (the exchange form) appended, in order,
// after the first sheet's own; one that does not read is left out.
void apply_sheet_cond_formats(sheet::Workbook& workbook, const Json& rules);
// The first sheet's conditional formats in the exchange form, in order: those
// with at least one range, every range ending inside the box of `rows` x
// `columns` from A1 (one reaching past the chart's grid is not sent).
Json collect_sheet_cond_formats(const sheet::Engine& engine, std::uint32_t rows, std::uint32_t columns);

// The window's side of the mode: the UI in data-sheet mode and the sync.
struct HostApp {
    sheet::ui::SpreadsheetUi ui;
    std::shared_ptr<HostShared> shared;
    std::shared_ptr<PipeWriter> writer;
    std::optional<std::pair<std::string, std::chrono::steady_clock::time_point>> opened_report;
    std::optional<OpenChart> open_chart;
    std::optional<double> last_push_ms;
    double push_interval_ms = kPushIntervalMs;
    bool dirty = false;
    WorkbookVersion last_pushed{0, 0};
    WorkbookVersion last_guarded{0, 0};
    std::uint64_t seq = 0;
    std::optional<bool> transposed_to_send;
    // The notice of the add-in's failure to write the last change, as it
    // was set: the next change sent takes it away (if it still shows).
    std::optional<sheet::ui::Notice> change_failure;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    bool close_by_key = false;
    // A close, or another chart's open, that came in a frame carrying the
    // user's typing or clicks: that frame handles its input for the chart
    // still shown (a value typed stays in its cell's editor) and the next
    // frame acts on them, so that what was typed is committed and sent to
    // its own chart first.
    struct HeldClose {
        std::optional<std::string> reason;  // the add-in's close, when it asked
        bool by_key = false;
        bool asked = false;  // the window's close button
    };
    std::optional<PendingOpen> held_open;
    std::optional<HeldClose> held_close;
    // The add-in's failure about the held open's chart, shown once it loads.
    std::optional<ChangeFailure> held_failure;
    bool hidden_with_owner = false;  // hidden while its owner is minimised
    // Milliseconds on the sync clock (tests give a clock of their own).
    std::function<double()> now_ms;

    HostApp(sheet::ui::SpreadsheetUi ui_in, std::shared_ptr<HostShared> shared_in, std::shared_ptr<PipeWriter> writer_in);
};

bool document_is_from_excel(const Json& document);

// Loads a chart into a fresh workbook: values from its grid, the formulas
// still matching it, the layout; sets the notice and resets the sync.
void load_pending_open(HostApp& app, PendingOpen open);
// The per-frame sync: the layout guard, the Excel guard, change detection
// and the throttled push; `flush` sends a pending change at once. Gives the
// milliseconds after which a held change is due, if one is held.
std::optional<double> guard_chart_sheet_edit(HostApp& app, bool flush);
// One frame's update before the UI is laid out: the pending open, the
// failure notice, the close (button, shortcut, or the add-in's), the sync.
// `close_asked`: the window system asked to close the window.
std::optional<double> pptx_host_update(HostApp& app, toolkit::Context& ctx, bool close_asked);
// One whole frame of the data sheet: the update above, then the spreadsheet
// UI's update and drawing while a chart is shown, and the sync of an edit
// committed while drawing. Gives the milliseconds after which a held change
// is due, if one is held.
std::optional<double> run_host_frame(HostApp& app, toolkit::Context& ctx, bool close_asked);

// The whole mode; the process's exit code. With a control port the control
// channel is opened as in an ordinary start (its secret in `settings_folder`),
// so that tests and tools drive the data sheet as the user would.
int run_pptx_host(const PptxHostArgs& args, std::optional<std::uint16_t> control_port = std::nullopt,
                  const std::optional<std::string>& settings_folder = std::nullopt);

}  // namespace kg::data::pptx
