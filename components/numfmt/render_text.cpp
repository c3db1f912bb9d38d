// Text sections ("@", "\"Total: \"@") and General sections ("General \"kg\"").
#include <algorithm>

#include "components/core/decimal.h"
#include "components/numfmt/section_render.h"

namespace kg::sheet {

namespace {

void record_fill(SectionText& out, const FormatToken& t) {
    // Keeps the first fill and ignores later ones; the position is the length of the text before
    // it.
    if (!out.fill) out.fill = FormatFill{t.text, out.text.size()};
}

}  // namespace

SectionText render_text_section(const FormatSection& section, std::string_view text) {
    SectionText out;
    for (const FormatToken& t : section.tokens) {
        // Every "@" inserts the whole text again, so a section with two of them shows it twice.
        if (t.kind == FormatToken::Kind::TextPlaceholder) out.text += text;
        else if (t.kind == FormatToken::Kind::Fill) record_fill(out, t);
        else out.text += format_token_text(t);
    }
    return out;
}

SectionText render_general_section(const FormatSection& section, double x, int width) {
    SectionText out;
    for (const FormatToken& t : section.tokens) {
        if (t.kind == FormatToken::Kind::General) {
            const auto general = general_number_text(x, width);
            // When no General form comes back, "#" marks fill the width, held to 1..11: a width of
            // 0 or less gives one mark, 50 gives eleven. The clamp also keeps a negative width
            // from turning into a huge size.
            out.text += general ? *general : std::string(static_cast<std::size_t>(std::clamp(width, 1, 11)), '#');
        } else if (t.kind == FormatToken::Kind::Fill) {
            record_fill(out, t);
        } else {
            out.text += format_token_text(t);
        }
    }
    return out;
}

}  // namespace kg::sheet
