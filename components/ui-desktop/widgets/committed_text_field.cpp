/*
 * Keeps unfinished typing as a temporary draft derived from the field's id, which takes precedence
 * over `value` until focus leaves.
 */
#include "components/ui-desktop/widgets/committed_text_field.h"

namespace kg::sheet::ui {

std::optional<std::string> committed_text_field(toolkit::Ui& ui, toolkit::Id id, const std::string& value,
                                                 std::optional<double> width) {
    const toolkit::Id draft_id = id.with("draft");
    std::string text = ui.ctx().data().get_temp<std::string>(draft_id).value_or(value);
    const bool escape = ui.input().key_pressed(toolkit::Key::Escape);
    const toolkit::Response response = ui.text_edit_singleline(text, width, id);
    if (response.lost_focus()) {
        // Dropped before either return, so the next edit starts from `value`; unchanged text is
        // returned too, and only Escape withholds it.
        ui.ctx().data().remove<std::string>(draft_id);
        if (escape) return std::nullopt;
        return text;
    }
    if (response.has_focus()) ui.ctx().data().insert_temp(draft_id, text);
    else ui.ctx().data().remove<std::string>(draft_id);
    return std::nullopt;
}

}  // namespace kg::sheet::ui
