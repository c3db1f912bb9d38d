/*
 * Records every request, refused ones included, then answers with decoded characters x
 * `advance_em` x point size: two characters at 10 pt give 10.
 */
#include "src-pptx-com-addin/engine/text/fake_text_measurer.h"

#include "base/unicode_text.h"

namespace kg::chart::text {

Result<double> FakeTextMeasurer::measure(std::string_view text, const FontSpec& font) {
    requests.emplace_back(std::string(text), font);
    if (failing_texts.count(std::string(text)) != 0)
        return Error{"measure_failed", "the fake measurer refuses '" + std::string(text) + "'"};
    return static_cast<double>(decode_utf8(text).size()) * advance_em * font.size_pt;
}

}  // namespace kg::chart::text
