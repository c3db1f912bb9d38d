// The kit's icon catalogue and its rasterizer.
#include "src-pptx-com-addin/ui/kit/kit_icons.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

#include "base/number_text.h"
#include "base/numbers.h"
#include "base/unicode_text.h"
#include "toolkit/fonts/font_set.h"
#include "toolkit/paint/renderer.h"

namespace kg::addin::kit {

namespace {

using toolbar::IconKind;

constexpr const char* kNs = "xmlns=\"http://www.w3.org/2000/svg\"";

// The width and height give the icon's nominal size and proportions, the view box the units of the
// drawing; they may differ, as in a 14 by 14 icon drawn on 24 by 24. icon_aspect_ratio and
// icon_nominal_height read the two attributes back from this text, so their double quotes and the
// space before each name must stay.
std::string svg(const char* width, const char* height, const char* view_box, const std::string& body) {
    return std::string("<svg ") + kNs + " width=\"" + width + "\" height=\"" + height + "\" viewBox=\"" + view_box +
           "\">" + body + "</svg>";
}

// Ink strokes: currentColor, round caps and joins.
std::string ink(const std::string& body, double width = 2) {
    // The word currentColor stays in the text until rasterize_icon replaces it with the tint,
    // before the SVG is parsed.
    return "<g fill=\"none\" stroke=\"currentColor\" stroke-width=\"" + plain_decimal(width) +
           "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">" + body + "</g>";
}
// The double quotes around #666 matter: rasterize_icon replaces that exact quoted text with the
// tint. Parts that write '#666' in single quotes, such as the fills of the area pictures, or
// '#666666' keep their grey whatever the tint.
std::string grey(const std::string& body, double width = 2) {
    return "<g fill=\"none\" stroke=\"#666\" stroke-width=\"" + plain_decimal(width) +
           "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">" + body + "</g>";
}

// Chart-type pictures on 24 × 24, outlines in #666.
constexpr std::array<const char*, 14> kChartTypePictures = {
    // 0 stacked columns
    "<rect x='4' y='10' width='5' height='10'/><line x1='4' y1='15' x2='9' y2='15'/><rect x='13' y='5' width='5' height='15'/><line x1='13' y1='12' x2='18' y2='12'/>",
    // 1 100 % stacked columns
    "<rect x='4' y='4' width='5' height='16'/><line x1='4' y1='11' x2='9' y2='11'/><rect x='13' y='4' width='5' height='16'/><line x1='13' y1='14' x2='18' y2='14'/>",
    // 2 clustered columns
    "<rect x='3' y='9' width='4' height='11'/><rect x='7' y='13' width='4' height='7'/><rect x='13' y='5' width='4' height='15'/><rect x='17' y='11' width='4' height='9'/>",
    // 3 line
    "<polyline points='3,18 9,11 14,14 21,5'/>",
    // 4 stacked area
    "<path d='M3 20 L3 13 L9 9 L15 12 L21 6 L21 20 Z' fill='#666' fill-opacity='0.3'/>",
    // 5 100 % stacked area
    "<path d='M3 20 L3 12 L10 9 L21 13 L21 20 Z' fill='#666' fill-opacity='0.4'/><path d='M3 12 L3 4 L21 4 L21 13 L10 9 Z' fill='#666' fill-opacity='0.25'/><line x1='10' y1='4' x2='10' y2='20' stroke-dasharray='2,2'/>",
    // 6 waterfall
    "<rect x='3' y='8' width='4' height='12'/><rect x='10' y='5' width='4' height='3'/><rect x='17' y='5' width='4' height='15'/><line x1='7' y1='8' x2='10' y2='8'/><line x1='14' y1='5' x2='17' y2='5'/>",
    // 7 Mekko
    "<rect x='3' y='4' width='7' height='16'/><line x1='3' y1='11' x2='10' y2='11'/><rect x='10' y='4' width='11' height='16'/><line x1='10' y1='14' x2='21' y2='14'/>",
    // 8 bar-Mekko
    "<rect x='3' y='6' width='8' height='14'/><rect x='11' y='10' width='6' height='10'/><rect x='17' y='14' width='4' height='6'/><line x1='2' y1='20' x2='22' y2='20'/>",
    // 9 combo
    "<rect x='4' y='13' width='4' height='7'/><rect x='10' y='11' width='4' height='9'/><rect x='16' y='14' width='4' height='6'/><polyline points='4,8 12,4 20,7'/>",
    // 10 pie
    "<circle cx='12' cy='12' r='9'/><line x1='12' y1='12' x2='12' y2='3'/><line x1='12' y1='12' x2='20' y2='16'/>",
    // 11 donut
    "<circle cx='12' cy='12' r='9'/><circle cx='12' cy='12' r='4'/><line x1='12' y1='3' x2='12' y2='8'/><line x1='15.5' y1='14' x2='19.8' y2='16.5'/><line x1='8.5' y1='14' x2='4.2' y2='16.5'/>",
    // 12 scatter
    "<g fill='#666'><circle cx='5' cy='17' r='1.5'/><circle cx='8' cy='11' r='1.5'/><circle cx='12' cy='14' r='1.5'/><circle cx='15' cy='7' r='1.5'/><circle cx='18' cy='12' r='1.5'/><circle cx='20' cy='5' r='1.5'/></g>",
    // 13 bubble
    "<circle cx='7' cy='15' r='4'/><circle cx='15' cy='8' r='5'/><circle cx='19' cy='18' r='2.5'/>",
};


// The search is case-sensitive, which is why some callers test two spellings, such as "Axis" and
// "axis".
bool has(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// The element a named icon shows, in ink with its emphasised part in the
// accent (titles, axis titles and tick marks in the warmer accent).
std::string named_element(std::string_view base) {
    const char* accent = "#df9d29";
    const char* warm = "#e1a437";
    // The path data and colour go into single-quoted attributes, so neither may hold a single
    // quote.
    auto accent_line = [&](const char* colour, const char* d) {
        return std::string("<path d='") + d + "' fill='none' stroke='" + colour +
               "' stroke-width='2' stroke-linecap='round'/>";
    };
    // The tests run from top to bottom and the first match wins, so their order is part of the
    // result. A base that holds both "Title" and "Axis" gets the title picture, and one with both
    // "TickMarks" and "Axis" gets the tick marks, because those tests stand before the axis test.
    // A base that matches none of them gets the label box at the end.
    if (has(base, "Chart") || base == "chartType" || base == "transposeIcon") {
        return "<g fill='#5a70dc'><rect x='4' y='11' width='4' height='9'/><rect x='10' y='7' width='4' height='13'/></g>"
               "<rect x='16' y='4' width='4' height='16' fill='#b5bce1'/><line x1='3' y1='20.5' x2='21' y2='20.5' stroke='#27295f'/>";
    }
    if (has(base, "Gridlines") || base == "horizontalGridlines" || base == "verticalGridlines") {
        // Leaving out the first letter lets one test match both "Vertical" and "vertical".
        if (has(base, "ertical") || base == "verticalGridlines")
            return ink("<line x1='4' y1='4' x2='4' y2='20'/><line x1='20' y1='20' x2='4' y2='20'/>") +
                   accent_line(accent, "M9 4 V18 M14 4 V18 M19 4 V18");
        return ink("<line x1='4' y1='4' x2='4' y2='20'/><line x1='20' y1='20' x2='4' y2='20'/>") +
               accent_line(accent, "M6 6 H20 M6 11 H20 M6 16 H20");
    }
    if (has(base, "Title") || base == "title" || base == "subtitle" || has(base, "Subtitle"))
        return accent_line(warm, "M4 5 H20") + ink("<line x1='4' y1='11' x2='16' y2='11'/><line x1='4' y1='16' x2='12' y2='16'/>");
    if (has(base, "TickMarks") || base == "tickMarks")
        return ink("<line x1='3' y1='12' x2='21' y2='12'/>") + accent_line(warm, "M6 12 V16 M12 12 V16 M18 12 V16");
    if (has(base, "Axis") || has(base, "axis")) {
        // A capital Y or the word "Right" selects the upright axis with its ticks to the right;
        // other axis names get the horizontal one.
        if (has(base, "Y") || has(base, "Right"))
            return ink("<line x1='6' y1='3' x2='6' y2='20'/>") + accent_line(accent, "M6 6 H9 M6 11 H9 M6 16 H9");
        return ink("<line x1='3' y1='8' x2='21' y2='8'/>") + accent_line(accent, "M6 8 V12 M12 8 V12 M18 8 V12");
    }
    if (has(base, "Legend") || base == "legend")
        return "<rect x='4' y='5' width='4' height='4' fill='" + std::string(accent) + "'/><rect x='4' y='12' width='4' height='4' fill='#5a70dc'/>" +
               ink("<line x1='11' y1='7' x2='20' y2='7'/><line x1='11' y1='14' x2='18' y2='14'/>");
    if (has(base, "Arrow"))
        return ink("<polyline points='4,16 4,7 18,7'/><polyline points='15,4 18,7 15,10'/>") + accent_line(accent, "M8 16 H12");
    // The marker sits at (9, 10), the second point of the polyline, so the two must be moved
    // together.
    if (has(base, "Line") || has(base, "Multiline"))
        return ink("<polyline points='3,17 9,10 14,13 21,6'/>") +
               (has(base, "Points") || has(base, "Markers") ? "<circle cx='9' cy='10' r='2' fill='#fff' stroke='" + std::string(accent) + "' stroke-width='1.5'/>" : "");
    if (has(base, "SizeKey") || base == "sizeKey")
        return ink("<circle cx='8' cy='14' r='5'/><circle cx='17' cy='16' r='3'/>");
    if (has(base, "Shaded"))
        return "<rect x='7' y='4' width='8' height='16' fill='" + std::string(accent) + "' fill-opacity='0.4'/>" + ink("<line x1='3' y1='20' x2='21' y2='20'/>");
    if (has(base, "TextBox") || base == "textBox" || has(base, "Footnote") || base == "footnote")
        return ink("<rect x='3' y='5' width='18' height='13' rx='2'/>") + accent_line(accent, "M7 10 H17 M7 14 H13");
    if (has(base, "AxisBreak") || has(base, "Break"))
        return ink("<line x1='12' y1='3' x2='12' y2='21'/>") + accent_line(accent, "M7 10 L17 8 M7 15 L17 13");
    if (base == "eye" || base == "eyeSlash")
        return ink("<path d='M2 12 C6 5 18 5 22 12 C18 19 6 19 2 12 Z'/><circle cx='12' cy='12' r='3'/>") +
               (base == "eyeSlash" ? ink("<line x1='4' y1='20' x2='20' y2='4'/>") : "");
    if (base == "reset") return grey("<path d='M5 12 A7 7 0 1 0 8 6'/><polyline points='4,4 8,6 6,10'/>");
    // Labels: data, total, series and axis labels.
    return "<rect x='4' y='6' width='16' height='10' rx='2' fill='none' stroke='" + std::string(accent) +
           "' stroke-width='1.5'/>" + ink("<line x1='8' y1='11' x2='16' y2='11'/>", 1.5);
}

// Splits a name into an optional action in front, the element, and an optional "Eye" at the end,
// then draws the element with a badge for the action. A name such as showLegendEye loses "Eye",
// then "show", and leaves "Legend", which is drawn as the legend with an open eye on it. An index
// without a name gives an empty text, which the rasterizer turns into a null bitmap.
std::string named_svg(std::uint8_t index) {
    std::string_view name = toolbar::named_icon_name(index);
    if (name.empty()) return {};
    // The name "eye" is a picture of its own and not a suffix, so it must reach named_element
    // uncut.
    const bool eye = name.size() > 3 && name.ends_with("Eye") && name != "eye";
    const bool show = name.starts_with("show") || name.starts_with("add");
    const bool hide = name.starts_with("hide") || name.starts_with("remove");
    // The flags above are taken from the full name, since the cuts below remove the words they
    // test for.
    std::string_view base = name;
    if (eye) base.remove_suffix(3);
    for (std::string_view prefix : {"show", "hide", "add", "remove"})
        if (base.starts_with(prefix) && base.size() > prefix.size()) base.remove_prefix(prefix.size());
    std::string body = named_element(base);
    if (eye) {
        // The white disc hides the part of the element under the eye so that the thin lines stay
        // legible. It reaches to 26 on a 24-unit view box, so its right and lower rims are cut
        // off. Without a "show" or "add" prefix the closed eye is drawn.
        body += "<circle cx='19' cy='19' r='7' fill='#fff'/>";
        body += show ? "<path d='M14 19 C16 16 22 16 24 19 C22 22 16 22 14 19 Z' fill='none' stroke='#0066cc' stroke-width='1.2'/><circle cx='19' cy='19' r='1.5' fill='#0066cc'/>"
                     : "<path d='M14 18 C16 21 22 21 24 18' fill='none' stroke='#666666' stroke-width='1.2'/><path d='M16 20 L15 22 M19 21 L19 23 M22 20 L23 22' stroke='#666666' stroke-width='1'/>";
    } else if (show || hide) {
        // Without the eye suffix the action becomes a disc: green with a plus for show and add,
        // red with a cross for hide and remove.
        body += std::string("<circle cx='19' cy='19' r='6.5' fill='") + (show ? "#00b300" : "#cc0000") + "'/>";
        body += show ? "<path d='M19 16 V22 M16 19 H22' stroke='#fff' stroke-width='1.6' stroke-linecap='round'/>"
                     : "<path d='M17 17 L21 21 M21 17 L17 21' stroke='#fff' stroke-width='1.6' stroke-linecap='round'/>";
    }
    // The size stands in the style here and not in attributes. tag_length finds it there and the
    // aspect ratio is 24 / 24 = 1, while icon_nominal_height looks for an attribute alone and
    // gives its default of 16.
    return std::string("<svg ") + kNs + " viewBox=\"0 0 24 24\" style=\"width: 24px; height: 24px\">" + body + "</svg>";
}

// The result is appended directly after a closing quote, hence the leading space in the strings.
// Code 0 and unknown codes give no attribute and so a solid line. The lengths are in SVG units and
// do not grow with the stroke width.
const char* dash_attribute(std::uint8_t dash) {
    switch (dash) {
        case 1: return " stroke-dasharray=\"5,5\"";
        case 2: return " stroke-dasharray=\"2,2\"";
        case 3: return " stroke-dasharray=\"10,5,2,5\"";
        case 4: return " stroke-dasharray=\"10,5\"";
        default: return "";
    }
}

std::string break_style_svg(std::uint8_t gap, bool wavy) {
    std::string body;
    // Two strokes lie symmetrically about the middle of the 18-unit height, gap units apart: a gap
    // of 6 puts them at y = 6 and y = 12, and a gap of 0 puts one on the other.
    for (double y : {9 - gap / 2.0, 9 + gap / 2.0}) {
        std::string d;
        if (!wavy) {
            // The straight form slants, falling 1.8 units below its y at the left end and rising
            // 1.8 above it at the right. For y = 6 it runs from 7.8 to 4.2.
            d = "M 2," + plain_decimal(y + 1.8) + " L 54," + plain_decimal(y - 1.8);
        } else {
            d = "M 2," + plain_decimal(y);
            double sign = -1;
            for (double x = 2; x < 54;) {
                // The 52 units from 2 to 54 make 13 arcs of 4 units. For a full arc h is 1 and dd
                // is 2.2, so the control points lie at x + 2.2 and x + 1.8, both 1.8 units off the
                // line, and the curve swings out by three quarters of that, 1.35 units. The min
                // would shorten a last arc if the span were not a multiple of 4.
                const double g = std::min(54 - x, 4.0), h = g / 4, dd = 2.2 * h;
                d += " C " + plain_decimal(x + dd) + "," + plain_decimal(y + sign * 1.8 * h) + " " +
                     plain_decimal(x + g - dd) + "," + plain_decimal(y + sign * 1.8 * h) + " " + plain_decimal(x + g) +
                     "," + plain_decimal(y);
                // Arcs alternate sides; the first one bends upwards, since y grows downwards in
                // SVG.
                sign = -sign;
                x += g;
            }
        }
        body += "<path d=\"" + d + "\" fill=\"none\" stroke=\"#333\" stroke-width=\"1.2\" stroke-linecap=\"round\"/>";
    }
    return std::string("<svg width=\"56\" height=\"18\" viewBox=\"0 0 56 18\" ") + kNs + ">" + body + "</svg>";
}

// The text "abc" centred on x with its baseline at y. Icon texts are set
// with the icon font database (the toolkit's fonts), not by the SVG
// renderer: its own font lookups leak under the sanitizers.
std::string abc_glyphs(double x, double y) {
    // split_icon_texts takes this element out again before librsvg sees the SVG, and reads these
    // attributes by name. The fill has become a #RRGGBB colour by then, which is the one form that
    // function accepts.
    return "<text x='" + plain_decimal(x) + "' y='" + plain_decimal(y) +
           "' font-size='7' font-weight='600' text-anchor='middle' fill='currentColor'>abc</text>";
}

// Holds the icons that need nothing from the id but its kind. A kind without a case here gives an
// empty text, for which the aspect ratio is 1, the nominal height 16 and the bitmap null.
std::string fixed_svg(IconKind kind) {
    switch (kind) {
        case IconKind::Bold:
            return svg("14", "14", "0 0 24 24", ink("<path d='M7 4 H13 A4 4 0 0 1 13 12 H7 Z'/><path d='M7 12 H14 A4 4 0 0 1 14 20 H7 Z'/>", 2.5));
        case IconKind::Italic:
            return svg("14", "14", "0 0 24 24", ink("<line x1='10' y1='4' x2='18' y2='4'/><line x1='6' y1='20' x2='14' y2='20'/><line x1='14' y1='4' x2='10' y2='20'/>"));
        case IconKind::Underline:
            return svg("14", "14", "0 0 24 24", ink("<path d='M6 3 V10 A6 6 0 0 0 18 10 V3'/><line x1='4' y1='21' x2='20' y2='21'/>"));
        case IconKind::Eyedropper:
            return svg("16", "16", "0 0 24 24", grey("<path d='M14 4 L20 10 L17 13 L11 7 Z'/><path d='M12 8 L4 16 V20 H8 L16 12'/>"));
        case IconKind::ResetArrow:
            return svg("24", "24", "0 0 24 24", grey("<path d='M6.3 7.5 A8 8 0 1 0 12 4'/><polyline points='12,1 12,4 9,6'/>"));
        case IconKind::Columns:
            return svg("22", "16", "0 0 22 16", "<g fill='currentColor'><rect x='2' y='6' width='4' height='9'/><rect x='9' y='2' width='4' height='13'/><rect x='16' y='8' width='4' height='7'/></g>");
        case IconKind::Bars:
            return svg("22", "16", "0 0 22 16", "<g fill='currentColor'><rect x='1' y='2' width='12' height='3'/><rect x='1' y='7' width='19' height='3'/><rect x='1' y='12' width='8' height='3'/></g>");
        case IconKind::AxisLeft:
        case IconKind::AxisRight:
        case IconKind::AxisTop:
        case IconKind::AxisBottom: {
            static constexpr const char* kSolid[] = {"M2 1 V13", "M12 1 V13", "M1 2 H13", "M1 12 H13"};
            static constexpr const char* kFaint[] = {"M1 12 H13", "M1 12 H13", "M2 1 V13", "M2 1 V13"};
            // The tables are indexed by the distance from AxisLeft, so the four enumerators must
            // stay consecutive in the order left, right, top, bottom. AxisTop gives i = 2: a solid
            // line across the top and a faint one down the left side.
            const int i = int(kind) - int(IconKind::AxisLeft);
            return svg("14", "14", "0 0 14 14",
                       std::string("<path d='") + kFaint[i] + "' stroke='currentColor' stroke-width='1.5' opacity='0.3'/><path d='" +
                           kSolid[i] + "' stroke='currentColor' stroke-width='2'/>");
        }
        case IconKind::TwoLines:
            return svg("20", "16", "0 0 20 16", ink("<polyline points='2,1 2,15 19,15'/><polyline points='4,11 9,6 13,9 18,3'/><polyline points='4,13 9,10 13,12 18,8' opacity='0.6'/>", 1.5));
        case IconKind::Area:
            return svg("16", "16", "0 0 16 16", "<path d='M1 14 L1 9 L6 5 L10 8 L15 3 L15 14 Z' fill='currentColor' fill-opacity='0.25'/>" + ink("<polyline points='1,9 6,5 10,8 15,3'/>", 1.5));
        case IconKind::TableGrid:
            return svg("16", "16", "0 0 24 24", ink("<rect x='3' y='4' width='18' height='16' rx='1'/><line x1='3' y1='10' x2='21' y2='10'/><line x1='3' y1='15' x2='21' y2='15'/><line x1='10' y1='4' x2='10' y2='20'/>", 1.8));
        case IconKind::BarOnBaseline:
            return svg("28", "16", "0 0 28 16", "<rect x='10' y='3' width='8' height='10' fill='currentColor'/><line x1='6' y1='14' x2='22' y2='14' stroke='currentColor' stroke-width='1.5'/>");
        case IconKind::StepUpConnector:
            return svg("28", "16", "0 0 28 16", "<rect x='4' y='9' width='7' height='5' fill='currentColor' opacity='0.4'/><rect x='17' y='3' width='7' height='11' fill='currentColor'/><line x1='11' y1='9' x2='17' y2='9' stroke='currentColor' stroke-dasharray='2,2'/><line x1='2' y1='14.5' x2='26' y2='14.5' stroke='currentColor'/>");
        case IconKind::LevelConnector:
            return svg("28", "16", "0 0 28 16", "<rect x='4' y='6' width='7' height='9' fill='currentColor' opacity='0.4'/><rect x='17' y='3' width='7' height='12' fill='currentColor'/><line x1='4' y1='3' x2='17' y2='3' stroke='currentColor' stroke-dasharray='2,2'/>");
        case IconKind::TallBar:
            return svg("28", "16", "0 0 28 16", "<rect x='10' y='1' width='8' height='14' fill='currentColor'/>");
        case IconKind::SegmentedBar:
            return svg("28", "16", "0 0 28 16", "<g fill='currentColor'><rect x='10' y='10' width='8' height='5'/><rect x='10' y='5.5' width='8' height='4' opacity='0.65'/><rect x='10' y='1' width='8' height='4' opacity='0.4'/></g>");
        case IconKind::LineSeries:
            return svg("16", "14", "0 0 16 14", ink("<polyline points='1,12 5,6 10,9 15,2'/>", 1.5));
        case IconKind::StackedColumns:
            return svg("16", "14", "0 0 16 14", "<g fill='currentColor'><rect x='2' y='7' width='5' height='6'/><rect x='2' y='2' width='5' height='4.5' opacity='0.6'/><rect x='9' y='5' width='5' height='8'/><rect x='9' y='1' width='5' height='3.5' opacity='0.6'/></g>");
        case IconKind::ClusteredColumns:
            return svg("16", "14", "0 0 16 14", "<g fill='currentColor'><rect x='1' y='4' width='3' height='9'/><rect x='4.5' y='7' width='3' height='6' opacity='0.6'/><rect x='8.5' y='2' width='3' height='11'/><rect x='12' y='6' width='3' height='7' opacity='0.6'/></g>");
        case IconKind::AlignLeft:
        case IconKind::AlignRight:
        case IconKind::AlignBottom:
        case IconKind::AlignTop: {
            // Indexed by the distance from AlignLeft, in the order left, right, bottom, top.
            // Bottom comes before top, unlike in the axis icons, where top comes first.
            static constexpr const char* kShapes[] = {
                "<rect x='1' y='1' width='2' height='14'/><g opacity='0.5'><rect x='4' y='3' width='9' height='4'/><rect x='4' y='9' width='6' height='4'/></g>",
                "<rect x='13' y='1' width='2' height='14'/><g opacity='0.5'><rect x='3' y='3' width='9' height='4'/><rect x='6' y='9' width='6' height='4'/></g>",
                "<rect x='1' y='13' width='14' height='2'/><g opacity='0.5'><rect x='3' y='3' width='4' height='9'/><rect x='9' y='6' width='4' height='6'/></g>",
                "<rect x='1' y='1' width='14' height='2'/><g opacity='0.5'><rect x='3' y='4' width='4' height='9'/><rect x='9' y='4' width='4' height='6'/></g>",
            };
            return svg("16", "16", "0 0 16 16", std::string("<g fill='currentColor'>") + kShapes[int(kind) - int(IconKind::AlignLeft)] + "</g>");
        }
        case IconKind::LabelBelowBox:
        case IconKind::LabelInBoxBottom:
        case IconKind::LabelInBoxTop:
        case IconKind::LabelAboveBox: {
            // Text baselines and box tops, from the label below the box to the label above it. For
            // LabelBelowBox the box spans 1 to 11 and the text stands on 17; for LabelAboveBox the
            // box moves down to 7 to 17 and the text stands on 5.5. The enumerators must keep this
            // order, as i is the distance from LabelBelowBox.
            static constexpr double kTextY[] = {17, 11, 7, 5.5};
            static constexpr double kBoxY[] = {1, 2, 2, 7};
            const int i = int(kind) - int(IconKind::LabelBelowBox);
            return svg("28", "18", "0 0 28 18",
                       "<rect x='4' y='" + plain_decimal(kBoxY[i]) + "' width='20' height='10' fill='currentColor' opacity='0.2'/>"
                       "<line x1='4' y1='" + plain_decimal(kBoxY[i] + 10) + "' x2='24' y2='" + plain_decimal(kBoxY[i] + 10) + "' stroke='currentColor'/>" +
                           abc_glyphs(14, kTextY[i]));
        }
        case IconKind::LabelsStraight:
        case IconKind::LabelsRotated:
        case IconKind::LabelsStaggered:
        case IconKind::LabelsWrapped: {
            std::string body = "<line x1='1' y1='3' x2='27' y2='3' stroke='currentColor'/><g fill='currentColor'>";
            for (int k = 0; k < 3; ++k) {
                // Three labels, 9 units apart, start at x = 3, 12 and 21.
                const double x = 3 + k * 9;
                switch (kind) {
                    case IconKind::LabelsStraight: body += "<rect x='" + plain_decimal(x) + "' y='7' width='6' height='2'/>"; break;
                    // The turn is about (x + 7, 8), the middle of the bar's right end, so that end
                    // stays in place below the axis and the rest hangs down to the left.
                    case IconKind::LabelsRotated: body += "<rect x='" + plain_decimal(x) + "' y='7' width='7' height='2' transform='rotate(-45 " + plain_decimal(x + 7) + " 8)'/>"; break;
                    // The middle label, k = 1, drops to y = 12 and the outer two stay at 6.
                    case IconKind::LabelsStaggered: body += "<rect x='" + plain_decimal(x) + "' y='" + (k % 2 ? "12" : "6") + "' width='6' height='2'/>"; break;
                    default: body += "<rect x='" + plain_decimal(x) + "' y='6' width='6' height='2'/><rect x='" + plain_decimal(x + 1) + "' y='10' width='4' height='2'/>"; break;
                }
            }
            return svg("28", "16", "0 0 28 16", body + "</g>");
        }
        case IconKind::NoShape:
            return svg("16", "16", "0 0 24 24", ink("<circle cx='12' cy='12' r='8'/><line x1='6.5' y1='17.5' x2='17.5' y2='6.5'/>"));
        case IconKind::ShapeRectangle:
            return svg("16", "16", "0 0 24 24", ink("<rect x='3' y='6' width='18' height='12' rx='2'/>"));
        case IconKind::ShapeRounded:
            return svg("16", "16", "0 0 24 24", ink("<rect x='3' y='7' width='18' height='10' rx='5'/>"));
        case IconKind::ShapeEllipse:
            return svg("16", "16", "0 0 24 24", ink("<ellipse cx='12' cy='12' rx='9' ry='6'/>"));
        case IconKind::Swap:
            return svg("15", "15", "0 0 24 24", ink("<polyline points='4,8 18,8'/><polyline points='14,4 18,8 14,12'/><polyline points='20,16 6,16'/><polyline points='10,12 6,16 10,20'/>"));
        case IconKind::LinePlain:
            return svg("16", "16", "0 0 24 24", "<polyline points='3,18 9,10 14,14 21,6' fill='none' stroke='#666666' stroke-width='2' stroke-linecap='round' stroke-linejoin='round'/>");
        case IconKind::LineWithMarkers:
            return svg("16", "16", "0 0 24 24", "<polyline points='3,18 9,10 14,14 21,6' fill='none' stroke='#666666' stroke-width='2' stroke-linecap='round' stroke-linejoin='round'/><g fill='#fff' stroke='#df9d29' stroke-width='1.5'><circle cx='9' cy='10' r='2.2'/><circle cx='14' cy='14' r='2.2'/></g>");
        case IconKind::LineStraight:
            return svg("16", "16", "0 0 24 24", "<polyline points='3,17 9,7 15,17 21,7' fill='none' stroke='#666666' stroke-width='2' stroke-linejoin='round'/><g fill='#666666'><circle cx='9' cy='7' r='1.8'/><circle cx='15' cy='17' r='1.8'/></g>");
        case IconKind::LineSmooth:
            return svg("16", "16", "0 0 24 24", "<path d='M3 17 C6 7 12 7 12 12 C12 17 18 17 21 7' fill='none' stroke='#666666' stroke-width='2'/><g fill='#666666'><circle cx='7.5' cy='9.5' r='1.8'/><circle cx='16.5' cy='14.5' r='1.8'/></g>");
        case IconKind::PointsOnTicks:
        case IconKind::PointsBetweenTicks: {
            std::string body = "<line x1='2' y1='14' x2='26' y2='14' stroke='currentColor'/><g fill='currentColor'>";
            const bool on = kind == IconKind::PointsOnTicks;
            // On the ticks there are three ticks at 6, 14 and 22 with a dot above each. Between
            // them there are four ticks at 2, 10, 18 and 26, and the dots at x + 4 again fall on
            // 6, 14 and 22. The dots therefore match in both icons and just the ticks move.
            for (int k = 0; k < (on ? 3 : 4); ++k) {
                const double x = on ? 6 + k * 8 : 2 + k * 8;
                body += "<rect x='" + plain_decimal(x - 0.5) + "' y='14' width='1' height='3'/>";
                // The fourth tick closes the last interval and gets no dot.
                if (on || k < 3) body += "<circle cx='" + plain_decimal(on ? x : x + 4) + "' cy='8' r='2'/>";
            }
            return svg("28", "18", "0 0 28 18", body + "</g>");
        }
        case IconKind::BreakPerBar:
        case IconKind::BreakAcross: {
            // The bars span 4 to 10, 13 to 19 and 22 to 28. The separate bands below overhang the
            // first and third by one unit on each side; the single band crosses the full width,
            // the gaps included.
            std::string body = "<g fill='#94a3b8'><rect x='4' y='2' width='6' height='13'/><rect x='13' y='7' width='6' height='8'/><rect x='22' y='3' width='6' height='12'/></g>";
            const char* band = "fill='#fff' stroke='#475569' stroke-width='0.8'";
            if (kind == IconKind::BreakPerBar)
                body += std::string("<rect x='3' y='6' width='8' height='2' ") + band + "/><rect x='21' y='7' width='8' height='2' " + band + "/>";
            else
                body += std::string("<rect x='1' y='6' width='30' height='2' ") + band + "/>";
            return svg("32", "16", "0 0 32 16", body);
        }
        case IconKind::NoColour:
            return svg("16", "16", "0 0 16 16", "<g fill='none' stroke='#aaa' stroke-width='1.5'><circle cx='8' cy='8' r='6'/><line x1='3.8' y1='12.2' x2='12.2' y2='3.8'/></g>");
        default: return {};
    }
}

// The value of `name` in an opening tag: an attribute, else a style entry.
std::optional<double> tag_length(std::string_view tag, std::string_view name) {
    // Trims spaces and a px unit, so that " 24px" from a style entry and "24" from an attribute
    // both read as 24.
    auto read = [](std::string_view text) -> std::optional<double> {
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        if (text.ends_with("px")) text.remove_suffix(2);
        return parse_double(text);
    };
    // The leading space keeps a search for width from matching the end of stroke-width.
    const std::string attribute = " " + std::string(name) + "=\"";
    if (const std::size_t at = tag.find(attribute); at != std::string_view::npos) {
        const std::size_t start = at + attribute.size();
        return read(tag.substr(start, tag.find('"', start) - start));
    }
    const std::size_t style = tag.find("style=\"");
    if (style == std::string_view::npos) return std::nullopt;
    const std::string_view body = tag.substr(style + 7, tag.find('"', style + 7) - (style + 7));
    const std::string entry = std::string(name) + ":";
    for (std::size_t at = body.find(entry); at != std::string_view::npos; at = body.find(entry, at + 1)) {
        // An entry counts at the start of the style or after a space or semicolon. This passes
        // over the "width:" inside "max-width:" and goes on to the next match.
        if (at > 0 && body[at - 1] != ' ' && body[at - 1] != ';') continue;
        const std::size_t start = at + entry.size();
        const std::size_t end = body.find(';', start);
        // The last entry may lack a semicolon, in which case its value runs to the end of the
        // style.
        return read(body.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    }
    return std::nullopt;
}

// Identifies a bitmap in rasterize_icon's cache. The id carries the kind with its parameters, and
// the tint is held as bytes, so colours that round to the same bytes share one bitmap. The
// defaulted comparison supplies the ordering that std::map needs.
struct CacheKey {
    IconId id;
    std::uint32_t height;
    std::array<std::uint8_t, 4> rgba;
    auto operator<=>(const CacheKey&) const = default;
};

std::uint8_t byte_of(float v) {
    // NaN is handled apart because clamp would pass it on, and converting it to an integer is
    // undefined. Values outside 0 to 1 go to the nearer end, and 0.5 becomes 128.
    const double c = std::isnan(v) ? 0.0 : std::clamp(double(v), 0.0, 1.0);
    return std::uint8_t(std::round(c * 255));
}

}  // namespace

// Unpacks the id and builds the icon's SVG, with the tint still open as currentColor or a quoted
// #666. The byte at bits 8 to 15 is the first parameter: a picture number, a name index, a gap or
// a dash code. An unknown picture or kind gives an empty text, which callers must expect.
std::string icon_svg_text(IconId id) {
    const IconKind kind = toolbar::icon_kind(id);
    const std::uint8_t p1 = std::uint8_t(id >> 8);
    switch (kind) {
        case IconKind::ChartType:
            // The picture number comes from the id unchecked, so a value of 14 or more must stop
            // here before it indexes the table.
            if (p1 >= kChartTypePictures.size()) return {};
            return svg("24", "24", "0 0 24 24", grey(kChartTypePictures[p1]));
        case IconKind::Named: return named_svg(p1);
        // Bit 16, just above the gap byte, selects the wavy form.
        case IconKind::BreakStyle: return break_style_svg(p1, (id >> 16) & 1);
        case IconKind::LineStyle: {
            const std::uint16_t tenths = std::uint16_t(id >> 8);
            const std::uint8_t dash = std::uint8_t(id >> 24);
            return std::string("<svg width=\"56\" height=\"16\" viewBox=\"0 0 56 16\" ") + kNs +
                   "><line x1=\"2\" y1=\"8\" x2=\"54\" y2=\"8\" stroke=\"currentColor\" stroke-width=\"" +
                   plain_decimal(tenths / 10.0) + "\"" + dash_attribute(dash) +
                   " stroke-linecap=\"round\" shape-rendering=\"geometricPrecision\"/></svg>";
        }
        case IconKind::DashPreview:
            return std::string("<svg width=\"60\" height=\"16\" viewBox=\"0 0 60 16\" ") + kNs +
                   "><line x1=\"0\" y1=\"8\" x2=\"60\" y2=\"8\" stroke=\"#666\" stroke-width=\"2\"" + dash_attribute(p1) +
                   " stroke-linecap=\"round\"/></svg>";
        default: return fixed_svg(kind);
    }
}

// Width over height as declared in the root tag, for example 56 / 18 = 3.11 for a break style. The
// search ends at the first '>' so that sizes of inner rectangles are not taken for the icon's own.
// An empty text or an unreadable size gives a square.
double icon_aspect_ratio(IconId id) {
    const std::string text = icon_svg_text(id);
    const std::size_t close = text.find('>');
    if (close == std::string::npos) return 1.0;
    const std::string_view tag = std::string_view(text).substr(0, close + 1);
    const auto w = tag_length(tag, "width"), h = tag_length(tag, "height");
    // Written as a negated comparison so that NaN is refused along with zero and negative heights.
    if (!w || !h || !(*h > 0)) return 1.0;
    return *w / *h;
}

// rasterize_icon takes its bitmap width from here too, so a layout that reserves this width
// matches the bitmap it later receives.
std::uint32_t icon_width_for_height(IconId id, std::uint32_t height) {
    return icon_raster_width(icon_aspect_ratio(id), height);
}

double icon_nominal_height(IconId id) {
    const std::string text = icon_svg_text(id);
    // This takes the first height in double quotes anywhere in the text. It is the root's, because
    // the root comes first and the shapes inside use single quotes. The 9 added below is the
    // length of the searched text.
    const std::size_t at = text.find(" height=\"");
    if (at == std::string::npos) return 16;
    const std::size_t start = at + 9;
    return parse_double(std::string_view(text).substr(start, text.find('"', start) - start)).value_or(16);
}

namespace {

// One <text> element of an icon (the catalogue's own form: attributes in
// single or double quotes, a plain text without markup, a rotation about
// its anchor).
struct IconText {
    // Taken over as it stands between the tags; entities are not decoded.
    std::string text;
    // Position and size are in SVG units, with y on the baseline. The defaults equal the fallbacks
    // split_icon_texts uses for a missing or unreadable attribute.
    double x = 0, y = 0, size = 10, rotate_degrees = 0;
    std::uint32_t weight = 400;
    double anchor = 0;  // 0 start, 0.5 middle, 1 end
    // Red in the high byte of the lower three; stays black when the fill is not a #RRGGBB colour.
    std::uint32_t rgb = 0;
};

std::optional<std::string> icon_text_attribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const std::size_t eq = at + name.size();
        // A match counts as an attribute name if a space stands before it and an equals sign after
        // it. Looking for x, the search passes the x in "<text" because an e precedes it, and goes
        // on to " x=".
        if (at == 0 || tag[at - 1] != ' ' || eq + 1 >= tag.size() || tag[eq] != '=') continue;
        const char quote = tag[eq + 1];
        if (quote != '\'' && quote != '"') continue;
        // The value ends at the same kind of quote that opened it, so the other kind may occur
        // inside.
        const std::size_t end = tag.find(quote, eq + 2);
        if (end == std::string_view::npos) return std::nullopt;
        return std::string(tag.substr(eq + 2, end - eq - 2));
    }
    return std::nullopt;
}

// The SVG without its text elements, and those texts.
std::pair<std::string, std::vector<IconText>> split_icon_texts(const std::string& svg_text) {
    std::pair<std::string, std::vector<IconText>> out;
    // The first character not yet copied to the output. Each round copies the stretch before a
    // text element and then sets this behind the element.
    std::size_t from = 0;
    for (std::size_t at = svg_text.find("<text "); at != std::string::npos; at = svg_text.find("<text ", from)) {
        const std::size_t open_end = svg_text.find('>', at);
        const std::size_t close = open_end == std::string::npos ? open_end : svg_text.find("</text>", open_end);
        // An element that is not closed ends the search, and the append after the loop keeps it in
        // the SVG with the rest.
        if (close == std::string::npos) break;
        out.first.append(svg_text, from, at - from);
        const std::string_view tag(svg_text.data() + at, open_end - at);
        IconText t;
        t.text = svg_text.substr(open_end + 1, close - open_end - 1);
        auto number = [&](std::string_view name, double fallback) {
            const auto v = icon_text_attribute(tag, name);
            return v ? parse_double(*v).value_or(fallback) : fallback;
        };
        t.x = number("x", 0);
        t.y = number("y", 0);
        t.size = number("font-size", 10);
        // Clamped as a double before the conversion, since converting a negative or very large
        // number to an unsigned integer would be undefined.
        t.weight = std::uint32_t(std::clamp(number("font-weight", 400), 100.0, 900.0));
        const auto anchor = icon_text_attribute(tag, "text-anchor");
        t.anchor = anchor == "middle" ? 0.5 : anchor == "end" ? 1.0 : 0.0;
        // Exactly a hash and six hex digits are read. The tint arrives this way too, as
        // rasterize_icon has replaced currentColor before it splits the text.
        if (const auto fill = icon_text_attribute(tag, "fill"); fill && fill->size() == 7 && (*fill)[0] == '#')
            std::from_chars(fill->data() + 1, fill->data() + 7, t.rgb, 16);
        // Reads just the angle: "rotate(-45 14 8)" gives -45. The centre is not read, because the
        // catalogue turns its texts about their own anchor.
        if (const auto turn = icon_text_attribute(tag, "transform"); turn && turn->starts_with("rotate("))
            t.rotate_degrees = parse_double(turn->substr(7, turn->find_first_of(" ,)", 7) - 7)).value_or(0);
        out.second.push_back(std::move(t));
        // Skips the seven characters of the closing tag.
        from = close + 7;
    }
    out.first.append(svg_text, from, std::string::npos);
    return out;
}

// Paints the texts over the icon's pixels (ARGB32 premultiplied, as Cairo
// keeps them), `scale` pixels per SVG unit.
void paint_icon_texts(const std::vector<IconText>& texts, double scale, toolkit::Image& pixels) {
    // Without a font set the icon keeps its shapes and goes without its texts.
    if (!icon_font_database()) return;
    // One renderer per thread, made on that thread's first text icon and kept for later ones, so
    // threads do not share its state.
    thread_local toolkit::Renderer renderer(icon_font_database());
    toolkit::PaintList list;
    for (const IconText& t : texts) {
        toolkit::TextShape shape;
        shape.text = t.text;
        shape.font.size = t.size * scale;
        shape.font.weight = int(t.weight);
        shape.color = toolkit::Color::rgb(t.rgb);
        auto laid = renderer.layout(shape);
        // A text that cannot be laid out, or has no line to take a baseline from, is left out and
        // the others are still painted.
        if (!laid || (*laid)->lines().empty()) continue;
        // SVG places a text by its anchor on the baseline, the toolkit by the corner of the
        // laid-out box, so ax and ay are the way from the corner to the anchor. A text 12 wide
        // with its baseline at 6, centred on (14, 17) at scale 1, gives ax = 6 and ay = 6 and the
        // origin (8, 11).
        const double ax = t.anchor * (*laid)->size().width, ay = (*laid)->lines().front().baseline;
        // Turned about the anchor, as the SVG's rotate(a x y) turns it.
        const double turn = t.rotate_degrees * 3.14159265358979323846 / 180;
        shape.rotation = turn;
        // The offset is turned with the text, so the anchor stays put at any angle. At 90 degrees
        // the cosine is 0 and the sine 1, and the origin becomes (x + ay, y - ax).
        shape.origin = {t.x * scale - (ax * std::cos(turn) - ay * std::sin(turn)),
                        t.y * scale - (ax * std::sin(turn) + ay * std::cos(turn))};
        list.add(std::move(shape));
    }
    if (!list.shapes.empty()) (void)renderer.paint(list, pixels);
}

}  // namespace

std::shared_ptr<toolkit::FontSet> icon_font_database() {
    // Built once per process and never destroyed (a warm-up thread may still
    // hold it when the process ends).
    static std::once_flag once;
    static std::shared_ptr<toolkit::FontSet>* database = nullptr;
    // Callers on other threads wait here until the first one has built the set, so all of them see
    // the finished pointer.
    std::call_once(once, [] {
        auto created = toolkit::FontSet::create(toolkit::installed_font_families());
        // A failed creation is stored as null and not tried again in this process, so callers must
        // check for null.
        database = new std::shared_ptr<toolkit::FontSet>(created ? *created : nullptr);
    });
    return *database;
}

// Meant to run ahead of the first text icon, whose painting would otherwise include the font set's
// construction. A painter that comes while this runs waits for it.
void warm_icon_fonts() {
    (void)icon_font_database();  // the one-time build; the painters share what it made
}

// Builds the SVG, puts the tint into its text, lets librsvg draw the shapes and the toolkit the
// texts, and keeps the result for the next request. The bitmap holds premultiplied pixels, is
// exactly height rows tall and is shared with the cache, hence const. Null means an unknown icon,
// a height of 0 or above 4096, or a failed render; failures are not cached, so the next call tries
// again.
std::shared_ptr<const BitmapPixels> rasterize_icon(IconId id, std::uint32_t height, KitColor colour) {
    const std::array<std::uint8_t, 4> rgba{byte_of(colour.r), byte_of(colour.g), byte_of(colour.b), byte_of(colour.a)};
    // A cache per thread needs no lock. Bitmaps stay in it until the thread ends, one for each
    // combination of id, height and tint that was drawn.
    thread_local std::map<CacheKey, std::shared_ptr<const BitmapPixels>> cache;
    const CacheKey key{id, height, rgba};
    if (auto hit = cache.find(key); hit != cache.end()) return hit->second;

    std::string text = icon_svg_text(id);
    if (text.empty() || height == 0 || height > 4096) return nullptr;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex = "#";
    // Two hex digits per channel: 0x1A gives '1' from the high four bits and 'A' from the low
    // four. Alpha is left out here and applied to the finished pixels.
    for (int i = 0; i < 3; ++i) hex += {kHex[rgba[i] >> 4], kHex[rgba[i] & 15]};
    text = replace_all(text, "currentColor", hex);
    // Both quotes are part of the search, so longer colours such as #666666 and single-quoted ones
    // are not touched.
    text = replace_all(text, "\"#666\"", "\"" + hex + "\"");

    // Texts are set apart, with the icon font database.
    auto [shapes_text, texts] = split_icon_texts(text);
    text = std::move(shapes_text);
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), gsize(text.size()), &error);
    if (!handle) {
        // GLib hands the error over to the caller, who has to free it.
        if (error) g_error_free(error);
        return nullptr;
    }
    gdouble svg_w = 0, svg_h = 0;
    const bool sized = rsvg_handle_get_intrinsic_size_in_pixels(handle, &svg_w, &svg_h);
    const std::uint32_t width = icon_width_for_height(id, height);
    std::shared_ptr<BitmapPixels> out;
    // A height of zero would make the scale below infinite, so such an icon gives no bitmap.
    if (sized && svg_h > 0) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
        if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
            cairo_t* cr = cairo_create(surface);
            const double scale = double(height) / svg_h;
            // The drawing fills the height exactly and takes its width in proportion. A 56 by 18
            // icon at height 32 has a scale of 1.78 and a width of 99.6, while the bitmap's width
            // is a whole number, so the two can differ by a fraction of a pixel.
            const RsvgRectangle viewport{0, 0, svg_w * scale, svg_h * scale};
            if (rsvg_handle_render_document(handle, cr, &viewport, nullptr)) {
                // Cairo requires a flush before its pixel memory is read directly.
                cairo_surface_flush(surface);
                out = std::make_shared<BitmapPixels>();
                out->width = width;
                out->height = height;
                out->bgra.resize(std::size_t(width) * height * 4);
                const int stride = cairo_image_surface_get_stride(surface);
                const unsigned char* data = cairo_image_surface_get_data(surface);
                // Rows are copied one at a time because the surface's stride is its own choice and
                // need not equal width * 4.
                for (std::uint32_t y = 0; y < height; ++y)
                    std::memcpy(out->bgra.data() + std::size_t(y) * width * 4, data + std::size_t(y) * std::size_t(stride),
                                std::size_t(width) * 4);
                if (!texts.empty()) {
                    // SVG units are pixels of the declared size here: the
                    // catalogue's text icons declare their view box's size.
                    toolkit::Image pixels = toolkit::Image::filled(int(width), int(height));
                    // The texts are blended over the shapes, so the image must start with the
                    // pixels drawn so far. The copies in both directions rely on the image holding
                    // four bytes per pixel without gaps between rows.
                    std::memcpy(pixels.pixels.data(), out->bgra.data(), out->bgra.size());
                    paint_icon_texts(texts, double(height) / svg_h, pixels);
                    std::memcpy(out->bgra.data(), pixels.pixels.data(), out->bgra.size());
                }
                // The pixels are premultiplied, so all four bytes shrink together: with an alpha
                // of 128 a byte of 200 becomes 100. This has to follow the texts, or they would
                // stay opaque on a faded icon.
                if (rgba[3] < 255)
                    for (std::uint8_t& b : out->bgra) b = std::uint8_t(std::lround(double(b) * rgba[3] / 255.0));
            }
            // A failed render skips the block above but still comes through here, so context,
            // surface and handle are released on both paths and out stays null.
            cairo_destroy(cr);
        }
        cairo_surface_destroy(surface);
    }
    g_object_unref(handle);
    if (!out) return nullptr;
    cache[key] = out;
    return out;
}

// Draws a caller's SVG into a square bitmap of size by size pixels. Unlike rasterize_icon it
// applies no tint, keeps no cache and leaves text elements to librsvg. Null means a size of 0 or
// above 4096, text that cannot be parsed, or a failed render.
std::shared_ptr<const BitmapPixels> render_svg_icon(std::string_view svg_text, std::uint32_t size) {
    if (size == 0 || size > 4096) return nullptr;
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg_text.data()), gsize(svg_text.size()), &error);
    if (!handle) {
        if (error) g_error_free(error);
        return nullptr;
    }
    gdouble w = 0, h = 0;
    std::shared_ptr<BitmapPixels> out;
    // Both sides must be positive, as the width is the divisor of the scale.
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0 && h > 0) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(size), int(size));
        if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
            cairo_t* cr = cairo_create(surface);
            // The width alone sets the scale, and the drawing starts at the top-left. A 24 by 12
            // SVG at size 48 is doubled to 48 by 24 and leaves the lower half transparent; one
            // taller than wide is cut off at the bottom.
            const double scale = double(size) / w;
            const RsvgRectangle viewport{0, 0, w * scale, h * scale};
            if (rsvg_handle_render_document(handle, cr, &viewport, nullptr)) {
                cairo_surface_flush(surface);
                out = std::make_shared<BitmapPixels>();
                out->width = out->height = size;
                out->bgra.resize(std::size_t(size) * size * 4);
                const int stride = cairo_image_surface_get_stride(surface);
                const unsigned char* data = cairo_image_surface_get_data(surface);
                for (std::uint32_t y = 0; y < size; ++y)
                    std::memcpy(out->bgra.data() + std::size_t(y) * size * 4, data + std::size_t(y) * std::size_t(stride),
                                std::size_t(size) * 4);
            }
            cairo_destroy(cr);
        }
        cairo_surface_destroy(surface);
    }
    g_object_unref(handle);
    return out;
}

// Bundles the three questions a kit view asks about an icon: its proportions, its pixels at a
// height and tint, and its own height. The functions capture nothing, so the result can be copied
// and kept freely.
IconSource kit_icon_source() {
    return IconSource{[](IconId id) { return icon_aspect_ratio(id); },
                      [](IconId id, std::uint32_t height, KitColor tint) { return rasterize_icon(id, height, tint); },
                      [](IconId id) { return icon_nominal_height(id); }};
}

}  // namespace kg::addin::kit
