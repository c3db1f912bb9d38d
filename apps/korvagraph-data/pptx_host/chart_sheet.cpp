/*
 * Gives the cells of a chart's data grid their roles and looks, and carries values between the
 * workbook's first sheet and the chart document. A chart type and a position give a role, the role
 * gives a paint, and the paint becomes either font changes in the workbook or a decoration with
 * fill, rules and tags. The layout class keeps two records between edits: the content of the fixed
 * cells, to notice when they are altered, and a warning flag per cell, so that later passes
 * restyle just the cells whose flag changed. A styling pass that does not force all cells fills
 * those flags.
 */
#include "apps/korvagraph-data/pptx_host/chart_sheet.h"

#include <algorithm>
#include <cmath>

#include "base/unicode_text.h"
#include "components/model/display/cell_text.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/sheet_geometry.h"
#include "components/sheet-link/sheet_cells.h"
#include "components/ui-desktop/icons/vector_icons.h"

namespace kg::data::pptx {

namespace link = sheet::link;

namespace {

// One rule of a layout: the flags of a cell, a row or a column.
struct RoleRule {
    std::uint32_t row = 0, column = 0;  // the index a row or column rule uses is in `row`
    // `numeric` marks a cell meant for a number, where text earns a warning; `fixed` marks one
    // whose content belongs to the layout; `label` marks heading text.
    bool numeric = false, fixed = false, label = false;
};
// Rules are tried as cell, row, column, then fallback. The first match supplies all the flags;
// rules are not merged.
struct GridLayout {
    std::vector<RoleRule> cells, rows, columns;
    RoleRule fallback;
};

// Types without a layout of their own get the default: corner (0,0) is a fixed label, the rest of
// row 0 and column 0 are plain labels, and (2,3), matching no rule, is numeric.
const GridLayout& grid_layout_for(std::string_view chart_type) {
    static const GridLayout kDefault{{{0, 0, false, true, true}},
                                     {{0, 0, false, false, true}},
                                     {{0, 0, false, false, true}},
                                     {0, 0, true, false, false}};
    // Row 0 is fixed headings except its first cell, which is a label the user may change. Columns
    // 0 and 4 have rules with no flag set, so below the headings they take text without a warning.
    static const GridLayout kScatter{{{0, 0, false, false, true}},
                                     {{0, 0, false, true, true}},
                                     {{0, 0, false, false, false}, {4, 0, false, false, false}},
                                     {0, 0, true, false, false}};
    // Two heading rows and two heading columns; the four cells where they cross are all fixed.
    static const GridLayout kTwoByTwo{
        {{0, 0, false, true, true}, {0, 1, false, true, true}, {1, 0, false, true, true}, {1, 1, false, true, true}},
        {{0, 0, false, false, true}, {1, 0, false, false, true}},
        {{0, 0, false, false, true}, {1, 0, false, false, true}},
        {0, 0, true, false, false}};
    const std::string type = normalize_chart_type(chart_type);
    if (type == "scatter") return kScatter;
    if (type == "2row2col") return kTwoByTwo;
    return kDefault;
}

// Row and column rules both keep their index in `row`, so this one search serves both lists.
const RoleRule* first_rule(const std::vector<RoleRule>& rules, std::uint32_t index) {
    for (const RoleRule& r : rules)
        if (r.row == index) return &r;
    return nullptr;
}

// Colours are written 0xRRGGBB and split by rgb_of.
constexpr std::uint32_t kLabelFill = 0xf1f5f9, kCornerFill = 0xf8fafc, kCategoryFill = 0xe0f2fe,
                        kCategoryText = 0x0369a1, kSeriesFill = 0xfef3c7, kSeriesText = 0x92400e,
                        kWarningFill = 0xfffbeb, kWarningText = 0x92400e, kSky = 0x0ea5e9, kAmber = 0xf59e0b;


// Compares just the payload that the kind uses, so a leftover value in the other field does not
// count as a difference.
bool same_cell(const link::DataCell& a, const link::DataCell& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == link::DataCell::Kind::Number) return a.number == b.number;
    return a.text == b.text;
}

}  // namespace

// Each cast keeps the low eight bits: 0xf59e0b gives 245, 158, 11.
Rgb rgb_of(std::uint32_t hex) {
    return {std::uint8_t(hex >> 16), std::uint8_t(hex >> 8), std::uint8_t(hex)};
}

// Folds the two aliases into the type whose layout they share. The match is exact, and other names
// pass through unchanged, so normalizing twice does no harm.
std::string normalize_chart_type(std::string_view chart_type) {
    if (chart_type == "donut") return "pie";
    if (chart_type == "bubble") return "scatter";
    return std::string(chart_type);
}

// Reads the row and column rules alone, without the cell rules and without regard to a turned
// grid. Scatter's column 0 has a rule but no label flag, so it is no header column.
std::pair<bool, bool> header_line_flags(std::string_view chart_type, std::uint32_t row, std::uint32_t column) {
    const GridLayout& layout = grid_layout_for(chart_type);
    const RoleRule* r = first_rule(layout.rows, row);
    const RoleRule* c = first_rule(layout.columns, column);
    return {r && r->label, c && c->label};
}

// The flags come from the layout; the header kind is worked out separately from the header lines
// and then adjusted for turned grids and for the Mekko width line.
CellRole cell_role(std::string_view chart_type, bool transposed, std::uint32_t row, std::uint32_t column) {
    const std::string type = normalize_chart_type(chart_type);
    const GridLayout& layout = grid_layout_for(type);
    RoleRule flags = layout.fallback;
    bool found = false;
    for (const RoleRule& r : layout.cells)
        if (r.row == row && r.column == column) {
            flags = r;
            found = true;
            break;
        }
    if (!found) {
        if (const RoleRule* r = first_rule(layout.rows, row)) flags = *r;
        else if (const RoleRule* c = first_rule(layout.columns, column)) flags = *c;
    }
    // The flags are copied from the one matching rule; the two header fields are filled in below.
    CellRole role{flags.numeric, flags.fixed, flags.label, false, HeaderKind::None};
    const auto [header_row, header_column] = header_line_flags(type, row, column);
    role.header = header_row && header_column ? HeaderKind::Both
                  : header_row                ? HeaderKind::Category
                  : header_column             ? HeaderKind::Series
                                              : HeaderKind::None;
    // In a turned grid the first row names series and the first column names categories. A corner
    // keeps Both, as it belongs to either side.
    if (transposed && role.header == HeaderKind::Category) role.header = HeaderKind::Series;
    else if (transposed && role.header == HeaderKind::Series) role.header = HeaderKind::Category;
    // The width line is row 1, or column 1 when turned. Its head, (1,0) or (0,1), is at this point
    // a Series header and becomes Category, so that the whole line takes the category colours.
    if (type == "barMekko" && (transposed ? column : row) == 1) {
        role.mekko_width = true;
        if (role.header == HeaderKind::Series) role.header = HeaderKind::Category;
    }
    // Scatter columns from index 5 on lie outside its data, so anything entered there counts as a
    // change to the layout.
    if (type == "scatter" && column >= 5) role.fixed = true;
    return role;
}

// Later steps override earlier ones: label, header kind, width line, warning. Bold is set by the
// label step and survives the header colours.
CellPaint cell_paint(const CellRole& role, bool header_row, bool header_column, bool text_in_numeric) {
    CellPaint paint;
    if (role.label) {
        paint.fill = rgb_of(kLabelFill);
        paint.bold = true;
    }
    if (role.header == HeaderKind::Both) {
        paint.fill = rgb_of(kCornerFill);
    } else if (role.header == HeaderKind::Category) {
        paint.fill = rgb_of(kCategoryFill);
        paint.text = rgb_of(kCategoryText);
    } else if (role.header == HeaderKind::Series) {
        paint.fill = rgb_of(kSeriesFill);
        paint.text = rgb_of(kSeriesText);
    }
    if (role.mekko_width) {
        paint.fill = rgb_of(kCategoryFill);
        paint.text = rgb_of(kCategoryText);
    }
    const Rgb line = rgb_of(role.header == HeaderKind::Series && !role.mekko_width ? kAmber : kSky);
    // A corner borders both sides, so its two rules get one colour each: sky below, amber to the
    // right.
    if (header_row) paint.row_line = role.header == HeaderKind::Both ? rgb_of(kSky) : line;
    if (header_column) paint.column_line = role.header == HeaderKind::Both ? rgb_of(kAmber) : line;
    // Comes last so that a warning also shows over the width line's colours. Labels are exempt,
    // since text is what they hold.
    if (text_in_numeric && role.numeric && !role.label) {
        paint.fill = rgb_of(kWarningFill);
        paint.text = rgb_of(kWarningText);
        paint.warning = true;
    }
    return paint;
}

// False for an ordinary value cell, which lets the styling passes leave it alone.
bool paint_shows(const CellPaint& paint) {
    return paint.fill || paint.text || paint.bold || paint.warning || paint.row_line || paint.column_line;
}

// Writes just the font's colour, bold and italic into the workbook; fill and rules are drawn
// through decoration_at instead.
void apply_paint_style(sheet::Workbook& workbook, std::uint32_t row, std::uint32_t column, const CellPaint& paint) {
    if (workbook.sheet_count() == 0) return;
    sheet::Sheet* first = workbook.sheet_mut(0);
    // Starts from the style in effect at the cell, so its number format and alignment survive the
    // change.
    sheet::Style style = workbook.styles.get(sheet::effective_style_id(*first, row, column));
    // Without a paint colour the font goes back to automatic, which is how a cleared warning loses
    // its colour.
    style.font.color = paint.text ? sheet::Color::from_rgb((std::uint32_t(paint.text->r) << 16) |
                                                           (std::uint32_t(paint.text->g) << 8) | paint.text->b)
                                  : sheet::Color::automatic();
    style.font.bold = paint.bold;
    style.font.italic = paint.warning;
    sheet::set_cell_style_at(*first, row, column, workbook.styles.intern(style));
}

// Text such as "n/a" in a value cell counts, and so does TRUE, since cell_grid_value hands
// booleans over as text. Text of spaces alone does not.
bool text_in_value_cell(const CellRole& role, const link::DataCell& cell) {
    return role.numeric && !role.label && cell.kind == link::DataCell::Kind::Text &&
           !trim_unicode_space(cell.text).empty();
}

GridRows grid_rows_of_document(const Json& document) {
    GridRows rows = link::sheet_grid_from_document(document).rows;
    // The first row sets the width for all: with rows of 3, 2 and 4 cells, the second is padded to
    // 3 and the third is cut to 3.
    const std::size_t width = rows.empty() ? 0 : rows.front().size();
    for (auto& row : rows) row.resize(width);
    return rows;
}

// Gives counts, not last indexes: a single filled cell at row 2, column 4 gives {3, 5}, and a grid
// without content gives {0, 0}.
std::pair<std::uint32_t, std::uint32_t> grid_used_extent(const GridRows& rows) {
    std::uint32_t used_rows = 0, used_columns = 0;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c].kind != link::DataCell::Kind::Empty) {
                used_rows = std::max(used_rows, std::uint32_t(r + 1));
                used_columns = std::max(used_columns, std::uint32_t(c + 1));
            }
    return {used_rows, used_columns};
}

Json series_data_of_rows(const Json& document, GridRows rows) {
    return link::series_data_from_cells(document, std::move(rows));
}

Json grid_rows_json(const GridRows& rows) {
    Json out = Json::array();
    for (const auto& row : rows) {
        Json cells = Json::array();
        for (const auto& cell : row) {
            // JSON has no NaN or infinity, so a number that is not finite is written as null, like
            // an empty cell.
            if (cell.kind == link::DataCell::Kind::Number)
                cells.push_back(std::isfinite(cell.number) ? Json(cell.number) : Json(nullptr));
            else if (cell.kind == link::DataCell::Kind::Text)
                cells.push_back(cell.text);
            else
                cells.push_back(nullptr);
        }
        out.push_back(std::move(cells));
    }
    return out;
}

// Booleans become the words a sheet shows. Empty text and the remaining kinds, errors among them,
// count as empty.
link::DataCell cell_grid_value(const sheet::Value& value) {
    if (value.is_number()) return link::DataCell::of_number(value.as_number());
    if (value.is_text() && !value.as_text().empty()) return link::DataCell::of_text(value.as_text());
    if (value.is_bool()) return link::DataCell::of_text(value.as_bool() ? "TRUE" : "FALSE");
    return link::DataCell::empty();
}

// The grid starts at A1 even when the used range begins further in, so its indexes equal sheet
// coordinates. Without a document, a sheet or content it is a single empty cell, never a grid
// without rows.
GridRows first_sheet_grid(const sheet::Engine& engine) {
    const GridRows none{{link::DataCell::empty()}};
    const sheet::OpenWorkbook* doc = engine.active_document();
    if (!doc || !doc->workbook || doc->workbook->sheet_count() == 0) return none;
    const sheet::Sheet& first = doc->workbook->sheet(0);
    const auto used = sheet::sheet_used_range(first);
    if (!used) return none;
    // Columns are bounded first and rows take what is left, so columns times height stays within
    // the bound. Were the bound 1000, 30 columns would leave 33 rows, 990 cells. The column count
    // is at least 1, so the division below is defined.
    const std::size_t columns = std::min<std::size_t>(std::size_t(used->end.col) + 1, link::kMaxSheetGridCells);
    const std::size_t height = std::min<std::size_t>(std::size_t(used->end.row) + 1, link::kMaxSheetGridCells / columns);
    GridRows rows(height, std::vector<link::DataCell>(columns));
    for (std::uint32_t r = 0; r < height; ++r)
        for (std::uint32_t c = 0; c < columns; ++c) rows[r][c] = cell_grid_value(sheet::cell_value_at(first, r, c));
    return rows;
}

// Tells when first_sheet_grid would cut the sheet, by naming a cell in the last used row; none
// when the sheet fits.
std::optional<std::string> sheet_grid_past_bound(const sheet::Engine& engine) {
    const sheet::OpenWorkbook* doc = engine.active_document();
    if (!doc || !doc->workbook || doc->workbook->sheet_count() == 0) return std::nullopt;
    const sheet::Sheet& first = doc->workbook->sheet(0);
    const auto used = sheet::sheet_used_range(first);
    // The product is taken in 64 bits, as two 32-bit counts can multiply past 32 bits.
    if (!used || (std::uint64_t(used->end.row) + 1) * (std::uint64_t(used->end.col) + 1) <= link::kMaxSheetGridCells)
        return std::nullopt;
    // The cell the user put there: the last one of the last row.
    std::uint32_t column = used->end.col;
    while (column > 0 && !first.cells.get(used->end.row, column)) --column;
    // The used range's corner can itself be empty: with content in Z1 and A5000 it is Z5000, and
    // the walk to the left ends at A5000.
    return link::sheet_cell_name(used->end.row, column);
}

namespace {

// Whether the chart's category axis (the left one of a horizontal chart)
// writes its labels as dates.
bool category_axis_reads_dates(const Json& document) {
    const Json* at = &document;
    // The lookup is made just on an object; for another kind of document the end iterator stands
    // in and the loop below returns false at its first step.
    const auto orientation = document.is_object() ? document.find("orientation") : document.end();
    const bool horizontal = document.is_object() && orientation != document.end() && *orientation == "horizontal";
    // Steps down one key at a time; a missing key or a value that is no object on the way means
    // the axis does not read dates.
    for (const char* key : {"axes", horizontal ? "left" : "bottom", "labels", "dateFormat", "treatAsDate"}) {
        if (!at->is_object()) return false;
        const auto next = at->find(key);
        if (next == at->end()) return false;
        at = &*next;
    }
    return *at == true;
}

}  // namespace

// Swaps numeric labels for their formatted text, so that a heading of 0.25 formatted as 0% reaches
// the chart as "25%". Values keep their numbers. The rows must line up with the first sheet from
// A1, because formats are looked up by grid index.
GridRows labels_as_shown(const sheet::Engine& engine, const Json& document, GridRows rows) {
    const sheet::OpenWorkbook* doc = engine.active_document();
    if (!doc || !doc->workbook || doc->workbook->sheet_count() == 0) return rows;
    const sheet::Workbook& book = *doc->workbook;
    const sheet::Sheet& first = book.sheet(0);
    // Called without cells, just to learn the chart's kind and whether its grid is turned.
    const link::ChartGrid shape = link::grid_with_cells(document, {});
    const bool scatter = shape.kind == link::ChartKind::Scatter;
    const bool date_axis = category_axis_reads_dates(document);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            link::DataCell& cell = rows[r][c];
            // A scatter's first column is not treated as labels, so its numbers stay numbers.
            const bool label = r == 0 || (c == 0 && !scatter);
            if (!label || cell.kind != link::DataCell::Kind::Number) continue;
            // Categories run down the first column of a turned grid, along
            // the first row of another.
            const bool category = !scatter && (shape.transposed ? c == 0 && r > 0 : r == 0 && c > 0);
            // The axis turns these numbers into dates itself and needs them unformatted. Series
            // names are still converted.
            if (category && date_axis) continue;
            const auto row = std::uint32_t(r), column = std::uint32_t(c);
            if (book.styles.get(sheet::effective_style_id(first, row, column)).number_format() == "General") continue;
            std::string shown = sheet::cell_formatted_text(book, 0, row, column);
            // A format that shows nothing, such as ";;;", would blank the label, so the number is
            // kept then.
            if (!trim_unicode_space(shown).empty()) cell = link::DataCell::of_text(std::move(shown));
        }
    return rows;
}

// The document's id goes with its edit count, so two documents with equal counts still compare as
// different. Without a document both are 0.
WorkbookVersion workbook_version(const sheet::Engine& engine) {
    const sheet::OpenWorkbook* doc = engine.active_document();
    if (!doc) return {0, 0};
    return {doc->doc_id, doc->edit_count};
}

ChartSheetLayout::ChartSheetLayout(std::string chart_type, bool transposed, const GridRows& rows)
    : chart_type_(std::move(chart_type)), transposed_(transposed) {
    // Runs after the type and the orientation are set, since it asks role_at which cells are
    // fixed.
    remember_fixed(rows);
}

// Replaces the whole snapshot. Empty fixed cells are not recorded; layout_cells_changed catches
// content that appears in one later.
void ChartSheetLayout::remember_fixed(const GridRows& rows) {
    fixed_.clear();
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (role_at(std::uint32_t(r), std::uint32_t(c)).fixed && rows[r][c].kind != link::DataCell::Kind::Empty)
                fixed_[{std::uint32_t(r), std::uint32_t(c)}] = rows[r][c];
}

CellRole ChartSheetLayout::role_at(std::uint32_t row, std::uint32_t column) const {
    return cell_role(chart_type_, transposed_, row, column);
}

// `holds_text` is the outcome of text_in_value_cell, not merely whether the cell contains text.
CellPaint ChartSheetLayout::paint_at(std::uint32_t row, std::uint32_t column, bool holds_text) const {
    const auto [header_row, header_column] = header_line_flags(chart_type_, row, column);
    return cell_paint(role_at(row, column), header_row, header_column, holds_text);
}

sheet::ui::CellDecoration ChartSheetLayout::decoration_at(std::uint32_t row, std::uint32_t column,
                                                           bool holds_text) const {
    const CellPaint paint = paint_at(row, column, holds_text);
    const auto color = [](const std::optional<Rgb>& rgb, float alpha) -> std::optional<toolkit::Color> {
        if (!rgb) return std::nullopt;
        return toolkit::Color::rgb((std::uint32_t(rgb->r) << 16) | (std::uint32_t(rgb->g) << 8) | rgb->b, alpha);
    };
    sheet::ui::CellDecoration decoration;
    // The fill lies over the cell's text: see-through (89 of 255), its
    // colour chosen so that over the white sheet it shows the mark's own.
    if (paint.fill) {
        // The colour arrives with its channels multiplied by alpha in 0 to 255; it is scaled to 0
        // to 1 and then converted to straight alpha.
        const sheet::ui::TranslucentColor t = sheet::ui::translucent_color(paint.fill->r, paint.fill->g, paint.fill->b);
        decoration.fill = PremultipliedColor{t.r / 255.0f, t.g / 255.0f, t.b / 255.0f, t.a / 255.0f}.straight();
    }
    // A header row is ruled off below and a header column on its right, both opaque, unlike the
    // fill.
    decoration.bottom_rule = color(paint.row_line, 1.0f);
    decoration.right_rule = color(paint.column_line, 1.0f);
    decoration.tags = tags_at(row, column);
    return decoration;
}

std::array<std::optional<sheet::ui::CellTag>, 2> ChartSheetLayout::tags_at(std::uint32_t row,
                                                                          std::uint32_t column) const {
    // The first tag sits at the top-right corner with an arrow to the right,
    // the second at the bottom-left with one down; blue names the category
    // side, amber the series side.
    const auto top_right = [](const char* text, bool blue) {
        return std::optional<sheet::ui::CellTag>(sheet::ui::CellTag{text, blue, true, true});
    };
    const auto bottom_left = [](const char* text, bool blue) {
        return std::optional<sheet::ui::CellTag>(sheet::ui::CellTag{text, blue, false, false});
    };
    // A chart without a Both cell, such as a scatter, gets no tags, while the two-by-two layout
    // has four such cells and tags each of them.
    const bool corner = role_at(row, column).header == HeaderKind::Both;
    const bool s = transposed_;
    // A Mekko chart's corner carries just the category tag. The series tag sits on the width head
    // beside "Width", at (1,0), or at (0,1) when turned.
    if (chart_type_ == "barMekko") {
        if (corner) return s ? std::array{std::optional<sheet::ui::CellTag>{}, bottom_left("X-labels", true)}
                             : std::array{top_right("X-labels", true), std::optional<sheet::ui::CellTag>{}};
        if (!s && row == 1 && column == 0) return {top_right("Width", true), bottom_left("Series", false)};
        if (s && row == 0 && column == 1) return {top_right("Series", false), bottom_left("Width", true)};
        return {};
    }
    // Turning the grid swaps the texts and colours of the two tags while their places in the cell
    // stay.
    if (corner) return s ? std::array{top_right("Series", false), bottom_left("X-labels", true)}
                         : std::array{top_right("X-labels", true), bottom_left("Series", false)};
    return {};
}

bool ChartSheetLayout::layout_cells_changed(const GridRows& rows) const {
    // First the remembered cells: a different value counts as a change, and so does a cell that
    // has dropped out of the grid, as after deleting its row.
    for (const auto& [at, was] : fixed_) {
        const bool inside = at.first < rows.size() && at.second < rows[at.first].size();
        if (!inside || !same_cell(rows[at.first][at.second], was)) return true;
    }
    // Then new content in fixed cells that were empty at the snapshot, for instance an entry in a
    // scatter's column 5.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c].kind != link::DataCell::Kind::Empty && !fixed_.contains({std::uint32_t(r), std::uint32_t(c)}) &&
                role_at(std::uint32_t(r), std::uint32_t(c)).fixed)
                return true;
    return false;
}

// With `every_cell` plain cells are written too, which clears old font changes, and the warning
// flags stay as they were. Without it just the cells whose paint shows are written, and the flags
// are recorded as the starting point for take_restyles.
void ChartSheetLayout::style_all(sheet::Workbook& workbook, const GridRows& rows, bool every_cell) {
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const auto at = std::pair{std::uint32_t(r), std::uint32_t(c)};
            const bool warning = text_in_value_cell(role_at(at.first, at.second), rows[r][c]);
            const CellPaint paint = paint_at(at.first, at.second, warning);
            if (every_cell || paint_shows(paint)) apply_paint_style(workbook, at.first, at.second, paint);
            if (!every_cell) text_flags_[at] = warning;
        }
    // A row with a cell of two tags (the corner, a Mekko chart's width head)
    // is made tall enough to show them one above the other at their size
    // with a line of text between them: the cell's own text (a pie's
    // "Category") is set in the middle, clear of the tags in its top-right
    // and bottom-left corners, not under them at the bottom.
    sheet::Sheet* first = workbook.sheet_count() > 0 ? workbook.sheet_mut(0) : nullptr;
    if (first == nullptr) return;
    // Tags occur only within the first two rows and columns, so these four cells cover every
    // layout.
    for (std::uint32_t r = 0; r < 2; ++r)
        for (std::uint32_t c = 0; c < 2; ++c) {
            const auto tags = tags_at(r, c);
            if (!tags[0] || !tags[1]) continue;
            // The height is only ever raised; a row already taller keeps its size.
            if (sheet::row_height(*first, r) < sheet::ui::kTwoTagRowHeight) first->rows[r].size = sheet::ui::kTwoTagRowHeight;
            sheet::Style style = workbook.styles.get(sheet::effective_style_id(*first, r, c));
            // A cell already centred needs no new style, so repeated passes leave it untouched.
            if (style.align.v == sheet::VAlign::Center) continue;
            style.align.v = sheet::VAlign::Center;
            sheet::set_cell_style_at(*first, r, c, workbook.styles.intern(style));
        }
}

// Gives the cells to restyle and updates the flags as it goes, so a second call with the same rows
// gives nothing. The caller has to apply what it receives.
std::vector<std::pair<std::pair<std::uint32_t, std::uint32_t>, CellPaint>> ChartSheetLayout::take_restyles(
    const GridRows& rows) {
    std::vector<std::pair<std::pair<std::uint32_t, std::uint32_t>, CellPaint>> out;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const auto at = std::pair{std::uint32_t(r), std::uint32_t(c)};
            const bool warning = text_in_value_cell(role_at(at.first, at.second), rows[r][c]);
            const auto old = text_flags_.find(at);
            const bool seen = old != text_flags_.end();
            // Typing "n/a" over a number turns the flag from false to true and lists the cell with
            // the warning paint; typing 12 afterwards turns it back and lists the cell again.
            if (seen && old->second == warning) continue;
            text_flags_[at] = warning;
            const CellPaint paint = paint_at(at.first, at.second, warning);
            // A known cell is listed even when its new paint shows nothing, as the old warning
            // must be wiped. A cell met for the first time has nothing to wipe and is listed only
            // if its paint shows.
            if (seen || paint_shows(paint)) out.emplace_back(at, paint);
        }
    return out;
}

// Answers from the recorded flags without looking at the sheet, so it is as current as the last
// pass that set them. A cell not yet met holds no warning.
bool ChartSheetLayout::holds_warning(std::uint32_t row, std::uint32_t column) const {
    const auto flag = text_flags_.find({row, column});
    return flag != text_flags_.end() && flag->second;
}

}  // namespace kg::data::pptx
