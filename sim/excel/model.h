// The simulated spreadsheet application's model: open workbooks (the
// spreadsheet's own Workbook), the active workbook, the selection, and an
// event log. The add-in reaches it only through application().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "components/model/workbook/workbook.h"
#include "platform/clock/clock.h"
#include "platform/com/unknown.h"
#include "platform/window/windows.h"

namespace kg::sim::excel {

struct SimWorkbook {
    std::string full_name;  // a path once saved; the bare name ("Book1") before
    sheet::Workbook book;
    bool open = true;
    std::string name() const;
};
using WorkbookPtr = std::shared_ptr<SimWorkbook>;

// A block of cells on one sheet, zero-based.
struct CellBlock {
    std::size_t sheet = 0;
    std::uint32_t first_row = 0, first_column = 0, last_row = 0, last_column = 0;
};

class SimExcel : public std::enable_shared_from_this<SimExcel> {
public:
    static std::shared_ptr<SimExcel> create(platform::Clock& clock = platform::system_clock());

    // The Application object (one new reference).
    platform::com::ComPtr<platform::com::IDispatch> application();

    // Model.
    std::vector<WorkbookPtr> workbooks;  // open ones, in opening order
    std::size_t active = 0;
    std::vector<CellBlock> selection;    // its areas; the first holds the active cell
    bool busy = false;                   // every call rejected (RPC_E_CALL_REJECTED)
    std::vector<std::string> events;     // "edit Book!Sheet!B2", "rename ...", "save ...", "close ...",
                                         // "goto Book!Sheet!$B$2:$C$3", "addin on Korvagraph.XlAddin"
    bool visible = true;
    bool ready = true;                   // false: Application.Ready reads false (a dialog is open)
    // The active window's view: zoom in percent, the first row and column
    // shown (0-based), where the grid's corner lies inside the main window
    // (pixels) and the size of every cell in points.
    platform::window::Rect window_rect{0, 0, 1280, 800};  // the main window's, when it is made
    double zoom = 100;
    std::uint32_t scroll_row = 0, scroll_column = 0;  // below the frozen rows, when some are frozen
    std::uint32_t frozen_rows = 0;                     // > 0: two panes, the first holding these rows
    double grid_left_px = 30, grid_top_px = 180;
    double column_width_pt = 48, row_height_pt = 15;
    // COM add-ins by ProgID and whether each is connected (an application
    // started by another program has them off).
    std::vector<std::pair<std::string, bool>> com_addins;

    // The main window (class "XLMAIN"), made on first use; 0 after quit().
    platform::window::Hwnd main_window();
    // Registers the application as the active "Excel.Application" and its
    // saved workbooks in the Running Object Table (kept up to date as
    // workbooks open, save and close), as a running application does.
    void publish();
    // The user quits: registrations revoked, the main window destroyed,
    // and every object handed out before answers RPC_E_DISCONNECTED, as a
    // proxy of a process that is gone does.
    void quit();
    bool running() const { return running_; }

    WorkbookPtr active_workbook() const;
    // The sheet of the selection (the active sheet), its view's geometry:
    // a sheet position in points on the screen (PointsToScreenPixels), the
    // cells the window shows, the cell under a screen point.
    std::size_t active_sheet() const;
    double pixels_per_point() const;
    std::int32_t pane_count() const;
    std::int32_t points_to_screen(double points, bool vertical, std::int32_t pane = 1);
    CellBlock visible_block(std::int32_t pane = 1);
    std::optional<CellBlock> cell_at_screen(std::int32_t x, std::int32_t y);
    // A new unsaved workbook "BookN" with one sheet "Sheet1", made active.
    WorkbookPtr add_workbook();
    // Opens an .xlsx file (a workbook already open under that name is made
    // active); errors "not_a_workbook" for other extensions and the
    // reader's errors.
    Result<WorkbookPtr> open_workbook(const std::string& path);
    Result<void> save_workbook(SimWorkbook& workbook, const std::optional<std::string>& path = std::nullopt);
    void close_workbook(const WorkbookPtr& workbook);
    // A user's edits.
    void select(std::size_t sheet, std::uint32_t first_row, std::uint32_t first_column, std::uint32_t last_row,
                std::uint32_t last_column);
    void type_number(SimWorkbook& workbook, std::size_t sheet, std::uint32_t row, std::uint32_t column, double value);
    void type_text(SimWorkbook& workbook, std::size_t sheet, std::uint32_t row, std::uint32_t column, std::string text);
    void rename_sheet(SimWorkbook& workbook, std::size_t sheet, std::string name);
    // Any value typed or computed into a cell (an error, a truth value), and
    // a cell's number format code ("yyyy-mm-dd" for a date).
    void put_value(SimWorkbook& workbook, std::size_t sheet, std::uint32_t row, std::uint32_t column, sheet::Value value);
    void format_cell(SimWorkbook& workbook, std::size_t sheet, std::uint32_t row, std::uint32_t column, std::string_view code);
    // Home > Fill Color: a cell filled solid in 0xRRGGBB, or "No Fill".
    void fill_cell(SimWorkbook& workbook, std::size_t sheet, std::uint32_t row, std::uint32_t column,
                   std::optional<std::uint32_t> rgb);
    // Any other change of a cell's format (its font, borders, alignment).
    void restyle_cell(SimWorkbook& workbook, std::size_t sheet, std::uint32_t row, std::uint32_t column,
                      const std::function<void(sheet::Style&)>& change);
    // Whole rows or columns inserted before the 0-based line `at`, or
    // deleted from it, as the host makes them: the cells move, and every
    // reference of the workbook into the sheet follows, defined names
    // among them (a name inside the lines moves, one across them grows or
    // shrinks, one whose cells all went reads "#REF!"). Refused (false,
    // nothing changed) on a protected sheet, and where filled cells would
    // be pushed off the sheet.
    bool insert_lines(SimWorkbook& workbook, std::size_t sheet, bool rows, std::uint32_t at, std::uint32_t count);
    bool delete_lines(SimWorkbook& workbook, std::size_t sheet, bool rows, std::uint32_t at, std::uint32_t count);
    // The sheet deleted: references into it read "#REF!". Refused for the
    // last sheet and in a workbook whose structure is protected.
    bool delete_sheet(SimWorkbook& workbook, std::size_t sheet);
    // The block merged: its first cell keeps its value, the others are
    // emptied, as the host does once the user agrees.
    void merge_cells(SimWorkbook& workbook, const CellBlock& block);
    // Review > Protect Sheet, Protect Workbook (its structure).
    void protect_sheet(SimWorkbook& workbook, std::size_t sheet);
    void protect_workbook(SimWorkbook& workbook);

    platform::Clock& clock() const { return *clock_; }

    // Calls through the object model by "Type.Member" ("Names.Item"),
    // counted under model_mutex (the watch calls from its own thread).
    std::map<std::string, std::uint64_t> call_counts;
    // Run at the start of each such call, before it is checked or answered
    // (a test's user acting meanwhile: quitting, closing a workbook).
    std::function<void(const std::string& type_member)> before_call;
    std::uint64_t calls_to(const std::string& key) const {
        std::lock_guard lock(model_mutex);
        const auto it = call_counts.find(key);
        return it == call_counts.end() ? 0 : it->second;
    }
    std::uint64_t total_calls() const {
        std::lock_guard lock(model_mutex);
        std::uint64_t n = 0;
        for (const auto& [key, count] : call_counts) n += count;
        return n;
    }
    void clear_calls() {
        std::lock_guard lock(model_mutex);
        call_counts.clear();
    }

    // Held by every call through the object model and by whoever changes
    // the model directly (the user's actions in tests): the add-in reads
    // the application from a background thread, as it reads the real one.
    mutable std::recursive_mutex model_mutex;

private:
    explicit SimExcel(platform::Clock& clock) : clock_(&clock) {}
    void sync_running_objects();
    platform::Clock* clock_;
    int next_book_ = 1;
    platform::window::Hwnd main_window_ = 0;
    bool published_ = false;
    bool running_ = true;
    std::uint32_t active_cookie_ = 0;
    std::vector<std::pair<std::string, std::uint32_t>> running_cookies_;  // full name, cookie
};

}  // namespace kg::sim::excel
