#include "components/engine/io/xlsx/kept_parts.h"

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <map>
#include <set>

#include "base/unicode_text.h"
#include "components/engine/io/workbook_file.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;
using kg::formats::opc::XmlNode;

namespace {

constexpr std::string_view kCalcFeaturesUri = "{B58B0392-4F1F-4190-BB64-5DF3571DCE5F}";

// `fileVersion` rebuilt from its known attributes only, values escaped again.
std::string file_version_text(const XmlNode& element) {
    std::string out = "<fileVersion";
    for (std::string_view attr : {"appName", "lastEdited", "lowestEdited", "rupBuild", "codeName"})
        if (auto v = x::xml_attr(element, attr))
            out += " " + std::string(attr) + "=\"" + x::escape_xml_attr(*v) + "\"";
    return out + "/>";
}

// The calculation-features extension rebuilt from its `feature` names.
std::optional<std::string> calc_features_text(const XmlNode& ext_list) {
    for (const XmlNode* ext : x::xml_children(ext_list, "ext")) {
        if (!kg::ascii_iequals(x::xml_attr(*ext, "uri").value_or(""), kCalcFeaturesUri)) continue;
        const XmlNode* features = x::xml_child(*ext, "calcFeatures");
        if (features == nullptr) return std::nullopt;
        std::string out = "<ext uri=\"";
        out += kCalcFeaturesUri;
        out += "\" xmlns:xcalcf=\"http://schemas.microsoft.com/office/spreadsheetml/2018/calcfeatures\">"
               "<xcalcf:calcFeatures>";
        for (const XmlNode* feature : x::xml_children(*features, "feature"))
            if (auto name = x::xml_attr(*feature, "name"))
                out += "<xcalcf:feature name=\"" + x::escape_xml_attr(*name) + "\"/>";
        return out + "</xcalcf:calcFeatures></ext>";
    }
    return std::nullopt;
}

// Relationship types whose parts the model reads (or refuses) itself: never
// kept, and a kept part that refers to one is not kept either.
constexpr std::array<std::string_view, 40> kModelledTypes = {
    "officedocument", "core-properties", "extended-properties", "worksheet", "chartsheet", "dialogsheet",
    "xlmacrosheet", "drawing", "chart", "chartex", "chartstyle", "chartcolorstyle", "chartusershapes", "table",
    "pivottable", "pivotcachedefinition", "pivotcacherecords", "comments", "vmldrawing", "threadedcomment",
    "person", "sharedstrings", "styles", "theme", "sheetmetadata", "calcchain", "vbaproject", "rdrichvalue",
    "rdrichvaluestructure", "rdrichvaluetypes", "rdrichvaluewebimage", "rdarray", "rdsupportingpropertybag",
    "rdsupportingpropertybagstructure", "richvaluerel", "slicer", "slicercache", "timeline", "timelinecache",
    "powerpivotdata"};

// Content types of parts that can hold code.
constexpr std::array<std::string_view, 8> kCodeMarkers = {
    "macroenabled", "vbaproject", "oleobject", "activex", "binaryparttype", "vnd.ms-office.vba",
    "ms-excel.macrosheet", "ms-excel.intlmacrosheet"};

// Name prefixes of kept parts that keep their names on saving.
constexpr std::array<std::string_view, 12> kKeptPrefixes = {
    "customxml/", "docprops/custom.xml", "customui/", "xl/externallinks/", "xl/connections.xml", "xl/xmlmaps.xml",
    "xl/querytables/", "xl/ctrlprops/", "xl/embeddings/", "xl/activex/", "xl/webextensions/",
    "xl/printersettings/"};

constexpr std::size_t kMaxKeptBytes = 0x10000000;   // all kept parts of one file
constexpr std::size_t kMaxKeptParts = 4096;
constexpr std::size_t kMaxKeptPartBytes = 0x4000000;  // one kept part
constexpr std::size_t kMaxKeptDepth = 16;

bool is_modelled(std::string_view type) {
    const std::string last = kg::ascii_lower(x::relationship_type_name(type));
    return std::find(kModelledTypes.begin(), kModelledTypes.end(), last) != kModelledTypes.end();
}

bool can_hold_code(std::string_view content_type) {
    const std::string lower = kg::ascii_lower(content_type);
    return std::any_of(kCodeMarkers.begin(), kCodeMarkers.end(),
                       [&](std::string_view m) { return lower.find(m) != std::string::npos; });
}

// The state of one file's collection: budgets shared by all collections.
struct KeptCollector {
    const x::ZipPackage& package;
    const x::ContentTypes& types;
    std::size_t bytes_left = kMaxKeptBytes;
    std::size_t parts_left = kMaxKeptParts;
    std::set<std::string> kept_names;  // normalized

    // Collects the parts `start` reaches into `into`; the failure's reason,
    // in which case nothing of this walk is kept.
    std::optional<std::string> collect(const x::Relationship& start, std::string_view source_part,
                                       KeptPackageParts& into, x::RelationshipList& owner) {
        if (start.external) return "it points outside the file";
        if (is_modelled(start.type)) return "it refers to " + std::string(x::relationship_type_name(start.type));
        std::vector<KeptPart> found;
        std::set<std::string> visited;
        std::size_t total = 0;
        std::deque<std::pair<std::string, std::size_t>> queue;
        queue.emplace_back(x::resolve_relationship_target(source_part, start.target), 0);
        while (!queue.empty()) {
            auto [name, depth] = queue.front();
            queue.pop_front();
            const std::string normal = x::normalize_part_name(name);
            if (kept_names.contains(normal) || !visited.insert(normal).second) continue;
            if (depth > kMaxKeptDepth) return "its relationships are nested too deeply";
            if (found.size() >= parts_left) return "it has too many parts";
            auto type = types.type_of(name);
            if (!type) return name + " has no content type";
            if (can_hold_code(*type)) return name + " can hold code";
            auto bytes = package.read_part(name, kMaxKeptPartBytes);
            if (!bytes) return x::fmt_open_error(bytes.error());
            if (!bytes->has_value()) return name + " is missing";
            total = (**bytes).size() > SIZE_MAX - total ? SIZE_MAX : total + (**bytes).size();
            if (total > bytes_left) return "it is too large";
            auto rels = x::read_part_relationships(package, name);
            if (!rels) return x::fmt_open_error(rels.error());
            for (const x::Relationship& r : *rels)
                if (r.external) return "it points outside the file";
            KeptPart part{name, *type, {}, std::make_shared<const std::string>(**bytes)};
            for (const x::Relationship& r : *rels) {
                if (is_modelled(r.type)) return "it refers to " + std::string(x::relationship_type_name(r.type));
                x::Relationship resolved = r;
                resolved.target = x::resolve_relationship_target(name, r.target);
                queue.emplace_back(resolved.target, depth + 1);
                part.relationships.push_back(std::move(resolved));
            }
            found.push_back(std::move(part));
        }
        bytes_left -= total;
        parts_left -= found.size();
        for (KeptPart& part : found) {
            kept_names.insert(x::normalize_part_name(part.name));
            into.parts.push_back(std::move(part));
        }
        if (!x::find_relationship_by_id(owner, start.id)) {
            x::Relationship r = start;
            r.target = x::resolve_relationship_target(source_part, start.target);
            owner.push_back(std::move(r));
        }
        return std::nullopt;
    }
};

}  // namespace

SharedPackageParts read_kept_workbook_parts(const x::ZipPackage& package, const x::ContentTypes& content_types,
                                            std::string_view workbook_part, const XmlNode& workbook_root,
                                            bool keep_unmodelled, x::ImportWarnings& warnings) {
    if (!keep_unmodelled) return nullptr;
    auto kept = std::make_shared<KeptPackageParts>();
    KeptCollector collector{package, content_types, kMaxKeptBytes, kMaxKeptParts, {}};
    if (auto rels = x::read_part_relationships(package, "")) {
        for (const x::Relationship& r : *rels) {
            if (!kg::ascii_iequals(x::relationship_type_name(r.type), "custom-properties")) continue;
            if (auto reason = collector.collect(r, "", *kept, kept->package_relationships))
                x::push_import_warning_owned(warnings, std::string(x::relationship_type_name(r.type)) +
                                                           " was dropped: " + *reason);
        }
    }
    if (auto rels = x::read_part_relationships(package, workbook_part)) {
        for (const x::Relationship& r : *rels) {
            if (x::relationship_type_name(r.type) != "customXml") continue;
            if (auto reason = collector.collect(r, workbook_part, *kept, kept->owner_relationships))
                x::push_import_warning_owned(warnings, "customXml part " +
                                                           x::resolve_relationship_target(workbook_part, r.target) +
                                                           " was dropped: " + *reason);
        }
    }
    if (const XmlNode* links = x::xml_child(workbook_root, "externalReferences");
        links != nullptr && x::xml_child(*links, "externalReference") != nullptr)
        x::push_import_warning(warnings, "links to external workbooks were removed");
    if (const XmlNode* version = x::xml_child(workbook_root, "fileVersion"))
        kept->fragments.push_back({"fileVersion", file_version_text(*version)});
    if (const XmlNode* ext_list = x::xml_child(workbook_root, "extLst"))
        if (auto text = calc_features_text(*ext_list)) kept->fragments.push_back({"ext", std::move(*text)});
    if (kept->fragments.empty() && kept->parts.empty()) return nullptr;
    return kept;
}

void write_kept_workbook_parts(const Workbook& workbook, std::string_view workbook_part, x::PackageWriter& writer) {
    if (!workbook.package_parts) return;
    const KeptPackageParts& kept = *workbook.package_parts;
    // New names: a kept prefix keeps its name while it is free; anything
    // else gets "kept{N}" (or "{stem}_{N}" under a kept prefix) in its folder.
    std::map<std::string, std::string> new_names;  // normalized old -> new
    std::set<std::string> chosen;                 // lower-case new names
    std::uint64_t counter = 0;
    for (const KeptPart& part : kept.parts) {
        const std::string normal = x::normalize_part_name(part.name);
        if (new_names.contains(normal)) continue;
        const std::string lower = kg::ascii_lower(part.name);
        const bool prefixed = std::any_of(kKeptPrefixes.begin(), kKeptPrefixes.end(),
                                          [&](std::string_view p) { return lower.starts_with(p); });
        if (prefixed && chosen.insert(lower).second) {
            new_names[normal] = part.name;
            continue;
        }
        const auto slash = part.name.rfind('/');
        const std::string dir = slash == std::string::npos ? "" : part.name.substr(0, slash);
        const std::string file = slash == std::string::npos ? part.name : part.name.substr(slash + 1);
        const auto dot = file.rfind('.');
        const std::string ext = dot == std::string::npos ? "" : file.substr(dot);
        const std::string base = prefixed ? file.substr(0, dot) + "_" : "kept";
        std::string name;
        do {
            name = (dir.empty() ? "" : dir + "/") + base + std::to_string(++counter) + ext;
        } while (!chosen.insert(kg::ascii_lower(name)).second);
        new_names[normal] = name;
    }
    auto mapped = [&](const std::string& target) -> const std::string* {
        auto it = new_names.find(x::normalize_part_name(target));
        return it == new_names.end() ? nullptr : &it->second;
    };
    std::set<std::string> written;
    for (const KeptPart& part : kept.parts) {
        const std::string& name = *mapped(part.name);
        if (!written.insert(name).second) continue;
        writer.add_part(name, part.content_type, *part.bytes);
        x::RelationshipList rels;
        for (const x::Relationship& r : part.relationships)
            if (const std::string* target = mapped(r.target)) rels.push_back({r.id, r.type, "/" + *target, false});
        if (!rels.empty()) writer.add_part(x::relationships_part_for(name), "", x::write_relationships_xml(rels));
    }
    for (const x::Relationship& r : kept.owner_relationships)
        if (const std::string* target = mapped(r.target)) writer.add_relationship(workbook_part, r.type, "/" + *target);
    for (const x::Relationship& r : kept.package_relationships)
        if (const std::string* target = mapped(r.target)) writer.add_relationship("", r.type, "/" + *target);
}

std::vector<std::string> kept_fragment_texts(const Workbook& workbook, std::string_view name) {
    std::vector<std::string> out;
    if (!workbook.package_parts) return out;
    for (const KeptFragment& f : workbook.package_parts->fragments)
        if (f.name == name) out.push_back(f.text);
    return out;
}

namespace {

namespace fs = std::filesystem;

// The target that reaches, from `to_dir`, the file a relative `target`
// reaches from `from_dir` (both absolute, normalised folders); none when the
// target is not a plain relative path or climbs above the root.
std::optional<std::string> rebase_link_target(const fs::path& from_dir, const fs::path& to_dir,
                                              std::string_view target) {
    if (target.empty() || target.front() == '/' || target.find_first_of(":\\") != std::string_view::npos ||
        target.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::ptrdiff_t depth = 0;
    for (const fs::path& segment : from_dir.relative_path())
        if (!segment.empty()) ++depth;
    for (const fs::path& segment : fs::path(target)) {
        if (segment == "..") {
            if (--depth < 0) return std::nullopt;
        } else if (!segment.empty() && segment != ".") {
            ++depth;
        }
    }
    const fs::path file = (from_dir / fs::path(target)).lexically_normal();
    const fs::path rebased = file.lexically_relative(to_dir);
    if (rebased.empty() || rebased == fs::path(target)) return std::nullopt;
    return rebased.generic_string();
}

bool is_file_link(const x::Relationship& r) {
    return r.external && x::relationship_type_name(r.type) == "externalLinkPath";
}

bool rebase_relationships(x::RelationshipList& rels, const fs::path& from_dir, const fs::path& to_dir) {
    bool changed = false;
    for (x::Relationship& r : rels) {
        if (!is_file_link(r)) continue;
        if (auto target = rebase_link_target(from_dir, to_dir, r.target)) {
            r.target = std::move(*target);
            changed = true;
        }
    }
    return changed;
}

SharedPackageParts rebase_kept_parts(const SharedPackageParts& kept, const fs::path& from_dir, const fs::path& to_dir) {
    if (!kept) return nullptr;
    // Nothing read from a file holds such a link: no copy for the usual save.
    const auto any_link = [](const x::RelationshipList& rels) {
        return std::any_of(rels.begin(), rels.end(), is_file_link);
    };
    const auto part_link = [&](const KeptPart& part) { return any_link(part.relationships); };
    if (!any_link(kept->package_relationships) && !any_link(kept->owner_relationships) &&
        std::none_of(kept->parts.begin(), kept->parts.end(), part_link))
        return nullptr;
    auto copy = std::make_shared<KeptPackageParts>(*kept);
    bool changed = rebase_relationships(copy->package_relationships, from_dir, to_dir);
    changed = rebase_relationships(copy->owner_relationships, from_dir, to_dir) || changed;
    for (KeptPart& part : copy->parts) changed = rebase_relationships(part.relationships, from_dir, to_dir) || changed;
    return changed ? copy : nullptr;
}

}  // namespace

std::optional<Workbook> rebase_external_link_paths(const Workbook& workbook, std::string_view destination) {
    if (!workbook.source_dir) return std::nullopt;
    const std::optional<std::string> folder = absolute_parent_dir(destination);
    if (!folder) return std::nullopt;
    const fs::path from_dir = fs::path(*workbook.source_dir).lexically_normal();
    const fs::path to_dir = fs::path(*folder);
    if (!from_dir.is_absolute() || from_dir == to_dir) return std::nullopt;
    std::optional<Workbook> copy;
    if (auto kept = rebase_kept_parts(workbook.package_parts, from_dir, to_dir)) {
        copy.emplace(workbook);
        copy->package_parts = std::move(kept);
    }
    for (std::size_t i = 0; i < workbook.sheet_count(); ++i) {
        if (auto kept = rebase_kept_parts(workbook.sheet(i).package_parts, from_dir, to_dir)) {
            if (!copy) copy.emplace(workbook);
            copy->sheet_mut(i)->package_parts = std::move(kept);
        }
    }
    return copy;
}

}  // namespace kg::sheet::io
