// How wide a line of cell text is, in screen points, as the window that shows
// the sheet measures it. The window hands its measurer (built on the
// toolkit's font layer) to the engine; without one (command-line use, tests)
// the fixed character-class estimate stands in. Autofit of columns and rows
// measures through this one path, so what it fits is what the grid shows.
#pragma once

#include <string_view>

namespace kg::sheet {

class CellTextMeasure {
public:
    virtual ~CellTextMeasure() = default;
    // One line (no line feeds) at a font size in points, bold or not.
    virtual float line_width(std::string_view line, float font_size, bool bold) const = 0;
};

// The measurer's width of the line, or the estimate when there is none.
float cell_line_width(const CellTextMeasure* measure, std::string_view line, float font_size, bool bold);

}  // namespace kg::sheet
