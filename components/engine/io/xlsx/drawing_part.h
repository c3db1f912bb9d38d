// Drawing parts of a sheet ("xl/drawings/drawingN.xml"): the pictures placed
// over the cells, read into the sheet's images and written from them with
// their media parts. Charts and shapes in a drawing are not read (a warning
// names them) and not written.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "components/engine/io/xlsx/worksheet_part.h"

namespace kg::sheet::io {

inline constexpr const char* kDrawingContentType = "application/vnd.openxmlformats-officedocument.drawing+xml";

// Appends the drawing's pictures to `sheet.images`. Errors: TooLarge and
// other read errors of the drawing or a picture part.
Result<void, formats::xlsx::SpreadsheetFileError> read_drawing_part(const WorksheetReadContext& context,
                                                                    std::string_view part, Sheet& sheet);

// One picture of the drawing being written and its relationship id.
struct DrawingPicture {
    const Image* image = nullptr;
    std::string relationship_id;
};
std::string write_drawing_part(const Sheet& sheet, const std::vector<DrawingPicture>& pictures);

// "png", "jpeg", ... for a media part: by content type, else by the bytes.
std::string image_extension_for(std::string_view mime, std::span<const std::uint8_t> data);
std::string image_content_type_for_extension(std::string_view extension);

}  // namespace kg::sheet::io
