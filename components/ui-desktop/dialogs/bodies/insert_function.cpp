// Insert Function: the function catalogue searched by name or description;
// OK starts (or continues) a formula in the active cell with the name.
#include "base/unicode_text.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/dialogs/bodies/dialog_bodies.h"
#include "components/ui-desktop/dialogs/bodies/dialog_host.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/dialogs/kinds/dialog_kinds.h"
#include "components/ui-desktop/state/cell_edit_state.h"
#include "components/ui-desktop/editing/cell_editing.h"
#include "components/ui-desktop/editing/formula_localization.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {

namespace {

constexpr std::size_t kFunctionMatchLimit = 300;

std::string function_display_name(const SpreadsheetUi& ui, const std::string& name) {
    if (ui.ui_state.language != UiLanguage::Es) return name;
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc) return name;
    return localized_function_name(name, true, *doc->workbook, doc->workbook->active_sheet);
}

// The caption of a catalogue category ("MathTrig" is "Math & Trig"): the
// English key the list shows it by; none for a category it does not know,
// which shows as the catalogue names it.
std::optional<std::string_view> function_category_caption(std::string_view category) {
    static constexpr std::pair<std::string_view, std::string_view> kCaptions[] = {
        {"Financial", "Financial"},       {"Logical", "Logical"},         {"Text", "Text"},
        {"DateTime", "Date & Time"},      {"Lookup", "Lookup & Reference"}, {"MathTrig", "Math & Trig"},
        {"Statistical", "Statistical"},   {"Engineering", "Engineering"}, {"Information", "Information"},
        {"Database", "Database"},         {"Compatibility", "Compatibility"}, {"Web", "Web"},
        {"Cube", "Cube"},                 {"AddIn", "Add-in and Automation"},
    };
    for (const auto& [id, caption] : kCaptions)
        if (id == category) return caption;
    return std::nullopt;
}

// A row of the list: the function's name as shown and its category in the
// interface language.
std::vector<std::string> function_row_texts(const SpreadsheetUi& ui, const Json& entry) {
    const Json name = dialog_arg(entry, "name"), category = dialog_arg(entry, "category");
    std::string shown_category;
    if (category.is_string()) {
        const std::string id = category.get<std::string>();
        const std::optional<std::string_view> caption = function_category_caption(id);
        shown_category = caption ? dialog_tr(ui, *caption) : id;
    }
    return {function_display_name(ui, name.is_string() ? name.get<std::string>() : std::string()), std::move(shown_category)};
}

}  // namespace

bool function_matches_search(const SpreadsheetUi& ui, std::string_view search, const Json& entry) {
    if (search.empty()) return true;
    if (const Json name = dialog_arg(entry, "name"); name.is_string()) {
        if (ascii_lower(function_display_name(ui, name.get<std::string>())).find(search) != std::string::npos) return true;
    }
    if (const Json description = dialog_arg(entry, "description"); description.is_string())
        return ascii_lower(description.get<std::string>()).find(search) != std::string::npos;
    return false;
}

void insert_function_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& /*apply*/, bool& keep_open) {
    bool search_focused = false;
    area.horizontal([&](toolkit::Ui& row) {
        const std::string label = dialog_tr(ui, "Search:");
        row.label(label);
        toolkit::Response box = toolkit::TextEdit::singleline(state.query)
                                    .id(row.make_persistent_id("search"))
                                    .hint_text(dialog_tr(ui, "e.g. lookup, average, date"))
                                    .desired_width(300)
                                    .name(label)
                                    .show(row)
                                    .response;
        // The box takes the keys as the dialog opens and whenever nothing
        // holds them; Tab still moves on to the list, OK and Cancel.
        if (!box.has_focus() && (!state.focus_placed || !row.memory().focused)) box.request_focus();
        state.focus_placed = true;
        search_focused = box.has_focus();
    });
    const std::string search = ascii_lower(state.query);
    std::vector<const Json*> matches;
    for (const Json& entry : function_catalog()) {
        if (matches.size() >= kFunctionMatchLimit) break;
        if (function_matches_search(ui, search, entry)) matches.push_back(&entry);
    }
    // Up and Down in the search box choose among the matches, as typing
    // narrows them.
    if (search_focused && !matches.empty())
        for (const toolkit::Key k : {toolkit::Key::ArrowDown, toolkit::Key::ArrowUp})
            if (area.input().key_pressed(k)) state.selected = toolkit::list_key_step(state.selected, matches.size(), 1, k);
    bool accept = false;
    // The categories line up in one column, past the widest name of the
    // whole catalogue: it stays put as typing narrows the matches. The names
    // differ in Spanish, the categories in every language: one measure each.
    const bool spanish = ui.ui_state.language == UiLanguage::Es;
    const std::string measure_key =
        "insertFunction|categories|" + std::string(language_code(ui.ui_state.language));
    const double category_at = area.ctx().kept_measure(measure_key, [&] {
        std::vector<std::vector<std::string>> rows;
        for (const Json& entry : function_catalog()) rows.push_back(function_row_texts(ui, entry));
        const std::vector<double> stops = toolkit::list_column_stops(area, rows, 16);
        return stops.size() > 1 ? stops[1] : 0.0;
    });
    const double stops[] = {0, category_at};
    toolkit::ScrollArea::vertical("functions").max_height(260).show(area, [&](toolkit::Ui& list) {
        for (std::size_t i = 0; i < matches.size(); ++i) {
            const std::vector<std::string> texts = function_row_texts(ui, *matches[i]);
            // Named as the row reads: the name padded to 18 characters.
            std::string name = texts[0];
            if (name.size() < 18) name.resize(18, ' ');
            name += " " + texts[1];
            const toolkit::Response r = toolkit::list_row(list, i == state.selected, texts, stops, {480, 20}, name);
            if (r.clicked()) state.selected = i;
            if (r.double_clicked()) {
                state.selected = i;
                accept = true;
            }
        }
    });
    if (state.selected < matches.size()) {
        const Json name = dialog_arg(*matches[state.selected], "name");
        const std::string n = name.is_string() ? name.get<std::string>() : std::string();
        area.separator();
        area.strong(function_signature_text(n, spanish).value_or(n));
        toolkit::LabelOptions description(function_description_text(n, spanish).value_or(""));
        description.wrap = true;
        area.add_label(description);
    }
    bool ok = false;
    ok_cancel_row(area, ui, ok, keep_open);
    if (!(ok || accept)) return;
    keep_open = false;
    if (state.selected >= matches.size()) return;
    const Json name = dialog_arg(*matches[state.selected], "name");
    if (!name.is_string()) return;
    const std::string inserted = name.get<std::string>() + "(";
    std::string text = "=" + inserted;
    if (ui.cell_edit && ui.cell_edit->text.starts_with("=")) text = ui.cell_edit->text + inserted;
    (void)begin_cell_edit(ui, text, ui.cell_edit && ui.cell_edit->in_formula_bar);
}

}  // namespace kg::sheet::ui
