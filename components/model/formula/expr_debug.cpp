// Debug text and JSON of formula trees.
#include "components/model/formula/expr_debug.h"

#include <vector>

#include "components/model/formula/printer.h"
#include "components/model/formula/structured_ref.h"

namespace kg::sheet {

namespace {

// expr_to_json indexes this table with the integer value of ExprKind, so the names must stand in
// the enum's order. A kind inserted in the enum but not here gives every later node the wrong
// "kind", and the last one would read past the end.
constexpr const char* kKindNames[] = {
    "Number", "Text", "Bool", "Error", "ArrayConst", "Ref", "Name",
    "StructRef", "Unary", "Binary", "Func", "Call", "Missing", "Paren",
};

// Declared early because debug_list and debug call each other.
void debug(const Expr& e, std::string& out);

// Writes the separator before each element, the first included, because the caller has already
// written a name or a callee: "Func(SUM" becomes "Func(SUM, 1, 2)". An empty list adds nothing and
// leaves "Func(NOW)".
void debug_list(const std::vector<Expr>& list, std::string& out) {
    for (const auto& a : list) {
        out += ", ";
        debug(a, out);
    }
}

// Appends to one shared string through the whole recursion, so no level builds and copies text of
// its own.
void debug(const Expr& e, std::string& out) {
    switch (e.kind()) {
    case ExprKind::Number: out += format_number_general(e.as<double>()); return;
    case ExprKind::Text:
    case ExprKind::Bool:
    case ExprKind::Error: out += expr_to_formula_text(e); return;
    case ExprKind::ArrayConst: out += "Array(" + expr_to_formula_text(e) + ")"; return;
    case ExprKind::Ref: out += "Ref(" + reference_to_text(e.as<Reference>()) + ")"; return;
    case ExprKind::Name: out += "Name(" + e.as<ExprName>().name + ")"; return;
    case ExprKind::StructRef: out += "Struct(" + print_structured_ref(e.as<StructuredRef>(), true) + ")"; return;
    case ExprKind::Unary: {
        const auto& u = e.as<ExprUnary>();
        out += std::string(unary_op_name(u.op)) + "(";
        debug(*u.operand, out);
        out += ")";
        return;
    }
    case ExprKind::Binary: {
        // A flat operator chain nests on the left as deep as it is long: its
        // left spine is written in a loop, not by one call per operator.
        std::vector<const ExprBinary*> spine{&e.as<ExprBinary>()};
        while (spine.back()->left->kind() == ExprKind::Binary) spine.push_back(&spine.back()->left->as<ExprBinary>());
        // The spine runs from the outermost operator to the innermost, so all the openings come
        // first. For 1+2+3 this writes "Binary(Add, Binary(Add, ", and the operands follow.
        for (const ExprBinary* b : spine) out += "Binary(" + std::string(binary_op_name(b->op)) + ", ";
        // The spine loop stopped because this operand is not Binary, so the call cannot walk the
        // same chain again.
        debug(*spine.back()->left, out);
        // Going back from the innermost operator, each step adds one right operand and closes one
        // opening: 1+2+3 ends as "Binary(Add, Binary(Add, 1, 2), 3)".
        for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
            out += ", ";
            debug(*(*it)->right, out);
            out += ")";
        }
        return;
    }
    case ExprKind::Func: {
        const auto& f = e.as<ExprFunc>();
        out += "Func(" + f.name;
        debug_list(f.args, out);
        out += ")";
        return;
    }
    case ExprKind::Call: {
        const auto& c = e.as<ExprCall>();
        out += "Call(";
        // The callee is an expression of its own, as in a call on the result of another call,
        // where a Func node has only a name.
        debug(*c.callee, out);
        debug_list(c.args, out);
        out += ")";
        return;
    }
    case ExprKind::Missing: out += "Missing"; return;
    case ExprKind::Paren:
        out += "Paren(";
        debug(*e.as<ExprParen>().inner, out);
        out += ")";
        return;
    }
}

kg::Json cell_json(const CellAddr& c) {
    return kg::Json{{"row", c.row}, {"col", c.col}, {"row_abs", c.row_abs}, {"col_abs", c.col_abs}};
}

// Gives an object for one sheet or a span of sheets, but the bare string "local" when neither is
// set, so a reader must test the type before it looks up a key.
kg::Json sheet_json(const SheetSpec& s) {
    if (const auto* one = s.get_if<SheetSingle>()) return kg::Json{{"single", one->name}};
    if (const auto* span = s.get_if<SheetSpan>()) return kg::Json{{"first", span->first}, {"last", span->last}};
    return "local";
}

// The single key of the result ("cell", "range", "rows" or "cols") tells the shape of the area. An
// alternative of RefArea that no overload of V accepts stops the build at std::visit.
kg::Json area_json(const RefArea& a) {
    struct V {
        kg::Json operator()(const CellAddr& c) const { return kg::Json{{"cell", cell_json(c)}}; }
        kg::Json operator()(const AreaRange& r) const {
            return kg::Json{{"range", {{"start", cell_json(r.start)}, {"end", cell_json(r.end)}}}};
        }
        kg::Json operator()(const AreaRows& r) const {
            // Row numbers are the zero-based ones the parser stores: "$9:49" gives first 8, last
            // 48 and first_abs true.
            return kg::Json{{"rows", {{"first", r.first}, {"last", r.last}, {"first_abs", r.first_abs}, {"last_abs", r.last_abs}}}};
        }
        kg::Json operator()(const AreaCols& c) const {
            return kg::Json{{"cols", {{"first", c.first}, {"last", c.last}, {"first_abs", c.first_abs}, {"last_abs", c.last_abs}}}};
        }
    };
    return std::visit(V{}, a);
}

// Starts from an explicit array, so an empty list is still written as an array.
kg::Json list_json(const std::vector<Expr>& list) {
    kg::Json a = kg::Json::array();
    for (const auto& x : list) a.push_back(expr_to_json(x));
    return a;
}

}  // namespace

std::string expr_debug_text_for_tests(const Expr& expr) {
    std::string out;
    debug(expr, out);
    return out;
}

kg::Json expr_to_json(const Expr& e) {
    if (e.kind() == ExprKind::Binary) {
        // A flat operator chain nests on the left as deep as it is long
        // (4,095 levels in the longest formula): its left spine is walked in
        // a loop, not by one call per operator, so a small stack holds it.
        std::vector<const ExprBinary*> spine{&e.as<ExprBinary>()};
        while (spine.back()->left->kind() == ExprKind::Binary) spine.push_back(&spine.back()->left->as<ExprBinary>());
        // The innermost left operand is the seed, and each turn of the loop below wraps the tree
        // so far as the "left" of the next operator outwards.
        kg::Json tree = expr_to_json(*spine.back()->left);
        for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
            kg::Json node{{"kind", kKindNames[static_cast<int>(ExprKind::Binary)]},
                          {"op", std::string(binary_op_name((*it)->op))}};
            // Moved, not copied: copying the growing subtree at each operator would make a long
            // chain cost quadratic time.
            node["left"] = std::move(tree);
            node["right"] = expr_to_json(*(*it)->right);
            tree = std::move(node);
        }
        return tree;
    }
    // For a Missing node this "kind" is the whole object, as its case below adds nothing.
    kg::Json j{{"kind", kKindNames[static_cast<int>(e.kind())]}};
    switch (e.kind()) {
    case ExprKind::Number: j["value"] = e.as<double>(); break;
    // The shared text pointer may be null, which is written as an empty string.
    case ExprKind::Text: j["value"] = e.as<SharedText>() ? *e.as<SharedText>() : std::string(); break;
    case ExprKind::Bool: j["value"] = e.as<bool>(); break;
    case ExprKind::Error: j["value"] = std::string(cell_error_text(e.as<CellError>())); break;
    case ExprKind::ArrayConst: {
        kg::Json rows = kg::Json::array();
        for (const auto& r : e.as<ExprArray>().rows) rows.push_back(list_json(r));
        j["rows"] = std::move(rows);
        break;
    }
    case ExprKind::Ref: {
        const auto& r = e.as<Reference>();
        j["sheet"] = sheet_json(r.sheet);
        j["area"] = area_json(r.area);
        break;
    }
    case ExprKind::Name: j["name"] = e.as<ExprName>().name; break;
    case ExprKind::StructRef: {
        const auto& s = e.as<StructuredRef>();
        j["table"] = s.table;
        kg::Json items = kg::Json::array();
        for (TableItem it : s.items) items.push_back(std::string(table_item_text(it)));
        j["items"] = std::move(items);
        // Both column keys are written even when the reference names no column; an absent one
        // holds an empty Json value.
        j["first_column"] = s.first_column ? kg::Json(*s.first_column) : kg::Json();
        j["last_column"] = s.last_column ? kg::Json(*s.last_column) : kg::Json();
        break;
    }
    case ExprKind::Unary:
        j["op"] = std::string(unary_op_name(e.as<ExprUnary>().op));
        j["operand"] = expr_to_json(*e.as<ExprUnary>().operand);
        break;
    case ExprKind::Binary: break;  // above
    case ExprKind::Func:
        j["name"] = e.as<ExprFunc>().name;
        j["args"] = list_json(e.as<ExprFunc>().args);
        break;
    case ExprKind::Call:
        j["callee"] = expr_to_json(*e.as<ExprCall>().callee);
        j["args"] = list_json(e.as<ExprCall>().args);
        break;
    case ExprKind::Missing: break;
    case ExprKind::Paren: j["inner"] = expr_to_json(*e.as<ExprParen>().inner); break;
    }
    return j;
}

}  // namespace kg::sheet
