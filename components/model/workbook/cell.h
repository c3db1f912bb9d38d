// One stored cell and its formula.
//
// A cell keeps its value (for a formula cell, the last computed result), an
// optional formula and a style index. A formula keeps its text, the range of
// an array formula, and the parsed tree so recalculation does not parse the
// text again. Formulas are immutable and shared: copies of a cell, and copied
// bands, point at the same Formula; a changed formula is a new one. A
// rewritten formula may keep only its tree and print its text when it is
// first read: the text is then the same as if printed at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "components/core/cell_ref.h"
#include "components/core/value.h"

namespace kg::sheet {

struct Expr;
struct Formula;
using SharedFormula = std::shared_ptr<const Formula>;

// The first cell's tree of a shared formula as its followers hold it: one
// pointer to a counted record of the tree, so that a follower's Formula is
// no larger than a plain one.
class SharedFirstTree {
public:
    SharedFirstTree() = default;
    explicit SharedFirstTree(std::shared_ptr<const Expr> tree);
    SharedFirstTree(const SharedFirstTree& other) noexcept;
    SharedFirstTree(SharedFirstTree&& other) noexcept : record_(std::exchange(other.record_, nullptr)) {}
    SharedFirstTree& operator=(SharedFirstTree other) noexcept {
        std::swap(record_, other.record_);
        return *this;
    }
    ~SharedFirstTree();

    explicit operator bool() const { return record_ != nullptr; }
    // The tree; null when none is held.
    const std::shared_ptr<const Expr>& tree() const;

private:
    struct Record;
    Record* record_ = nullptr;
};

struct Formula {
    std::optional<RangeRef> array;    // the range of an array formula
private:
    std::int32_t shared_drow_ = 0;  // beside `array`, in room its alignment leaves
public:
    // Parsed tree; absent when the text does not parse, and for a cell that
    // follows a shared formula (`ast_shared` makes its tree).
    std::shared_ptr<const Expr> ast;

    Formula() = default;
    // A formula of this text as stored (without the leading "=").
    explicit Formula(std::string text, std::optional<RangeRef> array_range = std::nullopt,
                     std::shared_ptr<const Expr> tree = nullptr);
    Formula(const Formula& other);
    Formula(Formula&& other) noexcept;
    Formula& operator=(const Formula& other);
    Formula& operator=(Formula&& other) noexcept;
    ~Formula() = default;

    // The text without the leading "=". Invariant: when `ast` is present,
    // the text is the printer's text of it. A formula made by
    // `formula_from_expr_printed_on_demand` prints it on the first read;
    // reads from several threads are safe (one prints, the others wait).
    const std::string& text() const;
    // Stores a text as it stands (a tree set beside it must print as it).
    void set_text(std::string text);

    // An owned copy of the tree, or the text parsed now (none when it does
    // not parse). The formula is not changed.
    std::optional<Expr> ast_copy() const;
    // The kept tree itself, or a new tree parsed from the text that is
    // returned but not stored; null when the text does not parse.
    std::shared_ptr<const Expr> ast_shared() const;

    // Refers to the first cell's tree of a shared formula instead of holding
    // a tree of its own: its tree is that tree moved by its offset.
    bool follows_shared() const { return static_cast<bool>(shared_first_); }
    // The first cell's tree and this cell's offset from it (null when the
    // formula does not follow one).
    const std::shared_ptr<const Expr>& shared_first_tree() const { return shared_first_.tree(); }
    std::int32_t shared_row_offset() const { return shared_drow_; }

    // Read from a file as a formula of the time before dynamic arrays (no
    // dynamic-array mark): where a range or array meets a place that takes
    // one value, its tree holds the intersection ("@") that such formulas
    // imply, and files get it back in that form.
    bool legacy() const { return legacy_; }
    void mark_legacy() { legacy_ = true; }
    std::int32_t shared_col_offset() const { return shared_dcol_; }

private:
    friend class SharedFormulaFollowers;
    friend SharedFormula shared_formula_follower(const SharedFirstTree& first, std::int32_t row_offset,
                                                 std::int32_t col_offset, bool legacy);
    // The follower parts of a formula made without any (see shared_formula_follower).
    void follow(const SharedFirstTree& first, std::int32_t row_offset, std::int32_t col_offset, bool legacy);
    friend Formula formula_from_expr_printed_on_demand(Expr tree);
    friend SharedFormula shared_formula_printed_on_demand(std::shared_ptr<const Expr> tree, std::optional<RangeRef> array_range);
    // Written once, under a lock, while `text_pending_` is set; read only
    // after it is seen clear.
    mutable std::string text_;
    mutable std::atomic<bool> text_pending_{false};
    bool legacy_ = false;  // in room the alignment leaves
    std::int32_t shared_dcol_ = 0;
    SharedFirstTree shared_first_;
};

// Same text bytes, same array range, and both trees absent or both present
// and structurally equal (a follower of a shared formula counts as having
// the tree it makes).
bool formulas_equal(const Formula& a, const Formula& b);

// From formula text as typed, with or without one leading "=". A text that
// parses is stored in the printer's form with its tree; one that does not is
// kept as typed (after the "="), without a tree, and evaluation reports it.
Formula parse_formula_input(std::string_view text);
// From a tree the engine built or rewrote.
Formula formula_from_expr(Expr tree);
// The same formula, its text printed on the first read instead of now: for
// rewrites of many formulas (a structural edit) whose texts few read.
Formula formula_from_expr_printed_on_demand(Expr tree);
// The same, made in its shared record at once (one allocation, no moves).
SharedFormula shared_formula_printed_on_demand(std::shared_ptr<const Expr> tree, std::optional<RangeRef> array_range);
// A cell of a shared formula that is not its first: `first` (holding a tree;
// made once for all the cells of the shared formula) is the first cell's
// tree, the offsets this cell's place minus that cell's.
// The tree and text are those of `first` with its relative references moved
// by the offsets, wrapping around the sheet's edges as the file format has
// it; they are made when read.
SharedFormula shared_formula_follower(const SharedFirstTree& first, std::int32_t row_offset, std::int32_t col_offset,
                                     bool legacy = false);

// Makes the followers of shared formulas for a reader of many (a column of
// a million of them): their records in blocks, each follower's pointer
// sharing its block's count instead of a heap block and a count of its own
// (88 bytes a follower instead of 112). The blocks grow from kFirstBlock
// records to kBlock, so a maker that makes a few (a sheet of many in a
// workbook) leaves little room unused. A block lives while any of its
// followers does, so a maker is for followers made together that stay
// together (the cells of a file being read). One maker per thread.
class SharedFormulaFollowers {
public:
    static constexpr std::size_t kFirstBlock = 8;
    static constexpr std::size_t kBlock = 256;
    // As shared_formula_follower.
    SharedFormula make(const SharedFirstTree& first, std::int32_t row_offset, std::int32_t col_offset, bool legacy = false);
    // The same with its text known already (a file's text of the cell):
    // `text` must be the printer's text of the moved tree. Kept as it
    // stands, so reading it prints nothing.
    SharedFormula make_with_text(const SharedFirstTree& first, std::int32_t row_offset, std::int32_t col_offset,
                                 std::string_view text, bool legacy = false);

private:
    Formula* next();  // the next unused record, in a new block when this one is full

    std::shared_ptr<Formula[]> block_;
    std::size_t size_ = 0;  // the records of the current block
    std::size_t used_ = 0;
};

struct Cell {
    Value value;            // Empty, or the result of the formula
    SharedFormula formula;  // null for a constant
    std::uint32_t style = 0;

    // Empty value, no formula and style 0: never stored.
    bool is_empty() const { return value.is_empty() && !formula && style == 0; }
};

// Value equal (NaN never equal), formulas equal, same style index.
bool cells_equal(const Cell& a, const Cell& b);

// A copy of an optional cell: the value copied (texts and arrays shared), the
// formula shared, the style copied.
inline std::optional<Cell> clone_cell_opt(const Cell* cell) {
    return cell != nullptr ? std::optional<Cell>(*cell) : std::nullopt;
}

// Value Empty, the formula, style 0.
Cell cell_from_formula(Formula formula);
// What the formula bar starts from: "=" and the formula text; a text value
// unchanged; otherwise the value's display text ("" for Empty).
std::string cell_input_text(const Cell& cell);

}  // namespace kg::sheet
