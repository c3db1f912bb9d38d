/*
 * Draws the ribbon's View tab from scratch on each call, taking what it shows from the window
 * state and the active sheet. The controls here do not write the settings themselves: a choice
 * goes out through run_ui_command with its JSON arguments, and the next draw shows what came of
 * it. Controls appear in the order of the calls on `body`, and each column helper stacks its own
 * rows inside one vertical block. With no active sheet the tab still draws, using fallback values.
 */
#include <cmath>
#include <string>
#include <vector>

#include "components/model/workbook/workbook.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/ribbon/common/tab_menus.h"
#include "components/ui-desktop/ribbon/full/other_tabs.h"
#include "components/ui-desktop/ribbon/full/ribbon_frame.h"
#include "components/ui-desktop/ribbon/full/tab_controls.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "components/ui-desktop/widgets/ribbon_buttons.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {
namespace {

using toolkit::Response;

// The order is the order of the combo box's entries, and a chosen index is looked up here again,
// so entries and labels must stay parallel. 100 stands first because its entry, "Auto", is also
// the fallback selection.
constexpr std::uint16_t kScaleChoices[] = {100, 75, 90, 110, 125, 150, 175, 200};

std::string view_tr(const SpreadsheetUi& ui, std::string_view key) {
    return std::string(translate(ui.ui_state.language, key));
}

// A JSON number, null when it is not finite.
Json json_number(double v) { return std::isfinite(v) ? Json(v) : Json(nullptr); }

// The active sheet, or null when there is no document, no workbook, or an active index past the
// last sheet. The pointer is borrowed from the workbook, so it is for use within the current draw
// and not for keeping.
const Sheet* view_sheet(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook || doc->workbook->active_sheet >= doc->workbook->sheets.size()) return nullptr;
    return doc->workbook->sheets[doc->workbook->active_sheet].get();
}

// A caption over a combo box: the UI font at 11.5 points in the secondary colour.
void caption(SpreadsheetUi& ui, toolkit::Ui& col, std::string_view key) {
    const UiPalette p = ui_palette(col.ctx());
    const std::string text = view_tr(ui, key);
    const toolkit::FontRequest font{"ui", 11.5};
    // The text is measured before space is taken, so the row is exactly as wide as the translated
    // caption and a long one pushes the column wider instead of being cut.
    const double w = col.ctx().layout_text(text, font)->size().width;
    const toolkit::Rect r = col.allocate_exact_size({w, 16}, toolkit::Sense::hover()).first;
    col.painter().text({r.x, r.y + r.height / 2}, toolkit::Align2::left_center(), text, font, p.text_secondary);
}

// A combo box over `items` named by the caption above it, `min_width` wide or
// wider when an item would not fit (a native language name, a translated
// theme); the chosen index, when the user chose another.
std::optional<std::size_t> choice_box(toolkit::Ui& col, std::string_view salt, std::size_t current,
                                      const std::vector<std::string>& items, double min_width, const std::string& name) {
    // The combo box writes the pick into this copy; `current` stays as it was for the comparison
    // below.
    std::size_t selected = current;
    const double width = toolkit::combo_box_width_for(col, items, min_width);
    // Picking the entry already shown gives no result, so the caller runs no command for it. The
    // range test is what lets callers index their own tables with the result unchecked.
    if (toolkit::combo_box(col, salt, selected, items, width, name).changed() && selected != current && selected < items.size())
        return selected;
    return std::nullopt;
}

// The Show group's two columns; Ruler only works in the page-layout view.
void show_checkboxes(SpreadsheetUi& ui, toolkit::Ui& body, const Sheet* sheet) {
    // No sheet counts as not being in the page-layout view, so the ruler's box is inert then too.
    const bool page_layout = sheet && sheet->view == SheetView::PageLayout;
    body.vertical([&](toolkit::Ui& col) {
        col.spacing().item_spacing = {2, 6};
        col.add_space(4);
        // Outside the page-layout view the ruler's box is inert and its text
        // faint (the theme's inert text is its ordinary one).
        col.set_enabled(page_layout);
        // A reference into the context's live style, not a copy: assigning to it recolours
        // whatever inert text is drawn until the old colour, saved in `text`, is put back.
        toolkit::Color& inert = col.ctx().style_mut().visuals.noninteractive.fg_stroke.color;
        const toolkit::Color text = inert;
        if (!page_layout) inert = ui_palette(col.ctx()).text_faint;
        const Response ruler = command_checkbox(ui, col, !ui.engine.hide_ruler, view_tr(ui, "Ruler"), "view.ruler");
        // Restored straight after the one checkbox; left out, the faint colour would carry over to
        // inert text drawn later with the same context.
        inert = text;
        command_key_tip(ui, col, ruler.rect, "view.ruler");
        // Gridlines shares this column with Ruler and must answer in every view, so the column is
        // enabled again before it is drawn.
        col.set_enabled(true);
        const Response grid = command_checkbox(ui, col, sheet ? sheet->show_gridlines : true, view_tr(ui, "Gridlines"),
                                               "view.gridlines");
        command_key_tip(ui, col, grid.rect, "view.gridlines");
    });
    body.add_space(6);
    body.vertical([&](toolkit::Ui& col) {
        col.spacing().item_spacing = {2, 6};
        col.add_space(4);
        // A finished key tip flips the formula bar as a click would.
        const bool bar = ui.engine.prefs.formulaBar;
        const Response fb = command_checkbox(ui, col, bar, view_tr(ui, "Formula Bar"), "view.formulaBar");
        // changed() is tested first, so the pending key tip is not taken in a frame where the box
        // itself changed. The command gets the opposite of the value read before the box was
        // drawn: with the bar showing, it sends on = false.
        if (!fb.changed() && take_pending(ui, "view.formulaBar")) run_ui_command(ui, "view.formulaBar", Json{{"on", !bar}});
        command_key_tip(ui, col, fb.rect, "view.formulaBar");
        const Response headings = command_checkbox(ui, col, sheet ? sheet->show_headings : true, view_tr(ui, "Headings"),
                                                   "view.headings");
        command_key_tip(ui, col, headings.rect, "view.headings");
    });
}

void display_theme_column(SpreadsheetUi& ui, toolkit::Ui& body) {
    body.vertical([&](toolkit::Ui& col) {
        col.spacing().item_spacing = {2, 4};
        col.add_space(4);
        caption(ui, col, "Display theme");
        static const char* const kKeys[] = {"system", "light", "dark"};
        // Following the system wins over the dark flag: with both set the index is 0, with only
        // dark set it is 2, with neither it is 1. The same index serves `kKeys` and `items`, so
        // the two lists must keep one order.
        const std::size_t current = ui.ui_state.systemTheme ? 0 : ui.ui_state.dark ? 2 : 1;
        const std::vector<std::string> items = {view_tr(ui, "System"), view_tr(ui, "Light"), view_tr(ui, "Dark")};
        if (const auto chosen = choice_box(col, "display_theme", current, items, 88, view_tr(ui, "Display theme")))
            run_ui_command(ui, "view.theme", Json{{"mode", kKeys[*chosen]}});
        // The checkbox flips this local copy, and the command below carries the flipped value; the
        // stored setting is not touched here.
        bool animations = ui.ui_state.animations;
        Response r = toolkit::checkbox(col, animations, view_tr(ui, "Animations"));
        r.on_hover_text(view_tr(ui, "Glide the selection outline to the cell you move to instead of jumping there"));
        if (r.changed()) run_ui_command(ui, "view.animations", Json{{"on", animations}});
    });
}

void interface_columns(SpreadsheetUi& ui, toolkit::Ui& body) {
    body.vertical([&](toolkit::Ui& col) {
        col.spacing().item_spacing = {2, 4};
        col.add_space(4);
        caption(ui, col, "Interface size");
        std::vector<std::string> items;
        // Zero at this point, as the list is still empty, so a stored scale that is not among the
        // choices shows as the first entry, "Auto".
        std::size_t current = items.size();
        for (std::uint16_t n : kScaleChoices) {
            // The size before the push is the index this entry is about to get: for a stored 150,
            // five entries (100, 75, 90, 110, 125) are already in, so `current` becomes 5.
            if (n == ui.ui_state.interfaceScale) current = items.size();
            items.push_back(n == 100 ? view_tr(ui, "Auto") : std::to_string(n) + "%");
        }
        if (const auto chosen = choice_box(col, "ui_interface_size", current, items, 120, view_tr(ui, "Interface size")))
            run_ui_command(ui, "view.interfaceScale", Json{{"percent", kScaleChoices[*chosen]}});
    });
    // A caption wider than its box (Spanish, Portuguese, Russian) widens its
    // column; the gap keeps it from running into the next column's caption
    // as one line.
    body.add_space(6);
    body.vertical([&](toolkit::Ui& col) {
        col.spacing().item_spacing = {2, 4};
        col.add_space(4);
        caption(ui, col, "Interface language");
        std::vector<std::string> items;
        // An entry's index is the language's enum value, which is cast back when one is chosen.
        // This holds only while the enum's values run from 0 without gaps up to the count.
        for (int i = 0; i < kUiLanguageCount; ++i)
            items.emplace_back(native_language_name(static_cast<UiLanguage>(i)));
        if (const auto chosen = choice_box(col, "ui_language", static_cast<std::size_t>(ui.ui_state.language), items, 120,
                                              view_tr(ui, "Interface language")))
            run_ui_command(ui, "app.language.set",
                           Json{{"language", language_code(static_cast<UiLanguage>(*chosen))}});
    });
}

}  // namespace

void view_tab(SpreadsheetUi& ui, toolkit::Ui& body) {
    // The results of the buttons given two command strings are not looked at here. Those given a
    // single one, further down, have their clicks handled in this function, because their commands
    // need arguments built on the spot.
    large_tab_button(ui, body, {55, "Normal", "Normal", "view.normal", "view.normal"});
    large_tab_button(ui, body,
                     {57, "Page Break\nPreview", "Page Break\nPreview", "view.pageBreakPreview", "view.pageBreakPreview"});
    large_tab_button(ui, body, {56, "Page\nLayout", "Page\nLayout", "view.pageLayout", "view.pageLayout"});
    ribbon_group_separator(body);
    show_checkboxes(ui, body, view_sheet(ui));
    ribbon_group_separator(body);
    large_tab_button(ui, body, {91, "Zoom", "Zoom\xE2\x80\xA6", "dialog:zoom", "dialog:zoom"});
    const Response hundred = large_tab_button(ui, body, {102, "100%", "Zoom to 100%", "view.zoom"});
    // A finished key tip takes the same path as a click, so both set exactly 100 percent.
    if (hundred.clicked() || take_pending(ui, "view.zoom")) run_ui_command(ui, "view.zoom", Json{{"percent", 100}});
    if (large_tab_button(ui, body, {91, "Zoom to\nSelection", "Zoom to Selection", "view.zoomToSelection"}).clicked()) {
        // The visible grid area is what the selection has to fit into; while no grid rectangle is
        // recorded, 1200 by 700 stands in for it.
        const toolkit::Rect seen = ui.grid.grid_rect.value_or(toolkit::Rect{0, 0, 1200, 700});
        run_ui_command(ui, "view.zoomToSelection",
                       Json{{"viewWidth", json_number(seen.width)}, {"viewHeight", json_number(seen.height)}});
    }
    ribbon_group_separator(body);
    const Response freeze = ribbon_large_button(body, static_cast<IconKind>(90), "Freeze\nPanes", "Freeze Panes", true);
    ribbon_dropdown(body, freeze, freeze.clicked(), false, [&](toolkit::Ui& m) { freeze_panes_menu(ui, m); });
    // One button stands for three commands of its menu, so the badges of all three are tied to it.
    step_badges(ui, body, freeze, {"view.freezePanes", "view.freezeTopRow", "view.freezeFirstColumn"});
    display_theme_column(ui, body);
    ribbon_group_separator(body);
    interface_columns(ui, body);
}

}  // namespace kg::sheet::ui
