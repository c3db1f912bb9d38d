/*
 * Turns the bytes of a zip container into parts with content types and checks that their
 * relationships lead somewhere. `read_package` reads the content types first, since each part
 * looks up its type there, and checks targets last, when every part name is known. Part names are
 * compared in lower case, while the parts keep their own spelling. The relationships parsed for
 * that check are not kept: `Package::relationships` parses them again from the part's data on each
 * call. Every failure comes back as a `bad_package` error.
 */
#include "formats/opc/package.h"

#include <algorithm>
#include <set>

#include "base/ascii_text.h"
#include "base/hex_digit.h"

namespace kg::formats::opc {

namespace {


Error bad(std::string message) { return {"bad_package", std::move(message)}; }


// Percent-escapes in targets ("%20") stand for their byte.
std::string unescape(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Both digits must lie inside the string, so a cut escape such as "%2" at the end stays as
        // written, as does one with a digit that is not hexadecimal. The result is not decoded
        // again: "%2520" becomes "%20".
        const std::optional<int> hi = s[i] == '%' && i + 2 < s.size() ? hex_digit_value(s[i + 1]) : std::nullopt;
        const std::optional<int> lo = hi ? hex_digit_value(s[i + 2]) : std::nullopt;
        if (hi && lo) {
            out += static_cast<char>(*hi * 16 + *lo);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The budget belongs to the caller: `read_package` passes the same one for all relationships
// parts, while `Package::relationships` starts a new one for its single part.
Result<std::vector<Relationship>> parse_relationships(std::string_view rels_name, std::string_view data,
                                                      const PackageLimits& limits, XmlBudget& budget) {
    auto xml = parse_xml(data, limits.xml, budget);
    if (!xml) return bad("relationships part " + std::string(rels_name) + ": " + xml.error().message);
    if (xml->name != "Relationships") return bad("relationships part " + std::string(rels_name) + " is not one");
    std::vector<Relationship> rels;
    std::set<std::string> ids;
    for (const XmlNode* r : xml->elements()) {
        if (r->name != "Relationship") continue;
        // Checked before adding, so exactly `max_relationships` are accepted and the next one
        // fails.
        if (rels.size() >= limits.max_relationships)
            return bad("relationships part " + std::string(rels_name) + " has more than " +
                       std::to_string(limits.max_relationships) + " relationships");
        const auto id = r->attribute("Id"), type = r->attribute("Type"), target = r->attribute("Target");
        if (!id || id->empty() || !type || !target)
            return bad("relationships part " + std::string(rels_name) + " has a relationship without Id, Type or Target");
        if (!ids.insert(std::string(*id)).second)
            return bad("relationships part " + std::string(rels_name) + " repeats the Id " + std::string(*id));
        const auto mode = r->attribute("TargetMode");
        // Only the exact value "External" marks a target as outside. A missing or different mode
        // leaves it internal, and `read_package` then looks for the part.
        rels.push_back({std::string(*id), std::string(*type), std::string(*target), mode && *mode == "External"});
    }
    return rels;
}

// "/ppt/slides/_rels/slide1.xml.rels" -> "/ppt/slides/slide1.xml"; "/_rels/.rels" -> "/".
std::optional<std::string> source_of_relationships(std::string_view rels) {
    const std::size_t slash = rels.rfind('/');
    // The length test must come before the `substr`, as `size() - 5` is unsigned and would wrap on
    // a shorter name.
    if (slash == std::string_view::npos || rels.size() < 5 || ascii_lower(rels.substr(rels.size() - 5)) != ".rels")
        return std::nullopt;
    const std::string_view folder = rels.substr(0, slash);  // ".../_rels"
    if (folder.size() < 5 || ascii_lower(folder.substr(folder.size() - 5)) != "_rels") return std::nullopt;
    const std::string_view parent = folder.substr(0, folder.size() - 5);  // ends with "/"
    const std::string_view file = rels.substr(slash + 1, rels.size() - slash - 1 - 5);
    // A bare ".rels" leaves no file name, so the source is the folder itself, with its closing
    // slash.
    if (file.empty()) return std::string(parent.empty() ? "/" : parent);
    return std::string(parent) + std::string(file);
}

}  // namespace

std::string relationships_part_name(std::string_view source) {
    if (source == "/" || source.empty()) return "/_rels/.rels";
    // Without a slash, `npos + 1` wraps to 0, so the whole source counts as the file name: "a.xml"
    // gives "_rels/a.xml.rels".
    const std::size_t slash = source.rfind('/');
    return std::string(source.substr(0, slash + 1)) + "_rels/" + std::string(source.substr(slash + 1)) + ".rels";
}

std::optional<std::string> resolve_target(std::string_view source, std::string_view target) {
    // Decoding comes before the path is split, so an escaped "%2e%2e" counts as ".." and meets the
    // root check below.
    std::string t = unescape(target);
    if (const std::size_t cut = t.find_first_of("#?"); cut != std::string::npos) t.resize(cut);
    std::vector<std::string> segments;
    std::string base;
    if (t.empty() || t.front() != '/') {
        const std::size_t slash = source.rfind('/');
        base = std::string(source.substr(0, slash == std::string_view::npos ? 0 : slash));
    }
    // From "/ppt/slides/slide1.xml", "../media/a.png" makes "/ppt/slides/../media/a.png"; the ".."
    // removes "slides" and the result is "/ppt/media/a.png". Doubled slashes do no harm, as empty
    // segments are dropped.
    const std::string path = base + "/" + t;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const std::string seg = path.substr(start, slash - start);
        if (seg == "..") {
            if (segments.empty()) return std::nullopt;  // above the package root
            segments.pop_back();
        } else if (!seg.empty() && seg != ".") {
            segments.push_back(seg);
        }
        start = slash + 1;
    }
    // A target that ends at the root itself, such as "/", names no part.
    if (segments.empty()) return std::nullopt;
    std::string out;
    for (const auto& s : segments) out += "/" + s;
    return out;
}

bool is_fragment_target(std::string_view target) { return !target.empty() && target.front() == '#'; }

std::string part_extension(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    const std::size_t dot = name.rfind('.');
    // A dot before the last slash belongs to a folder: "/a.b/c" has no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return ascii_lower(name.substr(dot + 1));
}

const Part* Package::part(std::string_view name) const {
    const auto it = index_.find(ascii_lower(name));
    // The pointer leads into `parts_`, so a change to that vector can leave it dangling.
    return it == index_.end() ? nullptr : &parts_[it->second];
}

Result<std::vector<Relationship>> Package::relationships(std::string_view source) const {
    const std::string name = relationships_part_name(source);
    const Part* p = part(name);
    // A part without relationships is normal, so this is an empty list and not an error.
    if (!p) return std::vector<Relationship>{};
    XmlBudget budget{limits_.xml.max_elements};
    return parse_relationships(name, p->data, limits_, budget);
}

Result<Package> read_package(std::string_view bytes, const PackageLimits& limits) {
    auto entries = read_zip(bytes, limits.zip);
    if (!entries) return bad(entries.error().message);
    Package pkg;
    pkg.limits_ = limits;

    const ZipEntry* types = nullptr;
    // `types` points into `entries` and is compared by address in the part loop, so the entries
    // must not be moved or reordered before then.
    for (const ZipEntry& e : *entries)
        if (e.name == kContentTypesName) types = &e;
    if (!types) return bad("the package has no [Content_Types].xml");
    // One budget covers this XML and every relationships part below, so many small parts cannot
    // add up past the total.
    XmlBudget budget{limits.max_total_elements};
    auto types_xml = parse_xml(types->data, limits.xml, budget);
    if (!types_xml) return bad("[Content_Types].xml: " + types_xml.error().message);
    if (types_xml->name != "Types") return bad("[Content_Types].xml has no Types element");
    std::map<std::string, std::string> overrides;  // lower-cased part name
    for (const XmlNode* t : types_xml->elements()) {
        const auto type = t->attribute("ContentType");
        if (t->name == "Default") {
            const auto ext = t->attribute("Extension");
            if (!ext || !type) return bad("[Content_Types].xml has a Default without Extension or ContentType");
            // A repeated extension replaces the earlier type here, while `types_read_` keeps both
            // entries in the order and spelling of the file.
            pkg.defaults_[ascii_lower(*ext)] = std::string(*type);
            pkg.types_read_.push_back({true, std::string(*ext), std::string(*type)});
        } else if (t->name == "Override") {
            const auto name = t->attribute("PartName");
            if (!name || !type) return bad("[Content_Types].xml has an Override without PartName or ContentType");
            overrides[ascii_lower(*name)] = std::string(*type);
            pkg.types_read_.push_back({false, std::string(*name), std::string(*type)});
        }
    }
    pkg.types_xml_ = types->data;

    for (ZipEntry& e : *entries) {
        if (&e == types || e.name.back() == '/') continue;  // folders are not parts
        Part part;
        part.name = "/" + e.name;
        // An override for the part's own name wins over the default for its extension.
        if (const auto it = overrides.find(ascii_lower(part.name)); it != overrides.end()) {
            part.content_type = it->second;
        } else if (const auto d = pkg.defaults_.find(part_extension(part.name)); d != pkg.defaults_.end()) {
            part.content_type = d->second;
        } else {
            return bad("part " + part.name + " has no content type");
        }
        part.data = std::move(e.data);
        // Must run before the push and the move: the current size is the position the part will
        // get, and its name is still there to read.
        pkg.index_.emplace(ascii_lower(part.name), pkg.parts_.size());
        pkg.parts_.push_back(std::move(part));
    }

    // Every relationships part must read, and its internal targets must be parts.
    std::set<std::string> names;
    for (const Part& p : pkg.parts_) names.insert(ascii_lower(p.name));
    // A second pass, because a relationships part may come before the parts it points to.
    for (const Part& p : pkg.parts_) {
        const auto source = source_of_relationships(p.name);
        if (!source) continue;
        auto rels = parse_relationships(p.name, p.data, limits, budget);
        if (!rels) return rels.error();
        for (const Relationship& r : *rels) {
            // A fragment must be skipped before resolving: "#_ftn1" from "/word/document.xml"
            // would be cut to nothing, resolve to "/word" and count as a missing part.
            if (r.external || is_fragment_target(r.target)) continue;
            const auto target = resolve_target(*source == "/" ? "/" : *source, r.target);
            // Leaving the package is refused even when `any_may_point_nowhere` is set; that option
            // excuses only absent parts.
            if (!target)
                return bad("relationship " + r.id + " of " + *source + " points outside the package: " + r.target);
            if (names.count(ascii_lower(*target))) continue;
            if (!limits.any_may_point_nowhere &&
                std::find(limits.may_point_nowhere.begin(), limits.may_point_nowhere.end(), r.type) ==
                    limits.may_point_nowhere.end())
                return bad("relationship " + r.id + " of " + *source + " points to " + *target +
                           ", which is not in the package");
            if (++pkg.missing_count_ <= Package::kMaxMissingTargetsListed) pkg.missing_.push_back({*source, r, *target});
        }
    }
    return pkg;
}

}  // namespace kg::formats::opc
