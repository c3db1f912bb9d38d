// Writing shapes into a slide's shape tree.
#include <cmath>

#include "base/xml_escape.h"
#include "sim/ppt/pptx/format.h"
#include "sim/ppt/pptx/pptx.h"
#include "sim/ppt/pptx/shape_xml.h"
#include "sim/ppt/pptx/source.h"

namespace kg::sim::ppt::pptx {

namespace {

// Passed to replace_children when a p:spPr, p:grpSpPr or p:txBody is put in, because the schema
// fixes the order of a shape's children. The four p:nv names are alternatives for different kinds
// of shape, so one list serves them all.
const std::initializer_list<std::string_view> kShapeOrder = {"p:nvSpPr", "p:nvCxnSpPr", "p:nvPicPr", "p:nvGrpSpPr",
                                                                 "p:blipFill", "p:spPr", "p:grpSpPr", "p:style",
                                                                 "p:txBody", "p:extLst"};
// Tells set_tags_reference where p:custDataLst belongs in p:nvPr: after the placeholder and media
// elements, before the extension list.
const std::initializer_list<std::string_view> kNvPrOrder = {"p:ph", "a:audioCd", "a:wavAudioFile", "a:audioFile",
                                                                "a:videoFile", "a:quickTimeFile", "p:custDataLst", "p:extLst"};
const std::initializer_list<std::string_view> kXfrmNames = {"a:xfrm"};
// Both forms are named so that writing one replaces the other. A shape that turns from a preset
// into a freeform must not end up with two geometries.
const std::initializer_list<std::string_view> kGeometryNames = {"a:prstGeom", "a:custGeom"};
// The fill kinds exclude one another, so a new fill takes the place of whichever was there,
// including kinds fill_of does not write itself, such as a pattern.
const std::initializer_list<std::string_view> kFillNames = {"a:noFill", "a:solidFill", "a:gradFill", "a:blipFill",
                                                                "a:pattFill", "a:grpFill"};
const std::initializer_list<std::string_view> kLineNames = {"a:ln"};
// Schema order of the children of p:spPr, used for each aspect write_one replaces and for the
// hidden-fill extension list. An element name added to one of the lists above needs its place here
// too.
const std::initializer_list<std::string_view> kSpPrOrder = {"a:xfrm",    "a:custGeom", "a:prstGeom", "a:noFill",
                                                                "a:solidFill", "a:gradFill", "a:blipFill", "a:pattFill",
                                                                "a:grpFill", "a:ln",       "a:effectLst", "a:effectDag",
                                                                "a:scene3d", "a:sp3d",     "a:extLst"};

std::string num(std::int64_t v) { return std::to_string(v); }

// A nonzero theme colour wins over the RGB value, so the shape goes on following the theme.
// Opacity sits inside the colour element in DrawingML, which is why transparency is handled here
// and not by the callers.
XmlNode color_node(const ColorValue& c, float transparency) {
    XmlNode n = c.theme_color ? make("a:schemeClr", {{"val", std::string(scheme_name(c.theme_color))}})
                              : make("a:srgbClr", {{"val", hex_of(c.rgb)}});
    // The file stores opacity in thousandths of a percent, the model stores transparency from 0 to
    // 1: 0.25 becomes 75000. A fully opaque colour gets no alpha element.
    if (transparency > 0) add(n, "a:alpha", {{"val", num(std::llround((1.0 - double(transparency)) * 100000.0))}});
    return n;
}

XmlNode solid_fill(const ColorValue& c, float transparency) {
    XmlNode n = make("a:solidFill");
    n.children.push_back(color_node(c, transparency));
    return n;
}

// Returns a one-element list so that it fits replace_children. Rotation and flips are written only
// when set. The name differs by owner: a:xfrm inside shape properties, p:xfrm in a graphic frame.
// Callers also compare two results to find out whether a frame moved in terms of what would be
// written.
std::vector<XmlNode> xfrm_of(const Shape& s, const char* name = "a:xfrm") {
    XmlNode x = make(name);
    if (s.rotation != 0) x.set_attribute("rot", angle(s.rotation));
    if (s.hflip) x.set_attribute("flipH", "1");
    if (s.vflip) x.set_attribute("flipV", "1");
    add(x, "a:off", {{"x", emu(s.left)}, {"y", emu(s.top)}});
    add(x, "a:ext", {{"cx", emu(s.width)}, {"cy", emu(s.height)}});
    if (s.type == msoGroup) {
        // Members keep slide coordinates: the child space is the group's frame.
        add(x, "a:chOff", {{"x", emu(s.left)}, {"y", emu(s.top)}});
        add(x, "a:chExt", {{"cx", emu(s.width)}, {"cy", emu(s.height)}});
    }
    return {x};
}

// An empty result means no geometry element, as for a group. A freeform with nodes is written as a
// custom path, and a freeform without nodes falls through to the preset branch.
std::vector<XmlNode> geometry_of(const Shape& s) {
    if (s.type == msoGroup) return {};
    if (s.type == msoFreeform && !s.nodes.empty()) {
        // The path's own coordinate space is the shape's size in EMU, 12700 to the point, so a
        // width of 100 gives 1270000 and path units match the point offsets below. The minimum of
        // 1 keeps the extent of a perfectly flat or upright freeform from being zero.
        const std::int64_t w = std::max<std::int64_t>(1, std::llround(double(s.width) * 12700.0));
        const std::int64_t h = std::max<std::int64_t>(1, std::llround(double(s.height) * 12700.0));
        XmlNode g = make("a:custGeom");
        add(g, "a:avLst");
        add(g, "a:gdLst");
        add(g, "a:ahLst");
        add(g, "a:cxnLst");
        add(g, "a:rect", {{"l", "0"}, {"t", "0"}, {"r", "r"}, {"b", "b"}});
        XmlNode& path = add(add(g, "a:pathLst"), "a:path", {{"w", num(w)}, {"h", num(h)}});
        // A curve's three nodes (two control points, its end) make one cubicBezTo.
        auto curve_at = [&](std::size_t i) {
            // Needs the two nodes after i as well. A curve cut short at the end of the list, or a
            // node with no segment entry, is therefore drawn with straight lines instead of
            // reading past the end.
            return i < s.node_segments.size() && s.node_segments[i] == msoSegmentCurve && i + 2 < s.nodes.size();
        };
        for (std::size_t i = 0; i < s.nodes.size(); ++i) {
            // The first node is the starting point, whatever its segment says. With four nodes and
            // a curve at index 1, i = 0 writes the moveTo, i = 1 takes nodes 1, 2 and 3 as one
            // curve, and the step of 2 plus the loop's own increment ends the loop at 4.
            const std::size_t count = i > 0 && curve_at(i) ? 3 : 1;
            XmlNode& step = add(path, i == 0 ? "a:moveTo" : count == 3 ? "a:cubicBezTo" : "a:lnTo");
            // Nodes are held in slide coordinates while the path is relative to the shape, so the
            // shape's left and top are taken off. That is why same_geometry_fields also compares
            // the position.
            for (std::size_t k = i; k < i + count; ++k)
                add(step, "a:pt", {{"x", emu(double(s.nodes[k].first) - double(s.left))},
                                   {"y", emu(double(s.nodes[k].second) - double(s.top))}});
            i += count - 1;
        }
        // The outline is closed when the last node is exactly the first one. Two equal nodes
        // enclose nothing and get no close.
        if (s.nodes.size() > 2 && s.nodes.front() == s.nodes.back()) add(path, "a:close");
        return {g};
    }
    // A line has its preset name fixed here and ignores auto_shape_type. A type that preset_name
    // has no name for is written as a rectangle, as the prst attribute must not be empty.
    std::string prst = s.type == msoLine ? "line" : std::string(preset_name(s.auto_shape_type));
    if (prst.empty()) prst = "rect";
    XmlNode g = make("a:prstGeom", {{"prst", prst}});
    XmlNode& av = add(g, "a:avLst");
    // A lone adjustment is called adj, several are called adj1, adj2 and so on, which is how the
    // preset shapes name their guides. Values are scaled by 100000, so 0.25 is written as val
    // 25000.
    for (std::size_t i = 0; i < s.adjustments.size(); ++i)
        add(av, "a:gd", {{"name", s.adjustments.size() == 1 ? std::string("adj") : "adj" + std::to_string(i + 1)},
                         {"fmla", "val " + num(std::llround(double(s.adjustments[i]) * 100000.0))}});
    return {g};
}

// An empty list means that no fill element is written, which is not the same as a:noFill: without
// an element the fill may be inherited, with a:noFill there is none. A hidden fill on a picture
// gets no element. Visibility is tested before the type, so a hidden gradient is written as no
// fill.
std::vector<XmlNode> fill_of(const Shape& s) {
    if (s.type == msoGroup) return {};
    if (!s.fill.visible) return s.type == msoPicture ? std::vector<XmlNode>{} : std::vector<XmlNode>{make("a:noFill")};
    if (s.fill.type == msoFillGradient) {
        XmlNode g = make("a:gradFill", {{"rotWithShape", "1"}});
        XmlNode& stops = add(g, "a:gsLst");
        // The gradient has two stops, the fore colour at 0 and the back colour at 100000 (100
        // percent), and both carry the fill's one transparency.
        add(stops, "a:gs", {{"pos", "0"}}).children.push_back(color_node(s.fill.fore, s.fill.transparency));
        add(stops, "a:gs", {{"pos", "100000"}}).children.push_back(color_node(s.fill.back, s.fill.transparency));
        add(g, "a:lin", {{"ang", angle(s.fill.gradient_angle)}, {"scaled", "0"}});
        return {g};
    }
    return {solid_fill(s.fill.fore, s.fill.transparency)};
}

// A hidden solid fill keeps its colour and transparency in the drawing
// extension PowerPoint writes for it (`a14:hiddenFill`), so that showing the
// fill again brings them back.
constexpr std::string_view kHiddenFillUri = "{909E8E84-426E-40DD-AFC4-6F175D3DCCD1}";

std::optional<XmlNode> hidden_fill_ext_of(const Shape& s) {
    // No value means that the properties must not carry the extension, and update_hidden_fill then
    // removes one left from an earlier state. Only a hidden solid fill is kept this way.
    if (s.type == msoGroup || s.type == msoPicture || s.fill.visible || s.fill.type == msoFillGradient) return std::nullopt;
    XmlNode ext = make("a:ext", {{"uri", std::string(kHiddenFillUri)}});
    XmlNode& hidden = add(ext, "a14:hiddenFill", {{"xmlns:a14", "http://schemas.microsoft.com/office/drawing/2010/main"}});
    hidden.children.push_back(solid_fill(s.fill.fore, s.fill.transparency));
    return ext;
}

bool is_hidden_fill_ext(const XmlNode& n) {
    // Recognised by its uri alone, so the extension is found whatever it holds.
    return n.is_element() && n.name == "a:ext" && n.attribute("uri") == kHiddenFillUri;
}

// Puts the shape's hidden-fill extension into the properties' extension
// list in place of an earlier one, keeping every other extension.
void update_hidden_fill(XmlNode& props, const Shape& s) {
    std::optional<XmlNode> ext = hidden_fill_ext_of(s);
    XmlNode* list = child_of(props, "a:extLst");
    if (!list) {
        if (!ext) return;
        // The list is created only when there is something to put in it. The pointer is looked up
        // again afterwards because replace_children changes the children it points into.
        replace_children(props, {"a:extLst"}, {make("a:extLst")}, kSpPrOrder);
        list = child_of(props, "a:extLst");
    }
    // Erasing before inserting leaves at most one hidden-fill extension, however often the shape
    // is saved.
    std::erase_if(list->children, is_hidden_fill_ext);
    if (ext) list->children.insert(list->children.begin(), std::move(*ext));
    // Once the fill is shown again the list may have nothing left in it, and then the element goes
    // as well.
    if (list->elements().empty()) replace_children(props, {"a:extLst"}, {}, kSpPrOrder);
}

// Like fill_of, returns an empty list when no element is to be written: for a group, and for a
// picture whose line is hidden.
std::vector<XmlNode> line_of(const Shape& s) {
    if (s.type == msoGroup) return {};
    XmlNode ln = make("a:ln");
    if (!s.line.visible) {
        if (s.type == msoPicture) return {};
        // A hidden line keeps its weight, as PowerPoint keeps it.
        ln.set_attribute("w", emu(s.line.weight));
        add(ln, "a:noFill");
        return {ln};
    }
    // The schema fixes the order of what follows: fill, dash, head end, tail end. Arrowhead value
    // 1 stands for no arrowhead and is left out.
    ln.set_attribute("w", emu(s.line.weight));
    ln.children.push_back(solid_fill(s.line.fore, s.line.transparency));
    add(ln, "a:prstDash", {{"val", std::string(dash_name(s.line.dash_style))}});
    if (s.line.begin_arrowhead != 1) add(ln, "a:headEnd", {{"type", std::string(arrow_name(s.line.begin_arrowhead))}});
    if (s.line.end_arrowhead != 1) add(ln, "a:tailEnd", {{"type", std::string(arrow_name(s.line.end_arrowhead))}});
    return {ln};
}

// Builds the whole element from the model. write_one compares the results for the present and the
// as-read text frame, and replaces the element only if they differ.
XmlNode body_pr_of(const TextFrameData& t) {
    XmlNode b = make("a:bodyPr", {{"wrap", t.word_wrap ? "square" : "none"},
                                  {"lIns", emu(t.margin_left)},
                                  {"tIns", emu(t.margin_top)},
                                  {"rIns", emu(t.margin_right)},
                                  {"bIns", emu(t.margin_bottom)},
                                  {"rtlCol", "0"}});
    // Anchor 3 is the middle, 4 and above the bottom, and the rest, including values not otherwise
    // handled, the top.
    const char* anchor = t.vertical_anchor == 3 ? "ctr" : t.vertical_anchor >= 4 ? "b" : "t";
    b.set_attribute("anchor", anchor);
    // Orientations other than 2, 3 and 5 get no vert attribute, which leaves the text horizontal.
    // In the same way an auto_size other than 1 or 2 adds no child.
    if (t.orientation == 2) b.set_attribute("vert", "vert270");
    else if (t.orientation == 3 || t.orientation == 5) b.set_attribute("vert", t.orientation == 3 ? "vert" : "wordArtVert");
    if (t.auto_size == 1) add(b, "a:spAutoFit");
    else if (t.auto_size == 2) add(b, "a:normAutofit");
    return b;
}

// The name is a parameter because a run, a line break and a paragraph's end mark carry the same
// properties under different element names. Flags are written out even when off, as an absent
// attribute would let the run inherit bold or italic from its placeholder or list style.
XmlNode run_props(const char* name, const FontFormat& f) {
    XmlNode r = make(name, {{"lang", "en-US"},
                            {"sz", num(std::llround(double(f.size) * 100.0))},
                            {"b", f.bold ? "1" : "0"},
                            {"i", f.italic ? "1" : "0"},
                            {"u", f.underline ? "sng" : "none"},
                            {"strike", f.strike ? "sngStrike" : "noStrike"},
                            {"dirty", "0"}});
    r.children.push_back(solid_fill(f.color, 0));
    add(r, "a:latin", {{"typeface", encode_xml_text(f.name)}});
    return r;
}

const char* align_name(std::int32_t a) {
    switch (a) {
        case 2: return "ctr";
        case 3: return "r";
        case 4: return "just";
        case 5: return "dist";
        // Left alignment, and also the fallback for values without a case.
        default: return "l";
    }
}

// Paragraphs: "\r" in a run ends a paragraph (its mark takes that run's
// font), "\v" is a line break.
std::vector<XmlNode> paragraphs_of(const TextFrameData& t) {
    // The result has at least one paragraph, even for a frame without runs, as a text body must.
    // The text "ab\rcd" in one run gives two paragraphs: "ab" with that run's font on its end
    // mark, then "cd". Text ending in "\r" gives an empty last paragraph.
    std::vector<XmlNode> out;
    auto start = [&] {
        XmlNode p = make("a:p");
        add(p, "a:pPr", {{"algn", align_name(t.alignment)}});
        out.push_back(std::move(p));
    };
    start();
    const FontFormat* last = nullptr;
    for (const TextRun& run : t.runs) {
        // Points into t.runs, which does not change here, so it is still valid after the loop,
        // where it supplies the font of the last end mark.
        last = &run.font;
        std::size_t from = 0;
        for (;;) {
            const std::size_t cut = run.text.find_first_of("\r\v", from);
            const std::string piece = run.text.substr(from, cut == std::string::npos ? std::string::npos : cut - from);
            // Two marks in a row, or one at the start or end of a run, give an empty piece, for
            // which no a:r is written.
            if (!piece.empty()) {
                XmlNode& r = add(out.back(), "a:r");
                r.children.push_back(run_props("a:rPr", run.font));
                add(r, "a:t").children.push_back(XmlNode::text_node(encode_xml_text(piece)));
            }
            if (cut == std::string::npos) break;
            if (run.text[cut] == '\v') {
                add(out.back(), "a:br").children.push_back(run_props("a:rPr", run.font));
            } else {
                // The end mark has to be the paragraph's last child, so it is added when the
                // paragraph is finished and before start() opens the next one.
                out.back().children.push_back(run_props("a:endParaRPr", run.font));
                start();
            }
            from = cut + 1;
        }
    }
    // The last paragraph has no "\r" of its own and is finished here, with the font of the last
    // run or the default font when there are no runs.
    out.back().children.push_back(run_props("a:endParaRPr", last ? *last : FontFormat{}));
    return out;
}

bool same(const std::vector<XmlNode>& a, const std::vector<XmlNode>& b) { return a == b; }

// Whether a table's grid, cells and options are what was read.
bool table_unchanged(const TableData& now, const TableData& then) {
    // The cell counts are compared here first, because the loop below indexes both lists with the
    // same i.
    if (now.row_heights != then.row_heights || now.column_widths != then.column_widths || now.spans != then.spans ||
        now.cells.size() != then.cells.size())
        return false;
    if (now.first_row != then.first_row || now.last_row != then.last_row || now.horiz_banding != then.horiz_banding ||
        now.first_col != then.first_col || now.last_col != then.last_col || now.vert_banding != then.vert_banding)
        return false;
    for (std::size_t i = 0; i < now.cells.size(); ++i) {
        const Shape &a = *now.cells[i], &b = *then.cells[i];
        if (!(a.fill == b.fill)) return false;
        // A cell without a text frame counts as one with an empty frame. Comparing the paragraphs
        // that would be written, not the runs, means that a difference with no effect on the file
        // does not cause a rewrite.
        const TextFrameData ta = a.text ? *a.text : TextFrameData{}, tb = b.text ? *b.text : TextFrameData{};
        if (paragraphs_of(ta) != paragraphs_of(tb)) return false;
    }
    return true;
}

// Whether a shape's frame, or any member's, differs from what was read.
bool frames_changed(const Shape& s) {
    // A shape that was not read from a file has no earlier frame to keep, so it counts as changed.
    // One new member is thus enough to mark its whole group.
    if (!s.source) return true;
    // Compares the elements that would be written, so a change in a field that gives the same
    // attributes does not count.
    if (xfrm_of(s) != xfrm_of(s.source->as_read)) return true;
    if (s.items.size() != s.source->as_read.items.size()) return true;
    for (const auto& c : s.items)
        if (frames_changed(*c)) return true;
    return false;
}

// Runs on the copied element of a shape read from a file as well as on a fresh skeleton. The id
// and name are set each time, the description and visibility only when they differ from what was
// read.
void update_non_visual(XmlNode& node, const Shape& s, ShapeWriter& w) {
    XmlNode* nv = non_visual(node);
    if (!nv) return;
    if (XmlNode* c = child_of(*nv, "p:cNvPr")) {
        c->set_attribute("id", num(s.id));
        c->set_attribute("name", encode_xml_text(s.name));
        // A field as read leaves its attribute as the file wrote it (an
        // empty descr, hidden="0"), so an unchanged shape keeps its bytes.
        const Shape* was = s.source ? &s.source->as_read : nullptr;
        if (!was || s.description != was->description) {
            if (s.description.empty()) remove_attribute(*c, "descr");
            else c->set_attribute("descr", encode_xml_text(s.description));
        }
        if (!was || s.visible != was->visible) {
            if (s.visible) remove_attribute(*c, "hidden");
            else c->set_attribute("hidden", "1");
        }
    }
    XmlNode* nvpr = child_of(*nv, "p:nvPr");
    if (!nvpr) return;
    // The writer gets the present tags and the relationship id already in the element, and returns
    // the id to refer to. An empty id takes the reference out.
    set_tags_reference(*nvpr, w.tags_rel(s.tags, tags_reference(*nvpr)), kNvPrOrder);
}

// The smallest element for a shape that has no source. Geometry, fill, line and text are left to
// write_one, which treats each of them as changed because there is no as-read state to compare
// with.
XmlNode skeleton(const Shape& s) {
    const bool line = s.type == msoLine, pic = s.type == msoPicture, group = s.type == msoGroup;
    XmlNode node = make(group ? "p:grpSp" : pic ? "p:pic" : line ? "p:cxnSp" : "p:sp");
    XmlNode& nv = add(node, group ? "p:nvGrpSpPr" : pic ? "p:nvPicPr" : line ? "p:nvCxnSpPr" : "p:nvSpPr");
    add(nv, "p:cNvPr", {{"id", num(s.id)}, {"name", encode_xml_text(s.name)}});
    if (group) add(nv, "p:cNvGrpSpPr");
    else if (pic) add(add(nv, "p:cNvPicPr"), "a:picLocks", {{"noChangeAspect", "1"}});
    else if (line) add(nv, "p:cNvCxnSpPr");
    else if (s.type == msoTextBox) add(nv, "p:cNvSpPr", {{"txBox", "1"}});
    else if (s.placeholder_type) add(add(nv, "p:cNvSpPr"), "a:spLocks", {{"noGrp", "1"}});
    else add(nv, "p:cNvSpPr");
    XmlNode& nvpr = add(nv, "p:nvPr");
    if (s.placeholder_type) {
        const std::int32_t t = s.placeholder_type;
        // Types without a name of their own become obj. Title and centred title carry no idx, the
        // others get idx 1.
        const char* kind = t == 1 ? "title" : t == 2 ? "body" : t == 3 ? "ctrTitle" : t == 4 ? "subTitle" : "obj";
        XmlNode& ph = add(nvpr, "p:ph", {{"type", kind}});
        if (t != 1 && t != 3) ph.set_attribute("idx", "1");
    }
    if (pic) {
        XmlNode& bf = add(node, "p:blipFill");
        // The reference is empty at this stage. write_one sets it from image_rel once the
        // picture's data is known to be there.
        add(bf, "a:blip", {{"r:embed", ""}});
        add(add(bf, "a:stretch"), "a:fillRect");
    }
    add(node, group ? "p:grpSpPr" : "p:spPr");
    return node;
}

// For elements the model does not describe in full: the source XML is copied, and only the
// non-visual properties and the p:xfrm are brought up to date. An element without a p:xfrm keeps
// its content as it is.
XmlNode write_opaque(const Shape& s, ShapeWriter& w, bool force_frames) {
    XmlNode node = s.source->xml;
    if (w.kept_element) w.kept_element(node, s);
    update_non_visual(node, s, w);
    // Rewritten when it moved, or when its group's child space is written anew.
    if (force_frames || xfrm_of(s) != xfrm_of(s.source->as_read))
        if (XmlNode* x = child_of(node, "p:xfrm")) {
            XmlNode fresh = xfrm_of(s, "p:xfrm")[0];
            *x = std::move(fresh);
        }
    return node;
}

// The table style new tables take (the host's default, "Medium Style 2 - Accent 1").
constexpr const char* kDefaultTableStyle = "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}";

// A cell's fill as a table cell's properties give it: none when it takes
// the table style's look, else no fill or its solid colour.
std::vector<XmlNode> cell_fill_of(const Shape& cell) {
    if (cell.fill == FillFormat{}) return {};
    if (!cell.fill.visible) return {make("a:noFill")};
    return {solid_fill(cell.fill.fore, cell.fill.transparency)};
}

const std::initializer_list<std::string_view> kCellFillNames = {"a:noFill", "a:solidFill", "a:gradFill", "a:blipFill",
                                                                  "a:pattFill", "a:grpFill"};
// Schema order of a cell's properties. The fill has to come after the borders, which are kept from
// the file.
const std::initializer_list<std::string_view> kCellPropsOrder = {"a:lnL", "a:lnR", "a:lnT", "a:lnB", "a:lnTlToBr",
                                                                   "a:lnBlToTr", "a:cell3D", "a:noFill", "a:solidFill",
                                                                   "a:gradFill", "a:blipFill", "a:pattFill", "a:grpFill",
                                                                   "a:headers", "a:extLst"};

// The cells of a table read from a file, row by row, when its grid is the
// model's (none otherwise).
std::vector<const XmlNode*> old_table_cells(const XmlNode* old_tbl, const TableData* was, const TableData& now) {
    // The pointers lead into old_tbl and are valid only while that element is left alone.
    // Merged-away cells have an a:tc of their own, so a 2 by 3 grid must give 6 entries. Any other
    // count returns an empty list, and the cells are then built from scratch rather than matched
    // to the wrong elements.
    std::vector<const XmlNode*> cells;
    if (!old_tbl || !was || was->rows() != now.rows() || was->cols() != now.cols()) return {};
    for (const XmlNode* tr : old_tbl->elements())
        if (tr->name == "a:tr")
            for (const XmlNode* tc : tr->elements())
                if (tc->name == "a:tc") cells.push_back(tc);
    return cells.size() == now.cells.size() ? cells : std::vector<const XmlNode*>{};
}

// The table element. A table read from a file keeps its table properties
// and, where its grid is unchanged, each cell's element as it was (borders,
// margins, text body properties), with only the text, fill and merges the
// model changed written anew.
XmlNode table_xml(const TableData& t, const XmlNode* old_tbl, const TableData* was) {
    XmlNode tbl = make("a:tbl");
    XmlNode props = make("a:tblPr");
    if (const XmlNode* old_props = old_tbl ? old_tbl->child("a:tblPr") : nullptr) props = *old_props;
    // Flags that are off lose their attribute instead of getting "0", as off is the default. The
    // other attributes and children of the old properties stay.
    for (auto [name, on] : {std::pair{"firstRow", t.first_row}, std::pair{"lastRow", t.last_row},
                            std::pair{"bandRow", t.horiz_banding}, std::pair{"firstCol", t.first_col},
                            std::pair{"lastCol", t.last_col}, std::pair{"bandCol", t.vert_banding}}) {
        if (on) props.set_attribute(name, "1");
        else remove_attribute(props, name);
    }
    // Only a new table is given the default style. One read from a file keeps its own style, or
    // its lack of one.
    if (!old_tbl) add(props, "a:tableStyleId").children.push_back(XmlNode::text_node(kDefaultTableStyle));
    tbl.children.push_back(std::move(props));
    XmlNode& grid = add(tbl, "a:tblGrid");
    for (float w : t.column_widths) add(grid, "a:gridCol", {{"w", emu(w)}});
    const std::vector<const XmlNode*> old_cells = old_table_cells(old_tbl, was, t);
    const std::size_t cols = t.cols();
    for (std::size_t r = 0; r < t.rows(); ++r) {
        XmlNode& row = add(tbl, "a:tr", {{"h", emu(t.row_heights[r])}});
        for (std::size_t c = 0; c < cols; ++c) {
            // Cells and spans are stored row by row: with 3 columns, row 1 and column 2 give index
            // 5.
            const std::size_t i = r * cols + c;
            const Shape& cell = *t.cells[i];
            const TableCellSpan& span = t.spans[i];
            // The as-read cell and its element are used together. A non-empty old_cells implies
            // that was is set and has the same grid, so index i fits all of them.
            const Shape* then = old_cells.empty() ? nullptr : was->cells[i].get();
            XmlNode tc = then ? *old_cells[i] : make("a:tc");
            // The merge attributes are cleared first, since the copied element may still carry a
            // merge that has been undone. Then only those that now apply are set.
            for (const char* a : {"rowSpan", "gridSpan", "hMerge", "vMerge"}) remove_attribute(tc, a);
            if (span.row_span > 1) tc.set_attribute("rowSpan", num(span.row_span));
            if (span.col_span > 1) tc.set_attribute("gridSpan", num(span.col_span));
            if (span.h_merge) tc.set_attribute("hMerge", "1");
            if (span.v_merge) tc.set_attribute("vMerge", "1");
            const TextFrameData text = cell.text ? *cell.text : TextFrameData{};
            const bool text_same = then && then->text && paragraphs_of(*then->text) == paragraphs_of(text);
            if (!text_same || !child_of(tc, "a:txBody")) {
                // An existing text body stays and has only its paragraphs replaced, which
                // preserves its body properties and list style.
                if (!child_of(tc, "a:txBody")) {
                    XmlNode body = make("a:txBody");
                    add(body, "a:bodyPr");
                    add(body, "a:lstStyle");
                    replace_children(tc, {"a:txBody"}, {std::move(body)}, {"a:txBody", "a:tcPr", "a:extLst"});
                }
                replace_children(*child_of(tc, "a:txBody"), {"a:p"}, paragraphs_of(text), {"a:bodyPr", "a:lstStyle", "a:p"});
            }
            // The properties element is created even if the fill has not changed, so that the fill
            // step below can rely on it.
            if (!child_of(tc, "a:tcPr")) replace_children(tc, {"a:tcPr"}, {make("a:tcPr")}, {"a:txBody", "a:tcPr", "a:extLst"});
            // For a cell whose fill now equals the default, cell_fill_of returns nothing, so the
            // old fill element is removed and the table style shows through.
            if (!then || !(then->fill == cell.fill))
                replace_children(*child_of(tc, "a:tcPr"), kCellFillNames, cell_fill_of(cell), kCellPropsOrder);
            row.children.push_back(std::move(tc));
        }
    }
    return tbl;
}

// A table as a graphic frame; one read from a file keeps its frame's own
// elements and its table properties (style and all), its grid and cells
// written from the model.
XmlNode write_table(const Shape& s, ShapeWriter& w) {
    // Needs s.table to be set, which write_one has checked. Frame, non-visual properties and table
    // are updated in turn, both on a copied element and on a fresh one.
    const XmlNode* old = s.source ? &s.source->xml : nullptr;
    XmlNode node;
    if (old) {
        node = *old;
        if (w.kept_element) w.kept_element(node, s);
    } else {
        node = make("p:graphicFrame");
        XmlNode& nv = add(node, "p:nvGraphicFramePr");
        add(nv, "p:cNvPr", {{"id", num(s.id)}, {"name", encode_xml_text(s.name)}});
        add(add(nv, "p:cNvGraphicFramePr"), "a:graphicFrameLocks", {{"noGrp", "1"}});
        add(nv, "p:nvPr");
        node.children.push_back(xfrm_of(s, "p:xfrm")[0]);
        add(add(node, "a:graphic"), "a:graphicData", {{"uri", "http://schemas.openxmlformats.org/drawingml/2006/table"}});
    }
    update_non_visual(node, s, w);
    if (XmlNode* x = child_of(node, "p:xfrm")) *x = xfrm_of(s, "p:xfrm")[0];
    XmlNode* graphic = child_of(node, "a:graphic");
    XmlNode* data = graphic ? child_of(*graphic, "a:graphicData") : nullptr;
    // Without a graphicData element there is no place for a table, and the frame is returned with
    // only its position and non-visual properties updated.
    if (!data) return node;
    XmlNode* tbl = child_of(*data, "a:tbl");
    const TableData* was = s.source && s.source->as_read.table ? &*s.source->as_read.table : nullptr;
    // Built in full before the old element is overwritten, because table_xml reads the old cells
    // through pointers into it.
    XmlNode fresh = table_xml(*s.table, tbl, was);
    if (tbl) *tbl = std::move(fresh);
    else data->children.push_back(std::move(fresh));
    return node;
}

// The fields xfrm_of, geometry_of and fill_of write from: equal fields
// write equal elements.
bool same_frame_fields(const Shape& a, const Shape& b) {
    // A field that the matching writer starts to use must be added to its comparison here.
    // Otherwise a change to that field alone is taken for no change, and the old element is kept.
    return a.type == b.type && a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height &&
           a.rotation == b.rotation && a.hflip == b.hflip && a.vflip == b.vflip;
}
// Position and size count because a freeform's path is written relative to them.
bool same_geometry_fields(const Shape& a, const Shape& b) {
    return a.type == b.type && a.auto_shape_type == b.auto_shape_type && a.adjustments == b.adjustments &&
           a.nodes == b.nodes && a.node_segments == b.node_segments && a.left == b.left && a.top == b.top &&
           a.width == b.width && a.height == b.height;
}
bool same_fill_fields(const Shape& a, const Shape& b) { return a.type == b.type && a.fill == b.fill; }

XmlNode write_one(const Shape& s, ShapeWriter& w, bool force_frames) {
    // A new or changed table is written from the model. An unchanged one goes on to the tests
    // below, which keep its element as read if the source is opaque.
    if (s.table && !(s.source && s.source->as_read.table && table_unchanged(*s.table, *s.source->as_read.table)))
        return write_table(s, w);
    if (s.source && s.source->opaque) return write_opaque(s, w, force_frames);
    const Shape* was = s.source ? &s.source->as_read : nullptr;
    // A shape read from a file starts from a copy of its own element, so whatever the model does
    // not cover survives. Only the aspects that changed are replaced in it.
    XmlNode node = was ? s.source->xml : skeleton(s);
    if (was && w.kept_element) w.kept_element(node, s);
    update_non_visual(node, s, w);

    const bool group = s.type == msoGroup;
    XmlNode* props = child_of(node, group ? "p:grpSpPr" : "p:spPr");
    if (!props) {
        replace_children(node, {group ? "p:grpSpPr" : "p:spPr"}, {make(group ? "p:grpSpPr" : "p:spPr")}, kShapeOrder);
        props = child_of(node, group ? "p:grpSpPr" : "p:spPr");
    }
    // An aspect whose fields are as read is written as read; otherwise its
    // elements are built for both and compared, as fields that differ may
    // still write the same elements.
    auto aspect = [&](std::initializer_list<std::string_view> names, bool fields_as_read,
                      std::vector<XmlNode> (*write)(const Shape&), bool force) {
        // New shapes write each aspect. With force the elements are replaced even when the fields
        // are equal, which is needed when the coordinates in the file belong to another child
        // space.
        if (was && !force && fields_as_read) return;
        std::vector<XmlNode> now = write(s);
        if (was && !force && same(now, write(*was))) return;
        replace_children(*props, names, std::move(now), kSpPrOrder);
    };
    const bool fill_as_read = was && same_fill_fields(s, *was);
    // The lambda is needed because xfrm_of has a second, defaulted parameter and so does not match
    // the one-argument function pointer. The frame is the one aspect that can be forced.
    aspect(kXfrmNames, was && same_frame_fields(s, *was), [](const Shape& x) { return xfrm_of(x); }, force_frames);
    aspect(kGeometryNames, was && same_geometry_fields(s, *was), geometry_of, false);
    aspect(kFillNames, fill_as_read, fill_of, false);
    aspect(kLineNames, was && s.type == was->type && s.line == was->line, line_of, false);
    // Groups have no hidden fill. For other shapes the list is touched only when the extension
    // itself would differ, so a change that leaves it equal, such as from one visible colour to
    // another, leaves the extensions as read.
    if (!group && !(was && (fill_as_read || hidden_fill_ext_of(s) == hidden_fill_ext_of(*was))))
        update_hidden_fill(*props, s);

    if (s.type == msoPicture)
        if (XmlNode* bf = child_of(node, "p:blipFill"))
            if (XmlNode* blip = child_of(*bf, "a:blip"); blip && s.picture_data) blip->set_attribute("r:embed", w.image_rel(s));

    // Only p:sp holds a text body. Connectors, pictures and groups are passed over even if the
    // model has text for them.
    if (s.text && node.name == "p:sp") {
        const bool had_text = was && was->text;
        // The direct comparison comes first because it is cheap. If it fails, body properties and
        // paragraphs are built and compared apart, so that editing the words leaves the body
        // properties as the file had them, and the reverse.
        const bool text_as_read = had_text && *s.text == *was->text;
        const bool body_same = text_as_read || (had_text && body_pr_of(*s.text) == body_pr_of(*was->text));
        const bool paras_same = text_as_read || (had_text && paragraphs_of(*s.text) == paragraphs_of(*was->text));
        XmlNode* body = child_of(node, "p:txBody");
        if (body || !body_same || !paras_same) {  // a text body that was absent and is unchanged stays absent
            const bool created = !body;
            if (created) {
                XmlNode fresh = make("p:txBody");
                add(fresh, "a:bodyPr");
                add(fresh, "a:lstStyle");
                replace_children(node, {"p:txBody"}, {std::move(fresh)}, kShapeOrder);
                body = child_of(node, "p:txBody");
            }
            if (created || !body_same)
                replace_children(*body, {"a:bodyPr"}, {body_pr_of(*s.text)}, {"a:bodyPr", "a:lstStyle", "a:p"});
            // A body without any paragraph is filled in even when the text is unchanged, since the
            // schema asks for at least one.
            if (created || !paras_same || !child_of(*body, "a:p"))
                replace_children(*body, {"a:p"}, paragraphs_of(*s.text), {"a:bodyPr", "a:lstStyle", "a:p"});
        }
    }

    if (group) {
        // Members in model order; the group's own elements stay in front.
        std::vector<XmlNode> kept;
        // The old member elements are left behind here, and the members are written again from
        // s.items. A removed member thus disappears and a reordered one moves.
        for (XmlNode& c : node.children)
            if (!c.is_element() || c.name == "p:nvGrpSpPr" || c.name == "p:grpSpPr") kept.push_back(std::move(c));
        // Once the group's child space is rewritten as its slide frame, every member has to be in
        // slide coordinates. Say a group at 100 was read with a child origin of 0 and no scaling,
        // and a member stored at 10, which is 110 on the slide. With the new child origin of 100
        // the stored 10 would be misplaced, so 110 is written even though the member did not move.
        const bool force = force_frames || frames_changed(s);
        for (const auto& m : s.items) kept.push_back(write_one(*m, w, force));
        // The extension list has to follow the members, so the filter above leaves it out and it
        // is added here from the source.
        if (s.source)
            for (const XmlNode& c : s.source->xml.children)
                if (c.is_element() && c.name == "p:extLst") kept.push_back(c);
        node.children = std::move(kept);
    }
    return node;
}

}  // namespace

std::vector<XmlNode> text_paragraphs(const TextFrameData& t) { return paragraphs_of(t); }

XmlNode write_shape(const Shape& s, ShapeWriter& w) {
    // A group is forced as soon as any member at any depth has moved. Its own transform may be as
    // read, but the child space in it must then be rewritten to match the members' slide
    // coordinates.
    return write_one(s, w, s.type == msoGroup && frames_changed(s));
}

std::string tags_reference(const XmlNode& owner) {
    // Returns an empty string when the list, the p:tags element or its id is not there.
    // set_tags_reference reads an empty id the same way, as no tags.
    const XmlNode* list = owner.child("p:custDataLst");
    const XmlNode* tags = list ? list->child("p:tags") : nullptr;
    return tags ? std::string(tags->attribute("r:id").value_or("")) : std::string();
}

// Rebuilds the list from its other entries with p:tags last, as the schema wants. If nothing
// remains, the whole element is removed instead of being left empty. The caller supplies the order
// because the place of p:custDataLst depends on the owner.
void set_tags_reference(XmlNode& owner, const std::string& rel_id, std::initializer_list<std::string_view> order) {
    XmlNode list = make("p:custDataLst");
    if (const XmlNode* old = child_of(owner, "p:custDataLst"))
        for (const XmlNode& c : old->children)
            if (c.is_element() && c.name != "p:tags") list.children.push_back(c);
    if (!rel_id.empty()) add(list, "p:tags", {{"r:id", rel_id}});
    std::vector<XmlNode> repl;
    if (!list.children.empty()) repl.push_back(std::move(list));
    replace_children(owner, {"p:custDataLst"}, std::move(repl), order);
}

// Written straight to text, as write_xml would write the tree of a p:tagLst
// and its p:tag elements: a save writes a part for each shape's tags, so no
// tree is built for each.
std::string write_tags_part(const TagList& tags) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<p:tagLst";
    // Values are escaped for use inside quotes, so a tag that contains a quote or an ampersand
    // still gives well-formed XML.
    auto attribute = [&out](std::string_view name, std::string_view value) {
        out += ' ';
        out += name;
        out += "=\"";
        append_xml_escaped(out, value, kXmlEscapeAttribute);
        out += '"';
    };
    attribute("xmlns:a", kNsA);
    attribute("xmlns:r", kNsR);
    attribute("xmlns:p", kNsP);
    // A list without entries closes its root element at once. The start tag is still open at this
    // point, which is why the closing bracket is added only below.
    if (tags.entries.empty()) return out + "/>";
    out += '>';
    for (const auto& [k, v] : tags.entries) {
        out += "<p:tag";
        attribute("name", k);
        attribute("val", v);
        out += "/>";
    }
    return out + "</p:tagLst>";
}

}  // namespace kg::sim::ppt::pptx
