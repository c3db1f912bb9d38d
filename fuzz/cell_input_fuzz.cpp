// Typed cell input on any text, in both date systems: no crash, and a text
// read as a number gives a finite number.
#include <cmath>
#include <string_view>

#include "components/core/cell_input.h"
#include "fuzz/fuzz_target.h"

KG_FUZZ_TARGET(cell_input) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (auto system : {kg::sheet::DateSystem::D1900, kg::sheet::DateSystem::D1904}) {
        const kg::sheet::CellInput input = kg::sheet::parse_cell_input(text, system);
        if (input.value.is_number()) KG_FUZZ_EXPECT(std::isfinite(input.value.as_number()));
        if (auto n = kg::sheet::parse_cell_number_text(text, system)) KG_FUZZ_EXPECT(std::isfinite(*n));
    }
    return 0;
}
