// What PowerShell prints for an AI client's Store package, read as the
// package identity the client is started by ("Family!App"): an identity of
// two non-empty parts around "!", without white space, taken from the text
// as it stands, or none.
#include <string>
#include <string_view>

#include "base/ascii_text.h"
#include "fuzz/fuzz_target.h"
#include "src-pptx-com-addin/src/connect/client_restart.h"

KG_FUZZ_TARGET(package_identity) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto identity = kg::addin::connect::parse_package_identity(text);
    if (!identity) return 0;
    const std::size_t bang = identity->find('!');
    KG_FUZZ_EXPECT(bang != std::string::npos && bang > 0 && bang + 1 < identity->size());
    for (const char c : *identity) KG_FUZZ_EXPECT(!kg::is_ascii_space(c));
    KG_FUZZ_EXPECT(text.find(*identity) != std::string_view::npos);
    KG_FUZZ_EXPECT(kg::addin::connect::parse_package_identity(*identity) == identity);
    return 0;
}
