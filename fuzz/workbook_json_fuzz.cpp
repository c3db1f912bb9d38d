// Native JSON workbooks from anyone. A text that reads is written, read
// again and written again: the second read must succeed and the two written
// texts must be the same bytes (what the reader keeps, the writer carries).
// The runs of its texts formatted in parts are read as the grid and the
// printed page read them: runs that are given spell their text.
#include <string>
#include <string_view>

#include "components/engine/io/workbook_json.h"
#include "components/engine/io/xlsx/text_runs.h"
#include "fuzz/fuzz_target.h"

KG_FUZZ_TARGET(workbook_json) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto workbook = kg::sheet::io::read_workbook_json(text);
    if (!workbook) {
        KG_FUZZ_EXPECT(!workbook.error().message.empty());
        return 0;
    }
    if (workbook->formatted_texts)
        for (const auto& [plain, markup] : *workbook->formatted_texts)
            if (auto runs = kg::sheet::io::read_text_runs(markup, plain)) {
                std::string spelled;
                for (const auto& run : *runs) {
                    KG_FUZZ_EXPECT(!run.text.empty());
                    spelled += run.text;
                }
                KG_FUZZ_EXPECT(spelled == plain);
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
