// Reading a slide's shape tree into the model.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "sim/ppt/pptx/format.h"
#include "sim/ppt/pptx/pptx.h"
#include "sim/ppt/pptx/shape_xml.h"
#include "sim/ppt/pptx/source.h"

namespace kg::sim::ppt::pptx {

namespace {

inline constexpr int msoPlaceholderType = 14;
inline constexpr int msoChartType = 3;
inline constexpr int msoTableType = 19;
// Rows and columns, and cells, a table read from a file may have (the host
// makes tables of at most 75 × 75).
inline constexpr std::size_t kMaxTableSide = 1000;
// A separate cap is needed because the side limit alone would still let through 1000 × 1000 cells,
// and each cell is a whole Shape on the heap.
inline constexpr std::size_t kMaxTableCells = 10000;
inline constexpr int msoSmartArtType = 24;
inline constexpr int msoEmbeddedOleObject = 7;
inline constexpr int msoShapeNotPrimitive = 138;

// All refusals made in this file carry the one code bad_presentation; the message tells them
// apart.
Error bad_shape(std::string message) { return {"bad_presentation", std::move(message)}; }

// A null node, a missing attribute and text that is not an integer all give the fallback. Callers
// rely on this to pass the result of child() straight in without testing it.
std::int64_t int_attr(const XmlNode* n, std::string_view name, std::int64_t fallback = 0) {
    if (!n) return fallback;
    const auto v = n->attribute(name);
    if (!v) return fallback;
    return integer_of(*v).value_or(fallback);
}

bool bool_attr(const XmlNode* n, std::string_view name) {
    if (!n) return false;
    const auto v = n->attribute(name);
    return v && (*v == "1" || *v == "true");
}

// Joins the direct text pieces of the element and leaves out text inside child elements.
std::string text_of(const XmlNode& n) {
    std::string out;
    for (const XmlNode& c : n.children)
        if (!c.is_element()) out += c.text;
    return out;
}

// A colour element (srgbClr, schemeClr, sysClr, …) and its alpha.
bool read_color(const XmlNode* holder, const Theme& theme, ColorValue* out, float* transparency) {
    // The first child that is a known colour element decides the result. When there is none, or no
    // holder, the answer is false and both outputs keep what they had, so the caller's defaults
    // stand.
    if (!holder) return false;
    for (const XmlNode& c : holder->children) {
        if (!c.is_element()) continue;
        if (c.name == "a:srgbClr") {
            *out = ColorValue{bbggrr_of(c.attribute("val").value_or("")).value_or(0), 0};
        } else if (c.name == "a:schemeClr") {
            const std::int32_t tc = theme_color_of(c.attribute("val").value_or(""));
            // Turns a theme colour number into an index of the theme's twelve colours. Numbers 1
            // to 12 map to 0 to 11, and 13 to 16 are second names for the first four, so 14 gives
            // index 1. Entry 0 is padding. The table has 17 entries, so theme_color_of must not
            // return a number outside 0 to 16.
            static const int slot[] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 1, 2, 3};
            // With an unknown name or a theme of fewer than twelve colours the RGB value is 0, but
            // the theme number found is still stored beside it.
            const std::int32_t rgb = tc && theme.colors.size() >= 12 ? theme.colors[std::size_t(slot[tc])] : 0;
            *out = ColorValue{rgb, tc};
        } else if (c.name == "a:sysClr") {
            *out = ColorValue{bbggrr_of(c.attribute("lastClr").value_or("")).value_or(0), 0};
        } else if (c.name == "a:prstClr" || c.name == "a:scrgbClr" || c.name == "a:hslClr") {
            *out = ColorValue{0, 0};
        } else {
            // Other children, such as a line's dash or an extension list, may stand before the
            // colour, so the search goes on past them.
            continue;
        }
        // The file stores opacity in thousandths of a percent and the model stores transparency:
        // an alpha of 30000 becomes 0.7. No alpha element means opaque, and values outside 0 to
        // 100000 are clamped first.
        if (transparency) {
            *transparency = 0;
            if (const XmlNode* a = c.child("a:alpha"))
                *transparency = static_cast<float>(1.0 - double(std::clamp<std::int64_t>(int_attr(a, "val", 100000), 0, 100000)) / 100000.0);
        }
        return true;
    }
    return false;
}

// Without a transform element the shape's frame stays at the model's initial values. With one, a
// missing offset or extent reads as zeros. Lengths are in EMU, 12700 to the point, so 914400 is 72
// points.
void read_frame(const XmlNode* x, Shape& s) {
    if (!x) return;
    s.rotation = degrees_of(int_attr(x, "rot"));
    s.hflip = bool_attr(x, "flipH");
    s.vflip = bool_attr(x, "flipV");
    const XmlNode* off = x->child("a:off");
    const XmlNode* ext = x->child("a:ext");
    s.left = points_of(int_attr(off, "x"));
    s.top = points_of(int_attr(off, "y"));
    s.width = points_of(int_attr(ext, "cx"));
    s.height = points_of(int_attr(ext, "cy"));
}

// A fill written on the shape itself wins over the one its style refers to; the style is looked at
// only when the shape has no fill element at all.
void read_fill(const XmlNode* sppr, const XmlNode* style, const Theme& theme, Shape& s) {
    const XmlNode* f = sppr ? first_child(*sppr, {"a:noFill", "a:solidFill", "a:gradFill", "a:blipFill", "a:pattFill", "a:grpFill"}) : nullptr;
    if (!f) {
        const XmlNode* ref = style ? style->child("a:fillRef") : nullptr;
        // Index 0 in a style reference means no fill, so a reference being present is not enough
        // to make the fill visible.
        s.fill.visible = ref && int_attr(ref, "idx") > 0;
        if (s.fill.visible) read_color(ref, theme, &s.fill.fore, nullptr);
        return;
    }
    // Picture, pattern and group fills count as visible, but their details are not read: the
    // fill's type and colours keep the model's initial values.
    s.fill.visible = f->name != "a:noFill";
    if (!s.fill.visible) {
        // A hidden fill's colour and transparency, when the file keeps them.
        if (const XmlNode* list = sppr->child("a:extLst"))
            for (const XmlNode* ext : list->elements())
                if (ext->name == "a:ext" && ext->attribute("uri") == "{909E8E84-426E-40DD-AFC4-6F175D3DCCD1}")
                    if (const XmlNode* hidden = ext->child("a14:hiddenFill"))
                        if (const XmlNode* solid = hidden->child("a:solidFill"))
                            read_color(solid, theme, &s.fill.fore, &s.fill.transparency);
        return;
    }
    if (f->name == "a:solidFill") {
        read_color(f, theme, &s.fill.fore, &s.fill.transparency);
    } else if (f->name == "a:gradFill") {
        std::vector<const XmlNode*> stops;
        if (const XmlNode* l = f->child("a:gsLst"))
            for (const XmlNode* g : l->elements())
                if (g->name == "a:gs") stops.push_back(g);
        // The model holds two colours, so the first and last stops are taken and those between are
        // dropped. The single transparency value comes from the first stop. With fewer than two
        // stops the fill keeps its initial type and colours.
        if (stops.size() >= 2) {
            s.fill.type = msoFillGradient;
            read_color(stops.front(), theme, &s.fill.fore, &s.fill.transparency);
            read_color(stops.back(), theme, &s.fill.back, nullptr);
            s.fill.gradient_angle = degrees_of(int_attr(f->child("a:lin"), "ang"));
        }
    }
}

void read_line(const XmlNode* sppr, const XmlNode* style, const Theme& theme, Shape& s) {
    const XmlNode* ln = sppr ? sppr->child("a:ln") : nullptr;
    const XmlNode* ref = style ? style->child("a:lnRef") : nullptr;
    if (!ln) {
        s.line.visible = ref && int_attr(ref, "idx") > 0;
        if (s.line.visible) read_color(ref, theme, &s.line.fore, nullptr);
        return;
    }
    // The width is set only when written, since int_attr would otherwise give 0 and replace the
    // model's initial weight.
    if (ln->attribute("w")) s.line.weight = points_of(int_attr(ln, "w"));
    const XmlNode* f = first_child(*ln, {"a:noFill", "a:solidFill", "a:gradFill", "a:pattFill"});
    // A line element may give a width or dash and say nothing of colour. Visibility then comes
    // from the style's reference, and so does the colour below.
    s.line.visible = f ? f->name != "a:noFill" : ref && int_attr(ref, "idx") > 0;
    if (f && f->name == "a:solidFill") read_color(f, theme, &s.line.fore, &s.line.transparency);
    else if (!f && ref) read_color(ref, theme, &s.line.fore, nullptr);
    if (const XmlNode* d = ln->child("a:prstDash")) s.line.dash_style = dash_style_of(d->attribute("val").value_or(""));
    if (const XmlNode* h = ln->child("a:headEnd")) s.line.begin_arrowhead = arrowhead_of(h->attribute("type").value_or("none"));
    if (const XmlNode* t = ln->child("a:tailEnd")) s.line.end_arrowhead = arrowhead_of(t->attribute("type").value_or("none"));
}

// Call it after read_frame: a freeform's points are scaled and placed by the shape's frame. The
// true it returns carries no meaning; what counts is whether there is an error.
Result<bool> read_geometry(const XmlNode* sppr, Shape& s, const ShapeReadLimits& limits) {
    if (!sppr) return true;
    if (const XmlNode* p = sppr->child("a:prstGeom")) {
        const std::string prst(p->attribute("prst").value_or("rect"));
        // A preset changes the type and shape number of AutoShapes alone. Text boxes and
        // connectors keep theirs but still get their adjustments read below.
        if (s.type == msoAutoShape) {
            if (prst == "line") {
                s.type = msoLine;
                s.auto_shape_type = msoShapeMixed;
            } else {
                const std::int32_t t = auto_shape_type_of(prst);
                // A preset name with no number in the model's list is marked as not primitive, so
                // it is not mistaken for a rectangle.
                s.auto_shape_type = t ? t : msoShapeNotPrimitive;
            }
        }
        if (const XmlNode* av = p->child("a:avLst"))
            for (const XmlNode* gd : av->elements()) {
                const std::string_view f = gd->attribute("fmla").value_or("");
                // Adjustments are constants of the form "val 25000", which becomes 0.25. Guides
                // with any other formula are passed over, and at most 64 values are kept.
                if (gd->name != "a:gd" || !f.starts_with("val ")) continue;
                if (s.adjustments.size() >= 64) break;
                s.adjustments.push_back(float(double(integer_of(f.substr(4)).value_or(0)) / 100000.0));
            }
        return true;
    }
    const XmlNode* c = sppr->child("a:custGeom");
    if (!c) return true;
    // A placeholder arrives here typed as an AutoShape, so custom geometry turns it into a
    // freeform as well. A connector stays a line.
    if (s.type == msoAutoShape || s.type == msoTextBox) s.type = msoFreeform;
    s.auto_shape_type = msoShapeMixed;
    const XmlNode* lst = c->child("a:pathLst");
    // Points come from the first path; further paths in the list are not read into the nodes.
    const XmlNode* path = lst ? lst->child("a:path") : nullptr;
    if (!path) return true;
    const double w = double(int_attr(path, "w", 0)), h = double(int_attr(path, "h", 0));
    const double cx = double(s.width) * 12700.0, cy = double(s.height) * 12700.0;
    // Path coordinates have their own units, and w and h tell how many of them span the shape. For
    // a shape 100 points wide with w = 200, sx is 6350, so x = 50 lands 25 points right of the
    // left edge. A missing or zero size means the coordinates are already in EMU.
    const double sx = w > 0 ? cx / w : 1, sy = h > 0 ? cy / h : 1;
    for (const XmlNode* step : path->elements()) {
        const std::vector<const XmlNode*> pts = [&] {
            std::vector<const XmlNode*> v;
            for (const XmlNode* pt : step->elements())
                if (pt->name == "a:pt") v.push_back(pt);
            return v;
        }();
        // A step that closes the path has no points and adds no node.
        if (pts.empty()) continue;
        // A cubic curve keeps its control points; of any other step the end point.
        const bool cubic = step->name == "a:cubicBezTo" && pts.size() == 3;
        // The segment list stays empty as long as the path has straight steps alone. At the first
        // curve the nodes read so far are filled in as line segments, so that from then on the
        // list has one entry per node.
        if (cubic && s.node_segments.empty()) s.node_segments.assign(s.nodes.size(), msoSegmentLine);
        // A cubic step starts at 0 and adds all three points; any other step starts at its last
        // point and adds just that one.
        for (std::size_t k = cubic ? 0 : pts.size() - 1; k < pts.size(); ++k) {
            // Tested before the node is added, so the list cannot grow past the limit even within
            // one curve.
            if (s.nodes.size() >= limits.max_nodes)
                return bad_shape("a freeform has more than " + std::to_string(limits.max_nodes) + " points");
            s.nodes.emplace_back(float(double(s.left) + double(int_attr(pts[k], "x")) * sx / 12700.0),
                                 float(double(s.top) + double(int_attr(pts[k], "y")) * sy / 12700.0));
            if (!s.node_segments.empty()) s.node_segments.push_back(cubic ? msoSegmentCurve : msoSegmentLine);
        }
    }
    return true;
}

// Without properties the result is the model's initial font with the theme's body typeface. Sizes
// are in hundredths of a point, so 1800 is 18 points.
FontFormat read_run_props(const XmlNode* rpr, const Theme& theme) {
    FontFormat f;
    f.name = theme.minor_font;
    if (!rpr) return f;
    if (rpr->attribute("sz")) f.size = float(double(int_attr(rpr, "sz", 1800)) / 100.0);
    f.bold = bool_attr(rpr, "b");
    f.italic = bool_attr(rpr, "i");
    f.underline = rpr->attribute("u") && *rpr->attribute("u") != "none";
    f.strike = rpr->attribute("strike") && *rpr->attribute("strike") != "noStrike";
    read_color(rpr->child("a:solidFill"), theme, &f.color, nullptr);
    if (const XmlNode* l = rpr->child("a:latin")) {
        const std::string face = decode_xml_text(l->attribute("typeface").value_or(""));
        // Names beginning with +mj and +mn stand for the theme's heading and body fonts. They are
        // resolved here, so the model holds a real face name.
        f.name = face.starts_with("+mj") ? theme.major_font : face.starts_with("+mn") ? theme.minor_font : face;
    }
    return f;
}

// The result has at least one run, even for a missing or empty body, so that a shape without text
// still has a font.
Result<TextFrameData> read_text(const XmlNode* body, const Theme& theme, const ShapeReadLimits& limits) {
    TextFrameData t;
    if (!body) {
        t.runs.push_back(TextRun{"", read_run_props(nullptr, theme)});
        return t;
    }
    if (const XmlNode* b = body->child("a:bodyPr")) {
        t.word_wrap = b->attribute("wrap").value_or("square") != "none";
        // Margins are set one by one only when written, because a missing inset means the default
        // margin and not zero.
        if (b->attribute("lIns")) t.margin_left = points_of(int_attr(b, "lIns"));
        if (b->attribute("tIns")) t.margin_top = points_of(int_attr(b, "tIns"));
        if (b->attribute("rIns")) t.margin_right = points_of(int_attr(b, "rIns"));
        if (b->attribute("bIns")) t.margin_bottom = points_of(int_attr(b, "bIns"));
        const std::string_view anchor = b->attribute("anchor").value_or("t");
        t.vertical_anchor = anchor == "ctr" ? 3 : anchor == "b" ? 4 : 1;
        const std::string_view vert = b->attribute("vert").value_or("horz");
        t.orientation = vert == "vert270" ? 2 : vert == "vert" || vert == "eaVert" ? 3 : vert == "wordArtVert" ? 5 : 1;
        t.auto_size = b->child("a:spAutoFit") ? 1 : b->child("a:normAutofit") ? 2 : 0;
    }
    std::vector<TextRun> runs;
    bool first = true, aligned = false;
    FontFormat previous_end = read_run_props(nullptr, theme);
    for (const XmlNode* p : body->elements()) {
        if (p->name != "a:p") continue;
        // The paragraph mark is put on the last run before each paragraph but the first, so three
        // paragraphs give two marks and the text does not end in a stray one.
        if (!first) {
            // When the text starts with an empty paragraph there is no run to carry the mark. An
            // empty run is made for it, in the font of that paragraph's end mark.
            if (runs.empty()) runs.push_back(TextRun{"", previous_end});
            runs.back().text += '\r';
        }
        first = false;
        // The model has one alignment for the whole text, and the first paragraph sets it. The
        // flag is raised after that paragraph even if it has no properties, so a later one cannot
        // set it instead.
        if (const XmlNode* ppr = p->child("a:pPr"); ppr && !aligned) {
            const std::string_view a = ppr->attribute("algn").value_or("l");
            t.alignment = a == "ctr" ? 2 : a == "r" ? 3 : a == "just" ? 4 : a == "dist" ? 5 : 1;
        }
        aligned = true;
        for (const XmlNode* r : p->elements()) {
            if (r->name != "a:r" && r->name != "a:br" && r->name != "a:fld") continue;
            // Runs are counted as they stand in the file, before neighbours are joined, which
            // bounds the work and not just the result.
            if (runs.size() >= limits.max_runs)
                return bad_shape("a shape's text has more than " + std::to_string(limits.max_runs) + " runs");
            const XmlNode* tx = r->child("a:t");
            runs.push_back(TextRun{r->name == "a:br" ? std::string("\v") : tx ? decode_xml_text(text_of(*tx)) : std::string(),
                                   read_run_props(r->child("a:rPr"), theme)});
        }
        previous_end = read_run_props(p->child("a:endParaRPr"), theme);
    }
    if (runs.empty()) runs.push_back(TextRun{"", previous_end});
    // Neighbouring runs of one font are one run, as the host shows them.
    for (TextRun& r : runs) {
        // Runs join only when their fonts are wholly equal. Thus "Second", a line break and "line"
        // in one font become the single run "Second\vline".
        if (!t.runs.empty() && t.runs.back().font == r.font) t.runs.back().text += r.text;
        else t.runs.push_back(std::move(r));
    }
    return t;
}

// A table's grid and cells (a:tbl); none when its rows do not match its grid.
Result<std::optional<TableData>> read_table(const XmlNode& frame, Shape& s, const Theme& theme,
                                            const ShapeReadLimits& limits) {
    const XmlNode* g = frame.child("a:graphic");
    const XmlNode* d = g ? g->child("a:graphicData") : nullptr;
    const XmlNode* tbl = d ? d->child("a:tbl") : nullptr;
    const XmlNode* grid = tbl ? tbl->child("a:tblGrid") : nullptr;
    // An empty result is not an error: the frame is still kept as a table shape, just without
    // cells that can be changed. Errors are for tables over the limits and for cell text that
    // fails to read.
    if (!grid) return std::optional<TableData>{};
    TableData t;
    for (const XmlNode* c : grid->elements())
        if (c->name == "a:gridCol") t.column_widths.push_back(points_of(int_attr(c, "w")));
    std::vector<const XmlNode*> rows;
    for (const XmlNode* c : tbl->elements())
        if (c->name == "a:tr") rows.push_back(c);
    if (t.column_widths.empty() || rows.empty()) return std::optional<TableData>{};
    if (t.column_widths.size() > kMaxTableSide || rows.size() > kMaxTableSide)
        return bad_shape("a table has more than " + std::to_string(kMaxTableSide) + " rows or columns");
    if (const XmlNode* pr = tbl->child("a:tblPr")) {
        t.first_row = bool_attr(pr, "firstRow");
        t.last_row = bool_attr(pr, "lastRow");
        t.horiz_banding = bool_attr(pr, "bandRow");
        t.first_col = bool_attr(pr, "firstCol");
        t.last_col = bool_attr(pr, "lastCol");
        t.vert_banding = bool_attr(pr, "bandCol");
    } else {
        // These two flags are cleared because a table without properties has neither a header row
        // nor banding, whatever TableData starts with.
        t.first_row = t.horiz_banding = false;
    }
    for (const XmlNode* row : rows) {
        t.row_heights.push_back(points_of(int_attr(row, "h")));
        std::size_t n = 0;
        for (const XmlNode* tc : row->elements()) {
            if (tc->name != "a:tc") continue;
            // Merged-away cells still have their own element, so a sound row has exactly one cell
            // per grid column. This and the test after the loop keep the cell list a full grid,
            // row by row: with 3 columns, the cell in row 2, column 1, counted from 0, is at index
            // 7.
            if (++n > t.column_widths.size()) return std::optional<TableData>{};
            if (t.cells.size() >= kMaxTableCells)
                return bad_shape("a table has more than " + std::to_string(kMaxTableCells) + " cells");
            auto cell = std::make_shared<Shape>();
            cell->slide = s.slide;
            cell->line.visible = false;
            auto text = read_text(tc->child("a:txBody"), theme, limits);
            if (!text) return text.error();
            cell->text = std::move(*text);
            const XmlNode* tcpr = tc->child("a:tcPr");
            if (tcpr && tcpr->child("a:noFill")) cell->fill.visible = false;
            else if (const XmlNode* solid = tcpr ? tcpr->child("a:solidFill") : nullptr)
                read_color(solid, theme, &cell->fill.fore, &cell->fill.transparency);
            TableCellSpan span;
            // A span that is missing, zero or negative counts as 1, and a huge one is cut to 1000
            // before it is narrowed to 32 bits.
            span.row_span = std::int32_t(std::clamp<std::int64_t>(int_attr(tc, "rowSpan", 1), 1, std::int64_t(kMaxTableSide)));
            span.col_span = std::int32_t(std::clamp<std::int64_t>(int_attr(tc, "gridSpan", 1), 1, std::int64_t(kMaxTableSide)));
            span.h_merge = bool_attr(tc, "hMerge");
            span.v_merge = bool_attr(tc, "vMerge");
            // Cells and spans are added together, so one index serves both lists.
            t.cells.push_back(std::move(cell));
            t.spans.push_back(span);
        }
        if (n != t.column_widths.size()) return std::optional<TableData>{};
    }
    return std::optional<TableData>{std::move(t)};
}

// A shape without a tag list gets empty tags. A list that is there but names no relationship is an
// error, since its tags could not be found.
Result<TagList> tags_of_nv(const XmlNode* nvpr, ShapeReader& r) {
    TagList tags;
    const XmlNode* list = nvpr ? nvpr->child("p:custDataLst") : nullptr;
    const XmlNode* t = list ? list->child("p:tags") : nullptr;
    if (!t) return tags;
    const auto id = t->attribute("r:id");
    if (!id) return bad_shape("a tags reference has no relationship id");
    return r.tags_of(*id);
}

// Compares the end of the URI because the part in front differs between the two variants of the
// file format. A missing or unknown URI counts as an embedded object.
int graphic_type(const XmlNode& frame) {
    const XmlNode* g = frame.child("a:graphic");
    const XmlNode* d = g ? g->child("a:graphicData") : nullptr;
    const std::string_view uri = d ? d->attribute("uri").value_or("") : "";
    if (uri.ends_with("/chart")) return msoChartType;
    if (uri.ends_with("/table")) return msoTableType;
    if (uri.ends_with("/diagram")) return msoSmartArtType;
    return msoEmbeddedOleObject;
}

// Reads one element into a shape and then moves the element into the shape's source, so the caller
// must not use it after success. Fields are filled first, next the snapshot is taken, and the
// source is attached last.
Result<ShapePtr> read_one(XmlNode& e, Slide* slide, Shape* parent, ShapeReader& r, std::size_t depth) {
    auto s = std::make_shared<Shape>();
    s->slide = slide;
    s->parent = parent;
    s->auto_shape_type = msoShapeMixed;
    const Theme& theme = *r.theme;
    const XmlNode* nv = non_visual(e);
    const XmlNode* cnv = nv ? nv->child("p:cNvPr") : nullptr;
    const XmlNode* nvpr = nv ? nv->child("p:nvPr") : nullptr;
    // A missing or negative id becomes 0; one above the model's maximum is refused.
    s->id = std::max<std::int64_t>(0, int_attr(cnv, "id"));
    if (s->id > kMaxShapeId) return bad_shape("the shape id " + std::to_string(s->id) + " is out of range");
    s->name = decode_xml_text(cnv ? cnv->attribute("name").value_or("") : "");
    s->description = decode_xml_text(cnv ? cnv->attribute("descr").value_or("") : "");
    s->visible = !bool_attr(cnv, "hidden");
    auto tags = tags_of_nv(nvpr, r);
    if (!tags) return tags.error();
    s->tags = std::move(*tags);
    const XmlNode* style = e.child("p:style");
    bool opaque = false;
    std::string media_part, image_rel;

    if (e.name == "p:sp" || e.name == "p:cxnSp") {
        const XmlNode* sppr = e.child("p:spPr");
        const XmlNode* cnvsp = nv ? nv->child("p:cNvSpPr") : nullptr;
        // The order decides mixed cases: a connector is a line whatever else it says, and a text
        // box that is also a placeholder is typed as a text box, though its placeholder kind is
        // still noted below.
        s->type = e.name == "p:cxnSp" ? msoLine
                  : bool_attr(cnvsp, "txBox") ? msoTextBox
                  : nvpr && nvpr->child("p:ph") ? msoPlaceholderType
                  : msoAutoShape;
        // A placeholder often has no geometry of its own, so the rectangle is set before the
        // geometry is read and stays if nothing replaces it.
        if (s->type == msoAutoShape || s->type == msoPlaceholderType) s->auto_shape_type = msoShapeRectangle;
        read_frame(sppr ? sppr->child("a:xfrm") : nullptr, *s);
        const int before = s->type;
        if (s->type == msoPlaceholderType) s->type = msoAutoShape;  // read the geometry as an AutoShape's
        if (auto g = read_geometry(sppr, *s, r.limits); !g) return g.error();
        // The placeholder type comes back only if the geometry left the shape an AutoShape. One
        // that turned into a line or a freeform keeps that new type.
        if (before == msoPlaceholderType && s->type == msoAutoShape) s->type = msoPlaceholderType;
        if (const XmlNode* ph = nvpr ? nvpr->child("p:ph") : nullptr) {
            // A missing kind is read as a general object, which is the format's default, and an
            // unknown kind gets the same number, 7.
            const std::string_view kind = ph->attribute("type").value_or("obj");
            s->placeholder_type = kind == "title" ? 1 : kind == "body" ? 2 : kind == "ctrTitle" ? 3 : kind == "subTitle" ? 4
                                : kind == "obj" ? 7 : kind == "chart" ? 8 : kind == "tbl" ? 12 : kind == "pic" ? 18
                                : kind == "dt" ? 16 : kind == "ftr" ? 15 : kind == "sldNum" ? 13 : 7;
        }
        read_fill(sppr, style, theme, *s);
        read_line(sppr, style, theme, *s);
        if (e.name == "p:sp") {
            auto text = read_text(e.child("p:txBody"), theme, r.limits);
            if (!text) return text.error();
            s->text = std::move(*text);
        }
    } else if (e.name == "p:pic") {
        s->type = msoPicture;
        const XmlNode* sppr = e.child("p:spPr");
        read_frame(sppr ? sppr->child("a:xfrm") : nullptr, *s);
        read_fill(sppr, style, theme, *s);
        read_line(sppr, style, theme, *s);
        const XmlNode* bf = e.child("p:blipFill");
        const XmlNode* blip = bf ? bf->child("a:blip") : nullptr;
        const auto embed = blip ? blip->attribute("r:embed") : std::nullopt;
        if (embed && !embed->empty()) {
            auto image = r.image_of(*embed, &media_part);
            // This one error is forgiven, with a warning if the caller collects them; any other
            // image error stops the read.
            if (!image && image.error().code == "missing_image") {
                // A picture whose image the file lacks: kept as it is, shown without it.
                if (r.warnings != nullptr)
                    r.warnings->push_back("picture \"" + s->name + "\" was read without its image: " +
                                          image.error().message);
                opaque = true;
            } else if (!image) {
                return image.error();
            } else {
                s->picture_data = image->first;
                s->picture_type = image->second;
                image_rel = *embed;
            }
        } else {
            opaque = true;  // a linked picture: kept as it is
        }
    } else if (e.name == "p:grpSp") {
        s->type = msoGroup;
        // Tested before the members are read, so a hostile or broken nesting cannot run the
        // recursion deep. With a limit of 3, a group at depth 3 is refused.
        if (depth >= r.limits.max_group_depth)
            return bad_shape("groups nest deeper than " + std::to_string(r.limits.max_group_depth) + " levels");
        const XmlNode* gp = e.child("p:grpSpPr");
        const XmlNode* x = gp ? gp->child("a:xfrm") : nullptr;
        read_frame(x, *s);
        // Takes the members out of the element and leaves the group's own properties in it, which
        // is what the source keeps further down.
        auto items = read_shapes(e, slide, s.get(), r, depth + 1);
        if (!items) return items.error();
        s->items = std::move(*items);
        // Members are in the group's child space; the model keeps slide coordinates.
        const XmlNode* cho = x ? x->child("a:chOff") : nullptr;
        const XmlNode* che = x ? x->child("a:chExt") : nullptr;
        if (cho && che) {
            const double cx0 = double(points_of(int_attr(cho, "x"))), cy0 = double(points_of(int_attr(cho, "y")));
            const double cw = double(points_of(int_attr(che, "cx"))), ch = double(points_of(int_attr(che, "cy")));
            // For a group at left 100 and 200 wide, whose child space starts at 0 and is 400 wide,
            // kx is 0.5: a member at 50 and 80 wide goes to 125 and is 40 wide. A child extent of
            // zero gives scale 1 and avoids a division by zero.
            const double kx = cw > 0 ? double(s->width) / cw : 1, ky = ch > 0 ? double(s->height) / ch : 1;
            // When the child space equals the frame the members are left alone, so their numbers
            // are not rounded again.
            if (cx0 != double(s->left) || cy0 != double(s->top) || kx != 1 || ky != 1) {
                const auto to_slide = [&](Shape& m) {
                    m.left = float(double(s->left) + (double(m.left) - cx0) * kx);
                    m.top = float(double(s->top) + (double(m.top) - cy0) * ky);
                    m.width = float(double(m.width) * kx);
                    m.height = float(double(m.height) * ky);
                    for (auto& [nx, ny] : m.nodes) {
                        nx = float(double(s->left) + (double(nx) - cx0) * kx);
                        ny = float(double(s->top) + (double(ny) - cy0) * ky);
                    }
                };
                // The member as read moves with it, so that a save compares it in
                // slide coordinates too and writes an untouched member (and the
                // group's child space) back as it was.
                std::function<void(Shape&)> place = [&](Shape& m) {
                    to_slide(m);
                    if (m.source) {
                        // The source is copied and the copy changed, then put in place of the old
                        // one; its member records are replaced by moved copies in the same way.
                        auto moved = std::make_shared<ShapeSource>(*m.source);
                        to_slide(moved->as_read);
                        for (auto& item : moved->as_read.items) {
                            auto copy = std::make_shared<Shape>(*item);
                            to_slide(*copy);
                            item = std::move(copy);
                        }
                        m.source = std::move(moved);
                    }
                    // An inner group has already put its members into this group's child space
                    // when it was read. They need this group's mapping too, so it goes down
                    // through all levels.
                    for (auto& c : m.items) place(*c);
                };
                for (auto& m : s->items) place(*m);
            }
        }
    } else {
        // A graphic frame (chart, table, diagram, object) or content the model
        // does not read: kept as it is, with its name, tags and frame. A
        // table's grid and cells are read too, so that they can be changed.
        opaque = true;
        s->type = e.name == "p:graphicFrame" ? graphic_type(e) : msoEmbeddedOleObject;
        // A graphic frame has its transform directly under it and not inside shape properties.
        read_frame(e.child("p:xfrm"), *s);
        if (s->type == msoTableType) {
            auto table = read_table(e, *s, theme, r.limits);
            if (!table) return table.error();
            s->table = std::move(*table);
            s->fill.visible = s->line.visible = false;  // a table's frame has no fill or outline of its own
        }
    }

    // The element goes to the source as read (a group's members have gone
    // to their own sources: what is left is the group's shell).
    auto src = std::make_shared<ShapeSource>();
    // From here on e is empty, and the node pointers taken from it above should not be used.
    src->xml = std::move(e);
    src->opaque = opaque;
    src->media_part = std::move(media_part);
    src->image_rel = std::move(image_rel);
    src->slide_part = r.part;
    src->package = r.package;
    // The snapshot is what a save compares the live shape with. It is taken after all fields are
    // final and before the source is attached, so the source does not hold a pointer to itself.
    src->as_read = *s;
    src->as_read.items.clear();
    // Copying a shape copies only the pointers to its cells. Without new cells here a change to a
    // live cell would change the snapshot as well, and no difference would be seen.
    if (src->as_read.table)  // the cells as read, apart from the live ones
        for (auto& cell : src->as_read.table->cells) cell = std::make_shared<Shape>(*cell);
    src->as_read.tags = {};  // tags are always written from the model
    for (const auto& m : s->items) {
        Shape copy = *m;  // members' frames, for the group's comparison
        // Only the direct members are recorded, without their own members, sources or tags.
        copy.items.clear();
        copy.source.reset();
        copy.tags = {};
        src->as_read.items.push_back(std::make_shared<Shape>(std::move(copy)));
    }
    // These are plain pointers to objects the snapshot does not own, so it does not keep them.
    src->as_read.parent = nullptr;
    src->as_read.slide = nullptr;
    s->source = std::move(src);
    return s;
}

}  // namespace

// Gives code outside this file the same text reading as shapes and table cells get.
Result<TextFrameData> read_text_body(const XmlNode* body, const Theme& theme, const ShapeReadLimits& limits) {
    return read_text(body, theme, limits);
}

bool read_color_of(const XmlNode* holder, const Theme& theme, ColorValue* out, float* transparency) {
    return read_color(holder, theme, out, transparency);
}

// Works with read_one in turn, once per group level, and returns the shapes in file order, which
// is their stacking order from back to front. The tree is taken apart on the way, so after an
// error it is partly emptied and must not be used.
Result<std::vector<ShapePtr>> read_shapes(XmlNode& tree, Slide* slide, Shape* parent, ShapeReader& r,
                                          std::size_t depth) {
    std::vector<ShapePtr> out;
    std::vector<XmlNode> shell;  // the tree's own elements and text
    for (XmlNode& e : tree.children) {
        // Text between elements, the group's own properties and its extension list are not shapes.
        // They stay with the tree so that it can be written again.
        if (!e.is_element() || e.name == "p:nvGrpSpPr" || e.name == "p:grpSpPr" || e.name == "p:extLst") {
            shell.push_back(std::move(e));
            continue;
        }
        // The counter is in the shared reader, so members of nested groups count toward the same
        // limit as top-level shapes.
        if (++r.shapes_read > r.limits.max_shapes)
            return bad_shape("a slide has more than " + std::to_string(r.limits.max_shapes) + " shapes");
        auto s = read_one(e, slide, parent, r, depth);
        if (!s) return s.error();
        out.push_back(std::move(*s));
    }
    tree.children = std::move(shell);
    return out;
}

Result<TagList> read_tags_part(std::string_view xml, std::size_t max_tags, const formats::opc::XmlLimits& limits,
                               formats::opc::XmlBudget& budget) {
    auto root = formats::opc::parse_xml(xml, limits, budget);
    if (!root) return bad_shape("a tags part: " + root.error().message);
    if (root->name != "p:tagLst") return bad_shape("a tags part has no tag list");
    TagList tags;
    std::unordered_map<std::string, std::size_t> at;  // a repeated name keeps its first place, takes the last value
    std::size_t n = 0;
    for (const XmlNode* t : root->elements()) {
        if (t->name != "p:tag") continue;
        // Repeated names count too, so the limit bounds the elements read and not the tags that
        // remain.
        if (++n > max_tags) return bad_shape("a tags part has more than " + std::to_string(max_tags) + " tags");
        const auto name = t->attribute("name");
        if (!name || name->empty()) return bad_shape("a tag has no name");
        std::string key = TagList::key_of(decode_xml_text(*name));
        std::string value = decode_xml_text(t->attribute("val").value_or(""));
        // The map holds the position the entry will have in the list. For a = 1, b = 2, a = 3,
        // names standing for keys, the second a finds position 0 and the result is a = 3, b = 2.
        // Names are compared in the form key_of gives them.
        const auto [it, fresh] = at.try_emplace(key, tags.entries.size());
        if (fresh) tags.entries.emplace_back(std::move(key), std::move(value));
        else tags.entries[it->second].second = std::move(value);
    }
    return tags;
}

}  // namespace kg::sim::ppt::pptx
