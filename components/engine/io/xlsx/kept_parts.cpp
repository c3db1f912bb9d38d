#include "components/engine/io/xlsx/kept_parts.h"
#include "components/engine/io/xlsx/kept_fragment_xml.h"

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

#include "base/unicode_text.h"
#include "base/utf8.h"
#include "components/engine/io/workbook_file.h"
#include "formats/xlsx/names.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;
using kg::formats::opc::XmlNode;

std::string_view kept_local_name(std::string_view qualified) {
    const auto colon = qualified.find(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

std::string kept_element_text(const XmlNode& element) {
    std::string text = formats::opc::write_xml(element);
    const auto end = text.find("?>");
    if (end != std::string::npos) text.erase(0, text.find('<', end));
    return text;
}

std::optional<XmlNode> parse_kept_fragment(std::string_view text) {
    formats::opc::XmlLimits limits;
    limits.max_depth = 256;
    auto parsed = formats::opc::parse_xml(text, limits);
    if (!parsed) return std::nullopt;
    return std::move(*parsed);
}

std::optional<std::uint32_t> vml_shape_number(const XmlNode& shape) {
    for (std::string_view attr : {"spid", "id"})
        for (const auto& [name, value] : shape.attributes) {
            if (kept_local_name(name) != attr || name.starts_with("xmlns")) continue;
            const auto s = value.rfind("_s");
            if (s == std::string::npos) continue;
            std::uint32_t n = 0;
            const char* end = value.data() + value.size();
            auto [ptr, ec] = std::from_chars(value.data() + s + 2, end, n);
            if (ec == std::errc() && ptr == end) return n;
        }
    return std::nullopt;
}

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
constexpr std::array<std::string_view, 15> kKeptPrefixes = {
    "customxml/", "docprops/custom.xml", "customui/", "xl/externallinks/", "xl/connections.xml", "xl/xmlmaps.xml",
    "xl/querytables/", "xl/ctrlprops/", "xl/embeddings/", "xl/activex/", "xl/webextensions/",
    "xl/printersettings/", "xl/model/", "xl/revisions/", "docmetadata/"};

// Parts of the workbook the model has no record of, kept as they are (by
// their relationship's type, what a warning calls them): its data
// connections, XML maps, data model, and its tracked changes (the revision
// headers with their logs, the users' names).
struct KeptWorkbookPart {
    std::string_view type;
    std::string_view what;
};
constexpr KeptWorkbookPart kKeptWorkbookParts[] = {{"connections", "data connections"},
                                                   {"xmlMaps", "XML maps"},
                                                   {"powerPivotData", "the data model"},
                                                   {"revisionHeaders", "tracked changes"},
                                                   {"usernames", "the tracked changes' users"}};

constexpr std::size_t kMaxKeptParts = 4096;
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

// An embedded object's own data (an attachment, an object of another
// program): kept as its bytes, never opened here, and in the other program
// only when the user opens the object. Controls with code (ActiveX) and
// macro-enabled documents stay refused.
bool is_embedded_object(std::string_view content_type) {
    return kg::ascii_iequals(content_type, "application/vnd.openxmlformats-officedocument.oleObject");
}

using AllowedTypes = std::initializer_list<std::string_view>;

// The path of a linked workbook in an external-link part (or Excel's mark
// of a path it could not find).
bool is_linked_book_path(const x::Relationship& r) {
    const std::string_view type = x::relationship_type_name(r.type);
    return type == "externalLinkPath" || type == "xlPathMissing" || type == "xlExternalLinkPath" ||
           type == "xlStartup" || type == "xlAlternateStartup" || type == "xlLibrary";
}

bool allowed(std::string_view type, AllowedTypes allow) {
    const std::string_view last = x::relationship_type_name(type);
    return std::any_of(allow.begin(), allow.end(), [&](std::string_view a) { return kg::ascii_iequals(a, last); });
}

// A list of kept relationships being filled, with the ids it holds: an id
// goes in once, the first relationship of it staying, and the check costs
// no walk of the list (a sheet keeps thousands of controls).
class KeptRelationshipList {
public:
    explicit KeptRelationshipList(x::RelationshipList& list) : list_(list) {
        for (const x::Relationship& r : list_) ids_.insert(r.id);
    }
    void add(x::Relationship r) {
        if (ids_.insert(r.id).second) list_.push_back(std::move(r));
    }

private:
    x::RelationshipList& list_;
    std::set<std::string, std::less<>> ids_;
};

// Collects the parts `start` reaches into `into` (skipping those in
// `kept_names`, the parts this store already holds) and adds `start` to
// `owner`; the failure's reason, in which case nothing of this walk is kept
// and the budgets stay as they were.
std::optional<std::string> collect(KeptPartsReader& reader, const x::Relationship& start,
                                   std::string_view source_part, KeptPackageParts& into,
                                   KeptRelationshipList& owner, std::set<std::string>& kept_names,
                                   AllowedTypes allow = {}, bool file_links = false, bool embedded = false) {
    if (start.external) return "it points outside the file";
    if (is_modelled(start.type) && !allowed(start.type, allow))
        return "it refers to " + std::string(x::relationship_type_name(start.type));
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
        if (found.size() >= reader.parts_left) return "it has too many parts";
        auto type = reader.types.type_of(name);
        if (!type) return name + " has no content type";
        if (can_hold_code(*type) && !(embedded && is_embedded_object(*type))) return name + " can hold code";
        auto bytes = reader.package.read_part(name, kMaxKeptPartBytes);
        if (!bytes) return x::fmt_open_error(bytes.error());
        if (!bytes->has_value()) return name + " is missing";
        total = (**bytes).size() > SIZE_MAX - total ? SIZE_MAX : total + (**bytes).size();
        if (total > reader.bytes_left) return "it is too large";
        auto rels = x::read_part_relationships(reader.package, name);
        if (!rels) return x::fmt_open_error(rels.error());
        for (const x::Relationship& r : *rels)
            if (r.external && !(file_links && is_linked_book_path(r))) return "it points outside the file";
        KeptPart part{name, *type, {}, std::make_shared<const std::string>(**bytes)};
        for (const x::Relationship& r : *rels) {
            if (r.external) {
                part.relationships.push_back(r);  // a linked workbook's path, kept as written
                continue;
            }
            if (is_modelled(r.type) && !allowed(r.type, allow))
                return "it refers to " + std::string(x::relationship_type_name(r.type));
            x::Relationship resolved = r;
            resolved.target = x::resolve_relationship_target(name, r.target);
            queue.emplace_back(resolved.target, depth + 1);
            part.relationships.push_back(std::move(resolved));
        }
        found.push_back(std::move(part));
    }
    reader.bytes_left -= total;
    reader.parts_left -= found.size();
    for (KeptPart& part : found) {
        kept_names.insert(x::normalize_part_name(part.name));
        into.parts.push_back(std::move(part));
    }
    x::Relationship r = start;
    r.target = x::resolve_relationship_target(source_part, start.target);
    owner.add(std::move(r));
    return std::nullopt;
}

constexpr std::string_view kKeptStrictRelsNamespace = "http://purl.oclc.org/ooxml/officeDocument/relationships";
constexpr std::size_t kMaxKeptPictureBytes = 0x400000;



constexpr std::string_view kVmlOfficeNamespace = "urn:schemas-microsoft-com:office:office";

// Calls `visit` with every attribute of `element` and its descendants whose
// prefix is bound, in scope, to a relationships namespace, and with VML's
// `o:relid` (the office namespace's name for a relationship id).
using RelationshipPrefixes = std::map<std::string, bool>;  // prefix -> relationships (true) or VML office

// The prefixes in scope inside `element`, from those in scope around it.
void scope_relationship_prefixes(const XmlNode& element, RelationshipPrefixes& prefixes) {
    for (const auto& [name, value] : element.attributes) {
        if (!name.starts_with("xmlns:")) continue;
        const std::string prefix = name.substr(6);
        if (value == x::kRelationshipsNamespace || value == kKeptStrictRelsNamespace) prefixes[prefix] = true;
        else if (value == kVmlOfficeNamespace) prefixes[prefix] = false;
        else prefixes.erase(prefix);
    }
}

template <typename Visit>
void for_each_relationship_attr(XmlNode& element, RelationshipPrefixes prefixes, Visit&& visit) {
    scope_relationship_prefixes(element, prefixes);
    for (auto& [name, value] : element.attributes) {
        const auto colon = name.find(':');
        if (colon == std::string::npos || name.starts_with("xmlns:")) continue;
        const auto it = prefixes.find(name.substr(0, colon));
        if (it != prefixes.end() && (it->second || std::string_view(name).substr(colon + 1) == "relid")) visit(value);
    }
    for (XmlNode& child : element.children)
        if (child.is_element()) for_each_relationship_attr(child, prefixes, visit);
}


// The `picture` element (or an `AlternateContent` whose first choice starts
// with one) to keep.
bool is_kept_picture(const XmlNode& element) {
    const std::string_view name = kept_local_name(element.name);
    if (name == "picture") return true;
    if (name != "AlternateContent") return false;
    const std::vector<const XmlNode*> children = element.elements();
    if (children.empty() || kept_local_name(children.front()->name) != "Choice") return false;
    const std::vector<const XmlNode*> choice = children.front()->elements();
    return !choice.empty() && kept_local_name(choice.front()->name) == "picture";
}

// `ignoredErrors` rebuilt from its known attributes (at most 1024 entries),
// values escaped again; none when nothing is left.
std::optional<std::string> ignored_errors_text(const XmlNode& element) {
    static constexpr std::string_view kFlags[] = {"evalError",   "twoDigitTextYear", "numberStoredAsText",
                                                  "formula",     "formulaRange",     "unlockedFormula",
                                                  "emptyCellReference", "listDataValidation", "calculatedColumn"};
    std::string out;
    std::size_t count = 0;
    for (const XmlNode* entry : x::xml_children(element, "ignoredError")) {
        if (++count > 1024) break;
        const auto sqref = x::xml_attr(*entry, "sqref");
        if (!sqref || sqref->empty()) continue;
        std::string flags;
        for (std::string_view flag : kFlags)
            if (x::xml_attr_bool(*entry, flag) == true) flags += " " + std::string(flag) + "=\"1\"";
        if (flags.empty()) continue;
        out += "<ignoredError sqref=\"" + x::escape_xml_attr(*sqref) + "\"" + flags + "/>";
    }
    if (out.empty()) return std::nullopt;
    return "<ignoredErrors>" + out + "</ignoredErrors>";
}

// The root's prefixed namespace declarations copied into the start tag of
// `element` (one cut from it), so that its text parses on its own.
void add_root_namespaces(const XmlNode& root, XmlNode& element) {
    for (const auto& [name, value] : root.attributes)
        if (name.starts_with("xmlns:") && value.find('"') == std::string::npos && !element.attribute(name))
            element.attributes.insert(element.attributes.begin(), {name, value});
}

// A worksheet element the model has no record of, kept as its text (its
// `scenarios`, its `customSheetViews`): with the root's prefixes it uses,
// without the relationship ids inside it (a custom view's page setup names
// printer settings that are not kept); none past 1 MiB.
constexpr std::size_t kMaxKeptElementBytes = 0x100000;

void drop_relationship_ids(XmlNode& element) {
    std::erase_if(element.attributes, [](const auto& attribute) {
        const std::string& name = attribute.first;
        return !name.starts_with("xmlns") && name.find(':') != std::string::npos && kept_local_name(name) == "id";
    });
    for (XmlNode& child : element.children)
        if (child.is_element()) drop_relationship_ids(child);
}

std::optional<std::string> kept_sheet_element_text(const XmlNode& root, const XmlNode& element) {
    XmlNode copy = element;
    drop_relationship_ids(copy);
    add_root_namespaces(root, copy);
    std::string text = kept_element_text(copy);
    if (text.size() > kMaxKeptElementBytes) return std::nullopt;
    return text;
}

// Collects every relationship of `starts` (ids of `rels`, from
// `source_part`) into `kept`, its starts going to the list `owner`: all of
// them or, with the reason, none (the budgets as they were).
std::optional<std::string> collect_together(KeptPartsReader& reader, const std::vector<std::string>& starts,
                                            const x::RelationshipIndex& rels, std::string_view source_part,
                                            KeptPackageParts& kept, KeptRelationshipList& owner,
                                            std::set<std::string>& kept_names, bool embedded = false) {
    // Collected into a store of their own (not a copy of `kept`: a sheet
    // may have thousands of controls), joined on success.
    KeptPackageParts found;
    x::RelationshipList found_starts;
    KeptRelationshipList found_owner(found_starts);
    const std::size_t bytes_left = reader.bytes_left, parts_left = reader.parts_left;
    std::optional<std::string> reason;
    for (const std::string& id : starts) {
        const x::Relationship* r = rels.find(id);
        reason = r == nullptr ? std::optional<std::string>("it refers to a missing relationship")
                              : collect(reader, *r, source_part, found, found_owner, kept_names, {}, false, embedded);
        if (reason) break;
    }
    if (reason) {
        reader.bytes_left = bytes_left;
        reader.parts_left = parts_left;
        for (const KeptPart& part : found.parts) kept_names.erase(x::normalize_part_name(part.name));
        return reason;
    }
    for (KeptPart& part : found.parts) kept.parts.push_back(std::move(part));
    for (x::Relationship& r : found_starts) owner.add(std::move(r));
    return std::nullopt;
}

std::vector<std::string> relationship_ids(XmlNode& element, const RelationshipPrefixes& prefixes) {
    std::vector<std::string> ids;
    std::set<std::string, std::less<>> seen;
    for_each_relationship_attr(element, prefixes, [&](std::string& id) {
        if (seen.insert(id).second) ids.push_back(id);
    });
    return ids;
}


void collect_shape_ids(const XmlNode& element, std::set<std::uint32_t>& out) {
    for (const auto& [name, value] : element.attributes) {
        std::uint32_t n = 0;
        if (name == "shapeId" &&
            std::from_chars(value.data(), value.data() + value.size(), n).ptr == value.data() + value.size())
            out.insert(n);
    }
    for (const XmlNode& child : element.children)
        if (child.is_element()) collect_shape_ids(child, out);
}

// The sheet's embedded objects (`oleObjects`) and controls (`controls`),
// each element bare or in the branches of an `AlternateContent`.
struct SheetObjects {
    XmlNode element;  // the root's child, with the root's prefixes
    std::string name;  // "oleObjects" or "controls"
};

// The `oleObjects` or `controls` elements inside `element`: itself, or in
// an `AlternateContent`'s branches.
std::vector<XmlNode*> object_lists(XmlNode& element, std::string_view name) {
    if (kept_local_name(element.name) == name) return {&element};
    std::vector<XmlNode*> out;
    if (kept_local_name(element.name) != "AlternateContent") return out;
    for (XmlNode& branch : element.children)
        if (branch.is_element())
            for (XmlNode& inner : branch.children)
                if (inner.is_element() && kept_local_name(inner.name) == name) out.push_back(&inner);
    return out;
}

// A legacy drawing's element the model does not read itself: a shape that
// is no note's box (controls, embedded objects' pictures).
bool is_kept_vml_shape(const XmlNode& element) {
    static constexpr std::string_view kShapes[] = {"shape", "rect", "roundrect", "oval", "line", "polyline",
                                                   "arc", "curve", "image", "group"};
    const std::string_view name = kept_local_name(element.name);
    if (std::find(std::begin(kShapes), std::end(kShapes), name) == std::end(kShapes)) return false;
    for (const XmlNode* child : element.elements())
        if (kept_local_name(child->name) == "ClientData")
            return x::xml_attr(*child, "ObjectType").value_or("") != "Note";
    return true;
}

// Whether a legacy drawing's text names an object type other than a note's
// box ("ObjectType=\"Checkbox\"").
bool names_other_shapes(std::string_view drawing) {
    constexpr std::string_view kKey = "ObjectType=";
    for (auto at = drawing.find(kKey); at != std::string_view::npos; at = drawing.find(kKey, at + 1)) {
        const std::size_t from = at + kKey.size() + 1;  // past the quote
        const std::string_view value = from < drawing.size() ? drawing.substr(from, 5) : std::string_view();
        if (value != "Note\"" && value != "Note'") return true;
    }
    return false;
}

// Keeps the sheet's embedded objects and controls: their lists as the
// fragments "oleObjects" and "controls", the parts they name, and the
// shapes of the legacy drawing that place and show them as the fragments
// "vml" (shape types first) with the parts those name. An object or control
// whose parts cannot be kept (an ActiveX control, a macro-enabled document:
// they can hold code) is left out with its shape, with a warning.
void keep_sheet_objects(KeptPartsReader& reader, std::string_view sheet_part, const std::string& sheet,
                        const x::RelationshipIndex& rels, const XmlNode& root, KeptPackageParts& kept,
                        KeptRelationshipList& owner, std::set<std::string>& kept_names, x::ImportWarnings& warnings) {
    std::vector<SheetObjects> lists;
    const x::Relationship* legacy = nullptr;
    for (const XmlNode& element : root.children) {
        if (!element.is_element()) continue;
        if (kept_local_name(element.name) == "legacyDrawing") {
            for (const auto& [name, value] : element.attributes)
                if (kept_local_name(name) == "id" && name.find(':') != std::string::npos)
                    legacy = rels.find(value);
            continue;
        }
        for (std::string_view name : {"oleObjects", "controls"}) {
            XmlNode copy = element;
            if (object_lists(copy, name).empty()) continue;
            add_root_namespaces(root, copy);
            lists.push_back({std::move(copy), std::string(name)});
        }
    }
    if (legacy != nullptr && (legacy->external || x::relationship_type_name(legacy->type) != "vmlDrawing"))
        legacy = nullptr;
    if (lists.empty() && legacy == nullptr) return;
    // Named when the sheet lists objects or controls, or the drawing's text
    // names a shape that is no note's box (controls only the legacy
    // drawing holds).
    auto drop_all = [&](const std::string& reason, std::string_view drawing = {}) {
        if (lists.empty() && !names_other_shapes(drawing)) return;
        x::push_import_warning_owned(warnings, sheet + "embedded objects and controls were dropped: " + reason);
    };
    if (legacy == nullptr) return drop_all("the sheet has no legacy drawing for them");
    const std::string vml_part = x::resolve_relationship_target(sheet_part, legacy->target);
    auto bytes = reader.package.read_part(vml_part, kMaxKeptPartBytes);
    if (!bytes || !bytes->has_value()) return drop_all("their legacy drawing could not be read");
    formats::opc::XmlLimits limits;
    limits.skip_doctype = true;
    auto vml = formats::opc::parse_xml(**bytes, limits);
    if (!vml) return drop_all("their legacy drawing is damaged", **bytes);
    std::vector<const XmlNode*> shapes;
    std::map<std::string, const XmlNode*> shape_types;
    for (const XmlNode* element : vml->elements()) {
        if (kept_local_name(element->name) == "shapetype") {
            if (auto id = x::xml_attr(*element, "id")) shape_types.emplace(std::string(*id), element);
        } else if (is_kept_vml_shape(*element)) {
            shapes.push_back(element);
        }
    }
    if (lists.empty() && shapes.empty()) return;

    // Objects and controls, each with the parts it names or not at all.
    std::set<std::uint32_t> dropped_shapes;
    bool dropped_object = false, dropped_control = false;
    std::size_t entries = 0;
    for (SheetObjects& list : lists) {
        RelationshipPrefixes prefixes;
        scope_relationship_prefixes(list.element, prefixes);
        for (XmlNode* container : object_lists(list.element, list.name)) {
            RelationshipPrefixes inside = prefixes;
            scope_relationship_prefixes(*container, inside);
            std::erase_if(container->children, [&](XmlNode& entry) {
                if (!entry.is_element()) return false;
                const bool objects = list.name == "oleObjects";
                auto reason = ++entries > kMaxKeptParts
                                  ? std::optional<std::string>("the sheet has too many of them")
                                  : collect_together(reader, relationship_ids(entry, inside), rels, sheet_part, kept,
                                                     owner, kept_names, objects);
                if (!reason) return false;
                collect_shape_ids(entry, dropped_shapes);
                if (!(objects ? dropped_object : dropped_control))
                    x::push_import_warning_owned(warnings, sheet + (objects ? "an embedded object" : "a control") +
                                                               " was dropped and is not kept on save: " + *reason);
                (objects ? dropped_object : dropped_control) = true;
                return true;
            });
        }
    }

    // The shapes of what stays, with the shape types they use and the
    // pictures they show.
    auto vml_rels = x::read_part_relationships(reader.package, vml_part);
    const x::RelationshipIndex vml_rel_ids = vml_rels ? x::RelationshipIndex(*vml_rels) : x::RelationshipIndex();
    std::vector<std::string> types, texts;
    std::set<std::uint32_t> blocks, shapes_dropped;
    KeptRelationshipList legacy_owner(kept.legacy_relationships);
    for (const XmlNode* shape : shapes) {
        const std::optional<std::uint32_t> number = vml_shape_number(*shape);
        if (number && dropped_shapes.contains(*number)) continue;
        XmlNode copy = *shape;
        add_root_namespaces(*vml, copy);
        RelationshipPrefixes prefixes;
        scope_relationship_prefixes(*vml, prefixes);
        const std::vector<std::string> ids = relationship_ids(copy, prefixes);
        std::optional<std::string> reason;
        if (!ids.empty() && !vml_rels) reason = x::fmt_open_error(vml_rels.error());
        else if (!ids.empty())
            reason = collect_together(reader, ids, vml_rel_ids, vml_part, kept, legacy_owner, kept_names, true);
        if (reason) {
            x::push_import_warning_owned(warnings, sheet + "a control or object's picture was dropped: " + *reason);
            if (number) shapes_dropped.insert(*number);
            continue;
        }
        if (auto type = x::xml_attr(*shape, "type"); type && type->starts_with("#"))
            if (auto it = shape_types.find(std::string(type->substr(1)));
                it != shape_types.end() && std::find(types.begin(), types.end(), it->first) == types.end()) {
                XmlNode type_copy = *it->second;
                add_root_namespaces(*vml, type_copy);
                types.push_back(it->first);
                kept.fragments.push_back({"vml", kept_element_text(type_copy)});
            }
        if (number) blocks.insert(*number / 1024);
        texts.push_back(kept_element_text(copy));
    }
    for (std::string& text : texts) kept.fragments.push_back({"vml", std::move(text)});
    kept.legacy_blocks.insert(blocks.begin(), blocks.end());
    // The lists, without what lost its shape.
    for (SheetObjects& list : lists) {
        bool any = false;
        for (XmlNode* container : object_lists(list.element, list.name)) {
            std::erase_if(container->children, [&](const XmlNode& entry) {
                std::set<std::uint32_t> named;
                collect_shape_ids(entry, named);
                return std::any_of(named.begin(), named.end(),
                                   [&](std::uint32_t n) { return shapes_dropped.contains(n); });
            });
            any = any || !container->elements().empty();
        }
        if (any) kept.fragments.push_back({list.name, kept_element_text(list.element)});
    }
}

}  // namespace

SharedPackageParts read_kept_sheet_parts(KeptPartsReader& reader, std::string_view sheet_part,
                                         std::string_view sheet_name, const XmlNode* sheet_root,
                                         x::ImportWarnings& warnings) {
    if (!reader.keep_unmodelled) return nullptr;
    const std::string sheet = "sheet \"" + std::string(sheet_name) + "\": ";
    const auto& rels = reader.relationships.of(sheet_part);
    if (!rels) {
        x::push_import_warning_owned(warnings, sheet + "relationships could not be read (" +
                                                   x::fmt_open_error(rels.error()) + "); unmodelled content was dropped");
        return nullptr;
    }
    const x::RelationshipIndex rel_ids(*rels);
    auto kept = std::make_shared<KeptPackageParts>();
    KeptRelationshipList owner(kept->owner_relationships);
    std::set<std::string> kept_names;
    if (sheet_root != nullptr) {
        if (const XmlNode* ignored = x::xml_child(*sheet_root, "ignoredErrors"))
            if (auto text = ignored_errors_text(*ignored)) kept->fragments.push_back({"ignoredErrors", std::move(*text)});
        // The sheet's scenarios and custom views, as the file has them.
        for (const auto& [name, what] : {std::pair<std::string_view, std::string_view>{"scenarios", "scenarios"},
                                          {"customSheetViews", "custom views"}})
            if (const XmlNode* element = x::xml_child(*sheet_root, name)) {
                if (auto text = kept_sheet_element_text(*sheet_root, *element))
                    kept->fragments.push_back({std::string(name), std::move(*text)});
                else
                    x::push_import_warning_owned(warnings, sheet + std::string(what) + " were dropped: they are too large");
            }
        keep_sheet_objects(reader, sheet_part, sheet, rel_ids, *sheet_root, *kept, owner, kept_names, warnings);
    }
    auto nothing_kept = [&] { return kept->fragments.empty() && kept->parts.empty(); };
    const bool wanted = std::any_of(rels->begin(), rels->end(), [](const x::Relationship& r) {
        const std::string_view type = x::relationship_type_name(r.type);
        return kg::ascii_iequals(type, "image") || kg::ascii_iequals(type, "printerSettings");
    });
    if (!wanted) return nothing_kept() ? nullptr : kept;
    if (sheet_root == nullptr) {
        x::push_import_warning_owned(warnings, sheet + "controls and embedded objects could not be read and were dropped");
        return nullptr;
    }
    const XmlNode* root = sheet_root;

    // Only `pageSetup` and the first background picture are looked at.
    std::optional<std::string> page_setup_id;
    std::optional<XmlNode> picture;
    for (const XmlNode& element : root->children) {
        if (!element.is_element()) continue;
        if (kept_local_name(element.name) == "pageSetup") {
            for (const auto& [name, value] : element.attributes)
                if (kept_local_name(name) == "id" && name.find(':') != std::string::npos) page_setup_id = value;
        } else if (!picture && is_kept_picture(element)) {
            picture = element;
        }
    }

    if (page_setup_id) {
        const x::Relationship* r = rel_ids.find(*page_setup_id);
        if (r != nullptr && x::relationship_type_name(r->type) == "printerSettings") {
            if (auto reason = collect(reader, *r, sheet_part, *kept, owner, kept_names))
                x::push_import_warning_owned(warnings, sheet + "printer settings were dropped: " + *reason);
            else
                kept->fragments.push_back({"pageSetup", *page_setup_id});
        }
    }
    if (picture) {
        // The picture keeps the root's prefixes it may use.
        add_root_namespaces(*root, *picture);
        std::string text = kept_element_text(*picture);
        std::optional<std::string> reason;
        if (text.size() > kMaxKeptPictureBytes) {
            reason = "it is too large";
        } else if (auto parsed = parse_kept_fragment(text); !parsed) {
            reason = "its XML is damaged";
        } else {
            // All of the picture's relationships or none.
            reason = collect_together(reader, relationship_ids(*parsed, {}), rel_ids, sheet_part, *kept, owner,
                                      kept_names);
            if (!reason) kept->fragments.push_back({"picture", std::move(text)});
        }
        if (reason) x::push_import_warning_owned(warnings, sheet + "picture were dropped: " + *reason);
    }
    return nothing_kept() ? nullptr : kept;
}

SharedPackageParts read_kept_workbook_parts(KeptPartsReader& reader, std::string_view workbook_part,
                                            const XmlNode& workbook_root, x::ImportWarnings& warnings,
                                            std::vector<KeptFragment> fragments) {
    const auto& workbook_rels = reader.relationships.of(workbook_part);
    const x::RelationshipIndex workbook_rel_ids =
        workbook_rels ? x::RelationshipIndex(*workbook_rels) : x::RelationshipIndex();
    // Chart sheets: `sheet` entries whose relationship is a chart sheet.
    struct ChartEntry {
        const x::Relationship* rel;
        KeptChartSheet sheet;
    };
    std::vector<ChartEntry> chart_entries;
    if (const XmlNode* sheets = x::xml_child(workbook_root, "sheets"); sheets != nullptr && workbook_rels) {
        std::size_t worksheets = 0;
        for (const XmlNode* entry : x::xml_children(*sheets, "sheet")) {
            const x::Relationship* r = workbook_rel_ids.find(x::xml_attr(*entry, "id").value_or(""));
            if (r == nullptr) continue;
            const std::string_view type = x::relationship_type_name(r->type);
            if (type == "worksheet") ++worksheets;
            if (type != "chartsheet") continue;
            const std::string_view state = x::xml_attr(*entry, "state").value_or("");
            chart_entries.push_back({r, KeptChartSheet{std::string(x::xml_attr(*entry, "name").value_or("")), r->id,
                                                       worksheets, std::uint8_t(state == "hidden"       ? 1
                                                                                : state == "veryHidden" ? 2
                                                                                                        : 0)}});
        }
    }
    if (!reader.keep_unmodelled) {
        for (const ChartEntry& c : chart_entries)
            x::push_import_warning_owned(warnings,
                                         "chart sheet \"" + c.sheet.name + "\" was skipped and is not kept on save");
        if (fragments.empty()) return nullptr;
        auto settings = std::make_shared<KeptPackageParts>();
        settings->fragments = std::move(fragments);
        return settings;
    }
    auto kept = std::make_shared<KeptPackageParts>();
    kept->fragments = std::move(fragments);
    std::set<std::string> kept_names;
    KeptRelationshipList package_owner(kept->package_relationships), owner(kept->owner_relationships);
    if (const auto& rels = reader.relationships.of(""); rels) {
        for (const x::Relationship& r : *rels) {
            // The custom document properties, and the sensitivity label
            // the file carries.
            const std::string_view type = x::relationship_type_name(r.type);
            if (!kg::ascii_iequals(type, "custom-properties") && !kg::ascii_iequals(type, "classificationlabels"))
                continue;
            if (auto reason = collect(reader, r, "", *kept, package_owner, kept_names))
                x::push_import_warning_owned(warnings, std::string(x::relationship_type_name(r.type)) +
                                                           " was dropped: " + *reason);
        }
    }
    if (workbook_rels) {
        for (const x::Relationship& r : *workbook_rels) {
            if (x::relationship_type_name(r.type) != "customXml") continue;
            if (auto reason = collect(reader, r, workbook_part, *kept, owner, kept_names))
                x::push_import_warning_owned(warnings, "customXml part " +
                                                           x::resolve_relationship_target(workbook_part, r.target) +
                                                           " was dropped: " + *reason);
        }
    }
    if (workbook_rels) {
        // Tracked changes name sheets by the ids the writer gives them (1, 2,
        // ... in tab order): a file whose sheets are numbered otherwise
        // cannot keep them.
        bool ids_in_order = true;
        if (const XmlNode* sheets = x::xml_child(workbook_root, "sheets")) {
            std::uint32_t n = 0;
            for (const XmlNode* entry : x::xml_children(*sheets, "sheet"))
                if (x::xml_attr_u32(*entry, "sheetId") != ++n) ids_in_order = false;
        }
        for (const x::Relationship& r : *workbook_rels) {
            const std::string_view type = x::relationship_type_name(r.type);
            const auto* part = std::find_if(std::begin(kKeptWorkbookParts), std::end(kKeptWorkbookParts),
                                            [&](const KeptWorkbookPart& k) { return kg::ascii_iequals(k.type, type); });
            if (part == std::end(kKeptWorkbookParts)) continue;
            std::optional<std::string> reason;
            if (!ids_in_order && (part->type == "revisionHeaders" || part->type == "usernames"))
                reason = "the workbook numbers its sheets otherwise";
            else
                reason = collect(reader, r, workbook_part, *kept, owner, kept_names, {part->type});
            if (reason)
                x::push_import_warning_owned(warnings, std::string(part->what) + " (" +
                                                           x::resolve_relationship_target(workbook_part, r.target) +
                                                           ") were dropped: " + *reason);
        }
    }
    for (ChartEntry& c : chart_entries) {
        if (auto reason = collect(reader, *c.rel, workbook_part, *kept, owner, kept_names,
                                  {"chartsheet", "drawing", "chart", "chartex", "chartstyle", "chartcolorstyle",
                                   "chartusershapes"}))
            x::push_import_warning_owned(warnings, "chart sheet \"" + c.sheet.name + "\" was dropped: " + *reason);
        else
            kept->chart_sheets.push_back(std::move(c.sheet));
    }
    // External links all or none: formulas number them by their place.
    // They are collected into a copy that replaces the store on success
    // (`owner` is not used after).
    if (const XmlNode* links = x::xml_child(workbook_root, "externalReferences");
        links != nullptr && x::xml_child(*links, "externalReference") != nullptr) {
        KeptPackageParts trial = *kept;
        KeptRelationshipList trial_owner(trial.owner_relationships);
        std::set<std::string> trial_names = kept_names;
        const KeptPartsReader before = reader;
        std::optional<std::string> reason;
        for (const XmlNode* link : x::xml_children(*links, "externalReference")) {
            const x::Relationship* r = workbook_rel_ids.find(x::xml_attr(*link, "id").value_or(""));
            if (r == nullptr || x::relationship_type_name(r->type) != "externalLink") {
                reason = "one of them has no part";
                break;
            }
            if ((reason = collect(reader, *r, workbook_part, trial, trial_owner, trial_names, {}, true)))
                break;
            trial.external_links.push_back(r->id);
        }
        if (reason) {
            reader.bytes_left = before.bytes_left;
            reader.parts_left = before.parts_left;
            x::push_import_warning_owned(warnings, "links to external workbooks were removed: " + *reason);
        } else {
            *kept = std::move(trial);
            kept_names = std::move(trial_names);
        }
    }
    if (const XmlNode* version = x::xml_child(workbook_root, "fileVersion"))
        kept->fragments.push_back({"fileVersion", file_version_text(*version)});
    if (const XmlNode* ext_list = x::xml_child(workbook_root, "extLst"))
        if (auto text = calc_features_text(*ext_list)) kept->fragments.push_back({"ext", std::move(*text)});
    if (kept->fragments.empty() && kept->parts.empty()) return nullptr;
    return kept;
}

namespace {

// The sheet names a formula refers to ('Q''s'!A1, Data!B2); names of other
// workbooks ([1]Sheet!A1) are not among them.
std::vector<std::string> formula_sheet_names(std::string_view f) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < f.size()) {
        std::string name;
        std::size_t next;
        if (f[i] == '\'') {
            std::size_t j = i + 1;
            bool closed = false;
            while (j < f.size()) {
                if (f[j] == '\'') {
                    if (j + 1 < f.size() && f[j + 1] == '\'') {
                        name += '\'';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                name += f[j++];
            }
            if (!closed) break;
            next = j + 1;
        } else {
            std::size_t j = i;
            while (j < f.size() && std::string_view(" !'(),").find(f[j]) == std::string_view::npos) ++j;
            if (j == f.size()) break;
            name = std::string(f.substr(i, j - i));
            next = std::max(j, i + 1);
        }
        if (next < f.size() && f[next] == '!') {
            if (!name.empty() && name.front() != '[') out.push_back(std::move(name));
            ++next;
        }
        i = next;
    }
    return out;
}

void collect_chart_formulas(const XmlNode& node, std::vector<std::string>& out) {
    for (const XmlNode& child : node.children) {
        if (!child.is_element()) continue;
        if (kept_local_name(child.name) == "f") {
            std::string text;
            for (const XmlNode& t : child.children)
                if (!t.is_element()) text += t.text;
            const std::string trimmed(kg::trim_unicode_space(text));
            if (!trimmed.empty()) out.push_back(trimmed);
        }
        collect_chart_formulas(child, out);
    }
}

// Sheet names as the file holds them: the first 31 characters, ASCII case
// ignored.
bool same_kept_sheet_name(std::string_view a, std::string_view b) {
    return kg::ascii_iequals(kg::utf8_prefix(a, 31), kg::utf8_prefix(b, 31));
}

// Writes `parts` (those whose normalized names `keep` accepts) under new
// names, with their relationships; the owner's relationships whose targets
// were written are added from `owner_part` and their old -> new ids returned.
template <typename Keep>
KeptIdMap write_kept_store(const KeptPackageParts& kept, Keep&& keep, std::string_view owner_part,
                           x::PackageWriter& writer, KeptPartNames& names,
                           x::RelationshipList* package_relationships = nullptr, std::string_view legacy_part = {},
                           KeptIdMap* legacy_ids = nullptr) {
    std::map<std::string, std::string> new_names;  // normalized old -> new
    for (const KeptPart& part : kept.parts) {
        const std::string normal = x::normalize_part_name(part.name);
        if (new_names.contains(normal) || !keep(normal)) continue;
        const std::string lower = kg::ascii_lower(part.name);
        const bool prefixed = std::any_of(kKeptPrefixes.begin(), kKeptPrefixes.end(),
                                          [&](std::string_view p) { return lower.starts_with(p); });
        if (prefixed && names.chosen.insert(lower).second) {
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
            name = (dir.empty() ? "" : dir + "/") + base + std::to_string(++names.counter) + ext;
        } while (!names.chosen.insert(kg::ascii_lower(name)).second);
        new_names[normal] = name;
    }
    auto mapped = [&](const std::string& target) -> const std::string* {
        auto it = new_names.find(x::normalize_part_name(target));
        return it == new_names.end() ? nullptr : &it->second;
    };
    std::set<std::string> written;
    for (const KeptPart& part : kept.parts) {
        const std::string* name = mapped(part.name);
        if (name == nullptr || !written.insert(*name).second) continue;
        writer.add_part(*name, part.content_type, *part.bytes);
        x::RelationshipList rels;
        for (const x::Relationship& r : part.relationships)
            if (r.external) rels.push_back(r);
            else if (const std::string* target = mapped(r.target)) rels.push_back({r.id, r.type, "/" + *target, false});
        if (!rels.empty()) writer.add_part(x::relationships_part_for(*name), "", x::write_relationships_xml(rels));
    }
    KeptIdMap ids;
    for (const x::Relationship& r : kept.owner_relationships)
        if (const std::string* target = mapped(r.target))
            ids[r.id] = writer.add_relationship(owner_part, r.type, "/" + *target);
    if (legacy_ids != nullptr)
        for (const x::Relationship& r : kept.legacy_relationships)
            if (const std::string* target = mapped(r.target))
                (*legacy_ids)[r.id] = writer.add_relationship(legacy_part, r.type, "/" + *target);
    if (package_relationships != nullptr)
        for (const x::Relationship& r : kept.package_relationships)
            if (const std::string* target = mapped(r.target))
                package_relationships->push_back({r.id, r.type, "/" + *target, false});
    return ids;
}

// The normalized names of the parts reachable from `start`.
std::set<std::string> reachable_parts(const KeptPackageParts& kept, const std::string& start) {
    std::map<std::string, const KeptPart*> by_name;
    for (const KeptPart& part : kept.parts) by_name.emplace(x::normalize_part_name(part.name), &part);
    std::set<std::string> seen;
    std::deque<std::string> queue{x::normalize_part_name(start)};
    while (!queue.empty()) {
        std::string name = std::move(queue.front());
        queue.pop_front();
        auto it = by_name.find(name);
        if (it == by_name.end() || !seen.insert(name).second) continue;
        for (const x::Relationship& r : it->second->relationships)
            if (!r.external) queue.push_back(x::normalize_part_name(r.target));
    }
    return seen;
}

}  // namespace

KeptIdMap write_kept_sheet_parts(const Sheet& sheet, std::string_view sheet_part, x::PackageWriter& writer,
                                 KeptPartNames& names, std::string_view legacy_part, KeptIdMap* legacy_ids) {
    if (!sheet.package_parts) return {};
    return write_kept_store(*sheet.package_parts, [](const std::string&) { return true; }, sheet_part, writer, names,
                            nullptr, legacy_part, legacy_ids);
}

std::optional<std::string> kept_page_setup_id(const Sheet& sheet, const KeptIdMap& ids) {
    if (!sheet.package_parts) return std::nullopt;
    for (const KeptFragment& f : sheet.package_parts->fragments)
        if (f.name == "pageSetup")
            if (auto it = ids.find(f.text); it != ids.end()) return it->second;
    return std::nullopt;
}

std::string write_kept_sheet_fragments(const Sheet& sheet, std::string_view name, const KeptIdMap& ids,
                                       bool notes_written) {
    std::string out;
    if (!sheet.package_parts) return out;
    for (const KeptFragment& f : sheet.package_parts->fragments) {
        if (f.name != name) continue;
        auto parsed = parse_kept_fragment(f.text);
        if (!parsed) continue;
        // The notes' drawing brings its own text box type.
        if (notes_written && kept_local_name(parsed->name) == "shapetype" &&
            parsed->attribute("id") == std::optional<std::string_view>("_x0000_t202"))
            continue;
        bool unmapped = false;
        for_each_relationship_attr(*parsed, {}, [&](std::string& id) {
            if (auto it = ids.find(id); it != ids.end()) id = it->second;
            else unmapped = true;
        });
        if (!unmapped) out += kept_element_text(*parsed);
    }
    return out;
}

bool has_kept_legacy_shapes(const Sheet& sheet) {
    return sheet.package_parts &&
           std::any_of(sheet.package_parts->fragments.begin(), sheet.package_parts->fragments.end(),
                       [](const KeptFragment& f) { return f.name == "vml"; });
}

std::set<std::uint32_t> kept_legacy_blocks(const Workbook& workbook) {
    std::set<std::uint32_t> out;
    for (std::size_t i = 0; i < workbook.sheet_count(); ++i)
        if (const auto& kept = workbook.sheet(i).package_parts; kept && has_kept_legacy_shapes(workbook.sheet(i)))
            out.insert(kept->legacy_blocks.begin(), kept->legacy_blocks.end());
    return out;
}

std::vector<WrittenChartSheet> write_kept_workbook_parts(const Workbook& workbook, std::string_view workbook_part,
                                                         x::PackageWriter& writer, KeptPartNames& names,
                                                         x::RelationshipList& package_relationships,
                                                         std::vector<std::string>* external_link_ids) {
    std::vector<WrittenChartSheet> out;
    if (!workbook.package_parts) return out;
    const KeptPackageParts& kept = *workbook.package_parts;
    auto is_worksheet = [&](std::string_view name) {
        for (std::size_t i = 0; i < workbook.sheet_count(); ++i)
            if (same_kept_sheet_name(workbook.sheet(i).name, name)) return true;
        return false;
    };
    // A chart sheet stays while its name is its own and its charts' formulas
    // name only sheets the workbook has.
    std::set<std::string> dropped_ids;
    std::set<std::string> needed, dropped_parts;
    const x::RelationshipIndex owner_ids(kept.owner_relationships);
    for (const KeptChartSheet& c : kept.chart_sheets) {
        const x::Relationship* rel = owner_ids.find(c.relationship_id);
        if (rel == nullptr) continue;
        const std::set<std::string> reach = reachable_parts(kept, rel->target);
        bool drop = is_worksheet(c.name);
        for (const KeptPart& part : kept.parts) {
            if (drop) break;
            if (part.content_type.find("chart") == std::string::npos ||
                !reach.contains(x::normalize_part_name(part.name)))
                continue;
            auto tree = parse_kept_fragment(*part.bytes);
            if (!tree) continue;
            std::vector<std::string> formulas;
            collect_chart_formulas(*tree, formulas);
            for (const std::string& f : formulas)
                for (const std::string& sheet : formula_sheet_names(f))
                    if (!is_worksheet(sheet)) drop = true;
        }
        (drop ? dropped_parts : needed).insert(reach.begin(), reach.end());
        if (drop) dropped_ids.insert(c.relationship_id);
    }
    // Parts used by a surviving chart sheet or by nothing chart-related stay.
    auto keep = [&](const std::string& normal) { return needed.contains(normal) || !dropped_parts.contains(normal); };
    KeptPackageParts store = kept;
    std::erase_if(store.owner_relationships,
                  [&](const x::Relationship& r) { return dropped_ids.contains(r.id); });
    const KeptIdMap ids = write_kept_store(store, keep, workbook_part, writer, names, &package_relationships);
    for (const KeptChartSheet& c : kept.chart_sheets) {
        if (dropped_ids.contains(c.relationship_id)) continue;
        if (auto it = ids.find(c.relationship_id); it != ids.end())
            out.push_back({c.name, std::min(c.position, workbook.sheet_count()), c.state, it->second});
    }
    if (external_link_ids != nullptr) {
        std::vector<std::string> links;
        for (const std::string& id : kept.external_links)
            if (auto it = ids.find(id); it != ids.end()) links.push_back(it->second);
        // Formulas number the links by place: all of them or none.
        if (links.size() == kept.external_links.size()) *external_link_ids = std::move(links);
    }
    return out;
}

std::vector<std::string> write_external_links_from_books(const Workbook& workbook, std::string_view workbook_part,
                                                         x::PackageWriter& writer) {
    std::vector<std::string> ids;
    if (!workbook.external_books || workbook.external_books->empty()) return ids;
    if (workbook.package_parts && !workbook.package_parts->external_links.empty()) return ids;
    const std::vector<ExternalBook>& books = *workbook.external_books;
    // Formulas number the links by place: all of them or none.
    if (std::any_of(books.begin(), books.end(), [](const ExternalBook& b) { return b.target.empty(); })) return ids;
    const std::string folder(workbook_part.substr(0, workbook_part.rfind('/') + 1));
    for (std::size_t n = 1; n <= books.size(); ++n) {
        const ExternalBook& book = books[n - 1];
        const std::string part = folder + "externalLinks/externalLink" + std::to_string(n) + ".xml";
        const std::string file = writer.add_relationship(part, "externalLinkPath", book.target, true);
        std::string xml(x::kXmlDeclaration);
        xml += "<externalLink xmlns=\"";
        xml += x::kMainNamespace;
        xml += "\" xmlns:r=\"";
        xml += x::kRelationshipsNamespace;
        xml += "\"><externalBook r:id=\"" + file + "\"><sheetNames>";
        for (const ExternalSheetCache& sheet : book.sheets) xml += "<sheetName val=\"" + x::escape_xml_attr(sheet.name) + "\"/>";
        xml += "</sheetNames><sheetDataSet>";
        for (std::size_t id = 0; id < book.sheets.size(); ++id) {
            const ExternalSheetCache& sheet = book.sheets[id];
            if (!sheet.cached) continue;
            xml += "<sheetData sheetId=\"" + std::to_string(id) + "\">";
            std::optional<std::uint32_t> open_row;
            for (const auto& [at, v] : sheet.cells) {
                if (open_row != at.first) {
                    if (open_row) xml += "</row>";
                    xml += "<row r=\"" + std::to_string(at.first + 1) + "\">";
                    open_row = at.first;
                }
                xml += "<cell r=\"" + cell_ref_to_a1(CellRef{at.first, at.second}) + "\"";
                switch (v.kind()) {
                    case ValueKind::Number: xml += "><v>" + x::format_xml_number(v.as_number()) + "</v></cell>"; break;
                    case ValueKind::Text: xml += " t=\"str\"><v>" + x::escape_xml_text(v.as_text()) + "</v></cell>"; break;
                    case ValueKind::Bool: xml += std::string(" t=\"b\"><v>") + (v.as_bool() ? "1" : "0") + "</v></cell>"; break;
                    case ValueKind::Error:
                        xml += " t=\"e\"><v>" + std::string(cell_error_text(v.as_error())) + "</v></cell>";
                        break;
                    default: xml += "/>"; break;
                }
            }
            if (open_row) xml += "</row>";
            xml += "</sheetData>";
        }
        xml += "</sheetDataSet></externalBook></externalLink>";
        writer.add_part(part, "application/vnd.openxmlformats-officedocument.spreadsheetml.externalLink+xml",
                        std::move(xml));
        ids.push_back(writer.add_relationship(workbook_part, "externalLink",
                                              "externalLinks/externalLink" + std::to_string(n) + ".xml"));
    }
    return ids;
}

std::string external_references_xml(const Workbook&, const std::vector<std::string>& ids) {
    if (ids.empty()) return "";
    std::string out = "<externalReferences>";
    for (const std::string& id : ids) out += "<externalReference r:id=\"" + x::escape_xml_attr(id) + "\"/>";
    return out + "</externalReferences>";
}

namespace {

constexpr std::size_t kMaxExternalLinkBytes = 0x4000000;
constexpr std::size_t kMaxExternalCells = 2000000;  // all linked books of one file

// A cached cell's value by its type ("n" or none, "s"/"str", "b", "e").
Value external_cell_value(const XmlNode& cell) {
    const XmlNode* v = x::xml_child(cell, "v");
    if (v == nullptr) return Value();
    std::string text;
    for (const XmlNode& t : v->children)
        if (!t.is_element()) text += t.text;
    const std::string_view type = x::xml_attr(cell, "t").value_or("n");
    if (type == "s" || type == "str" || type == "inlineStr") return Value::text(x::unescape_ooxml_string(text));
    if (type == "b") return Value::boolean(text == "1" || kg::ascii_iequals(text, "true"));
    if (type == "e") {
        if (auto e = parse_error_literal(text)) return Value::error(*e);
        return Value::error(CellError::Ref);
    }
    double number = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), number);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(number)) return Value();
    return Value::number(number);
}

}  // namespace

SharedExternalBooks read_external_books(PartRelationships& relationships, const x::ZipPackage& package,
                                        std::string_view workbook_part, const XmlNode& workbook_root,
                                        x::ImportWarnings& warnings) {
    const XmlNode* links = x::xml_child(workbook_root, "externalReferences");
    if (links == nullptr || x::xml_child(*links, "externalReference") == nullptr) return nullptr;
    const auto& rels = relationships.of(workbook_part);
    const x::RelationshipIndex rel_ids = rels ? x::RelationshipIndex(*rels) : x::RelationshipIndex();
    auto books = std::make_shared<std::vector<ExternalBook>>();
    std::size_t cells_left = kMaxExternalCells;
    for (const XmlNode* link : x::xml_children(*links, "externalReference")) {
        ExternalBook& book = books->emplace_back();
        const x::Relationship* r = rel_ids.find(x::xml_attr(*link, "id").value_or(""));
        if (r == nullptr || r->external) continue;
        const std::string name = x::resolve_relationship_target(workbook_part, r->target);
        auto bytes = package.read_part(name, kMaxExternalLinkBytes);
        if (!bytes || !bytes->has_value()) {
            x::push_import_warning_owned(warnings, "the last values of linked workbook " +
                                                       std::to_string(books->size()) + " could not be read");
            continue;
        }
        auto root = formats::opc::parse_xml(**bytes, {});
        if (!root) {
            x::push_import_warning_owned(warnings, "the last values of linked workbook " +
                                                       std::to_string(books->size()) + " could not be read");
            continue;
        }
        const XmlNode* external = x::xml_child(*root, "externalBook");
        if (external == nullptr) continue;  // a DDE or OLE link: no cells
        if (const auto& link_rels = relationships.of(name); link_rels)
            if (const x::Relationship* file =
                    x::find_relationship_by_id(*link_rels, x::xml_attr(*external, "id").value_or(""));
                file != nullptr && file->external)
                book.target = file->target;
        if (const XmlNode* names = x::xml_child(*external, "sheetNames"))
            for (const XmlNode* sheet : x::xml_children(*names, "sheetName"))
                book.sheets.push_back({std::string(x::xml_attr(*sheet, "val").value_or("")), false, {}});
        const XmlNode* data = x::xml_child(*external, "sheetDataSet");
        if (data == nullptr) continue;
        // Some programs (Calc) save a link's sheets with no values at all
        // and keep the last values only in the formula cells, which are
        // then calculated from empty cells.
        bool any_cell = false, any_empty_sheet = false;
        for (const XmlNode* sheet_data : x::xml_children(*data, "sheetData")) {
            for (const XmlNode* row : x::xml_children(*sheet_data, "row"))
                any_cell = any_cell || x::xml_child(*row, "cell") != nullptr;
            any_empty_sheet = any_empty_sheet || !x::xml_attr_bool(*sheet_data, "refreshError").value_or(false);
        }
        if (!any_cell && any_empty_sheet)
            x::push_import_warning_owned(warnings, "linked workbook " + std::to_string(books->size()) +
                                                       " keeps no last values; formulas that read it are "
                                                       "calculated as if its cells were empty");
        for (const XmlNode* sheet_data : x::xml_children(*data, "sheetData")) {
            const auto id = x::xml_attr_u32(*sheet_data, "sheetId");
            if (!id || *id >= book.sheets.size()) continue;
            // A sheet the last refresh could not find keeps no values.
            const auto rows = x::xml_children(*sheet_data, "row");
            if (!rows.empty() || !x::xml_attr_bool(*sheet_data, "refreshError").value_or(false))
                book.sheets[*id].cached = true;
            auto& cells = book.sheets[*id].cells;
            for (const XmlNode* row : rows)
                for (const XmlNode* cell : x::xml_children(*row, "cell")) {
                    const auto at = parse_cell_ref(x::xml_attr(*cell, "r").value_or(""));
                    if (!at || cells_left == 0) continue;
                    --cells_left;
                    cells[{at->row, at->col}] = external_cell_value(*cell);
                }
        }
    }
    if (cells_left == 0)
        x::push_import_warning(warnings, "linked workbooks cache more cells than are read; the rest read as empty");
    return books;
}

void add_kept_package_relationships(const x::RelationshipList& package_relationships, x::PackageWriter& writer) {
    for (const x::Relationship& r : package_relationships) writer.add_relationship("", r.type, r.target);
}

std::vector<std::string> kept_sheet_fragment_texts(const Sheet& sheet, std::string_view name) {
    std::vector<std::string> out;
    if (!sheet.package_parts) return out;
    for (const KeptFragment& f : sheet.package_parts->fragments)
        if (f.name == name) out.push_back(f.text);
    return out;
}

std::vector<std::string> kept_fragment_texts(const Workbook& workbook, std::string_view name) {
    std::vector<std::string> out;
    if (!workbook.package_parts) return out;
    for (const KeptFragment& f : workbook.package_parts->fragments)
        if (f.name == name) out.push_back(f.text);
    return out;
}

namespace {

// The kept parts are shared: a copy takes the fragments.
void add_fragments_to(SharedPackageParts& kept, std::vector<KeptFragment> fragments) {
    if (fragments.empty()) return;
    auto parts = kept ? std::make_shared<KeptPackageParts>(*kept) : std::make_shared<KeptPackageParts>();
    for (KeptFragment& f : fragments) parts->fragments.push_back(std::move(f));
    kept = std::move(parts);
}

}  // namespace

void add_kept_fragments(Workbook& workbook, std::vector<KeptFragment> fragments) {
    add_fragments_to(workbook.package_parts, std::move(fragments));
}

std::optional<std::string> ignored_errors_from_text(std::string_view text) {
    formats::opc::XmlLimits limits;
    limits.max_bytes = std::min<std::size_t>(limits.max_bytes, std::size_t{1} << 20);
    auto root = formats::opc::parse_xml(text, limits);
    if (!root || kept_local_name(root->name) != "ignoredErrors") return std::nullopt;
    return ignored_errors_text(*root);
}

void add_kept_sheet_fragments(Sheet& sheet, std::vector<KeptFragment> fragments) {
    add_fragments_to(sheet.package_parts, std::move(fragments));
}

bool has_kept_sheet_background(const Sheet& sheet) {
    return sheet.package_parts && std::any_of(sheet.package_parts->fragments.begin(), sheet.package_parts->fragments.end(),
                                              [](const KeptFragment& f) { return f.name == "picture"; });
}

bool drop_kept_sheet_background(Sheet& sheet) {
    if (!has_kept_sheet_background(sheet)) return false;
    auto kept = std::make_shared<KeptPackageParts>(*sheet.package_parts);
    const auto ids_of = [](const KeptFragment& f) {
        if (f.name == "pageSetup") return std::vector<std::string>{f.text};  // the id itself
        auto parsed = parse_kept_fragment(f.text);
        return parsed ? relationship_ids(*parsed, {}) : std::vector<std::string>{};
    };
    std::set<std::string> dropped;  // the picture's relationship ids no other fragment names
    for (const KeptFragment& f : kept->fragments)
        if (f.name == "picture")
            for (std::string& id : ids_of(f)) dropped.insert(std::move(id));
    std::erase_if(kept->fragments, [](const KeptFragment& f) { return f.name == "picture"; });
    for (const KeptFragment& f : kept->fragments)
        for (const std::string& id : ids_of(f)) dropped.erase(id);
    std::set<std::string> targets;  // normalized part names
    std::erase_if(kept->owner_relationships, [&](const x::Relationship& r) {
        if (!dropped.contains(r.id)) return false;
        if (!r.external) targets.insert(x::normalize_part_name(r.target));
        return true;
    });
    // A part another kept relationship still reaches stays.
    const auto still_reached = [&](const x::RelationshipList& list) {
        for (const x::Relationship& r : list)
            if (!r.external) targets.erase(x::normalize_part_name(r.target));
    };
    still_reached(kept->owner_relationships);
    still_reached(kept->legacy_relationships);
    still_reached(kept->package_relationships);
    for (const KeptPart& part : kept->parts) still_reached(part.relationships);
    std::erase_if(kept->parts, [&](const KeptPart& part) { return targets.contains(x::normalize_part_name(part.name)); });
    const bool empty = kept->fragments.empty() && kept->parts.empty() && kept->owner_relationships.empty() &&
                       kept->legacy_relationships.empty() && kept->package_relationships.empty();
    sheet.package_parts = empty ? nullptr : std::move(kept);
    return true;
}

std::optional<KeptSheetBackground> kept_sheet_background(const Sheet& sheet) {
    if (!sheet.package_parts) return std::nullopt;
    const KeptPackageParts& kept = *sheet.package_parts;
    for (const KeptFragment& f : kept.fragments) {
        if (f.name != "picture") continue;
        auto parsed = parse_kept_fragment(f.text);
        if (!parsed) continue;
        for (const std::string& id : relationship_ids(*parsed, {})) {
            const auto rel = std::find_if(kept.owner_relationships.begin(), kept.owner_relationships.end(),
                                          [&](const x::Relationship& r) { return r.id == id && !r.external; });
            if (rel == kept.owner_relationships.end()) continue;
            const std::string target = x::normalize_part_name(rel->target);
            for (const KeptPart& part : kept.parts)
                if (part.bytes && x::normalize_part_name(part.name) == target)
                    return KeptSheetBackground{part.bytes, part.content_type};
        }
    }
    return std::nullopt;
}

bool is_background_content_type(std::string_view content_type) {
    constexpr std::string_view kImage = "image/";
    if (content_type.size() <= kImage.size() || content_type.size() > 127 ||
        !kg::ascii_iequals(content_type.substr(0, kImage.size()), kImage) || can_hold_code(content_type))
        return false;
    // The token characters of a media type's subtype.
    return std::all_of(content_type.begin() + kImage.size(), content_type.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("!#$&^_.+-").find(c) != std::string_view::npos;
    });
}

void set_kept_sheet_background(Sheet& sheet, KeptSheetBackground background) {
    (void)drop_kept_sheet_background(sheet);
    auto kept = sheet.package_parts ? std::make_shared<KeptPackageParts>(*sheet.package_parts)
                                    : std::make_shared<KeptPackageParts>();
    // An id and a part name no other kept relationship or part of the sheet
    // takes; the package writer gives both new ones.
    std::string id;
    for (std::size_t n = 1;; ++n) {
        id = "rIdBackground" + std::to_string(n);
        const bool taken = std::any_of(kept->owner_relationships.begin(), kept->owner_relationships.end(),
                                       [&](const x::Relationship& r) { return r.id == id; });
        if (!taken) break;
    }
    // The file's extension from the subtype ("image/png" gives ".png"), only
    // cosmetic: the part's content type is declared for it.
    std::string extension = kg::ascii_lower(background.content_type.substr(background.content_type.find('/') + 1));
    if (extension.starts_with("x-")) extension.erase(0, 2);
    if (extension.empty() || extension.size() > 8 ||
        !std::all_of(extension.begin(), extension.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }))
        extension = "bin";
    std::string name;
    for (std::size_t n = 1;; ++n) {
        name = "xl/media/background" + std::to_string(n) + "." + extension;
        const std::string normalized = x::normalize_part_name(name);
        const bool taken = std::any_of(kept->parts.begin(), kept->parts.end(), [&](const KeptPart& part) {
            return x::normalize_part_name(part.name) == normalized;
        });
        if (!taken) break;
    }
    kept->owner_relationships.push_back({id, std::string(x::kRelationshipTypeBase) + "image", name, false});
    kept->parts.push_back({name, std::move(background.content_type), {}, std::move(background.bytes)});
    kept->fragments.push_back(
        {"picture", "<picture xmlns:r=\"" + std::string(x::kRelationshipsNamespace) + "\" r:id=\"" + id + "\"/>"});
    sheet.package_parts = std::move(kept);
}

std::string book_normal_style_name(const Workbook& workbook) {
    for (const std::string& text : kept_fragment_texts(workbook, "builtinStyleName"))
        if (text.starts_with("0 ") && text.size() > 2) return text.substr(2);
    return "Normal";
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
    // The files of links the model holds without kept parts (written from
    // the model on saving) move the same way.
    if (workbook.external_books) {
        std::vector<ExternalBook> books = *workbook.external_books;
        bool moved = false;
        for (ExternalBook& book : books)
            if (auto target = rebase_link_target(from_dir, to_dir, book.target)) {
                book.target = std::move(*target);
                moved = true;
            }
        if (moved) {
            if (!copy) copy.emplace(workbook);
            copy->external_books = std::make_shared<const std::vector<ExternalBook>>(std::move(books));
        }
    }
    return copy;
}

}  // namespace kg::sheet::io
