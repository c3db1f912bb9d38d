/*
 * Turns a parser fault into one sentence that quotes the formula as typed and counts its
 * characters. A formula is parsed again in typed_formula_message; if that fails,
 * formula_fault_message picks the wording by the fault's mistake, and if it succeeds, the engine's
 * own text is cleaned up. The places named in a message come from TypedFormula, which reads the
 * text into tokens a second time and matches them against the parser's description. When no place
 * can be found, control falls through to plain_fault, which works from the message text alone.
 */
#include "components/ui-desktop/editing/formula_faults.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "base/ascii_text.h"
#include "base/concat.h"
#include "base/utf8.h"
#include "components/model/formula/parser.h"

namespace kg::sheet::ui {

namespace {

std::string in_quotes(std::string_view text) { return "\xE2\x80\x9C" + std::string(text) + "\xE2\x80\x9D"; }

// A piece of the formula as typed and the number of its first character in
// the editor's text (1 for the "=").
struct Place {
    std::string shown;
    std::size_t character = 0;
    // Set for operator tokens, so the out-of-place message can add its hint about a value on each
    // side.
    bool operator_token = false;
};

// The typed formula read again into tokens, to find what a message names.
class TypedFormula {
public:
    // Keeps views into the caller's text, so that text must outlive this object. When the text
    // does not split into tokens, tokens_ stays empty and both token() and last_piece() return
    // nothing.
    TypedFormula(std::string_view typed, bool localized)
        : typed_(typed), skipped_(typed.starts_with('=') ? 1 : 0), body_(typed.substr(skipped_)) {
        if (auto tokens = tokenize_formula(body_, localized)) tokens_ = std::move(*tokens);
    }

    // Offsets are bytes counted after the "=", while the result counts whole characters from 1
    // with the "=" included. In "=1+*2" the "*" has offset 2, three characters precede it, and the
    // result is 4. An offset past the end is clamped to it.
    std::size_t character_at(std::size_t offset) const {
        return count_scalars(typed_.substr(0, skipped_ + std::min(offset, body_.size()))) + 1;
    }

    // The token the parser described so, the last one at or before the
    // fault's position (the parser points at it or just after it).
    std::optional<Place> token(std::string_view description, std::uint32_t position) const {
        const SpannedToken* found = nullptr;
        for (const SpannedToken& t : tokens_) {
            if (t.token.kind == TokenKind::Eof || describe_token(t.token) != description) continue;
            // The first match is taken wherever it stands, and later ones replace it only up to
            // the position. In "=1+*2*3" with position 3, the "*" at offset 2 is kept and the one
            // at 4 is passed over.
            if (!found || t.start <= position) found = &t;
        }
        if (!found) return std::nullopt;
        return Place{std::string(trim_ascii_space(body_.substr(found->start, found->end - found->start))), character_at(found->start),
                     found->token.kind == TokenKind::Op};
    }

    // A piece of text the parser quoted as written ("unexpected `1`").
    std::optional<Place> text(std::string_view piece, std::uint32_t position) const {
        std::optional<std::size_t> at;
        for (std::size_t i = body_.find(piece); i != std::string_view::npos; i = body_.find(piece, i + 1)) {
            // Same choice as in token(): the last match at or before the position, or the first
            // one after it if none comes earlier.
            if (at && i > position) break;
            at = i;
        }
        if (!at) return std::nullopt;
        return Place{std::string(piece), character_at(*at), false};
    }

    // The last piece before the end ("+" of "=1+").
    std::optional<std::string> last_piece() const {
        // Trailing blanks and the end marker are skipped, so "=1+ " still gives "+".
        for (auto it = tokens_.rbegin(); it != tokens_.rend(); ++it)
            if (it->token.kind != TokenKind::Eof && it->token.kind != TokenKind::Space)
                return std::string(trim_ascii_space(body_.substr(it->start, it->end - it->start)));
        return std::nullopt;
    }

private:
    std::string_view typed_;
    std::size_t skipped_;
    std::string_view body_;
    std::vector<SpannedToken> tokens_;
};

std::string lead() { return concat({kFormulaProblem, ": "}); }

std::string at_character(const Place& p) { return in_quotes(p.shown) + " at character " + std::to_string(p.character); }

// The place a described token (or a `quoted` piece) stands.
std::optional<Place> place_of(const TypedFormula& formula, std::string_view description, std::uint32_t position) {
    if (auto token = formula.token(description, position)) return token;
    // A length above 2 leaves at least one character between the backticks, so text() does not
    // search for an empty piece.
    if (description.size() > 2 && description.front() == '`' && description.back() == '`')
        return formula.text(description.substr(1, description.size() - 2), position);
    return std::nullopt;
}

// Whether a message still holds a name of the parser's own (a token kind).
bool names_a_token(std::string_view message) {
    // Kinds that carry a value are listed with their "(", so an ordinary word such as "Text" or
    // "Error" in a message does not count as a token name.
    static constexpr std::string_view kNames[] = {"Number(", "Text(",  "Bool(",  "Error(",     "Word(",  "Sheet(",
                                                  "Func(",   "Struct(", "Op(",   "Trim(",      "LParen", "RParen",
                                                  "LBrace",  "RBrace",  "Comma", "Semicolon",  "Colon",  "Eof"};
    for (std::string_view name : kNames)
        if (message.find(name) != std::string_view::npos) return true;
    return false;
}

// Any other fault: its text with `quoted` pieces in quotation marks, or, when
// it speaks the parser's language, only that the formula does not read.
std::string plain_fault(std::string_view message) {
    if (names_a_token(message)) return std::string(kFormulaProblem) + ".";
    std::string out = lead();
    bool open = true;
    for (const char c : message) {
        // Backticks alternate between opening and closing: std::exchange returns the current state
        // and flips it for the next one.
        if (c != '`') out += c;
        else out += (std::exchange(open, !open) ? "\xE2\x80\x9C" : "\xE2\x80\x9D");
    }
    return out;
}

std::string missing_bracket(const TypedFormula& formula, const ParseError& fault) {
    if (fault.at_end) return lead() + "a closing bracket " + in_quotes(")") + " is missing at its end.";
    if (auto p = place_of(formula, fault.found, fault.position)) return lead() + "a closing bracket " + in_quotes(")") + " is missing before " + at_character(*p) + ".";
    return lead() + "a closing bracket " + in_quotes(")") + " is missing.";
}

}  // namespace

std::string formula_fault_message(std::string_view typed, bool localized, const ParseError& fault) {
    const TypedFormula formula(typed, localized);
    if (fault.kind == ParseError::Kind::UnexpectedEnd) {
        // With nothing but "=" typed there is no last piece, and the message says the formula is
        // empty; "=1+" gives "+" here.
        if (auto last = formula.last_piece())
            return lead() + "it ends after " + in_quotes(*last) + ", where a value, a reference or a function should follow.";
        return lead() + "it is empty: type a value, a reference or a function after " + in_quotes("=") + ".";
    }
    using Mistake = ParseError::Mistake;
    switch (fault.mistake) {
    case Mistake::UnexpectedCharacter:
        return lead() + in_quotes(fault.found) + " at character " + std::to_string(formula.character_at(fault.position)) +
               " can't be used in a formula.";
    case Mistake::UnterminatedText:
        return lead() + "the text at character " + std::to_string(formula.character_at(fault.position)) +
               " has no closing quotation mark " + in_quotes("\"") + ".";
    case Mistake::UnterminatedSheetName:
        return lead() + "the sheet name at character " + std::to_string(formula.character_at(fault.position)) +
               " has no closing apostrophe " + in_quotes("'") + ".";
    case Mistake::ExpectedCloseBracket: return missing_bracket(formula, fault);
    case Mistake::ExpectedSeparatorOrClose:
        // An argument list cut off by the end of the text, as in "=SUM(1,2", lacks its bracket
        // rather than a separator.
        if (fault.at_end) return missing_bracket(formula, fault);
        if (auto p = place_of(formula, fault.found, fault.position))
            return lead() + at_character(*p) + " is out of place among the function's arguments: separate them with " +
                   in_quotes(localized ? ";" : ",") + ".";
        break;
    case Mistake::UnexpectedToken:
        // A description that matches no token or typed text leaves the switch and gets the
        // parser's message through plain_fault.
        if (auto p = place_of(formula, fault.found, fault.position))
            return lead() + at_character(*p) + " is out of place." + (p->operator_token ? " An operator needs a value on each side." : "");
        break;
    case Mistake::Other: break;
    }
    return plain_fault(fault.message);
}

std::string typed_formula_message(std::string_view typed, bool localized, std::string_view engine_text) {
    if (auto parsed = parse_formula(typed, localized); !parsed) return formula_fault_message(typed, localized, parsed.error());
    const std::string prefix = lead();
    // The opening is cut off first because plain_fault puts it on again; otherwise it would appear
    // twice.
    return plain_fault(engine_text.starts_with(prefix) ? engine_text.substr(prefix.size()) : engine_text);
}

}  // namespace kg::sheet::ui
