// Typed cell input on any text, in both date systems: no crash, and a text
// read as a number gives a finite number.
#include <cmath>
#include <string_view>

#include "core/cell_input.h"
#include "fuzz_target.h"

KG_FUZZ_TARGET(cell_input) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (auto system : {cellforge::DateSystem::D1900, cellforge::DateSystem::D1904}) {
        const cellforge::CellInput input = cellforge::parse_cell_input(text, system);
        if (input.value.is_number()) KG_FUZZ_EXPECT(std::isfinite(input.value.as_number()));
        if (auto n = cellforge::parse_cell_number_text(text, system)) KG_FUZZ_EXPECT(std::isfinite(*n));
    }
    return 0;
}
