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
#include <cstddef>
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
class SharedFormulaFollowers;

// A shared, immutable formula in one word, so that a stored cell is no
// larger than it must be. A formula made alone (`make_formula`) keeps its
// count of uses in the word before it; a follower made in a block of
// `SharedFormulaFollowers` counts on its block (its pointer carries a mark,
// the record its place in the block). Counts are atomic: formulas are
// shared across threads as a std::shared_ptr is.
class SharedFormula {
public:
    SharedFormula() noexcept = default;
    SharedFormula(std::nullptr_t) noexcept {}  // a null pointer converts, as to std::shared_ptr
    SharedFormula(const SharedFormula& other) noexcept : bits_(other.bits_) {
        if (bits_ != 0) add_use();
    }
    SharedFormula(SharedFormula&& other) noexcept : bits_(std::exchange(other.bits_, 0)) {}
    SharedFormula& operator=(const SharedFormula& other) noexcept {
        SharedFormula(other).swap(*this);
        return *this;
    }
    SharedFormula& operator=(SharedFormula&& other) noexcept {
        SharedFormula(std::move(other)).swap(*this);
        return *this;
    }
    SharedFormula& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    ~SharedFormula() {
        if (bits_ != 0) drop_use();
    }

    void reset() noexcept { SharedFormula().swap(*this); }
    void swap(SharedFormula& other) noexcept { std::swap(bits_, other.bits_); }

    const Formula* get() const noexcept { return reinterpret_cast<const Formula*>(bits_ & ~kInBlock); }
    const Formula& operator*() const noexcept { return *get(); }
    const Formula* operator->() const noexcept { return get(); }
    explicit operator bool() const noexcept { return bits_ != 0; }
    // The uses of the formula (of its block, for a follower made in one); 0
    // for none.
    long use_count() const noexcept;
    // Where a use is counted, to prefetch before many are taken or given
    // back (for a follower in a block, its record, which names the block).
    const void* count_hint() const noexcept;

    friend bool operator==(const SharedFormula& a, const SharedFormula& b) noexcept { return a.get() == b.get(); }
    friend bool operator==(const SharedFormula& a, std::nullptr_t) noexcept { return a.bits_ == 0; }

private:
    friend class SharedFormulaFollowers;
    friend SharedFormula make_formula(Formula formula);
    static constexpr std::uintptr_t kInBlock = 1;  // the mark of a follower made in a block
    struct Count {
        std::atomic<std::uint32_t> uses{1};
        std::uint32_t unused = 0;  // keeps the formula after it aligned
    };
    // Takes over one use already counted.
    static SharedFormula adopt(const Formula* f, bool in_block) noexcept {
        SharedFormula p;
        p.bits_ = reinterpret_cast<std::uintptr_t>(f) | (in_block ? kInBlock : 0);
        return p;
    }
    std::atomic<std::uint32_t>& uses() const noexcept;
    void add_use() const noexcept { uses().fetch_add(1, std::memory_order_relaxed); }
    void drop_use() const noexcept {
        if (uses().fetch_sub(1, std::memory_order_acq_rel) == 1) free_last();
    }
    void free_last() const noexcept;  // the last use went: the record, or its block

    std::uintptr_t bits_ = 0;
};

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
    friend class SharedFormula;
    friend class SharedFormulaFollowers;
    friend SharedFormula follower_copy(const Formula& formula, SharedFirstTree& first, std::int64_t row_delta,
                                       std::int64_t col_delta, SharedFormulaFollowers* maker,
                                       const SharedFormula* neighbour);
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
    // A follower's place in its block of SharedFormulaFollowers (which finds
    // the block's count); not part of the formula, so never copied.
    std::uint8_t block_index_ = 0;
    std::int32_t shared_dcol_ = 0;
    SharedFirstTree shared_first_;
};

// The count's header of a block of followers, just before its records.
struct FollowerBlockHeader {
    std::atomic<std::uint32_t> uses{1};
    std::uint32_t size = 0;  // the records made in the block
};

inline std::atomic<std::uint32_t>& SharedFormula::uses() const noexcept {
    char* const f = reinterpret_cast<char*>(bits_ & ~kInBlock);
    if ((bits_ & kInBlock) == 0) return reinterpret_cast<Count*>(f - sizeof(Count))->uses;
    const std::size_t index = reinterpret_cast<const Formula*>(f)->block_index_;
    return reinterpret_cast<FollowerBlockHeader*>(f - index * sizeof(Formula) - sizeof(FollowerBlockHeader))->uses;
}

inline long SharedFormula::use_count() const noexcept {
    return bits_ != 0 ? static_cast<long>(uses().load(std::memory_order_relaxed)) : 0;
}

inline const void* SharedFormula::count_hint() const noexcept {
    const char* const f = reinterpret_cast<const char*>(bits_ & ~kInBlock);
    return (bits_ & kInBlock) == 0 ? static_cast<const void*>(f - sizeof(Count))
                                    : static_cast<const void*>(&reinterpret_cast<const Formula*>(f)->block_index_);
}

// A formula shared from here on: its record and count in one allocation.
SharedFormula make_formula(Formula formula);

// Same text bytes, same array range, and both trees absent or both present
// and structurally equal (a follower of a shared formula counts as having
// the tree it makes).
bool formulas_equal(const Formula& a, const Formula& b);

// From formula text as typed, with or without one leading "=". A text that
// parses is stored in the printer's form with its tree; one that does not is
// kept as typed (after the "="), without a tree, and evaluation reports it.
Formula parse_formula_input(std::string_view text);
// Formula text a file stored, kept as it stands (parsed when first needed)
// unless a range in it is written bottom-right first ("C6:C5"): that text is
// stored in the printer's form, which orders the range, as typing it would.
std::string stored_formula_text(std::string text);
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
// The formula copied `row_delta` rows and `col_delta` columns away (its
// relative references moved, as a fill or a sort moves them) as a follower
// of a first tree: the formula's own first tree when it follows one, else
// its own tree, held in `first` for the further copies of it (left as it is
// when it holds one already). A follower is a record of a few words where a
// moved tree of its own costs hundreds of bytes a cell. Null where the two
// differ or no follower serves: an array formula, a text that does not
// parse, references that leave the sheet where the formula stands or where
// it goes (a follower wraps round the sheet's edges, a moved tree turns
// them #REF!). The follower is made by `maker` when given (a record in its
// block, for a command copying many), else on its own; where `neighbour` is
// that very follower already (the formula the destination held before a
// sort), it is shared instead of made again.
SharedFormula follower_copy(const Formula& formula, SharedFirstTree& first, std::int64_t row_delta, std::int64_t col_delta,
                            SharedFormulaFollowers* maker = nullptr, const SharedFormula* neighbour = nullptr);

// Makes the followers of shared formulas for a reader of many (a column of
// a million of them): their records in blocks, each follower counting its
// uses on its block instead of a heap block and a count of its own (88
// bytes a follower instead of 112). The blocks grow from kFirstBlock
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

    // A moved copy of `old` as a follower of the same shared formula, its
    // offsets moved by `row_moved` and `col_moved`, when that follower's tree
    // is `moved` (the tree the move rewrote old's to): a follower of 88 bytes
    // in place of a tree record of its own, which holds a few hundred. Null
    // when old follows no shared formula, is an array formula, or the
    // follower's tree differs (a reference the move treats otherwise than
    // the offset, one wrapping around the sheet's edge). It keeps old's
    // legacy mark (a file's formula moved is still that formula; the
    // package writer gives either form the same text). Where `neighbour` is
    // that very follower already (the next cell of a filled column, onto
    // whose place a shift moves old), it is shared instead of made again.
    SharedFormula make_moved(const Formula& old, std::int64_t row_moved, std::int64_t col_moved, const Expr& moved,
                             const SharedFormula* neighbour = nullptr);

    static_assert(kBlock <= 256, "a record's place in its block is one byte");

    SharedFormulaFollowers() = default;
    SharedFormulaFollowers(SharedFormulaFollowers&& other) noexcept
        : block_(std::exchange(other.block_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    SharedFormulaFollowers& operator=(SharedFormulaFollowers&& other) noexcept {
        std::swap(block_, other.block_);
        std::swap(size_, other.size_);
        return *this;
    }
    ~SharedFormulaFollowers() { drop_block(); }

private:
    Formula* next();  // the next unused record, in a new block when this one is full
    void drop_block() noexcept;  // gives back the maker's use of its block

    FollowerBlockHeader* block_ = nullptr;  // the current block, with a use of the maker's
    std::size_t size_ = 0;                  // the records the current block has room for
};

// The trees of formulas met one after another by a pass over many (an
// evaluation, a registration of what formulas read): a formula's own tree as
// it is, and a follower's kept for its first tree, one per first tree met
// lately (a row of a list holds followers of a few). The next follower of
// the same first tree has its references set in the kept tree instead of the
// first tree copied, so a pass over a filled column makes no tree per cell.
// A tree is lent until its handle goes; a follower met while the tree kept
// for its first tree is lent (an evaluation reaching the next cell of a
// chain down its column) gets a tree of its own. One pass, one thread.
// Holds the one lock of first prints of formula texts (Formula::text) for
// a walk that reads the texts of many formulas (a search through every
// cell): the texts read on this thread while it lives take no lock each.
// Another thread's first print waits until it ends; nothing that waits on
// another thread's print may run while it lives. Holds nest.
class FormulaPrintHold {
public:
    FormulaPrintHold();
    ~FormulaPrintHold();
    FormulaPrintHold(const FormulaPrintHold&) = delete;
    FormulaPrintHold& operator=(const FormulaPrintHold&) = delete;
};

class FollowerTrees {
public:
    class Lent {
    public:
        Lent(Lent&& other) noexcept
            : tree_(other.tree_), busy_(std::exchange(other.busy_, nullptr)), own_(std::move(other.own_)) {}
        Lent(const Lent&) = delete;
        Lent& operator=(const Lent&) = delete;
        Lent& operator=(Lent&&) = delete;
        ~Lent() {
            if (busy_ != nullptr) *busy_ = false;
        }
        // Null for a formula whose text does not parse.
        const Expr* get() const { return tree_; }
        const Expr& operator*() const { return *tree_; }

    private:
        friend class FollowerTrees;
        Lent() = default;
        const Expr* tree_ = nullptr;
        bool* busy_ = nullptr;                // the kept tree's mark while lent
        std::shared_ptr<const Expr> own_;     // a tree made for this formula alone
    };
    Lent tree_of(const Formula& formula);

private:
    struct Kept {
        std::shared_ptr<const Expr> first;
        std::shared_ptr<Expr> tree;  // the last follower's lent; null before it
        bool busy = false;
    };
    static constexpr std::size_t kKept = 4;
    Kept kept_[kKept];
    std::size_t next_ = 0;  // the kept tree given to the next first tree met
};

// The default style named by a cell of its own, for a blank cell inside a
// formatted row or column that a file or a format given to the cell left
// plain: unlike style 0 it keeps the cell stored, so the cell does not take
// its line's format.
// Being past the end of any style table it reads as style 0 everywhere a
// style is looked up (shown, printed, derived); writers write it as 0.
inline constexpr std::uint32_t kPlainStyle = UINT32_MAX;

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
