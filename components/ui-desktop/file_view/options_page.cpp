// The Options page: theme, interface language, the formula bar,
// AutoComplete, AutoSave and the active workbook's calculation settings.
// Every control shows the stored value each frame and changes it through a
// command, except AutoSave, which it flips itself.
#include "components/ui-desktop/file_view/file_view_blocks.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/language/ui_language.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Ui;

// A check box on a copy of `value`; the new value when the user changed it.
std::optional<bool> option_check(Ui& area, const SpreadsheetUi& ui, bool value, std::string_view key) {
    bool shown = value;
    // An empty result means no change, so callers test for presence and not for the value:
    // clearing a box returns an optional holding false, which still enters their `if` and sends
    // `on` as false.
    if (toolkit::checkbox(area, shown, file_view_tr(ui, key)).changed() && shown != value) return shown;
    return std::nullopt;
}

}  // namespace

// The settings down to AutoSave need no workbook; the calculation part follows only when one is
// open.
void file_view_options_page(SpreadsheetUi& ui, Ui& area) {
    file_view_section_heading(area, ui, "Options|General");
    toolkit::Grid("backstage_options_general").spacing({18, 10}).show(area, [&](Ui& grid) {
        grid.label(file_view_tr(ui, "Display theme"));
        static const std::pair<const char*, const char*> kThemes[] = {{"system", "System"}, {"light", "Light"}, {"dark", "Dark"}};
        // Gives the index into kThemes. Following the system wins over the dark flag, so with both
        // set the list shows System (0); otherwise dark is 2 and light is 1.
        const std::size_t theme = ui.ui_state.systemTheme ? 0 : ui.ui_state.dark ? 2 : 1;
        std::vector<std::string> themes;
        // Filled in the order of kThemes, so that the chosen index leads back to the mode's key.
        for (const auto& [key, label] : kThemes) themes.push_back(file_view_tr(ui, label));
        std::size_t chosen_theme = theme;
        // Choosing an item runs its command, the current one again included.
        if (toolkit::combo_box_pick(grid, "backstage_theme", chosen_theme, themes, 160, file_view_tr(ui, "Display theme")))
            run_ui_command(ui, "view.theme", Json{{"mode", kThemes[chosen_theme].first}});
        grid.end_row();
        grid.label(file_view_tr(ui, "Interface language"));
        std::vector<std::string> languages;
        // A language's place in the list is its enum value, and the pick is cast straight back.
        // This relies on the values running from 0 to kUiLanguageCount - 1 without gaps. The names
        // are each language's own and are not translated.
        for (int i = 0; i < kUiLanguageCount; ++i) languages.emplace_back(native_language_name(static_cast<UiLanguage>(i)));
        std::size_t language = static_cast<std::size_t>(ui.ui_state.language);
        if (toolkit::combo_box_pick(grid, "backstage_language", language, languages, 160,
                                    file_view_tr(ui, "Interface language")))
            run_ui_command(ui, "app.language.set",
                           Json{{"language", std::string(language_code(static_cast<UiLanguage>(language)))}});
        grid.end_row();
    });
    area.add_space(6);
    if (const auto on = option_check(area, ui, ui.engine.prefs.formulaBar, "Show formula bar"))
        run_ui_command(ui, "view.formulaBar", Json{{"on", *on}});
    area.add_space(18);
    file_view_section_heading(area, ui, "Options|Editing");
    if (const auto on = option_check(area, ui, ui.engine.prefs.autocomplete, "Enable AutoComplete for cell values"))
        run_ui_command(ui, "options.autoComplete", Json{{"on", *on}});
    area.add_space(18);
    file_view_section_heading(area, ui, "Options|Save");
    toolkit::checkbox(area, ui.autosave, file_view_tr(ui, "Save .xlsx workbooks automatically after every change"));
    // Looked up only now, after the commands above may have run.
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook) return;
    area.add_space(18);
    file_view_section_heading(area, ui, "Formulas");
    area.label(file_view_tr(ui, "Workbook calculation"));
    static const std::pair<const char*, const char*> kModes[] = {
        {"automatic", "Automatic"}, {"automaticExceptTables", "Automatic Except for Data Tables"}, {"manual", "Manual"}};
    // The mode serves as an index into kModes, so that table has to keep the enum's order: 0
    // automatic, 1 automatic except tables, 2 manual. Both settings are copied before any command
    // below runs, so the rest of the page no longer reads the workbook.
    const int mode = static_cast<int>(doc->workbook->calc.mode);
    const bool iterative = doc->workbook->calc.iterative;
    // All three buttons are drawn every frame. Clicking the one already selected runs nothing,
    // unlike picking the current theme again.
    for (int i = 0; i < 3; ++i)
        if (toolkit::radio_button(area, mode == i, file_view_tr(ui, kModes[i].second)).clicked() && mode != i)
            run_ui_command(ui, "formulas.calculationOptions", Json{{"mode", kModes[i].first}});
    area.add_space(4);
    // Sends `iterative` alone, just as the buttons send `mode` alone, so neither control passes on
    // a stale value of the other.
    if (const auto on = option_check(area, ui, iterative, "Enable iterative calculation"))
        run_ui_command(ui, "formulas.calculationOptions", Json{{"iterative", *on}});
    area.add_space(6);
    file_view_note(area, ui, "Calculation settings are saved with the workbook.");
}

}  // namespace kg::sheet::ui
