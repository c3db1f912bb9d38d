// Header and footer texts from workbooks (codes, font codes, fields) and
// the texts a printed page writes into its PDF: the code and field-name
// conversions, section splitting and joining, the expansion for a page,
// and the PDF strings of page text and document properties.
#include <string>
#include <string_view>

#include "components/engine/cmd/support/geometry/header_footer.h"
#include "formats/pdf/pdf_writer.h"
#include "fuzz/fuzz_target.h"

namespace {

// Every "(" and ")" inside a literal string is escaped, so the string ends
// where the writer says.
bool literal_is_closed(std::string_view s) {
    if (s.size() < 2 || s.front() != '(' || s.back() != ')') return false;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        if (s[i] == '\\') {
            ++i;
            continue;
        }
        if (s[i] == '(' || s[i] == ')' || static_cast<unsigned char>(s[i]) > 126 || s[i] == '\n' || s[i] == '\r') return false;
    }
    return s[s.size() - 2] != '\\' || (s.size() >= 3 && s[s.size() - 3] == '\\');
}

}  // namespace

KG_FUZZ_TARGET(print_texts) {
    using namespace kg::sheet;
    namespace pdf = kg::formats::pdf;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    HeaderFooterContext context;
    context.sheet_name = "S(1)";
    context.page_number = size;
    context.page_count = size + 1;
    const auto sections = expand_header_footer(text, context);
    for (const auto& s : sections) {
        KG_FUZZ_EXPECT(!s.size || (*s.size >= 1 && *s.size <= 409));
        KG_FUZZ_EXPECT(s.text.size() <= 10'000 * 4 + 10'000 * 32);
        KG_FUZZ_EXPECT(literal_is_closed(pdf::pdf_literal_string(s.text)));
    }
    const std::string codes = header_footer_fields_to_codes(text);
    (void)header_footer_codes_to_fields(codes);
    const HeaderFooterParts parts = split_header_footer_sections(text);
    const std::string joined = join_header_footer_sections(parts.left, parts.center, parts.right);
    (void)split_header_footer_sections(joined);
    const std::string info = pdf::pdf_text_string(text);
    KG_FUZZ_EXPECT(info.front() == '<' ? info.back() == '>' : literal_is_closed(info));
    pdf::PdfDocument document;
    pdf::PdfPage& page = pdf::add_page(document, 200, 200);
    page.draw_text(10, 20, 10, static_cast<int>(size % 14) - 1, 0, text);
    const std::string file = pdf::pdf_writer(std::move(document));
    KG_FUZZ_EXPECT(file.ends_with("%%EOF\n"));
    return 0;
}
