// Cell text measured with the toolkit's fonts, as the spreadsheet window
// draws it: the measurer the window hands the engine when it starts, so
// column autofit and the row fit size cells for the text the grid shows.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "components/engine/lib/cell_text_measure.h"
#include "toolkit/fonts/font_set.h"

namespace kg::sheet {

// The screen points of a sheet unit at 100 % (the grid's scale there).
constexpr float kSheetUnitPoints = 0.8f;

// Widths in sheet units, screen pixels at 96 per inch (a font size in points
// is drawn at size × 96 / 72 pixels), regular or bold, in one family of the
// set (the set's first when it has no family of that name). Each text is
// laid out as the grid lays it out at 100 % (in screen points, at
// kSheetUnitPoints of a pixel's size), so a width the engine sizes a column
// by is the width the grid draws, to its rounding. A font set belongs to one
// thread, so the measurer takes a lock: commands may run on any thread.
// The family the grid draws a style's face in (the grid's cell_font_family).
using CellFamilyOf = std::function<std::string(std::string_view face, bool bold, bool italic)>;
// The families of a set, found when first asked (finding the machine's
// faces reads font files).
using CellFontFamilies = std::function<std::vector<toolkit::FontFamilySpec>()>;

class FontCellTextMeasure final : public CellTextMeasure {
public:
    explicit FontCellTextMeasure(std::shared_ptr<toolkit::FontSet> fonts, std::string family = "Carlito",
                                 CellFamilyOf family_of = {});
    // The set made from these families when the measurer is first asked (a
    // window's start measures nothing); widths are 0 when it cannot be made.
    FontCellTextMeasure(std::vector<toolkit::FontFamilySpec> families, std::string family, CellFamilyOf family_of);
    // The same with the families found then too: `family_of` is first asked
    // after they are.
    FontCellTextMeasure(CellFontFamilies families, std::string family, CellFamilyOf family_of);
    float line_width(std::string_view line, float font_size, bool bold) const override;
    // In the family `family_of` names for the face, as the grid asks for it
    // (regular weight, upright: each styled family holds its styled face);
    // without one, or for a family the set lacks, as line_width in the
    // measurer's family.
    float face_line_width(std::string_view face, std::string_view line, float font_size, bool bold,
                          bool italic) const override;
    // The lines the grid wraps the line into at the width (sheet units), in
    // the family face_line_width measures it in.
    std::uint64_t face_wrapped_lines(std::string_view face, std::string_view line, float font_size, bool bold,
                                     bool italic, float width) const override;

private:
    // The request face_line_width lays a line out in. Under the lock.
    toolkit::FontRequest face_request(toolkit::FontSet& fonts, const std::string& family, float font_size, bool bold,
                                      bool italic) const;
    // The set, made first when it waits as families; null when none. Under the lock.
    toolkit::FontSet* fonts_locked() const;

    mutable std::shared_ptr<toolkit::FontSet> fonts_;
    mutable CellFontFamilies pending_;
    mutable std::string family_;
    CellFamilyOf family_of_;
    mutable std::mutex lock_;
};

// What the window does when it installs its fonts: the engine measures cell
// text with these fonts from now on (set_cell_text_measure).
void hand_cell_text_fonts_to_engine(std::shared_ptr<toolkit::FontSet> fonts, std::string family = "Carlito",
                                    CellFamilyOf family_of = {});
// The same with a set made from the families at the first measure.
void hand_cell_text_fonts_to_engine(std::vector<toolkit::FontFamilySpec> families, std::string family,
                                    CellFamilyOf family_of);
// The same with the families found at the first measure: what kg-sheet
// hands the engine, whose commands mostly measure nothing.
void hand_cell_text_fonts_to_engine(CellFontFamilies families, std::string family, CellFamilyOf family_of);

}  // namespace kg::sheet
