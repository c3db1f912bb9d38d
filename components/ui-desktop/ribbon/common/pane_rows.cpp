#include "components/ui-desktop/ribbon/common/pane_rows.h"

#include "components/engine/lib/execute.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/icons/vector_icons.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"

namespace kg::sheet::ui {
namespace {

std::string watch_entry_text(const Json& entry, const char* name) {
    if (!entry.is_object()) return {};
    const auto it = entry.find(name);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void pivot_report_layout_items(toolkit::Ui& ui, SpreadsheetUi& state, const std::string& pivot) {
    static const char* kLayouts[][2] = {{"Compact", "compact"}, {"Outline", "outline"}, {"Tabular", "tabular"}};
    for (const auto& layout : kLayouts) {
        const std::string label(translate(state.ui_state.language, layout[0]));
        if (ui.add_button(toolkit::ButtonOptions(label, {}, false)).clicked())
            run_ui_command(state, "pivot.layout", Json{{"layout", layout[1]}, {"pivot", pivot}});
    }
}

void watch_window_list(toolkit::Ui& ui, const Json& watches, Engine& engine,
                       const std::function<void(std::string_view id, Json args)>& run_command) {
    toolkit::Grid("watch_grid").show(ui, [&](toolkit::Ui& grid) {
        grid.strong("Cell");
        grid.strong("Value");
        grid.strong("Formula");
        grid.label("");
        grid.end_row();
        if (!watches.is_array()) return;
        std::optional<std::string> removed;
        for (const Json& w : watches) {
            grid.label(watch_entry_text(w, "cell"));
            grid.label(watch_entry_text(w, "value"));
            grid.label(watch_entry_text(w, "formula"));
            if (grid.button("\xE2\x9C\x95").clicked()) removed = watch_entry_text(w, "cell");
            grid.end_row();
        }
        if (!removed) return;
        Json args{{"remove", *removed}};
        if (run_command) run_command("formulas.watchWindow", std::move(args));
        else (void)execute_command(engine, "formulas.watchWindow", std::move(args));
    });
}

void notice_title_row(toolkit::Ui& ui, const std::string& title, bool warning, toolkit::Color icon_colour,
                      toolkit::Color title_colour, const std::function<void(toolkit::Ui&)>& dismiss_part) {
    // A row of a fixed least height (20): aligned within the room left, it
    // would follow its panel's height of the last frame.
    ui.scope_with(toolkit::Layout::left_to_right(toolkit::Align::Center), [&](toolkit::Ui& row) {
        auto [rect, r] = row.allocate_exact_size({16, 16}, toolkit::Sense::hover());
        (void)r;
        paint_icon(row.painter(), rect, warning ? IconKind::Lock : IconKind::Note, icon_colour);
        row.add_space(6);
        toolkit::LabelOptions label(title);
        label.font = toolkit::FontRequest{"ui", 12.5};
        label.color = title_colour;
        row.add_label(label);
        row.scope_with(toolkit::Layout::right_to_left(toolkit::Align::Center), dismiss_part, 20.0);
    }, 20.0);
}

}  // namespace kg::sheet::ui
