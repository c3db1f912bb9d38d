// The document part a drawn element shows: the engine names its elements
// ("title", "textbox:<id>", "annotation-<key>-<part>", "axisTitle-<side>"),
// the document names its editable and deletable parts by other ids
// ("multiline-title", an annotation's key, "level-line-<key>"). Every drawn
// part of an arrow annotation of the document names its arrow's key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace kg::addin {

// The part id of the element, or none when the element shows no such part.
std::optional<std::string> part_id_for_element(const Json& document, std::string_view element_id);

}  // namespace kg::addin
