// The view module's routines: frozen panes, the sheet's display switches,
// zoom, the formula bar, the page-layout options kept in the sheet's print
// settings and the workbook's colour theme. Each
// takes the engine and the arguments (an object); the module's catalog
// binds them to their ids. Nothing outside the module includes this header.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/json.h"
#include "components/core/cell_ref.h"
#include "components/engine/lib/cmd_error.h"
#include "components/model/workbook/print_settings.h"

namespace kg::sheet {

class Engine;

// A theme `pageLayout.theme` offers: its name and its twelve colours
// (0xRRGGBB, in the order of the workbook theme's colours).
struct ThemePreset {
    std::string_view name;
    std::array<std::uint32_t, 12> colors;
};

// The seven presets of `pageLayout.theme`, "Forge" (the new workbook's
// theme) first.
std::span<const ThemePreset> theme_presets();
// The first preset whose name equals `name` ignoring ASCII case.
std::optional<ThemePreset> find_theme_preset(std::span<const ThemePreset> presets, std::string_view name);
// A theme colour given as text: leading "#" characters dropped, then an
// optional "+" and hexadecimal digits of at most 32 bits; none for anything
// else (numbers and other JSON values included).
std::optional<std::uint32_t> parse_hex_colors(const kg::Json& value);

// The bodies the commands hand to the edit transaction. The freeze is
// (rows, columns) frozen, none to unfreeze; the result {"freeze": ...}.
CmdResult edit_txn_freeze_panes(Engine& engine, std::optional<std::pair<std::uint32_t, std::uint32_t>> freeze);
// One display or print switch of the active sheet: "gridlines", "headings",
// "zeros", "rtl", "printGridlines", any other name the printed headings. Set
// from the boolean `on`, else inverted; the result {"on": new value}.
CmdResult edit_txn_view_option(Engine& engine, std::string_view flag, const kg::Json& args);
// The workbook theme's name and colours, and its fonts when given.
CmdResult edit_txn_theme(Engine& engine, const std::string& name, const std::array<std::uint32_t, 12>& colors,
                         std::optional<std::string_view> major_font, std::optional<std::string_view> minor_font);

// The page-layout edit bodies, each on the active sheet's print settings but
// the header and footer (on the given sheet).
CmdResult edit_txn_orientation(Engine& engine, bool landscape);
CmdResult edit_txn_paper_size(Engine& engine, const std::string& paper);
// The preset first (left, right, top, bottom, header, footer), then each
// numeric argument of that name clamped to 0..20 inches.
CmdResult edit_txn_margins(Engine& engine, const std::optional<PageMargins>& preset, const kg::Json& args);
CmdResult edit_txn_print_area(Engine& engine, bool clear, const RangeRef& range);
// Both spans written; none clears.
CmdResult edit_txn_print_titles(Engine& engine, std::optional<std::pair<std::uint32_t, std::uint32_t>> rows,
                                std::optional<std::pair<std::uint32_t, std::uint32_t>> cols);
// `scale` clamped to 10..400 (fit cleared), then `width`/`height` as the fit.
CmdResult edit_txn_scale_to_fit(Engine& engine, const kg::Json& args);
// Reset empties both lists; else insert (or not remove) adds the cell's row
// and column (not 0, not listed twice, kept ascending); else removes them.
CmdResult edit_txn_page_breaks(Engine& engine, bool reset, bool insert, bool remove, CellRef at);

// One section of a header or footer to replace.
struct HeaderFooterSectionEdit {
    bool footer = false;
    std::uint8_t section = 1;  // 0 left, 1 centre, 2 right
    std::uint8_t page = 0;     // 0 odd pages, 1 even, 2 first
    std::string text;          // field names already turned into codes
};
// The six texts and two flags present in the arguments stored (255
// characters each), then the section when asked; the stored texts back.
CmdResult edit_txn_header_footer(Engine& engine, std::uint32_t sheet_index, const kg::Json& args,
                                 const std::optional<HeaderFooterSectionEdit>& request);

CmdResult cmd_view_freeze_panes(Engine& engine, kg::Json args);
CmdResult cmd_view_freeze_top_row(Engine& engine, kg::Json args);
CmdResult cmd_view_freeze_first_column(Engine& engine, kg::Json args);
CmdResult cmd_view_unfreeze_panes(Engine& engine, kg::Json args);
CmdResult cmd_view_gridlines(Engine& engine, kg::Json args);
CmdResult cmd_view_headings(Engine& engine, kg::Json args);
CmdResult cmd_view_show_zeros(Engine& engine, kg::Json args);
CmdResult cmd_view_right_to_left(Engine& engine, kg::Json args);
CmdResult cmd_page_layout_print_gridlines(Engine& engine, kg::Json args);
CmdResult cmd_page_layout_print_headings(Engine& engine, kg::Json args);
CmdResult cmd_page_layout_orientation(Engine& engine, kg::Json args);
CmdResult cmd_page_layout_size(Engine& engine, kg::Json args);
CmdResult cmd_page_layout_margins(Engine& engine, kg::Json args);
CmdResult cmd_page_layout_print_area(Engine& engine, kg::Json args);
CmdResult cmd_page_layout_print_titles(Engine& engine, kg::Json args);
CmdResult cmd_page_layout_scale_to_fit(Engine& engine, kg::Json args);
CmdResult cmd_page_layout_breaks(Engine& engine, kg::Json args);
CmdResult cmd_page_layout_header_footer(Engine& engine, kg::Json args);
CmdResult cmd_page_layout_theme(Engine& engine, kg::Json args);
// The zoom commands change the open workbook in place, outside the undo
// history, and never make an unchanged document count as changed.
CmdResult cmd_view_zoom(Engine& engine, kg::Json args);
CmdResult cmd_view_zoom100(Engine& engine, kg::Json args);
CmdResult cmd_view_zoom_to_selection(Engine& engine, kg::Json args);
CmdResult cmd_view_formula_bar(Engine& engine, kg::Json args);

}  // namespace kg::sheet
