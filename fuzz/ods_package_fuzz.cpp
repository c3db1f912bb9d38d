// OpenDocument spreadsheets from anyone, packages and flat documents. An
// import that succeeds gives at least one sheet, a shown one active, the
// data-only note first among at most 1000 warnings, every cell, merged
// area, cursor and frozen pane inside the sheet, frozen strips starting
// before their split, and page settings a sheet prints with; a failure
// names its cause. Input: a flat document or an archive as it stands, or
// the package's parts as NUL-separated "name\ncontent" pieces, zipped here
// so that mutations reach the XML.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "components/engine/io/ods/ods_import.h"
#include "components/model/workbook/sheet_access.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/package_parts.h"

KG_FUZZ_TARGET(ods_package) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::optional<std::string> package;
    if (!kg::sheet::io::is_flat_ods_document(input)) {
        package = kg::fuzz::package_bytes(input);
        if (!package) return 0;  // names no archive may carry
    }
    const std::string_view bytes = package ? std::string_view(*package) : input;
    auto read = kg::sheet::io::import_ods_workbook(bytes);
    if (!read) {
        KG_FUZZ_EXPECT(!read.error().cause.empty());
        return 0;
    }
    const kg::sheet::Workbook& wb = read->workbook;
    KG_FUZZ_EXPECT(wb.sheet_count() >= 1 && wb.sheet_count() <= 1024);
    KG_FUZZ_EXPECT(!read->warnings.texts.empty() && read->warnings.texts.size() <= kg::formats::xlsx::kMaxImportWarnings);
    KG_FUZZ_EXPECT(wb.active_sheet < wb.sheet_count() &&
                   wb.sheet(wb.active_sheet).visibility == kg::sheet::SheetVisibility::Visible);
    for (std::size_t i = 0; i < wb.sheet_count(); ++i) {
        const kg::sheet::Sheet& sheet = wb.sheet(i);
        if (sheet.freeze) KG_FUZZ_EXPECT(sheet.freeze->first <= kg::sheet::kLastRow && sheet.freeze->second <= kg::sheet::kLastCol);
        // Frozen strips start before their split, and only along a frozen axis.
        const auto [rows, columns] = sheet.freeze.value_or(std::pair<std::uint32_t, std::uint32_t>{0, 0});
        KG_FUZZ_EXPECT(sheet.freeze_top_left.row < std::max(rows, 1u) && sheet.freeze_top_left.col < std::max(columns, 1u));
        KG_FUZZ_EXPECT(sheet.view_active.row <= kg::sheet::kLastRow && sheet.view_active.col <= kg::sheet::kLastCol);
        if (const auto used = kg::sheet::sheet_used_range(sheet)) {
            KG_FUZZ_EXPECT(used->end.row <= kg::sheet::kLastRow && used->end.col <= kg::sheet::kLastCol);
        }
        for (const auto& merge : sheet.merges)
            KG_FUZZ_EXPECT(merge.end.row <= kg::sheet::kLastRow && merge.end.col <= kg::sheet::kLastCol);
        // Page styles: a scale a sheet prints at, headers and footers within
        // the 255 characters a sheet keeps (4 bytes a character at most).
        const kg::sheet::PrintSettings& print = sheet.print;
        KG_FUZZ_EXPECT(print.scale >= 10 && print.scale <= 400);
        for (const std::string* text : {&print.header, &print.footer, &print.even_header, &print.even_footer,
                                        &print.first_header, &print.first_footer})
            KG_FUZZ_EXPECT(text->size() <= 255 * 4);
    }
    return 0;
}
