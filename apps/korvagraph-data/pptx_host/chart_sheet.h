// A chart's data grid as the data sheet shows it: which role each cell
// plays for the chart (value, label, a fixed part of its layout, a header,
// a Mekko width) and how the sheet paints it; the first sheet read back as
// grid rows; the layout of the open chart, which remembers its fixed cells
// so that the edit guard can refuse a change to them.
//
// The paint is data only: the grid asks `ChartSheetLayout::paint_at` for a
// visible cell and draws it (the grid's painter is the grid's own).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "components/engine/lib/engine.h"
#include "components/sheet-link/chart_grid.h"
#include "components/ui-desktop/grid/cell_decoration.h"

namespace kg::data::pptx {

using GridRows = std::vector<std::vector<sheet::link::DataCell>>;

enum class HeaderKind { None, Both, Category, Series };

struct CellRole {
    bool numeric = false;
    bool fixed = false;
    bool label = false;
    bool mekko_width = false;
    HeaderKind header = HeaderKind::None;
    friend bool operator==(const CellRole&, const CellRole&) = default;
};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
Rgb rgb_of(std::uint32_t hex);

struct CellPaint {
    std::optional<Rgb> fill;
    std::optional<Rgb> text;
    bool bold = false;
    bool warning = false;
    std::optional<Rgb> row_line;
    std::optional<Rgb> column_line;
    friend bool operator==(const CellPaint&, const CellPaint&) = default;
};

// "donut" is a pie and "bubble" a scatter; other names stay as they are.
std::string normalize_chart_type(std::string_view chart_type);
CellRole cell_role(std::string_view chart_type, bool transposed, std::uint32_t row, std::uint32_t column);
// Whether the physical row is a header row and the column a header column.
std::pair<bool, bool> header_line_flags(std::string_view chart_type, std::uint32_t row, std::uint32_t column);
CellPaint cell_paint(const CellRole& role, bool header_row, bool header_column, bool text_in_numeric);
// Whether the paint marks the cell at all (a fill, a text colour, bold, a
// warning, a rule).
bool paint_shows(const CellPaint& paint);
// Writes the paint's text colour (Auto without one), bold and italic (the
// warning) into the cell's style of the workbook's first sheet; everything
// else of the style stays. Fills and rules stay the grid's marks: they are
// never written into the sheet (the add-in would take them for the user's).
void apply_paint_style(sheet::Workbook& workbook, std::uint32_t row, std::uint32_t column, const CellPaint& paint);
// A value cell holding a text that is not all white space.
bool text_in_value_cell(const CellRole& role, const sheet::link::DataCell& cell);

// The rows of the document's grid as its sheet held them (the empty rows
// between them put back), each as wide as the first.
GridRows grid_rows_of_document(const Json& document);
// (rows, columns) up to the last non-empty cell; (0, 0) when all are empty.
std::pair<std::uint32_t, std::uint32_t> grid_used_extent(const GridRows& rows);
Json series_data_of_rows(const Json& document, GridRows rows);
// One array a row: null, a number (null when not finite) or a text.
Json grid_rows_json(const GridRows& rows);

// A stored value as a grid cell: numbers and non-empty texts as they are,
// booleans as "TRUE"/"FALSE", anything else empty.
sheet::link::DataCell cell_grid_value(const sheet::Value& value);
// The active workbook's first sheet from A1 to its last used cell; one
// empty cell when it has none (or there is no workbook). A larger range
// than `kMaxSheetGridCells` is cut to that many cells: as many columns as
// fit, then as many rows (`sheet_grid_past_bound` tells of it).
GridRows first_sheet_grid(const sheet::Engine& engine);
// When the range from A1 to the first sheet's last used cell is larger than
// a chart's grid may span, the name of the last cell of its last row (the
// one typed far down or far right); none otherwise.
std::optional<std::string> sheet_grid_past_bound(const sheet::Engine& engine);
// The grid as the chart is to take it: a number in a label cell whose
// number format is not General (a date or a percentage typed as a category
// or series name) becomes the text the sheet shows for it, so that the
// chart names it as the sheet does. The categories of a date axis keep
// their serial days, which that axis reads as dates on purpose.
GridRows labels_as_shown(const sheet::Engine& engine, const Json& document, GridRows rows);
// The pair (document number, edit counter) of the active workbook; (0, 0)
// without one.
using WorkbookVersion = std::pair<std::uint64_t, std::uint64_t>;
WorkbookVersion workbook_version(const sheet::Engine& engine);

// The open chart's layout: its type, orientation and the values its fixed
// cells held when it was loaded.
class ChartSheetLayout {
public:
    ChartSheetLayout(std::string chart_type, bool transposed, const GridRows& rows);
    // True when a fixed cell now holds another value than it held (kind and
    // value; numbers exactly, texts byte for byte), or a fixed cell that was
    // empty now holds one.
    bool layout_cells_changed(const GridRows& rows) const;
    // The fixed cells' values taken again from the grid as the sheet holds
    // it (formulas calculated), in place of those the layout was made with.
    void remember_fixed(const GridRows& rows);
    void set_transposed(bool transposed) { transposed_ = transposed; }
    bool transposed() const { return transposed_; }
    const std::string& chart_type() const { return chart_type_; }
    CellRole role_at(std::uint32_t row, std::uint32_t column) const;
    // The paint of a visible cell; `text_in_numeric`: the cell holds text.
    CellPaint paint_at(std::uint32_t row, std::uint32_t column, bool holds_text) const;
    // The paint as the grid's marks: the fill, the header rows' rule along
    // the bottom edge, the header columns' along the right edge.
    sheet::ui::CellDecoration decoration_at(std::uint32_t row, std::uint32_t column, bool holds_text) const;
    // The tags that name the grid's parts ("X-labels", "Series", "Width")
    // on the corner cell, and on a Mekko chart's width-line head.
    std::array<std::optional<sheet::ui::CellTag>, 2> tags_at(std::uint32_t row, std::uint32_t column) const;

    // The cell styles of the layout (text colours, bold, the warning's
    // italic): `style_all` writes every marked cell of the grid when a chart
    // is loaded (with `every_cell`, after a change of orientation, every
    // cell); `restyle_changed` only the cells whose text-in-a-value-cell
    // state changed since the last look, and answers whether it wrote.
    void style_all(sheet::Workbook& workbook, const GridRows& rows, bool every_cell = false);
    // The cells `restyle_changed` would write, with their paint (the
    // states remembered as seen).
    std::vector<std::pair<std::pair<std::uint32_t, std::uint32_t>, CellPaint>> take_restyles(const GridRows& rows);
    // Whether the cell held a text in a value cell when last seen.
    bool holds_warning(std::uint32_t row, std::uint32_t column) const;

private:
    std::string chart_type_;
    bool transposed_ = false;
    std::map<std::pair<std::uint32_t, std::uint32_t>, sheet::link::DataCell> fixed_;
    std::map<std::pair<std::uint32_t, std::uint32_t>, bool> text_flags_;
};

}  // namespace kg::data::pptx
