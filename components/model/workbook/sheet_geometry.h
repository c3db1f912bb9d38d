// Row and column geometry: sizes, offsets from the sheet's top or left edge,
// and the line at an offset. Lines without a LineInfo have the sheet default
// size; hidden lines have size 0 and cover no offsets.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "components/model/workbook/sheet_anchor.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// 0 when hidden, the stored size when set, else the sheet default.
float row_height(const Sheet& sheet, std::uint32_t row);
float column_width(const Sheet& sheet, std::uint32_t col);
// Sum of the sizes of every line before it (linear in the map size).
double row_top_offset(const Sheet& sheet, std::uint32_t row);
double column_left_offset(const Sheet& sheet, std::uint32_t col);

// The line covering `offset` when lines of `default_size` (except those in
// `lines`) lie end to end from 0; at most line_count - 1 (linear in the map).
std::uint32_t line_at_offset(double offset, double default_size, const LineMap& lines, std::uint32_t line_count);

// The cell holding a drawing object's bottom-right corner and the corner's
// offset into it, in the sheet's current geometry.
struct AnchorEnd {
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    float offset_x = 0;
    float offset_y = 0;
    friend bool operator==(const AnchorEnd&, const AnchorEnd&) = default;
};
// The corner is the anchor cell's edge plus the offset plus the size (a
// negative size counts as 0); the end cell is the line holding it, at most
// the last row or column.
AnchorEnd anchor_end_cell(const Sheet& sheet, const Anchor& anchor);

// ---- a one-line text running over its neighbours
// Whether another cell's one-line text may run over this one: it shows no
// value (a stored cell's own when it holds a value or a formula, else a
// spilled array's covering it, so a formula whose result is the empty value
// leaves it free while one giving "" or 0 does not) and no range of
// `merges` covers it.
bool cell_free_for_overflow(const Sheet& sheet, std::uint32_t row, std::uint32_t col,
                            const std::vector<RangeRef>& merges);
// The first column from `from` to `to` of a row (the last one with
// `last_of_run`) that is not free for overflow (cell_free_for_overflow),
// none when all are; proportional to the row's stored and spilled cells in
// the run and to `merges`, not to the run's length.
std::optional<std::uint32_t> overflow_stop(const Sheet& sheet, std::uint32_t row, std::uint32_t from, std::uint32_t to,
                                           const std::vector<RangeRef>& merges, bool last_of_run);

// The side a text runs out of its cell: a left-aligned one to the right, a
// right-aligned one to the left, a centred one half each way.
enum class OverflowSide : std::uint8_t { Right, Left, Both };

// How far a cell's one-line text `excess` sheet pixels wider than its cell
// runs over the free cells beside it (cell_free_for_overflow), in sheet pixels
// beyond the cell's left and right edges, and the columns it reaches. Whole
// columns are taken until the excess (half of it each way when centred) is
// covered; the first cell that may not be run over, the columns
// `first_col` and `last_col` or kMaxTextOverflow pixels end a side. Hidden
// columns add nothing and are run over as shown ones are (one holding a
// value stops the text); `columns` is the sheet's column index
// (LineOffsets::build of its columns), through which a run of hidden
// columns is passed at once.
constexpr double kMaxTextOverflow = 20'000;
struct TextOverflow {
    double left = 0;
    double right = 0;
    std::uint32_t first_col = 0;
    std::uint32_t last_col = 0;
};
class LineOffsets;
TextOverflow text_overflow(const Sheet& sheet, const LineOffsets& columns, std::uint32_t row, std::uint32_t col,
                           OverflowSide side, double excess, const std::vector<RangeRef>& merges,
                           std::uint32_t first_col = 0, std::uint32_t last_col = kLastCol);

// An index over one axis for fast offset look-ups (the grid's scrolling).
// Built from the line map; after sizes change, build a new one.
class LineOffsets {
public:
    static LineOffsets build(const LineMap& lines, double default_size, std::uint32_t line_count);
    double offset_of(std::uint32_t index) const;    // logarithmic
    std::uint32_t index_at(double offset) const;    // same answers as line_at_offset
    // The first line from `from` on that shows (a size above 0), the line
    // count when none does; logarithmic, however long the hidden run it
    // jumps.
    std::uint32_t next_shown(std::uint32_t from) const;
    // The last line at or before `from` that shows, the line count when
    // none does; logarithmic as next_shown.
    std::uint32_t prev_shown(std::uint32_t from) const;
    // The lines from `first` to `last` that show, in order: what a walk
    // over a block of lines visits, at a look-up a line shown.
    std::vector<std::uint32_t> shown_lines(std::uint32_t first, std::uint32_t last) const;

private:
    struct Entry {
        double start;
        std::uint32_t index;
        // The first line from this one on that shows (the line count when
        // none): past the run of lines without size it starts.
        std::uint32_t shown_from;
        double size;
    };
    std::vector<Entry> entries_;
    double default_size_ = 0;
    std::uint32_t line_count_ = 0;
};

}  // namespace kg::sheet
