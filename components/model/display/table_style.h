// Table styles: the family and number of a style name, the colours a style
// contributes, and the style a cell of a formatted table is drawn with.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "components/model/workbook/tables_filters.h"
#include "components/model/workbook/style.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

enum class TableStyleFamily : std::uint8_t { Light, Medium, Dark };

struct TableStyleName {
    TableStyleFamily family = TableStyleFamily::Medium;
    std::uint32_t number = 2;
    friend bool operator==(const TableStyleName&, const TableStyleName&) = default;
};

struct TableStyleColors {
    std::optional<Color> header_font;
    std::optional<Color> header_fill;
    std::optional<Color> stripe_fill;      // the first, third, ... stripe
    std::optional<Color> alt_stripe_fill;  // the other stripes and unbanded body cells
    std::optional<Color> header_rule;      // thin line under the header (and a Light table's last row)
    std::optional<Color> total_rule;       // double line above the totals row
    bool header_bold = true;
};

// "TableStyleMedium9" is (Medium, 9); an unknown family gives (Medium, 2); a
// number of 0 or 1 gives 1; a missing or unreadable number gives 2.
TableStyleName parse_table_style_name(std::string_view name);
TableStyleColors table_style_colors(std::string_view name);
// The cell's effective style with the table's header, totals, stripe and
// first/last column formatting; a fill or font colour of the cell's own wins.
Style cell_style_with_table_format(const Workbook& workbook, std::uint32_t sheet, const Table& table,
                                   std::uint32_t row, std::uint32_t col);

}  // namespace kg::sheet
