#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/ascii_text.h"
#include "components/ui-desktop/language/translate.h"

namespace kg::sheet::ui {

namespace {

using L = UiLanguage;

constexpr L kTableLanguages[] = {L::Es, L::Zh, L::Ja, L::Ko, L::Ru, L::Pt, L::De, L::Cs, L::Fr, L::Sr};

// The "{name}" placeholders of a text (ASCII letters and underscores between
// braces), sorted.
std::vector<std::string> placeholders(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
        std::size_t end = at + 1;
        while (end < text.size() && ((ascii_lower(text[end]) >= 'a' && ascii_lower(text[end]) <= 'z') || text[end] == '_'))
            ++end;
        if (end == at + 1 || end == text.size() || text[end] != '}') continue;
        out.emplace_back(text.substr(at, end + 1 - at));
        at = end;
    }
    std::sort(out.begin(), out.end());
    return out;
}

// What may stand between the parentheses of a trailing shortcut.
bool shortcut_inside(std::string_view inner) {
    for (std::string_view key : {"Ctrl+", "Shift+", "Alt+"})
        if (inner.size() > key.size() && inner.substr(0, key.size()) == key) return true;
    if (inner.size() >= 2 && inner[0] == 'F' &&
        std::all_of(inner.begin() + 1, inner.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return true;
    return inner.size() == 1 && inner[0] >= 'A' && inner[0] <= 'Z';
}

// The shortcut or key letter in parentheses at the end of a key:
// "(Ctrl+X)", "(Shift+F9)", "(F7)", "(Alt+F8)", "(F)".
std::string trailing_shortcut(std::string_view key) {
    if (key.empty() || key.back() != ')') return {};
    const std::string_view body = key.substr(0, key.size() - 1);
    // The parentheses hold no ")": the opening one comes after the last.
    const std::size_t last_close = body.rfind(')');
    const std::size_t from = last_close == std::string_view::npos ? 0 : last_close + 1;
    for (std::size_t open = body.find('(', from); open != std::string_view::npos; open = body.find('(', open + 1))
        if (shortcut_inside(body.substr(open + 1))) return std::string(key.substr(open));
    return {};
}

bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::size_t count_of(std::string_view s, std::string_view part) {
    std::size_t n = 0;
    for (std::size_t at = s.find(part); at != std::string_view::npos; at = s.find(part, at + part.size())) ++n;
    return n;
}

}  // namespace

// The tables are constants: a lookup can run at compile time, so nothing is
// read or built when the program runs.
namespace static_tables {
#include "components/ui-desktop/language/translation_tables.inc"

constexpr std::optional<std::string_view> constant_lookup(std::span<const TranslationPair> pairs, std::string_view key) {
    for (const TranslationPair& p : pairs)
        if (p.key == key) return p.text;
    return std::nullopt;
}
static_assert(constant_lookup(kEsPairs, "Paste") == std::string_view("Pegar"));
static_assert(constant_lookup(kJaPairs, "Paste") == std::string_view("貼り付け"));
static_assert(constant_lookup(kDePairs, "Options|General") == std::string_view("Allgemein"));
static_assert(!constant_lookup(kEsPairs, "Tab|Insert"));
}  // namespace static_tables

TEST(Translations, TheBuiltInTablesAreTheConstantOnes) {
    EXPECT_EQ(translation_catalogue_for_tests().size(), std::size(static_tables::kCatalogue));
    EXPECT_EQ(ja_pairs().size(), std::size(static_tables::kJaPairs));
    EXPECT_EQ(translate_es("Paste"), "Pegar");
}

// Every key of the catalogue has a text in every table that holds it and
// none in the others; every text keeps what the window relies on.
TEST(Translations, EveryKeyHasAKeptTextInEveryLanguageThatHoldsIt) {
    std::map<L, int> held;
    for (const CatalogueKey& k : translation_catalogue_for_tests()) {
        ASSERT_NE(k.held_by & 1U, 1U) << "English holds no table: " << k.key;
        for (const L lang : kTableLanguages) {
            const auto text = table_lookup(lang, k.key);
            const std::string where = std::string(language_code(lang)) + " \"" + std::string(k.key) + "\"";
            if (!held_by(k, lang)) {
                EXPECT_FALSE(text.has_value()) << where << " is in a table that should not hold it";
                continue;
            }
            ++held[lang];
            ASSERT_TRUE(text.has_value()) << where << " has no text";
            EXPECT_FALSE(text->empty()) << where;
            EXPECT_EQ(text->find('|'), std::string_view::npos) << where;
            EXPECT_EQ(placeholders(*text), placeholders(k.key)) << where << " -> " << *text;
            if (const std::string sc = trailing_shortcut(k.key); !sc.empty()) {
                EXPECT_TRUE(ends_with(*text, sc)) << where << " loses " << sc << ": " << *text;
            }
            EXPECT_EQ(ends_with(*text, "…"), ends_with(k.key, "…")) << where << " -> " << *text;
            EXPECT_LE(count_of(*text, "…"), 1U) << where;
            EXPECT_LE(count_of(*text, "\n"), 1U) << where;
            const bool czech_break = lang == L::Cs && (k.key == "AutoSum" || k.key == "PivotTable");
            if (k.key.find('\n') == std::string_view::npos && !czech_break) {
                EXPECT_EQ(text->find('\n'), std::string_view::npos) << where << " adds a line break";
            }
            if (k.key.find("Spreadsheet editor") != std::string_view::npos) {
                EXPECT_NE(text->find("Spreadsheet editor"), std::string_view::npos) << where;
            }
        }
    }
    // The tables' sizes follow from the groups of keys each one holds: the
    // 398 keys of every table, German's cell menu (11), Czech's ribbon (109)
    // besides, Spanish's PivotTable pane (27 and 3 it shares with
    // Portuguese), and Portuguese's own dialogs (422).
    const std::map<L, int> sizes = {{L::Es, 428}, {L::Zh, 398}, {L::Ja, 398}, {L::Ko, 398}, {L::Ru, 398},
                                    {L::Pt, 943}, {L::De, 409}, {L::Cs, 518}, {L::Fr, 398}, {L::Sr, 398}};
    EXPECT_EQ(held, sizes);
    EXPECT_EQ(translation_catalogue_for_tests().size(), 970U);
}

TEST(Translations, JapanesePairsAreTheCoreKeysInCatalogueOrder) {
    std::vector<std::string_view> core;
    for (const CatalogueKey& k : translation_catalogue_for_tests())
        if (held_by(k, L::Ja)) core.push_back(k.key);
    ASSERT_EQ(ja_pairs().size(), core.size());
    for (std::size_t i = 0; i < core.size(); ++i) EXPECT_EQ(ja_pairs()[i].key, core[i]) << i;
    EXPECT_EQ(ja_pairs().front().key, "Paste");
}

// Line breaks: Japanese keeps one only on six header-and-footer buttons,
// the others as the languages' own ribbons lay them out.
TEST(Translations, TwoLineLabelsFollowEachLanguage) {
    std::map<L, std::vector<std::string>> dropped;
    int two_line_core = 0;
    for (const CatalogueKey& k : translation_catalogue_for_tests()) {
        if (k.key.find('\n') == std::string_view::npos) continue;
        if (held_by(k, L::Ja)) ++two_line_core;
        for (const L lang : kTableLanguages)
            if (auto t = table_lookup(lang, k.key); t && t->find('\n') == std::string_view::npos)
                dropped[lang].push_back(std::string(k.key));
    }
    EXPECT_EQ(two_line_core, 63);
    EXPECT_EQ(dropped[L::Ja].size(), 57U);
    EXPECT_EQ(dropped[L::Zh].size(), 11U);
    EXPECT_EQ(dropped[L::Ko].size(), 5U);
    EXPECT_EQ(dropped[L::Ru], std::vector<std::string>{"Data\nAnalysis"});
    EXPECT_EQ(dropped[L::Pt], std::vector<std::string>{"Data\nAnalysis"});
    for (const L lang : {L::Es, L::De, L::Fr, L::Sr, L::Cs}) EXPECT_TRUE(dropped[lang].empty()) << language_code(lang);
    for (const char* key : {"Page\nNumber", "Current\nDate", "Current\nTime", "File\nPath", "Go to\nHeader", "Go to\nFooter"})
        EXPECT_NE(translate(L::Ja, key).find('\n'), std::string_view::npos) << key;
}

TEST(Translations, GermanKeepsOnlyItsThirteenKeysAsTheyAre) {
    std::vector<std::string> same;
    for (const CatalogueKey& k : translation_catalogue_for_tests())
        if (auto t = table_lookup(L::De, k.key); t && *t == k.key) same.push_back(std::string(k.key));
    std::sort(same.begin(), same.end());
    std::vector<std::string> expected = {"Link",   "Text",   "Zoom",   "Format",     "Normal",     "Solver", "Symbol",
                                         "System", "Link…", "Horizontal", "PivotTable", "Sparklines", "100%"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(same, expected);
}

// The rows the tables are written around, each in all ten languages
// (shortcuts as this platform writes them).
TEST(Translations, TellingRows) {
    struct Row {
        const char* key;
        std::vector<const char*> texts;  // es zh ja ko ru pt de cs fr sr
    };
    const Row rows[] = {
        {"Paste", {"Pegar", "粘贴", "貼り付け", "붙여넣기", "Вставить", "Colar", "Einfügen", "Vložit", "Coller", "Nalepi"}},
        {"Options|General", {"General", "常规", "全般", "일반", "Общие", "Geral", "Allgemein", "Obecné", "Général", "Opšte"}},
        {"Sheet Options|View", {"Ver", "屏幕", "画面", "화면", "На экране", "Exibir", "Anzeige", "Zobrazit", "Affichage", "Prikaz"}},
        {"Page Layout|Orientation",
         {"Orientación", "纸张方向", "印刷の向き", "용지 방향", "Ориентация", "Orientação", "Seitenausrichtung", "Orientace",
          "Orientation", "Orijentacija"}},
        {"Orientation",
         {"Orientación", "方向", "方向", "방향", "Ориентация", "Orientação", "Ausrichtung", "Orientace textu", "Orientation",
          "Orijentacija"}},
        {"Top\nAlign",
         {"Alinear en la\nparte superior", "顶端对齐", "上揃え", "위쪽\n맞춤", "По верхнему\nкраю", "Alinhar\nno Topo",
          "Oben\nausrichten", "Zarovnat\nnahoru", "Aligner en\nhaut", "Gornje\nporavnanje"}},
        {"Data\nAnalysis",
         {"Análisis\nde datos", "数据分析", "データ分析", "데이터 분석", "Анализ данных", "Análise de Dados", "Daten-\nanalyse",
          "Analýza\ndat", "Analyse de\ndonnées", "Analiza\npodataka"}},
        {"AutoSum",
         {"Autosuma", "自动求和", "オート SUM", "자동 합계", "Автосумма", "Soma Automática", "AutoSumme", "Automatický\nsoučet",
          "Somme automatique", "Automatski zbir"}},
        {"Cut (Ctrl+X)",
         {"Cortar (Ctrl+X)", "剪切 (Ctrl+X)", "切り取り (Ctrl+X)", "잘라내기 (Ctrl+X)", "Вырезать (Ctrl+X)", "Recortar (Ctrl+X)",
          "Ausschneiden (Ctrl+X)", "Vyjmout (Ctrl+X)", "Couper (Ctrl+X)", "Iseci (Ctrl+X)"}},
        {"Page {page} of {pages}",
         {"Página {page} de {pages}", "第 {page} 页，共 {pages} 页", "{page} / {pages} ページ", "{page}/{pages} 페이지",
          "Страница {page} из {pages}", "Página {page} de {pages}", "Seite {page} von {pages}", "Stránka {page} z {pages}",
          "Page {page} sur {pages}", "Stranica {page} od {pages}"}},
        {"{n} min ago",
         {"hace {n} min", "{n} 分钟前", "{n} 分前", "{n}분 전", "{n} мин назад", "há {n} min", "vor {n} Min.", "před {n} min",
          "il y a {n} min", "pre {n} min"}},
        {"Paste Special…",
         {"Pegado especial…", "选择性粘贴…", "形式を選択して貼り付け…", "선택하여 붙여넣기…", "Специальная вставка…",
          "Colar Especial…", "Inhalte einfügen…", "Vložit jinak…", "Collage spécial…", "Specijalno lepljenje…"}},
        {"100%", {"100%", "100%", "100%", "100%", "100%", "100%", "100%", "100 %", "100 %", "100%"}},
        {"About\nSpreadsheet editor",
         {"Acerca de\nSpreadsheet editor", "关于\nSpreadsheet editor", "Spreadsheet editor について", "Spreadsheet editor\n정보",
          "О\nSpreadsheet editor", "Sobre o\nSpreadsheet editor", "Über\nSpreadsheet editor", "O aplikaci\nSpreadsheet editor",
          "À propos de\nSpreadsheet editor", "O programu\nSpreadsheet editor"}},
    };
    for (const Row& row : rows)
        for (std::size_t i = 0; i < std::size(kTableLanguages); ++i)
            EXPECT_EQ(translate(kTableLanguages[i], row.key), row.texts[i])
                << language_code(kTableLanguages[i]) << " \"" << row.key << "\"";
}

// The lookup's own rules: the English rule, misses, exact bytes, keys that
// only some tables hold.
TEST(Translations, LookupEdgeCases) {
    struct Case {
        L language;
        std::string key;
        std::string expected;
    };
    const Case cases[] = {
        {L::En, "Options|General", "General"},
        {L::En, "Paste", "Paste"},
        {L::En, "a|b|c", "c"},
        {L::En, "ends in|", ""},
        {L::En, "|", ""},
        {L::En, "", ""},
        {L::Es, "Paste", "Pegar"},
        {L::Ja, "Paste", "貼り付け"},
        {L::De, "Options|General", "Allgemein"},
        // A miss is not looked up again without its context.
        {L::Es, "Tab|Insert", "Insert"},
        {L::Pt, "Tab|Insert", "Inserir"},
        {L::De, "Format Cells|Fill", "Fill"},
        {L::Pt, "Format Cells|Fill", "Preenchimento"},
        // Keys no table holds.
        {L::De, "Printer", "Printer"},
        {L::Pt, "Printer", "Printer"},
        {L::Ja, "No Color", "No Color"},
        {L::Sr, "Print job submitted.", "Print job submitted."},
        // The window's own texts beyond the tables show in English.
        {L::Fr, "Window title|Edited", "Edited"},
        {L::De, "Calculating\xE2\x80\xA6", "Calculating\xE2\x80\xA6"},
        {L::Ja, "Clipboard", "Clipboard"},
        {L::Ru, "Options|Editing", "Editing"},
        // Font and Alignment are the Format Cells tabs of Portuguese only.
        {L::Pt, "Font", "Fonte"},
        {L::De, "Font", "Font"},
        {L::Es, "Alignment", "Alignment"},
        // Exact bytes: case, trailing space, a missing "…", a space for a break.
        {L::Es, "paste", "paste"},
        {L::Es, "Paste ", "Paste "},
        {L::De, "Format Cells", "Format Cells"},
        {L::Fr, "Top Align", "Top Align"},
        {L::Es, "", ""},
        {L::Ja, "", ""},
        // Keys that only some tables hold.
        {L::Es, "Refresh", "Actualizar"},
        {L::Ja, "Refresh", "Refresh"},
        {L::Pt, "Refresh", "Refresh"},
        {L::Es, "PivotTable Fields", "Campos de tabla dinámica"},
        {L::Es, "Columns", "Columnas"},
        {L::Pt, "Columns", "Colunas"},
        {L::Fr, "Columns", "Columns"},
        {L::De, "Filter by Selected Cell's Value", "Nach Wert der gewählten Zelle filtern"},
        {L::Cs, "Filter by Selected Cell's Value", "Filtrovat podle hodnoty vybrané buňky"},
        {L::Pt, "Filter by Selected Cell's Value", "Filtrar pelo Valor da Célula Selecionada"},
        {L::Es, "Filter by Selected Cell's Value", "Filter by Selected Cell's Value"},
        {L::Pt, "Formulas (F)", "Fórmulas (F)"},
        {L::Pt, "About CellForge", "Sobre o CellForge"},
        {L::Pt, "Join the PixHaven Discord", "Participe do Discord da PixHaven"},
        // Japanese line-break rules.
        {L::Ja, "Top\nAlign", "上揃え"},
        {L::Ja, "Page\nNumber", "ページ\n番号"},
        {L::Cs, "AutoSum", "Automatický\nsoučet"},
        // Placeholders are kept, in the language's own order.
        {L::Zh, "Page {page} of {pages}", "第 {page} 页，共 {pages} 页"},
        {L::Ja, "Page {page} of {pages}", "{page} / {pages} ページ"},
        {L::Cs, "100%", "100 %"},
        {L::Fr, "100%", "100 %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(translate(c.language, c.key), c.expected) << language_code(c.language) << " \"" << c.key << "\"";
}

// A whole message is looked up as it stands: found, it is the table's
// text; missed, it is the message itself, a "|" in it kept.
TEST(Translations, MessagesAreLookedUpWhole) {
    struct Case {
        L language;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {L::Pt, "Select a chart first.", "Selecione um gráfico primeiro."},
        {L::Fr, "No workbook is open.", "Aucun classeur n'est ouvert."},
        {L::Fr, "The save was cancelled before the book's calculation ended: nothing was written.",
         "The save was cancelled before the book's calculation ended: nothing was written."},
        {L::Fr, "Select a chart first.", "Select a chart first."},
        {L::En, "Select a chart first.", "Select a chart first."},
        {L::Fr, "the formula =A1|B1 is not valid", "the formula =A1|B1 is not valid"},
        {L::Pt, "Format Cells|Fill", "Preenchimento"},
        {L::Fr, "Format Cells|Fill", "Format Cells|Fill"},
    };
    for (const Case& c : cases) EXPECT_EQ(translate_message(c.language, c.text), c.expected) << c.text;
}

// A held text is looked up whole and filled in after: its values go in
// once, where their placeholders stand, in the language's order; a value
// that holds braces stays as it is.
TEST(Translations, HeldTextsFillTheirValuesAfterTheLookup) {
    const HeldText replaced{"All done. We made {count} replacements.", {{"{count}", "3"}}};
    EXPECT_EQ(replaced.english(), "All done. We made 3 replacements.");
    EXPECT_EQ(replaced.shown(L::Pt), "Pronto. Fizemos 3 substituições.");
    EXPECT_EQ(replaced.shown(L::Fr), "All done. We made 3 replacements.");
    const HeldText page{"Page {page} of {pages}", {{"{pages}", "9"}, {"{page}", "2"}}};
    EXPECT_EQ(page.english(), "Page 2 of 9");
    EXPECT_EQ(page.shown(L::Ja), "2 / 9 ページ");
    EXPECT_EQ(page.shown(L::Zh), "第 2 页，共 9 页");
    const HeldText braces{"Page {page} of {pages}", {{"{page}", "{pages}"}, {"{pages}", "9"}}};
    EXPECT_EQ(braces.english(), "Page {pages} of 9");
    // A text no table holds shows in English, "|" and all, filled in.
    const HeldText refusal{"=A1|B1 in {cell}", {{"{cell}", "C3"}}};
    EXPECT_EQ(refusal.shown(L::De), "=A1|B1 in C3");
    EXPECT_EQ((HeldText{"{n} of {m}", {{"{n}", "1"}}}).english(), "1 of {m}");
}

// The tables dispatch on the key's length first: lengths no entry has, and
// keys longer than every entry, are misses in every table.
TEST(Translations, LengthDispatchMisses) {
    std::size_t longest = 0;
    for (const CatalogueKey& k : translation_catalogue_for_tests()) longest = std::max(longest, k.key.size());
    EXPECT_EQ(longest, 77U);  // "Glide the selection outline to the cell you move to instead of jumping there"
    const std::string too_long(longest + 1, 'x');
    const std::string far_too_long(4096, 'P');
    for (const L lang : kTableLanguages) {
        EXPECT_FALSE(table_lookup(lang, too_long).has_value());
        EXPECT_FALSE(table_lookup(lang, far_too_long).has_value());
        EXPECT_FALSE(table_lookup(lang, "P").has_value());
        EXPECT_EQ(translate(lang, far_too_long), far_too_long);
        // The shortest keys are found.
        EXPECT_TRUE(table_lookup(lang, "Up").has_value() == (lang == L::Cs || lang == L::Pt)) << language_code(lang);
    }
    EXPECT_EQ(translate_pt("OK"), std::optional<std::string_view>("OK"));
    EXPECT_EQ(translate_de("OK"), std::nullopt);
    // Values outside the eleven are no table.
    EXPECT_EQ(table_lookup(static_cast<L>(11), "Paste"), std::nullopt);
    EXPECT_EQ(table_lookup(L::En, "Paste"), std::nullopt);
}

TEST(Translations, NamedTableFunctionsAnswerTheirLanguage) {
    EXPECT_EQ(translate_es("Paste"), std::optional<std::string_view>("Pegar"));
    EXPECT_EQ(translate_zh("Paste"), std::optional<std::string_view>("粘贴"));
    EXPECT_EQ(translate_ko("Paste"), std::optional<std::string_view>("붙여넣기"));
    EXPECT_EQ(translate_ru("Paste"), std::optional<std::string_view>("Вставить"));
    EXPECT_EQ(translate_pt("Paste"), std::optional<std::string_view>("Colar"));
    EXPECT_EQ(translate_de("Paste"), std::optional<std::string_view>("Einfügen"));
    EXPECT_EQ(translate_cs("Paste"), std::optional<std::string_view>("Vložit"));
    EXPECT_EQ(translate_fr("Paste"), std::optional<std::string_view>("Coller"));
    EXPECT_EQ(translate_sr("Paste"), std::optional<std::string_view>("Nalepi"));
    EXPECT_EQ(translate_es("Tab|Insert"), std::nullopt);
}

TEST(Languages, CodesNativeNamesAndBytes) {
    const char* names[] = {"English", "Español", "简体中文", "日本語", "한국어", "Русский", "Português (Brasil)",
                           "Deutsch", "Čeština", "Français", "Srpski"};
    for (int i = 0; i < kUiLanguageCount; ++i) {
        const auto lang = static_cast<L>(i);
        EXPECT_EQ(native_language_name(lang), names[i]);
        EXPECT_EQ(parse_language_code(language_code(lang)), lang);
        EXPECT_EQ(ui_language_from_byte(static_cast<std::uint8_t>(i)), lang);
    }
    EXPECT_EQ(ui_language_from_byte(kNoUiLanguage), std::nullopt);
    EXPECT_EQ(ui_language_from_byte(11), std::nullopt);
}

TEST(Languages, ParseLanguageCode) {
    struct Case {
        const char* text;
        std::optional<L> expected;
    };
    const Case cases[] = {
        {" de-AT ", L::De}, {"EN", L::En},         {"en_US", L::En},      {"zh-Hant-TW", L::Zh}, {"zh-TW", L::Zh},
        {"sr-Cyrl", L::Sr}, {"sr-Cyrl-RS", L::Sr}, {"pt-PT", L::Pt},      {"pt_BR.UTF-8", L::Pt}, {"\xE2\x80\x83" "fr", L::Fr},
        {"eng", std::nullopt}, {"deu", std::nullopt}, {"", std::nullopt}, {"-en", std::nullopt}, {"e", std::nullopt},
        {"nl", std::nullopt}, {"  ", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_language_code(c.text), c.expected) << '"' << c.text << '"';
}

// Only the first preferred language counts: on this platform the first
// entry of LANGUAGE, else the first of LC_ALL, LC_MESSAGES and LANG that is
// set.
TEST(Languages, LanguageFromOsLocale) {
    struct Case {
        const char* language;
        const char* all;
        const char* messages;
        const char* lang;
        L expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "fr_CA.UTF-8", L::Fr},
        {nullptr, "nl_NL.UTF-8", nullptr, "de_DE.UTF-8", L::En},
        {nullptr, nullptr, "ja_JP.UTF-8", "de_DE.UTF-8", L::Ja},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", L::De},
        {nullptr, nullptr, nullptr, nullptr, L::En},
        {nullptr, nullptr, nullptr, "C.UTF-8", L::En},
        // The GNU list goes first, its first entry only; the C locale is untranslated.
        {"de_AT:fr", nullptr, nullptr, "fr_FR.UTF-8", L::De},
        {"de_AT:fr", "fr_FR.UTF-8", nullptr, nullptr, L::De},
        {"nl:de", "fr_FR.UTF-8", nullptr, nullptr, L::En},
        {"de", nullptr, nullptr, "C.UTF-8", L::En},
        {":", nullptr, nullptr, "ja_JP.UTF-8", L::Ja},
    };
    for (const Case& c : cases) {
        const auto env = [&c](const std::string& name) -> std::optional<std::string> {
            const char* v = name == "LANGUAGE" ? c.language
                            : name == "LC_ALL" ? c.all
                            : name == "LC_MESSAGES" ? c.messages
                            : name == "LANG" ? c.lang
                                             : nullptr;
            return v ? std::optional<std::string>(v) : std::nullopt;
        };
        EXPECT_EQ(language_from_os_locale(env), c.expected)
            << (c.language ? c.language : "-") << " " << (c.all ? c.all : "-") << " " << (c.lang ? c.lang : "-");
    }
}

}  // namespace kg::sheet::ui

namespace kg::sheet::ui {

// Only misses of a language with tables are kept, and only while recording;
// an empty text is no miss.
TEST(Translations, RecordsTheTextsATableLacksWhileAsked) {
    record_untranslated(false);
    (void)translate(UiLanguage::De, "No such text (off)");
    record_untranslated(true);
    (void)translate(UiLanguage::De, "Paste");
    (void)translate(UiLanguage::De, "No such text");
    (void)translate(UiLanguage::De, "No such text");
    (void)translate(UiLanguage::Ja, "Options|No such text");
    (void)translate(UiLanguage::En, "English has no table");
    EXPECT_EQ(translate(UiLanguage::Pt, ""), "");  // shown empty, noted nowhere
    EXPECT_EQ(untranslated_keys(), (std::vector<std::string>{"de\tNo such text", "ja\tOptions|No such text"}));
    record_untranslated(false);
    (void)translate(UiLanguage::De, "Later");
    EXPECT_EQ(untranslated_keys().size(), 2U);
    record_untranslated(true);
    EXPECT_TRUE(untranslated_keys().empty());
    record_untranslated(false);
}

}  // namespace kg::sheet::ui
