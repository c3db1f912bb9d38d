// A file's bytes opened as the spreadsheet opens a file (first byte: the
// name's extension from a fixed list, second: delimited text kept as text).
// Whatever reader the content and the extension choose, a file that opens
// gives a workbook with at least one sheet, and one that does not gives a
// message.
#include <string>
#include <string_view>

#include "components/engine/io/workbook_file.h"
#include "fuzz/fuzz_target.h"

KG_FUZZ_TARGET(workbook_open) {
    if (size < 2) return 0;
    static constexpr const char* kNames[] = {"a.xlsx", "a.json", "a.csv", "a.tsv", "a.txt", "a.xls",
                                             "a.xlsb", "a.ods", "a.html", "a",     "a.xlsm", "[x]:'.csv"};
    const std::string name = kNames[data[0] % (sizeof kNames / sizeof kNames[0])];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    auto opened = kg::sheet::io::open_workbook_file(name, bytes, std::nullopt, (data[1] & 1) != 0);
    if (!opened) {
        KG_FUZZ_EXPECT(!opened.error().message.empty());
        return 0;
    }
    KG_FUZZ_EXPECT(opened->workbook.sheet_count() >= 1);
    KG_FUZZ_EXPECT(!opened->workbook.sheet(0).name.empty());
    return 0;
}
