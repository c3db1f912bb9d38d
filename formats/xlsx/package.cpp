/*
 * Opens a spreadsheet's zip package for reading and assembles a new one for writing. On the read
 * side the entries are indexed by normalized name, and an entry kept packed is inflated on first
 * use into a cache that is guarded by a mutex. Relationships and content types are parsed from
 * parts fetched that way. On the write side, parts and relationships pile up in a PackageWriter
 * until one of the finish methods derives the relationship parts and the content type list and
 * hands everything to the zip writer.
 */
#include "formats/xlsx/package.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>

#include "base/ascii_text.h"
#include "formats/opc/package.h"
#include "formats/xlsx/names.h"
#include "formats/xlsx/xml_text.h"

namespace kg::formats::xlsx {

// The form in which part names are compared: "\XL\Workbook.xml" becomes "xl/workbook.xml", and a
// name of slashes alone becomes empty. Segments such as ".." stay; resolve_relationship_target
// deals with those.
std::string normalize_part_name(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) out += c == '\\' ? '/' : ascii_lower(c);
    const auto first = out.find_first_not_of('/');
    return first == std::string::npos ? std::string() : out.substr(first);
}

// Keeping only the last segment lets a type match by its short name whatever namespace precedes
// it: a type ending in "/relationships/worksheet" gives "worksheet". A type without a slash is
// returned whole.
std::string_view relationship_type_name(std::string_view type) {
    const auto slash = type.rfind('/');
    return slash == std::string_view::npos ? type : type.substr(slash + 1);
}

// The first match in list order wins. The result points into the list, so it lasts only as long as
// the list is left unchanged.
const Relationship* find_relationship(const RelationshipList& rels, std::string_view name) {
    for (const auto& r : rels)
        if (relationship_type_name(r.type) == name) return &r;
    return nullptr;
}

// Ids compare exactly, case included.
const Relationship* find_relationship_by_id(const RelationshipList& rels, std::string_view id) {
    for (const auto& r : rels)
        if (r.id == id) return &r;
    return nullptr;
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and the empty name gives "_rels/.rels".
std::string relationships_part_for(std::string_view part) {
    // The package's rule, in this writer's names (no leading '/'; the empty
    // name is the package itself).
    const std::string name = opc::relationships_part_name(part.empty() ? "/" : part);
    return name.starts_with('/') ? name.substr(1) : name;
}

// A relative target starts from the source part's folder: from "xl/worksheets/sheet1.xml",
// "../drawings/drawing1.xml" is joined to "xl/worksheets/../drawings/drawing1.xml" and comes out
// as "xl/drawings/drawing1.xml". Case is kept; the package's lookups normalize it.
std::string resolve_relationship_target(std::string_view source_part, std::string_view target) {
    std::string base;
    std::string t(target);
    for (char& c : t)
        if (c == '\\') c = '/';
    // A leading slash means the package root, so the base stays empty.
    if (!t.empty() && t.front() == '/') {
        t.erase(0, 1);
    } else {
        const std::string src(source_part);
        const auto slash = src.rfind('/');
        if (slash != std::string::npos) base = src.substr(0, slash + 1);
    }
    std::vector<std::string> segments;
    std::string joined = base + t;
    std::size_t start = 0;
    // The last segment has no slash after it: end is then the full length, and start moves one
    // past it, which ends the loop even for an empty string.
    while (start <= joined.size()) {
        auto end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        const std::string seg = joined.substr(start, end - start);
        if (seg == "..") {
            // A ".." at the root is dropped, so the result cannot climb out of the package:
            // "../../a.xml" from "xl/workbook.xml" gives "a.xml".
            if (!segments.empty()) segments.pop_back();
        } else if (!seg.empty() && seg != ".") {
            segments.push_back(seg);
        }
        start = end + 1;
    }
    std::string out;
    for (const auto& s : segments) {
        if (!out.empty()) out += '/';
        out += s;
    }
    return out;
}

// The archive and the sum of its inflated entries are each held to 1 GiB (2^30 bytes), and each
// part to kMaxPartBytes.
opc::ZipLimits spreadsheet_zip_limits() {
    opc::ZipLimits limits;
    limits.max_archive_bytes = std::size_t{1} << 30;
    limits.max_entries = kMaxZipEntries;
    limits.max_entry_bytes = kMaxPartBytes;
    limits.max_total_bytes = std::uint64_t{1} << 30;
    // A sheet of repeated rows compresses far more than 100 times (57 MB in
    // an 869 KB package): what bounds a hostile package is the inflated
    // size of each part and of all of them, not the ratio.
    limits.max_ratio = 0;
    // Part names compare ignoring case; of two that differ only in case the
    // first is read, as office programs open such packages.
    limits.case_twins = true;
    return limits;
}

namespace {

// The zip reader's error as a file error: bounds passed are TooLarge.
SpreadsheetFileError zip_file_error(const Error& error) {
    const bool too_large = error.code == opc::kZipTooLarge;
    return SpreadsheetFileError{too_large ? FileErrorKind::TooLarge : FileErrorKind::Zip, error.message};
}

}  // namespace

// State that the const read methods change, hence the mutex. It is held by shared pointer so that
// the callback of an inflater from inflate_part can keep it alive by itself.
struct ZipPackage::Inflated {
    std::mutex mutex;
    std::map<std::size_t, std::string> parts;  // by entry; a node's text never moves
    std::set<std::size_t> checked;             // entries inflated to the end and checked
};

Result<ZipPackage, SpreadsheetFileError> open_zip_package(std::string_view bytes, const opc::ZipLimits& limits) {
    return open_zip_package_parts(bytes, std::nullopt, limits);
}

// Without a list every entry is read; with one, only the entries whose normalized names are on it.
// A listed part that the package lacks is no error here: read_part later reports it as absent.
Result<ZipPackage, SpreadsheetFileError> open_zip_package_parts(std::string_view bytes,
                                                                const std::optional<std::vector<std::string>>& parts,
                                                                const opc::ZipLimits& limits) {
    // Refused before any of the archive is parsed; a package of exactly the limit passes.
    if (bytes.size() > limits.max_archive_bytes)
        return SpreadsheetFileError{FileErrorKind::TooLarge, "the package is larger than 1 GiB"};
    std::set<std::string> wanted;
    if (parts)
        for (const std::string& p : *parts) wanted.insert(normalize_part_name(p));
    auto is_wanted = [&](std::string_view name) { return wanted.contains(normalize_part_name(name)); };
    auto entries = parts ? opc::read_zip_entries(bytes, is_wanted, limits) : opc::read_zip(bytes, limits);
    if (!entries) return zip_file_error(entries.error());
    ZipPackage package;
    package.entries_ = std::move(*entries);
    package.inflated_ = std::make_shared<ZipPackage::Inflated>();
    // emplace keeps the first entry when two names normalize alike, so a later twin shows up in
    // part_names but cannot be looked up.
    for (std::size_t i = 0; i < package.entries_.size(); ++i)
        package.index_.emplace(normalize_part_name(package.entries_[i].name), i);
    return package;
}

bool ZipPackage::has_part(std::string_view name) const { return index_.contains(normalize_part_name(name)); }

const opc::ZipEntry* ZipPackage::entry(std::string_view name) const {
    auto it = index_.find(normalize_part_name(name));
    return it == index_.end() ? nullptr : &entries_[it->second];
}

// There are three outcomes: an error, an empty optional for a part the package lacks, and a view
// of the text. The view points into the entry or the cache and copies nothing, so it must not
// outlive them.
Result<std::optional<std::string_view>, SpreadsheetFileError> ZipPackage::read_part(std::string_view name,
                                                                                    std::size_t cap) const {
    const opc::ZipEntry* e = entry(name);
    if (e == nullptr) return std::optional<std::string_view>();
    // For a packed entry the size comes from its record, so the cap refuses an oversized part
    // before anything is inflated.
    const std::uint64_t size = e->kept_packed ? e->size : e->data.size();
    if (size > cap)
        return SpreadsheetFileError{FileErrorKind::TooLarge,
                                    "part " + std::string(name) + " is larger than " + std::to_string(cap) + " bytes"};
    if (!e->kept_packed) return std::optional<std::string_view>(e->data);
    // Held through the whole inflation: two threads that want the same part inflate it once, but a
    // thread that wants another packed part waits as well.
    std::lock_guard lock(inflated_->mutex);
    // The entry's position in entries_, the key of both the cache and the checked set.
    const auto at = static_cast<std::size_t>(e - entries_.data());
    if (auto it = inflated_->parts.find(at); it != inflated_->parts.end()) return std::optional<std::string_view>(it->second);
    std::string text;
    text.reserve(static_cast<std::size_t>(e->size));
    // The callback must not lock: this thread already holds the mutex, and a std::mutex cannot be
    // taken twice.
    opc::EntryInflater inflater(*e, [this, at] { inflated_->checked.insert(at); });  // under the lock
    for (;;) {
        auto piece = inflater.next(std::size_t{1} << 20);
        // Checked when the package was opened, or later by check_packed_parts.
        if (!piece) return SpreadsheetFileError{FileErrorKind::Zip, piece.error().message};
        // An empty piece marks the end. The text enters the cache only after this point, so a part
        // that fails midway leaves nothing behind.
        if (piece->empty()) break;
        text += *piece;
    }
    return std::optional<std::string_view>(inflated_->parts.emplace(at, std::move(text)).first->second);
}

// Answers without inflating, by the same rule that read_part uses for its cap.
std::optional<std::uint64_t> ZipPackage::part_size(std::string_view name) const {
    const opc::ZipEntry* e = entry(name);
    if (e == nullptr) return std::nullopt;
    return e->kept_packed ? e->size : e->data.size();
}

// Null means either that the part is missing or that it is already unpacked, in which case
// read_part returns it at once. The pieces bypass the cache, so a large part can be read without
// being held whole.
std::unique_ptr<opc::EntryInflater> ZipPackage::inflate_part(std::string_view name) const {
    const opc::ZipEntry* e = entry(name);
    if (e == nullptr || !e->kept_packed) return nullptr;
    const auto at = static_cast<std::size_t>(e - entries_.data());
    // Unlike the callback in read_part this one takes the lock itself, because the caller draws
    // the pieces without holding it.
    return std::make_unique<opc::EntryInflater>(*e, [inflated = inflated_, at] {
        std::lock_guard lock(inflated->mutex);
        inflated->checked.insert(at);
    });
}

// Finds damage in the packed entries that no one has read to the end, and returns the first
// failure in entry order.
std::optional<SpreadsheetFileError> ZipPackage::check_packed_parts() const {
    for (std::size_t at = 0; at < entries_.size(); ++at) {
        if (!entries_[at].kept_packed) continue;
        {
            // The lock covers only the lookup, so the slow check below does not hold up readers.
            std::lock_guard lock(inflated_->mutex);
            if (inflated_->checked.contains(at)) continue;
        }
        if (auto checked = opc::check_packed_entry(entries_[at]); !checked) return zip_file_error(checked.error());
    }
    return std::nullopt;
}

std::vector<std::string> ZipPackage::part_names() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e.name);
    return out;
}

// The general bounds for parsing a part; readers of smaller parts lower max_elements on their
// copy.
opc::XmlLimits xml_part_limits() {
    opc::XmlLimits limits;
    limits.max_bytes = kMaxPartBytes;
    limits.max_depth = 256;
    limits.max_elements = 2'000'000;
    limits.max_attributes = 512;
    limits.skip_doctype = true;
    return limits;
}

// A part without a relationships part simply has none, so the list is empty; an oversized, damaged
// or malformed one is an error.
Result<RelationshipList, SpreadsheetFileError> read_part_relationships(const ZipPackage& package,
                                                                       std::string_view part) {
    const std::string rels_name = relationships_part_for(part);
    auto bytes = package.read_part(rels_name);
    if (!bytes) return bytes.error();
    RelationshipList out;
    if (!bytes->has_value()) return out;
    opc::XmlLimits limits = xml_part_limits();
    limits.max_elements = 200000;
    auto root = opc::parse_xml(**bytes, limits);
    if (!root) return SpreadsheetFileError{FileErrorKind::Xml, rels_name + ": " + root.error().message};
    for (const opc::XmlNode* r : xml_children(*root, "Relationship")) {
        auto id = xml_attr(*r, "Id");
        auto type = xml_attr(*r, "Type");
        auto target = xml_attr(*r, "Target");
        // An incomplete relationship is skipped and the rest are still read.
        if (!id || !type || !target) continue;
        const auto mode = xml_attr(*r, "TargetMode");
        out.push_back(Relationship{std::string(*id), std::string(*type), std::string(*target),
                                   mode && *mode == "External"});
    }
    return out;
}

// An override for the exact part wins over the default for its extension: "/xl/media/Image1.PNG"
// is looked up as "xl/media/image1.png", then as "png". The keys must be normalized, as
// read_content_types makes them.
std::optional<std::string> ContentTypes::type_of(std::string_view part) const {
    const std::string name = normalize_part_name(part);
    if (auto it = overrides.find(name); it != overrides.end()) return it->second;
    const auto dot = name.rfind('.');
    if (dot != std::string::npos)
        if (auto it = defaults.find(name.substr(dot + 1)); it != defaults.end()) return it->second;
    return std::nullopt;
}

// Does not report failure: if the list is missing, unreadable or malformed, the result is empty
// and type_of finds no type.
ContentTypes read_content_types(const ZipPackage& package) {
    ContentTypes out;
    auto bytes = package.read_part("[Content_Types].xml");
    if (!bytes || !bytes->has_value()) return out;
    opc::XmlLimits limits = xml_part_limits();
    limits.max_elements = 400000;
    auto root = opc::parse_xml(**bytes, limits);
    if (!root) return out;
    for (const opc::XmlNode* d : xml_children(*root, "Default")) {
        auto ext = xml_attr(*d, "Extension");
        auto type = xml_attr(*d, "ContentType");
        // Assignment lets the last of repeated declarations win, unlike the part index, which
        // keeps the first.
        if (ext && type) out.defaults[normalize_part_name(*ext)] = std::string(*type);
    }
    for (const opc::XmlNode* o : xml_children(*root, "Override")) {
        auto name = xml_attr(*o, "PartName");
        auto type = xml_attr(*o, "ContentType");
        if (name && type) out.overrides[normalize_part_name(*name)] = std::string(*type);
    }
    return out;
}

void PackageWriter::add_default(std::string extension, std::string content_type) {
    defaults_.emplace_back(std::move(extension), std::move(content_type));
}

// A part given an empty content type gets no Override, so a default for its extension has to cover
// it.
void PackageWriter::add_part(std::string name, std::string content_type, std::string data) {
    parts_.push_back(PendingPart{std::move(name), std::move(content_type), std::move(data)});
}

// The pieces are already compressed, so the data field stays empty.
void PackageWriter::add_deflated_part(std::string name, std::string content_type,
                                      std::vector<opc::DeflatedPiece> pieces) {
    parts_.push_back(PendingPart{std::move(name), std::move(content_type), {}, std::move(pieces)});
}

// Ids are numbered per source part: its first relationship is "rId1", its second "rId2". The
// caller writes the returned id into the source part's XML.
std::string PackageWriter::add_relationship(std::string_view source_part, std::string_view type, std::string target,
                                            bool external) {
    // Stores the index that a new source's list is about to get; a known source keeps its old one.
    // The lists thus stay in the order in which their sources first appeared.
    auto [place, added] = rels_by_source_.try_emplace(std::string(source_part), rels_.size());
    if (added) rels_.emplace_back(std::string(source_part), RelationshipList{});
    auto it = rels_.begin() + static_cast<std::ptrdiff_t>(place->second);
    std::string full;
    // A type with "://" is already complete; a short one such as "worksheet" gets the common base.
    if (type.find("://") != std::string_view::npos) full = type;
    else if (type == "core-properties") full = kCorePropertiesRelationship;
    else full = std::string(kRelationshipTypeBase) + std::string(type);
    std::string id = "rId" + std::to_string(it->second.size() + 1);
    it->second.push_back(Relationship{id, std::move(full), std::move(target), external});
    return id;
}

const RelationshipList* PackageWriter::relationships(std::string_view source_part) const {
    const auto place = rels_by_source_.find(source_part);
    return place == rels_by_source_.end() ? nullptr : &rels_[place->second].second;
}

// TargetMode is written only for external targets, since read_part_relationships takes its absence
// as internal.
std::string write_relationships_xml(const RelationshipList& rels) {
    std::string out(kXmlDeclaration);
    out += "<Relationships xmlns=\"";
    out += kPackageRelationshipsNamespace;
    out += "\">";
    for (const auto& r : rels) {
        out += "<Relationship Id=\"" + escape_xml_attr(r.id) + "\" Type=\"" + escape_xml_attr(r.type) +
               "\" Target=\"" + escape_xml_attr(r.target) + "\"";
        if (r.external) out += " TargetMode=\"External\"";
        out += "/>";
    }
    out += "</Relationships>";
    return out;
}

// Empties parts_, so only one finish call can write the package.
std::vector<opc::ZipEntry> PackageWriter::take_entries() {
    // The parts are handed over, not copied (a sheet part may be tens of MB).
    std::vector<PendingPart> all = std::move(parts_);
    parts_.clear();
    for (const auto& [source, list] : rels_) {
        if (list.empty()) continue;
        all.push_back(PendingPart{relationships_part_for(source), std::string(kRelsContentType),
                                  write_relationships_xml(list), {}});
    }
    // Built before the entries take over the names, which the overrides still need.
    std::string types(kXmlDeclaration);
    types += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">";
    for (const auto& [ext, type] : defaults_)
        types += "<Default Extension=\"" + escape_xml_attr(ext) + "\" ContentType=\"" + escape_xml_attr(type) + "\"/>";
    for (const auto& p : all) {
        if (p.content_type == kRelsContentType || p.content_type.empty()) continue;  // covered by a default
        types += "<Override PartName=\"/" + escape_xml_attr(p.name) + "\" ContentType=\"" +
                 escape_xml_attr(p.content_type) + "\"/>";
    }
    types += "</Types>";
    // Puts the parts that a reader needs first near the front of the archive.
    auto rank = [](const std::string& name) {
        if (name == "_rels/.rels") return 0;
        if (name.starts_with("docProps/")) return 1;
        if (name == "xl/workbook.xml") return 2;
        if (name == "xl/_rels/workbook.xml.rels") return 3;
        return 4;
    };
    // The sort must be stable: worksheets and other parts of equal rank keep the order in which
    // they were added.
    std::stable_sort(all.begin(), all.end(),
                     [&](const PendingPart& a, const PendingPart& b) { return rank(a.name) < rank(b.name); });
    std::vector<opc::ZipEntry> entries;
    entries.reserve(all.size() + 1);
    entries.push_back(opc::ZipEntry{"[Content_Types].xml", std::move(types), {}});
    for (auto& p : all) entries.push_back(opc::ZipEntry{std::move(p.name), std::move(p.data), std::move(p.deflated)});
    return entries;
}

// Builds the whole archive in memory; finish_to hands it to a sink instead.
Result<std::string, SpreadsheetFileError> PackageWriter::finish() {
    auto zip = opc::write_zip(take_entries());
    if (!zip) return SpreadsheetFileError{FileErrorKind::Zip, zip.error().message};
    return std::move(*zip);
}

Result<void, SpreadsheetFileError> PackageWriter::finish_to(const opc::ZipSink& sink) {
    auto written = opc::write_zip_to(take_entries(), sink);
    if (!written) return SpreadsheetFileError{FileErrorKind::Zip, written.error().message};
    return {};
}

}  // namespace kg::formats::xlsx
