// Maps the overlay looks chart elements up in many times a frame, built
// from the drawing's elements. A later element replaces an earlier one of
// the same id.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/ui-model/overlay/view/element_shapes.h"

namespace kg::addin::overlay {

// id → owner of every drawn piece of an annotation, level line, shaded region
// or connector (kind 13) that names one: the text it carries in its `key`.
// The overlay outlines the pieces of one owner as one (`linked_ids`).
void element_texts_by_id(std::unordered_map<std::string, std::string>& map,
                         const std::vector<chart::DrawElement>& elements);
// id → outline of every drawn element (or point marker) that has one: axis
// lines, and every kind but plot areas, data marks and blocks.
void element_outlines_by_id(std::unordered_map<std::string, ElementOutline>& map,
                            const std::vector<chart::DrawElement>& elements, double dx, double dy);
// The item's `key` when it is a string beginning with "gridLine-".
std::optional<std::string> grid_line_key(const Json& item);

}  // namespace kg::addin::overlay
