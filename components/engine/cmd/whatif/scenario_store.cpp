/*
 * Turns a list of scenarios into the formula text of one hidden defined name and back. Writing
 * goes from the list to JSON, then to quoted pieces, then to a formula joined by "&"; reading
 * collects the quoted text again and parses it. The two directions must stay exact inverses, or
 * stored scenarios no longer load. The workbook is the only state, so callers read the list,
 * change it and write all of it back. The file also holds the lookups by name and sheet and the
 * parser for lists of changing cells.
 */
#include "components/engine/cmd/support/names/a1_texts.h"
#include "components/engine/cmd/whatif/scenario_store.h"

#include <algorithm>
#include <set>

#include "base/unicode_text.h"
#include "base/utf8.h"
#include "components/engine/cmd/support/names/defined_name_lists.h"
#include "components/engine/io/command_json.h"
#include "components/engine/lib/args.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {
namespace {

constexpr std::string_view kStoreName = "_zr_scenarios";
constexpr std::string_view kStoreComment = "Spreadsheet editor Scenario Manager data";
// Counted before quotes are doubled, so it limits the value of a literal and not its length in the
// formula. It stays under the 255 characters that spreadsheet formulas commonly allow in a text
// literal.
constexpr std::size_t kChunkChars = 250;

// Compact JSON text of the stored values; text that is not UTF-8 is
// replaced, never thrown on.
std::string json_text(const kg::Json& value) { return value.dump(-1, ' ', false, kg::Json::error_handler_t::replace); }

std::string scenario_store_json(const std::vector<Scenario>& list) {
    std::string out = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Scenario& s = list[i];
        if (i > 0) out += ',';
        kg::Json values = kg::Json::array();
        for (const kg::Json& v : s.values) values.push_back(v);
        // The object is put together as text, which fixes the order of the keys. Each text field
        // must pass through the quoting helper, or a quote in a name would break the JSON.
        out += "{\"name\":" + io::json_write_quoted_str(s.name) + ",\"sheet\":" + io::json_write_quoted_str(s.sheet) +
               ",\"changing\":" + io::json_write_quoted_str(s.changing) + ",\"values\":" + json_text(values) +
               ",\"comment\":" + io::json_write_quoted_str(s.comment) + "}";
    }
    return out + "]";
}

}  // namespace

// Walks the text one character at a time and closes a piece after 250 of them, so a multi-byte
// character is never split between pieces. A text of 600 characters gives pieces of 250, 250 and
// 100.
std::vector<std::string> scenario_store_pieces(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = i;
        for (std::size_t chars = 0; end < text.size() && chars < kChunkChars; ++chars) {
            // At least one byte is consumed each time, so the loop advances even if the length
            // comes back as 0 for malformed bytes.
            end += std::max<std::size_t>(1, utf8_sequence_length(text, end));
        }
        // A sequence cut off at the end of the text can claim more bytes than are left; this
        // brings `end` back into range before the bytes are copied.
        end = std::min(end, text.size());
        std::string piece = "\"";
        for (std::size_t k = i; k < end; ++k) {
            if (text[k] == '"') piece += '"';
            piece += text[k];
        }
        piece += '"';
        pieces.push_back(std::move(piece));
        i = end;
    }
    return pieces;
}

// An empty list still gives a formula, the quoted text of an empty JSON array; it is
// `write_scenario_store` that leaves the name out in that case.
std::string scenario_store_formula(const std::vector<Scenario>& list) {
    std::string out;
    for (const std::string& piece : scenario_store_pieces(scenario_store_json(list))) {
        if (!out.empty()) out += '&';
        out += piece;
    }
    return out;
}

std::vector<std::string> scenario_names(const std::vector<Scenario>& list) {
    std::vector<std::string> names;
    names.reserve(list.size());
    for (const Scenario& s : list) names.push_back(s.name);
    return names;
}

// A small scanner with one state, inside or outside quotes. Everything outside is skipped, which
// drops the "&" signs. Inside, a doubled quote gives one quote and a single one closes the piece:
// "a""b"&"c" reads as a"bc.
std::string scenario_store_text(std::string_view formula) {
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < formula.size(); ++i) {
        const char c = formula[i];
        if (!quoted) {
            if (c == '"') quoted = true;
            continue;
        }
        if (c == '"') {
            if (i + 1 < formula.size() && formula[i + 1] == '"') {
                out += '"';
                // Steps over the second quote of the pair, which would otherwise be taken for the
                // closing one.
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        out += c;
    }
    return out;
}

std::vector<Scenario> read_scenario_store(const Workbook& workbook) {
    // No scope means the workbook level, so a name with the same text on a single sheet is not
    // taken for the store.
    const DefinedName* store = workbook.names.find_in_scope(kStoreName, std::nullopt);
    if (store == nullptr) return {};
    auto list = io::read_scenario_list_json(scenario_store_text(store->formula));
    return list.ok() ? std::move(*list) : std::vector<Scenario>{};
}

void write_scenario_store(Workbook& workbook, const std::vector<Scenario>& list) {
    // The old name goes first, so there is never a second store beside the new one, and an empty
    // list leaves none behind.
    remove_scenario_store_name(workbook.names);
    if (list.empty()) return;
    DefinedName name;
    name.name = std::string(kStoreName);
    name.formula = scenario_store_formula(list);
    name.comment = std::string(kStoreComment);
    name.hidden = true;
    workbook.names.push_back(std::move(name));
}

kg::Json scenario_to_json(const Scenario& s) {
    kg::Json values = kg::Json::array();
    for (const kg::Json& v : s.values) values.push_back(v);
    return kg::Json{{"changing", s.changing}, {"comment", s.comment}, {"name", s.name}, {"sheet", s.sheet},
                    {"values", values}};
}

// The list is taken by value and filtered in place, so a caller that moves its list in avoids a
// copy.
std::vector<Scenario> scenarios_on_sheet(std::vector<Scenario> list, std::string_view sheet_name) {
    std::erase_if(list, [&](const Scenario& s) { return !ascii_iequals(s.sheet, sheet_name); });
    return list;
}

// Name and sheet must both match, ignoring case for ASCII letters only: "best" finds "Best", but
// accented letters must be written the same.
std::optional<std::size_t> scenario_position(const std::vector<Scenario>& list, std::string_view name,
                                             std::string_view sheet) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (ascii_iequals(list[i].name, name) && ascii_iequals(list[i].sheet, sheet)) return i;
    }
    return std::nullopt;
}

// Cells come out in the order they are written, ranges row by row, and callers rely on that order
// to pair cells with values. Text with no pieces gives an empty list on the active sheet, not an
// error.
kg::Result<CellList, CmdError> read_cell_list_arg(const Workbook& workbook, std::string_view text,
                                                  std::string_view command, std::size_t limit) {
    CellList out{workbook.active_sheet, {}};
    const std::string too_many = "too many cells (at most " + std::to_string(limit) + ")";
    std::set<CellRef> seen;
    // Every cell must be on the sheet of the list's first piece.
    if (const std::optional<std::string_view> head = first_reference_piece(text)) {
        auto range = parse_range_arg(workbook, workbook.active_sheet, *head, command);
        if (!range.ok()) return std::move(range).error();
        out.sheet = range->sheet;
    }
    std::size_t start = 0;
    // `start` passes the end only after the last piece. For "B2:B3, B5", nine bytes long, it goes
    // 0, 6, 10: the missing comma becomes position 9, and 10 ends the loop.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view item = trim_unicode_space(text.substr(start, comma - start));
        start = comma + 1;
        // Doubled and trailing commas are allowed and add nothing.
        if (item.empty()) continue;
        auto range = parse_range_arg(workbook, workbook.active_sheet, item, command);
        if (!range.ok()) return std::move(range).error();
        if (range->sheet != out.sheet) return CmdError::invalid_params(command, "all cells must be on one sheet");
        const RangeRef& r = range->range;
        // Computed in 64 bits and checked before the cells are walked, so a range over a whole
        // sheet is refused at once instead of being expanded.
        const std::uint64_t count = (std::uint64_t{r.end.row} - r.start.row + 1) * (std::uint64_t{r.end.col} - r.start.col + 1);
        if (count > limit) return CmdError::invalid_params_owned(command, too_many);
        for (std::uint32_t row = r.start.row; row <= r.end.row; ++row) {
            for (std::uint32_t col = r.start.col; col <= r.end.col; ++col) {
                // A repeated cell keeps its first position: "B2:B3,B3,B5" gives B2, B3, B5.
                if (seen.insert(CellRef{row, col}).second) out.cells.push_back(CellRef{row, col});
            }
        }
        // The total is checked after each piece, once repeats are dropped. As the earlier total
        // and the new piece are each within the limit, the list never grows past twice the limit.
        if (out.cells.size() > limit) return CmdError::invalid_params_owned(command, too_many);
    }
    return out;
}

}  // namespace kg::sheet
