/*
 * Turns the registry's font-substitute values into a lookup table, cutting names and texts at
 * their first comma and trimming what is left. Keys are lower-cased because the measurer looks
 * families up that way.
 */
#include "src-pptx-com-addin/text/font_substitutes.h"

#include "base/unicode_text.h"
#include "platform/text/font_substitutes_seed.h"

namespace kg::addin::text {

namespace {

std::string_view before_comma(std::string_view text) {
    const std::size_t comma = text.find(',');
    return comma == std::string_view::npos ? text : text.substr(0, comma);
}

}  // namespace

FontSubstitutes read_font_substitutes(const platform::Registry* registry) {
    FontSubstitutes table;
    if (!registry) return table;
    const auto hive = platform::Hive::LocalMachine;
    const auto key = platform::text::kFontSubstitutesKey;
    const auto names = registry->value_names(hive, key);
    if (!names) return table;
    for (const std::string& name : *names) {
        const auto value = registry->read_value(hive, key, name);
        if (!value) continue;
        const auto type = value->type;
        if (type != platform::RegistryType::String && type != platform::RegistryType::ExpandString &&
            type != platform::RegistryType::MultiString)
            continue;
        // A text value without strings becomes empty data, which the check below drops.
        const std::string data = value->strings.empty() ? std::string() : value->strings.front();
        const std::string face = kg::ascii_lower(kg::trim_unicode_space(before_comma(name)));
        // The cut comes before the trim, so " KgTest Sans , 0" gives "KgTest Sans" without the
        // space that stood before the comma.
        const std::string substitute(kg::trim_unicode_space(before_comma(data)));
        if (face.empty() || substitute.empty()) continue;
        table[face] = substitute;
    }
    return table;
}

}  // namespace kg::addin::text
