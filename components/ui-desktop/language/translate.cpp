#include "components/ui-desktop/language/translate.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>

#include "embedded/ui_translation_data.h"

namespace kg::sheet::ui {

namespace {

constexpr std::array<std::string_view, kUiLanguageCount> kNativeNames = {
    "English", "Español", "简体中文", "日本語", "한국어", "Русский", "Português (Brasil)", "Deutsch", "Čeština", "Français",
    "Srpski"};

constexpr std::string_view kDataFile = "language/data/translations.tsv";

// One language's table: its entries ordered by key length, and where each
// length begins, so a lookup compares only keys of its own length.
struct TextTable {
    std::vector<TranslationPair> by_length;
    std::vector<std::uint32_t> starts;  // starts[n] .. starts[n + 1]: the keys of n bytes

    std::optional<std::string_view> find(std::string_view key) const {
        if (key.size() + 1 >= starts.size()) return std::nullopt;
        const std::uint32_t end = starts[key.size() + 1];
        for (std::uint32_t i = starts[key.size()]; i < end; ++i)
            if (std::memcmp(by_length[i].key.data(), key.data(), key.size()) == 0) return by_length[i].text;
        return std::nullopt;
    }
};

struct Tables {
    std::string pool;  // unescaped keys and texts; reserved once, never moved
    std::vector<CatalogueKey> catalogue;
    std::vector<TranslationPair> ja;
    std::array<TextTable, kUiLanguageCount> tables;
    std::vector<std::string> problems;
};

std::vector<std::string_view> split_tabs(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', from);
        out.push_back(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
        if (tab == std::string_view::npos) return out;
        from = tab + 1;
    }
}

// Appends the field with its escapes (\n, \t, \\) resolved; false on any
// other backslash.
bool append_unescaped(std::string& pool, std::string_view field) {
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            pool.push_back(field[i]);
            continue;
        }
        if (i + 1 >= field.size()) return false;
        const char c = field[++i];
        if (c == 'n') pool.push_back('\n');
        else if (c == 't') pool.push_back('\t');
        else if (c == '\\') pool.push_back('\\');
        else return false;
    }
    return true;
}

Tables build_tables() {
    Tables t;
    const std::string_view data = kg::embedded::ui_translation_data(kDataFile).value_or(std::string_view());
    if (data.empty()) t.problems.push_back("the translation data is missing");
    t.pool.reserve(data.size());

    struct Span {
        std::size_t at, size;
    };
    struct Row {
        Span key;
        std::size_t group;
        std::uint16_t held_by;
        std::array<Span, kUiLanguageCount> text{};
    };
    std::vector<Row> rows;
    std::vector<Span> groups;
    std::vector<UiLanguage> holders;
    std::uint16_t held = 0;
    bool in_group = false;

    const auto add = [&](std::string_view field) -> std::optional<Span> {
        const std::size_t at = t.pool.size();
        if (!append_unescaped(t.pool, field)) return std::nullopt;
        return Span{at, t.pool.size() - at};
    };

    std::size_t line_no = 0;
    for (std::size_t from = 0; from < data.size();) {
        std::size_t nl = data.find('\n', from);
        if (nl == std::string_view::npos) nl = data.size();
        const std::string_view line = data.substr(from, nl - from);
        from = nl + 1;
        ++line_no;
        const std::string where = "line " + std::to_string(line_no) + ": ";
        if (line.empty() || (line.front() == '#' && line.substr(0, 3) != "## ")) continue;
        if (line.substr(0, 3) == "## ") {
            const std::size_t colon = line.find(": ");
            holders.clear();
            held = 0;
            in_group = false;
            if (colon == std::string_view::npos) {
                t.problems.push_back(where + "a group line names no group");
                continue;
            }
            std::string_view codes = line.substr(3, colon - 3);
            bool ok = true;
            while (!codes.empty()) {
                const std::size_t sp = codes.find(' ');
                const std::string_view code = codes.substr(0, sp);
                codes = sp == std::string_view::npos ? std::string_view() : codes.substr(sp + 1);
                const auto lang = parse_language_code(code);
                if (!lang || code.size() != 2 || *lang == UiLanguage::En || (held >> static_cast<unsigned>(*lang)) & 1U) {
                    t.problems.push_back(where + "bad language \"" + std::string(code) + "\"");
                    ok = false;
                    break;
                }
                holders.push_back(*lang);
                held = static_cast<std::uint16_t>(held | (1U << static_cast<unsigned>(*lang)));
            }
            if (!ok || holders.empty()) continue;
            if (auto name = add(line.substr(colon + 2))) groups.push_back(*name);
            in_group = true;
            continue;
        }
        if (!in_group) {
            t.problems.push_back(where + "a key outside a group");
            continue;
        }
        const auto fields = split_tabs(line);
        if (fields.size() != holders.size() + 1) {
            t.problems.push_back(where + std::to_string(fields.size() - 1) + " texts for " +
                                 std::to_string(holders.size()) + " languages");
            continue;
        }
        Row row{};
        row.group = groups.size() - 1;
        row.held_by = held;
        auto key = add(fields[0]);
        bool ok = key.has_value();
        if (ok) row.key = *key;
        for (std::size_t i = 0; ok && i < holders.size(); ++i) {
            auto text = add(fields[i + 1]);
            if (!text) ok = false;
            else if (text->size == 0) {
                t.problems.push_back(where + "an empty text");
                ok = false;
            } else row.text[static_cast<std::size_t>(holders[i])] = *text;
        }
        if (!ok) {
            t.problems.push_back(where + "a bad escape or text");
            continue;
        }
        rows.push_back(row);
    }

    const auto view = [&](Span s) { return std::string_view(t.pool.data() + s.at, s.size); };
    for (const Row& r : rows) {
        t.catalogue.push_back(CatalogueKey{view(r.key), view(groups[r.group]), r.held_by});
        for (std::size_t lang = 1; lang < kUiLanguageCount; ++lang)
            if ((r.held_by >> lang) & 1U) {
                const TranslationPair pair{view(r.key), view(r.text[lang])};
                if (pair.text.find('|') != std::string_view::npos)
                    t.problems.push_back("a text of \"" + std::string(pair.key) + "\" holds a \"|\"");
                if (lang == static_cast<std::size_t>(UiLanguage::Ja)) t.ja.push_back(pair);
                else t.tables[lang].by_length.push_back(pair);
            }
    }
    for (std::size_t lang = 1; lang < kUiLanguageCount; ++lang) {
        TextTable& table = t.tables[lang];
        std::stable_sort(table.by_length.begin(), table.by_length.end(),
                         [](const TranslationPair& a, const TranslationPair& b) { return a.key.size() < b.key.size(); });
        std::size_t longest = 0;
        for (const auto& p : table.by_length) longest = std::max(longest, p.key.size());
        table.starts.assign(table.by_length.empty() ? 0 : longest + 2, 0);
        for (std::size_t n = 0, i = 0; n < table.starts.size(); ++n) {
            while (i < table.by_length.size() && table.by_length[i].key.size() < n) ++i;
            table.starts[n] = static_cast<std::uint32_t>(i);
        }
    }
    // Keys are unique within a table.
    for (std::size_t lang = 1; lang < kUiLanguageCount; ++lang) {
        std::vector<std::string_view> keys;
        if (lang == static_cast<std::size_t>(UiLanguage::Ja))
            for (const auto& p : t.ja) keys.push_back(p.key);
        else
            for (const auto& p : t.tables[lang].by_length) keys.push_back(p.key);
        std::sort(keys.begin(), keys.end());
        for (std::size_t i = 1; i < keys.size(); ++i)
            if (keys[i] == keys[i - 1])
                t.problems.push_back(std::string(language_code(static_cast<UiLanguage>(lang))) + ": \"" +
                                     std::string(keys[i]) + "\" twice");
    }
    return t;
}

const Tables& tables() {
    static const Tables t = build_tables();
    return t;
}

std::optional<std::string_view> lookup(UiLanguage language, std::string_view key) {
    return tables().tables[static_cast<std::size_t>(language)].find(key);
}

}  // namespace

std::string_view native_language_name(UiLanguage language) {
    const auto i = static_cast<std::size_t>(language);
    return i < kNativeNames.size() ? kNativeNames[i] : kNativeNames[0];
}

std::string_view strip_context(std::string_view key) {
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

std::span<const TranslationPair> ja_pairs() { return tables().ja; }

std::optional<std::string_view> table_lookup(UiLanguage language, std::string_view key) {
    switch (language) {
        case UiLanguage::En: return std::nullopt;
        case UiLanguage::Ja:
            for (const TranslationPair& p : tables().ja)
                if (p.key.size() == key.size() && std::memcmp(p.key.data(), key.data(), key.size()) == 0) return p.text;
            return std::nullopt;
        default:
            if (static_cast<std::size_t>(language) >= kUiLanguageCount) return std::nullopt;
            return lookup(language, key);
    }
}

namespace {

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
    if (on) u.keys.clear();
    g_recording.store(on, std::memory_order_relaxed);
}

std::vector<std::string> untranslated_keys() {
    Untranslated& u = untranslated();
    const std::lock_guard<std::mutex> hold(u.lock);
    return {u.keys.begin(), u.keys.end()};
}

std::string_view translate(UiLanguage language, std::string_view key) {
    if (auto text = table_lookup(language, key)) return *text;
    if (language != UiLanguage::En && g_recording.load(std::memory_order_relaxed)) note_untranslated(language, key);
    return strip_context(key);
}

std::span<const CatalogueKey> translation_catalogue() { return tables().catalogue; }

std::span<const std::string> translation_data_problems() { return tables().problems; }

std::optional<UiLanguage> ui_language_from_byte(std::uint8_t byte) {
    if (byte >= kUiLanguageCount) return std::nullopt;
    return static_cast<UiLanguage>(byte);
}

}  // namespace kg::sheet::ui
