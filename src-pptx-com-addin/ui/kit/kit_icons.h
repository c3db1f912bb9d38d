// The kit's icons: an SVG text per icon (built in, or composed from a
// template for break styles, line styles and dash previews), the size its
// opening tag declares, and its raster at a pixel height in a colour
// (librsvg on Cairo), kept per thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "src-pptx-com-addin/ui-model/toolbar/icon_ids.h"
#include "src-pptx-com-addin/ui/kit/draw_list.h"

namespace kg::toolkit {
class FontSet;
}

namespace kg::addin::kit {

// The SVG text of an icon; empty for an id without one.
std::string icon_svg_text(IconId id);
// Width over height from the SVG's opening tag (width/height attributes, else
// the style's width:/height: entries); 1 when either is missing or height ≤ 0.
double icon_aspect_ratio(IconId id);
std::uint32_t icon_width_for_height(IconId id, std::uint32_t height);
// The number after the first ` height="`; 16 when missing.
double icon_nominal_height(IconId id);

// The fonts icon texts are set in: the installed families through the
// toolkit's font layer (FreeType), built once per process on first use and
// shared read-only; null when no font could be loaded.
std::shared_ptr<toolkit::FontSet> icon_font_database();
// Builds the icon font database ahead of the first icon with text. The
// add-in runs it on its UI warm-up thread, which it joins at shut-down (a
// thread left running would outlive the add-in's code); a painter that
// needs the database meanwhile waits for it.
void warm_icon_fonts();

// Premultiplied BGRA pixels, `height` rows of icon_width_for_height; none
// when the SVG does not parse or the size is refused. Cached per thread by
// (id, height, colour as RGBA8).
std::shared_ptr<const BitmapPixels> rasterize_icon(IconId id, std::uint32_t height, KitColor colour);

// An SVG text rendered into a size × size square, scaled by size over the
// document's width on both axes (a taller document is cut off, a wider one
// leaves empty rows): premultiplied BGRA; none when it does not parse or
// the size is 0.
std::shared_ptr<const BitmapPixels> render_svg_icon(std::string_view svg_text, std::uint32_t size);

// The icon service of the kit's layouts and painters.
IconSource kit_icon_source();

}  // namespace kg::addin::kit
