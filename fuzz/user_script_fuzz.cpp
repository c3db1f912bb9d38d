// Scripts of user actions from anyone: the reader bounds the script and
// checks every line against the action table; what it accepts is a list of
// known actions whose fields have their kinds.
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "sim/ppt/user_script.h"

KG_FUZZ_TARGET(user_script) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    kg::sim::ppt::UserScriptLimits limits;
    limits.max_lines = 64;
    limits.max_line_bytes = 512;
    auto script = kg::sim::ppt::read_user_script(input, limits);
    if (!script) {
        KG_FUZZ_EXPECT(!script.error().code.empty() && !script.error().message.empty());
        return 0;
    }
    KG_FUZZ_EXPECT(script->size() <= limits.max_lines);
    for (const auto& action : *script) {
        KG_FUZZ_EXPECT(action.line >= 1 && action.line <= limits.max_lines);
        KG_FUZZ_EXPECT(action.fields.is_object() && action.fields["action"] == action.name);
    }
    return 0;
}
