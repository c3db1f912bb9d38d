// The styles part of a binary workbook ("xl/styles.bin"): number formats,
// fonts, fills, borders, the style and cell formats and the named styles,
// read into the record the spreadsheet package's styles part gives, so both
// kinds of book take their styles the same way. Colours are resolved once
// the whole part is read (its palette comes last).
//
// Bounds: 65,536 entries a list; format codes, font and style names at most
// 255 characters. An index a format names past its list gives the default;
// bytes after the fields a style record is read for are passed over.
#pragma once

#include <string_view>
#include <vector>

#include "components/engine/io/xlsb/xlsb_records.h"
#include "components/engine/io/xlsx/styles_part.h"

namespace kg::sheet::io::xlsb {

struct XlsbStyles {
    StylesPartData data;      // cell formats, named styles, palette, own number formats
    std::vector<Font> fonts;  // the font list, which formatted texts' runs index
};

XlsbResult<XlsbStyles> read_xlsb_styles(std::string_view part, formats::xlsx::ImportWarnings& warnings);

}  // namespace kg::sheet::io::xlsb
