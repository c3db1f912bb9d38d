// Printing Expr trees as formula text.
#include "engine/formula/printer.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "core/cell_ref.h"
#include "engine/formula/structured_ref.h"

namespace cellforge {

namespace {

// Separator placed between the two ends of an area, as in A1.:.B5. The default branch serves
// TrimAll, since unary() gets this far only with the three trim operators.
std::string_view trim_text(UnaryOp op) {
    switch (op) {
    case UnaryOp::TrimLeading: return ".:";
    case UnaryOp::TrimTrailing: return ":.";
    default: return ".:.";
    }
}

// TRIMRANGE's numeric code for the same three operators: 1 trims the leading side, 2 the trailing
// side, 3 both. It has to agree with trim_text, because unary() picks one spelling or the other by
// the shape of the operand.
char trim_code(UnaryOp op) {
    switch (op) {
    case UnaryOp::TrimLeading: return '1';
    case UnaryOp::TrimTrailing: return '2';
    default: return '3';
    }
}

void append_cell(std::string& out, const CellAddr& c) {
    if (c.col_abs) out += '$';
    out += column_letters(c.col);
    if (c.row_abs) out += '$';
    // Rows are stored from zero and printed from one, so row 0 prints as 1. Widening to 64 bits
    // first keeps the largest 32-bit row from wrapping to 0.
    out += std::to_string(std::uint64_t{c.row} + 1);
}

std::string sheet_prefix(const SheetSpec& sheet) {
    if (const auto* s = std::get_if<SheetSingle>(&sheet)) return quote_sheet_name(s->name) + "!";
    if (const auto* s = std::get_if<SheetSpan>(&sheet)) {
        // A span shares one pair of quotes around both names, so quote_sheet_name cannot be
        // applied to each end. With "Jan 24" and "Mar" the result is 'Jan 24:Mar'! even though
        // only the first name needs quoting.
        std::string both = s->first + ":" + s->last;
        if (sheet_name_needs_quotes(s->first) || sheet_name_needs_quotes(s->last)) {
            std::string q = "'";
            for (char c : both) {
                if (c == '\'') q += '\'';
                q += c;
            }
            return q + "'!";
        }
        return both + "!";
    }
    // A reference that names no sheet gets an empty prefix, not a lone "!".
    return "";
}

// Walks the tree depth first and appends each node's text to `out`, so the order of the calls is
// the order of the text. One instance serves one formula, because `out` is not cleared between
// calls to print().
class Printer {
public:
    std::string out;

    void print(const Expr& e) {
        switch (e.kind()) {
        case ExprKind::Number: out += format_number_general(e.as<double>()); break;
        case ExprKind::Text: {
            out += '"';
            const auto& t = e.as<SharedText>();
            // A null shared text prints as the empty literal "". Quotes inside the text are
            // doubled, so a"b is written "a""b".
            if (t) {
                for (char c : *t) {
                    if (c == '"') out += '"';
                    out += c;
                }
            }
            out += '"';
            break;
        }
        case ExprKind::Bool: out += e.as<bool>() ? "TRUE" : "FALSE"; break;
        case ExprKind::Error: out += cell_error_text(e.as<CellError>()); break;
        case ExprKind::ArrayConst: {
            out += '{';
            const auto& rows = e.as<ExprArray>().rows;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                if (r) out += ';';
                for (std::size_t c = 0; c < rows[r].size(); ++c) {
                    if (c) out += ',';
                    print(rows[r][c]);
                }
            }
            out += '}';
            break;
        }
        case ExprKind::Ref: out += reference_to_text(e.as<Reference>()); break;
        case ExprKind::Name: {
            const std::string& n = e.as<ExprName>().name;
            // A name may carry its sheet in front. The split is at the last "!", so an earlier one
            // stays in the sheet part: My Sheet!Rate becomes 'My Sheet'!Rate.
            auto bang = n.rfind('!');
            if (bang == std::string::npos) {
                out += n;
            } else {
                out += quote_sheet_name(std::string_view(n).substr(0, bang));
                out += n.substr(bang);
            }
            break;
        }
        case ExprKind::StructRef: out += print_structured_ref(e.as<StructuredRef>(), true); break;
        case ExprKind::Unary: unary(e.as<ExprUnary>()); break;
        // No parentheses are added for precedence; they come only from Paren nodes. A tree that
        // multiplies the sum 1+2 by 3 without a Paren around the sum prints 1+2*3, so code that
        // builds or rewrites trees must insert the node itself.
        case ExprKind::Binary: {
            const auto& b = e.as<ExprBinary>();
            print(*b.left);
            out += binary_op_text(b.op);
            print(*b.right);
            break;
        }
        case ExprKind::Func: {
            const auto& f = e.as<ExprFunc>();
            out += f.name;
            args(f.args);
            break;
        }
        case ExprKind::Call: {
            const auto& c = e.as<ExprCall>();
            print(*c.callee);
            args(c.args);
            break;
        }
        // An omitted argument prints nothing, while args() still writes the commas around it, as
        // in IF(A1,,2).
        case ExprKind::Missing: break;
        case ExprKind::Paren:
            out += '(';
            print(*e.as<ExprParen>().inner);
            out += ')';
            break;
        }
    }

private:
    void args(const std::vector<Expr>& list) {
        out += '(';
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i) out += ',';
            print(list[i]);
        }
        out += ')';
    }

    void unary(const ExprUnary& u) {
        const Expr& x = *u.operand;
        switch (u.op) {
        case UnaryOp::Neg: out += '-'; print(x); return;
        case UnaryOp::Plus: out += '+'; print(x); return;
        case UnaryOp::ImplicitIntersection: out += '@'; print(x); return;
        case UnaryOp::Percent: print(x); out += '%'; return;
        case UnaryOp::Spill:
            print(x);
            // An error operand stands alone: the spill mark is left off so that #REF! does not
            // become #REF!#. The trim operators below treat errors the same way.
            if (!x.is<CellError>()) out += '#';
            return;
        case UnaryOp::TrimLeading:
        case UnaryOp::TrimTrailing:
        case UnaryOp::TrimAll: break;
        }
        if (x.is<CellError>()) {
            print(x);
            return;
        }
        // An area, whole-row or whole-column reference has a separator that can carry the trim. A
        // single cell has none and falls through to the function form, for example
        // TRIMRANGE(A1,3,3).
        if (const auto* r = x.get_if<Reference>(); r && !std::holds_alternative<CellAddr>(r->area)) {
            out += reference_to_text(*r, trim_text(u.op));
            return;
        }
        // A range whose ends are expressions takes the trim in place of its colon, as in
        // A1.:.INDEX(D1,2).
        if (const auto* b = x.get_if<ExprBinary>(); b && b->op == BinaryOp::Range) {
            print(*b->left);
            out += trim_text(u.op);
            print(*b->right);
            return;
        }
        // Other operands have no colon to replace, so the trim is spelled as a function call, with
        // the same code for rows and for columns.
        out += "TRIMRANGE(";
        print(x);
        char n = trim_code(u.op);
        out += ',';
        out += n;
        out += ',';
        out += n;
        out += ')';
    }
};

}  // namespace

std::string reference_to_text(const Reference& ref, std::string_view sep) {
    std::string out = sheet_prefix(ref.sheet);
    struct V {
        std::string& out;
        std::string_view sep;
        void operator()(const CellAddr& c) const { append_cell(out, c); }
        void operator()(const AreaRange& r) const {
            append_cell(out, r.start);
            out += sep;
            append_cell(out, r.end);
        }
        void operator()(const AreaRows& r) const {
            if (r.first_abs) out += '$';
            out += std::to_string(std::uint64_t{r.first} + 1);
            out += sep;
            if (r.last_abs) out += '$';
            out += std::to_string(std::uint64_t{r.last} + 1);
        }
        void operator()(const AreaCols& c) const {
            if (c.first_abs) out += '$';
            out += column_letters(c.first);
            out += sep;
            if (c.last_abs) out += '$';
            out += column_letters(c.last);
        }
    };
    // The visitor holds `out` by reference and appends after the sheet prefix. `sep` matters only
    // to the three area forms; a single cell ignores it.
    std::visit(V{out, sep}, ref.area);
    return out;
}

bool sheet_name_needs_quotes(std::string_view name) {
    if (name.empty()) return true;
    if (name.front() >= '0' && name.front() <= '9') return true;
    const auto* p = reinterpret_cast<const uint8_t*>(name.data());
    int32_t len = static_cast<int32_t>(name.size());
    for (int32_t i = 0; i < len;) {
        UChar32 c;
        U8_NEXT(p, i, len, c);
        // U8_NEXT gives a negative value for a malformed sequence, and such a name is quoted.
        if (c < 0) return true;
        if (c < 0x80) {
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
            if (!ok) return true;
            continue;
        }
        // Beyond ASCII, alphabetic characters and numbers may stand unquoted; anything else, such
        // as a dash or a symbol, forces quotes.
        auto cat = u_charType(c);
        bool numeric = cat == U_DECIMAL_DIGIT_NUMBER || cat == U_LETTER_NUMBER || cat == U_OTHER_NUMBER;
        if (!u_hasBinaryProperty(c, UCHAR_ALPHABETIC) && !numeric) return true;
    }
    // A name that reads in full as a cell, such as AB12, would be ambiguous before the "!". A
    // match that leaves a rest does not count.
    if (auto a1 = parse_cell_ref_a1(name); a1 && a1->rest.empty()) return true;
    return ascii_iequals(name, "TRUE") || ascii_iequals(name, "FALSE");
}

std::string quote_sheet_name(std::string_view name) {
    if (!sheet_name_needs_quotes(name)) return std::string(name);
    std::string out = "'";
    for (char c : name) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

std::string expr_to_formula_text(const Expr& expr) {
    Printer p;
    p.print(expr);
    // `p.out` is a member, which a return statement would copy, hence the explicit move.
    return std::move(p.out);
}

}  // namespace cellforge
