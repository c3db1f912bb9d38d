// Headers and footers edited on the page layout view's pages: a click into a
// page's header band (above the top margin line) or footer band (below the
// bottom margin line) opens its three sections in field names ("&[Page]")
// with an editor in the one clicked; the Header & Footer ribbon tab shows
// meanwhile. A click elsewhere, another sheet or view, or an option change
// stores the edit through `pageLayout.headerFooter`; Escape or a preset
// drops it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "components/ui-desktop/commands/pending_edits.h"
#include "components/ui-desktop/page_view/layout/page_view_model.h"
#include "components/ui-desktop/state/spreadsheet_ui_fwd.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

// The text in a sheet's settings of a kind and variant (its key and the
// edit's commit: `commands/pending_edits.h`).
const std::string& header_footer_text(const PrintSettings& print, HeaderFooterKind kind, HeaderFooterVariant variant);

// The header or footer band and section under a layout point; none in the
// gaps and between the margin lines.
struct HeaderFooterZone {
    std::uint32_t page_row = 0;
    std::uint32_t page_col = 0;
    std::uint8_t section = 0;
    HeaderFooterKind kind = HeaderFooterKind::Header;
    friend bool operator==(const HeaderFooterZone&, const HeaderFooterZone&) = default;
};
std::optional<HeaderFooterZone> header_footer_zone_at(const PageLayout& layout, toolkit::Point point);

// The three section boxes of a page's header or footer band on screen: the
// printable width in thirds, the band less 3 points at its top and bottom.
std::array<toolkit::Rect, 3> header_footer_section_rects(const PageView& view, std::uint32_t page_row,
                                                         std::uint32_t page_col, HeaderFooterKind kind);

// The edit's operations on the window's state.
bool begin_header_footer_edit(SpreadsheetUi& ui, std::uint32_t sheet, std::uint32_t page_row, std::uint32_t page_col,
                              std::uint8_t section, HeaderFooterKind kind);
void switch_header_footer_kind(SpreadsheetUi& ui, HeaderFooterKind kind);
// Stores an option ("differentFirst", "differentOddEven") and opens the
// edit again on the same page, so that it shows the variant now in force.
void header_footer_command(SpreadsheetUi& ui, std::string_view key, bool value);
// Inserts a field name at the cursor of the edited section.
void insert_header_footer_field(SpreadsheetUi& ui, std::string_view text);

// One frame of the edit on the page view: ends it when its sheet or view
// went away, opens it on a click into a band (or the open-header request),
// and shows the section boxes with the editor. Before the painting of the
// pages' headers and footers, after the margin rulers. `pointer_on_pages`:
// the frame's presses reached the pages (not a pop-up over them).
void page_view_header_footer_frame(SpreadsheetUi& ui, toolkit::Ui& region, const PageView& view, std::uint32_t sheet,
                                   bool pointer_on_pages);

// Every visible page's header and footer as it prints (fields filled in),
// the band under the pointer outlined, "Add header" or "Add footer" in an
// empty one; the band being edited is left to the editor.
void paint_page_headers_footers(SpreadsheetUi& ui, const toolkit::Painter& painter, const PageView& view,
                                std::uint32_t sheet, std::optional<toolkit::Point> hover);

}  // namespace kg::sheet::ui
