// The steps of the worksheet reader (worksheet_reader.cpp), each in the
// file named for what it reads. Not for use outside this folder.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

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
    std::unordered_map<std::uint32_t, SharedMaster> shared_masters;
    std::uint64_t skipped = 0;    // rows and cells outside the grid
    std::uint64_t rows_seen = 0;  // row elements handed over
    std::uint32_t next_row = 0;
};
void read_sheet_row(const WorksheetReadContext& context, Sheet& sheet, RowReadState& state,
                    const formats::opc::XmlNode& row);

// Hyperlinks, tables, page setup and protection (worksheet_objects_reader.cpp).
struct SheetObjectsReader {
    const WorksheetReadContext& context;
    const formats::xlsx::RelationshipList& rels;
    std::string_view part;
    const formats::opc::XmlNode& worksheet;  // for the fit-to-page look-up
    bool fit_to_page = false;

    void hyperlinks(const formats::opc::XmlNode& element, Sheet& sheet);
    // Errors: TooLarge from a table part.
    Result<void, formats::xlsx::SpreadsheetFileError> table_parts(const formats::opc::XmlNode& element, Sheet& sheet);
    void page_setup(const formats::opc::XmlNode& element, Sheet& sheet);
    void page_margins(const formats::opc::XmlNode& element, Sheet& sheet);
    void print_options(const formats::opc::XmlNode& element, Sheet& sheet);
    void header_footer(const formats::opc::XmlNode& element, Sheet& sheet);
    void breaks(const formats::opc::XmlNode& element, std::vector<std::uint32_t>& into);
    void sheet_protection(const formats::opc::XmlNode& element, Sheet& sheet);
    void protected_ranges(const formats::opc::XmlNode& element, Sheet& sheet);
};

// Conditional formats, validations and extension lists (worksheet_rules_reader.cpp).
struct SheetRulesReader {
    const WorksheetReadContext& context;
    std::vector<std::pair<std::string, std::size_t>> extension_ids;  // (rule id, index in cond_formats)

    void conditional_formatting(const formats::opc::XmlNode& element, Sheet& sheet);
    void data_validations(const formats::opc::XmlNode& element, Sheet& sheet);
    void ext_list(const formats::opc::XmlNode& element, Sheet& sheet);
};

}  // namespace kg::sheet::io
