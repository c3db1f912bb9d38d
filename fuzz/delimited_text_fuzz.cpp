// Delimited text from anyone (first byte: the delimiter, 0 to detect; second:
// value conversion on or off). A text that reads gives one sheet whose cells
// all lie inside the sheet, and decoding always gives valid UTF-8.
#include <string_view>

#include "base/utf8.h"
#include "components/engine/io/delimited_text.h"
#include "components/model/workbook/sheet_access.h"
#include "fuzz/fuzz_target.h"

KG_FUZZ_TARGET(delimited_text) {
    if (size < 2) return 0;
    kg::sheet::io::DelimitedImportOptions options;
    options.delimiter = data[0];
    options.convert_values = (data[1] & 1) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    KG_FUZZ_EXPECT(kg::is_valid_utf8(kg::sheet::io::decode_text_bytes(bytes)));
    auto workbook = kg::sheet::io::import_delimited_text(bytes, options);
    if (!workbook) {
        KG_FUZZ_EXPECT(!workbook.error().cause.empty());
        return 0;
    }
    KG_FUZZ_EXPECT(workbook->sheet_count() == 1);
    if (const auto used = kg::sheet::sheet_used_range(workbook->sheet(0))) {
        KG_FUZZ_EXPECT(used->end.row <= kg::sheet::kLastRow && used->end.col <= kg::sheet::kLastCol);
    }
    return 0;
}
