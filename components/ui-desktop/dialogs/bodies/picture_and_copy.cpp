// Insert Picture (a PNG or JPEG by path or from the host's pickers, with a
// description; OK applies insert.picture) and Save a Copy (a path typed or
// picked, then the save or export of the format).
#include "base/base64.h"
#include "components/model/workbook/cell_picture_limits.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/dialogs/bodies/dialog_bodies.h"
#include "components/ui-desktop/dialogs/bodies/dialog_host.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Ui;

// Both separators count, whatever the platform: in "C:\pics\cat.png" the last one is at 7 and the
// result is "cat.png". A path without a separator comes back whole, and one that ends in a
// separator gives empty text.
std::string file_name_of(const std::string& path) {
    const std::size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}

// Called at the start of each frame of the Insert Picture body. Until the host has filled the
// slot, take gives nothing and the slot is kept for the next frame.
void take_picked_picture(DialogState& state, SpreadsheetUi& ui) {
    if (!state.picture_slot) return;
    std::optional<PickedPicture> picked = state.picture_slot->take();
    if (!picked) return;
    // The slot goes before the size is checked, so a pick that is too large is reported once and
    // then forgotten. The picture chosen before it, if there was one, stays in the values.
    state.picture_slot.reset();
    if (picked->bytes.size() > kCellPictureMaxBytes) {
        ui.message_box = {state.title, "Choose a PNG or JPEG no larger than 16 MB."};
        return;
    }
    // The picture is held either as a path or as base64 bytes. Whichever way sets one erases the
    // other, so the values don't carry two different pictures.
    state.values.erase("path");
    // The file's name becomes the description and replaces what the box held; it can still be
    // edited below.
    state.values["alt"] = picked->name;
    state.values["base64"] = base64_encode(std::span<const std::uint8_t>(picked->bytes));
}

}  // namespace

void insert_picture_body(Ui& area, DialogState& state, SpreadsheetUi& ui, bool& apply, bool& keep_open) {
    // Taken before anything is drawn, so a picture that has arrived shows its name in this same
    // frame.
    take_picked_picture(state, ui);
    // A host that offers the asynchronous picker gets no path box: its pictures arrive as bytes,
    // with a name but no path.
    const bool picks_async = static_cast<bool>(ui.host.pick_picture_async);
    if (picks_async) {
        const Json alt = dialog_arg(state.values, "alt");
        area.label(alt.is_string() ? alt.get<std::string>() : "No picture selected");
    } else {
        area.label("Picture file path (PNG or JPEG):");
        std::string path = dialog_text_value(state, "path");
        if (!dialog_arg(state.values, "path").is_string()) path.clear();
        if (toolkit::TextEdit::singleline(path)
                .id(area.make_persistent_id("path"))
                .desired_width(320)
                .name("Picture file path (PNG or JPEG):")
                .show(area)
                .response.changed()) {
            // Runs only when the text was edited; merely drawing the box leaves the values alone.
            state.values.erase("base64");
            state.values["path"] = path;
        }
    }
    if (area.button("Browse\xE2\x80\xA6").clicked()) {
        if (picks_async) {
            // A pick still pending is dropped with its slot.
            state.picture_slot = std::make_shared<PictureSlot>();
            // The host shares ownership of the slot and may fill it after this call returns;
            // take_picked_picture collects the answer at the start of a later frame.
            ui.host.pick_picture_async(state.picture_slot);
        } else if (const DesktopPick picked = ui.host.pick_picture_path ? ui.host.pick_picture_path() : DesktopPick::not_shown();
                   !picked.shown) {
            // The window's own file dialog; this one waits behind it for the path.
            open_file_chooser(ui, "picture", "");
        } else if (picked.path) {
            // Reached only when the picker was shown and gave a path; a cancelled pick changes
            // nothing.
            note_dialog_folder(ui, *picked.path);
            state.values.erase("base64");
            state.values["alt"] = file_name_of(*picked.path);
            state.values["path"] = *picked.path;
        }
    }
    area.label("Description (optional):");
    // Read after the Browse button was handled, so a file name set there appears in the box at
    // once.
    std::string alt = dialog_arg(state.values, "alt").is_string() ? state.values["alt"].get<std::string>() : std::string();
    if (toolkit::TextEdit::singleline(alt).id(area.make_persistent_id("alt")).desired_width(320).name("Description (optional):").show(area).response.changed())
        state.values["alt"] = alt;
    if (dialog_text_value(state, "placement") == "cell") area.small("Fits inside the selected cell and moves with its content.");
    ok_cancel_row(area, ui, apply, keep_open);
}

void save_copy_body(Ui& area, DialogState& state, SpreadsheetUi& ui, bool& keep_open) {
    const Json format_value = dialog_arg(state.values, "format");
    const std::string format = format_value.is_string() ? format_value.get<std::string>() : "xlsx";
    area.label("Save a copy as ." + format);
    std::string path = dialog_arg(state.values, "path").is_string() ? state.values["path"].get<std::string>() : std::string();
    toolkit::TextEdit::singleline(path).id(area.make_persistent_id("path")).desired_width(320).name("Path").show(area);
    // Written back every frame, changed or not, since the local copy is lost when the body
    // returns.
    state.values["path"] = path;
    bool ok = false;
    ok_cancel_row(area, ui, ok, keep_open);
    if (!ok) return;
    // Closing is settled before the picker opens, so cancelling the picker closes this dialog too,
    // with nothing saved.
    keep_open = false;
    if (path.empty()) {
        // With no path typed the host is asked for one, and is offered a name such as "Copy.csv"
        // for the csv format. A host without a save picker counts as not shown, which ends here as
        // a cancel does.
        DesktopPick picked = ui.host.pick_save_path ? ui.host.pick_save_path("Copy." + format) : DesktopPick::not_shown();
        if (!picked.path) return;
        path = std::move(*picked.path);
    }
    // A copy: the document keeps its own path, title and unsaved changes.
    if (format == "html" || format == "csv") run_ui_command(ui, format == "html" ? "file.exportHtml" : "file.exportCsv", Json{{"path", path}});
    else run_ui_command(ui, "file.save", Json{{"path", path}, {"copy", true}});
}

}  // namespace kg::sheet::ui
