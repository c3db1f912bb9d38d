// What the page layout view keeps between frames: the pagination of the
// active sheet (shared, rebuilt only when the sheet, its data or the
// document changes, or grown when the view reaches past it), the margin
// being dragged on a ruler with its preview pagination, the header or
// footer being edited on a page, and where the view and its rulers lay in
// the last frame.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "components/calc/condformat/conditional_format.h"
#include "components/engine/cmd/support/geometry/page_layout.h"
#include "components/model/workbook/print_settings.h"
#include "components/ui-desktop/grid/sheet_data_key.h"
#include "toolkit/geometry/geometry.h"

namespace kg::sheet::ui {

// The page field of one sheet with the sheet's line offsets shared for
// cell painting (they are built once with the layout, not every frame).
struct PageViewLayout {
    PageLayout pages;
    std::shared_ptr<const LineOffsets> rows;
    std::shared_ptr<const LineOffsets> columns;
};

struct PageLayoutCache {
    std::optional<SheetDataKey> key;
    std::shared_ptr<const PageViewLayout> layout;
    std::uint32_t paginations = 0;  // how often the cache was rebuilt (for tests)
};

// Margin sides in the order of the print settings' margins.
enum class MarginSide : std::uint8_t { Left, Right, Top, Bottom, Header, Footer };

struct MarginDrag {
    std::uint32_t sheet = 0;
    std::uint32_t page = 0;  // page column for left and right, page row for the others
    MarginSide side = MarginSide::Left;
    float start_value = 0;    // inches
    float current_value = 0;  // inches
    std::shared_ptr<const PageViewLayout> preview;
    float preview_value = 0;
};

enum class HeaderFooterKind : std::uint8_t { Header, Footer };

// A header or footer being edited on a page: its three sections in field
// names ("&[Page]"), as they were when the edit began, and where it is.
struct HeaderFooterEdit {
    std::array<std::string, 3> texts;
    std::array<std::string, 3> originals;
    std::string saved_tab;
    std::uint32_t sheet = 0;
    std::uint32_t page_row = 0;
    std::uint32_t page_col = 0;
    std::uint8_t section = 1;  // 0 left, 1 centre, 2 right
    std::size_t cursor = 0;    // characters
    std::optional<std::size_t> place_cursor;  // to be put into the editor on the next frame
    // The field's undo history is another section's or edit's: dropped on the
    // next frame, so that Ctrl+Z never brings another text in.
    bool new_history = true;
    HeaderFooterKind kind = HeaderFooterKind::Header;
    HeaderFooterVariant variant = HeaderFooterVariant::Default;
};

struct PageViewState {
    PageLayoutCache cache;
    std::optional<MarginDrag> margin_drag;
    std::optional<HeaderFooterEdit> edit;
    // The view's scroll position (layout units) by document and sheet.
    std::map<std::pair<std::uint64_t, std::uint32_t>, std::pair<double, double>> scroll;
    // The last frame's view: the pages' rectangle, its scale and scroll, and
    // the ruler area around it.
    std::optional<toolkit::Rect> view_rect;
    std::optional<toolkit::Rect> ruler_area;
    double scale = 0.8;
    std::pair<double, double> shown_scroll{0, 0};
    // Whose sheet the last frame's view showed, the layout it showed (a
    // dragged margin's preview included) and a right-to-left sheet's mirror
    // line (a shown x is it less the laid-out x): where it drew each cell.
    std::uint64_t shown_doc = 0;
    std::uint32_t shown_sheet = 0;
    std::shared_ptr<const PageViewLayout> shown_layout;
    std::optional<double> shown_mirror_sum;
    bool open_header_request = false;
    // A drag over the pages selecting cells: the cell it last reached.
    std::optional<CellRef> selecting;
    // The active cell the view last showed (a new one is scrolled into view).
    std::optional<std::pair<std::uint64_t, CellRef>> shown_active;
    CfStatsCache conditional_formats;
    CfCoverCache cond_format_covers;  // kept between frames, unlike the figures
};

}  // namespace kg::sheet::ui
