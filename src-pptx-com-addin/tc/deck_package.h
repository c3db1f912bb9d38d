// A saved presentation held in memory, its parts found by name (ASCII case
// ignored). The zip is read by formats/opc with a presentation's limits
// (formats/pptx) on archive size, entry count, inflated sizes and inflation
// ratio.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "formats/opc/zip.h"
#include "src-pptx-com-addin/tc/xml_tree.h"

namespace kg::tc {

class DeckPackage {
public:
    explicit DeckPackage(std::vector<formats::opc::ZipEntry> entries) : entries_(std::move(entries)) {}
    // The entry's bytes, or none when no entry has that name.
    const std::string* entry(std::string_view name) const;

private:
    std::vector<formats::opc::ZipEntry> entries_;
};

// Errors: the zip reader's message.
Result<DeckPackage, ReadFailure> open_deck_package(std::string_view bytes);
// The largest deck open_deck_package reads ("the file is larger than N
// bytes" past it): a caller that reads the deck from a file reads no more.
std::size_t max_deck_bytes();
// Errors: "the deck has no <part>", "<part>: <XML reader's message>".
Result<XmlNode, ReadFailure> read_deck_xml(const DeckPackage& package, std::string_view part);
// Errors: "the deck has no <part>".
Result<std::string, ReadFailure> read_deck_bytes(const DeckPackage& package, std::string_view part);

}  // namespace kg::tc
