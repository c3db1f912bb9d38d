// A table of any size over a virtual scroll area: the caller gives the size
// tables of its rows and columns and a function that makes one cell, and
// each frame the table asks only for the cells that show (with a million
// rows, the few dozen on screen). Optional column titles above and row
// titles beside the cells scroll with them; a cell is chosen by a click or,
// while the table has the focus, by the keys (arrows, Page Up and Down,
// Home and End in the row, Ctrl+Home and Ctrl+End to the first and last
// cell), and the area scrolls to show it. For a few rows of texts, `table`
// (widgets.h) is simpler.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/core/virtual_scroll.h"
#include "toolkit/image/image.h"

namespace kg::toolkit {

struct CellIndex {
    std::uint64_t row = 0;
    std::uint64_t col = 0;
    friend bool operator==(const CellIndex&, const CellIndex&) = default;
};

// One cell as the caller's function makes it: a fill, a picture fitted into
// the cell (its proportions kept), a text aligned in the cell and cut at
// its edges.
struct TableCell {
    std::string text;
    Align align = Align::Min;
    std::optional<Color> color;  // of the text; default: the theme's
    std::optional<Color> fill;
    std::shared_ptr<const Image> image;
};

using CellSource = std::function<TableCell(std::uint64_t row, std::uint64_t col)>;
using TitleSource = std::function<std::string(std::uint64_t index)>;

struct VirtualTableResponse {
    Response response;  // the cells' region (it takes the focus)
    ScrollView view;    // what showed: the rows and columns laid out
    std::optional<CellIndex> clicked;  // the cell clicked this frame
};

class VirtualTable {
public:
    // The tables must outlive `show`.
    VirtualTable(std::string_view id_salt, const SizeTable& rows, const SizeTable& cols)
        : salt_(id_salt), rows_(&rows), cols_(&cols) {}
    // The table's size, titles and bars included; default: the room left.
    VirtualTable& size(Size s) {
        size_ = s;
        return *this;
    }
    // Titles above the columns, in a row of this height (default: the rows'
    // default height).
    VirtualTable& column_titles(TitleSource titles, std::optional<double> height = std::nullopt) {
        column_titles_ = std::move(titles);
        header_height_ = height;
        return *this;
    }
    // Titles beside the rows, in a column of this width.
    VirtualTable& row_titles(TitleSource titles, double width = 48) {
        row_titles_ = std::move(titles);
        row_header_width_ = width;
        return *this;
    }
    VirtualTable& grid_lines(bool on) {
        grid_lines_ = on;
        return *this;
    }
    VirtualTable& striped(bool on) {
        striped_ = on;
        return *this;
    }
    // Scrolls to show a cell (after the frame's input).
    VirtualTable& reveal(CellIndex cell) {
        reveal_ = cell;
        return *this;
    }

    // Lays the table out; `selected` is painted chosen and changes with a
    // click or the keys (the response is then `changed`).
    VirtualTableResponse show(Ui& ui, std::optional<CellIndex>& selected, const CellSource& cell) const;

private:
    std::string salt_;
    const SizeTable* rows_;
    const SizeTable* cols_;
    std::optional<Size> size_;
    TitleSource column_titles_;
    std::optional<double> header_height_;
    TitleSource row_titles_;
    double row_header_width_ = 0;
    bool grid_lines_ = true;
    bool striped_ = false;
    std::optional<CellIndex> reveal_;
};

}  // namespace kg::toolkit
