// A file's bytes opened as the spreadsheet opens a file (first byte: the
// name's extension from a fixed list; second: bit 0 keeps delimited text as
// text, bit 1 takes the rest as a package's parts, "name\ncontent" pieces
// zipped here so that mutations reach the parts, separated by NUL bytes or,
// with bit 2, by the binary-part separator; bit 3 opens it for its values
// alone, as a linked chart's source does; bit 4 gives an empty password).
// The bytes are written to a file of that name and opened from its path
// (`load_opened_workbook_file`, the one road of every open). Whatever reader
// the content and the extension choose, a file that opens gives a workbook
// with at least one sheet, and one that does not gives a message.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "components/engine/io/workbook_file.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/package_parts.h"
#include "fuzz/process_folder.h"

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
    // The file each input is written to, in a folder of this process's own.
    static const kg::fuzz::ProcessFolder folder("kg-fuzz-open");
    const std::string path = (folder.path() / name).string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return 0;
    }
    kg::sheet::io::WorkbookFileOpen how;
    how.keep_text = (data[1] & 1) != 0;
    how.values_only = (data[1] & 8) != 0;
    if ((data[1] & 16) != 0) how.password = std::string();
    auto opened = kg::sheet::io::load_opened_workbook_file(path, how);
    if (!opened) {
        KG_FUZZ_EXPECT(!opened.error().message.empty());
        return 0;
    }
    KG_FUZZ_EXPECT(opened->workbook.sheet_count() >= 1);
    KG_FUZZ_EXPECT(!opened->workbook.sheet(0).name.empty());
    return 0;
}
