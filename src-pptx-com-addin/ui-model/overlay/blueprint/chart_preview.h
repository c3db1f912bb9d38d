// A chart's drawing painted by the overlay itself, in its own colours, over
// the slide: a white canvas, then each drawn element's filled and stroked
// shapes and its text, as overlay paint items. The full-colour sibling of
// the blueprint, with the same mapping record and path flattening.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/blueprint/blueprint_shapes.h"

namespace kg::addin::overlay {

// A "#RRGGBB" text (any leading "#" stripped, then hexadecimal digits with
// one optional "+", at most 32 bits; short forms are not expanded) as a
// colour at an alpha; anything else that is present reads as grey #808080.
// None without a text.
std::optional<PaintColour> colour_from_hex_text(std::optional<std::string_view> text, float alpha);

// A drawing point in overlay pixels, scaled into the chart's slide box (the
// drawing's canvas positive).
PaintPoint map_preview_point(const BlueprintContext& context, double canvas_width, double canvas_height, double x,
                             double y);

// Empty for a canvas of no size.
std::vector<PaintItem> build_chart_preview(const chart::ChartDrawing& drawing, const BlueprintContext& context);

}  // namespace kg::addin::overlay
