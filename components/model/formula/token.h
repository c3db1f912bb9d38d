// Formula tokens: the flat, spanned token list of a formula text. The
// formula bar colours formulas from it and the parser builds the tree from
// it. Spans are byte offsets into exactly the text that was tokenized.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.h"
#include "components/core/value.h"

namespace kg::sheet {

enum class TrimMode : std::uint8_t { Leading, Trailing, All };

// Token kinds in their fixed order; the enumerator names are the debug names.
enum class TokenKind : std::uint8_t {
    Number, Text, Bool, Error, Word, Sheet, Func, Struct, Op,
    LParen, RParen, LBrace, RBrace, Comma, Semicolon, Colon, Trim, Space, Eof,
};

struct Token {
    TokenKind kind = TokenKind::Eof;
    double number = 0;               // Number
    bool boolean = false;            // Bool
    CellError error = CellError::Null;  // Error
    TrimMode trim = TrimMode::Leading;  // Trim
    // Text: the literal's content; Word, Func, Struct: the text; Op: the
    // operator; Sheet: the first sheet name.
    std::string text;
    std::optional<std::string> last_sheet;  // Sheet: the last sheet of a 3-D prefix

    friend bool operator==(const Token&, const Token&) = default;
};

struct SpannedToken {
    Token token;
    std::uint32_t start = 0;
    std::uint32_t end = 0;  // exclusive
};

// A tokenizer or parser failure: a message and a byte offset into the text
// after the leading "=" was removed.
struct ParseError {
    // Past a limit the formula is refused as a whole, whatever its text.
    // UnexpectedEnd: the formula stops where an operand was due ("=1+").
    enum class Kind { Syntax, TooLong, TooDeep, UnexpectedEnd };
    // Which mistake it is, for callers that word it themselves; Other for
    // the rest (a bad number, a structured reference's own faults, ...).
    enum class Mistake {
        Other,
        UnexpectedCharacter,       // a character no token starts with: `found`
        UnterminatedText,          // a "..." text without its closing quote
        UnterminatedSheetName,     // a '...' sheet name without its closing apostrophe
        ExpectedCloseBracket,      // "(1" then `found` where ")" was due
        ExpectedSeparatorOrClose,  // "F(1" then `found` where "," or ")" was due
        UnexpectedToken,           // `found` where no token of its kind may stand
    };
    std::string message;
    std::uint32_t position = 0;
    Kind kind = Kind::Syntax;
    Mistake mistake = Mistake::Other;
    // The character, or the token met as the message describes it ("`1`",
    // "`+`"); empty when the formula ended there (`at_end`).
    std::string found{};
    bool at_end = false;
    friend bool operator==(const ParseError&, const ParseError&) = default;
};

// The result of reading formula text: the value, or where and why it failed.
template <class T>
using ParseResult = kg::Result<T, ParseError>;

// Tokenizes a formula without its leading "=". In the localized language
// ";" separates arguments, "\" separates columns inside braces and ","
// is the decimal separator. The list always ends with one Eof.
ParseResult<std::vector<SpannedToken>> tokenize_formula(std::string_view text, bool localized);

// "VERDADERO" -> true, "FALSO" -> false (ASCII case-insensitive), else none.
std::optional<bool> parse_localized_bool(std::string_view word);
// ASCII letters and digits, Unicode alphabetic or numeric characters, and
// "$", ".", "?", "\", "_".
bool is_formula_word_char(char32_t c);
// "$"? then letters (1-3) with an optional "$" and digits, or digits alone.
bool is_ref_like(std::string_view text);
// True when the plain formula language reads `text` as exactly one Word
// token with that text (a name it can spell).
bool reads_as_one_word(std::string_view text);
// True when the plain formula language reads `text` followed by "(" as the
// call of a function of that name.
bool reads_as_function_name(std::string_view text);

// Kind name with payload: Number(2.0), Word("A1"), Sheet("Jan", Some("Mar")).
std::string token_debug_text(const Token& token);
// "`)`", "`,`", "end of formula", else the debug text.
std::string describe_token(const Token& token);
// Rust-style debug text of a number: 2.0, 0.5, 1e16, 1.5e-5.
std::string number_debug_text(double x);

}  // namespace kg::sheet
