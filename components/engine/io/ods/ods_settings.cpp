// The view a spreadsheet was saved with (settings.xml): the sheet shown on
// opening, whether zero values, gridlines and the column and row headings
// show, the page-break preview, and per sheet its cursor, where it was
// scrolled to, its frozen or split panes, its gridlines, its zoom and the
// colour of its tab. Calc keeps them as configuration items: the first view
// of "Views" names the active sheet ("ActiveTable"), holds what goes for
// every sheet ("ShowZeroValues", "ShowGrid", "HasColumnRowHeaders",
// "ShowPageBreakPreview", the zooms) and, in "Tables", an entry per sheet;
// the book's configuration ("ooo:configuration-settings") repeats the
// settings of every sheet and is all a book saved without a window has.
#include <algorithm>
#include <charconv>

#include "components/engine/io/ods/ods_import_state.h"

namespace kg::sheet::io::ods {
namespace {

constexpr std::string_view kConfig = "urn:oasis:names:tc:opendocument:xmlns:config:1.0";
constexpr std::size_t kMaxItemBytes = 4096;

class SettingsReader final : public formats::opc::XmlEventHandler {
public:
    explicit SettingsReader(OdsImportState& state) : state_(state) {}

    std::string on_start(std::string_view ns, std::string_view local,
                         const std::vector<formats::opc::XmlEventAttribute>& attributes, bool) override {
        if (path_.size() >= kMaxOpenElements) return "settings nested too deeply";
        std::string name;
        if (ns == kConfig)
            for (const auto& a : attributes)
                if (a.ns == kConfig && a.local == "name") name = std::string(a.value.substr(0, kMaxItemBytes));
        // An unnamed entry of "Views" is counted: only the first view is read.
        if (ns == kConfig && local == "config-item-map-entry" && name.empty() && in("Views", 0)) name = "#" + std::to_string(views_++);
        path_.push_back({ns == kConfig ? std::string(local) : std::string(), std::move(name)});
        text_.clear();
        return {};
    }

    std::string on_end() override {
        if (path_.empty()) return "unexpected closing element";
        const Element element = std::move(path_.back());
        path_.pop_back();
        if (element.local == "config-item") take(element.name);
        return {};
    }

    std::string on_text(std::string_view text) override {
        if (!path_.empty() && path_.back().local == "config-item" && text_.size() + text.size() <= kMaxItemBytes) text_ += text;
        return {};
    }
    std::string on_doctype() override { return "DOCTYPE is not supported"; }

private:
    struct Element {
        std::string local, name;
    };
    OdsImportState& state_;
    std::vector<Element> path_;
    std::string text_;
    std::uint32_t views_ = 0;

    // Whether the element `back` places up from the innermost is named `name`.
    bool in(std::string_view name, std::size_t back) const {
        return path_.size() > back && path_[path_.size() - 1 - back].name == name;
    }

    // A boolean item's text; none for another.
    std::optional<bool> boolean() const {
        if (text_ == "true") return true;
        if (text_ == "false") return false;
        return std::nullopt;
    }

    // ooo:view-settings / Views / #0 / ...
    bool in_first_view(std::size_t depth_below) const {
        const std::size_t n = path_.size();
        return n >= depth_below + 3 && path_[n - depth_below - 1].name == "#0" && path_[n - depth_below - 2].name == "Views" &&
               path_[n - depth_below - 3].name == "ooo:view-settings";
    }

    // A number item's text, at least 0; none for another.
    std::optional<std::int64_t> count() const {
        std::int64_t number = 0;
        const auto [end, ec] = std::from_chars(text_.data(), text_.data() + text_.size(), number);
        if (ec != std::errc() || end != text_.data() + text_.size() || number < 0) return std::nullopt;
        return number;
    }

    // A zoom item's percent, kept within the 10 to 400 a sheet keeps; none
    // for another or none at all.
    std::optional<std::uint16_t> zoom() const {
        const std::optional<std::int64_t> percent = count();
        if (!percent || *percent == 0) return std::nullopt;
        return static_cast<std::uint16_t>(std::clamp<std::int64_t>(*percent, 10, 400));
    }

    // An item that goes for every sheet, of the first view (`view`) or the
    // book's configuration.
    void take_book(std::string_view item, OdsBookView& into, bool view) {
        if (item == "ShowZeroValues") into.shows_zeros = boolean();
        else if (item == "ShowGrid") into.shows_grid = boolean();
        else if (item == "HasColumnRowHeaders") into.shows_headings = boolean();
        else if (view && item == "ShowPageBreakPreview") into.page_preview = boolean();
        else if (view && item == "ZoomValue") into.zoom = zoom();
        else if (view && item == "PageViewZoomValue") into.page_zoom = zoom();
    }

    void take(std::string_view item) {
        if (in_first_view(0)) {
            if (item == "ActiveTable") state_.active_table = text_;
            else take_book(item, state_.first_view, true);
            return;
        }
        // ooo:configuration-settings / item
        if (!path_.empty() && path_.back().local == "config-item-set" && in("ooo:configuration-settings", 0)) {
            take_book(item, state_.book_config, false);
            return;
        }
        // ... / #0 / Tables / <sheet> / item
        if (!in_first_view(2) || !in("Tables", 1) || path_.back().local != "config-item-map-entry") return;
        const std::string& sheet = path_.back().name;
        if (!state_.sheet_views.contains(sheet) && state_.sheet_views.size() >= state_.workbook.sheet_count()) return;
        OdsSheetView& view = state_.sheet_views[sheet];
        if (item == "ShowGrid") view.shows_grid = boolean();
        else if (item == "ZoomValue") view.zoom = zoom();
        else if (item == "PageViewZoomValue") view.page_zoom = zoom();
        const std::optional<std::int64_t> number = count();
        if (!number) return;
        // A cell position past the sheet's last column or row is passed over.
        const auto column = [&](std::uint32_t& into) {
            if (*number < kSheetColumns) into = static_cast<std::uint32_t>(*number);
        };
        const auto row = [&](std::uint32_t& into) {
            if (*number < kSheetRows) into = static_cast<std::uint32_t>(*number);
        };
        // A split position counts frozen lines or pixels, as its mode says
        // (which may come after it): its range is checked where it is used.
        const auto split = static_cast<std::uint32_t>(std::min<std::int64_t>(*number, UINT32_MAX));
        if (item == "CursorPositionX") column(view.cursor_column);
        else if (item == "CursorPositionY") row(view.cursor_row);
        else if (item == "HorizontalSplitMode") view.columns_mode = static_cast<std::uint8_t>(std::min<std::int64_t>(*number, 3));
        else if (item == "VerticalSplitMode") view.rows_mode = static_cast<std::uint8_t>(std::min<std::int64_t>(*number, 3));
        else if (item == "HorizontalSplitPosition") view.split_column = split;
        else if (item == "VerticalSplitPosition") view.split_row = split;
        else if (item == "ActiveSplitRange") view.active_pane = split;
        else if (item == "PositionLeft") column(view.left);
        else if (item == "PositionRight") column(view.right);
        else if (item == "PositionTop") row(view.top);
        else if (item == "PositionBottom") row(view.bottom);
        // Calc writes a tab's colour as its 0xRRGGBB number, an automatic
        // one as -1.
        else if (item == "TabColor" && *number <= 0xFFFFFF) view.tab_color = static_cast<std::uint32_t>(*number);
    }
};

}  // namespace

OdsStatus read_ods_settings(OdsImportState& state, std::string_view settings) {
    SettingsReader reader(state);
    // Settings only arrange the view: a part that cannot be read leaves the
    // book as its content gives it.
    if (formats::opc::read_xml_events(settings, reader)) {
        state.active_table.reset();
        state.sheet_views.clear();
        state.first_view = {};
        state.book_config = {};
    }
    return {};
}

namespace {

// A sheet's cursor, scroll position and frozen or split panes.
void apply_panes(const OdsSheetView& view, Sheet& sheet) {
    // Frozen lines past the sheet's last column or row freeze none that way.
    const std::uint32_t columns = view.columns_mode == 2 && view.split_column < kSheetColumns ? view.split_column : 0;
    const std::uint32_t rows = view.rows_mode == 2 && view.split_row < kSheetRows ? view.split_row : 0;
    sheet.view_active = CellRef{view.cursor_row, view.cursor_column};
    // The scrolled pane: the lower right one of frozen panes, else the only one.
    sheet.view_top_left = CellRef{view.bottom, columns > 0 ? view.right : view.left};
    if (columns > 0 || rows > 0) {
        sheet.freeze = std::pair{rows, columns};
        // Where the frozen strips start, as a freeze made while scrolled
        // leaves them: the upper panes' first row and the left panes' first
        // column, each only along a frozen axis. A start at or past its
        // split is no strip of that freeze and is passed over.
        sheet.freeze_top_left = CellRef{rows > 0 && view.top < rows ? view.top : 0,
                                        columns > 0 && view.left < columns ? view.left : 0};
        return;
    }
    // A window split into panes that scroll apart, parted that many pixels
    // in (15 twentieths of a point each at 96 pixels to the inch): the upper
    // left pane's first cell is the sheet's, the lower right one's the
    // split's. Without a split across, the one row of panes is the lower
    // one; without a split down, the one column the left.
    const double x = view.columns_mode == 1 ? std::min(view.split_column, kSheetRows - 1) * 15.0 : 0;
    const double y = view.rows_mode == 1 ? std::min(view.split_row, kSheetRows - 1) * 15.0 : 0;
    if (x == 0 && y == 0) return;
    const std::uint32_t right = x > 0 ? view.right : view.left;
    sheet.view_top_left = CellRef{y > 0 ? view.top : view.bottom, view.left};
    static constexpr const char* kPanes[2][2] = {{"topLeft", "topRight"}, {"bottomLeft", "bottomRight"}};
    const bool lower = view.active_pane >= 2 && view.active_pane <= 3 && y > 0;
    const bool on_right = (view.active_pane == 1 || view.active_pane == 3) && x > 0;
    sheet.split = SplitPanes{x, y, CellRef{view.bottom, right}, kPanes[lower ? 1 : 0][on_right ? 1 : 0]};
}

}  // namespace

void apply_ods_sheet_view(const OdsImportState& state, const OdsSheetView* view, Sheet& sheet) {
    const OdsBookView& first = state.first_view;
    const OdsBookView& book = state.book_config;
    const auto either = [](const std::optional<bool>& a, const std::optional<bool>& b) { return a ? a : b; };
    if (const std::optional<bool> zeros = either(first.shows_zeros, book.shows_zeros)) sheet.show_zeros = *zeros;
    if (const std::optional<bool> grid = either(first.shows_grid, book.shows_grid)) sheet.show_gridlines = *grid;
    if (const std::optional<bool> headings = either(first.shows_headings, book.shows_headings)) sheet.show_headings = *headings;
    // The page-break preview shows at its own zoom.
    const bool preview = first.page_preview.value_or(false);
    if (preview) sheet.view = SheetView::PageBreakPreview;
    std::optional<std::uint16_t> zoom = preview ? first.page_zoom : first.zoom;
    if (view) {
        apply_panes(*view, sheet);
        if (view->shows_grid == false) sheet.show_gridlines = false;
        // A window saves a tab's colour with the table's style too; the
        // view's, read last, holds.
        if (view->tab_color) sheet.tab_color = Color::from_rgb(*view->tab_color);
        if (const std::optional<std::uint16_t> own = preview ? view->page_zoom : view->zoom) zoom = own;
    }
    if (zoom) sheet.zoom = *zoom;
}

}  // namespace kg::sheet::io::ods
