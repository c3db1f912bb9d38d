// Office Open XML packages: parts with content types, and the relationships
// between them, over a zip container. Reading keeps every part's bytes as
// they were, so a part this system does not model is written back unchanged;
// [Content_Types].xml keeps the entries it was read with (those of parts
// gone dropped, what new parts need added), byte for byte when they are all
// still what the parts need; a new package's is written deterministically.
//
// Editing and writing (the members marked below and `write_package`) are
// defined in the library `formats_opc_edit` (tests/support/), which only
// tests, simulators and tools link: no product library builds a package
// through this class.
//
// Reading refuses, with a message naming the part: a damaged or hostile zip
// (zip.h), a missing or malformed [Content_Types].xml, a part without a
// content type, a malformed relationships part (bad XML, a relationship
// without Id, Type or Target, a repeated Id), and an internal target that
// leaves the package or names a part that is not there (unless its type is
// one the caller lets point nowhere, listed then in `missing_targets`).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/result.h"
#include "formats/opc/xml.h"
#include "formats/opc/zip.h"

namespace kg::formats::opc {

struct Part {
    std::string name;  // "/ppt/slides/slide1.xml"
    std::string content_type;
    std::string data;

    friend bool operator==(const Part&, const Part&) = default;
};

struct Relationship {
    std::string id;
    std::string type;
    std::string target;  // as written
    bool external = false;

    friend bool operator==(const Relationship&, const Relationship&) = default;
};

// An entry of [Content_Types].xml: a Default (by extension) or an Override
// (by part name), as written.
struct ContentTypeEntry {
    bool is_default = false;
    std::string key;  // the Extension or the PartName
    std::string content_type;

    friend bool operator==(const ContentTypeEntry&, const ContentTypeEntry&) = default;
};

struct PackageLimits {
    ZipLimits zip;
    XmlLimits xml;
    std::size_t max_relationships = 100000;  // in one relationships part
    // Elements of [Content_Types].xml and every relationships part, in all.
    std::size_t max_total_elements = 1'000'000;
    // Relationship types whose internal target may be missing (a picture
    // whose image another program left out): the package still reads, and
    // the reader of the source part says what it lacks.
    std::vector<std::string> may_point_nowhere;
    // Every relationship may point to a missing part (other programs leave
    // such decks, and the presentation application opens them): the package
    // reads and lists them in `missing_targets`.
    bool any_may_point_nowhere = false;
};

// A relationship whose internal target is not in the package.
struct MissingTarget {
    std::string source;  // its source part ("/" for the package's own)
    Relationship relationship;
    std::string part;  // the part name its target means
};

class Package {
public:
    const std::vector<Part>& parts() const { return parts_; }
    const Part* part(std::string_view name) const;  // ASCII case ignored

    // The relationships of a part ("/" for the package's own), from its
    // relationships part; none when it has none.
    Result<std::vector<Relationship>> relationships(std::string_view source) const;

    // The relationships that point to a missing part, by relationships
    // part in the package's order: the first kMaxMissingTargetsListed of
    // them (a hostile file may hold a million), and how many there are.
    static constexpr std::size_t kMaxMissingTargetsListed = 1000;
    const std::vector<MissingTarget>& missing_targets() const { return missing_; }
    std::size_t missing_target_count() const { return missing_count_; }

    // ---- editing (formats_opc_edit)
    // Adds the part or replaces the one of the same name (kept in its place).
    void put_part(Part part);
    bool remove_part(std::string_view name);
    // Removes every named part there is (ASCII case ignored) in one pass;
    // returns how many were removed.
    std::size_t remove_parts(const std::vector<std::string>& names);

    // Content types by file extension (lower case) used where a part has no
    // override of its own.
    const std::map<std::string, std::string>& default_types() const;
    void set_default_type(std::string extension, std::string content_type);
    // Writes the source's relationships part (removed when the list is empty).
    void set_relationships(std::string_view source, const std::vector<Relationship>& rels);

    // [Content_Types].xml as read, its bytes and its entries in their order
    // (both empty for a package that was not read from a file).
    const std::string& content_types_as_read() const { return types_xml_; }
    const std::vector<ContentTypeEntry>& content_type_entries_as_read() const { return types_read_; }

    friend Result<Package> read_package(std::string_view bytes, const PackageLimits& limits);

private:
    std::vector<Part> parts_;
    // Each part's position in parts_, by its lower-cased name: a package of a
    // large deck holds thousands of parts (a tags part per shape), and a
    // look-up per write must not walk them all.
    std::unordered_map<std::string, std::size_t> index_;
    std::map<std::string, std::string> defaults_;
    std::vector<MissingTarget> missing_;
    std::size_t missing_count_ = 0;
    std::string types_xml_;
    std::vector<ContentTypeEntry> types_read_;
    PackageLimits limits_;
};

// Errors: "bad_package" (and the zip's or XML's message within it).
Result<Package> read_package(std::string_view bytes, const PackageLimits& limits = {});
// (formats_opc_edit)
Result<std::string> write_package(const Package& package);

// The relationships part of a source part: "/" -> "/_rels/.rels",
// "/ppt/slides/slide1.xml" -> "/ppt/slides/_rels/slide1.xml.rels".
std::string relationships_part_name(std::string_view source);
// The part name an internal target means, relative to its source part's
// folder (or absolute when it starts with "/"); none when it leaves the
// package root.
std::optional<std::string> resolve_target(std::string_view source, std::string_view target);
// A target that is only a fragment ("#_ftn1", a bookmark or note inside the
// source part's own document): it names no other part and stays as written.
bool is_fragment_target(std::string_view target);

// A part name's extension after its last dot, lower-cased ("" when none):
// the key of the content-type defaults.
std::string part_extension(std::string_view name);

inline constexpr std::string_view kRelationshipsType = "application/vnd.openxmlformats-package.relationships+xml";
inline constexpr std::string_view kContentTypesName = "[Content_Types].xml";
inline constexpr std::string_view kContentTypesNs = "http://schemas.openxmlformats.org/package/2006/content-types";
inline constexpr std::string_view kRelationshipsNs = "http://schemas.openxmlformats.org/package/2006/relationships";

}  // namespace kg::formats::opc
