// What a byte buffer holds, and the kind of package a save extension asks for.
#pragma once

#include <cstdint>
#include <string_view>

namespace kg::formats::xlsx {

enum class FileKind : std::uint8_t { Xlsx, Xlsb, Ods, Text, Encrypted, LegacyBinary, Unknown };

// Looks at no more than the first 4096 bytes (and, for a zip or a compound
// file, at the package's entry names).
FileKind sniff_file_kind(std::string_view bytes);

// True when the bytes are a zip (at most 200,000 entries) whose entry named
// exactly "mimetype" holds exactly "application/vnd.oasis.opendocument.spreadsheet".
// Never fails.
bool is_ods_package(std::string_view bytes);

enum class WorkbookKind : std::uint8_t { Workbook, MacroWorkbook, Template, MacroTemplate };

// By the text after the last dot of the file name, ASCII case ignored:
// "xlsm", "xltx", "xltm"; anything else is a plain workbook.
WorkbookKind workbook_kind_from_extension(std::string_view path);
// The content type of "xl/workbook.xml" for that kind.
std::string_view workbook_content_type(WorkbookKind kind);

}  // namespace kg::formats::xlsx
