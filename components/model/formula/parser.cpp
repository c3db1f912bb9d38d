// Operator-strength parser over the token list.
//
//   strength  operators
//   10        = <> < > <= >=
//   20        &
//   30        + -           (prefix + - parse their operand at 60)
//   40        * /
//   50        ^             (left-associative, as all binary operators)
//   70        postfix %
//   80        ,  union      (only inside parentheses)
//   85        " " intersection
//   90        : and the trim operators .: :. .:.
//   95        prefix @
#include "components/model/formula/parser.h"

#include <unicode/utf8.h>

#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "base/utf8.h"
#include "components/core/cell_ref.h"
#include "components/model/formula/file_function_names.h"
#include "components/model/formula/printer.h"
#include "components/model/formula/structured_ref.h"

namespace kg::sheet {

namespace {

constexpr std::string_view kTooDeep = "formula is nested too deeply";
// The number is spelled out in the message while the test uses kMaxFormulaChars, so the two must
// be changed together.
constexpr std::string_view kTooLong = "formula is longer than 8192 characters";

// Succeeds only when the whole word is a cell. Any rest after the reference gives nullopt, and the
// caller goes on to try the word as a column, a row or a name.
std::optional<CellAddr> parse_cell_word(std::string_view w) {
    auto p = parse_cell_ref_a1(w);
    if (!p || !p->rest.empty()) return std::nullopt;
    return CellAddr{p->row, p->col, p->row_absolute, p->col_absolute};
}

// A range keeps its top-left corner first whichever way it was written
// ("C6:C5" reads as "C5:C6"), each "$" staying with its row or column. A
// line both corners share follows the other line's order, so "$C$6:C5"
// reads as "C5:$C$6": the corner written second comes first whole.
AreaRange ordered_area(CellAddr first, CellAddr last) {
    // "C6:D5" swaps only the rows and gives "C5:D6". For "$C$6:C5" the rows are out of order and
    // the columns equal, so cols takes the value of rows and the corners change places whole. When
    // both lines are equal both flags are false, and the corners stay as written.
    bool rows = first.row > last.row;
    bool cols = first.col > last.col;
    if (first.row == last.row) rows = cols;
    if (first.col == last.col) cols = rows;
    if (rows) {
        std::swap(first.row, last.row);
        std::swap(first.row_abs, last.row_abs);
    }
    if (cols) {
        std::swap(first.col, last.col);
        std::swap(first.col_abs, last.col_abs);
    }
    return AreaRange{first, last};
}

// Serves AreaCols and AreaRows alike through their common field names. Each "$" moves with its
// line: "D:$B" becomes "$B:D".
template <class Lines>
Lines ordered_lines(Lines lines) {
    if (lines.first > lines.last) {
        std::swap(lines.first, lines.last);
        std::swap(lines.first_abs, lines.last_abs);
    }
    return lines;
}

// One end of a whole-row or whole-column range. For a row the index is zero-based: "$9" gives
// index 8 with abs true.
struct LineWord {
    std::uint32_t index;
    bool abs;
};

std::optional<LineWord> parse_column_word(std::string_view w) {
    bool abs = false;
    while (!w.empty() && w.front() == '$') {
        abs = true;
        w.remove_prefix(1);
    }
    auto c = parse_column_letters(w);
    if (!c) return std::nullopt;
    return LineWord{*c, abs};
}

std::optional<LineWord> parse_row_word(std::string_view w) {
    bool abs = false;
    while (!w.empty() && w.front() == '$') {
        abs = true;
        w.remove_prefix(1);
    }
    if (w.empty()) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : w) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
        // Tested after every digit, so v is at most kSheetRows before the next multiplication and
        // a word of any length cannot overflow it.
        if (v > kSheetRows) return std::nullopt;
    }
    // Row 0 must be refused before the subtraction below, which would wrap around.
    if (v < 1) return std::nullopt;
    return LineWord{static_cast<std::uint32_t>(v - 1), abs};
}

// A comma is an operator only where the caller allows a union: "SUM((A1,B1))" passes one argument,
// "SUM(A1,B1)" two. Operator signs outside the table, such as "%" and "#", give nullopt and are
// handled by the parser itself.
std::optional<BinaryOp> binary_op_of(const Token& t, bool union_allowed) {
    switch (t.kind) {
    case TokenKind::Colon: return BinaryOp::Range;
    case TokenKind::Space: return BinaryOp::Intersect;
    case TokenKind::Comma:
        if (union_allowed) return BinaryOp::Union;
        return std::nullopt;
    case TokenKind::Op: {
        static constexpr struct { std::string_view text; BinaryOp op; } kOps[] = {
            {"+", BinaryOp::Add}, {"-", BinaryOp::Sub}, {"*", BinaryOp::Mul}, {"/", BinaryOp::Div},
            {"^", BinaryOp::Pow}, {"&", BinaryOp::Concat}, {"=", BinaryOp::Eq}, {"<>", BinaryOp::Ne},
            {"<", BinaryOp::Lt}, {">", BinaryOp::Gt}, {"<=", BinaryOp::Le}, {">=", BinaryOp::Ge},
        };
        for (const auto& o : kOps) {
            if (t.text == o.text) return o.op;
        }
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

UnaryOp trim_op(TrimMode m) {
    switch (m) {
    case TrimMode::Leading: return UnaryOp::TrimLeading;
    case TrimMode::Trailing: return UnaryOp::TrimTrailing;
    case TrimMode::All: return UnaryOp::TrimAll;
    }
    return UnaryOp::TrimAll;
}

// Errors travel as an exception-free sentinel: the parser records the first
// error and unwinds through std::optional results.
class Parser {
public:
    // The token list must not be empty, as the accessors compute size() - 1, and its last token
    // should be Eof, since reads past the end return that last one. The list is not changed after
    // this, so references to tokens held across take() stay valid.
    Parser(std::vector<SpannedToken> tokens, bool localized) : t_(std::move(tokens)), localized_(localized) {}

    // Starts at strength 0 without unions, so a comma outside parentheses is not an operator.
    // Reading *error_ relies on a rule for all the parse methods: whoever returns nullopt has
    // recorded an error first.
    ParseResult<Expr> run() {
        auto e = parse_expr(0, false);
        if (!e) return *error_;
        // parse_expr stops quietly at a token it cannot use. For "A1)" it returns A1, and the ")"
        // left over is reported here.
        if (cur().kind != TokenKind::Eof) {
            return met_error("unexpected ", ParseError::Mistake::UnexpectedToken, cur(), start_of(pos_));
        }
        return std::move(*e);
    }

private:
    using Opt = std::optional<Expr>;

    const Token& cur() const { return t_[std::min(pos_, t_.size() - 1)].token; }
    const Token& peek(std::size_t ahead) const { return t_[std::min(pos_ + ahead, t_.size() - 1)].token; }
    // Consumes the current token and returns its index.
    std::size_t take() {
        // At the end of the list the last index is returned again and pos_ stays at size(), so
        // repeated calls cannot run out of range.
        std::size_t i = std::min(pos_, t_.size() - 1);
        if (pos_ < t_.size()) ++pos_;
        return i;
    }
    std::uint32_t start_of(std::size_t i) const { return t_[std::min(i, t_.size() - 1)].start; }
    // Start of the token after index i; 0 when i is the final Eof.
    std::uint32_t start_after(std::size_t i) const { return i + 1 < t_.size() ? t_[i + 1].start : 0; }

    Opt fail(std::string message, std::uint32_t position, ParseError::Kind kind = ParseError::Kind::Syntax) {
        // The first error is kept. It comes from the place where parsing failed, and a later call
        // while unwinding cannot replace it.
        if (!error_) error_ = ParseError{std::move(message), position, kind};
        return std::nullopt;
    }
    // A fault naming the token met: `lead` then the token described.
    static ParseError met_error(std::string_view lead, ParseError::Mistake mistake, const Token& met, std::uint32_t position,
                                ParseError::Kind kind = ParseError::Kind::Syntax) {
        const bool end = met.kind == TokenKind::Eof;
        std::string found = describe_token(met);
        std::string message = std::string(lead) + found;
        // At the end of the text the found piece is left empty and the last flag set, although the
        // message still describes the end.
        return ParseError{std::move(message), position, kind, mistake, end ? std::string() : std::move(found), end};
    }
    Opt fail_met(std::string_view lead, ParseError::Mistake mistake, const Token& met, std::uint32_t position,
                 ParseError::Kind kind = ParseError::Kind::Syntax) {
        if (!error_) error_ = met_error(lead, mistake, met, position, kind);
        return std::nullopt;
    }
    // A piece of the text as written that may not stand where it does.
    Opt fail_unexpected(std::string piece, std::uint32_t position) {
        std::string found = "`" + std::move(piece) + "`";
        if (!error_) error_ = ParseError{"unexpected " + found, position, ParseError::Kind::Syntax, ParseError::Mistake::UnexpectedToken, found};
        return std::nullopt;
    }
    Opt fail_too_deep() { return fail(std::string(kTooDeep), start_of(pos_), ParseError::Kind::TooDeep); }

    static Expr make_binary(BinaryOp op, Expr left, Expr right) {
        // Two single cells become one area Reference that takes the left cell's sheet. A right
        // cell with a sheet of its own, as in "A1:Sheet2!B2", stays under a Range operator,
        // because a Reference holds a single SheetSpec.
        if (op == BinaryOp::Range) {
            auto* l = left.get_if<Reference>();
            auto* r = right.get_if<Reference>();
            if (l && r && std::holds_alternative<CellAddr>(l->area) && std::holds_alternative<CellAddr>(r->area) &&
                r->sheet.is<SheetLocal>()) {
                Reference joined{std::move(l->sheet),
                                 ordered_area(std::get<CellAddr>(l->area), std::get<CellAddr>(r->area))};
                return Expr::ref(std::move(joined));
            }
        }
        return Expr::binary(op, std::move(left), std::move(right));
    }

    // Reads one operand, then takes operators as long as their strength is at least `min`. A right
    // operand is read at strength + 1, which groups to the left: in 1-2-3 the operand after the
    // first "-" is read at 31, stops at the second "-" (30), and the loop builds (1-2)-3.
    Opt parse_expr(int min, bool union_allowed) {
        ++depth_;
        if (depth_ > kMaxFormulaDepth) return fail_too_deep();
        Opt left = parse_primary(union_allowed);
        if (!left) return std::nullopt;
        // Percent signs and calls wrap `left` without recursion, so depth_ does not see them. They
        // are counted here and added to depth_ for the limit: "1%%%" counts three levels.
        int postfix = 0;
        for (;;) {
            const Token& t = cur();
            if (t.kind == TokenKind::Op && t.text == "%") {
                // Leaves the sign to an outer level when the operand binds tighter: in "@A1%" the
                // operand of "@" is read at 95, so the percent applies to "@A1" as a whole.
                if (min > 70) break;
                if (depth_ + postfix + 1 > kMaxFormulaDepth) return fail_too_deep();
                ++postfix;
                take();
                left = Expr::unary(UnaryOp::Percent, std::move(*left));
                continue;
            }
            // A "(" calls what stands before it only if that is a name, a function, a call or a
            // parenthesis, as in "LAMBDA(x,x+1)(2)". After a number or a cell it ends the
            // expression and is reported as unexpected.
            if (t.kind == TokenKind::LParen &&
                (left->is<ExprName>() || left->is<ExprFunc>() || left->is<ExprCall>() || left->is<ExprParen>())) {
                if (depth_ + postfix + 1 > kMaxFormulaDepth) return fail_too_deep();
                ++postfix;
                take();
                auto args = parse_call_args();
                if (!args) return std::nullopt;
                left = Expr::call(std::move(*left), std::move(*args));
                continue;
            }
            // Trim operators share the strength of ":" but build two nodes, the range and a trim
            // around it. Plain cell, row and column ranges do not get here, as parse_reference
            // consumes their marker.
            if (t.kind == TokenKind::Trim) {
                if (90 < min) break;
                UnaryOp op = trim_op(t.trim);
                take();
                Opt right = parse_expr(91, union_allowed);
                if (!right) return std::nullopt;
                left = Expr::unary(op, make_binary(BinaryOp::Range, std::move(*left), std::move(*right)));
                continue;
            }
            auto op = binary_op_of(t, union_allowed);
            // A closing bracket, an argument comma or the end of the text is not consumed, so the
            // caller can check it.
            if (!op) break;
            int s = binary_op_strength(*op);
            if (s < min) break;
            take();
            Opt right = parse_expr(s + 1, union_allowed);
            if (!right) return std::nullopt;
            left = make_binary(*op, std::move(*left), std::move(*right));
        }
        // Reached only on success. After a failure the count stays raised, which does no harm, as
        // the whole parse is being abandoned.
        --depth_;
        return left;
    }

    Opt parse_primary(bool union_allowed) {
        std::size_t ti = take();
        const Token& t = t_[ti].token;
        switch (t.kind) {
        case TokenKind::Number: return Expr::number(t.number);
        case TokenKind::Text: return Expr::text(t.text);
        case TokenKind::Bool: return Expr::boolean(t.boolean);
        case TokenKind::Error: return Expr::error(t.error);
        case TokenKind::Word: {
            // A word directly before a bracketed part is a table name, unless it reads as a cell.
            // In that case the cell is returned and the bracketed part is left over, to be
            // reported as unexpected.
            if (cur().kind == TokenKind::Struct && !parse_cell_word(t.text)) {
                if (localized_ && !reads_as_one_word(t.text)) return fail_unexpected(t.text, t_[ti].start);
                std::size_t si = take();
                auto sr = parse_structured_ref(t.text, t_[si].token.text);
                if (!sr.ok()) return fail(sr.error().message, t_[si].start);
                return Expr::structured_ref(std::move(sr).value());
            }
            return parse_reference(SheetLocal{}, t.text);
        }
        case TokenKind::Sheet: {
            SheetSpec sheet = t.last_sheet ? SheetSpec(SheetSpan{t.text, *t.last_sheet}) : SheetSpec(SheetSingle{t.text});
            std::size_t ui = take();
            const Token& u = t_[ui].token;
            // "Sheet1!#REF!" becomes a plain #REF! error, and the sheet name is dropped.
            if (u.kind == TokenKind::Error && u.error == CellError::Ref) return Expr::error(CellError::Ref);
            if (u.kind == TokenKind::Word) return parse_reference(std::move(sheet), u.text);
            return fail("expected a reference after the sheet name, found " + describe_token(u), start_after(ui));
        }
        case TokenKind::Func: {
            // As a name: ".9(" calls a function in the localized language,
            // but the plain one reads ".9" as a number.
            if (localized_ && !reads_as_function_name(t.text)) return fail_unexpected(t.text + "(", t_[ti].start);
            // Normalized before the comparisons below, so "_xlfn.single(" and "SINGLE(" lead to
            // the same operator.
            std::string n = normalize_function_name(t.text);
            auto args = parse_call_args();
            if (!args) return std::nullopt;
            // Only a call with exactly one argument becomes an operator. With any other count
            // these names stay ordinary functions and keep their arguments.
            if (args->size() == 1) {
                Expr& a = (*args)[0];
                if (n == "SINGLE") return Expr::unary(UnaryOp::ImplicitIntersection, std::move(a));
                if (n == "_TRO_ALL") return Expr::unary(UnaryOp::TrimAll, std::move(a));
                if (n == "_TRO_LEADING") return Expr::unary(UnaryOp::TrimLeading, std::move(a));
                if (n == "_TRO_TRAILING") return Expr::unary(UnaryOp::TrimTrailing, std::move(a));
                if (n == "ANCHORARRAY") {
                    // The spill operator is built for a single cell only, giving the same tree as
                    // "A1#". Over anything else the function form is kept.
                    if (const auto* r = a.get_if<Reference>(); r && std::holds_alternative<CellAddr>(r->area)) {
                        return Expr::unary(UnaryOp::Spill, std::move(a));
                    }
                }
            }
            return Expr::func(std::move(n), std::move(*args));
        }
        case TokenKind::Struct: {
            auto sr = parse_structured_ref("", t.text);
            if (!sr.ok()) return fail(sr.error().message, start_after(ti));
            return Expr::structured_ref(std::move(sr).value());
        }
        case TokenKind::Op:
            if (t.text == "+" || t.text == "-" || t.text == "@") {
                UnaryOp op = t.text == "+" ? UnaryOp::Plus : t.text == "-" ? UnaryOp::Neg : UnaryOp::ImplicitIntersection;
                // At 60 the operand stops before "^" (50) but takes "%" (70): "-2^2" is (-2)^2,
                // while "-5%" is -(5%).
                Opt operand = parse_expr(op == UnaryOp::ImplicitIntersection ? 95 : 60, union_allowed);
                if (!operand) return std::nullopt;
                return Expr::unary(op, std::move(*operand));
            }
            break;
        case TokenKind::LParen: {
            // Parentheses start again at strength 0 and allow unions. The permission passes down
            // to operands but not into the arguments of a call: in "(SUM(1,2),3)" the first comma
            // separates arguments and the second is a union.
            Opt inner = parse_expr(0, true);
            if (!inner) return std::nullopt;
            if (cur().kind != TokenKind::RParen) {
                return fail_met("expected `)`, found ", ParseError::Mistake::ExpectedCloseBracket, cur(), start_of(pos_));
            }
            take();
            return Expr::paren(std::move(*inner));
        }
        case TokenKind::LBrace: return parse_array();
        default: break;
        }
        // Text that stops where an operand is due, as in "1+", gets a kind of its own, so a caller
        // can tell an unfinished formula from a wrong one.
        const auto kind = t.kind == TokenKind::Eof ? ParseError::Kind::UnexpectedEnd : ParseError::Kind::Syntax;
        return fail_met("unexpected ", ParseError::Mistake::UnexpectedToken, t, start_after(ti), kind);
    }

    // Called with the opening bracket already consumed; consumes the closing one.
    std::optional<std::vector<Expr>> parse_call_args() {
        std::vector<Expr> args;
        // "()" means no arguments at all, not one missing argument, so it must be handled before
        // the loop.
        if (cur().kind == TokenKind::RParen) {
            take();
            return args;
        }
        for (;;) {
            if (cur().kind == TokenKind::RParen || cur().kind == TokenKind::Comma) {
                // An empty place keeps its position: "IF(A1,,2)" gives A1, Missing and 2, and
                // "F(1,)" gives 1 and Missing. The separator is left for the take() below.
                args.push_back(Expr::missing());
            } else {
                Opt a = parse_expr(0, false);
                if (!a) return std::nullopt;
                args.push_back(std::move(*a));
            }
            std::size_t ni = take();
            const Token& n = t_[ni].token;
            if (n.kind == TokenKind::Comma) continue;
            if (n.kind == TokenKind::RParen) {
                if (args.size() > kMaxCallArgs) {
                    fail("too many arguments", start_after(ni));
                    return std::nullopt;
                }
                return args;
            }
            fail_met("expected `,` or `)`, found ", ParseError::Mistake::ExpectedSeparatorOrClose, n, start_after(ni));
            return std::nullopt;
        }
    }

    // Tries the word as a cell, then as a column or row range, then as a name, in that order.
    // Otherwise "A1" or "B:C" would be taken for names. The word itself is already consumed, so
    // `c` is the token after it.
    Opt parse_reference(SheetSpec sheet, const std::string& w) {
        const std::size_t ci = std::min(pos_, t_.size() - 1);
        const Token& c = t_[ci].token;
        const bool range_marker = c.kind == TokenKind::Colon || c.kind == TokenKind::Trim;
        // `c` was fixed on entry, so the trim marker can still be read here after both takes have
        // moved pos_ past it.
        auto wrap = [&](Expr e) {
            if (c.kind == TokenKind::Trim) return Expr::unary(trim_op(c.trim), std::move(e));
            return e;
        };
        if (auto cell = parse_cell_word(w)) {
            if (range_marker && peek(1).kind == TokenKind::Word) {
                if (auto second = parse_cell_word(peek(1).text)) {
                    // One take for the range marker and one for the second cell. Nothing is
                    // consumed until both ends are known to fit, so a failed attempt leaves the
                    // tokens for the next one.
                    take();
                    take();
                    return wrap(Expr::ref(Reference{std::move(sheet), ordered_area(*cell, *second)}));
                }
            }
            // With no cell after the marker, as in "A1:INDEX(B:B,3)", the single cell is returned
            // and parse_expr builds the range from the ":" it finds.
            Expr ref = Expr::ref(Reference{std::move(sheet), *cell});
            if (cur().kind == TokenKind::Op && cur().text == "#") {
                take();
                return Expr::unary(UnaryOp::Spill, std::move(ref));
            }
            return ref;
        }
        if (range_marker) {
            const Token& n = peek(1);
            std::optional<std::string> second;
            if (n.kind == TokenKind::Word) {
                second = n.text;
            } else if (n.kind == TokenKind::Number && n.number >= 1 && n.number == std::floor(n.number) &&
                       n.number <= 1e15) {
                // The end of a row range may arrive as a number: in "$9:49" the 49 is turned back
                // into "49" so that parse_row_word can read it. Fractions and values below 1
                // cannot be rows and are left out.
                second = format_number_general(n.number);
            }
            if (second) {
                auto c1 = parse_column_word(w);
                auto c2 = parse_column_word(*second);
                // Both ends must be of the same sort. A mix such as "A:5" matches neither test,
                // and its first word goes on to be read as a name.
                if (c1 && c2) {
                    take();
                    take();
                    return wrap(Expr::ref(Reference{std::move(sheet), ordered_lines(AreaCols{c1->index, c2->index, c1->abs, c2->abs})}));
                }
                auto r1 = parse_row_word(w);
                auto r2 = parse_row_word(*second);
                if (r1 && r2) {
                    take();
                    take();
                    return wrap(Expr::ref(Reference{std::move(sheet), ordered_lines(AreaRows{r1->index, r2->index, r1->abs, r2->abs})}));
                }
            }
        }
        // A name read in the localized language must have a canonical
        // spelling: ".0." is a word there but a number in formula text.
        if (localized_ && !reads_as_one_word(w)) return fail_unexpected(w, start_of(ci));
        // A name never starts with a digit, on a sheet or not: the digits
        // read as a word only before ":" ("Sheet1!0:3") and as a number
        // anywhere else, so no text could carry such a name.
        const bool digit_first = !w.empty() && w.front() >= '0' && w.front() <= '9';
        // A span of sheets is let through, so that it gets the 3-D reference error below instead.
        if (digit_first && !sheet.is<SheetSpan>()) return fail_unexpected(w, start_of(ci));
        // The sheet becomes part of the name's text: Rate on Sheet1 is stored as "Sheet1!Rate".
        if (const auto* s = sheet.get_if<SheetSingle>()) return Expr::name(s->name + "!" + w);
        if (sheet.is<SheetSpan>()) return fail("invalid 3-D reference", start_of(ci));
        // The prefix is 7 characters long and something must follow it: "_xleta.sum" becomes the
        // name "SUM". A word with a sheet before it has already returned above.
        if (w.size() > 7 && ascii_iequals(std::string_view(w).substr(0, 7), "_xleta.")) {
            return Expr::name(ascii_upper(std::string_view(w).substr(7)));
        }
        return Expr::name(w);
    }

    // Called after "{" and takes an element and a separator in turn. It starts with one row so
    // that rows.back() exists, and "{}" fails because an element is due first.
    Opt parse_array() {
        std::vector<std::vector<Expr>> rows(1);
        for (;;) {
            std::size_t ei = take();
            const Token& e = t_[ei].token;
            switch (e.kind) {
            case TokenKind::Number: rows.back().push_back(Expr::number(e.number)); break;
            case TokenKind::Text: rows.back().push_back(Expr::text(e.text)); break;
            case TokenKind::Bool: rows.back().push_back(Expr::boolean(e.boolean)); break;
            case TokenKind::Error: rows.back().push_back(Expr::error(e.error)); break;
            default: {
                // In the localized language a boolean can arrive as a word, so it is recognized
                // here; any other word is refused.
                if (localized_ && e.kind == TokenKind::Word) {
                    if (auto b = parse_localized_bool(e.text)) {
                        rows.back().push_back(Expr::boolean(*b));
                        break;
                    }
                }
                if (e.kind == TokenKind::Op && (e.text == "+" || e.text == "-")) {
                    std::size_t ni = take();
                    const Token& n = t_[ni].token;
                    if (n.kind != TokenKind::Number) {
                        return fail("expected a number in array, found " + describe_token(n), start_after(ni));
                    }
                    // The sign is folded into the constant, so "{-1}" holds the number -1 and not
                    // a Neg node.
                    rows.back().push_back(Expr::number(e.text == "-" ? -n.number : n.number));
                    break;
                }
                return fail("array constants may only contain constants, found " + describe_token(e), start_after(ei));
            }
            }
            std::size_t si = take();
            const Token& s = t_[si].token;
            if (s.kind == TokenKind::Comma) continue;
            if (s.kind == TokenKind::Semicolon) {
                rows.emplace_back();
                continue;
            }
            if (s.kind == TokenKind::RBrace) {
                for (const auto& r : rows) {
                    // Compared with the first row once the array is closed: "{1,2;3}" fails,
                    // having rows of 2 and 1 elements. Every finished ExprArray is therefore
                    // rectangular.
                    if (r.size() != rows[0].size()) return fail("array rows must have the same length", start_after(si));
                }
                return Expr{Expr::Node(ExprArray{std::move(rows)})};
            }
            return fail("expected `,`, `;` or `}`, found " + describe_token(s), start_after(si));
        }
    }

    std::vector<SpannedToken> t_;
    bool localized_;
    // Index of the next token to read; it may equal t_.size() once the last token has been taken.
    std::size_t pos_ = 0;
    // Number of parse_expr calls now open, which bounds the recursion.
    int depth_ = 0;
    std::optional<ParseError> error_;
};

// Tokens that can end the left operand of an intersection. Together with keeps_space_after this
// decides which spaces are operators: the one in "A1:B2 B1:C3" is kept, those in "1 + 2" are
// dropped.
bool keeps_space_before(TokenKind k) {
    return k == TokenKind::Error || k == TokenKind::Word || k == TokenKind::Struct || k == TokenKind::RParen;
}
bool keeps_space_after(TokenKind k) {
    return k == TokenKind::Error || k == TokenKind::Word || k == TokenKind::Sheet || k == TokenKind::Func ||
           k == TokenKind::LParen;
}

// Reads the text within the limits, without the check of its printed form.
ParseResult<Expr> parse_text(std::string_view text, bool localized) {
    // A text never has more characters than bytes, so the count is made only when the byte size is
    // already over the limit.
    if (text.size() > kMaxFormulaChars && kg::count_scalars(text) > kMaxFormulaChars) {
        return ParseError{std::string(kTooLong), 0, ParseError::Kind::TooLong};
    }
    auto tokens = tokenize_formula(text, localized);
    if (!tokens.ok()) return std::move(tokens).error();
    auto& raw = tokens.value();
    std::vector<SpannedToken> kept;
    kept.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i].token.kind == TokenKind::Space) {
            // A number right after ":" ends a row range ("$9:49"), which an
            // intersection may follow ("$9:49 E"); a number anywhere else
            // never stands before a space that means something.
            const bool range_end = kept.size() >= 2 && kept.back().token.kind == TokenKind::Number &&
                                   (kept[kept.size() - 2].token.kind == TokenKind::Colon ||
                                    kept[kept.size() - 2].token.kind == TokenKind::Trim);
            // Looks back at the last token kept and ahead in the raw list. raw[i + 1] can still be
            // read, as only tokens before it have been moved out. A space at either end of the
            // text is always dropped.
            bool keep = !kept.empty() && (keeps_space_before(kept.back().token.kind) || range_end) &&
                        i + 1 < raw.size() && keeps_space_after(raw[i + 1].token.kind);
            if (!keep) continue;
        }
        kept.push_back(std::move(raw[i]));
    }
    return Parser(std::move(kept), localized).run();
}

// Each nested level of the reader takes at least one byte of text, so a
// text this short nests within the depth limit (and is within the length).
constexpr std::size_t kShortText = static_cast<std::size_t>(kMaxFormulaDepth) - 1;

}  // namespace

namespace {

// Names a prefix may stand before that the reader takes away: the file's
// later functions and the calls it reads as operators.
bool takes_file_prefix(std::string_view upper_name) {
    // The four names written out are those parse_primary turns into operators without their being
    // in the table of later functions; SINGLE is found through the table. A new operator form must
    // be added in both places.
    return !file_function_prefix(upper_name).empty() || upper_name == "ANCHORARRAY" || upper_name == "_TRO_ALL" ||
           upper_name == "_TRO_LEADING" || upper_name == "_TRO_TRAILING";
}

}  // namespace

// Gives upper case names, with any prefix that is kept in lower case: "_xlfn.xlookup" becomes
// "XLOOKUP", "_xlfn.foo" becomes "_xlfn.FOO".
std::string normalize_function_name(std::string_view name) {
    std::string n = ascii_upper(name);
    std::string_view v = n;
    if (v.starts_with("_XLUDF.")) return "_xludf." + std::string(v.substr(7));
    // The double prefix must be tested first: with only 6 characters taken off, "_XLFN._XLWS.SORT"
    // would leave "_XLWS.SORT", which is no known name. The numbers are the lengths of the
    // prefixes.
    const std::size_t prefix = v.starts_with("_XLFN._XLWS.") ? 12 : v.starts_with("_XLFN.") || v.starts_with("_XLWS.") ? 6 : 0;
    if (prefix == 0) return n;
    if (takes_file_prefix(v.substr(prefix))) return std::string(v.substr(prefix));
    // A function this program does not know keeps the prefix it was
    // written with, to be written back with it.
    return ascii_lower(v.substr(0, prefix)) + std::string(v.substr(prefix));
}

ParseResult<Expr> parse_formula(std::string_view text, bool localized) {
    // One "=" is taken off, so error positions count from the character after it. A second "="
    // would be an operator without a left operand and fails.
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    auto read = parse_text(text, localized);
    if (!read.ok()) return read;
    // The formula is kept and saved as its printed text, which may be longer
    // or nest deeper than what was typed (a chain of trims prints as nested
    // TRIMRANGE calls, "1e14" as 15 digits). A formula whose printed text
    // would be past a limit is refused with that limit's error, at its
    // start: otherwise it would be entered but not read back from its file.
    // Most formulas are settled by the bound alone: without function forms
    // the printed text nests as the text read did.
    const PrintedFormBound bound = printed_form_bound(read.value());
    // The bound is in bytes and the limit in characters, so a text that passes here is within the
    // limit whatever it contains.
    if (!bound.function_forms && bound.bytes <= kMaxFormulaChars) return read;
    const std::string printed = expr_to_formula_text(read.value());
    if (printed.size() <= kShortText) return read;
    // The printed text is read in the plain language, whatever language was typed. The tree from
    // this second read is discarded; only its error matters.
    auto again = parse_text(printed, false);
    // A Syntax error here does not refuse the formula, as it says nothing about a limit. An error
    // of another kind is returned at position 0, because its own position refers to the printed
    // text and not to what was typed.
    if (!again.ok() && again.error().kind != ParseError::Kind::Syntax) {
        return ParseError{again.error().message, 0, again.error().kind};
    }
    return read;
}

}  // namespace kg::sheet
