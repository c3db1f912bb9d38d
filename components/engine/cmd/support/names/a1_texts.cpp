/*
 * Formats lists of ranges and cells as A1 texts, one per entry, and picks the first non-blank
 * piece of a comma-separated list.
 */
#include "components/engine/cmd/support/names/a1_texts.h"

#include "base/unicode_text.h"

namespace kg::sheet {

std::vector<std::string> ranges_to_a1_texts(const std::vector<RangeRef>& ranges) {
    std::vector<std::string> out;
    out.reserve(ranges.size());
    for (const RangeRef& r : ranges) out.push_back(range_ref_to_a1(r));
    return out;
}

std::vector<std::string> cells_to_a1_texts(const std::vector<CellRef>& cells) {
    std::vector<std::string> out;
    out.reserve(cells.size());
    for (const CellRef& c : cells) out.push_back(cell_ref_to_a1(c));
    return out;
}

std::optional<std::string_view> first_reference_piece(std::string_view text) {
    // " , B2:C3 ,D4" gives "B2:C3"; a text of only commas and spaces gives nullopt.
    for (std::string_view piece : kg::split_at(text, ',')) {
        piece = kg::trim_unicode_space(piece);
        if (!piece.empty()) return piece;
    }
    return std::nullopt;
}

}  // namespace kg::sheet
