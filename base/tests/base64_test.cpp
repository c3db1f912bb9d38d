/*
 * Checks the strict, URL and lenient base64 functions against fixed texts and a round trip. The
 * strict decoder must refuse misplaced padding, line breaks and stray bits; the lenient one
 * answers with an optional, and its rules decide what is skipped or refused.
 */
#include "base/base64.h"

#include <gtest/gtest.h>

namespace kg {
namespace {

TEST(Base64, EncodesAndDecodesTheRfcVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(base64_encode(plain), coded) << plain;
        auto back = base64_decode(coded);
        ASSERT_TRUE(back.ok()) << coded;
        EXPECT_EQ(*back, plain);
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    // Dropping 0 to 3 bytes leaves 256, 255, 254 and 253, whose last groups hold 1, 3, 2 and 1
    // bytes, so each padding length is met.
    for (std::size_t n = 0; n <= 3; ++n) {
        const std::string part = bytes.substr(n);
        EXPECT_EQ(base64_decode(base64_encode(part)).value(), part);
    }
    EXPECT_EQ(base64_encode("\xff\xfe\xfd"), "//79");
}

TEST(Base64, RefusesMalformedText) {
    // In "Zh==" the padding is right, but h is 33, binary 100001, and its low four bits belong to
    // no byte, so they must be zero.
    for (const char* bad : {"Zg=", "Zg=a", "=Zg=", "Zm9v\n", "Zm9vY===", "Zh==", "Zm9=Zm9v", "Z!=="}) {
        auto r = base64_decode(bad);
        ASSERT_FALSE(r.ok()) << bad;
        EXPECT_EQ(r.error().code, "invalid_base64");
    }
}

TEST(Base64, EncodesTheUrlAlphabetWithoutPadding) {
    EXPECT_EQ(base64url_encode("f"), "Zg");
    EXPECT_EQ(base64url_encode("fo"), "Zm8");
    // The bytes split into 62, 63 and 60; the first two are the digits where the alphabets differ.
    EXPECT_EQ(base64url_encode("\xfb\xff"), "-_8");
}

TEST(Base64, LenientDecodingFollowsEachReadersRules) {
    // The same text under two rules shows what a rule changes: the last Y of "Zm9vY" carries six
    // bits, too few for a byte, and only url refuses it.
    const LenientBase64 plain{}, stop{.stop_at_padding = true}, url{.url_digits = true, .refuse_lone_digit = true};
    struct Case {
        const char* text;
        LenientBase64 rules;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"Zm9v\r\nYmFy", plain, "foobar"},  // line breaks and blanks anywhere
        {" Zg = = ", plain, "f"},
        {"Zm8", plain, "fo"},               // padding optional
        {"Zm9v=YmFy", plain, "foobar"},     // "=" skipped wherever it stands
        {"Zm9v=YmFy", stop, "foo"},         // or the first one ends the text
        {"Zg==!!", stop, "f"},
        {"Zm9vY", plain, "foo"},            // leftover bits dropped
        {"Zm9vY", url, std::nullopt},       // unless a lone last digit is refused
        {"-_8", url, "\xfb\xff"},
        {"-_8", plain, std::nullopt},
        {"Zm!v", plain, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(base64_decode_lenient(c.text, c.rules), c.bytes) << c.text;
}

}  // namespace
}  // namespace kg
