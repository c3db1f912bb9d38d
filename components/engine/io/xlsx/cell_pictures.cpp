/*
 * Reads and writes the images a workbook holds as cell values, stored in the package as rich
 * values reached through the metadata part. Reading builds one slot per rich value, then follows
 * indexes from value block to future block to rich value, so the returned list has one entry per
 * value block, null where no picture is usable. PictureReader carries the cache, the byte total
 * and the warnings through that walk. For writing, CellPictureTable::intern must first number the
 * distinct pictures; write_cell_pictures then lays out the same chain with one position used at
 * each step.
 */
#include "components/engine/io/xlsx/cell_pictures.h"

#include <charconv>
#include <map>

#include "base/unicode_text.h"
#include "components/model/workbook/cell_picture_limits.h"
#include "formats/xlsx/names.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;
using kg::formats::opc::XmlNode;
using x::FileErrorKind;
using x::SpreadsheetFileError;

namespace {

// 128 MiB, that is 128 * 1,048,576 bytes, summed over a workbook's distinct pictures. Reading
// skips a picture that would pass it, while writing fails as a whole.
constexpr std::size_t kMaxWorkbookPictureBytes = 134217728;
// Bounds each metadata record list on reading and the picture count on writing, so a list the
// writer accepts is also within what the reader takes.
constexpr std::size_t kMaxRecords = 100000;
// Marks the extension that holds a future block's rich-value index. The reader matches it without
// regard to ASCII case; the writer emits it in this spelling.
constexpr std::string_view kRvbUri = "{3E2802C4-A4D2-4D8B-9148-E3BE6C30E623}";
constexpr std::string_view kPartHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Big-endian, with no bounds check: the caller must know that b[at + 3] exists. The casts widen
// each byte to 32 unsigned bits before its shift, so a top byte of 0x80 or more does not reach a
// sign bit.
std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}
std::uint32_t be16(std::span<const std::uint8_t> b, std::size_t at) { return (std::uint32_t{b[at]} << 8) | b[at + 1]; }

// The size a JPEG's first frame header gives; none when the markers end first.
std::optional<std::pair<std::uint32_t, std::uint32_t>> jpeg_size(std::span<const std::uint8_t> b) {
    // Starts after the two-byte start marker, which sniff_cell_picture_image has already matched.
    // At the top of each pass `at` stands on the 0xFF that opens a marker.
    std::size_t at = 2;
    while (at < b.size()) {
        if (b[at] != 0xFF) return std::nullopt;
        while (at < b.size() && b[at] == 0xFF) ++at;
        // A marker may be preceded by several 0xFF fill bytes, so the loop above can run to the
        // end of the data without finding a code.
        if (at >= b.size()) return std::nullopt;
        const std::uint8_t code = b[at];
        // At the end of the image or the start of the scan data there are no more header segments
        // to walk, and entropy-coded bytes could be mistaken for markers.
        if (code == 0xD9 || code == 0xDA) return std::nullopt;
        // These markers stand alone with no length field; reading one would take the next marker's
        // bytes for a size.
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) {
            ++at;
            continue;
        }
        if (at + 2 >= b.size()) return std::nullopt;
        const std::uint32_t length = be16(b, at + 1);
        // The length counts its own two bytes, so less than 2 is malformed. The segment ends at at
        // + 1 + length, which may equal the size of the data but not pass it.
        if (length < 2 || at + 1 + length > b.size()) return std::nullopt;
        // The range 0xC0 to 0xCF holds the frame headers except for three codes: 0xC4 and 0xCC
        // define tables and 0xC8 is reserved.
        const bool frame = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
        // After the code come two length bytes and one precision byte, then the height at at + 4
        // and the width at at + 6. The pair is returned width first, the reverse of the stored
        // order.
        if (frame && length > 7 && at + 7 < b.size()) return std::pair{be16(b, at + 6), be16(b, at + 4)};
        // Moves past the code and the segment to the next 0xFF. With the code at 3 and a length of
        // 16, the next marker is expected at 20.
        at += 1 + length;
    }
    return std::nullopt;
}

// Parses a whole decimal index with at most one leading plus: "7" and "+7" give 7, while "", "+",
// "++7", "-1", "7 " and anything above 32 bits give none.
std::optional<std::uint32_t> rich_value_index(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    std::uint32_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops quietly at the first character it cannot use, so the end pointer has to be
    // compared as well to refuse trailing text.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// Reading state of one workbook's pictures.
struct PictureReader {
    // Both references are borrowed, so the package and the warnings must outlive the reader.
    const x::ZipPackage& package;
    x::ImportWarnings& warnings;
    // Keyed by normalized part name and alternative text. Rich values that agree in both share one
    // object, which intern later relies on, since it compares addresses; the same image under two
    // texts is loaded and counted twice.
    std::map<std::pair<std::string, std::string>, SharedCellPicture> cache;
    // Bytes of the pictures kept so far. Cache hits and rejected pictures add nothing.
    std::size_t total = 0;

    void warn(std::string text) { x::push_import_warning_owned(warnings, std::move(text)); }

    // The target of the one relationship of that type name: none (with a
    // warning) when it is external or two of them disagree.
    std::optional<std::string> find_by_type(const std::vector<std::pair<std::string, x::Relationship>>& rels,
                                            std::string_view type) {
        // When no relationship has the type this stays empty and no warning is given, so a caller
        // that needs the part adds its own.
        std::optional<std::string> found;
        for (const auto& [source, r] : rels) {
            if (x::relationship_type_name(r.type) != type) continue;
            if (r.external) {
                warn("external " + std::string(type) + " relationship is unsupported; cell pictures may be missing");
                return std::nullopt;
            }
            // Targets are relative to the part that holds the relationship, which is why each one
            // travels with its source: the same target text in two parts may lead to different
            // places.
            const std::string target = x::resolve_relationship_target(source, r.target);
            if (!found) found = target;
            else if (x::normalize_part_name(*found) != x::normalize_part_name(target)) {
                // Repeats that lead to the same normalized part are accepted, so the workbook and
                // the metadata part may both point to it.
                warn("conflicting " + std::string(type) + " relationships; cell pictures may be missing");
                return std::nullopt;
            }
        }
        return found;
    }

    // A parsed part with the expected root; none (with a warning) when not usable.
    Result<std::optional<XmlNode>, SpreadsheetFileError> xml_part(const std::string& name, std::string_view root) {
        // Three outcomes: a missing or too large part is an empty optional with a warning, any
        // other read failure is returned as an error that ends the import, and a part that was
        // read goes on to the parser.
        auto bytes = package.read_part(name, kCellPictureMaxBytes);
        if (!bytes || !bytes->has_value()) {
            if (!bytes && bytes.error().kind != FileErrorKind::TooLarge) return bytes.error();
            warn("missing or damaged cell-picture part " + name + ": " + (bytes ? "" : x::fmt_open_error(bytes.error())));
            return std::optional<XmlNode>();
        }
        auto tree = formats::opc::parse_xml(**bytes, x::xml_part_limits());
        // XML that does not parse or has another root counts as unusable content, not as a failure
        // of the import.
        if (!tree || x::local_name(tree->name) != root) {
            warn("invalid cell-picture part " + name);
            return std::optional<XmlNode>();
        }
        return std::optional<XmlNode>(std::move(*tree));
    }

    // Passing the record limit is an error, but a wrong count attribute only warns and the records
    // really present are used: count="3" over two children returns those two.
    Result<std::vector<const XmlNode*>, SpreadsheetFileError> records(const XmlNode& element, std::string_view child) {
        auto list = x::xml_children(element, child);
        if (list.size() > kMaxRecords) return SpreadsheetFileError{FileErrorKind::Invalid, "too many cell-picture metadata records"};
        // An unreadable count parses to none, which never equals the list size and so warns too.
        // The plus sign is tested apart because rich_value_index accepts it.
        if (auto count = x::xml_attr(element, "count"))
            if (rich_value_index(*count) != list.size() || count->starts_with('+'))
                warn("cell-picture " + std::string(x::local_name(element.name)) + " count does not match its records");
        return list;
    }

    // Follows one rich value to its image: its "s" picks a structure, the structure's keys name
    // its values, the identifier value picks a relationship entry, and that entry's id picks the
    // image part. A null result means no picture; the caller warns for each null, so the checks
    // without a message of their own are still reported.
    SharedCellPicture picture(const XmlNode& rv, const std::vector<const XmlNode*>& structures,
                              const std::vector<const XmlNode*>& rels, const x::RelationshipIndex& image_rels,
                              const std::string& rel_part) {
        auto s = rich_value_index(x::xml_attr(rv, "s").value_or(""));
        if (!s || *s >= structures.size() || x::xml_attr(*structures[*s], "t").value_or("") != "_localImage") return nullptr;
        const auto keys = x::xml_children(*structures[*s], "k");
        const auto values = x::xml_children(rv, "v");
        // Keys and values are matched by position alone, so differing counts leave no reliable
        // pairing. The check also keeps values[i] below in range.
        if (keys.size() != values.size()) return nullptr;
        auto field = [&](std::string_view name, std::string_view type) -> std::optional<std::string> {
            for (std::size_t i = 0; i < keys.size(); ++i)
                if (x::xml_attr(*keys[i], "n").value_or("") == name) {
                    // The first key of that name decides; if its type differs the field counts as
                    // absent, even when a later key would fit.
                    if (x::xml_attr(*keys[i], "t").value_or("") != type) return std::nullopt;
                    return x::xml_text(*values[i]);
                }
            return std::nullopt;
        };
        auto id_text = field("_rvRel:LocalImageIdentifier", "i");
        if (!id_text) return nullptr;
        // A zero-based position in the list of "rel" elements, not a relationship id; the id is
        // read from the element found there.
        auto rel_index = rich_value_index(*id_text);
        if (!rel_index || *rel_index >= rels.size()) return nullptr;
        auto id = x::xml_attr(*rels[*rel_index], "id");
        if (!id) return nullptr;
        const x::Relationship* image = image_rels.find(*id);
        if (image == nullptr) return nullptr;
        // A repeated id would make the image depend on which relationship was found first, so it
        // is refused together with external targets and other types.
        if (image_rels.repeated(*id) || x::relationship_type_name(image->type) != "image" || image->external) {
            warn("a cell picture has an external or invalid image relationship; kept its scalar fallback");
            return nullptr;
        }
        // The text is optional: a structure without it, or with another type for it, gives an
        // empty string and the picture is still loaded.
        const std::string alt = field("Text", "s").value_or("");
        const std::string target = x::resolve_relationship_target(rel_part, image->target);
        const auto key = std::pair{x::normalize_part_name(target), alt};
        // Looked up before the part is read, so a picture used by many rich values costs one read
        // and counts once towards the workbook limit.
        if (auto it = cache.find(key); it != cache.end()) return it->second;
        auto bytes = package.read_part(target, kCellPictureMaxBytes);
        if (!bytes || !bytes->has_value()) {
            warn("missing, damaged or oversized cell picture " + target + ": " +
                 (bytes ? std::string("missing part ") + target : x::fmt_open_error(bytes.error())) +
                 "; kept its scalar fallback");
            return nullptr;
        }
        const std::string_view data = **bytes;
        // Only a view of the bytes just read; the picture made below takes its own copy.
        const std::span<const std::uint8_t> raw(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
        auto kind = sniff_cell_picture_image(raw);
        if (!kind) {
            warn("a cell picture is not a supported PNG/JPEG or exceeds 8192 pixels per side / 16 million pixels; "
                 "kept its scalar fallback");
            return nullptr;
        }
        // Tested before adding, so `total` never passes the limit and a refused picture leaves it
        // unchanged.
        if (total + data.size() > kMaxWorkbookPictureBytes) {
            warn("cell pictures exceed the 128 MiB workbook limit; remaining pictures kept their scalar fallbacks");
            return nullptr;
        }
        total += data.size();
        auto made = std::make_shared<const CellPicture>(CellPicture{{raw.begin(), raw.end()}, kind->first, alt});
        // Successes alone are cached, so a bad image used by several rich values is tried and
        // reported for each of them.
        cache.emplace(key, made);
        return made;
    }
};

using SourcedRels = std::vector<std::pair<std::string, x::Relationship>>;

// Appends the part's relationships with the part as their source. A too large list is an error;
// any other read failure adds nothing, and the search by type that follows then finds what the
// earlier parts supplied, if anything.
Result<void, SpreadsheetFileError> add_rels(const x::ZipPackage& package, const std::string& part, SourcedRels& into) {
    auto rels = x::read_part_relationships(package, part);
    if (!rels) {
        if (rels.error().kind == FileErrorKind::TooLarge) return rels.error();
        return {};
    }
    for (auto& r : *rels) into.emplace_back(part, std::move(r));
    return {};
}

}  // namespace

// Returns the media type and the file extension, judged from the leading bytes and not from a part
// name or declared type. Only headers are examined; the pixel data is not decoded.
std::optional<std::pair<std::string, std::string>> sniff_cell_picture_image(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t kPng[16] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A,
                                              0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52};
    std::optional<std::pair<std::uint32_t, std::uint32_t>> size;
    std::pair<std::string, std::string> kind;
    // The 16 fixed bytes are followed by width and height, four bytes each at 16 and 20. The
    // minimum of 33 is the signature plus a whole first chunk: 8 + 4 + 4 + 13 + 4.
    if (b.size() >= 33 && std::equal(std::begin(kPng), std::end(kPng), b.begin())) {
        size = std::pair{be32(b, 16), be32(b, 20)};
        kind = {"image/png", "png"};
    } else if (b.size() > 2 && b[0] == 0xFF && b[1] == 0xD8) {
        size = jpeg_size(b);
        kind = {"image/jpeg", "jpeg"};
    }
    if (!size) return std::nullopt;
    const auto [w, h] = *size;
    // Both limits matter: 8192 by 8192 passes the side limit but has 67,108,864 pixels, well over
    // the 16 million the messages give. The product is taken in 64 bits.
    if (w < 1 || h < 1 || w > kCellPictureMaxSide || h > kCellPictureMaxSide || std::uint64_t{w} * h > kCellPictureMaxPixels) return std::nullopt;
    return kind;
}

// An empty list means the book has no cell pictures or their metadata could not be used. Otherwise
// entry i belongs to the i-th value block, so callers must allow for null entries.
Result<std::vector<SharedCellPicture>, SpreadsheetFileError> read_cell_pictures(
    const x::ZipPackage& package, std::string_view workbook_part, const x::RelationshipList& workbook_relationships,
    x::ImportWarnings& warnings) {
    using Pictures = std::vector<SharedCellPicture>;
    PictureReader reader{package, warnings, {}, 0};
    // Grows along the way: the workbook's relationships, then those of the metadata part, then
    // those of the values part. Each later search covers all gathered so far, so a part is found
    // whichever of these holds its relationship.
    SourcedRels rels;
    for (const auto& r : workbook_relationships) rels.emplace_back(std::string(workbook_part), r);
    auto metadata_name = reader.find_by_type(rels, "sheetMetadata");
    // Silent when there is simply no metadata part, which is normal for a book without such cells.
    if (!metadata_name) return Pictures{};
    auto metadata = reader.xml_part(*metadata_name, "metadata");
    if (!metadata) return metadata.error();
    if (!metadata->has_value()) return Pictures{};
    const XmlNode& meta = **metadata;
    const XmlNode* types = x::xml_child(meta, "metadataTypes");
    if (types == nullptr) return Pictures{};
    auto type_records = reader.records(*types, "metadataType");
    if (!type_records) return type_records.error();
    std::optional<std::uint32_t> rich_type;
    for (std::size_t i = 0; i < type_records->size(); ++i) {
        if (x::xml_attr(*(*type_records)[i], "name").value_or("") != "XLRICHVALUE") continue;
        if (rich_type) {
            reader.warn("duplicate XLRICHVALUE metadata types; cell pictures were not loaded");
            return Pictures{};
        }
        // Type numbers count from one, as the "t" attributes do: if XLRICHVALUE is listed second,
        // blocks refer to it as 2.
        rich_type = static_cast<std::uint32_t>(i + 1);
    }
    if (!rich_type) return Pictures{};
    if (auto added = add_rels(package, *metadata_name, rels); !added) return added.error();
    auto values_name = reader.find_by_type(rels, "rdRichValue");
    if (!values_name) {
        reader.warn("missing rich-value data relationship; cell pictures were not loaded");
        return Pictures{};
    }
    if (auto added = add_rels(package, *values_name, rels); !added) return added.error();
    auto structures_name = reader.find_by_type(rels, "rdRichValueStructure");
    auto rel_name = reader.find_by_type(rels, "richValueRel");
    if (!structures_name || !rel_name) {
        reader.warn("missing rich-value structure or image relationships; cell pictures were not loaded");
        return Pictures{};
    }
    auto values = reader.xml_part(*values_name, "rvData");
    if (!values) return values.error();
    auto structures = reader.xml_part(*structures_name, "rvStructures");
    if (!structures) return structures.error();
    auto rel_index = reader.xml_part(*rel_name, "richValueRels");
    if (!rel_index) return rel_index.error();
    // xml_part has already warned about whichever part is unusable.
    if (!values->has_value() || !structures->has_value() || !rel_index->has_value()) return Pictures{};
    auto image_rels = x::read_part_relationships(package, *rel_name);
    if (!image_rels && image_rels.error().kind == FileErrorKind::TooLarge) return image_rels.error();
    // If the relationships could not be read, an empty index takes their place, so each rich value
    // fails its lookup and becomes null instead of ending the import.
    const x::RelationshipIndex image_rel_ids = image_rels ? x::RelationshipIndex(*image_rels) : x::RelationshipIndex();
    auto s_records = reader.records(**structures, "s");
    if (!s_records) return s_records.error();
    auto rel_records = reader.records(**rel_index, "rel");
    if (!rel_records) return rel_records.error();
    auto rv_records = reader.records(**values, "rv");
    if (!rv_records) return rv_records.error();
    Pictures by_value;
    for (const XmlNode* rv : *rv_records) {
        // A null is stored as well, because the future blocks refer to rich values by position.
        by_value.push_back(reader.picture(*rv, *s_records, *rel_records, image_rel_ids, *rel_name));
        if (!by_value.back())
            reader.warn("some rich values are unsupported or malformed; their scalar fallbacks were retained (cell "
                        "pictures may be missing)");
    }
    const XmlNode* future = nullptr;
    for (const XmlNode* f : x::xml_children(meta, "futureMetadata"))
        if (x::xml_attr(*f, "name").value_or("") == "XLRICHVALUE") {
            future = f;
            break;
        }
    if (future == nullptr) {
        reader.warn("missing XLRICHVALUE future metadata; cell pictures were not loaded");
        return Pictures{};
    }
    auto future_records = reader.records(*future, "bk");
    if (!future_records) return future_records.error();
    // Entry i is the rich value that future block i names, or none.
    std::vector<std::optional<std::uint32_t>> value_of_future;
    for (const XmlNode* bk : *future_records) {
        std::optional<std::uint32_t> index;
        if (const XmlNode* list = x::xml_child(*bk, "extLst"))
            for (const XmlNode* ext : x::xml_children(*list, "ext"))
                if (kg::ascii_iequals(x::xml_attr(*ext, "uri").value_or(""), kRvbUri)) {
                    // The first extension with the matching identifier settles the block, even if
                    // it has no "rvb" child or no usable index.
                    if (const XmlNode* rvb = x::xml_child(*ext, "rvb")) index = x::xml_attr_u32(*rvb, "i");
                    break;
                }
        // Added even when empty; leaving a block out would shift the later ones and give cells the
        // wrong picture.
        value_of_future.push_back(index);
    }
    const XmlNode* value_meta = x::xml_child(meta, "valueMetadata");
    if (value_meta == nullptr) return Pictures{};
    auto value_records = reader.records(*value_meta, "bk");
    if (!value_records) return value_records.error();
    Pictures out;
    for (const XmlNode* bk : *value_records) {
        SharedCellPicture picture;
        for (const XmlNode* rc : x::xml_children(*bk, "rc")) {
            // A record of another type, or one without "t", is passed over. The first record of
            // the rich-value type decides, and one whose index is bad leaves the picture null.
            if (x::xml_attr_u32(*rc, "t") != rich_type) continue;
            auto v = x::xml_attr_u32(*rc, "v");
            // Each link is checked before use. For example v="2" reads future entry 2, and if that
            // holds 5 the cell gets by_value[5], provided both lists are long enough.
            if (v && *v < value_of_future.size() && value_of_future[*v] && *value_of_future[*v] < by_value.size())
                picture = by_value[*value_of_future[*v]];
            break;
        }
        out.push_back(std::move(picture));
    }
    return out;
}

// Returns the picture's one-based number, matching the order of the value blocks written later:
// two new pictures give 1 and 2, and the first one again gives 1. Identity is the object's
// address, not its contents. The picture must not be null, since write_cell_pictures dereferences
// each entry.
std::uint32_t CellPictureTable::intern(const SharedCellPicture& picture) {
    // The size is taken before the insertion below, so it is the new entry's zero-based position;
    // for a known picture emplace leaves the stored position alone.
    auto [it, fresh] = index.emplace(picture.get(), static_cast<std::uint32_t>(pictures.size()));
    if (fresh) pictures.push_back(picture);
    return it->second + 1;
}

namespace {

// The metadata part: the pictures' rich-value blocks (type 1) and, for
// dynamic-array formulas (cells with cm="1"), one cell block of type XLDAPR.
void write_metadata_part(const CellPictureTable& table, x::PackageWriter& writer, std::string_view workbook_part,
                         bool dynamic_arrays) {
    const std::string n = std::to_string(table.pictures.size());
    const bool pictures = !table.pictures.empty();
    std::string types;
    if (pictures)
        types += "<metadataType name=\"XLRICHVALUE\" minSupportedVersion=\"120000\" copy=\"1\" pasteAll=\"1\" "
                 "pasteValues=\"1\" merge=\"1\" splitFirst=\"1\" rowColShift=\"1\" clearFormats=\"1\" "
                 "clearComments=\"1\" assign=\"1\" cellMeta=\"0\"/>";
    // Appended after the picture type on purpose: the order fixes the type numbers, so this one is
    // 2 beside pictures and 1 alone, as the cell block further down writes it.
    if (dynamic_arrays)
        types += "<metadataType name=\"XLDAPR\" minSupportedVersion=\"120000\" copy=\"1\" pasteAll=\"1\" "
                 "pasteValues=\"1\" merge=\"1\" splitFirst=\"1\" rowColShift=\"1\" clearFormats=\"1\" "
                 "clearComments=\"1\" assign=\"1\" coerce=\"1\" cellMeta=\"1\"/>";
    std::string meta(kPartHead);
    meta += "<metadata xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:rv=\"http://schemas.microsoft.com/office/spreadsheetml/2017/richdata\" "
            "xmlns:xda=\"http://schemas.microsoft.com/office/spreadsheetml/2017/dynamicarray\"><metadataTypes count=\"" +
            std::to_string((pictures ? 1 : 0) + (dynamic_arrays ? 1 : 0)) + "\">" + types + "</metadataTypes>";
    if (pictures) {
        meta += "<futureMetadata name=\"XLRICHVALUE\" count=\"" + n + "\">";
        // Future block j names rich value j, and value block j below names future block j, so one
        // position serves the whole chain.
        for (std::size_t j = 0; j < table.pictures.size(); ++j)
            meta += "<bk><extLst><ext uri=\"" + std::string(kRvbUri) + "\"><rv:rvb i=\"" + std::to_string(j) +
                    "\"/></ext></extLst></bk>";
        meta += "</futureMetadata>";
    }
    // Cell metadata has to come before value metadata in the part, hence this block stands between
    // the two picture blocks.
    if (dynamic_arrays)
        meta += "<futureMetadata name=\"XLDAPR\" count=\"1\"><bk><extLst><ext uri=\"{bdbb8cdc-fa1e-496e-a857-3c3f30c029c3}\">"
                "<xda:dynamicArrayProperties fDynamic=\"1\" fCollapsed=\"0\"/></ext></extLst></bk></futureMetadata>"
                "<cellMetadata count=\"1\"><bk><rc t=\"" + std::string(pictures ? "2" : "1") + "\" v=\"0\"/></bk></cellMetadata>";
    if (pictures) {
        meta += "<valueMetadata count=\"" + n + "\">";
        for (std::size_t j = 0; j < table.pictures.size(); ++j) meta += "<bk><rc t=\"1\" v=\"" + std::to_string(j) + "\"/></bk>";
        meta += "</valueMetadata>";
    }
    meta += "</metadata>";
    writer.add_part("xl/metadata.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheetMetadata+xml",
                    std::move(meta));
    writer.add_relationship(workbook_part, "sheetMetadata", "metadata.xml");
}

}  // namespace

// The parts depend on a common order: picture i is rich value i, relationship entry i and value
// block i. An error can come after some images were added to the writer, which then holds an
// incomplete set of parts.
Result<void, SpreadsheetFileError> write_cell_pictures(const CellPictureTable& table, x::PackageWriter& writer,
                                                       std::string_view workbook_part, bool dynamic_arrays) {
    // Dynamic arrays need the metadata part even without pictures; with neither, nothing is
    // written.
    if (table.pictures.empty()) {
        if (dynamic_arrays) write_metadata_part(table, writer, workbook_part, true);
        return {};
    }
    if (table.pictures.size() > kMaxRecords) return SpreadsheetFileError{FileErrorKind::Invalid, "too many cell pictures"};
    const std::string rel_part = "xl/richData/richValueRel.xml";
    std::string values, rels;
    std::size_t total = 0;
    bool png_default = false, jpeg_default = false;
    for (std::size_t i = 0; i < table.pictures.size(); ++i) {
        const CellPicture& p = *table.pictures[i];
        if (p.data.size() > kCellPictureMaxBytes || total + p.data.size() > kMaxWorkbookPictureBytes)
            return SpreadsheetFileError{FileErrorKind::Invalid, "cell pictures exceed the 16 MiB image or 128 MiB workbook limit"};
        total += p.data.size();
        // The type is taken from the bytes again, so the extension and declared media type follow
        // the data, and an image the reader would refuse is not written.
        auto kind = sniff_cell_picture_image(p.data);
        if (!kind)
            return SpreadsheetFileError{FileErrorKind::Invalid,
                                        "cell pictures must be PNG/JPEG with at most 8192 pixels per side and 16 million pixels"};
        // Refers to the flag for this extension, so each default content type is registered once
        // however many images share it.
        bool& has_default = kind->second == "png" ? png_default : jpeg_default;
        if (!has_default) writer.add_default(kind->second, kind->first);
        has_default = true;
        // File names count from one while the index in the rich value counts from zero: the first
        // PNG is cellImage1.png and its value is 0.
        const std::string name = "cellImage" + std::to_string(i + 1) + "." + kind->second;
        writer.add_part("xl/media/" + name, "", std::string(p.data.begin(), p.data.end()));
        // The id is given by the writer, so it must be obtained before the matching "rel" element
        // can be built. The relationship belongs to rel_part, although that part itself is added
        // further down.
        const std::string id = writer.add_relationship(rel_part, "image", "../media/" + name);
        rels += "<rel r:id=\"" + x::escape_xml_attr(id) + "\"/>";
        // The three values must stay in the order of the keys in the structure part below; readers
        // pair them by position, and picture() refuses a value whose count differs.
        values += "<rv s=\"0\"><v>" + std::to_string(i) + "</v><v>5</v><v>" + x::escape_xml_text(p.alt) + "</v></rv>";
    }
    const std::string n = std::to_string(table.pictures.size());
    writer.add_part("xl/richData/rdrichvalue.xml", "application/vnd.ms-excel.rdRichValue+xml",
                    std::string(kPartHead) +
                        "<rvData xmlns=\"http://schemas.microsoft.com/office/spreadsheetml/2017/richdata\" count=\"" + n +
                        "\">" + values + "</rvData>");
    writer.add_relationship(workbook_part, "http://schemas.microsoft.com/office/2017/06/relationships/rdRichValue",
                            "richData/rdrichvalue.xml");
    // A single structure is enough, since each rich value above refers to structure 0.
    writer.add_part("xl/richData/rdrichvaluestructure.xml", "application/vnd.ms-excel.rdRichValueStructure+xml",
                    std::string(kPartHead) +
                        "<rvStructures xmlns=\"http://schemas.microsoft.com/office/spreadsheetml/2017/richdata\" "
                        "count=\"1\"><s t=\"_localImage\"><k n=\"_rvRel:LocalImageIdentifier\" t=\"i\"/>"
                        "<k n=\"CalcOrigin\" t=\"i\"/><k n=\"Text\" t=\"s\"/></s></rvStructures>");
    writer.add_relationship(workbook_part,
                            "http://schemas.microsoft.com/office/2017/06/relationships/rdRichValueStructure",
                            "richData/rdrichvaluestructure.xml");
    writer.add_part(rel_part, "application/vnd.ms-excel.richvaluerel+xml",
                    std::string(kPartHead) +
                        "<richValueRels xmlns=\"http://schemas.microsoft.com/office/spreadsheetml/2022/richvaluerel\" "
                        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" +
                        rels + "</richValueRels>");
    writer.add_relationship(workbook_part, "http://schemas.microsoft.com/office/2022/10/relationships/richValueRel",
                            "richData/richValueRel.xml");
    // Comes after the checks in the loop, so the metadata refers to pictures that all passed and
    // whose parts have been added.
    write_metadata_part(table, writer, workbook_part, dynamic_arrays);
    return {};
}

}  // namespace kg::sheet::io
