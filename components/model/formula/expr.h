// Expr: the parsed form of a cell formula. Purely syntactic: references are
// not resolved, names not looked up, function names not checked.
//
// Every node owns its children; copying a tree is deep except that Text
// strings are shared. Equality is structural.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/core/value.h"

namespace kg::sheet {

struct Expr;

// An owned, deep-copied child node.
template <class T>
class Box {
public:
    Box(T value) : p_(std::make_unique<T>(std::move(value))) {}
    Box(const Box& o) : p_(std::make_unique<T>(*o.p_)) {}
    Box(Box&&) noexcept = default;
    Box& operator=(const Box& o) {
        if (this != &o) p_ = std::make_unique<T>(*o.p_);
        return *this;
    }
    Box& operator=(Box&&) noexcept = default;
    ~Box() = default;

    T& operator*() { return *p_; }
    const T& operator*() const { return *p_; }
    T* operator->() { return p_.get(); }
    const T* operator->() const { return p_.get(); }
    T* get() { return p_.get(); }
    const T* get() const { return p_.get(); }

    friend bool operator==(const Box& a, const Box& b) { return *a.p_ == *b.p_; }

private:
    std::unique_ptr<T> p_;
};

// ---- References ---------------------------------------------------------------

struct CellAddr {
    std::uint32_t row = 0;  // 0..1048575
    std::uint32_t col = 0;  // 0..16383
    bool row_abs = false;   // "$" before the row number
    bool col_abs = false;   // "$" before the column letters
    friend bool operator==(const CellAddr&, const CellAddr&) = default;
};

struct SheetLocal {
    friend bool operator==(const SheetLocal&, const SheetLocal&) = default;
};
struct SheetSingle {
    std::string name;  // unquoted
    friend bool operator==(const SheetSingle&, const SheetSingle&) = default;
};
struct SheetSpan {
    std::string first;
    std::string last;
    friend bool operator==(const SheetSpan&, const SheetSpan&) = default;
};

// The sheet part of a reference: the formula's own sheet (SheetLocal, the
// commonest, and the default), one named sheet or a span of sheets. A named
// sheet is kept out of line so that a reference, and so every formula node,
// stays small; copies are deep.
class SheetSpec {
public:
    SheetSpec() = default;
    SheetSpec(SheetLocal) {}
    SheetSpec(SheetSingle s) : named_(std::make_unique<Named>(std::move(s))) {}
    SheetSpec(SheetSpan s) : named_(std::make_unique<Named>(std::move(s))) {}
    SheetSpec(const SheetSpec& o) : named_(o.named_ ? std::make_unique<Named>(*o.named_) : nullptr) {}
    SheetSpec(SheetSpec&&) noexcept = default;
    SheetSpec& operator=(const SheetSpec& o) {
        if (this != &o) named_ = o.named_ ? std::make_unique<Named>(*o.named_) : nullptr;
        return *this;
    }
    SheetSpec& operator=(SheetSpec&&) noexcept = default;
    ~SheetSpec() = default;

    template <class T> bool is() const {
        if constexpr (std::is_same_v<T, SheetLocal>) return named_ == nullptr;
        else return named_ != nullptr && std::holds_alternative<T>(*named_);
    }
    template <class T> const T* get_if() const { return named_ ? std::get_if<T>(named_.get()) : nullptr; }
    template <class T> T* get_if() { return named_ ? std::get_if<T>(named_.get()) : nullptr; }
    template <class T> const T& as() const { return std::get<T>(*named_); }

    friend bool operator==(const SheetSpec& a, const SheetSpec& b) {
        if (a.named_ == nullptr || b.named_ == nullptr) return a.named_ == b.named_;
        return *a.named_ == *b.named_;
    }

private:
    using Named = std::variant<SheetSingle, SheetSpan>;
    std::unique_ptr<Named> named_;  // null for the formula's own sheet
};

struct AreaRange {
    CellAddr start;  // the top-left corner as the parser orders them
    CellAddr end;
    friend bool operator==(const AreaRange&, const AreaRange&) = default;
};
struct AreaRows {
    std::uint32_t first = 0;  // 0-based, the parser puts the lower first
    std::uint32_t last = 0;
    bool first_abs = false;
    bool last_abs = false;
    friend bool operator==(const AreaRows&, const AreaRows&) = default;
};
struct AreaCols {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    bool first_abs = false;
    bool last_abs = false;
    friend bool operator==(const AreaCols&, const AreaCols&) = default;
};
// Order fixed: SingleCell, Range, Rows, Cols.
using RefArea = std::variant<CellAddr, AreaRange, AreaRows, AreaCols>;

struct Reference {
    SheetSpec sheet;
    RefArea area;
    friend bool operator==(const Reference&, const Reference&) = default;
};

// The rectangle a reference covers (sheet part not included).
RangeRef reference_rect(const Reference& ref);

// ---- Structured references ------------------------------------------------------

enum class TableItem : std::uint8_t { All = 0, Data = 1, Headers = 2, Totals = 3, ThisRow = 4 };

struct StructuredRef {
    std::string table;  // empty when written without one ("[@Qty]")
    std::vector<TableItem> items;
    std::optional<std::string> first_column;
    std::optional<std::string> last_column;  // only together with first_column
    friend bool operator==(const StructuredRef&, const StructuredRef&) = default;
};

// ---- Operators ----------------------------------------------------------------------

enum class UnaryOp : std::uint8_t {
    TrimLeading = 0,           // ".:" in place of the range colon
    TrimTrailing = 1,          // ":."
    TrimAll = 2,               // ".:."
    Neg = 3,                   // prefix "-"
    Plus = 4,                  // prefix "+"
    Percent = 5,               // postfix "%"
    ImplicitIntersection = 6,  // prefix "@"
    Spill = 7,                 // postfix "#"
};

enum class BinaryOp : std::uint8_t {
    Add = 0, Sub = 1, Mul = 2, Div = 3, Pow = 4, Concat = 5,
    Eq = 6, Ne = 7, Lt = 8, Gt = 9, Le = 10, Ge = 11,
    Range = 12, Union = 13, Intersect = 14,
};

// "+", "-", ..., ":", ",", " ".
std::string_view binary_op_text(BinaryOp op);
// Binding strength: comparisons 10, "&" 20, "+-" 30, "*/" 40, "^" 50,
// union 80, intersection 85, range 90.
int binary_op_strength(BinaryOp op);
std::string_view binary_op_name(BinaryOp op);
std::string_view unary_op_name(UnaryOp op);

// ---- Nodes ------------------------------------------------------------------------------

struct ExprArray {
    std::vector<std::vector<Expr>> rows;  // equally long, constants only
    friend bool operator==(const ExprArray&, const ExprArray&);
};
struct ExprName {
    std::string name;  // "sheet!name" for a sheet-scoped name, sheet unquoted
    friend bool operator==(const ExprName&, const ExprName&) = default;
};
struct ExprUnary {
    UnaryOp op;
    Box<Expr> operand;
    friend bool operator==(const ExprUnary&, const ExprUnary&);
};
struct ExprBinary {
    BinaryOp op;
    Box<Expr> left;
    Box<Expr> right;
    friend bool operator==(const ExprBinary&, const ExprBinary&);
};
struct ExprFunc {
    std::string name;  // upper case, file-format prefixes removed
    std::vector<Expr> args;
    friend bool operator==(const ExprFunc&, const ExprFunc&);
};
struct ExprCall {
    Box<Expr> callee;  // LAMBDA(x,x*2)(5)
    std::vector<Expr> args;
    friend bool operator==(const ExprCall&, const ExprCall&);
};
struct ExprMissing {
    friend bool operator==(const ExprMissing&, const ExprMissing&) = default;
};
struct ExprParen {
    Box<Expr> inner;
    friend bool operator==(const ExprParen&, const ExprParen&);
};

enum class ExprKind : std::uint8_t {
    Number = 0, Text = 1, Bool = 2, Error = 3, ArrayConst = 4, Ref = 5, Name = 6,
    StructRef = 7, Unary = 8, Binary = 9, Func = 10, Call = 11, Missing = 12, Paren = 13,
};

// A node is one variant of the kinds above, in ExprKind's order. The rare
// and large structured reference is held in a box, so that the common nodes
// (numbers, references, operators, calls) stay small and a tree is walked
// over fewer cache lines; is, as and get_if see through the box.
struct Expr {
    using Node = std::variant<double, SharedText, bool, CellError, ExprArray, Reference, ExprName,
                              Box<StructuredRef>, ExprUnary, ExprBinary, ExprFunc, ExprCall, ExprMissing, ExprParen>;
    Node node;

    ExprKind kind() const { return static_cast<ExprKind>(node.index()); }
    template <class T> bool is() const { return std::holds_alternative<Stored<T>>(node); }
    template <class T> const T& as() const {
        if constexpr (kBoxed<T>) return *std::get<Box<T>>(node);
        else return std::get<T>(node);
    }
    template <class T> T& as() {
        if constexpr (kBoxed<T>) return *std::get<Box<T>>(node);
        else return std::get<T>(node);
    }
    template <class T> const T* get_if() const {
        if constexpr (kBoxed<T>) {
            const auto* box = std::get_if<Box<T>>(&node);
            return box != nullptr ? box->get() : nullptr;
        } else {
            return std::get_if<T>(&node);
        }
    }
    template <class T> T* get_if() {
        if constexpr (kBoxed<T>) {
            auto* box = std::get_if<Box<T>>(&node);
            return box != nullptr ? box->get() : nullptr;
        } else {
            return std::get_if<T>(&node);
        }
    }

    static Expr number(double x) { return Expr{Node(std::in_place_type<double>, x)}; }
    static Expr text(std::string s);
    static Expr boolean(bool b) { return Expr{Node(std::in_place_type<bool>, b)}; }
    static Expr error(CellError e) { return Expr{Node(std::in_place_type<CellError>, e)}; }
    static Expr ref(Reference r) { return Expr{Node(std::move(r))}; }
    static Expr name(std::string n) { return Expr{Node(ExprName{std::move(n)})}; }
    static Expr structured_ref(StructuredRef r) { return Expr{Node(Box<StructuredRef>(std::move(r)))}; }
    static Expr unary(UnaryOp op, Expr operand);
    static Expr binary(BinaryOp op, Expr left, Expr right);
    static Expr func(std::string name, std::vector<Expr> args);
    static Expr call(Expr callee, std::vector<Expr> args);
    static Expr missing() { return Expr{Node(ExprMissing{})}; }
    static Expr paren(Expr inner);

    friend bool operator==(const Expr& a, const Expr& b);

private:
    template <class T> static constexpr bool kBoxed = std::is_same_v<T, StructuredRef>;
    template <class T> using Stored = std::conditional_t<kBoxed<T>, Box<T>, T>;
};

// ---- Walkers ------------------------------------------------------------------------------

// Pre-order: the node, then its children (array elements row by row, unary
// and paren operand, binary left then right, function arguments, call callee
// then arguments).
void visit_expr(const Expr& expr, const std::function<void(const Expr&)>& visitor);
// Every Ref payload, pre-order (structured references and names excluded).
std::vector<const Reference*> collect_references(const Expr& expr);
// True when the reference has a row or column without its "$".
bool has_relative_part(const Reference& ref);
// True when some reference has a row or column without its "$".
bool has_relative_refs(const Expr& expr);
// Names of all Func nodes, pre-order.
std::vector<std::string> collect_function_names(const Expr& expr);

}  // namespace kg::sheet
