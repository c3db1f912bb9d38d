/*
 * Turns a conditional format into the chart document's exchange form and back. Both directions go
 * through the JSON text of the workbook's own writer and reader, so the fields of a rule are not
 * listed here and just the ranges are converted. On the way out the range objects are replaced by
 * A1 texts. On the way in each text is parsed back into a range object before the reader sees the
 * record, and one bad range refuses the whole format.
 */
#include "apps/korvagraph-data/pptx_host/cond_format_link.h"

#include <algorithm>
#include <string>

#include "components/core/cell_ref.h"
#include "components/engine/io/json_reader.h"
#include "components/engine/io/json_writer.h"
#include "components/engine/io/sheet_objects.h"
#include "components/sheet-link/sheet_cells.h"

namespace kg::data::pptx {

namespace {

// "B2", "$B$2": upper-case column letters, then the row from 1.
std::optional<sheet::link::SheetCellPlace> link_cell(std::string_view part) {
    std::string bare;
    for (const char c : part)
        if (c != '$') bare.push_back(c);
    return sheet::link::parse_sheet_cell_name(bare);
}

// An A1 range text as the workbook file's range object, corners in order.
std::optional<Json> link_range_json(std::string_view text) {
    const std::size_t colon = text.find(':');
    // Without a colon this takes the whole text, and the single cell then serves as both corners.
    const auto first = link_cell(text.substr(0, colon));
    if (!first) return std::nullopt;
    auto second = first;
    if (colon != std::string_view::npos) {
        std::string_view rest = text.substr(colon + 1);
        second = link_cell(rest.substr(0, rest.find(':')));  // parts after the second are ignored
        if (!second) return std::nullopt;
    }
    const auto corner = [](std::uint32_t row, std::uint32_t col) { return Json{{"col", col}, {"row", row}}; };
    // Rows and columns are ordered separately, so corners given crosswise work too: "D2:B9" starts
    // at column B, row 2 and ends at column D, row 9.
    return Json{{"end", corner(std::max(first->row, second->row), std::max(first->column, second->column))},
                {"start", corner(std::min(first->row, second->row), std::min(first->column, second->column))}};
}

}  // namespace

std::optional<Json> cond_format_to_link_json(const sheet::CondFormat& format) {
    std::string text;
    sheet::io::JsonWriter writer(text);
    sheet::io::write_cond_format(writer, format);
    auto parsed = parse_json(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    Json ranges = Json::array();
    for (const sheet::RangeRef& range : format.ranges) ranges.push_back(sheet::range_ref_to_a1(range));
    (*parsed)["ranges"] = std::move(ranges);
    return std::move(*parsed);
}

std::optional<sheet::CondFormat> cond_format_from_link_json(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto ranges = value.find("ranges");
    if (ranges == value.end() || !ranges->is_array()) return std::nullopt;
    // The rule: one variant name, whose body is an object (the workbook
    // file also takes an array of the fields; the exchange form does not).
    if (const auto rule = value.find("rule"); rule != value.end() && rule->is_object()) {
        // A rule that is not an object, or is absent, skips this check and is left to the reader.
        if (rule->size() != 1 || !rule->begin()->is_object()) return std::nullopt;
    }
    // The copy is needed because the caller's value is const and its ranges must change form
    // before the reader can take them.
    Json rewritten = value;
    Json objects = Json::array();
    for (const Json& text : *ranges) {
        if (!text.is_string()) return std::nullopt;
        auto range = link_range_json(text.get<std::string>());
        if (!range) return std::nullopt;
        objects.push_back(std::move(*range));
    }
    rewritten["ranges"] = std::move(objects);
    const std::string text = rewritten.dump();
    sheet::io::JsonReader reader(text);
    sheet::CondFormat format;
    if (!sheet::io::read_cond_format(reader, format) || !reader.finish()) return std::nullopt;
    return format;
}

}  // namespace kg::data::pptx
