#include "components/ui-desktop/ribbon/full/header_footer_tab.h"

#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/icons/vector_icons.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/page_view/pages/header_footer_edit.h"
#include "components/ui-desktop/ribbon/full/ribbon_frame.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/widgets/ribbon_buttons.h"
#include "toolkit/core/popups.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {
namespace {

struct FieldButton {
    const char* label;
    const char* tooltip;
    IconKind icon;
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

void presets_menu(SpreadsheetUi& ui, toolkit::Ui& body, const toolkit::Response& opener, HeaderFooterKind kind) {
    const toolkit::Id popup = opener.id.with("menu");
    if (opener.clicked()) body.memory().toggle_popup_above(body.layer_id().id, popup);
    toolkit::popup_below_widget(body, popup, opener, [&](toolkit::Ui& menu) {
        toolkit::menu_column(menu, [&](toolkit::Ui& column) {
            if (!ui.page_view.edit) return;
            const OpenWorkbook* doc = ui.engine.active_document();
            const std::uint32_t sheet = ui.page_view.edit->sheet;
            const std::string name =
                doc && doc->workbook && sheet < doc->workbook->sheet_count() ? doc->workbook->sheet(sheet).name : "";
            const std::string title = doc ? document_title(*doc) : "";
            const HeaderFooterVariant variant = ui.page_view.edit->variant;
            for (const HeaderFooterPreset& preset : header_footer_presets(name, title)) {
                const std::string shown =
                    preset.code.empty() ? std::string(translate(ui.ui_state.language, preset.label)) : preset.label;
                if (toolkit::menu_item(column, shown).clicked()) {
                    apply_header_footer_preset(ui, variant, kind, preset.code);
                    column.memory().close_popup();
                    return;
                }
            }
        });
    });
}

bool edited_flag(const SpreadsheetUi& ui, bool first) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!ui.page_view.edit || !doc || !doc->workbook || ui.page_view.edit->sheet >= doc->workbook->sheet_count())
        return false;
    const PrintSettings& print = doc->workbook->sheet(ui.page_view.edit->sheet).print;
    return first ? print.different_first : print.different_odd_even;
}

}  // namespace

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
    const std::uint32_t sheet = ui.page_view.edit ? ui.page_view.edit->sheet : 0;
    cancel_header_footer_edit(ui);
    run_ui_command(ui, "pageLayout.headerFooter", Json{{"sheet", sheet}, {std::string(header_footer_key(kind, variant)), code}});
}

void header_footer_tab(SpreadsheetUi& ui, toolkit::Ui& body) {
    if (!ui.page_view.edit) return;
    const toolkit::Response header = ribbon_large_button(body, IconKind::GoToHeader, "Header", "Header", true);
    presets_menu(ui, body, header, HeaderFooterKind::Header);
    if (!ui.page_view.edit) return;
    const toolkit::Response footer = ribbon_large_button(body, IconKind::GoToFooter, "Footer", "Footer", true);
    presets_menu(ui, body, footer, HeaderFooterKind::Footer);
    if (!ui.page_view.edit) return;
    ribbon_group_separator(body);
    for (const FieldButton& field : kFields)
        if (ribbon_large_button(body, field.icon, field.label, field.tooltip, false).clicked())
            insert_header_footer_field(ui, field.inserts);
    ribbon_group_separator(body);
    if (ribbon_large_button(body, IconKind::GoToHeader, "Go to\nHeader", "Go to Header", false).clicked())
        switch_header_footer_kind(ui, HeaderFooterKind::Header);
    if (ribbon_large_button(body, IconKind::GoToFooter, "Go to\nFooter", "Go to Footer", false).clicked())
        switch_header_footer_kind(ui, HeaderFooterKind::Footer);
    ribbon_group_separator(body);
    body.vertical([&](toolkit::Ui& options) {
        bool first = edited_flag(ui, true), odd_even = edited_flag(ui, false);
        if (toolkit::checkbox(options, first, std::string(translate(ui.ui_state.language, "Different First Page"))).changed())
            header_footer_command(ui, "differentFirst", first);
        if (toolkit::checkbox(options, odd_even, std::string(translate(ui.ui_state.language, "Different Odd & Even Pages"))).changed())
            header_footer_command(ui, "differentOddEven", odd_even);
    });
}

}  // namespace kg::sheet::ui
