// Plain formulas of a worksheet part that repeat, parsed once. A column
// filled with one formula is written by most programs as a formula per cell
// ("E1*F1", "E2*F2", ... and "TRUE()" for every boolean, as LibreOffice
// writes them): a text seen before is the same formula, and a text that is
// an earlier one with its references moved as far as its cell moved gets
// that formula's tree moved: it follows that tree by its offset, as a
// shared formula's cells do, and keeps its own text (no tree of its own is
// held). Either way the formula is the one parsing its own text gives (the
// same text, tree and legacy mark).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/model/formula/expr.h"
#include "components/model/workbook/cell.h"

namespace kg::sheet::io {

class RepeatedFormulas {
public:
    // The formula of a plain `f` at `at`, read as a formula of the time
    // before dynamic arrays: parse_formula_input(text), marked legacy.
    // `text` is the model's text (trimmed, the file's names converted).
    SharedFormula formula(std::string_view text, CellRef at);

    // Texts kept at most, and the longest kept: a part of many different
    // formulas holds a few hundred kilobytes here at most.
    static constexpr std::size_t kMaxKept = 4096;
    static constexpr std::size_t kMaxTextBytes = 256;

private:
    // A reference of a text: where it stands and what it says.
    struct Found {
        std::uint32_t at = 0, end = 0;
        CellAddr cell;
    };
    struct Kept {
        SharedFormula formula;  // the first cell's
        CellRef at;
        // For a text with references: whether another cell's text of the
        // same key may take the first one's tree moved (checked once, when
        // a second cell asks).
        enum class Moves : std::uint8_t { Unchecked, Yes, No } moves = Moves::Unchecked;
        SharedFirstTree first;  // the first cell's tree as its followers hold it (once they may)
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // The key of `text` at `at` into key_ and its references into found_;
    // false when the text cannot be kept (too long, or holding a byte no
    // formula text of a file holds).
    bool make_key(std::string_view text, CellRef at);
    bool moves_checked(Kept& kept, std::string_view key);

    std::unordered_map<std::string, Kept, KeyHash, std::equal_to<>> kept_;
    std::string key_;
    std::vector<Found> found_;
    SharedFormulaFollowers followers_;  // the records of the moved cells
};

}  // namespace kg::sheet::io
