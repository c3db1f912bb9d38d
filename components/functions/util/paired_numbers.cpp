#include "components/functions/util/paired_numbers.h"

#include <algorithm>
#include <optional>

#include "components/functions/util/args.h"

namespace kg::sheet {

ValueOr<PairedNumbers> paired_numbers(const Value& first, const Value& second) {
    const SharedArray a = array_arg(first);
    const SharedArray b = array_arg(second);
    // The cells an array stands for count, not the block it holds: areas of
    // different sizes do not pair even where their sheets' cells end alike.
    if (flat_cell_count(*a) != flat_cell_count(*b)) return CellError::NA;
    PairedNumbers out;
    const auto error = walk_cell_pairs(*a, *b, [&](const Value& u, const Value& v, std::uint64_t count) -> std::optional<CellError> {
        if (u.is_error()) return u.as_error();
        if (v.is_error()) return v.as_error();
        if (!u.is_number() || !v.is_number()) return std::nullopt;
        if (count == 1) {
            out.pairs.push_back({u.as_number(), v.as_number()});
        } else if (!out.repeats.empty() && out.repeats.back().pair.first == u.as_number() &&
                   out.repeats.back().pair.second == v.as_number()) {
            // Only fills meet in stretches: one pair while no band changes them.
            out.repeats.back().count += count;
        } else {
            out.repeats.push_back({{u.as_number(), v.as_number()}, count});
        }
        return std::nullopt;
    });
    if (error) return *error;
    return out;
}

}  // namespace kg::sheet
