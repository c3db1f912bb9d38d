// Ink strokes (freehand lines on a sheet) as DrawingML shapes of a drawing
// part: one custom-geometry path of moveTo and lnTo points, no fill, a
// solid line whose width carries the pen width (a highlighter above 8
// pixels at 45 % opacity). Reading is strict: only a shape of exactly the
// written form comes back as a stroke; anything else is declined.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "components/model/workbook/drawings.h"
#include "components/model/workbook/style.h"
#include "formats/opc/xml.h"

namespace kg::sheet::io {

// The xdr:sp element of an ink shape with object id `id`; none when the
// shape is not an ink stroke this form can hold (width over 40 pixels,
// fewer than 2 points, an automatic colour, a degenerate anchor).
std::optional<std::string> write_drawing_shape(const kg::sheet::Shape& shape, const Theme& theme, std::uint32_t id);

// An ink stroke from an sp element placed at `anchor`; none for any other shape.
std::optional<kg::sheet::Shape> read_drawing_shape(const formats::opc::XmlNode& sp, const Anchor& anchor);

}  // namespace kg::sheet::io
