// R1C1 reference text to A1 text, against the formula cell (INDIRECT with
// its a1 argument FALSE).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kg::sheet {

struct R1C1Conversion {
    std::optional<std::string> text;  // the A1 text
    bool error = false;               // an index outside the sheet (#REF!)
    // Neither set: the text has no R1C1 form.
};

// "R[-1]C" in C5 -> "C4"; "R1C1:R2C2" -> "$A$1:$B$2"; "Sheet2!R1C1" keeps its
// sheet prefix.
R1C1Conversion r1c1_to_a1(std::string_view text, std::uint32_t row, std::uint32_t col);

}  // namespace kg::sheet
