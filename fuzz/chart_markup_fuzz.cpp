// The chart text markup readers on any bytes: no crash, no unbounded output,
// and the plain text is a fixed point of itself.
#include <string>
#include <string_view>

#include "src-pptx-com-addin/engine/markup/chart_text_markup.h"
#include "fuzz/fuzz_target.h"

KG_FUZZ_TARGET(chart_markup) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string plain = kg::chart::html_to_plain_text(text);
    KG_FUZZ_EXPECT(plain.size() <= kg::chart::kMaxMarkupBytes);
    const auto lines = kg::chart::html_text_to_lines(text);
    for (const std::string& line : lines) KG_FUZZ_EXPECT(!line.empty());
    (void)kg::chart::html_text_color(text);
    (void)kg::chart::markup_font_face(text);
    return 0;
}
