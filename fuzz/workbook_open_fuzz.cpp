// A file's bytes opened as the spreadsheet opens a file (first byte: the
// name's extension from a fixed list; second: bit 0 keeps delimited text as
// text, bit 1 takes the rest as a package's parts, "name\ncontent" pieces
// zipped here so that mutations reach the parts, separated by NUL bytes or,
// with bit 2, by the binary-part separator). Whatever reader the content
// and the extension choose, a file that opens gives a workbook with at
// least one sheet, and one that does not gives a message.
#include <optional>
#include <string>
#include <string_view>

#include "components/engine/io/workbook_file.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/package_parts.h"

KG_FUZZ_TARGET(workbook_open) {
    if (size < 2) return 0;
    static constexpr const char* kNames[] = {"a.xlsx", "a.json", "a.csv", "a.tsv", "a.txt", "a.xls",
                                             "a.xlsb", "a.ods", "a.html", "a",     "a.xlsm", "[x]:'.csv"};
    const std::string name = kNames[data[0] % (sizeof kNames / sizeof kNames[0])];
    std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    std::optional<std::string> package;
    if ((data[1] & 2) != 0) {
        package = kg::fuzz::package_bytes(bytes, (data[1] & 4) != 0 ? kg::fuzz::kBinaryPartSeparator
                                                                    : kg::fuzz::kTextPartSeparator);
        if (!package) return 0;  // names no archive may carry
        bytes = *package;
    }
    auto opened = kg::sheet::io::open_workbook_file(name, bytes, std::nullopt, (data[1] & 1) != 0);
    if (!opened) {
        KG_FUZZ_EXPECT(!opened.error().message.empty());
        return 0;
    }
    KG_FUZZ_EXPECT(opened->workbook.sheet_count() >= 1);
    KG_FUZZ_EXPECT(!opened->workbook.sheet(0).name.empty());
    return 0;
}
