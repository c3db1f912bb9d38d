#include "formats/xlsx/file_kind.h"

#include <algorithm>
#include <string>

#include "base/ascii_text.h"
#include "formats/cfb/compound_file.h"
#include "formats/opc/zip.h"
#include "formats/xlsx/names.h"
#include "formats/xlsx/package.h"
#include "formats/xlsx/xlsb_metadata.h"

namespace kg::formats::xlsx {

namespace {

bool starts_with_bytes(std::string_view bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() && bytes.substr(0, prefix.size()) == prefix;
}

constexpr std::string_view kOdsMimeType = "application/vnd.oasis.opendocument.spreadsheet";

// The kind of a zip package by its entries: an OpenDocument spreadsheet
// declares its media type in "mimetype"; a binary workbook's one main
// document has the binary workbook's content type. A package that does not
// open is still a package: the reader reports what is wrong with it.
FileKind zip_kind(std::string_view bytes) {
    if (is_ods_package(bytes)) return FileKind::Ods;
    return classify_zip_package(bytes) ? FileKind::Xlsb : FileKind::Xlsx;
}

}  // namespace

bool is_ods_package(std::string_view bytes) {
    // An entry's name is stored as written: without those bytes there is no
    // such entry, and the archive need not be inflated to say so.
    if (bytes.find("mimetype") == std::string_view::npos) return false;
    auto entries = opc::read_zip_entries(bytes, [](std::string_view name) { return name == "mimetype"; },
                                         spreadsheet_zip_limits());
    if (!entries || entries->empty()) return false;
    return entries->front().data == kOdsMimeType;
}

FileKind sniff_file_kind(std::string_view bytes) {
    if (bytes.size() >= 4 && bytes[0] == 'P' && bytes[1] == 'K' &&
        ((bytes[2] == 3 && bytes[3] == 4) || (bytes[2] == 5 && bytes[3] == 6) || (bytes[2] == 7 && bytes[3] == 8)))
        return zip_kind(bytes);
    if (starts_with_bytes(bytes, std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
        return cfb::is_encrypted_compound_file(bytes) ? FileKind::Encrypted : FileKind::LegacyBinary;
    if (bytes.empty()) return FileKind::Unknown;
    if (starts_with_bytes(bytes, "\xFF\xFE") || starts_with_bytes(bytes, "\xFE\xFF") ||
        starts_with_bytes(bytes, "\xEF\xBB\xBF"))
        return FileKind::Text;
    const std::size_t n = std::min<std::size_t>(bytes.size(), 4096);
    std::size_t control = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0) return FileKind::Unknown;
        if (b < 9 || (b >= 14 && b <= 31) || b == 127) ++control;
    }
    return 20 * control <= n ? FileKind::Text : FileKind::Unknown;
}

WorkbookKind workbook_kind_from_extension(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = file.rfind('.');
    if (dot == std::string_view::npos) return WorkbookKind::Workbook;
    const std::string ext = ascii_lower(file.substr(dot + 1));
    if (ext == "xlsm") return WorkbookKind::MacroWorkbook;
    if (ext == "xltx") return WorkbookKind::Template;
    if (ext == "xltm") return WorkbookKind::MacroTemplate;
    return WorkbookKind::Workbook;
}

std::string_view workbook_content_type(WorkbookKind kind) {
    switch (kind) {
    case WorkbookKind::MacroWorkbook: return "application/vnd.ms-excel.sheet.macroEnabled.main+xml";
    case WorkbookKind::Template: return "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";
    case WorkbookKind::MacroTemplate: return "application/vnd.ms-excel.template.macroEnabled.main+xml";
    case WorkbookKind::Workbook: break;
    }
    return kWorkbookContentType;
}

}  // namespace kg::formats::xlsx
