// Table parts ("xl/tables/tableN.xml") of a sheet being written.
#include "components/engine/io/xlsx/table_part.h"
#include "components/model/workbook/tables_filters.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <set>

#include "base/unicode_text.h"
#include "base/utf8.h"
#include "components/core/value.h"
#include "components/model/workbook/drawings.h"
#include "components/engine/io/xlsx/file_formulas.h"
#include "components/engine/io/xlsx/worksheet_rules_writer.h"
#include "components/model/workbook/name_starts.h"
#include "components/model/workbook/sheet_access.h"
#include "formats/xlsx/names.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;

// Lowers each code point by itself with ICU's simple mapping, which depends on neither the locale
// nor the neighbouring letters. Column names are compared in this form, so "É" and "é" clash
// there, whereas `TableNamesTaken` folds ASCII letters only.
std::string unicode_lower(std::string_view text) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) append_utf8(out, static_cast<char32_t>(u_tolower(static_cast<UChar32>(next_scalar(text, pos)))));
    return out;
}

namespace {

// Letters and digits of ASCII, letters and numbers of Unicode from U+00AA
// on, and "." stay; every other character becomes "_" (a backslash in front
// stays too).
std::string clean_table_name(std::string_view name) {
    std::string out;
    std::size_t pos = 0;
    while (pos < name.size()) {
        const std::size_t at = pos;
        const char32_t c = next_scalar(name, pos);
        const bool ascii_ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.';
        const bool unicode_ok = c >= 170 && (u_isalpha(static_cast<UChar32>(c)) ||
                                             u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) ||
                                             (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_N_MASK) != 0);
        // Different names can come out alike: "a b" and "a-b" both give "a_b".
        // `table_name_for_file` therefore looks for clashes after the cleaning, not before it.
        if (ascii_ok || unicode_ok || (c == '\\' && at == 0)) append_utf8(out, c);
        else out += '_';
    }
    return out;
}

// The whole text must be a reference: "AB12" counts, while "AB12x" does not, as something is left
// over after the cell.
bool reads_as_cell(std::string_view text) {
    auto cell = parse_cell_ref_a1(text);
    return cell && cell->rest.empty();
}

// Indexed by the numeric value of `TotalsFunction`, so the order must be that of the enum. A
// function added there needs its entry here, or `write_table_part` reads past the end.
constexpr std::string_view kTotalsNames[] = {"",    "average", "count",  "countNums", "max",
                                             "min", "sum",     "stdDev", "var",       "custom"};

}  // namespace

// Gives one name for each column of the range, however many entries `table.columns` has, and no
// two alike when case is ignored. Earlier columns keep their names and later ones give way: "Qty",
// "qty" and a blank become "Qty", "qty2" and "Column3". The range must not end left of its start,
// as the width is unsigned.
std::vector<std::string> table_column_names(const Table& table) {
    std::vector<std::string> names;
    std::set<std::string> taken;
    const std::uint32_t width = table.range.end.col - table.range.start.col + 1;
    for (std::uint32_t i = 0; i < width; ++i) {
        std::string name;
        // Trimming only decides whether the name is blank; a name with spaces around it is kept
        // with them.
        if (i < table.columns.size() && !trim_unicode_space(table.columns[i].name).empty()) name = table.columns[i].name;
        else name = "Column" + std::to_string(i + 1);
        if (taken.contains(unicode_lower(name))) {
            for (std::uint32_t k = 2;; ++k) {
                // The number goes behind the full name, even one that ends in a digit: a second
                // "qty2" becomes "qty22".
                std::string candidate = name + std::to_string(k);
                if (!taken.contains(unicode_lower(candidate))) {
                    name = std::move(candidate);
                    break;
                }
            }
        }
        taken.insert(unicode_lower(name));
        names.push_back(std::move(name));
    }
    return names;
}

// Works on a copy, so the table in the sheet keeps its own criteria. The copy is returned
// unchanged when the sheet has no filter or the filter does not touch the table's range.
Table table_with_sheet_filter(const Sheet& sheet, std::size_t index) {
    Table table = sheet.tables[index];
    const auto& filter = sheet.autofilter;
    if (!filter || !range_intersection(table.range, filter->range)) return table;
    // The sheet's filter's criteria are the ones the commands edit: the
    // table's own are older (a column cleared in the pop-up must not come
    // back from them). The buttons stay as the table has them: a slicer
    // filters a table whose buttons are off.
    table.filter.clear();
    for (const auto& [offset, criterion] : filter->criteria) {
        // Criteria count columns from the filter's start, the table's from its own. With the
        // filter at column 2 and the table at column 3, offset 4 is column 6 and so offset 3 in
        // the table. The sum is made in 64 bits so that a large offset cannot wrap round into the
        // table.
        const std::uint64_t col = std::uint64_t{filter->range.start.col} + offset;
        if (col < table.range.start.col || col > table.range.end.col) continue;
        table.filter.emplace_back(static_cast<std::uint32_t>(col - table.range.start.col), criterion);
    }
    // Puts the criteria in column order; being stable, the sort leaves several entries for one
    // column in the order the sheet had them.
    std::stable_sort(table.filter.begin(), table.filter.end(),
                     [](const FilterColumn& a, const FilterColumn& b) { return a.first < b.first; });
    return table;
}

// The checks look at the cleaned name: "Sales 2024" becomes "Sales_2024", and "AB12", which reads
// as a cell, becomes "Table7" for id 7. If "Sales" is taken already, the next one becomes
// "Sales2". The result is entered in `names_taken`, so a second call for the same table would
// clash with the first; call it once for each table and set of names.
std::string table_name_for_file(std::string_view model_name, std::uint32_t id, TableNamesTaken& names_taken) {
    std::string name = clean_table_name(model_name);
    if (name.empty() || !starts_like_name(name) || reads_as_cell(name)) name = "Table" + std::to_string(id);
    if (names_taken.contains(name)) name += std::to_string(names_taken.first_free_number(name));
    names_taken.add(name);
    return name;
}

std::string table_renamed_warning(std::string_view read_name, const Table& table, std::string_view sheet) {
    TableNamesTaken none;
    // Tried against an empty set, the name can change only because of its own form. If it comes
    // back as it was, the rename must have come from a clash. `table.name` has to hold the new
    // name by now.
    const bool usable = table_name_for_file(read_name, table.id, none) == read_name;
    return "table \"" + std::string(read_name) + "\" on sheet \"" + std::string(sheet) + "\" was renamed \"" + table.name +
           (usable ? "\": an earlier table has its name" : "\": a table cannot have that name");
}

bool take_table_columns(const Table& table, std::uint64_t& kept) {
    // Widened before the arithmetic, so neither the width nor the sum below wraps at 32 bits. A
    // refused table leaves `kept` as it was, and a narrower one after it may still fit.
    const std::uint64_t width = std::uint64_t{table.range.end.col} - table.range.start.col + 1;
    if (kept + width > kMaxReadTableColumns) return false;
    kept += width;
    return true;
}

// Also true when the table has its header flag set: both flags then claim the same single row.
// Reading and writing both ask here, so they agree on which tables lose their totals row.
bool totals_row_is_only_row(const Table& table) {
    return table.totals_row && table.range.start.row == table.range.end.row;
}

// Brings a table into the form a save can write. The order counts: the column list is first cut or
// filled to the range's width, then the names are made unique, since header texts taken from the
// cells can clash too. The table's name is entered in `names_in_workbook`, so settle each table
// once.
void settle_read_table(const CellStore& cells, Table& table, TableNamesTaken& names_in_workbook) {
    // A totals row that would be the table's only row is none, as a save
    // writes it.
    if (totals_row_is_only_row(table)) table.totals_row = false;
    const std::uint32_t width = table.range.end.col - table.range.start.col + 1;
    // Columns past the range hold no cells of the table.
    if (table.columns.size() > width) table.columns.resize(width);
    // A column the file's list lacks takes the text its header cell shows,
    // which the save writes back as its name.
    while (table.columns.size() < width) {
        TableColumn column;
        // The list's present size is the offset of the column being added. Without a header row,
        // or with an empty header cell, its name stays blank and `table_column_names` makes it
        // "Column" and its number.
        const auto col = table.range.start.col + static_cast<std::uint32_t>(table.columns.size());
        if (table.header_row)
            if (const Cell* header = cells.get(table.range.start.row, col)) column.name = value_display_text(header->value);
        table.columns.push_back(std::move(column));
    }
    const std::vector<std::string> names = table_column_names(table);
    for (std::size_t i = 0; i < width; ++i) table.columns[i].name = names[i];
    table.name = table_name_for_file(table.name, table.id, names_in_workbook);
}

// Settles the sheet's tables in order and points the slicers at their new names. `kept_columns`
// and `names_in_workbook` carry over from call to call, so earlier sheets have the first claim on
// names and column room. Answers false if a table was left out for lack of room.
bool settle_sheet_tables(Sheet& sheet, std::uint64_t& kept_columns, TableNamesTaken& names_in_workbook) {
    // Each slicer's table and column as they are found now (the first of
    // the name), to name them again once settled.
    struct SlicerPlace {
        std::size_t table;
        std::optional<std::size_t> column;
    };
    // Slicers refer to tables and columns by name, and settling changes names. The positions must
    // therefore be found before the loop that settles; afterwards a renamed table would no longer
    // match.
    std::vector<std::optional<SlicerPlace>> places;
    for (const Slicer& slicer : sheet.slicers) {
        std::optional<SlicerPlace> place;
        for (std::size_t t = 0; t < sheet.tables.size() && !place; ++t)
            if (ascii_iequals(sheet.tables[t].name, slicer.table))
                place = SlicerPlace{t, sheet.tables[t].column_index_by_name(slicer.column)};
        places.push_back(place);
    }
    std::vector<Table> kept;
    // Old table index to new one. If the second of three tables is left out, this holds 0, nothing
    // and 1, and a slicer of the third finds its table at 1.
    std::vector<std::optional<std::size_t>> kept_at(sheet.tables.size());
    for (std::size_t t = 0; t < sheet.tables.size(); ++t) {
        if (!take_table_columns(sheet.tables[t], kept_columns)) continue;
        settle_read_table(sheet.cells, sheet.tables[t], names_in_workbook);
        kept_at[t] = kept.size();
        kept.push_back(std::move(sheet.tables[t]));
    }
    const bool all = kept.size() == sheet.tables.size();
    sheet.tables = std::move(kept);
    // A slicer of a table left out keeps its names (it is not saved).
    for (std::size_t i = 0; i < sheet.slicers.size(); ++i) {
        if (!places[i] || !kept_at[places[i]->table]) continue;
        const Table& table = sheet.tables[*kept_at[places[i]->table]];
        sheet.slicers[i].table = table.name;
        // A column found past the range's width was cut off in settling; the slicer then takes the
        // table's new name but keeps its column name.
        if (places[i]->column && *places[i]->column < table.columns.size())
            sheet.slicers[i].column = table.columns[*places[i]->column].name;
    }
    return all;
}

std::vector<std::string> give_read_tables_data_rows(Sheet& sheet) {
    std::vector<std::size_t> all(sheet.tables.size());
    // The ranges are copied first because the call below changes them, and the warning shows both
    // the old and the new one.
    std::vector<RangeRef> was(sheet.tables.size());
    for (std::size_t t = 0; t < all.size(); ++t) {
        all[t] = t;
        was[t] = sheet.tables[t].range;
    }
    std::vector<std::string> warnings;
    for (const std::size_t t : give_tables_data_rows(sheet, all))
        warnings.push_back("The table '" + sheet.tables[t].name + "' on sheet '" + sheet.name + "' (" +
                           range_ref_to_a1(was[t]) + ") had no data row; it was given one at " +
                           range_ref_to_a1(sheet.tables[t].range) + ".");
    return warnings;
}

// `column_names` decides how many columns are written, and should have one name for each column of
// the range, as `table_column_names` gives. The table's name is entered in `names_on_sheet`, and
// column formats are added to `state`, so the differential formats can be written only after the
// tables.
std::string write_table_part(const Table& model, const std::vector<std::string>& column_names, std::uint32_t id,
                             TableNamesTaken& names_on_sheet, WorksheetWriteState& state) {
    // A table has no form whose totals row is its only row: that row is
    // written as the table's data row, its cells as they are (no header
    // names over them).
    Table lone_row;
    if (totals_row_is_only_row(model)) {
        lone_row = model;
        lone_row.totals_row = false;
        lone_row.header_row = false;
    }
    const Table& table = totals_row_is_only_row(model) ? lone_row : model;
    const std::string name = table_name_for_file(table.name, id, names_on_sheet);
    std::string out(x::kXmlDeclaration);
    out += "<table xmlns=\"" + std::string(x::kMainNamespace) + "\" id=\"" + std::to_string(id) + "\" name=\"" +
           x::escape_xml_attr(name) + "\" displayName=\"" + x::escape_xml_attr(name) + "\" ref=\"" +
           range_cells_text(table.range) + "\"";
    if (!table.header_row) out += " headerRowCount=\"0\"";
    out += table.totals_row ? " totalsRowCount=\"1\"" : " totalsRowShown=\"0\"";
    if (table.table_type) out += " tableType=\"" + x::escape_xml_attr(*table.table_type) + "\"";
    if (table.connection_id) out += " connectionId=\"" + std::to_string(*table.connection_id) + "\"";
    out += ">";
    // Buttons turned off keep the table's filter (a slicer's selection),
    // each column's button hidden.
    if (table.header_row && (table.filter_button || !table.filter.empty()))
        out += write_auto_filter(table_filter_range(table), table.filter, state, !table.filter_button);
    out += "<tableColumns count=\"" + std::to_string(column_names.size()) + "\">";
    for (std::size_t i = 0; i < column_names.size(); ++i) {
        // The model may list fewer columns than there are names; those past its end are written
        // with id and name alone.
        const TableColumn* col = i < table.columns.size() ? &table.columns[i] : nullptr;
        out += "<tableColumn id=\"" + std::to_string(i + 1) + "\"";
        if (col != nullptr && col->unique_name) out += " uniqueName=\"" + x::escape_xml_attr(*col->unique_name) + "\"";
        out += " name=\"" + x::escape_xml_attr(x::escape_ooxml_string(column_names[i])) + "\"";
        // Child elements are gathered apart because the start tag is still open and taking
        // attributes. They follow in the order the schema fixes: calculated formula, totals
        // formula, XML mapping.
        std::string children;
        if (col != nullptr) {
            if (col->data_format)
                out += " dataDxfId=\"" + std::to_string(state.add_differential_format(*col->data_format)) + "\"";
            if (table.totals_row) {
                // `totals_label` has two uses: with no function it is the text shown in the totals
                // row, with `Custom` it is the formula, written below as a child element. With
                // other functions it is not written.
                if (col->totals == TotalsFunction::None) {
                    if (col->totals_label) out += " totalsRowLabel=\"" + x::escape_xml_attr(*col->totals_label) + "\"";
                } else {
                    out += " totalsRowFunction=\"" + std::string(kTotalsNames[static_cast<std::size_t>(col->totals)]) + "\"";
                }
            }
            if (col->formula && !col->formula->empty())
                children += "<calculatedColumnFormula>" + x::escape_xml_text(formula_text_for_file(*col->formula)) +
                            "</calculatedColumnFormula>";
            if (table.totals_row && col->totals == TotalsFunction::Custom && col->totals_label)
                children += "<totalsRowFormula>" + x::escape_xml_text(formula_text_for_file(*col->totals_label)) +
                            "</totalsRowFormula>";
            if (col->xml) {
                children += "<xmlColumnPr mapId=\"" + std::to_string(col->xml->map_id) + "\" xpath=\"" +
                            x::escape_xml_attr(col->xml->xpath) + "\"";
                if (col->xml->denormalized) children += " denormalized=\"1\"";
                children += " xmlDataType=\"" + x::escape_xml_attr(col->xml->data_type) + "\"/>";
            }
        }
        out += children.empty() ? "/>" : ">" + children + "</tableColumn>";
    }
    out += "</tableColumns>";
    out += "<tableStyleInfo name=\"" + x::escape_xml_attr(table.style.empty() ? "TableStyleMedium2" : table.style) +
           "\" showFirstColumn=\"" + (table.first_col ? "1" : "0") + "\" showLastColumn=\"" +
           (table.last_col ? "1" : "0") + "\" showRowStripes=\"" + (table.banded_rows ? "1" : "0") +
           "\" showColumnStripes=\"" + (table.banded_cols ? "1" : "0") + "\"/></table>";
    return out;
}

}  // namespace kg::sheet::io
