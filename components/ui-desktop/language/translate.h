// The interface texts in the eleven languages. The window writes every text
// in English and passes it through `translate` when it draws it: the English
// wording is the key, optionally preceded by a context and a "|"
// ("Options|General"). The ten tables are written from one data file
// (data/translations.tsv) as static data of the program; whatever a table
// lacks shows in English.
//
// Lookups never fail, never allocate and copy nothing: a result is a view
// into the static table text or a part of the key itself. Nothing is read,
// built or initialised at run time.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "components/ui-desktop/language/ui_language.h"

namespace kg::sheet::ui {

// "English", "Español", "简体中文", "日本語", ... in the order the interface
// offers them.
std::string_view native_language_name(UiLanguage language);

// The part of the key after its last "|"; the whole key when it holds none.
std::string_view strip_context(std::string_view key);

// The text of the key in the language: the language's table entry, or the
// English rule (`strip_context`) when the table lacks the exact key. A miss
// is not looked up again without its context.
std::string_view translate(UiLanguage language, std::string_view key);

// A whole text that may come from outside the window's own keys (a
// command's refusal, a file's error, a message composed elsewhere): the
// table's entry when it holds the text as it stands, else the text itself,
// never cut at a "|" it may hold. Most such texts have no entry (a file's
// own words, a text already in the language), so a miss is not noted.
std::string_view translate_message(UiLanguage language, std::string_view text);

// A text the window keeps in English until it draws it (a toast, a status
// line): the whole text as the tables would hold it and the values of its
// named placeholders, filled in after the lookup. Kept so, the record reads
// the same in every language and the text follows a change of language
// while it shows. Its source says whether the text is one of the window's
// own keys or came from outside, so the lookup is chosen by that kind and
// never by the words.
struct HeldText {
    enum class Source : std::uint8_t {
        Outside,  // a command's refusal, a file's error: `translate_message`
        Own,      // one of the window's keys: `translate`, a miss noted
    };
    std::string key;
    std::vector<std::pair<std::string, std::string>> values;  // ("{count}", "3")
    Source source = Source::Outside;
    // One of the window's own keys, with the values of its placeholders.
    static HeldText own(std::string key, std::vector<std::pair<std::string, std::string>> values = {});
    // The text in English, its values filled in (what a script reads).
    std::string english() const;
    // The text as the window shows it in the language, its values filled
    // in: `translate` of an own key (so a miss is noted while recording,
    // like every other key the window draws), `translate_message` of an
    // outside text.
    std::string shown(UiLanguage language) const;
    friend bool operator==(const HeldText&, const HeldText&) = default;
};

// The keys looked up in a language whose table lacks them, kept only while
// recording is on (a check that the window passes no text the tables
// miss). Off, which it is unless asked, a lookup stays allocation-free.
// Turning it on forgets what was kept.
void record_untranslated(bool on);
// "de\tKey" for each key missed while recording, sorted, once each.
std::vector<std::string> untranslated_keys();

// The nine tables looked up by length first, then by bytes.
std::optional<std::string_view> translate_es(std::string_view key);
std::optional<std::string_view> translate_zh(std::string_view key);
std::optional<std::string_view> translate_ko(std::string_view key);
std::optional<std::string_view> translate_ru(std::string_view key);
std::optional<std::string_view> translate_pt(std::string_view key);
std::optional<std::string_view> translate_de(std::string_view key);
std::optional<std::string_view> translate_cs(std::string_view key);
std::optional<std::string_view> translate_fr(std::string_view key);
std::optional<std::string_view> translate_sr(std::string_view key);

// The Japanese table: (English key, Japanese text) pairs in the order of
// the core keys of the catalogue; `translate` walks it comparing lengths
// before bytes.
struct TranslationPair {
    std::string_view key;
    std::string_view text;
};
std::span<const TranslationPair> ja_pairs();

// The table of one language other than English (none for English).
std::optional<std::string_view> table_lookup(UiLanguage language, std::string_view key);

// The key catalogue: every key any table holds, in the order of the data
// file, with the group that shows it and the languages whose tables hold it
// (bit i for the language of value i). For tests and the benchmarks, which
// check the tables against it and walk every key; the window looks keys up
// and never lists them.
struct CatalogueKey {
    std::string_view key;
    std::string_view group;
    std::uint16_t held_by = 0;
};
std::span<const CatalogueKey> translation_catalogue_for_tests();
inline bool held_by(const CatalogueKey& k, UiLanguage language) {
    return (k.held_by >> static_cast<unsigned>(language)) & 1U;
}

// The interface keeps its language as one byte, 255 when none was chosen.
inline constexpr std::uint8_t kNoUiLanguage = 255;
// The byte as a language; none for 255 and every byte that names none.
std::optional<UiLanguage> ui_language_from_byte(std::uint8_t byte);

}  // namespace kg::sheet::ui
