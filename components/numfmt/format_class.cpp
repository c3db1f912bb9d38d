#include "components/numfmt/format_class.h"

#include "components/core/value.h"

namespace kg::sheet {

std::string format_code_class(std::string_view code_text) {
    const std::string code = ascii_lower(code_text);
    if (code == "general") return "G";
    std::size_t d = 0;
    if (const std::size_t dot = code.find('.'); dot != std::string::npos) {
        for (std::size_t i = dot + 1; i < code.size() && code[i] == '0'; ++i) ++d;
    }
    const std::string digits = std::to_string(d);
    auto has = [&](char c) { return code.find(c) != std::string::npos; };
    if (has('%')) return "P" + digits;
    if (has('e') && has('0')) return "S" + digits;
    if (has('$')) return "C" + digits;
    if (has('y') || has('d')) return "D1";
    if (has('h')) return "D9";
    if (has(',')) return "," + digits;
    return "F" + digits;
}

}  // namespace kg::sheet
