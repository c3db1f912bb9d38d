// LOWER, UPPER, PROPER, TRIM, CLEAN, EXACT, T and the functions that hand
// their text back unchanged (ASC, DBCS, JIS, PHONETIC).
#include <string>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "components/functions/text/text_functions.h"
#include "components/functions/text/text_support.h"
#include "components/functions/util/unicode_text.h"

namespace kg::sheet {

namespace {

using namespace text_support;

enum class CaseMap { Lower, Upper };

// Full Unicode case mappings of the whole text (the sharp s upper-cases to
// SS; a capital sigma at the end of a word lower-cases to the final form).
std::string map_case(const std::string& text, CaseMap map) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(text);
    // The root locale keeps the result independent of the host's settings. Under a Turkish default
    // locale, for example, "I" would lower-case to a dotless i.
    if (map == CaseMap::Lower) s.toLower(icu::Locale::getRoot());
    else s.toUpper(icu::Locale::getRoot());
    std::string out;
    s.toUTF8String(out);
    return out;
}

// The full mapping of one character by itself, without context.
void append_mapped(std::string& out, char32_t c, CaseMap map) {
    // With only this character in the string, ICU sees no neighbours, so a capital sigma
    // lower-cases to its ordinary form here even at the end of a word. One character can still
    // append several: a sharp s mapped to upper case adds "SS".
    icu::UnicodeString s(static_cast<UChar32>(c));
    if (map == CaseMap::Lower) s.toLower(icu::Locale::getRoot());
    else s.toUpper(icu::Locale::getRoot());
    s.toUTF8String(out);
}

Value case_function(FunctionArgs args, CaseMap map) {
    const ValueOr<std::string> text = text_arg(args, 0);
    if (!text.ok()) return finish_result(text.error());
    return finish_result(text_value(map_case(text.value(), map)));
}

}  // namespace

Value fn_lower(FunctionArgs args, FunctionContext&) { return case_function(args, CaseMap::Lower); }

Value fn_upper(FunctionArgs args, FunctionContext&) { return case_function(args, CaseMap::Upper); }

// Walks the text with one bit of state: a letter is upper-cased after a non-letter and lower-cased
// after a letter. Digits and apostrophes count as non-letters, so "2nd o'neil" becomes "2Nd
// O'Neil".
Value fn_proper(FunctionArgs args, FunctionContext&) {
    const ValueOr<std::u32string> text = chars_arg(args, 0);
    if (!text.ok()) return finish_result(text.error());
    std::string out;
    bool after_letter = false;
    for (char32_t c : text.value()) {
        // The Alphabetic property also covers letters without case, so a cased letter that follows
        // one of them is lower-cased.
        if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC)) {
            append_mapped(out, c, after_letter ? CaseMap::Lower : CaseMap::Upper);
            after_letter = true;
        } else {
            append_utf8(out, c);
            after_letter = false;
        }
    }
    return finish_result(text_value(std::move(out)));
}

// Only U+0020 separates words; tabs and no-break spaces stay as part of a word. "  a  b " becomes
// "a b".
Value fn_trim(FunctionArgs args, FunctionContext&) {
    const ValueOr<std::string> text = text_arg(args, 0);
    if (!text.ok()) return finish_result(text.error());
    std::string out;
    std::size_t pos = 0;
    const std::string& s = text.value();
    // After a trailing space pos equals s.size(); the search then finds nothing, the empty piece
    // is skipped and pos moves past the end.
    while (pos <= s.size()) {
        std::size_t next = s.find(' ', pos);
        if (next == std::string::npos) next = s.size();
        // An empty piece comes from a leading, trailing or repeated space. The joining space is
        // written only ahead of a further word, so the result never starts or ends with one.
        if (next > pos) {
            if (!out.empty()) out += ' ';
            out.append(s, pos, next - pos);
        }
        pos = next + 1;
    }
    return finish_result(text_value(std::move(out)));
}

// The cast to unsigned char matters where char is signed: bytes from 0x80 up would compare as
// negative and every non-ASCII character would be lost. Code 127 is kept.
Value fn_clean(FunctionArgs args, FunctionContext&) {
    const ValueOr<std::string> text = text_arg(args, 0);
    if (!text.ok()) return finish_result(text.error());
    std::string out;
    // Bytes below 32 are always whole characters in UTF-8.
    for (char c : text.value())
        if (static_cast<unsigned char>(c) >= 32) out += c;
    return finish_result(text_value(std::move(out)));
}

Value fn_exact(FunctionArgs args, FunctionContext&) {
    const ValueOr<std::string> a = text_arg(args, 0);
    if (!a.ok()) return finish_result(a.error());
    const ValueOr<std::string> b = text_arg(args, 1);
    if (!b.ok()) return finish_result(b.error());
    return Value::boolean(to_chars(a.value()) == to_chars(b.value()));
}

// Text and errors come back as they are, and every other kind of value becomes an empty text.
Value fn_t(FunctionArgs args, FunctionContext&) {
    if (args.empty()) return finish_result(CellError::Value);
    const Value v = value_to_scalar(args[0].value);
    if (v.is_text() || v.is_error()) return v;
    return Value::text(std::string());
}

Value fn_text_unchanged(FunctionArgs args, FunctionContext&) {
    const ValueOr<std::string> text = text_arg(args, 0);
    if (!text.ok()) return finish_result(text.error());
    return finish_result(text_value(text.value()));
}

}  // namespace kg::sheet
