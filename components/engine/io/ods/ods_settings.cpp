// The view a spreadsheet was saved with (settings.xml): the sheet shown on
// opening, whether zero values show, and per sheet its cursor, where it was
// scrolled to and its frozen or split panes. Calc keeps them as
// configuration items: the first view of "Views" names the active sheet
// ("ActiveTable"), says whether zeros show ("ShowZeroValues", for the whole
// book) and holds, in "Tables", an entry per sheet; the book's
// configuration ("ooo:configuration-settings") repeats "ShowZeroValues",
// and is all a book saved without a window has.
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

    void take(std::string_view item) {
        if (in_first_view(0)) {
            if (item == "ActiveTable") state_.active_table = text_;
            if (item == "ShowZeroValues") state_.view_shows_zeros = boolean();
            return;
        }
        // ooo:configuration-settings / item
        if (!path_.empty() && path_.back().local == "config-item-set" && in("ooo:configuration-settings", 0)) {
            if (item == "ShowZeroValues") state_.book_shows_zeros = boolean();
            return;
        }
        // ... / #0 / Tables / <sheet> / item
        if (!in_first_view(2) || !in("Tables", 1) || path_.back().local != "config-item-map-entry") return;
        const std::string& sheet = path_.back().name;
        if (!state_.sheet_views.contains(sheet) && state_.sheet_views.size() >= state_.workbook.sheet_count()) return;
        std::int64_t number = 0;
        const auto [end, ec] = std::from_chars(text_.data(), text_.data() + text_.size(), number);
        if (ec != std::errc() || end != text_.data() + text_.size() || number < 0) return;
        const auto value = static_cast<std::uint32_t>(std::min<std::int64_t>(number, kSheetRows - 1));
        OdsSheetView& view = state_.sheet_views[sheet];
        if (item == "CursorPositionX") view.cursor_column = value;
        else if (item == "CursorPositionY") view.cursor_row = value;
        else if (item == "HorizontalSplitMode") view.columns_mode = static_cast<std::uint8_t>(std::min<std::int64_t>(number, 3));
        else if (item == "VerticalSplitMode") view.rows_mode = static_cast<std::uint8_t>(std::min<std::int64_t>(number, 3));
        else if (item == "HorizontalSplitPosition") view.split_column = value;
        else if (item == "VerticalSplitPosition") view.split_row = value;
        else if (item == "ActiveSplitRange") view.active_pane = value;
        else if (item == "PositionLeft") view.left = value;
        else if (item == "PositionRight") view.right = value;
        else if (item == "PositionTop") view.top = value;
        else if (item == "PositionBottom") view.bottom = value;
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
        state.view_shows_zeros.reset();
        state.book_shows_zeros.reset();
    }
    return {};
}

std::optional<bool> ods_shows_zeros(const OdsImportState& state) {
    return state.view_shows_zeros ? state.view_shows_zeros : state.book_shows_zeros;
}

void apply_ods_sheet_view(const OdsSheetView& view, Sheet& sheet) {
    const std::uint32_t columns = view.columns_mode == 2 ? std::min(view.split_column, kSheetColumns - 1) : 0;
    const std::uint32_t rows = view.rows_mode == 2 ? view.split_row : 0;
    sheet.view_active = CellRef{view.cursor_row, std::min(view.cursor_column, kSheetColumns - 1)};
    // The scrolled pane: the lower right one of frozen panes, else the only one.
    sheet.view_top_left = CellRef{view.bottom, std::min(columns > 0 ? view.right : view.left, kSheetColumns - 1)};
    if (columns > 0 || rows > 0) {
        sheet.freeze = std::pair{rows, columns};
        return;
    }
    // A window split into panes that scroll apart, parted that many pixels
    // in (15 twentieths of a point each at 96 pixels to the inch): the upper
    // left pane's first cell is the sheet's, the lower right one's the
    // split's. Without a split across, the one row of panes is the lower
    // one; without a split down, the one column the left.
    const double x = view.columns_mode == 1 ? view.split_column * 15.0 : 0;
    const double y = view.rows_mode == 1 ? view.split_row * 15.0 : 0;
    if (x == 0 && y == 0) return;
    const std::uint32_t right = std::min(x > 0 ? view.right : view.left, kSheetColumns - 1);
    sheet.view_top_left = CellRef{y > 0 ? view.top : view.bottom, std::min(view.left, kSheetColumns - 1)};
    static constexpr const char* kPanes[2][2] = {{"topLeft", "topRight"}, {"bottomLeft", "bottomRight"}};
    const bool lower = view.active_pane >= 2 && view.active_pane <= 3 && y > 0;
    const bool on_right = (view.active_pane == 1 || view.active_pane == 3) && x > 0;
    sheet.split = SplitPanes{x, y, CellRef{view.bottom, right}, kPanes[lower ? 1 : 0][on_right ? 1 : 0]};
}

}  // namespace kg::sheet::io::ods
