// Reading, writing and removing values at dotted document paths, as the
// editing models do it. Reading is the engine's (`get_document_path`);
// writing here differs from the engine's checked `set_document_path`: it
// creates what is missing on the way (always objects), replaces scalars on
// the way by objects and grows an array that already stands at a step.
// Nothing is reported: a write or a removal either happens or leaves the
// document as it was.
//
// Documents come from slides, so every path is bounded: a path over
// kMaxEditPathBytes bytes or with more than kMaxEditPathSegments segments
// reads nothing and writes nothing, a write that would leave the document
// nested deeper than the engine's document limit is dropped, and a write
// grows an array to at most kMaxEditArrayLength elements. No state is kept
// between calls: each call splits its own path.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/engine/document/document_path.h"

namespace kg::addin {

using chart::ChartDocument;

inline constexpr std::size_t kMaxEditPathBytes = 4096;
inline constexpr std::size_t kMaxEditPathSegments = 64;
// Larger than any array a document holds within the engine's bounds (the data
// grid keeps 10,000 categories and 1,000 series).
inline constexpr std::size_t kMaxEditArrayLength = 100000;

// Whether a path is within the bounds above.
bool edit_path_in_bounds(std::string_view path);

// The value at the path (no copy), or nullptr.
const Json* get_path_value(const Json& document, std::string_view path);
Json* get_path_value(Json& document, std::string_view path);

// Stores the value at the path, creating what is missing; a write that cannot
// be made (an invalid index at an array step, a root that is no container,
// a bound above) changes nothing.
void set_path_value(Json& document, std::string_view path, Json value);

// Takes the value at the path away: a member is erased, an array element is
// replaced by null (the array keeps its length). An absent path changes
// nothing.
void remove_path_value(Json& document, std::string_view path);

}  // namespace kg::addin
