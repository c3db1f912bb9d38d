// The spreadsheet window's whole state, `SpreadsheetUi`, owned by the program
// and handed to every UI routine, and the host operations the program gives
// the UI (`UiHostCallbacks`). The frame that shows it each frame is
// `window/spreadsheet_frame.h`.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "components/engine/lib/engine.h"
#include "components/ui-desktop/grid/grid_view.h"
#include "components/ui-desktop/grid/cell_decoration.h"
#include "components/ui-desktop/state/cell_edit_state.h"
#include "components/ui-desktop/language/current_language.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/keytips/keytip_input.h"
#include "components/ui-desktop/printing/print_panel.h"
#include "components/ui-desktop/state/dialog_state.h"
#include "components/ui-desktop/page_view/layout/page_view_state.h"
#include "components/ui-desktop/state/ui_state.h"
#include "components/ui-desktop/theme/theme_watcher.h"
#include "components/ui-desktop/theme/ui_fonts.h"
#include "toolkit/core/context.h"
#include "toolkit/core/input.h"

namespace kg::sheet::ui {

inline constexpr const char* kUiLogTarget = "cellforge_ui";
// The program's name, the title of its message boxes; as a presentation's
// data sheet it is named for that.
inline constexpr const char* kProgramName = "CellForge";
inline constexpr const char* kDataSheetProgramName = "Korvagraph data sheet";
// How long a toast shows, in milliseconds.
inline constexpr double kToastMillis = 2500;

// What a desktop dialog gave: the chosen path (none: cancelled), or, with
// `shown` false, that no dialog could be shown: the window draws its own.
struct DesktopPick {
    std::optional<std::string> path;
    bool shown = true;

    DesktopPick(std::optional<std::string> chosen = std::nullopt) : path(std::move(chosen)) {}
    static DesktopPick not_shown() {
        DesktopPick p;
        p.shown = false;
        return p;
    }
};

// The host operations, each optional; the UI calls a slot only when it is
// present. The program fills the first ten in both of its modes; a host
// that keeps the workbook itself (the presentation add-in) adds the last.
struct UiHostCallbacks {
    // The print panel's printer list and a print job, each answered once on
    // its channel by a worker thread.
    PrinterDiscovery printer_discovery;
    std::function<PrintOutcomeReceiver(std::string pdf, const PrinterJobSettings& settings)> print_submitter;
    std::function<DesktopPick()> pick_open_path;                           // an open-file dialog
    std::function<DesktopPick(const std::string& suggested)> pick_save_path;  // a save dialog
    std::function<DesktopPick()> pick_picture_path;                        // a picture to insert
    // A picture to insert, picked on another thread: the picker puts the
    // file's name and bytes into the slot when the user has chosen.
    std::function<void(std::shared_ptr<PictureSlot> slot)> pick_picture_async;
    std::function<void(const std::string& target)> open_link;                      // http, https and mailto links
    std::function<std::optional<std::string>(const std::string& html, const std::string& text)> write_clipboard;
    std::function<std::optional<std::string>()> read_clipboard_html;
    std::function<std::optional<std::string>()> read_clipboard_text;
    // Saves the workbook into its host; while installed the window offers
    // no AutoSave, Save, File button or file entries of More commands.
    std::function<void()> save_to_host;
    // Delivers a file's bytes under a name as a browser's download does (the
    // program keeps them in the user's Downloads folder): the road of a save
    // or an export where the window has no file dialog. An error text when
    // it could not.
    std::function<std::optional<std::string>(const std::string& name, const std::string& bytes)> download;
};

// The notice bar: a text, an optional action (label, dialog kind), and
// whether it warns.
// The message box over the window. The record keeps its texts in English
// (what the control channel reports in every language); the box draws them
// in the window's language. The title is one of the window's own keys,
// looked up as such, unless it came from elsewhere (a book's validation
// rule, the program's name), which shows as the tables hold it or as it
// stands; the body is a text from anywhere (a command's refusal, a file's
// error), looked up whole.
struct MessageBox {
    std::string title;
    std::string body;
    HeldText::Source title_source = HeldText::Source::Own;
    friend bool operator==(const MessageBox&, const MessageBox&) = default;
};

struct Notice {
    std::string text;
    std::optional<std::pair<std::string, std::string>> action;
    bool warning = false;
    friend bool operator==(const Notice&, const Notice&) = default;
};


// The last-modified times of the recent workbooks (seconds since 1970;
// none: not available), filled by a worker thread while the File view shows.
struct RecentFileTimes {
    std::mutex mutex;
    std::map<std::string, std::optional<double>> times;
};

// The File view: its current page (0 home … 7 options) and what its pages
// keep while it stays open (every opening starts afresh).
// A shape of the print preview's page with the clip the page had in force
// for it (none: the paper's).
struct PreviewShape {
    toolkit::Shape shape;
    std::optional<toolkit::Rect> clip;
};

struct FileViewState {
    int page = 0;
    std::array<std::string, 6> property_edits;  // the Info page's fields
    std::vector<std::string> recent_sent;       // the list the last worker was given
    std::shared_ptr<RecentFileTimes> recent_times = std::make_shared<RecentFileTimes>();
    // The Print page's preview, fetched again only when one of its keys changes.
    std::optional<std::uint64_t> preview_doc;
    std::optional<std::uint64_t> preview_edits;
    // The workbook version the preview shows: a calculation that ends on
    // the worker puts a new one in without an edit, and the preview follows.
    std::weak_ptr<const Workbook> preview_book;
    std::uint8_t preview_scope = 2;  // 2: nothing cached
    bool preview_fit = false;
    Json preview_result;
    // The shown page as drawn for the PDF: its drawing calls, asked again
    // when the page changes, and their shapes on the paper drawn at
    // `preview_paper`, made again when the paper moves (the page scrolled).
    std::optional<std::uint64_t> preview_shapes_page;
    Json preview_drawing;
    toolkit::Rect preview_paper;
    std::vector<PreviewShape> preview_shapes;
    std::string save_type = "xlsx";
    std::uint64_t preview_page = 0;
    std::uint8_t print_scope = 0;  // 0 active sheets, 1 the entire workbook
    bool fit_to_page = false;
};

// The control channel's requests, filled by its connection threads and
// drained by the window's frame (installed by the program when the channel
// runs).
struct ControlRequestQueue;

// A sheet tab being renamed in place: the sheet and the name typed so far.
struct SheetTabRename {
    std::uint32_t sheet = 0;
    std::string text;
    bool focused = false;  // the field has had the keyboard focus
};
// What the bottom bars showed in the last frame, for the control channel.
struct BottomBarsShown {
    struct Tab {
        std::uint32_t sheet = 0;
        std::string name;
        toolkit::Rect rect;
    };
    std::vector<Tab> tabs;
    std::vector<std::string> status;  // the status bar's texts, left to right
    std::optional<toolkit::Rect> hscroll;
};
// The status bar's selection statistics as last worked out, kept while the
// workbook version, its active sheet, the selection and the language stay
// the same: a selection of a million cells would otherwise be walked again
// in every frame. The workbook is held weakly (a version the document has
// left is not kept alive for it, and a new version never compares equal).
struct StatusStatisticsKept {
    std::weak_ptr<const Workbook> workbook;
    std::uint32_t sheet = 0;
    Selection selection;
    UiLanguage language = UiLanguage::En;
    std::vector<std::string> texts;
};

struct SpreadsheetUi {
    Engine engine;
    UiHostCallbacks host;
    UiState ui_state;

    std::optional<toolkit::Rect> screen_rect;
    std::string last_border = "bottom";
    std::string last_fill_color = "#FFFF00";
    std::string last_font_color = "#C00000";
    double last_autosave_at = 0;
    bool scroll_to_active_cell = false;
    // With it: the cell brought into view is the selection's moving corner
    // (the one away from the anchor), as an extended selection grows.
    bool scroll_to_moving_corner = false;
    bool autosave = false;
    std::optional<DialogState> dialog;
    std::optional<FileViewState> file_view;
    PrinterPanelState print_panel;
    PrintStatus last_print_status;  // the print status last announced
    // Closing the window: the changed workbooks are asked about one by one
    // (the save-changes prompt); Cancel ends the close.
    bool closing_window = false;
    bool force_close = false;  // a close that asks nothing (`app.quit` with force)
    // The folder the last file dialog chose a file in (the next starts there).
    std::string last_dialog_folder;
    // A save, export or print asked for while the active book's calculation
    // had not ended: carried out once it has, the window answering
    // meanwhile under a modal "Calculating…" box (commands that would
    // change a book are refused); Escape or its Cancel gives it up with
    // nothing written (begin_output_wait, advance_output_wait).
    struct OutputWait {
        std::string command;
        Json args;
        std::uint64_t doc_id = 0;
        std::uint64_t serial = 0;
        // The Save of the save-changes prompt: the book closes once saved
        // (the window's close waits meanwhile, and ends if it fails).
        bool close_after = false;
    };
    std::optional<OutputWait> output_wait;
    std::uint64_t output_wait_serial = 0;
    // How the last wait ended: the command's answer, or the error it gave
    // or the reason it never ran (for the control channel's reply).
    struct OutputWaitEnd {
        std::uint64_t serial = 0;
        std::optional<Json> answer;
        std::string error;
    };
    std::optional<OutputWaitEnd> output_wait_ended;
    std::optional<MessageBox> message_box;
    // The box as the last frame drew it, and how many batches of synthetic
    // input were still waiting then: a box takes no keys typed before it
    // showed (`show_message_box`), nor those of the batches queued before.
    std::optional<MessageBox> message_box_drawn;
    std::size_t batches_before_message_box = 0;
    // The short message above the bottom edge, kept in English (what
    // `ui.toast` reports) and shown in the window's language when drawn.
    std::optional<HeldText> toast;
    double toast_shown_at = 0;
    // The open task pane ("watch", "formatChart", "selection", "comments").
    std::optional<std::string> task_pane;
    std::optional<Notice> notice;
    std::optional<std::string> host_request;
    std::optional<std::string> name_box_edit;
    bool name_box_fresh = false;  // the name box took the focus in the last frame
    // The pending cell edit, in the cell or the formula bar.
    std::optional<CellEditState> cell_edit;
    // Set by a copy: the copied range shows its marker until Escape or a paste.
    std::optional<RangeRef> copy_marker;
    std::optional<std::string> last_copy_text;
    std::optional<std::string> cut_text;
    std::optional<std::uint32_t> selected_object;
    // The text of a text box being edited over its shape (a double click
    // starts it; Escape cancels; a press outside commits it as
    // `shape.setText`).
    struct TextBoxEdit {
        std::string text;
        std::string original;
        std::uint64_t doc = 0;
        std::uint32_t sheet = 0;
        std::uint32_t shape = 0;
        bool focus_request = true;
        std::optional<toolkit::Rect> shown;  // the editor's rectangle in the last frame
    };
    std::optional<TextBoxEdit> text_box_edit;
    std::optional<std::string> window_title;  // the caption last sent to the window
    // The caption a host asks for (a chart's title in PowerPoint-host mode),
    // shown as it is instead of the workbook's name.
    std::optional<std::string> host_window_title;
    // How the window system knows the window, as the program opened it: the
    // application id and the size of the icon it was given (none: the
    // system's default icon). Reported to control-channel clients.
    struct WindowIdentity {
        std::string app_id;
        std::optional<std::pair<int, int>> icon;
    };
    std::optional<WindowIdentity> window_identity;
    // Where the window shows each sheet it has scrolled, by (document, tab
    // index). A command that inserts, deletes or moves sheets, and its undo,
    // carries the entries with their sheets, as it does all the window keeps
    // by sheet index (`carry_sheet_window_state`).
    // The grid holds its sheet's entry through a frame, across the commands
    // it runs: entries move between keys as nodes, never copied.
    using SheetScrolls = std::map<std::pair<std::uint64_t, std::uint64_t>, std::pair<float, float>>;
    SheetScrolls sheet_scroll;
    // The scroll of sheets a command took away, kept with the sheet itself:
    // an undo that brings the sheet back shows it where it was, in the grid
    // (`entry`, empty where it had none) and in the page layout view
    // (`pages`). The newest few.
    struct ParkedScroll {
        std::uint64_t doc = 0;
        SharedSheet sheet;
        SheetScrolls::node_type entry;
        std::optional<std::pair<double, double>> pages;
    };
    std::deque<ParkedScroll> parked_sheet_scroll;
    // A sheet whose scroll the window moved with an edit that moved its
    // pane's first cell: the workbooks before and after that edit, and where
    // the window showed the sheet in each. Undo or redo putting one of them
    // back shows the sheet there again. The newest few.
    struct FollowedPane {
        std::uint64_t doc = 0;
        std::uint64_t sheet = 0;
        std::weak_ptr<const Workbook> before, after;
        std::pair<float, float> before_offset, after_offset;
    };
    std::deque<FollowedPane> followed_panes;
    std::deque<std::vector<toolkit::Event>> injected_input;
    bool input_in_frame = false;  // this frame takes a batch of `injected_input`
    bool input_before_message_box = false;  // that batch was queued before the message box showed
    std::shared_ptr<ControlRequestQueue> control_requests;
    // Set with `control_requests`: the requests taken at the start of a
    // frame's update, and the screenshots finished after its dialogs.
    std::function<void(SpreadsheetUi&, toolkit::Context&)> drain_control_requests;
    std::function<void(SpreadsheetUi&, toolkit::Context&)> finish_control_frame;
    // Set by the control channel each frame while requests, synthetic input
    // or screenshot replies wait: animations then finish at once, so that
    // automation sees a change take effect.
    bool control_busy = false;
    // The window's own opens show a large package's first screen while the
    // file is read whole (Engine::first_screen_next_open); off, an open
    // reads it whole first.
    bool first_screen_opens = false;
    // Opens of the window's own roads (open_workbook_path) showing their
    // first screen: the document's number and the path, finished as the
    // open would have been once the whole read ends; and the one the
    // control channel's `app.open` waits on.
    std::vector<std::pair<std::uint64_t, std::string>> pending_opens;
    std::optional<std::uint64_t> control_pending_open;
    GridViewState grid;
    // The page layout view: its pagination cache, the margin drag and the
    // header or footer being edited.
    PageViewState page_view;
    // Key-tip mode: the letters typed since Alt, the keys it swallowed.
    KeyTipInput key_tips;
    // A shortcut's key ran its action and the character it types (the "="
    // of Alt+=) may still come: the grid drops it, once, until another key.
    bool shortcut_text_pending = false;
    std::optional<SheetTabRename> tab_rename;
    BottomBarsShown bars_shown;
    std::optional<StatusStatisticsKept> status_statistics;
    double tab_row_offset = 0;          // how far the tab row is scrolled, points
    std::uint64_t tab_entries_hash = 0;  // the tabs of the last frame (a change reveals the active one)
    double hscroll_extent = 0;          // the scroll range held while the bar is dragged
    std::optional<ThemeWatcher> theme_watcher;
    // Attached by the PowerPoint-host mode while a chart's data is shown;
    // the grid draws its marks over the cells.
    CellDecorationProvider cell_decoration;
    // The data sheet's Transpose: the user's request (taken by the host
    // mode's next look at the sheet) and the chart's state, none when the
    // chart cannot be transposed (a scatter or bubble chart, or none open).
    bool transpose_requested = false;
    std::optional<bool> data_sheet_transposed;

    // How often the engine's UI requests were carried out: once a frame
    // (the frame's commands leave them queued), and once at start-up.
    std::uint64_t ui_request_drains = 0;
    double frame_ms = 0;
    double grid_ms = 0;
    double fps = 0;
    double last_frame_end = 0;
    double created_at = 0;

    bool window_focused = true;  // as the last frame saw it
    // Where the window's frame lies on the desktop after the last frame, in
    // points (set by the program; none where no window system tells it).
    std::optional<toolkit::Point> window_position;
    bool title_bar_shown = true;
    // The window has no frame of the window system's (borderless): the title
    // bar carries the caption buttons and is the window's drag and resize
    // area, so there is one title bar.
    bool own_window_frame = false;
    bool file_view_enabled = true;
    bool data_sheet = false;
    bool fonts_ready = false;
    bool fonts_installed = false;
    bool dark_effective = false;
    std::optional<bool> fonts_non_japanese;

    // How the fonts are found (tests give a machine of their own).
    std::shared_ptr<const FontSource> font_source;
    // Milliseconds since 1970 (tests set a clock of their own).
    std::function<double()> now_ms;

    SpreadsheetUi(Engine engine_in, UiHostCallbacks host_in);
};

SpreadsheetUi new_spreadsheet_ui(Engine engine, UiHostCallbacks host);

// The title of the window's message boxes: the program's name in its mode.
inline std::string message_box_title(const SpreadsheetUi& ui) { return ui.data_sheet ? kDataSheetProgramName : kProgramName; }
// A message titled with the program's name, which shows as it stands.
inline MessageBox program_message_box(const SpreadsheetUi& ui, std::string body) {
    return {message_box_title(ui), std::move(body), HeldText::Source::Outside};
}

std::pair<float, float> sheet_scroll_of(const SpreadsheetUi& ui);
std::pair<float, float>& sheet_scroll_entry(SpreadsheetUi& ui);
std::pair<float, float> default_sheet_scroll(const SpreadsheetUi& ui);
// The scroll offsets (sheet units past the frozen lines) that start the
// sheet's scrolling pane at `first`, or at its recorded first cell.
std::pair<float, float> pane_scroll_at(const Sheet& sheet, CellRef first);
std::pair<float, float> recorded_pane_scroll(const Sheet& sheet);

}  // namespace kg::sheet::ui
