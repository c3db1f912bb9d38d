// Expr construction, structural equality, operator tables and walkers.
#include "components/model/formula/expr.h"

#include <algorithm>

namespace kg::sheet {

namespace {

struct BinaryInfo {
    std::string_view text;
    int strength;
    std::string_view name;
};

// Indexed by the numeric value of BinaryOp, so the entries must stay in the enum's order: Concat
// is 5 and finds "&" with strength 20. The lookups below do no range check.
constexpr BinaryInfo kBinary[] = {
    {"+", 30, "Add"}, {"-", 30, "Sub"}, {"*", 40, "Mul"}, {"/", 40, "Div"}, {"^", 50, "Pow"},
    {"&", 20, "Concat"}, {"=", 10, "Eq"}, {"<>", 10, "Ne"}, {"<", 10, "Lt"}, {">", 10, "Gt"},
    {"<=", 10, "Le"}, {">=", 10, "Ge"}, {":", 90, "Range"}, {",", 80, "Union"}, {" ", 85, "Intersect"},
};

// In UnaryOp's order, for the same reason: Neg is 3 and finds the fourth name.
constexpr std::string_view kUnaryNames[] = {
    "TrimLeading", "TrimTrailing", "TrimAll", "Neg", "Plus", "Percent", "ImplicitIntersection", "Spill",
};

// The one recursive walk behind visit_expr and the collectors below. The visitor is passed by
// reference, so what it gathers carries through the whole tree, and the recursion goes as deep as
// the formula is nested. A new node kind with children needs a case here, or its subtree is
// skipped silently.
template <class F>
void visit_impl(const Expr& e, F& f) {
    f(e);
    switch (e.kind()) {
    case ExprKind::ArrayConst:
        for (const auto& row : e.as<ExprArray>().rows)
            for (const auto& x : row) visit_impl(x, f);
        break;
    case ExprKind::Unary: visit_impl(*e.as<ExprUnary>().operand, f); break;
    case ExprKind::Paren: visit_impl(*e.as<ExprParen>().inner, f); break;
    case ExprKind::Binary:
        visit_impl(*e.as<ExprBinary>().left, f);
        visit_impl(*e.as<ExprBinary>().right, f);
        break;
    case ExprKind::Func:
        for (const auto& a : e.as<ExprFunc>().args) visit_impl(a, f);
        break;
    case ExprKind::Call:
        visit_impl(*e.as<ExprCall>().callee, f);
        for (const auto& a : e.as<ExprCall>().args) visit_impl(a, f);
        break;
    // The remaining kinds hold no child Expr.
    default: break;
    }
}

}  // namespace

std::string_view binary_op_text(BinaryOp op) { return kBinary[static_cast<int>(op)].text; }
int binary_op_strength(BinaryOp op) { return kBinary[static_cast<int>(op)].strength; }
std::string_view binary_op_name(BinaryOp op) { return kBinary[static_cast<int>(op)].name; }
std::string_view unary_op_name(UnaryOp op) { return kUnaryNames[static_cast<int>(op)]; }

// Rows and columns are ordered separately, so corners given in any order make a proper rectangle:
// start (4, 1) and end (1, 0) become (1, 0) to (4, 1). The "$" flags are dropped.
RangeRef reference_rect(const Reference& ref) {
    struct V {
        RangeRef operator()(const CellAddr& c) const { return RangeRef::cell({c.row, c.col}); }
        RangeRef operator()(const AreaRange& r) const {
            return RangeRef{{std::min(r.start.row, r.end.row), std::min(r.start.col, r.end.col)},
                            {std::max(r.start.row, r.end.row), std::max(r.start.col, r.end.col)}};
        }
        RangeRef operator()(const AreaRows& r) const {
            return RangeRef::whole_rows(std::min(r.first, r.last), std::max(r.first, r.last));
        }
        RangeRef operator()(const AreaCols& c) const {
            return RangeRef::whole_columns(std::min(c.first, c.last), std::max(c.first, c.last));
        }
    };
    return std::visit(V{}, ref.area);
}

Expr Expr::text(std::string s) {
    return Expr{Node(std::in_place_type<SharedText>, make_shared_text(std::move(s)))};
}
Expr Expr::unary(UnaryOp op, Expr operand) { return Expr{Node(ExprUnary{op, Box<Expr>(std::move(operand))})}; }
// Operands are taken by value and moved into their boxes; a caller that passes a tree it still
// needs pays for a deep copy.
Expr Expr::binary(BinaryOp op, Expr left, Expr right) {
    return Expr{Node(ExprBinary{op, Box<Expr>(std::move(left)), Box<Expr>(std::move(right))})};
}
Expr Expr::func(std::string name, std::vector<Expr> args) { return Expr{Node(ExprFunc{std::move(name), std::move(args)})}; }
Expr Expr::call(Expr callee, std::vector<Expr> args) {
    return Expr{Node(ExprCall{Box<Expr>(std::move(callee)), std::move(args)})};
}
Expr Expr::paren(Expr inner) { return Expr{Node(ExprParen{Box<Expr>(std::move(inner))})}; }

// These comparisons and the one for Expr call each other down the tree; a Box compares the nodes
// it owns, not their addresses.
bool operator==(const ExprArray& a, const ExprArray& b) { return a.rows == b.rows; }
bool operator==(const ExprUnary& a, const ExprUnary& b) { return a.op == b.op && a.operand == b.operand; }
bool operator==(const ExprBinary& a, const ExprBinary& b) {
    return a.op == b.op && a.left == b.left && a.right == b.right;
}
bool operator==(const ExprFunc& a, const ExprFunc& b) { return a.name == b.name && a.args == b.args; }
bool operator==(const ExprCall& a, const ExprCall& b) { return a.callee == b.callee && a.args == b.args; }
bool operator==(const ExprParen& a, const ExprParen& b) { return a.inner == b.inner; }

bool operator==(const Expr& a, const Expr& b) {
    // Different kinds are never equal, so the number 1 differs from the text "1" and from TRUE.
    if (a.node.index() != b.node.index()) return false;
    // Text needs its own case because comparing the variants would compare the shared pointers,
    // and two equal strings built separately would differ. Copied trees share their strings and
    // match on the pointer at once; a null text counts as an empty one.
    if (const auto* t = a.get_if<SharedText>()) {
        const auto& u = b.as<SharedText>();
        if (t->get() == u.get()) return true;
        return (*t ? **t : std::string()) == (u ? *u : std::string());
    }
    return a.node == b.node;
}

// An empty visitor throws std::bad_function_call at the root.
void visit_expr(const Expr& expr, const std::function<void(const Expr&)>& visitor) {
    visit_impl(expr, visitor);
}

// The pointers lead into expr itself, so they hold only while that tree lives unchanged; do not
// keep them from a temporary. Repeats stay: A1+A1 gives two entries.
std::vector<const Reference*> collect_references(const Expr& expr) {
    std::vector<const Reference*> out;
    auto f = [&](const Expr& e) {
        if (const auto* r = e.get_if<Reference>()) out.push_back(r);
    };
    visit_impl(expr, f);
    return out;
}

// For a range, one unanchored part of either corner is enough: $A$1:$B2 is relative through its
// last row, $A$1:$B$2 is not. The sheet part plays no role.
bool has_relative_part(const Reference& ref) {
    struct V {
        bool operator()(const CellAddr& c) const { return !c.row_abs || !c.col_abs; }
        bool operator()(const AreaRange& r) const { return (*this)(r.start) || (*this)(r.end); }
        bool operator()(const AreaRows& r) const { return !r.first_abs || !r.last_abs; }
        bool operator()(const AreaCols& c) const { return !c.first_abs || !c.last_abs; }
    };
    return std::visit(V{}, ref.area);
}

bool has_relative_refs(const Expr& expr) {
    for (const Reference* r : collect_references(expr)) {
        if (has_relative_part(*r)) return true;
    }
    return false;
}

// Repeats are kept and outer calls come first: SUM(1,MAX(2,SUM(3))) gives SUM, MAX, SUM.
std::vector<std::string> collect_function_names(const Expr& expr) {
    std::vector<std::string> out;
    auto f = [&](const Expr& e) {
        if (const auto* fn = e.get_if<ExprFunc>()) out.push_back(fn->name);
    };
    visit_impl(expr, f);
    return out;
}

}  // namespace kg::sheet
