/*
 * Turns each settings record into JSON text and back through one table of fields per record.
 * Reading parses the text, refuses keys given twice, then lets the table's entries set their
 * members on a record that starts out with the defaults. Writing walks the same table from top to
 * bottom, so its order is the key order in the text and also the position of a value when the text
 * is an array. The first value a field refuses ends the read with an error, and the partly filled
 * record is dropped.
 */
#include "apps/korvagraph-data/prefs/prefs_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <vector>

#include "components/ui-desktop/language/ui_language.h"
#include "components/ui-desktop/state/ui_state.h"

namespace kg::data {

namespace {

using sheet::Prefs;
using sheet::ui::UiLanguage;
using sheet::ui::UiState;

Error field_error(std::string_view key) {
    return Error{"invalid_field", "\"" + std::string(key) + "\" has a value of the wrong type"};
}

// One field of a record: its key and how a JSON value sets it.
template <class Record>
struct Field {
    // The tables give string literals here, so the view stays valid; a view of a temporary string
    // would dangle.
    std::string_view key;
    std::function<bool(Record&, const Json&)> read;    // false: the value is of the wrong type
    std::function<std::string(const Record&)> write;  // the value's JSON text (one line, or a pretty array)
};

bool read_text(std::string& out, const Json& v) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}
bool read_bool(bool& out, const Json& v) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}
bool read_texts(std::vector<std::string>& out, const Json& v) {
    if (!v.is_array()) return false;
    // Collected aside, so a wrong item late in the array leaves `out` as it was.
    std::vector<std::string> texts;
    for (const Json& item : v) {
        if (!item.is_string()) return false;
        texts.push_back(item.get<std::string>());
    }
    out = std::move(texts);
    return true;
}

std::string text_json(const std::string& s) {
    // An indent of -1 keeps the text on one line and `false` leaves non-ASCII characters as UTF-8.
    // The replace handler puts U+FFFD in place of invalid UTF-8, where the default handler would
    // throw.
    return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}
std::string bool_json(bool b) { return b ? "true" : "false"; }
std::string texts_json(const std::vector<std::string>& texts) {
    if (texts.empty()) return "[]";
    std::string out = "[";
    // The indents are fixed for a field of the outermost object: items stand four spaces in and
    // the closing bracket two. A list nested deeper would come out misaligned.
    for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? ",\n    " : "\n    ") + text_json(texts[i]);
    return out + "\n  ]";
}
// The shortest text that reads back as the same f32; a whole value with ".0".
std::string f32_json(float f) {
    // JSON has no form for NaN or infinity.
    if (!std::isfinite(f)) return "null";
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    std::string s(buf, ec == std::errc() ? end : buf);
    // 11 comes out of to_chars as "11" and becomes "11.0"; "10.5" and "1e+20" already read as
    // floating-point numbers and stay unchanged.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

// A new entry placed between others moves the later ones by one position, which changes what an
// array-form text means; at the end it moves none.
const std::vector<Field<Prefs>>& prefs_fields() {
    static const std::vector<Field<Prefs>> fields = {
        {"enterDirection", [](Prefs& p, const Json& v) { return read_text(p.enterDirection, v); },
         [](const Prefs& p) { return text_json(p.enterDirection); }},
        {"autocomplete", [](Prefs& p, const Json& v) { return read_bool(p.autocomplete, v); },
         [](const Prefs& p) { return bool_json(p.autocomplete); }},
        {"userName", [](Prefs& p, const Json& v) { return read_text(p.userName, v); },
         [](const Prefs& p) { return text_json(p.userName); }},
        {"defaultFont", [](Prefs& p, const Json& v) { return read_text(p.defaultFont, v); },
         [](const Prefs& p) { return text_json(p.defaultFont); }},
        {"defaultFontSize",
         [](Prefs& p, const Json& v) {
             if (!v.is_number()) return false;
             // A size past a float's range would be written as null, which
             // the next start refuses with the whole file: it reads as the
             // default size instead.
             const double size = v.get<double>();
             // The range is checked on the double, before the cast, because converting a value
             // outside float's range is undefined. 1e300 takes the default size, 10.5 is kept.
             p.defaultFontSize = std::abs(size) <= std::numeric_limits<float>::max()
                                     ? static_cast<float>(size)
                                     : sheet::default_edit_options().defaultFontSize;
             return true;
         },
         [](const Prefs& p) { return f32_json(p.defaultFontSize); }},
        {"sheetsInNewWorkbook",
         [](Prefs& p, const Json& v) {
             // The library tells unsigned from signed integers, so both kinds are tried and a
             // signed one must not be negative. 3 is taken; -1 and 3.0 are refused, and with them
             // the whole record.
             if (v.is_number_unsigned()) p.sheetsInNewWorkbook = v.get<std::uint64_t>();
             else if (v.is_number_integer() && v.get<std::int64_t>() >= 0) p.sheetsInNewWorkbook = v.get<std::uint64_t>();
             else return false;
             return true;
         },
         [](const Prefs& p) { return std::to_string(p.sheetsInNewWorkbook); }},
        {"r1c1", [](Prefs& p, const Json& v) { return read_bool(p.r1c1, v); },
         [](const Prefs& p) { return bool_json(p.r1c1); }},
        {"userDictionary", [](Prefs& p, const Json& v) { return read_texts(p.userDictionary, v); },
         [](const Prefs& p) { return texts_json(p.userDictionary); }},
        {"formulaBar", [](Prefs& p, const Json& v) { return read_bool(p.formulaBar, v); },
         [](const Prefs& p) { return bool_json(p.formulaBar); }},
    };
    return fields;
}

const std::vector<Field<UiState>>& ui_state_fields() {
    static const std::vector<Field<UiState>> fields = {
        {"dark", [](UiState& s, const Json& v) { return read_bool(s.dark, v); },
         [](const UiState& s) { return bool_json(s.dark); }},
        {"systemTheme", [](UiState& s, const Json& v) { return read_bool(s.systemTheme, v); },
         [](const UiState& s) { return bool_json(s.systemTheme); }},
        {"ribbonTab", [](UiState& s, const Json& v) { return read_text(s.ribbonTab, v); },
         [](const UiState& s) { return text_json(s.ribbonTab); }},
        {"ribbonCollapsed", [](UiState& s, const Json& v) { return read_bool(s.ribbonCollapsed, v); },
         [](const UiState& s) { return bool_json(s.ribbonCollapsed); }},
        {"formulaBarExpanded", [](UiState& s, const Json& v) { return read_bool(s.formulaBarExpanded, v); },
         [](const UiState& s) { return bool_json(s.formulaBarExpanded); }},
        {"statusBar", [](UiState& s, const Json& v) { return read_bool(s.statusBar, v); },
         [](const UiState& s) { return bool_json(s.statusBar); }},
        {"animations", [](UiState& s, const Json& v) { return read_bool(s.animations, v); },
         [](const UiState& s) { return bool_json(s.animations); }},
        {"autocomplete", [](UiState& s, const Json& v) { return read_bool(s.autocomplete, v); },
         [](const UiState& s) { return bool_json(s.autocomplete); }},
        // The list the window keeps: the first 20, each once (a longer list
        // would be written back longer than a settings file may be).
        {"recent",
         [](UiState& s, const Json& v) {
             // Read into a list of its own first: the cut and the duplicate check work on texts
             // already known to be strings.
             std::vector<std::string> texts;
             if (!read_texts(texts, v)) return false;
             s.recent.clear();
             for (std::string& text : texts) {
                 // Counts the texts kept, not those read, so duplicates use up no place: a, a, b
                 // gives a, b in that order.
                 if (s.recent.size() == sheet::ui::kMaxRecentFiles) break;
                 if (std::find(s.recent.begin(), s.recent.end(), text) == s.recent.end()) s.recent.push_back(std::move(text));
             }
             return true;
         },
         [](const UiState& s) { return texts_json(s.recent); }},
        // Lenient: any value; an unknown code reads as English.
        {"language",
         [](UiState& s, const Json& v) {
             s.language = v.is_string() ? sheet::ui::parse_language_code(v.get<std::string>()).value_or(UiLanguage::En)
                                        : UiLanguage::En;
             return true;
         },
         [](const UiState& s) { return text_json(std::string(sheet::ui::language_code(s.language))); }},
        // Lenient: a number rounded half away from zero and clamped to
        // 75..200; anything else reads as 100.
        {"interfaceScale",
         [](UiState& s, const Json& v) {
             // Clamping comes before the cast, which keeps the value within 16 bits. 112.5 gives
             // 113, 20 gives 75 and 1e9 gives 200.
             s.interfaceScale = v.is_number()
                                    ? static_cast<std::uint16_t>(std::clamp(std::round(v.get<double>()), 75.0, 200.0))
                                    : 100;
             return true;
         },
         [](const UiState& s) { return std::to_string(s.interfaceScale); }},
    };
    return fields;
}

// `record` comes in holding the defaults and is taken by value, so a field the text does not give
// keeps its default.
template <class Record>
Result<Record> read_record(std::string_view text, Record record, const std::vector<Field<Record>>& fields) {
    auto value = json_value_from_text(text);
    if (!value) return value.error();
    if (value->is_array()) {
        // In the array form element i sets field i. A shorter array leaves the remaining fields at
        // their defaults, and elements past the last field are ignored.
        for (std::size_t i = 0; i < value->size() && i < fields.size(); ++i)
            if (!fields[i].read(record, (*value)[i])) return field_error(fields[i].key);
        return record;
    }
    if (!value->is_object()) return Error{"invalid_field", "the file holds no object"};
    // Looks up the known keys instead of walking the text's own, so an unknown key is skipped
    // without an error.
    for (const Field<Record>& f : fields)
        if (const auto it = value->find(std::string(f.key)); it != value->end())
            if (!f.read(record, *it)) return field_error(f.key);
    return record;
}

template <class Record>
std::string write_record(const Record& record, const std::vector<Field<Record>>& fields) {
    std::string out = "{";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The comma goes before each field but the first, so none trails the last one.
        out += i ? ",\n  " : "\n  ";
        out += text_json(std::string(fields[i].key));
        out += ": ";
        out += fields[i].write(record);
    }
    return out + "\n}";
}

}  // namespace

Result<Json> json_value_from_text(std::string_view text) {
    // The size and depth limits are applied here, ahead of the second parse below, which is given
    // none.
    auto value = parse_json(text, JsonLimits{kPrefsMaxBytes, kPrefsMaxDepth});
    if (!value) return value.error();
    // The value parsed: walk it again to refuse a key given twice (the JSON
    // value keeps the last one silently).
    std::vector<std::set<std::string>> keys;
    bool duplicate = false;
    const Json::parser_callback_t watch = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) keys.emplace_back();
        else if (event == Json::parse_event_t::object_end && !keys.empty()) keys.pop_back();
        else if (event == Json::parse_event_t::key && !keys.empty() && !keys.back().insert(parsed.get<std::string>()).second)
            duplicate = true;
        return true;
    };
    // With `false` the library reports a failure as a discarded value instead of throwing.
    const Json reparsed = Json::parse(text, watch, false);  // read for its keys only
    (void)reparsed;
    if (duplicate) return Error{"duplicate_key", "a key is given twice"};
    return value;
}

Result<sheet::Prefs> prefs_from_json_text(std::string_view text) {
    // An empty object therefore reads as the default options, unchanged.
    return read_record(text, sheet::default_edit_options(), prefs_fields());
}

Result<sheet::ui::UiState> ui_state_from_json_text(std::string_view text) {
    return read_record(text, sheet::ui::default_ui_state(), ui_state_fields());
}

std::string prefs_serialize(const sheet::Prefs& prefs) { return write_record(prefs, prefs_fields()); }
std::string ui_state_serialize(const sheet::ui::UiState& state) { return write_record(state, ui_state_fields()); }

}  // namespace kg::data
