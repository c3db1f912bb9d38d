// The stored session text read back from the credential store at start-up:
// any bytes give a session with a non-empty token or none, and a session
// read back writes the same record again.
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "src-pptx-com-addin/ui-model/account/account_state.h"

KG_FUZZ_TARGET(stored_session) {
    using namespace kg::addin;
    const auto session = session_from_json(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!session) return 0;
    KG_FUZZ_EXPECT(!session->token.empty());
    KG_FUZZ_EXPECT(session_from_json(session_to_json(*session)) == session);
    return 0;
}
