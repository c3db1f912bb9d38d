// Printing from the window: the engine's `file.print` makes the PDF of the
// print range, the host's print submitter spools it on a worker thread, and
// every frame polls the job's channel and announces its outcome.
#include <cmath>

#include "base/base64.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/language/ui_language.h"

namespace kg::sheet::ui {

UiCommandResult submit_print_job(SpreadsheetUi& ui, Json args) {
    if (!printer_list_has_selected(ui.print_panel))
        return std::string("Select an available printer in File > Print before submitting.");
    UiCommandResult made = execute_ui_command(ui, "file.print", std::move(args));
    if (!made) return made;
    const Json& answer = *made;
    if (!answer.is_object() || !answer.contains("base64") || !answer["base64"].is_string())
        return std::string("The print command did not produce a PDF.");
    auto pdf = base64_decode(answer["base64"].get_ref<const std::string&>());
    if (!pdf) return std::string("Couldn't decode the generated PDF.");
    if (!ui.host.print_submitter) return std::string("Printing is not available in this window.");
    const std::size_t bytes = pdf->size();
    PrintOutcomeReceiver receiver = ui.host.print_submitter(std::move(*pdf), ui.print_panel.settings);
    if (store_print_submission(ui.print_panel, std::move(receiver)))
        return std::string("A print job is already being submitted.");
    // The coming outcome is announced even when it equals the last one.
    ui.last_print_status = PrintStatus{};
    return Json{{"printing", true}, {"bytes", bytes}, {"pending", true}};
}

void print_now(SpreadsheetUi& ui, Json args) {
    if (ui.data_sheet && !is_data_sheet_command("file.print")) return;
    if (auto r = submit_print_job(ui, std::move(args)); !r) show_command_error(ui, r.error());
}

void poll_print_job(SpreadsheetUi& ui, toolkit::Context& ctx) {
    if (poll_printer_list(ui.print_panel)) ctx.request_repaint_after(0.1);
    const PrintStatus& status = ui.print_panel.status;
    if (status == ui.last_print_status) return;
    ui.last_print_status = status;
    auto text = print_status_text(status);
    if (!text) return;
    if (status.kind == PrintStatus::Kind::Submitted) {
        ui.toast = std::move(*text);
        ui.toast_shown_at = ui.now_ms();
    } else if (status.kind == PrintStatus::Kind::Failed || status.kind == PrintStatus::Kind::WorkerStopped) {
        show_command_error(ui, text->english());
    }
}

}  // namespace kg::sheet::ui
