// Writing a presentation as a .pptx package.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>

#include "base/ascii_text.h"
#include "sim/ppt/pptx/fixed_parts.h"
#include "sim/ppt/pptx/format.h"
#include "sim/ppt/pptx/pptx.h"
#include "sim/ppt/pptx/slide_show_xml.h"
#include "sim/ppt/pptx/source.h"

namespace kg::sim::ppt {

using formats::opc::Package;
using formats::opc::Part;
using formats::opc::Relationship;
using formats::opc::XmlNode;
using namespace pptx;

namespace {

const std::initializer_list<std::string_view> kPresentationOrder = {
    "p:sldMasterIdLst", "p:notesMasterIdLst", "p:handoutMasterIdLst", "p:sldIdLst", "p:sldSz",
    "p:notesSz", "p:smartTags", "p:embeddedFontLst", "p:custShowLst", "p:photoAlbum",
    "p:custDataLst", "p:kinsoku", "p:defaultTextStyle", "p:modifyVerifier", "p:extLst"};
const std::initializer_list<std::string_view> kCommonSlideOrder = {"p:bg", "p:spTree", "p:custDataLst", "p:controls",
                                                                       "p:extLst"};
const std::initializer_list<std::string_view> kSlideOrder = {"p:cSld", "p:clrMapOvr", "mc:AlternateContent",
                                                                 "p:transition", "p:timing", "p:extLst"};

// The target of a relationship from one part to another, relative to the first's folder.
std::string relative_target(std::string_view from, std::string_view to) {
    auto split = [](std::string_view path) {
        std::vector<std::string> parts;
        std::size_t at = 1;
        while (at <= path.size()) {
            const std::size_t slash = path.find('/', at);
            const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
            parts.emplace_back(path.substr(at, end - at));
            at = end + 1;
        }
        return parts;
    };
    std::vector<std::string> a = split(from), b = split(to);
    a.pop_back();  // the source's own file name
    std::size_t common = 0;
    while (common < a.size() && common + 1 < b.size() && a[common] == b[common]) ++common;
    std::string out;
    for (std::size_t i = common; i < a.size(); ++i) out += "../";
    for (std::size_t i = common; i < b.size(); ++i) out += (i > common ? "/" : "") + b[i];
    return out;
}

// The smallest "rIdN" not yet taken. Only N up to the list's size + 1 can be
// the answer, so one pass marking those is enough: a slide of thousands of
// shapes, each with its tags relationship, costs a pass per shape, not a
// sorted set of every id.
// The numbers N of the list's "rIdN" ids that are at most `limit`.
std::vector<bool> taken_rel_numbers(const std::vector<Relationship>& rels, std::size_t limit) {
    std::vector<bool> taken(limit + 1, false);
    for (const auto& r : rels) {
        const std::string_view id = r.id;
        if (!id.starts_with("rId") || id.size() == 3 || id.size() > 12 || id[3] == '0') continue;
        std::size_t n = 0;
        bool digits = true;
        for (const char c : id.substr(3)) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            n = n * 10 + static_cast<std::size_t>(c - '0');
        }
        if (digits && n < taken.size()) taken[n] = true;
    }
    return taken;
}

std::string add_rel(std::vector<Relationship>& rels, const std::string& type, const std::string& target) {
    const std::vector<bool> taken = taken_rel_numbers(rels, rels.size() + 1);
    std::size_t n = 1;
    while (taken[n]) ++n;
    std::string id = "rId" + std::to_string(n);
    rels.push_back({id, type, target, false});
    return id;
}

// add_rel for many additions to one list (a tags relationship per shape of a
// slide): the taken numbers are kept between calls and read again only when
// the list changed in between, so each addition costs no pass of its own.
class RelIdCache {
public:
    std::string add(std::vector<Relationship>& rels, const std::string& type, const std::string& target) {
        if (list_ != &rels || synced_ != rels.size() || rels.empty() || rels.back().id != last_) {
            list_ = &rels;
            taken_ = taken_rel_numbers(rels, 2 * rels.size() + 16);
            next_ = 1;
        }
        while (next_ < taken_.size() && taken_[next_]) ++next_;
        if (next_ >= taken_.size()) {  // all the numbers kept are taken: look further
            taken_ = taken_rel_numbers(rels, 2 * rels.size() + 16);
            while (taken_[next_]) ++next_;
        }
        taken_[next_] = true;
        std::string id = "rId" + std::to_string(next_);
        rels.push_back({id, type, target, false});
        synced_ = rels.size();
        last_ = id;
        return id;
    }

private:
    const std::vector<Relationship>* list_ = nullptr;
    std::size_t synced_ = 0;
    std::string last_;  // the id this added last, still the list's last
    std::vector<bool> taken_;
    std::size_t next_ = 1;
};

// An owner's relationships as read, found by id, and the ids held for its
// tags in the list being written (by their place there): a slide of a large
// chart names thousands, and a search through them for each shape would be
// most of a save.
struct ReadRelationships {
    std::string owner;  // the part they are the relationships of
    std::unordered_map<std::string_view, const Relationship*> by_id;  // views of the list's ids
    std::unordered_map<std::string, std::size_t> held;

    ReadRelationships(std::string part, const std::vector<Relationship>& read) : owner(std::move(part)) {
        by_id.reserve(read.size());
        for (const Relationship& r : read) by_id.emplace(r.id, &r);
    }
    const Relationship* find(std::string_view id) const {
        const auto it = by_id.find(id);
        return it == by_id.end() ? nullptr : it->second;
    }
    // The id kept free in `rels` until its owner claims it (a relationship
    // without a type, dropped when no owner did).
    void hold(std::vector<Relationship>& rels, const std::string& id) {
        held.emplace(id, rels.size());
        rels.push_back({id, "", "", false});
    }
};

std::string extension_for(std::string_view content_type) {
    if (content_type == "image/jpeg") return "jpeg";
    if (content_type == "image/gif") return "gif";
    if (content_type == "image/bmp") return "bmp";
    if (content_type == "image/svg+xml") return "svg";
    if (content_type == "image/tiff") return "tiff";
    return "png";
}

XmlNode new_slide_xml() {
    XmlNode sld = root("p:sld");
    XmlNode& tree = add(add(sld, "p:cSld"), "p:spTree");
    XmlNode& nv = add(tree, "p:nvGrpSpPr");
    add(nv, "p:cNvPr", {{"id", "1"}, {"name", ""}});
    add(nv, "p:cNvGrpSpPr");
    add(nv, "p:nvPr");
    XmlNode& x = add(add(tree, "p:grpSpPr"), "a:xfrm");
    add(x, "a:off", {{"x", "0"}, {"y", "0"}});
    add(x, "a:ext", {{"cx", "0"}, {"cy", "0"}});
    add(x, "a:chOff", {{"x", "0"}, {"y", "0"}});
    add(x, "a:chExt", {{"cx", "0"}, {"cy", "0"}});
    add(add(sld, "p:clrMapOvr"), "a:masterClrMapping");
    return sld;
}

// The package of a new presentation: everything but the presentation part's
// content and the slides.
Package new_package(const Presentation& p, std::vector<Relationship>* pres_rels) {
    Package pkg;
    pkg.set_default_type("png", "image/png");
    pkg.set_default_type("jpeg", "image/jpeg");
    pkg.set_relationships("/", {{"rId1", rel_type("officeDocument"), "ppt/presentation.xml", false},
                                {"rId2", "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
                                 "docProps/core.xml", false},
                                {"rId3", rel_type("extended-properties"), "docProps/app.xml", false}});
    pkg.put_part({"/docProps/app.xml", std::string(kCtBase) + "extended-properties+xml", app_props_xml(p.slides.size())});
    pkg.put_part({"/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml", core_props_xml()});
    pkg.put_part({"/ppt/presentation.xml", pml_type("presentation.main"), ""});
    pkg.put_part({"/ppt/presProps.xml", pml_type("presProps"), pres_props_xml()});
    pkg.put_part({"/ppt/viewProps.xml", pml_type("viewProps"), view_props_xml()});
    pkg.put_part({"/ppt/tableStyles.xml", pml_type("tableStyles"), table_styles_xml()});
    pkg.put_part({"/ppt/theme/theme1.xml", std::string(kCtBase) + "theme+xml", theme_xml(p.theme)});
    pkg.put_part({"/ppt/slideMasters/slideMaster1.xml", pml_type("slideMaster"), master_xml()});
    pkg.put_part({"/ppt/slideMasters/_rels/slideMaster1.xml.rels", std::string(formats::opc::kRelationshipsType), master_rels_xml()});
    for (int i = 1; i <= kLayoutFiles; ++i) {
        const std::string name = "/ppt/slideLayouts/slideLayout" + std::to_string(i) + ".xml";
        pkg.put_part({name, pml_type("slideLayout"), layout_xml(i)});
        pkg.set_relationships(name, {{"rId1", rel_type("slideMaster"), "../slideMasters/slideMaster1.xml", false}});
    }
    *pres_rels = {{"rId1", rel_type("slideMaster"), "slideMasters/slideMaster1.xml", false},
                  {"rId2", rel_type("presProps"), "presProps.xml", false},
                  {"rId3", rel_type("viewProps"), "viewProps.xml", false},
                  {"rId4", rel_type("theme"), "theme/theme1.xml", false},
                  {"rId5", rel_type("tableStyles"), "tableStyles.xml", false}};
    return pkg;
}

XmlNode new_presentation_xml() {
    XmlNode pres = root("p:presentation");
    pres.set_attribute("saveSubsetFonts", "1");
    add(add(pres, "p:sldMasterIdLst"), "p:sldMasterId", {{"id", "2147483648"}, {"r:id", "rId1"}});
    add(pres, "p:sldSz");
    add(pres, "p:notesSz", {{"cx", "6858000"}, {"cy", "9144000"}});
    return pres;
}

// Theme colours and fonts from the model, in a theme part read from a file.
Result<std::string> patch_theme(std::string_view data, const Theme& theme) {
    auto tree = formats::opc::parse_xml(data);
    if (!tree) return Error{"bad_presentation", "the theme: " + tree.error().message};
    static const char* names[] = {"a:dk1", "a:lt1", "a:dk2", "a:lt2", "a:accent1", "a:accent2", "a:accent3",
                                  "a:accent4", "a:accent5", "a:accent6", "a:hlink", "a:folHlink"};
    XmlNode* elements = child_of(*tree, "a:themeElements");
    if (!elements) return Error{"bad_presentation", "the theme has no theme elements"};
    if (XmlNode* scheme = child_of(*elements, "a:clrScheme"))
        for (std::size_t i = 0; i < 12 && i < theme.colors.size(); ++i)
            if (XmlNode* slot = child_of(*scheme, names[i])) {
                slot->children.clear();
                add(*slot, "a:srgbClr", {{"val", hex_of(theme.colors[i])}});
            }
    if (XmlNode* fonts = child_of(*elements, "a:fontScheme"))
        for (auto [tag, face] : {std::pair{"a:majorFont", &theme.major_font}, std::pair{"a:minorFont", &theme.minor_font}})
            if (XmlNode* f = child_of(*fonts, tag))
                if (XmlNode* latin = child_of(*f, "a:latin")) latin->set_attribute("typeface", encode_xml_text(*face));
    return formats::opc::write_xml(*tree);
}

class Writer {
public:
    Writer(const Presentation& p, const PptxLimits& reading) : p_(p), reading_(reading), src_(p.source.get()) {}

    Result<std::string> run() {
        // Never a file this program's own reader refuses: a deck written past
        // the reading limits would be lost to every later command.
        if (p_.slides.size() > reading_.max_slides)
            return Error{"bad_presentation", "the presentation has " + std::to_string(p_.slides.size()) +
                                                 " slides, more than the " + std::to_string(reading_.max_slides) +
                                                 " a presentation file may hold; it was not saved"};
        std::vector<Relationship> pres_rels;
        if (src_) {
            pkg_ = src_->package;
            pres_part_ = src_->presentation_part;
            pres_ = src_->presentation;
            auto rels = pkg_.relationships(pres_part_);
            if (!rels) return Error{"bad_presentation", rels.error().message};
            pres_rels_read_ = std::move(*rels);
            pres_read_.emplace(pres_part_, pres_rels_read_);
            for (auto& r : pres_rels_read_)
                if (!src_->consumed_rels.count(r.id)) pres_rels.push_back(r);
                else if (r.type == rel_type("tags")) pres_read_->hold(pres_rels, r.id);
            std::vector<std::string> stale;
            for (const std::string& name : src_->model_parts) {
                stale.push_back(name);
                stale.push_back(formats::opc::relationships_part_name(name));
            }
            pkg_.remove_parts(stale);
            if (!src_->theme_part.empty() && (p_.theme.colors != src_->theme.colors ||
                                              p_.theme.major_font != src_->theme.major_font ||
                                              p_.theme.minor_font != src_->theme.minor_font))
                if (const Part* t = pkg_.part(src_->theme_part)) {
                    auto data = patch_theme(t->data, p_.theme);
                    if (!data) return data.error();
                    pkg_.put_part({t->name, t->content_type, std::move(*data)});
                }
        } else {
            pkg_ = new_package(p_, &pres_rels);
            pres_part_ = "/ppt/presentation.xml";
            pres_ = new_presentation_xml();
        }
        for (const Part& part : pkg_.parts()) taken_.insert(ascii_lower(part.name));
        // A new tags part takes no name of a tags part read: an owner whose
        // tags are unchanged keeps its part under its name.
        if (src_)
            for (const auto& [name, tags] : src_->tag_parts) taken_.insert(ascii_lower(name));
        pres_rels_ = &pres_rels;

        // Slide part names: a slide read from a file keeps its part (its first
        // copy does; a duplicate gets a new one).
        std::vector<std::string> names(p_.slides.size());
        std::set<const SlideSource*> claimed;
        for (std::size_t i = 0; i < p_.slides.size(); ++i) {
            const SlideSource* s = p_.slides[i]->source.get();
            if (s && claimed.insert(s).second && !taken_.count(ascii_lower(s->part))) {
                names[i] = s->part;
                taken_.insert(ascii_lower(s->part));
            }
        }
        // A new slide takes no slide name the file read had: in a deleted
        // slide's part it would become the slide its notes and links name.
        if (src_)
            for (const Part& part : src_->package.parts())
                if (part.content_type == pml_type("slide")) taken_.insert(ascii_lower(part.name));
        // A slide kept in its part keeps its relationship id: custom shows,
        // kept as read, name their slides by it. A show's entries for slides
        // no longer in the deck go first, so that a new slide given a freed
        // id joins no show it was never in.
        std::vector<std::string> rids(p_.slides.size());
        std::set<std::string> kept_rids;
        for (const auto& r : pres_rels) kept_rids.insert(r.id);
        std::set<std::string> slide_rids;
        for (std::size_t i = 0; i < p_.slides.size(); ++i) {
            const SlideSource* s = p_.slides[i]->source.get();
            if (!s || names[i].empty() || names[i] != s->part || s->presentation_rel.empty()) continue;
            if (!kept_rids.insert(s->presentation_rel).second) continue;
            rids[i] = s->presentation_rel;
            slide_rids.insert(rids[i]);
            pres_rels.push_back({rids[i], rel_type("slide"), relative_target(pres_part_, names[i]), false});
        }
        if (src_) {
            std::set<std::string> deleted;
            for (const auto& r : src_->package.relationships(pres_part_).value_or(std::vector<Relationship>{}))
                if (r.type == rel_type("slide") && !slide_rids.count(r.id)) deleted.insert(r.id);
            if (!deleted.empty()) drop_show_entries(deleted);
        }
        XmlNode list = make("p:sldIdLst");
        RelIdCache slide_rel_ids;  // a deck of thousands of slides: no pass over its list per slide
        for (std::size_t i = 0; i < p_.slides.size(); ++i) {
            if (names[i].empty()) names[i] = fresh("/ppt/slides/slide", ".xml");
            auto done = write_slide(*p_.slides[i], names[i], names[i] == (p_.slides[i]->source ? p_.slides[i]->source->part : ""));
            if (!done) return done.error();
            const std::string rid = !rids[i].empty() ? rids[i]
                                                     : slide_rel_ids.add(pres_rels, rel_type("slide"), relative_target(pres_part_, names[i]));
            add(list, "p:sldId", {{"id", std::to_string(p_.slides[i]->slide_id)}, {"r:id", rid}});
        }
        std::vector<XmlNode> lists;
        if (!list.children.empty()) lists.push_back(std::move(list));
        replace_children(pres_, {"p:sldIdLst"}, std::move(lists), kPresentationOrder);
        XmlNode* size = child_of(pres_, "p:sldSz");
        if (!size) {
            replace_children(pres_, {"p:sldSz"}, {make("p:sldSz")}, kPresentationOrder);
            size = child_of(pres_, "p:sldSz");
        }
        const std::string cx = emu(p_.slide_width), cy = emu(p_.slide_height);
        if (size->attribute("cx") != std::optional<std::string_view>(cx) ||
            size->attribute("cy") != std::optional<std::string_view>(cy)) {
            size->set_attribute("cx", cx);
            size->set_attribute("cy", cy);
        }
        set_tags_reference(pres_, pres_read_ ? tags_rel(p_.tags, pres_part_, pres_rels, tags_reference(pres_), *pres_read_)
                                             : tags_rel(p_.tags, pres_part_, pres_rels),
                           kPresentationOrder);
        std::erase_if(pres_rels, [](const Relationship& r) { return r.type.empty(); });
        const Part* old = pkg_.part(pres_part_);
        pkg_.put_part({pres_part_, old ? old->content_type : pml_type("presentation.main"), bytes_as_read(pres_part_, pres_)});
        pkg_.set_relationships(pres_part_, pres_rels);
        if (src_)
            if (auto read = src_->package.relationships(pres_part_)) keep_rels_as_read(pres_part_, std::move(*read), pres_rels);
        if (auto pruned = prune_dangling(); !pruned) return pruned.error();
        const formats::opc::PackageLimits& reading = reading_.package;
        if (tag_bytes_ > reading_.max_total_tag_bytes)
            return Error{"bad_presentation", "the tags of the presentation would take more than " +
                                                 std::to_string(reading_.max_total_tag_bytes) +
                                                 " bytes in all; it was not saved"};
        const std::size_t entries = pkg_.parts().size() + 1;  // and the content types
        if (entries > reading.zip.max_entries)
            return Error{"bad_presentation", "the presentation would need " + std::to_string(entries) +
                                                 " parts, more than the " + std::to_string(reading.zip.max_entries) +
                                                 " a presentation file may hold; it was not saved"};
        auto bytes = formats::opc::write_package(pkg_);
        if (!bytes) return Error{"bad_presentation", bytes.error().message};
        if (bytes->size() > reading.zip.max_archive_bytes)
            return Error{"bad_presentation", "the presentation would take " + std::to_string(bytes->size()) +
                                                 " bytes, more than a presentation file may hold; it was not saved"};
        return bytes;
    }

private:
    // The custom shows' entries for the deleted slides (relationship ids
    // the presentation had for them) go; a show left without slides stays,
    // and entries naming no slide of the file stay as they were.
    void drop_show_entries(const std::set<std::string>& deleted) {
        XmlNode* shows = child_of(pres_, "p:custShowLst");
        if (!shows) return;
        for (XmlNode& show : shows->children) {
            if (!show.is_element() || show.name != "p:custShow") continue;
            XmlNode* list = child_of(show, "p:sldLst");
            if (!list) continue;
            std::erase_if(list->children, [&](const XmlNode& e) {
                return e.is_element() && e.name == "p:sld" && deleted.count(std::string(e.attribute("r:id").value_or("")));
            });
        }
    }

    // Relationships of kept parts that point to a part the model dropped (a
    // deleted slide's notes point back to it) go with it. One that pointed
    // to a part the file read lacked already (a picture's image, a notes
    // slide or layout another program left out) stays as it was.
    Result<bool> prune_dangling() {
        std::set<std::string> names;
        for (const Part& part : pkg_.parts()) names.insert(ascii_lower(part.name));
        // A notes slide belongs to its slide: a deleted slide's notes go with
        // it rather than stay in the file unreachable. Only a slide the file
        // had and the deck no longer has: notes that already named a missing
        // slide in the file stay as they were.
        std::vector<std::string> orphans;
        for (const Part& part : pkg_.parts()) {
            if (part.content_type != pml_type("notesSlide") || !src_) continue;
            auto rels = pkg_.relationships(part.name);
            if (!rels) return Error{"bad_presentation", rels.error().message};
            for (const auto& r : *rels) {
                if (r.type != rel_type("slide") || r.external) continue;
                const auto t = formats::opc::resolve_target(part.name, r.target);
                if (t && !names.count(ascii_lower(*t)) && src_->package.part(*t)) {
                    orphans.push_back(part.name);
                    orphans.push_back(formats::opc::relationships_part_name(part.name));
                    break;
                }
            }
        }
        if (!orphans.empty()) {
            pkg_.remove_parts(orphans);
            names.clear();
            for (const Part& part : pkg_.parts()) names.insert(ascii_lower(part.name));
        }
        std::vector<std::pair<std::string, std::vector<Relationship>>> fixes;
        for (const Part& part : pkg_.parts()) {
            if (part.content_type != formats::opc::kRelationshipsType) continue;
            const std::size_t at = part.name.rfind("/_rels/");
            if (at == std::string::npos || !part.name.ends_with(".rels")) continue;
            const std::string file = part.name.substr(at + 7, part.name.size() - at - 7 - 5);
            const std::string source = file.empty() ? "/" : part.name.substr(0, at + 1) + file;
            auto rels = pkg_.relationships(source);
            if (!rels) return Error{"bad_presentation", rels.error().message};
            std::vector<Relationship> keep;
            for (const auto& r : *rels) {
                const auto t = r.external ? std::nullopt : formats::opc::resolve_target(source, r.target);
                if (r.external || formats::opc::is_fragment_target(r.target) || (t && names.count(ascii_lower(*t))) ||
                    (t && src_ && !src_->package.part(*t)))
                    keep.push_back(r);
            }
            if (keep.size() != rels->size()) fixes.emplace_back(source, std::move(keep));
        }
        for (auto& [source, rels] : fixes) {
            pkg_.set_relationships(source, rels);
            unlink_dropped_hyperlinks(source, rels);
        }
        return true;
    }

    // A hyperlink whose relationship went with its target (a link to a
    // deleted slide) keeps its element with an empty relationship id, as a
    // link that goes nowhere: a reference to a relationship the part does
    // not have would make the file one Office must repair.
    void unlink_dropped_hyperlinks(const std::string& name, const std::vector<Relationship>& kept) {
        const Part* part = pkg_.part(name);
        if (!part || part->data.find("r:id=") == std::string::npos) return;
        std::set<std::string> ids;
        for (const auto& r : kept) ids.insert(r.id);
        auto tree = formats::opc::parse_xml(part->data);
        if (!tree) return;  // a part this program cannot read stays as it was
        bool changed = false;
        std::vector<XmlNode*> todo{&*tree};
        while (!todo.empty()) {
            XmlNode* e = todo.back();
            todo.pop_back();
            if (e->name == "a:hlinkClick" || e->name == "a:hlinkHover" || e->name == "a:hlinkMouseOver")
                if (const auto id = e->attribute("r:id"); id && !id->empty() && !ids.count(std::string(*id))) {
                    e->set_attribute("r:id", "");
                    changed = true;
                }
            for (XmlNode& c : e->children)
                if (c.is_element()) todo.push_back(&c);
        }
        if (changed) pkg_.put_part({part->name, part->content_type, formats::opc::write_xml(*tree)});
    }

    // The first free numbered name of the family. Names are only ever taken
    // during a write, so the search for a family goes on from its last answer
    // (a deck writes a tags part per shape: thousands of one family).
    std::string fresh(const std::string& prefix, const std::string& suffix) {
        int& n = next_number_[prefix + '\n' + suffix];
        for (++n;; ++n) {
            std::string name = prefix + std::to_string(n) + suffix;
            if (taken_.insert(ascii_lower(name)).second) return name;
        }
    }

    // A new part name beside `part`: its folder, its name without the
    // number it ends in, its extension ("/ppt/charts/chart1.xml" gives
    // "/ppt/charts/chart2.xml" when that is free).
    std::string fresh_beside(const std::string& part) {
        const std::size_t slash = part.rfind('/');
        std::size_t dot = part.rfind('.');
        if (dot == std::string::npos || dot < slash) dot = part.size();
        std::size_t stem = dot;
        while (stem > slash + 1 && part[stem - 1] >= '0' && part[stem - 1] <= '9') --stem;
        return fresh(part.substr(0, stem), part.substr(dot));
    }

    // A chart pasted or duplicated is a chart of its own, as PowerPoint
    // makes it: a new chart part with the original's content, and of each
    // part the chart names (its embedded workbook, style, colours, drawing)
    // a copy beside the original, the copy's relationships pointing to
    // them. `from` is the package the chart was read in (this deck's or
    // another's); none when it lacks the chart part.
    // Only a chart part is copied, and of what it names only the parts a
    // chart owns; the others (and a chart of another kind of part) are named
    // as they were.
    std::optional<std::string> copy_chart_part(const Package& from, const std::string& chart) {
        static constexpr std::string_view kOffice2011 = "http://schemas.microsoft.com/office/2011/relationships/";
        static const std::set<std::string> kOwned{
            rel_type("package"), rel_type("oleObject"), rel_type("chartUserShapes"), rel_type("themeOverride"),
            std::string(kOffice2011) + "chartStyle", std::string(kOffice2011) + "chartColorStyle"};
        const Part* part = from.part(chart);
        if (!part || part->content_type != std::string(kCtBase) + "drawingml.chart+xml") return std::nullopt;
        Part copy = *part;
        copy.name = fresh_beside(part->name);
        std::vector<Relationship> rels = from.relationships(part->name).value_or(std::vector<Relationship>{});
        for (Relationship& r : rels) {
            if (r.external || formats::opc::is_fragment_target(r.target) || !kOwned.count(r.type)) continue;
            const auto target = formats::opc::resolve_target(part->name, r.target);
            const Part* owned = target ? from.part(*target) : nullptr;
            if (!owned) continue;
            Part piece = *owned;
            piece.name = fresh_beside(owned->name);
            // Beside its original, the piece's own relative targets hold.
            if (auto own = from.relationships(owned->name); own && !own->empty())
                pkg_.set_relationships(piece.name, *own);
            r.target = relative_target(copy.name, piece.name);
            pkg_.put_part(std::move(piece));
        }
        const std::string name = copy.name;
        pkg_.put_part(std::move(copy));
        pkg_.set_relationships(name, rels);
        return name;
    }

    // Owners with the same tags share one tags part: the shapes of two
    // charts of one kind carry the same element tags, and a part each would
    // cost a zip entry each.
    // An owner's reference as read (`read_id` among the relationships
    // `read`) is kept while its part holds the owner's tags: the part keeps
    // its name and bytes, the relationship its id. A reference whose tags
    // part the file lacked stays, as it was, while the owner has no tags.
    std::string tags_rel(const TagList& tags, const std::string& owner, std::vector<Relationship>& rels,
                         const std::string& read_id, ReadRelationships& read) {
        const Relationship* was = read_id.empty() ? nullptr : read.find(read_id);
        if (!src_ || !was || was->type != rel_type("tags") || was->external) return tags_rel(tags, owner, rels);
        const auto part = formats::opc::resolve_target(read.owner, was->target);
        if (part && !src_->package.part(*part)) return tags.entries.empty() ? read_id : tags_rel(tags, owner, rels);
        const auto known = part ? src_->tag_parts.find(*part) : src_->tag_parts.end();
        if (known != src_->tag_parts.end() && known->second.entries == tags.entries)
            if (auto id = keep_tags_part(tags, owner, rels, *was, read, known->first)) return *id;
        return tags_rel(tags, owner, rels);
    }

    // The tags part as read, and the owner's relationship to it under its
    // id when that is still free (held for it), else under a new one.
    std::optional<std::string> keep_tags_part(const TagList& tags, const std::string& owner, std::vector<Relationship>& rels,
                                              const Relationship& was, ReadRelationships& read, const std::string& part) {
        const Part* old = src_->package.part(part);
        if (!old) return std::nullopt;
        for (const auto& [k, v] : tags.entries) tag_bytes_ += k.size() + v.size() + kTagRecordBytes;
        if (kept_tag_parts_.insert(ascii_lower(part)).second) {
            pkg_.put_part(*old);
            TagList encoded;
            for (const auto& [k, v] : tags.entries) encoded.entries.emplace_back(encode_xml_text(k), encode_xml_text(v));
            tag_parts_.emplace(write_tags_part(encoded), part);  // owners given the same tags share it
        }
        const std::string target = owner == read.owner ? was.target : relative_target(owner, part);
        if (const auto held = read.held.find(was.id);
            held != read.held.end() && held->second < rels.size() && rels[held->second].id == was.id) {
            Relationship& r = rels[held->second];
            if (r.type.empty()) {  // the id held for it
                r.type = was.type;
                r.target = target;
                return r.id;
            }
            if (r.type == was.type && r.target == target) return r.id;  // another owner named the same relationship
        }
        return tag_rel_ids_.add(rels, rel_type("tags"), relative_target(owner, part));
    }

    std::string tags_rel(const TagList& tags, const std::string& owner, std::vector<Relationship>& rels) {
        if (tags.entries.empty()) return {};
        TagList encoded;
        for (const auto& [k, v] : tags.entries) {
            encoded.entries.emplace_back(encode_xml_text(k), encode_xml_text(v));
            tag_bytes_ += k.size() + v.size() + kTagRecordBytes;
        }
        std::string xml = write_tags_part(encoded);
        std::string& name = tag_parts_[xml];
        if (name.empty()) {
            name = fresh("/ppt/tags/tag", ".xml");
            pkg_.put_part({name, pml_type("tags"), std::move(xml)});
        }
        return tag_rel_ids_.add(rels, rel_type("tags"), relative_target(owner, name));
    }

    std::string image_rel(const Shape& s, const std::string& owner, std::vector<Relationship>& rels) {
        std::string& name = media_[s.picture_data.get()];
        if (name.empty()) {
            const Part* old = s.source && !s.source->media_part.empty() ? pkg_.part(s.source->media_part) : nullptr;
            if (old && old->data == *s.picture_data) {
                name = old->name;
            } else {
                name = fresh("/ppt/media/image", "." + extension_for(s.picture_type));
                pkg_.put_part({name, s.picture_type.empty() ? "image/png" : s.picture_type, *s.picture_data});
            }
        }
        const std::string target = relative_target(owner, name);
        for (const auto& r : rels)
            if (r.type == rel_type("image") && r.target == target && !kept_ids_.count(r.id)) return r.id;
        if (s.source && !s.source->image_rel.empty())
            for (auto& r : rels)
                if (r.id == s.source->image_rel && r.type.empty()) {  // the id held for it
                    r.type = rel_type("image");
                    r.target = target;
                    return r.id;
                }
        return add_rel(rels, rel_type("image"), target);
    }

    std::string layout_target(const std::string& slide_part, std::int32_t layout) {
        // The first layout of the package whose type gives the slide's layout, else the first.
        if (layouts_.empty()) {  // the package's layouts and their types, read once
            for (const Part& part : pkg_.parts()) {
                if (part.content_type != pml_type("slideLayout")) continue;
                auto tree = formats::opc::parse_xml(part.data);
                layouts_.emplace_back(part.name, tree ? std::optional(layout_number(pp_layout_of(tree->attribute("type").value_or(""))))
                                                      : std::nullopt);
            }
        }
        std::string first, match;
        for (const auto& [part, number] : layouts_) {
            if (first.empty()) first = part;
            if (match.empty() && number == layout_number(layout)) match = part;
        }
        const std::string& chosen = match.empty() ? first : match;
        return chosen.empty() ? std::string() : relative_target(slide_part, chosen);
    }

    Result<bool> write_slide(const Slide& s, const std::string& name, bool own_part) {
        tag_rel_ids_ = RelIdCache{};  // a new list of relationships
        const SlideSource* src = s.source.get();
        XmlNode tree = src ? src->xml : new_slide_xml();
        std::vector<Relationship> rels;
        static const std::vector<Relationship> kNone;
        ReadRelationships read(src ? src->part : name, src ? src->rels : kNone);
        kept_ids_.clear();
        if (src) {
            for (const auto& r : src->rels) {
                if (src->consumed_rels.count(r.id)) continue;
                if (!own_part && r.type == rel_type("notesSlide")) continue;  // notes belong to the first copy
                Relationship kept = r;
                if (!own_part && !r.external && !formats::opc::is_fragment_target(r.target)) {
                    // The copy lives in another part: its targets are rewritten
                    // from there, its charts its own.
                    if (auto t = formats::opc::resolve_target(src->part, r.target)) {
                        const auto chart = r.type == rel_type("chart") ? copy_chart_part(src_->package, *t) : std::nullopt;
                        kept.target = relative_target(name, chart.value_or(*t));
                    }
                }
                rels.push_back(kept);
                kept_ids_.insert(r.id);
            }
            // The pictures' image relationships keep their ids: each is held
            // (a relationship without a type) so that no new relationship
            // takes it before its picture is written; those no picture
            // claimed go when the slide is done.
            for (const auto& r : src->rels)
                if (src->consumed_rels.count(r.id) && r.type == rel_type("image")) rels.push_back({r.id, "", "", false});
            // So do the tags' relationships, for owners whose tags are unchanged.
            for (const auto& r : src->rels)
                if (src->consumed_rels.count(r.id) && r.type == rel_type("tags")) read.hold(rels, r.id);
        } else {
            const std::string layout = layout_target(name, s.layout);
            if (!layout.empty()) add_rel(rels, rel_type("slideLayout"), layout);
        }
        if (auto notes = write_notes(s, name, own_part, rels); !notes) return notes.error();
        if (s.hidden) tree.set_attribute("show", "0");
        else remove_attribute(tree, "show");
        XmlNode* csld = child_of(tree, "p:cSld");
        if (!csld) return Error{"internal_error", "a slide without common slide data"};
        if (s.name != "Slide" + std::to_string(s.slide_id)) csld->set_attribute("name", encode_xml_text(s.name));
        else remove_attribute(*csld, "name");
        XmlNode* sp_tree = child_of(*csld, "p:spTree");
        if (!sp_tree) return Error{"internal_error", "a slide without a shape tree"};
        ShapeWriter w;
        w.tags_rel = [&](const TagList& t, std::string_view read_id) {
            return tags_rel(t, name, rels, std::string(read_id), read);
        };
        w.image_rel = [&](const Shape& sh) { return image_rel(sh, name, rels); };
        std::map<std::string, std::string> carried;  // relationships of other slides, by their part and id
        // The chart relationships this slide's shapes named so far (when it
        // has any: other slides' shapes are not looked through).
        std::set<std::string> charts_named;
        const bool names_charts = src && std::any_of(src->rels.begin(), src->rels.end(), [](const Relationship& r) {
                                      return r.type == rel_type("chart");
                                  });
        w.kept_element = [&](XmlNode& e, const Shape& sh) {
            carry_relationships(e, sh, name, read, rels, carried, names_charts ? &charts_named : nullptr);
        };
        std::vector<XmlNode> kids;
        for (XmlNode& c : sp_tree->children)
            if (!c.is_element() || c.name == "p:nvGrpSpPr" || c.name == "p:grpSpPr") kids.push_back(std::move(c));
        for (const auto& sh : s.shapes) kids.push_back(write_shape(*sh, w));
        if (src)
            if (const XmlNode* old_csld = src->xml.child("p:cSld"))
                if (const XmlNode* old_tree = old_csld->child("p:spTree"))
                    for (const XmlNode& c : old_tree->children)
                        if (c.is_element() && c.name == "p:extLst") kids.push_back(c);
        sp_tree->children = std::move(kids);
        set_tags_reference(*csld, tags_rel(s.tags, name, rels, tags_reference(*csld), read), kCommonSlideOrder);
        write_slide_show(s, src, tree, *csld);
        std::erase_if(rels, [](const Relationship& r) { return r.type.empty(); });
        pkg_.put_part({name, pml_type("slide"), bytes_as_read(name, tree)});
        pkg_.set_relationships(name, rels);
        if (src && own_part) keep_rels_as_read(name, src->rels, rels);
        return true;
    }

    // A shape read from another slide (pasted, or moved by a script) names
    // that slide's relationship ids: each becomes a relationship of this
    // slide to the same target, under an id of its own. Its tags and its
    // picture's image are not carried: the writer gives them their
    // relationships. A shape of another deck keeps only its links to outside
    // the file; an id that names nothing known becomes empty (a link to
    // nowhere) rather than whatever this slide has under it.
    //
    // A chart is each shape's own: a pasted one names a copy of its chart
    // part, and so does a second shape of this slide naming the chart one
    // before it named (a copy pasted onto its own slide).
    void carry_relationships(XmlNode& e, const Shape& sh, const std::string& name, const ReadRelationships& read,
                             std::vector<Relationship>& rels, std::map<std::string, std::string>& carried,
                             std::set<std::string>* charts_named) {
        const ShapeSource& from = *sh.source;
        if (from.slide_part.empty()) return;
        if (from.slide_part == read.owner) {
            if (!charts_named) return;
            for_each_relationship_id(e, sh, [&](const std::string& id) {
                const Relationship* r = read.find(id);
                if (!r || r->type != rel_type("chart") || charts_named->insert(id).second) return id;
                const auto t = formats::opc::resolve_target(read.owner, r->target);
                const auto chart = t && src_ ? copy_chart_part(src_->package, *t) : std::nullopt;
                return chart ? add_rel(rels, r->type, relative_target(name, *chart)) : id;
            });
            return;
        }
        const std::shared_ptr<const PackageSource> deck = from.package.lock();
        const ReadRelationships* theirs = nullptr;
        if (deck) {
            auto [at, fresh] = other_rels_.try_emplace({deck.get(), from.slide_part});
            if (fresh) {
                at->second.rels = deck->package.relationships(from.slide_part).value_or(std::vector<Relationship>{});
                at->second.index = std::make_unique<ReadRelationships>(from.slide_part, at->second.rels);
            }
            theirs = at->second.index.get();
        }
        auto carry = [&](const std::string& id) -> std::string {
            const Relationship* r = theirs ? theirs->find(id) : nullptr;
            if (r && deck && r->type == rel_type("chart") && !r->external)
                if (const auto t = formats::opc::resolve_target(from.slide_part, r->target))
                    if (const auto chart = copy_chart_part(deck->package, *t))
                        return add_rel(rels, r->type, relative_target(name, *chart));
            const std::string key = from.slide_part + '\n' + id;
            if (auto known = carried.find(key); known != carried.end()) return known->second;
            std::string now;
            if (r && (r->external || formats::opc::is_fragment_target(r->target))) {
                now = add_rel(rels, r->type, r->target);
                rels.back().external = r->external;
            } else if (r && deck.get() == src_) {
                if (auto t = formats::opc::resolve_target(from.slide_part, r->target))
                    now = add_rel(rels, r->type, relative_target(name, *t));
            }
            return carried[key] = now;
        };
        for_each_relationship_id(e, sh, carry);
    }

    // Each relationship id the element names (its tags and its picture's
    // own image aside, which the writer names itself) becomes what `to`
    // gives for it.
    template <class To>
    static void for_each_relationship_id(XmlNode& e, const Shape& sh, const To& to) {
        std::vector<XmlNode*> todo{&e};
        while (!todo.empty()) {
            XmlNode* x = todo.back();
            todo.pop_back();
            if (x->name == "p:tags") continue;
            const bool own_image = x->name == "a:blip" && sh.type == msoPicture && sh.picture_data;
            for (auto& [key, value] : x->attributes)
                if (key.starts_with("r:") && !value.empty() && !(own_image && key == "r:embed")) value = to(value);
            for (XmlNode& c : x->children)
                if (c.is_element()) todo.push_back(&c);
        }
    }

    // The part's bytes as the file held them when its tree is what was read
    // (an untouched slide stays byte for byte), else the tree written anew.
    // A part that starts as this writer starts its parts (it saved them, and
    // so does PowerPoint) is compared written: when the tree gives its bytes,
    // those are the answer either way, and the part is not parsed again. A
    // part of another writer is parsed and compared as a tree.
    std::string bytes_as_read(const std::string& name, const XmlNode& tree) const {
        const Part* old = src_ ? src_->package.part(name) : nullptr;
        if (!old) return formats::opc::write_xml(tree);
        static constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
        std::string written;
        if (std::string_view(old->data).starts_with(kDeclaration)) {
            written = formats::opc::write_xml(tree);
            if (old->data == written) return written;
        }
        if (auto read = formats::opc::parse_xml(old->data); read && *read == tree) return old->data;
        return written.empty() ? formats::opc::write_xml(tree) : written;
    }

    // Likewise a relationships part whose relationships are those read, in
    // any order.
    void keep_rels_as_read(const std::string& owner, std::vector<Relationship> read, std::vector<Relationship> now) {
        const Part* old = src_ ? src_->package.part(formats::opc::relationships_part_name(owner)) : nullptr;
        if (!old) return;
        auto by_id = [](const Relationship& a, const Relationship& b) { return a.id < b.id; };
        std::sort(read.begin(), read.end(), by_id);
        std::sort(now.begin(), now.end(), by_id);
        if (read == now) pkg_.put_part(*old);
    }

    // The presentation's notes master: the package's, or a new one with a
    // theme of its own.
    std::string notes_master() {
        for (const Part& part : pkg_.parts())
            if (part.content_type == pml_type("notesMaster")) return part.name;
        const std::string name = fresh("/ppt/notesMasters/notesMaster", ".xml");
        const std::string theme = fresh("/ppt/theme/theme", ".xml");
        pkg_.put_part({theme, std::string(kCtBase) + "theme+xml", theme_xml(p_.theme)});
        pkg_.put_part({name, pml_type("notesMaster"), notes_master_xml()});
        pkg_.set_relationships(name, {{"rId1", rel_type("theme"), relative_target(name, theme), false}});
        const std::string rid = add_rel(*pres_rels_, rel_type("notesMaster"), relative_target(pres_part_, name));
        XmlNode list = make("p:notesMasterIdLst");
        add(list, "p:notesMasterId", {{"r:id", rid}});
        std::vector<XmlNode> lists;
        lists.push_back(std::move(list));
        replace_children(pres_, {"p:notesMasterIdLst"}, std::move(lists), kPresentationOrder);
        return name;
    }

    // The slide's notes: a notes slide it keeps gets the model's text when
    // that changed; a slide without one gets a new one when it has notes.
    Result<bool> write_notes(const Slide& s, const std::string& name, bool own_part, std::vector<Relationship>& rels) {
        const std::string text = notes_text(s);
        const SlideSource* src = s.source.get();
        if (src && own_part && !src->notes_part.empty()) {
            if (text == src->notes_text) return true;
            const Part* part = pkg_.part(src->notes_part);
            if (!part) return true;
            auto tree = formats::opc::parse_xml(part->data);
            if (!tree) return Error{"bad_presentation", src->notes_part + ": " + tree.error().message};
            XmlNode* body = notes_body_text(*tree);
            if (!body) return true;
            replace_children(*body, {"a:p"}, text_paragraphs(s.notes && s.notes->text ? *s.notes->text : TextFrameData{}),
                             {"a:bodyPr", "a:lstStyle", "a:p"});
            pkg_.put_part({part->name, part->content_type, formats::opc::write_xml(*tree)});
            return true;
        }
        if (text.empty()) return true;
        // A notes relationship to a part the file lacked gives way to the new
        // notes (left without a type, it goes when the slide is done; the
        // places of the ids held in the list stay).
        for (Relationship& r : rels)
            if (r.type == rel_type("notesSlide")) r = {r.id, "", "", false};
        const std::string master = notes_master();
        const std::string notes = fresh("/ppt/notesSlides/notesSlide", ".xml");
        pkg_.put_part({notes, pml_type("notesSlide"), formats::opc::write_xml(notes_slide_xml(*s.notes->text))});
        pkg_.set_relationships(notes, {{"rId1", rel_type("notesMaster"), relative_target(notes, master), false},
                                       {"rId2", rel_type("slide"), relative_target(notes, name), false}});
        add_rel(rels, rel_type("notesSlide"), relative_target(name, notes));
        return true;
    }

    // The background, transition and animations, each from the model where it
    // is not what was read.
    static void write_slide_show(const Slide& s, const SlideSource* src, XmlNode& tree, XmlNode& csld) {
        const FillFormat bg = s.background ? s.background->fill : FillFormat{};
        const bool bg_same = src && src->follow_master_background == s.follow_master_background &&
                             (s.follow_master_background || src->background == bg);
        if (!bg_same) {
            std::vector<XmlNode> list;
            if (!s.follow_master_background) list.push_back(background_xml(bg));
            replace_children(csld, {"p:bg"}, std::move(list), kCommonSlideOrder);
        }
        if (!src || src->transition != s.transition) {
            std::vector<XmlNode> list;
            if (auto t = transition_xml(s.transition)) list.push_back(std::move(*t));
            replace_children(tree, {"p:transition", "mc:AlternateContent"}, std::move(list), kSlideOrder);
        }
        if (!src || src->animations != s.animations) {
            std::vector<XmlNode> list;
            if (auto t = timing_xml(s.animations)) list.push_back(std::move(*t));
            replace_children(tree, {"p:timing"}, std::move(list), kSlideOrder);
        }
    }

    const Presentation& p_;
    const PptxLimits& reading_;  // what the reader takes, which the file stays within
    const PackageSource* src_;
    std::vector<Relationship>* pres_rels_ = nullptr;
    Package pkg_;
    std::string pres_part_;
    XmlNode pres_;
    std::set<std::string> taken_;
    std::map<std::string, int> next_number_;  // by family: the last number fresh() gave
    std::map<std::string, std::string> tag_parts_;  // tags part XML -> its part name
    std::size_t tag_bytes_ = 0;                      // as the reader counts them: per owner
    RelIdCache tag_rel_ids_;
    std::map<const std::string*, std::string> media_;
    std::set<std::string> kept_ids_;
    std::vector<Relationship> pres_rels_read_;  // the presentation's relationships as read
    std::optional<ReadRelationships> pres_read_;  // and found by id
    std::set<std::string> kept_tag_parts_;      // tags parts kept as read (lower-cased names)
    // Relationships of slides other shapes were read from, by deck and part.
    struct OtherSlide {
        std::vector<Relationship> rels;
        std::unique_ptr<ReadRelationships> index;  // views into rels
    };
    std::map<std::pair<const PackageSource*, std::string>, OtherSlide> other_rels_;
    std::vector<std::pair<std::string, std::optional<int>>> layouts_;  // name and type number (none: unreadable)
};

}  // namespace

Result<std::string> write_pptx(const Presentation& p, const PptxLimits& reading) { return Writer(p, reading).run(); }

}  // namespace kg::sim::ppt
