// CellKey: one cell of one sheet, the key of the dependency graph and of
// recalculation, with the fast unkeyed hash every map of the graph and of a
// recalculation pass uses.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>

namespace cellforge {

struct CellKey {
    std::uint64_t sheet = 0;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    friend auto operator<=>(const CellKey&, const CellKey&) = default;
    friend bool operator==(const CellKey&, const CellKey&) = default;
};

// Hash order never reaches a user-visible result: recalculation sorts its
// cell lists, so a plain multiply-and-fold mix is enough.
inline std::uint64_t mix_hash(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    return x;
}

struct CellKeyHash {
    std::size_t operator()(const CellKey& k) const {
        return mix_hash((k.sheet << 52) ^ (std::uint64_t{k.row} << 14) ^ k.col ^ (k.sheet >> 12));
    }
};

// (sheet, column): the key of a column index.
struct SheetColumn {
    std::uint64_t sheet = 0;
    std::uint32_t col = 0;
    friend bool operator==(const SheetColumn&, const SheetColumn&) = default;
};

struct SheetColumnHash {
    std::size_t operator()(const SheetColumn& k) const { return mix_hash((k.sheet << 20) ^ k.col); }
};

}  // namespace cellforge
