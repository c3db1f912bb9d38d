// How wide a line of cell text is, in screen points, as the window that shows
// the sheet measures it. The window hands its measurer (built on the
// toolkit's font layer) over once when it starts; without one (command-line
// use, tests) the fixed character-class estimate stands in. Column autofit
// and the row fit measure through this one path, so what they fit is what
// the grid shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace kg::sheet {

class CellTextMeasure {
public:
    virtual ~CellTextMeasure() = default;
    // One line (no line feeds) at a font size in points, bold or not.
    virtual float line_width(std::string_view line, float font_size, bool bold) const = 0;
    // The same in the cell style's face (its name as stored) and italic
    // flag; a measurer without faces of its own measures as line_width.
    virtual float face_line_width(std::string_view face, std::string_view line, float font_size, bool bold,
                                  bool italic) const {
        (void)face;
        (void)italic;
        return line_width(line, font_size, bold);
    }
    // The display lines one line of text (no line feeds) takes when wrapped
    // at a width in screen points, broken where the window breaks it (at
    // spaces, a word too wide cut); 0 when the measurer cannot tell, and
    // the count is then estimated from the line's width.
    virtual std::uint64_t face_wrapped_lines(std::string_view face, std::string_view line, float font_size, bool bold,
                                             bool italic, float width) const {
        (void)face;
        (void)line;
        (void)font_size;
        (void)bold;
        (void)italic;
        (void)width;
        return 0;
    }
};

// The measurer of the process's window; null puts the estimate back. Safe to
// call from any thread; a command that runs meanwhile measures with one or
// the other, never a half-replaced one.
void set_cell_text_measure(std::shared_ptr<const CellTextMeasure> measure);
std::shared_ptr<const CellTextMeasure> cell_text_measure();

// The line's width by the measurer when given, else by the estimate.
float cell_line_width(const CellTextMeasure* measure, std::string_view line, float font_size, bool bold);
// The same in a face: the measurer's face_line_width, else the estimate
// (which knows no faces).
float cell_line_width(const CellTextMeasure* measure, std::string_view face, std::string_view line, float font_size,
                      bool bold, bool italic);

}  // namespace kg::sheet
