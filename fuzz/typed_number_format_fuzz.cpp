// A number format typed into a toolbar's format field (first line) and a
// number text typed into a numeric field (second line). The typed format is
// checked and read back into a custom format, which then writes the number;
// the number text is read as a toolbar reads it. Every text must come back
// as a format or a message, and what is written must be valid UTF-8 and
// read back to the same number.
#include <cmath>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/utf8.h"
#include "fuzz/fuzz_target.h"
#include "src-pptx-com-addin/ui-model/numfmt/custom_format.h"
#include "src-pptx-com-addin/ui-model/numfmt/format_input.h"
#include "src-pptx-com-addin/ui-model/numfmt/number_format_model.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

KG_FUZZ_TARGET(typed_number_format) {
    using namespace kg::addin;
    if (size > 4096) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t line = text.find('\n');
    const std::string_view format_text = text.substr(0, line);
    const std::string_view number_text = line == std::string_view::npos ? std::string_view() : text.substr(line + 1);

    const double number = parse_number_text(number_text);
    if (std::isfinite(number)) {
        const std::string written = format_number_text(number);
        KG_FUZZ_EXPECT(parse_number_text(written) == number);
        KG_FUZZ_EXPECT(written.find('e') == std::string::npos);
    }
    const double sample = std::isfinite(number) ? number : 1234.56;
    const auto typed = numfmt::apply_number_format_action(format_text, sample, numfmt::default_custom_format(), kg::Json(0));
    if (const auto* message = std::get_if<std::string>(&typed)) {
        KG_FUZZ_EXPECT(!message->empty());
        return 0;
    }
    const kg::Json& custom = std::get<kg::Json>(typed);
    KG_FUZZ_EXPECT(custom.is_object() && custom.contains("decimalPlaces"));
    const std::string label = numfmt::format_with_custom_format(sample, custom);
    KG_FUZZ_EXPECT(kg::is_valid_utf8(label) || !kg::is_valid_utf8(format_text));
    return 0;
}
