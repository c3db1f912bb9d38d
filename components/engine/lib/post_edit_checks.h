// What the edit transaction runs between a body and the commit: renaming
// table columns after the header cells an edit wrote, refusing changes to
// locked cells of protected sheets and to parts of array formulas, and
// re-fitting row heights. The checks compare the old workbook with the
// working copy only where the cell stores differ, and never count a change
// of formatting as a change of content.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "components/model/formula/expr.h"
#include "components/engine/lib/cmd_error.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

struct EditContext;

using UnlockedRanges = std::vector<std::pair<std::string, std::string>>;  // (sheet name, range title)

// Absent equals empty; values by kind (NaN never equal); formulas by text
// and array range; styles and cached formula values ignored.
bool cells_equal_ignoring_style(const Cell* a, const Cell* b);

// One table column renamed by the current edit, as sync_table_headers
// collects them.
struct TableColumnRename {
    std::string table;
    std::uint32_t sheet = 0;
    RangeRef range;
    std::string old_name;
    std::string new_name;
};

// One node of a formula tree with its structured reference's column names
// renamed: each rename in order applies to a reference naming its table
// (ASCII case ignored), or naming no table while the formula cell stands
// inside the table's range on its sheet; a first or last column equal to
// the old name (ASCII case ignored) becomes the new name and sets `changed`.
// Any other node comes back as it was.
Expr rename_structured_ref_columns(const std::vector<TableColumnRename>& renames, std::uint32_t sheet, std::uint32_t row,
                                   std::uint32_t col, bool& changed, Expr node);

// A table column takes the text of its header cell when the edit changed
// that cell's content (a blank header becomes "ColumnN", a taken name gets
// a number); the cell then holds the name as text, and formulas naming the
// old name follow.
void sync_table_headers(const Workbook& old_wb, EditContext& ctx);
kg::Result<void, CmdError> check_locked_cell_edits(const Workbook& old_wb, const Workbook& new_wb,
                                                    const UnlockedRanges& unlocked);
// None when the change is allowed, else the refusal text.
std::optional<std::string> protected_cell_message(const Sheet& old_sheet, std::uint32_t row, std::uint32_t col,
                                                  const UnlockedRanges& unlocked);
kg::Result<void, CmdError> check_array_part_edits(const Workbook& old_wb, const Workbook& new_wb);
// A stored cell of the rectangle whose own style is locked (row and column
// styles not consulted); stops at the first.
bool any_locked_cell(const Sheet& sheet, const StyleTable& styles, const RangeRef& rect);

// A font above 11 points, wrapped text, or a text with a line feed: the
// cells that make a row's height fitted.
bool cell_affects_row_height(const Cell& cell, const StyleTable& styles);
// The ranges of more than one cell merged over a sheet, met line by line in
// ascending order, along the rows (a row's covered columns: the row fit) or
// along the columns (a column's covered rows: column autofit): a range joins
// when the walk reaches its first line and leaves after its last, so
// fitting every line of a sheet costs one sort of its ranges however many
// lines there are. A merged range's text is laid out over the whole range,
// so a line's fit leaves its cells out; where ranges overlap (a damaged
// file's) a line's covered cells are the union of its ranges', so a cell
// any of them covers is left out, as a look-up of the cell's range would.
class MergedLineWalk {
public:
    enum class Along : std::uint8_t { Rows, Columns };
    using Span = std::pair<std::uint32_t, std::uint32_t>;  // first and last line across
    explicit MergedLineWalk(const std::vector<RangeRef>& merges, Along along = Along::Rows);
    // To `line`; a line before the current one starts the walk again.
    void move_to(std::uint32_t line);
    // The lines across the current one its ranges cover, as ascending spans
    // that neither overlap nor touch.
    const std::vector<Span>& spans() const { return spans_; }
    // Whether a range over the current line covers the line across.
    bool covers(std::uint32_t across) const;

private:
    Span along_of(const RangeRef& m) const;
    Span across_of(const RangeRef& m) const;
    void join_spans();

    Along along_;
    std::vector<RangeRef> by_first_line_;
    std::size_t next_ = 0;
    std::uint32_t line_ = 0;
    std::vector<RangeRef> active_;
    std::uint32_t soonest_end_ = 0;  // the smallest last line of the active ranges
    std::vector<Span> spans_;
};

// Whether a row's fit has a cell to follow: one that affects the height, in
// a shown column (a hidden or zero-wide column shows none of its text) and
// outside every merged range of more than one cell. Rows fitted one after
// another in ascending order share one `merged` walk of the sheet's ranges
// (moved to the row here); without one, the row's ranges are looked up.
bool any_cell_needs_fit(const Sheet& sheet, const StyleTable& styles, std::uint32_t row,
                        MergedLineWalk* merged = nullptr);
// Fits a row whose height was not set by hand to the cells any_cell_needs_fit
// follows; without any, the row goes back to the sheet default. `merged` as
// for any_cell_needs_fit.
void autofit_row_height(Workbook& workbook, std::uint32_t sheet, std::uint32_t row,
                        MergedLineWalk* merged = nullptr);
// Queues for fitting, in sheets the edit wrote, the rows with a stored cell
// in a column the edit hid or showed (by hand, by an outline, by a width of
// 0) and the rows with a wrapped text in a column the edit made wider or
// narrower (its own width or the sheet's default). Sheets whose columns
// moved with their cells (EditContext::moved_column_sheets) are passed
// over. More than kMaxAutoFitCells such rows in a sheet fit none there.
void fit_rows_of_resized_columns(const Workbook& old_wb, EditContext& ctx);
// Queues for fitting the rows of `block` (of the working copy's sheet
// `sheet_index`, before its cells go) that lose a cell their fit follows:
// in a shown column and outside every merged range of more than one cell,
// one that affects the height or a text formatted in parts that sets a
// size (as the row's fit counts them). A row that loses only other cells
// keeps its height, a height read from a file included. More than
// kMaxAutoFitCells such rows fit none.
void fit_rows_losing_cells(const Sheet& sheet, std::uint32_t sheet_index, const RangeRef& block, EditContext& ctx);

// Queues for fitting, after cells moved sideways within their rows, the rows
// of `moved` (the working copy's area whose cells came `offset` columns
// from the left, a negative offset from the right) where a wrapped text
// came into a column of another width, or a cell whose fit follows it
// into or out of a hidden column; a cell a merged range of more than one
// cell covers is not among them, so the sheet's merged ranges must have
// moved with the cells already. More than kMaxAutoFitCells such rows fit
// none.
void fit_rows_of_cells_moved_sideways(const Sheet& sheet, std::uint32_t sheet_index, const RangeRef& moved,
                                      std::int64_t offset, EditContext& ctx);
// Queues for fitting, after cells of columns `first_col` to `last_col` moved
// up or down from row `first_row`, the rows there that held (in `before`)
// or hold (in the working copy's `after`) a cell of those columns whose fit
// follows it: in a shown column and outside every merged range of more than
// one cell, each sheet's ranges where its cells stand (so `after`'s merged
// ranges must have moved with its cells already). More than
// kMaxAutoFitCells such rows fit none.
void fit_rows_of_cells_moved_vertically(const Sheet& before, const Sheet& after, std::uint32_t sheet_index,
                                        std::uint32_t first_col, std::uint32_t last_col, std::uint32_t first_row,
                                        EditContext& ctx);

// A formula cell's shown text, kept as a hash, before recalculation.
struct ShownFormulaText {
    std::uint32_t sheet = 0;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    std::size_t text_hash = 0;
};
// The shown texts of the formula cells in EditContext::moved_cell_areas
// whose row's fit follows them (as any_cell_needs_fit counts them), in
// ascending order of sheet, row and column; more than kMaxAutoFitCells
// such cells give none.
std::vector<ShownFormulaText> shown_texts_of_moved_formulas(const EditContext& ctx);
// After recalculation: queues the rows of the cells of `before` that show
// another text now.
void fit_rows_of_changed_shown_texts(const std::vector<ShownFormulaText>& before, EditContext& ctx);

// A row's fitted size (as a fit of the row gives it) before an edit that
// may change the merged ranges over it.
struct MergedRowFit {
    std::uint32_t sheet = 0;
    std::uint32_t row = 0;
    std::optional<float> size;
};
// Before an edit that moves cells under merged ranges (columns deleted or
// moved, cells shifted): the fitted sizes of the rows, not set by hand, of
// sheet `sheet`'s merged ranges of more than one cell that overlap `area`,
// in ascending order; more than kMaxAutoFitCells such rows give none.
std::vector<MergedRowFit> fits_of_merged_rows(const Workbook& workbook, std::uint32_t sheet, const RangeRef& area);
// After the edit: queues the rows of `before` whose fit gives another size
// now, each compared where it stands (the edit keeps the rows' records in
// place). A merged range that lost cells, went or came leaves a text of its
// row in or out of the row's fit (the range cut to one cell, a moved column
// taking a covered text out of it), while a range that only moved or grew
// over empty cells changes none and refits no row (a height read from a
// file stays).
void fit_rows_of_reshaped_merges(const std::vector<MergedRowFit>& before, EditContext& ctx);

// Estimated width in pixels of one line of text: per-character width
// classes times the font size, 1.07 times wider when bold.
float estimate_cell_text_width(std::string_view text, float font_size, bool bold);
// Display lines a text needs at a column width (each line at least one;
// an empty text none), measured in `face` (italic when asked) by the
// window's measurer, else by the estimate.
std::uint64_t wrapped_line_count(std::string_view text, float font_size, bool bold, float column_width,
                                 std::string_view face = {}, bool italic = false);

}  // namespace kg::sheet
