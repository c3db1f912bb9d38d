// The state every command works on: the open documents, which one is
// active, the user preferences, the command log, the requests queued for the
// interface, the engine clipboard and the program-wide view and tool
// settings.
//
// A document holds its workbook through a shared pointer and is copied on
// write: a command that changes it builds a changed copy and swaps the
// pointer, so the previous version lives as long as an undo entry, the saved
// state or a snapshot holds it. "Modified" means exactly: the current
// pointer differs from the saved one.
//
// One thread at a time uses an engine; only the document-number counter is
// process-wide (atomic). The one other thread is an open's full
// recalculation where the window hands it to a worker (OpenRecalc): it
// works on its own copy of the workbook and calculation state, and the
// engine's thread takes them over when it ends.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "components/calc/recalc/recalc.h"
#include "components/core/cell_ref.h"
#include "components/engine/lib/cmd_error.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

using SharedWorkbook = std::shared_ptr<const Workbook>;

enum class EditMode : std::uint8_t { Ready, Enter, Edit, Point };

// The user preferences (stored by the program as prefs.json; the field names
// are its keys).
struct Prefs {
    std::string enterDirection = "down";
    bool autocomplete = true;
    std::string userName = "Spreadsheet editor User";
    std::string defaultFont = "Calibri";
    float defaultFontSize = 11.0f;
    std::uint64_t sheetsInNewWorkbook = 1;
    bool r1c1 = false;
    std::vector<std::string> userDictionary;
    bool formulaBar = true;
};
Prefs default_edit_options();

struct Selection {
    std::vector<RangeRef> ranges;  // in the order made; the last is the primary range
    CellRef active_cell;
    CellRef anchor;

    static Selection one_cell(CellRef cell) { return Selection{{RangeRef::cell(cell)}, cell, cell}; }
    friend bool operator==(const Selection&, const Selection&) = default;
};

struct UndoEntry {
    std::string label;
    // The selection the active sheet of the entry's workbook shows when the
    // entry puts it back: on an undo entry the one from before the command
    // (or, made by a redo, the one current at the redo); on a redo entry the
    // undone entry's, unless the workbook the undo left had another sheet
    // active than the one that selection was taken on (the command inserted,
    // copied, moved or deleted a sheet, or another was made active since):
    // that sheet's own as it stood then, so no sheet shows another's.
    Selection selection;
    // Before the command (an undo entry), or as the undo found it (a redo
    // entry).
    SharedWorkbook workbook;
    // What the user did, for the undo list (`undo_action`): `Typing "5" in
    // A1` for a typed cell; empty where the label says it all.
    std::string action;
    // The selections the other sheets of that workbook remembered, by sheet
    // index: a command that inserts, deletes or copies sheets shifts them
    // with the sheets, so they go back with the workbook (a sheet in both
    // that was selected since keeps its own).
    std::vector<Selection> sheet_selections;
    // Where the calculation of that workbook met a cycle: the status bar and
    // the error check name them, so they go back with it.
    std::vector<CellKey> circular_cells;
    // The selection each sheet of the workbook the entry takes the document
    // from showed as the document came to it (as the command, or the undo
    // or redo that made the entry, left them): a sheet that shows another
    // when the entry is taken was selected since.
    std::vector<Selection> arrived_selections;
    // About what the entry's workbook holds that the workbook it takes the
    // document from does not share (approx_bytes_not_in, taken once when
    // the entry is made): what dropping it frees once no older entry holds
    // it. The history's memory bound adds these up.
    std::size_t held_bytes = 0;
    // The entry's workbook was current before the open's full calculation
    // of its document had ended (it holds the file's values, and the edits'
    // own results): putting it back calculates the document again.
    bool values_due = false;
};

struct CommandLogEntry {
    std::string id;
    kg::Json args;  // without password members at any depth
};

// One request from a command handler to the interface. OpenLink carries an
// outside address that the interface asks the user about before it opens it;
// no command opens a link itself.
struct UiRequest {
    enum class Kind : std::uint8_t { Dialog, Message, BeginEdit, HostText, OpenLink };
    Kind kind = Kind::Message;
    std::string text;                       // dialog kind, message, text for the host, or link
    kg::Json payload;                       // a dialog's fields
    std::optional<std::string> edit_text;   // BeginEdit: the text to put in the editor
};

class Engine;
// Asks the interface to open the dialog `kind` with `payload`'s fields: what a
// command does when it is run without the arguments the dialog gathers.
void queue_dialog(Engine& engine, std::string kind, kg::Json payload = kg::Json::object());

// What copy and cut leave on the engine clipboard.
struct ClipboardContent {
    SharedWorkbook workbook;  // the source as it was copied (a packed copy for several areas)
    std::uint32_t sheet = 0;
    RangeRef range;           // the block a paste copies
    bool cut = false;
    std::uint64_t source_doc = 0;  // doc_id of the document copied from
    std::string text;              // the plain-text flavour, to know the copy when it comes back
    std::vector<RangeRef> areas;   // the trimmed areas of a copy of several; empty for one
    RangeRef copied_area;          // the first area as given, before trimming
};

// The formats the format painter picked up.
struct PickedFormat {
    SharedWorkbook workbook;
    std::uint32_t sheet = 0;
    RangeRef range;
    bool sticky = false;
    std::uint64_t doc_id = 0;  // the document it was picked up in
};

// The full recalculation of a document just opened, running on a worker
// thread on its own copy of the workbook as read; the document shows the
// workbook as read, with the cached values of its file, until
// `settle_open_recalc` puts the recalculated one in.
struct OpenRecalc;

// How settle_open_recalc treats a document's open that has not ended.
enum class OpenSettle {
    // Takes only what has ended: a whole read, a finished calculation. A
    // calculation whose workbook has changed since it began is given up
    // and marked due.
    Ended,
    // Waits for the whole read of a first screen (bounded by the file),
    // then as Ended.
    WholeRead,
    // Waits for the whole read; a calculation still running gives way: it
    // is stopped (it ends soon) and given up, the document keeps the values
    // known so far with its dependency graph built, so an edit calculates
    // what it changes, and the full calculation is due again (started anew
    // by Engine::settle_open_recalcs once the command is done).
    Yield,
    // Waits for everything, and calculates a due document here.
    Wait,
};

class OpenWorkbook {
public:
    // What the worker of an open's recalculation calls: `started` before it
    // begins (tests hold it there), `finished` once its result can be taken
    // (the window asks for a frame).
    struct RecalcOnWorker {
        std::function<void()> started;
        std::function<void()> finished;
    };

    // The whole file's read of an open that shows its first screen
    // meanwhile: `read` runs on the worker before the recalculation (none:
    // the file is refused); `finish` on the engine's thread once the read
    // has ended, with the document's index (none: it was refused, and the
    // document closed), and its answer is the open's.
    struct WholeReadOnWorker {
        std::function<std::optional<Workbook>()> read;
        std::function<CmdResult(Engine&, std::optional<std::size_t> index)> finish;
    };

    // Calculates the workbook fully into a fresh calculation state and
    // makes it both the current and the saved version; the document gets
    // the next process-wide number.
    OpenWorkbook(Workbook workbook, std::optional<std::string> path, std::string title);
    // Takes the workbook with the calculation state that goes with it, as
    // they are (a second window on a document): nothing is recalculated, so
    // the copy shows what the document shows, in Manual mode as well.
    OpenWorkbook(Workbook workbook, CalcEngine calc_state, std::optional<std::string> path, std::string title);
    // Shows the workbook as read at once and calculates it fully on a worker
    // thread (settle_open_recalc takes the result).
    OpenWorkbook(Workbook workbook, std::optional<std::string> path, std::string title, RecalcOnWorker worker);
    // Shows the first screen at once; the worker reads the whole file, then
    // calculates it fully. settle_open_recalc puts the whole workbook in as
    // the current and saved version once it is read, then the recalculated
    // one; Engine::settle_open_recalcs finishes the open (or closes the
    // document of a refused file).
    OpenWorkbook(Workbook first_screen, std::optional<std::string> path, std::string title, RecalcOnWorker worker,
                 WholeReadOnWorker whole);

    // Makes sheet i active, remembering the selection of the sheet left;
    // switching sheets never marks the document modified. Nothing happens
    // for an index past the sheets or for the active sheet itself.
    void set_active_sheet(std::uint32_t index);
    // Remembers the selection of the active sheet, as a command that makes
    // another sheet active (a sheet it inserts) must before it does.
    void remember_active_selection();
    // The selection each sheet shows when it is shown, by sheet index: the
    // remembered ones, the active sheet's its current selection.
    std::vector<Selection> shown_sheet_selections() const;
    bool modified() const { return workbook != saved; }
    // The document shows a first screen while the whole file is read.
    bool reading_whole() const;

    CalcEngine calc;
    Selection selection;
    // Oldest first, at most kMaxUndoEntries, and the oldest dropped while
    // their held_bytes add up to more than Engine::undo_memory_budget
    // (bound_undo_history).
    std::vector<UndoEntry> undo;
    std::vector<UndoEntry> redo;
    std::string title;
    std::vector<Selection> sheet_selections;
    std::vector<std::pair<std::string, std::string>> unlocked_ranges;  // (sheet name, edit range title)
    std::optional<std::string> path;
    // The path headers and footers print (its folder is "&Z"'s): `path` made
    // absolute against the working folder when the document took it, so a
    // book opened by a relative path prints the folder it is in, wherever
    // the process goes after; the path as given where it has no absolute
    // form, empty without a path.
    std::string printed_path;
    // Gives the document its file (none: no file) and the printed path.
    void set_path(std::optional<std::string> new_path);
    SharedWorkbook workbook;
    SharedWorkbook saved;
    std::uint64_t edit_count = 1;
    std::uint64_t doc_id = 0;
    std::optional<std::uint8_t> source_kind;
    // The file was not read whole (the reader's warnings): a plain Save does
    // not write the lesser book over it.
    bool read_damaged = false;
    // The file as it was when read or last saved here, so a plain Save can
    // tell that another program has changed it since.
    struct DiskStamp {
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t mtime_ns = 0;
        bool operator==(const DiskStamp&) const = default;
    };
    std::optional<DiskStamp> disk_stamp;
    // The open's full recalculation while it runs on a worker; null once
    // settled, and for a document calculated when it was made.
    std::shared_ptr<OpenRecalc> open_recalc;
    // The open's full calculation gave way to a command before it ended and
    // has not been run again to its end: the workbook holds the file's
    // values and what edits calculated since. Also set by Calculate Now in
    // the window, whose calculation of the whole book runs on a worker as
    // an open's does.
    bool recalc_due = false;
    // The formula cells edits left to the worker (the window's, where an
    // edit's calculation would cost more than kEditWorkOnWindow): the
    // workbook shows their values as they stood; sorted, without repeats.
    // A calculation of the whole book due or running covers them.
    std::vector<CellKey> cells_due;
    // The open's full calculation, or an edit's left to the worker, has
    // not ended: running, or due.
    bool values_unsettled() const { return open_recalc != nullptr || recalc_due || !cells_due.empty(); }
    // Calculations that gave way, stopped, until their workers have ended:
    // nothing waits for one (its worker may be held at its start).
    std::vector<std::shared_ptr<OpenRecalc>> given_up;

private:
    // The selection from the active sheet's active cell; the workbook as the
    // current and saved version; the next process-wide number.
    void publish(Workbook wb);
};

inline constexpr std::size_t kMaxUndoEntries = 100;
// What a document's undo entries may hold beside it: a sort, fill or insert
// over a long list keeps a copy of the whole sheet per entry (about 90 MB
// for 200,000 rows), so a long session of them would otherwise fill memory
// well before the count bound. A 16 GB desktop affords a gigabyte.
inline constexpr std::size_t kUndoMemoryBudget = std::size_t{1} << 30;

// Drops the oldest undo entries past kMaxUndoEntries, then while the
// entries' held_bytes add up to more than `budget`, never the newest: its
// command was just done, and undo must take it back. The redo list is left
// as it is.
void bound_undo_history(OpenWorkbook& document, std::size_t budget);

// The selection each sheet of `workbook` shows when it is shown, by sheet
// index: the `remembered` ones, the active sheet's `active`.
std::vector<Selection> shown_sheet_selections(std::vector<Selection> remembered, const Selection& active,
                                              const Workbook& workbook);

// Where the grid of one sheet shows its top-left cell and, when the grid
// last showed the sheet frozen, where its frozen strips started.
struct ViewPosition {
    std::uint64_t sheet = 0;
    std::uint32_t top_row = 0;
    std::uint32_t left_col = 0;
    std::optional<CellRef> freeze_top_left = std::nullopt;
};

// Stores each sheet's top-left cell and frozen strips' start where given
// (positions for sheets past the end ignored; a later position for a sheet
// wins) and the active sheet's
// active cell in the document's workbook before a save. Not an edit: no
// undo entry, and a document without unsaved changes keeps having none.
// Records others hold (the saved version, undo entries) are copied before
// they change; when nothing differs nothing is copied.
void record_view_state(OpenWorkbook& document, std::span<const ViewPosition> positions);
// Writes the positions into the workbook's sheets (through
// Workbook::sheet_mut, only where they differ), as record_view_state does.
void write_view_positions(Workbook& workbook, std::span<const ViewPosition> positions);

// Puts the result of the document's open recalculation in: the recalculated
// workbook becomes the current version (and the saved one when the workbook
// it began from was saved) and its calculation state the document's. What
// it waits for, and what it does with one still running, is `how`'s. True
// when it put something in or gave a calculation up. A recalculation that
// failed on the worker is run again here.
bool settle_open_recalc(OpenWorkbook& document, OpenSettle how);
// Starts the document's full calculation anew on a worker, on its current
// workbook (a due one, or one given up: see OpenSettle::Yield); with only
// cells due (cells_due), their calculation alone, on a copy of the
// document's calculation state.
void restart_open_recalc(OpenWorkbook& document, OpenWorkbook::RecalcOnWorker worker);
// What an edit's calculation may cost on the window's thread (closure_work:
// about a formula and each cell it reads as the pass reads it); past it
// the window leaves the edited cells' calculation to the worker of the
// first calculation. Some tens of milliseconds of work: typing never waits
// on a heavy closure.
inline constexpr std::uint64_t kEditWorkOnWindow = 1'000'000;
// Cells an edit's calculation left undone for the worker join the
// document's due ones (none when the whole book's calculation is due).
void add_cells_due(OpenWorkbook& document, std::vector<CellKey> cells);
// What a command that writes the document's values out (a save, the
// workbook's bytes, an export, a print) calls before it reads them: an
// open's full calculation that has not ended is finished first (waited for
// on its worker, or run here when it gave way to an edit), so the output
// holds the values its formulas give, never the file's old ones beside an
// edit's. Bounded as every calculation is, by its passes' step budget.
// False once the program is asked to stop (a close signal): the stop cuts
// calculations short (their formulas left end in #CALC!), an open's or one
// an undo or another command ran, so the caller writes nothing and answers
// with kOutputStoppedText.
[[nodiscard]] bool settle_values_for_output(OpenWorkbook& document);
inline constexpr std::string_view kOutputStoppedText = "Nothing was written: the program is closing.";

// An open that showed its first screen, ended: its document's number and
// the open's answer (the reply file.open gives when the file is read whole,
// or its refusal).
struct FinishedOpen {
    std::uint64_t doc_id = 0;
    CmdResult reply;
};

// The undo history of a document as a running command found it, taken only
// once that command runs a command of its own (execute_command), so that a
// failure after its inner commands ran gives back the entries they recorded
// and the redo list they emptied. Nothing is taken while the command folds
// its inner commands into itself: they record no entry then.
struct HistoryKept {
    std::uint64_t doc_id = 0;
    bool taken = false;
    // The command's inner commands are parts of one command (its own, or
    // one it runs inside of): they add no undo entry, no log line and no
    // edit to the count; that command records the one step.
    bool folding = false;
    // A part of it that would have left an undo entry of its own changed
    // the workbook: the command then records the one entry for the whole
    // run, even when it is not undoable itself (a view command made of
    // undoable ones), so one undo takes back what the user did.
    bool parts_undoable = false;
    // Parts that failed with an error naming themselves: the user ran this
    // command, not them, so an error of theirs it passes on names it.
    std::vector<std::string> failed_parts;
    std::vector<UndoEntry> undo;
    std::vector<UndoEntry> redo;
    std::uint64_t edit_count = 0;
};

// Places inside an edit transaction where tests inject a fault.
enum class EditStep : std::uint8_t { Copied, Body, HeaderSync, LockedCheck, ArrayCheck, Recalc, RowFit };

struct CommandSpec;

class Engine {
public:
    // An engine runs the commands of the table it is made with (the
    // assembled catalogs, cmd/assembly/all_commands.h); the table outlives it.
    explicit Engine(std::span<const CommandSpec> commands);

    // Appends the document, makes it active and returns its index.
    std::size_t push_workbook(OpenWorkbook document);
    // A new document "Book<n>" (the first n no pathless document is titled
    // with) holding min(sheetsInNewWorkbook, 255) sheets, at least one.
    std::size_t new_untitled_workbook();
    // settle_open_recalc on every document; true when one was put in. An
    // open whose whole read has ended is finished here: its answer goes to
    // `finished_opens`, and a refused file's document is closed (a fresh
    // untitled one made when it was the last). With Ended, a document whose
    // calculation is due has it started anew on a worker.
    bool settle_open_recalcs(OpenSettle how);
    bool settle_open_recalcs(bool wait) { return settle_open_recalcs(wait ? OpenSettle::Wait : OpenSettle::Ended); }
    // Some document's open calculation has not ended (values_unsettled).
    bool open_recalc_pending() const;
    // Removes the document; the active index moves to the last document
    // when it falls off the end (0 when none remain).
    void close_workbook(std::size_t index);

    // The active document, or null.
    OpenWorkbook* active_document();
    const OpenWorkbook* active_document() const;

    std::span<const CommandSpec> commands;
    // While actions are recorded: the log's length when recording began,
    // counted from its first line ever (`command_log_trimmed` plus the
    // length), so a trim during the recording leaves it pointing at the same
    // line.
    std::optional<std::uint64_t> recording_start;
    std::vector<OpenWorkbook> workbooks;
    std::size_t active = 0;
    Prefs prefs;
    std::vector<CommandLogEntry> command_log;
    // How many of the oldest log lines trimming has dropped: a place in the
    // log counted from its first line ever (this plus a length) stays right
    // across a trim.
    std::uint64_t command_log_trimmed = 0;
    std::vector<UiRequest> ui_requests;
    std::vector<std::size_t> hidden_windows;
    std::string ink_tool;
    std::string ink_color;
    float ink_width = 0.0f;
    std::optional<ClipboardContent> clipboard;
    std::optional<PickedFormat> picked_format;
    std::optional<kg::Json> last_find;
    // The matches Find Next counted over the book it searched, for its
    // search text, options and scope: pressed again on the same book (held
    // weakly; an edit makes a new one) it looks only as far as the next
    // match instead of through every cell.
    struct FindQuery {
        std::string what;
        bool match_case = false;
        bool whole_cell = false;
        bool look_in_values = false;
        bool whole_workbook = false;
        bool operator==(const FindQuery&) const = default;
    };
    struct FindCount {
        std::weak_ptr<const Workbook> book;
        FindQuery query;
        std::uint64_t count = 0;
    };
    std::optional<FindCount> find_count;
    bool hide_ruler = false;
    bool show_comments = false;
    bool show_all_notes = false;
    EditMode edit_mode = EditMode::Ready;
    // The window's opens (file.open): the file's full recalculation runs on
    // a worker, so the window paints the workbook as read meanwhile. No
    // command waits for it: one that reads runs on the values known so far,
    // one that changes a workbook makes its calculation give way (stopped,
    // then started anew on the changed workbook once the command is done,
    // OpenSettle::Yield). Off: an open recalculates before it returns.
    // An edit whose calculation would cost more than kEditWorkOnWindow
    // leaves it to the same worker (cells_due), as Calculate Now does the
    // whole book's.
    bool recalc_opens_on_worker = false;
    OpenWorkbook::RecalcOnWorker open_recalc_worker;
    // Set by the window before a file.open of its own (taken by that
    // command, whatever it does): a large spreadsheet package shows its
    // first screen at once and is read whole on the open's worker; the
    // command then answers `reading: true`, and the open's own answer comes
    // in `finished_opens` once the whole read has ended. Needs
    // recalc_opens_on_worker.
    bool first_screen_next_open = false;
    // Set by a window for one command of its own: where it shows the
    // scrolling panes of the document's frozen sheets, where their records
    // say otherwise. Each edit transaction on that document writes them into
    // its working copy before the body runs, so that an edit moving the
    // lines before a split moves the position the user sees; `taken` says
    // one did.
    struct ShownPanes {
        std::uint64_t doc = 0;
        std::vector<ViewPosition> positions;
        bool taken = false;
    };
    std::optional<ShownPanes> shown_panes;
    std::vector<FinishedOpen> finished_opens;
    // The commands running now, outermost first: each one's history as it
    // found it (execute_command).
    std::vector<HistoryKept*> running_commands;
    // What each document's undo entries may hold (bound_undo_history); a
    // test sets a small one.
    std::size_t undo_memory_budget = kUndoMemoryBudget;

    // Tests only: called at each step of an edit transaction; may return an
    // error (the transaction fails there) or throw (an unexpected failure).
    std::function<std::optional<CmdError>(EditStep)> edit_fault_probe;
};

// The last path component of the document's path, else its title.
std::string document_title(const OpenWorkbook& document);

}  // namespace kg::sheet
