// Registry rows of the text table (places 228-275).
#include "components/functions/function_tables.h"
#include "components/functions/regex/regex_functions.h"
#include "components/functions/text/text_functions.h"

namespace kg::sheet {

namespace {

using enum ArgKind;
using arg_kinds::kScalar;
using arg_kinds::kWhole;

// Kinds stand in the order of the arguments in the row's syntax text. For TEXTJOIN the delimiter
// and the joined texts are Whole, while ignore_empty between them is Scalar. Moving an argument
// therefore means changing the list, the syntax text and the function together.
constexpr ArgKind kTextJoinKinds[] = {Whole, Scalar, Whole};
// Shared by TEXTBEFORE and TEXTAFTER, which take the same six arguments and run through
// text_around. The delimiter at index 1 is Whole because delimiter_texts reads a list of
// alternatives from it; the searched text, instance, match mode and match end are Scalar. The last
// entry, if_not_found, is Whole too, yet text_around reduces it with value_to_scalar before
// returning it.
constexpr ArgKind kAroundKinds[] = {Scalar, Whole, Scalar, Scalar, Scalar, Whole};
// For TEXTSPLIT both delimiter arguments, at indexes 1 and 2, are Whole, since each may supply
// several delimiters. Then come ignore_empty and match_mode as Scalar, and pad_with as Whole,
// which fn_textsplit reduces to a single value itself.
constexpr ArgKind kSplitKinds[] = {Scalar, Whole, Whole, Scalar, Scalar, Whole};
// The first argument must arrive as a whole array, because fn_arraytotext walks its cells and
// takes the row separators from its width. The format is a single 0 or 1.
constexpr ArgKind kArrayToTextKinds[] = {Whole, Scalar};

// Short name for the category of the rows below; USDOLLAR is the one row that does not use it.
constexpr auto kText = FunctionCategory::Text;
// Used by USDOLLAR alone, which shares fn_dollar with DOLLAR but is listed under another category.
constexpr auto kTextCompat = FunctionCategory::Compatibility;
// Upper argument count of the three joining rows, CONCATENATE, CONCAT and TEXTJOIN. The other rows
// state a fixed maximum, which has to cover the optional arguments in their syntax text.
constexpr std::size_t kTextAny = kUnlimitedArgs;

// Each entry pairs a place with a name, argument kinds, syntax, description, least and greatest
// argument count, function and category. The places rise without a gap. The counts follow the
// syntax text: TEXTBEFORE has two required and four bracketed arguments, hence 2 and 6. Several
// names share one function, so a change to it reaches them all: each B form runs the code of its
// plain form (LEFTB and LEFT both call fn_left), DOLLAR and USDOLLAR share fn_dollar, and ASC,
// DBCS, JIS and PHONETIC share fn_text_unchanged.
constexpr FunctionRow kTextRows[] = {
    {228, {"CONCATENATE", kScalar, "CONCATENATE(text1, [text2], ...)", "Joins several text values into one.", 1, kTextAny, fn_concatenate, kText, 0}},
    {229, {"CONCAT", kWhole, "CONCAT(text1, [text2], ...)", "Joins text from values and every cell of ranges, without a separator.", 1, kTextAny, fn_concat, kText, 0, 0, 1}},
    {230, {"TEXTJOIN", kTextJoinKinds, "TEXTJOIN(delimiter, ignore_empty, text1, [text2], ...)", "Joins text from values and ranges with a delimiter, optionally skipping empty items.", 3, kTextAny, fn_textjoin, kText, 0, 0, 1}},
    {231, {"LEFT", kScalar, "LEFT(text, [num_chars])", "Returns the first characters of a text.", 1, 2, fn_left, kText, 0}},
    {232, {"LEFTB", kScalar, "LEFTB(text, [num_bytes])", "Byte version of LEFT (same as LEFT for single-byte text).", 1, 2, fn_left, kText, 0}},
    {233, {"RIGHT", kScalar, "RIGHT(text, [num_chars])", "Returns the last characters of a text.", 1, 2, fn_right, kText, 0}},
    {234, {"RIGHTB", kScalar, "RIGHTB(text, [num_bytes])", "Byte version of RIGHT (same as RIGHT for single-byte text).", 1, 2, fn_right, kText, 0}},
    {235, {"MID", kScalar, "MID(text, start_num, num_chars)", "Returns characters from the middle of a text.", 3, 3, fn_mid, kText, 0}},
    {236, {"MIDB", kScalar, "MIDB(text, start_num, num_bytes)", "Byte version of MID (same as MID for single-byte text).", 3, 3, fn_mid, kText, 0}},
    {237, {"LEN", kScalar, "LEN(text)", "Counts the characters in a text.", 1, 1, fn_len, kText, 0}},
    {238, {"LENB", kScalar, "LENB(text)", "Byte version of LEN (same as LEN for single-byte text).", 1, 1, fn_len, kText, 0}},
    {239, {"LOWER", kScalar, "LOWER(text)", "Converts text to lower case.", 1, 1, fn_lower, kText, 0}},
    {240, {"UPPER", kScalar, "UPPER(text)", "Converts text to upper case.", 1, 1, fn_upper, kText, 0}},
    {241, {"PROPER", kScalar, "PROPER(text)", "Capitalises the first letter of each word and lower-cases the rest.", 1, 1, fn_proper, kText, 0}},
    {242, {"TRIM", kScalar, "TRIM(text)", "Removes leading and trailing spaces and collapses runs of spaces to one.", 1, 1, fn_trim, kText, 0}},
    {243, {"CLEAN", kScalar, "CLEAN(text)", "Removes non-printable control characters from text.", 1, 1, fn_clean, kText, 0}},
    {244, {"SUBSTITUTE", kScalar, "SUBSTITUTE(text, old_text, new_text, [instance_num])", "Replaces occurrences of one text with another, optionally only a given occurrence.", 3, 4, fn_substitute, kText, 0}},
    {245, {"REPLACE", kScalar, "REPLACE(old_text, start_num, num_chars, new_text)", "Replaces part of a text by position.", 4, 4, fn_replace, kText, 0}},
    {246, {"REPLACEB", kScalar, "REPLACEB(old_text, start_num, num_bytes, new_text)", "Byte version of REPLACE.", 4, 4, fn_replace, kText, 0}},
    {247, {"REPT", kScalar, "REPT(text, number_times)", "Repeats a text a given number of times.", 2, 2, fn_rept, kText, 0}},
    {248, {"FIND", kScalar, "FIND(find_text, within_text, [start_num])", "Finds the position of one text in another (case-sensitive).", 2, 3, fn_find, kText, 0}},
    {249, {"FINDB", kScalar, "FINDB(find_text, within_text, [start_num])", "Byte version of FIND.", 2, 3, fn_find, kText, 0}},
    {250, {"SEARCH", kScalar, "SEARCH(find_text, within_text, [start_num])", "Finds the position of one text in another, ignoring case and allowing wildcards.", 2, 3, fn_search, kText, 0}},
    {251, {"SEARCHB", kScalar, "SEARCHB(find_text, within_text, [start_num])", "Byte version of SEARCH.", 2, 3, fn_search, kText, 0}},
    {252, {"EXACT", kScalar, "EXACT(text1, text2)", "TRUE when two texts are identical, including case.", 2, 2, fn_exact, kText, 0}},
    {253, {"CHAR", kScalar, "CHAR(number)", "Returns the character for a code from the Windows-1252 character set.", 1, 1, fn_char, kText, 0}},
    {254, {"CODE", kScalar, "CODE(text)", "Returns the Windows-1252 code of the first character of a text.", 1, 1, fn_code, kText, 0}},
    {255, {"UNICHAR", kScalar, "UNICHAR(number)", "Returns the character for a Unicode code point.", 1, 1, fn_unichar, kText, 0}},
    {256, {"UNICODE", kScalar, "UNICODE(text)", "Returns the Unicode code point of the first character of a text.", 1, 1, fn_unicode, kText, 0}},
    {257, {"VALUE", kScalar, "VALUE(text)", "Converts text that looks like a number, date or time into a number.", 1, 1, fn_value, kText, 0}},
    {258, {"NUMBERVALUE", kScalar, "NUMBERVALUE(text, [decimal_separator], [group_separator])", "Converts text to a number using the given decimal and group separators.", 1, 3, fn_numbervalue, kText, 0}},
    {259, {"FIXED", kScalar, "FIXED(number, [decimals], [no_commas])", "Rounds a number and formats it as text with fixed decimals and optional thousands separators.", 1, 3, fn_fixed, kText, 0}},
    {260, {"DOLLAR", kScalar, "DOLLAR(number, [decimals])", "Formats a number as currency text.", 1, 2, fn_dollar, kText, 0}},
    {261, {"USDOLLAR", kScalar, "USDOLLAR(number, [decimals])", "Formats a number as currency text, like DOLLAR.", 1, 2, fn_dollar, kTextCompat, 0}},
    {262, {"BAHTTEXT", kScalar, "BAHTTEXT(number)", "Spells out a number in Thai words with Baht.", 1, 1, fn_bahttext, kText, 0}},
    {263, {"T", kScalar, "T(value)", "Returns the value if it is text, otherwise empty text.", 1, 1, fn_t, kText, 0}},
    {264, {"TEXTBEFORE", kAroundKinds, "TEXTBEFORE(text, delimiter, [instance_num], [match_mode], [match_end], [if_not_found])", "Returns the text that comes before a delimiter.", 2, 6, fn_textbefore, kText, 0}},
    {265, {"TEXTAFTER", kAroundKinds, "TEXTAFTER(text, delimiter, [instance_num], [match_mode], [match_end], [if_not_found])", "Returns the text that comes after a delimiter.", 2, 6, fn_textafter, kText, 0}},
    {266, {"TEXTSPLIT", kSplitKinds, "TEXTSPLIT(text, col_delimiter, [row_delimiter], [ignore_empty], [match_mode], [pad_with])", "Splits text into a grid of columns and rows at the given delimiters.", 2, 6, fn_textsplit, kText, 0}},
    {267, {"VALUETOTEXT", kScalar, "VALUETOTEXT(value, [format])", "Converts any value to text, optionally in strict (quoted) form.", 1, 2, fn_valuetotext, kText, 0}},
    {268, {"ARRAYTOTEXT", kArrayToTextKinds, "ARRAYTOTEXT(array, [format])", "Converts an array to text, either as a comma list or as a strict array constant.", 1, 2, fn_arraytotext, kText, 0}},
    {269, {"REGEXTEST", kScalar, "REGEXTEST(text, pattern, [case_sensitivity])", "TRUE when a regular expression matches somewhere in the text.", 2, 3, fn_regextest, kText, 0}},
    {270, {"REGEXEXTRACT", kScalar, "REGEXEXTRACT(text, pattern, [return_mode], [case_sensitivity])", "Extracts the first match, all matches or the capture groups of a regular expression.", 2, 4, fn_regexextract, kText, 0}},
    {271, {"REGEXREPLACE", kScalar, "REGEXREPLACE(text, pattern, replacement, [occurrence], [case_sensitivity])", "Replaces matches of a regular expression, all of them or a chosen occurrence.", 3, 5, fn_regexreplace, kText, 0}},
    {272, {"ASC", kScalar, "ASC(text)", "Converts full-width characters to half-width (no change for single-byte text).", 1, 1, fn_text_unchanged, kText, 0}},
    {273, {"DBCS", kScalar, "DBCS(text)", "Converts half-width characters to full-width (no change in this locale).", 1, 1, fn_text_unchanged, kText, 0}},
    {274, {"JIS", kScalar, "JIS(text)", "Converts half-width characters to full-width (no change in this locale).", 1, 1, fn_text_unchanged, kText, 0}},
    {275, {"PHONETIC", kScalar, "PHONETIC(reference)", "Returns the phonetic (furigana) text; here the text itself.", 1, 1, fn_text_unchanged, kText, 0}},
};

}  // namespace

// The one way to reach the table from outside this file. The span refers to the static array
// without copying it, so it stays valid for the whole run, and its length follows the table:
// adding a row needs no count changed here.
std::span<const FunctionRow> text_rows() { return kTextRows; }

}  // namespace kg::sheet
