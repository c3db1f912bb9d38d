// Reading a .pptx package into the model.
#include <map>
#include <set>

#include "formats/cfb/compound_file.h"
#include "formats/opc/relationships_by_id.h"
#include "sim/ppt/pptx/fixed_parts.h"
#include "sim/ppt/pptx/format.h"
#include "sim/ppt/pptx/pptx.h"
#include "sim/ppt/pptx/shape_xml.h"
#include "sim/ppt/pptx/slide_show_xml.h"
#include "sim/ppt/pptx/source.h"
#include "sim/ppt/pptx/strict_package.h"

namespace kg::sim::ppt {

using formats::opc::Package;
using formats::opc::Part;
using formats::opc::Relationship;
using formats::opc::XmlNode;
using namespace pptx;

namespace {

// Lower-level errors pass through here with only their message kept, so callers see the one code
// "bad_presentation" whichever layer refused the file.
Error bad_file(std::string message) { return {"bad_presentation", std::move(message)}; }

// A part's relationships by id. The slide of a large chart names thousands
// (a tags part per shape): a search through them for every shape was most
// of reading such a deck. A repeated id finds its first relationship.
using RelationshipIndex = formats::opc::RelationshipsById<Relationship>;

// The result points into the given vector, so that vector must outlive it and must not be changed
// or moved from meanwhile. External relationships are passed over, and null means that none
// matched.
const Relationship* first_of_type(const std::vector<Relationship>& rels, std::string_view leaf) {
    for (const auto& r : rels)
        if (r.type == rel_type(leaf) && !r.external) return &r;
    return nullptr;
}

// Made for one run() over one package. It keeps references to the package and limits, which must
// outlive it, and shares its caches, element budget and tag total across all parts. run() hands
// source_ and the cached tag lists over to the presentation, so the object is spent afterwards.
class Reader {
public:
    Reader(const Package& pkg, const PptxLimits& limits)
        : pkg_(pkg), limits_(limits), budget_{limits.max_elements} {}

    // For parts the deck cannot do without: an external, unresolvable or absent target is an error
    // that names the relationship. optional_target is the lenient counterpart, giving null in the
    // same cases.
    Result<const Part*> target_part(const std::string& source, const Relationship& r) {
        if (r.external) return bad_file("relationship " + r.id + " of " + source + " is external");
        const auto name = formats::opc::resolve_target(source, r.target);
        const Part* part = name ? pkg_.part(*name) : nullptr;
        if (!part)
            return bad_file("relationship " + r.id + " of " + source + " points to " + (name ? *name : r.target) +
                            ", which is not in the package");
        return part;
    }

    // The part a relationship the model may do without points to: none when
    // the file lacks it (the package names it among its missing targets,
    // and the relationship is written back as it was).
    const Part* optional_target(const std::string& source, const Relationship& r) const {
        if (r.external) return nullptr;
        const auto name = formats::opc::resolve_target(source, r.target);
        return name ? pkg_.part(*name) : nullptr;
    }

    Result<XmlNode> parse(const Part& part, std::string_view root_name) {
        // The budget is one allowance for the whole file, reduced from part to part, so many small
        // parts are bounded just as one large part is.
        auto tree = formats::opc::parse_xml(part.data, limits_.package.xml, budget_);
        if (!tree) return bad_file(part.name + ": " + tree.error().message);
        // A relationship's type says nothing certain about the part it points to, so the root
        // element is checked before callers look for children in it.
        if (tree->name != root_name) return bad_file(part.name + " is not a " + std::string(root_name) + " part");
        return tree;
    }

    Result<std::vector<Relationship>> rels_of(const std::string& part) {
        auto rels = pkg_.relationships(part);
        if (!rels) return bad_file(rels.error().message);
        return rels;
    }

    Result<TagList> tags(const std::string& owner, const RelationshipIndex& rels, std::string_view id,
                         std::set<std::string>& consumed) {
        const Relationship* r = rels.find(id);
        if (!r || r->type != rel_type("tags")) return bad_file(owner + " refers to tags " + std::string(id) + " it has no relationship for");
        // Returning before consumed is touched leaves the relationship unrecorded. An external
        // target does not take this path: it goes on to target_part, which refuses it.
        if (!r->external && !optional_target(owner, *r)) return TagList{};  // its part is gone: no tags, the reference kept
        auto part = target_part(owner, *r);
        if (!part) return part.error();
        // A tags part is read once, however many owners name it; each owner
        // keeps a copy, so each counts against the total.
        auto known = tag_parts_.find((*part)->name);
        if (known == tag_parts_.end()) {
            auto list = read_tags_part((*part)->data, limits_.max_tags, limits_.package.xml, budget_);
            if (!list) return bad_file((*part)->name + ": " + list.error().message);
            std::size_t bytes = 0;
            // A tag with a 3-byte name and a 2-byte value counts 3 + 2 + 64 = 69. The fixed share
            // makes large numbers of tiny or empty tags count too.
            for (const auto& [k, v] : list->entries) bytes += k.size() + v.size() + kTagRecordBytes;
            known = tag_parts_.emplace((*part)->name, std::pair{std::move(*list), bytes}).first;
        }
        // Added for each owner, also when the part was already cached: ten shapes naming a part of
        // 690 bytes add 6900. A total exactly at the limit still passes.
        tag_bytes_ += known->second.second;
        if (tag_bytes_ > limits_.max_total_tag_bytes)
            return bad_file("the tags of the presentation take more than " +
                            std::to_string(limits_.max_total_tag_bytes) + " bytes in all");
        consumed.insert(r->id);
        source_->model_parts.insert((*part)->name);
        return known->second.first;
    }

    // The bool carries no information: true is also returned when the master or theme is absent.
    // An error means that a part exists but could not be read.
    Result<bool> read_theme(const XmlNode& pres, const RelationshipIndex& pres_rels, Theme& theme) {
        // The defaults are set first so that the early returns and missing slots below leave
        // usable colours. The values have blue in the high byte, and all twelve entries must be
        // present because the loop below writes by index.
        theme.colors = {0x00000000, 0x00FFFFFF, 0x007A7A44, 0x00E1E7E7, 0x00C47244, 0x00317DED,
                        0x00A5A5A5, 0x0000C0FF, 0x00C69B5B, 0x0047AD70, 0x00C1630F, 0x0072204F};
        // Only the first master's theme is read into the model, even when the presentation lists
        // several.
        const XmlNode* masters = pres.child("p:sldMasterIdLst");
        const XmlNode* first = masters ? masters->child("p:sldMasterId") : nullptr;
        const auto id = first ? first->attribute("r:id") : std::nullopt;
        const Relationship* r = id ? pres_rels.find(*id) : nullptr;
        // A master or theme the file lacks leaves the default theme.
        const Part* master = r ? optional_target(source_->presentation_part, *r) : nullptr;
        if (!master) return true;
        auto master_rels = rels_of(master->name);
        if (!master_rels) return master_rels.error();
        const Relationship* t = first_of_type(*master_rels, "theme");
        const Part* part = t ? optional_target(master->name, *t) : nullptr;
        if (!part) return true;
        auto tree = parse(*part, "a:theme");
        if (!tree) return tree.error();
        source_->theme_part = part->name;
        const XmlNode* elements = tree->child("a:themeElements");
        const XmlNode* scheme = elements ? elements->child("a:clrScheme") : nullptr;
        static const char* names[] = {"a:dk1", "a:lt1", "a:dk2", "a:lt2", "a:accent1", "a:accent2", "a:accent3",
                                      "a:accent4", "a:accent5", "a:accent6", "a:hlink", "a:folHlink"};
        for (std::size_t i = 0; scheme && i < 12; ++i) {
            const XmlNode* slot = scheme->child(names[i]);
            if (!slot) continue;
            // A system colour is taken from lastClr, the RGB value the saving program last saw. A
            // slot whose value cannot be read becomes black, while a slot that is missing, or
            // holds another kind of colour, keeps its default.
            if (const XmlNode* c = slot->child("a:srgbClr"))
                theme.colors[i] = bbggrr_of(c->attribute("val").value_or("")).value_or(0);
            else if (const XmlNode* c2 = slot->child("a:sysClr"))
                theme.colors[i] = bbggrr_of(c2->attribute("lastClr").value_or("")).value_or(0);
        }
        const XmlNode* fonts = elements ? elements->child("a:fontScheme") : nullptr;
        // Each pair joins an element to the model field it fills through a pointer. Without a
        // latin element the field stays as it was; decode_xml_text undoes the encoding theme_xml
        // applies.
        for (auto [tag, face] : {std::pair{"a:majorFont", &theme.major_font}, std::pair{"a:minorFont", &theme.minor_font}}) {
            const XmlNode* f = fonts ? fonts->child(tag) : nullptr;
            const XmlNode* latin = f ? f->child("a:latin") : nullptr;
            if (latin) *face = decode_xml_text(latin->attribute("typeface").value_or(""));
        }
        return true;
    }

    Result<SlidePtr> read_slide(Presentation& p, const Part& part, std::int64_t slide_id, const std::string& rel_id) {
        auto tree = parse(part, "p:sld");
        if (!tree) return tree.error();
        auto rels = rels_of(part.name);
        if (!rels) return rels.error();
        const RelationshipIndex rel_index(*rels);
        auto src = std::make_shared<SlideSource>();
        src->part = part.name;
        src->presentation_rel = rel_id;
        // Copied and not moved, because the layout and notes lookups further down still search
        // rels.
        src->rels = *rels;
        auto s = std::make_shared<Slide>();
        s->slide_id = slide_id;
        // A plain back pointer: the presentation must stay at this address, which holds because
        // run() keeps it in a shared_ptr from the start.
        s->presentation = &p;
        const auto show = tree->attribute("show");
        // A slide without the attribute is shown; only "0" and "false" hide it.
        s->hidden = show && (*show == "0" || *show == "false");
        const XmlNode* csld = tree->child("p:cSld");
        const XmlNode* sp_tree = csld ? csld->child("p:spTree") : nullptr;
        if (!sp_tree) return bad_file(part.name + " has no shape tree");
        const auto name = csld->attribute("name");
        // An unnamed slide is named after its id and not its position, so the slide with id 256
        // becomes "Slide256" wherever it stands.
        s->name = name && !name->empty() ? decode_xml_text(*name) : "Slide" + std::to_string(slide_id);
        const Relationship* l = first_of_type(*rels, "slideLayout");
        if (const Part* layout = l ? optional_target(part.name, *l) : nullptr) {  // a missing layout: the default's
            auto known = layout_types_.find(layout->name);
            if (known == layout_types_.end()) {  // each layout read once, however many slides use it
                auto ltree = parse(*layout, "p:sldLayout");
                if (!ltree) return ltree.error();
                // A layout without a type counts as "cust", the schema's default, which
                // pp_layout_of turns into 12.
                known = layout_types_.emplace(layout->name, pp_layout_of(ltree->attribute("type").value_or("cust"))).first;
            }
            s->layout = known->second;
        }
        if (const XmlNode* list = csld->child("p:custDataLst"))
            if (const XmlNode* t = list->child("p:tags")) {
                auto tl = tags(part.name, rel_index, t->attribute("r:id").value_or(""), src->consumed_rels);
                if (!tl) return tl.error();
                s->tags = std::move(*tl);
            }
        ShapeReader r;
        r.theme = &p.theme;
        r.part = part.name;
        r.package = source_;
        r.limits = limits_.shapes;
        // This callback and image_of capture locals of this function by reference, src among them,
        // so the shape reader must not outlive the call and src may be moved away only after the
        // shapes are read.
        r.tags_of = [&](std::string_view id) { return tags(part.name, rel_index, id, src->consumed_rels); };
        std::vector<std::string> pictures_without_image;
        r.warnings = &pictures_without_image;
        r.image_of = [&](std::string_view id, std::string* media)
            -> Result<std::pair<std::shared_ptr<const std::string>, std::string>> {
            const Relationship* rel = rel_index.find(id);
            if (!rel || rel->type != rel_type("image"))
                return Error{"missing_image", "the slide has no image relationship " + std::string(id)};
            // An external image is treated like a missing one: both give "missing_image", a code
            // distinct from "bad_presentation", and the target is not fetched.
            const auto name = rel->external ? std::nullopt : formats::opc::resolve_target(part.name, rel->target);
            const Part* img = name ? pkg_.part(*name) : nullptr;
            if (img == nullptr)
                return Error{"missing_image", "its relationship " + rel->id + " points to " +
                                                  (name ? *name : rel->target) + ", which is not in the file"};
            src->consumed_rels.insert(rel->id);
            *media = img->name;
            // Keyed by part name for the whole deck, so a logo on fifty slides is copied once and
            // its bytes are shared by all of them.
            auto& cached = images_[img->name];
            if (!cached) cached = std::make_shared<const std::string>(img->data);
            return std::pair{cached, img->content_type};
        };
        // The members' elements go to their shapes' sources: the tree kept
        // with the slide is left with its own elements only.
        auto shapes = read_shapes(*child_of(*child_of(*tree, "p:cSld"), "p:spTree"), s.get(), nullptr, r, 0);
        if (!shapes) return bad_file(part.name + ": " + shapes.error().message);
        s->shapes = std::move(*shapes);
        for (std::string& w : pictures_without_image) warnings_.push_back(part.name + ": " + std::move(w));
        give_repeated_shape_ids_fresh_ones(*s);
        // Show settings and notes, kept as read so that saving rewrites only what changed.
        s->transition = src->transition = read_transition(*tree);
        // Without a background of its own the slide keeps the model's default setting, and neither
        // the slide nor its source is touched.
        if (auto bg = read_background(*csld, p.theme)) {
            s->follow_master_background = src->follow_master_background = false;
            background_shape(*s)->fill = src->background = *bg;
        }
        s->animations = src->animations = read_timing(*tree, limits_.shapes.max_shapes);
        const Relationship* n = first_of_type(*rels, "notesSlide");
        if (const Part* notes = n ? optional_target(part.name, *n) : nullptr) {  // missing notes: none
            auto ntree = parse(*notes, "p:notes");
            if (!ntree) return ntree.error();
            // Recorded before the body is looked for, so the notes part is known even when it has
            // no body text.
            src->notes_part = notes->name;
            if (XmlNode* body = notes_body_text(*ntree)) {
                auto text = read_text_body(body, p.theme, limits_.shapes);
                if (!text) return bad_file(notes->name + ": " + text.error().message);
                notes_body(*s)->text = std::move(*text);
                // Taken from the model just filled, not from the XML, so that a later comparison
                // sets two results of notes_text against each other.
                src->notes_text = notes_text(*s);
            }
        }
        // Must come after every read from the tree: csld points into it, and the background and
        // timing are taken from it above.
        src->xml = std::move(*tree);
        s->source = std::move(src);
        source_->model_parts.insert(part.name);
        return s;
    }

    // The theme is read before the slides because their shapes, backgrounds and notes are read
    // against p->theme. The first error ends the run, and no partly read presentation is returned.
    Result<PresentationPtr> run() {
        source_ = std::make_shared<PackageSource>();
        auto root_rels = rels_of("/");
        if (!root_rels) return root_rels.error();
        const Relationship* doc = first_of_type(*root_rels, "officeDocument");
        if (!doc) return bad_file("the package has no presentation part");
        auto pres_part = target_part("/", *doc);
        if (!pres_part) return pres_part.error();
        source_->presentation_part = (*pres_part)->name;
        auto pres = parse(**pres_part, "p:presentation");
        if (!pres) return pres.error();
        auto pres_rels = rels_of(source_->presentation_part);
        if (!pres_rels) return pres_rels.error();

        const RelationshipIndex pres_index(*pres_rels);

        auto p = std::make_shared<Presentation>();
        p->view_slide = 0;
        if (auto t = read_theme(*pres, pres_index, p->theme); !t) return t.error();
        // A copy of the theme as read, separate from the one in the model that may change later.
        source_->theme = p->theme;
        if (const XmlNode* size = pres->child("p:sldSz")) {
            const auto cx = integer_of(size->attribute("cx").value_or("")), cy = integer_of(size->attribute("cy").value_or(""));
            // The upper bound is 4032 points, as 51206400 / 12700 = 4032. A deck without the size
            // element keeps the model's default size; one with an unreadable value is refused. A
            // width of 12192000 becomes 960 points.
            if (!cx || !cy || *cx <= 0 || *cy <= 0 || *cx > 51206400 || *cy > 51206400)
                return bad_file("the slide size is missing or out of range");
            p->slide_width = points_of(*cx);
            p->slide_height = points_of(*cy);
        }
        if (const XmlNode* list = pres->child("p:custDataLst"))
            if (const XmlNode* t = list->child("p:tags")) {
                auto tl = tags(source_->presentation_part, pres_index, t->attribute("r:id").value_or(""), source_->consumed_rels);
                if (!tl) return tl.error();
                p->tags = std::move(*tl);
            }
        std::set<std::int64_t> ids;
        std::set<std::string> slide_parts;
        // One below the lowest id a slide may have, so that a deck without slides gives 256 as its
        // next id.
        std::int64_t top = 255;
        if (const XmlNode* list = pres->child("p:sldIdLst")) {
            for (const XmlNode* e : list->elements()) {
                if (e->name != "p:sldId") continue;
                // Checked before the next slide is parsed, so a deck over the limit is refused
                // without reading the surplus.
                if (p->slides.size() >= limits_.max_slides)
                    return bad_file("the presentation has more than " + std::to_string(limits_.max_slides) + " slides");
                const auto id = integer_of(e->attribute("id").value_or(""));
                if (!id || *id < 256 || *id > 2147483647) return bad_file("a slide id is missing or out of range");
                if (!ids.insert(*id).second) return bad_file("the slide id " + std::to_string(*id) + " is repeated");
                const std::string rid(e->attribute("r:id").value_or(""));
                const Relationship* r = pres_index.find(rid);
                if (!r || r->type != rel_type("slide")) return bad_file("slide " + std::to_string(*id) + " has no slide relationship");
                auto part = target_part(source_->presentation_part, *r);
                if (!part) return part.error();
                // Each slide keeps its part's name and XML as its source, so two ids on one part
                // would give two slides claiming the same XML.
                if (!slide_parts.insert((*part)->name).second) return bad_file("two slides share the part " + (*part)->name);
                auto slide = read_slide(*p, **part, *id, r->id);
                if (!slide) return slide.error();
                source_->consumed_rels.insert(r->id);
                p->slides.push_back(std::move(*slide));
                top = std::max(top, *id);
            }
        }
        // Follows the highest id and not the last one read: the ids 256, 300 and 258 give 301,
        // which no slide uses.
        p->next_slide_id = top + 1;
        // The viewed slide counts from 1, and 0 means there is none.
        p->view_slide = p->slides.empty() ? 0 : 1;
        // Moves the lists out of the cache, so tags() must not be called from here on.
        for (auto& [name, list] : tag_parts_) source_->tag_parts.emplace(name, std::move(list.first));
        source_->package = pkg_;
        source_->presentation = std::move(*pres);
        // Leaves source_ null. The steps after this use only pkg_, warnings_ and p.
        p->source = std::move(source_);
        if (warnings_.size() > kMaxOpenWarnings) {
            // Counted before the list is cut: 130 picture warnings become the first 100 and a line
            // saying 30 more.
            const std::size_t more = warnings_.size() - kMaxOpenWarnings;
            warnings_.resize(kMaxOpenWarnings);
            warnings_.push_back(std::to_string(more) + " more pictures were read without their image");
        }
        // Missing relationships come first and pictures second. Each list is cut to 100 lines and
        // a closing count, so there are at most 202 in all.
        p->open_warnings = missing_target_warnings();
        p->open_warnings.insert(p->open_warnings.end(), std::make_move_iterator(warnings_.begin()),
                                std::make_move_iterator(warnings_.end()));
        return p;
    }

private:
    // The relationships that point to parts the file lacks, kept as they
    // are; a picture's image is named with its picture.
    std::vector<std::string> missing_target_warnings() const {
        std::vector<std::string> said;
        // The package may count more missing targets than it lists, and the difference starts the
        // tally. With 150 counted and 120 listed, 10 of them images, it starts at 30, 100 lines
        // are said and the other 10 raise it to 40.
        std::size_t more = pkg_.missing_target_count() - pkg_.missing_targets().size();
        for (const formats::opc::MissingTarget& m : pkg_.missing_targets()) {
            // Listed image targets are skipped here, since the slide reading reports the pictures
            // themselves.
            if (m.relationship.type.ends_with("/relationships/image")) continue;
            if (said.size() == kMaxOpenWarnings) {
                ++more;
                continue;
            }
            said.push_back("relationship " + m.relationship.id + " of " + m.source + " points to " + m.part +
                           ", which is not in the file; it is kept as it is");
        }
        if (more) said.push_back(std::to_string(more) + " more relationships point to parts that are not in the file, kept as they are");
        return said;
    }

    const Package& pkg_;
    const PptxLimits& limits_;
    std::shared_ptr<PackageSource> source_;
    std::map<std::string, std::shared_ptr<const std::string>> images_;
    std::map<std::string, std::int32_t> layout_types_;
    formats::opc::XmlBudget budget_;                                  // elements left to read
    std::map<std::string, std::pair<TagList, std::size_t>> tag_parts_;  // tags parts read, with their bytes
    std::size_t tag_bytes_ = 0;                                       // tags handed to owners
    static constexpr std::size_t kMaxOpenWarnings = 100;              // said one by one, the rest counted
    std::vector<std::string> warnings_;
};

}  // namespace

// Tells the container apart by its first bytes before any zip reading, so that an encrypted or
// old-format file gets its own message and not a complaint about a broken package.
Result<PresentationPtr> read_pptx(std::string_view bytes, const PptxLimits& limits) {
    // A compound file: a presentation encrypted with a password (its
    // package inside), or one of PowerPoint 97-2003.
    if (bytes.starts_with(std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))) {
        if (formats::cfb::is_encrypted_compound_file(bytes))
            return Error{"password_protected", "the presentation is password-protected"};
        return bad_file("the file is a PowerPoint 97-2003 presentation, which is not read (save it as .pptx)");
    }
    // A relationship to a part the file lacks (a picture's image, a notes
    // slide, a layout, tags other programs left out) does not refuse the
    // deck: it is kept as it is and named in the open warnings. A slide or
    // presentation part the file lacks still refuses it.
    formats::opc::PackageLimits package = limits.package;
    package.any_may_point_nowhere = true;
    auto pkg = formats::opc::read_package(bytes, package);
    if (!pkg) return bad_file(pkg.error().message);
    // A Strict deck is read (and saved) in the transitional vocabulary.
    make_transitional(*pkg);
    // The reader refers to the local package only during this call; the presentation gets its own
    // through the assignment in run().
    return Reader(*pkg, limits).run();
}

}  // namespace kg::sim::ppt
