// Namespaces, content types and relationship types of spreadsheet packages.
#pragma once

#include <string_view>

namespace kg::formats::xlsx {

// Ends in a line break, so the root element that a writer appends starts on the second line.
inline constexpr std::string_view kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

inline constexpr std::string_view kMainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Has no slash at the end, unlike kRelationshipTypeBase, so a short type cannot be appended to
// this one.
inline constexpr std::string_view kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr std::string_view kContentTypesNamespace = "http://schemas.openxmlformats.org/package/2006/content-types";
// The default namespace of the root element that write_relationships_xml writes.
inline constexpr std::string_view kPackageRelationshipsNamespace =
    "http://schemas.openxmlformats.org/package/2006/relationships";

// Short relationship types are appended to this base; "core-properties"
// has a base of its own.
inline constexpr std::string_view kRelationshipTypeBase =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// A whole type, not a suffix: PackageWriter::add_relationship puts it in place of the short name
// "core-properties".
inline constexpr std::string_view kCorePropertiesRelationship =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";

// PackageWriter gives this type to the relationship parts it makes and writes no Override for
// them, so its caller has to add a Default for the extension "rels".
inline constexpr std::string_view kRelsContentType = "application/vnd.openxmlformats-package.relationships+xml";
// The plain workbook's type, which workbook_content_type returns when the kind is neither a
// template nor a macro workbook.
inline constexpr std::string_view kWorkbookContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
inline constexpr std::string_view kWorksheetContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
inline constexpr std::string_view kStylesContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
inline constexpr std::string_view kSharedStringsContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
inline constexpr std::string_view kCorePropertiesContentType =
    "application/vnd.openxmlformats-package.core-properties+xml";
inline constexpr std::string_view kExtendedPropertiesContentType =
    "application/vnd.openxmlformats-officedocument.extended-properties+xml";

}  // namespace kg::formats::xlsx
