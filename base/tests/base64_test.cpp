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
    for (std::size_t n = 0; n <= 3; ++n) {
        const std::string part = bytes.substr(n);
        EXPECT_EQ(base64_decode(base64_encode(part)).value(), part);
    }
    EXPECT_EQ(base64_encode("\xff\xfe\xfd"), "//79");
}

TEST(Base64, RefusesMalformedText) {
    for (const char* bad : {"Zg=", "Zg=a", "=Zg=", "Zm9v\n", "Zm9vY===", "Zh==", "Zm9=Zm9v", "Z!=="}) {
        auto r = base64_decode(bad);
        ASSERT_FALSE(r.ok()) << bad;
        EXPECT_EQ(r.error().code, "invalid_base64");
    }
}

}  // namespace
}  // namespace kg
