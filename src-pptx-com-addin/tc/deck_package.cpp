/*
 * Opens a presentation zip from memory and looks up its parts by name for the two readers, one
 * giving parsed XML and the other raw bytes, with each failure returned as a ReadFailure.
 */
#include "src-pptx-com-addin/tc/deck_package.h"

#include "base/unicode_text.h"
#include "formats/pptx/package_limits.h"

namespace kg::tc {

// If several entries match, the first wins. The pointer refers into this package and must not
// outlive it.
const std::string* DeckPackage::entry(std::string_view name) const {
    for (const auto& e : entries_)
        if (ascii_iequals(e.name, name)) return &e.data;
    return nullptr;
}

std::size_t max_deck_bytes() { return formats::pptx::presentation_zip_limits().max_archive_bytes; }

Result<DeckPackage, ReadFailure> open_deck_package(std::string_view bytes) {
    auto entries = formats::opc::read_zip(bytes, formats::pptx::presentation_zip_limits());
    if (!entries) return ReadFailure{entries.error().message};
    return DeckPackage(std::move(*entries));
}

Result<XmlNode, ReadFailure> read_deck_xml(const DeckPackage& package, std::string_view part) {
    const std::string* data = package.entry(part);
    if (data == nullptr) return ReadFailure{"the deck has no " + std::string(part)};
    auto root = parse_tc_xml(*data);
    if (!root) return ReadFailure{std::string(part) + ": " + root.error().text};
    return std::move(*root);
}

Result<std::string, ReadFailure> read_deck_bytes(const DeckPackage& package, std::string_view part) {
    const std::string* data = package.entry(part);
    if (data == nullptr) return ReadFailure{"the deck has no " + std::string(part)};
    // The bytes are copied, so the result does not depend on the package's lifetime.
    return *data;
}

}  // namespace kg::tc
