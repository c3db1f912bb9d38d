// Spreadsheet packages from anyone. A package that reads gives at least one
// sheet, with every cell inside the sheet; writing it never fails on what
// the reader made, and what is written reads back with as many sheets and
// every cell. Its rows parsed in pieces on several threads, or inflated as
// they are read in small chunks, it reads as with one parser; with each
// formula parsed on its own, it has the same formulas. Its kept controls
// and objects moved and their links lost, as edits of rows leave them, it
// still writes and reads back. Its first screen alone reads or is refused,
// with the whole read's sheets. Input: an archive as it stands, or its
// parts as NUL-separated "name\ncontent" pieces, zipped here so that
// mutations reach the XML.
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "components/engine/io/xlsx/kept_controls.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/sheet_geometry.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/package_parts.h"

namespace {

// The reads of an input beside the plain one: its rows in pieces, streamed,
// and each formula parsed on its own.
enum OtherRead : unsigned { kInPieces = 1, kStreamed = 2, kFormulasAlone = 4, kEveryRead = 7 };

// A fuzz run takes one of the other reads per input, chosen by its bytes:
// the piece-wise reads start and join threads and cut hundreds of 200-byte
// pieces, so the three cost some seven plain reads, most of an input's time
// (a libFuzzer run took some 55 inputs a second with all of them, 110 with
// one). The replay of kept inputs takes all three.
unsigned other_reads(std::string_view input) {
#ifdef KG_FUZZ_LIBFUZZER
    return 1u << (std::hash<std::string_view>{}(input) % 3);
#else
    (void)input;
    return kEveryRead;
#endif
}

}  // namespace

KG_FUZZ_TARGET(xlsx_package) {
    const unsigned others = other_reads(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto package = kg::fuzz::package_bytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!package) return 0;  // names no archive may carry
    const std::string_view bytes = *package;
    auto read = kg::sheet::io::read_xlsx_workbook(bytes);
    kg::sheet::io::XlsxReadLimits in_pieces;
    in_pieces.rows_in_pieces_from_bytes = 0;
    in_pieces.row_pieces = 3;
    kg::sheet::io::XlsxReadLimits streamed = in_pieces;
    streamed.stream_parts_from_bytes = 0;
    streamed.stream_chunk_bytes = 61;
    streamed.stream_piece_bytes = 200;
    for (const kg::sheet::io::XlsxReadLimits* limits : {&in_pieces, &streamed}) {
        if ((others & (limits == &in_pieces ? kInPieces : kStreamed)) == 0) continue;
        auto pieces = kg::sheet::io::read_xlsx_workbook(bytes, *limits);
        KG_FUZZ_EXPECT(pieces.ok() == read.ok());
        if (pieces && read) {
            KG_FUZZ_EXPECT(pieces->warnings.texts == read->warnings.texts);
            KG_FUZZ_EXPECT(pieces->workbook.sheet_count() == read->workbook.sheet_count());
            for (std::size_t i = 0; i < read->workbook.sheet_count() && i < pieces->workbook.sheet_count(); ++i)
                KG_FUZZ_EXPECT(pieces->workbook.sheet(i).cells.size() == read->workbook.sheet(i).cells.size());
        }
    }
    // A first screen (the window's while it reads the file whole) of any
    // package: refused or read, never past the grid, and with the whole
    // read's sheets where both read.
    kg::sheet::io::XlsxReadLimits first_screen;
    first_screen.first_screen_rows = 3;
    first_screen.first_screen_from_bytes = 0;
    first_screen.first_screen_most_bytes = 4096;
    auto screen = kg::sheet::io::read_xlsx_workbook(bytes, first_screen);
    if (screen) {
        KG_FUZZ_EXPECT(screen->workbook.sheet_count() >= 1);
        if (read) KG_FUZZ_EXPECT(screen->workbook.sheet_count() == read->workbook.sheet_count());
        for (std::size_t i = 0; i < screen->workbook.sheet_count(); ++i)
            if (const auto used = kg::sheet::sheet_used_range(screen->workbook.sheet(i)))
                KG_FUZZ_EXPECT(used->end.row <= kg::sheet::kLastRow && used->end.col <= kg::sheet::kLastCol);
    } else {
        KG_FUZZ_EXPECT(!screen.error().cause.empty());
    }
    if ((others & kFormulasAlone) != 0) {
        kg::sheet::io::XlsxReadLimits alone;
        alone.reuse_repeated_formulas = false;
        auto parsed = kg::sheet::io::read_xlsx_workbook(bytes, alone);
        KG_FUZZ_EXPECT(parsed.ok() == read.ok());
        if (parsed && read) {
            KG_FUZZ_EXPECT(parsed->warnings.texts == read->warnings.texts);
            KG_FUZZ_EXPECT(parsed->workbook.sheet_count() == read->workbook.sheet_count());
            for (std::size_t i = 0; i < read->workbook.sheet_count() && i < parsed->workbook.sheet_count(); ++i) {
                const kg::sheet::CellStore& other = parsed->workbook.sheet(i).cells;
                read->workbook.sheet(i).cells.for_each_formula(
                    [&](std::uint32_t row, std::uint32_t col, const kg::sheet::Cell& cell) {
                        const kg::sheet::Cell* alone_cell = other.get(row, col);
                        KG_FUZZ_EXPECT(alone_cell != nullptr && alone_cell->formula &&
                                       kg::sheet::formulas_equal(*cell.formula, *alone_cell->formula) &&
                                       cell.formula->legacy() == alone_cell->formula->legacy());
                    });
            }
        }
    }
    if (!read) {
        KG_FUZZ_EXPECT(!read.error().cause.empty());
        return 0;
    }
    const kg::sheet::Workbook& wb = read->workbook;
    KG_FUZZ_EXPECT(wb.sheet_count() >= 1);
    KG_FUZZ_EXPECT(read->warnings.texts.size() <= kg::formats::xlsx::kMaxImportWarnings);
    for (std::size_t i = 0; i < wb.sheet_count(); ++i)
        if (const auto used = kg::sheet::sheet_used_range(wb.sheet(i))) {
            KG_FUZZ_EXPECT(used->end.row <= kg::sheet::kLastRow && used->end.col <= kg::sheet::kLastCol);
        }
    auto written = kg::sheet::io::write_xlsx_workbook(wb);
    KG_FUZZ_EXPECT(written.ok());
    if (written) {
        auto again = kg::sheet::io::read_xlsx_workbook(*written);
        KG_FUZZ_EXPECT(again.ok() && again->workbook.sheet_count() == wb.sheet_count());
        // A save never holds less than the file held: every cell reads back
        // (the copy may hold more: a table's header cells are written from
        // its column names where the file left them out).
        if (again)
            for (std::size_t i = 0; i < wb.sheet_count() && i < again->workbook.sheet_count(); ++i) {
                const kg::sheet::CellStore& copy = again->workbook.sheet(i).cells;
                wb.sheet(i).cells.for_each([&](std::uint32_t row, std::uint32_t col, const kg::sheet::Cell&) {
                    KG_FUZZ_EXPECT(copy.get(row, col) != nullptr);
                });
            }
    }

    kg::sheet::Workbook edited = wb;
    bool kept = false;
    for (std::size_t i = 0; i < edited.sheet_count(); ++i) {
        const kg::sheet::Sheet& s = edited.sheet(i);
        if (!s.package_parts) continue;
        kept = true;
        const auto cols = kg::sheet::LineOffsets::build(s.cols, s.default_col_width, kg::sheet::kSheetCols);
        const auto rows = kg::sheet::LineOffsets::build(s.rows, s.default_row_height, kg::sheet::kSheetRows);
        auto moved = kg::sheet::io::kept_parts_with_moved_anchors(
            s, cols, rows, kg::sheet::EditAxis::Rows, [](std::vector<kg::sheet::Anchor>& anchors) {
                for (kg::sheet::Anchor& a : anchors) {
                    a.cell.row = std::min(a.cell.row + 1, kg::sheet::kLastRow);
                    a.height += 7;
                }
            });
        if (moved) edited.sheet_mut(i)->package_parts = std::move(moved);
        auto linked = kg::sheet::io::kept_parts_with_links(edited.sheet(i), [](const std::string& text) {
            return text.size() % 2 == 0 ? std::string("#REF!") : "Sheet1!" + text;
        });
        if (linked) edited.sheet_mut(i)->package_parts = std::move(linked);
    }
    if (kept) {
        auto edited_written = kg::sheet::io::write_xlsx_workbook(edited);
        KG_FUZZ_EXPECT(edited_written.ok());
        if (edited_written) {
            auto again = kg::sheet::io::read_xlsx_workbook(*edited_written);
            KG_FUZZ_EXPECT(again.ok() && again->workbook.sheet_count() == wb.sheet_count());
        }
    }
    return 0;
}
