// Command search: the engine's enabled commands found by part of their
// label or id; Enter or a click runs the highlighted one.
#include "base/ascii_text.h"
#include "components/engine/lib/registry.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/dialogs/bodies/dialog_bodies.h"
#include "components/ui-desktop/dialogs/bodies/dialog_host.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {

namespace {

// Caps the matches listed, not the commands looked through.
constexpr std::size_t kCommandSearchLimit = 40;

}  // namespace

// Keeps the registry's order, so a broad query shows the first matches and not the best ones.
// Label and id are lower-cased like the query, and either may contain it. An empty query lists the
// first enabled commands up to the cap.
std::vector<CommandSearchItem> command_search_items(std::string_view query, const SpreadsheetUi& ui) {
    const std::string wanted = ascii_lower(std::string(query));
    std::vector<CommandSearchItem> items;
    for (const CommandInfo& info : list_command_specs(ui.engine)) {
        if (items.size() >= kCommandSearchLimit) break;
        if (!info.enabled) continue;
        if (!wanted.empty() && ascii_lower(info.label).find(wanted) == std::string::npos &&
            ascii_lower(info.id).find(wanted) == std::string::npos)
            continue;
        std::string menu;
        // The separator goes between steps only; a command without a menu path gets an empty text.
        for (const std::string& step : info.menu) menu += (menu.empty() ? "" : " \xE2\x80\xBA ") + step;
        items.push_back({info.id, info.label, std::move(menu)});
    }
    return items;
}

// `run` may arrive already true from the caller; a click or Enter also sets it.
void command_search_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& run) {
    toolkit::Response box = toolkit::TextEdit::singleline(state.query)
                                .id(area.make_persistent_id("search"))
                                .hint_text(dialog_tr(ui, "Type a command, e.g. freeze, chart, bold\xE2\x80\xA6"))
                                .desired_width(480)
                                .name("Search commands")
                                .show(area)
                                .response;
    // Takes the focus back whenever it has gone elsewhere, so typing goes to the box even after a
    // click on a row.
    if (!box.has_focus()) box.request_focus();
    // Built after the text box has been shown, so the keys, the rows and the final run use one
    // list that matches what was just typed.
    const std::vector<CommandSearchItem> items = command_search_items(state.query, ui);
    // The list's keys; a choice the query left past the list comes back to
    // its first item.
    for (const toolkit::Key k : {toolkit::Key::ArrowDown, toolkit::Key::ArrowUp})
        if (area.input().key_pressed(k)) state.selected = items.empty() ? 0 : toolkit::list_key_step(state.selected, items.size(), 1, k);
    toolkit::ScrollArea::vertical("commands").max_height(320).show(area, [&](toolkit::Ui& list) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            toolkit::Response r = list_row(list, i == state.selected, items[i].label + "    " + items[i].menu, {480, 20});
            r.on_hover_text(items[i].id);
            if (r.clicked()) {
                state.selected = i;
                run = true;
            }
        }
    });
    if (area.input().key_pressed(toolkit::Key::Enter)) run = true;
    // A longer query can leave the selection past the end, and an empty list has no valid index;
    // in both cases nothing runs and the dialog stays open.
    if (!run || state.selected >= items.size()) return;
    ui.dialog.reset();
    run_ui_command(ui, items[state.selected].id, Json::object());
}

}  // namespace kg::sheet::ui
