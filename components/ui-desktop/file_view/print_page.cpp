// The Print page: the printer settings (printer, copies, two-sided printing,
// grayscale and the job's status), the Print tile, the scope and fit
// switches, and a preview of one page as its PDF page draws it.
#include <cmath>

#include "components/engine/lib/execute.h"
#include "components/ui-desktop/file_view/file_view_blocks.h"
#include "components/ui-desktop/file_view/preview_shapes.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/editing/cell_editing.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {

namespace {

using platform::DuplexMode;
using toolkit::Rect;
using toolkit::Ui;

// Runs parallel to kDuplexLabels: the picker's index is used in both arrays, so a change of order
// or length must be made in both, and in the loop over 4 below.
constexpr DuplexMode kDuplexModes[4] = {DuplexMode::PrinterDefault, DuplexMode::Off, DuplexMode::LongEdge, DuplexMode::ShortEdge};
constexpr const char* kDuplexLabels[4] = {"Printer default", "One-sided", "Two-sided: long edge", "Two-sided: short edge"};

// The picker: printer and its refresh, copies, two-sided printing, grayscale.
void printer_picker(Ui& area, SpreadsheetUi& ui) {
    PrinterPanelState& state = ui.print_panel;
    // Runs on each frame the page is drawn, but the flag keeps the search for printers from
    // starting again. While the poll returns true, a repaint is asked for in 0.1 seconds, so that
    // the list appears without any input from the user.
    if (!state.enumeration_started) start_printer_enumeration(state, ui.host.printer_discovery);
    if (poll_printer_list(state)) area.ctx().request_repaint_after(0.1);
    const bool was_enabled = area.is_enabled();
    // The controls are locked while a submission is held. The earlier state is part of the
    // condition so that an area disabled from outside is not switched on here, and it is put back
    // at the end.
    area.set_enabled(was_enabled && !state.submission);
    const double width = std::clamp(area.available_size().width, 32.0, 230.0);
    area.label(file_view_tr(ui, "Printer"));
    std::vector<std::string> names;
    // An index equal to the list's size means that no listed printer is chosen.
    std::size_t chosen = state.printers.size();
    for (std::size_t i = 0; i < state.printers.size(); ++i) {
        names.push_back(state.printers[i].name);
        if (state.printers[i].name == state.settings.printer) chosen = i;
    }
    // The face shows the placeholder while no listed printer is chosen.
    std::vector<std::string> shown = names;
    // The extra entry lands exactly at the index chosen already has: with three printers it is
    // entry 3. It shows either the prompt or the name of a saved printer that is not in the list.
    if (chosen == names.size()) shown.push_back(state.settings.printer.empty() ? file_view_tr(ui, "Select a printer") : state.settings.printer);
    std::size_t picked = chosen;
    toolkit::combo_box(area, "printer", picked, shown, width, file_view_tr(ui, "Printer"));
    // The extra entry is not a printer. Without this test the translated prompt could be stored as
    // a printer's name.
    if (picked < names.size()) state.settings.printer = names[picked];
    area.set_enabled(was_enabled && !state.submission && !state.discovery);
    if (area.button(file_view_tr(ui, "Refresh printers")).clicked()) start_printer_enumeration(state, ui.host.printer_discovery);
    area.set_enabled(was_enabled && !state.submission);
    area.horizontal([&](Ui& row) {
        row.label(file_view_tr(ui, "Copies"));
        double copies = state.settings.copies;
        toolkit::DragValueOptions o;
        o.speed = 0.25;
        o.min = 1;
        o.max = 999;
        o.name = file_view_tr(ui, "Copies");
        // The drag works on a double, so the value is rounded and clamped before it becomes an
        // integer: 2.6 is stored as 3.
        if (toolkit::drag_value(row, copies, o).changed())
            state.settings.copies = static_cast<std::uint32_t>(std::clamp(std::round(copies), 1.0, 999.0));
    });
    area.label(file_view_tr(ui, "Two-sided printing"));
    // A mode not found in the table shows as the first entry; the setting itself is not touched
    // until the user picks.
    std::size_t duplex = 0;
    for (std::size_t i = 0; i < 4; ++i)
        if (kDuplexModes[i] == state.settings.duplex) duplex = i;
    std::vector<std::string> duplex_labels;
    for (const char* label : kDuplexLabels) duplex_labels.push_back(file_view_tr(ui, label));
    if (toolkit::combo_box(area, "duplex", duplex, duplex_labels, width, file_view_tr(ui, "Two-sided printing")).changed()) state.settings.duplex = kDuplexModes[duplex];
    toolkit::checkbox(area, state.settings.grayscale, file_view_tr(ui, "Grayscale"));
    area.set_enabled(was_enabled);
}

// The printer settings block and the status line under it.
void print_dialog(Ui& area, SpreadsheetUi& ui) {
    printer_picker(area, ui);
    if (const auto text = print_status_line(ui.print_panel.status, ui.ui_state.language)) {
        toolkit::LabelOptions status(*text);
        status.wrap_width = 250;
        area.add_label(status);
    }
}

// Accepts lengths above 1 only. Callers divide by the result, so a zero or missing length must
// turn into the fallback.
double page_length(const Json& page, const char* key, double fallback) {
    if (!page.is_object() || !page.contains(key) || !page[key].is_number()) return fallback;
    const double v = page[key].get<double>();
    return std::isfinite(v) && v > 1 ? v : fallback;
}

std::string page_text(const Json& page, const char* key) {
    return page.is_object() && page.contains(key) && page[key].is_string() ? page[key].get<std::string>() : std::string();
}

// The page's drawing (the calls its PDF page is written from) as shapes on
// the paper: asked of the engine again only when the page or its content
// changes, turned into shapes again when the paper moves too.
void paint_preview_page(Ui& area, SpreadsheetUi& ui, FileViewState& state, const Json& args, Rect paper,
                        double width_pt) {
    // The page is unset after file_view_print_page has refreshed the page list, which forces a new
    // drawing even when the page number is the same.
    const bool stale = !state.preview_shapes_page || *state.preview_shapes_page != state.preview_page;
    if (stale) {
        Json page_args = args;
        // The preview counts pages from 0 and the command from 1, so the first page is asked for
        // as 1.
        page_args["page"] = state.preview_page + 1;
        page_args["drawing"] = true;
        auto drawn = execute_command_text_error(ui.engine, "file.printPreview", page_args);
        // A failed command or a reply without calls becomes an empty array. The page then stays
        // blank, and because it is still recorded below as drawn, the engine is not asked again on
        // every frame.
        state.preview_drawing = drawn && drawn->contains("drawing") && (*drawn)["drawing"].is_object() &&
                                        (*drawn)["drawing"].contains("calls")
                                    ? std::move((*drawn)["drawing"]["calls"])
                                    : Json::array();
    }
    // When the paper has moved but the page is the same, the stored calls are converted again
    // without going to the engine.
    if (stale || !(state.preview_paper == paper)) {
        toolkit::FontSet& fonts = area.ctx().fonts();
        // Must find the same face the painter will use, or texts would sit off their baseline. A
        // family that is not found falls back to family 0. The font set is held by reference,
        // which is enough because the function is used only during the conversion below.
        const PreviewAscent ascent = [&fonts](const toolkit::FontRequest& font) {
            const std::size_t family = fonts.find_family(font.family).value_or(0);
            return fonts.metrics(fonts.match_face(family, font.weight, font.italic), font.size).ascent;
        };
        // Paper width over page width gives pixels per page unit: 440 pixels for a width of 880 is
        // a scale of 0.5.
        state.preview_shapes = preview_page_shapes(state.preview_drawing, {paper.x, paper.y}, paper.width / width_pt, ascent);
        state.preview_shapes_page = state.preview_page;
        state.preview_paper = paper;
    }
    // Shapes are cut to the paper, and a shape's own clip is intersected with it too, so a call
    // that reaches past the page's edge does not paint over the controls around it.
    const toolkit::Painter painter = area.painter().with_clip_rect(paper);
    for (const PreviewShape& shape : state.preview_shapes)
        (shape.clip ? painter.with_clip_rect(toolkit::intersect(*shape.clip, paper)) : painter).add(shape.shape);
}

// ◀ Page {page} of {pages} ▶
void print_preview_navigation(Ui& area, const SpreadsheetUi& ui, std::uint64_t& index, std::uint64_t pages) {
    area.horizontal([&](Ui& row) {
        const bool was = row.is_enabled();
        row.set_enabled(was && index > 0);
        // The index is unsigned, so stepping back from 0 would wrap to a huge page number; the
        // test is repeated here beside the disabled button. The label after it already shows the
        // new number, while the page above was painted earlier in this frame and follows on the
        // next.
        if (row.button("\xE2\x97\x80").on_hover_text(file_view_tr(ui, "Previous page")).clicked() && index > 0) --index;
        row.set_enabled(was);
        std::string label = file_view_tr(ui, "Page {page} of {pages}");
        const auto put = [&](std::string_view key, std::uint64_t n) {
            // Replaces the first match only. A translation without the placeholder is shown as it
            // is, without that number.
            if (const auto at = label.find(key); at != std::string::npos) label.replace(at, key.size(), std::to_string(n));
        };
        put("{page}", index + 1);
        put("{pages}", pages);
        row.label(label);
        row.set_enabled(was && index + 1 < pages);
        if (row.button("\xE2\x96\xB6").on_hover_text(file_view_tr(ui, "Next page")).clicked() && index + 1 < pages) ++index;
        row.set_enabled(was);
    });
}

}  // namespace

// Each frame builds the command's arguments, refreshes the page list if something it depends on
// has changed, and then lays out the settings beside the preview. The same arguments serve the
// page list, the page drawing and the print itself, so what is printed follows the choices shown.
void file_view_print_page(SpreadsheetUi& ui, Ui& area, FileViewState& state, FileViewRequests& requests) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook) {
        file_view_note(area, ui, "No workbook is open.");
        return;
    }
    Json args{{"sheets", state.print_scope == 1 ? "all" : "active"}};
    if (state.fit_to_page) args["fitToPage"] = true;
    // These five values are the cache's key. The workbook is held weakly, so the cache does not
    // keep an old version alive, yet a replaced workbook is noticed even if the edit count is
    // unchanged.
    if (state.preview_scope != state.print_scope || state.preview_fit != state.fit_to_page || state.preview_doc != doc->doc_id ||
        state.preview_edits != doc->edit_count || state.preview_book.lock() != doc->workbook) {
        auto preview = execute_command_text_error(ui.engine, "file.printPreview", args);
        // A failure is stored as null and the key is updated all the same, so a failing command is
        // not run again until one of the five values changes.
        state.preview_result = preview ? std::move(*preview) : Json(nullptr);
        state.preview_scope = state.print_scope;
        state.preview_fit = state.fit_to_page;
        state.preview_doc = doc->doc_id;
        state.preview_edits = doc->edit_count;
        state.preview_book = doc->workbook;
        state.preview_shapes_page.reset();
    }
    // Named so that the reference below can bind to something that lives to the end of the
    // function; the page list is read in place and not copied.
    const Json empty = Json::array();
    const Json& pages = state.preview_result.is_object() && state.preview_result.contains("pageList") &&
                                state.preview_result["pageList"].is_array()
                            ? state.preview_result["pageList"]
                            : empty;
    const UiPalette p = ui_palette(area.ctx());
    area.horizontal([&](Ui& columns) {
        // The settings keep to a column of 250.
        const Rect room = columns.available_rect_before_wrap();
        // The column is a child area with a practically unlimited height. The row learns its real
        // height afterwards, from the space claimed once the settings are drawn.
        Ui settings = columns.child_ui(Rect{room.x, room.y, 250, 1e6}, toolkit::Layout::top_down(toolkit::Align::Min));
        {
            settings.allocate_space({250, 0});
            if (ui.host.print_submitter) print_dialog(settings, ui);
            settings.add_space(8);
            // Without a submitter from the host there is no printer picker, so nothing has to be
            // chosen first. With one, the chosen printer must be in the list.
            const bool can_print = !ui.host.print_submitter || printer_list_has_selected(ui.print_panel);
            if (file_view_option_tile(settings, p, IconKind::Print, file_view_tr(ui, "Print"), can_print).clicked() && can_print) {
                // A cell still being edited is committed first so that its text is in the
                // printout. If the commit is refused, nothing is printed and the page stays open.
                if (!ui.cell_edit || commit_cell_edit(ui, 0, 0)) {
                    print_now(ui, args);
                    // With a submitter the page stays open, which keeps the job's status line in
                    // view.
                    if (!ui.host.print_submitter) requests.close = true;
                }
            }
            settings.add_space(16);
            const std::vector<std::string> scopes = {file_view_tr(ui, "Print Active Sheets"), file_view_tr(ui, "Print Entire Workbook")};
            std::size_t scope = state.print_scope;
            // A scope chosen, the shown one again included, shows the first
            // page. No label is drawn beside it: its name is the settings'.
            if (toolkit::combo_box_pick(settings, "backstage_print_scope", scope, scopes, 230, file_view_tr(ui, "Settings"))) {
                // The arguments were built before this point, so a new scope reaches the preview
                // on the next frame.
                state.print_scope = static_cast<std::uint8_t>(scope);
                state.preview_page = 0;
            }
            settings.add_space(8);
            if (toolkit::checkbox(settings, state.fit_to_page, file_view_tr(ui, "Fit Sheet on One Page")).changed()) state.preview_page = 0;
            settings.add_space(8);
            if (file_view_link(settings, file_view_tr(ui, "Page Setup\xE2\x80\xA6")).clicked()) open_dialog(ui, "pageSetup", Json::object());
        }
        columns.allocate_space({250, settings.min_rect().height});
        columns.add_space(24);
        columns.with_layout(toolkit::Layout::top_down(toolkit::Align::Min), [&](Ui& preview) {
            if (pages.empty()) {
                file_view_note(preview, ui, "Nothing to print.");
                return;
            }
            // An edit or a new fit can leave fewer pages than before: index 7 with three pages
            // becomes 2. The subtraction cannot wrap, because an empty list has returned above.
            state.preview_page = std::min<std::uint64_t>(state.preview_page, pages.size() - 1);
            const Json& page = pages[state.preview_page];
            const double width_pt = page_length(page, "width", 612), height_pt = page_length(page, "height", 792);
            // The smaller ratio fits the page into 440 by 520 with its proportions kept. For 612
            // by 792 the ratios are about 0.72 and 0.66, so height decides and the paper is about
            // 402 by 520.
            const double f = std::min(520 / height_pt, 440 / width_pt);
            auto [rect, r] = preview.allocate_exact_size({width_pt * f, height_pt * f}, toolkit::Sense::hover());
            const toolkit::Painter painter = preview.painter();
            // Painted before the paper, which covers all but the offset edge.
            painter.rect_filled(Rect{rect.x + 2, rect.y + 3, rect.width, rect.height}, 2, p.popup_shadow);
            painter.rect_filled(rect, 2, p.paper);
            painter.rect_stroke(rect, 2, toolkit::StrokeStyle{1, p.divider});
            paint_preview_page(preview, ui, state, args, rect, width_pt);
            preview.add_space(4);
            toolkit::LabelOptions where(page_text(page, "sheet") + " \xC2\xB7 " + page_text(page, "range"));
            where.font = toolkit::FontRequest{"ui", 12.5};
            where.color = p.text_secondary;
            preview.add_label(where);
            // Drawn again once the calculation ends (a new workbook version).
            if (doc->values_unsettled()) {
                toolkit::LabelOptions note(file_view_tr(ui, "Calculating\xE2\x80\xA6") + " " +
                                           file_view_tr(ui, "The preview shows the values as they stand."));
                note.font = toolkit::FontRequest{"ui", 12.5};
                note.color = p.warning_accent;
                preview.add_label(note);
            }
            preview.add_space(8);
            print_preview_navigation(preview, ui, state.preview_page, pages.size());
        });
    });
}

}  // namespace kg::sheet::ui
