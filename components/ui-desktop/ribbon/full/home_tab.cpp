/*
 * Draws the Home tab anew for each frame and acts on clicks while drawing: a widget call returns a
 * Response, and the helper that made it runs the matching command and places the key-tip badge on
 * the widget's rectangle. home_tab_clipboard_styles copies the active cell's style once and hands
 * it to the Font, Alignment and Number groups, so those three show one state throughout the frame.
 * The groups are put together from small helpers for plain, toggle, split and menu buttons.
 * SpreadsheetUi carries what outlives a frame: the last border and colours, the held Format
 * Painter format and the typed key tips.
 */
#include "components/ui-desktop/ribbon/full/home_tab.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "components/numfmt/number_format.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/ribbon/compact/ds_buttons.h"
#include "components/ui-desktop/ribbon/compact/ds_menus.h"
#include "components/ui-desktop/ribbon/compact/ds_ribbon.h"
#include "components/ui-desktop/editing/clipboard.h"
#include "components/ui-desktop/keytips/keytip_table.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/ribbon/common/font_pickers.h"
#include "components/ui-desktop/ribbon/common/home_menus.h"
#include "components/ui-desktop/ribbon/common/ribbon_services.h"
#include "components/ui-desktop/ribbon/common/searchable_combo.h"
#include "components/ui-desktop/ribbon/full/ribbon_frame.h"
#include "components/ui-desktop/ribbon/full/ribbon_groups.h"
#include "components/ui-desktop/ribbon/full/style_galleries.h"
#include "components/ui-desktop/ribbon/full/tab_controls.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "components/ui-desktop/widgets/color_palette.h"
#include "components/ui-desktop/widgets/ribbon_buttons.h"
#include "components/ui-desktop/widgets/ui_services.h"
#include "toolkit/core/containers.h"
#include "toolkit/core/popups.h"

namespace kg::sheet::ui {
namespace {

using toolkit::Response;
using Ids = std::vector<std::string>;

// Casts without a check, so the numbers used below must be values of IconKind enumerators.
// Inserting or reordering enumerators would change the pictures here without a compile error.
IconKind icon(int n) { return static_cast<IconKind>(n); }

// The font, size and number boxes: 24 high with no margin (the compact
// ribbon's field stands 24 high in a 26-high slot).
constexpr double kBoxHeight = 24;

// A button that runs one command with {} and shows its badge.
void command_button(SpreadsheetUi& ui, toolkit::Ui& row, const Response& r, const char* id, Json args = Json::object()) {
    // args is moved only on the frame of a click. The badge call below needs just the id and the
    // rectangle, so it runs on every frame, pressed or not.
    if (r.clicked()) run_ui_command(ui, id, std::move(args));
    command_key_tip(ui, row, r.rect, id);
}

// The lit state comes from the caller's `on`, while a click sends the same command with {} either
// way. The button does not say which state it wants; switching bold on or off, for example, is
// left to the command.
void toggle(SpreadsheetUi& ui, toolkit::Ui& row, int n, bool on, const char* tooltip, const char* id) {
    command_button(ui, row, ribbon_icon_button(row, icon(n), on, tooltip), id);
}

// The width is chosen per button but the height is fixed at 23, the same height that caption() and
// the clipboard icons use.
void plain_icon(SpreadsheetUi& ui, toolkit::Ui& row, int n, const char* tooltip, double w, const char* id) {
    command_button(ui, row, icon_button(row, icon(n), ui_palette(row.ctx()).text, tooltip, w, 23), id);
}

// A split button: the main part runs `id` with `args`, the arrow opens
// `menu` (also when a key tip asks for `pending`).
void split(SpreadsheetUi& ui, toolkit::Ui& row, int n, std::optional<toolkit::Color> bar, const char* tooltip,
           const char* id, Json args, const MenuBody& menu, const char* pending = nullptr) {
    // The two parts answer separately: main_clicked runs the command at once, while the arrow's
    // own Response anchors the menu and opens it.
    const ColorSplitResponse r = color_split_button(row, icon(n), bar, tooltip);
    if (r.main_clicked) run_ui_command(ui, id, std::move(args));
    // `pending` is tested for null first, so a button without one, such as Underline, never calls
    // take_pending. Where it is given, as for Fill Color, the key tip opens the menu instead of
    // applying the last colour.
    ribbon_dropdown(row, r.arrow, r.arrow.clicked(), pending && take_pending(ui, pending), menu);
    // Rebuilds the rectangle of the whole button from the arrow's: it starts 25 to the left of the
    // arrow and is 38 wide. An arrow at x 125 gives a span from 100 to 138, so the badge is placed
    // against both parts. The two numbers have to follow the widths color_split_button draws.
    const toolkit::Rect whole{r.arrow.rect.x - 25, r.arrow.rect.y, 38, r.arrow.rect.height};
    command_key_tip(ui, row, whole, id);
}

// Writes a translated label beside an icon. It is text only: it senses hover, its Response is
// dropped, and a click on it runs nothing.
void caption(toolkit::Ui& row, const SpreadsheetUi& ui, const char* key) {
    const UiPalette p = ui_palette(row.ctx());
    const std::string text(translate(ui.ui_state.language, key));
    const toolkit::FontRequest font{"ui", 12.5};
    // Measured with the same font request that paints the text, so the slot follows the length of
    // the translation. The slot is 2 wider than the text and the text starts 1 in, leaving 1 on
    // each side: a text 60 wide takes a slot of 62.
    const double w = row.ctx().layout_text(text, font)->size().width;
    const toolkit::Rect r = row.allocate_exact_size({w + 2, 23}, toolkit::Sense::hover()).first;
    row.painter().text({r.x + 1, r.y + r.height / 2}, toolkit::Align2::left_center(), text, font, p.text);
}

// The first string of each pair is the key that font_group compares with the user's choice.
std::vector<std::pair<std::string, std::string>> font_options() { return combo_items_from_texts(font_picker_families()); }

// The sizes the font size box offers.
constexpr double kFontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The returned pairs own their strings, so they stay valid after the local texts are gone.
std::vector<std::pair<std::string, std::string>> size_options() {
    const std::vector<std::string> texts = font_size_texts(kFontSizes);
    return combo_items_from_texts(texts);
}

// [SECTION] Clipboard

void paste_button(SpreadsheetUi& ui, toolkit::Ui& body) {
    const Response r = ribbon_large_button(body, IconKind::Paste, "Paste", "Paste (Ctrl+V)", true);
    if (r.clicked()) paste_internal_or_clipboard(ui);
    // The paste menu is the button's context menu; typing E or HV in key
    // tips holds it open under the button.
    const toolkit::Id popup = r.id.with("menu");
    toolkit::Memory& memory = body.memory();
    // typed may hold nothing, so it is tested before it is read. The comparison is exact: H alone,
    // on the way to HV, does not open the menu.
    const bool by_keys = ui.key_tips.typed && (*ui.key_tips.typed == "E" || *ui.key_tips.typed == "HV");
    // A right click toggles the menu. A left click has already pasted above, so all it does here
    // is close a menu that was left open.
    if (r.secondary_clicked()) memory.toggle_popup_above(body.layer_id().id, popup);
    else if (r.clicked() && memory.is_popup_open(popup)) memory.close_popup(popup);
    // Comes after the toggling on purpose of order: while the typed keys still stand at E or HV, a
    // menu closed just above is opened again within the same frame. The is_popup_open test keeps
    // an open menu from being opened anew on each frame.
    if (by_keys && !memory.is_popup_open(popup)) memory.open_popup_above(body.layer_id().id, popup);
    // Drawn after the open state is settled, so a menu opened by this frame's click or keys need
    // not wait for the next frame.
    toolkit::popup_below_widget(body, popup, r, [&](toolkit::Ui& menu) {
        toolkit::menu_column(menu, [&](toolkit::Ui& m) { paste_menu(ui, m); });
    });
    step_badges(ui, body, r, {"edit.paste", "edit.pasteSpecial", "dialog:pasteSpecial"});
}

void clipboard_column(SpreadsheetUi& ui, toolkit::Ui& body) {
    body.vertical([&](toolkit::Ui& col) {
        col.spacing().item_spacing = {2, 2};
        const toolkit::Color ink = ui_palette(col.ctx()).text;
        const Response cut = icon_button(col, IconKind::Cut, ink, "Cut (Ctrl+X)", 26, 23);
        // Cut and copy share one function and differ only in the command id. It also takes the
        // toolkit context, which run_ui_command is not given, so these two do not go through
        // command_button.
        if (cut.clicked()) copy_selection_to_clipboard(ui, col.ctx(), "edit.cut");
        command_key_tip(ui, col, cut.rect, "edit.cut");
        const Response copy = icon_button(col, IconKind::Copy, ink, "Copy (Ctrl+C)", 26, 23);
        if (copy.clicked()) copy_selection_to_clipboard(ui, col.ctx(), "edit.copy");
        command_key_tip(ui, col, copy.rect, "edit.copy");
        // Format Painter: a double click keeps it on; a click starts it, or
        // drops the held format while it is on.
        const bool on = ui.engine.picked_format.has_value();
        // `on` was read before the clicks are handled, so the button shows the state from the
        // start of its own drawing; a format picked up or dropped below shows on the next frame.
        const Response painter =
            ribbon_icon_button(col, IconKind::FormatPainter, on, "Format Painter (double-click to keep it on)");
        // The double click is tested first. If the toolkit reports a click in the same frame too,
        // the else branch is skipped, and the format that the first click picked up is made sticky
        // instead of being dropped.
        if (painter.double_clicked()) run_ui_command(ui, "edit.formatPainter", Json{{"sticky", true}});
        else if (painter.clicked()) {
            // Dropping the format resets the engine's field directly; no command is run for it.
            if (on) ui.engine.picked_format.reset();
            else run_ui_command(ui, "edit.formatPainter", Json::object());
        }
        command_key_tip(ui, col, painter.rect, "edit.formatPainter");
    });
}

// [SECTION] Font

void font_group(SpreadsheetUi& ui, const Style& st, toolkit::Ui& body) {
    // The 4 high gap and the 6 between rows are repeated in alignment_group and number_group,
    // which keeps the rows of the three groups level with each other. Change them together.
    body.vertical([&](toolkit::Ui& col) {
        col.spacing().item_spacing = {2, 6};
        col.add_space(4);
        col.horizontal([&](toolkit::Ui& row) {
            row.spacing().item_spacing = {2, 0};
            const Response font = data_sheet_combo_field(ui, row, st.font.name, 150, "Font", kBoxHeight);
            const auto fonts = font_options();
            // The font list is kept in a local because it serves twice: it is offered to the combo
            // and then searched for the answer. A choice that matches no entry runs no command.
            if (const auto choice = searchable_combo(row, font, "font", fonts, st.font.name, take_pending(ui, "home.fontName")))
                if (std::ranges::any_of(fonts, [&](const auto& f) { return f.first == *choice; }))
                    run_ui_command(ui, "home.fontName", Json{{"name", *choice}});
            command_key_tip(ui, row, font.rect, "home.fontName");
            const Response size = data_sheet_combo_field(ui, row, font_size_text(st.font.size), 52, "Font Size", kBoxHeight);
            // Unlike a font name, a size is not checked against the list. Whatever the combo
            // returns goes to font_size_command, so a size outside kFontSizes, such as 13, is for
            // that function to handle.
            if (const auto choice = searchable_combo(row, size, "size", size_options(), font_size_text(st.font.size),
                                                     take_pending(ui, "home.fontSize")))
                font_size_command(ui, *choice);
            command_key_tip(ui, row, size.rect, "home.fontSize");
            plain_icon(ui, row, 52, "Increase Font Size", 22, "home.increaseFontSize");
            plain_icon(ui, row, 58, "Decrease Font Size", 22, "home.decreaseFontSize");
        });
        col.horizontal([&](toolkit::Ui& row) {
            row.spacing().item_spacing = {2, 0};
            toggle(ui, row, 4, st.font.bold, "Bold (Ctrl+B)", "home.bold");
            toggle(ui, row, 5, st.font.italic, "Italic (Ctrl+I)", "home.italic");
            split(ui, row, 6, std::nullopt, "Underline (Ctrl+U)", "home.underline", Json::object(),
                  [&](toolkit::Ui& m) { data_sheet_underline_menu(ui, m); });
            toggle(ui, row, 7, st.font.strike, "Strikethrough", "home.strikethrough");
            // The main part sends the preset held in last_border, read at the moment of drawing,
            // so a click repeats the border kept there without opening the menu.
            split(ui, row, 8, std::nullopt, "Borders", "home.borders", Json{{"preset", ui.last_border}},
                  [&](toolkit::Ui& m) { data_sheet_borders_menu(ui, m); });
            // The bar under the icon and the command argument both come from last_fill_color, so
            // the colour shown is the one a click applies. The colour menu serves fill and font
            // alike; true selects fill here, and Font Color below passes false.
            split(ui, row, 13, colour_of_hex(ui.last_fill_color), "Fill Color", "home.fillColor",
                  Json{{"color", ui.last_fill_color}}, [&](toolkit::Ui& m) { data_sheet_colour_menu(ui, m, true); },
                  "home.fillColor");
            split(ui, row, 14, colour_of_hex(ui.last_font_color), "Font Color", "home.fontColor",
                  Json{{"color", ui.last_font_color}}, [&](toolkit::Ui& m) { data_sheet_colour_menu(ui, m, false); },
                  "home.fontColor");
        });
    });
}

// [SECTION] Alignment and Number

void alignment_group(SpreadsheetUi& ui, const Style& st, toolkit::Ui& body) {
    body.vertical([&](toolkit::Ui& col) {
        col.spacing().item_spacing = {2, 6};
        col.add_space(4);
        col.horizontal([&](toolkit::Ui& row) {
            row.spacing().item_spacing = {2, 0};
            // Each of these three compares the style with a different value, so at most one of
            // them is lit.
            toggle(ui, row, 15, st.align.v == VAlign::Top, "Top Align", "home.alignTop");
            toggle(ui, row, 16, st.align.v == VAlign::Center, "Middle Align", "home.alignMiddle");
            toggle(ui, row, 17, st.align.v == VAlign::Bottom, "Bottom Align", "home.alignBottom");
            // Has no main part of its own: a click anywhere on the button opens the menu, and so
            // does the pending key tip.
            const Response orient = ribbon_small_button(row, IconKind::Orientation, "", "Orientation", true);
            ribbon_dropdown(row, orient, orient.clicked(), take_pending(ui, "home.orientation"),
                     [&](toolkit::Ui& m) { orientation_menu(ui, m); });
            command_key_tip(ui, row, orient.rect, "home.orientation");
            toggle(ui, row, 24, st.align.wrap, "Wrap Text", "home.wrapText");
            caption(row, ui, "Wrap Text");
        });
        col.horizontal([&](toolkit::Ui& row) {
            row.spacing().item_spacing = {2, 0};
            // As with the vertical buttons, at most one is lit. A style whose horizontal alignment
            // is none of these three leaves them all unlit.
            toggle(ui, row, 18, st.align.h == HAlign::Left, "Align Left", "home.alignLeft");
            toggle(ui, row, 19, st.align.h == HAlign::Center, "Center", "home.alignCenter");
            toggle(ui, row, 20, st.align.h == HAlign::Right, "Align Right", "home.alignRight");
            plain_icon(ui, row, 22, "Decrease Indent", 24, "home.decreaseIndent");
            plain_icon(ui, row, 23, "Increase Indent", 24, "home.increaseIndent");
            split(ui, row, 25, std::nullopt, "Merge & Center", "home.mergeCenter", Json::object(),
                  [&](toolkit::Ui& m) { merge_menu(ui, m); });
            caption(row, ui, "Merge & Center");
        });
    });
}

// The box shows a category, not the format code: the style's code is compiled, sorted into a
// category, and that category's name is translated. The cached compile matters because this runs
// whenever the group is drawn.
std::string number_box_text(const SpreadsheetUi& ui, const Style& st) {
    const auto format = compile_number_format_cached(st.number_format());
    return std::string(translate(ui.ui_state.language, number_format_category_name(number_format_category(*format))));
}

void number_group(SpreadsheetUi& ui, const Style& st, toolkit::Ui& body) {
    body.vertical([&](toolkit::Ui& col) {
        col.spacing().item_spacing = {2, 6};
        col.add_space(4);
        const Response box = data_sheet_combo_field(ui, col, number_box_text(ui, st), 150, "Number Format", kBoxHeight);
        const auto options = number_format_options(ui);
        // The combo gets number_format_box_value as its current value, not the translated text
        // shown in the box, because the answer is compared with the option keys.
        if (const auto choice = searchable_combo(col, box, "number", options, number_format_box_value(st),
                                                 take_pending(ui, "home.numberFormat"))) {
            // "__more" is a marker and not a number format, so it is caught before the list is
            // searched; otherwise a matching entry would send the marker itself as a format. Any
            // other choice must be the key of an option, or nothing happens.
            if (*choice == "__more") open_dialog(ui, "formatCells", Json{{"tab", "Number"}});
            else if (std::ranges::any_of(options, [&](const auto& o) { return o.first == *choice; }))
                run_ui_command(ui, "home.numberFormat", Json{{"format", *choice}});
        }
        command_key_tip(ui, col, box.rect, "home.numberFormat");
        col.horizontal([&](toolkit::Ui& row) {
            row.spacing().item_spacing = {2, 0};
            split(ui, row, 26, std::nullopt, "Accounting Number Format", "home.accounting", Json::object(),
                  [&](toolkit::Ui& m) { data_sheet_accounting_menu(ui, m); });
            plain_icon(ui, row, 27, "Percent Style", 24, "home.percent");
            plain_icon(ui, row, 28, "Comma Style", 24, "home.comma");
            plain_icon(ui, row, 29, "Increase Decimal", 26, "home.increaseDecimal");
            plain_icon(ui, row, 30, "Decrease Decimal", 26, "home.decreaseDecimal");
        });
    });
}

// [SECTION] Styles, Cells and Editing

void large_menu_button(SpreadsheetUi& ui, toolkit::Ui& body, int n, const char* label, const char* tooltip,
                       const Ids& ids, const MenuBody& menu, bool steps, bool column = true) {
    // `steps` picks one of two key-tip schemes. With it, the menu can be held open while its
    // commands are reached step by step, and the badges follow those steps; without it, the ids
    // only give the button its own badge. The hold comes before ribbon_dropdown so that it can
    // affect the menu in this frame.
    const Response r = ribbon_large_button(body, icon(n), label, tooltip, true);
    if (steps) hold_menu_for_key_tip_step(ui, body, r, ids);
    ribbon_dropdown(body, r, r.clicked(), false, menu, column);
    if (steps) step_badges(ui, body, r, ids);
    else commands_key_tip(ui, body, r.rect, ids);
}

// The two flags at the end are `steps` and `column`. The galleries pass false for both, so
// ribbon_dropdown is told not to lay them out as a menu column; Conditional Formatting keeps the
// default column.
void styles_group(SpreadsheetUi& ui, toolkit::Ui& body) {
    large_menu_button(ui, body, 31, "Conditional\nFormatting", "Conditional Formatting",
                      {"home.conditionalFormat", "home.manageRules", "home.clearRules"},
                      [&](toolkit::Ui& m) { conditional_formatting_menu(ui, m, true); }, false);
    large_menu_button(ui, body, 32, "Format\nas Table", "Format as Table", {"table.style"},
                      [&](toolkit::Ui& m) { table_style_gallery(ui, m, "home.formatAsTable"); }, false, false);
    large_menu_button(ui, body, 33, "Cell\nStyles", "Cell Styles", {"home.newCellStyle"},
                      [&](toolkit::Ui& m) { cell_styles_gallery(ui, m); }, false, false);
}

// The label doubles as the tooltip, and the key-tip steps are always on. The same ids go to the
// hold and to the badges, so the two cannot drift apart.
void small_menu_button(SpreadsheetUi& ui, toolkit::Ui& col, int n, const char* label, const Ids& ids,
                       const MenuBody& menu) {
    const Response r = ribbon_small_button(col, icon(n), label, label, true);
    hold_menu_for_key_tip_step(ui, col, r, ids);
    ribbon_dropdown(col, r, r.clicked(), false, menu);
    step_badges(ui, col, r, ids);
}

void cells_column(SpreadsheetUi& ui, toolkit::Ui& body) {
    body.vertical([&](toolkit::Ui& col) {
        col.spacing().item_spacing = {2, 2};
        small_menu_button(ui, col, 34, "Insert",
                          {"dialog:insertCells", "home.insertRows", "home.insertColumns", "home.insertSheet"},
                          [&](toolkit::Ui& m) { insert_cells_menu(ui, m); });
        small_menu_button(ui, col, 35, "Delete",
                          {"dialog:deleteCells", "home.deleteRows", "home.deleteColumns", "home.deleteSheet"},
                          [&](toolkit::Ui& m) { delete_cells_menu(ui, m); });
        // The ids mix plain commands with "dialog:" ones, which open a dialog. A command added to
        // the menu needs its id here too if key tips are to reach it.
        small_menu_button(ui, col, 36, "Format",
                          {"dialog:rowHeight", "home.autofitRowHeight", "dialog:columnWidth", "home.autofitColumnWidth",
                           "dialog:defaultWidth", "home.hideRows", "home.hideColumns", "home.unhideRows",
                           "home.unhideColumns", "sheet.hide", "sheet.unhide", "dialog:renameSheet", "dialog:moveSheet",
                           "dialog:protectSheet", "home.lockCell", "dialog:formatCells"},
                          [&](toolkit::Ui& m) { format_cells_menu(ui, m); });
    });
}

void editing_group(SpreadsheetUi& ui, toolkit::Ui& body) {
    body.vertical([&](toolkit::Ui& col) {
        col.spacing().item_spacing = {2, 2};
        col.horizontal([&](toolkit::Ui& row) {
            split(ui, row, 37, std::nullopt, "AutoSum (Ctrl+Shift+T)", "formulas.autoSum", Json::object(),
                  [&](toolkit::Ui& m) { data_sheet_autosum_menu(ui, m); });
        });
        const Ids fill_ids{"edit.fillDown", "edit.fillRight", "edit.fillUp", "edit.fillLeft", "dialog:series", "edit.flashFill"};
        // Fill and Clear repeat the steps of small_menu_button by hand, because that helper would
        // print its label; here the label is empty and the name appears only as the tooltip. Keep
        // the same order: hold, dropdown, badges.
        const Response fill = ribbon_small_button(col, IconKind::Fill, "", "Fill", true);
        hold_menu_for_key_tip_step(ui, col, fill, fill_ids);
        ribbon_dropdown(col, fill, fill.clicked(), false, [&](toolkit::Ui& m) { fill_menu(ui, m); });
        step_badges(ui, col, fill, fill_ids);
        const Ids clear_ids{"edit.clearAll", "edit.clearFormats", "edit.clearContents", "edit.clearComments",
                            "edit.clearHyperlinks"};
        const Response clear = ribbon_small_button(col, IconKind::Clear, "", "Clear", true);
        hold_menu_for_key_tip_step(ui, col, clear, clear_ids);
        ribbon_dropdown(col, clear, clear.clicked(), false, [&](toolkit::Ui& m) { clear_menu(ui, m); });
        step_badges(ui, col, clear, clear_ids);
    });
    // These two large buttons stand outside the vertical block, so they are placed after the
    // column and not beneath it.
    large_menu_button(ui, body, 40, "Sort &\nFilter", "Sort & Filter",
                      {"data.sortAscending", "data.sortDescending", "dialog:sort", "data.filter", "data.clearFilter",
                       "data.reapply"},
                      [&](toolkit::Ui& m) { sort_filter_menu(ui, m); }, true);
    large_menu_button(ui, body, 41, "Find &\nSelect", "Find & Select",
                      {"dialog:find", "dialog:goTo", "dialog:goToSpecial", "edit.goToSpecial"},
                      [&](toolkit::Ui& m) { find_select_menu(ui, m); }, true);
}

// The list is built on the first call and shared afterwards, so callers get a reference that stays
// valid. The "angle" argument is a word in most rows but the number 0 for Horizontal, so the
// command has to accept both types.
const std::vector<MenuCommandItem>& orientation_items() {
    static const std::vector<MenuCommandItem> k = {
        {"Angle Counterclockwise", "home.orientation", Json{{"angle", "counterclockwise"}}},
        {"Angle Clockwise", "home.orientation", Json{{"angle", "clockwise"}}},
        {"Vertical Text", "home.orientation", Json{{"angle", "vertical"}}},
        {"Rotate Text Up", "home.orientation", Json{{"angle", "up"}}},
        {"Rotate Text Down", "home.orientation", Json{{"angle", "down"}}},
        {"Horizontal", "home.orientation", Json{{"angle", 0}}},
        {"-", "", Json::object()},
        {"Format Cell Alignment\xE2\x80\xA6", "dialog:formatCells", Json{{"tab", "Alignment"}}},
    };
    return k;
}

// Merge & Center comes first and sends the same command with the same empty arguments as the main
// part of the split button.
const std::vector<MenuCommandItem>& merge_items() {
    static const std::vector<MenuCommandItem> k = {
        {"Merge & Center", "home.mergeCenter", Json::object()},
        {"Merge Across", "home.mergeAcross", Json::object()},
        {"Merge Cells", "home.mergeCells", Json::object()},
        {"Unmerge Cells", "home.unmergeCells", Json::object()},
    };
    return k;
}

}  // namespace

void orientation_menu(SpreadsheetUi& ui, toolkit::Ui& menu) { menu_command_items(ui, menu, orientation_items()); }
void merge_menu(SpreadsheetUi& ui, toolkit::Ui& menu) { menu_command_items(ui, menu, merge_items()); }

void home_tab_clipboard_styles(SpreadsheetUi& ui, toolkit::Ui& body) {
    // One copy serves the whole frame. If a click on Bold runs its command while the Font group is
    // drawn, the groups after it still show the old style, and the change appears on the next
    // frame. The lambdas below hold references to this copy, so they must not outlive the
    // function.
    const Style st = ribbon_active_style(ui);
    // kFoldOrder refers to these entries by position, with 4 for Styles and 6 for Editing. Moving,
    // adding or removing a group means updating that list as well, so that each index appears
    // there once.
    const RibbonGroup groups[] = {
        {"Clipboard", IconKind::Paste,
         [&](toolkit::Ui& g) {
             paste_button(ui, g);
             clipboard_column(ui, g);
         }},
        {"Font", icon(4), [&](toolkit::Ui& g) { font_group(ui, st, g); }},
        {"Alignment", icon(19), [&](toolkit::Ui& g) { alignment_group(ui, st, g); }},
        {"Number", icon(27), [&](toolkit::Ui& g) { number_group(ui, st, g); }},
        {"Styles", icon(33), [&](toolkit::Ui& g) { styles_group(ui, g); }},
        {"Cells", icon(34), [&](toolkit::Ui& g) { cells_column(ui, g); }},
        {"Editing", icon(37), [&](toolkit::Ui& g) { editing_group(ui, g); }},
    };
    // The data sheet's ribbon folds Editing, Cells, Number, Alignment,
    // Clipboard and Font in this order; Styles, which it does not have,
    // goes first.
    static constexpr std::size_t kFoldOrder[] = {4, 6, 5, 3, 2, 0, 1};
    ribbon_group_row(ui, body, "Home", groups, kFoldOrder);
}

}  // namespace kg::sheet::ui
