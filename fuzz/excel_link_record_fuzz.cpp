// Excel link records as decks carry them: the chart document's "origin"
// (JSON, through the bounded reader) read as a link and written back, and
// the texts a linked workbook gives (a name's refers-to text, a cell's
// number format code) parsed. A link read, written and read again must be
// the same link; a range that parses must read back from its written form.
#include <string>

#include "base/json.h"
#include "fuzz/fuzz_target.h"
#include "src-pptx-com-addin/excel-link/a1_refs.h"
#include "src-pptx-com-addin/excel-link/link_names.h"
#include "src-pptx-com-addin/excel-link/number_formats.h"

KG_FUZZ_TARGET(excel_link_record) {
    using namespace kg::addin::excel;
    const std::string text(reinterpret_cast<const char*>(data), size);
    kg::JsonLimits limits;
    limits.max_bytes = 1 << 20;
    limits.max_depth = 64;
    if (auto doc = kg::parse_json(text, limits); doc.ok()) {
        if (auto link = read_excel_link(*doc)) {
            const kg::Json again = {{"origin", write_excel_link_origin(*link)}};
            auto back = read_excel_link(again);
            KG_FUZZ_EXPECT(back && *back == *link);
            (void)excel_link_label(*link);
            (void)relative_path_between(link->path, link->relativePath.value_or(""));
            (void)resolve_relative_path(link->path, link->relativePath.value_or(""));
        }
        kg::Json copy = *doc;
        reset_origin_to_local(copy);
        KG_FUZZ_EXPECT(!read_excel_link(copy));
    }
    if (auto range = parse_refers_to(text); range.ok() && range->sheet.find("#REF!") == std::string::npos) {
        auto back = parse_refers_to(range_refers_to(*range));
        KG_FUZZ_EXPECT(back.ok() && *back == *range);
    }
    (void)link_id_from_name(text);
    (void)parse_orientation_value(text);
    (void)parse_quoted_formula_value(text);
    (void)chart_number_format_from_excel(text);
    return 0;
}
