// Small rules the style commands of labels and segments share: element-id
// indexes, the canonical text of a font-style value, whether a stored value
// counts as set, and the set operation of a changed storage path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin {

// An index of an element id: one optional "+", then digits only, within
// 64 bits.
std::optional<std::uint64_t> style_index_text(std::string_view text);

// "fontStyle" "italic"/"normal", "fontWeight" "bold"/"normal",
// "textDecoration" "underline"/"none", "fontColor" trimmed and lower-cased
// (`blank_colour` when absent, not a text or blank); none for other keys.
std::optional<std::string> canonical_font_value(std::string_view key, const Json* value,
                                                std::string_view blank_colour);

// True, a non-zero number (NaN included), a non-empty text, any array or
// object.
bool style_value_is_set(const Json* value);

// Set `path` to the new document's value there when the two documents
// differ at it (by kind and form); none when unchanged or gone.
std::optional<PathOp> changed_path_set_op(const Json& before, const Json& after, std::string_view path);

}  // namespace kg::addin
