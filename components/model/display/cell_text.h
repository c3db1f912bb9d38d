// The texts a cell shows and is edited from: its value rendered with its
// number format, the formula itself when formulas are shown (unless
// protection hides it), and the input text the editor starts from.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/model/workbook/workbook.h"
#include "components/numfmt/format_render.h"

namespace kg::sheet {

// The value rendered with the code (through the process-wide format cache)
// in the workbook's date system.
FormattedText format_cell_value(const Value& value, std::string_view code, const Workbook& workbook);
// The rendered text alone; a fill becomes one space at its position.
std::string formatted_value_text(const Workbook& workbook, const Value& value, std::string_view code);
// format_cell_value with its fill made one space, as formatted_value_text
// gives the text, the section's colour and the rest kept.
FormattedText formatted_value_with_color(const Workbook& workbook, const Value& value, std::string_view code);
// formatted_value_with_color with the format compiled already.
FormattedText formatted_value_with_color(const Workbook& workbook, const Value& value, const NumberFormat& format);
// The colour a format section names, as the grid and the printed page draw
// it: the eight named ones ("[Green]" is 008000), "[ColorN]" entry N + 7 of
// the default indexed palette ("[Color10]" 008000 too).
Rgb8 format_color_rgb(const FormatColor& color);
// Whether the fill's place is a character boundary of the text (the text the
// format gave, or one cut since at a line feed, which may have lost it).
bool fill_place_in(std::string_view text, const FormatFill& fill);
// The text with `copies` of the fill's character at its place; the text
// unchanged when that place is not in it. A cell laid out in its width
// repeats the character as often as whole copies fit beside the text
// (`fill_copies`); copying or listing the text shows it once, as a space.
std::string text_with_fill(std::string text, const FormatFill& fill, std::size_t copies);
// Whole copies of a character `each` wide that fit into `room` (none when
// either is not positive, at most 4096).
std::size_t fill_copies(double room, double each);
// The room a cell's text keeps from each side of its cell, in sheet pixels
// (a point is 0.75 of one), the same on screen and on paper: a 64-pixel
// column of Calibri 11 holds eight digits, as spreadsheet users expect.
constexpr double kCellTextInset = 2;
// Whether a one-line text wider than its cell's room is drawn smaller to fit
// it, on screen and on paper alike: shrink is on, the text is level (a
// turned or stacked one keeps its size), and neither the number format's
// fill nor fill alignment repeats a character into the room (such a text
// keeps its size and its repeated character takes what room is left).
bool text_shrinks_to_fit(const Alignment& align, bool format_fill);
// Whether a cell's text is broken into lines to fit its room: wrap is on, or
// the text is justified (a justified text wraps as a wrapped one does, on
// screen and on paper alike); a text that does not wrap is shown on one line.
bool text_wraps(const Alignment& align);
// How long the lines of a wrapped turned text (`rotation` degrees between
// -90 and 90, not 0) may be along their direction for the whole block, its
// lines stacked `stack` deep across the turn, to stay within a room `height`
// tall and `width` wide (the cell's less its insets) once turned: a line's
// rise and the stack's turned depth together within the height, its run
// and the stack's turned breadth within the width. An upright text's lines
// are the height long (their stack only ever widens); a lone line (no
// stack) of a text turned steeper than the room's diagonal is
// height / |sin|. Never below 0; a text turned by less than a degree is
// taken as turned by one.
double turned_line_length(double height, double width, int rotation, double stack);
// A wrapped turned text's block as laid out at a line length: how deep its
// lines stack across the turn, and how wide and how tall it stands once
// turned, as it is drawn (its lines as long as they came out, which may be
// well short of the length asked for, a line breaking before the word that
// would pass it, or past it, a word too long to break).
struct TurnedBlock {
    double depth = 0;
    double wide = 0;
    double tall = 0;
};
// The block of lines drawn as one box, its longest line `longest` along
// the turn and its lines stacked `depth` deep across it, turned by
// `rotation` degrees (a text turned by less than a degree as by one).
TurnedBlock turned_box(double longest, double depth, int rotation);
// The line length a wrapped turned text is laid out with so that its block
// fits its room, as turned_line_length gives it: from a lone line, each
// round lays the lines out at the length found (`lay_out(length)`) and,
// while that block as drawn stands out of the room, shortens the lines for
// the deeper stack, never below `shortest`. When no length lets the block
// fit (its stack would outgrow the room however short its lines), the
// length whose block stands least out of it, the first found of equals. At
// most eight rounds; the last call of `lay_out` is at the length returned,
// so a caller may keep the lines that call laid out.
double fitted_turned_line_length(double height, double width, int rotation, double shortest,
                                 const std::function<TurnedBlock(double)>& lay_out);
// The step from one line of a wrapped level text to the next, on screen and
// on paper alike: its `natural` step, or closer in a cell too low for its
// lines so, down to the text's own line (`own_line()`: its face's ascent and
// descent, asked only then), where that lets every line show: a row fitted
// as Calc fits one (about 1.02 em a line) shows them all. `first` is the
// room one line takes, `room` the cell's height within its insets, `height`
// its whole. A cell too low for its lines even so keeps the natural step:
// which lines show is then the vertical alignment's to say.
double wrapped_line_pitch(std::size_t lines, double natural, double first, double room, double height,
                          const std::function<double()>& own_line);
// The room a text on one line has along the way it is drawn, in a room
// `width` wide and `height` tall (its cell's, less the insets): a level
// text's is the width; a turned line's is as long as a lone line may be
// (turned_line_length), the height for an upright one; a stacked text's
// (rotation 255) is the height its letters run down.
double drawn_line_room(int rotation, double width, double height);
// Whether a number too long for its room shows "#"s instead, on screen and
// on paper alike: its text on one line, `length` long along the way it is
// drawn (a level or turned line's width, a stacked text's letters one under
// another), against that room (drawn_line_room). The room the "#"s then
// fill; none when the number fits, as a turned number does that fits the
// height of its cell however narrow the column. Whatever its alignment: a
// number filling its cell (fill alignment) is drawn from the left as a
// left-aligned one, and cut at the cell's edge it would read as another.
std::optional<double> number_hash_room(int rotation, double length, double width, double height);
// How many letters the longest column of a stacked text holds: a line feed
// starts the next column; carriage returns are not drawn.
std::size_t stacked_letters(std::string_view text);
// Where a turned text's block, `block` wide once turned, starts across its
// room from `left` to `right` (the cell's, less a conditional format's
// icon at its left, as a level text's room is): placed by the horizontal alignment as a level
// text is, `h` already resolved from General by the value as level text
// resolves it (text left, numbers right, logical values and errors
// centred), so a turned text sits where its level self would, on screen and
// on paper alike; it keeps `inset` and the indent from the side it is
// aligned to. Fill and justified text start at the left.
double turned_block_left(HAlign h, double left, double right, double inset, double indent, double block);
// Where a turned text's block, `block` tall once turned, starts down its
// cell from `top` to `bottom`: centred when so aligned (justified and
// distributed too), at the bottom when bottom-aligned and turned up (its
// lines start from the bottom), otherwise at the top (text turned down
// starts from there), `inset` inside.
double turned_block_top(VAlign v, int rotation, double top, double bottom, double inset, double block);
// A text shown on one line (not wrapped, not stacked): its line feeds and
// carriage returns are not drawn and the text runs on ("ab\ncd" shows
// "abcd"). A fill's place moves back by the characters dropped before it.
std::string one_line_text(std::string_view text, FormatFill* fill = nullptr);
// one_line_text in place: a text without line feeds or carriage returns
// (most, and the long ones a print lays out) is left as it stands, not
// copied.
void make_one_line(std::string& text, FormatFill* fill = nullptr);
// Whether `shown` is one_line_text(text), found without making that.
bool is_one_line_of(std::string_view shown, std::string_view text);
// The alignment a cell's text is laid out with in the sheet's own column
// order, column A first. A right-to-left sheet is shown mirrored, so there
// explicit Left and Right trade places to keep their side of the cell on
// screen and on paper; General, centred and the others keep theirs (their
// mirrored layout starts General text at the cell's right).
HAlign laid_out_alignment(HAlign h, bool right_to_left);
// The shown value (spills included) in the cell's effective number format.
std::string cell_formatted_text(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row, std::uint32_t col);
// True when the sheet is protected and the formula there (or the formula
// whose result spills there) has a style with the hidden flag.
bool formula_hidden_at(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row, std::uint32_t col);
// "=" and the formula when formulas are shown and not hidden; otherwise the
// formatted text. A sheet index out of range gives "".
std::string cell_display_text(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row, std::uint32_t col);
// The number format of each style of a book, compiled (or taken from the
// process-wide cache) once: a walk that shows many cells takes no lock and
// hashes no code per cell. The book must outlive it and keep its styles.
class StyleFormats {
public:
    explicit StyleFormats(const Workbook& workbook) : workbook_(&workbook) {}
    const NumberFormat& of(std::uint32_t style_id);

private:
    const Workbook* workbook_;
    std::vector<NumberFormatPtr> by_id_;  // the last slot: ids past the table (style 0)
};
// cell_display_text of the stored cell `cell` at (row, col) of the sheet
// (which must exist), written into `out`, the formats found through
// `formats`. With `general_numbers_left_out`, a cell that shows a finite
// number in the General format is left out: false, and `out` is not written.
bool stored_cell_display_text(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row, std::uint32_t col,
                              const Cell& cell, StyleFormats& formats, std::string& out,
                              bool general_numbers_left_out = false);
// Whether typing the text into a cell of the workbook gives back the number
// (a Number less than 1e-9 away): the test a date or time text offered
// for editing must pass.
bool edit_text_reads_back(const Workbook& workbook, double number, const std::string& text);
// The text a date or time number is edited as: its display in the code
// when that reads back, else "YYYY-MM-DD", "HH:MM:SS" or both (a number
// below 1 is a time of day, one with a fraction a date with its time);
// none when neither reads back (a serial before the calendar's start).
std::optional<std::string> date_time_edit_text(const Workbook& workbook, double number, std::string_view code);
// What the editor starts from: the input text, except that a date-formatted
// constant number whose display does not read back is edited as
// "YYYY-MM-DD", "HH:MM:SS" or both.
std::string cell_edit_text(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row, std::uint32_t col);

}  // namespace kg::sheet
