// Editing and writing Office Open XML packages: the half of `Package` that
// the simulated presentation application and the tests use to build and
// patch files. No product library builds or writes a package through this
// class (the spreadsheet's packages have their own reader and writer), so
// these members live in a library of their own, `formats_opc_edit`, that
// only tests, simulators and tools link.
#include <set>

#include "base/ascii_text.h"
#include "formats/opc/package.h"

namespace kg::formats::opc {

const std::map<std::string, std::string>& Package::default_types() const { return defaults_; }

void Package::put_part(Part part) {
    auto [it, added] = index_.try_emplace(ascii_lower(part.name), parts_.size());
    if (added) {
        parts_.push_back(std::move(part));
    } else {
        parts_[it->second] = std::move(part);
    }
}

bool Package::remove_part(std::string_view name) {
    const auto it = index_.find(ascii_lower(name));
    if (it == index_.end()) return false;
    const std::size_t at = it->second;
    index_.erase(it);
    parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(at));
    for (auto& [key, position] : index_)
        if (position > at) --position;
    return true;
}

std::size_t Package::remove_parts(const std::vector<std::string>& names) {
    std::set<std::string> wanted;
    for (const std::string& n : names) wanted.insert(ascii_lower(n));
    const std::size_t before = parts_.size();
    std::erase_if(parts_, [&](const Part& p) { return wanted.count(ascii_lower(p.name)) != 0; });
    if (parts_.size() != before) {
        index_.clear();
        for (std::size_t i = 0; i < parts_.size(); ++i) index_.emplace(ascii_lower(parts_[i].name), i);
    }
    return before - parts_.size();
}

void Package::set_default_type(std::string extension, std::string content_type) {
    defaults_[ascii_lower(extension)] = std::move(content_type);
}

void Package::set_relationships(std::string_view source, const std::vector<Relationship>& rels) {
    const std::string name = relationships_part_name(source);
    if (rels.empty()) {
        remove_part(name);
        return;
    }
    XmlNode root = XmlNode::element("Relationships");
    root.set_attribute("xmlns", std::string(kRelationshipsNs));
    for (const Relationship& r : rels) {
        XmlNode& e = root.add_child("Relationship");
        e.set_attribute("Id", r.id);
        e.set_attribute("Type", r.type);
        e.set_attribute("Target", r.target);
        if (r.external) e.set_attribute("TargetMode", "External");
    }
    put_part({name, std::string(kRelationshipsType), write_xml(root)});
}

namespace {

// A new package's content types: the defaults, then an override for every
// part they do not give, sorted.
XmlNode new_content_types(const Package& pkg) {
    XmlNode types = XmlNode::element("Types");
    types.set_attribute("xmlns", std::string(kContentTypesNs));
    std::map<std::string, std::string> defaults = pkg.default_types();
    defaults.emplace("rels", std::string(kRelationshipsType));
    defaults.emplace("xml", "application/xml");
    for (const auto& [ext, type] : defaults) {
        XmlNode& d = types.add_child("Default");
        d.set_attribute("Extension", ext);
        d.set_attribute("ContentType", type);
    }
    std::map<std::string, std::string> overrides;
    for (const Part& p : pkg.parts()) {
        const auto d = defaults.find(part_extension(p.name));
        if (d == defaults.end() || d->second != p.content_type) overrides[p.name] = p.content_type;
    }
    for (const auto& [name, type] : overrides) {
        XmlNode& o = types.add_child("Override");
        o.set_attribute("PartName", name);
        o.set_attribute("ContentType", type);
    }
    return types;
}

// A read package's content types: the entries it was read with, in their
// order, less the overrides of parts it no longer has; an entry whose part
// or extension now has another type takes it, and a part no entry gives
// adds one (a default for an extension without one, else an override).
std::vector<ContentTypeEntry> kept_content_types(const Package& pkg) {
    std::vector<ContentTypeEntry> entries;
    std::set<std::string> names;
    for (const Part& p : pkg.parts()) names.insert(ascii_lower(p.name));
    for (const ContentTypeEntry& e : pkg.content_type_entries_as_read())
        if (e.is_default || names.count(ascii_lower(e.key))) entries.push_back(e);
    std::map<std::string, std::vector<std::size_t>> by_key;  // lower-cased, defaults' keys marked
    auto key_of = [](bool is_default, std::string_view key) { return (is_default ? "*" : "/") + ascii_lower(key); };
    for (std::size_t i = 0; i < entries.size(); ++i) by_key[key_of(entries[i].is_default, entries[i].key)].push_back(i);
    auto give = [&](bool is_default, const std::string& key, const std::string& type) {
        auto& at = by_key[key_of(is_default, key)];
        if (at.empty()) {
            at.push_back(entries.size());
            entries.push_back({is_default, key, type});
        }
        for (std::size_t i : at) entries[i].content_type = type;
    };
    for (const auto& [ext, type] : pkg.default_types()) give(true, ext, type);
    for (const Part& p : pkg.parts()) {
        if (by_key.count(key_of(false, p.name))) {
            give(false, p.name, p.content_type);
            continue;
        }
        const std::string ext = part_extension(p.name);
        const auto d = by_key.find(key_of(true, ext));
        if (d != by_key.end() && entries[d->second.back()].content_type == p.content_type) continue;
        const bool new_default = d == by_key.end() && !ext.empty() && ext != "xml";
        give(new_default, new_default ? ext : p.name, p.content_type);
    }
    return entries;
}

}  // namespace

Result<std::string> write_package(const Package& pkg) {
    std::string types_xml;
    if (pkg.content_types_as_read().empty()) {
        types_xml = write_xml(new_content_types(pkg));
    } else {
        const std::vector<ContentTypeEntry> entries = kept_content_types(pkg);
        if (entries == pkg.content_type_entries_as_read()) {
            types_xml = pkg.content_types_as_read();
        } else {
            XmlNode types = XmlNode::element("Types");
            types.set_attribute("xmlns", std::string(kContentTypesNs));
            for (const ContentTypeEntry& e : entries) {
                XmlNode& x = types.add_child(e.is_default ? "Default" : "Override");
                x.set_attribute(e.is_default ? "Extension" : "PartName", e.key);
                x.set_attribute("ContentType", e.content_type);
            }
            types_xml = write_xml(types);
        }
    }
    std::vector<ZipEntry> entries;
    entries.push_back({std::string(kContentTypesName), std::move(types_xml)});
    for (const Part& p : pkg.parts()) {
        if (p.name.size() < 2 || p.name.front() != '/') return Error{"bad_package", "part name " + p.name + " is not absolute"};
        entries.push_back({p.name.substr(1), p.data});
    }
    auto zip = write_zip(entries);
    if (!zip) return Error{"bad_package", zip.error().message};
    return zip;
}

}  // namespace kg::formats::opc
