// Drawing parts of a sheet ("xl/drawings/drawingN.xml"): the pictures and
// charts placed over the cells, read into the sheet's images and charts and
// written from them with their media and chart parts (extended charts in
// alternate content), and the shapes: ink strokes as one custom path, every
// other kind by its preset with fill, outline and text. The anchors' order
// is the sheet's stacking order, read and written. Groups are not read (a
// warning names them).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "components/engine/io/xlsx/slicer_parts.h"
#include "components/engine/io/xlsx/worksheet_part.h"

namespace kg::sheet::io {

inline constexpr const char* kDrawingContentType = "application/vnd.openxmlformats-officedocument.drawing+xml";

// Appends the drawing's pictures to `sheet.images`, its charts to
// `sheet.charts` and its shapes to `sheet.shapes`, and each to
// `sheet.stacking` in the order of their anchors; the frames of slicers go
// to `slicer_frames` (skipped without it), for the slicer parts to place.
// Errors: TooLarge and other read errors of the drawing or a picture part.
Result<void, formats::xlsx::SpreadsheetFileError> read_drawing_part(const WorksheetReadContext& context,
                                                                    std::string_view part, Sheet& sheet,
                                                                    std::vector<SlicerFrame>* slicer_frames = nullptr);

// One picture of the drawing being written and its relationship id.
struct DrawingPicture {
    const Image* image = nullptr;
    std::string relationship_id;
};
// One chart of the drawing being written and its relationship id.
struct DrawingChart {
    const Chart* chart = nullptr;
    std::string relationship_id;
};
// The pictures, charts and the sheet's shapes in the sheet's stacking order
// (shapes with the theme their colours resolve against; none writes no
// shapes; an ink stroke the path form cannot hold is left out), then the
// slicers, each in a two-cell anchor; object ids from 2.
std::string write_drawing_part(const Sheet& sheet, const std::vector<DrawingPicture>& pictures,
                               const std::vector<DrawingChart>& charts = {}, const Theme* theme = nullptr,
                               const std::vector<WrittenSlicer>& slicers = {});

// "png", "jpeg", ... for a media part: by content type, else by the bytes.
std::string image_extension_for(std::string_view mime, std::span<const std::uint8_t> data);
std::string image_content_type_for_extension(std::string_view extension);

}  // namespace kg::sheet::io
