/*
 * Shapes the results of read-only queries as JSON, reading the workbook without changing it. The
 * list functions give one entry per input element, in input order. A sheet index is compared with
 * the sheet count before the sheet is read, so a stale index yields a null or empty name instead
 * of a bad access. Floating-point numbers go through io::json_from_f64, which keeps their
 * non-finite handling the same throughout.
 */
#include "components/engine/cmd/support/records/command_records.h"

#include <cmath>
#include <cstdio>

#include "components/engine/io/command_json.h"
#include "components/engine/lib/args.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {


kg::Json sheet_name_or_null(const Workbook& wb, std::uint64_t sheet) {
    return sheet < wb.sheet_count() ? kg::Json(wb.sheet(sheet).name) : kg::Json(nullptr);
}

kg::Json watch_entry(const Workbook& wb, const std::string& text) {
    const auto [name, address] = split_sheet_qualified_ref(text);
    std::size_t sheet = wb.active_sheet;
    // A name that matches no sheet falls back to the active sheet just as a missing name does, so
    // the entry then shows the cell at that address there.
    if (name) sheet = sheet_index_by_name(wb, *name).value_or(wb.active_sheet);
    const auto parsed = parse_cell_ref_a1(address);
    // Rows and columns count from zero, so {0, 0} is A1. The `rest` test turns away a text that
    // goes on after its first cell.
    const CellRef at = parsed && parsed->rest.empty() ? CellRef{parsed->row, parsed->col} : CellRef{0, 0};
    kg::Json value(nullptr);
    kg::Json formula(nullptr);
    if (sheet < wb.sheet_count()) {
        const Sheet& s = wb.sheet(sheet);
        value = value_display_text(cell_value_at(s, at.row, at.col));
        // The cell may be absent, or present with a constant; in both cases the formula stays
        // null, while the value is still filled in.
        if (const Cell* cell = s.cells.get(at.row, at.col); cell != nullptr && cell->formula) {
            formula = "=" + cell->formula->text();
        }
    }
    // "cell" repeats the stored text unchanged, even where the look-up fell back to another sheet
    // or to A1.
    return kg::Json{{"cell", text}, {"value", std::move(value)}, {"formula", std::move(formula)}};
}

}  // namespace

kg::Json serialize_selection_stats(const SelectionStats& stats) {
    return kg::Json{{"count", stats.count},
                    {"numeric", stats.numeric_count},
                    {"sum", io::json_from_f64(stats.sum)},
                    {"min", io::json_from_f64(stats.min)},
                    {"max", io::json_from_f64(stats.max)},
                    {"average", stats.average ? io::json_from_f64(*stats.average) : kg::Json(nullptr)}};
}

kg::Json watch_entries_json(const Workbook& wb, std::span<const std::string> references) {
    kg::Json out = kg::Json::array();
    for (const std::string& text : references) out.push_back(watch_entry(wb, text));
    return out;
}

kg::Json precedent_ranges_json(const Workbook& wb, std::span<const Area> areas) {
    kg::Json out = kg::Json::array();
    for (const Area& a : areas) {
        out.push_back(kg::Json{{"sheet", sheet_name_or_null(wb, a.sheet)}, {"range", range_ref_to_a1(a.rect())}});
    }
    return out;
}

kg::Json dependent_cells_json(const Workbook& wb, std::span<const CellKey> cells) {
    kg::Json out = kg::Json::array();
    for (const CellKey& k : cells) {
        out.push_back(kg::Json{{"sheet", sheet_name_or_null(wb, k.sheet)}, {"cell", cell_ref_to_a1({k.row, k.col})}});
    }
    return out;
}

kg::Json error_cell_texts(const Workbook& wb, std::span<const CellKey> cells) {
    kg::Json out = kg::Json::array();
    for (const CellKey& k : cells) {
        // An index past the sheets leaves the part before "!" empty, giving a text such as "!B7".
        const std::string sheet = k.sheet < wb.sheet_count() ? wb.sheet(k.sheet).name : std::string();
        out.push_back(sheet + "!" + cell_ref_to_a1({k.row, k.col}));
    }
    return out;
}

kg::Json find_results_json(const Workbook& wb, std::span<const FoundCell> found) {
    kg::Json out = kg::Json::array();
    for (const FoundCell& f : found) {
        out.push_back(kg::Json{{"sheet", sheet_name_or_null(wb, f.sheet)}, {"cell", cell_ref_to_a1(f.at)}, {"value", f.text}});
    }
    return out;
}

kg::Json theme_color_texts(const Theme& theme) {
    kg::Json out = kg::Json::array();
    for (const std::uint32_t rgb : theme.colors) {
        // Exactly "#", six digits and the terminating zero.
        char text[8];
        // The mask keeps the output at six digits. For 0xFF4472C4 it gives "#4472C4"; without it
        // the eight digits would be cut to "#FF4472" by the buffer size.
        std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFFu));
        out.push_back(std::string(text));
    }
    return out;
}

std::vector<kg::Json> getdata_header_json(std::span<const std::string> keys) {
    return std::vector<kg::Json>(keys.begin(), keys.end());
}

std::vector<kg::Json> getdata_row_values(const kg::Json& row, std::span<const std::string> keys) {
    std::vector<kg::Json> out;
    out.reserve(keys.size());
    for (const std::string& key : keys) {
        const auto it = row.is_object() ? row.find(key) : row.end();
        // The object test comes again before the iterator is read, so a row that is an array or a
        // plain value gives nulls. There is one value per key, which keeps rows aligned with
        // getdata_header_json for the same keys: {"a":1,"z":2} with keys a and b gives 1 and null,
        // and z is dropped.
        out.push_back(row.is_object() && it != row.end() ? *it : kg::Json(nullptr));
    }
    return out;
}

kg::Json cell_preview_json(const Value& value) {
    // Numbers and booleans keep their JSON type here, unlike the watch entries, which hold display
    // text. The default branch takes text and any remaining kind, such as errors.
    switch (value.kind()) {
        case ValueKind::Empty: return nullptr;
        case ValueKind::Number: return io::json_from_f64(value.as_number());
        case ValueKind::Bool: return value.as_bool();
        default: return value_display_text(value);
    }
}

}  // namespace kg::sheet
