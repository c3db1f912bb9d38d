// Compiled number-format codes ("#,##0.00", "[Red]0;(0)", "yyyy-mm-dd", "@").
//
// A code text compiles into at most four sections; each section is a list of
// tokens with an optional condition and colour and the flags the renderer and
// the Format Cells category list read. Compiling never fails: every text gives
// a format, and characters without a meaning become literal text. Compiled
// formats are immutable and shared; the caches below hand out references.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kg::sheet {

// Codes of this many characters or more compile to General (and the TEXT
// function refuses them).
inline constexpr std::size_t kMaxFormatCodeChars = 256;

enum class ConditionOp : std::uint8_t { Eq, Ne, Lt, Le, Gt, Ge };

// "[>=100]": a section applies only to numbers that meet it.
struct FormatCondition {
    ConditionOp op = ConditionOp::Eq;
    double value = 0;  // always finite

    bool holds(double x) const;
    friend bool operator==(const FormatCondition&, const FormatCondition&) = default;
};

// A section's colour, as named in the code. Turning it into a display colour
// is the painter's business.
struct FormatColor {
    enum class Kind : std::uint8_t { Black, Blue, Cyan, Green, Magenta, Red, White, Yellow, Indexed };
    Kind kind = Kind::Black;
    std::uint8_t index = 0;  // 1..56 for Indexed ("[Color12]"), else 0

    // "Red", or "Color12" for an indexed colour.
    std::string name() const;
    friend bool operator==(const FormatColor&, const FormatColor&) = default;
};

enum class DatePartKind : std::uint8_t {
    Year,
    Month,
    Minute,
    Day,
    Hour,
    Second,
    FractionalSecond,
    ElapsedHours,
    ElapsedMinutes,
    ElapsedSeconds,
    AmPm,  // "AM/PM", or an A/P marker when FormatToken::ap is set
};

// The two letters of an "A/P" marker as written ("a/p" shows "a" and "p").
struct ApMarker {
    char first = 'A';
    char second = 'P';
    friend bool operator==(const ApMarker&, const ApMarker&) = default;
};

struct FormatToken {
    enum class Kind : std::uint8_t {
        Literal,          // text
        Digit,            // digit: '0', '#' or '?'
        DecimalPoint,     // .
        Comma,            // , (only in raw tokens; never left in a compiled section)
        Percent,          // %
        Exponent,         // E+ E- e+ e-: upper, plus
        Slash,            // /
        Denominator,      // text: decimal digits after "/" beginning with 1..9
        Fill,             // text: the one character after "*"
        TextPlaceholder,  // @
        General,          // the word General
        DatePart,         // part and count, or an A/P marker (part AmPm with ap set)
    };

    Kind kind = Kind::Literal;
    std::string text;  // Literal, Denominator, Fill (one UTF-8 character)
    char digit = 0;    // Digit
    bool upper = false;  // Exponent: written "E", not "e"
    bool plus = false;   // Exponent: written with "+"
    DatePartKind part = DatePartKind::Year;  // DatePart
    std::uint8_t count = 0;                  // DatePart: 1..255
    std::optional<ApMarker> ap;              // DatePart: an A/P marker

    static FormatToken literal(std::string text);
    static FormatToken digit_of(char placeholder);
    static FormatToken of(Kind kind);
    static FormatToken exponent(bool upper, bool plus);
    static FormatToken denominator(std::string digits);
    static FormatToken fill(std::string character);
    static FormatToken date_part(DatePartKind part, std::uint8_t count);
    static FormatToken ap_marker(char first, char second);

    bool is_digit(char placeholder) const { return kind == Kind::Digit && digit == placeholder; }
    friend bool operator==(const FormatToken&, const FormatToken&) = default;
};

// The text a token stands for when it is demoted to a literal: a Literal or
// Denominator its text, a Digit its character, "." "," "%" "/" and "E+"/"e-"
// for the marks; Fill, TextPlaceholder, General and DatePart give nothing.
std::string format_token_text(const FormatToken& token);

enum class SectionKind : std::uint8_t { Number, DateTime, Text, General };

struct FormatSection {
    std::vector<FormatToken> tokens;  // adjacent literals merged, none empty
    std::optional<FormatCondition> condition;
    std::int32_t scale_commas = 0;   // trailing commas: each divides by 1000
    std::int32_t percent_count = 0;  // each "%" multiplies by 100
    std::optional<FormatColor> color;
    bool grouping = false;  // thousands separators in the integer part
    bool has_text_placeholder = false;
    bool has_digits = false;
    bool scientific = false;
    bool fraction = false;
    bool currency = false;
    bool has_fill = false;
    SectionKind kind = SectionKind::Number;
};

struct NumberFormat {
    std::string code;                     // as given, not trimmed
    std::vector<FormatSection> sections;  // at most four; empty for General
    std::optional<std::size_t> text_section;
    std::uint32_t numeric_section_count = 0;  // 0..3
    bool is_general = false;
};

using NumberFormatPtr = std::shared_ptr<const NumberFormat>;

enum class NumberFormatCategory : std::uint8_t {
    General,
    Number,
    Currency,
    Accounting,
    Date,
    Time,
    Percentage,
    Fraction,
    Scientific,
    Text,
    Special,
    Custom,
};

// "General", "Number", ... as the Format Cells list names them.
std::string_view number_format_category_name(NumberFormatCategory category);

// Compiles a code. Pure; never fails.
NumberFormatPtr compile_number_format(std::string_view code);

// Through the process-wide cache (cell display, editing, printing): one
// mutex, at most 4096 entries, emptied when full. Codes over
// kMaxCachedCodeBytes are compiled each time and never kept.
NumberFormatPtr compile_number_format_cached(std::string_view code);

// Through a per-thread cache (formatting by code text, chart labels): no
// lock, at most 64 entries, emptied when full; codes over 256 bytes are
// compiled each time.
NumberFormatPtr compile_number_format_thread_cached(std::string_view code);

// The longest code the process-wide cache keeps. Every longer code has more
// than 255 characters and so compiles to General; keeping such texts would
// let a few huge codes pin a lot of memory.
inline constexpr std::size_t kMaxCachedCodeBytes = 1024;

NumberFormatCategory number_format_category(const NumberFormat& format);

// The characters a finite number shown in the General format is made of:
// digits, its sign, point and exponent, and the "#" of one too long to show.
inline constexpr std::string_view kGeneralNumberCharacters = "0123456789.-+E#";

// The ASCII characters that every text a finite number shows in the format
// is made of (a fill shown as the space the cell text puts there), where the
// format alone tells: General, and formats whose number sections are dates
// and times in digits and ASCII literals (no names of months or days, no
// AM/PM). None for any other format: its texts are not known without
// formatting.
std::optional<std::string> number_shown_characters(const NumberFormat& format);

}  // namespace kg::sheet
