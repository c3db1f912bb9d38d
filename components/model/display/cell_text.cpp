/*
 * Turns a cell's value, style and formula into the text it shows or is edited from, and works out
 * how long, how close and where such texts are laid out in a cell. Shown texts pass through a
 * compiled number format, after which a fill becomes one space. Edit texts start from the cell's
 * input text, and a date is replaced only by a text that parses back to the same number. The
 * layout functions work on plain measurements, and the fitting of turned text calls back into the
 * caller's own layout. The workbook is only read here; StyleFormats keeps compiled formats from
 * one cell to the next.
 */
#include "components/model/display/cell_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "components/core/cell_input.h"
#include "components/core/date_serial.h"
#include "components/model/workbook/sheet_access.h"
#include "components/numfmt/number_format.h"

namespace kg::sheet {

namespace {

bool has_date_time_section(const NumberFormat& format) {
    // Both bounds are needed: the count says how many sections apply to numbers, the array's size
    // how many can be read. One date section among them is enough.
    for (std::size_t i = 0; i < format.numeric_section_count && i < format.sections.size(); ++i)
        if (format.sections[i].kind == SectionKind::DateTime) return true;
    return false;
}

std::string two_digits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

}  // namespace

Rgb8 format_color_rgb(const FormatColor& color) {
    const auto rgb = [](std::uint32_t v) {
        // Each cast keeps the low eight bits, so 0x008000 comes apart into 0, 128 and 0.
        return Rgb8{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
    };
    switch (color.kind) {
    case FormatColor::Kind::Black: return rgb(0x000000);
    case FormatColor::Kind::Blue: return rgb(0x0000FF);
    case FormatColor::Kind::Cyan: return rgb(0x00FFFF);
    case FormatColor::Kind::Green: return rgb(0x008000);
    case FormatColor::Kind::Magenta: return rgb(0xFF00FF);
    case FormatColor::Kind::Red: return rgb(0xFF0000);
    case FormatColor::Kind::White: return rgb(0xFFFFFF);
    case FormatColor::Kind::Yellow: return rgb(0xFFFF00);
    case FormatColor::Kind::Indexed: break;
    }
    // The palette's first eight entries repeat the basic colours; "[Color1]"
    // is its ninth. Outside 1..56 (the compiler keeps none) is black.
    const std::vector<std::uint32_t>& palette = default_indexed_palette();
    const std::size_t at = std::size_t{color.index} + 7;
    // Index 56 reaches entry 63, so 64 entries serve the whole range; the size test keeps a
    // shorter palette from being read past its end.
    return color.index >= 1 && color.index <= 56 && at < palette.size() ? rgb(palette[at]) : Rgb8{};
}

// The text goes through the same parser as typed input, so a display that drops part of the number
// fails. For a date serial, counted in days, the tolerance is under a tenth of a millisecond:
// 07:32:15 shown as "07:32" does not pass.
bool edit_text_reads_back(const Workbook& workbook, double number, const std::string& text) {
    constexpr double kReadBackTolerance = 1e-9;
    const Value v = parse_cell_input(text, workbook.date_system).value;
    return v.is_number() && std::fabs(v.as_number() - number) < kReadBackTolerance;
}

FormattedText format_cell_value(const Value& value, std::string_view code, const Workbook& workbook) {
    return format_value(value, *compile_number_format_cached(code), workbook.date_system);
}

FormattedText formatted_value_with_color(const Workbook& workbook, const Value& value, std::string_view code) {
    return formatted_value_with_color(workbook, value, *compile_number_format_cached(code));
}

FormattedText formatted_value_with_color(const Workbook& workbook, const Value& value, const NumberFormat& format) {
    FormattedText r = format_value(value, format, workbook.date_system);
    // The fill stays set in the result although its space is already in the text.
    if (r.fill) r.text = text_with_fill(std::move(r.text), FormatFill{" ", r.fill->position}, 1);
    return r;
}

bool fill_place_in(std::string_view text, const FormatFill& fill) {
    const std::size_t at = fill.position;
    // UTF-8 continuation bytes have the form 10xxxxxx. In a two-byte letter places 0 and 2 are
    // boundaries and 1 is not, so an insertion cannot split the letter.
    return at == text.size() || (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80);
}

std::string text_with_fill(std::string text, const FormatFill& fill, std::size_t copies) {
    // Inserting past the end would throw, so the place is checked first. With fill "*" at 1 and
    // three copies, "$5" becomes "$***5".
    if (!fill_place_in(text, fill) || copies == 0) return text;
    std::string run;
    run.reserve(copies * fill.character.size());
    for (std::size_t i = 0; i < copies; ++i) run += fill.character;
    text.insert(fill.position, run);
    return text;
}

std::size_t fill_copies(double room, double each) {
    constexpr double kMostCopies = 4096;
    // Written as negated comparisons so that a NaN gives no copies as well.
    if (!(room > 0) || !(each > 0)) return 0;
    // The cap comes before the cast, which is undefined for a value too large for the integer. A
    // room of 50 holds 7 copies that are 7 wide.
    return static_cast<std::size_t>(std::min(std::floor(room / each), kMostCopies));
}

bool text_shrinks_to_fit(const Alignment& align, bool format_fill) {
    return align.shrink && align.rotation == 0 && !format_fill && align.h != HAlign::Fill;
}

bool text_wraps(const Alignment& align) { return align.wrap || align.h == HAlign::Justify; }

namespace {

// The sine and cosine of a text's turn, by their size: a turn of less than
// a degree as one of a degree, an upright one's cosine exactly 0.
std::pair<double, double> turn_sine_cosine(int rotation) {
    constexpr double kDegree = 0.017453292519943295;
    const double turn = std::clamp(std::abs(rotation), 1, 90) * kDegree;
    // std::cos of 90 degrees in radians comes out as a tiny number above 0. The exact 0 lets
    // callers tell upright text by cs > 0, and the clamp to one degree keeps the sine safe to
    // divide by.
    return {std::sin(turn), std::abs(rotation) >= 90 ? 0.0 : std::cos(turn)};
}

}  // namespace

double turned_line_length(double height, double width, int rotation, double stack) {
    const auto [sn, cs] = turn_sine_cosine(rotation);
    stack = std::max(stack, 0.0);
    // A line of length L rises L * sn and its stack adds stack * cs, so this solves for L within
    // the height. At 30 degrees, height 60, width 100 and stack 20 it gives (60 - 17.3) / 0.5 =
    // 85.4; the width below would allow 103.9, so 85.4 holds.
    double length = (std::max(height, 0.0) - stack * cs) / sn;
    // Skipped for upright text, whose cosine of 0 would be divided by.
    if (cs > 0) length = std::min(length, (std::max(width, 0.0) - stack * sn) / cs);
    return std::max(length, 0.0);
}

TurnedBlock turned_box(double longest, double depth, int rotation) {
    const auto [sn, cs] = turn_sine_cosine(rotation);
    // The same two sums that turned_line_length solves, taken forwards: a line of 100 stacked 20
    // deep at 30 degrees stands 96.6 wide and 67.3 tall.
    return {depth, longest * cs + depth * sn, longest * sn + depth * cs};
}

double wrapped_line_pitch(std::size_t lines, double natural, double first, double room, double height,
                          const std::function<double()>& own_line) {
    // One line has no step to shorten, and steps would be 0 in the division below.
    if (lines < 2) return natural;
    const double steps = static_cast<double>(lines - 1);
    // The step at which the last line ends exactly at the room's edge: 4 lines, first 20 and room
    // 74 give (74 - 20) / 3 = 18.
    const double fitted = (room - first) / steps;
    if (!(fitted < natural)) return natural;
    const double closest = std::min(own_line(), natural);
    // Tested against the whole height, so tight lines may run into the insets. With 4 lines, first
    // 20 and room 70 the fitted step is 16.7; an own line of 17 needs 71, which a height of 74
    // still allows, and 17 is returned.
    if (!(first + steps * closest <= height)) return natural;
    return std::max(fitted, closest);
}

double fitted_turned_line_length(double height, double width, int rotation, double shortest,
                                 const std::function<TurnedBlock(double)>& lay_out) {
    constexpr int kRounds = 8;
    // How far a block reaches out of the room (not above 0 when it fits).
    // An upright text's lines are the height long: its stack only ever
    // widens, and is not held to the width.
    const bool upright = std::abs(rotation) >= 90;
    const auto overreach = [&](const TurnedBlock& block) {
        return upright ? block.tall - height : std::max(block.tall - height, block.wide - width);
    };
    // Starts from the longest line the room could take, that of a block without a stack, so the
    // later rounds only need to shorten it.
    double length = std::max(turned_line_length(height, width, rotation, 0), shortest);
    TurnedBlock block = lay_out(length);
    double best = length, least = overreach(block);
    // The layout above counts as the first round. The loop ends as soon as a block fits.
    for (int round = 1; round < kRounds && least > 0; ++round) {
        // Uses the depth of the block just laid out: shorter lines may break into more of them, so
        // the depth has to be measured again after each change.
        const double shorter = std::max(turned_line_length(height, width, rotation, block.depth), shortest);
        // The length has stopped shrinking, for instance at `shortest`, and another round could
        // bring nothing new.
        if (shorter >= length) break;
        length = shorter;
        block = lay_out(length);
        // Past the length whose block stands least out of the room, shorter
        // lines only stack deeper: the text cannot fit its cell whole, and
        // is shown with the lines that leave least of it out.
        const double out = overreach(block);
        if (out >= least) break;
        best = length, least = out;
    }
    // The loop may have ended on a worse block than the best one. Laying out again leaves the
    // caller holding the lines that belong to the returned length.
    if (length != best) lay_out(best);
    return best;
}

double drawn_line_room(int rotation, double width, double height) {
    // Level text must be taken out first, because turned_line_length treats 0 as a turn of one
    // degree: in a room 400 wide and 5 tall it would allow only about 286.
    if (rotation == 0) return std::max(width, 0.0);
    if (rotation == 255) return std::max(height, 0.0);
    return turned_line_length(height, width, rotation, 0);
}

std::optional<double> number_hash_room(int rotation, double length, double width, double height) {
    const double room = drawn_line_room(rotation, width, height);
    // A hundredth of a unit over is rounding in the measure, not a digit cut off.
    if (!(length > room + 0.01)) return std::nullopt;
    return room;
}

std::size_t stacked_letters(std::string_view text) {
    std::size_t longest = 0, column = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            column = 0;
        } else if (c != '\r' && (c & 0xC0) != 0x80) {
            longest = std::max(longest, ++column);
        }
    }
    return longest;
}

double turned_block_left(HAlign h, double left, double right, double inset, double indent, double block) {
    switch (h) {
    case HAlign::Center:
    case HAlign::CenterAcross:
    // Centring leaves out inset and indent, and a block wider than the room sticks out equally on
    // both sides.
    case HAlign::Distributed: return (left + right) / 2 - block / 2;
    // From 0 to 100 with inset 2, indent 5 and a block of 30, the block starts at 63.
    case HAlign::Right: return right - inset - indent - block;
    default: return left + inset + indent;
    }
}

double turned_block_top(VAlign v, int rotation, double top, double bottom, double inset, double block) {
    if (v == VAlign::Center || v == VAlign::Justify || v == VAlign::Distributed) return (top + bottom) / 2 - block / 2;
    // Text turned down does not match here even when bottom-aligned, and falls through to the top.
    if (v == VAlign::Bottom && rotation > 0) return bottom - inset - block;
    return top + inset;
}

std::string one_line_text(std::string_view text, FormatFill* fill) {
    std::string out(text);
    make_one_line(out, fill);
    return out;
}

void make_one_line(std::string& text, FormatFill* fill) {
    // Everything before the first break is already in place, so moving characters starts there.
    const std::size_t first = text.find_first_of("\r\n");
    if (first == std::string::npos) return;
    std::size_t kept = first;
    std::size_t dropped_before_fill = 0;
    for (std::size_t i = first; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            // i counts places in the text as it was, so it must be compared with the fill's old
            // position; that is why the drops are summed and subtracted only after the loop. For
            // "a\nb\nc" with the fill at 4, two breaks are dropped and the fill ends at 2, still
            // before the 'c'.
            if (fill && i < fill->position) ++dropped_before_fill;
            continue;
        }
        text[kept++] = text[i];
    }
    text.resize(kept);
    if (fill) fill->position -= dropped_before_fill;
}

bool is_one_line_of(std::string_view shown, std::string_view text) {
    std::size_t at = 0;
    for (const char c : text) {
        if (c == '\n' || c == '\r') continue;
        // The end of `shown` is tested before it is indexed, as the text may have more characters
        // than it.
        if (at == shown.size() || shown[at] != c) return false;
        ++at;
    }
    // Characters left over in `shown` mean it is longer than the joined text.
    return at == shown.size();
}

HAlign laid_out_alignment(HAlign h, bool right_to_left) {
    if (!right_to_left) return h;
    if (h == HAlign::Left) return HAlign::Right;
    if (h == HAlign::Right) return HAlign::Left;
    return h;
}

std::string formatted_value_text(const Workbook& workbook, const Value& value, std::string_view code) {
    return std::move(formatted_value_with_color(workbook, value, code).text);
}

// Gives the value even on a sheet that shows its formulas, unlike cell_display_text.
std::string cell_formatted_text(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row, std::uint32_t col) {
    if (sheet >= workbook.sheets.size()) return {};
    const Sheet& s = workbook.sheet(sheet);
    const Style& style = workbook.styles.get(effective_style_id(s, row, col));
    return formatted_value_text(workbook, cell_value_at(s, row, col), style.number_format());
}

bool formula_hidden_at(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row, std::uint32_t col) {
    if (sheet >= workbook.sheets.size()) return false;
    const Sheet& s = workbook.sheet(sheet);
    // The hidden flag has no effect while the sheet is unprotected.
    if (!s.protection) return false;
    const auto hidden = [&](std::uint32_t r, std::uint32_t c) {
        return workbook.styles.get(effective_style_id(s, r, c)).protection.hidden;
    };
    const Cell* cell = s.cells.get(row, col);
    // A cell with its own formula answers by its own style. Other cells fall to the spill search,
    // where the style of the anchor decides and not that of the cell asked about.
    if (cell != nullptr && cell->formula) return hidden(row, col);
    for (const auto& [anchor, extent] : s.spill_anchors)
        if (extent.contains(CellRef{row, col})) return hidden(anchor.row, anchor.col);
    return false;
}

namespace {

// The display text of (row, col) into `out`, `cell` the cell stored there
// (null: none), `format_of` the number format of a style id; false when a
// finite General number is to be left out.
template <class FormatOf>
bool display_text_into(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row, std::uint32_t col,
                       const Cell* cell, FormatOf&& format_of, std::string& out, bool general_numbers_left_out) {
    // Reads the sheet without a range check, so callers must make sure the index exists.
    const Sheet& s = workbook.sheet(sheet);
    if (s.show_formulas && cell != nullptr && cell->formula && !formula_hidden_at(workbook, sheet, row, col)) {
        out.assign("=");
        out += cell->formula->text();
        return true;
    }
    const Value* value = cell != nullptr && shows_own_value(*cell) ? &cell->value : cell_or_spill_at(s, row, col);
    // A position without a stored cell has no style of its own and takes the one line_style_id
    // gives.
    const NumberFormat& format = format_of(cell != nullptr ? cell->style : line_style_id(s, row, col));
    if (value == nullptr) {
        // The string may still hold the text of the cell before, as callers can reuse it from cell
        // to cell.
        out.clear();  // nothing to show, whatever the format
        return true;
    }
    // Comes before any write to `out`, which keeps the caller's string untouched on false.
    // Infinities and NaN are still formatted, and a formula shown as text has already returned
    // above.
    if (general_numbers_left_out && format.is_general && value->is_number() && std::isfinite(value->as_number()))
        return false;
    if (value->is_text() && !format.text_section) {
        out.assign(value->as_text());  // a format without a text section shows a text as it is
        return true;
    }
    out = std::move(formatted_value_with_color(workbook, *value, format).text);
    return true;
}

}  // namespace

const NumberFormat& StyleFormats::of(std::uint32_t style_id) {
    const StyleTable& styles = workbook_->styles;
    // The table answers style 0 for every id past its end.
    const std::size_t slot = style_id < styles.size() ? style_id : styles.size();
    // Must come before the reference into by_id_ is taken, since growing the vector may move its
    // slots.
    if (by_id_.size() <= slot) by_id_.resize(std::size_t{styles.size()} + 1);
    NumberFormatPtr& format = by_id_[slot];
    // A filled slot is not compiled again, so a style changed during this object's life would
    // still be shown in its old format.
    if (!format) format = compile_number_format_cached(styles.get(style_id).number_format());
    return *format;
}

bool stored_cell_display_text(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row, std::uint32_t col,
                              const Cell& cell, StyleFormats& formats, std::string& out, bool general_numbers_left_out) {
    return display_text_into(workbook, sheet, row, col, &cell, [&](std::uint32_t id) -> const NumberFormat& {
        return formats.of(id);
    }, out, general_numbers_left_out);
}

std::string cell_display_text(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row, std::uint32_t col) {
    if (sheet >= workbook.sheets.size()) return {};
    // Owns the format that the lambda returns by reference; it has to outlive the call, which goes
    // on using the format after the lambda has returned.
    NumberFormatPtr kept;
    std::string out;
    display_text_into(workbook, sheet, row, col, workbook.sheet(sheet).cells.get(row, col),
                      [&](std::uint32_t id) -> const NumberFormat& {
                          kept = compile_number_format_cached(workbook.styles.get(id).number_format());
                          return *kept;
                      }, out, false);
    return out;
}

std::optional<std::string> date_time_edit_text(const Workbook& workbook, double number, std::string_view code) {
    std::string shown = format_cell_value(Value::number(number), code, workbook).text;
    // The cell's own format is preferred, so the user edits the date in the form shown whenever
    // nothing is lost by it.
    if (edit_text_reads_back(workbook, number, shown)) return shown;

    const DateParts p = date_parts_from_serial(workbook.date_system, number);
    if (!p.valid) return std::nullopt;
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", p.year, p.month, p.day);
    const std::string time = two_digits(p.hour) + ":" + two_digits(p.minute) + ":" + two_digits(p.second);
    std::string candidate;
    // In the 1900 date system 0.5 gives "12:00:00", 45000.25 gives "2023-03-15 06:00:00" and 45000
    // gives "2023-03-15".
    if (number < 1) {
        candidate = time;
    } else if (number != std::floor(number)) {
        candidate = std::string(date) + " " + time;
    } else {
        candidate = date;
    }
    // The candidate carries whole seconds only, so a number with a further fraction of a second
    // fails here and no text is offered.
    if (!edit_text_reads_back(workbook, number, candidate)) return std::nullopt;
    return candidate;
}

std::string cell_edit_text(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row, std::uint32_t col) {
    if (sheet >= workbook.sheets.size()) return {};
    const Sheet& s = workbook.sheet(sheet);
    std::string fallback = cell_input_text_at(s, row, col);
    const Cell* cell = s.cells.get(row, col);
    // Formulas, texts and empty places keep their input text; only constant numbers can go on to
    // be edited as dates.
    if (cell == nullptr || cell->formula || !cell->value.is_number()) return fallback;
    const std::string& code = workbook.styles.get(cell->style).number_format();
    if (!has_date_time_section(*compile_number_format_cached(code))) return fallback;
    // When no date text reads back, the input text is offered after all, so editing does not
    // change the number unnoticed.
    return date_time_edit_text(workbook, cell->value.as_number(), code).value_or(std::move(fallback));
}

}  // namespace kg::sheet
