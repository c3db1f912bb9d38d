// The built-in cell styles a styles part names by number (a cellStyle's
// builtinId): Normal 0, the number-format styles, the hyperlink styles, the
// titles, data and model styles, the four of each accent colour.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kg::formats::xlsx {

// The id of a built-in style by its English name as the files spell it
// ("Heading 1", "20% - Accent3"); none for any other name. The outline
// styles (RowLevel_n, ColLevel_n: ids 1 and 2 with a level) are not listed.
std::optional<std::uint32_t> builtin_cell_style_id(std::string_view name);
// The English name of a built-in style by its id (the inverse of the above);
// none for an id it does not list.
std::optional<std::string> builtin_cell_style_name(std::uint32_t id);

}  // namespace kg::formats::xlsx
