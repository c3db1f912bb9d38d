/*
 * Lays out and runs the compact ribbon from two tables: the items with their shapes and controls,
 * and the groups that arrange item indexes into columns and rows. Each time it is shown,
 * show_data_sheet_ribbon picks a reduction level per group so that the row fits the available
 * width, then data_sheet_group_row places each group as a full layout or as one folded button. The
 * width functions and the drawing functions have to agree on every size, because positions are
 * computed from the widths rather than left to the toolkit's layout. Clicks end in
 * data_sheet_ribbon_item, which runs the command, opens the menu or applies the field's choice.
 */
#include "components/ui-desktop/ribbon/compact/ds_ribbon.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/utf8.h"
#include "components/engine/cmd/format/format_commands.h"
#include "components/model/display/cell_text.h"
#include "components/model/workbook/sheet_access.h"
#include "components/numfmt/number_format.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/ribbon/compact/ds_buttons.h"
#include "components/ui-desktop/ribbon/compact/ds_menus.h"
#include "components/ui-desktop/editing/clipboard.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/widgets/color_palette.h"
#include "components/ui-desktop/widgets/ui_services.h"
#include "components/ui-desktop/ribbon/common/font_pickers.h"
#include "components/ui-desktop/ribbon/common/ribbon_services.h"
#include "components/ui-desktop/ribbon/common/searchable_combo.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "toolkit/core/containers.h"
#include "toolkit/core/popups.h"
#include "toolkit/core/virtual_scroll.h"

namespace kg::sheet::ui {
namespace {

using toolkit::Rect;

// [SECTION] Items and their shapes

enum class ItemShape : std::uint8_t { Large, SmallLabel, IconOnly, Split, Field };
// Selects the branch in data_sheet_ribbon_item, while ItemShape only decides the width in
// data_sheet_button_width. The two must describe the same widget, or a button is drawn wider or
// narrower than the space reserved for it.
enum class ItemControl : std::uint8_t { Large, Button, Command, Split, SplitColour, Field, IconMenu, Menu };

// An item is known everywhere by its position in kRibbonItems: the group table, is_selected,
// menu_ids, the field functions and data_sheet_menu_body all use bare indexes. Inserting an entry
// anywhere but at the end shifts those numbers.
struct ItemSpec {
    ItemShape shape;
    bool arrow;
    // Used by Field items only: the wide value at level 0, the narrow one at every other level.
    // Font goes from 132 to 92, while Font Size stays at 50.
    double field_wide, field_narrow;
    ItemControl control;
    // The icon's own number, which is not the item's index: Wrap Text is item 20 but icon 21.
    // Fields hold 0 and never read it.
    int icon;
    const char* label;  // the shape's label (large and small-with-label), else empty
    // For items drawn without a label this text is also passed as the control's name. It is empty
    // for Transpose, whose text depends on the chart's current orientation.
    const char* hover;
    const char* command;  // the key tip's and the action's id; empty for none
};

// clang-format off
const ItemSpec kRibbonItems[kDataSheetItemCount] = {
    {ItemShape::Large, false, 0, 0, ItemControl::Large, 0, "Transpose", "", ""},
    {ItemShape::SmallLabel, false, 0, 0, ItemControl::Button, 1, "Undo", "Undo (Ctrl+Z)", "edit.undo"},
    {ItemShape::SmallLabel, false, 0, 0, ItemControl::Button, 2, "Redo", "Redo (Ctrl+Y)", "edit.redo"},
    {ItemShape::Large, false, 0, 0, ItemControl::Large, 3, "Paste", "Paste (Ctrl+V)", "edit.paste"},
    {ItemShape::SmallLabel, false, 0, 0, ItemControl::Button, 4, "Cut", "Cut (Ctrl+X)", "edit.cut"},
    {ItemShape::SmallLabel, false, 0, 0, ItemControl::Button, 5, "Copy", "Copy (Ctrl+C)", "edit.copy"},
    {ItemShape::Field, false, 132, 92, ItemControl::Field, 0, "", "Font", "home.fontName"},
    {ItemShape::Field, false, 50, 50, ItemControl::Field, 0, "", "Font Size", "home.fontSize"},
    {ItemShape::IconOnly, false, 0, 0, ItemControl::Command, 6, "", "Increase Font Size", "home.increaseFontSize"},
    {ItemShape::IconOnly, false, 0, 0, ItemControl::Command, 7, "", "Decrease Font Size", "home.decreaseFontSize"},
    {ItemShape::IconOnly, false, 0, 0, ItemControl::Command, 8, "", "Bold (Ctrl+B)", "home.bold"},
    {ItemShape::IconOnly, false, 0, 0, ItemControl::Command, 9, "", "Italic (Ctrl+I)", "home.italic"},
    {ItemShape::Split, false, 0, 0, ItemControl::Split, 10, "", "Underline (Ctrl+U)", "home.underline"},
    {ItemShape::IconOnly, false, 0, 0, ItemControl::Command, 11, "", "Strikethrough", "home.strikethrough"},
    {ItemShape::Split, false, 0, 0, ItemControl::Split, 12, "", "Borders", "home.borders"},
    {ItemShape::Split, false, 0, 0, ItemControl::SplitColour, 13, "", "Fill Color", "home.fillColor"},
    {ItemShape::Split, false, 0, 0, ItemControl::SplitColour, 14, "", "Font Color", "home.fontColor"},
    {ItemShape::IconOnly, false, 0, 0, ItemControl::Command, 15, "", "Top Align", "home.alignTop"},
    {ItemShape::IconOnly, false, 0, 0, ItemControl::Command, 16, "", "Middle Align", "home.alignMiddle"},
    {ItemShape::IconOnly, false, 0, 0, ItemControl::Command, 17, "", "Bottom Align", "home.alignBottom"},
    {ItemShape::SmallLabel, false, 0, 0, ItemControl::Button, 21, "Wrap Text", "Wrap Text", "home.wrapText"},
    {ItemShape::IconOnly, false, 0, 0, ItemControl::Command, 18, "", "Align Left", "home.alignLeft"},
    {ItemShape::IconOnly, false, 0, 0, ItemControl::Command, 19, "", "Center", "home.alignCenter"},
    {ItemShape::IconOnly, false, 0, 0, ItemControl::Command, 20, "", "Align Right", "home.alignRight"},
    {ItemShape::Field, false, 120, 92, ItemControl::Field, 0, "", "Number Format", "home.numberFormat"},
    {ItemShape::IconOnly, true, 0, 0, ItemControl::IconMenu, 22, "", "Conditional Formatting", ""},
    {ItemShape::Split, false, 0, 0, ItemControl::Split, 23, "", "Accounting Number Format", "home.accounting"},
    {ItemShape::IconOnly, false, 0, 0, ItemControl::Command, 24, "", "Percent Style", "home.percent"},
    {ItemShape::IconOnly, false, 0, 0, ItemControl::Command, 25, "", "Comma Style", "home.comma"},
    {ItemShape::IconOnly, false, 0, 0, ItemControl::Command, 26, "", "Increase Decimal", "home.increaseDecimal"},
    {ItemShape::IconOnly, false, 0, 0, ItemControl::Command, 27, "", "Decrease Decimal", "home.decreaseDecimal"},
    {ItemShape::SmallLabel, true, 0, 0, ItemControl::Menu, 28, "Insert", "Insert", ""},
    {ItemShape::SmallLabel, true, 0, 0, ItemControl::Menu, 29, "Delete", "Delete", ""},
    {ItemShape::SmallLabel, true, 0, 0, ItemControl::Menu, 30, "Format", "Format", ""},
    {ItemShape::SmallLabel, true, 0, 0, ItemControl::Menu, 31, "AutoSum", "AutoSum (Ctrl+Shift+T)", ""},
    {ItemShape::SmallLabel, true, 0, 0, ItemControl::Menu, 32, "Fill", "Fill", ""},
    {ItemShape::SmallLabel, true, 0, 0, ItemControl::Menu, 33, "Clear", "Clear", ""},
    {ItemShape::SmallLabel, true, 0, 0, ItemControl::Menu, 34, "Sort & Filter", "Sort & Filter", ""},
    {ItemShape::SmallLabel, true, 0, 0, ItemControl::Menu, 35, "Find", "Find & Replace", ""},
};
// clang-format on

// The ids a menu button's key-tip badge stands for.
std::vector<std::string> menu_ids(int item) {
    // Menu items have an empty `command`, so their key tips are found through this list instead.
    // It should follow the entries of the menus in ds_menus.cpp; an item without a menu gets an
    // empty list.
    switch (item) {
        case 25: return {"home.conditionalFormat", "home.manageRules", "home.clearRules"};
        case 31: return {"dialog:insertCells", "home.insertRows", "home.insertColumns"};
        case 32: return {"dialog:deleteCells", "home.deleteRows", "home.deleteColumns"};
        case 33: return {"dialog:rowHeight", "home.autofitRowHeight", "dialog:columnWidth", "home.autofitColumnWidth",
                         "dialog:formatCells"};
        case 34: return {"formulas.autoSum"};
        case 35: return {"edit.fillDown", "edit.fillRight", "edit.fillUp", "edit.fillLeft", "dialog:series"};
        case 36: return {"edit.clearAll", "edit.clearFormats", "edit.clearContents"};
        case 37: return {"data.sortAscending", "data.sortDescending", "dialog:sort", "data.filter", "data.clearFilter",
                         "data.reapply"};
        case 38: return {"dialog:find", "dialog:goTo"};
        default: return {};
    }
}

}  // namespace

// A group's place in this list is the index used by kReductionSteps, the fit levels and
// gap_before. Each column holds either one large item or, when its first value is -1, rows of
// small items: Data is item 0 beside a column with Undo (1) above Redo (2). The last value is the
// icon of the folded button.
std::span<const DataSheetGroup> data_sheet_groups() {
    static const std::vector<DataSheetGroup> k = {
        {"Data", {{0, {}}, {-1, {{1}, {2}}}}, 0},
        {"Clipboard", {{3, {}}, {-1, {{4}, {5}}}}, 3},
        {"Font", {{-1, {{6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16}}}}, 36},
        {"Alignment", {{-1, {{17, 18, 19, 20}, {21, 22, 23}}}}, 18},
        {"Number", {{-1, {{24, 25}, {26, 27, 28, 29, 30}}}}, 24},
        {"Cells", {{-1, {{31, 32}, {33}}}}, 37},
        {"Editing", {{-1, {{34, 35, 36}, {37, 38}}}}, 35},
    };
    return k;
}

namespace {

// One step of narrowing: `group` is set to `level`. Level 0 is the full layout, 1 drops small
// labels and narrows fields, 2 also turns large buttons into small ones, and 3 folds the group
// into a single button.
struct ReductionStep {
    std::size_t group;
    std::uint8_t level;
};
// Applied from the front until the row fits. The first seven steps bring every group to level 1,
// from Editing (6) to Data (0); then Editing, Cells, Number and Alignment fold. Level 2 is used
// only for Clipboard and Data, the two groups with a large button. Data never folds, so the
// narrowest state is Data at 2 and the rest at 3. Later steps for the same group must carry a
// higher level, since a step overwrites the earlier value.
constexpr ReductionStep kReductionSteps[15] = {{6, 1}, {5, 1}, {3, 1}, {2, 1}, {4, 1}, {1, 1}, {0, 1}, {6, 3},
                                      {5, 3}, {4, 3}, {3, 3}, {1, 2}, {0, 2}, {1, 3}, {2, 3}};

std::string ribbon_tr(const SpreadsheetUi& ui, std::string_view key) { return std::string(translate(ui.ui_state.language, key)); }

// Measures the translated text, so widths, and with them the fit levels, change with the interface
// language.
double ribbon_text_w(toolkit::Context& ctx, const SpreadsheetUi& ui, std::string_view key, double size) {
    return data_sheet_text_width(ctx, ribbon_tr(ui, key), size);
}

// The label plus 14 points of padding, at least 44 and rounded up: a 40.3-point label gives 55, a
// 20-point label gives 44.
double large_width(toolkit::Context& ctx, const SpreadsheetUi& ui, std::string_view label) {
    return std::ceil(std::max(ribbon_text_w(ctx, ui, label, 11.5) + 14, 44.0));
}

// The columns side by side, 6 points apart.
double columns_width(toolkit::Context& ctx, const SpreadsheetUi& ui, const DataSheetGroup& g, std::uint8_t level) {
    // The empty case is tested first because size() - 1 on an unsigned zero would wrap to a huge
    // number.
    const double gaps = g.columns.empty() ? 0.0 : 6.0 * static_cast<double>(g.columns.size() - 1);
    return sum_data_sheet_item_widths(ctx, ui, g.columns, level) + gaps;
}

// The level is that of the group after the gap, so a folded group sits closer to its left
// neighbour (9 points instead of 17). data_sheet_row_width and data_sheet_group_row both call
// this, which keeps the measured and the drawn row equal.
double gap_before(std::size_t group, std::uint8_t level) { return group == 0 ? 0 : level == 3 ? 9 : 17; }

// Null when no document is active or it holds no workbook. The pointer is borrowed from the
// document and must not be kept.
const Workbook* ribbon_workbook(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    return doc && doc->workbook ? doc->workbook.get() : nullptr;
}

// An empty Value stands for "no cell" when there is no workbook or the active sheet index is out
// of range. Once the workbook is known to exist, `doc` is non-null too.
Value ribbon_active_value(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    const Workbook* wb = ribbon_workbook(ui);
    if (!wb || wb->active_sheet >= wb->sheets.size()) return Value{};
    const CellRef at = doc->selection.active_cell;
    return cell_value_at(*wb->sheets[wb->active_sheet], at.row, at.col);
}

// [SECTION] The actions

void run_field_choice(SpreadsheetUi& ui, int item, const std::string& choice) {
    // Anything other than items 6 and 7 is treated as the number format field. "__more" is the id
    // of the extra entry added by number_format_options and opens the dialog instead of being sent
    // as a format.
    if (item == 6) run_ui_command(ui, "home.fontName", Json{{"name", choice}});
    else if (item == 7) font_size_command(ui, choice);
    else if (choice == "__more") open_dialog(ui, "formatCells", Json{{"tab", "Number"}});
    else run_ui_command(ui, "home.numberFormat", Json{{"format", choice}});
}

// Items that show a pressed state for the active cell's style. At most one of 17 to 19 and one of
// 21 to 23 can be true, as each set compares a single alignment value; a horizontal alignment
// outside those three leaves 21 to 23 all unselected.
bool is_selected(int item, const Style& st) {
    switch (item) {
        case 10: return st.font.bold;
        case 11: return st.font.italic;
        case 13: return st.font.strike;
        case 17: return st.align.v == VAlign::Top;
        case 18: return st.align.v == VAlign::Center;
        case 19: return st.align.v == VAlign::Bottom;
        case 20: return st.align.wrap;
        case 21: return st.align.h == HAlign::Left;
        case 22: return st.align.h == HAlign::Center;
        case 23: return st.align.h == HAlign::Right;
        default: return false;
    }
}

// Whether a key tip asked this control to open its list (the request is
// taken).
bool take_pending_open(SpreadsheetUi& ui, const char* id) {
    if (ui.ui_state.keytip_target != std::optional<std::string>(id)) return false;
    // The request is cleared as it is read, so the list is opened once and not again on each later
    // frame.
    ui.ui_state.keytip_target.reset();
    return true;
}

// A menu or a split button's arrow: its pop-up below the response.
void attached_menu(SpreadsheetUi& ui, toolkit::Ui& area, const toolkit::Response& opener, int item, bool open_now) {
    // The id derives from the opener, so each button has its own pop-up.
    const toolkit::Id popup = opener.id.with("menu");
    // A click toggles, so clicking again closes the menu. A key tip must only open: it is ignored
    // while the pop-up is already open, because the same toggle call would close it.
    if ((opener.clicked() && opener.enabled) || (open_now && !area.memory().is_popup_open(popup)))
        area.memory().toggle_popup_above(area.layer_id().id, popup);
    toolkit::popup_below_widget(area, popup, opener, [&](toolkit::Ui& menu) {
        toolkit::menu_column(menu, [&](toolkit::Ui& column) { data_sheet_menu_body(ui, column, item); });
    });
}

// The text shown in the closed field. For the number format it is the translated category name,
// unlike number_format_box_value, which returns the untranslated name used to find the current
// option.
std::string field_text(const SpreadsheetUi& ui, int item, const Style& st) {
    if (item == 6) return st.font.name;
    if (item == 7) return font_size_text(st.font.size);
    const auto format = compile_number_format_cached(st.number_format());
    return ribbon_tr(ui, number_format_category_name(number_format_category(*format)));
}

// The number formats' presets, in the lists' order.
const std::string kNumberFormatPresets[] = {"General",    "Number",   "Currency", "Accounting", "Short Date", "Long Date",
                                            "Time",       "Percentage", "Fraction", "Scientific", "Text"};

// The sizes the data sheet's font size field offers.
constexpr std::int32_t kDataSheetFontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Pairs for the searchable combo; number_format_options shows the order, the id that is sent back
// first and the text shown second. Items that are not fields get an empty list.
std::vector<std::pair<std::string, std::string>> field_options(const SpreadsheetUi& ui, int item) {
    if (item == 6) return combo_items_from_texts(font_picker_families());
    if (item == 7) {
        const std::vector<std::string> texts = integer_texts(kDataSheetFontSizes);
        return combo_items_from_texts(texts);
    }
    if (item == 24) return number_format_options(ui);
    return {};
}

}  // namespace

std::string font_size_text(float size) {
    // Shortest form of the float itself (10.3f shows as 10.3); whole numbers
    // without decimals.
    char buf[64];
    // to_chars writes no terminating zero, so the string is built from the returned end pointer. A
    // failed conversion gives an empty string.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, size);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

// The presets for the active cell's value, followed by the entry that opens the Format Cells
// dialog.
std::vector<std::pair<std::string, std::string>> number_format_options(const SpreadsheetUi& ui) {
    std::vector<std::pair<std::string, std::string>> out = number_format_preset_items(
        kNumberFormatPresets, ribbon_active_value(ui), ui.ui_state.language, ribbon_workbook(ui));
    std::string more = ribbon_tr(ui, "More Number Formats\xE2\x80\xA6");
    // Counts code points and not bytes, since the ellipsis alone takes three bytes. A shorter
    // translation is padded on the left to 12 characters: one of 9 characters gets 3 leading
    // spaces, while the 20-character English text gets none.
    const std::size_t chars = utf8_to_utf32(more).size();
    if (chars < 12) more.insert(0, 12 - chars, ' ');
    out.emplace_back("__more", std::move(more));
    return out;
}

// Looks for a preset with exactly the same code first, and the first match in list order wins. Any
// other code falls back to its category's name. "Date" is mapped to "Short Date" because the
// presets contain Short Date and Long Date but no plain Date.
std::string number_format_box_value(const Style& style) {
    const std::string code(style.number_format());
    for (const std::string& preset : kNumberFormatPresets)
        if (preset_number_format_code(preset) == code) return preset;
    const std::string_view category = number_format_category_name(number_format_category(*compile_number_format_cached(code)));
    return category == "Date" ? std::string("Short Date") : std::string(category);
}

// The width reserved for an item at a level, or 0 for an index outside the table. Drawing relies
// on the same numbers, so a change to a button's size belongs here as well.
double data_sheet_button_width(toolkit::Context& ctx, const SpreadsheetUi& ui, int item, std::uint8_t level) {
    if (item < 0 || item >= kDataSheetItemCount) return 0;
    const ItemSpec& s = kRibbonItems[item];
    switch (s.shape) {
        case ItemShape::Large: return level <= 1 ? large_width(ctx, ui, s.label) : 26;
        case ItemShape::SmallLabel:
            // Example for a label 30 points wide: 30 + 28 + 7 gives 65, and 77 with an arrow. From
            // level 1 on the label is gone and the width is fixed.
            if (level == 0) return std::ceil(ribbon_text_w(ctx, ui, s.label, 12) + 28 + (s.arrow ? 12 : 0) + 7);
            return s.arrow ? 36 : 26;
        case ItemShape::IconOnly: return s.arrow ? 36 : 26;
        case ItemShape::Split: return 36;
        case ItemShape::Field: return level == 0 ? s.field_wide : s.field_narrow;
    }
    return 0;
}

double data_sheet_item_width(toolkit::Context& ctx, const SpreadsheetUi& ui, const DataSheetColumn& column,
                             std::uint8_t level) {
    // A column with a single item is as wide as that item; otherwise its widest row decides.
    return column.single >= 0 ? data_sheet_button_width(ctx, ui, column.single, level)
                              : widest_data_sheet_button_row(ctx, ui, column.rows, level);
}

// Leaves out the 6-point gaps between columns, which columns_width adds.
double sum_data_sheet_item_widths(toolkit::Context& ctx, const SpreadsheetUi& ui, std::span<const DataSheetColumn> items,
                                  std::uint8_t level) {
    double sum = 0;
    for (const DataSheetColumn& item : items) sum += data_sheet_item_width(ctx, ui, item, level);
    return sum;
}

double sum_data_sheet_button_widths(toolkit::Context& ctx, const SpreadsheetUi& ui, std::span<const std::uint8_t> row,
                                    std::uint8_t level) {
    // The level is bound in the callback because the shared helper passes only the item.
    return sum_button_widths(row, [&](std::uint8_t item) { return data_sheet_button_width(ctx, ui, item, level); });
}

double widest_data_sheet_button_row(toolkit::Context& ctx, const SpreadsheetUi& ui,
                                    std::span<const std::vector<std::uint8_t>> rows, std::uint8_t level) {
    return widest_button_row(rows, [&](std::span<const std::uint8_t> row) {
        return sum_data_sheet_button_widths(ctx, ui, row, level);
    });
}

// `group` must be a valid index into the group list; it is not checked here.
double data_sheet_group_width(toolkit::Context& ctx, const SpreadsheetUi& ui, std::size_t group, std::uint8_t level) {
    const DataSheetGroup& g = data_sheet_groups()[group];
    // A folded group is one large button, so this must equal the width data_sheet_folded_group
    // draws with.
    if (level == 3) return large_width(ctx, ui, g.name);
    // A group is never narrower than its name plus 8 points, so a long translated name can widen a
    // group with few buttons.
    return std::max(columns_width(ctx, ui, g, level), ribbon_text_w(ctx, ui, g.name, 10.5) + 8);
}

// Group widths plus the gaps in front of them. `levels` needs an entry for each group.
double data_sheet_row_width(toolkit::Context& ctx, const SpreadsheetUi& ui, const FitLevels& levels) {
    double total = 0;
    for (std::size_t g = 0; g < kDataSheetGroupCount; ++g)
        total += data_sheet_group_width(ctx, ui, g, levels[g]) + gap_before(g, levels[g]);
    return total;
}

// Starts with every group at level 0 and measures the whole row again before each step, stopping
// at the first state that fits. If the full row needs 1000 points and 950 are available, Editing
// goes to level 1; should that give 940, the loop ends there. When even the last step leaves the
// row too wide, the levels are returned anyway and show_data_sheet_ribbon lets the row scroll.
FitLevels data_sheet_fit_levels(toolkit::Context& ctx, const SpreadsheetUi& ui, double available) {
    FitLevels levels{};
    for (const ReductionStep& step : kReductionSteps) {
        if (available >= data_sheet_row_width(ctx, ui, levels)) break;
        levels[step.group] = step.level;
    }
    return levels;
}

void show_data_sheet_ribbon(SpreadsheetUi& ui, toolkit::Ui& area) {
    const toolkit::Size room = area.available_size();
    const FitLevels levels = data_sheet_fit_levels(area.ctx(), ui, room.width);
    const double row_width = data_sheet_row_width(area.ctx(), ui, levels);
    // A row wider than its room even folded scrolls sideways, its bar under
    // the groups (the content has no height of its own, so it never scrolls
    // up and down).
    toolkit::VirtualScrollArea("ds_ribbon_row")
        .size(room)
        .content_size({row_width, 0})
        .wheel_sideways()
        .show(area, [&](toolkit::Ui& content, const toolkit::ScrollView& view) {
            // The row is as wide as all its groups and is shifted left by the scroll offset: with
            // an offset of 50 it starts 50 points left of the viewport. The clip rectangle set
            // next keeps the shifted part from painting outside the scroll area.
            toolkit::Ui row = content.child_ui({view.viewport.x - view.offset.x, view.viewport.y, row_width, 72},
                                               toolkit::Layout::left_to_right(toolkit::Align::Min));
            row.set_clip_rect(content.clip_rect());
            data_sheet_group_row(row, levels, ui);
        });
}

void data_sheet_group_row(toolkit::Ui& area, std::span<const std::uint8_t> levels, SpreadsheetUi& ui) {
    // Spacing is zero because gaps are added to `x` by hand; extra toolkit spacing would push
    // groups off their computed places.
    area.spacing().item_spacing = {0, 0};
    // The style is read once and passed down, so all groups in one pass show the same cell's
    // formatting.
    const Style style = ribbon_active_style(ui);
    // Guards against a span that is shorter or longer than the group list.
    const std::size_t n = std::min<std::size_t>(levels.size(), kDataSheetGroupCount);
    const UiPalette p = ui_palette(area.ctx());
    const double px = area.ctx().pixels_per_point();
    double x = area.max_rect().x;
    const double top = area.max_rect().y;
    for (std::size_t g = 0; g < n; ++g) {
        if (g > 0) {
            const double gap = gap_before(g, levels[g]);
            // Moves the separator to the middle of a physical pixel so that the one-pixel line
            // stays sharp. With x = 100, a gap of 17 and 1.5 pixels per point: 108.5 * 1.5 =
            // 162.75, floored to 162, plus 0.5, divided by 1.5 gives about 108.33.
            const double c = (std::floor((x + gap / 2) * px) + 0.5) / px;
            area.painter().line_segment({c, top + 6}, {c, top + 70}, {1 / px, p.selected_border});
            x += gap;
        }
        const double width = data_sheet_group_width(area.ctx(), ui, g, levels[g]);
        // Each group draws in a Ui of its own at a fixed rectangle, with an id made from the group
        // index so that it stays the same when the level changes. Clip rectangle, enabled state
        // and spacing are then copied from `area`.
        toolkit::Ui slot(area.ctx(), area.layer_id(), area.id().with("ds_group").with(g), {x, top, width, 72},
                         toolkit::Layout::left_to_right(toolkit::Align::Min));
        slot.set_clip_rect(area.clip_rect());
        slot.set_enabled(area.is_enabled());
        slot.spacing() = area.spacing();
        if (levels[g] == 3) data_sheet_folded_group(ui, slot, g, style);
        else data_sheet_group(ui, slot, g, levels[g], style, true);
        x += width;
    }
    // The slots were placed by absolute position, so the space they cover is claimed from `area`
    // here in one piece.
    area.allocate_rect({area.max_rect().x, top, x - area.max_rect().x, 72}, toolkit::Sense::hover());
}

// Also used for the pop-up of a folded group, with `with_label` false. The level must not be 3
// here: that width belongs to the folded button and not to the columns.
void data_sheet_group(SpreadsheetUi& ui, toolkit::Ui& area, std::size_t group, std::uint8_t level, const Style& style,
                      bool with_label) {
    toolkit::Context& ctx = area.ctx();
    const DataSheetGroup& g = data_sheet_groups()[group];
    const double width = data_sheet_group_width(ctx, ui, group, level);
    // Two 26-point rows with a 4-point gap fill 56 points; the remaining 16 hold the group's name.
    const double height = with_label ? 72 : 56;
    const Rect rect = area.allocate_space({width, height});
    const double cols = columns_width(ctx, ui, g, level);
    // Centres the columns when the name is wider than they are, rounded to whole points: a width
    // of 80 with columns of 62 starts them 9 points in.
    double x = rect.x + std::round((width - cols) / 2);
    for (std::size_t c = 0; c < g.columns.size(); ++c) {
        const DataSheetColumn& col = g.columns[c];
        const double cw = data_sheet_item_width(ctx, ui, col, level);
        if (col.single >= 0) {
            // A large item takes the full 56 points; from level 2 on it is drawn as a small button
            // and needs only 26.
            toolkit::Ui cell(ctx, area.layer_id(), area.id().with(c).with("single"),
                             {x, rect.y, cw, level <= 1 ? 56.0 : 26.0}, toolkit::Layout::left_to_right(toolkit::Align::Min));
            cell.set_clip_rect(area.clip_rect());
            cell.set_enabled(area.is_enabled());
            cell.spacing().item_spacing = {0, 0};
            data_sheet_ribbon_item(ui, cell, col.single, level, style);
        }
        for (std::size_t r = 0; r < col.rows.size(); ++r) {
            // Rows start 30 points apart. The width of 2000 is just ample room, as the buttons'
            // own widths decide how far a row reaches.
            toolkit::Ui row(ctx, area.layer_id(), area.id().with(c).with(r + 1), {x, rect.y + 30.0 * static_cast<double>(r), 2000, 26},
                            toolkit::Layout::left_to_right(toolkit::Align::Center));
            row.set_clip_rect(area.clip_rect());
            row.set_enabled(area.is_enabled());
            row.spacing().item_spacing = {2, 0};
            for (int item : col.rows[r]) data_sheet_ribbon_item(ui, row, item, level, style);
        }
        // The 6 points must match the gap in columns_width, or the columns drift away from the
        // centred block.
        x += cw + 6;
    }
    if (with_label) {
        const UiPalette p = ui_palette(ctx);
        area.painter().text({rect.x + width / 2, rect.y + 65.5}, toolkit::Align2::center_center(), ribbon_tr(ui, g.name),
                            toolkit::FontRequest{"ui", 10.5}, p.text_secondary);
    }
}

// One large button standing in for the group, opening the group's full layout in a pop-up.
void data_sheet_folded_group(SpreadsheetUi& ui, toolkit::Ui& area, std::size_t group, const Style& style) {
    const DataSheetGroup& g = data_sheet_groups()[group];
    const double width = large_width(area.ctx(), ui, g.name);
    const toolkit::Response button =
        data_sheet_large_button(ui, area, g.folded_icon, std::string(g.name), std::string(g.name), true, width, 72);
    // Built from the group's name and not from the button's response, so the id does not depend on
    // where the button is placed.
    const toolkit::Id popup = toolkit::Id::make("ds_ribbon_folded").with(g.name);
    toolkit::Memory& memory = area.memory();
    if (button.clicked()) memory.toggle_popup_above(area.layer_id().id, popup);
    toolkit::popup_below_widget(area, popup, button,
                                [&](toolkit::Ui& body) { folded_ribbon_popup(ui, body, group, style); });
    // Stored after the pop-up body has run, so a choice that closed it in this pass is already
    // reflected.
    area.ctx().data().insert_temp(popup, memory.is_popup_open(popup));
}

// Draws one item and acts on it in the same call. `level` must be the one used for measuring,
// since it decides between the large and small forms. `style` supplies the pressed states and the
// field texts.
void data_sheet_ribbon_item(SpreadsheetUi& ui, toolkit::Ui& area, int item, std::uint8_t level, const Style& style) {
    if (item < 0 || item >= kDataSheetItemCount) return;
    const ItemSpec& s = kRibbonItems[item];
    const std::string command = s.command;
    switch (s.control) {
        case ItemControl::Large: {
            // Transpose is the only Large item that does not paste, so it is handled and returned
            // from first. An additional Large item would fall through to the paste below.
            if (item == 0) {
                // Follows the chart: none when it cannot be transposed (its
                // column keeps its width).
                if (!ui.data_sheet_transposed) return;
                const char* hover = *ui.data_sheet_transposed
                                        ? "Series in columns: each column is a series. Click to read each row as a series."
                                        : "Series in rows: each row is a series. Click to read each column as a series.";
                // The switch at level 1 mirrors data_sheet_button_width: above it the reserved
                // space is 26 points, which only the small button fits.
                const toolkit::Response r =
                    level <= 1 ? data_sheet_large_button(ui, area, s.icon, s.label, hover, false,
                                                         data_sheet_button_width(area.ctx(), ui, item, level), 56)
                               : data_sheet_small_button(ui, area, s.icon, std::nullopt, false, false, s.label, hover);
                // Only raises a flag; the transposing itself is not done here.
                if (r.clicked()) ui.transpose_requested = true;
                return;
            }
            const toolkit::Response r =
                level <= 1 ? data_sheet_large_button(ui, area, s.icon, s.label, s.hover, false,
                                                     data_sheet_button_width(area.ctx(), ui, item, level), 56)
                           : data_sheet_small_button(ui, area, s.icon, std::nullopt, false, false, s.label, s.hover);
            // Paste goes through the clipboard helper instead of run_ui_command; its command id is
            // used only for the key tip.
            if (r.clicked()) paste_internal_or_clipboard(ui);
            keytip_badge_for_control(ui, area, r, command);
            return;
        }
        case ItemControl::Button: {
            // Undo and Redo follow the open workbook's lists (the engine's
            // enabled check says whether they hold an entry).
            const bool enabled = area.is_enabled() && ribbon_command_enabled(ui, command);
            const bool was = area.is_enabled();
            // Set just for this button and restored right after it is drawn. The area is shared by
            // the whole row, so leaving it disabled would also disable the items that follow.
            area.set_enabled(enabled);
            const std::optional<std::string> label = level == 0 ? std::optional<std::string>(s.label) : std::nullopt;
            const toolkit::Response r =
                data_sheet_small_button(ui, area, s.icon, label, false, is_selected(item, style), s.label, s.hover);
            area.set_enabled(was);
            if (r.clicked() && enabled) {
                // Cut and Copy share one function that needs the toolkit context; the command id
                // tells it which of the two was asked for.
                if (item == 4 || item == 5) copy_selection_to_clipboard(ui, area.ctx(), command);
                else run_ui_command(ui, command, Json::object());
            }
            // Undo and Redo get no key-tip badge.
            if (item != 1 && item != 2) keytip_badge_for_control(ui, area, r, command);
            return;
        }
        case ItemControl::Command: {
            const bool was = area.is_enabled();
            area.set_enabled(was && ribbon_command_enabled(ui, command));
            const toolkit::Response r =
                data_sheet_small_button(ui, area, s.icon, std::nullopt, false, is_selected(item, style), s.hover, s.hover);
            area.set_enabled(was);
            if (r.clicked() && r.enabled) run_ui_command(ui, command, Json::object());
            keytip_badge_for_control(ui, area, r, command);
            return;
        }
        case ItemControl::Split:
        case ItemControl::SplitColour: {
            std::optional<toolkit::Color> colour;
            // Only the two colour buttons get a bar, showing the last remembered colour. It
            // changes when data_sheet_colour_chosen stores a new one.
            if (s.control == ItemControl::SplitColour)
                colour = colour_of_hex(item == 15 ? ui.last_fill_color : ui.last_font_color);
            const bool was = area.is_enabled();
            area.set_enabled(was && ribbon_command_enabled(ui, command));
            auto [main, arrow] = data_sheet_split_button(ui, area, s.icon, colour, s.hover);
            area.set_enabled(was);
            // The main part is reported as a plain bool, so the arrow's enabled state stands for
            // the whole control.
            if (main && arrow.enabled) {
                // The main part repeats the last choice made in the menu for borders and colours.
                // Underline and Accounting keep no last choice and run with empty arguments.
                if (item == 14) run_ui_command(ui, command, Json{{"preset", ui.last_border}});
                else if (item == 15) run_ui_command(ui, command, Json{{"color", ui.last_fill_color}});
                else if (item == 16) run_ui_command(ui, command, Json{{"color", ui.last_font_color}});
                else run_ui_command(ui, command, Json::object());
            }
            // The order matters: take_pending_open clears the request, so it must not run for
            // Underline, Borders or Accounting, which do not open their menus this way.
            const bool open_now = s.control == ItemControl::SplitColour && take_pending_open(ui, s.command);
            attached_menu(ui, area, arrow, item, open_now);
            keytip_badge_for_control(ui, area, arrow, command);
            return;
        }
        case ItemControl::Field: {
            // The field shows field_text, while the list below matches its current entry by
            // `current`. For the number format these can differ: a date format shows the
            // translated category but selects "Short Date".
            const toolkit::Response r =
                data_sheet_combo_field(ui, area, field_text(ui, item, style), data_sheet_button_width(area.ctx(), ui, item, level), s.hover);
            const auto options = field_options(ui, item);
            const char* list = item == 6 ? "font" : item == 7 ? "size" : "number";
            const std::string current = item == 6 ? style.font.name : item == 7 ? font_size_text(style.font.size)
                                                                                  : number_format_box_value(style);
            // The combo is called on every pass, and a pending key tip opens its list. A choice
            // comes back only when one is made and is then applied by item.
            if (const auto choice = searchable_combo(area, r, list, options, current, take_pending_open(ui, s.command)))
                run_field_choice(ui, item, *choice);
            keytip_badge_for_control(ui, area, r, command);
            return;
        }
        case ItemControl::IconMenu:
        case ItemControl::Menu: {
            // Conditional Formatting is an IconMenu and stays without a label even at level 0. Its
            // table label is empty, so its hover text is used as the name instead.
            const bool labelled = s.control == ItemControl::Menu && level == 0;
            const toolkit::Response r =
                data_sheet_small_button(ui, area, s.icon, labelled ? std::optional<std::string>(s.label) : std::nullopt,
                                        true, false, s.control == ItemControl::Menu ? s.label : s.hover, s.hover);
            // No key tip opens these menus directly, hence the false; the badge below stands for
            // the ids of the entries inside.
            attached_menu(ui, area, r, item, false);
            const std::vector<std::string> ids = menu_ids(item);
            keytip_badge_for_menu_button(ui, area, r, ids);
            return;
        }
    }
}

}  // namespace kg::sheet::ui
