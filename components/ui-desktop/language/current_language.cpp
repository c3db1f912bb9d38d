/*
 * Keeps the frame's interface language as one byte in the context's temporary memory and reads it
 * back, and separately turns the language code in a JSON document into the same kind of byte for
 * the caller to keep.
 */
#include "components/ui-desktop/language/current_language.h"

#include "components/ui-desktop/language/translate.h"

namespace kg::sheet::ui {

namespace {
const toolkit::Id kLanguageMemory = toolkit::Id::make("cellforge.language");
}

UiLanguage current_ui_language(toolkit::Context& ctx) {
    // An absent byte becomes 255, which names no language, so it ends as English just like an
    // unknown byte.
    const auto byte = ctx.data().get_temp<std::uint8_t>(kLanguageMemory).value_or(kNoUiLanguage);
    return ui_language_from_byte(byte).value_or(UiLanguage::En);
}

void remember_ui_language(toolkit::Context& ctx, UiLanguage language) {
    ctx.data().insert_temp(kLanguageMemory, static_cast<std::uint8_t>(language));
}

std::uint8_t set_ui_language(const Json& document) {
    if (!document.is_object()) return kNoUiLanguage;
    const auto it = document.find("language");
    if (it == document.end() || !it->is_string()) return kNoUiLanguage;
    const auto language = parse_language_code(it->get<std::string>());
    return language ? static_cast<std::uint8_t>(*language) : kNoUiLanguage;
}

}  // namespace kg::sheet::ui
