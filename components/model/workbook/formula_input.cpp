// Building formulas from typed text or from trees, getting their trees, and
// printing a rewritten formula's text when it is first read.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "components/model/formula/parser.h"
#include "components/model/formula/printer.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/cell.h"

namespace kg::sheet {

namespace {
std::optional<Expr> parse_plain(std::string_view text) {
    auto parsed = parse_formula(text, false);
    if (auto* tree = (parsed.ok() ? &parsed.value() : nullptr)) return std::move(*tree);
    return std::nullopt;
}
}  // namespace

Formula parse_formula_input(std::string_view text) {
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    Formula f;
    if (auto tree = parse_plain(text)) {
        f.set_text(expr_to_formula_text(*tree));  // stored in the printer's form
        f.ast = std::make_shared<const Expr>(std::move(*tree));
    } else {
        f.set_text(std::string(text));  // kept as typed; evaluation reports it
    }
    return f;
}

namespace {

// The line numbers or column letters of one side of a ":" ("$C$6", "A",
// "12"), without their "$" markers; empty parts when the side is no address.
struct AddressParts {
    std::string_view letters;
    std::string_view digits;
};

AddressParts address_parts(std::string_view run) {
    std::size_t i = 0;
    const auto skip_dollar = [&] {
        if (i < run.size() && run[i] == '$') ++i;
    };
    skip_dollar();
    const std::size_t letters_at = i;
    while (i < run.size() && ((run[i] >= 'A' && run[i] <= 'Z') || (run[i] >= 'a' && run[i] <= 'z'))) ++i;
    const std::string_view letters = run.substr(letters_at, i - letters_at);
    skip_dollar();
    while (i < run.size() && run[i] == '0') ++i;
    const std::size_t digits_at = i;
    while (i < run.size() && run[i] >= '0' && run[i] <= '9') ++i;
    if (i != run.size()) return {};
    return {letters, run.substr(digits_at)};
}

// Column letters or row digits compared as numbers: longer is larger.
bool line_after(std::string_view a, std::string_view b, bool letters) {
    if (a.size() != b.size()) return a.size() > b.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = letters ? static_cast<char>(a[i] & ~0x20) : a[i];
        const char y = letters ? static_cast<char>(b[i] & ~0x20) : b[i];
        if (x != y) return x > y;
    }
    return false;
}

bool address_char(char c) {
    return c == '$' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A quick look for a range whose first corner lies below or right of its
// second; a "maybe" only costs a parse.
bool may_hold_reversed_range(std::string_view text) {
    for (std::size_t colon = text.find(':'); colon != std::string_view::npos; colon = text.find(':', colon + 1)) {
        std::size_t left_end = colon;
        if (left_end > 0 && text[left_end - 1] == '.') --left_end;
        std::size_t left = left_end;
        while (left > 0 && address_char(text[left - 1])) --left;
        std::size_t right = colon + 1;
        if (right < text.size() && text[right] == '.') ++right;
        std::size_t right_end = right;
        while (right_end < text.size() && address_char(text[right_end])) ++right_end;
        const AddressParts a = address_parts(text.substr(left, left_end - left));
        const AddressParts b = address_parts(text.substr(right, right_end - right));
        if (a.letters.empty() != b.letters.empty() || a.digits.empty() != b.digits.empty()) continue;
        if (line_after(a.letters, b.letters, true) || line_after(a.digits, b.digits, false)) return true;
    }
    return false;
}

}  // namespace

std::string stored_formula_text(std::string text) {
    if (!may_hold_reversed_range(text)) return text;
    if (auto tree = parse_plain(text)) return expr_to_formula_text(*tree);
    return text;
}

Formula formula_from_expr(Expr tree) {
    Formula f;
    f.set_text(expr_to_formula_text(tree));
    f.ast = std::make_shared<const Expr>(std::move(tree));
    return f;
}

Formula formula_from_expr_printed_on_demand(Expr tree) {
    Formula f;
    f.ast = std::make_shared<const Expr>(std::move(tree));
    f.text_pending_.store(true, std::memory_order_relaxed);
    return f;
}

SharedFormula shared_formula_printed_on_demand(std::shared_ptr<const Expr> tree, std::optional<RangeRef> array_range) {
    Formula f;
    f.array = std::move(array_range);
    f.ast = std::move(tree);
    f.text_pending_.store(f.ast != nullptr, std::memory_order_relaxed);
    return make_formula(std::move(f));
}

static_assert(sizeof(FollowerBlockHeader) % alignof(Formula) == 0, "a block's records follow its header aligned");
static_assert(sizeof(SharedFormula) == sizeof(void*), "a formula's pointer is one word");

SharedFormula make_formula(Formula formula) {
    using Count = SharedFormula::Count;
    static_assert(sizeof(Count) % alignof(Formula) == 0, "the formula follows its count aligned");
    void* const raw = ::operator new(sizeof(Count) + sizeof(Formula));
    new (raw) Count;
    auto* const f = new (static_cast<char*>(raw) + sizeof(Count)) Formula(std::move(formula));
    return SharedFormula::adopt(f, false);
}

void SharedFormula::free_last() const noexcept {
    auto* const f = const_cast<Formula*>(get());
    if ((bits_ & kInBlock) == 0) {
        f->~Formula();
        auto* const count = reinterpret_cast<Count*>(reinterpret_cast<char*>(f) - sizeof(Count));
        count->~Count();
        ::operator delete(count);
        return;
    }
    auto* const block = reinterpret_cast<FollowerBlockHeader*>(reinterpret_cast<char*>(f) - f->block_index_ * sizeof(Formula) -
                                                               sizeof(FollowerBlockHeader));
    auto* const records = reinterpret_cast<Formula*>(block + 1);
    std::destroy_n(records, block->size);
    block->~FollowerBlockHeader();
    ::operator delete(block);
}

struct SharedFirstTree::Record {
    std::atomic<std::uint32_t> refs{1};
    std::shared_ptr<const Expr> tree;
};

SharedFirstTree::SharedFirstTree(std::shared_ptr<const Expr> tree) {
    if (tree) record_ = new Record{{1}, std::move(tree)};
}

SharedFirstTree::SharedFirstTree(const SharedFirstTree& other) noexcept : record_(other.record_) {
    if (record_ != nullptr) record_->refs.fetch_add(1, std::memory_order_relaxed);
}

SharedFirstTree::~SharedFirstTree() {
    if (record_ != nullptr && record_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete record_;
}

const std::shared_ptr<const Expr>& SharedFirstTree::tree() const {
    static const std::shared_ptr<const Expr> none;
    return record_ != nullptr ? record_->tree : none;
}

void Formula::follow(const SharedFirstTree& first, std::int32_t row_offset, std::int32_t col_offset, bool legacy) {
    legacy_ = legacy;
    shared_first_ = first;
    shared_drow_ = row_offset;
    shared_dcol_ = col_offset;
    text_pending_.store(static_cast<bool>(shared_first_), std::memory_order_relaxed);
}

SharedFormula shared_formula_follower(const SharedFirstTree& first, std::int32_t row_offset, std::int32_t col_offset,
                                     bool legacy) {
    Formula f;
    f.follow(first, row_offset, col_offset, legacy);
    return make_formula(std::move(f));
}

namespace {

// Whether `f` is the follower of `first` at these offsets, with this mark.
bool is_follower(const SharedFormula& f, const SharedFirstTree& first, std::int32_t row_offset, std::int32_t col_offset,
                 bool legacy) {
    return f && f->follows_shared() && !f->array && f->shared_first_tree() == first.tree() &&
           f->shared_row_offset() == row_offset && f->shared_col_offset() == col_offset && f->legacy() == legacy;
}

bool fits_offset(std::int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

}  // namespace

SharedFormula follower_copy(const Formula& formula, SharedFirstTree& first, std::int64_t row_delta, std::int64_t col_delta,
                            SharedFormulaFollowers* maker, const SharedFormula* neighbour) {
    if (formula.array) return {};
    std::int64_t rows = row_delta, cols = col_delta;
    if (formula.shared_first_) {
        first = formula.shared_first_;
        rows += formula.shared_drow_;
        cols += formula.shared_dcol_;
        if (!relative_refs_stay_on_sheet(*first.tree(), formula.shared_drow_, formula.shared_dcol_)) return {};
    } else if (!first) {
        first = SharedFirstTree(formula.ast_shared());
        if (!first) return {};
    }
    if (!fits_offset(rows) || !fits_offset(cols) || !relative_refs_stay_on_sheet(*first.tree(), rows, cols)) return {};
    const auto r = static_cast<std::int32_t>(rows);
    const auto c = static_cast<std::int32_t>(cols);
    if (neighbour != nullptr && is_follower(*neighbour, first, r, c, formula.legacy())) return *neighbour;
    return maker != nullptr ? maker->make(first, r, c, formula.legacy()) : shared_formula_follower(first, r, c, formula.legacy());
}

void SharedFormulaFollowers::drop_block() noexcept {
    if (block_ == nullptr) return;
    // As a follower would: the first record stands for the block.
    SharedFormula::adopt(reinterpret_cast<const Formula*>(block_ + 1), true).reset();
    block_ = nullptr;
}

Formula* SharedFormulaFollowers::next() {
    if (block_ == nullptr || block_->size == size_) {
        const std::size_t size = size_ == 0 ? kFirstBlock : std::min(kBlock, size_ * 2);
        void* const raw = ::operator new(sizeof(FollowerBlockHeader) + size * sizeof(Formula));
        drop_block();
        block_ = new (raw) FollowerBlockHeader;
        size_ = size;
    }
    // Made in place as it is used; the block destroys the records it made.
    const std::uint32_t index = block_->size;
    auto* const f = new (reinterpret_cast<Formula*>(block_ + 1) + index) Formula;
    f->block_index_ = static_cast<std::uint8_t>(index);
    ++block_->size;
    // Each follower keeps the block: one use apiece beside the maker's.
    block_->uses.fetch_add(1, std::memory_order_relaxed);
    return f;
}

SharedFormula SharedFormulaFollowers::make(const SharedFirstTree& first, std::int32_t row_offset, std::int32_t col_offset,
                                           bool legacy) {
    Formula* f = next();
    f->follow(first, row_offset, col_offset, legacy);
    return SharedFormula::adopt(f, true);
}

SharedFormula SharedFormulaFollowers::make_with_text(const SharedFirstTree& first, std::int32_t row_offset,
                                                     std::int32_t col_offset, std::string_view text, bool legacy) {
    Formula* f = next();
    f->follow(first, row_offset, col_offset, legacy);
    f->text_.assign(text);
    f->text_pending_.store(false, std::memory_order_relaxed);
    return SharedFormula::adopt(f, true);
}

SharedFormula SharedFormulaFollowers::make_moved(const Formula& old, std::int64_t row_moved, std::int64_t col_moved,
                                                 const Expr& moved, const SharedFormula* neighbour) {
    if (!old.follows_shared() || old.array) return nullptr;
    const std::int64_t row_offset = std::int64_t{old.shared_drow_} + row_moved;
    const std::int64_t col_offset = std::int64_t{old.shared_dcol_} + col_moved;
    if (!fits_offset(row_offset) || !fits_offset(col_offset)) return nullptr;
    const auto r = static_cast<std::int32_t>(row_offset);
    const auto c = static_cast<std::int32_t>(col_offset);
    if (!(offset_relative_refs_wrapping(*old.shared_first_.tree(), r, c) == moved)) return nullptr;
    if (neighbour != nullptr && is_follower(*neighbour, old.shared_first_, r, c, old.legacy_)) return *neighbour;
    return make(old.shared_first_, r, c, old.legacy_);
}

FollowerTrees::Lent FollowerTrees::tree_of(const Formula& formula) {
    Lent lent;
    if (formula.ast) {
        lent.tree_ = formula.ast.get();
        return lent;
    }
    const std::shared_ptr<const Expr>& first = formula.shared_first_tree();
    Kept* kept = nullptr;
    if (first) {
        for (Kept& k : kept_)
            if (k.first == first) kept = &k;
        if (kept == nullptr && !kept_[next_].busy) {
            kept = &kept_[next_];
            next_ = (next_ + 1) % kKept;
            kept->first = first;
            kept->tree.reset();
        }
    }
    if (kept == nullptr || kept->busy) {
        lent.own_ = formula.ast_shared();
        lent.tree_ = lent.own_.get();
        return lent;
    }
    if (!kept->tree ||
        !reoffset_relative_refs_wrapping(*first, *kept->tree, formula.shared_row_offset(), formula.shared_col_offset()))
        kept->tree = std::make_shared<Expr>(offset_relative_refs_wrapping(*first, formula.shared_row_offset(), formula.shared_col_offset()));
    kept->busy = true;
    lent.busy_ = &kept->busy;
    lent.tree_ = kept->tree.get();
    return lent;
}

namespace {
// One lock for every first print: prints are rare past the first read of a
// rewritten formula, and a formula's lock would grow every cell's record.
std::mutex& formula_text_print_lock() {
    static std::mutex lock;
    return lock;
}

// The FormulaPrintHold objects alive on this thread: while there is one,
// the thread holds the print lock already.
thread_local std::uint32_t t_print_holds = 0;

// What the followers of a shared formula print from: the first cell's text
// with the places of its references, each reference then written with the
// follower's area (print_with_reference_places), so that a column of
// followers is not printed node by node. Kept for the last few first trees
// met; used only under the print lock.
class FollowerTexts {
public:
    // The follower's text into `out`; false where its first tree's
    // references do not print apart (it is then printed whole).
    bool text_of(const Formula& formula, std::string& out) {
        const std::shared_ptr<const Expr>& first = formula.shared_first_tree();
        Kept* kept = nullptr;
        for (Kept& k : kept_)
            if (k.first == first) kept = &k;
        if (kept == nullptr) kept = &keep(first);
        if (!kept->printed) return false;
        const std::string& text = kept->printed->text;
        const std::int32_t dr = formula.shared_row_offset(), dc = formula.shared_col_offset();
        out.clear();
        out.reserve(text.size() + 8);
        // The text between the references that move stands as it is (a
        // sheet prefix too); each one that moves writes its moved area.
        std::size_t from = 0;
        for (Moving& m : kept->moving) {
            if (!((m.rows && dr != 0) || (m.cols && dc != 0))) continue;
            m.ref.area = m.place->ref->area;
            offset_area_wrapping(m.ref.area, dr, dc);
            out.append(text, from, m.area_begin - from);
            append_reference_text(out, m.ref);
            from = m.place->end;
        }
        out.append(text, from, std::string::npos);
        return true;
    }

private:
    // A reference with a relative part: its area (on the formula's own
    // sheet, so that only the area prints) and where that area's text
    // starts in the first text, after any sheet prefix.
    struct Moving {
        const PrintedReference* place = nullptr;
        std::size_t area_begin = 0;
        bool rows = false, cols = false;  // its relative parts move with rows, with columns
        Reference ref;
    };
    struct Kept {
        std::shared_ptr<const Expr> first;
        std::optional<PrintedWithReferences> printed;
        std::vector<Moving> moving;
    };

    Kept& keep(const std::shared_ptr<const Expr>& first) {
        Kept& k = kept_[next_];
        next_ = (next_ + 1) % kKept;
        k.first = first;
        k.printed = print_with_reference_places(*first);
        k.moving.clear();
        if (!k.printed) return k;
        for (const PrintedReference& place : k.printed->references) {
            Moving m;
            std::visit(
                [&](const auto& a) {
                    using A = std::decay_t<decltype(a)>;
                    if constexpr (std::is_same_v<A, CellAddr>) {
                        m.rows = !a.row_abs, m.cols = !a.col_abs;
                    } else if constexpr (std::is_same_v<A, AreaRange>) {
                        m.rows = !a.start.row_abs || !a.end.row_abs, m.cols = !a.start.col_abs || !a.end.col_abs;
                    } else if constexpr (std::is_same_v<A, AreaRows>) {
                        m.rows = !a.first_abs || !a.last_abs;
                    } else {
                        m.cols = !a.first_abs || !a.last_abs;
                    }
                },
                place.ref->area);
            if (!m.rows && !m.cols) continue;
            const std::string_view printed(k.printed->text.data() + place.begin, place.end - place.begin);
            const std::size_t bang = printed.rfind('!');
            m.place = &place;
            m.area_begin = place.begin + (place.ref->sheet.is<SheetLocal>() || bang == std::string_view::npos ? 0 : bang + 1);
            k.moving.push_back(std::move(m));
        }
        return k;
    }

    static constexpr std::size_t kKept = 4;
    Kept kept_[kKept];
    std::size_t next_ = 0;
};
}  // namespace

FormulaPrintHold::FormulaPrintHold() {
    if (t_print_holds++ == 0) formula_text_print_lock().lock();
}

FormulaPrintHold::~FormulaPrintHold() {
    if (--t_print_holds == 0) formula_text_print_lock().unlock();
}

Formula::Formula(std::string text, std::optional<RangeRef> array_range, std::shared_ptr<const Expr> tree)
    : array(std::move(array_range)), ast(std::move(tree)), text_(std::move(text)) {}

Formula::Formula(const Formula& other)
    : array(other.array),
      shared_drow_(other.shared_drow_),
      ast(other.ast),
      text_(other.text()),
      legacy_(other.legacy_),
      shared_dcol_(other.shared_dcol_),
      shared_first_(other.shared_first_) {}

Formula::Formula(Formula&& other) noexcept
    : array(std::move(other.array)),
      shared_drow_(other.shared_drow_),
      ast(std::move(other.ast)),
      text_(std::move(other.text_)),
      legacy_(other.legacy_),
      shared_dcol_(other.shared_dcol_),
      shared_first_(std::move(other.shared_first_)) {
    // A moved-from formula is not shared, so no other thread reads it.
    text_pending_.store(other.text_pending_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    other.text_pending_.store(false, std::memory_order_relaxed);
}

Formula& Formula::operator=(const Formula& other) {
    if (this == &other) return *this;
    const std::string& text = other.text();
    array = other.array;
    ast = other.ast;
    text_ = text;
    text_pending_.store(false, std::memory_order_relaxed);
    legacy_ = other.legacy_;
    shared_drow_ = other.shared_drow_;
    shared_dcol_ = other.shared_dcol_;
    shared_first_ = other.shared_first_;
    return *this;
}

Formula& Formula::operator=(Formula&& other) noexcept {
    if (this == &other) return *this;
    array = std::move(other.array);
    ast = std::move(other.ast);
    text_ = std::move(other.text_);
    text_pending_.store(other.text_pending_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    other.text_pending_.store(false, std::memory_order_relaxed);
    legacy_ = other.legacy_;
    shared_drow_ = other.shared_drow_;
    shared_dcol_ = other.shared_dcol_;
    shared_first_ = std::move(other.shared_first_);
    return *this;
}

const std::string& Formula::text() const {
    if (!text_pending_.load(std::memory_order_acquire)) return text_;
    std::unique_lock<std::mutex> hold(formula_text_print_lock(), std::defer_lock);
    if (t_print_holds == 0) hold.lock();
    if (text_pending_.load(std::memory_order_relaxed)) {
        if (ast) text_ = expr_to_formula_text(*ast);
        else if (shared_first_) {
            // A follower writes its first tree's text with its own areas, or,
            // where that text's references do not print apart, prints a tree
            // kept for its first tree, its references moved in place: a walk
            // printing a filled column makes no tree a cell. Used only under
            // the print lock; never destroyed, so a thread printing late in
            // the process's exit finds them.
            static FollowerTexts& texts = *new FollowerTexts;
            static FollowerTrees& trees = *new FollowerTrees;
            if (!texts.text_of(*this, text_)) text_ = expr_to_formula_text(*trees.tree_of(*this));
        }
        else text_.clear();
        text_pending_.store(false, std::memory_order_release);
    }
    return text_;
}

void Formula::set_text(std::string text) {
    text_ = std::move(text);
    text_pending_.store(false, std::memory_order_relaxed);
}

std::optional<Expr> Formula::ast_copy() const {
    if (ast) return *ast;
    if (shared_first_) return offset_relative_refs_wrapping(*shared_first_.tree(), shared_drow_, shared_dcol_);
    return parse_plain(text());
}

std::shared_ptr<const Expr> Formula::ast_shared() const {
    if (ast) return ast;
    if (shared_first_)
        return std::make_shared<const Expr>(offset_relative_refs_wrapping(*shared_first_.tree(), shared_drow_, shared_dcol_));
    if (auto tree = parse_plain(text())) return std::make_shared<const Expr>(std::move(*tree));
    return nullptr;
}

}  // namespace kg::sheet
