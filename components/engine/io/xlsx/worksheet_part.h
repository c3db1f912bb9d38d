// Worksheet parts ("xl/worksheets/sheetN.xml") in both directions: cells with
// their values, formulas and styles, rows and columns, the sheet view, merged
// ranges, hyperlinks, tables (their own parts), page setup, protection,
// conditional formats, validations, filters and sparklines. Rows are
// streamed one at a time, so a sheet of a million cells never stands as one
// element tree.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/result.h"
#include "components/engine/io/xlsx/digit_width.h"
#include "components/engine/io/xlsx/kept_parts.h"
#include "components/engine/io/xlsx/part_relationships.h"
#include "components/engine/io/xlsx/table_names.h"
#include "components/model/workbook/workbook.h"
#include "formats/xlsx/errors.h"
#include "formats/xlsx/package.h"

namespace kg::sheet::io {

struct FileSlicerCache;

// What the worksheet reader takes from the read of the whole package.
struct WorksheetReadContext {
    const formats::xlsx::ZipPackage* package = nullptr;
    PartRelationships* relationships = nullptr;  // the package's, parsed once a read
    const std::vector<SharedText>* shared_strings = nullptr;  // shared, not copied, into cells
    // Which shared strings were cut to the most a cell holds (may be null).
    const std::vector<bool>* shared_strings_cut = nullptr;
    const std::vector<std::uint32_t>* style_ids = nullptr;   // xf index -> style id
    formats::xlsx::ImportWarnings* warnings = nullptr;
    // Cell pictures by value-metadata number - 1 (a cell's `vm`); may be null.
    const std::vector<std::shared_ptr<const CellPicture>>* cell_pictures = nullptr;
    const std::vector<Style>* differential_formats = nullptr;  // conditional formats, colour filters
    const std::vector<std::uint32_t>* palette = nullptr;        // indexed colours
    const std::map<std::string, std::string>* persons = nullptr;  // authors of threaded comments by id
    bool date1904 = false;
    std::uint32_t* table_counter = nullptr;  // ids of the tables read so far, workbook-wide
    // The columns of the tables kept so far, workbook-wide, against
    // kMaxReadTableColumns (may be null: per sheet).
    std::uint64_t* table_columns = nullptr;
    // The names of the tables read so far, workbook-wide (may be null: per
    // sheet): a later table of a name takes the unique form of it.
    TableNamesTaken* table_names = nullptr;
    std::uint32_t* object_counter = nullptr;  // the next drawing-object id, workbook-wide
    const std::vector<FileSlicerCache>* slicer_caches = nullptr;  // the workbook's table slicer caches; may be null
    std::size_t* slicers_read = nullptr;  // workbook-wide, against kMaxFileSlicers (may be null: per sheet)
    // The estimated memory of the cells read so far, workbook-wide, and the
    // budget: past it the sheet's read ends with TooLarge (may be null: no
    // budget).
    std::uint64_t* cell_bytes = nullptr;
    std::uint64_t max_cell_bytes = 0;
    // The rows stored are a budget point (base/stop_request.h): a program
    // asked to stop ends the read there, as past the cell budget.
    bool stops_on_request = true;
    std::size_t rows_on_a_thread_from_bytes = SIZE_MAX;  // see XlsxReadLimits
    std::size_t rows_in_pieces_from_bytes = SIZE_MAX;
    std::size_t row_pieces = 1;
    std::size_t stream_chunk_bytes = std::size_t{256} << 10;  // see XlsxReadLimits
    std::size_t stream_piece_bytes = std::size_t{1} << 20;
    bool reuse_repeated_formulas = true;  // see XlsxReadLimits
    int digit_width = kDefaultDigitWidth;  // the unit of column widths (digit_width.h)
    // The runs of texts formatted in parts, workbook-wide, and the lock over
    // them: rows may be read on several threads (may be null: not kept).
    FormattedTexts* formatted_texts = nullptr;
    std::mutex* formatted_texts_lock = nullptr;
};

// The next drawing-object id from the context's workbook-wide counter (1
// without a counter), which then moves on (never past the largest id).
inline std::uint32_t take_object_id(const WorksheetReadContext& context) {
    if (context.object_counter == nullptr) return 1;
    const std::uint32_t id = *context.object_counter;
    if (id < 0xFFFFFFFFu) ++*context.object_counter;
    return id;
}

// Reads the worksheet part `part` into a new sheet named `name`, with the
// parts it reaches (tables). Errors: a missing part, an unreadable part or
// relationships part, TooLarge; a part that is not well-formed keeps its
// rows read so far with a warning. With `root_out`, the part's root element
// without its rows is left there for the readers of what the sheet keeps
// (none when the part is not well-formed), so the part is parsed once.
Result<Sheet, formats::xlsx::SpreadsheetFileError> read_worksheet(const WorksheetReadContext& context,
                                                                  std::string_view part, std::string name,
                                                                  std::optional<formats::opc::XmlNode>* root_out = nullptr);

// The first screen of a large worksheet part left packed: what stands
// before its rows and its rows down to `screen_rows` below the view's top
// row (or its frozen rows), inflated as far as they go and no further;
// neither the parts it reaches nor what follows its rows. Errors: Invalid
// where the rows cannot be cut so (the part is then read whole), as
// read_worksheet's otherwise.
Result<Sheet, formats::xlsx::SpreadsheetFileError> read_worksheet_first_screen(const WorksheetReadContext& context,
                                                                               std::string_view part, std::string name,
                                                                               std::uint32_t screen_rows,
                                                                               std::size_t most_bytes);

// One related XML part, or none after a warning ("missing part NAME",
// "skipped NAME: ..."). Errors: TooLarge only, which ends the read.
Result<std::optional<formats::opc::XmlNode>, formats::xlsx::SpreadsheetFileError> read_related_part_or_warn(
    const formats::xlsx::ZipPackage& package, const std::string& name, formats::xlsx::ImportWarnings& warnings);

// Shared strings of one save, numbered in order of first use.
struct SharedStringTable {
    std::vector<std::string> strings;
    std::uint64_t uses = 0;
    std::uint32_t add(const std::string& text);

private:
    struct Index;
    std::shared_ptr<Index> index_;
};

// The runs of a string item (`si`, `is`) as a save writes them back: the
// main namespace's elements by local name, only the run properties the format
// defines, then the phonetic readings and their settings (on the workbook's
// first font); a plain text with readings as its text element. None for an
// item without text or runs, or with plain text beside runs.
std::optional<std::string> kept_text_runs(const formats::opc::XmlNode& item);
// Kept runs from a saved workbook, checked before a save writes them: read
// again as `kept_text_runs` reads them, and none unless they spell `text`
// (`reread_text_runs`); markup that already stands as `kept_text_runs` writes
// it and spells `text` (`runs_kept_as_written`, a quick look that reads no
// tree) is written as it stands, the same bytes. A save reads each text's
// runs with one reader.
std::optional<std::string> checked_text_runs(std::string_view markup, std::string_view text,
                                             formats::opc::XmlReader& reader);
std::optional<std::string> reread_text_runs(std::string_view markup, std::string_view text,
                                            formats::opc::XmlReader& reader);
bool runs_kept_as_written(std::string_view markup, std::string_view text);
// The runs to keep of a string item spelling `text`: none when the item
// holds nothing its plain text does not (no run with a property, no
// reading). `lost` when it does but they cannot be kept (plain text beside
// runs, a text over the longest a cell holds), and the open says so.
std::optional<std::string> formatted_runs_of(const formats::opc::XmlNode& item, const std::string& text, bool& lost);
// Keeps a text's runs; false when the text already has other runs (the
// first kept are the ones a save writes, and the open says so).
bool keep_formatted_runs(std::string text, std::string runs, FormattedTexts& into);
inline constexpr std::string_view kFormattedRunsLost =
    "cell texts formatted in parts (bold, colour or font of some words) are kept as plain text on save";
// Cells and rows that show their texts' phonetic readings: the readings are
// kept, whether they are shown is not.
inline constexpr std::string_view kPhoneticShownLost =
    "phonetic readings shown above cell texts are kept but no longer shown on save";
inline constexpr std::string_view kFormattedRunsDiffer =
    "cells holding one text formatted in different ways (or not at all) all take one of its formats on save";

struct CellPictureTable;

// What one save shares between its sheets: part counters (workbook-wide,
// first number 1), the differential formats of conditional formats and
// colour filters, and the flags the workbook writer reads after the sheets.
struct WorksheetWriteState {
    SharedStringTable strings;
    std::vector<Style> differential_formats;
    CellPictureTable* pictures = nullptr;
    std::vector<std::string> persons;  // authors of threaded comments, in order of first use
    std::uint32_t tables = 0;
    std::uint32_t notes_parts = 0;     // legacy drawings (with or without notes) by their part numbers
    std::uint32_t notes_blocks = 0;    // the last block of shape ids the notes took
    std::optional<std::set<std::uint32_t>> kept_legacy_blocks;  // kept_legacy_blocks(), once a save
    std::uint32_t images = 0;
    std::uint32_t drawings = 0;
    std::uint32_t charts = 0;
    std::vector<std::string> chartex_references;  // written as the hidden names "_xlchart.v1.N"
    std::vector<std::string> media_extensions;  // declared as package defaults so far
    // Media parts written so far by a hash of their bytes: the bytes and the
    // part's name, so one picture used many times is stored once.
    std::unordered_multimap<std::size_t, std::pair<std::vector<std::uint8_t>, std::string>> media_parts;
    std::vector<std::string> slicer_names;   // slicers written so far, unique through the workbook
    std::vector<std::string> slicer_caches;  // their caches' names; cache part N is entry N-1
    std::uint32_t slicer_parts = 0;
    bool needs_full_recalc = false;  // a formula cell was written without a value
    bool dynamic_arrays = false;     // a cell was written with cm="1"
    int digit_width = kDefaultDigitWidth;  // the unit of column widths (digit_width.h)
    KeptPartNames kept_names;        // of the kept parts, through the whole package
    // A sheet of this many stored cells or more has its rows written in
    // blocks on a few threads.
    std::uint64_t rows_in_blocks_from_cells = std::uint64_t{1} << 16;
    // Where those blocks' deflated rows wait for the package to be written
    // (none: in memory).
    formats::opc::PieceSpill* spill = nullptr;

    // The dxf id of a differential format, added when new.
    std::uint32_t add_differential_format(const Style& style);
};

// The worksheet part of sheet `index` as "xl/worksheets/sheet{index+1}.xml"
// with its relationships and the parts hanging off it (notes, tables).
// Never fails: values the format cannot hold are mapped or left out.
void write_worksheet(const Workbook& workbook, std::size_t index, bool selected,
                     formats::xlsx::PackageWriter& package, WorksheetWriteState& state);

// Table names written for a sheet's tables: `range` columns named from the
// model, made unique ("Column3", "sales2").
std::vector<std::string> table_column_names(const Table& table);

}  // namespace kg::sheet::io
