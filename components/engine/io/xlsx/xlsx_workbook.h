// Spreadsheet packages (.xlsx, .xlsm, .xltx, .xltm) read into the workbook
// model and written from it. Whole files as bytes: nothing here touches the
// file system.
//
// Reading is forgiving past the container and the workbook part: a damaged
// or missing part becomes a warning naming what was lost and the read goes
// on; only a damaged container or workbook part and the size bounds end it.
// Writing refuses, before building anything, a workbook it cannot write
// faithfully (no sheet, a sheet name the format cannot hold).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/result.h"
#include "components/engine/io/xlsx/digit_width.h"
#include "components/model/workbook/workbook.h"
#include "formats/opc/zip.h"
#include "formats/xlsx/errors.h"
#include "formats/xlsx/file_kind.h"

namespace kg::sheet::io {

struct XlsxReadResult {
    Workbook workbook;
    formats::xlsx::ImportWarnings warnings;
};

// Bounds of a read, so that a small file cannot make the work large: at most
// kMaxWorkbookSheets sheets (a package listing more is refused before its
// sheets are read), and the worksheet parts the sheets name take at most
// kMaxSheetPartBytesInAll bytes together, a part named by several sheets
// counted for each. Saving as .xlsx refuses more sheets than the reader
// takes, before the work.
inline constexpr std::size_t kMaxWorkbookSheets = 10'000;
inline constexpr std::uint64_t kMaxSheetPartBytesInAll = std::uint64_t{1} << 30;  // the package's own total

// The memory budget of a read: the cells' estimated memory (each stored
// cell, and a formula's record, tree and text; a cell of a shared formula
// refers to the shared one and costs only its small record, so a 5 MB file
// of one shared formula over a million cells takes a few hundred MB). Past
// the budget the read is refused with TooLarge before the machine runs out.
inline constexpr std::uint64_t kMaxWorkbookCellBytes = std::uint64_t{2} << 30;
struct XlsxReadLimits {
    std::uint64_t max_cell_bytes = kMaxWorkbookCellBytes;
    // A worksheet part of at least this many bytes has its rows read into
    // cells on a second thread while the first one parses on (the same
    // cells, warnings and bounds as one thread gives).
    std::size_t rows_on_a_thread_from_bytes = std::size_t{1} << 20;
    // A worksheet part of at least this many bytes has its rows cut into
    // this many pieces, each parsed and read into cells on a thread of its
    // own, and stored in order (the same cells, warnings and bounds; a part
    // whose pieces cannot be read apart is read whole as above). 0: one a
    // processor the process may use (usable_cores), at most eight: the
    // pieces are the open's longest threads, and a piece is at least 1 MiB.
    std::size_t rows_in_pieces_from_bytes = std::size_t{8} << 20;
    std::size_t row_pieces = 0;
    // A part of at least this many bytes inflated is not held inflated: a
    // worksheet's text is inflated `stream_chunk_bytes` at a time as its
    // rows are read, cut into pieces of about `stream_piece_bytes` at row
    // starts, each parsed on a thread and freed once stored, at most
    // `row_pieces` of them at once (the same cells, warnings and bounds; a
    // part whose rows cannot be cut so is inflated whole and read as
    // above). Such a part's checks (size, CRC) are made as it is inflated to
    // its end, and after the read for a part no read inflated whole.
    std::uint64_t stream_parts_from_bytes = std::uint64_t{32} << 20;
    std::size_t stream_chunk_bytes = std::size_t{256} << 10;
    std::size_t stream_piece_bytes = std::size_t{1} << 20;
    // A plain formula that cells repeat (the same text, or the same with its
    // references moved as far as the cell is from the first) is parsed once
    // and shared or moved; off, each cell's text is parsed on its own (the
    // same formulas: for comparing the two).
    bool reuse_repeated_formulas = true;
    // A first screen, not the whole workbook: the workbook part, styles,
    // theme and shared strings, every sheet's name, and of the active sheet
    // only what stands before its rows (sheet view, columns, row format) and
    // its rows down to this many below the view's top row; every other sheet
    // empty. Only for a package whose active sheet's part inflates to at
    // least `first_screen_from_bytes`: a smaller one, a part whose first rows
    // cannot be cut from the rest, or one whose first screen would take more
    // than `first_screen_most_bytes` of its text is refused (Invalid), and is
    // read whole instead. Nothing is checked past what is read: the whole
    // read that follows judges the file. 0: the whole workbook.
    std::uint32_t first_screen_rows = 0;
    std::uint64_t first_screen_from_bytes = std::uint64_t{1} << 20;
    std::size_t first_screen_most_bytes = std::size_t{8} << 20;
    // What measures the Normal font's digits, the unit of the column widths
    // (digit_width.h); null: Calibri 11's 7 pixels.
    const DigitWidthMeasure* digit_width = nullptr;
};

// Errors: TooLarge past the bounds above and the package's; the others of
// the package reader.
Result<XlsxReadResult, formats::xlsx::SpreadsheetFileError> read_xlsx_workbook(std::string_view bytes,
                                                                                const XlsxReadLimits& limits = {});

struct XlsxWriteOptions {
    // A sheet of at least this many stored cells has its rows written in
    // blocks on a few threads (the same text as one pass writes).
    std::uint64_t rows_in_blocks_from_cells = std::uint64_t{1} << 16;
    // Those blocks' deflated rows wait for the package's writing in an
    // unnamed temporary file in this folder (opc::PieceSpill; best the
    // folder saved in), not in memory; empty, or where no such file can be
    // made: in memory.
    std::string spill_folder;
    // What measures the Normal font's digits, the unit of the column widths
    // (digit_width.h); null: Calibri 11's 7 pixels.
    const DigitWidthMeasure* digit_width = nullptr;
};

Result<std::string, formats::xlsx::SpreadsheetFileError> write_xlsx_workbook(
    const Workbook& workbook, formats::xlsx::WorkbookKind kind = formats::xlsx::WorkbookKind::Workbook,
    const XlsxWriteOptions& options = {});

// The same package's bytes handed to `sink` as they are made, never held
// whole. Errors: write_xlsx_workbook's, and Zip when the sink refuses.
Result<void, formats::xlsx::SpreadsheetFileError> write_xlsx_workbook_to(
    const Workbook& workbook, const formats::opc::ZipSink& sink,
    formats::xlsx::WorkbookKind kind = formats::xlsx::WorkbookKind::Workbook, const XlsxWriteOptions& options = {});

// A sheet name the reader can use: at most 31 characters, "SheetN" (N the
// 1-based position) for a blank one, " (2)", " (3)" ... after the first 25
// characters when the workbook already has it (`next_suffix` as below).
std::string fix_sheet_name(std::string_view name, std::size_t position, const Workbook& so_far,
                           std::unordered_map<std::string, std::size_t>* next_suffix = nullptr);
// The same with the names taken answered by `taken` (ASCII
// case-insensitively, as sheet names compare). With `next_suffix` (one
// map for one workbook's names, which are only ever added), the " (k)"
// walk of a stem goes on from the last k it gave, so that many sheets of
// one name are named without walking the taken ones again.
std::string fix_sheet_name(std::string_view name, std::size_t position,
                           const std::function<bool(std::string_view)>& taken,
                           std::unordered_map<std::string, std::size_t>* next_suffix = nullptr);

// "$A$1:$B$2", "$A:$C", "$1:$5" or "$A$1".
std::string format_range_a1(const RangeRef& range);

}  // namespace kg::sheet::io
