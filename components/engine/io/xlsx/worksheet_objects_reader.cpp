// Hyperlinks, table parts, page setup and protection of a worksheet part.
#include <algorithm>
#include <cmath>

#include "components/model/workbook/comments_links.h"
#include "components/model/workbook/tables_filters.h"
#include "components/model/workbook/protection.h"
#include "components/model/workbook/sheet_access.h"
#include "components/engine/io/xlsx/file_formulas.h"
#include "components/engine/io/xlsx/table_part.h"
#include "components/engine/io/xlsx/worksheet_element_readers.h"
#include "components/engine/io/xlsx/worksheet_reader_parts.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;
using kg::formats::opc::XmlNode;
using x::FileErrorKind;
using x::SpreadsheetFileError;

namespace {

// Cells one sheet's hyperlinks may cover; a link over a range is kept per cell.
constexpr std::size_t kMaxHyperlinkCells = 10000;

// The position of a name in the list is the value cast to the enum, so the list must keep the
// order of TotalsFunction: "sum" stands at index 6 and must be the enumerator with value 6. A name
// that is not listed gives None, as "none" does.
TotalsFunction totals_function(std::string_view name) {
    constexpr std::string_view names[] = {"none", "average", "count", "countNums", "max",
                                          "min",  "sum",     "stdDev", "var",      "custom"};
    for (std::size_t i = 0; i < std::size(names); ++i)
        if (names[i] == name) return static_cast<TotalsFunction>(i);
    return TotalsFunction::None;
}

TableColumn read_table_column(const XmlNode& c, const std::vector<Style>* differential_formats) {
    TableColumn col;
    // The attribute is an index into the book's differential formats. It comes from the file, so
    // it is checked against the list's size before use; an index past the end, or a read without
    // that list, leaves the column's data format unset.
    if (auto dxf = x::xml_attr_u32(c, "dataDxfId"); dxf && differential_formats != nullptr && *dxf < differential_formats->size())
        col.data_format = (*differential_formats)[*dxf];
    // Characters such as a line break inside a header are written in the file as escapes like
    // _x000a_, so the name is unescaped before it is kept.
    col.name = x::unescape_ooxml_string(x::xml_attr(c, "name").value_or(""));
    col.totals = totals_function(x::xml_attr(c, "totalsRowFunction").value_or("none"));
    if (auto label = x::xml_attr(c, "totalsRowLabel")) col.totals_label = std::string(*label);
    // A label and a formula for the totals cell share one field. The formula is read second and so
    // replaces the label when a column carries both.
    if (const XmlNode* f = x::xml_child(c, "totalsRowFormula")) col.totals_label = formula_text_from_file(x::xml_text(*f));
    if (const XmlNode* f = x::xml_child(c, "calculatedColumnFormula"))
        col.formula = formula_text_from_file(x::xml_text(*f));
    if (auto unique = x::xml_attr(c, "uniqueName")) col.unique_name = std::string(*unique);
    if (const XmlNode* xml = x::xml_child(c, "xmlColumnPr")) {
        XmlColumnPr pr;
        pr.map_id = x::xml_attr_u32(*xml, "mapId").value_or(0);
        pr.xpath = std::string(x::xml_attr(*xml, "xpath").value_or(""));
        pr.data_type = std::string(x::xml_attr(*xml, "xmlDataType").value_or(""));
        pr.denormalized = x::xml_attr_bool(*xml, "denormalized").value_or(false);
        col.xml = std::move(pr);
    }
    return col;
}

}  // namespace

// Turns each link element into one Hyperlink and stores a copy of it for every cell of its range.
// A link whose range is absent or does not parse is passed over without a warning.
void SheetObjectsReader::hyperlinks(const XmlNode& element, Sheet& sheet) {
    std::size_t stored = 0;
    for (const XmlNode* link : x::xml_children(element, "hyperlink")) {
        auto ref = x::xml_attr(*link, "ref");
        auto range = ref ? parse_range_ref(*ref) : std::nullopt;
        if (!range) continue;
        Hyperlink h;
        // Only an id that finds its relationship makes the link external. With an id that finds
        // nothing, the link is treated as one inside the book and its target comes from the
        // location alone.
        if (auto id = x::xml_attr(*link, "id"))
            if (const x::Relationship* rel = rels.find(*id)) {
                h.target = rel->target;
                h.external = true;
            }
        const std::string_view location = x::xml_attr(*link, "location").value_or("");
        // An external link joins both parts: target "book.xlsx" with location "Sheet2!A1" becomes
        // "book.xlsx#Sheet2!A1". An internal one has only the location, stored without leading '#'
        // signs, so "#Sheet2!A1" and "Sheet2!A1" end up the same.
        if (h.external) {
            if (!location.empty()) h.target += "#" + std::string(location);
        } else {
            std::string_view t = location;
            while (!t.empty() && t.front() == '#') t.remove_prefix(1);
            h.target = std::string(t);
        }
        if (auto tip = x::xml_attr(*link, "tooltip")) h.tooltip = std::string(*tip);
        if (auto display = x::xml_attr(*link, "display")) h.display = std::string(*display);
        // A link with only a tooltip (a note shown on pointing) is kept too.
        if (h.target.empty() && (!h.tooltip || h.tooltip->empty())) continue;
        // Both ends of the range are inclusive, and cells are filled row by row. The order matters
        // at the limit: a single link over A1:J2000 keeps rows 1 to 1000, ten cells each, and
        // loses the rest.
        for (std::uint32_t r = range->start.row; r <= range->end.row; ++r)
            for (std::uint32_t c = range->start.col; c <= range->end.col; ++c) {
                // Tested before storing, so exactly 10000 cells give no warning; the next one
                // does. Returning here also drops the remaining links of the element, which is why
                // the warning is pushed once.
                if (stored == kMaxHyperlinkCells) {
                    if (context.warnings != nullptr)
                        x::push_import_warning_owned(*context.warnings, "sheet \"" + sheet.name +
                                                                            "\": hyperlinks past the first 10000 cells were dropped");
                    return;
                }
                // A later link over the same cell replaces the earlier one, yet both count towards
                // the limit, since the counter goes up with each store and not with each distinct
                // cell.
                sheet.hyperlinks[CellRef{r, c}] = h;
                ++stored;
            }
    }
}

// Follows each tablePart through its relationship to a part of its own, builds a Table from it and
// appends it to the sheet. A part that cannot be used is skipped and the loop goes on; the one
// failure handed back to the caller is a part that is too large.
Result<void, SpreadsheetFileError> SheetObjectsReader::table_parts(const XmlNode& element, Sheet& sheet) {
    const FilterReadContext filters{context.differential_formats, context.warnings};
    // The taken names and the column count come from the context when it has them, so they carry
    // on from what was read with it before. Without them, local ones serve this call, the names
    // starting from the tables the sheet already holds.
    TableNamesTaken names_on_sheet;
    for (const Table& t : sheet.tables) names_on_sheet.add(t.name);
    TableNamesTaken& names_taken = context.table_names != nullptr ? *context.table_names : names_on_sheet;
    std::uint64_t kept_on_sheet = 0;
    std::uint64_t& kept_columns = context.table_columns != nullptr ? *context.table_columns : kept_on_sheet;
    for (const XmlNode* entry : x::xml_children(element, "tablePart")) {
        auto id = x::xml_attr(*entry, "id");
        const x::Relationship* rel = id ? rels.find(*id) : nullptr;
        if (rel == nullptr || rel->external) continue;
        const std::string target = x::resolve_relationship_target(part, rel->target);
        auto tree = x::read_xml_part(*context.package, target);
        if (!tree) {
            if (tree.error().kind == FileErrorKind::TooLarge) return tree.error();
            if (context.warnings != nullptr)
                x::push_import_warning_owned(*context.warnings, "skipped " + target + ": " + x::fmt_open_error(tree.error()));
            continue;
        }
        // Reading succeeded but there was no such part, which is told apart from the error above
        // so that the warning can say so.
        if (!tree->has_value()) {
            if (context.warnings != nullptr) x::push_import_warning_owned(*context.warnings, "missing part " + target);
            continue;
        }
        const XmlNode& root = **tree;
        auto ref = x::xml_attr(root, "ref");
        auto range = ref ? parse_range_ref(*ref) : std::nullopt;
        if (!range) continue;
        Table t;
        t.range = *range;
        // Asked as soon as the range is known and before any column is read, so a refused table
        // costs no parsing of its columns, takes no id and claims no name.
        if (!take_table_columns(t, kept_columns)) {
            if (context.warnings != nullptr) x::push_import_warning(*context.warnings, kTablesPastColumnLimit);
            continue;
        }
        if (auto display = x::xml_attr(root, "displayName")) t.name = std::string(*display);
        else t.name = std::string(x::xml_attr(root, "name").value_or("Table"));
        t.header_row = x::xml_attr_u32(root, "headerRowCount").value_or(1) != 0;
        t.totals_row = x::xml_attr_u32(root, "totalsRowCount").value_or(0) != 0;
        std::uint32_t counter = 0;
        // Tables are numbered by a running counter, not by the id in their part. The counter stops
        // at its largest value instead of wrapping round to 0.
        std::uint32_t& next = context.table_counter != nullptr ? *context.table_counter : counter;
        if (next < 0xFFFFFFFFu) ++next;
        t.id = next;
        // The ids as the file gives them are kept beside the model's own, with 0 for one left out.
        // The column ids follow the file's column list, which is gathered before settling can
        // change the table's columns.
        FileTableIds ids{x::xml_attr_u32(root, "id").value_or(0), {}};
        if (const XmlNode* cols = x::xml_child(root, "tableColumns"))
            for (const XmlNode* c : x::xml_children(*cols, "tableColumn")) {
                t.columns.push_back(read_table_column(*c, context.differential_formats));
                ids.column_ids.push_back(x::xml_attr_u32(*c, "id").value_or(0));
            }
        // The model holds the table as its saved part will: a column list
        // as wide as the range, the names a save writes.
        const std::string read_name = t.name;
        // Must run after the columns are read and before the filter, since the button test below
        // sizes its list by the settled columns. It may also change the name, so the name as read
        // is copied first, for the warning.
        settle_read_table(sheet.cells, t, names_taken);
        if (t.name != read_name && context.warnings != nullptr)
            x::push_import_warning_owned(*context.warnings, table_renamed_warning(read_name, t, sheet.name));
        // Style and stripes are cleared first, so a table without a tableStyleInfo element ends up
        // with no style and not with whatever a new Table starts with.
        t.style.clear();
        t.banded_rows = t.banded_cols = t.first_col = t.last_col = false;
        if (const XmlNode* info = x::xml_child(root, "tableStyleInfo")) {
            t.style = std::string(x::xml_attr(*info, "name").value_or(""));
            t.banded_rows = x::xml_attr_bool(*info, "showRowStripes").value_or(false);
            t.banded_cols = x::xml_attr_bool(*info, "showColumnStripes").value_or(false);
            t.first_col = x::xml_attr_bool(*info, "showFirstColumn").value_or(false);
            t.last_col = x::xml_attr_bool(*info, "showLastColumn").value_or(false);
        }
        t.filter_button = false;
        if (const XmlNode* filter = x::xml_child(root, "autoFilter")) {
            // A filter whose every column hides its button is that of a
            // table with its buttons off (filtered by a slicer).
            std::vector<bool> hidden(t.columns.size(), false);
            for (const XmlNode* column : x::xml_children(*filter, "filterColumn")) {
                const auto col = x::xml_attr_u32(*column, "colId");
                if (col && *col < hidden.size()) hidden[*col] = x::xml_attr_bool(*column, "hiddenButton").value_or(false);
            }
            // A column with no filterColumn entry counts as showing its button. In a table of
            // three columns, hiding two leaves the buttons on; hiding all three turns them off. A
            // table without an autoFilter element has them off too.
            t.filter_button = hidden.empty() || std::find(hidden.begin(), hidden.end(), false) != hidden.end();
            // Only the criteria are taken; the range written in the filter is dropped, as the
            // table's own range governs.
            if (auto f = read_auto_filter(filters, *filter)) t.filter = std::move(f->criteria);
        }
        if (x::xml_attr(root, "tableType").value_or("") == "xml") {
            t.table_type = "xml";
            t.connection_id = x::xml_attr_u32(root, "connectionId");
        }
        // The table and its file ids are pushed together, after the last point where a table can
        // be skipped, so the two lists grow in step.
        sheet.tables.push_back(std::move(t));
        table_ids.push_back(std::move(ids));
    }
    // A table has a data row, whatever the file gave it.
    for (std::string& text : give_read_tables_data_rows(sheet))
        if (context.warnings != nullptr) x::push_import_warning_owned(*context.warnings, std::move(text));
    return {};
}

// Hands the criteria of the first filtered table to the sheet, which has room for one filter. A
// filter the sheet already has is left alone, and further filtered tables keep theirs.
void move_table_filter_to_sheet(Sheet& sheet) {
    if (sheet.autofilter) return;
    for (Table& t : sheet.tables) {
        if (t.filter.empty()) continue;
        // The filter range starts at the table's first column: the criteria
        // keep their column offsets.
        sheet.autofilter = AutoFilter{table_filter_range(t), std::move(t.filter)};
        // A moved-from container has no promised content, so it is cleared to make sure the table
        // no longer counts as filtered.
        t.filter.clear();
        return;
    }
}

// Changes only the settings for which the element gives a usable value: an unknown paper code, an
// absent scale or an orientation other than landscape leaves what the sheet had.
void SheetObjectsReader::page_setup(const XmlNode& element, Sheet& sheet) {
    PrintSettings& p = sheet.print;
    if (x::xml_attr(element, "orientation").value_or("") == "landscape") p.orientation = PageOrientation::Landscape;
    if (auto size = x::xml_attr_u32(element, "paperSize"))
        if (auto paper = paper_size_name(*size)) p.paper = std::string(*paper);
    if (auto scale = x::xml_attr_u32(element, "scale")) p.scale = print_scale_from_file(*scale);
    // Fitting to pages is switched on outside this element, either by the reader's flag or by
    // sheetPr in the worksheet tree. The page counts here are ignored unless one of them says so.
    bool fit = fit_to_page;
    if (!fit)
        if (const XmlNode* pr = x::xml_child(worksheet, "sheetPr"))
            if (const XmlNode* setup = x::xml_child(*pr, "pageSetUpPr"))
                fit = x::xml_attr_bool(*setup, "fitToPage").value_or(false);
    if (fit) {
        // A count left out means one page, so fitToWidth="2" alone gives 2 wide by 1 tall.
        auto pages = [&](std::string_view name) { return fit_pages_from_file(x::xml_attr_u32(element, name).value_or(1)); };
        p.fit_to = std::pair{pages("fitToWidth"), pages("fitToHeight")};
    }
    // The sheet's own first page number (1 when the number is left out).
    if (x::xml_attr_bool(element, "useFirstPageNumber").value_or(false))
        p.first_page_number = x::xml_attr_u32(element, "firstPageNumber").value_or(1);
    // Pages down then across are all the sheet holds.
    if (context.warnings != nullptr) {
        if (x::xml_attr(element, "pageOrder") == std::optional<std::string_view>("overThenDown"))
            x::push_import_warning(*context.warnings, kPageOrderNotKept);
    }
}

// Each margin is read on its own: one that is absent or not a number keeps its present value,
// while one out of range is brought within it, 60 inches becoming 50.
void SheetObjectsReader::page_margins(const XmlNode& element, Sheet& sheet) {
    PageMargins& m = sheet.print.margins;
    auto read = [&](std::string_view name, float& into) {
        if (auto v = x::xml_attr_f64(element, name)) into = margin_from_file(*v).value_or(into);
    };
    read("left", m.left);
    read("right", m.right);
    read("top", m.top);
    read("bottom", m.bottom);
    read("header", m.header);
    read("footer", m.footer);
}

// Unlike the margins, an option left out here is set to false, whatever the sheet held before.
void SheetObjectsReader::print_options(const XmlNode& element, Sheet& sheet) {
    sheet.print.gridlines = x::xml_attr_bool(element, "gridLines").value_or(false);
    sheet.print.headings = x::xml_attr_bool(element, "headings").value_or(false);
    sheet.print.center_h = x::xml_attr_bool(element, "horizontalCentered").value_or(false);
    sheet.print.center_v = x::xml_attr_bool(element, "verticalCentered").value_or(false);
}

void SheetObjectsReader::header_footer(const XmlNode& element, Sheet& sheet) {
    PrintSettings& p = sheet.print;
    // One flag is shared by all six texts through the lambda's capture, so pictures in several of
    // them still give a single warning. It can be tested only after the last text is read.
    bool pictures = false;
    auto text = [&](std::string_view name) {
        const XmlNode* child = x::xml_child(element, name);
        // An absent child gives an empty text, which overwrites what the sheet had.
        if (child == nullptr) return std::string();
        return header_footer_from_file(x::xml_text(*child), pictures);
    };
    p.header = text("oddHeader");
    p.footer = text("oddFooter");
    p.even_header = text("evenHeader");
    p.even_footer = text("evenFooter");
    p.first_header = text("firstHeader");
    p.first_footer = text("firstFooter");
    // The first-page and even-page texts are kept even when these switches are off. The two
    // switches default to off, but scaling with the document and aligning with the margins default
    // to on.
    p.different_first = x::xml_attr_bool(element, "differentFirst").value_or(false);
    p.different_odd_even = x::xml_attr_bool(element, "differentOddEven").value_or(false);
    p.hf_scale_with_doc = x::xml_attr_bool(element, "scaleWithDoc").value_or(true);
    p.hf_align_with_margins = x::xml_attr_bool(element, "alignWithMargins").value_or(true);
    if (pictures && context.warnings != nullptr)
        x::push_import_warning(*context.warnings, kHeaderFooterPicturesNotKept);
}

// Serves both directions, with `rows` choosing the list. The list is emptied first, so an element
// read later replaces the breaks of an earlier one.
void SheetObjectsReader::breaks(const XmlNode& element, Sheet& sheet, bool rows) {
    std::vector<std::uint32_t>& into = rows ? sheet.print.row_breaks : sheet.print.col_breaks;
    into.clear();
    for (const XmlNode* brk : x::xml_children(element, "brk"))
        if (auto id = x::xml_attr_u32(*brk, "id"))
            if (add_page_break_from_file(into, *id, rows, sheet.name, context.warnings) == PageBreakTaken::full) break;
}

// Without sheet="1" the sheet is not protected, and the element's password and permissions are
// dropped with it. Otherwise the settings are gathered in a local value and replace the sheet's
// protection in one step at the end.
void SheetObjectsReader::sheet_protection(const XmlNode& element, Sheet& sheet) {
    if (!x::xml_attr_bool(element, "sheet").value_or(false)) return;
    SheetProtection p;
    p.password = read_protection_hash_attrs(element);
    // Selecting cells has the opposite default to the permissions below: an absent attribute means
    // selecting is allowed, and only "1" forbids it.
    p.select_locked = !x::xml_attr_bool(element, "selectLockedCells").value_or(false);
    p.select_unlocked = !x::xml_attr_bool(element, "selectUnlockedCells").value_or(false);
    // A permission attribute says the action is locked; absent means locked.
    auto allowed = [&](std::string_view name) { return !x::xml_attr_bool(element, name).value_or(true); };
    p.format_cells = allowed("formatCells");
    p.format_columns = allowed("formatColumns");
    p.format_rows = allowed("formatRows");
    p.insert_columns = allowed("insertColumns");
    p.insert_rows = allowed("insertRows");
    p.delete_columns = allowed("deleteColumns");
    p.delete_rows = allowed("deleteRows");
    p.sort = allowed("sort");
    p.autofilter = allowed("autoFilter");
    sheet.protection = std::move(p);
}

// Appends the ranges that may be edited under protection. They are kept whether or not the sheet
// itself is protected.
void SheetObjectsReader::protected_ranges(const XmlNode& element, Sheet& sheet) {
    for (const XmlNode* r : x::xml_children(element, "protectedRange")) {
        EditRange range;
        range.ranges = read_range_list(x::xml_attr(*r, "sqref").value_or(""));
        // Ranges that do not parse are already dropped from the list, so an entry is skipped only
        // when none of its ranges is left.
        if (range.ranges.empty()) continue;
        range.password = read_protection_hash_attrs(*r);
        range.title = std::string(x::xml_attr(*r, "name").value_or(""));
        if (auto sd = x::xml_attr(*r, "securityDescriptor")) range.security_descriptor = std::string(*sd);
        sheet.edit_ranges.push_back(std::move(range));
    }
}

}  // namespace kg::sheet::io
