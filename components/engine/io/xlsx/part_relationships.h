// The relationships parts of one package read, each parsed once: the
// package's, the workbook part's and each worksheet's are asked for by
// several readers (the workbook and worksheet readers, the pivot table
// reader, the reader of what the model does not hold).
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "base/result.h"
#include "formats/xlsx/errors.h"
#include "formats/xlsx/package.h"

namespace kg::sheet::io {

class PartRelationships {
public:
    using Read = Result<formats::xlsx::RelationshipList, formats::xlsx::SpreadsheetFileError>;

    explicit PartRelationships(const formats::xlsx::ZipPackage& package) : package_(package) {}
    PartRelationships(const PartRelationships&) = delete;
    PartRelationships& operator=(const PartRelationships&) = delete;

    // The relationships of `part` ("" for the package), as
    // read_part_relationships gives them: the first answer, error or list,
    // given again to each later ask. It stays until `forget`, or to the end
    // of the read once asked for as `held` (the answer a caller keeps using
    // while others are forgotten).
    const Read& of(std::string_view part, bool held = false);
    // Lets go of a part's answer once no reader will ask for it again (a
    // worksheet's, once its sheet is read); a held one stays.
    void forget(std::string_view part);

private:
    struct Entry {
        Read read;
        bool held = false;
    };
    const formats::xlsx::ZipPackage& package_;
    std::map<std::string, Entry, std::less<>> parts_;  // by the relationships part's normalized name
};

}  // namespace kg::sheet::io
