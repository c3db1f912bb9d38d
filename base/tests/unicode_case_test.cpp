#include "base/unicode_case.h"

#include <gtest/gtest.h>

#include <unicode/locid.h>

namespace kg {
namespace {

TEST(UnicodeFullLower, MapsByTheRootLocaleWhateverTheDefault) {
    const struct {
        const char* text;
        const char* lower;
    } cases[] = {
        {"ABC xyz", "abc xyz"},
        {"ÜNÏCODE", "ünïcode"},
        {"ẞ", "ß"},
        {"İ", "i\xCC\x87"},         // capital I with dot: i and a combining dot
        {"ΣΑΣ", "σας"},             // final sigma at the end of a word
        {"a\xFF" "B", "a\xEF\xBF\xBD" "b"},  // an invalid byte reads as U+FFFD
        {"", ""},
    };
    const icu::Locale before = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("tr"), status);  // Turkish would map I to dotless ı
    for (const auto& c : cases) EXPECT_EQ(unicode_full_lower(c.text), c.lower) << c.text;
    EXPECT_EQ(unicode_full_lower("I"), "i");
    icu::Locale::setDefault(before, status);
}

}  // namespace
}  // namespace kg
