/*
 * Holds the logic behind typing in a cell: placing the cursor, inserting references, completing
 * function names, showing signature tips, finding references to colour and suggesting entries from
 * the column. The cursor is counted in Unicode scalars while the text is UTF-8 bytes, so the
 * editing functions convert through cell_editor_cursor_offset before slicing and count scalars
 * again afterwards. Name lookups and tips draw on one function catalog, loaded at first use and
 * kept for the life of the program. In Spanish mode names are mapped to English before the lookup,
 * and arguments are separated by ";" instead of ",".
 */
#include "components/ui-desktop/state/cell_edit_state.h"

#include <array>
#include <map>

#include "base/unicode_case.h"
#include "base/unicode_text.h"
#include "base/utf8.h"
#include "components/core/cell_ref.h"
#include "components/engine/cmd/support/functions/function_catalog.h"
#include "components/model/formula/spanish_names.h"
#include "components/model/formula/token.h"

namespace kg::sheet::ui {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so a cut before any other byte, or at either
// end of the text, splits no character.
bool is_char_boundary(std::string_view text, std::size_t at) {
    return at == 0 || at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

// ASCII only; the dot keeps names such as "SUMAR.SI" in one word.
bool is_name_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

// The run of name characters right before byte `end`.
std::string_view word_before(std::string_view text, std::size_t end) {
    std::size_t start = end;
    while (start > 0 && is_name_char(text[start - 1])) --start;
    return text.substr(start, end - start);
}

struct SpanishTip {
    std::string_view english, signature, description;
};
// Hand-written tips, keyed by the English name; they take precedence over the catalog's text in
// Spanish mode.
constexpr std::array<SpanishTip, 10> kSpanishTips = {{
    {"SUM", "SUMA(n\xC3\xBAmero1; [n\xC3\xBAmero2]; ...)", "Suma los n\xC3\xBAmeros."},
    {"AVERAGE", "PROMEDIO(n\xC3\xBAmero1; [n\xC3\xBAmero2]; ...)", "Devuelve el promedio de los n\xC3\xBAmeros."},
    {"IF", "SI(prueba_l\xC3\xB3gica; valor_si_verdadero; [valor_si_falso])", "Devuelve un valor seg\xC3\xBAn una condici\xC3\xB3n."},
    {"COUNT", "CONTAR(valor1; [valor2]; ...)", "Cuenta las celdas que contienen n\xC3\xBAmeros."},
    {"SUMIF", "SUMAR.SI(rango; criterio; [rango_suma])", "Suma las celdas que cumplen un criterio."},
    {"COUNTIF", "CONTAR.SI(rango; criterio)", "Cuenta las celdas que cumplen un criterio."},
    {"VLOOKUP", "BUSCARV(valor_buscado; matriz; indicador_columnas; [ordenado])", "Busca un valor en la primera columna de una tabla."},
    {"TODAY", "HOY()", "Devuelve la fecha actual."},
    {"TRUE", "VERDADERO()", "Devuelve el valor l\xC3\xB3gico VERDADERO."},
    {"FALSE", "FALSO()", "Devuelve el valor l\xC3\xB3gico FALSO."},
}};

// Null means "use the catalog": the mode is not Spanish or the function is not in the table.
const SpanishTip* spanish_tip(std::string_view name, bool spanish) {
    if (!spanish) return nullptr;
    const std::string english = english_function_name(name);
    for (const SpanishTip& t : kSpanishTips)
        if (t.english == english) return &t;
    return nullptr;
}

// None when the function is unknown, or when its entry lacks the key or holds something other than
// a string there.
std::optional<std::string> catalog_text(std::string_view name, bool spanish, const char* key) {
    const auto entry = function_catalog_entry(spanish ? english_function_name(name) : std::string(name));
    if (!entry) return std::nullopt;
    const auto it = entry->find(key);
    if (it == entry->end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

// Decides from the first one or two bytes. "=" alone is already a formula, "+" and "-" need
// something after them, and a minus before a digit is a negative number: "-5" is not a formula but
// "-A1" is.
bool text_is_formula(std::string_view t) {
    if (t.empty()) return false;
    if (t[0] == '=') return true;
    if (t[0] == '+') return t.size() > 1;
    if (t[0] == '-') return t.size() > 1 && !(t[1] >= '0' && t[1] <= '9');
    return false;
}

CellEditState new_cell_edit_state(std::uint32_t sheet, std::uint32_t row, std::uint32_t column, std::string text,
                                  bool enter_mode, bool in_formula_bar) {
    CellEditState e;
    // Puts the cursor after the last character. It must be counted before the next line moves the
    // text away.
    e.cursor = count_scalars(text);
    e.text = std::move(text);
    e.sheet = sheet;
    e.row = row;
    e.column = column;
    e.enter_mode = enter_mode;
    e.in_formula_bar = in_formula_bar;
    e.focus_request = e.cursor_changed = e.fresh = e.old_history = true;
    return e;
}

// Bytes before the cursor: in "é1" a cursor of 1 gives offset 2.
std::size_t cell_editor_cursor_offset(const CellEditState& edit) {
    return utf8_prefix(edit.text, edit.cursor).size();
}

// Inserts at the cursor, or replaces the previously inserted text when the cursor still stands
// right at its end. In "=SUM(" the first insert "A1" covers bytes 5 to 7; a following "B2"
// replaces those bytes instead of giving "A1B2".
std::size_t cell_editor_insert_text(CellEditState& edit, std::string_view inserted) {
    const std::size_t p = cell_editor_cursor_offset(edit);
    const std::size_t start = edit.inserted_reference && edit.inserted_end == p ? edit.inserted_start : p;
    // The remembered start may no longer fit the text after other edits; then nothing is changed
    // and the old cursor is returned.
    if (!is_char_boundary(edit.text, start) || !is_char_boundary(edit.text, p) || start > p) return edit.cursor;
    edit.text = edit.text.substr(0, start) + std::string(inserted) + edit.text.substr(p);
    edit.inserted_reference = true;
    edit.inserted_start = start;
    edit.inserted_end = start + inserted.size();
    edit.cursor = count_scalars(std::string_view(edit.text).substr(0, edit.inserted_end));
    edit.cursor_changed = true;
    return edit.cursor;
}

bool cell_editor_is_formula(const CellEditState& edit) { return text_is_formula(edit.text); }

// Tells whether a reference could go in at the cursor. It can directly after one just inserted,
// which would be replaced, or after an operator, opening bracket or separator, with white space
// skipped: "=A1+ " accepts, "=A1" typed by hand does not.
bool cell_editor_accepts_reference(const CellEditState& edit) {
    if (!cell_editor_is_formula(edit)) return false;
    const std::size_t p = cell_editor_cursor_offset(edit);
    if (edit.inserted_reference && edit.inserted_end == p) return true;
    std::u32string before = utf8_to_utf32(std::string_view(edit.text).substr(0, p));
    while (!before.empty() && is_unicode_white_space(before.back())) before.pop_back();
    if (before.empty()) return false;
    return std::u32string_view(U"&(*+,-/:;<=>^{").find(before.back()) != std::u32string_view::npos;
}

// Scans back from the cursor for the unclosed "(" of the surrounding call, and returns the
// upper-cased name with the zero-based argument index. For "=IF(A1,SUM(B1,B2)," the closed SUM
// call is skipped by depth, two outer commas are counted, and the result is "IF" with 2.
std::optional<std::pair<std::string, std::size_t>> function_call_at_cursor(const CellEditState& edit) {
    if (!cell_editor_is_formula(edit)) return std::nullopt;
    const std::size_t p = cell_editor_cursor_offset(edit);
    const std::string_view before = std::string_view(edit.text).substr(0, p);
    const char separator = edit.spanish ? ';' : ',';
    long depth = 0;
    std::size_t argument = 0;
    bool in_string = false;
    for (std::size_t i = before.size(); i-- > 0;) {
        const char c = before[i];
        // Brackets and separators inside quotes are text. A doubled quote toggles twice and so
        // leaves the state as it was.
        if (c == '"') {
            in_string = !in_string;
            continue;
        }
        if (in_string) continue;
        if (c == '(' && depth == 0) {
            const std::string_view name = word_before(before, i);
            // A grouping parenthesis with no name before it ends the search, even when a call
            // surrounds it, as in "=SUM((A1".
            if (name.empty()) return std::nullopt;
            return std::make_pair(ascii_upper(name), argument);
        }
        // Going backwards, a closing bracket enters a nested group and an opening one leaves it.
        if (c == '(' || c == '[' || c == '{') --depth;
        else if (c == ')' || c == ']' || c == '}') ++depth;
        else if (c == separator && depth == 0) ++argument;
    }
    return std::nullopt;
}

// Rebuilds the list from the word left of the cursor. The match is case-sensitive against the
// upper-cased word, so the names must be in upper case.
void update_function_candidates(CellEditState& edit, const std::vector<std::string>& names) {
    edit.candidates.clear();
    if (cell_editor_is_formula(edit)) {
        const std::string_view word = word_before(edit.text, cell_editor_cursor_offset(edit));
        // A word starting with a digit is a number, not the start of a name.
        if (!word.empty() && !(word[0] >= '0' && word[0] <= '9')) {
            const std::string upper = ascii_upper(word);
            for (const std::string& n : names) {
                if (edit.candidates.size() >= kMaxFunctionCandidates) break;
                if (n.starts_with(upper)) edit.candidates.push_back(n);
            }
            // A name typed out in full with no longer rival needs no list.
            if (edit.candidates.size() == 1 && edit.candidates[0] == upper) edit.candidates.clear();
        }
    }
    // Keeps the selection inside a shrunken list: index 4 with two candidates left becomes 1. The
    // empty case is handled apart because size() - 1 would wrap.
    edit.selected_candidate = edit.candidates.empty() ? 0 : std::min(edit.selected_candidate, edit.candidates.size() - 1);
}

// Replaces the word left of the cursor with the chosen name and "(", keeping the text to the
// right: "=su" with "SUM" chosen becomes "=SUM(" with the cursor at 5. An empty list fails the
// first test, since its selection 0 is not below size 0.
bool accept_function_candidate(CellEditState& edit) {
    if (edit.selected_candidate >= edit.candidates.size()) return false;
    const std::size_t p = cell_editor_cursor_offset(edit);
    const std::size_t start = p - word_before(edit.text, p).size();
    const std::string head = edit.text.substr(0, start) + edit.candidates[edit.selected_candidate] + "(";
    edit.text = head + edit.text.substr(p);
    edit.cursor = count_scalars(head);
    edit.candidates.clear();
    edit.selected_candidate = 0;
    edit.cursor_changed = true;
    return true;
}

// Finds the cells and ranges in a formula, in text order, with byte offsets into the whole text.
// Text that cannot be tokenized gives no spans.
std::vector<ReferenceSpan> formula_references(std::string_view text) {
    // The tokenizer gets the text without its leading sign, so its offsets are shifted back by
    // this amount.
    std::size_t base = 0;
    if (text.starts_with('=') || text.starts_with('+')) base = 1;
    auto tokens = tokenize_formula(text.substr(base), false);
    std::vector<ReferenceSpan> spans;
    if (!tokens) return spans;
    const std::vector<SpannedToken>& t = *tokens;
    // The whole word must parse as a cell; leftover characters or an index past the end give none.
    const auto cell_of = [&](std::size_t i) -> std::optional<A1CellParse> {
        if (i >= t.size() || t[i].token.kind != TokenKind::Word) return std::nullopt;
        auto parsed = parse_cell_ref_a1(t[i].token.text);
        if (!parsed || !parsed->rest.empty()) return std::nullopt;
        return parsed;
    };
    std::map<std::string, std::uint8_t> colours;
    for (std::size_t i = 0; i < t.size(); ++i) {
        std::optional<std::string> sheet;
        std::size_t start_token = i;
        // The sheet prefix belongs to the span, which therefore starts at this token and not at
        // the cell.
        if (t[i].token.kind == TokenKind::Sheet) {
            sheet = t[i].token.text;
            ++i;
        }
        const auto first = cell_of(i);
        if (!first) continue;
        ReferenceSpan span;
        span.sheet = sheet;
        span.start = base + t[start_token].start;
        span.first_row = span.last_row = first->row;
        span.first_column = span.last_column = first->col;
        std::size_t end_token = i;
        if (i + 2 < t.size() && t[i + 1].token.kind == TokenKind::Colon)
            if (const auto second = cell_of(i + 2)) {
                // Corners may be written in any order: "B3:A1" covers the same rows and columns as
                // "A1:B3".
                span.first_row = std::min(first->row, second->row);
                span.last_row = std::max(first->row, second->row);
                span.first_column = std::min(first->col, second->col);
                span.last_column = std::max(first->col, second->col);
                end_token = i + 2;
            }
        span.end = base + t[end_token].end;
        // Skips the second corner, which would otherwise be reported again as a cell of its own.
        i = end_token;
        // Dollar signs and ASCII case are dropped, so "$a$1" and "A1" share a colour.
        std::string key;
        for (const char c : text.substr(span.start, span.end - span.start))
            if (c != '$') key += ascii_upper(c);
        // The size is read before the insertion: the first distinct reference gets 0, and the
        // ninth wraps to 0 again. A repeated key keeps its earlier colour.
        const auto [it, added] = colours.emplace(key, static_cast<std::uint8_t>(colours.size() % 8));
        span.colour = it->second;
        spans.push_back(std::move(span));
    }
    return spans;
}

// The part of the suggestion beyond what was typed: "Madrid" after "mad" gives "rid". It counts
// characters, not bytes, because upper and lower case may differ in byte length, and it relies on
// the caller for the match itself.
std::optional<std::string> autocomplete_suffix(std::string_view suggestion, std::string_view text) {
    const std::size_t typed = count_scalars(text);
    if (count_scalars(suggestion) <= typed) return std::nullopt;
    return std::string(suggestion.substr(utf8_prefix(suggestion, typed).size()));
}

// Suggests an entry from the unbroken run of filled cells above and below, ignoring case. It gives
// none when two different entries match: "App" between "Apple" and "Apply" stays uncompleted.
std::optional<std::string> column_autocomplete(const Sheet& sheet, std::uint32_t row, std::uint32_t column,
                                               std::string_view text) {
    if (text.empty() || text.starts_with('=')) return std::nullopt;
    // Digits, minus signs and dots alone look like a number or date in progress, which should not
    // be completed.
    if (text.find_first_not_of("0123456789-.") == std::string_view::npos) return std::nullopt;
    const std::string typed = unicode_full_lower(text);
    std::optional<std::string> candidate;
    std::string candidate_lower;
    bool ambiguous = false;
    const auto probe = [&](std::uint32_t r) {  // false: stop this direction
        const Cell* cell = sheet.cells.get(r, column);
        // An empty cell ends the run in this direction; a non-text value, below, is merely stepped
        // over.
        if (!cell || cell->value.is_empty()) return false;
        if (!cell->value.is_text()) return true;
        const std::string& stored = cell->value.as_text();
        const std::string lower = unicode_full_lower(stored);
        if (lower.size() > typed.size() && lower.starts_with(typed)) {
            // The first match keeps its own spelling. Cells above are probed first, nearest first,
            // so theirs wins over one that differs in case alone.
            if (!candidate) {
                candidate = stored;
                candidate_lower = lower;
            } else if (lower != candidate_lower) {
                ambiguous = true;
            }
        }
        return true;
    };
    // The k <= row test keeps the unsigned row - k from wrapping at the top of the sheet; 5000
    // bounds the work done in a long column.
    for (std::uint32_t k = 1; k <= 5000 && k <= row; ++k)
        if (!probe(row - k)) break;
    for (std::uint32_t k = 1; k <= 5000 && row + k < 1048576; ++k)
        if (!probe(row + k)) break;
    if (ambiguous) return std::nullopt;
    return candidate;
}

const std::vector<Json>& function_catalog() {
    static const std::vector<Json> catalog = list_function_catalog();
    return catalog;
}

const std::vector<std::string>& function_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Json& e : function_catalog())
            if (const auto it = e.find("name"); it != e.end() && it->is_string()) out.push_back(it->get<std::string>());
        return out;
    }();
    return names;
}

// Compares names without regard to ASCII case and returns a copy of the entry.
std::optional<Json> function_catalog_entry(std::string_view name) {
    for (const Json& e : function_catalog())
        if (const auto it = e.find("name"); it != e.end() && it->is_string()) {
            const std::string& n = it->get_ref<const std::string&>();
            if (n.size() == name.size() && ascii_iequals(n, name)) return e;
        }
    return std::nullopt;
}

std::optional<std::string> function_signature_text(std::string_view name, bool spanish) {
    if (const SpanishTip* tip = spanish_tip(name, spanish)) return std::string(tip->signature);
    auto signature = catalog_text(name, spanish, "signature");
    // Catalog signatures use commas; Spanish ones need ";" so that signature_tip_pieces finds its
    // separator.
    if (signature && spanish)
        for (char& c : *signature)
            if (c == ',') c = ';';
    return signature;
}

std::optional<std::string> function_description_text(std::string_view name, bool spanish) {
    if (const SpanishTip* tip = spanish_tip(name, spanish)) return std::string(tip->description);
    return catalog_text(name, spanish, "description");
}

// Splits a signature into pieces, marking the current argument for highlighting. "TODAY()" has no
// arguments and gives just "TODAY(" and ")".
std::vector<SignaturePiece> signature_tip_pieces(std::string_view signature, bool spanish, std::size_t argument) {
    const std::size_t open = signature.find('(');
    std::vector<SignaturePiece> pieces{{std::string(signature.substr(0, open)) + "(", false}};
    std::string_view args = open == std::string_view::npos ? std::string_view() : signature.substr(open + 1);
    while (args.ends_with(')')) args.remove_suffix(1);
    const std::string_view separator = spanish ? "; " : ", ";
    std::vector<std::string_view> parts;
    for (std::size_t from = 0; !args.empty();) {
        const std::size_t at = args.find(separator, from);
        parts.push_back(args.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) break;
        from = at + separator.size();
    }
    // An argument past the last part lights the last one: with "SUM(number1, [number2], ...)"
    // argument 5 falls on "...", index 2.
    const std::size_t highlighted = parts.empty() ? 0 : std::min(argument, parts.size() - 1);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // A part with "..." stands for itself and all later arguments, so it stays lit once the
        // cursor reaches or passes it.
        const bool repeating = parts[i].find("...") != std::string_view::npos && argument >= i;
        pieces.push_back({std::string(parts[i]), i == highlighted || repeating});
        if (i + 1 < parts.size()) pieces.push_back({std::string(separator), false});
    }
    pieces.push_back({")", false});
    return pieces;
}

}  // namespace kg::sheet::ui
