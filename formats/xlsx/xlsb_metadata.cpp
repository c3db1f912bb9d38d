/*
 * Reads the content types and relationships of a binary workbook package and checks part types
 * against them. Raw part bytes go through MetadataReader, which turns the XML events into a flat
 * list of the root's direct children; the callers then give those elements meaning. Relationship
 * entries are validated one by one, and a single bad one fails the whole list.
 * classify_zip_package chains these steps and turns a failure in any of them into a plain "no".
 */
#include "formats/xlsx/xlsb_metadata.h"

#include <optional>
#include <unordered_set>

#include "base/unicode_text.h"
#include "formats/opc/xml_events.h"

namespace kg::formats::xlsx {
namespace {

constexpr std::size_t kMaxMetadataBytes = 0x100000;
// The root counts as level 1, so 256 nested elements pass and the 257th is refused.
constexpr std::size_t kMaxMetadataDepth = 256;
// Accepted by check_xlsb_content_type in place of kXlsbWorkbookType, and for no other expected
// type.
constexpr std::string_view kMacroWorkbookType = "application/vnd.ms-excel.sheet.binary.macroEnabled.main";
// No prefix here is the start of another, so their order does not affect the result.
constexpr std::string_view kTypePrefixes[] = {
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/",
    "http://purl.oclc.org/ooxml/officeDocument/relationships/",
    "http://schemas.microsoft.com/office/2006/relationships/",
};

// Event handler that keeps only the root's direct children. A callback returns an empty string to
// go on or a message to stop. `root` and `ns` are held as views and must outlive the reader.
class MetadataReader final : public opc::XmlEventHandler {
public:
    MetadataReader(std::string_view root, std::string_view ns) : root_(root), ns_(ns) {}
    std::vector<MetadataElement> elements;
    // Set by fail(), so that read_package_metadata can tell a refusal made here from a syntax
    // error found by the parser.
    std::optional<SpreadsheetFileError> error;
    // Number of elements now open: 0 outside the root, 1 directly inside it.
    std::size_t depth = 0;
    bool root_open = false, root_closed = false;

    std::string on_start(std::string_view ns, std::string_view local,
                         const std::vector<opc::XmlEventAttribute>& attributes, bool) override {
        if (depth == 0) {
            // Testing root_closed also refuses a second root after the first has ended.
            if (root_closed || ns != ns_ || local != root_) return fail("invalid package metadata root");
            root_open = true;
        } else if (depth == 1 && ns == ns_) {
            MetadataElement element;
            element.name = std::string(local);
            for (const auto& a : attributes)
                if (a.ns.empty()) element.attributes.emplace_back(std::string(a.local), std::string(a.value));
            elements.push_back(std::move(element));
        }
        // Counted for ignored elements too, because on_end takes one off for whatever element
        // closes.
        if (++depth > kMaxMetadataDepth) return fail("package metadata is nested too deeply");
        return {};
    }
    std::string on_end() override {
        // Without this test the unsigned depth would wrap around to a huge value.
        if (depth == 0) return fail("unexpected metadata end");
        if (--depth == 0) root_closed = true;
        return {};
    }
    std::string on_text(std::string_view text) override {
        // Text inside the root is ignored; outside it only white space may stand.
        if (depth == 0 && !trim_unicode_space(text).empty()) return fail("text outside package metadata");
        return {};
    }
    std::string on_doctype() override { return fail("DOCTYPE in package metadata is unsupported"); }

private:
    std::string_view root_, ns_;
    std::string fail(std::string_view message) {
        // The cause begins with "XLSB: " and so is not empty, which is what makes the returned
        // string a stop signal.
        error = xlsb_invalid(message);
        return error->cause;
    }
};

// "_rels/.rels", "_rels/{name}.rels" or "{dir}/_rels/{name}.rels".
std::string xlsb_relationships_part(std::string_view source) {
    if (source.empty()) return "_rels/.rels";
    const auto slash = source.rfind('/');
    if (slash == std::string_view::npos) return "_rels/" + std::string(source) + ".rels";
    // "xl/workbook.bin" gives "xl/_rels/workbook.bin.rels".
    return std::string(source.substr(0, slash)) + "/_rels/" + std::string(source.substr(slash + 1)) + ".rels";
}

}  // namespace

SpreadsheetFileError xlsb_invalid(std::string_view message) {
    return SpreadsheetFileError{FileErrorKind::Invalid, "XLSB: " + std::string(message)};
}

// Returns the first match, as a pointer into this element: it is valid only while the element
// lives and its attributes stay unchanged. Null means absent, which callers keep apart from an
// empty value.
const std::string* MetadataElement::attribute(std::string_view key) const {
    for (const auto& [k, v] : attributes)
        if (k == key) return &v;
    return nullptr;
}

Result<std::vector<MetadataElement>, SpreadsheetFileError> read_package_metadata(std::string_view bytes,
                                                                                 std::string_view root,
                                                                                 std::string_view ns) {
    MetadataReader reader(root, ns);
    if (auto failed = opc::read_xml_events(bytes, reader)) {
        // The reader's own error comes first, since it carries the Invalid kind; what remains is
        // reported as Xml.
        if (reader.error) return *reader.error;
        return SpreadsheetFileError{FileErrorKind::Xml, failed->message};
    }
    // Catches input that ends without a parser error but whose root was not seen to close.
    if (!reader.root_closed) return xlsb_invalid("incomplete package metadata");
    return std::move(reader.elements);
}

Result<std::vector<MetadataElement>, SpreadsheetFileError> read_xlsb_content_types(const ZipPackage& package) {
    auto bytes = package.read_part("[Content_Types].xml", kMaxMetadataBytes);
    if (!bytes) return bytes.error();
    // The outer result tells of a failed read, the inner optional of a part that is not in the
    // package.
    if (!*bytes) return xlsb_invalid("missing content types");
    return read_package_metadata(**bytes, "Types", kContentTypesNamespace);
}

Result<std::vector<PackageRelationship>, SpreadsheetFileError> read_xlsb_relationships(const ZipPackage& package,
                                                                                       std::string_view source) {
    auto bytes = package.read_part(xlsb_relationships_part(source), kMaxMetadataBytes);
    if (!bytes) return bytes.error();
    if (!*bytes) return xlsb_invalid("missing relationships for " + std::string(source));
    auto elements = read_package_metadata(**bytes, "Relationships", kPackageRelationshipsNamespace);
    if (!elements) return elements.error();
    std::vector<PackageRelationship> out;
    // The views stay valid because `elements` is not changed during the loop and rel.id is a copy,
    // not a move.
    std::unordered_set<std::string_view> ids;  // views of the elements' ids
    for (const MetadataElement& e : *elements) {
        if (e.name != "Relationship") continue;
        const std::string* id = e.attribute("Id");
        if (id == nullptr || id->empty()) return xlsb_invalid("relationship has no ID");
        if (!ids.insert(*id).second) return xlsb_invalid("duplicate relationship ID");
        const std::string* type = e.attribute("Type");
        if (type == nullptr) return xlsb_invalid("relationship has no type");
        const std::string* target = e.attribute("Target");
        if (target == nullptr) return xlsb_invalid("relationship has no target");
        PackageRelationship rel;
        rel.id = *id;
        // Set first and overwritten when a prefix matches, so an unknown type can't be mistaken
        // for a short name like "officeDocument".
        rel.type = "unsupported:" + *type;
        for (std::string_view prefix : kTypePrefixes)
            if (type->starts_with(prefix)) {
                rel.type = type->substr(prefix.size());
                break;
            }
        const std::string* mode = e.attribute("TargetMode");
        // Only the exact spelling "External" counts; a missing or different mode makes the target
        // internal.
        rel.external = mode != nullptr && *mode == "External";
        // An internal target is resolved against the source part, while an external one need not
        // name a part at all.
        rel.target = rel.external ? *target : resolve_relationship_target(source, *target);
        out.push_back(std::move(rel));
    }
    return out;
}

Result<void, SpreadsheetFileError> check_xlsb_content_type(const std::vector<MetadataElement>& content_types,
                                                           std::string_view part, std::string_view expected) {
    // Both sides are normalized before comparing, so spellings that normalize alike are the same
    // part.
    const std::string normalized = normalize_part_name(part);
    std::optional<std::string> type;
    bool decided = false;
    for (const MetadataElement& e : content_types) {
        if (e.name != "Override") continue;
        const std::string* name = e.attribute("PartName");
        if (name == nullptr || normalize_part_name(*name) != normalized) continue;
        if (const std::string* t = e.attribute("ContentType")) type = *t;
        // The matching Override settles the matter even without a ContentType: `type` then stays
        // empty and the check fails, with no fallback to a Default.
        decided = true;
        break;
    }
    if (!decided) {
        const auto dot = part.rfind('.');
        // "xl/workbook.bin" gives "bin"; a name without a dot is compared whole.
        const std::string_view extension = dot == std::string_view::npos ? part : part.substr(dot + 1);
        for (const MetadataElement& e : content_types) {
            if (e.name != "Default") continue;
            const std::string* ext = e.attribute("Extension");
            if (ext == nullptr || !ascii_iequals(*ext, extension)) continue;
            if (const std::string* t = e.attribute("ContentType")) type = *t;
            break;
        }
    }
    if (type && (*type == expected || (expected == kXlsbWorkbookType && *type == kMacroWorkbookType))) return {};
    return xlsb_invalid("wrong or missing content type for " + std::string(part));
}

// Needs exactly one officeDocument relationship, and an internal one, since an external target has
// no content type in this package. The target's type is looked up by name alone; the part itself
// is not opened.
bool classify_zip_package(std::string_view bytes) {
    // Only the package's content types and relationships decide; the sheets
    // are not inflated for it.
    auto package = open_zip_package_parts(bytes, std::vector<std::string>{"[Content_Types].xml", "_rels/.rels"});
    if (!package) return false;
    auto types = read_xlsb_content_types(*package);
    if (!types) return false;
    auto rels = read_xlsb_relationships(*package, "");
    if (!rels) return false;
    const PackageRelationship* office = nullptr;
    for (const PackageRelationship& r : *rels) {
        if (r.type != "officeDocument") continue;
        if (office != nullptr) return false;
        office = &r;
    }
    if (office == nullptr || office->external) return false;
    return check_xlsb_content_type(*types, office->target, kXlsbWorkbookType).ok();
}

}  // namespace kg::formats::xlsx
