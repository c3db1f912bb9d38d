// The unit of column widths in spreadsheet packages (and binary workbooks):
// characters of the book's maximum digit width, the widest digit of the
// Normal style's font in whole pixels at 96 dpi (Calibri 11 and Arial 10
// give 7, Liberation Sans 11 gives 8). The engine has no fonts of its own:
// a program that has them hands a measurer over once (the data sheet's
// window and kg-sheet do), and without one, or for a font it cannot find,
// widths are read and written in Calibri 11's 7 pixels.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "components/model/workbook/style.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet::io {

// Calibri 11's maximum digit width, the unit where nothing is measured.
inline constexpr int kDefaultDigitWidth = 7;

class DigitWidthMeasure {
public:
    virtual ~DigitWidthMeasure() = default;
    // The widest of the digits 0 to 9 of the face at a size in points, in
    // pixels at 96 dpi (unrounded); none when the face is not installed.
    virtual std::optional<double> max_digit_width(std::string_view face, float size_points) const = 0;
};

// The book's digit width in whole pixels for its Normal font: the measured
// width rounded to the nearest pixel (at least 1), kDefaultDigitWidth when
// there is no measurer or it finds no such font.
int book_digit_width(const Font& normal, const DigitWidthMeasure* measure);
// The same for a workbook's Normal style through this process's measurer.
int book_digit_width(const Workbook& workbook);

// The widest column a file holds: 255 characters of the book's digit width
// and their padding (what spreadsheet programs take at most, 1790 pixels at
// 7), never past the sheet's widest column of 1800 pixels (what the width
// commands and a drag take). The writer stops here and the reader reads
// back to it, so every width up to it survives a save; a wider one is saved
// at this width.
inline constexpr double kMaxColumnWidthChars = 255;
inline constexpr float kSheetMaxColumnWidth = 1800;
float max_column_width_pixels(int digit_width);

// A column's width as spreadsheet programs show it and take it typed (their
// Column Width dialog): characters of the book's digit width without the
// 5 pixels of padding, to two places; a column no wider than one digit and
// its padding in parts of that (64 pixels at 7 are 8.43, 12 are 1).
double shown_column_width_chars(float pixels, int digit_width);
// The pixels of a width typed in those characters, through the width a
// file stores for it (10 characters at 7 pixels are 75); 0 for none or less,
// unbounded above (the caller bounds what it takes).
float shown_column_width_pixels(double chars, int digit_width);

// The measurer the file readers and writers of this process use when they
// are not given one (null puts Calibri 11's unit back). Safe from any thread.
void set_digit_width_measure(std::shared_ptr<const DigitWidthMeasure> measure);
std::shared_ptr<const DigitWidthMeasure> digit_width_measure();

}  // namespace kg::sheet::io
