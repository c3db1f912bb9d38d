/*
 * Reads command arguments out of a JSON object and, where needed, resolves them against the active
 * document. The plain readers answer with an empty optional when a value cannot be used, while the
 * sheet, cell and range readers return a CmdError that the caller passes on. Text such as
 * "Sheet2!B3" is split into a sheet part and an address, and the two halves may be handled by
 * different readers. A command that needs both a sheet and a cell must resolve the sheet first,
 * because the cell reader checks its own sheet part against it.
 */
#include "components/engine/lib/args.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/ascii_text.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// The pointer leads into `args` and lives no longer than it. Arguments that are not an object read
// as having no keys. A key holding JSON null still gives a non-null pointer, so callers that treat
// null as absent test for it themselves.
const kg::Json* arg_member(const kg::Json& args, std::string_view key) {
    if (!args.is_object()) return nullptr;
    auto it = args.find(key);
    return it == args.end() ? nullptr : &*it;
}

std::string quoted_sheet_list(const Workbook& wb) {
    std::string out;
    for (const std::string& name : sheet_names_in_backticks(sheet_names(wb))) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

CmdError no_sheet_named(std::string_view param, std::string_view name, const Workbook& wb) {
    return CmdError::invalid_params_owned(
        param, "no sheet named `" + std::string(name) + "`; the sheets are " + quoted_sheet_list(wb));
}

}  // namespace

std::vector<std::string> sheet_names(const Workbook& workbook) {
    std::vector<std::string> names;
    names.reserve(workbook.sheet_count());
    for (const SharedSheet& sheet : workbook.sheets) names.push_back(sheet->name);
    return names;
}

std::vector<std::string> sheet_names_in_backticks(std::span<const std::string> names) {
    std::vector<std::string> out;
    out.reserve(names.size());
    for (const std::string& name : names) out.push_back("`" + name + "`");
    return out;
}

std::optional<std::string_view> arg_str(const kg::Json& args, std::string_view key) {
    const kg::Json* v = arg_member(args, key);
    if (v == nullptr || !v->is_string()) return std::nullopt;
    // The view points at the string inside `args`, so it must not outlive the arguments or a
    // change to them.
    return std::string_view(v->get_ref<const std::string&>());
}

std::optional<double> arg_f64(const kg::Json& args, std::string_view key) {
    const kg::Json* v = arg_member(args, key);
    if (v == nullptr || !v->is_number()) return std::nullopt;
    return v->get<double>();
}

std::optional<std::uint32_t> arg_u32(const kg::Json& args, std::string_view key) {
    const kg::Json* v = arg_member(args, key);
    if (v == nullptr || !v->is_number_unsigned()) return std::nullopt;
    const std::uint64_t n = v->get<std::uint64_t>();
    // The value is read at 64 bits before the cap, so 4294967296 becomes 4294967295 instead of
    // wrapping round to 0.
    return n >= std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                          : static_cast<std::uint32_t>(n);
}

std::optional<bool> arg_bool(const kg::Json& args, std::string_view key) {
    const kg::Json* v = arg_member(args, key);
    if (v == nullptr || !v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

// "sheet" wins over a sheet part in "range" or "cell", and a JSON null "sheet" counts as not
// given. An index or name that was given is checked against the workbook, while the active sheet
// is passed on as stored.
kg::Result<std::uint32_t, CmdError> arg_sheet_index(const Engine& engine, const kg::Json& args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    if (const kg::Json* s = arg_member(args, "sheet")) {
        if (s->is_number_unsigned()) {
            const std::uint64_t n = s->get<std::uint64_t>();
            // Compared at 64 bits before narrowing, so that 4294967296 is refused and does not
            // turn into sheet 0.
            if (n < wb.sheet_count()) return static_cast<std::uint32_t>(n);
            return CmdError::no_such_sheet();
        }
        if (s->is_string()) {
            const std::string& name = s->get_ref<const std::string&>();
            if (auto i = sheet_index_by_name(wb, name)) return static_cast<std::uint32_t>(*i);
            return no_sheet_named("sheet", name, wb);
        }
        // A sheet given any other way (a negative or fractional number, a
        // flag, a list) names no sheet: it never falls back to the active one.
        if (!s->is_null()) {
            if (s->is_number_float()) {
                const double d = s->get<double>();
                // Whole numbers written as fractions are accepted: with three sheets, 2.0 gives
                // index 2, while 2.5 and 3.0 are refused. The bounds are tested before the cast
                // because converting an out-of-range double to an integer is undefined.
                if (d >= 0 && d == std::floor(d) && d < static_cast<double>(wb.sheet_count())) {
                    return static_cast<std::uint32_t>(d);
                }
            }
            return CmdError::no_such_sheet();
        }
    }
    std::optional<std::string_view> text = arg_str(args, "range");
    if (!text) text = arg_str(args, "cell");
    if (!text) return wb.active_sheet;
    // Only the sheet part matters here. The address is not parsed, so a bad one is reported by the
    // cell or range reader, not by this one.
    auto [sheet, address] = split_sheet_qualified_ref(*text);
    (void)address;
    if (!sheet) return wb.active_sheet;
    if (auto i = sheet_index_by_name(wb, *sheet)) return static_cast<std::uint32_t>(*i);
    return no_sheet_named("range", *sheet, wb);
}

// An absent or null key is a success holding an empty optional, which leaves the default to the
// caller. A value of another type or an unreadable text is an error, so a mistyped reference never
// silently becomes that default.
kg::Result<std::optional<CellRef>, CmdError> arg_cell_ref(const Engine& engine, const kg::Json& args,
                                                          std::string_view key, std::uint32_t expected_sheet) {
    const kg::Json* v = arg_member(args, key);
    if (v == nullptr || v->is_null()) return std::optional<CellRef>();
    if (!v->is_string()) {
        return CmdError::invalid_params_owned(
            "cell", "invalid cell reference `" + kg::dump_compact(*v) + "` for `" + std::string(key) + "`");
    }
    const std::string& text = v->get_ref<const std::string&>();
    auto [sheet, address] = split_sheet_qualified_ref(text);
    const std::optional<A1CellParse> parsed = parse_cell_ref_a1(address);
    // Text left over after the cell is refused, so "B3:C4" is not quietly read as B3.
    if (!parsed || !parsed->rest.empty()) {
        return CmdError::invalid_params_owned(
            "cell", "invalid cell reference `" + text + "` for `" + std::string(key) + "`");
    }
    // An address without a sheet part is taken to lie on `expected_sheet`, and no document is
    // needed to read it.
    if (sheet) {
        const OpenWorkbook* doc = engine.active_document();
        if (doc == nullptr) return CmdError::no_workbook();
        const auto index = sheet_index_by_name(*doc->workbook, *sheet);
        // An unknown sheet and a known but different one are refused alike; otherwise the address
        // would be applied to a sheet the caller did not name.
        if (!index || *index != expected_sheet) {
            return CmdError::invalid_params_owned("cell", "`" + text + "` for `" + std::string(key) +
                                                              "` names a sheet other than the one this command works on");
        }
    }
    return std::optional<CellRef>(CellRef{parsed->row, parsed->col});
}

// The active sheet serves only as the expected sheet. When the key is absent the result is still
// an empty optional, not the active cell.
kg::Result<std::optional<CellRef>, CmdError> arg_cell_or_active(const Engine& engine, const kg::Json& args,
                                                                std::string_view key) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    return arg_cell_ref(engine, args, key, doc->workbook->active_sheet);
}

kg::Result<std::vector<RangeRef>, CmdError> arg_ranges(const Engine& engine, const kg::Json& args) {
    std::optional<std::string_view> text = arg_str(args, "range");
    if (!text) text = arg_str(args, "cell");
    if (!text) {
        const OpenWorkbook* doc = engine.active_document();
        if (doc == nullptr) return CmdError::no_workbook();
        // Without a text the selection's ranges are copied, and this is the one path that can
        // return an empty list.
        return doc->selection.ranges;
    }
    // The sheet part is dropped without a check; a caller that needs it gets it from
    // arg_sheet_index.
    std::string_view address = split_sheet_qualified_ref(*text).second;
    std::vector<RangeRef> out;
    // "A1:B2,C3" gives the piece "A1:B2", then drops six characters and ends with "C3", where no
    // comma is found. An empty address or a trailing comma still sends an empty piece to the
    // parser, so a piece is never skipped.
    while (true) {
        const std::size_t comma = address.find(',');
        const std::string_view piece = address.substr(0, comma);
        const std::optional<RangeRef> range = parse_range_ref(piece);
        if (!range) return CmdError::invalid_params_owned("range", "not a range: `" + std::string(piece) + "`");
        out.push_back(*range);
        if (comma == std::string_view::npos) break;
        address.remove_prefix(comma + 1);
    }
    return out;
}

// Keeps the first range only, yet every piece is parsed first, so a bad later piece fails the call
// too. An empty selection gives the top left cell.
kg::Result<RangeRef, CmdError> arg_single_range(const Engine& engine, const kg::Json& args) {
    auto ranges = arg_ranges(engine, args);
    if (!ranges.ok()) return std::move(ranges).error();
    if (ranges->empty()) return RangeRef::cell({0, 0});
    return ranges->front();
}

// The sheet stays owned by `workbook`, so the pointer is good only while that workbook lives.
kg::Result<Sheet*, CmdError> sheet_by_index_or_err(Workbook& workbook, std::uint32_t index) {
    Sheet* sheet = workbook.sheet_mut(index);
    if (sheet == nullptr) return CmdError::no_such_sheet();
    return sheet;
}

std::optional<AnchorMode> arg_anchor_mode(const kg::Json& args) {
    std::optional<std::string_view> text = arg_str(args, "mode");
    if (!text) text = arg_str(args, "anchorMode");
    if (!text) return std::nullopt;
    std::string norm;
    // "Don't move or size with cells" becomes "dontmoveorsizewithcells" and so matches Absolute. A
    // "mode" text that matches nothing ends as absent; "anchorMode" is tried only when "mode" is
    // no text.
    for (char c : *text) {
        if (c == ' ' || c == '-' || c == '_' || c == '\'') continue;
        norm += ascii_lower(c);
    }
    if (norm == "moveandsize" || norm == "moveandsizeandcells" || norm == "twocell") return AnchorMode::MoveAndSize;
    if (norm == "moveonly" || norm == "movebutdontsize" || norm == "movebutdontsizewithcells" || norm == "onecell")
        return AnchorMode::MoveOnly;
    if (norm == "absolute" || norm == "dontmoveorsize" || norm == "dontmoveorsizewithcells" || norm == "none")
        return AnchorMode::Absolute;
    return std::nullopt;
}

kg::Result<SheetCell, CmdError> arg_sheet_cell(const Engine& engine, const kg::Json& args) {
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    auto cell = arg_cell_ref(engine, args, "cell", *sheet);
    if (!cell.ok()) return std::move(cell).error();
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    // The fallback is the selection's active cell used as a bare address, on the resolved sheet
    // even when that is not the active one.
    return SheetCell{*sheet, cell->value_or(doc->selection.active_cell)};
}

kg::Result<std::uint32_t, CmdError> resolve_sheet_name(const Workbook& workbook, std::uint32_t default_sheet,
                                                       const std::optional<std::string>& name,
                                                       std::string_view command) {
    // The default is returned without a range check, which is why parse_range_arg tests the index
    // before it reads the sheet.
    if (!name) return default_sheet;
    const auto index = sheet_index_by_name(workbook, *name);
    if (!index) return CmdError::invalid_params_owned(command, "no sheet named `" + *name + "`");
    return static_cast<std::uint32_t>(*index);
}

kg::Result<SheetRange, CmdError> parse_range_arg(const Workbook& workbook, std::uint32_t default_sheet,
                                                 std::string_view text, std::string_view command) {
    const auto [sheet_name, address] = split_sheet_qualified_ref(text);
    auto sheet = resolve_sheet_name(workbook, default_sheet, sheet_name, command);
    if (!sheet.ok()) return std::move(sheet).error();
    std::optional<RangeRef> range = parse_range_ref(address);
    if (!range) return CmdError::invalid_params_owned(command, "not a range: `" + std::string(text) + "`");
    if (range->is_whole_columns() || range->is_whole_rows()) {
        const std::optional<RangeRef> used =
            *sheet < workbook.sheet_count() ? sheet_used_range(workbook.sheet(*sheet)) : std::nullopt;
        // If the used range ends at column C, "F:G" would get an end left of its start by the cut
        // below, so it shrinks to F1.
        if (!used || used->end.row < range->start.row || used->end.col < range->start.col) {
            range->end = range->start;
        } else {
            // Only the end moves. With a used range ending at E10, "B:C" becomes B1:C10; a plain
            // range such as A1:B2 never comes here and may reach past the used cells.
            range->end.row = std::min(range->end.row, used->end.row);
            range->end.col = std::min(range->end.col, used->end.col);
        }
    }
    return SheetRange{*sheet, *range};
}

kg::Result<SheetRange, CmdError> require_range_arg(const Engine& engine, const kg::Json& args, std::string_view key,
                                                   std::string_view command) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const std::optional<std::string_view> text = arg_str(args, key);
    if (!text) return CmdError::invalid_params_owned(command, "missing `" + std::string(key) + "`");
    return parse_range_arg(*doc->workbook, doc->workbook->active_sheet, *text, command);
}

}  // namespace kg::sheet
