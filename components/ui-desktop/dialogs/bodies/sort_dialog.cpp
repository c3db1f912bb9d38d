// Sort: levels of a column, what to sort by and an order, run as data.sort.
#include "base/ascii_text.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/dialogs/bodies/dialog_bodies.h"
#include "components/ui-desktop/dialogs/bodies/dialog_host.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {

namespace {

// The two arrays run in parallel: the index the combo box yields picks the stored value here and
// the caption below, so an entry added or moved in one must be added or moved in the other.
constexpr const char* kByValues[] = {"values", "cellColor", "fontColor"};
constexpr const char* kByCaptions[] = {"Cell Values", "Cell Color", "Font Color"};

// A level that isn't an object, a missing key and a value that isn't text all give the fallback,
// so the body can draw from half-filled arguments.
std::string sort_member_text(const Json& level, const char* key, const char* fallback) {
    const auto it = level.is_object() ? level.find(key) : level.end();
    return level.is_object() && it != level.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

}  // namespace

// Drawn afresh each frame: the body reads state.values, draws the widgets on local copies and
// stores the copies back, so what it read as a default is a stored value from the first frame on.
void sort_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& /*apply*/, bool& keep_open) {
    const auto header_it = state.values.find("header");
    // Only an explicit false clears the box; a missing or non-boolean value counts as having
    // headers.
    bool header = header_it == state.values.end() || !header_it->is_boolean() || header_it->get<bool>();
    toolkit::checkbox(area, header, dialog_tr(ui, "My list has headers"));
    state.values["header"] = header;
    Json levels = Json::array();
    if (const auto it = state.values.find("levels"); it != state.values.end() && it->is_array()) levels = *it;
    // A delete click is only noted here. Erasing inside the loop would shift the levels still to
    // be drawn and leave the level reference dangling.
    std::optional<std::size_t> remove;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        Json& level = levels[i];
        // The assignments by key below need an object, so an entry of another type is replaced by
        // an empty one and takes the defaults A, values and asc.
        if (!level.is_object()) level = Json::object();
        area.horizontal([&](toolkit::Ui& row) {
            row.label(dialog_tr(ui, i == 0 ? "Sort by" : "Then by"));
            std::string column = sort_member_text(level, "column", "A");
            toolkit::TextEdit::singleline(column).id(row.make_persistent_id("column").with(i)).desired_width(50).name("column").show(row);
            // Raised after the edit and before the store, so a typed "b" is kept as "B".
            ascii_upper_in_place(column);
            level["column"] = column;
            const std::string by = sort_member_text(level, "by", "values");
            // An unknown text falls to 0, cell values, and is overwritten with "values" below.
            std::size_t chosen = by == "fontColor" ? 2 : by == "cellColor" ? 1 : 0;
            // The box is as wide as its longest caption in the language.
            const std::vector<std::string> captions{dialog_tr(ui, kByCaptions[0]), dialog_tr(ui, kByCaptions[1]),
                                                    dialog_tr(ui, kByCaptions[2])};
            toolkit::combo_box(row, "by" + std::to_string(i), chosen, captions, toolkit::combo_box_width_for(row, captions, 110),
                               dialog_tr(ui, "Sort on"));
            level["by"] = kByValues[chosen < 3 ? chosen : 0];
            bool desc = sort_member_text(level, "order", "asc") == "desc";
            if (toolkit::radio_button(row, !desc, dialog_tr(ui, "A to Z")).clicked()) desc = false;
            if (toolkit::radio_button(row, desc, dialog_tr(ui, "Z to A")).clicked()) desc = true;
            level["order"] = desc ? "desc" : "asc";
            // The cross says it; a screen reader says what it does.
            toolkit::Response drop = row.button("\xE2\x9C\x95");
            drop.widget_info({toolkit::WidgetType::Button, dialog_tr(ui, "Delete Level"), drop.enabled});
            if (drop.clicked()) remove = i;
        });
    }
    // The last remaining level can't be deleted; its click is dropped.
    if (remove && levels.size() > 1) levels.erase(*remove);
    // The new level has no "by"; the next frame reads it as "values" and fills it in.
    if (area.button(dialog_tr(ui, "+ Add Level")).clicked()) levels.push_back(Json{{"column", "B"}, {"order", "asc"}});
    state.values["levels"] = levels;
    bool ok = false;
    ok_cancel_row(area, ui, ok, keep_open);
    if (ok) {
        run_ui_command(ui, "data.sort", Json{{"header", header}, {"keys", levels}});
        keep_open = false;
    }
}

}  // namespace kg::sheet::ui
