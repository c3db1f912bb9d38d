/*
 * Builds the XML text of the parts a new presentation needs besides its slides, by joining string
 * literals with a few values. Small helpers return fragments (colours, gradients, lines,
 * placeholders, paragraph levels), and the public functions wrap them into whole parts that start
 * with the same XML declaration. The functions share constants but no changing state, so equal
 * arguments give equal text and they may be called in any order. The parts depend on each other by
 * name: the master lists its layouts by relationship ids that the master's relationships must
 * define, and the layout numbers must agree with the two mapping functions at the end.
 */
#include "sim/ppt/pptx/fixed_parts.h"

#include "base/xml_escape.h"
#include "sim/ppt/pptx/format.h"
#include "sim/ppt/pptx/pptx.h"

namespace kg::sim::ppt::pptx {

namespace {

// A part's text begins with this, so nothing may be put in front of it: XML allows a declaration
// only at the very start of a document.
constexpr const char* kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
// Starts with a space because it is appended directly to an open element name, as in
// "<p:sldMaster".
constexpr const char* kNamespaces =
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";

// Text in the fixed parts' attributes: every quote and white-space control as
// a reference, decimal ones.
constexpr XmlEscapeRules kFixedPartEscape{.quote = true,
                                          .apostrophe = true,
                                          .tab_and_line_feed = true,
                                          .carriage_return = true,
                                          .decimal_references = true,
                                          .replace_unwritable = true};

// Theme colours are held with blue in the high byte, while srgbClr spells red first. The number
// 0x00C47244 therefore has to appear as 4472C4; printing the integer as it is would swap red and
// blue.
std::string srgb(std::int32_t c) { return "<a:srgbClr val=\"" + hex_of(c) + "\"/>"; }

// A colour modified by a luminance or shade, for the format scheme.
std::string ph(const char* mods) { return std::string("<a:schemeClr val=\"phClr\">") + mods + "</a:schemeClr>"; }

std::string grad_fill(const char* a, const char* b, const char* c) {
    return std::string("<a:gradFill rotWithShape=\"1\"><a:gsLst><a:gs pos=\"0\">") + ph(a) + "</a:gs><a:gs pos=\"50000\">" +
           ph(b) + "</a:gs><a:gs pos=\"100000\">" + ph(c) + "</a:gs></a:gsLst><a:lin ang=\"5400000\" scaled=\"0\"/></a:gradFill>";
}

// The width is in EMU, 12700 to the point, already written as text: "6350" is half a point and
// "19050" one and a half.
std::string line_style(const char* w) {
    return std::string("<a:ln w=\"") + w +
           "\" cap=\"flat\" cmpd=\"sng\" algn=\"ctr\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
           "<a:prstDash val=\"solid\"/><a:miter lim=\"800000\"/></a:ln>";
}

// Position and size are in points and go through emu(), so x = 66 stands for 838200 EMU. The name
// and type are inserted without escaping, so pass plain literals free of quotes, "<" and "&". The
// body holds one empty paragraph because a text body must have at least one.
std::string placeholder(int id, const char* name, const char* type, int idx, double x, double y, double w, double h) {
    std::string ph_attrs = std::string(" type=\"") + type + "\"";
    // An index of 0 is the attribute's default and is left out, which is how the title
    // placeholders are written.
    if (idx > 0) ph_attrs += " idx=\"" + std::to_string(idx) + "\"";
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::to_string(id) + "\" name=\"" + name +
           "\"/><p:cNvSpPr><a:spLocks noGrp=\"1\"/></p:cNvSpPr><p:nvPr><p:ph" + ph_attrs +
           "/></p:nvPr></p:nvSpPr><p:spPr><a:xfrm><a:off x=\"" + emu(x) + "\" y=\"" + emu(y) + "\"/><a:ext cx=\"" +
           emu(w) + "\" cy=\"" + emu(h) +
           "\"/></a:xfrm></p:spPr><p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:endParaRPr lang=\"en-US\"/></a:p></p:txBody></p:sp>";
}

// The root group of a shape tree takes id 1, which is why the placeholders in the same tree are
// numbered from 2.
constexpr const char* kGroupProps =
    "<p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
    "<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/><a:chOff x=\"0\" y=\"0\"/>"
    "<a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr>";

// The level sets only the margin; the caller must pass the matching tag. The margins are 228600
// for level 1, 457200 + 228600 = 685800 for level 2 and 1143000 for level 3. The negative indent
// hangs the bullet 228600 to the left of the text. The size is in hundredths of a point, so "2800"
// is 28 points.
std::string level_style(const char* tag, int level, const char* size, const char* mods) {
    const std::string l = std::to_string(level);
    return std::string("<a:") + tag + " marL=\"" + std::to_string(level > 1 ? (level - 1) * 457200 + 228600 : 228600) +
           "\" indent=\"-228600\" algn=\"l\" rtl=\"0\" eaLnBrk=\"1\" latinLnBrk=\"0\" hangingPunct=\"1\">" +
           "<a:spcBef><a:spcPts val=\"1000\"/></a:spcBef><a:buFont typeface=\"Arial\"/><a:buChar char=\"&#8226;\"/>"
           "<a:defRPr sz=\"" + size + "\" kern=\"1200\">" + mods + "</a:defRPr></" + "a:" + tag + ">";
}

}  // namespace

std::string theme_xml(const Theme& theme) {
    // The position in this list is the index into theme.colors, and read_theme uses the same
    // order. Changing one list alone would move colours to other slots when a file is read back.
    // It is also the order the schema requires.
    static const char* names[] = {"dk1", "lt1", "dk2", "lt2", "accent1", "accent2", "accent3", "accent4", "accent5", "accent6", "hlink", "folHlink"};
    std::string colors;
    for (std::size_t i = 0; i < 12; ++i) {
        // A colour scheme must have all twelve slots, so a shorter list is filled up with black:
        // with ten colours, hlink and folHlink become 0. Colours past the twelfth are not written.
        const std::int32_t c = i < theme.colors.size() ? theme.colors[i] : 0;
        colors += std::string("<a:") + names[i] + ">" + srgb(c) + "</a:" + names[i] + ">";
    }
    // The order of the two calls matters. encode_xml_text first turns characters XML cannot carry
    // into "_xHHHH_" text, then the escaping protects quotes and markup. Reading undoes them in
    // reverse: the XML parser first, decode_xml_text after it.
    auto fonts = [](const char* tag, const std::string& latin) {
        return std::string("<a:") + tag + "><a:latin typeface=\"" + xml_escaped(encode_xml_text(latin), kFixedPartEscape) +
               "\" panose=\"\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:" + tag + ">";
    };
    std::string s = kDecl;
    s += "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Office Theme\">"
         "<a:themeElements><a:clrScheme name=\"Office\">" + colors + "</a:clrScheme>";
    s += "<a:fontScheme name=\"Office\">" + fonts("majorFont", theme.major_font) + fonts("minorFont", theme.minor_font) +
         "</a:fontScheme>";
    // Shapes pick an entry of the format scheme by its position, and the schema asks for at least
    // three in each of the four lists. This one holds a solid fill and two gradients; reordering
    // or dropping entries changes what existing style references show.
    s += "<a:fmtScheme name=\"Office\"><a:fillStyleLst><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>";
    s += grad_fill("<a:lumMod val=\"110000\"/><a:satMod val=\"105000\"/><a:tint val=\"67000\"/>",
                   "<a:lumMod val=\"105000\"/><a:satMod val=\"103000\"/><a:tint val=\"73000\"/>",
                   "<a:lumMod val=\"105000\"/><a:satMod val=\"109000\"/><a:tint val=\"81000\"/>");
    s += grad_fill("<a:satMod val=\"103000\"/><a:lumMod val=\"102000\"/><a:tint val=\"94000\"/>",
                   "<a:satMod val=\"110000\"/><a:lumMod val=\"100000\"/><a:shade val=\"100000\"/>",
                   "<a:lumMod val=\"99000\"/><a:satMod val=\"120000\"/><a:shade val=\"78000\"/>");
    s += "</a:fillStyleLst><a:lnStyleLst>" + line_style("6350") + line_style("12700") + line_style("19050") + "</a:lnStyleLst>";
    // The first two effect styles are empty; the third is a black shadow at 63 percent opacity,
    // 1.5 points below the shape (19050 EMU).
    s += "<a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle>"
         "<a:effectStyle><a:effectLst><a:outerShdw blurRad=\"57150\" dist=\"19050\" dir=\"5400000\" algn=\"ctr\" rotWithShape=\"0\">"
         "<a:srgbClr val=\"000000\"><a:alpha val=\"63000\"/></a:srgbClr></a:outerShdw></a:effectLst></a:effectStyle></a:effectStyleLst>";
    // Background references count from 1001, so the idx="1001" in both masters selects the first
    // fill here, the plain one, with bg1 in place of phClr.
    s += "<a:bgFillStyleLst><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
         "<a:solidFill><a:schemeClr val=\"phClr\"><a:tint val=\"95000\"/><a:satMod val=\"170000\"/></a:schemeClr></a:solidFill>";
    s += grad_fill("<a:tint val=\"93000\"/><a:satMod val=\"150000\"/><a:shade val=\"98000\"/><a:lumMod val=\"102000\"/>",
                   "<a:tint val=\"98000\"/><a:satMod val=\"130000\"/><a:shade val=\"90000\"/><a:lumMod val=\"103000\"/>",
                   "<a:shade val=\"63000\"/><a:satMod val=\"120000\"/>");
    s += "</a:bgFillStyleLst></a:fmtScheme></a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>";
    return s;
}

std::string master_xml() {
    std::string s = kDecl;
    // The title and body boxes have the same geometry as those of layout 2, so change the numbers
    // in both places together.
    s += std::string("<p:sldMaster") + kNamespaces + "><p:cSld><p:bg><p:bgRef idx=\"1001\"><a:schemeClr val=\"bg1\"/></p:bgRef></p:bg><p:spTree>" +
         kGroupProps + placeholder(2, "Title Placeholder 1", "title", 0, 66, 28.75, 828, 104.38) +
         placeholder(3, "Text Placeholder 2", "body", 1, 66, 143.75, 828, 342.63) + "</p:spTree></p:cSld>";
    // Slide content names colours such as bg1 and tx1, but the theme only has lt1, dk1 and so on.
    // This map joins the two, and without it those names would have no colour.
    s += "<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" accent2=\"accent2\" accent3=\"accent3\""
         " accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" folHlink=\"folHlink\"/>";
    s += "<p:sldLayoutIdLst>";
    // Layout ids must be at least 2147483648, which a 32-bit int cannot hold, hence the LL. The
    // four layouts get 2147483649 to 2147483652, and rId1 to rId4 must match what master_rels_xml
    // writes.
    for (int i = 1; i <= kLayoutFiles; ++i)
        s += "<p:sldLayoutId id=\"" + std::to_string(2147483648LL + i) + "\" r:id=\"rId" + std::to_string(i) + "\"/>";
    s += "</p:sldLayoutIdLst>";
    // The "+mj" typefaces refer to the theme's major font and "+mn" ones to its minor font, so
    // titles and body text follow the fonts theme_xml writes.
    s += "<p:txStyles><p:titleStyle><a:lvl1pPr algn=\"l\" defTabSz=\"914400\" rtl=\"0\" eaLnBrk=\"1\" latinLnBrk=\"0\" hangingPunct=\"1\">"
         "<a:lnSpc><a:spcPct val=\"90000\"/></a:lnSpc><a:spcBef><a:spcPct val=\"0\"/></a:spcBef><a:buNone/>"
         "<a:defRPr sz=\"4400\" kern=\"1200\"><a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill>"
         "<a:latin typeface=\"+mj-lt\"/><a:ea typeface=\"+mj-ea\"/><a:cs typeface=\"+mj-cs\"/></a:defRPr></a:lvl1pPr></p:titleStyle>";
    const char* body_mods = "<a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill><a:latin typeface=\"+mn-lt\"/>"
                            "<a:ea typeface=\"+mn-ea\"/><a:cs typeface=\"+mn-cs\"/>";
    s += "<p:bodyStyle>" + level_style("lvl1pPr", 1, "2800", body_mods) + level_style("lvl2pPr", 2, "2400", body_mods) +
         level_style("lvl3pPr", 3, "2000", body_mods) + "</p:bodyStyle>";
    s += "<p:otherStyle><a:defPPr><a:defRPr lang=\"en-US\"/></a:defPPr><a:lvl1pPr marL=\"0\" algn=\"l\" defTabSz=\"914400\" rtl=\"0\""
         " eaLnBrk=\"1\" latinLnBrk=\"0\" hangingPunct=\"1\"><a:defRPr sz=\"1800\" kern=\"1200\">" +
         std::string(body_mods) + "</a:defRPr></a:lvl1pPr></p:otherStyle></p:txStyles></p:sldMaster>";
    return s;
}

std::string master_rels_xml() {
    std::string s = kDecl;
    s += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int i = 1; i <= kLayoutFiles; ++i)
        s += "<Relationship Id=\"rId" + std::to_string(i) +
             "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout\" Target=\"../slideLayouts/slideLayout" +
             std::to_string(i) + ".xml\"/>";
    // The theme takes the id after the last layout, rId5 with four layouts, so raising
    // kLayoutFiles cannot make the ids collide.
    s += "<Relationship Id=\"rId" + std::to_string(kLayoutFiles + 1) +
         "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme\" "
         "Target=\"../theme/theme1.xml\"/></Relationships>";
    return s;
}

// Number 3, and any number outside 1 to 4, gives a blank layout with no placeholders. The type
// strings are the ones pp_layout_of reads back: "title" gives 1, "obj" 16, "titleOnly" 11, and
// "blank" reaches its fallback, 12.
std::string layout_xml(int number) {
    const char* type = number == 1 ? "title" : number == 2 ? "obj" : number == 4 ? "titleOnly" : "blank";
    const char* name = number == 1 ? "Title Slide" : number == 2 ? "Title and Content" : number == 4 ? "Title Only" : "Blank";
    std::string shapes;
    if (number == 1)
        shapes = placeholder(2, "Title 1", "ctrTitle", 0, 120, 88.38, 720, 188) +
                 placeholder(3, "Subtitle 2", "subTitle", 1, 120, 283.63, 720, 130.37);
    else if (number == 2)
        shapes = placeholder(2, "Title 1", "title", 0, 66, 28.75, 828, 104.38) +
                 placeholder(3, "Content Placeholder 2", "body", 1, 66, 143.75, 828, 342.63);
    else if (number == 4)
        shapes = placeholder(2, "Title 1", "title", 0, 66, 28.75, 828, 104.38);
    std::string s = kDecl;
    s += std::string("<p:sldLayout") + kNamespaces + " type=\"" + type + "\" preserve=\"1\"><p:cSld name=\"" + name +
         "\"><p:spTree>" + kGroupProps + shapes + "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>";
    return s;
}

// Geometry here is written directly in EMU. Both boxes are centred on a page 6858000 wide: 381000
// + 6096000 + 381000 for the slide image, and 685800 + 5486400 + 685800 for the notes text below
// it.
std::string notes_master_xml() {
    std::string s = kDecl;
    s += std::string("<p:notesMaster") + kNamespaces +
         "><p:cSld><p:bg><p:bgRef idx=\"1001\"><a:schemeClr val=\"bg1\"/></p:bgRef></p:bg><p:spTree>" + kGroupProps +
         "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Slide Image Placeholder 1\"/><p:cNvSpPr><a:spLocks noGrp=\"1\" noRot=\"1\" "
         "noChangeAspect=\"1\"/></p:cNvSpPr><p:nvPr><p:ph type=\"sldImg\" idx=\"2\"/></p:nvPr></p:nvSpPr><p:spPr><a:xfrm>"
         "<a:off x=\"381000\" y=\"685800\"/><a:ext cx=\"6096000\" cy=\"3429000\"/></a:xfrm><a:prstGeom prst=\"rect\">"
         "<a:avLst/></a:prstGeom><a:noFill/><a:ln w=\"12700\"><a:solidFill><a:prstClr val=\"black\"/></a:solidFill></a:ln>"
         "</p:spPr></p:sp>"
         "<p:sp><p:nvSpPr><p:cNvPr id=\"3\" name=\"Notes Placeholder 2\"/><p:cNvSpPr><a:spLocks noGrp=\"1\"/></p:cNvSpPr>"
         "<p:nvPr><p:ph type=\"body\" sz=\"quarter\" idx=\"3\"/></p:nvPr></p:nvSpPr><p:spPr><a:xfrm><a:off x=\"685800\" "
         "y=\"4400550\"/><a:ext cx=\"5486400\" cy=\"3600450\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>"
         "</p:spPr><p:txBody><a:bodyPr vert=\"horz\" lIns=\"91440\" tIns=\"45720\" rIns=\"91440\" bIns=\"45720\" rtlCol=\"0\"/>"
         "<a:lstStyle/><a:p><a:pPr lvl=\"0\"/><a:endParaRPr lang=\"en-US\"/></a:p></p:txBody></p:sp>"
         "</p:spTree></p:cSld>";
    s += "<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" accent2=\"accent2\" accent3=\"accent3\""
         " accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" folHlink=\"folHlink\"/>";
    s += "<p:notesStyle><a:lvl1pPr marL=\"0\" algn=\"l\" defTabSz=\"914400\" rtl=\"0\" eaLnBrk=\"1\" latinLnBrk=\"0\" "
         "hangingPunct=\"1\"><a:defRPr sz=\"1200\" kern=\"1200\"><a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill>"
         "<a:latin typeface=\"+mn-lt\"/><a:ea typeface=\"+mn-ea\"/><a:cs typeface=\"+mn-cs\"/></a:defRPr></a:lvl1pPr>"
         "</p:notesStyle></p:notesMaster>";
    return s;
}

std::string pres_props_xml() {
    return std::string(kDecl) + "<p:presentationPr" + kNamespaces + "/>";
}

std::string view_props_xml() {
    return std::string(kDecl) + "<p:viewPr" + kNamespaces +
           "><p:normalViewPr><p:restoredLeft sz=\"15620\"/><p:restoredTop sz=\"94660\"/></p:normalViewPr>"
           "<p:gridSpacing cx=\"76200\" cy=\"76200\"/></p:viewPr>";
}

// Defines no styles of its own; the def attribute only names the default by its id, so the opening
// application has to know that style already.
std::string table_styles_xml() {
    return std::string(kDecl) +
           "<a:tblStyleLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "def=\"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}\"/>";
}

std::string app_props_xml(std::size_t slides) {
    return std::string(kDecl) +
           "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
           "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\"><Application>Korvagraph</Application>"
           "<Slides>" + std::to_string(slides) + "</Slides></Properties>";
}

// Holds no creation or change time, so saving the same model later does not alter the bytes.
std::string core_props_xml() {
    return std::string(kDecl) +
           "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dc:title>Presentation</dc:title></cp:coreProperties>";
}

// Several layouts share a file, so the mapping loses detail. Layout 2 is saved as file 2, whose
// type "obj" reads back as 16; a layout with no case here, such as 5, is saved as blank and reads
// back as 12.
int layout_number(std::int32_t pp_layout) {
    switch (pp_layout) {
        case 1: return 1;            // ppLayoutTitle
        case 2: case 16: return 2;   // ppLayoutText, ppLayoutObject
        case 11: return 4;           // ppLayoutTitleOnly
        default: return 3;           // everything else is saved as blank
    }
}

// "tx" is accepted although layout_xml does not write it, since files from other programs may use
// it. An unknown type, "cust" or "blank" gives 12 and is not an error.
std::int32_t pp_layout_of(std::string_view type) {
    if (type == "title") return 1;
    if (type == "obj") return 16;
    if (type == "tx") return 2;
    if (type == "titleOnly") return 11;
    return 12;
}

}  // namespace kg::sim::ppt::pptx
