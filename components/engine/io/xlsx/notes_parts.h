// Cell notes in spreadsheet packages: the comments part ("xl/commentsN.xml")
// with the note texts and authors, and the legacy VML drawing
// ("xl/drawings/vmlDrawingN.vml") that places one note box beside each cell
// and says which boxes are shown. Both are written together for every sheet
// with notes and read back into the sheet's `comments`.
#pragma once

#include <cstdint>
#include <string>

#include "components/engine/workbook/workbook.h"
#include "formats/opc/xml.h"

namespace kg::sheet::io {

inline constexpr const char* kCommentsContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml";
inline constexpr const char* kVmlDrawingContentType = "application/vnd.openxmlformats-officedocument.vmlDrawing";

// The comments part of a sheet with notes. A conversation is written as one
// note: the comment's text, then a line per reply ("author: text").
std::string write_comments_part(const Sheet& sheet);

// The legacy drawing of the sheet's notes; `n` numbers the sheet's notes
// parts (1 for the first sheet with notes) and its block of shape ids.
std::string write_notes_vml_drawing(const Sheet& sheet, std::uint32_t n);

// The notes of a parsed comments part into `sheet.comments`; notes on cells
// outside the sheet and entries without a cell are left out.
void read_comments_part(const formats::opc::XmlNode& root, Sheet& sheet);

// Visibility of the notes from their legacy drawing: a note box with
// `x:Visible` shows its note.
void read_notes_vml_visibility(const formats::opc::XmlNode& root, Sheet& sheet);

}  // namespace kg::sheet::io
