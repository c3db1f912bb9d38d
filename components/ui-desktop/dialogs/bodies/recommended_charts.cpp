// Insert Chart: the recommended chart types or the full list on the left,
// a live preview of the chosen one on the right, and insert.chart on OK or
// a double click.
#include "components/engine/cmd/insert/insert_commands.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/dialogs/bodies/dialog_bodies.h"
#include "components/ui-desktop/dialogs/bodies/dialog_host.h"
#include "components/ui-desktop/dialogs/kinds/dialog_kinds.h"
#include "components/ui-desktop/grid/sheet_objects.h"
#include "components/ui-desktop/icons/vector_icons.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "components/ui-desktop/widgets/ribbon_buttons.h"
#include "components/ui-desktop/widgets/ui_services.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Ui;

constexpr const char* kRecommendedTab = "Recommended Charts";
constexpr const char* kAllTab = "All Charts";
constexpr toolkit::Size kPreviewSize{360, 216};

// Both members are present in the result, null where the state has none. The preview and the
// insertion both take their arguments from here, so they work from the same choice.
Json type_and_subtype(const DialogState& state) {
    const auto member = [&](const char* key) {
        const auto it = state.values.find(key);
        return it != state.values.end() ? *it : Json(nullptr);
    };
    return Json{{"type", member("type")}, {"subtype", member("subtype")}};
}

void chart_preview_box(Ui& column, const SpreadsheetUi& ui, const DialogState& state, const UiPalette& palette) {
    // The space is taken and the frame drawn before anything is checked, so the dialog keeps its
    // layout when there is no document, no active sheet or no chart to preview.
    const auto [box, unused] = column.allocate_exact_size(kPreviewSize, toolkit::Sense::hover());
    const toolkit::Painter p = column.painter();
    // White in every theme, unlike the border, which takes its colour from the palette.
    p.rect_filled(box, 2, toolkit::Color{1, 1, 1, 1});
    p.rect_stroke(box, 2, toolkit::StrokeStyle{1, palette.divider});
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !active_sheet(ui)) return;
    const auto preview = chart_preview(ui, type_and_subtype(state));
    if (!preview) return;
    // The negative inflation shrinks the rectangle, which keeps the thumbnail clear of the border.
    chart_thumbnail(p, box.inflated(-4), *doc->workbook, preview->first, preview->second);
}

}  // namespace

// Draws one row per choice and returns true when a row was double-clicked in this frame. The
// selection itself goes into the state, so the caller needs only the answer whether to insert.
bool chart_choice_list(Ui& area, const SpreadsheetUi& ui, std::span<const ChartChoice> items, toolkit::Color icon,
                       DialogState& state) {
    bool accept = false;
    for (std::size_t i = 0; i < items.size(); ++i)
        area.horizontal([&](Ui& row) {
            icon_cell(row, chart_type_icon_kind(items[i].type), icon, 22, 2);
            const toolkit::Response r = list_row(row, state.selected == i, dialog_tr(ui, items[i].label), {200, 22});
            // A double click selects as well, so the chart that gets inserted is the one under the
            // pointer and not an earlier selection.
            if (r.clicked() || r.double_clicked()) select_chart_choice(state, i);
            if (r.double_clicked()) accept = true;
        });
    return accept;
}

// Builds the chart for the preview by reading insert.chart arguments without running the command.
// Gives nothing when no document is open or the arguments cannot be read, for example when the
// data doesn't make a chart.
std::optional<std::pair<std::uint32_t, Chart>> chart_preview(const SpreadsheetUi& ui, const Json& type_args) {
    if (!ui.engine.active_document()) return std::nullopt;
    // Only members that are strings are copied, so a null type or subtype from type_and_subtype is
    // left out altogether.
    Json args = Json::object();
    for (const char* key : {"type", "subtype"})
        if (type_args.is_object() && type_args.contains(key) && type_args[key].is_string()) args[key] = type_args[key];
    auto read = read_insert_chart_args(ui.engine, args);
    if (!read.ok()) return std::nullopt;
    return std::move(*read);
}

// Runs the insertion and closes the dialog only when it succeeds. On an error it returns null and
// leaves keep_open as it was, so the message appears and another type can be tried.
Json recommended_chart_insert(SpreadsheetUi& ui, const DialogState& state, bool& keep_open) {
    UiCommandResult result = execute_ui_command(ui, "insert.chart", type_and_subtype(state));
    if (!result.ok()) {
        ui.message_box = {state.title, text_after_backtick_colon(result.error())};
        return nullptr;
    }
    // The answer names the chart by its id, as every drawing object of the
    // sheet is selected (not by its place among them).
    ui.selected_object = inserted_chart_id(*result);
    keep_open = false;
    return std::move(*result);
}

void recommended_charts_body(Ui& area, DialogState& state, SpreadsheetUi& ui, bool& apply, bool& keep_open) {
    const UiPalette& palette = ui_palette(area.ctx());
    // Any tab value other than "All Charts", an unset one included, shows the recommended list.
    const std::string shown_tab = state.tab == kAllTab ? kAllTab : kRecommendedTab;
    area.horizontal([&](Ui& strip) {
        for (const char* tab : {kRecommendedTab, kAllTab}) {
            // A click on the tab already shown is ignored; otherwise it would throw the selection
            // back to the first row. On a real change that reset is needed, because an index into
            // one list means another chart in the other.
            if (dialog_page_tab(strip, shown_tab == tab, dialog_tr(ui, tab)).clicked() && shown_tab != tab) {
                state.tab = tab;
                select_chart_choice(state, 0);
            }
        }
    });
    area.separator();
    // Fetched after the tab strip, so a tab clicked in this frame already shows its own list.
    const std::vector<ChartChoice> choices = chart_choices(state);
    area.horizontal([&](Ui& columns) {
        columns.spacing().item_spacing.x = 12;
        toolkit::ScrollArea::vertical("chart_choices").max_height(300).width(230).show(columns, [&](Ui& list) {
            if (chart_choice_list(list, ui, choices, palette.text, state)) apply = true;
        });
        columns.vertical([&](Ui& right) {
            // An empty list, or a selection past its end, leaves the heading blank instead of
            // indexing outside choices.
            right.strong(state.selected < choices.size() ? dialog_tr(ui, choices[state.selected].label) : std::string());
            chart_preview_box(right, ui, state, palette);
        });
    });
    ok_cancel_row(area, ui, apply, keep_open);
    if (!apply) return;
    apply = false;  // the body inserts; the host applies nothing
    // The returned result is not needed here: the call itself sets the message or closes the
    // dialog.
    recommended_chart_insert(ui, state, keep_open);
}

}  // namespace kg::sheet::ui
