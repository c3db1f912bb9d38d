/*
 * Builds a spreadsheet-like page whose table cells are made on demand by make_cell as the table
 * asks for them, so no cell contents are stored. SheetViewState holds what must last between
 * calls: row and column sizes, the chosen cell, the sheet names and the picture cache. The current
 * sheet affects the tab strip alone; cells and selection are the same for every sheet.
 */
#include "toolkit/demo/sheet_view.h"

#include <array>

#include "toolkit/core/containers.h"
#include "toolkit/core/tab_strip.h"

namespace kg::toolkit {
namespace {

constexpr std::array<std::uint32_t, 4> kBars = {0x4472C4, 0xED7D31, 0xA5A5A5, 0x70AD47};

// A little column chart of four bars whose heights follow the key.
Image bars_picture(std::uint64_t key) {
    Image img = Image::filled(48, 16);  // transparent: the cell's fill shows through
    for (int b = 0; b < 4; ++b) {
        // Heights run from 3 to 15, so a bar is always visible and stays inside the 16 pixels. Key
        // 0 gives 3, 8, 13 and 5.
        const int h = 3 + static_cast<int>((key * 7 + static_cast<std::uint64_t>(b) * 5) % 13);
        const std::uint32_t colour = 0xFF000000u | kBars[static_cast<std::size_t>(b)];
        for (int y = 16 - h; y < 16; ++y)
            for (int x = 4 + b * 11; x < 12 + b * 11; ++x) img.at(x, y) = colour;
    }
    return img;
}

TableCell make_cell(SheetViewState& st, std::uint64_t row, std::uint64_t col) {
    TableCell cell;
    if (row % 7 == 3) cell.fill = Color::rgb(0xEAF1FB);
    switch (col % 4) {
        case 0: cell.text = "Item " + std::to_string(row + 1); break;
        case 1:
            cell.text = std::to_string((row * 37 + col * 11) % 10'000);
            cell.align = Align::Max;
            break;
        case 2:
            cell.text = column_letters(col) + std::to_string(row + 1);
            cell.color = Color::rgb(0x2E6FD8);
            break;
        default: {
            // The key leaves out the column and repeats every 16 rows, so at most 16 different
            // pictures are needed; a picture the cache no longer has is drawn again.
            const std::uint64_t key = row % 16;
            cell.image = st.pictures.get(key);
            if (!cell.image) cell.image = st.pictures.insert(key, bars_picture(key)).image;
        }
    }
    return cell;
}

}  // namespace

// The renamed entries rely on the loop having filled the list first.
SheetViewState::SheetViewState() {
    for (int i = 1; i <= 14; ++i) sheets.push_back("Sheet" + std::to_string(i));
    sheets[1] = "Sales by region";
    sheets[4] = "Forecast 2027";
    rows.set_size(0, 28);  // a taller first row and a wider first column
    cols.set_size(0, 110);
}

std::string column_letters(std::uint64_t index) {
    std::string out;
    // Letters have no zero digit, hence the n - 1 in each step. Index 27 starts with n = 28: 27 %
    // 26 gives B, then n = 1 gives A in front, so "AB".
    for (std::uint64_t n = index + 1; n > 0; n = (n - 1) / 26) out.insert(out.begin(), static_cast<char>('A' + (n - 1) % 26));
    return out;
}

void sheet_view_app(Context& ctx, SheetViewState& st) {
    TopBottomPanel::top("sheet.title").show(ctx, [&](Ui& ui) {
        ui.strong("A virtual table: 1,000,000 rows x 16,384 columns, only the visible cells made");
    });
    TopBottomPanel::bottom("sheet.status").show(ctx, [&](Ui& ui) {
        std::string where = "No cell chosen";
        if (st.selected)
            where = column_letters(st.selected->col) + std::to_string(st.selected->row + 1) + "  (row " +
                    std::to_string(st.selected->row + 1) + ", column " + std::to_string(st.selected->col + 1) + ")";
        const TextureCacheStats pics = st.pictures.stats();
        ui.small(where + "  |  pictures cached: " + std::to_string(pics.entries) + ", " +
                 std::to_string(pics.bytes / 1024) + " KiB");
    });
    TopBottomPanel::bottom("sheet.tabs").frame(Frame::none()).show(ctx, [&](Ui& ui) {
        TabStripOptions options;
        options.closable = true;
        options.add_button = true;
        options.keyboard = true;
        const TabStripResponse tabs = tab_strip(ui, "sheet tabs", st.sheets, st.sheet, options);
        // The last remaining sheet can't be closed, so st.sheet always has a sheet to name.
        if (tabs.closed && st.sheets.size() > 1) {
            st.sheets.erase(st.sheets.begin() + static_cast<std::ptrdiff_t>(*tabs.closed));
            // Keeps the same sheet current when an earlier one goes: with 5 current, closing 2
            // gives 4. Closing 5 itself leaves 5, now the next sheet, unless it was the last.
            if (st.sheet >= st.sheets.size() || st.sheet > *tabs.closed) st.sheet = st.sheet == 0 ? 0 : st.sheet - 1;
        }
        if (tabs.add_clicked) {
            // The counter never goes down, so closing an added sheet doesn't free its number.
            st.sheets.push_back("New sheet " + std::to_string(++st.added));
            st.sheet = st.sheets.size() - 1;
        }
    });
    CentralPanel().frame(Frame::none()).show(ctx, [&](Ui& ui) {
        VirtualTable("sheet", st.rows, st.cols)
            .column_titles([](std::uint64_t c) { return column_letters(c); })
            .row_titles([](std::uint64_t r) { return std::to_string(r + 1); }, 64)
            .show(ui, st.selected, [&](std::uint64_t r, std::uint64_t c) { return make_cell(st, r, c); });
    });
}

}  // namespace kg::toolkit
