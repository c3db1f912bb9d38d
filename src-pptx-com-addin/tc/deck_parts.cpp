/*
 * Finds slides, shapes, theme colours and fonts by following the relationships between the parts
 * of a deck. read_relationships turns a part's .rels file into resolved targets, and the lookups
 * by kind or id work on that list. A theme is reached from slide to layout to master to theme.
 * Listing slides and reading shapes report failures, while the theme and font readers return an
 * empty result. Relationships are parsed anew at each call, so code with many ids to look up
 * should build one DeckRelationshipsById first.
 */
#include "src-pptx-com-addin/tc/deck_parts.h"

#include "base/unicode_text.h"

namespace kg::tc {

namespace {

// The first element named `name` in the subtrees of the node's children
// (the node itself is not tested).
const XmlNode* first_below(const XmlNode* node, std::string_view name) {
    if (node == nullptr) return nullptr;
    for (const XmlNode& c : node->children)
        if (const XmlNode* f = find_descendant(&c, name)) return f;
    return nullptr;
}

// A missing link anywhere in the chain gives nullopt.
std::optional<std::string> theme_part(const DeckPackage& package, std::string_view slide) {
    auto layout = related_part_by_kind(package, slide, "slideLayout");
    if (!layout) return std::nullopt;
    auto master = related_part_by_kind(package, *layout, "slideMaster");
    if (!master) return std::nullopt;
    return related_part_by_kind(package, *master, "theme");
}

// `rels`: the slide's, read once for all its shapes (a chart's slide names
// a tags part for each of thousands of shapes).
void walk_shapes(const DeckPackage& package, const DeckRelationshipsById& rels, const XmlNode& parent,
                 std::vector<SlideShape>& out) {
    for (const XmlNode& e : parent.children) {
        if (!e.is_element()) continue;
        // Groups are flattened: their members join the list in document order and the group itself
        // gets no entry.
        if (e.name == "p:grpSp") {
            walk_shapes(package, rels, e, out);
            continue;
        }
        if (e.name == "mc:AlternateContent") {
            // Only the first mc:Choice is followed. Reading mc:Fallback too would list the same
            // content twice.
            if (const XmlNode* choice = e.child("mc:Choice")) walk_shapes(package, rels, *choice, out);
            continue;
        }
        const XmlNode* nv = nullptr;
        // The prefix matches p:nvSpPr, p:nvPicPr, p:nvGraphicFramePr and so on, so one test serves
        // all kinds of shape.
        for (const XmlNode& c : e.children)
            if (c.is_element() && c.name.size() >= 4 && c.name.compare(0, 4, "p:nv") == 0) {
                nv = &c;
                break;
            }
        // The second test matters for the tree's own p:nvGrpSpPr: its child p:nvPr matches the
        // prefix but holds no p:cNvPr, so the element is not taken for a shape.
        if (nv == nullptr || nv->child("p:cNvPr") == nullptr) continue;
        SlideShape s;
        // The tag is stored in a separate part named by relationship id. If any step fails, the
        // shape is still listed, just without a tag.
        if (const XmlNode* tags = child_named(first_below(nv, "p:custDataLst"), "p:tags"))
            if (auto rid = tags->attribute("r:id"))
                if (auto part = related_part_by_id(rels, *rid))
                    if (auto xml = read_deck_xml(package, *part))
                        for (const XmlNode& t : xml->children)
                            if (t.is_element() && t.name == "p:tag" && t.attribute("name") == kShapeTag) {
                                if (auto val = t.attribute("val")) s.tag = std::string(*val);
                                break;
                            }
        if (const XmlNode* body = e.child("p:txBody")) {
            std::string text;
            // A flag, not a test for empty text, so that an empty first paragraph still yields its
            // line break. Paragraphs "A" and "B" give "A\nB", and a body without text gives an
            // empty string where a shape without a body gives none.
            bool first = true;
            for (const XmlNode& p : body->children) {
                if (!p.is_element() || p.name != "a:p") continue;
                if (!first) text += '\n';
                first = false;
                for (const XmlNode* t : descendants_named(&p, "a:t")) text += own_text(t);
            }
            s.text = std::move(text);
        }
        if (e.name == "p:graphicFrame") {
            if (auto rid = attribute_value(first_below(&e, "c:chart"), "r:id")) s.chart_part = related_part_by_id(rels, *rid);
            // An embedded object is recorded only when its relationship resolves; a missing progId
            // becomes an empty string.
            if (const XmlNode* ole = first_below(&e, "p:oleObj"))
                if (auto rid = ole->attribute("r:id"))
                    if (auto target = related_part_by_id(rels, *rid))
                        s.ole = OleObject{std::string(ole->attribute("progId").value_or("")), *target};
        }
        out.push_back(std::move(s));
    }
}

}  // namespace

// Relative targets start from the folder of the source part: "../charts/chart1.xml" seen from
// "ppt/slides/slide1.xml" gives "ppt/charts/chart1.xml". A leading '/' means the package root, and
// entry names carry no such slash.
std::string resolve_deck_target(std::string_view source, std::string_view target) {
    if (!target.empty() && target[0] == '/') return std::string(target.substr(1));
    std::vector<std::string_view> segments = split_at(source, '/');
    if (!segments.empty()) segments.pop_back();
    for (std::string_view s : split_at(target, '/')) {
        if (s.empty() || s == ".") continue;
        if (s == "..") {
            // A ".." beyond the root is ignored.
            if (!segments.empty()) segments.pop_back();
            continue;
        }
        segments.push_back(s);
    }
    std::string out;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i > 0) out += '/';
        out += segments[i];
    }
    return out;
}

std::vector<DeckRelationship> read_relationships(const DeckPackage& package, std::string_view part) {
    std::string rels;
    // For "ppt/slides/slide1.xml" this is "ppt/slides/_rels/slide1.xml.rels".
    if (const auto slash = part.rfind('/'); slash != std::string_view::npos)
        rels = std::string(part.substr(0, slash)) + "/_rels/" + std::string(part.substr(slash + 1)) + ".rels";
    else
        rels = "_rels/" + std::string(part) + ".rels";
    std::vector<DeckRelationship> out;
    auto root = read_deck_xml(package, rels);
    // A part without a .rels file and one whose .rels does not parse both give an empty list.
    if (!root) return out;
    for (const XmlNode& r : root->children) {
        if (!r.is_element() || r.name != "Relationship") continue;
        DeckRelationship rel;
        rel.id = std::string(r.attribute("Id").value_or(""));
        const std::string_view type = r.attribute("Type").value_or("");
        // Keeps the last segment of the type URI, such as "slideLayout", so the lookup by kind
        // does not depend on the namespace before it.
        rel.kind = std::string(type.substr(type.rfind('/') == std::string_view::npos ? 0 : type.rfind('/') + 1));
        const std::string_view target = r.attribute("Target").value_or("");
        // External targets are not parts of the package and stay as written.
        rel.target = r.attribute("TargetMode") == "External" ? std::string(target) : resolve_deck_target(part, target);
        out.push_back(std::move(rel));
    }
    return out;
}

// When several relationships have the kind, the first in the file is taken.
std::optional<std::string> related_part_by_kind(const DeckPackage& package, std::string_view part, std::string_view kind) {
    for (auto& r : read_relationships(package, part))
        if (r.kind == kind) return std::move(r.target);
    return std::nullopt;
}

std::optional<std::string> related_part_by_id(const DeckPackage& package, std::string_view part, std::string_view id) {
    const std::vector<DeckRelationship> rels = read_relationships(package, part);
    return related_part_by_id(DeckRelationshipsById(rels), id);
}

std::optional<std::string> related_part_by_id(const DeckRelationshipsById& rels, std::string_view id) {
    const DeckRelationship* r = rels.find(id);
    return r != nullptr ? std::optional<std::string>(r->target) : std::nullopt;
}

// The order is that of p:sldIdLst, not of the part names. Entries whose id is missing or does not
// resolve are left out, so the result can be shorter than the list.
Result<std::vector<std::string>, ReadFailure> list_slide_parts(const DeckPackage& package) {
    constexpr std::string_view kPresentation = "ppt/presentation.xml";
    auto root = read_deck_xml(package, kPresentation);
    if (!root) return std::move(root).error();
    const XmlNode* list = root->child("p:sldIdLst");
    if (list == nullptr) return ReadFailure{"the presentation lists no slides"};
    const auto rels = read_relationships(package, kPresentation);
    const DeckRelationshipsById by_id(rels);
    std::vector<std::string> slides;
    for (const XmlNode& id : list->children) {
        if (!id.is_element() || id.name != "p:sldId") continue;
        const auto rid = id.attribute("r:id");
        if (!rid) continue;
        if (auto slide = related_part_by_id(by_id, *rid)) slides.push_back(std::move(*slide));
    }
    return slides;
}

Result<std::vector<SlideShape>, ReadFailure> read_slide_shapes(const DeckPackage& package, std::string_view slide) {
    auto root = read_deck_xml(package, slide);
    if (!root) return std::move(root).error();
    const XmlNode* tree = child_named(root->child("p:cSld"), "p:spTree");
    if (tree == nullptr) return ReadFailure{std::string(slide) + " has no shape tree"};
    const auto rels = read_relationships(package, slide);
    const DeckRelationshipsById by_id(rels);
    std::vector<SlideShape> shapes;
    walk_shapes(package, by_id, *tree, shapes);
    return shapes;
}

// Maps slot names such as "accent1", and aliases such as "bg1", to upper-case colour texts with a
// leading '#'. read_solid_fill_colour looks up scheme colours in this map.
DeckTheme read_deck_theme(const DeckPackage& package, std::string_view slide) {
    DeckTheme theme;
    const auto layout = related_part_by_kind(package, slide, "slideLayout");
    const auto master = layout ? related_part_by_kind(package, *layout, "slideMaster") : std::nullopt;
    const auto part = master ? related_part_by_kind(package, *master, "theme") : std::nullopt;
    if (!part) return theme;
    auto root = read_deck_xml(package, *part);
    if (!root) return theme;
    const XmlNode* scheme = root->name == "a:clrScheme" ? &*root : first_below(&*root, "a:clrScheme");
    if (scheme == nullptr) return theme;
    for (const XmlNode& k : scheme->children) {
        if (!k.is_element()) continue;
        const std::string key = k.name.substr(k.name.rfind(':') == std::string::npos ? 0 : k.name.rfind(':') + 1);
        const XmlNode* srgb = k.name == "a:srgbClr" ? &k : first_below(&k, "a:srgbClr");
        if (auto v = attribute_value(srgb, "val")) {
            theme[key] = "#" + ascii_upper(*v);
            continue;
        }
        // System colours carry the last value they had on screen in lastClr, which serves when the
        // slot has no a:srgbClr.
        const XmlNode* sys = k.name == "a:sysClr" ? &k : first_below(&k, "a:sysClr");
        if (auto v = attribute_value(sys, "lastClr")) theme[key] = "#" + ascii_upper(*v);
    }
    // These pairs apply when the master has no p:clrMap. Otherwise its attributes replace them
    // all: bg1="dk1" makes bg1 the first dark colour.
    std::vector<std::pair<std::string, std::string>> pairs{{"bg1", "lt1"}, {"tx1", "dk1"}, {"bg2", "lt2"}, {"tx2", "dk2"}};
    if (auto m = read_deck_xml(package, *master))
        if (const XmlNode* map = m->child("p:clrMap")) pairs = map->attributes;
    // Runs after the slots are filled, since aliases copy from them; an alias whose slot has no
    // colour gets no new entry.
    for (const auto& [alias, slot] : pairs)
        if (auto it = theme.find(slot); it != theme.end()) {
            std::string colour = it->second;
            theme[alias] = std::move(colour);
        }
    return theme;
}

std::optional<std::string> read_minor_font(const DeckPackage& package, std::string_view slide) {
    const auto part = theme_part(package, slide);
    if (!part) return std::nullopt;
    auto root = read_deck_xml(package, *part);
    if (!root) return std::nullopt;
    const XmlNode* minor = root->name == "a:minorFont" ? &*root : first_below(&*root, "a:minorFont");
    if (auto face = attribute_value(child_named(minor, "a:latin"), "typeface")) return std::string(*face);
    return std::nullopt;
}

// Shapes lacking a tag or a text are skipped. When tags repeat, the last shape wins here, whereas
// find_shape_by_tag returns the first.
std::map<std::string, std::string> collect_shape_texts(const std::vector<SlideShape>& shapes) {
    std::map<std::string, std::string> out;
    for (const auto& s : shapes)
        if (s.tag && s.text) out[*s.tag] = *s.text;
    return out;
}

// The pointer refers into the caller's vector and is valid only while that vector is unchanged.
const SlideShape* find_shape_by_tag(const std::vector<SlideShape>& shapes, std::string_view name) {
    for (const auto& s : shapes)
        if (s.tag == name) return &s;
    return nullptr;
}

}  // namespace kg::tc
