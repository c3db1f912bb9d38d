/*
 * Decides by walking a parsed formula, without evaluating it, whether it needs the array form and
 * where "@" belongs in one from before dynamic arrays. Checker works out a Shape for each node
 * from its children, carrying LET names and a node budget along. LegacyPlaces goes through the
 * tree by the same rules and, when inserting, asks Checker at each single-value place whether an
 * array may arrive there; taking "@" off asks nothing. The list of functions that give array
 * context stands in both and must stay in step, or the two disagree on which places take one
 * value.
 */
#include "components/engine/io/xlsx/dynamic_array_check.h"
#include "components/model/workbook/tables_filters.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/unicode_text.h"
#include "components/functions/function_registry.h"
#include "components/model/formula/parser.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet::io {

namespace {

// Bounds the recursion of both the walk and the rewrite. Defined names that refer to each other in
// a circle end here too, as following a name goes one level deeper.
constexpr int kMaxDepth = 64;
// Nodes one walk may visit, bodies of defined names included. A name is walked again at each use,
// so the depth alone would not bound the work.
constexpr int kNodeBudget = 4096;

// The walk's answer for one node: MAY (it may produce an array) and LIFT (an
// array reaches a place that expects a single value, outside array context).
struct Shape {
    bool may = false;
    // Kept apart from may because a whole argument absorbs an array but not a lift: where SUM's
    // argument is passed whole, SUM(A1:A3*2) gives one value, yet the product was lifted, so its
    // shape is {false, true}.
    bool lift = false;
};

bool in(std::string_view name, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Whether argument j of a call of f is taken whole (a range or array there is
// handed over as it is and does not make the call an array). A registry
// function takes whole exactly the arguments its registry row passes whole:
// the kinds the evaluator lifts by. The evaluator's own forms follow their
// own rules: the arguments they return or read as references are whole (the
// branches of IF and CHOOSE, the references of ROW ... TRIMRANGE, INDEX's
// and OFFSET's first, SUBTOTAL's and AGGREGATE's references); the others,
// and every argument of an unknown function, take one value.
bool argument_whole(std::string_view f, std::size_t j) {
    if (in(f, {"ROW", "COLUMN", "ROWS", "COLUMNS", "AREAS", "ISREF", "SHEET", "SHEETS", "ISFORMULA", "FORMULATEXT",
               "ANCHORARRAY"}))
        return true;
    if (in(f, {"INDEX", "OFFSET", "TRIMRANGE"})) return j == 0;
    // Argument 0 is the condition, the index or the function number and takes one value.
    if (in(f, {"IF", "CHOOSE", "SUBTOTAL"})) return j != 0;
    // In IFS(t1, v1, t2, v2) the values at 1 and 3 are whole, the tests at 0 and 2 are not.
    if (f == "IFS") return j % 2 == 1;
    if (f == "CELL") return j == 1;
    if (f == "AGGREGATE") return j >= 2;
    // Answered before the registry is asked, so a registry row for one of these names has no
    // effect here.
    if (in(f, {"IFERROR", "IFNA", "SWITCH", "INDIRECT", "TEXT", "LET", "LAMBDA", "MAP", "REDUCE", "SCAN", "BYROW",
               "BYCOL", "MAKEARRAY", "ISOMITTED"}))
        return false;
    const FunctionDescriptor* fn = find_function_descriptor(f);
    return fn != nullptr && fn->arg_kind(j) == ArgKind::Whole;
}

const Expr& strip_parens(const Expr& e) {
    const Expr* p = &e;
    while (const auto* paren = p->get_if<ExprParen>()) p = paren->inner.get();
    return *p;
}

// Counts a literal only. A cell reference or computed index gives false, and INDEX is then assumed
// to return an array.
bool number_at_least_one(const Expr& e) {
    const auto* n = strip_parens(e).get_if<double>();
    return n != nullptr && *n >= 1;
}

bool is_number_one(const Expr& e) {
    const auto* n = strip_parens(e).get_if<double>();
    return n != nullptr && *n == 1;
}

const Reference* plain_reference(const Expr& e) { return strip_parens(e).get_if<Reference>(); }

// Searches the written tree only; formulas behind defined names are not opened. Past its depth
// limit it answers no, where walk answers yes.
bool contains_implicit_intersection(const Expr& e, int depth) {
    if (depth > 512) return false;
    // A node type that holds children needs a branch of its own here, since the last branch takes
    // the remaining types for leaves.
    return std::visit(
        [&](const auto& n) -> bool {
            using T = std::decay_t<decltype(n)>;
            if constexpr (std::is_same_v<T, ExprUnary>)
                return n.op == UnaryOp::ImplicitIntersection || contains_implicit_intersection(*n.operand, depth + 1);
            else if constexpr (std::is_same_v<T, ExprBinary>)
                return contains_implicit_intersection(*n.left, depth + 1) ||
                       contains_implicit_intersection(*n.right, depth + 1);
            else if constexpr (std::is_same_v<T, ExprFunc>)
                return std::any_of(n.args.begin(), n.args.end(),
                                   [&](const Expr& a) { return contains_implicit_intersection(a, depth + 1); });
            else if constexpr (std::is_same_v<T, ExprCall>)
                return contains_implicit_intersection(*n.callee, depth + 1) ||
                       std::any_of(n.args.begin(), n.args.end(),
                                   [&](const Expr& a) { return contains_implicit_intersection(a, depth + 1); });
            else if constexpr (std::is_same_v<T, ExprParen>)
                return contains_implicit_intersection(*n.inner, depth + 1);
            else
                return false;
        },
        e.node);
}

// A LET name with the shape of its value, so that the body need not walk the value again at each
// use.
struct Binding {
    std::string name;
    Shape shape;
};

// The bindings act as a stack, the budget only counts down and used_place is not reset, so a
// second walk with the same checker needs its budget refilled first, as scalar_place does.
struct Checker {
    const Workbook& workbook;
    std::uint32_t row, col;
    std::vector<Binding> bindings;
    int budget = kNodeBudget;
    bool used_place = false;  // the cell's own place was looked at

    // `sheet` is where unqualified names and references without a table name resolve; it changes
    // inside a defined name with its own scope. `array_context` says that an enclosing function
    // evaluates this part as an array, where an operator over a range is no lift.
    Shape walk(const Expr& e, std::size_t sheet, bool array_context, int depth) {
        // Both flags are set because may alone could be lost: "@" clears it and a whole argument
        // absorbs it, while both pass lift on.
        if (depth >= kMaxDepth || budget <= 0) return {true, true};
        --budget;
        switch (e.kind()) {
        case ExprKind::Number:
        case ExprKind::Text:
        case ExprKind::Bool:
        case ExprKind::Error:
        case ExprKind::Missing: return {};
        case ExprKind::ArrayConst: {
            const auto& rows = e.as<ExprArray>().rows;
            return {rows.size() > 1 || (rows.size() == 1 && rows.front().size() > 1), false};
        }
        case ExprKind::Ref: {
            const Reference& ref = e.as<Reference>();
            const RangeRef r = reference_rect(ref);
            // A1 is one value, but the same cell over a span of sheets is several.
            return {!(r.start == r.end) || ref.sheet.is<SheetSpan>(), false};
        }
        case ExprKind::Name: return name(e.as<ExprName>().name, sheet, array_context, depth);
        case ExprKind::StructRef: return {structured(e.as<StructuredRef>(), sheet), false};
        case ExprKind::Unary: {
            const auto& u = e.as<ExprUnary>();
            const Shape inner = walk(*u.operand, sheet, array_context, depth + 1);
            switch (u.op) {
            case UnaryOp::Neg:
            case UnaryOp::Plus:
            case UnaryOp::Percent: return {inner.may, inner.lift || (inner.may && !array_context)};
            // "@" leaves one value, but a lift inside it still counts: @(A1:A3+1) gives {false,
            // true}.
            case UnaryOp::ImplicitIntersection: return {false, inner.lift};
            default: return {true, inner.lift};
            }
        }
        case ExprKind::Binary: {
            const auto& b = e.as<ExprBinary>();
            const Shape l = walk(*b.left, sheet, array_context, depth + 1);
            const Shape r = walk(*b.right, sheet, array_context, depth + 1);
            // Reference operators join references instead of computing cell by cell, so they add
            // no lift of their own. The resulting size is not worked out; an array is assumed.
            if (b.op == BinaryOp::Range || b.op == BinaryOp::Union || b.op == BinaryOp::Intersect)
                return {true, l.lift || r.lift};
            const bool may = l.may || r.may;
            return {may, l.lift || r.lift || (may && !array_context)};
        }
        case ExprKind::Func: return function(e.as<ExprFunc>(), sheet, array_context, depth);
        // Neither the callee nor the arguments are walked; the result is assumed to be an array.
        case ExprKind::Call: return {true, false};
        case ExprKind::Paren: return walk(*e.as<ExprParen>().inner, sheet, array_context, depth + 1);
        }
        return {true, true};
    }

    // Tries LET names, then defined names, then tables. A name found in none of them counts as one
    // value.
    Shape name(const std::string& full, std::size_t sheet, bool array_context, int depth) {
        // Searched backwards so that an inner LET hides an outer name of the same spelling.
        for (auto it = bindings.rbegin(); it != bindings.rend(); ++it)
            if (ascii_iequals(it->name, full)) return it->shape;
        std::string_view looked_up = full;
        std::size_t scope = sheet;
        if (auto bang = full.find('!'); bang != std::string::npos) {
            looked_up = std::string_view(full).substr(bang + 1);
            std::string sheet_name = full.substr(0, bang);
            if (sheet_name.size() >= 2 && sheet_name.front() == '\'' && sheet_name.back() == '\'') {
                // 'It''s'!Rate gives the sheet name It's. The search goes on after the quote that
                // was kept, so four quotes in a row become two.
                sheet_name = sheet_name.substr(1, sheet_name.size() - 2);
                for (std::size_t p = sheet_name.find("''"); p != std::string::npos; p = sheet_name.find("''", p + 1))
                    sheet_name.erase(p, 1);
            }
            if (auto index = sheet_index_by_name(workbook, sheet_name)) scope = *index;
        }
        if (const DefinedName* d = find_defined_name(workbook, looked_up, static_cast<std::uint32_t>(scope))) {
            auto parsed = parse_formula(d->formula, false);
            if (!parsed) return {true, false};
            // Names inside the definition resolve from the sheet it is scoped to, or from the
            // current scope when it has none.
            return walk(*parsed, d->scope ? *d->scope : scope, array_context, depth + 1);
        }
        return {find_table_by_name(workbook, looked_up).has_value(), false};
    }

    // Tells whether the reference may cover several cells. It counts as one cell only with both a
    // single column and a single-row item: Table1[[#This Row],[Qty]] is one, Table1[Qty] is
    // several.
    bool structured(const StructuredRef& ref, std::size_t sheet) {
        const Table* table = nullptr;
        if (!ref.table.empty()) {
            if (auto found = find_table_by_name(workbook, ref.table))
                table = &workbook.sheet(found->first).tables[found->second];
        } else if (sheet < workbook.sheet_count()) {
            // Set as soon as the place is consulted, even if no table lies there or another cell
            // would get the same answer.
            used_place = true;
            table = find_table_at(workbook.sheet(sheet), row, col);
        }
        bool single_column = false;
        // A span from a column to itself is one column, compared without case. With no column
        // given the table's width decides, and a table that was not found counts as wide.
        if (ref.first_column) single_column = !ref.last_column || ascii_iequals(*ref.first_column, *ref.last_column);
        else single_column = table != nullptr && table->range.start.col == table->range.end.col;
        const bool scalar_item = std::any_of(ref.items.begin(), ref.items.end(), [](TableItem i) {
            return i == TableItem::Headers || i == TableItem::Totals || i == TableItem::ThisRow;
        });
        return !(single_column && scalar_item);
    }

    // Works in two stages: the loop walks the arguments and notes arrays that meet a single-value
    // argument, then the function's name decides whether the result may be an array.
    Shape function(const ExprFunc& f, std::size_t sheet, bool array_context, int depth) {
        const std::string& name = f.name;
        const auto& args = f.args;
        // In LET(x, A1:A3, x+1) x is bound as {true, false}, and outside array context the body
        // gives {true, true}. Binding in order lets later values see earlier names.
        if (name == "LET" && args.size() >= 3) {
            const std::size_t before = bindings.size();
            bool lift = false;
            // Pairs (name, value) before the last argument, the body.
            for (std::size_t i = 0; i + 2 < args.size(); i += 2) {
                const Shape value = walk(args[i + 1], sheet, array_context, depth + 1);
                lift = lift || value.lift;
                if (const auto* n = args[i].get_if<ExprName>()) bindings.push_back({n->name, value});
            }
            const Shape body = walk(args.back(), sheet, array_context, depth + 1);
            // The names end with this LET; left in place they would capture the same spellings in
            // the rest of the formula.
            bindings.resize(before);
            return {body.may, body.lift || lift};
        }
        if (args.size() > 255) return {true, true};
        // These functions evaluate their arguments as arrays, so the product in
        // SUMPRODUCT(A1:A3*B1:B3) is no lift, while in SUM(A1:A3*B1:B3) it is one.
        const bool whole_context =
            array_context || in(name, {"MMULT", "TREND", "LINEST", "LOGEST", "GROWTH", "MDETERM", "MINVERSE",
                                       "TRANSPOSE", "FREQUENCY", "SUMPRODUCT"});
        bool lift = false, lifted = false, any_may = false;
        std::vector<Shape> shapes;
        for (std::size_t j = 0; j < args.size(); ++j) {
            const bool context = whole_context || (name == "INDEX" && j == 0);
            const Shape s = walk(args[j], sheet, context, depth + 1);
            shapes.push_back(s);
            lift = lift || s.lift;
            any_may = any_may || s.may;
            if (s.may && !argument_whole(name, j)) {
                // `lifted` can make the result an array in any context; `lift` is raised only
                // where no array context carries the elements.
                lifted = true;
                if (!context) lift = true;
            }
        }
        bool may = false;
        if (in(name, {"FILTER", "SORTBY", "UNIQUE", "VSTACK", "HSTACK", "SORT", "TAKE", "DROP", "TOROW", "TOCOL",
                      "RANDARRAY", "SEQUENCE", "WRAPROWS", "WRAPCOLS"})) {
            may = true;
        } else if (in(name, {"IF", "IFS", "IFNA", "IFERROR", "SWITCH", "CHOOSE"})) {
            // The condition counts like the branches: IF(A1:A3>0,1,2) gives three values.
            may = any_may;
        } else if (name == "ROW" || name == "COLUMN") {
            may = !shapes.empty() && shapes[0].may;
            // Raised here because the loop takes the argument for whole. In SUM(ROW(A1:A3)) the
            // outer call can absorb may, and lift keeps the answer at yes.
            if (may && !array_context) lift = true;
        } else if (name == "OFFSET") {
            // Height and width count as single only as a literal 1: OFFSET(A1,1,0,3) may be an
            // array, OFFSET(A1,1,0,1,1) is not. Without a width, the base reference decides.
            if (args.size() >= 4 && !is_number_one(args[3])) may = true;
            else if (args.size() >= 5) may = !is_number_one(args[4]);
            else may = !shapes.empty() && shapes[0].may;
        } else if (name == "INDEX") {
            bool scalar = false;
            // INDEX(A1:C9,2,3) is one cell, as is INDEX(A1:A9,2) over a single column.
            // INDEX(A1:C9,2) gives a row of three, and an index of 0 a whole row or column.
            if (args.size() >= 2 && number_at_least_one(args[1])) {
                if (args.size() >= 3) {
                    scalar = number_at_least_one(args[2]);
                } else if (const Reference* ref = plain_reference(args[0])) {
                    const RangeRef r = reference_rect(*ref);
                    scalar = r.start.col == r.end.col;
                }
            }
            may = !scalar;
        } else if (name == "XLOOKUP") {
            const Reference* lookup = args.size() >= 2 ? plain_reference(args[1]) : nullptr;
            const Reference* result = args.size() >= 3 ? plain_reference(args[2]) : nullptr;
            if (lifted || args.size() < 3 || lookup == nullptr || result == nullptr) {
                may = true;
            } else {
                const RangeRef l = reference_rect(*lookup), r = reference_rect(*result);
                // A lookup down a column returns a row of the result range: A1:A9 with B1:C9 gives
                // two cells, with B1:B9 one. A lookup across a row is judged by the result's
                // height.
                may = l.start.col == l.end.col ? r.end.col > r.start.col : r.end.row > r.start.row;
            }
        } else if (name == "INDIRECT") {
            const auto* text = !args.empty() ? strip_parens(args[0]).get_if<SharedText>() : nullptr;
            const auto* a1 = args.size() >= 2 ? strip_parens(args[1]).get_if<bool>() : nullptr;
            // Literal text can be judged without evaluation: INDIRECT("A1:A3") may be an array,
            // INDIRECT("A1") not. With a literal FALSE (R1C1 style) the text is not parsed and an
            // array is assumed.
            if (text != nullptr && *text && (args.size() < 2 || a1 == nullptr || *a1)) {
                auto parsed = parse_formula(**text, false);
                may = !parsed || walk(*parsed, sheet, array_context, depth + 1).may;
            } else {
                may = true;
            }
        } else {
            // A defined name called like a function, as a named LAMBDA is, is taken to return an
            // array.
            may = lifted ||
                  in(name, {"MMULT", "TREND", "BYROW", "BYCOL", "EXPAND", "LINEST", "LOGEST", "GROWTH", "GROUPBY",
                            "PIVOTBY", "TRANSPOSE", "FREQUENCY", "MAKEARRAY", "MINVERSE", "MAP", "SCAN", "CHOOSEROWS",
                            "CHOOSECOLS", "ANCHORARRAY", "MODE.MULT", "MUNIT"}) ||
                  find_defined_name(workbook, name, static_cast<std::uint32_t>(sheet)) != nullptr;
        }
        return {may, lift};
    }
};

// The places of a formula that take one value outside array context (an
// operator's operand, an argument a function does not take whole, the
// cell's own result), in the walk's terms. A formula of the time before
// dynamic arrays intersects whatever range or array reaches one of them
// with the formula's row or column (an array gives its first value): the
// "@" the rewrite puts there, or takes off again for the file.
struct LegacyPlaces {
    Checker& checker;
    std::size_t sheet;
    bool insert;  // put "@" in, or take it off

    // Handles what lies below first, then the place itself. So A1:A3+1 becomes @A1:A3+1, and the
    // sum, now of single values, gets no "@" of its own.
    void scalar_place(Expr& e, int depth) {
        visit(e, false, depth);
        const auto* u = e.get_if<ExprUnary>();
        const bool intersected = u != nullptr && u->op == UnaryOp::ImplicitIntersection;
        if (!insert) {
            if (intersected) {
                // Moved out through a local because e owns the operand: assigning it straight to e
                // could destroy the source midway.
                Expr inner = std::move(*e.as<ExprUnary>().operand);
                e = std::move(inner);
            }
            return;
        }
        if (intersected) return;
        // Without a refill, nodes spent on earlier places would make walk answer yes and put "@"
        // before single values.
        checker.budget = kNodeBudget;
        // `lift` is ignored, since the places below e were already handled by the visit.
        if (!checker.walk(e, sheet, false, 0).may) return;
        Expr wrapped;
        wrapped.node = ExprUnary{UnaryOp::ImplicitIntersection, Box<Expr>(std::move(e))};
        e = std::move(wrapped);
    }

    // Descends to the places below e without treating e itself as one.
    void visit(Expr& e, bool array_context, int depth) {
        if (depth >= kMaxDepth) return;
        if (auto* u = e.get_if<ExprUnary>()) {
            const bool scalar = u->op == UnaryOp::Neg || u->op == UnaryOp::Plus || u->op == UnaryOp::Percent;
            if (scalar && !array_context) scalar_place(*u->operand, depth + 1);
            else visit(*u->operand, array_context, depth + 1);
        } else if (auto* b = e.get_if<ExprBinary>()) {
            const bool reference = b->op == BinaryOp::Range || b->op == BinaryOp::Union || b->op == BinaryOp::Intersect;
            for (Box<Expr>* side : {&b->left, &b->right}) {
                if (!reference && !array_context) scalar_place(**side, depth + 1);
                else visit(**side, array_context, depth + 1);
            }
        } else if (auto* f = e.get_if<ExprFunc>()) {
            // LET and LAMBDA came with dynamic arrays: what they hold is left alone.
            if (f->name == "LET" || f->name == "LAMBDA" || f->args.size() > 255) return;
            const bool whole_context =
                array_context || in(f->name, {"MMULT", "TREND", "LINEST", "LOGEST", "GROWTH", "MDETERM", "MINVERSE",
                                              "TRANSPOSE", "FREQUENCY", "SUMPRODUCT"});
            for (std::size_t j = 0; j < f->args.size(); ++j) {
                const bool context = whole_context || (f->name == "INDEX" && j == 0);
                // In IF(A1,B1:B3,C1) only the condition is a place. The branches stay as they are,
                // and "@" goes before the whole IF where its result must be one value.
                if (!context && !argument_whole(f->name, j)) scalar_place(f->args[j], depth + 1);
                else visit(f->args[j], context, depth + 1);
            }
        } else if (auto* p = e.get_if<ExprParen>()) {
            // The place is the bracketed expression as a whole: (A1:A3) as a cell's result becomes
            // @(A1:A3).
            visit(*p->inner, array_context, depth + 1);
        }
    }
};

Expr legacy_rewrite(const Workbook& workbook, std::size_t sheet_index, std::uint32_t row, std::uint32_t col,
                    Expr tree, bool insert) {
    Checker checker{workbook, row, col, {}, kNodeBudget};
    LegacyPlaces places{checker, sheet_index, insert};
    // The root is itself a place, as the cell takes one value: =A1:A3 becomes =@A1:A3.
    places.scalar_place(tree, 0);
    return tree;
}

}  // namespace

Expr with_legacy_intersections(const Workbook& workbook, std::size_t sheet_index, std::uint32_t row,
                               std::uint32_t col, Expr tree) {
    return legacy_rewrite(workbook, sheet_index, row, col, std::move(tree), true);
}

Expr without_legacy_intersections(Expr tree) {
    // Taking "@" off does not run the checker, so the empty workbook and zero position are never
    // read.
    static const Workbook none = Workbook();
    return legacy_rewrite(none, 0, 0, 0, std::move(tree), false);
}

bool formula_needs_array_form(const Workbook& workbook, std::size_t sheet_index, std::uint32_t row, std::uint32_t col,
                              const Formula& formula, bool* depends_on_place) {
    if (depends_on_place != nullptr) *depends_on_place = false;
    const std::shared_ptr<const Expr> tree = formula.ast_shared();
    if (!tree) return false;
    Checker checker{workbook, row, col, {}, kNodeBudget};
    const Shape shape = checker.walk(*tree, sheet_index, false, 0);
    if (depends_on_place != nullptr) *depends_on_place = checker.used_place;
    // "@" is searched for separately because the walk clears may for it: @A1:A3 alone comes out as
    // {false, false}.
    return shape.may || shape.lift || contains_implicit_intersection(*tree, 0);
}

}  // namespace kg::sheet::io
