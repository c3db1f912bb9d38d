/*
 * Maps between languages, their two-letter codes and the locale names of the system. Codes sit in
 * one array indexed by the language's value, which serves both directions. Locale names lose their
 * encoding or modifier first and then go through the same parser as codes from users and files.
 */
#include "components/ui-desktop/language/ui_language.h"

#include <array>
#include <cstdlib>

#include "base/unicode_text.h"

namespace kg::sheet::ui {

namespace {

// The order must follow the enum, because `parse_language_code` casts the index it finds straight
// to a language.
constexpr std::array<std::string_view, kUiLanguageCount> kCodes = {"en", "es", "zh", "ja", "ko", "ru",
                                                                    "pt", "de", "cs", "fr", "sr"};

}  // namespace

std::string_view language_code(UiLanguage language) {
    const auto i = static_cast<std::size_t>(language);
    return i < kCodes.size() ? kCodes[i] : kCodes[0];
}

std::string language_code_choices(std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < kCodes.size(); ++i) {
        // A given separator is used throughout; without one, commas join the codes and " or "
        // stands before the last.
        if (i > 0) out += !separator.empty() ? separator : i + 1 == kCodes.size() ? std::string_view(" or ") : std::string_view(", ");
        out += '"';
        out += kCodes[i];
        out += '"';
    }
    return out;
}

std::optional<UiLanguage> parse_language_code(std::string_view text) {
    text = trim_unicode_space(text);
    if (const std::size_t cut = text.find_first_of("-_"); cut != std::string_view::npos) text = text.substr(0, cut);
    for (std::size_t i = 0; i < kCodes.size(); ++i)
        if (ascii_iequals(text, kCodes[i])) return static_cast<UiLanguage>(i);
    return std::nullopt;
}

UiLanguage language_from_locale_name(std::string_view locale) {
    // The parser cuts only at "-" and "_", so "de.UTF-8" would reach it as "de.UTF" and match
    // nothing. Cutting at the dot or "@" first leaves "de".
    if (const std::size_t dot = locale.find_first_of(".@"); dot != std::string_view::npos) locale = locale.substr(0, dot);
    return parse_language_code(locale).value_or(UiLanguage::En);
}

UiLanguage language_from_os_locale(const EnvLookup& env) {
    std::string locale_text;
    // The first variable that is set and not empty decides alone: with LC_ALL "C" and LANG
    // "de_DE", the locale is C and the result English.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        auto value = env(name);
        if (value && !value->empty()) {
            locale_text = std::move(*value);
            break;
        }
    }
    const std::string_view locale = locale_text;
    // The user's list of preferred languages comes first (its first entry
    // only), as GNU programs read it, except in the untranslated C locale.
    const bool c_locale = locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.");
    if (const auto list = env("LANGUAGE"); list && !list->empty() && !c_locale) {
        // "fr:de" gives French. An unknown first entry gives English without trying the next one,
        // while an empty first entry, as in ":de", falls through to the locale.
        const std::string_view first = std::string_view(*list).substr(0, list->find(':'));
        if (!first.empty()) return language_from_locale_name(first);
    }
    return locale.empty() ? UiLanguage::En : language_from_locale_name(locale);
}

}  // namespace kg::sheet::ui
