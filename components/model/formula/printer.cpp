// Printing Expr trees as formula text.
#include "components/model/formula/printer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "components/core/cell_ref.h"
#include "components/model/formula/parser.h"
#include "components/model/formula/structured_ref.h"
#include "components/model/formula/token.h"

namespace kg::sheet {

namespace {

std::string_view trim_text(UnaryOp op) {
    switch (op) {
    case UnaryOp::TrimLeading: return ".:";
    case UnaryOp::TrimTrailing: return ":.";
    default: return ".:.";
    }
}

char trim_code(UnaryOp op) {
    switch (op) {
    case UnaryOp::TrimLeading: return '1';
    case UnaryOp::TrimTrailing: return '2';
    default: return '3';
    }
}

// A number literal as formula text: the General form (15 significant
// digits) where that reads back as the same double, else the shortest
// digits that do ("12345678901234567" keeps its 17th digit).
std::string number_text(double x) {
    std::string text = format_number_general(x);
    // A whole number below 1e15 prints as its exact digits and reads back.
    if (std::fabs(x) < 1e15 && x == std::trunc(x)) return text;
    double back = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
    if ((r.ec == std::errc() && back == x) || !std::isfinite(x)) return text;
    char buf[64];
    const double a = std::fabs(x);
    if (a >= 1e-9 && a < 1e15) {
        const auto f = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
        return std::string(buf, f.ptr);
    }
    const auto e = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    const std::string s(buf, e.ptr);  // "1.2345678901234567e+16"
    const std::size_t at = s.find('e');
    std::string digits = s.substr(at + 2);
    while (digits.size() > 2 && digits.front() == '0') digits.erase(digits.begin());
    if (digits.size() < 2) digits.insert(digits.begin(), '0');
    return s.substr(0, at) + "E" + s[at + 1] + digits;
}

bool reads_as_cell(std::string_view text) {
    const auto cell = parse_cell_ref_a1(text);
    return cell && cell->rest.empty();
}

bool is_trim(UnaryOp op) {
    return op == UnaryOp::TrimLeading || op == UnaryOp::TrimTrailing || op == UnaryOp::TrimAll;
}

// A trim over an area prints as the area's text with the trim in place of
// its colon ("8.:7").
bool trims_an_area(const Expr& operand) {
    const Reference* r = operand.get_if<Reference>();
    return r != nullptr && !std::holds_alternative<CellAddr>(r->area);
}

// True when a trim prints as the operator between its range's two sides
// ("A1.:B9"); defined after the printer, which it uses.
bool trim_operator_form(const ExprUnary& u);
// The first character of a node's printed text, or '\0'; defined there too.
char first_char(const Expr& e);
// The trim operator starting a range's right side, which prints as
// TRIMRANGE there; defined below.
const Expr* trim_operator_at_start(const Expr& e);

// True for an "@" operand that only the function form carries: an operator,
// a percentage or a trim written as an operator ("_xlfn.SINGLE(1+2)").
bool at_over_operator(const Expr& operand) {
    if (operand.is<ExprBinary>()) return true;
    const ExprUnary* u = operand.get_if<ExprUnary>();
    if (u == nullptr) return false;
    // A trim written as an operator between its range's sides ("[@x].:.1").
    return u->op == UnaryOp::Percent || (is_trim(u->op) && !u->operand->is<CellError>() &&
                                         !trims_an_area(*u->operand) && trim_operator_form(*u));
}

// The node whose word ends the node's text, and the one whose word starts
// it (a name, a local reference, a number, a table's name, and at the start
// also a function's name); none when the text ends or starts with something
// else. `through_trims`: a trim printed as an operator or over an area
// counts by its range's outer words.
const Expr* word_at_end(const Expr& e, bool through_trims = false) {
    const Expr* x = &e;
    for (;;) {
        switch (x->kind()) {
        case ExprKind::Binary: {
            const ExprBinary& b = x->as<ExprBinary>();
            // A trim operator right after ":" prints as "TRIMRANGE(...)".
            if (through_trims && b.op == BinaryOp::Range && trim_operator_at_start(*b.right) == b.right.get())
                return nullptr;
            x = b.right.get();
            continue;
        }
        case ExprKind::Unary: {
            const ExprUnary& u = x->as<ExprUnary>();
            // A trimmed area ("8.:7") ends in its reference, the operator
            // form ("D88.:88") in its right side.
            if (through_trims && is_trim(u.op) && trims_an_area(*u.operand)) return word_at_end(*u.operand);
            if (through_trims && is_trim(u.op) && trim_operator_form(u)) {
                x = u.operand->as<ExprBinary>().right.get();
                continue;
            }
            if (u.op != UnaryOp::Neg && u.op != UnaryOp::Plus && u.op != UnaryOp::ImplicitIntersection) return nullptr;
            if (u.op == UnaryOp::ImplicitIntersection && at_over_operator(*u.operand)) return nullptr;  // "...)"
            x = u.operand.get();
            continue;
        }
        case ExprKind::Name:
        case ExprKind::Number: return x;
        case ExprKind::Ref: return x->as<Reference>().sheet.is<SheetLocal>() ? x : nullptr;
        default: return nullptr;
        }
    }
}

const Expr* word_at_start(const Expr& e, bool through_trims = false) {
    const Expr* x = &e;
    for (;;) {
        switch (x->kind()) {
        case ExprKind::Binary: x = x->as<ExprBinary>().left.get(); continue;
        case ExprKind::Call: x = x->as<ExprCall>().callee.get(); continue;
        case ExprKind::Unary: {
            const ExprUnary& u = x->as<ExprUnary>();
            if (through_trims && is_trim(u.op) && trims_an_area(*u.operand)) {
                x = u.operand.get();
                continue;
            }
            if (through_trims && is_trim(u.op) && trim_operator_form(u)) {
                x = u.operand->as<ExprBinary>().left.get();
                continue;
            }
            if (u.op != UnaryOp::Percent && u.op != UnaryOp::Spill) return nullptr;
            x = u.operand.get();
            continue;
        }
        case ExprKind::Name:
        case ExprKind::Number:
        case ExprKind::StructRef:
        case ExprKind::Func: return x;
        case ExprKind::Ref: return x->as<Reference>().sheet.is<SheetLocal>() ? x : nullptr;
        default: return nullptr;
        }
    }
}

std::string function_name_text(const std::string& name);

std::string word_text(const Expr& e) {
    switch (e.kind()) {
    case ExprKind::Name: return e.as<ExprName>().name;
    case ExprKind::Number: return number_text(e.as<double>());
    case ExprKind::StructRef: return e.as<StructuredRef>().table;
    case ExprKind::Func: return function_name_text(e.as<ExprFunc>().name);
    case ExprKind::Ref: return reference_to_text(e.as<Reference>());
    default: return "";
    }
}

std::string_view without_dollars(std::string_view w) {
    while (w.starts_with('$')) w.remove_prefix(1);
    return w;
}

// True when "x:y" reads as one reference: two cells, two columns, two rows.
bool words_join(std::string_view x, std::string_view y) {
    if (reads_as_cell(x) && reads_as_cell(y)) return true;
    if (parse_column_letters(without_dollars(x)) && parse_column_letters(without_dollars(y))) return true;
    const auto digits = [](std::string_view w) {
        w = without_dollars(w);
        return !w.empty() && w.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return digits(x) && digits(y);
}

// True when "a:b" would read as one reference while one of the two is a
// name.
bool words_pair(const Expr& a, const Expr& b) {
    if (!a.is<ExprName>() && !b.is<ExprName>()) return false;
    // A function's name ends in "(": it never joins a reference.
    if (a.is<ExprFunc>() || b.is<ExprFunc>()) return false;
    // The reader joins words from the left: an area on the left has taken
    // its last word already, one on the right offers its first ("BA" of
    // "A:BA:B" reads as the columns A to BA).
    // A name on a sheet offers the word after its "!" ("'s t'!B:A" reads
    // as the columns B to A); after ":" the sheet prefix keeps words apart.
    std::string x = word_text(a);
    std::string y = word_text(b);
    if (a.is<ExprName>()) x.erase(0, x.rfind('!') + 1);
    if (b.is<ExprName>() && y.find('!') != std::string::npos) return false;
    if (b.is<Reference>()) y.erase(std::min(y.find(':'), y.size()));
    return words_join(x, y);
}

// The first word of a node's text as the reader meets it after ":" (an
// area's first side), or "".
std::string first_word_text(const Expr& e) {
    const Expr* w = word_at_start(e, true);
    if (w == nullptr) return "";
    std::string y = word_text(*w);
    if (w->is<Reference>()) y.erase(std::min(y.find(':'), y.size()));
    return y;
}

// Before ":", the node whose operand ends the text in a word that the
// reader would join with the word after the colon, and which has a function
// form that ends in ")": an "@" ("@A1:B2" reads as "@(A1:B2)") or a trim
// written as an operator ("T[x].:B2:C3" reads as "T[x].:(B2:C3)"). None
// otherwise.
const Expr* joining_node_at_end(const Expr& e, std::string_view next_word) {
    if (next_word.empty()) return nullptr;
    const Expr* x = &e;
    const Expr* node = nullptr;
    for (;;) {
        switch (x->kind()) {
        case ExprKind::Binary: x = x->as<ExprBinary>().right.get(); continue;
        case ExprKind::Unary: {
            const ExprUnary& u = x->as<ExprUnary>();
            const Expr& o = *u.operand;
            if (u.op == UnaryOp::Neg || u.op == UnaryOp::Plus) {
                x = &o;
                continue;
            }
            if (u.op == UnaryOp::ImplicitIntersection) {
                if (at_over_operator(o)) return nullptr;
                node = x;
                x = &o;
                continue;
            }
            if (is_trim(u.op) && !o.is<CellError>() && !trims_an_area(o) && trim_operator_form(u)) {
                node = x;
                x = o.as<ExprBinary>().right.get();
                continue;
            }
            return nullptr;
        }
        case ExprKind::Name:
        case ExprKind::Number:
        case ExprKind::Ref: {
            if (node == nullptr) return nullptr;
            if (const Reference* r = x->get_if<Reference>(); r && !r->sheet.is<SheetLocal>()) {
                // After a sheet prefix the word is the reference's own.
                if (!std::holds_alternative<CellAddr>(r->area)) return nullptr;
                std::string t = reference_to_text(*r);
                return words_join(t.substr(t.rfind('!') + 1), next_word) ? node : nullptr;
            }
            // A name on a sheet offers the word after its "!" ("@S!n:T[x]"
            // reads the columns S!N:T).
            std::string t = x->is<ExprName>() ? x->as<ExprName>().name : word_text(*x);
            if (x->is<ExprName>()) t.erase(0, t.rfind('!') + 1);
            return words_join(t, next_word) ? node : nullptr;
        }
        default: return nullptr;
        }
    }
}

// The word ending the node's text as the reader meets it before ":": a
// cell's or a name's, after its sheet's "!"; "" where the text ends in
// anything else.
std::string last_word_text(const Expr& e) {
    const Expr* x = &e;
    for (;;) {
        switch (x->kind()) {
        case ExprKind::Binary: x = x->as<ExprBinary>().right.get(); continue;
        case ExprKind::Unary: {
            const ExprUnary& u = x->as<ExprUnary>();
            if (u.op != UnaryOp::Neg && u.op != UnaryOp::Plus && u.op != UnaryOp::ImplicitIntersection) return "";
            if (u.op == UnaryOp::ImplicitIntersection && at_over_operator(*u.operand)) return "";
            x = u.operand.get();
            continue;
        }
        case ExprKind::Name: {
            const std::string& n = x->as<ExprName>().name;
            return n.substr(n.rfind('!') + 1);
        }
        case ExprKind::Ref: {
            const Reference& r = x->as<Reference>();
            if (!std::holds_alternative<CellAddr>(r.area)) return "";
            const std::string t = reference_to_text(r);
            return t.substr(t.rfind('!') + 1);
        }
        default: return "";
        }
    }
}

// The trim over a local area that starts a range's right side, behind any
// "%" ("A1.:$A$1%"), or none.
const Expr* trimmed_area_at_start(const Expr& e) {
    const Expr* x = &e;
    for (;;) {
        const ExprUnary* u = x->get_if<ExprUnary>();
        if (u == nullptr) return nullptr;
        if (u->op == UnaryOp::Percent) {
            x = u->operand.get();
            continue;
        }
        const Reference* r = u->operand->get_if<Reference>();
        return is_trim(u->op) && trims_an_area(*u->operand) && r->sheet.is<SheetLocal>() ? x : nullptr;
    }
}

// True when `text` followed by "(" reads back as a call of exactly `name`.
bool reads_as_function(std::string_view text, std::string_view name) {
    auto tokens = tokenize_formula(std::string(text) + "()", false);
    if (!tokens.ok()) return false;
    const auto& t = tokens.value();
    return t.size() == 3 && t[0].token.kind == TokenKind::Func && t[1].token.kind == TokenKind::RParen &&
           normalize_function_name(t[0].token.text) == name;
}

// A function name as the parser reads it back: bare where it can be, else
// behind the prefix the parser removes ("_xlfn.2X", "_xlws._XLWS.F").
// Deciding it reads the name back through the tokenizer, so each thread
// keeps the last names it printed: a walk printing many formulas meets the
// same few functions again and again.
std::string function_name_text(const std::string& name) {
    struct Printed {
        std::string name;
        std::string text;
    };
    thread_local std::vector<Printed> kept;
    for (const Printed& p : kept)
        if (p.name == name) return p.text;
    std::string text = name;
    for (std::string_view prefix : {"", "_xlfn.", "_xlws."}) {
        std::string candidate = std::string(prefix) + name;
        if (reads_as_function(candidate, name)) {
            text = std::move(candidate);
            break;
        }
    }
    constexpr std::size_t kKept = 16;
    if (kept.size() == kKept) kept.erase(kept.begin());
    kept.push_back(Printed{name, text});
    return text;
}

// A whole number in plain digits reads as a row number before ":"; its
// exponent form does not ("100000000000" -> "1E+11", "45" -> "45E+0").
std::string number_before_colon(double value) {
    std::string text = number_text(value);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return text;
    std::size_t zeros = 0;
    while (zeros + 1 < text.size() && text[text.size() - 1 - zeros] == '0') ++zeros;
    return text.substr(0, text.size() - zeros) + "E+" + std::to_string(zeros);
}

// True for a node that prints as one operand that no operator next to it
// can split; numbers, names (which may end in ".") and areas only where
// `names_and_numbers` (on the right of a trim operator).
bool single_operand(const Expr& e, bool names_and_numbers) {
    switch (e.kind()) {
    case ExprKind::Ref:
        // An area on the left ("1:2.:x") would run into the trim text.
        return names_and_numbers || std::holds_alternative<CellAddr>(e.as<Reference>().area);
    case ExprKind::Func:
    case ExprKind::Call:
    case ExprKind::Paren:
    case ExprKind::StructRef:
    case ExprKind::Text:
    case ExprKind::Bool:
    case ExprKind::ArrayConst: return true;
    case ExprKind::Name: return names_and_numbers && !e.as<ExprName>().name.starts_with('.');
    case ExprKind::Number: return names_and_numbers;
    default: return false;
    }
}

// True when the node prints as one word right after a sheet prefix
// ("Sheet1!A1", "'My Sheet'!Rate"): the reader makes no 3-D span of a word
// that follows a sheet prefix.
bool ends_right_after_sheet(const Expr& e) {
    if (const Reference* r = e.get_if<Reference>()) {
        return !r->sheet.is<SheetLocal>() && std::holds_alternative<CellAddr>(r->area);
    }
    if (const ExprName* n = e.get_if<ExprName>()) return n->name.find('!') != std::string::npos;
    return false;
}

// True when the node's text holds a union's "," outside parentheses, which
// inside a function form would separate its arguments ("(x.:-a,b)" is a trim
// of "x:-(a,b)"; "TRIMRANGE(x:-a,b,1,1)" would be a call of four).
bool bare_union(const Expr& e) {
    const Expr* x = &e;
    for (;;) {
        switch (x->kind()) {
        case ExprKind::Binary: {
            const ExprBinary& b = x->as<ExprBinary>();
            if (b.op == BinaryOp::Union || bare_union(*b.left)) return true;
            x = b.right.get();
            continue;
        }
        case ExprKind::Unary: x = x->as<ExprUnary>().operand.get(); continue;
        case ExprKind::Call: x = x->as<ExprCall>().callee.get(); continue;
        default: return false;
        }
    }
}

// True when the node's text starts with "@".
bool starts_with_at(const Expr& e) {
    const Expr* x = &e;
    for (;;) {
        switch (x->kind()) {
        case ExprKind::Binary: x = x->as<ExprBinary>().left.get(); continue;
        case ExprKind::Call: x = x->as<ExprCall>().callee.get(); continue;
        case ExprKind::Unary: {
            const ExprUnary& u = x->as<ExprUnary>();
            if (u.op == UnaryOp::ImplicitIntersection) return true;
            if (u.op != UnaryOp::Percent && u.op != UnaryOp::Spill) return false;
            x = u.operand.get();
            continue;
        }
        default: return false;
        }
    }
}

// The "@" whose operand's prefix "-" or "+" ends the node's text ("a:@-b"):
// reading on, that operand would take a following ":", " ", "," or "%"
// into it ("a:@-b:c" reads as "a:@-(b:c)"), so that "@" prints in its
// function form. None where the text ends otherwise.
const Expr* open_at_at_end(const Expr& e) {
    const Expr* x = &e;
    const Expr* at = nullptr;
    for (;;) {
        if (const ExprBinary* b = x->get_if<ExprBinary>()) {
            x = b->right.get();
            continue;
        }
        const ExprUnary* u = x->get_if<ExprUnary>();
        if (u == nullptr) return nullptr;
        if (u->op == UnaryOp::Neg || u->op == UnaryOp::Plus) return at;
        if (u->op != UnaryOp::ImplicitIntersection) return nullptr;
        // An "@" over an operator or a percentage is closed in its function
        // form already.
        const Expr& o = *u->operand;
        if (at_over_operator(o)) return nullptr;
        at = x;
        x = &o;
    }
}

// The reader keeps the intersection's space only after a word, an error, a
// table's brackets or ")", and before a word, an error, a sheet, a function
// or "(". Where a side's text would end or start otherwise ("@1 x" from
// "_xlfn.SINGLE(1) x", "A1# x" from "ANCHORARRAY(A1) x"), the node nearest
// that edge with a function form takes it: an "@", a spill, or a trim in
// operator form (TRIMRANGE). None where the edge is fine or nothing can
// close it.
const Expr* closer_at_end(const Expr& e) {
    const Expr* x = &e;
    const Expr* closer = nullptr;
    for (;;) {
        switch (x->kind()) {
        case ExprKind::Binary: x = x->as<ExprBinary>().right.get(); continue;
        case ExprKind::Unary: {
            const ExprUnary& u = x->as<ExprUnary>();
            const Expr& o = *u.operand;
            switch (u.op) {
            case UnaryOp::Neg:
            case UnaryOp::Plus: x = &o; continue;
            case UnaryOp::ImplicitIntersection:
                if (at_over_operator(o)) return nullptr;  // "...)"
                closer = x;
                x = &o;
                continue;
            case UnaryOp::Percent: return closer;
            case UnaryOp::Spill: {
                if (o.is<CellError>()) return nullptr;
                const Reference* r = o.get_if<Reference>();
                return r != nullptr && std::holds_alternative<CellAddr>(r->area) ? x : closer;
            }
            case UnaryOp::TrimLeading:
            case UnaryOp::TrimTrailing:
            case UnaryOp::TrimAll:
                if (o.is<CellError>() || trims_an_area(o) || !trim_operator_form(u)) return nullptr;
                closer = x;
                x = o.as<ExprBinary>().right.get();
                continue;
            }
            return nullptr;
        }
        case ExprKind::Number:
        case ExprKind::Text:
        case ExprKind::Bool:
        case ExprKind::ArrayConst: return closer;
        default: return nullptr;
        }
    }
}

const Expr* closer_at_start(const Expr& e) {
    const Expr* x = &e;
    const Expr* closer = nullptr;
    for (;;) {
        switch (x->kind()) {
        case ExprKind::Binary: x = x->as<ExprBinary>().left.get(); continue;
        case ExprKind::Call: x = x->as<ExprCall>().callee.get(); continue;
        case ExprKind::Unary: {
            const ExprUnary& u = x->as<ExprUnary>();
            const Expr& o = *u.operand;
            switch (u.op) {
            case UnaryOp::Percent:
            case UnaryOp::Spill: x = &o; continue;
            case UnaryOp::TrimLeading:
            case UnaryOp::TrimTrailing:
            case UnaryOp::TrimAll:
                if (o.is<CellError>() || trims_an_area(o) || !trim_operator_form(u)) return nullptr;
                closer = x;
                x = o.as<ExprBinary>().left.get();
                continue;
            default: return nullptr;  // "@" has its own rule; a sign reads as an operator
            }
        }
        case ExprKind::StructRef: return x->as<StructuredRef>().table.empty() ? closer : nullptr;
        case ExprKind::Number:
        case ExprKind::Text:
        case ExprKind::Bool:
        case ExprKind::ArrayConst: return closer;
        default: return nullptr;
        }
    }
}

// The trim written as an operator that starts a range's right side, behind
// any "%" or "#" ("a:T[x].:.1" reads as a trim of "a:T[x]"): it prints as
// TRIMRANGE there. None otherwise.
const Expr* trim_operator_at_start(const Expr& e) {
    const Expr* x = &e;
    for (;;) {
        const ExprUnary* u = x->get_if<ExprUnary>();
        if (u == nullptr) return nullptr;
        if (u->op == UnaryOp::Percent || u->op == UnaryOp::Spill) {
            x = u->operand.get();
            continue;
        }
        const Expr& o = *u->operand;
        return is_trim(u->op) && !o.is<CellError>() && !trims_an_area(o) && trim_operator_form(*u) ? x : nullptr;
    }
}

// True when the node's text starts with a sheet prefix ("Sheet1!A1",
// "'My Sheet'!Rate", "Sheet1!A1#"): after "word:" it would read as a 3-D
// sheet span.
bool starts_with_sheet(const Expr& e) {
    const Expr* x = &e;
    for (;;) {
        switch (x->kind()) {
        case ExprKind::Ref: return !x->as<Reference>().sheet.is<SheetLocal>();
        case ExprKind::Name: return x->as<ExprName>().name.find('!') != std::string::npos;
        case ExprKind::Binary: x = x->as<ExprBinary>().left.get(); continue;
        case ExprKind::Call: x = x->as<ExprCall>().callee.get(); continue;
        case ExprKind::Unary: {
            const ExprUnary& u = x->as<ExprUnary>();
            if (u.op != UnaryOp::Percent && u.op != UnaryOp::Spill && !u.operand->is<Reference>()) return false;
            // A trimmed area prints as its reference ("Sheet1!A.:B"), a trim
            // over one cell as "TRIMRANGE(Sheet1!A1,1,1)".
            if (is_trim(u.op) && !trims_an_area(*u.operand)) return false;
            x = u.operand.get();
            continue;
        }
        default: return false;
        }
    }
}

// Column letters and the row number written straight into the text (a
// printed formula is mostly references: no piece goes through a string of
// its own).
void append_column_letters(std::string& out, std::uint32_t col) {
    char buf[8];
    char* end = buf + sizeof buf;
    char* p = end;
    for (std::uint64_t n = std::uint64_t{col} + 1; n > 0; n = (n - 1) / 26) *--p = static_cast<char>('A' + (n - 1) % 26);
    out.append(p, end);
}

void append_line_number(std::string& out, std::uint32_t line) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::uint64_t{line} + 1);
    out.append(buf, r.ptr);
}

void append_cell(std::string& out, const CellAddr& c) {
    if (c.col_abs) out += '$';
    append_column_letters(out, c.col);
    if (c.row_abs) out += '$';
    append_line_number(out, c.row);
}

std::string sheet_prefix(const SheetSpec& sheet) {
    if (const auto* s = sheet.get_if<SheetSingle>()) return quote_sheet_name(s->name) + "!";
    if (const auto* s = sheet.get_if<SheetSpan>()) {
        std::string both = s->first + ":" + s->last;
        // A "." either side of the colon would read as a trim operator.
        if (sheet_name_needs_quotes(s->first) || sheet_name_needs_quotes(s->last) || s->first.ends_with('.') ||
            s->last.starts_with('.')) {
            std::string q = "'";
            for (char c : both) {
                if (c == '\'') q += '\'';
                q += c;
            }
            return q + "'!";
        }
        return both + "!";
    }
    return "";
}

class Printer {
public:
    std::string out;
    // "[@Col]" for this row of a table; files take "[[#This Row],[Col]]".
    bool this_row_shorthand = true;
    // Where each reference node printed through the plain path lies.
    std::vector<PrintedReference>* places = nullptr;

    void print(const Expr& e) {
        switch (e.kind()) {
        case ExprKind::Number:
            out += std::find(before_colon_.begin(), before_colon_.end(), &e) != before_colon_.end()
                       ? number_before_colon(e.as<double>())
                       : number_text(e.as<double>());
            break;
        case ExprKind::Text: {
            out += '"';
            const auto& t = e.as<SharedText>();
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
        case ExprKind::Ref:
            if (places != nullptr) {
                const std::size_t at = out.size();
                append_reference_text(out, e.as<Reference>());
                places->push_back(PrintedReference{&e.as<Reference>(), at, out.size()});
            } else {
                append_reference_text(out, e.as<Reference>());
            }
            break;
        case ExprKind::Name: {
            const std::string& n = e.as<ExprName>().name;
            auto bang = n.rfind('!');
            if (bang == std::string::npos) {
                // The parser drops one "_xleta." prefix (and upper-cases the
                // rest): names that start with one, or that are no plain word
                // ("2E" from "_xleta.2E"), keep theirs.
                const bool prefixed = n.size() > 7 && ascii_iequals(std::string_view(n).substr(0, 7), "_xleta.");
                if (prefixed || !reads_as_one_word(n) || reads_as_cell(n) ||
                    std::find(prefixed_names_.begin(), prefixed_names_.end(), &e) != prefixed_names_.end()) {
                    // The reader upper-cases what follows the prefix.
                    out += "_xleta.";
                    out += ascii_upper(n);
                } else {
                    out += n;
                }
            } else {
                out += quote_sheet_name(std::string_view(n).substr(0, bang));
                out += n.substr(bang);
            }
            break;
        }
        case ExprKind::StructRef: out += print_structured_ref(e.as<StructuredRef>(), this_row_shorthand); break;
        case ExprKind::Unary: unary(e.as<ExprUnary>(), e); break;
        case ExprKind::Binary: {
            const auto& b = e.as<ExprBinary>();
            if (b.op == BinaryOp::Range) {
                range(b);
                break;
            }
            operator_chain(e);
            break;
        }
        case ExprKind::Func: {
            const auto& f = e.as<ExprFunc>();
            out += function_name_text(f.name);
            args(f.args);
            break;
        }
        case ExprKind::Call: {
            const auto& c = e.as<ExprCall>();
            print(*c.callee);
            args(c.args);
            break;
        }
        case ExprKind::Missing: break;
        case ExprKind::Paren:
            out += '(';
            print(*e.as<ExprParen>().inner);
            out += ')';
            break;
        }
    }

private:
    // An operator and the operators nested on its left (1+1+1+…, as the
    // parser builds a chain), printed without a level of recursion for each:
    // a formula may chain thousands. The steps run in the order the plain
    // recursion would take them: each operator's marks top down, the
    // leftmost operand, then each operator and its right side bottom up.
    void operator_chain(const Expr& top) {
        std::vector<const ExprBinary*> chain;
        const Expr* at = &top;
        while (at->kind() == ExprKind::Binary && at->as<ExprBinary>().op != BinaryOp::Range) {
            const auto& b = at->as<ExprBinary>();
            if (binary_op_strength(b.op) >= 60) close_open_at(*b.left);
            if (b.op == BinaryOp::Intersect) {
                close_node(closer_at_end(*b.left));
                close_node(closer_at_start(*b.right));
            }
            chain.push_back(&b);
            at = &*b.left;
        }
        print(*at);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const ExprBinary& b = **it;
            out += binary_op_text(b.op);
            // The intersection's space stays only before a word, a sheet, a
            // function or "(": an "@" there prints in its function form.
            single_form_ = b.op == BinaryOp::Intersect && starts_with_at(*b.right);
            print(*b.right);
        }
    }

    bool single_form_ = false;            // print the next "@" as _xlfn.SINGLE(...)
    std::vector<const Expr*> single_nodes_;  // "@" nodes printed as _xlfn.SINGLE(...)
    std::vector<const Expr*> closed_nodes_;  // spills and trims printed as ANCHORARRAY(...), TRIMRANGE(...)
    std::vector<const Expr*> prefixed_names_;  // name nodes printed with "_xleta."
    std::vector<const Expr*> before_colon_;  // numbers that end the left side of a ":"

    // "left:right", spaced where the plain text would read differently: a
    // left side ending in "." before ":" would make a trim operator, a right
    // side with a sheet prefix a 3-D sheet span.
    void range(const ExprBinary& b) {
        const Expr* right_trim = trim_operator_at_start(*b.right);
        close_node(right_trim);  // the right side then starts with "TRIMRANGE("
        // A left side ending in "@-x" prints that "@" in its function form,
        // so it ends in ")" and in no word.
        const Expr* open_at = open_at_at_end(*b.left);
        if (open_at != nullptr) single_nodes_.push_back(open_at);
        // An "@" or a trim operator whose last word would join the next one
        // prints in its function form, ending in ")" too.
        if (open_at == nullptr) {
            const std::string next = right_trim != nullptr ? std::string() : first_word_text(*b.right);
            if (const Expr* joining = joining_node_at_end(*b.left, next)) {
                close_node(joining);
                open_at = joining;
            }
        }
        // The words either side of ":" must not pair into one reference
        // ("_xleta.A:B" is two names, "A:B" the columns A to B): the name
        // among them keeps its "_xleta." prefix. A trimmed area on the right
        // offers its first word too ("B.:.B" after "_xleta.B:" would read as
        // the columns B to B); one on the left has taken its last word.
        // A trimmed area starting the right side offers its first word to
        // the left's last one ("B2:A1.:$A$1" reads "B2:A1" first, "x:A.:B"
        // the columns X to A): where they would join and no "_xleta." prefix
        // keeps them apart unchanged (on an upper-case name of its own), the
        // trim prints as TRIMRANGE.
        bool area_closed = false;
        if (const Expr* area_trim = open_at != nullptr || right_trim != nullptr ? nullptr : trimmed_area_at_start(*b.right)) {
            std::string y = reference_to_text(area_trim->as<ExprUnary>().operand->as<Reference>());
            y.erase(y.find(':'));
            const Expr* w = word_at_end(*b.left);
            const bool prefixed = w != nullptr && w->is<ExprName>() && w->as<ExprName>().name.find('!') == std::string::npos &&
                                  ascii_upper(w->as<ExprName>().name) == w->as<ExprName>().name;
            if (!prefixed && (w == nullptr || !w->is<double>()) && words_join(last_word_text(*b.left), y)) {
                close_node(area_trim);
                area_closed = true;
            }
        }
        const Expr* last = open_at != nullptr ? nullptr : word_at_end(*b.left);
        const Expr* first = right_trim != nullptr || area_closed ? nullptr : word_at_start(*b.right, true);
        if (last != nullptr && first != nullptr && words_pair(*last, *first)) {
            // The reader upper-cases a prefixed name: where both are names,
            // the one that is upper case already takes the prefix. A name
            // on a sheet takes none.
            const auto upper_case = [](const Expr& w) {
                return w.is<ExprName>() && ascii_upper(w.as<ExprName>().name) == w.as<ExprName>().name;
            };
            const bool last_takes_it = last->is<ExprName>() && last->as<ExprName>().name.find('!') == std::string::npos;
            prefixed_names_.push_back(last_takes_it && (upper_case(*last) || !first->is<ExprName>() || !upper_case(*first))
                                          ? last
                                          : first);
        }
        // A whole number on the left must not read as a row number with what
        // follows; inside a chain ("A1:1E+3:2") only where a row could follow.
        const auto digit_first = [](const Expr& w) {
            const std::string text = word_text(w);
            const std::string_view t = without_dollars(text);
            return !t.empty() && t[0] >= '0' && t[0] <= '9';
        };
        // A trim's operand counts here on both sides ("D88.:88:2" and
        // "1:8.:7" would read rows).
        const Expr* last_number = open_at != nullptr ? nullptr : word_at_end(*b.left, true);
        const Expr* next_word = first;
        if (b.left->is<double>()) before_colon_.push_back(b.left.get());
        else if (last_number != nullptr && last_number->is<double>() && next_word != nullptr && digit_first(*next_word))
            before_colon_.push_back(last_number);
        print(*b.left);
        if (!out.empty() && out.back() == '.') out += ' ';
        out += ':';
        // A right side starting with a name or function name that starts
        // with "." would make a trim operator (":.") of the colon.
        const bool dot_name = (first != nullptr && first->is<ExprName>() && first->as<ExprName>().name.starts_with('.')) ||
                              first_char(*b.right) == '.';  // a function ".D.I()"
        if (dot_name || (starts_with_sheet(*b.right) && !ends_right_after_sheet(*b.left))) out += ' ';
        print_apart_from_dot(*b.right);
    }

    // Prints a node after ":" or ".:", spaced when its text starts with "."
    // (a trimmed reference on a sheet ".AL", "1:.AL!A:.B"), which would
    // join the colon into another trim operator. The space is dropped on
    // reading.
    void print_apart_from_dot(const Expr& e) {
        const std::size_t at = out.size();
        print(e);
        if (at < out.size() && out[at] == '.' && (at == 0 || out[at - 1] != ' ')) out.insert(at, 1, ' ');
    }

    // Prints an operator's operand as a function form's argument: in
    // parentheses where a union's "," would split it.
    void print_argument(const Expr& e) {
        const bool wrap = bare_union(e);
        if (wrap) out += '(';
        print(e);
        if (wrap) out += ')';
    }

    // Before an operator that a prefix "-" or "+" would take into its
    // operand (strength 60 and up: "%", ",", " ", ":").
    void close_open_at(const Expr& left) {
        if (const Expr* at = open_at_at_end(left)) single_nodes_.push_back(at);
    }

    // Prints an "@", a spill or a trim in its function form.
    void close_node(const Expr* node) {
        if (node == nullptr) return;
        if (node->as<ExprUnary>().op == UnaryOp::ImplicitIntersection) single_nodes_.push_back(node);
        else closed_nodes_.push_back(node);
    }

    bool is_closed(const Expr& node) const {
        return std::find(closed_nodes_.begin(), closed_nodes_.end(), &node) != closed_nodes_.end();
    }

    void args(const std::vector<Expr>& list) {
        out += '(';
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i) out += ',';
            print(list[i]);
        }
        out += ')';
    }

    void unary(const ExprUnary& u, const Expr& node) {
        const Expr& x = *u.operand;
        switch (u.op) {
        case UnaryOp::Neg: out += '-'; print(x); return;
        case UnaryOp::Plus: out += '+'; print(x); return;
        case UnaryOp::ImplicitIntersection:
            // "@" takes one operand of the strongest level: a binary or
            // percent operand keeps its node only in the function form.
            if (single_form_ || at_over_operator(x) ||
                std::find(single_nodes_.begin(), single_nodes_.end(), &node) != single_nodes_.end()) {
                single_form_ = false;
                out += "_xlfn.SINGLE(";
                print_argument(x);
                out += ')';
                return;
            }
            out += '@';
            print(x);
            return;
        case UnaryOp::Percent:
            close_open_at(x);
            print(x);
            out += '%';
            return;
        case UnaryOp::Spill:
            if (is_closed(node)) {
                out += function_name_text("ANCHORARRAY");
                out += '(';
                print(x);
                out += ')';
                return;
            }
            print(x);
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
        if (const auto* r = x.get_if<Reference>(); r && !std::holds_alternative<CellAddr>(r->area) && !is_closed(node)) {
            append_reference_text(out, *r, trim_text(u.op));
            return;
        }
        if (trim_operator_form(u) && !is_closed(node)) {
            const auto* b = x.get_if<ExprBinary>();
            print(*b->left);
            // "TRUE.:" would read as the name "TRUE." and a colon.
            if (b->left->is<bool>() && trim_text(u.op).front() == '.') out += ' ';
            out += trim_text(u.op);
            print_apart_from_dot(*b->right);
            return;
        }
        out += "TRIMRANGE(";
        print_argument(x);
        const char n = trim_code(u.op);
        out += ',';
        out += n;
        out += ',';
        out += n;
        out += ')';
    }
};

// The first character of the node's printed text, found along its leading
// words without printing it (printing each trim's right side again inside
// every enclosing trim took time exponential in the nesting); '\0' where
// it is none of the operands a trim may take.
char first_char(const Expr& e) {
    const Expr* x = &e;
    for (;;) {
        switch (x->kind()) {
        case ExprKind::Number: return number_text(x->as<double>()).front();
        case ExprKind::Ref: return reference_to_text(x->as<Reference>()).front();
        case ExprKind::Func: return function_name_text(x->as<ExprFunc>().name).front();
        case ExprKind::Call: x = x->as<ExprCall>().callee.get(); continue;
        case ExprKind::Binary: x = x->as<ExprBinary>().left.get(); continue;
        case ExprKind::StructRef: {
            const std::string& table = x->as<StructuredRef>().table;
            return table.empty() ? '[' : table.front();
        }
        case ExprKind::Name: {
            const std::string& n = x->as<ExprName>().name;
            if (n.empty() || n.find('!') != std::string::npos) return '\0';
            const bool prefixed = n.size() > 7 && ascii_iequals(std::string_view(n).substr(0, 7), "_xleta.");
            return prefixed || !reads_as_one_word(n) || reads_as_cell(n) ? '_' : n.front();
        }
        case ExprKind::Bool: return x->as<bool>() ? 'T' : 'F';
        default: return '\0';
        }
    }
}

// The operator form between two single operands. Any other range (a chain
// "A1:11:C9" would read back as "A1:(11.:.C9)", a number or name on the left
// may end in ".") and any other operand go into TRIMRANGE, which trims the
// same cells. The right side may not start with a sheet prefix (after ":."
// the tokenizer reads no quoted sheet, and an unquoted one would join the
// left side's text), and after ":." or ".:." it must start with "$", a digit
// or a letter, which is all that the tokenizer reads as a trim there.
bool trim_operator_form(const ExprUnary& u) {
    const auto* b = u.operand->get_if<ExprBinary>();
    if (b == nullptr || b->op != BinaryOp::Range || !single_operand(*b->left, false) ||
        !single_operand(*b->right, true) || starts_with_sheet(*b->right))
        return false;
    if (u.op == UnaryOp::TrimLeading) return true;
    const char c = first_char(*b->right);
    return c == '$' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string reference_to_text(const Reference& ref, std::string_view sep) {
    std::string out;
    append_reference_text(out, ref, sep);
    return out;
}

void append_reference_text(std::string& out, const Reference& ref, std::string_view sep) {
    if (!ref.sheet.is<SheetLocal>()) out += sheet_prefix(ref.sheet);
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
            append_line_number(out, r.first);
            out += sep;
            if (r.last_abs) out += '$';
            append_line_number(out, r.last);
        }
        void operator()(const AreaCols& c) const {
            if (c.first_abs) out += '$';
            append_column_letters(out, c.first);
            out += sep;
            if (c.last_abs) out += '$';
            append_column_letters(out, c.last);
        }
    };
    std::visit(V{out, sep}, ref.area);
}

namespace {

// Whether a name reads as a reference of the R1C1 notation: R and C each
// with an optional number, in that order, one of them at least ("R1C1",
// "RC", "R2", "C5", "r"; ASCII case ignored). A reader of that notation
// would take such a bare name before "!" for a cell, a row or a column.
bool reads_as_r1c1_reference(std::string_view name) {
    std::size_t i = 0;
    const auto letter = [&](char upper) {
        if (i >= name.size() || ascii_upper(name[i]) != upper) return false;
        ++i;
        while (i < name.size() && name[i] >= '0' && name[i] <= '9') ++i;
        return true;
    };
    const bool row = letter('R');
    const bool col = letter('C');
    return (row || col) && i == name.size();
}

}  // namespace

bool sheet_name_needs_quotes(std::string_view name) {
    if (name.empty()) return true;
    if (name.front() >= '0' && name.front() <= '9') return true;
    const auto* p = reinterpret_cast<const uint8_t*>(name.data());
    int32_t len = static_cast<int32_t>(name.size());
    for (int32_t i = 0; i < len;) {
        UChar32 c;
        U8_NEXT(p, i, len, c);
        if (c < 0) return true;
        if (c < 0x80) {
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
            if (!ok) return true;
            continue;
        }
        auto cat = u_charType(c);
        bool numeric = cat == U_DECIMAL_DIGIT_NUMBER || cat == U_LETTER_NUMBER || cat == U_OTHER_NUMBER;
        if (!u_hasBinaryProperty(c, UCHAR_ALPHABETIC) && !numeric) return true;
    }
    if (auto a1 = parse_cell_ref_a1(name); a1 && a1->rest.empty()) return true;
    if (reads_as_r1c1_reference(name)) return true;
    if (ascii_iequals(name, "TRUE") || ascii_iequals(name, "FALSE")) return true;
    // A name the localized language reads bare (".0.x") but formula text
    // would not read as one word.
    return !reads_as_one_word(name);
}

std::pair<std::optional<std::string>, std::string_view> split_sheet_qualified_ref(std::string_view text) {
    const std::size_t bang = text.rfind('!');
    if (bang == std::string_view::npos) return {std::nullopt, text};
    std::string_view sheet = text.substr(0, bang);
    while (!sheet.empty() && sheet.front() == '\'') sheet.remove_prefix(1);
    while (!sheet.empty() && sheet.back() == '\'') sheet.remove_suffix(1);
    std::string name;
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        name += sheet[i];
        if (sheet[i] == '\'' && i + 1 < sheet.size() && sheet[i + 1] == '\'') ++i;
    }
    return {std::move(name), text.substr(bang + 1)};
}

std::string quote_sheet_name(std::string_view name) {
    if (!sheet_name_needs_quotes(name)) return std::string(name);
    // A linked workbook's sheet, "[1]Data", is bare when its sheet name is.
    if (name.size() > 2 && name.front() == '[') {
        const std::size_t close = name.find(']');
        const std::string_view digits = name.substr(1, close == std::string_view::npos ? 0 : close - 1);
        if (!digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
            !sheet_name_needs_quotes(name.substr(close + 1)))
            return std::string(name);
    }
    std::string out = "'";
    for (char c : name) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

PrintedFormBound printed_form_bound(const Expr& expr) {
    PrintedFormBound bound;
    const auto sheet_bytes = [](const SheetSpec& sheet) -> std::size_t {
        // Quoted, every apostrophe doubled: "'a''b'!", "'a:b'!".
        if (const auto* s = sheet.get_if<SheetSingle>()) return 2 * s->name.size() + 3;
        if (const auto* s = sheet.get_if<SheetSpan>()) return 2 * (s->first.size() + s->last.size() + 1) + 3;
        return 0;
    };
    visit_expr(expr, [&](const Expr& e) {
        std::size_t n = 4;  // the spaces printed next to a node (": ", " :", "TRUE .:")
        switch (e.kind()) {
        case ExprKind::Number: n += 32; break;  // "-0.0000000012345678901234567", "-1.2345678901234567E-308"
        case ExprKind::Text: n += 2 + 2 * (e.as<SharedText>() ? e.as<SharedText>()->size() : 0); break;
        case ExprKind::Bool: n += 5; break;
        case ExprKind::Error: n += cell_error_text(e.as<CellError>()).size(); break;
        case ExprKind::ArrayConst:
            for (const auto& row : e.as<ExprArray>().rows) n += 1 + row.size();  // "{", "}", "," and ";"
            break;
        case ExprKind::Ref: n += sheet_bytes(e.as<Reference>().sheet) + 48; break;  // "$XFD$1048576.:.$XFD$1048576"
        case ExprKind::Name: n += 2 * e.as<ExprName>().name.size() + 10; break;  // "_xleta.", a quoted sheet
        case ExprKind::StructRef: {
            const StructuredRef& r = e.as<StructuredRef>();
            n += r.table.size() + 14 * r.items.size() + 12;  // "[#This Row],", "[[", "]:[", "]]"
            if (r.first_column) n += 2 * r.first_column->size();
            if (r.last_column) n += 2 * r.last_column->size();
            break;
        }
        case ExprKind::Unary: {
            // The longest function form: "_xlfn.ANCHORARRAY(" and ")", or
            // "TRIMRANGE((" and "),3,3)" around a union; a prefix, "%" or
            // "#" is shorter.
            n += 20;
            const UnaryOp op = e.as<ExprUnary>().op;
            if (is_trim(op) || op == UnaryOp::ImplicitIntersection || op == UnaryOp::Spill) bound.function_forms = true;
            break;
        }
        case ExprKind::Binary: n += 2; break;
        case ExprKind::Func: {
            const auto& f = e.as<ExprFunc>();
            n += f.name.size() + 6 + f.args.size() + 2;  // "_xlfn.", "(", "," and ")"
            break;
        }
        case ExprKind::Call: n += e.as<ExprCall>().args.size() + 2; break;
        case ExprKind::Paren: n += 2; break;
        case ExprKind::Missing: break;
        }
        bound.bytes += n;
    });
    return bound;
}

std::string expr_to_formula_text(const Expr& expr) {
    Printer p;
    p.print(expr);
    return std::move(p.out);
}

namespace {

// A range operator or a trim anywhere in the tree: the printer weighs the
// words either side of them, so a reference's text can change another's.
bool references_print_apart(const Expr& expr) {
    bool apart = true;
    visit_expr(expr, [&](const Expr& e) {
        if (const ExprBinary* b = e.get_if<ExprBinary>(); b != nullptr && b->op == BinaryOp::Range) apart = false;
        if (const ExprUnary* u = e.get_if<ExprUnary>(); u != nullptr && is_trim(u->op)) apart = false;
    });
    return apart;
}

}  // namespace

std::optional<PrintedWithReferences> print_with_reference_places(const Expr& expr) {
    if (!references_print_apart(expr)) return std::nullopt;
    PrintedWithReferences printed;
    Printer p;
    p.places = &printed.references;
    p.print(expr);
    printed.text = std::move(p.out);
    return printed;
}

std::string expr_to_file_formula_text(const Expr& expr) {
    Printer p;
    p.this_row_shorthand = false;
    p.print(expr);
    return std::move(p.out);
}

}  // namespace kg::sheet
