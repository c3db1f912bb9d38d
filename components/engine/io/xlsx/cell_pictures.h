// Pictures inside cells. A package stores each as a rich value: the cell's
// `vm` number leads through "xl/metadata.xml" to a rich value
// ("xl/richData/rdrichvalue.xml") of the local-image structure, whose
// relationship index leads through "xl/richData/richValueRel.xml" to the
// image under "xl/media/". The cell's own value is the fallback other
// programs show. Both directions, with the checks of picture bytes (PNG or
// JPEG, at most 8192 pixels a side and 16 million in all, 16 MiB a picture,
// 128 MiB a workbook, 100000 records a metadata list).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/result.h"
#include "components/model/workbook/workbook.h"
#include "formats/xlsx/errors.h"
#include "formats/xlsx/package.h"

namespace kg::sheet::io {

using SharedCellPicture = std::shared_ptr<const CellPicture>;

// ("image/png", "png") or ("image/jpeg", "jpeg") for bytes within the limits.
std::optional<std::pair<std::string, std::string>> sniff_cell_picture_image(std::span<const std::uint8_t> bytes);

// Position p holds the picture of value-metadata number p + 1, or none.
// Problems in the chain are warnings (no pictures, or fewer); errors: a
// package read error marked fatal, "too many cell-picture metadata records".
Result<std::vector<SharedCellPicture>, formats::xlsx::SpreadsheetFileError> read_cell_pictures(
    const formats::xlsx::ZipPackage& package, std::string_view workbook_part,
    const formats::xlsx::RelationshipList& workbook_relationships, formats::xlsx::ImportWarnings& warnings);

// The pictures met during one save, by identity of the shared object.
struct CellPictureTable {
    std::vector<SharedCellPicture> pictures;
    std::unordered_map<const CellPicture*, std::uint32_t> index;
    // The picture's value-metadata number (1-based).
    std::uint32_t intern(const SharedCellPicture& picture);
};

// Adds the media, rich-value and metadata parts of the table's pictures
// (none when the table is empty); with `dynamic_arrays` the metadata part
// also holds the cell block that cells written with cm="1" name. Errors end
// the save.
Result<void, formats::xlsx::SpreadsheetFileError> write_cell_pictures(const CellPictureTable& table,
                                                                      formats::xlsx::PackageWriter& writer,
                                                                      std::string_view workbook_part,
                                                                      bool dynamic_arrays = false);

}  // namespace kg::sheet::io
