// The in-memory spreadsheet document: a Workbook holding its Sheets, defined
// names, style table, theme, calculation settings and properties.
//
// Sharing: a workbook holds each sheet through a shared pointer, so copying a
// workbook (undo snapshots, the edit copy of a command) costs one count per
// sheet plus the small workbook-level fields; the style table is shared too.
// A sheet is written only through `Workbook::sheet_mut`, which copies it first
// when another holder still has it. Copying a sheet copies its records but
// shares its cell bands, in-cell pictures and kept package parts, so an edit
// after a copy touches one sheet record and one 64-row band.
//
// Field names and their order are those of the saved JSON workbook.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "components/core/cell_ref.h"
#include "components/core/value.h"
#include "components/model/workbook/cell_store.h"
#include "components/model/workbook/comments_links.h"
#include "components/model/workbook/defined_names.h"
#include "components/model/workbook/external_books.h"
#include "components/model/workbook/print_settings.h"
#include "components/model/workbook/protection.h"
#include "components/model/workbook/sheet_anchor.h"
#include "components/model/workbook/style.h"
#include "components/model/workbook/tables_filters.h"

namespace kg::sheet {

// Sheet objects that formulas never read, held in lists: their records are in
// validations_cond_formats.h, charts.h, drawings.h and pivots.h, which the
// code that uses them includes.
struct CondFormat;
struct Validation;
struct Chart;
struct Image;
struct Shape;
struct Sparkline;
struct Slicer;
struct PivotTable;

// Parts of a source spreadsheet package the model does not represent; kept
// for the package writer, which defines them. Shared, never copied.
struct KeptPackageParts;
using SharedPackageParts = std::shared_ptr<const KeptPackageParts>;

// Plain text -> the run elements of a text formatted in parts, as a
// spreadsheet package writes them (`<r><rPr><b/></rPr><t>Bold</t></r>...`).
using FormattedTexts = std::map<std::string, std::string, std::less<>>;

enum class CalcMode : std::uint8_t { Automatic, AutomaticExceptTables, Manual };

struct CalcSettings {
    CalcMode mode = CalcMode::Automatic;
    bool iterative = false;
    std::uint32_t max_iterations = 100;
    double max_change = 0.001;
    bool precision_as_displayed = false;
    friend bool operator==(const CalcSettings&, const CalcSettings&) = default;
};

struct DocProps {
    std::string title, subject, author, company, keywords, description;
    // Further properties a file may carry: its category, its manager and the
    // base that relative hyperlinks start from.
    std::string category, manager, hyperlink_base;
    friend bool operator==(const DocProps&, const DocProps&) = default;
};

// One column or row that differs from the sheet default.
struct LineInfo {
    std::optional<float> size;          // pixels; none: the sheet default
    bool hidden = false;
    std::uint8_t outline = 0;
    bool collapsed = false;
    std::optional<std::uint32_t> style; // format of the whole line
    bool custom = false;                // size set explicitly
    friend bool operator==(const LineInfo&, const LineInfo&) = default;
};
using LineMap = std::map<std::uint32_t, LineInfo>;

struct CellPicture {
    std::vector<std::uint8_t> data;  // the encoded picture
    std::string mime;
    std::string alt;
};

enum class SheetVisibility : std::uint8_t { Visible, Hidden, VeryHidden };
enum class SheetView : std::uint8_t { Normal, PageLayout, PageBreakPreview };  // "normal", "pageLayout", "pageBreakPreview"

// Where a split window's panes part: from the left and from the top, in
// twentieths of a point (a file's xSplit and ySplit); the first cell of the
// lower right pane; the pane that had the cursor ("topLeft", "topRight",
// "bottomLeft" or "bottomRight").
struct SplitPanes {
    double x = 0;
    double y = 0;
    CellRef top_left;
    std::string active_pane = "topLeft";
    friend bool operator==(const SplitPanes&, const SplitPanes&) = default;
};

struct Sheet {
    // Defined where every object record is complete (workbook.cpp).
    Sheet();
    Sheet(const Sheet&);
    Sheet(Sheet&&) noexcept;
    Sheet& operator=(const Sheet&);
    Sheet& operator=(Sheet&&) noexcept;
    ~Sheet();

    std::string name;
    CellStore cells;
    std::map<CellRef, std::shared_ptr<const CellPicture>> cell_pictures;
    LineMap cols;
    LineMap rows;
    float default_col_width = 64.0f;
    float default_row_height = 20.0f;
    std::vector<RangeRef> merges;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> freeze;  // (row, column)
    std::optional<Color> tab_color;
    SheetVisibility visibility = SheetVisibility::Visible;
    bool show_gridlines = true;
    bool show_headings = true;
    bool show_formulas = false;
    bool show_zeros = true;
    bool right_to_left = false;
    std::uint16_t zoom = 100;
    std::vector<CondFormat> cond_formats;
    std::vector<Validation> validations;
    std::vector<Table> tables;
    std::optional<AutoFilter> autofilter;
    std::map<CellRef, Comment> comments;
    std::map<CellRef, Hyperlink> hyperlinks;
    std::vector<Chart> charts;
    std::vector<Image> images;
    std::vector<Shape> shapes;
    std::vector<Sparkline> sparklines;
    std::vector<Slicer> slicers;
    std::vector<PivotTable> pivots;
    std::optional<SheetProtection> protection;
    std::vector<EditRange> edit_ranges;
    PrintSettings print;
    CellRef view_active;
    // The first cell the scrolling pane shows (past the frozen rows and
    // columns when frozen).
    CellRef view_top_left;
    // Where the frozen strips start: the rows above it and the columns left
    // of it stay out of sight while the sheet is frozen, as a freeze made
    // while scrolled far down leaves them. Only the frozen axes count; A1
    // when the strips start at the sheet's edge.
    CellRef freeze_top_left;
    SheetView view = SheetView::Normal;
    // A window split into panes that scroll apart (not frozen), as a file
    // gives it: kept for a save; the window shows the sheet unsplit.
    std::optional<SplitPanes> split;
    // How the charts, pictures and shapes lie over one another, back to
    // front; an object not listed lies above the listed ones (by id, the
    // newest on top), an entry naming no object is passed over.
    std::vector<DrawingRef> stacking;

    // Recalculation fills and clears them; saved as they stand, so an array
    // whose formula cannot be calculated here keeps showing its values.
    std::map<CellRef, Value> spilled;             // values spilled into neighbouring cells
    std::map<CellRef, RangeRef> spill_anchors;    // anchor -> its whole spilled extent
    SharedPackageParts package_parts;
};

using SharedSheet = std::shared_ptr<const Sheet>;

struct Workbook {
    // Tab order. Sheets are created non-const (use push_sheet) and written
    // only through sheet_mut.
    std::vector<SharedSheet> sheets;
    DefinedNames names;  // indexed by text: look names up through it
    StyleTable styles;
    Theme theme;
    DateSystem date_system = DateSystem::D1900;
    CalcSettings calc;
    std::uint32_t active_sheet = 0;
    DocProps props;
    bool protected_structure = false;
    std::optional<PasswordHash> structure_password;
    std::vector<std::vector<std::string>> custom_lists;
    std::vector<std::pair<std::string, Style>> cell_styles;
    std::optional<std::vector<std::uint8_t>> vba_project;
    std::optional<std::uint8_t> csv_delimiter;
    SharedPackageParts package_parts;
    // The cached values of linked workbooks, "[1]Data!A1" (shared, never copied).
    SharedExternalBooks external_books;
    // Cell texts formatted in parts (bold, colour or font of some words): the
    // source file's runs, keyed by their plain text, so a save puts them back
    // wherever a cell still holds that text (shared, never copied).
    std::shared_ptr<const FormattedTexts> formatted_texts;
    std::optional<std::pair<std::string, std::uint8_t>> source_location;
    // Never saved: the absolute folder of the file the workbook was opened
    // from (none for a new workbook or bytes without a path). Saving into
    // another folder re-bases the relative file links of the kept parts.
    std::optional<std::string> source_dir;

    std::size_t sheet_count() const { return sheets.size(); }
    // Read access; the index must be below sheet_count().
    const Sheet& sheet(std::size_t index) const { return *sheets[index]; }
    // The sheet for writing, copied first when another holder shares it;
    // null when the index is out of range.
    Sheet* sheet_mut(std::size_t index);
    // Appends a sheet at the end of the tabs; returns its index.
    std::size_t push_sheet(Sheet sheet);
};

// ---- construction
Workbook new_workbook();         // one sheet "Sheet1", default styles and theme
Sheet new_sheet(std::string name);  // every field at its default; the name is not checked

// A new sheet record with every field copied; cell bands, in-cell pictures
// and kept package parts stay shared.
std::shared_ptr<Sheet> clone_sheet(const Sheet& sheet);

// Approximate heap bytes `held` (an earlier version of the workbook) holds
// that `newer` does not hold too: the sheet records `newer` does not share,
// with their row and column records (a sheet's copy copies them, a million
// rows a filter hid among them), and what their cells hold apart from the
// newer sheet of the same name, or else at the same place
// (CellStore::approx_bytes_not_in). The workbook's own records and a
// sheet's other records beside its cells (comments, objects) count by their
// fixed size only. Proportional to what differs.
std::size_t approx_bytes_not_in(const Workbook& held, const Workbook& newer);

// ---- look-ups (names compare ASCII case-insensitively)
std::optional<std::size_t> sheet_index_by_name(const Workbook& workbook, std::string_view name);
// A name local to `sheet_index` first, then a workbook-wide one.
const DefinedName* find_defined_name(const Workbook& workbook, std::string_view name, std::uint32_t sheet_index);
// (sheet index, table index) of the first table with that name.
std::optional<std::pair<std::size_t, std::size_t>> find_table_by_name(const Workbook& workbook, std::string_view name);
// One more than the largest id of every chart, image, shape, table and slicer.
std::uint32_t next_drawing_object_id(const Workbook& workbook);
// One more than the largest PivotTable id of the workbook (1 for none,
// saturating), but never below the next drawing object's id.
std::uint32_t next_pivot_table_id(const Workbook& workbook);
// The first "PivotTable" n, n from 1, that no PivotTable of the workbook has
// (ASCII case-insensitively) and that is not `taken_too` (names chosen for
// other PivotTables of one edit), when given: the name a new PivotTable takes.
std::string next_pivot_table_name(const Workbook& workbook,
                                  const std::function<bool(std::string_view)>& taken_too = {});
// The same series from `counter` on, against `taken` alone; the counter is
// left at the number of the name returned, so that a caller naming many
// PivotTables at once (a file's read) goes on from there rather than
// walking the taken names again.
std::string first_free_pivot_table_name(std::uint64_t& counter, const std::function<bool(std::string_view)>& taken);
// Every chart, picture and shape of the sheet, back to front: the order of
// `stacking`, then the objects it does not list, by id.
std::vector<DrawingSlot> drawing_stack(const Sheet& sheet);
// The object a slot names (its id), for storing an order in `stacking`.
DrawingRef drawing_ref(const Sheet& sheet, DrawingSlot slot);
// The threaded comments the comment walk visits, as (sheet index, cell): sheets
// in tab order, hidden ones left out, each sheet's by row, then column. Notes
// (unthreaded comments) are not visited.
std::vector<std::pair<std::uint32_t, CellRef>> comment_walk_places(const Workbook& workbook);

// ---- sheet names
// Blank, longer than 31 characters, one of : \ / ? * [ ], an apostrophe at
// either end, the reserved "History", or taken by another sheet (other than
// `exclude`, the sheet being renamed): an "invalid_sheet_name" error whose
// message is shown to the user.
kg::Result<void> validate_sheet_name(const Workbook& workbook, std::string_view name,
                                     std::optional<std::size_t> exclude = std::nullopt);
// `text` (a file name's stem, a sheet name read from a foreign file) with the
// seven characters a sheet name may not hold (* / : ? [ \\ ]) dropped, cut
// after `maximum` kept characters (Unicode scalar values). Blank results and
// names in use are the caller's concern.
std::string clean_sheet_name_chars(std::string_view text, std::size_t maximum);
// "Sheet1", "Sheet2", ...: the first that no sheet has.
std::string unused_sheet_name(const Workbook& workbook);

// ---- LAMBDA names
// Defined names whose formula begins with "LAMBDA(" (any case), in list order.
std::vector<std::string> lambda_name_list(const Workbook& workbook);
// Calls of listed names take the listed spelling; nothing else changes.
Expr normalize_lambda_calls(const std::vector<std::string>& lambda_names, Expr tree);
Expr normalize_lambda_calls(const Workbook& workbook, Expr tree);
// Workbook-wide: formula cells (only sheets where something changes are
// copied) and defined names. Touches nothing without LAMBDA names.
void normalize_workbook_lambda_calls(Workbook& workbook);

}  // namespace kg::sheet
