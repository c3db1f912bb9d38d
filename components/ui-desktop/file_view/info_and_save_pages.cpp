// The Info page (the workbook's name and place, its structure lock, its six
// document properties edited in place) and the Save As and Export pages
// with the export road.
#include <filesystem>

#include "base/utf8.h"
#include "components/ui-desktop/file_view/file_view_blocks.h"
#include "components/ui-desktop/file_view/file_view.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/editing/cell_editing.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Rect;
using toolkit::Ui;

// Draws the Info, Save As and Export pages and carries out the exports. Info reads the active
// workbook anew each frame and edits its properties through text buffers kept in the view's state,
// which a command writes back when a field loses the focus. Save As sends a workbook file to the
// Save As dialog or the host's download, and hands the other types to export_html_or_pdf, the
// function behind the Export page's rows as well. Save As and Export close the File view only by
// setting `requests.close`, and a pending cell edit is committed before anything is written out.
constexpr std::pair<const char*, const char*> kProperties[6] = {{"title", "Title"},       {"subject", "Subject"},
                                                               {"author", "Author"},     {"company", "Company"},
                                                               {"keywords", "Keywords"}, {"description", "Description"}};

// The order must match kProperties, whose index also selects the buffer in `property_edits`: 2 is
// the author in all three. `i` must be 0 to 5, as nothing checks it. The result refers into
// `props`, which therefore has to outlive it.
const std::string& property_of(const DocProps& props, int i) {
    const std::string* fields[6] = {&props.title, &props.subject, &props.author, &props.company, &props.keywords, &props.description};
    return *fields[i];
}

// Three ways through: a lock with a password needs the dialog to ask for it, a lock without one is
// lifted at once by the command, and an unlocked workbook gets the dialog that sets the lock.
void toggle_workbook_protection(SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (doc && doc->workbook && doc->workbook->protected_structure) {
        if (doc->workbook->structure_password) open_dialog(ui, "unprotectWorkbook", Json::object());
        else run_ui_command(ui, "review.protectWorkbook", Json{{"on", false}});
        return;
    }
    open_dialog(ui, "protectWorkbook", Json::object());
}

// The first text is at once the value of `state.save_type`, the type given to the export and the
// file's extension; the second is the label's translation key. The first entry is the one shown
// for an unknown type.
constexpr std::pair<const char*, const char*> kSaveTypes[4] = {{"xlsx", "Excel Workbook (*.xlsx)"},
                                                               {"csv", "CSV UTF-8 (Comma delimited) (*.csv)"},
                                                               {"html", "Web Page (*.html)"},
                                                               {"pdf", "PDF (*.pdf)"}};

// Title and description must arrive translated. The whole 56 point row is one click target, named
// by its title alone for accessibility, and the two lines of text sit 9 points above and 10 below
// its middle.
toolkit::Response file_view_export_row(Ui& area, const UiPalette& p, IconKind icon, const std::string& title,
                                       const std::string& description) {
    auto [rect, row] = area.allocate_exact_size({std::min(area.available_size().width, 760.0), 56}, toolkit::Sense::clickable());
    row.widget_info(toolkit::WidgetInfo(toolkit::WidgetType::Button, title, true));
    const toolkit::Painter painter = area.painter();
    if (row.hovered()) painter.rect_filled(rect, 4, p.hover_fill);
    const double cy = rect.y + rect.height / 2;
    paint_icon(painter, Rect{rect.x + 12, cy - 12, 24, 24}, icon, p.text);
    painter.text({rect.x + 52, cy - 9}, toolkit::Align2::left_center(), title, toolkit::FontRequest{"ui-bold", 13.5}, p.text);
    painter.text({rect.x + 52, cy + 10}, toolkit::Align2::left_center(), description, toolkit::FontRequest{"ui", 12}, p.text_secondary);
    return row;
}

}  // namespace

void file_view_info_page(SpreadsheetUi& ui, Ui& area, FileViewState& state) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook) {
        file_view_note(area, ui, "No workbook is open.");
        return;
    }
    const UiPalette p = ui_palette(area.ctx());
    const std::string location = doc->path ? *doc->path : file_view_tr(ui, "Not saved yet");
    area.horizontal([&](Ui& row) {
        // The icon is painted, not laid out, so it takes up no room of its own. The 38 points
        // added next cover its 28 and leave a gap of 10 before the name.
        paint_icon(row.painter(), Rect{row.available_rect_before_wrap().x, row.available_rect_before_wrap().y, 28, 28}, IconKind::Book, p.text);
        row.add_space(38);
        row.vertical([&](Ui& column) {
            toolkit::LabelOptions name(document_title(*doc));
            name.font = toolkit::FontRequest{"ui-bold", 16};
            name.color = p.text;
            column.add_label(name);
            if (doc->path) {
                toolkit::LabelOptions path(*doc->path);
                path.font = toolkit::FontRequest{"ui", 12.5};
                path.color = p.text_secondary;
                column.add_label(path);
            } else {
                file_view_note(column, ui, "Not saved yet");
            }
        });
    });
    area.add_space(18);
    // Read before the tile can be clicked, so the note beside it describes the lock as it was when
    // the frame began, even if the click lifts it.
    const bool locked = doc->workbook->protected_structure;
    area.horizontal([&](Ui& row) {
        if (file_view_option_tile(row, p, IconKind::Lock, file_view_tr(ui, "Protect Workbook")).clicked()) toggle_workbook_protection(ui);
        row.add_space(12);
        row.vertical([&](Ui& column) {
            column.add_space(14);
            toolkit::LabelOptions title(file_view_tr(ui, "Protect Workbook"));
            title.font = toolkit::FontRequest{"ui-bold", 13.5};
            title.color = p.text;
            column.add_label(title);
            file_view_note(column, ui,
                           locked ? "Sheet structure is locked: sheets can't be added, moved, renamed or deleted."
                                  : "Lock the sheet structure so sheets can't be added, moved, renamed or deleted.");
        });
    });
    area.add_space(22);
    file_view_section_heading(area, ui, "Properties");
    // The document may change under the fields (a command run from one).
    const DocProps props = doc->workbook->props;
    const std::size_t sheets = doc->workbook->sheets.size();
    toolkit::Grid("backstage_props").spacing({18, 8}).show(area, [&](Ui& grid) {
        const auto label = [&](std::string_view key) {
            toolkit::LabelOptions l(file_view_tr(ui, key));
            l.color = p.text_secondary;
            grid.add_label(l);
        };
        label("Location");
        grid.label(location);
        grid.end_row();
        label("Sheets");
        grid.label(std::to_string(sheets));
        grid.end_row();
        for (int i = 0; i < 6; ++i) {
            label(kProperties[i].second);
            // Built from the property's key and not its translated label, so the identity survives
            // a language change. It has to be known before the field is drawn because the focus
            // test below asks for it.
            const toolkit::Id id = grid.make_persistent_id("backstage_prop").with(kProperties[i].first);
            std::string& buffer = state.property_edits[static_cast<std::size_t>(i)];
            const std::string& stored = property_of(props, i);
            // The stored value shows while the field is not being edited; a
            // field that loses the focus in this frame keeps the typed text
            // until it is committed below.
            if (!grid.ctx().memory().has_focus(id) && grid.ctx().focus_at_frame_start() != id) buffer = stored;
            // Named by its label, for accessibility.
            const toolkit::Response field = toolkit::TextEdit::singleline(buffer)
                                                .desired_width(360)
                                                .id(id)
                                                .name(file_view_tr(ui, kProperties[i].second))
                                                .show(grid)
                                                .response;
            // Only a changed text runs the command, and only its own property is sent: typing
            // "Budget 2" over a title of "Budget" sends just `title`. If the change is not taken,
            // a later frame without the focus fills the buffer from the stored value again.
            if (field.lost_focus() && buffer != stored) run_ui_command(ui, "file.properties", Json{{kProperties[i].first, buffer}});
            grid.end_row();
        }
    });
}

// Only the last extension is dropped: a title of "Q1.final.xlsx" gives "Q1.final.csv" for csv.
std::string export_file_name(const SpreadsheetUi& ui, const std::string& type) {
    const OpenWorkbook* doc = ui.engine.active_document();
    const std::string base = doc ? document_title(*doc) : std::string();
    std::string stem = base.empty() ? std::string() : std::filesystem::path(base).stem().string();
    // A name that is not valid UTF-8 falls back as well, so the suggestion can always be shown as
    // text.
    if (stem.empty() || !is_valid_utf8(stem)) stem = "Book1";
    return stem + "." + type;
}

// Tries the host's picker, then the window's own chooser, then the host's download, and reports
// with a message box when there is none of them. The callers close the File view on true.
bool export_html_or_pdf(SpreadsheetUi& ui, const std::string& type) {
    if (ui.cell_edit && !commit_cell_edit(ui, 0, 0)) return false;
    const char* command = type == "html" ? "file.exportHtml" : type == "pdf" ? "file.exportPdf" : type == "csv" ? "file.exportCsv" : nullptr;
    // Unknown types, "xlsx" among them, end here before a picker is opened.
    if (!command) return false;
    // A host without a picker is treated like one whose picker could not be shown, so both take
    // the fallbacks below.
    const DesktopPick chosen =
        ui.host.pick_save_path ? ui.host.pick_save_path(export_file_name(ui, type)) : DesktopPick::not_shown();
    if (!chosen.shown) {
        // The window's own dialog; the File view closes for it.
        if (own_file_chooser_allowed(ui)) {
            // The type travels in the chooser's purpose, as in "export:csv". The true that follows
            // means that the chooser has been opened, not that a file exists yet.
            open_file_chooser(ui, "export:" + type, export_file_name(ui, type));
            return true;
        }
        // Else the file's bytes go to the host's download (a PDF's too:
        // exported without a path, it answers with its bytes).
        if (ui.host.download) {
            const UiCommandResult encoded = type == "pdf" ? run_ui_command_result(ui, command, Json::object())
                                                          : execute_ui_command(ui, "file.saveBytes", Json{{"format", type}});
            return deliver_download(ui, encoded, export_file_name(ui, type));
        }
        ui.message_box = program_message_box(ui, kNoFilePickerText);
        return false;
    }
    // The picker was shown but gave no path, so the user backed out: no message, and the File view
    // stays.
    if (!chosen.path) return false;
    note_dialog_folder(ui, *chosen.path);
    // The extension always follows the export type, whatever was typed: "Report.txt" and "Report"
    // both become "Report.pdf" for a PDF.
    const std::string path = std::filesystem::path(*chosen.path).replace_extension(type).string();
    const UiCommandResult done = run_ui_command_result(ui, command, Json{{"path", path}});
    // The error goes into a message box, and the false keeps the File view open so another name or
    // folder can be tried.
    if (!done) {
        ui.message_box = program_message_box(ui, text_after_backtick_colon(done.error()));
        return false;
    }
    return true;
}

void file_view_save_as_page(SpreadsheetUi& ui, Ui& area, FileViewState& state, FileViewRequests& requests) {
    file_view_note(area, ui, "Save the workbook under another name or in another folder.");
    area.add_space(14);
    // Stays at 0, the Excel workbook, when the stored type is not in the table.
    std::size_t current = 0;
    for (std::size_t i = 0; i < 4; ++i)
        if (state.save_type == kSaveTypes[i].first) current = i;
    area.horizontal([&](Ui& row) {
        row.label(file_view_tr(ui, "Save as type"));
        std::vector<std::string> labels;
        for (const auto& [key, label] : kSaveTypes) labels.push_back(file_view_tr(ui, label));
        std::size_t chosen = current;
        // The index is compared as well as the control's own answer, so a new choice is stored
        // even if it is not reported as a change. The stored value is the key, never the
        // translated label.
        if (toolkit::combo_box(row, "backstage_save_type", chosen, labels, 280, file_view_tr(ui, "Save as type")).changed() || chosen != current)
            state.save_type = kSaveTypes[chosen].first;
    });
    area.add_space(14);
    const UiPalette p = ui_palette(area.ctx());
    // A host that only takes downloads: the tile says what it does.
    const bool download = !ui.host.pick_save_path && !own_file_chooser_allowed(ui) && ui.host.download;
    // The download label names the extension, for example "Download (.csv)", since no dialog will
    // follow to show it.
    const std::string tile = download ? file_view_tr(ui, "Download") + " (." + state.save_type + ")"
                                      : file_view_tr(ui, "Browse\xE2\x80\xA6");
    if (file_view_option_tile(area, p, IconKind::OpenFolder, tile).clicked()) {
        // A refused cell edit stops here, before any dialog, and the page stays open.
        if (!ui.cell_edit || commit_cell_edit(ui, 0, 0)) {
            if (state.save_type == "xlsx" && download) {
                // The tile's own road: a data sheet's allow-list keeps the
                // Save As dialog closed to it.
                if (download_workbook(ui)) requests.close = true;
            } else if (state.save_type == "xlsx") {
                const OpenWorkbook* doc = ui.engine.active_document();
                // The path and the modified flag are copied out before the dialog opens, because
                // the workbook they are read from may change while it runs.
                const std::optional<std::string> path_before = doc ? doc->path : std::nullopt;
                const bool changed_before = doc && doc->modified();
                open_dialog(ui, "saveAs", Json::object());
                // Fetched again, as the earlier pointer need not be the active workbook after the
                // dialog.
                doc = ui.engine.active_document();
                const std::optional<std::string> path_after = doc ? doc->path : std::nullopt;
                const bool changed_after = doc && doc->modified();
                // The dialog call gives no result here, so the outcome is inferred. An unsaved
                // workbook that now has a path was saved, and the view closes; a cancelled picker
                // changes neither path nor flag, and the page stays. An open in-window dialog, or
                // a host with no picker, closes the view as well so that it does not cover what
                // follows.
                if (path_after != path_before || changed_after != changed_before || ui.dialog ||
                    !ui.host.pick_save_path)
                    requests.close = true;
            } else if (export_html_or_pdf(ui, state.save_type)) {
                requests.close = true;
            }
        }
    }
    area.add_space(18);
    file_view_note(area, ui, "A CSV file, web page or PDF is a copy: the workbook keeps its own file.");
}

void file_view_export_page(SpreadsheetUi& ui, Ui& area, FileViewRequests& requests) {
    const UiPalette p = ui_palette(area.ctx());
    // In each row the drawing call stands left of the `&&`, so the row is drawn every frame while
    // the export runs only on a click. A cancelled or failed export returns false and leaves the
    // page open.
    if (file_view_export_row(area, p, IconKind::PdfDocument, file_view_tr(ui, "Create PDF"),
                             file_view_tr(ui, "Save the sheet as a PDF document that keeps its page layout."))
            .clicked() &&
        export_html_or_pdf(ui, "pdf"))
        requests.close = true;
    area.add_space(14);
    file_view_section_heading(area, ui, "Change File Type");
    if (file_view_export_row(area, p, IconKind::TextToColumns, file_view_tr(ui, "CSV (Comma delimited)"),
                             file_view_tr(ui, "Save the active sheet as comma-separated text."))
            .clicked() &&
        export_html_or_pdf(ui, "csv"))
        requests.close = true;
    if (file_view_export_row(area, p, IconKind::Link, file_view_tr(ui, "Web Page (.html)"), file_view_tr(ui, "Save the workbook as a web page."))
            .clicked() &&
        export_html_or_pdf(ui, "html"))
        requests.close = true;
}

}  // namespace kg::sheet::ui
