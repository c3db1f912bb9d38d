/*
 * Converts a sheet's floating pictures, charts, shapes and slicer frames from drawing XML and
 * back. Reading goes through the anchors in document order, turns each into a cell, an offset and
 * a size in pixels, and then picks a reader by the object's element name. What it reads goes into
 * the sheet's lists and, slicers apart, into the stacking order, which writing replays so that
 * file order stays back to front. Both directions measure with the sheet's column widths and row
 * heights, so those must be set before either runs. One running counter numbers the written
 * objects.
 */
#include "components/engine/io/xlsx/drawing_part.h"

#include "components/engine/io/xlsx/chart_part.h"
#include "components/engine/io/xlsx/ink_shape.h"
#include "components/model/workbook/drawings.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>

#include "base/unicode_text.h"
#include "components/model/workbook/sheet_geometry.h"
#include "formats/xlsx/names.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;
using kg::formats::opc::XmlNode;
using x::FileErrorKind;
using x::SpreadsheetFileError;

namespace {

// DrawingML lengths are EMU: 9525 to a pixel at 96 dpi.
constexpr double kEmuPerPixel = 9525;

// An absent or negative length becomes 0 and a huge one stops at ten million pixels, so later sums
// stay finite. 19050 EMU gives 2 pixels.
float emu_to_pixels(std::optional<std::int64_t> emu) {
    if (!emu) return 0;
    const double px = std::clamp(static_cast<double>(*emu) / kEmuPerPixel, -10'000'000.0, 10'000'000.0);
    return static_cast<float>(std::max(px, 0.0));
}

// Clamping comes before the multiplication: 1e12 pixels make about 9.5e15 EMU, which still fits 64
// bits, while an unbounded value could overflow the rounding.
std::int64_t pixels_to_emu(double px) {
    return static_cast<std::int64_t>(std::llround(std::clamp(px, 0.0, 1e12) * kEmuPerPixel));
}

// Reads the whole text of a child element as an integer. from_chars takes a minus sign but no
// plus, so a leading plus is removed first. "+12" gives 12, while "12px", an empty element or a
// number too large for 64 bits gives none.
std::optional<std::int64_t> child_integer(const XmlNode& element, std::string_view name) {
    const XmlNode* child = x::xml_child(element, name);
    if (child == nullptr) return std::nullopt;
    std::string text = x::xml_text(*child);
    std::string_view t = text;
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

struct Marker {
    std::uint32_t row = 0, col = 0;
    float dx = 0, dy = 0;
};

// A missing or unreadable index counts as 0 and one beyond the sheet is pulled back to the last
// row or column, so the offset lookups that follow stay inside the grid.
Marker read_marker(const XmlNode& m) {
    Marker out;
    out.row = static_cast<std::uint32_t>(std::clamp<std::int64_t>(child_integer(m, "row").value_or(0), 0, kLastRow));
    out.col = static_cast<std::uint32_t>(std::clamp<std::int64_t>(child_integer(m, "col").value_or(0), 0, kLastCol));
    out.dx = emu_to_pixels(child_integer(m, "colOff"));
    out.dy = emu_to_pixels(child_integer(m, "rowOff"));
    return out;
}

std::pair<float, float> read_extent(const XmlNode* ext) {
    if (ext == nullptr) return {0.0f, 0.0f};
    return {emu_to_pixels(x::xml_attr_i64(*ext, "cx")), emu_to_pixels(x::xml_attr_i64(*ext, "cy"))};
}

// Brings the three anchor forms to one: the cell under the top left corner, the offset inside that
// cell and a size in pixels. Only a cell-based anchor without its "from" marker gives none, and
// the caller then skips the objects it holds.
std::optional<Anchor> read_anchor(const XmlNode& a, const Sheet& sheet) {
    const std::string_view kind = x::local_name(a.name);
    Anchor out;
    if (kind == "absoluteAnchor") {
        const XmlNode* pos = x::xml_child(a, "pos");
        const double px = pos != nullptr ? emu_to_pixels(x::xml_attr_i64(*pos, "x")) : 0;
        const double py = pos != nullptr ? emu_to_pixels(x::xml_attr_i64(*pos, "y")) : 0;
        // An absolute position names no cell, so the column and row under the point are looked up
        // and the rest becomes the offset. With all columns 64 pixels wide, x = 100 falls in
        // column 1 with dx = 36.
        out.cell.col = line_at_offset(px, sheet.default_col_width, sheet.cols, kSheetCols);
        out.cell.row = line_at_offset(py, sheet.default_row_height, sheet.rows, kSheetRows);
        out.dx = static_cast<float>(std::max(0.0, px - column_left_offset(sheet, out.cell.col)));
        out.dy = static_cast<float>(std::max(0.0, py - row_top_offset(sheet, out.cell.row)));
        std::tie(out.width, out.height) = read_extent(x::xml_child(a, "ext"));
        out.mode = AnchorMode::Absolute;
        return out;
    }
    const XmlNode* from = x::xml_child(a, "from");
    if (from == nullptr) return std::nullopt;
    const Marker start = read_marker(*from);
    out.cell = CellRef{start.row, start.col};
    out.dx = start.dx;
    out.dy = start.dy;
    if (kind == "oneCellAnchor") {
        std::tie(out.width, out.height) = read_extent(x::xml_child(a, "ext"));
        out.mode = AnchorMode::MoveOnly;
        return out;
    }
    const XmlNode* to = x::xml_child(a, "to");
    // With no end marker the end equals the start, and the object gets a size of 0.
    const Marker end = to != nullptr ? read_marker(*to) : start;
    // A two-cell anchor stores no size, so it is the distance between both corners in sheet
    // pixels, and an end before the start gives 0. With columns of 64 pixels, column 1 offset 10
    // to column 3 offset 20 is (192 + 20) - (64 + 10) = 138.
    out.width = static_cast<float>(std::max(0.0, (column_left_offset(sheet, end.col) + end.dx) -
                                                     (column_left_offset(sheet, start.col) + start.dx)));
    out.height = static_cast<float>(
        std::max(0.0, (row_top_offset(sheet, end.row) + end.dy) - (row_top_offset(sheet, start.row) + start.dy)));
    const std::string_view edit_as = x::xml_attr(a, "editAs").value_or("");
    // An absent or unknown editAs means that the object moves and sizes with its cells, which is
    // also the format's default.
    out.mode = edit_as == "oneCell" ? AnchorMode::MoveOnly : edit_as == "absolute" ? AnchorMode::Absolute
                                                                                   : AnchorMode::MoveAndSize;
    return out;
}

// Goes by the text after the last dot, in any letter case; a name without a dot is itself tried as
// the extension. The picture's bytes are not looked at.
std::string mime_of_part(std::string_view name) {
    const auto dot = name.rfind('.');
    const std::string ext = ascii_lower(dot == std::string_view::npos ? name : name.substr(dot + 1));
    if (ext == "png") return "image/png";
    if (ext == "jpg" || ext == "jpe" || ext == "jpeg") return "image/jpeg";
    if (ext == "gif") return "image/gif";
    if (ext == "bmp") return "image/bmp";
    if (ext == "tif" || ext == "tiff") return "image/tiff";
    if (ext == "svg") return "image/svg+xml";
    if (ext == "emf") return "image/x-emf";
    if (ext == "wmf") return "image/x-wmf";
    if (ext == "webp") return "image/webp";
    return "application/octet-stream";
}

// The anchor's objects, alternate content replaced by the choice that holds
// a graphic frame, else by its fallback.
std::vector<const XmlNode*> anchor_objects(const XmlNode& anchor) {
    std::vector<const XmlNode*> out;
    for (const XmlNode* child : anchor.elements()) {
        if (x::local_name(child->name) != "AlternateContent") {
            out.push_back(child);
            continue;
        }
        const XmlNode* choice = x::xml_child(*child, "Choice");
        const XmlNode* use = choice != nullptr && x::xml_child(*choice, "graphicFrame") != nullptr
                                 ? choice
                                 : x::xml_child(*child, "Fallback");
        if (use != nullptr)
            for (const XmlNode* inner : use->elements()) out.push_back(inner);
    }
    return out;
}

// A null list means the caller collects no warnings, and the text is dropped.
void warn_once(const WorksheetReadContext& ctx, std::string_view text) {
    if (ctx.warnings != nullptr) x::push_import_warning(*ctx.warnings, text);
}

// A graphic frame holding a chart: its part read into the sheet's charts.
// Errors: TooLarge only.
Result<void, SpreadsheetFileError> read_chart_frame(const WorksheetReadContext& ctx, std::string_view part,
                                                    const x::RelationshipIndex& rels, const XmlNode& frame,
                                                    const Anchor& anchor, Sheet& sheet) {
    // Follows the frame to its graphic data, the relationship id there, the chart part and finally
    // the parsed chart. Success does not mean that a chart was added: every break in that chain
    // but a read error returns success with sheet.charts unchanged.
    const XmlNode* graphic = x::xml_child(frame, "graphic");
    const XmlNode* data = graphic != nullptr ? x::xml_child(*graphic, "graphicData") : nullptr;
    if (data == nullptr) return {};
    const std::string_view uri = x::xml_attr(*data, "uri").value_or("");
    const XmlNode* chart_el = x::xml_child(*data, "chart");
    const auto id = chart_el != nullptr ? x::xml_attr(*chart_el, "id") : std::nullopt;
    // The id is the one link from the frame to its chart part. Without it the uri merely decides
    // which warning fits.
    if (!id) {
        const bool extended_uri = uri.find("chartex") != std::string_view::npos || uri.find("chartEx") != std::string_view::npos;
        warn_once(ctx, extended_uri ? "a histogram, waterfall, treemap\u2026 chart without its chart part was skipped"
                                    : "an embedded object (SmartArt, OLE\u2026) was skipped");
        return {};
    }
    const x::Relationship* rel = rels.find(*id);
    if (rel == nullptr) return {};
    const bool extended = uri.find("chartex") != std::string_view::npos;
    const std::string target = x::resolve_relationship_target(part, rel->target);
    // The part reader needs a list to write to, so a caller without one gets a local list that is
    // thrown away.
    x::ImportWarnings ignored;
    auto tree = read_related_part_or_warn(*ctx.package, target, ctx.warnings != nullptr ? *ctx.warnings : ignored);
    if (!tree) return tree.error();
    if (!tree->has_value()) return {};
    // The two chart formats have different XML, so the flag taken from the uri picks the parser
    // here and the matching check for lost details below.
    std::optional<Chart> chart = extended ? read_chartex_part(**tree) : read_chart_part(**tree);
    if (!chart) {
        if (ctx.warnings != nullptr)
            x::push_import_warning_owned(*ctx.warnings, "chart " + target + " has no supported plot and was skipped");
        return {};
    }
    // Once a file for each kind of detail the model does not keep.
    if (ctx.warnings != nullptr)
        for (const std::string& detail : extended ? chartex_details_not_kept(**tree) : chart_details_not_kept(**tree))
            x::push_import_warning_owned(*ctx.warnings, "chart details are not kept on save: " + detail);
    // The id is taken only after the chart has parsed, so skipped charts use none up.
    chart->id = take_object_id(ctx);
    chart->anchor = anchor;
    sheet.charts.push_back(std::move(*chart));
    return {};
}


// ---- preset shapes

std::string shape_srgb(const Color& color, const Theme& theme) {
    // Resolves the color through the theme to plain RGB, so the file holds the color itself and no
    // reference to a theme slot. An empty result means there is no color, and callers test for it
    // to leave the enclosing element out.
    const auto rgb = resolve_color(color, theme);
    if (!rgb) return {};
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", rgb->r, rgb->g, rgb->b);
    return "<a:srgbClr val=\"" + std::string(buf) + "\"/>";
}

// The preset form of a shape (every kind but ink strokes): geometry, fill,
// outline and text with its first-run format.
std::string preset_shape_xml(const kg::sheet::Shape& shape, const Theme& theme, std::size_t id, std::size_t number,
                             const std::string& xfrm) {
    // Text boxes and kinds without a case of their own stay "rect"; the txBox attribute below
    // tells a text box from a rectangle. A line and an arrow share one geometry and differ in the
    // tailEnd of the outline, which is what read_preset_shape looks for.
    const char* prst = "rect";
    switch (shape.kind) {
        case ShapeKind::RoundedRectangle: prst = "roundRect"; break;
        case ShapeKind::Ellipse: prst = "ellipse"; break;
        case ShapeKind::Triangle: prst = "triangle"; break;
        case ShapeKind::Line:
        case ShapeKind::Arrow: prst = "line"; break;
        default: break;
    }
    const ShapeFormat& f = shape.format;
    std::string out = "<xdr:sp macro=\"\" textlink=\"\"><xdr:nvSpPr><xdr:cNvPr id=\"" + std::to_string(id) +
                      "\" name=\"Shape " + std::to_string(number) + "\"/><xdr:cNvSpPr" +
                      (shape.kind == ShapeKind::TextBox ? " txBox=\"1\"" : "") + "/></xdr:nvSpPr><xdr:spPr>" + xfrm +
                      "<a:prstGeom prst=\"" + prst + "\"><a:avLst/></a:prstGeom>";
    if (const std::string fill = shape_srgb(shape.fill, theme); !fill.empty()) out += "<a:solidFill>" + fill + "</a:solidFill>";
    const std::string line = shape_srgb(shape.line, theme);
    // An explicit "no line" wins over any line color. An arrow gets an outline even without a
    // color, in black, because its head is a child of that element. For other kinds with neither
    // setting the outline element is left out. The width of 9525 EMU is one pixel.
    if (f.no_line) {
        out += "<a:ln><a:noFill/></a:ln>";
    } else if (!line.empty() || shape.kind == ShapeKind::Arrow) {
        out += "<a:ln w=\"9525\"><a:solidFill>" + (line.empty() ? std::string("<a:srgbClr val=\"000000\"/>") : line) +
               "</a:solidFill>" + (shape.kind == ShapeKind::Arrow ? "<a:tailEnd type=\"triangle\"/>" : "") + "</a:ln>";
    }
    out += "</xdr:spPr>";
    // Alignment and font format live inside the text body, so a shape without text writes none of
    // them.
    if (!shape.text.empty()) {
        std::string anchor;
        // A text box with no anchor set is written as top explicitly; other shapes leave the
        // attribute out.
        if (f.anchor) anchor = *f.anchor == TextAnchor::Top ? " anchor=\"t\"" : *f.anchor == TextAnchor::Middle ? " anchor=\"ctr\"" : " anchor=\"b\"";
        else if (shape.kind == ShapeKind::TextBox) anchor = " anchor=\"t\"";
        out += "<xdr:txBody><a:bodyPr wrap=\"square\" rtlCol=\"0\"" + anchor + "/><a:lstStyle/>";
        std::string ppr;
        if (f.align || f.rtl) {
            ppr = "<a:pPr";
            if (f.align) ppr += *f.align == TextAlign::Left ? " algn=\"l\"" : *f.align == TextAlign::Center ? " algn=\"ctr\"" : " algn=\"r\"";
            if (f.rtl) ppr += " rtl=\"1\"";
            ppr += "/>";
        }
        std::string ra;
        // Sizes are stored in hundredths of a point, so 11 points become 1100. A size that is not
        // finite is skipped, since casting it to an integer would be undefined.
        if (f.font_size && std::isfinite(*f.font_size))
            ra += " sz=\"" + std::to_string(static_cast<std::uint32_t>(std::round(std::clamp<double>(*f.font_size, 1, 4000) * 100))) + "\"";
        if (f.bold) ra += " b=\"1\"";
        if (f.italic) ra += " i=\"1\"";
        // The children of the run properties are collected in the order the schema demands:
        // outline, fill, then font. Appending them in another order would make the markup invalid.
        std::string rc;
        // Outline widths are in EMU, 12700 to a point, so 0.75 points become 9525.
        if (f.text_outline)
            if (const std::string c = shape_srgb(f.text_outline->color, theme); !c.empty())
                rc += "<a:ln w=\"" +
                      std::to_string(static_cast<std::uint32_t>(std::round(std::clamp<double>(f.text_outline->width, 0, 100) * 12700))) +
                      "\"><a:solidFill>" + c + "</a:solidFill></a:ln>";
        if (f.text_color)
            if (const std::string c = shape_srgb(*f.text_color, theme); !c.empty()) rc += "<a:solidFill>" + c + "</a:solidFill>";
        if (f.font) rc += "<a:latin typeface=\"" + x::escape_xml_attr(*f.font) + "\"/>";
        // Each line of text becomes its own paragraph with the same paragraph and run format.
        // "a\n" gives two paragraphs, the second one empty, so a trailing line feed survives being
        // read back.
        std::size_t start = 0;
        for (;;) {
            const std::size_t lf = shape.text.find('\n', start);
            const std::string_view text_line = std::string_view(shape.text).substr(start, lf == std::string::npos ? std::string::npos : lf - start);
            out += "<a:p>" + ppr;
            // An empty line has no run to carry the format, so its size, bold and italic go on the
            // end-of-paragraph properties.
            if (text_line.empty()) out += "<a:endParaRPr lang=\"en-US\"" + ra + "/>";
            else if (rc.empty()) out += "<a:r><a:rPr lang=\"en-US\"" + ra + "/><a:t>" + x::escape_xml_text(text_line) + "</a:t></a:r>";
            else out += "<a:r><a:rPr lang=\"en-US\"" + ra + ">" + rc + "</a:rPr><a:t>" + x::escape_xml_text(text_line) + "</a:t></a:r>";
            out += "</a:p>";
            if (lf == std::string::npos) break;
            start = lf + 1;
        }
        out += "</xdr:txBody>";
    }
    return out + "</xdr:sp>";
}

// A simple shape read by its preset.
kg::sheet::Shape read_preset_shape(const XmlNode& object, const XmlNode& pr) {
    // The counterpart of preset_shape_xml. It accepts any geometry and leaves the anchor and the
    // id for the caller to fill in. Where the file gives formats for each paragraph or run, one is
    // taken for the whole shape, because the model holds a single format.
    kg::sheet::Shape shape;
    const XmlNode* nv = x::xml_child(object, "nvSpPr");
    const XmlNode* cnv = nv != nullptr ? x::xml_child(*nv, "cNvSpPr") : nullptr;
    const bool text_box = cnv != nullptr && x::xml_attr_bool(*cnv, "txBox").value_or(false);
    const XmlNode* geom = x::xml_child(pr, "prstGeom");
    const std::string_view prst = geom != nullptr ? x::xml_attr(*geom, "prst").value_or("rect") : "rect";
    const XmlNode* ln = x::xml_child(pr, "ln");
    bool head = false;
    if (ln != nullptr) {
        const XmlNode* end = x::xml_child(*ln, "tailEnd");
        // tailEnd decides whether there is an arrowhead, and headEnd is asked only when there is
        // no tailEnd element.
        if (end == nullptr) end = x::xml_child(*ln, "headEnd");
        if (end != nullptr)
            if (auto type = x::xml_attr(*end, "type"); type && *type != "none") head = true;
    }
    // The text box flag is tested before the geometry, because such a box is normally a "rect" and
    // would otherwise come out as a rectangle. A preset not named here becomes a rectangle too.
    if (text_box) shape.kind = ShapeKind::TextBox;
    else if (prst == "line" || prst == "straightConnector1") shape.kind = head ? ShapeKind::Arrow : ShapeKind::Line;
    else if (prst == "rightArrow") shape.kind = ShapeKind::Arrow;
    else if (prst == "roundRect") shape.kind = ShapeKind::RoundedRectangle;
    else if (prst == "ellipse") shape.kind = ShapeKind::Ellipse;
    else if (prst == "triangle") shape.kind = ShapeKind::Triangle;
    else shape.kind = ShapeKind::Rectangle;
    // A fill whose color cannot be read leaves the default Color in place.
    if (const XmlNode* fill = x::xml_child(pr, "solidFill")) shape.fill = read_drawing_color(*fill).value_or(Color{});
    if (ln != nullptr) {
        if (const XmlNode* fill = x::xml_child(*ln, "solidFill")) shape.line = read_drawing_color(*fill).value_or(Color{});
        shape.format.no_line = x::xml_child(*ln, "noFill") != nullptr;
    }
    const XmlNode* body = x::xml_child(object, "txBody");
    if (body == nullptr) return shape;
    const auto paragraphs = x::xml_children(*body, "p");
    // A flag marks the first paragraph instead of a test for empty text, so leading empty
    // paragraphs keep their line feeds: two empty paragraphs give one "\n". Runs within a
    // paragraph are joined with nothing between them.
    bool first_line = true;
    for (const XmlNode* p : paragraphs) {
        if (!first_line) shape.text += '\n';
        first_line = false;
        for (const XmlNode* r : x::xml_children(*p, "r"))
            if (const XmlNode* t = x::xml_child(*r, "t")) shape.text += x::xml_text(*t);
    }
    ShapeFormat& f = shape.format;
    if (const XmlNode* bp = x::xml_child(*body, "bodyPr"))
        if (auto a = x::xml_attr(*bp, "anchor"))
            f.anchor = *a == "b" ? TextAnchor::Bottom : *a == "ctr" ? TextAnchor::Middle : TextAnchor::Top;
    // The first paragraph's alignment and direction stand for the whole shape.
    if (!paragraphs.empty())
        if (const XmlNode* ppr = x::xml_child(*paragraphs.front(), "pPr")) {
            if (auto a = x::xml_attr(*ppr, "algn")) f.align = *a == "r" ? TextAlign::Right : *a == "ctr" ? TextAlign::Center : TextAlign::Left;
            f.rtl = x::xml_attr_bool(*ppr, "rtl").value_or(false);
        }
    // Finds the first run with properties in any paragraph, skipping runs that have none. The
    // inner break leaves only the inner loop, so the outer loop tests the pointer again.
    const XmlNode* rpr = nullptr;
    for (const XmlNode* p : paragraphs) {
        for (const XmlNode* r : x::xml_children(*p, "r"))
            if ((rpr = x::xml_child(*r, "rPr")) != nullptr) break;
        if (rpr != nullptr) break;
    }
    if (rpr != nullptr) {
        // Hundredths of a point back to points: 1100 gives 11. The limits match those used when
        // writing.
        if (auto sz = x::xml_attr_f64(*rpr, "sz")) f.font_size = static_cast<float>(std::clamp(*sz / 100, 1.0, 4000.0));
        f.bold = x::xml_attr_bool(*rpr, "b").value_or(false);
        f.italic = x::xml_attr_bool(*rpr, "i").value_or(false);
        // A typeface starting with '+' refers to a theme font, such as "+mn-lt", and is not the
        // name of a face, so the font stays unset.
        if (const XmlNode* latin = x::xml_child(*rpr, "latin"))
            if (auto face = x::xml_attr(*latin, "typeface"); face && !face->empty() && !face->starts_with('+')) f.font = std::string(*face);
        if (const XmlNode* fill = x::xml_child(*rpr, "solidFill")) f.text_color = read_drawing_color(*fill);
        if (const XmlNode* oln = x::xml_child(*rpr, "ln"))
            if (const XmlNode* fill = x::xml_child(*oln, "solidFill"))
                if (auto c = read_drawing_color(*fill)) {
                    const auto w = x::xml_attr_f64(*oln, "w");
                    // An outline without a width gets 0.75 points, which is the 9525 EMU of a
                    // one-pixel line.
                    f.text_outline = TextOutline{*c, w ? static_cast<float>(std::clamp(*w / 12700, 0.0, 100.0)) : 0.75f};
                }
    }
    return shape;
}

}  // namespace

// Adds the objects of one drawing part to the sheet. Slicer frames go to slicer_frames, which may
// be null, because they are not part of the sheet's stacking order. An error return can leave
// objects read before it in the sheet.
Result<void, SpreadsheetFileError> read_drawing_part(const WorksheetReadContext& ctx, std::string_view part, Sheet& sheet,
                                             std::vector<SlicerFrame>* slicer_frames) {
    auto tree = x::read_xml_part(*ctx.package, part);
    if (!tree) {
        // Only an exceeded size limit ends the import here. Any other failure to read the drawing
        // costs the sheet its drawing and gives a warning.
        if (tree.error().kind == FileErrorKind::TooLarge) return tree.error();
        if (ctx.warnings != nullptr)
            x::push_import_warning_owned(*ctx.warnings, "skipped " + std::string(part) + ": " + x::fmt_open_error(tree.error()));
        return {};
    }
    if (!tree->has_value()) {
        if (ctx.warnings != nullptr) x::push_import_warning_owned(*ctx.warnings, "missing part " + std::string(part));
        return {};
    }
    auto rels = x::read_part_relationships(*ctx.package, part);
    if (!rels) return rels.error();
    const x::RelationshipIndex rel_ids(*rels);
    for (const XmlNode* a : (*tree)->elements()) {
        const std::string_view kind = x::local_name(a->name);
        if (kind != "twoCellAnchor" && kind != "oneCellAnchor" && kind != "absoluteAnchor") continue;
        // Every object inside the anchor element gets this same anchor.
        const std::optional<Anchor> anchor = read_anchor(*a, sheet);
        if (!anchor) continue;
        for (const XmlNode* object : anchor_objects(*a)) {
            const std::string_view name = x::local_name(object->name);
            if (name == "grpSp") {
                warn_once(ctx, "grouped shapes are not supported and were skipped");
                continue;
            }
            if (name == "graphicFrame") {
                // Slicers are recognized first, since they come in graphic frames too and
                // read_chart_frame would treat one as a chart or an unknown object. Frames beyond
                // kMaxFileSlicers are dropped, but still count as handled.
                if (auto slicer = slicer_frame_name(*object)) {
                    if (slicer_frames != nullptr && slicer_frames->size() < kMaxFileSlicers)
                        slicer_frames->push_back({std::move(*slicer), *anchor});
                    continue;
                }
                // read_chart_frame also succeeds when it skips a chart, so the growth of the list
                // tells whether there is anything to stack.
                const std::size_t charts_before = sheet.charts.size();
                auto read = read_chart_frame(ctx, part, rel_ids, *object, *anchor, sheet);
                if (!read) return read.error();
                if (sheet.charts.size() > charts_before) sheet.stacking.push_back({DrawingKind::Chart, sheet.charts.back().id});
                continue;
            }
            if (name == "sp" || name == "cxnSp") {
                const XmlNode* pr = x::xml_child(*object, "spPr");
                if (pr == nullptr) continue;
                // The ink reader goes first because read_preset_shape takes any shape: asked
                // first, it would turn every stroke into a rectangle or another preset.
                std::optional<kg::sheet::Shape> ink = read_drawing_shape(*object, *anchor);
                if (!ink) ink = read_preset_shape(*object, *pr);
                ink->anchor = *anchor;
                ink->id = take_object_id(ctx);
                // The stacking entry copies the id before the shape is moved into the list.
                sheet.stacking.push_back({DrawingKind::Shape, ink->id});
                sheet.shapes.push_back(std::move(*ink));
                continue;
            }
            if (name != "pic") continue;
            const XmlNode* fill = x::xml_child(*object, "blipFill");
            const XmlNode* blip = fill != nullptr ? x::xml_child(*fill, "blip") : nullptr;
            auto embed = blip != nullptr ? x::xml_attr(*blip, "embed") : std::nullopt;
            if (!embed) continue;
            const x::Relationship* rel = rel_ids.find(*embed);
            // An external relationship points outside the package, so there are no bytes here to
            // load.
            if (rel == nullptr || rel->external) {
                warn_once(ctx, "a linked (not embedded) picture was skipped");
                continue;
            }
            const std::string target = x::resolve_relationship_target(part, rel->target);
            auto bytes = ctx.package->read_part(target);
            // A failed read ends the import with its error, whereas a part that is simply absent
            // costs just this picture.
            if (!bytes) return bytes.error();
            if (!bytes->has_value()) {
                if (ctx.warnings != nullptr) x::push_import_warning_owned(*ctx.warnings, "missing picture " + target);
                continue;
            }
            Image image;
            image.anchor = *anchor;
            image.data.assign(reinterpret_cast<const std::uint8_t*>((*bytes)->data()),
                              reinterpret_cast<const std::uint8_t*>((*bytes)->data()) + (*bytes)->size());
            image.mime = mime_of_part(target);
            if (const XmlNode* nv = x::xml_child(*object, "nvPicPr"))
                if (const XmlNode* c = x::xml_child(*nv, "cNvPr")) image.alt = std::string(x::xml_attr(*c, "descr").value_or(""));
            image.id = take_object_id(ctx);
            // As with shapes, the entry is made before the image is moved away, and it pairs the
            // kind with the id so the writer can find the object again.
            sheet.stacking.push_back({DrawingKind::Image, image.id});
            sheet.images.push_back(std::move(image));
        }
    }
    return {};
}

// Builds the whole drawing part as a string. The relationship ids in pictures, charts and slicers
// must already be assigned, and their object pointers must not be null. Without a theme the shapes
// are left out, as their colors cannot be resolved. Each object gets a two-cell anchor, whatever
// its mode.
std::string write_drawing_part(const Sheet& sheet, const std::vector<DrawingPicture>& pictures,
                               const std::vector<DrawingChart>& charts, const Theme* theme,
                               const std::vector<WrittenSlicer>& slicers) {
    std::string out(x::kXmlDeclaration);
    out += "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
           "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">";
    auto n = [](auto v) { return std::to_string(v); };
    // Writes the anchor up to its two markers and leaves the element open. Each caller must append
    // its object, the clientData element and the closing tag. The mode goes into editAs, where
    // read_anchor finds it again.
    auto anchor_open = [&](const Anchor& a) {
        const std::uint32_t row = std::min(a.cell.row, kLastRow), col = std::min(a.cell.col, kLastCol);
        const double left = column_left_offset(sheet, col), top = row_top_offset(sheet, row);
        // The far corner is worked out in sheet pixels and then turned into a cell and a
        // remainder. With columns of 64 pixels, column 1, dx 10 and width 138 end at 212, which is
        // column 3 offset 20. Negative offsets and sizes count as 0.
        const double right = left + std::max(0.0f, a.dx) + std::max(0.0f, a.width);
        const double bottom = top + std::max(0.0f, a.dy) + std::max(0.0f, a.height);
        const std::uint32_t col2 = line_at_offset(right, sheet.default_col_width, sheet.cols, kSheetCols);
        const std::uint32_t row2 = line_at_offset(bottom, sheet.default_row_height, sheet.rows, kSheetRows);
        out += "<xdr:twoCellAnchor";
        if (a.mode == AnchorMode::MoveOnly) out += " editAs=\"oneCell\"";
        if (a.mode == AnchorMode::Absolute) out += " editAs=\"absolute\"";
        out += "><xdr:from><xdr:col>" + n(col) + "</xdr:col><xdr:colOff>" + n(pixels_to_emu(a.dx)) +
               "</xdr:colOff><xdr:row>" + n(row) + "</xdr:row><xdr:rowOff>" + n(pixels_to_emu(a.dy)) +
               "</xdr:rowOff></xdr:from><xdr:to><xdr:col>" + n(col2) + "</xdr:col><xdr:colOff>" +
               n(pixels_to_emu(right - column_left_offset(sheet, col2))) + "</xdr:colOff><xdr:row>" + n(row2) +
               "</xdr:row><xdr:rowOff>" + n(pixels_to_emu(bottom - row_top_offset(sheet, row2))) +
               "</xdr:rowOff></xdr:to>";
    };
    // Gives the size with a position of 0, since the placement comes from the anchor. The tag name
    // is a parameter because graphic frames use xdr:xfrm and shape properties use a:xfrm.
    auto xfrm = [&](const Anchor& a, std::string_view name) {
        return "<" + std::string(name) + "><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" + n(pixels_to_emu(a.width)) +
               "\" cy=\"" + n(pixels_to_emu(a.height)) + "\"/></" + std::string(name) + ">";
    };
    // Counts the objects written so far, of all kinds together. Ids are k + 2 and the numbers in
    // names k + 1, so the first picture has id 2 and is "Picture 1". Each writer raises it once
    // per object written, which keeps the ids distinct.
    std::size_t k = 0;
    const auto write_picture = [&](const DrawingPicture& picture) {
        const Image& image = *picture.image;
        anchor_open(image.anchor);
        out += "<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"" + n(k + 2) + "\" name=\"Picture " + n(k + 1) + "\" descr=\"" +
               x::escape_xml_attr(image.alt) +
               "\"/><xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr></xdr:nvPicPr><xdr:blipFill>"
               "<a:blip r:embed=\"" + picture.relationship_id +
               "\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr>" + xfrm(image.anchor, "a:xfrm") +
               "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic>"
               "<xdr:clientData/></xdr:twoCellAnchor>";
        ++k;
    };
    const auto write_chart = [&](const DrawingChart& chart) {
        anchor_open(chart.chart->anchor);
        if (is_extended_chart_kind(chart.chart->kind)) {
            // The extended kinds in alternate content, with a notice for
            // programs that cannot show them.
            const bool funnel = chart.chart->kind == ChartKind::Funnel;
            // Requires names a prefix that must be declared on the same element, so prefix and
            // namespace are chosen as a pair. A program that does not know the namespace shows the
            // fallback. Funnel charts belong to a later namespace than the other extended kinds.
            const std::string p = funnel ? "cx2" : "cx1";
            const std::string u = funnel ? "http://schemas.microsoft.com/office/drawing/2015/10/21/chartex"
                                         : "http://schemas.microsoft.com/office/drawing/2015/9/8/chartex";
            out += "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
                   "<mc:Choice xmlns:" + p + "=\"" + u + "\" Requires=\"" + p +
                   "\"><xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr><xdr:cNvPr id=\"" + n(k + 2) +
                   "\" name=\"Chart " + n(k + 1) + "\"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr>" +
                   xfrm(chart.chart->anchor, "xdr:xfrm") +
                   "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/drawing/2014/chartex\">"
                   "<cx:chart xmlns:cx=\"http://schemas.microsoft.com/office/drawing/2014/chartex\" r:id=\"" +
                   chart.relationship_id +
                   "\"/></a:graphicData></a:graphic></xdr:graphicFrame></mc:Choice><mc:Fallback><xdr:sp macro=\"\" "
                   "textlink=\"\"><xdr:nvSpPr><xdr:cNvPr id=\"0\" name=\"\"/><xdr:cNvSpPr><a:spLocks noTextEdit=\"1\"/>"
                   "</xdr:cNvSpPr></xdr:nvSpPr><xdr:spPr>" + xfrm(chart.chart->anchor, "a:xfrm") +
                   "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr><xdr:txBody><a:bodyPr/><a:lstStyle/>"
                   "<a:p><a:r><a:rPr lang=\"en-US\"/><a:t>This chart type can't be shown by this application.</a:t>"
                   "</a:r></a:p></xdr:txBody></xdr:sp></mc:Fallback></mc:AlternateContent>"
                   "<xdr:clientData/></xdr:twoCellAnchor>";
            ++k;
            return;
        }
        out += "<xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr><xdr:cNvPr id=\"" + n(k + 2) + "\" name=\"Chart " +
               n(k + 1) + "\"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr>" + xfrm(chart.chart->anchor, "xdr:xfrm") +
               "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart r:id=\"" +
               chart.relationship_id + "\"/></a:graphicData></a:graphic></xdr:graphicFrame>"
               "<xdr:clientData/></xdr:twoCellAnchor>";
        ++k;
    };
    const auto write_shape = [&](const kg::sheet::Shape& shape) {
        // The shape is converted before the anchor is opened, so a stroke that cannot be written
        // leaves no half-open element and uses no number. The theme is dereferenced here, so the
        // caller must have checked it.
        auto sp = write_drawing_shape(shape, *theme, static_cast<std::uint32_t>(k + 2));
        // An ink stroke this form cannot hold is not written at all.
        if (!sp && shape.kind == ShapeKind::Ink) return;
        anchor_open(shape.anchor);
        out += (sp ? *sp : preset_shape_xml(shape, *theme, k + 2, k + 1, xfrm(shape.anchor, "a:xfrm"))) +
               "<xdr:clientData/></xdr:twoCellAnchor>";
        ++k;
    };
    // The sheet's stacking order, the back-most anchor first; a picture or
    // chart given that is not the sheet's own follows.
    std::vector<const DrawingPicture*> picture_at(sheet.images.size(), nullptr);
    std::vector<const DrawingChart*> chart_at(sheet.charts.size(), nullptr);
    std::vector<const DrawingPicture*> other_pictures;
    std::vector<const DrawingChart*> other_charts;
    // Tells by address whether an object is an element of the sheet's own list, so a copy of an
    // image does not count. std::less is used because the built-in < has no specified result for
    // pointers into different arrays.
    const auto within = [](const auto* p, const auto& list) {
        return !std::less<>{}(p, list.data()) && std::less<>{}(p, list.data() + list.size());
    };
    for (const DrawingPicture& picture : pictures) {
        // The subtraction that gives the index is valid only for pointers into the same array,
        // which within has just established.
        if (within(picture.image, sheet.images)) picture_at[static_cast<std::size_t>(picture.image - sheet.images.data())] = &picture;
        else other_pictures.push_back(&picture);
    }
    for (const DrawingChart& chart : charts) {
        if (within(chart.chart, sheet.charts)) chart_at[static_cast<std::size_t>(chart.chart - sheet.charts.data())] = &chart;
        else other_charts.push_back(&chart);
    }
    // Each slot names a kind and an index into that kind's list. An image or chart of the sheet
    // for which the caller passed no entry has a null pointer there and is skipped.
    for (const DrawingSlot slot : drawing_stack(sheet)) {
        switch (slot.kind) {
            case DrawingKind::Image:
                if (picture_at[slot.index] != nullptr) write_picture(*picture_at[slot.index]);
                break;
            case DrawingKind::Chart:
                if (chart_at[slot.index] != nullptr) write_chart(*chart_at[slot.index]);
                break;
            case DrawingKind::Shape:
                if (theme != nullptr) write_shape(sheet.shapes[slot.index]);
                break;
        }
    }
    for (const DrawingPicture* picture : other_pictures) write_picture(*picture);
    for (const DrawingChart* chart : other_charts) write_chart(*chart);
    // Slicers come last and so lie on top of everything else.
    for (const WrittenSlicer& slicer : slicers) {
        const Anchor& a = slicer.slicer->anchor;
        anchor_open(a);
        out += slicer_drawing_object(slicer, k + 2, xfrm(a, "xdr:xfrm"), xfrm(a, "a:xfrm")) +
               "<xdr:clientData/></xdr:twoCellAnchor>";
        ++k;
    }
    return out + "</xdr:wsDr>";
}

// The declared type wins over the bytes. The leading signature is tried only for a type not listed
// here, and "png" is the last resort. Both spellings of the JPEG type give "jpeg", the one form
// image_content_type_for_extension knows.
std::string image_extension_for(std::string_view mime, std::span<const std::uint8_t> data) {
    const std::string m = ascii_lower(mime);
    if (m == "image/png") return "png";
    if (m == "image/jpeg" || m == "image/jpg") return "jpeg";
    if (m == "image/gif") return "gif";
    if (m == "image/bmp") return "bmp";
    if (m == "image/tiff") return "tiff";
    if (m == "image/webp") return "webp";
    if (m == "image/x-emf") return "emf";
    if (m == "image/x-wmf") return "wmf";
    if (m == "image/svg+xml") return "svg";
    // The size is tested first in each condition, so short or empty data is never read past its
    // end.
    if (data.size() >= 4 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G') return "png";
    if (data.size() >= 2 && data[0] == 0xFF && data[1] == 0xD8) return "jpeg";
    if (data.size() >= 4 && data[0] == 'G' && data[1] == 'I' && data[2] == 'F' && data[3] == '8') return "gif";
    return "png";
}

// Expects an extension as image_extension_for returns it, in lower case and without a dot.
// Anything else, "jpg" included, gets the PNG type.
std::string image_content_type_for_extension(std::string_view extension) {
    if (extension == "gif") return "image/gif";
    if (extension == "bmp") return "image/bmp";
    if (extension == "svg") return "image/svg+xml";
    if (extension == "emf") return "image/x-emf";
    if (extension == "wmf") return "image/x-wmf";
    if (extension == "jpeg") return "image/jpeg";
    if (extension == "tiff") return "image/tiff";
    if (extension == "webp") return "image/webp";
    return "image/png";
}

}  // namespace kg::sheet::io
