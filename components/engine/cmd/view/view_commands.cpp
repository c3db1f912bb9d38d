/*
 * Turns JSON arguments into changes to a sheet's view and print settings, the workbook's theme or
 * the engine's preferences. The `cmd_` functions read arguments and settle defaults, and most then
 * call an `edit_txn_` function that writes inside an edit transaction. Zoom takes another path:
 * `store_zoom` swaps in a copied workbook and keeps the saved mark in step. The formula bar writes
 * straight to the preferences. Numbers out of range are mostly clamped, while errors in cells,
 * ranges and section names are returned before a transaction starts.
 */
#include "components/engine/cmd/view/view_commands.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/hex_colour.h"
#include "base/unicode_text.h"
#include "base/utf8.h"
#include "components/engine/cmd/support/geometry/header_footer.h"
#include "components/engine/io/command_json.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/sheet_geometry.h"

namespace kg::sheet {
namespace {

// Applied to each of the six stored texts. A text holds its left, center and right sections
// together, so the three share this one allowance.
constexpr std::size_t kMaxHeaderFooterChars = 255;

// The pair holds frozen rows first, then frozen columns: freezing at B2 gives 1 and 1, freezing
// the top row gives 1 and 0.
kg::Json freeze_json(const Sheet& sheet) {
    return kg::Json{{"freeze", io::json_from_opt_u32_pair(sheet.freeze)}};
}

// Reads a whole page count. A missing key, a negative number, a fraction or a value that is not a
// number gives 0: 2.0 is read as 2, but 2.5 as 0.
std::uint16_t page_count_arg(const kg::Json& args, const char* key) {
    if (!args.contains(key)) return 0;
    const kg::Json& v = args.at(key);
    // The cap is taken in 64 bits before the cast, since 65537 cast straight to 16 bits would wrap
    // round to 1.
    if (v.is_number_unsigned()) return static_cast<std::uint16_t>(std::min<std::uint64_t>(v.get<std::uint64_t>(), 32767));
    if (v.is_number_integer() && v.get<std::int64_t>() >= 0)
        return static_cast<std::uint16_t>(std::min<std::int64_t>(v.get<std::int64_t>(), 32767));
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // NaN fails the first comparison and ends as 0, while a huge whole value is capped before
        // the cast, which would be undefined for a double out of range.
        if (d >= 0 && d == std::floor(d)) return static_cast<std::uint16_t>(std::min(d, 32767.0));
    }
    return 0;
}

// Keeps the list sorted and free of duplicates, which the binary search relies on. Adding 8 to {5,
// 12} gives {5, 8, 12}, and adding 5 again changes nothing. Position 0 is refused because nothing
// comes before the first row or column to break from.
void add_break(std::vector<std::uint32_t>& list, std::uint32_t at) {
    if (at == 0 || std::binary_search(list.begin(), list.end(), at)) return;
    list.insert(std::upper_bound(list.begin(), list.end(), at), at);
}

// The twelve colours are copied as a block into the theme, so their order within a row matters. A
// preset carries no fonts, so choosing one leaves the workbook's fonts alone unless the command
// names them.
constexpr ThemePreset kViewThemePresets[] = {
    {"Forge", {0xFFFFFF, 0x000000, 0xE8E8E8, 0x0E2841, 0x156082, 0xE97132, 0x196B24, 0x0F9ED5, 0xA02B93, 0x4EA72E, 0x467886, 0x96607D}},
    {"Slate", {0xFFFFFF, 0x1F2328, 0xEEF1F4, 0x3B4652, 0x4F6D8A, 0x8AA1B8, 0xC27C4C, 0x6F9A72, 0x9D6C9B, 0xD3B25A, 0x2F6FB0, 0x7A5C8F}},
    {"Meadow", {0xFFFFFF, 0x16241A, 0xEEF4EA, 0x2E4A33, 0x4D8B3F, 0x9BC53D, 0xE4B33A, 0x2E8C83, 0xC4643C, 0x7B6A9E, 0x2B7A57, 0x6E7F3A}},
    {"Ember", {0xFFFFFF, 0x2A1A14, 0xF6EEE8, 0x5A2E1E, 0xD9532B, 0xF2994A, 0xF2C94C, 0x8C3B2E, 0x4A6FA5, 0x6F8F4E, 0xB5472A, 0x8C6A5A}},
    {"Ocean", {0xFFFFFF, 0x0B1E2D, 0xE8F1F7, 0x123A5A, 0x1F78B4, 0x33A6CC, 0x52C7B8, 0x3B5BA5, 0xF2A65A, 0x8E6CB8, 0x1A6FA8, 0x6A7FB0}},
    {"Orchid", {0xFFFFFF, 0x24152B, 0xF3EDF6, 0x4B2C5E, 0x8E44AD, 0xC56CF0, 0xF78FB3, 0x3DC1D3, 0xF5CD79, 0x63CDDA, 0x7E3FA0, 0xB066B0}},
    {"Graphite", {0xFFFFFF, 0x111111, 0xEDEDED, 0x333333, 0x595959, 0x7F7F7F, 0xA5A5A5, 0x3C78D8, 0xCC4125, 0x6AA84F, 0x3C78D8, 0x8E7CC3}},
};

// The flag of the active sheet a view option names.
bool& view_option_flag(Sheet& sheet, std::string_view flag) {
    // Returns a reference, not a copy, so that the caller can read the old value and write the new
    // one through the same name.
    if (flag == "gridlines") return sheet.show_gridlines;
    if (flag == "headings") return sheet.show_headings;
    if (flag == "zeros") return sheet.show_zeros;
    if (flag == "rtl") return sheet.right_to_left;
    if (flag == "printGridlines") return sheet.print.gridlines;
    // `printHeadings` arrives here without being compared, as does any other name. A new flag
    // needs its own test above this line, or it would switch the printed headings.
    return sheet.print.headings;
}

}  // namespace

// The span views a constant table that lives as long as the program, so callers may keep it.
std::span<const ThemePreset> theme_presets() { return kViewThemePresets; }

// An empty `freeze` unfreezes the sheet. The pair replaces the old one whole, so rows and columns
// are never merged with an earlier freeze.
CmdResult edit_txn_freeze_panes(Engine& engine, std::optional<std::pair<std::uint32_t, std::uint32_t>> freeze) {
    return edit_active_sheet(engine, [&](EditContext&, Sheet& sheet) -> CmdResult {
        // Another freeze's strips start again where they fit.
        if (sheet.freeze != freeze) sheet.freeze_top_left = {};
        // Must follow the comparison above, which needs the old value. Freezing again at the same
        // place therefore keeps the scroll position of the strips.
        sheet.freeze = freeze;
        return freeze_json(sheet);
    });
}

CmdResult edit_txn_view_option(Engine& engine, std::string_view flag, const kg::Json& args) {
    const auto on = arg_bool(args, "on");
    return edit_active_sheet(engine, [&](EditContext&, Sheet& sheet) -> CmdResult {
        bool& value = view_option_flag(sheet, flag);
        // Without an `on` value the flag flips, so the reply carries the outcome: gridlines that
        // were shown come back as false.
        value = on.value_or(!value);
        return kg::Json{{"on", value}};
    });
}

CmdResult edit_txn_theme(Engine& engine, const std::string& name, const std::array<std::uint32_t, 12>& colors,
                         std::optional<std::string_view> major_font, std::optional<std::string_view> minor_font) {
    // The theme belongs to the workbook, so this uses the general transaction and not the
    // active-sheet one. Name and colours are always replaced; each font changes only when it is
    // given.
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        Theme& theme = ctx.workbook.theme;
        theme.name = name;
        theme.colors = colors;
        if (major_font) theme.major_font = std::string(*major_font);
        if (minor_font) theme.minor_font = std::string(*minor_font);
        return kg::Json(nullptr);
    });
}

// A number, null or other non-string gives no colour. `cmd_page_layout_theme` leaves such entries
// out, which lowers its count of usable colours.
std::optional<std::uint32_t> parse_hex_colors(const kg::Json& value) {
    if (!value.is_string()) return std::nullopt;
    return kg::typed_hex_colour_number(value.get_ref<const std::string&>());
}

namespace {

// Stores the zoom in the open workbook itself (its record copied, its sheets
// shared), keeping an unchanged document unchanged.
CmdResult store_zoom(Engine& engine, std::uint16_t percent) {
    OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    // Has to be read before the swap below: the copy is a new object and would no longer match the
    // saved one.
    const bool unchanged = doc->saved == doc->workbook;
    auto copy = std::make_shared<Workbook>(*doc->workbook);
    // The zoom goes into the copy, so other holders of the current workbook keep seeing the old
    // value. If there is no active sheet, the copy is dropped and the document stays as it was.
    if (Sheet* sheet = copy->sheet_mut(copy->active_sheet)) {
        sheet->zoom = percent;
        doc->workbook = std::move(copy);
        // Moves the saved mark along with the swap, so zooming alone does not make a saved
        // document look edited. With edits pending the mark stays behind and the document still
        // counts as changed.
        if (unchanged) doc->saved = doc->workbook;
    }
    return kg::Json{{"zoom", percent}};
}

// `cell` of the active sheet, else the selection's active cell.
kg::Result<CellRef, CmdError> cell_or_selection(const Engine& engine, const kg::Json& args) {
    auto cell = arg_cell_or_active(engine, args, "cell");
    if (!cell.ok()) return cell.error();
    // The first star opens the result and the second the optional inside it. Only an empty
    // optional falls through to the selection; an error has already been returned above.
    if (*cell) return **cell;
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    return doc->selection.active_cell;
}

}  // namespace

// Ignores ASCII case, so "ocean" finds Ocean. The first match is returned as a copy, and an empty
// span or an unknown name gives nothing.
std::optional<ThemePreset> find_theme_preset(std::span<const ThemePreset> presets, std::string_view name) {
    for (const ThemePreset& preset : presets)
        if (kg::ascii_iequals(preset.name, name)) return preset;
    return std::nullopt;
}

// Acts as a toggle when no `cell` is given: a frozen sheet is unfrozen, and an unfrozen one
// freezes at the active cell. With a `cell`, a frozen sheet moves its freeze there instead.
CmdResult cmd_view_freeze_panes(Engine& engine, kg::Json args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& current = *doc->workbook;
    // The index is checked first because `sheet()` is called only for an index within the count.
    const bool frozen = current.active_sheet < current.sheet_count() && current.sheet(current.active_sheet).freeze;
    if (frozen && !(args.is_object() && args.contains("cell"))) return edit_txn_freeze_panes(engine, std::nullopt);
    auto cell = cell_or_selection(engine, args);
    if (!cell.ok()) return cell.error();
    // A1 has no rows above it and no columns to its left, so it means no freeze and is not stored
    // as a pair of zeros.
    if (*cell == CellRef{0, 0}) return edit_txn_freeze_panes(engine, std::nullopt);
    // Zero-based indexes double as counts: C4 is row 3 and column 2, so three rows and two columns
    // freeze.
    return edit_txn_freeze_panes(engine, std::pair{cell->row, cell->col});
}

CmdResult cmd_view_freeze_top_row(Engine& engine, kg::Json) {
    // The zero for columns matters: an earlier column freeze is dropped, not kept beside the
    // frozen row.
    return edit_txn_freeze_panes(engine, std::pair<std::uint32_t, std::uint32_t>{1, 0});
}
CmdResult cmd_view_freeze_first_column(Engine& engine, kg::Json) {
    return edit_txn_freeze_panes(engine, std::pair<std::uint32_t, std::uint32_t>{0, 1});
}
CmdResult cmd_view_unfreeze_panes(Engine& engine, kg::Json) { return edit_txn_freeze_panes(engine, std::nullopt); }

// The flag words here and below must match those tested in `view_option_flag`, since the compiler
// cannot catch a misspelt one.
CmdResult cmd_view_gridlines(Engine& engine, kg::Json args) { return edit_txn_view_option(engine, "gridlines", args); }
CmdResult cmd_view_headings(Engine& engine, kg::Json args) { return edit_txn_view_option(engine, "headings", args); }
CmdResult cmd_view_show_zeros(Engine& engine, kg::Json args) { return edit_txn_view_option(engine, "zeros", args); }
CmdResult cmd_view_right_to_left(Engine& engine, kg::Json args) { return edit_txn_view_option(engine, "rtl", args); }
CmdResult cmd_page_layout_print_gridlines(Engine& engine, kg::Json args) {
    return edit_txn_view_option(engine, "printGridlines", args);
}
CmdResult cmd_page_layout_print_headings(Engine& engine, kg::Json args) {
    return edit_txn_view_option(engine, "printHeadings", args);
}

CmdResult edit_txn_orientation(Engine& engine, bool landscape) {
    return edit_active_sheet(engine, [&](EditContext&, Sheet& sheet) -> CmdResult {
        sheet.print.orientation = landscape ? PageOrientation::Landscape : PageOrientation::Portrait;
        return kg::Json(nullptr);
    });
}

CmdResult cmd_page_layout_orientation(Engine& engine, kg::Json args) {
    // Only the exact word `landscape` selects landscape; a missing or different value gives
    // portrait.
    return edit_txn_orientation(engine, arg_str(args, "orientation") == std::optional<std::string_view>("landscape"));
}

CmdResult edit_txn_paper_size(Engine& engine, const std::string& paper) {
    return edit_active_sheet(engine, [&](EditContext&, Sheet& sheet) -> CmdResult {
        sheet.print.paper = paper;
        return kg::Json(nullptr);
    });
}

CmdResult cmd_page_layout_size(Engine& engine, kg::Json args) {
    // A call without `paper` sets Letter, and does not keep the sheet's present size.
    return edit_txn_paper_size(engine, std::string(arg_str(args, "paper").value_or("Letter")));
}

CmdResult edit_txn_margins(Engine& engine, const std::optional<PageMargins>& preset, const kg::Json& args) {
    return edit_active_sheet(engine, [&](EditContext&, Sheet& sheet) -> CmdResult {
        PageMargins& m = sheet.print.margins;
        // The preset goes in first so that single fields can override it: `narrow` with `left` 1
        // ends with left 1 and right 0.25.
        if (preset) m = *preset;
        // The pointers lead into this sheet's own margins and are used only within this lambda.
        const std::pair<const char*, float*> fields[] = {{"left", &m.left},     {"right", &m.right},
                                                         {"top", &m.top},       {"bottom", &m.bottom},
                                                         {"header", &m.header}, {"footer", &m.footer}};
        for (const auto& [key, field] : fields) {
            // Limits each margin to 0 to 20 inches, so -1 becomes 0 and 25 becomes 20. NaN is
            // skipped because clamping cannot bound it, and the field keeps its value.
            if (const auto v = arg_f64(args, key); v && !std::isnan(*v)) *field = static_cast<float>(std::clamp(*v, 0.0, 20.0));
        }
        return kg::Json(nullptr);
    });
}

CmdResult cmd_page_layout_margins(Engine& engine, kg::Json args) {
    const auto name = arg_str(args, "preset");
    // Stays empty for a missing or unknown name, in which case the sheet's current margins are the
    // base for the single fields.
    std::optional<PageMargins> preset;
    if (name == std::optional<std::string_view>("normal")) preset = PageMargins{0.7f, 0.7f, 0.75f, 0.75f, 0.3f, 0.3f};
    else if (name == std::optional<std::string_view>("narrow")) preset = PageMargins{0.25f, 0.25f, 0.75f, 0.75f, 0.3f, 0.3f};
    else if (name == std::optional<std::string_view>("wide")) preset = PageMargins{1, 1, 1, 1, 0.5f, 0.5f};
    return edit_txn_margins(engine, preset, args);
}

// `clear` wins: the range is then ignored and the stored area emptied. Otherwise the range
// replaces the old area.
CmdResult edit_txn_print_area(Engine& engine, bool clear, const RangeRef& range) {
    return edit_active_sheet(engine, [&](EditContext&, Sheet& sheet) -> CmdResult {
        if (clear) sheet.print.print_area.reset();
        else sheet.print.print_area = range;
        return kg::Json(nullptr);
    });
}

CmdResult cmd_page_layout_print_area(Engine& engine, kg::Json args) {
    // The range is read even when clearing, so a bad range is reported either way.
    auto range = arg_single_range(engine, args);
    if (!range.ok()) return range.error();
    return edit_txn_print_area(engine, arg_bool(args, "clear").value_or(false), *range);
}

// Both settings are written on every call, so an empty argument clears its setting: giving only
// `rows` removes any title columns.
CmdResult edit_txn_print_titles(Engine& engine, std::optional<std::pair<std::uint32_t, std::uint32_t>> rows,
                                std::optional<std::pair<std::uint32_t, std::uint32_t>> cols) {
    return edit_active_sheet(engine, [&](EditContext&, Sheet& sheet) -> CmdResult {
        sheet.print.title_rows = rows;
        sheet.print.title_cols = cols;
        return kg::Json(nullptr);
    });
}

CmdResult cmd_page_layout_print_titles(Engine& engine, kg::Json args) {
    const auto parse = [&](const char* key) -> std::optional<RangeRef> {
        const auto text = arg_str(args, key);
        if (!text) return std::nullopt;
        // A sheet name in front of the range is split off and dropped, because the titles are
        // stored on the active sheet.
        return parse_range_ref(split_sheet_qualified_ref(*text).second);
    };
    const auto rows = parse("rows");
    const auto cols = parse("cols");
    std::optional<std::pair<std::uint32_t, std::uint32_t>> row_span, col_span;
    // Only the row bounds are kept, zero-based and inclusive: "1:2" becomes 0 and 1. The columns
    // below work the same way.
    if (rows) row_span = std::pair{rows->start.row, rows->end.row};
    if (cols) col_span = std::pair{cols->start.col, cols->end.col};
    return edit_txn_print_titles(engine, row_span, col_span);
}

CmdResult edit_txn_scale_to_fit(Engine& engine, const kg::Json& args) {
    const auto scale = arg_f64(args, "scale");
    // Naming either dimension turns fitting on, and the one left out counts as 0: `width` 1 alone
    // is stored as 1 and 0.
    const bool fit = args.is_object() && (args.contains("width") || args.contains("height"));
    const std::uint16_t wide = args.is_object() ? page_count_arg(args, "width") : 0;
    const std::uint16_t tall = args.is_object() ? page_count_arg(args, "height") : 0;
    return edit_active_sheet(engine, [&](EditContext&, Sheet& sheet) -> CmdResult {
        if (scale && !std::isnan(*scale)) {
            // Clamping before the cast keeps the value within 16 bits, and fractions are cut off:
            // 87.9 becomes 87 and 5 becomes 10.
            sheet.print.scale = static_cast<std::uint16_t>(std::trunc(std::clamp(*scale, 10.0, 400.0)));
            sheet.print.fit_to.reset();
        }
        // Comes after the scale step, which clears the fit. When a call gives both, the scale
        // number is stored and the fit is still set.
        if (fit) sheet.print.fit_to = std::pair{wide, tall};
        return kg::Json(nullptr);
    });
}

CmdResult cmd_page_layout_scale_to_fit(Engine& engine, kg::Json args) { return edit_txn_scale_to_fit(engine, args); }

// `reset` outranks the other two flags, and `insert` outranks `remove`. With no flag set, a break
// is inserted.
CmdResult edit_txn_page_breaks(Engine& engine, bool reset, bool insert, bool remove, CellRef at) {
    return edit_active_sheet(engine, [&](EditContext&, Sheet& sheet) -> CmdResult {
        auto& rows = sheet.print.row_breaks;
        auto& cols = sheet.print.col_breaks;
        if (reset) {
            rows.clear();
            cols.clear();
        } else if (insert || !remove) {
            // One cell can add two breaks: C5 adds row 4 and column 2. A5 adds only the row break,
            // since `add_break` ignores column 0.
            add_break(rows, at.row);
            add_break(cols, at.col);
        } else {
            // Erasing by value does nothing when the break is absent, and it keeps the remaining
            // order that `add_break` needs.
            std::erase(rows, at.row);
            std::erase(cols, at.col);
        }
        return kg::Json(nullptr);
    });
}

CmdResult cmd_page_layout_breaks(Engine& engine, kg::Json args) {
    // The cell is resolved even for `reset`, so a bad `cell` is reported and no break is touched.
    auto cell = cell_or_selection(engine, args);
    if (!cell.ok()) return cell.error();
    return edit_txn_page_breaks(engine, arg_bool(args, "reset").value_or(false), arg_bool(args, "insert").value_or(false),
                                arg_bool(args, "remove").value_or(false), *cell);
}

CmdResult cmd_view_zoom(Engine& engine, kg::Json args) {
    const auto percent = arg_f64(args, "percent");
    // NaN is turned away with the missing value because it would pass through the clamp and has no
    // valid integer form.
    if (!percent || std::isnan(*percent)) return CmdError::invalid_params_owned("view.zoom", "missing `percent`");
    return store_zoom(engine, static_cast<std::uint16_t>(std::trunc(std::clamp(*percent, 10.0, 400.0))));
}

CmdResult cmd_view_zoom100(Engine& engine, kg::Json) { return store_zoom(engine, 100); }

CmdResult cmd_view_zoom_to_selection(Engine& engine, kg::Json args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& workbook = *doc->workbook;
    // With several ranges selected, the last one in the list is fitted; with none, the active cell
    // stands in.
    const RangeRef range = doc->selection.ranges.empty() ? RangeRef::cell(doc->selection.active_cell) : doc->selection.ranges.back();
    double width = 1, height = 1;
    if (workbook.active_sheet < workbook.sheet_count()) {
        const Sheet& sheet = workbook.sheet(workbook.active_sheet);
        // The far edge is the left offset of the column after the last one, so the difference
        // spans the whole selection. Height is found likewise.
        width = column_left_offset(sheet, range.end.col + 1) - column_left_offset(sheet, range.start.col);
        height = row_top_offset(sheet, range.end.row + 1) - row_top_offset(sheet, range.start.row);
    }
    // A selection whose columns or rows take up no space would give 0 here, and the division below
    // needs at least 1.
    width = std::max(width, 1.0);
    height = std::max(height, 1.0);
    // The smaller ratio is taken so that both directions fit. A 600 by 200 selection in the
    // default 1200 by 700 view gives 2 and 3.5, so the zoom is 200.
    const double factor = std::min(arg_f64(args, "viewWidth").value_or(1200) / width, arg_f64(args, "viewHeight").value_or(700) / height);
    const double percent = std::isnan(factor) ? 10.0 : std::clamp(factor * 100, 10.0, 400.0);
    // Rounds down, since rounding up could push the selection past the edge of the view.
    return store_zoom(engine, static_cast<std::uint16_t>(std::floor(percent)));
}

CmdResult cmd_view_formula_bar(Engine& engine, kg::Json args) {
    // Changes a preference of the engine, not of a document, so it works with no workbook open and
    // runs no transaction.
    engine.prefs.formulaBar = arg_bool(args, "on").value_or(!engine.prefs.formulaBar);
    return kg::Json{{"on", engine.prefs.formulaBar}};
}

CmdResult cmd_page_layout_theme(Engine& engine, kg::Json args) {
    const std::string name(arg_str(args, "name").value_or("Forge"));
    std::vector<std::uint32_t> colors;
    if (args.is_object() && args.contains("colors") && args.at("colors").is_array()) {
        for (const kg::Json& item : args.at("colors")) {
            // Entries that cannot be read are skipped, so twelve items with one bad colour leave
            // eleven and the custom list is not used.
            if (const auto c = parse_hex_colors(item)) colors.push_back(*c);
        }
    }
    std::array<std::uint32_t, 12> chosen{};
    // Exactly twelve colours override the presets, and the name may then be anything. With any
    // other count the name must match a preset, or the command fails before the theme is touched.
    if (colors.size() == 12) {
        std::copy(colors.begin(), colors.end(), chosen.begin());
    } else {
        const auto preset = find_theme_preset(theme_presets(), name);
        if (!preset) return CmdError::invalid_params_owned("pageLayout.theme", "unknown theme `" + name + "`");
        chosen = preset->colors;
    }
    return edit_txn_theme(engine, name, chosen, arg_str(args, "majorFont"), arg_str(args, "minorFont"));
}

CmdResult edit_txn_header_footer(Engine& engine, std::uint32_t sheet_index, const kg::Json& args,
                                 const std::optional<HeaderFooterSectionEdit>& request) {
    // Filled inside the transaction but returned outside it, because the transaction's own reply
    // is null.
    kg::Json result;
    auto done = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!sheet.ok()) return sheet.error();
        PrintSettings& p = (*sheet)->print;
        const std::pair<const char*, std::string*> texts[] = {
            {"header", &p.header},           {"footer", &p.footer},           {"firstHeader", &p.first_header},
            {"firstFooter", &p.first_footer}, {"evenHeader", &p.even_header}, {"evenFooter", &p.even_footer}};
        for (const auto& [key, field] : texts) {
            // Whole texts are written before the section edit below, so a call that gives both
            // edits the section within the new text.
            if (const auto v = arg_str(args, key)) *field = std::string(kg::utf8_prefix(*v, kMaxHeaderFooterChars));
        }
        if (const auto v = arg_bool(args, "differentFirst")) p.different_first = *v;
        if (const auto v = arg_bool(args, "differentOddEven")) p.different_odd_even = *v;
        if (request) {
            const bool header = !request->footer;
            // Page 1 picks the even texts and 2 the first-page texts; any other value picks the
            // ordinary ones.
            std::string& field = request->page == 1   ? (header ? p.even_header : p.even_footer)
                                 : request->page == 2 ? (header ? p.first_header : p.first_footer)
                                                      : (header ? p.header : p.footer);
            // The stored text is split, one part replaced and the three joined again, which leaves
            // the other two sections in place. Section 0 is left, 2 is right and any other value
            // is center.
            HeaderFooterParts parts = split_header_footer_sections(field);
            (request->section == 0 ? parts.left : request->section == 2 ? parts.right : parts.center) = request->text;
            // The cut comes after joining, so a long section can use up room that another one
            // needs.
            field = std::string(kg::utf8_prefix(join_header_footer_sections(parts.left, parts.center, parts.right), kMaxHeaderFooterChars));
        }
        // Built after all the writes, so the reply shows the texts as stored, shortened ones
        // included, along with the fields this call did not change.
        result = kg::Json{{"header", p.header},           {"footer", p.footer},
                          {"differentFirst", p.different_first}, {"differentOddEven", p.different_odd_even},
                          {"firstHeader", p.first_header}, {"firstFooter", p.first_footer},
                          {"evenHeader", p.even_header},   {"evenFooter", p.even_footer}};
        return kg::Json(nullptr);
    });
    // On failure the transaction's error is passed on in place of the unfilled result.
    if (!done.ok()) return done;
    return result;
}

CmdResult cmd_page_layout_header_footer(Engine& engine, kg::Json args) {
    constexpr std::string_view kId = "pageLayout.headerFooter";
    auto sheet_index = arg_sheet_index(engine, args);
    if (!sheet_index.ok()) return sheet_index.error();
    // `part` or `section` is what asks for a one-section edit; `page` or `text` alone does not.
    const bool one_section = args.is_object() && (args.contains("part") || args.contains("section"));
    std::optional<HeaderFooterSectionEdit> request;
    if (one_section) {
        // These defaults fill in what the call leaves out: `section` left alone means the left of
        // the ordinary header.
        std::string part = "header", section = "center", page = "odd";
        if (const auto v = arg_str(args, "part")) part = std::string(*v);
        if (part != "header" && part != "footer")
            return CmdError::invalid_params_owned(kId, "`part` must be header or footer, not `" + part + "`");
        if (const auto v = arg_str(args, "section")) section = std::string(*v);
        if (section == "centre") section = "center";
        if (section != "left" && section != "center" && section != "right")
            return CmdError::invalid_params_owned(kId, "`section` must be left, center or right, not `" + section + "`");
        if (const auto v = arg_str(args, "page")) page = std::string(*v);
        const std::optional<int> kind = header_footer_kind(page);
        if (!kind) return CmdError::invalid_params_owned(kId, "`page` must be odd, even or first, not `" + page + "`");
        HeaderFooterSectionEdit chosen;
        chosen.footer = part == "footer";
        // The numbers must agree with the section test in `edit_txn_header_footer`.
        chosen.section = section == "left" ? 0 : section == "right" ? 2 : 1;
        chosen.page = static_cast<std::uint8_t>(*kind);
        chosen.text = header_footer_fields_to_codes(arg_str(args, "text").value_or(""));
        request = std::move(chosen);
    }
    // The words are all checked before this call, so a wrong one leaves the sheet untouched.
    // `args` goes along too, so whole texts and the two `different` flags still apply beside a
    // section edit.
    return edit_txn_header_footer(engine, *sheet_index, args, request);
}

}  // namespace kg::sheet
