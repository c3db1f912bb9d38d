// The steps of the worksheet reader (worksheet_reader.cpp), each in the
// file named for what it reads. Not for use outside this folder.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "components/engine/io/xlsx/repeated_formulas.h"
#include "components/engine/io/xlsx/slicer_parts.h"
#include "components/engine/io/xlsx/worksheet_part.h"
#include "formats/opc/xml.h"

namespace kg::sheet::io {

// Rows and cells (worksheet_rows.cpp), one `row` element at a time.
struct RowReadState {
    struct SharedMaster {
        std::shared_ptr<const Expr> tree;  // null when the master's text does not parse
        SharedFirstTree first;             // the tree as every follower holds it
        std::string text;
        CellRef at;
    };
    std::vector<RangeRef> array_ranges;  // array formulas over more than one cell
    // Dynamic arrays over more than one cell: their spilled cells' cached
    // values become the sheet's spilled values once the rows are read.
    std::vector<RangeRef> spill_ranges;
    std::unordered_map<std::uint32_t, SharedMaster> shared_masters;
    RepeatedFormulas repeated;  // plain formulas parsed once for the cells that repeat them
    SharedFormulaFollowers followers;  // the records of the followers read
    std::vector<PlacedCell> row_cells;  // the cells of the row being read, before they are stored
    // Cells given to rows already stored (a row's element given again, its
    // cells not past the row's last), in the file's order: held until the
    // rows are read, then merged into each row at once
    // (merge_given_again_rows), where stored one by one each would move the
    // row's cells along. A row held so takes all its later cells here too.
    std::vector<PlacedCell> given_again;
    std::unordered_set<std::uint32_t> given_again_rows;
    std::uint64_t skipped = 0;    // rows and cells outside the grid
    // Blank cells naming a plain format in rows without one, kept plain
    // until the columns' formats tell whether they need to be.
    std::uint64_t plain_cells = 0;
    std::uint64_t rows_seen = 0;  // row elements handed over
    std::uint32_t next_row = 0;
    // The sheet's own default row height in pixels: a row whose height is
    // this (another program may write every row's) needs no line record.
    float default_row_height = 20.0f;
    // A piece's own state (read_rows_in_pieces): the masters and array
    // ranges its rows read are also handed on with them, for the sheet's
    // state; past the first piece, a follower whose master the piece has
    // not read waits for the calling thread, which has read the pieces
    // before.
    bool in_piece = false;
    bool masters_elsewhere = false;
};

// Rows read into cells, not yet stored: the calling thread stores them in
// order (store_ready_rows), with the row's warnings, line, pictures and
// what it adds to the row state. Each row's entries in the lists end where
// its `Row` says.
struct ReadyRows {
    struct Run {
        std::uint32_t row = 0;
        RowCells cells;  // ascending columns; none empty but those pending
    };
    // A shared formula's follower whose master lies in an earlier piece.
    struct Pending {
        std::uint32_t run = 0, index = 0;  // the cell among the runs
        std::uint32_t si = 0;
        std::uint32_t warning_at = 0;  // its own warning's place: after this many of `warnings`
    };
    // Small: a long sheet's pieces may hold many rows waiting. Rows that
    // add only cells (and followers waiting for their masters) after the
    // one before are one record (`count` rows), stored as one.
    struct Row {
        std::uint64_t cell_bytes = 0;  // the budget's estimate of its cells but the pending ones
        std::uint32_t runs = 0, warnings = 0, pending = 0, pictures = 0, masters = 0, arrays = 0, lines = 0;
        std::uint32_t skipped = 0;
        std::uint32_t plain_cells = 0;  // see RowReadState::plain_cells
        std::uint32_t next_row = 0;
        std::uint32_t count = 1;
        bool placed = false;  // a row's own place is in the grid
    };
    std::vector<Row> rows;
    std::vector<Run> runs;
    std::vector<std::string_view> warnings;  // texts that live for ever
    std::vector<Pending> pending;
    std::vector<std::pair<std::uint32_t, LineInfo>> lines;
    std::vector<std::pair<CellRef, std::shared_ptr<const CellPicture>>> pictures;
    std::vector<std::pair<std::uint32_t, RowReadState::SharedMaster>> masters;
    struct ArrayRange {
        RangeRef range;
        bool spills = false;  // a dynamic array's (RowReadState::spill_ranges)
    };
    std::vector<ArrayRange> arrays;
    std::size_t bytes = 0;  // about what it holds, for a piece's bound
    std::size_t row_count = 0;  // rows read (some records hold several)

    void clear();
};

// One `row` element as the parser's events gave it, never built as a tree:
// the attributes of the row, of its cells and of their `v` and `f`, and
// those two's own text, in one buffer kept from row to row. A cell's first
// `is` (an inline string, rare) is built as a small tree.
struct StreamedRow {
    struct Span {
        std::uint32_t at = 0, size = 0;
    };
    struct Attribute {
        Span name, value;  // the local name
    };
    struct Element {
        bool present = false;
        std::uint32_t first_attribute = 0, attributes = 0;
        Span text;
    };
    struct StreamedCell {
        Element c, v, f;
        std::int32_t inline_string = -1;  // index in inline_strings
    };
    std::string chars;
    std::vector<Attribute> attributes;
    Element row;
    std::vector<StreamedCell> cells;
    std::vector<formats::opc::XmlNode> inline_strings;

    // The value of the element's first attribute of that local name
    // (namespace declarations skipped), as the tree's look-up finds it.
    // Inline: the reader asks for one-letter names ("r", "s", "t") a few
    // times a cell, and the compiler then compares one byte.
    std::optional<std::string_view> attribute(const Element& element, std::string_view name) const {
        for (std::uint32_t k = element.first_attribute; k < element.first_attribute + element.attributes; ++k) {
            const Attribute& a = attributes[k];
            if (a.name.size == name.size() && std::equal(name.begin(), name.end(), chars.data() + a.name.at))
                return view(a.value);
        }
        return std::nullopt;
    }
    std::string_view text(const Element& element) const { return view(element.text); }
    std::string_view view(Span span) const { return std::string_view(chars).substr(span.at, span.size); }
    void clear();
};

// The rows of a long part's sheetData cut at row starts into pieces, each
// parsed on a thread (formats::opc::parse_xml_content; as many threads as
// pieces in flight, each taking the next piece as its last one ends) and
// gathered into records, which the calling thread reads into the sheet in
// order, piece after piece, as they come (a piece's queue is bounded).
// Read: every piece read, `elements` their elements. OverBudget: past the
// cell budget, where the one parser's read stops too. Refused: a piece
// cannot be read on its own (a comment or other markup across a cut, text
// or another element among the rows, a bound passed, a damaged part): the
// caller reads the part again with one parser, from a new sheet and state.
enum class RowPiecesRead { Read, OverBudget, Refused };
// Stores the cells held for rows given again (RowReadState::given_again),
// each row's merged into it in one pass as if stored one by one in the
// file's order: of the cells of one place the last wins. Called once the
// rows are read, before anything reads the sheet's cells.
void merge_given_again_rows(Sheet& sheet, RowReadState& state);
// The cached values of each dynamic array's spilled cells, as the file
// holds them beside the anchor, taken out of the cells into the sheet's
// spilled values, the array's range its spill: a workbook shown or saved
// before it is calculated keeps what the file showed. Called once the rows
// are read and merged; the values count against the read's cell budget,
// and past it are left to the calculation, with a warning.
void keep_spilled_values(const WorksheetReadContext& ctx, Sheet& sheet, const RowReadState& state);
// Drops the blank cells the rows kept plain (RowReadState::plain_cells)
// that lie in no formatted row or column. Called once the columns are read.
void prune_plain_cells(Sheet& sheet, const RowReadState& state);
class RowStreamReader;
RowPiecesRead read_rows_in_pieces(const WorksheetReadContext& context, Sheet& sheet, RowReadState& state,
                                  const std::vector<std::string_view>& pieces, const formats::opc::XmlLimits& limits,
                                  std::size_t& elements);

// A piece of the rows, cut at a row's start tag: its own text, or a view
// into a text held elsewhere.
struct RowPiece {
    std::string owned;
    std::string_view text;
};
// The pieces of a sheetData's rows, in order, made as they are asked for.
class RowPieceSource {
public:
    virtual ~RowPieceSource() = default;
    // None after the last piece, or where no more can be had.
    virtual std::optional<RowPiece> next() = 0;
};
// As above, with the pieces taken from `source` as they are read: at most
// `in_flight` of them parsed or waiting at once, each freed once read.
RowPiecesRead read_rows_in_pieces(const WorksheetReadContext& context, Sheet& sheet, RowReadState& state,
                                  RowPieceSource& source, std::size_t in_flight, const formats::opc::XmlLimits& limits,
                                  std::size_t& elements);

// Reads each `row` of the sheet part from the events, cell by cell into
// the sheet, and stops the read with "too many cells" past the workbook's
// cell budget. With `on_a_thread` the parser's thread only gathers the rows
// (in batches) and a second thread reads them into the sheet in order;
// `finish_rows` then waits for it once the parse has ended. Nothing else
// touches the sheet, the row state or the warnings meanwhile.
class RowStreamReader : public formats::opc::XmlSubtreeSink {
public:
    RowStreamReader(const WorksheetReadContext& context, Sheet& sheet, RowReadState& state, bool on_a_thread);
    struct Piece;  // the rows of one piece of a part, gathered for the thread that reads them
    // Only gathers the rows, into `piece` (read_rows_in_pieces).
    RowStreamReader(const WorksheetReadContext& context, Sheet& sheet, RowReadState& state, Piece& piece);
    ~RowStreamReader() override;
    RowStreamReader(const RowStreamReader&) = delete;
    RowStreamReader& operator=(const RowStreamReader&) = delete;

    bool takes(std::string_view name) override;
    void start(std::string_view name, const char* const* attributes) override;
    void end() override;
    void text(std::string_view characters) override;
    std::string finish() override;
    // After the parse: the rows still waiting are read (rethrows what the
    // second thread threw). Then `over_budget` is final.
    void finish_rows();
    bool over_budget() const { return over_budget_; }

private:
    struct Batch {
        std::vector<StreamedRow> rows;  // kept from batch to batch, with their buffers
        std::size_t used = 0;
        // A piece's rows read into cells on its thread, before any records.
        ReadyRows ready;
    };
    StreamedRow::Element opened(const char* const* attributes);
    StreamedRow& current() { return batch_->rows[batch_->used]; }
    // Reads the rows into the sheet until the budget is passed; false then.
    bool read_rows(Batch& batch);
    void hand_over_batch();
    void reader_loop();
    // The piece's full batch handed over; false when the read was stopped.
    bool hand_to_piece();
    friend RowPiecesRead read_rows_in_pieces(const WorksheetReadContext&, Sheet&, RowReadState&, RowPieceSource&,
                                             std::size_t, const formats::opc::XmlLimits&, std::size_t&);

    const WorksheetReadContext& context_;
    Sheet& sheet_;
    RowReadState& state_;
    std::unique_ptr<Batch> batch_;  // the one being gathered
    std::size_t level_ = 0;         // open elements of the row, the row itself 1
    bool in_cell_ = false;          // a `c` of the row is open
    StreamedRow::Element* collecting_ = nullptr;       // the `v` or `f` whose text arrives
    std::vector<formats::opc::XmlNode*> inline_open_;  // the open elements of an `is`
    bool over_budget_ = false;      // the reading thread's, read after it ends

    struct Handoff;  // the queue between the two threads
    std::unique_ptr<Handoff> handoff_;
    Piece* piece_ = nullptr;  // gathering for read_rows_in_pieces
    std::size_t batch_bytes_ = 0;  // the records of the batch being gathered there
    // A piece reads its rows into cells until a row without its number
    // comes before any with one (its place follows the pieces before):
    // from there on only the records are gathered.
    bool records_only_ = false;
    bool row_known_ = false;  // the piece has placed a row, or is the first
    ReadyRows one_row_;       // a row read and then stored, off the pieces
};


// Hyperlinks, tables, page setup and protection (worksheet_objects_reader.cpp).
struct SheetObjectsReader {
    const WorksheetReadContext& context;
    const formats::xlsx::RelationshipIndex& rels;  // the worksheet's, by id
    std::string_view part;
    const formats::opc::XmlNode& worksheet;  // for the fit-to-page look-up
    bool fit_to_page = false;
    std::vector<FileTableIds> table_ids;  // parallel to the sheet's tables, for its slicers

    void hyperlinks(const formats::opc::XmlNode& element, Sheet& sheet);
    // Errors: TooLarge from a table part.
    Result<void, formats::xlsx::SpreadsheetFileError> table_parts(const formats::opc::XmlNode& element, Sheet& sheet);
    void page_setup(const formats::opc::XmlNode& element, Sheet& sheet);
    void page_margins(const formats::opc::XmlNode& element, Sheet& sheet);
    void print_options(const formats::opc::XmlNode& element, Sheet& sheet);
    void header_footer(const formats::opc::XmlNode& element, Sheet& sheet);
    // A `rowBreaks` (`rows`) or `colBreaks` list, replacing the sheet's.
    void breaks(const formats::opc::XmlNode& element, Sheet& sheet, bool rows);
    void sheet_protection(const formats::opc::XmlNode& element, Sheet& sheet);
    void protected_ranges(const formats::opc::XmlNode& element, Sheet& sheet);
};

// Read last: the first table whose part holds filter criteria gives them
// to the sheet's auto-filter, over the table's filter range, when the sheet
// has no filter of its own; the filter commands and buttons work on that
// one (as they left it before the save). Other tables keep theirs.
void move_table_filter_to_sheet(Sheet& sheet);

// Conditional formats, validations and extension lists (worksheet_rules_reader.cpp).
struct SheetRulesReader {
    const WorksheetReadContext& context;
    std::vector<std::pair<std::string, std::size_t>> extension_ids;  // (rule id, index in cond_formats)

    void conditional_formatting(const formats::opc::XmlNode& element, Sheet& sheet);
    void data_validations(const formats::opc::XmlNode& element, Sheet& sheet);
    void ext_list(const formats::opc::XmlNode& element, Sheet& sheet);
};

}  // namespace kg::sheet::io
