// Cell text measured with the toolkit's fonts, as the spreadsheet window
// draws it: the measurer the window hands the engine when it starts, so
// column autofit and the row fit size cells for the text the grid shows.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "components/engine/lib/cell_text_measure.h"
#include "toolkit/fonts/font_set.h"

namespace kg::sheet {

// Widths in screen pixels at 96 per inch (a font size in points is drawn at
// size × 96 / 72 pixels), regular or bold, in one family of the set (the
// set's first when it has no family of that name). A font set belongs to one
// thread, so the measurer takes a lock: commands may run on any thread.
class FontCellTextMeasure final : public CellTextMeasure {
public:
    explicit FontCellTextMeasure(std::shared_ptr<toolkit::FontSet> fonts, std::string family = "Carlito");
    float line_width(std::string_view line, float font_size, bool bold) const override;

private:
    std::shared_ptr<toolkit::FontSet> fonts_;
    std::string family_;
    mutable std::mutex lock_;
};

// What the window does when it starts: the engine measures cell text with
// these fonts from now on (set_cell_text_measure).
void hand_cell_text_fonts_to_engine(std::shared_ptr<toolkit::FontSet> fonts, std::string family = "Carlito");

}  // namespace kg::sheet
