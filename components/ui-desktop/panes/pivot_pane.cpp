/*
 * Draws the PivotTable Fields pane for one frame and turns its ticks, menu choices and drops into
 * commands. show_pivot_fields_pane finds the pivot at the active cell, gets the `pivot.fields`
 * answer and hands it to field_list and area_box, which only read it. The menu, drop and tick
 * functions build PivotMenuEntry values without running them; the drawing code runs them. Two
 * things outlive a frame in the context's data: the cached answer, tied to one workbook version
 * and pivot name, and the area boxes' rectangles, which decide where a drop landed. A change shows
 * in the pane once the document holds another workbook version, since that makes the cached answer
 * stale.
 */
#include "components/ui-desktop/panes/pivot_pane.h"

#include <algorithm>
#include <array>

#include "components/engine/lib/execute.h"
#include "components/model/workbook/pivots.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/ribbon/common/pane_rows.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "toolkit/core/containers.h"
#include "toolkit/core/popups.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {
namespace {

using toolkit::Id;
using toolkit::Ui;

// An area's key (as commands name it) with an English label.
struct AreaKey {
    // Used three ways with the same spelling: to look up the area's array in the answer, as the
    // "from" and "to" of a move, and in the ids of popups and box rectangles.
    const char* key;
    const char* label;
};
// In display order: Filters | Columns over Rows | Values.
constexpr std::array<AreaKey, 4> kAreas = {{{"filters", "Filters"}, {"columns", "Columns"}, {"rows", "Rows"}, {"values", "Values"}}};
// The moves a field menu offers, in their order.
constexpr std::array<AreaKey, 4> kMoves = {{{"rows", "Move to Row Labels"},
                                               {"columns", "Move to Column Labels"},
                                               {"filters", "Move to Report Filter"},
                                               {"values", "Move to Values"}}};

// Returns a pointer into `object`, so it is good only while that object lives unchanged. A value
// that is not an object gives null like a missing key, so callers need no type test first.
const Json* member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string text_member(const Json& object, const char* key) {
    const Json* v = member(object, key);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

// The area's array: under "pivot" when that object holds one, else the answer's own.
const Json* area_array(const Json& answer, std::string_view area) {
    // The lookup takes a C string, and a string_view need not end in a terminator.
    const std::string key(area);
    if (const Json* pivot = member(answer, "pivot"))
        if (const Json* list = member(*pivot, key.c_str()); list && list->is_array()) return list;
    // Also reached when "pivot" exists but has no array for this area, so the choice is made area
    // by area.
    const Json* list = member(answer, key.c_str());
    return list && list->is_array() ? list : nullptr;
}

// Keeps the list's order and drops elements with no readable name, so the result can be shorter
// than the array. A null list gives no names.
std::vector<std::string> field_names(const Json* list) {
    std::vector<std::string> names;
    if (!list) return names;
    for (const Json& e : *list) {
        if (e.is_string()) {
            names.push_back(e.get<std::string>());
            continue;
        }
        // The first key that holds a string wins: {"name": 3, "field": "Sales"} gives "Sales",
        // because a "name" that is not text is passed over.
        for (const char* key : {"name", "field", "sourceCol"})
            if (const Json* v = member(e, key); v && v->is_string()) {
                names.push_back(v->get<std::string>());
                break;
            }
    }
    return names;
}

Json field_args(std::string_view pivot, std::string_view field) {
    return Json{{"pivot", std::string(pivot)}, {"field", std::string(field)}};
}

PivotMenuEntry entry(const char* label, const char* command, Json args) { return {label, command, std::move(args)}; }

std::string tr(const SpreadsheetUi& ui, std::string_view key) { return std::string(translate(ui.ui_state.language, key)); }

// Leaves the command's result to run_ui_command; field_list calls execute_ui_command instead
// because it shows the error itself.
void run_entry(SpreadsheetUi& ui, const PivotMenuEntry& e) { run_ui_command(ui, e.command, e.args); }

// Where this frame's area boxes lie, for a field button dropped on one in a
// later frame.
Id area_rect_id(std::string_view area) { return Id::make("pivot_pane.area_rect").with(area); }

// One area box: a button per field carrying its menu; a button dragged
// onto another area's box moves the field there.
void area_box(SpreadsheetUi& ui, Ui& column, const std::string& pivot, const AreaKey& area, const Json& answer,
              std::string_view values_axis, std::optional<std::size_t> values_position, const UiPalette& p) {
    toolkit::Frame frame = toolkit::Frame::none().with_fill(p.panel_fill).with_margin(toolkit::Margin::same(4));
    frame.rounding = 4;
    const toolkit::Response box = frame.show(column, [&](Ui& inner) {
        const double width = inner.available_size().width;
        const double top = inner.min_rect().y;
        toolkit::FontRequest font{"ui", 12};
        for (const std::string& name : pivot_area_fields(answer, area.key, values_axis, values_position)) {
            // The pseudo-field is known by its name alone, here and in pivot_drop_move, so both
            // must compare with the same constant.
            const bool pseudo = name == kValuesPseudoField;
            toolkit::ButtonOptions b(name + " \xE2\x96\xBE", {width, 20});
            b.font = font;
            b.draggable = true;
            // The area is part of the id, so a field placed in two areas has a separate menu in
            // each box.
            const Id popup = inner.make_persistent_id(area.key).with(std::string_view(name)).with("menu");
            b.selected = inner.memory().is_popup_open(popup);
            const toolkit::Response r = inner.add_button(b);
            if (r.clicked()) inner.memory().toggle_popup(popup);
            if (r.dragged()) inner.ctx().set_cursor_icon(toolkit::CursorIcon::Grabbing);
            // The target is sought only on the frame the drag ends. Boxes drawn earlier in this
            // frame have already stored their new rectangle, later ones still have the previous
            // frame's. With no pointer position, or outside the boxes, nothing runs; over its own
            // box pivot_drop_move gives none.
            if (r.drag_stopped())
                if (const auto at = inner.input().hover_pos())
                    for (const AreaKey& target : kAreas)
                        if (const auto rect = inner.ctx().data().get_temp<toolkit::Rect>(area_rect_id(target.key));
                            rect && rect->contains(*at))
                            if (const auto move = pivot_drop_move(pivot, name, area.key, target.key)) run_entry(ui, *move);
            (void)toolkit::popup_below_widget(inner, popup, r, [&](Ui& menu) {
                toolkit::menu_column(menu, [&](Ui& items) {
                    // Built anew on each frame the menu is drawn, so its entries match the answer
                    // the box was drawn from.
                    for (const PivotMenuEntry& e : pivot_field_menu(pivot, name, area.key, pseudo)) {
                        if (e.label.empty()) (void)items.separator();
                        else if (toolkit::menu_item(items, tr(ui, e.label)).clicked()) run_entry(ui, e);
                    }
                });
            });
        }
        // Pads the content to 52, which with the margin of 4 above and below makes a box at least
        // 60 high, leaving an empty area room to drop on. Content 20 high gets 32 more.
        const double used = inner.min_rect().y + inner.min_rect().height - top;
        if (used < 60 - 8) inner.add_space(60 - 8 - used);
        // Keeps the box as wide as its column when it holds no field.
        (void)inner.allocate_space({width, 0});
    });
    column.ctx().data().insert_temp(area_rect_id(area.key), box.rect);
}

// What `pivot.fields` answered, kept while the workbook is the same version:
// the query reads the whole source, too much to do every frame. (The version
// held keeps its address from being reused by a later one.)
struct FieldsAnswer {
    SharedWorkbook book;
    std::string pivot;
    // Empty when the query failed. The failure is kept like an answer, so the query is not
    // repeated until the workbook version or the pivot changes.
    std::optional<Json> answer;
};
const Id kFieldsAnswer = Id::make("pivot_pane.fields");

void field_list(SpreadsheetUi& ui, Ui& list, const std::string& pivot, const Json& answer) {
    const Json* fields = member(answer, "fields");
    if (!fields || !fields->is_array()) return;
    for (const Json& f : *fields) {
        const std::string name = text_member(f, "name");
        const Json* areas = member(f, "areas");
        // A field counts as ticked when it is placed in at least one area. The flag is rebuilt
        // from the answer each frame, so a tick whose command failed does not stay.
        bool ticked = areas && areas->is_array() && !areas->empty();
        const Json* numeric = member(f, "numeric");
        std::string samples;
        if (const Json* s = member(f, "samples"); s && s->is_array())
            for (const Json& v : *s)
                if (v.is_string()) samples += (samples.empty() ? "" : ", ") + v.get<std::string>();
        toolkit::Response r = toolkit::checkbox(list, ticked, name, toolkit::FontRequest{"ui", 13});
        if (!samples.empty()) r.on_hover_text(samples);
        if (!r.changed()) continue;
        // By now `ticked` holds the state after the click, so true means add and false means
        // remove.
        const PivotMenuEntry c = pivot_check_command(pivot, name, numeric && numeric->is_boolean() && numeric->get<bool>(), ticked);
        const UiCommandResult done = execute_ui_command(ui, c.command, c.args);
        if (!done.ok()) ui.message_box = MessageBox{"PivotTable", text_after_backtick_colon(done.error())};
    }
}

}  // namespace

// An active sheet index past the end gives none. The anchor test also finds a pivot that has no
// last range.
std::optional<std::string> find_pivot_at_active_cell(const Workbook* book, CellRef active) {
    if (!book || book->active_sheet >= book->sheets.size()) return std::nullopt;
    for (const PivotTable& pivot : book->sheets[book->active_sheet]->pivots)
        if ((pivot.last_range && pivot.last_range->contains(active)) || pivot.anchor == active) return pivot.name;
    return std::nullopt;
}

std::vector<std::string> pivot_area_fields(const Json& answer, std::string_view area, std::string_view values_axis,
                                           std::optional<std::size_t> values_position) {
    std::vector<std::string> names = field_names(area_array(answer, area));
    // The count is of readable names in the values area, so one value field gives no pseudo-field
    // and two give one, on the values axis only.
    if (area == values_axis && field_names(area_array(answer, "values")).size() >= 2) {
        // A position equal to the size is valid and appends. For two names, 0 puts the
        // pseudo-field first, 2 puts it last, and 5 is out of range and also falls back to last.
        const std::size_t at = values_position && *values_position <= names.size() ? *values_position : names.size();
        names.insert(names.begin() + static_cast<std::ptrdiff_t>(at), std::string(kValuesPseudoField));
    }
    return names;
}

// An ordinary field in "rows" gets three moves, two sorts, four group entries and the removal,
// with a separator before the sorts and one before the removal. pivot_drop_move searches this
// list, so leaving out a move here also disables that drop.
std::vector<PivotMenuEntry> pivot_field_menu(std::string_view pivot, std::string_view field, std::string_view area,
                                             bool values_pseudo) {
    std::vector<PivotMenuEntry> menu;
    for (const AreaKey& m : kMoves) {
        if (m.key == area) continue;
        if (values_pseudo && std::string_view(m.key) != "rows" && std::string_view(m.key) != "columns") continue;
        Json args = field_args(pivot, field);
        args["from"] = std::string(area);
        args["to"] = m.key;
        menu.push_back(entry(m.label, "pivot.moveField", std::move(args)));
    }
    // In "columns" the pseudo-field's menu is thus the single move to "rows", with no separator
    // after it.
    if (values_pseudo) return menu;
    // An entry with an empty label, which area_box draws as a separator.
    menu.push_back({});
    // Starts from fresh arguments on each call, so one entry's setting never leaks into the next.
    const auto with = [&](const char* key, const char* value) {
        Json args = field_args(pivot, field);
        args[key] = value;
        return args;
    };
    if (area != "values") {
        menu.push_back(entry("Sort A to Z", "pivot.sort", with("order", "asc")));
        menu.push_back(entry("Sort Z to A", "pivot.sort", with("order", "desc")));
        for (const auto& [label, by] : {std::pair{"Group by Years", "years"}, std::pair{"Group by Quarters", "quarters"},
                                         std::pair{"Group by Months", "months"}, std::pair{"Ungroup", "none"}})
            menu.push_back(entry(label, "pivot.group", with("by", by)));
    } else {
        for (const auto& [label, func] : {std::pair{"Summarize by Sum", "sum"}, std::pair{"Summarize by Count", "count"},
                                           std::pair{"Summarize by Average", "average"}, std::pair{"Summarize by Max", "max"},
                                           std::pair{"Summarize by Min", "min"}})
            menu.push_back(entry(label, "pivot.valueSettings", with("func", func)));
        for (const auto& [label, mode] :
             {std::pair{"Show as No Calculation", "normal"}, std::pair{"Show as % of Grand Total", "percentOfGrandTotal"},
              std::pair{"Show as Running Total", "runningTotal"}, std::pair{"Show as Rank", "rank"}})
            menu.push_back(entry(label, "pivot.valueSettings", with("showAs", mode)));
    }
    menu.push_back({});
    menu.push_back(entry("Remove Field", "pivot.removeField", with("area", std::string(area).c_str())));
    return menu;
}

std::optional<PivotMenuEntry> pivot_drop_move(std::string_view pivot, std::string_view field, std::string_view from,
                                              std::string_view to) {
    // The command is tested first, so "to" is looked up only in moves. The match can be moved out
    // because the menu is a temporary that lives until the loop ends.
    for (PivotMenuEntry& e : pivot_field_menu(pivot, field, from, field == kValuesPseudoField))
        if (e.command == "pivot.moveField" && e.args["to"] == std::string(to)) return std::move(e);
    return std::nullopt;
}

// The label stays empty because the entry is run directly and not listed in a menu. Unticking
// sends no area, unlike the menu's "Remove Field", which names the one it was opened in.
PivotMenuEntry pivot_check_command(std::string_view pivot, std::string_view field, bool numeric, bool ticked) {
    Json args = field_args(pivot, field);
    if (!ticked) return {"", "pivot.removeField", std::move(args)};
    args["area"] = numeric ? "values" : "rows";
    return {"", "pivot.addField", std::move(args)};
}

void show_pivot_fields_pane(SpreadsheetUi& ui, toolkit::Context& ctx) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook) {
        // Lets go of the workbook version the cache holds when no document is open.
        ctx.data().remove<FieldsAnswer>(kFieldsAnswer);
        return;
    }
    const auto pivot = find_pivot_at_active_cell(doc->workbook.get(), doc->selection.active_cell);
    if (!pivot) {
        ctx.data().remove<FieldsAnswer>(kFieldsAnswer);  // no old version kept alive
        return;
    }
    FieldsAnswer& kept = ctx.data().get_temp_mut_or(kFieldsAnswer, FieldsAnswer{});
    // Compares which workbook is held, not its contents, so it is cheap enough for every frame.
    // The pivot name matters too, as the active cell can move to another pivot in the same
    // version.
    if (kept.book != doc->workbook || kept.pivot != *pivot) {
        const auto fields = execute_command_text_error(ui.engine, "pivot.fields", Json{{"pivot", *pivot}});
        kept = FieldsAnswer{doc->workbook, *pivot, fields.ok() ? std::optional<Json>(*fields) : std::nullopt};
    }
    if (!kept.answer) return;
    // A copy, so that drawing does not depend on a reference into the context's data, to which
    // area_box writes while the pane is shown.
    const Json answer = *kept.answer;
    const Json* on_rows = member(answer, "valuesOnRows");
    // A missing or non-boolean flag counts as false and puts the values on the columns.
    const std::string values_axis = on_rows && on_rows->is_boolean() && on_rows->get<bool>() ? "rows" : "columns";
    std::optional<std::size_t> values_position;
    // A negative, fractional or missing position leaves this empty, which puts the pseudo-field
    // last.
    if (const Json* v = member(answer, "valuesPosition"); v && v->is_number_unsigned()) values_position = v->get<std::size_t>();
    const UiPalette p = ui_palette(ctx);
    toolkit::SidePanel::right("pivot_pane")
        .resizable(true)
        .default_width(280)
        .width_range(96, 1e9)
        .frame(toolkit::Frame::none().with_fill(p.icon_paper).with_margin(toolkit::Margin::same(10)))
        .show(ctx, [&](Ui& pane) {
            toolkit::LabelOptions heading(tr(ui, "PivotTable Fields"));
            heading.font = toolkit::FontRequest{"ui-bold", 15};
            (void)pane.add_label(heading);
            toolkit::LabelOptions hint(tr(ui, "Choose fields to add to report:"));
            hint.color = p.text_secondary;
            (void)pane.add_label(hint);
            pane.add_space(4);
            toolkit::ScrollArea::vertical("pv_fields").max_height(220).show(pane, [&](Ui& list) { field_list(ui, list, *pivot, answer); });
            (void)pane.separator();
            toolkit::LabelOptions moves(tr(ui, "Use a field's menu to move it between areas:"));
            moves.color = p.text_secondary;
            moves.wrap = true;
            (void)pane.add_label(moves);
            // Two equal columns: Filters and Rows on the left, Columns and Values on the right.
            pane.horizontal([&](Ui& row) {
                const double gap = row.spacing().item_spacing.x;
                // At the default width of 280 the margins leave 260, so a gap of 8 gives columns
                // of 126. At the smallest width of 96 the same sum gives 34, and the floor of 40
                // applies.
                const double width = std::max(40.0, (row.available_size().width - gap) / 2);
                for (int side = 0; side < 2; ++side) {
                    const toolkit::Rect room = row.available_rect_before_wrap();
                    Ui column = row.child_ui({room.x, room.y, width, room.height}, toolkit::Layout::top_down(toolkit::Align::Min));
                    // Steps by two through kAreas: side 0 takes entries 0 and 2, side 1 takes 1
                    // and 3. Reordering kAreas therefore moves the boxes.
                    for (std::size_t a = static_cast<std::size_t>(side); a < kAreas.size(); a += 2) {
                        (void)column.label(tr(ui, kAreas[a].label));
                        area_box(ui, column, *pivot, kAreas[a], answer, values_axis, values_position, p);
                    }
                    (void)row.finish_child(column);
                }
            });
            (void)pane.separator();
            pane.horizontal_wrapped([&](Ui& row) {
                if (row.button(tr(ui, "Refresh")).clicked()) run_ui_command(ui, "pivot.refresh", Json{{"pivot", *pivot}});
                if (row.button(tr(ui, "Calculated Field\xE2\x80\xA6")).clicked())
                    run_ui_command(ui, "pivot.calculatedField", Json{{"pivot", *pivot}});
                (void)toolkit::menu_button(row, tr(ui, "Report Layout"), [&](Ui& menu) { pivot_report_layout_items(menu, ui, *pivot); });
            });
        });
}

}  // namespace kg::sheet::ui
