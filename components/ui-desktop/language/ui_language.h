// The interface languages of the spreadsheet window: eleven, each a one-byte
// value with its two-letter code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/env_lookup.h"

namespace kg::sheet::ui {

enum class UiLanguage : std::uint8_t { En = 0, Es, Zh, Ja, Ko, Ru, Pt, De, Cs, Fr, Sr };
inline constexpr int kUiLanguageCount = 11;

// "en", "es", "zh", "ja", "ko", "ru", "pt", "de", "cs", "fr", "sr".
std::string_view language_code(UiLanguage language);
// Every code quoted, in that order, for a message that names the choices:
// `"en", "es", … "fr" or "sr"` (with `separator` "|": `"en"|"es"|…|"sr"`).
std::string language_code_choices(std::string_view separator = {});
// A language code as users and files give it: trimmed of white space, cut
// at the first "-" or "_", compared without regard to ASCII case ("PT",
// "pt-BR", "pt_BR.UTF-8" are Portuguese). None for anything else.
std::optional<UiLanguage> parse_language_code(std::string_view text);
// The language of a locale name ("de_DE.UTF-8"); English when unknown.
UiLanguage language_from_locale_name(std::string_view locale);
// The operating system's interface language: the first entry of the GNU
// LANGUAGE list (unless the locale is C or POSIX), else LC_ALL,
// LC_MESSAGES, then LANG, the first one set and not empty; English when
// unknown. Read from `env` (tests hand their own).
UiLanguage language_from_os_locale(const EnvLookup& env);

}  // namespace kg::sheet::ui
