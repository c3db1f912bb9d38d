// Binary workbooks from anyone. An import that succeeds gives at least one
// sheet, the data-only note first among at most 1000 warnings, every cell
// and merged range inside the sheet, and every cell, row and column naming
// a style the workbook holds; a failure names its cause. The
// sniffing of the same bytes never fails either. Input: an archive as it
// stands, or its parts as "name\ncontent" pieces between binary-part
// separators, zipped here so that mutations reach the records.
#include <string>
#include <string_view>

#include "components/engine/io/xlsb/xlsb_import.h"
#include "components/model/workbook/sheet_access.h"
#include "formats/xlsx/file_kind.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/package_parts.h"

KG_FUZZ_TARGET(xlsb_package) {
    const auto package = kg::fuzz::package_bytes(std::string_view(reinterpret_cast<const char*>(data), size),
                                                 kg::fuzz::kBinaryPartSeparator);
    if (!package) return 0;  // names no archive may carry
    const std::string_view bytes = *package;
    (void)kg::formats::xlsx::sniff_file_kind(bytes);
    auto read = kg::sheet::io::import_xlsb_workbook(bytes);
    if (!read) {
        KG_FUZZ_EXPECT(!read.error().cause.empty());
        return 0;
    }
    const kg::sheet::Workbook& wb = read->workbook;
    KG_FUZZ_EXPECT(wb.sheet_count() >= 1 && wb.sheet_count() <= 1024 && wb.active_sheet < wb.sheet_count());
    KG_FUZZ_EXPECT(!read->warnings.texts.empty() && read->warnings.texts.size() <= kg::formats::xlsx::kMaxImportWarnings);
    for (std::size_t i = 0; i < wb.sheet_count(); ++i) {
        const kg::sheet::Sheet& sheet = wb.sheet(i);
        if (const auto used = kg::sheet::sheet_used_range(sheet)) {
            KG_FUZZ_EXPECT(used->end.row <= kg::sheet::kLastRow && used->end.col <= kg::sheet::kLastCol);
        }
        for (const auto& merge : sheet.merges)
            KG_FUZZ_EXPECT(merge.end.row <= kg::sheet::kLastRow && merge.end.col <= kg::sheet::kLastCol);
        sheet.cells.for_each_in_range(kg::sheet::RangeRef{{0, 0}, {kg::sheet::kLastRow, kg::sheet::kLastCol}},
                                      [&](std::uint32_t, std::uint32_t, const kg::sheet::Cell& cell) {
                                          KG_FUZZ_EXPECT(cell.style < wb.styles.size() || cell.style == kg::sheet::kPlainStyle);
                                          return true;
                                      });
        for (const kg::sheet::LineMap* lines : {&sheet.rows, &sheet.cols})
            for (const auto& [at, line] : *lines) {
                KG_FUZZ_EXPECT(at <= kg::sheet::kLastRow && (lines == &sheet.rows || at <= kg::sheet::kLastCol));
                KG_FUZZ_EXPECT(!line.style || *line.style < wb.styles.size());
            }
    }
    return 0;
}
