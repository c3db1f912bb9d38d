/*
 * Finds the wording of an interface text in per-language static tables and falls back to the
 * English key on a miss. Nine languages share a search indexed by key length, Japanese is walked
 * as a list, and English goes straight to the fallback. Texts held for later drawing keep their
 * placeholders until after the lookup, because the tables hold the unfilled wording. The only
 * state that changes is the record of missed keys, a set behind a mutex with an atomic switch that
 * is read before the mutex is touched.
 */
#include "components/ui-desktop/language/translate.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>


namespace kg::sheet::ui {

namespace {

// Indexed by the language's value, so the order must follow the enum.
constexpr std::array<std::string_view, kUiLanguageCount> kNativeNames = {
    "English", "Español", "简体中文", "日本語", "한국어", "Русский", "Português (Brasil)", "Deutsch", "Čeština", "Français",
    "Srpski"};

// The tables, written from data/translations.tsv by
// scripts/gen-translation-tables.py.
#include "components/ui-desktop/language/translation_tables.inc"

// One language's table: its entries ordered by key length, and where each
// length begins, so a lookup compares only keys of its own length.
struct TextTable {
    std::span<const TranslationPair> by_length;
    std::span<const std::uint32_t> starts;  // starts[n] .. starts[n + 1]: the keys of n bytes

    // Lengths are counted in bytes, not characters. If starts[5] is 40 and starts[6] is 47, a
    // five-byte key is compared with entries 40 to 46 and no others.
    constexpr std::optional<std::string_view> find(std::string_view key) const {
        // Both starts[n] and starts[n + 1] are read below, so the array must reach past n + 1.
        // This also turns away keys longer than the table's longest, and every key in an empty
        // table, whose starts has size 0.
        if (key.size() + 1 >= starts.size()) return std::nullopt;
        const std::uint32_t end = starts[key.size() + 1];
        for (std::uint32_t i = starts[key.size()]; i < end; ++i)
            if (std::memcmp(by_length[i].key.data(), key.data(), key.size()) == 0) return by_length[i].text;
        return std::nullopt;
    }
};

// By language value; English and Japanese (a pair list) have none.
constexpr std::array<TextTable, kUiLanguageCount> kTables = {
    TextTable{},
    TextTable{kEsPairs, kEsStarts},
    TextTable{kZhPairs, kZhStarts},
    TextTable{},
    TextTable{kKoPairs, kKoStarts},
    TextTable{kRuPairs, kRuStarts},
    TextTable{kPtPairs, kPtStarts},
    TextTable{kDePairs, kDeStarts},
    TextTable{kCsPairs, kCsStarts},
    TextTable{kFrPairs, kFrStarts},
    TextTable{kSrPairs, kSrStarts},
};

// The language must be one of the eleven, as the array index is not checked here; `table_lookup`
// gets here only through its named cases.
std::optional<std::string_view> lookup(UiLanguage language, std::string_view key) {
    return kTables[static_cast<std::size_t>(language)].find(key);
}

}  // namespace

std::string_view native_language_name(UiLanguage language) {
    const auto i = static_cast<std::size_t>(language);
    return i < kNativeNames.size() ? kNativeNames[i] : kNativeNames[0];
}

std::string_view strip_context(std::string_view key) {
    // The last bar decides: "A|B|C" gives "C", and a key that ends in a bar gives an empty text.
    const std::size_t bar = key.rfind('|');
    return bar == std::string_view::npos ? key : key.substr(bar + 1);
}

std::optional<std::string_view> translate_es(std::string_view key) { return lookup(UiLanguage::Es, key); }
std::optional<std::string_view> translate_zh(std::string_view key) { return lookup(UiLanguage::Zh, key); }
std::optional<std::string_view> translate_ko(std::string_view key) { return lookup(UiLanguage::Ko, key); }
std::optional<std::string_view> translate_ru(std::string_view key) { return lookup(UiLanguage::Ru, key); }
std::optional<std::string_view> translate_pt(std::string_view key) { return lookup(UiLanguage::Pt, key); }
std::optional<std::string_view> translate_de(std::string_view key) { return lookup(UiLanguage::De, key); }
std::optional<std::string_view> translate_cs(std::string_view key) { return lookup(UiLanguage::Cs, key); }
std::optional<std::string_view> translate_fr(std::string_view key) { return lookup(UiLanguage::Fr, key); }
std::optional<std::string_view> translate_sr(std::string_view key) { return lookup(UiLanguage::Sr, key); }

std::span<const TranslationPair> ja_pairs() { return kJaPairs; }

std::optional<std::string_view> table_lookup(UiLanguage language, std::string_view key) {
    switch (language) {
        case UiLanguage::En: return std::nullopt;
        case UiLanguage::Es: return translate_es(key);
        case UiLanguage::Zh: return translate_zh(key);
        case UiLanguage::Ja:
            // The pairs are not grouped by length, so a miss walks the whole list. Sizes are
            // compared first, which also keeps memcmp inside both texts.
            for (const TranslationPair& p : ja_pairs())
                if (p.key.size() == key.size() && std::memcmp(p.key.data(), key.data(), key.size()) == 0) return p.text;
            return std::nullopt;
        case UiLanguage::Ko: return translate_ko(key);
        case UiLanguage::Ru: return translate_ru(key);
        case UiLanguage::Pt: return translate_pt(key);
        case UiLanguage::De: return translate_de(key);
        case UiLanguage::Cs: return translate_cs(key);
        case UiLanguage::Fr: return translate_fr(key);
        case UiLanguage::Sr: return translate_sr(key);
    }
    return std::nullopt;  // a byte beyond the eleven languages
}

namespace {

// Relaxed access is enough because the flag publishes no other data; the set of keys is guarded by
// its own mutex.
std::atomic<bool> g_recording{false};

struct Untranslated {
    std::mutex lock;
    std::set<std::string> keys;
};
Untranslated& untranslated() {
    static Untranslated u;
    return u;
}

void note_untranslated(UiLanguage language, std::string_view key) {
    // The line is built before the lock is taken, so the lock covers only the insertion. With the
    // code in front, the sorted set groups the keys by language.
    std::string line(language_code(language));
    line += '\t';
    line += key;
    Untranslated& u = untranslated();
    const std::lock_guard<std::mutex> hold(u.lock);
    u.keys.insert(std::move(line));
}

}  // namespace

void record_untranslated(bool on) {
    Untranslated& u = untranslated();
    const std::lock_guard<std::mutex> hold(u.lock);
    // Turning recording off keeps the keys, so they can still be read afterwards.
    if (on) u.keys.clear();
    g_recording.store(on, std::memory_order_relaxed);
}

std::vector<std::string> untranslated_keys() {
    Untranslated& u = untranslated();
    const std::lock_guard<std::mutex> hold(u.lock);
    return {u.keys.begin(), u.keys.end()};
}

std::string_view translate(UiLanguage language, std::string_view key) {
    // An empty text (a control without a tooltip, a blank caption) is empty
    // in every language: no table holds it, and it is no missing text.
    if (key.empty()) return key;
    // The exact key is tried with its context still on it, so "Options|General" can differ from a
    // plain "General". Only a miss removes the context, and the miss is noted under the full key.
    if (auto text = table_lookup(language, key)) return *text;
    if (language != UiLanguage::En && g_recording.load(std::memory_order_relaxed)) note_untranslated(language, key);
    return strip_context(key);
}

std::string_view translate_message(UiLanguage language, std::string_view text) {
    if (auto translated = table_lookup(language, text)) return *translated;
    return text;
}

namespace {

// One pass over the text: a value goes in where its placeholder stands and
// is not looked at again, so a value that holds braces stays as it is.
std::string fill_in(std::string_view text, const std::vector<std::pair<std::string, std::string>>& values) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // The first matching name in list order wins. Names are tried only at a "{", so one that
        // starts otherwise is never filled in. An empty name is skipped because it would match
        // without moving `i` forward, and the loop would not end.
        const auto found = text[i] != '{' ? values.end() : std::find_if(values.begin(), values.end(), [&](const auto& v) {
            return !v.first.empty() && text.substr(i, v.first.size()) == v.first;
        });
        if (found == values.end()) {
            out += text[i++];
            continue;
        }
        out += found->second;
        // Skips the placeholder, not the value: "{count} files" with "3" continues at the space
        // and gives "3 files".
        i += found->first.size();
    }
    return out;
}

}  // namespace

std::string HeldText::english() const { return fill_in(key, values); }

HeldText HeldText::own(std::string key, std::vector<std::pair<std::string, std::string>> values) {
    return HeldText{std::move(key), std::move(values), Source::Own};
}

std::string HeldText::shown(UiLanguage language) const {
    // The lookup runs on the unfilled key, since a table can hold "{count} files" but not one
    // entry for every number.
    return fill_in(source == Source::Own ? translate(language, key) : translate_message(language, key), values);
}

std::span<const CatalogueKey> translation_catalogue_for_tests() { return kCatalogue; }

std::optional<UiLanguage> ui_language_from_byte(std::uint8_t byte) {
    if (byte >= kUiLanguageCount) return std::nullopt;
    return static_cast<UiLanguage>(byte);
}

}  // namespace kg::sheet::ui
