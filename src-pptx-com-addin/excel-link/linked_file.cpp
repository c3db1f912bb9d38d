/*
 * Loads a workbook file without the spreadsheet application and takes a linked range out of it as
 * a grid of values, number formats and colours. open_link_workbook_file gives a LinkWorkbookFile
 * with the shared workbook, its defined names and two flags; read_link_from_file finds the link's
 * range among those names and passes it to read_file_range. Failures travel back as
 * LinkSourceError values, except in file_holds_link, which reduces them to false.
 */
#include "src-pptx-com-addin/excel-link/linked_file.h"

#include "base/unicode_text.h"
#include "components/engine/io/workbook_file.h"
#include "components/model/workbook/workbook.h"
#include "src-pptx-com-addin/excel-link/range_mapping.h"

namespace kg::addin::excel {
namespace {

// The foreground is preferred and the background is the fallback. Only colours stored as plain RGB
// are used; a fill whose two colours are both of another kind counts as uncoloured.
std::optional<std::string> fill_colour(const sheet::Fill& fill) {
    if (fill.pattern == sheet::FillPattern::None) return std::nullopt;
    if (fill.fg.kind == sheet::Color::Kind::Rgb) return rgb_colour_text(fill.fg.rgb);
    if (fill.bg.kind == sheet::Color::Kind::Rgb) return rgb_colour_text(fill.bg.rgb);
    return std::nullopt;
}

GridCell grid_cell_of(const sheet::Value& value) {
    switch (value.kind()) {
    case sheet::ValueKind::Number: return GridCell::of_number(value.as_number());
    case sheet::ValueKind::Text: return GridCell::of_text(value.as_text());
    case sheet::ValueKind::Bool: return GridCell::of_bool(value.as_bool());
    case sheet::ValueKind::Error: return GridCell::error();
    case sheet::ValueKind::Empty:
    // An array value is treated like an empty cell.
    case sheet::ValueKind::Array: return {};
    }
    return {};
}

}  // namespace

Result<LinkWorkbookFile, LinkSourceError> open_link_workbook_file(const std::string& path) {
    // The workbook's values, as the spreadsheet program itself opens its
    // files: mapped when large, refused when another program cuts it while it
    // is read; the format by the content alone, no password asked, no rows
    // refitted.
    sheet::io::WorkbookFileOpen how;
    how.values_only = true;
    auto opened = sheet::io::load_opened_workbook_file(path, how);
    if (!opened) {
        // A missing file is kept apart from other failures because check_link_status shows
        // NotFound as "Can't find" and the rest as a problem with its message.
        if (opened.error().code == "not_found") return LinkSourceError{LinkSourceError::Kind::NotFound, {}};
        return LinkSourceError{LinkSourceError::Kind::ReadFailed, opened.error().message};
    }
    LinkWorkbookFile file;
    // read_file_range consults this flag before it takes any formats or colours from the cells.
    file.styled = opened->package;
    // Needs all three: a package, not imported from another form, and loaded without a single
    // warning.
    file.writable = opened->package && !opened->imported && opened->warnings.empty();
    const auto& book = opened->workbook;
    for (const auto& name_record : book.names) {
        std::string full = name_record.name;
        // A name that belongs to one sheet is listed with that sheet in front, such as "Q1!Total",
        // so equal names on two sheets stay distinct. A scope beyond the last sheet is ignored and
        // the name stays bare.
        if (name_record.scope && *name_record.scope < book.sheet_count())
            full = book.sheet(*name_record.scope).name + "!" + full;
        file.names.emplace_back(std::move(full), name_record.formula);
    }
    // The names must be collected before this move: book refers to the workbook being moved from
    // and must not be read afterwards.
    file.workbook = std::make_shared<const sheet::Workbook>(std::move(opened->workbook));
    return file;
}

// Takes the first sheet whose name matches without regard to ASCII letter case. The three matrices
// get one entry per cell in step, so the same row and column addresses the same cell in each.
Result<RangeGrid, LinkSourceError> read_file_range(const LinkWorkbookFile& file, const SheetRange& range) {
    const sheet::Workbook& book = *file.workbook;
    const sheet::Sheet* found = nullptr;
    for (std::size_t i = 0; i < book.sheet_count() && !found; ++i)
        if (ascii_iequals(book.sheet(i).name, range.sheet)) found = &book.sheet(i);
    if (!found) return LinkSourceError{LinkSourceError::Kind::NotARange, {}};
    // A range larger than a chart takes is read only up to one row and column
    // past the limit (a whole sheet would be billions of cells); the grid
    // keeps the range's own size for the size check's message.
    const std::uint64_t full_rows = std::uint64_t(range.last_row) - range.first_row + 1;
    const std::uint64_t full_columns = std::uint64_t(range.last_column) - range.first_column + 1;
    const auto rows = static_cast<std::uint32_t>(std::min<std::uint64_t>(full_rows, kMaxLinkedRangeSide + 1));
    const auto columns = static_cast<std::uint32_t>(std::min<std::uint64_t>(full_columns, kMaxLinkedRangeSide + 1));
    RangeGrid grid;
    // Set only when the range was cut, so its presence tells that the grid is smaller than the
    // range.
    if (rows != full_rows || columns != full_columns) grid.range_size = {full_rows, full_columns};
    for (std::uint32_t r = 0; r < rows; ++r) {
        std::vector<GridCell> values;
        std::vector<std::string> formats;
        std::vector<std::optional<std::string>> colours;
        for (std::uint32_t c = 0; c < columns; ++c) {
            // Cells that were never filled have no entry and come back as null; they become empty
            // grid cells with the "General" format and no colour.
            const sheet::Cell* cell = found->cells.get(range.first_row + r, range.first_column + c);
            values.push_back(cell ? grid_cell_of(cell->value) : GridCell{});
            if (cell && file.styled) {
                const sheet::Style& style = book.styles.get(cell->style);
                formats.push_back(style.number_format().empty() ? "General" : style.number_format());
                colours.push_back(fill_colour(style.fill));
            } else {
                formats.emplace_back("General");
                colours.emplace_back();
            }
        }
        grid.values.push_back(std::move(values));
        grid.number_formats.push_back(std::move(formats));
        grid.colours.push_back(std::move(colours));
    }
    return square_grid(std::move(grid));
}

// Returns the range together with the grid, so the caller also learns where the link lies in the
// file now. An error from either step is passed on unchanged.
Result<std::pair<SheetRange, RangeGrid>, LinkSourceError> read_link_from_file(const LinkWorkbookFile& file,
                                                                                std::string_view link_id) {
    auto range = find_link_range_in_file(file.names, link_id);
    if (!range) return range.error();
    auto grid = read_file_range(file, *range);
    if (!grid) return grid.error();
    return std::pair{std::move(*range), std::move(*grid)};
}

// Loads the whole workbook for each call, which makes it costly to repeat. A file that cannot be
// opened counts as not holding the link, and what the matching name refers to is not examined, so
// a later read can still fail.
bool file_holds_link(const std::string& path, std::string_view link_id) {
    auto file = open_link_workbook_file(path);
    if (!file) return false;
    for (const auto& [name, refers_to] : file->names)
        if (auto id = link_id_from_name(name); id && *id == link_id) return true;
    return false;
}

}  // namespace kg::addin::excel
