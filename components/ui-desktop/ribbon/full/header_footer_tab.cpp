/*
 * Draws the tab shown while a page's header or footer is being edited, and vanishes with that
 * edit. Header and Footer each open a menu of ready-made presets, whose last entry leads to a
 * pop-up with the three sections as text fields. A preset ends the edit and stores its code by
 * command, whereas the pop-up and the field buttons work on the edit in progress. As a control may
 * end the edit halfway through a pass, page_view.edit is tested again after each step that can do
 * so. The request to open the pop-up travels from the menu to a later frame through the context's
 * temporary data.
 */
#include "components/ui-desktop/ribbon/full/header_footer_tab.h"

#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/icons/vector_icons.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/page_view/pages/header_footer_edit.h"
#include "components/ui-desktop/ribbon/common/searchable_combo.h"
#include "components/ui-desktop/ribbon/full/ribbon_frame.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/widgets/ribbon_buttons.h"
#include "toolkit/core/containers.h"
#include "toolkit/core/popups.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {
namespace {

struct FieldButton {
    const char* label;
    const char* tooltip;
    IconKind icon;
    // Text in the bracketed field-name form that the edit shows, not the short &P form that
    // presets store. It may hold several fields: File Path inserts the path and the file name
    // together.
    const char* inserts;
};

constexpr FieldButton kFields[] = {
    {"Page\nNumber", "Page Number", IconKind::PageNumber, "&[Page]"},
    {"Number\nof Pages", "Number of Pages", IconKind::NumberOfPages, "&[Pages]"},
    {"Current\nDate", "Current Date", IconKind::CurrentDate, "&[Date]"},
    {"Current\nTime", "Current Time", IconKind::CurrentTime, "&[Time]"},
    {"File\nPath", "File Path", IconKind::Folder, "&[Path]&[File]"},
    {"File\nName", "File Name", IconKind::FileName, "&[File]"},
    {"Sheet\nName", "Sheet Name", IconKind::SheetName, "&[Tab]"},
};

// The custom header or footer pop-up under its button: the edit's three
// sections in field names, one field each, and "  OK  "; OK, Enter and
// Escape close it (the keys go no further: Escape does not end the edit).
// The sections stay the edit's, stored when it ends.
void custom_header_footer_popup(SpreadsheetUi& ui, toolkit::Ui& body, const toolkit::Response& opener,
                                HeaderFooterKind kind) {
    // Built on the button's id, so the Header and Footer pop-ups are separate and open
    // independently.
    const toolkit::Id popup = opener.id.with("custom");
    // Asked for by the menu in an earlier frame: opened in a frame of its
    // own, so that the menu's click, outside it, does not close it again.
    const toolkit::Id asked = opener.id.with("custom_asked");
    // The menu runs before this function in the same pass, so a request made in frame 100 is
    // already visible here in frame 100. The strict comparison holds it back until frame 101.
    if (const auto at = body.ctx().data().get_temp<std::uint64_t>(asked); at && *at < body.ctx().frame_number()) {
        // Removed before opening, so one request opens the pop-up once; left in place, it would
        // reopen the pop-up in each later frame.
        body.ctx().data().remove<std::uint64_t>(asked);
        body.memory().open_popup_above(body.layer_id().id, popup);
    }
    // Read before the pop-up is drawn, because Escape may already have closed it by the time the
    // keys are examined below. Without it, an Escape pressed with no pop-up open would be
    // swallowed too.
    const bool was_open = body.memory().is_popup_open(popup);
    bool close = false;
    toolkit::popup_below_widget(body, popup, opener, [&](toolkit::Ui& box) {
        // The fields below write straight into the edit's texts, which belong to one kind. If the
        // edit has ended or moved from header to footer, the pop-up closes instead of touching
        // them.
        if (!ui.page_view.edit || ui.page_view.edit->kind != kind) {
            box.memory().close_popup(popup);
            return;
        }
        const auto tr = [&](std::string_view key) { return std::string(translate(ui.ui_state.language, key)); };
        toolkit::fixed_width_column(box, 380, [&](toolkit::Ui& column) {
            column.strong(tr(kind == HeaderFooterKind::Header ? "Custom Header" : "Custom Footer"));
            // Each section's field, named for it (its label ends in a colon).
            static constexpr std::pair<const char*, const char*> kSections[] = {
                {"Left section", "Left section:"}, {"Center section", "Center section:"}, {"Right section", "Right section:"}};
            // Fields 0, 1 and 2 are left, center and right, matching the order of texts. Each gets
            // its own id from the index, so focus and cursor stay apart, and typing changes the
            // edit directly without a command.
            for (std::size_t i = 0; i < 3; ++i)
                column.horizontal([&](toolkit::Ui& row) {
                    row.label(tr(kSections[i].second));
                    (void)toolkit::TextEdit::singleline(ui.page_view.edit->texts[i])
                        .id(popup.with(i))
                        .name(kSections[i].first)
                        .desired_width(260)
                        .show(row);
                });
            column.scope_with(toolkit::Layout::right_to_left(toolkit::Align::Center),
                              [&](toolkit::Ui& row) { popup_ok_button(row, close); }, column.spacing().interact_size_y);
        });
    });
    // Escape (which the pop-up takes before its body) closes it as OK does;
    // the keys that closed it go no further, so the edit stays open.
    if (!was_open || !(close || body.input().key_pressed(toolkit::Key::Escape))) return;
    body.memory().close_popup(popup);
    // Drops Enter and Escape from this frame's input and keeps the other events, so controls and
    // handlers that run later in the frame do not see them.
    std::erase_if(body.ctx().input_mut().events_mut(), [](const toolkit::Event& e) {
        const auto* k = std::get_if<toolkit::KeyEvent>(&e);
        return k && (k->key == toolkit::Key::Enter || k->key == toolkit::Key::Escape);
    });
}

// The choices are made inside the menu, but Custom just sets a flag there; the change of kind and
// the request for the pop-up follow once the menu has been drawn.
void presets_menu(SpreadsheetUi& ui, toolkit::Ui& body, const toolkit::Response& opener, HeaderFooterKind kind) {
    const toolkit::Id popup = opener.id.with("menu");
    if (opener.clicked()) body.memory().toggle_popup_above(body.layer_id().id, popup);
    bool custom = false;
    toolkit::popup_below_widget(body, popup, opener, [&](toolkit::Ui& menu) {
        toolkit::menu_column(menu, [&](toolkit::Ui& column) {
            if (!ui.page_view.edit) return;
            const OpenWorkbook* doc = ui.engine.active_document();
            const std::uint32_t sheet = ui.page_view.edit->sheet;
            // The edit's sheet may no longer exist in the workbook; the name is then empty and the
            // menu can still be built.
            const std::string name =
                doc && doc->workbook && sheet < doc->workbook->sheet_count() ? doc->workbook->sheet(sheet).name : "";
            const std::string title = doc ? document_title(*doc) : "";
            // Copied out before the loop, since applying a preset cancels the edit this comes
            // from.
            const HeaderFooterVariant variant = ui.page_view.edit->variant;
            for (const HeaderFooterPreset& preset : header_footer_presets(name, title)) {
                // The entry with an empty code, "(none)", is translated. The others are shown as
                // built, since most of them contain the sheet's or document's own name.
                const std::string shown =
                    preset.code.empty() ? std::string(translate(ui.ui_state.language, preset.label)) : preset.label;
                if (toolkit::menu_item(column, shown).clicked()) {
                    // Nothing may read the edit after this call, hence the immediate return. The
                    // code passed by reference lives in the preset array, not in the edit, so it
                    // outlasts the cancel.
                    apply_header_footer_preset(ui, variant, kind, preset.code);
                    column.memory().close_popup();
                    return;
                }
            }
            column.separator();
            const char* label = kind == HeaderFooterKind::Header ? "Custom Header\xE2\x80\xA6" : "Custom Footer\xE2\x80\xA6";
            if (toolkit::menu_item(column, std::string(translate(ui.ui_state.language, label))).clicked()) custom = true;
        });
    });
    if (!custom || !ui.page_view.edit) return;
    // The pop-up edits the sections of this kind: the edit moves there first.
    if (ui.page_view.edit->kind != kind) switch_header_footer_kind(ui, kind);
    // Stores the current frame number, which custom_header_footer_popup compares with that of a
    // later frame.
    body.ctx().data().insert_temp<std::uint64_t>(opener.id.with("custom_asked"), body.ctx().frame_number());
    // Without new input there might be no next frame for a while, and the pop-up would wait for
    // it.
    body.ctx().request_repaint();
}

// Looks at the sheet being edited, which need not be the active one. True for first picks the
// different-first-page setting, false the odd-and-even one; a missing edit, document or sheet
// gives false.
bool edited_flag(const SpreadsheetUi& ui, bool first) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!ui.page_view.edit || !doc || !doc->workbook || ui.page_view.edit->sheet >= doc->workbook->sheet_count())
        return false;
    const PrintSettings& print = doc->workbook->sheet(ui.page_view.edit->sheet).print;
    return first ? print.different_first : print.different_odd_even;
}

}  // namespace

// Each label shows what its code would print on page one. For a sheet named Budget, the sixth
// entry reads "Budget, Page 1" and stores "&C&A, Page &P": centered, sheet name, page number. The
// code keeps the fields, so later renames and other pages print their own values.
std::array<HeaderFooterPreset, 7> header_footer_presets(std::string_view sheet_name, std::string_view document) {
    const std::string sheet(sheet_name), doc(document);
    return {{{"(none)", ""},
             {"Page 1", "&CPage &P"},
             {"Page 1 of ?", "&CPage &P of &N"},
             {sheet, "&C&A"},
             {doc, "&C&F"},
             {sheet + ", Page 1", "&C&A, Page &P"},
             {doc + ", Page 1", "&C&F, Page &P"}}};
}

void apply_header_footer_preset(SpreadsheetUi& ui, HeaderFooterVariant variant, HeaderFooterKind kind,
                                const std::string& code) {
    // Read before the cancel below, which may clear the edit; without an edit it falls back to
    // sheet 0.
    const std::uint32_t sheet = ui.page_view.edit ? ui.page_view.edit->sheet : 0;
    cancel_header_footer_edit(ui);
    // The key in the arguments is chosen from kind and variant, so just that one header or footer
    // text is sent.
    run_ui_command(ui, "pageLayout.headerFooter", Json{{"sheet", sheet}, {std::string(header_footer_key(kind, variant)), code}});
}

void header_footer_tab(SpreadsheetUi& ui, toolkit::Ui& body) {
    if (!ui.page_view.edit) return;
    const toolkit::Response header = ribbon_large_button(body, IconKind::GoToHeader, "Header", "Header", true);
    presets_menu(ui, body, header, HeaderFooterKind::Header);
    custom_header_footer_popup(ui, body, header, HeaderFooterKind::Header);
    // A preset picked in the Header menu has cancelled the edit by now; the rest of the tab is
    // then skipped for this pass.
    if (!ui.page_view.edit) return;
    const toolkit::Response footer = ribbon_large_button(body, IconKind::GoToFooter, "Footer", "Footer", true);
    presets_menu(ui, body, footer, HeaderFooterKind::Footer);
    custom_header_footer_popup(ui, body, footer, HeaderFooterKind::Footer);
    if (!ui.page_view.edit) return;
    ribbon_group_separator(body);
    // Each click inserts into the edit in progress, and the tab goes on drawing.
    for (const FieldButton& field : kFields)
        if (ribbon_large_button(body, field.icon, field.label, field.tooltip, false).clicked())
            insert_header_footer_field(ui, field.inserts);
    ribbon_group_separator(body);
    if (ribbon_large_button(body, IconKind::GoToHeader, "Go to\nHeader", "Go to Header", false).clicked())
        switch_header_footer_kind(ui, HeaderFooterKind::Header);
    if (ribbon_large_button(body, IconKind::GoToFooter, "Go to\nFooter", "Go to Footer", false).clicked())
        switch_header_footer_kind(ui, HeaderFooterKind::Footer);
    ribbon_group_separator(body);
    // Both flags come from the sheet's print settings on each pass. The checkboxes change local
    // copies and send the new value by command, so the settings remain the one place where the
    // state is kept.
    body.vertical([&](toolkit::Ui& options) {
        bool first = edited_flag(ui, true), odd_even = edited_flag(ui, false);
        if (toolkit::checkbox(options, first, std::string(translate(ui.ui_state.language, "Different First Page"))).changed())
            header_footer_command(ui, "differentFirst", first);
        if (toolkit::checkbox(options, odd_even, std::string(translate(ui.ui_state.language, "Different Odd & Even Pages"))).changed())
            header_footer_command(ui, "differentOddEven", odd_even);
    });
}

}  // namespace kg::sheet::ui
