/*
 * Converts formulas between the workbook's canonical English form and the Spanish form shown in
 * the editor. Toward Spanish, rewrite_names first changes functions and booleans in a copy of the
 * tree, then spanish_separators changes punctuation in the printed text. Toward English, the text
 * is parsed in the Spanish form and rewrite_names runs the other way on the tree before it is
 * printed. Both directions leave alone names that the workbook or an enclosing LET or LAMBDA
 * defines. Kept function prefixes are cut from the editor's text only, and
 * formula_text_from_editing returns the stored text when the typed text equals what was shown.
 */
#include "components/ui-desktop/editing/formula_localization.h"

#include <charconv>
#include <cmath>

#include "base/unicode_text.h"
#include "base/utf8.h"
#include "components/model/formula/parser.h"
#include "components/model/formula/printer.h"
#include "components/model/formula/spanish_names.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet::ui {

namespace {

using Failure = kg::Result<void, std::string>;

// Holds a reference, so it must not outlive the workbook; sheet decides which defined names are
// visible.
struct FormulaContext {
    const Workbook& workbook;
    std::uint32_t sheet;
};

bool is_bound(const std::vector<std::string>& bound, std::string_view name) {
    for (auto it = bound.rbegin(); it != bound.rend(); ++it)
        if (ascii_iequals(*it, name)) return true;
    return false;
}

// A name the workbook gives a meaning: a defined name seen from the sheet or a table.
bool is_workbook_name(const FormulaContext& ctx, std::string_view name) {
    return find_defined_name(ctx.workbook, name, ctx.sheet) != nullptr ||
           find_table_by_name(ctx.workbook, name).has_value();
}

bool name_collides(const FormulaContext& ctx, const std::vector<std::string>& bound, std::string_view name) {
    return is_bound(bound, name) || is_workbook_name(ctx, name);
}

// Declared ahead because it and rewrite_all call each other. The bound list holds the LET and
// LAMBDA names in scope at the current node.
Failure rewrite_names(Expr& e, const FormulaContext& ctx, std::vector<std::string>& bound, int depth, bool to_spanish);

Failure rewrite_all(std::vector<Expr>& list, const FormulaContext& ctx, std::vector<std::string>& bound, int depth,
                    bool to_spanish) {
    // The first failure stops the walk with earlier items already changed, so after an error the
    // tree must be discarded.
    for (Expr& x : list)
        if (auto r = rewrite_names(x, ctx, bound, depth + 1, to_spanish); !r) return r;
    return {};
}

// The boolean printed at one end of an expression's text (the first token
// when `first`, else the last), if a boolean stands there: parentheses,
// functions and calls close their text, signs and "@" come before their
// operand, "%" and "#" after it.
const Expr* boolean_at_end(const Expr& e, bool first) {
    const Expr* at = &e;
    // The step limit ends the descent on very deep trees, which then count as having no boolean at
    // that end.
    for (int steps = 0; steps <= kMaxFormulaDepth; ++steps) {
        if (at->kind() == ExprKind::Bool) return at;
        if (const ExprBinary* b = at->get_if<ExprBinary>()) {
            at = first ? b->left.get() : b->right.get();
        } else if (const ExprUnary* u = at->get_if<ExprUnary>()) {
            const bool prefix = u->op == UnaryOp::Neg || u->op == UnaryOp::Plus || u->op == UnaryOp::ImplicitIntersection;
            const bool postfix = u->op == UnaryOp::Percent || u->op == UnaryOp::Spill;
            // A sign in front is itself the first token, and a "%" behind is itself the last. So
            // "TRUE%" has a boolean at its start but not at its end, and "-TRUE" the reverse.
            if (!(first ? postfix : prefix)) return nullptr;
            at = u->operand.get();
        } else if (const ExprCall* c = at->get_if<ExprCall>(); c && first) {
            at = c->callee.get();
        } else {
            return nullptr;
        }
    }
    return nullptr;
}

Failure rewrite_names(Expr& e, const FormulaContext& ctx, std::vector<std::string>& bound, int depth, bool to_spanish) {
    // Stops the recursion with an error before a deeply nested tree can exhaust the stack.
    if (depth > kMaxFormulaDepth) return std::string(kFormulaTooDeep);
    switch (e.kind()) {
        case ExprKind::Bool:
            if (to_spanish) {
                const std::string word = e.as<bool>() ? "VERDADERO" : "FALSO";
                // The boolean becomes a name node so that the printer writes the Spanish word. If
                // that word is already a defined or bound name, the boolean stays, since the word
                // would be read back as that name.
                if (!name_collides(ctx, bound, word)) e = Expr::name(word);
            }
            return {};
        case ExprKind::Name:
            if (!to_spanish) {
                const std::string& n = e.as<ExprName>().name;
                // The boolean is worked out before e is replaced, because n refers to a string
                // inside e.
                if (!name_collides(ctx, bound, n))
                    if (const auto b = parse_localized_bool(n)) e = Expr::boolean(*b);
            }
            return {};
        case ExprKind::Func: {
            ExprFunc& f = e.as<ExprFunc>();
            const std::size_t mark = bound.size();
            // Name and value pairs plus a final body make an odd count of at least three, as in
            // LET(x,1,x+1). Other counts are handled below like an ordinary function.
            if (f.name == "LET" && f.args.size() >= 3 && f.args.size() % 2 == 1) {
                for (std::size_t i = 0; i + 1 < f.args.size(); i += 2) {
                    // Each value is rewritten before its own name is bound, so a name is in scope
                    // for later values and the body but not for its own value.
                    if (auto r = rewrite_names(f.args[i + 1], ctx, bound, depth + 1, to_spanish); !r) return r;
                    if (const ExprName* n = f.args[i].get_if<ExprName>()) bound.push_back(n->name);
                }
                auto r = rewrite_names(f.args.back(), ctx, bound, depth + 1, to_spanish);
                // Drops the names this LET added, so they do not shield the same words elsewhere
                // in the formula.
                bound.resize(mark);
                return r;
            }
            if (f.name == "LAMBDA") {
                if (f.args.empty()) return {};
                // All parameters are bound before the body, which is the last argument; the
                // parameters themselves are not rewritten.
                for (std::size_t i = 0; i + 1 < f.args.size(); ++i)
                    if (const ExprName* n = f.args[i].get_if<ExprName>()) bound.push_back(n->name);
                auto r = rewrite_names(f.args.back(), ctx, bound, depth + 1, to_spanish);
                bound.resize(mark);
                return r;
            }
            // A function spelled like a bound or workbook name is left as it is. Toward Spanish
            // the new name is tested too: where the workbook defines a name SUMA, SUM is shown as
            // SUM, so that it is not taken for that name.
            if (!name_collides(ctx, bound, f.name)) {
                std::string renamed = to_spanish ? spanish_function_name(f.name) : english_function_name(f.name);
                if (!to_spanish || !name_collides(ctx, bound, renamed)) f.name = std::move(renamed);
            }
            return rewrite_all(f.args, ctx, bound, depth, to_spanish);
        }
        case ExprKind::Call: {
            ExprCall& c = e.as<ExprCall>();
            if (auto r = rewrite_names(*c.callee, ctx, bound, depth + 1, to_spanish); !r) return r;
            return rewrite_all(c.args, ctx, bound, depth, to_spanish);
        }
        case ExprKind::Unary: return rewrite_names(*e.as<ExprUnary>().operand, ctx, bound, depth + 1, to_spanish);
        case ExprKind::Binary: {
            ExprBinary& b = e.as<ExprBinary>();
            if (auto r = rewrite_names(*b.left, ctx, bound, depth + 1, to_spanish); !r) return r;
            if (auto r = rewrite_names(*b.right, ctx, bound, depth + 1, to_spanish); !r) return r;
            // A blank intersects only between references: beside a name it
            // does, beside VERDADERO or FALSO read as a value it cannot, as
            // "A1 FALSE" does not read in the workbook's form.
            if (!to_spanish && b.op == BinaryOp::Intersect) {
                // Both operands have been rewritten by now, so VERDADERO and FALSO are already
                // boolean nodes. The tokens beside the blank are the last of the left operand and
                // the first of the right one.
                const Expr* value = boolean_at_end(*b.left, false);
                if (!value) value = boolean_at_end(*b.right, true);
                if (value)
                    return std::string("`") + (value->as<bool>() ? "VERDADERO" : "FALSO") +
                           "` is a value, not a reference: no blank can intersect it";
            }
            return {};
        }
        case ExprKind::Paren: return rewrite_names(*e.as<ExprParen>().inner, ctx, bound, depth + 1, to_spanish);
        // Array constants hold booleans as constants: the printed text's
        // tokens are renamed instead (below).
        default: return {};
    }
}

// The Spanish text of a canonical formula text (no "="): numbers with ",",
// ";" between arguments, "\" between array columns, array booleans in
// Spanish. What lies between tokens (the blank of an intersection) is kept.
ParseResult<std::string> spanish_separators(const std::string& printed, const FormulaContext& ctx) {
    // The printed text is still canonical in its punctuation, so it is read with the English
    // rules; "SUMA(1.5,A1)" leaves here as "SUMA(1,5;A1)".
    auto tokens = tokenize_formula(printed, false);
    if (!tokens) return tokens.error();
    std::string out;
    int array_depth = 0;
    std::uint32_t at = 0;
    for (const SpannedToken& t : *tokens) {
        if (t.token.kind == TokenKind::Eof) break;
        // Copies the characters between the previous token and this one.
        if (t.start > at) out.append(printed, at, t.start - at);
        std::string piece = printed.substr(t.start, t.end - t.start);
        switch (t.token.kind) {
            case TokenKind::Number:
                for (char& c : piece)
                    if (c == '.') c = ',';
                break;
            case TokenKind::LBrace: ++array_depth; break;
            case TokenKind::RBrace: array_depth = std::max(0, array_depth - 1); break;
            // A comma inside braces parts array columns, and elsewhere it parts arguments. The ";"
            // between array rows is left alone, so "{1,2;3,4}" becomes "{1\2;3\4}".
            case TokenKind::Comma: piece = array_depth > 0 ? "\\" : ";"; break;
            case TokenKind::Bool:
                // A boolean still found outside braces was left by rewrite_names because its
                // Spanish word is taken, so it must stay as printed.
                if (array_depth > 0) {
                    const std::string word = t.token.boolean ? "VERDADERO" : "FALSO";
                    if (!is_workbook_name(ctx, word)) piece = word;
                }
                break;
            default: break;
        }
        out += piece;
        at = t.end;
    }
    return out;
}

bool is_finite_decimal(std::string_view s) {
    if (s.empty()) return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be consumed, so "1.2.3" or a trailing blank fails. Overflow is reported
    // through ec, and isfinite turns away "inf" and "nan", which from_chars accepts.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(v);
}

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool looks_like_formula(std::string_view t) {
    if (t.empty()) return false;
    if (t[0] == '=') return true;
    // A leading sign counts only before a letter or "(", so "-A1" is a formula while "-3,5" goes
    // on to be read as a number.
    return (t[0] == '+' || t[0] == '-') && t.size() > 1 && (t[1] == '(' || is_ascii_letter(t[1]));
}

// The length of the prefix a function token keeps from its file: "_xludf."
// before a workbook's own function, "_xlfn.", "_xlws." or "_xlfn._xlws."
// before one this program does not know; 0 for none.
std::size_t kept_prefix_length(std::string_view name) {
    if (ascii_istarts_with(name, "_xludf.")) return 7;
    // The double prefix is tested before "_xlfn." alone, which would match as well and leave
    // "_xlws." in the name.
    if (ascii_istarts_with(name, "_xlfn._xlws.")) return 12;
    if (ascii_istarts_with(name, "_xlfn.") || ascii_istarts_with(name, "_xlws.")) return 6;
    return 0;
}

}  // namespace

bool has_kept_function_prefix(std::string_view text) {
    // A quick search of the whole text, which also matches inside quoted text; the tokens decide
    // later what is really a prefix.
    const std::string lower = kg::ascii_lower(text);
    return lower.find("_xludf.") != std::string::npos || lower.find("_xlfn.") != std::string::npos ||
           lower.find("_xlws.") != std::string::npos;
}

std::string strip_kept_function_prefixes(std::string_view text, bool spanish) {
    if (!text.starts_with('=') || !has_kept_function_prefix(text)) return std::string(text);
    const std::string_view rest = text.substr(1);
    auto tokens = tokenize_formula(rest, spanish);
    if (!tokens) return std::string(text);
    std::string out = "=";
    std::uint32_t at = 0;
    for (const SpannedToken& t : *tokens) {
        // Only function tokens lose a prefix, so the same letters inside a text constant are kept.
        if (t.token.kind != TokenKind::Func) continue;
        const std::size_t prefix = kept_prefix_length(rest.substr(t.start, t.end - t.start));
        // A token that is nothing but the prefix is kept, since cutting it would leave no name.
        if (prefix == 0 || t.end - t.start <= prefix) continue;
        out.append(rest.substr(at, t.start - at));
        // Moves the copy position past the prefix: for "=_xlfn.FOO(1)" it becomes 6, and the final
        // append adds "FOO(1)".
        at = t.start + static_cast<std::uint32_t>(prefix);
    }
    out.append(rest.substr(at));
    return out;
}

ParseResult<std::string> localize_formula(const Expr& tree, bool spanish, const Workbook& workbook,
                                                      std::uint32_t sheet) {
    if (!spanish) return expr_to_formula_text(tree);
    // The rewrite works in place, so the caller's tree is copied first.
    Expr copy = tree;
    std::vector<std::string> bound;
    const FormulaContext ctx{workbook, sheet};
    if (auto r = rewrite_names(copy, ctx, bound, 0, true); !r) return ParseError{r.error(), 0};
    return spanish_separators(expr_to_formula_text(copy), ctx);
}

ParseResult<Expr> parse_localized_formula(std::string_view text, bool spanish, const Workbook& workbook,
                                          std::uint32_t sheet) {
    auto tree = parse_formula(text, spanish);
    if (!tree || !spanish) return tree;
    std::vector<std::string> bound;
    // The rewriting does not track where in the text a node came from, so its errors carry
    // position 0.
    if (auto r = rewrite_names(*tree, FormulaContext{workbook, sheet}, bound, 0, false); !r)
        return ParseError{r.error(), 0};
    return tree;
}

std::string formula_text_for_editing(std::string_view text, bool spanish, const Workbook& workbook, std::uint32_t sheet) {
    if (!spanish) return strip_kept_function_prefixes(text, false);
    if (!text.starts_with('=')) return std::string(text);
    std::string candidate(text);
    // If either step fails, the candidate remains the stored text, which still loses its prefixes
    // below.
    if (auto tree = parse_formula(text.substr(1), false))
        if (auto shown = localize_formula(*tree, true, workbook, sheet)) candidate = "=" + *shown;
    return strip_kept_function_prefixes(candidate, true);
}

ParseResult<std::string> formula_text_from_editing(std::string_view typed, bool spanish, const Workbook& workbook,
                                                   std::uint32_t sheet, std::uint32_t row, std::uint32_t column) {
    // A sheet index out of range gives null, and the checks that need the cell or its style are
    // then skipped.
    const Sheet* target = sheet < workbook.sheets.size() ? workbook.sheets[sheet].get() : nullptr;
    // A formula left as it was shown is kept as stored: an imported one
    // keeps its function prefixes, and a name spelled like a Spanish boolean
    // that the sheet does not define (one of another sheet, or deleted)
    // stays that name, where the Spanish form would read the word as the
    // boolean.
    if (target)
        if (const Cell* cell = target->cells.get(row, column); cell && cell->formula) {
            const std::string stored = cell_input_text_at(*target, row, column);
            if (typed == formula_text_for_editing(stored, spanish, workbook, sheet)) return stored;
        }
    // Outside Spanish the text is returned unparsed, so faults in it are not reported here.
    if (!spanish) return std::string(typed);
    if (target) {
        const Style& style = workbook.styles.get(effective_style_id(*target, row, column));
        // In a cell with the text format the input stays literal, so "3,5" is not turned into
        // "3.5".
        if (style.number_format() == "@") return std::string(typed);
    }
    if (looks_like_formula(typed)) {
        std::string attempt(typed);
        ParseError last;
        // Tries the text as typed and then with one to eight added parentheses; "=SUMA(A1;B1"
        // reads on the second try.
        for (int closing = 0; closing <= 8; ++closing, attempt += ')') {
            if (auto read = parse_formula(attempt, true); !read) {
                last = read.error();
                continue;
            }
            // It reads: what its names become is the answer, since more
            // parentheses do not mend a word out of place.
            auto tree = parse_localized_formula(attempt, true, workbook, sheet);
            if (!tree) return tree.error();
            return "=" + expr_to_formula_text(*tree);
        }
        return last;
    }
    std::string number(trim_unicode_space(typed));
    // "3,5" becomes "3.5", while "1.234,5" becomes "1.234.5", fails the number test and is
    // returned as typed.
    for (char& c : number)
        if (c == ',') c = '.';
    std::string_view test = number;
    // The percent sign is left out of the test but stays in the result, so "12,5%" gives "12.5%".
    if (test.ends_with('%')) test.remove_suffix(1);
    if (is_finite_decimal(test)) return number;
    return std::string(typed);
}

std::string localized_function_name(std::string_view name, bool spanish, const Workbook& workbook, std::uint32_t sheet) {
    if (!spanish) return std::string(name);
    const std::string es = spanish_function_name(name);
    // Falls back to the given name when the workbook uses the Spanish one for something of its
    // own, as rewrite_names does.
    if (is_workbook_name(FormulaContext{workbook, sheet}, es)) return std::string(name);
    return es;
}

std::string localize_begin_edit_text(std::string_view text, bool spanish, const Workbook& workbook, std::uint32_t sheet) {
    // An unfinished call such as "=SUM(" does not parse, so formula_text_for_editing would leave
    // it in English. Its name is therefore translated alone: the text has 5 characters and the 3
    // after "=" are the name.
    if (text.size() > 2 && text.front() == '=' && text.back() == '(') {
        const std::string_view name = text.substr(1, text.size() - 2);
        bool plain = true;
        for (const char32_t c : decode_utf8(name))
            if (!is_formula_word_char(c) || c == '$' || c == '?' || c == '\\') plain = false;
        if (plain) return "=" + localized_function_name(name, spanish, workbook, sheet) + "(";
    }
    return formula_text_for_editing(text, spanish, workbook, sheet);
}

}  // namespace kg::sheet::ui
