// The package layer of spreadsheet files: a zip held in memory with an index
// of normalized part names, relationships read leniently (a broken entry is
// left out, never guessed), relationship targets resolved to part names, and
// the writer that collects parts, content types and relationships and makes
// the zip.
//
// Bounds: the zip reader's (formats/opc/zip.h) with 200,000 entries, 512 MiB
// per part and 1 GiB in all; each XML part is parsed under kXmlPartLimits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "formats/opc/relationships_by_id.h"
#include "formats/opc/xml.h"
#include "formats/opc/zip.h"
#include "formats/xlsx/errors.h"

namespace kg::formats::xlsx {

inline constexpr std::size_t kMaxPartBytes = 0x20000000;  // 512 MiB
inline constexpr std::size_t kMaxZipEntries = 200000;

// The zip bounds of a spreadsheet package: at most 1 GiB of file, 200,000
// entries, 512 MiB a part and 1 GiB inflated in all; no compression-ratio
// rule, which genuine sheets of repeated rows break; entries whose names
// differ only in case are read, the first of them answering for the part.
opc::ZipLimits spreadsheet_zip_limits();

// "\" to "/", leading "/" removed, ASCII letters lower-cased.
std::string normalize_part_name(std::string_view name);

struct Relationship {
    std::string id;
    std::string type;    // the full type URI
    std::string target;  // as written
    bool external = false;
};
using RelationshipList = std::vector<Relationship>;

// The last "/"-separated segment of a relationship type URI.
std::string_view relationship_type_name(std::string_view type);
// The first relationship whose type's last segment is exactly `name`.
const Relationship* find_relationship(const RelationshipList& rels, std::string_view name);
const Relationship* find_relationship_by_id(const RelationshipList& rels, std::string_view id);

// The relationships of a list by id, the first of an id answering (as
// find_relationship_by_id): for the readers that look one up per element.
using RelationshipIndex = opc::RelationshipsById<Relationship>;

// The relationships part of a part: "xl/workbook.xml" ->
// "xl/_rels/workbook.xml.rels"; "" (the package) -> "_rels/.rels".
std::string relationships_part_for(std::string_view part);
// The part an internal target names, relative to the source part's folder
// (absolute when it starts with "/"); ".." above the root stays at the root.
std::string resolve_relationship_target(std::string_view source_part, std::string_view target);

class ZipPackage {
public:
    bool has_part(std::string_view name) const;
    // The bytes of a part; none when missing. Errors: TooLarge above `cap`.
    Result<std::optional<std::string_view>, SpreadsheetFileError> read_part(std::string_view name,
                                                                            std::size_t cap = kMaxPartBytes) const;
    // Part names as stored in the zip, in zip order.
    std::vector<std::string> part_names() const;
    // The inflated size of a part; none when missing.
    std::optional<std::uint64_t> part_size(std::string_view name) const;
    // A part left packed (ZipLimits::keep_packed_from), inflated piece by
    // piece; none for a missing part or one held inflated (read_part then).
    // read_part inflates such a part whole once and keeps it.
    std::unique_ptr<opc::EntryInflater> inflate_part(std::string_view name) const;
    // Opened without checking the parts left packed (ZipLimits::check_packed
    // off): those that no read inflated to the end checked now; the first
    // failure as the open would have given it.
    std::optional<SpreadsheetFileError> check_packed_parts() const;

    friend Result<ZipPackage, SpreadsheetFileError> open_zip_package(std::string_view bytes,
                                                                     const opc::ZipLimits& limits);
    friend Result<ZipPackage, SpreadsheetFileError> open_zip_package_parts(
        std::string_view bytes, const std::optional<std::vector<std::string>>& parts, const opc::ZipLimits& limits);

private:
    const opc::ZipEntry* entry(std::string_view name) const;
    struct Inflated;  // the parts left packed that read_part inflated
    std::vector<opc::ZipEntry> entries_;
    std::map<std::string, std::size_t> index_;  // normalized name -> entry
    std::shared_ptr<Inflated> inflated_;
};

// Errors: Zip (the zip reader's message), TooLarge (sizes past the bounds).
// `limits` other than the package bounds are for tests of those bounds.
Result<ZipPackage, SpreadsheetFileError> open_zip_package(std::string_view bytes,
                                                          const opc::ZipLimits& limits = spreadsheet_zip_limits());
// The package with only the named parts (normalized names compared; none:
// every part), for a look at its metadata without inflating the rest; every
// entry is checked as above.
Result<ZipPackage, SpreadsheetFileError> open_zip_package_parts(
    std::string_view bytes, const std::optional<std::vector<std::string>>& parts,
    const opc::ZipLimits& limits = spreadsheet_zip_limits());

// Limits of one parsed XML part (size, nesting, elements).
opc::XmlLimits xml_part_limits();

// The relationships of `part` ("" for the package). A missing relationships
// part gives an empty list; bad XML gives an Xml error; an entry without Id,
// Type or Target is left out.
Result<RelationshipList, SpreadsheetFileError> read_part_relationships(const ZipPackage& package,
                                                                       std::string_view part);

// The content types of "[Content_Types].xml": defaults by lower-cased
// extension, overrides by normalized part name. Missing or broken: empty.
struct ContentTypes {
    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> overrides;
    std::optional<std::string> type_of(std::string_view part) const;
};
ContentTypes read_content_types(const ZipPackage& package);

// A package being written: parts in the order added, content-type overrides,
// the relationships of each source part ("rId1", "rId2", ... per part).
class PackageWriter {
public:
    void add_default(std::string extension, std::string content_type);
    // An empty content type: the part is covered by an extension default.
    void add_part(std::string name, std::string content_type, std::string data);
    // A large part deflated as it was made, in pieces that make one stream
    // (opc::deflate_entry_piece): its text is never held whole.
    void add_deflated_part(std::string name, std::string content_type, std::vector<opc::DeflatedPiece> pieces);
    // The new relationship's id. `type` is a short name ("worksheet") or a
    // full URI (anything holding "://").
    std::string add_relationship(std::string_view source_part, std::string_view type, std::string target,
                                 bool external = false);
    const RelationshipList* relationships(std::string_view source_part) const;

    // Writes the relationships parts, "[Content_Types].xml" first, then the
    // parts by rank: "_rels/.rels", "docProps/...", "xl/workbook.xml", its
    // relationships, then all others, each rank in the order added. The
    // parts added are handed over: the writer holds none after.
    Result<std::string, SpreadsheetFileError> finish();
    // The same package's bytes handed to `sink` as they are made (the
    // package is never held whole). Errors: finish's, and Zip when the sink
    // refuses.
    Result<void, SpreadsheetFileError> finish_to(const opc::ZipSink& sink);

private:
    std::vector<opc::ZipEntry> take_entries();
    struct PendingPart {
        std::string name, content_type, data;
        std::vector<opc::DeflatedPiece> deflated = {};
    };
    std::vector<PendingPart> parts_;
    std::vector<std::pair<std::string, std::string>> defaults_;
    std::vector<std::pair<std::string, RelationshipList>> rels_;  // by source, in order of first use
    // Each source's place in rels_: a book of thousands of sheets, each with
    // its drawing, notes and tables, adds a relationship per part, and a walk
    // of rels_ for each would make the save quadratic in them.
    std::map<std::string, std::size_t, std::less<>> rels_by_source_;
};

std::string write_relationships_xml(const RelationshipList& rels);

}  // namespace kg::formats::xlsx
