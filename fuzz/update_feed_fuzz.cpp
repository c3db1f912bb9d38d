// The update feed from the network: the envelope, its signature and the
// payload's checks, then the offer for both scopes. An accepted feed must
// offer a dotted version and a 64-digit lower-case digest.
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "install/src/feed.h"
#include "install/src/verify/minisign.h"

namespace {

// The installer tests' public key (install/tests/data/signed/update-test.pub), base64.
constexpr std::string_view test_key =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgQzVCQzVGQ0VGMkIwRTkxMApSV1FRNmJEeXpsKzh4WWVDbGto"
    "c2JxMitMa09odjluSXc0SkpSYWVCRHovaUw3Um5ETGV6Z2kweAo=";

}  // namespace

KG_FUZZ_TARGET(update_feed) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (bool per_machine : {false, true}) {
        auto offer = kg::setup::read_update_feed(bytes, per_machine, test_key, 1'800'000'000);
        if (!offer.ok()) continue;
        KG_FUZZ_EXPECT(kg::setup::parse_dotted_version(offer->version).has_value());
        KG_FUZZ_EXPECT(offer->sha256.size() == 64);
    }
    (void)kg::setup::decode_base64(bytes);
    (void)kg::setup::parse_dotted_version(bytes);
    (void)kg::setup::check_update_url(bytes);
    return 0;
}
