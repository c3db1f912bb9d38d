/*
 * Draws the right-hand tool pane anew each frame and turns clicks and finished edits into named
 * commands with JSON arguments. show_task_pane first settles which tool is on from two pieces of
 * state, the task_pane text and the engine's show_comments flag, then hands the scrolled body to
 * one tool function. The tools read the active workbook or the result of a query, and change the
 * document only by commands. Since a command can replace the workbook in mid-frame, the chart and
 * the comment threads are copied before their widgets are drawn. Unfinished size edits and replies
 * live between frames in the context's temporary memory, under ids built from the chart or the
 * cell.
 */
#include "components/ui-desktop/panes/task_pane.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/ascii_text.h"
#include "components/chart/series_resolve.h"
#include "components/core/cell_ref.h"
#include "components/model/formula/printer.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/workbook.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/icons/vector_icons.h"
#include "components/ui-desktop/ribbon/common/pane_rows.h"
#include "components/ui-desktop/ribbon/common/ribbon_services.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "components/ui-desktop/widgets/color_palette.h"
#include "components/ui-desktop/widgets/ribbon_buttons.h"
#include "components/ui-desktop/widgets/ui_services.h"
#include "toolkit/core/containers.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {
namespace {

using toolkit::Id;
using toolkit::Ui;

// Shared by the size fields and chart_size_args, so that what a field lets the user reach is also
// what the command is sent.
constexpr double kMinSide = 40, kMaxSide = 4000;

void italic_label(Ui& ui, const std::string& text) {
    toolkit::LabelOptions label(text);
    // Starts from the style's body font, so only the slant differs from ordinary text and a change
    // of the body font carries over.
    toolkit::FontRequest font = ui.style().font(toolkit::TextStyle::Body);
    font.italic = true;
    label.font = font;
    label.wrap = true;
    (void)ui.add_label(label);
}

// Keeps no state of its own: the caller passes whether the entry is selected each frame and acts
// on the returned click.
toolkit::Response selectable(Ui& ui, bool selected, const std::string& text) {
    toolkit::ButtonOptions options(text, {}, false);
    options.selected = selected;
    return ui.add_button(options);
}

// These names are also data: the Legend section lower-cases them into the "legend" argument of
// chart.set, so "Bottom" is sent as "bottom". Rewording a label here would change the command too.
const char* legend_name(LegendPosition p) {
    switch (p) {
        case LegendPosition::None: return "None";
        case LegendPosition::Bottom: return "Bottom";
        case LegendPosition::Top: return "Top";
        case LegendPosition::Left: return "Left";
        case LegendPosition::Right: return "Right";
    }
    return "";
}

void run(SpreadsheetUi& ui, std::string_view id, Json args) { run_ui_command(ui, id, std::move(args)); }

// A label and a field that sends `key` when it commits (null for no text).
void axis_title_row(SpreadsheetUi& ui, Ui& section, std::uint32_t chart, const char* label, const char* id, const char* key,
                    const std::optional<std::string>& title) {
    section.horizontal([&](Ui& row) {
        (void)row.label(label);
        // The field yields text only in the frame it commits, so no command runs while the user is
        // still typing. Clearing the title "Sales" and committing sends the key with null. The
        // chart's number in the id gives each chart a field of its own.
        if (const auto text = toolkit::committed_text_field(row, Id::make(id).with(chart), title.value_or(""), std::nullopt, label))
            run(ui, "chart.set", Json{{"chart", chart}, {key, text->empty() ? Json(nullptr) : Json(*text)}});
    });
}

// Gathers a whole drag or typing session into one command. The fields edit local w and h; until
// the edit ends these are carried from frame to frame as a draft, and the chart itself stays as it
// was. Dragging the width from 300 to 350 with a height of 200 rewrites the draft on the way and
// then sends 350 and 200 once.
void size_section(SpreadsheetUi& ui, Ui& section, const Chart& chart) {
    toolkit::Context& ctx = section.ctx();
    const Id draft_id = Id::make("cellforge.chart_size_draft").with(chart.id);
    const auto draft = ctx.memory().data.get_temp<std::pair<float, float>>(draft_id);
    // A draft wins over the chart's stored size; without that, each frame would start again from
    // the anchor and the drag would lose its progress.
    double w = draft ? draft->first : chart.anchor.width, h = draft ? draft->second : chart.anchor.height;
    toolkit::DragValueOptions width{1, kMinSide, kMaxSide, 0, "Width ", "", "Width"};
    toolkit::DragValueOptions height{1, kMinSide, kMaxSide, 0, "Height ", "", "Height"};
    const toolkit::Response a = toolkit::drag_value(section, w, width);
    const toolkit::Response b = toolkit::drag_value(section, h, height);
    // The end of an edit in either field commits both sides, since the draft and the command hold
    // them as a pair.
    const bool commit = a.drag_stopped() || a.lost_focus() || b.drag_stopped() || b.lost_focus();
    if (commit) {
        // The draft goes first, whether or not the edit is sent. After Escape no command runs, so
        // the next frame shows the chart's stored size again.
        ctx.memory().data.remove<std::pair<float, float>>(draft_id);
        if (!ctx.input().key_pressed(toolkit::Key::Escape)) run(ui, "chart.set", chart_size_args(chart.id, w, h));
    } else if (a.dragged() || a.has_focus() || b.dragged() || b.has_focus()) {
        // Stored under the pair type that get_temp and remove name above; the three must be
        // changed together, as the type is part of the lookup.
        ctx.memory().data.insert_temp(draft_id, std::pair<float, float>{static_cast<float>(w), static_cast<float>(h)});
    } else {
        // With neither field in use, a leftover draft would hide later changes of the size made
        // elsewhere, such as by an undo.
        ctx.memory().data.remove<std::pair<float, float>>(draft_id);
    }
}

// The seven sections of the chart format pane, closed at first.
void format_chart_tool(SpreadsheetUi& ui, Ui& body) {
    if (!ui.selected_object) {
        italic_label(body, "Select a chart to format it.");
        return;
    }
    const OpenWorkbook* doc = ui.engine.active_document();
    const Workbook* book = doc && doc->workbook ? doc->workbook.get() : nullptr;
    const Chart* found = nullptr;
    // The selected id can outlive its chart, so it is looked up afresh each frame among the active
    // sheet's charts. The bounds test comes before the sheet is indexed; with no workbook or no
    // match, found stays null and the message below is shown.
    if (book && book->active_sheet < book->sheets.size())
        for (const Chart& c : book->sheets[book->active_sheet]->charts)
            if (c.id == *ui.selected_object) found = &c;
    if (!found) {
        italic_label(body, "The chart no longer exists.");
        return;
    }
    // A copy: the commands below replace the workbook the pointer is into.
    const Chart chart = *found;
    const auto sheet = static_cast<std::uint32_t>(book->active_sheet);
    const std::uint32_t c = chart.id;
    // The title is part of the header's id, so section titles must differ from one another or two
    // sections would share one open state.
    const auto section = [&](const char* title, const std::function<void(Ui&)>& add) {
        (void)toolkit::collapsing_header(body, Id::make("cellforge.chart_section").with(std::string_view(title)), title, add);
    };
    section("Chart Title", [&](Ui& s) {
        if (const auto text = toolkit::committed_text_field(s, Id::make("cellforge.chart_title").with(c), chart.title.value_or(""),
                                                            std::nullopt, "Chart title"))
            run(ui, "chart.set", Json{{"chart", c}, {"title", *text}});
    });
    section("Chart Type", [&](Ui& s) {
        s.horizontal_wrapped([&](Ui& row) {
            // Each button sends the type and the subtype together, so going from "Stacked" to
            // "Column" sends an empty subtype along with the same type.
            for (const ChartTypeChoice& t : chart_type_choices())
                if (row.button(t.label).clicked()) run(ui, "chart.set", Json{{"chart", c}, {"type", t.type}, {"subtype", t.subtype}});
        });
    });
    section("Legend", [&](Ui& s) {
        s.horizontal([&](Ui& row) {
            for (const LegendPosition p : {LegendPosition::None, LegendPosition::Bottom, LegendPosition::Top, LegendPosition::Left,
                                           LegendPosition::Right}) {
                const std::string value = ascii_lower(legend_name(p));
                if (selectable(row, chart.legend == p, legend_name(p)).clicked())
                    run(ui, "chart.set", Json{{"chart", c}, {"legend", value}});
            }
        });
    });
    section("Elements", [&](Ui& s) {
        // Local copies for the checkboxes to flip: chart is const, and the flipped value is what
        // the command sends. Next frame the boxes are filled from the workbook again, so they show
        // what it then holds.
        bool labels = chart.data_labels, grid = chart.gridlines;
        if (toolkit::checkbox(s, labels, "Data Labels").changed()) run(ui, "chart.set", Json{{"chart", c}, {"dataLabels", labels}});
        if (toolkit::checkbox(s, grid, "Gridlines").changed()) run(ui, "chart.set", Json{{"chart", c}, {"gridlines", grid}});
        axis_title_row(ui, s, c, "Horizontal axis title:", "cellforge.chart_x_title", "xTitle", chart.x_title);
        axis_title_row(ui, s, c, "Vertical axis title:", "cellforge.chart_y_title", "yTitle", chart.y_title);
    });
    section("Series", [&](Ui& s) {
        const auto rows = chart_series_rows(book, sheet, chart);
        const std::array<std::uint32_t, 12> theme_colors = workbook_theme_colors(ui);
        // Both bounds are needed: chart_series_rows stops at kMaxSeries, so rows can be shorter
        // than the chart's series, and the body indexes both.
        for (std::size_t i = 0; i < rows.size() && i < chart.series.size(); ++i)
            s.horizontal([&](Ui& row) {
                auto [swatch, unused] = row.allocate_exact_size({14, 14}, toolkit::Sense::hover());
                (void)unused;
                row.painter().rect_filled(swatch, 2, toolkit::Color::rgb(rows[i].second));
                (void)row.label(rows[i].first);
                toolkit::LabelOptions values(chart.series[i].values);
                values.color = toolkit::Color::rgb(0x6E6E6E);
                (void)row.add_label(values);
                // The series' colour from the palette; Automatic gives it back to the chart.
                (void)toolkit::menu_button(row, "Fill\u2026", [&](Ui& menu) {
                    // Empty in every frame without a pick, which leaves the menu open. The text
                    // "none" is the Automatic choice and is sent as null.
                    const auto chosen = color_palette_popup(menu, theme_colors, "Automatic");
                    if (!chosen) return;
                    // The command takes the index from zero, while the fallback names count from
                    // one: the row "Series 1" sends series 0.
                    run(ui, "chart.formatSelection",
                        Json{{"chart", c}, {"series", i}, {"color", *chosen == "none" ? Json(nullptr) : Json(*chosen)}});
                    menu.memory().close_popup();
                });
            });
    });
    section("Colors & Layout", [&](Ui& s) {
        s.horizontal_wrapped([&](Ui& row) {
            // Each word is both the button's label and the argument sent, so it can't be reworded
            // for display alone.
            for (const char* palette : {"colorful", "monochrome", "accent1", "accent2", "accent3", "accent4", "accent5", "accent6"})
                if (row.button(palette).clicked()) run(ui, "chart.changeColors", Json{{"chart", c}, {"palette", palette}});
        });
        s.horizontal([&](Ui& row) {
            for (int n = 1; n <= 6; ++n)
                if (row.button("Layout " + std::to_string(n)).clicked()) run(ui, "chart.quickLayout", Json{{"chart", c}, {"layout", n}});
        });
    });
    section("Size", [&](Ui& s) { size_section(ui, s, chart); });
}

// A text member of a row, or the empty text.
std::string text_of(const Json& row, const char* key) {
    // A missing key and a value that isn't text both end as the empty text, so an incomplete row
    // is still drawn, with a blank name.
    const auto it = row.find(key);
    return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The Watch Window: the active cell added by a button, the watched cells
// with their values and formulas, each taken away by its ✕.
void watch_tool(SpreadsheetUi& ui, Ui& body) {
    if (body.button("Add Watch (active cell)").clicked())
        if (const OpenWorkbook* doc = ui.engine.active_document(); doc && doc->workbook && doc->workbook->active_sheet < doc->workbook->sheets.size()) {
            // The sheet's name goes in front of the cell, joined by "!", so the watch stays tied
            // to this sheet when another becomes active. quote_sheet_name deals with names that
            // can't stand bare in a reference.
            const std::string ref = quote_sheet_name(doc->workbook->sheets[doc->workbook->active_sheet]->name) + "!" +
                                    cell_ref_to_a1(doc->selection.active_cell);
            (void)execute_ui_command(ui, "formulas.watchWindow", Json{{"add", ref}});
        }
    // The same command that adds a watch lists them when it gets no arguments. It is asked after
    // the button is handled, so a watch just added can appear in this frame's list.
    const auto watches = execute_command_text_error(ui.engine, "formulas.watchWindow", Json::object());
    // When the query fails or gives no array, the pane shows just the button.
    if (!watches.ok() || !watches->is_array()) return;
    watch_window_list(body, *watches, ui.engine,
                      [&ui](std::string_view id, Json args) { (void)execute_ui_command(ui, id, std::move(args)); });
}

// The Selection pane: the sheet's objects, the front-most first; a click
// on a name selects the object, the arrows move it in the stacking order.
void selection_tool(SpreadsheetUi& ui, Ui& body) {
    const auto listed = execute_command_text_error(ui.engine, "arrange.selectionPane", Json::object());
    // A failed query, a result that isn't an array and an empty array all end in the same message.
    if (!listed.ok() || !listed->is_array() || listed->empty()) {
        italic_label(body, "There are no shapes, pictures or charts on this sheet.");
        return;
    }
    // Walked from the end because the query lists the back-most object first: A, B, C from back to
    // front is shown as C, B, A. The loop runs over the query's own result, so a command from one
    // row doesn't disturb the rows still to be drawn.
    for (auto it = listed->rbegin(); it != listed->rend(); ++it) {
        const Json& o = *it;
        const auto id_it = o.find("id");
        // An id that is absent or not an unsigned number becomes 0, which avoids a throwing
        // conversion while the pane is drawn.
        const std::uint32_t id = id_it != o.end() && id_it->is_number_unsigned() ? id_it->get<std::uint32_t>() : 0;
        const Json target{{"kind", text_of(o, "kind")}, {"id", id}};
        body.horizontal([&](Ui& row) {
            // selected_object is optional: when nothing is selected it equals no id, not even 0,
            // so no row is marked.
            if (selectable(row, ui.selected_object == id, text_of(o, "name")).clicked()) ui.selected_object = id;
            if (row.button("\u25B2").on_hover_text("Bring Forward").clicked()) run(ui, "arrange.bringForward", target);
            if (row.button("\u25BC").on_hover_text("Send Backward").clicked()) run(ui, "arrange.sendBackward", target);
            if (row.button("\u2715").on_hover_text("Delete").clicked()) run(ui, "object.delete", target);
        });
    }
}

toolkit::Response small_button(Ui& ui, const std::string& text) {
    toolkit::ButtonOptions b(text);
    b.font = ui.style().font(toolkit::TextStyle::Small);
    return ui.add_button(b);
}

// One thread's card: its cell as a link, the author and the resolved
// mark, the text, the replies, and Delete, Resolve (or Reopen) and a reply
// field with Send. The reply being typed is kept per thread cell.
void comment_card(SpreadsheetUi& ui, Ui& card, const std::string& cell, const CommentPaneRow& c) {
    card.horizontal_wrapped([&](Ui& head) {
        toolkit::ButtonOptions link(cell, {}, false);
        link.font = head.style().font(toolkit::TextStyle::Button);
        link.font->weight = 700;
        link.text_color = head.visuals().hyperlink;
        const toolkit::Response r = head.add_button(link);
        if (r.hovered()) head.ctx().set_cursor_icon(toolkit::CursorIcon::PointingHand);
        if (r.clicked()) {
            (void)execute_ui_command(ui, "selection.set", Json{{"cell", cell}});
            // Selecting the cell is one step and bringing it into view another: this flag asks for
            // the scroll, for a thread whose cell lies outside the visible part of the grid.
            ui.scroll_to_active_cell = true;
        }
        toolkit::LabelOptions author(c.author);
        author.color = toolkit::Color::rgb(0x5A5A5A);
        (void)head.add_label(author);
        if (c.resolved) {
            toolkit::LabelOptions mark("Resolved", toolkit::TextStyle::Small);
            mark.color = toolkit::Color::rgb(0x107C41);
            (void)head.add_label(mark);
        }
    });
    toolkit::LabelOptions text(c.text);
    text.wrap = true;
    (void)card.add_label(text);
    for (const auto& [who, said] : c.replies) {
        toolkit::LabelOptions reply("\u21B3 " + who + ": " + said);
        reply.color = toolkit::Color::rgb(0x3C3C3C);
        reply.wrap = true;
        (void)card.add_label(reply);
    }
    const Id reply_id = Id::make("reply").with(std::string_view(cell));
    // The draft makes a round trip each frame: read here, edited in place by the text field, and
    // written back at the end of the card. A card without a draft starts from the empty text.
    std::string typed = card.ctx().data().get_temp<std::string>(reply_id).value_or("");
    // Laid out from the right, so the code's order is the reverse of what is seen: Delete is
    // outermost, then Resolve and Send, and the field comes last to take the width left over,
    // though at least 40.
    card.scope_with(toolkit::Layout::right_to_left(toolkit::Align::Center), [&](Ui& row) {
        if (small_button(row, "Delete").clicked()) run(ui, "review.deleteComment", Json{{"cell", cell}});
        if (small_button(row, c.resolved ? "Reopen" : "Resolve").clicked())
            run(ui, "review.resolveComment", Json{{"cell", cell}, {"resolved", !c.resolved}});
        const bool send = small_button(row, "Send").clicked();
        const toolkit::TextEditOutput field = toolkit::TextEdit::singleline(typed)
                                                  .id(reply_id.with("field"))
                                                  .hint_text("Reply\u2026")
                                                  .desired_width(std::max(40.0, row.available_size().width))
                                                  .show(row);
        // Losing the focus alone could be a click elsewhere, so the key is tested too; only
        // leaving the field by Enter sends the reply.
        const bool entered = field.response.lost_focus() && row.input().key_pressed(toolkit::Key::Enter);
        if ((send || entered) && !typed.empty()) {
            run(ui, "review.replyComment", Json{{"cell", cell}, {"text", typed}});
            // Emptied before the write-back below, or the sent reply would return to the field in
            // the next frame.
            typed.clear();
        }
    }, card.spacing().interact_size_y);
    card.ctx().data().insert_temp(reply_id, typed);
}

// The Comments tool: the active sheet's threads by cell, each on its card.
void comments_tool(SpreadsheetUi& ui, Ui& body) {
    const OpenWorkbook* doc = ui.engine.active_document();
    const Workbook* book = doc && doc->workbook ? doc->workbook.get() : nullptr;
    // Holds only threaded rows, moved out of the list built for this frame; plain notes are left
    // out. A sheet with nothing but notes therefore shows the message below.
    std::vector<CommentPaneRow> threads;
    if (book && book->active_sheet < book->sheets.size())
        for (CommentPaneRow& row : comment_pane_rows(book->sheets[book->active_sheet]->comments))
            if (row.threaded) threads.push_back(std::move(row));
    if (threads.empty()) {
        italic_label(body, "No comments on this sheet yet. Select a cell and choose New Comment.");
        return;
    }
    // Copies: a command on a card replaces the workbook the sheet is in.
    for (const CommentPaneRow& comment : threads) {
        toolkit::Frame frame = toolkit::Frame::none().with_fill(toolkit::Color::rgb(comment.resolved ? 0xF0F0F0 : 0xFFFFFF))
                                   .with_margin(toolkit::Margin::same(8));
        frame.stroke = toolkit::StrokeStyle{1, toolkit::Color::rgb(0xD7D7D7)};
        frame.rounding = 6;
        // The 16 is the card's margin of 8 on both sides: 280 available gives contents 264 wide.
        // The floor of 40 keeps the width positive in a very narrow pane.
        const double width = std::max(40.0, body.available_size().width - 16);
        // The card is light in both themes: its text, buttons and field
        // take the light theme's colours (in the dark theme's they were
        // near white on white).
        (void)frame.show(body, [&](Ui& card) {
            const toolkit::VisualsScope light(card.ctx(), toolkit::Theme::Light);
            // A space of no height that claims the full width, so a card with a short text is as
            // wide as the others.
            card.allocate_space({width, 0});
            comment_card(ui, card, comment.cell, comment);
        });
        body.add_space(6);
    }
}

}  // namespace

// The kinds here must match those show_task_pane tests when it picks the body. A kind known to
// neither still opens the pane, with an empty title, the close button and no contents.
std::string task_pane_title(std::string_view kind) {
    if (kind == "watch") return "Watch Window";
    if (kind == "comments") return "Comments";
    if (kind == "selection") return "Selection";
    if (kind == "formatChart") return "Format Chart Area";
    return {};
}

// The list is built on the first call and kept for the program's life, so callers may hold the
// reference.
const std::vector<ChartTypeChoice>& chart_type_choices() {
    static const std::vector<ChartTypeChoice> choices = {
        {"Column", "column", ""}, {"Stacked", "column", "stacked"}, {"Bar", "bar", ""},        {"Line", "line", "markers"},
        {"Area", "area", ""},     {"Pie", "pie", ""},               {"Doughnut", "doughnut", ""}, {"Scatter", "scatter", ""},
        {"Radar", "radar", ""},
    };
    return choices;
}

std::vector<std::pair<std::string, std::uint32_t>> chart_series_rows(const Workbook* workbook, std::uint32_t sheet,
                                                                      const Chart& chart) {
    std::vector<std::pair<std::string, std::uint32_t>> rows;
    std::optional<chart::PlotData> plot;
    // Without a workbook, or with a sheet index past the end, plot stays empty and each row below
    // keeps its numbered name and grey.
    if (workbook && sheet < workbook->sheets.size()) plot = chart::resolve_chart_series(*workbook, sheet, chart);
    for (std::size_t i = 0; i < chart.series.size() && i < chart::kMaxSeries; ++i) {
        std::string name = "Series " + std::to_string(i + 1);
        std::uint32_t color = 0xA0A0A0;
        if (plot && i < plot->series.size()) {
            // The plot's colour and the returned one have red and blue at opposite ends, so the
            // two outer bytes trade places and green stays: 0x112233 becomes 0x332211. An empty
            // resolved name leaves "Series N" standing.
            const chart::PlotSeries& s = plot->series[i];
            if (!s.name.empty()) name = s.name;
            // Red in the lowest byte.
            color = ((s.color & 0xFF) << 16) | (s.color & 0xFF00) | ((s.color >> 16) & 0xFF);
        }
        rows.emplace_back(std::move(name), color);
    }
    return rows;
}

Json chart_size_args(std::uint32_t chart, double width, double height) {
    // Finite sides are clamped, so 20 becomes 40 and 5000 becomes 4000. NaN and the infinities are
    // sent as null instead: clamping would let NaN through, and JSON has no number for it.
    const auto side = [](double v) { return std::isfinite(v) ? Json(std::clamp(v, kMinSide, kMaxSide)) : Json(nullptr); };
    return Json{{"chart", chart}, {"width", side(width)}, {"height", side(height)}};
}

void show_task_pane(SpreadsheetUi& ui, toolkit::Context& ctx) {
    // The comments tool is the comments shown; another tool takes the pane
    // from it.
    if (ui.task_pane == std::optional<std::string>("comments")) {
        // Turns the request into the engine's flag. From here on task_pane names another tool or
        // nothing, so "comments" has a single source of truth.
        ui.task_pane.reset();
        run_ui_command(ui, "review.showComments", Json{{"on", true}});
    } else if (ui.task_pane && ui.engine.show_comments) {
        run_ui_command(ui, "review.showComments", Json{{"on", false}});
    }
    // A tool named in task_pane comes before the flag. This is a copy, so the drawing code below
    // can go on using it after the close button has reset task_pane.
    const std::optional<std::string> kind = ui.task_pane ? ui.task_pane : ui.engine.show_comments ? std::optional<std::string>("comments") : std::nullopt;
    if (!kind) return;
    const UiPalette p = ui_palette(ctx);
    // Half of this width is the pane's upper limit, but not less than 300: a room of 1000 allows
    // 500, and one of 400 still allows 300.
    const double room = ctx.available_rect().width;
    toolkit::SidePanel::right("task_pane")
        .resizable(true)
        .default_width(300)
        .width_range(96, std::max(room / 2, 300.0))
        .frame(toolkit::Frame::none().with_fill(p.icon_paper).with_margin(toolkit::Margin::same(10)))
        .show(ctx, [&](Ui& pane) {
            pane.horizontal([&](Ui& row) {
                toolkit::LabelOptions title(task_pane_title(*kind));
                title.font = toolkit::FontRequest{"ui-bold", 15};
                (void)row.add_label(title);
                // The close button at the row's right end, centred on the row.
                row.scope_with(toolkit::Layout::right_to_left(toolkit::Align::Center), [&](Ui& end) {
                    if (icon_button(end, IconKind::Close, p.text_secondary, "Close", 22, 22).clicked()) {
                        // The comments pane is open because of the engine's flag, so resetting
                        // task_pane alone would bring it back in the next frame.
                        if (*kind == "comments") run_ui_command(ui, "review.showComments", Json{{"on", false}});
                        ui.task_pane.reset();
                    }
                }, 24.0);
            });
            (void)pane.separator();
            // The height limit is one no window reaches, so the room left in the pane decides
            // where scrolling starts.
            toolkit::ScrollArea::vertical("task_pane_body").max_height(1e9).show(pane, [&](Ui& body) {
                if (*kind == "formatChart") format_chart_tool(ui, body);
                else if (*kind == "watch") watch_tool(ui, body);
                else if (*kind == "selection") selection_tool(ui, body);
                else if (*kind == "comments") comments_tool(ui, body);
            });
        });
}

}  // namespace kg::sheet::ui
