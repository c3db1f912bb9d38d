// Native JSON workbooks from anyone. A text that reads is written, read
// again and written again: the second read must succeed and the two written
// texts must be the same bytes (what the reader keeps, the writer carries).
#include <string>
#include <string_view>

#include "components/engine/io/workbook_json.h"
#include "fuzz/fuzz_target.h"

KG_FUZZ_TARGET(workbook_json) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto workbook = kg::sheet::io::read_workbook_json(text);
    if (!workbook) {
        KG_FUZZ_EXPECT(!workbook.error().message.empty());
        return 0;
    }
    // The reader takes sheet objects only when empty, so the writer has
    // nothing it must refuse.
    auto written = kg::sheet::io::write_workbook_json(*workbook);
    KG_FUZZ_EXPECT(written.ok());
    auto reread = kg::sheet::io::read_workbook_json(*written);
    KG_FUZZ_EXPECT(reread.ok());
    auto rewritten = kg::sheet::io::write_workbook_json(*reread);
    KG_FUZZ_EXPECT(rewritten.ok());
    KG_FUZZ_EXPECT(*rewritten == *written);
    return 0;
}
