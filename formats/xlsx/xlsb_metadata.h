// The package metadata of binary workbooks (.xlsb), read by its own small,
// strict reader: "[Content_Types].xml" and relationship parts with their
// elements matched by namespace, every malformed entry refused rather than
// skipped. The same readers decide whether a zip package is a binary workbook.
//
// Errors are SpreadsheetFileError values: Invalid with "XLSB: " and the
// message, Xml for XML syntax errors, and the package reader's own.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "formats/xlsx/errors.h"
#include "formats/xlsx/names.h"
#include "formats/xlsx/package.h"

namespace kg::formats::xlsx {

inline constexpr std::string_view kXlsbWorkbookType = "application/vnd.ms-excel.main";

// A direct child of the metadata root: its local name and its unprefixed
// attributes, values unescaped.
struct MetadataElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    const std::string* attribute(std::string_view key) const;
};

struct PackageRelationship {
    std::string id;
    std::string type;    // after a known namespace prefix, else "unsupported:" + the whole type
    std::string target;  // the resolved part name, or as written when external
    bool external = false;
};

Result<std::vector<MetadataElement>, SpreadsheetFileError> read_package_metadata(std::string_view bytes,
                                                                                 std::string_view root,
                                                                                 std::string_view ns);
// The Default and Override elements of "[Content_Types].xml" (at most 1 MiB).
Result<std::vector<MetadataElement>, SpreadsheetFileError> read_xlsb_content_types(const ZipPackage& package);
// The relationships of `source` ("" for the package itself), at most 1 MiB.
Result<std::vector<PackageRelationship>, SpreadsheetFileError> read_xlsb_relationships(const ZipPackage& package,
                                                                                       std::string_view source);
// The first Override of the part, else the first Default of its extension,
// must give `expected` (the macro-enabled binary workbook type standing in
// for the workbook type).
Result<void, SpreadsheetFileError> check_xlsb_content_type(const std::vector<MetadataElement>& content_types,
                                                           std::string_view part, std::string_view expected);
// True when the package's one internal "officeDocument" relationship names
// a part whose content type is that of a binary workbook. Never fails.
bool classify_zip_package(std::string_view bytes);

SpreadsheetFileError xlsb_invalid(std::string_view message);  // Invalid, "XLSB: " + message

}  // namespace kg::formats::xlsx
