#include "components/engine/io/xlsx/file_formulas.h"

#include "base/unicode_text.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "components/model/formula/file_function_names.h"
#include "components/model/formula/parser.h"
#include "components/model/formula/printer.h"
#include "components/model/rewrite/map_expr_refs.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/engine/io/xlsx/dynamic_array_check.h"

namespace kg::sheet::io {

namespace {

// The name the file gives a function; the model's spelling when it has none
// (a name the model keeps with the prefix its file gave it among them).
std::string file_function_name(const std::string& name) {
    const std::string up = ascii_upper(name);
    const std::string_view prefix = file_function_prefix(up);
    return prefix.empty() ? name : std::string(prefix) + up;
}

// A call printed with the file's function name: a call of a name node, so
// the printer writes the prefixed name as it stands.
Expr file_call(std::string name, std::vector<Expr> args) {
    return Expr::call(Expr::name(std::move(name)), std::move(args));
}

bool in_scope(const std::vector<std::string>& scope, std::string_view name) {
    return std::any_of(scope.begin(), scope.end(), [&](const std::string& s) { return kg::ascii_iequals(s, name); });
}

void to_file(Expr& e, std::vector<std::string> scope);

void args_to_file(std::vector<Expr>& args, const std::vector<std::string>& scope) {
    for (Expr& a : args) to_file(a, scope);
}

void to_file(Expr& e, std::vector<std::string> scope) {
    switch (e.kind()) {
    case ExprKind::Name: {
        auto& n = e.as<ExprName>().name;
        if (in_scope(scope, n)) n = "_xlpm." + n;
        return;
    }
    case ExprKind::Unary: {
        auto& u = e.as<ExprUnary>();
        to_file(*u.operand, scope);
        if (u.op == UnaryOp::ImplicitIntersection) {
            Expr inner = std::move(*u.operand);
            e = file_call("_xlfn.SINGLE", {std::move(inner)});
        } else if (u.op == UnaryOp::Spill) {
            Expr inner = std::move(*u.operand);
            if (inner.is<CellError>()) e = std::move(inner);
            else e = file_call("_xlfn.ANCHORARRAY", {std::move(inner)});
        } else if (u.op == UnaryOp::TrimLeading || u.op == UnaryOp::TrimTrailing || u.op == UnaryOp::TrimAll) {
            const double m = static_cast<double>(static_cast<int>(u.op) + 1);
            Expr inner = std::move(*u.operand);
            e = file_call("_xlfn.TRIMRANGE", {std::move(inner), Expr::number(m), Expr::number(m)});
        }
        return;
    }
    case ExprKind::Binary: {
        auto& b = e.as<ExprBinary>();
        to_file(*b.left, scope);
        to_file(*b.right, scope);
        return;
    }
    case ExprKind::Paren: to_file(*e.as<ExprParen>().inner, scope); return;
    case ExprKind::Call: {
        auto& c = e.as<ExprCall>();
        to_file(*c.callee, scope);
        args_to_file(c.args, scope);
        return;
    }
    case ExprKind::Func: {
        auto& f = e.as<ExprFunc>();
        const bool lambda = f.name == "LAMBDA";
        const bool let = f.name == "LET";
        if (lambda || let) {
            std::vector<std::string> inner = scope;
            const std::size_t n = f.args.size();
            for (std::size_t i = 0; i < n; ++i) {
                Expr& a = f.args[i];
                const bool declares = i + 1 < n && a.is<ExprName>() && (lambda || i % 2 == 0);
                if (declares) {
                    std::string name = a.as<ExprName>().name;
                    a.as<ExprName>().name = "_xlpm." + name;
                    if (lambda) {
                        inner.push_back(name);
                    } else {
                        to_file(f.args[i + 1], inner);  // the value never sees its own variable
                        inner.push_back(name);
                        ++i;
                    }
                } else {
                    to_file(a, inner);
                }
            }
        } else {
            args_to_file(f.args, scope);
        }
        std::string name = in_scope(scope, f.name) ? "_xlpm." + f.name : file_function_name(f.name);
        if (name != f.name) e = file_call(std::move(name), std::move(f.args));
        return;
    }
    case ExprKind::ArrayConst:
    default: return;
    }
}

void from_file(Expr& e) {
    switch (e.kind()) {
    case ExprKind::Name: {
        auto& n = e.as<ExprName>().name;
        if (n.size() > 6 && kg::ascii_iequals(std::string_view(n).substr(0, 6), "_xlpm.")) n.erase(0, 6);
        return;
    }
    case ExprKind::Unary: from_file(*e.as<ExprUnary>().operand); return;
    case ExprKind::Binary:
        from_file(*e.as<ExprBinary>().left);
        from_file(*e.as<ExprBinary>().right);
        return;
    case ExprKind::Paren: from_file(*e.as<ExprParen>().inner); return;
    case ExprKind::Call:
        from_file(*e.as<ExprCall>().callee);
        for (Expr& a : e.as<ExprCall>().args) from_file(a);
        return;
    case ExprKind::Func: {
        auto& f = e.as<ExprFunc>();
        if (f.name.size() > 6 && kg::ascii_iequals(std::string_view(f.name).substr(0, 6), "_xlpm.")) f.name.erase(0, 6);
        for (Expr& a : f.args) from_file(a);
        return;
    }
    default: return;
    }
}

std::string_view strip_equals(std::string_view text) {
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    return text;
}

std::string tree_for_file(Expr tree) {
    to_file(tree, {});
    return expr_to_file_formula_text(tree);
}

// A quoted sheet name at `at` ("'It''s'"): its name and the offset past
// its closing quote, or nullopt when it is not closed.
std::optional<std::pair<std::string, std::size_t>> quoted_name_at(std::string_view text, std::size_t at) {
    std::string name;
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] != '\'') {
            name.push_back(text[i]);
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\'') {
            name.push_back('\'');
            ++i;
            continue;
        }
        return std::pair{std::move(name), i + 1};
    }
    return std::nullopt;
}

bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

bool sheet_word_byte(char c) {
    return static_cast<unsigned char>(c) >= 0x80 || letter(c) || digit(c) || c == '_' || c == '.';
}

// Whether a bare word is a reference of its own (a cell, a column or a row,
// "$"s allowed), so that a ":" after it is the range operator.
bool reference_word(std::string_view w) {
    std::size_t i = 0;
    if (i < w.size() && w[i] == '$') ++i;
    const std::size_t letters = i;
    while (i < w.size() && letter(w[i])) ++i;
    const bool has_letters = i > letters;
    if (has_letters && i == w.size()) return i - letters <= 3;
    if (i < w.size() && w[i] == '$' && has_letters) ++i;
    const std::size_t digits = i;
    while (i < w.size() && digit(w[i])) ++i;
    return i == w.size() && i > digits && (!has_letters || digits - letters <= 4);
}

std::string quoted_sheet_span(std::string_view first, std::string_view last) {
    std::string out = "'";
    for (const std::string_view part : {first, std::string_view(":"), last}) {
        for (const char c : part) {
            if (c == '\'') out += '\'';
            out += c;
        }
    }
    return out + "'!";
}

}  // namespace

std::optional<std::string> join_split_sheet_spans(std::string_view text) {
    if (text.find("':") == std::string_view::npos && text.find(":'") == std::string_view::npos) return std::nullopt;
    std::string out;
    bool joined = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            // A text literal, its quotes doubled inside, passes as it is.
            std::size_t end = i + 1;
            while (end < text.size() && !(text[end] == '"' && (end + 1 >= text.size() || text[end + 1] != '"')))
                end += text[end] == '"' ? 2 : 1;
            end = std::min(end + 1, text.size());
            out.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        // The first sheet: quoted, or a bare word that starts here and is no
        // reference of its own.
        std::optional<std::pair<std::string, std::size_t>> first;
        if (c == '\'') {
            first = quoted_name_at(text, i);
            // An unclosed name: nothing after it is a sheet's name (and no
            // later quote is scanned again to the end).
            if (!first) {
                out.append(text.substr(i));
                break;
            }
        } else if (sheet_word_byte(c) && (i == 0 || !(sheet_word_byte(text[i - 1]) || text[i - 1] == '$' ||
                                                     text[i - 1] == ']' || text[i - 1] == '!'))) {
            std::size_t end = i;
            while (end < text.size() && sheet_word_byte(text[end])) ++end;
            const std::string_view word = text.substr(i, end - i);
            if (end + 1 < text.size() && text[end] == ':' && text[end + 1] == '\'' && !reference_word(word))
                first = std::pair{std::string(word), end};
            else {
                out.append(word);
                i = end;
                continue;
            }
        }
        if (!first) {
            out.push_back(c);
            ++i;
            continue;
        }
        const std::size_t colon = first->second;
        std::optional<std::pair<std::string, std::size_t>> last;
        if (colon + 1 < text.size() && text[colon] == ':') {
            if (text[colon + 1] == '\'') {
                last = quoted_name_at(text, colon + 1);
            } else if (c == '\'') {
                std::size_t end = colon + 1;
                while (end < text.size() && sheet_word_byte(text[end])) ++end;
                if (end > colon + 1) last = std::pair{std::string(text.substr(colon + 1, end - colon - 1)), end};
            }
        }
        if (last && last->second < text.size() && text[last->second] == '!') {
            out += quoted_sheet_span(first->first, last->first);
            joined = true;
            i = last->second + 1;
            continue;
        }
        // Not a split span: the first sheet's text as it stands.
        out.append(text.substr(i, colon - i));
        i = colon;
    }
    if (!joined) return std::nullopt;
    return out;
}

std::string formula_text_for_file(std::string_view text) {
    text = strip_equals(text);
    auto tree = parse_formula(text, false);
    if (!tree.ok()) return std::string(text);
    return tree_for_file(std::move(tree.value()));
}

std::string name_formula_for_file(std::string_view text, const std::string* scope_sheet) {
    if (scope_sheet == nullptr) return formula_text_for_file(text);
    text = strip_equals(text);
    auto tree = parse_formula(text, false);
    if (!tree.ok()) return std::string(text);
    return tree_for_file(map_expr_refs(std::move(tree.value()),
                                       [&](Expr node) { return qualify_unsheeted_reference(std::move(node), *scope_sheet); }));
}

const std::string* formula_text_for_file_as_stored(const Formula& formula) {
    // A formula kept as text only (a hand-written JSON file) is parsed for
    // the file's names, never read in place.
    if (!formula.ast && !formula.follows_shared()) return nullptr;
    // Without a call, "@", "#" or a trim the file's text is the model's.
    const std::string& t = formula.text();
    const bool plain = t.find_first_of("(@#") == std::string::npos && t.find(".:") == std::string::npos &&
                       t.find(":.") == std::string::npos;
    return plain ? &t : nullptr;
}

std::string formula_text_for_file(const Formula& formula) {
    if (const std::string* stored = formula_text_for_file_as_stored(formula)) return *stored;
    // A formula kept as text only is parsed for the file's names; one that
    // does not parse passes as it stands.
    if (!formula.ast && !formula.follows_shared()) return formula_text_for_file(formula.text());
    // A follower's tree is made once, as the copy rewritten here (no shared
    // record made and then copied again).
    Expr tree = formula.ast ? *formula.ast : std::move(*formula.ast_copy());
    // A formula read without the dynamic-array mark goes back without it,
    // so the intersections it implies are no calls of their own.
    if (formula.legacy()) tree = without_legacy_intersections(std::move(tree));
    return tree_for_file(std::move(tree));
}

std::string formula_text_from_file(std::string_view text) {
    text = strip_equals(text);
    const std::optional<std::string> joined = join_split_sheet_spans(text);
    if (joined) text = *joined;
    auto tree = parse_formula(text, false);
    if (!tree.ok()) return std::string(text);
    from_file(tree.value());
    return expr_to_formula_text(tree.value());
}

}  // namespace kg::sheet::io
