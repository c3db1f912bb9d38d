/*
 * Decides whether an edited text counts as changed when its edit ends, and picks the prompt for a
 * text target.
 */
#include "src-pptx-com-addin/ui-model/text_edit/text_edit_state.h"

#include <algorithm>

#include "base/unicode_text.h"
#include "base/utf8.h"

namespace kg::addin {

EditedTextClass classify_edited_text(const std::optional<std::string>& typed, const std::optional<std::string>& start,
                                     const std::optional<std::string>& stored_before_close, bool store_anyway) {
    if (!typed) return EditedTextClass::unreadable;
    // Without a start text the edit counts as changed. So does a text equal to its start that
    // differs from the one stored before closing.
    const bool same = start && *typed == *start && (!stored_before_close || *typed == *stored_before_close);
    return same && !store_anyway ? EditedTextClass::unchanged : EditedTextClass::changed;
}

std::string text_placeholder_prompt(std::string_view target) {
    if (target == "title") return "Add a title";
    if (target == "subtitle") return "Add a subtitle";
    if (target == "footnote") return "Add a footnote";
    if (target.starts_with("axisTitle-")) return "Add an axis title";
    return "Add text";
}

}  // namespace kg::addin
