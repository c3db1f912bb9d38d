/*
 * Edits the text of a text box in place on the sheet. The open edit lives in ui.text_box_edit:
 * begin_text_box_edit creates it, text_box_editor draws a field for it over the shape, and
 * text_box_editor_keys ends it on Escape or a press outside. Drawing records the field's rectangle
 * in the edit, and the key handling tests pointer presses against it. An edit whose document or
 * sheet is not active is kept until it is committed, cancelled or its shape is gone.
 */
#include "components/ui-desktop/editing/text_box_editor.h"

#include <algorithm>

#include "components/model/workbook/drawings.h"
#include "components/ui-desktop/commands/text_box_commit.h"
#include "components/ui-desktop/editing/cell_editing.h"
#include "components/ui-desktop/grid/sheet_objects.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {
namespace {

// The same id is given to the field and compared with the focused widget, so ending an edit clears
// the focus only when this field holds it.
const toolkit::Id kEditorId = toolkit::Id::make("cellforge.text_box_editor");
constexpr const char* kProtectedText = "The cell or chart you're trying to change is on a protected sheet.";

// Finds the shape only while its document and sheet are the active ones. The pointer leads into
// the sheet's shape list and must not be kept across changes to it.
const Shape* edited_shape(const SpreadsheetUi& ui, const SpreadsheetUi::TextBoxEdit& edit) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook || doc->doc_id != edit.doc || doc->workbook->active_sheet != edit.sheet ||
        edit.sheet >= doc->workbook->sheets.size())
        return nullptr;
    for (const Shape& shape : doc->workbook->sheets[edit.sheet]->shapes)
        if (shape.id == edit.shape && shape.kind == ShapeKind::TextBox) return &shape;
    return nullptr;
}

// Looks through all open workbooks, not just the active one, which tells a shape that is out of
// sight from one that was deleted.
bool shape_exists(const SpreadsheetUi& ui, const SpreadsheetUi::TextBoxEdit& edit) {
    for (const OpenWorkbook& doc : ui.engine.workbooks) {
        if (doc.doc_id != edit.doc || !doc.workbook || edit.sheet >= doc.workbook->sheets.size()) continue;
        for (const Shape& shape : doc.workbook->sheets[edit.sheet]->shapes)
            if (shape.id == edit.shape && shape.kind == ShapeKind::TextBox) return true;
    }
    return false;
}

}  // namespace

bool begin_text_box_edit(SpreadsheetUi& ui, std::uint32_t shape_id) {
    // Pending edits are committed first, and a refusal stops the new one. The document and shape
    // are looked up only afterwards, so no pointer is held across the commits.
    if (ui.cell_edit && !commit_cell_edit(ui, 0, 0)) return false;
    if (!commit_text_box_edit_or_say(ui)) return false;
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook || doc->workbook->active_sheet >= doc->workbook->sheets.size()) return false;
    const Sheet& sheet = *doc->workbook->sheets[doc->workbook->active_sheet];
    const auto it = std::find_if(sheet.shapes.begin(), sheet.shapes.end(),
                                 [&](const Shape& s) { return s.id == shape_id && s.kind == ShapeKind::TextBox; });
    if (it == sheet.shapes.end()) return false;
    if (sheet.protection) {
        ui.message_box = {"Text Box", kProtectedText};
        return false;
    }
    ui.text_box_edit = SpreadsheetUi::TextBoxEdit{it->text, it->text, doc->doc_id,
                                                  static_cast<std::uint32_t>(doc->workbook->active_sheet), shape_id, true,
                                                  std::nullopt};
    ui.selected_object = shape_id;
    ui.engine.edit_mode = EditMode::Edit;
    return true;
}

void text_box_editor(SpreadsheetUi& ui, toolkit::Ui& region) {
    if (!ui.text_box_edit) return;
    SpreadsheetUi::TextBoxEdit& edit = *ui.text_box_edit;
    const Shape* shape = edited_shape(ui, edit);
    if (!shape) {
        // Another sheet is shown: the edit waits; its shape is gone: it ends.
        if (!shape_exists(ui, edit)) ui.text_box_edit.reset();
        else edit.shown.reset();
        return;
    }
    if (!ui.grid.last_layout) return;
    // Ctrl+S and Ctrl+Shift+S, which the field would swallow, are the
    // frame's (`take_file_chord`): the save runs after the field took the
    // frame's typing.
    const GridLayout& layout = *ui.grid.last_layout;
    // The box is shrunk by 4 on each side and clipped to the cell area, so the field does not
    // cover the headers when partly scrolled away.
    toolkit::Rect rect = toolkit::intersect(object_anchor_rect(layout, shape->anchor).inflated(-4), layout.cell_area);
    // Reflects the rectangle for a mirrored sheet: with a sum of 1000, a box from 100 to 300 moves
    // to 700 to 900 and keeps its width.
    if (ui.grid.mirror_sum) rect.x = *ui.grid.mirror_sum - rect.right();
    if (rect.empty()) {
        // Scrolled out of view, the edit stays open; without a rectangle, any primary press counts
        // as outside.
        edit.shown.reset();
        return;
    }
    // Stored after clipping and mirroring, so presses are compared with the place where the field
    // is drawn.
    edit.shown = rect;
    toolkit::Ui area = region.child_ui(rect, toolkit::Layout::top_down(toolkit::Align::Min));
    area.painter().rect_filled(rect, 0, toolkit::Color::rgb(0xFFFFFF));
    toolkit::ScrollArea::vertical("text_box_scroll").max_height(rect.height).width(rect.width).show(area, [&](toolkit::Ui& in) {
        toolkit::TextEdit field = toolkit::TextEdit::multiline(edit.text);
        field.id(kEditorId)
            .frame(false)
            .desired_width(rect.width)
            .desired_rows(std::max(1, static_cast<int>(rect.height / std::max(14.0 * layout.scale / 0.8 * 1.3, 1.0))))
            .font(toolkit::FontRequest{"cell", 14.0 * layout.scale / 0.8, 400, false})
            .text_color(toolkit::Color::rgb(0x000000))
            .lock_focus(true);
        toolkit::TextEditOutput out = field.show(in);
        // Focus is requested once and the flag cleared, so later frames do not pull it back.
        if (edit.focus_request) {
            out.response.request_focus();
            edit.focus_request = false;
        }
    });
}

void text_box_editor_keys(SpreadsheetUi& ui, toolkit::Context& ctx) {
    if (!ui.text_box_edit) return;
    toolkit::Memory& memory = ctx.memory();
    // Escape is handled first and returns, so a press in the same frame cannot commit the
    // cancelled text.
    if (ctx.input().key_pressed(toolkit::Key::Escape)) {
        cancel_text_box_edit(ui);
        if (memory.focused == kEditorId) memory.focused.reset();
        return;
    }
    bool pressed_outside = false;
    for (const toolkit::Event& e : ctx.input().events())
        if (const auto* b = std::get_if<toolkit::PointerButtonEvent>(&e); b && b->pressed && b->button == toolkit::PointerButton::Primary) {
            const std::optional<toolkit::Rect>& shown = ui.text_box_edit->shown;
            // One outside press among the frame's events is enough. The edges count as inside.
            pressed_outside = pressed_outside || !shown ||
                              !(b->pos.x >= shown->x && b->pos.x <= shown->right() && b->pos.y >= shown->y && b->pos.y <= shown->bottom());
        }
    if (!pressed_outside) return;
    // If the commit is refused, the focus stays where it is.
    if (commit_text_box_edit_or_say(ui) && memory.focused == kEditorId) memory.focused.reset();
}

}  // namespace kg::sheet::ui
