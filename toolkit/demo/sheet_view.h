// The gallery's sheet view: a virtual table of 1,000,000 rows and 16,384
// columns with column letters and row numbers (cells made on demand: a
// label, a number, a small chart picture from a texture cache, a coloured
// band every seventh row), a tab strip of sheets below it (more than fit,
// closable, with an add button and Ctrl+PageUp / Ctrl+PageDown), and a
// status line naming the chosen cell. `kg-ui-demo` shows it as its
// "virtual-table" and "tabs" scenes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/core/size_table.h"
#include "toolkit/core/virtual_table.h"
#include "toolkit/paint/texture_cache.h"

namespace kg::toolkit {

inline constexpr std::uint64_t kSheetViewRows = 1'000'000;
inline constexpr std::uint64_t kSheetViewCols = 16'384;

struct SheetViewState {
    SizeTable rows{kSheetViewRows, 20};
    SizeTable cols{kSheetViewCols, 84};
    std::optional<CellIndex> selected;
    std::vector<std::string> sheets;
    std::size_t sheet = 0;
    int added = 0;
    TextureCache pictures{1 << 20};
    SheetViewState();
};

void sheet_view_app(Context& ctx, SheetViewState& state);

// Spreadsheet column letters of a 0-based index: A, Z, AA, XFD.
std::string column_letters(std::uint64_t index);

}  // namespace kg::toolkit
