/*
 * Pairs the sheets of two workbook versions in passes, from the strongest evidence to the weakest;
 * a sheet paired in one pass is out of play for the later ones.
 */
#include "components/model/workbook/sheet_places.h"

namespace kg::sheet {

std::vector<std::optional<std::size_t>> sheet_places_after(const std::vector<SharedSheet>& before,
                                                           const std::vector<SharedSheet>& after) {
    std::vector<std::optional<std::size_t>> to(before.size());
    std::vector<bool> claimed(after.size(), false);
    const auto pass = [&](const auto& same) {
        for (std::size_t i = 0; i < before.size(); ++i) {
            for (std::size_t j = 0; j < after.size() && !to[i]; ++j) {
                if (claimed[j] || !same(i, j)) continue;
                to[i] = j;
                claimed[j] = true;
            }
        }
    };
    pass([&](std::size_t i, std::size_t j) { return before[i] == after[j]; });
    pass([&](std::size_t i, std::size_t j) { return before[i]->name == after[j]->name; });
    // With equal counts, [A, B, C] turned into [A, X, C] pairs A and C first, then B with X at
    // place 1.
    if (before.size() == after.size()) pass([](std::size_t i, std::size_t j) { return i == j; });
    return to;
}

}  // namespace kg::sheet
