// Extended charts (chartex parts) with their fixed style and colour parts.
#include <cstdio>

#include "components/model/formula/parser.h"
#include "base/ascii_text.h"
#include "components/engine/io/xlsx/chart_part.h"
#include "components/engine/io/xlsx/file_formulas.h"
#include "formats/xlsx/names.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;
using kg::formats::opc::XmlNode;

namespace {

// What sets one chart kind apart in the written XML. The strings are literals, so the pointers
// stay valid after the struct is copied.
struct ChartexLayout {
    const char* layout_id;
    const char* gap_width;  // null: no category axis
    // Looked at only when gap_width is set, because the value axis is written inside the category
    // axis branch.
    bool value_axis;
    // Type attribute of the numDim element that holds the values; read_chartex_part accepts both
    // "val" and "size" for them.
    const char* dim_type;
};

// Any kind without a case of its own, Histogram among them, falls to the default and is written as
// clusteredColumn. A new extended kind needs a case here and a branch in the layoutId chain of
// read_chartex_part, or it comes back as a histogram.
ChartexLayout chartex_layout(ChartKind kind) {
    switch (kind) {
        case ChartKind::Waterfall: return {"waterfall", "0.5", true, "val"};
        case ChartKind::Funnel: return {"funnel", "0.06", false, "val"};
        case ChartKind::Treemap: return {"treemap", nullptr, false, "size"};
        case ChartKind::Sunburst: return {"sunburst", nullptr, false, "size"};
        case ChartKind::BoxWhisker: return {"boxWhisker", "1", true, "val"};
        default: return {"clusteredColumn", "0", true, "val"};
    }
}

// The rectangle of a single reference to a known sheet (or none).
std::optional<RangeRef> plain_reference(const Workbook& wb, std::string_view text) {
    auto parsed = parse_formula(text, false);
    if (!parsed || !parsed->is<Reference>()) return std::nullopt;
    const Reference& ref = parsed->as<Reference>();
    // A sheet name that the workbook lacks makes the text count as no reference, so a series name
    // such as Gone!A1 is later written as literal text. A reference without a sheet passes, and
    // any other sheet form is refused.
    if (const auto* single = ref.sheet.get_if<SheetSingle>()) {
        if (!sheet_index_by_name(wb, single->name)) return std::nullopt;
    } else if (!ref.sheet.is<SheetLocal>()) {
        return std::nullopt;
    }
    return reference_rect(ref);
}

// Appends the formula to refs and writes a name built from its index instead of the formula
// itself. With two entries already in refs, the new text becomes entry 2 and the element holds the
// prefix followed by 2. The caller needs refs afterwards to know what the names stand for, so
// entries must not be reordered or removed.
std::string formula_element(const Workbook& wb, const std::string& text, std::vector<std::string>& refs) {
    refs.push_back(text);
    const std::string name = std::string(kChartexNamePrefix) + std::to_string(refs.size() - 1);
    const auto rect = plain_reference(wb, text);
    // A range counts as a row when it is one row high and more than one column wide: A1:D1 gets
    // dir="row", while A1, A1:A5 and A1:D5 do not. Text that is no plain reference gets no
    // direction either.
    const bool row = rect && rect->start.row == rect->end.row && rect->end.col > rect->start.col;
    return std::string(row ? "<cx:f dir=\"row\">" : "<cx:f>") + name + "</cx:f>";
}

// Returns an empty string both for no colour and for one the theme can't resolve, which lets the
// caller fall back to an accent with a single test.
std::string cx_srgb(const std::optional<Color>& color, const Theme& theme) {
    if (!color) return {};
    const auto rgb = resolve_color(*color, theme);
    if (!rgb) return {};
    // Six hex digits and the terminator take seven of the eight bytes.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", rgb->r, rgb->g, rgb->b);
    return "<a:srgbClr val=\"" + std::string(buf) + "\"/>";
}

// The theme has accents 1 to 6, so callers bring k into that range first, usually with % 6 + 1.
std::string cx_accent(std::size_t k) { return "<a:schemeClr val=\"accent" + std::to_string(k) + "\"/>"; }

// With box set, the outline repeats the fill colour.
std::string cx_fill(const std::string& c, bool box) {
    return "<cx:spPr><a:solidFill>" + c + "</a:solidFill>" +
           (box ? "<a:ln w=\"9525\"><a:solidFill>" + c + "</a:solidFill></a:ln>" : std::string()) + "</cx:spPr>";
}

std::string cx_text_value(std::string_view t) { return "<cx:txData><cx:v>" + x::escape_xml_text(t) + "</cx:v></cx:txData>"; }

// Follows child names downwards and gives null as soon as a step is missing. A null start is
// accepted too, so calls can be chained without checks in between.
const XmlNode* cx_path(const XmlNode* node, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names) {
        if (node == nullptr) return nullptr;
        node = x::xml_child(*node, n);
    }
    return node;
}

std::string cx_formula_text(std::string_view text) {
    std::string t(trim_ascii_space(text));
    if (t.starts_with('=')) t.erase(0, 1);
    return t;
}

// A formula wins over the cached text beside it, so a linked title or name stays linked instead of
// freezing at its last shown value. A txData element with neither ends the search, and rich text
// is then not tried.
std::optional<std::string> cx_text(const XmlNode* tx) {
    if (tx == nullptr) return std::nullopt;
    if (const XmlNode* data = x::xml_child(*tx, "txData")) {
        if (const XmlNode* f = x::xml_child(*data, "f")) return cx_formula_text(x::xml_text(*f));
        if (const XmlNode* v = x::xml_child(*data, "v")) return x::xml_text(*v);
        return std::nullopt;
    }
    if (const XmlNode* rich = x::xml_child(*tx, "rich")) {
        if (auto text = rich_text_lines(*rich)) return text;
    }
    return std::nullopt;
}

}  // namespace

// Writes the data blocks first and the series after them, and refs fills in that same order.
// Starting from empty refs, two series with categories, values and linked names give entries 0 to
// 3 for the data and 4 and 5 for the names.
std::string write_chartex_part(const Workbook& wb, std::size_t sheet, const Chart& chart, std::vector<std::string>& refs) {
    const ChartexLayout layout = chartex_layout(chart.kind);
    std::string out(x::kXmlDeclaration);
    out += "<cx:chartSpace xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
           "xmlns:cx=\"http://schemas.microsoft.com/office/drawing/2014/chartex\"><cx:chartData>";
    for (std::size_t i = 0; i < chart.series.size(); ++i) {
        const Series& s = chart.series[i];
        // The series index is the id that the dataId element further down repeats; the two must
        // stay equal for a series to find its data.
        out += "<cx:data id=\"" + std::to_string(i) + "\">";
        // A histogram is written without categories even when the series has some.
        if (chart.kind != ChartKind::Histogram && s.categories)
            out += "<cx:strDim type=\"cat\">" + formula_element(wb, *s.categories, refs) + "</cx:strDim>";
        out += "<cx:numDim type=\"" + std::string(layout.dim_type) + "\">" + formula_element(wb, s.values, refs) +
               "</cx:numDim></cx:data>";
    }
    out += "</cx:chartData><cx:chart>";
    if (chart.title && !chart.title->empty())
        out += "<cx:title pos=\"t\" align=\"ctr\" overlay=\"0\"><cx:tx>" + cx_text_value(*chart.title) + "</cx:tx></cx:title>";
    out += "<cx:plotArea><cx:plotAreaRegion>";
    const bool box = chart.kind == ChartKind::BoxWhisker;
    for (std::size_t i = 0; i < chart.series.size(); ++i) {
        const Series& s = chart.series[i];
        char id[64];
        // The last twelve hex digits join the chart id and the series index, so series 2 of chart
        // 5 ends in 000000050002. The mask keeps the index to four digits, and the 38 characters
        // fit the buffer.
        std::snprintf(id, sizeof id, "{00000000-0000-0000-0000-%08X%04X}", chart.id, static_cast<unsigned>(i & 0xFFFF));
        out += "<cx:series layoutId=\"" + std::string(layout.layout_id) + "\" uniqueId=\"" + id + "\">";
        if (s.name) {
            // A linked name is written as a formula plus the text of its first value as a cache.
            // If the reference can't be evaluated or yields nothing, the cache is empty but the
            // link is still written.
            if (plain_reference(wb, *s.name)) {
                auto values = evaluate_chart_reference(wb, sheet, *s.name);
                const std::string shown = values && !values->empty() ? value_display_text(values->front()) : std::string();
                out += "<cx:tx><cx:txData>" + formula_element(wb, *s.name, refs) + "<cx:v>" + x::escape_xml_text(shown) +
                       "</cx:v></cx:txData></cx:tx>";
            } else {
                const std::string_view t = trim_ascii_space(*s.name);
                // A quoted literal loses its outer quotes, so "Sales" is written as Sales. The
                // length test matters for a lone quote character, which is both front and back and
                // would make the substring length wrap around.
                const std::string text = t.size() >= 2 && t.front() == '"' && t.back() == '"'
                                             ? std::string(t.substr(1, t.size() - 2))
                                             : *s.name;
                out += "<cx:tx>" + cx_text_value(text) + "</cx:tx>";
            }
        }
        const std::string own = cx_srgb(s.color, wb.theme);
        // Series without a usable colour cycle through the accents: series 0 gets accent1, series
        // 5 accent6 and series 6 accent1 again. The reader undoes this same cycle, so change both
        // together.
        out += cx_fill(own.empty() ? cx_accent(i % 6 + 1) : own, box);
        // A waterfall marks its negative points even if the series has a colour. Treemap and
        // sunburst colour point by point only while the series has none, since the point fills
        // would otherwise hide it.
        const bool per_point = chart.kind == ChartKind::Waterfall ||
                               ((chart.kind == ChartKind::Treemap || chart.kind == ChartKind::Sunburst) && !s.color);
        if (per_point)
            if (auto values = evaluate_chart_reference(wb, sheet, s.values))
                for (std::size_t k = 0; k < values->size() && k < 10000; ++k) {
                    const Value& v = (*values)[k];
                    if (chart.kind == ChartKind::Waterfall) {
                        // Falling points take the accent after the series default: accent2 for
                        // series 0, and accent1 for series 5 because (5 + 1) % 6 + 1 is 1. Text,
                        // blanks and errors get no point fill.
                        if (v.is_number() && v.as_number() < 0)
                            out += "<cx:dataPt idx=\"" + std::to_string(k) + "\">" + cx_fill(cx_accent((i + 1) % 6 + 1), false) +
                                   "</cx:dataPt>";
                    } else {
                        out += "<cx:dataPt idx=\"" + std::to_string(k) + "\">" + cx_fill(cx_accent(k % 6 + 1), false) + "</cx:dataPt>";
                    }
                }
        if (chart.data_labels)
            out += "<cx:dataLabels><cx:visibility seriesName=\"0\" categoryName=\"0\" value=\"1\"/></cx:dataLabels>";
        // The schema fixes the order of a series' children: text, fill, points, labels, data id,
        // then layout properties. A new element has to go in at its place in that sequence.
        out += "<cx:dataId val=\"" + std::to_string(i) + "\"/>";
        if (chart.kind == ChartKind::Histogram) out += "<cx:layoutPr><cx:binning intervalClosed=\"r\"/></cx:layoutPr>";
        if (chart.kind == ChartKind::Treemap) out += "<cx:layoutPr><cx:parentLabelLayout val=\"overlapping\"/></cx:layoutPr>";
        if (box)
            out += "<cx:layoutPr><cx:visibility meanLine=\"0\" meanMarker=\"1\" nonoutliers=\"0\" outliers=\"1\"/>"
                   "<cx:statistics quartileMethod=\"exclusive\"/></cx:layoutPr>";
        out += "</cx:series>";
    }
    out += "</cx:plotAreaRegion>";
    auto axis_title = [](const std::optional<std::string>& t) {
        return t && !t->empty() ? "<cx:title><cx:tx>" + cx_text_value(*t) + "</cx:tx></cx:title>" : std::string();
    };
    // Treemap and sunburst have no gap width and so write no axes, which also drops their axis
    // titles and gridlines. A funnel writes just axis 0, without y title or gridlines.
    if (layout.gap_width != nullptr) {
        out += "<cx:axis id=\"0\"><cx:catScaling gapWidth=\"" + std::string(layout.gap_width) + "\"/>" +
               axis_title(chart.x_title) + "<cx:tickLabels/></cx:axis>";
        if (layout.value_axis) {
            out += "<cx:axis id=\"1\"><cx:valScaling/>" + axis_title(chart.y_title);
            if (chart.gridlines)
                out += "<cx:majorGridlines><cx:spPr><a:ln w=\"9525\"><a:solidFill><a:schemeClr val=\"tx1\"><a:lumMod "
                       "val=\"25000\"/><a:lumOff val=\"75000\"/></a:schemeClr></a:solidFill></a:ln></cx:spPr>"
                       "</cx:majorGridlines>";
            out += "<cx:tickLabels/></cx:axis>";
        }
    }
    out += "</cx:plotArea>";
    if (chart.legend != LegendPosition::None) {
        // Positions other than bottom, top and left are written as right, and the reader likewise
        // takes an unknown position as right.
        const char* p = chart.legend == LegendPosition::Bottom ? "b"
                      : chart.legend == LegendPosition::Top    ? "t"
                      : chart.legend == LegendPosition::Left   ? "l"
                                                               : "r";
        out += std::string("<cx:legend pos=\"") + p + "\" align=\"ctr\" overlay=\"0\"/>";
    }
    return out + "</cx:chart><cx:spPr><a:solidFill><a:schemeClr val=\"bg1\"/></a:solidFill><a:ln w=\"9525\"><a:solidFill>"
                 "<a:schemeClr val=\"tx1\"><a:lumMod val=\"25000\"/><a:lumOff val=\"75000\"/></a:schemeClr></a:solidFill>"
                 "</a:ln></cx:spPr></cx:chartSpace>";
}

// The result is the same for every chart: each entry gets the same neutral references, with text
// in the theme's tx1 colour.
std::string write_chart_style_part() {
    static constexpr const char* kEntries[] = {
        "axisTitle", "categoryAxis", "chartArea", "dataLabel", "dataLabelCallout", "dataPoint", "dataPoint3D",
        "dataPointLine", "dataPointMarker", "dataPointMarkerLayout", "dataPointWireframe", "dataTable", "downBar",
        "dropLine", "errorBar", "floor", "gridlineMajor", "gridlineMinor", "hiLoLine", "leaderLine", "legend",
        "plotArea", "plotArea3D", "seriesAxis", "seriesLine", "title", "trendline", "trendlineLabel", "upBar",
        "valueAxis", "wall"};
    std::string out(x::kXmlDeclaration);
    out += "<cs:chartStyle xmlns:cs=\"http://schemas.microsoft.com/office/drawing/2012/chartStyle\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" id=\"201\">";
    for (const char* name : kEntries) {
        const std::string n = name;
        // This entry carries attributes instead of the style references, so it can't go through
        // the common form below.
        if (n == "dataPointMarkerLayout") {
            out += "<cs:dataPointMarkerLayout symbol=\"circle\" size=\"5\"/>";
            continue;
        }
        out += "<cs:" + n + "><cs:lnRef idx=\"0\"/><cs:fillRef idx=\"0\"/><cs:effectRef idx=\"0\"/><cs:fontRef "
               "idx=\"minor\"><a:schemeClr val=\"tx1\"/></cs:fontRef></cs:" + n + ">";
    }
    return out + "</cs:chartStyle>";
}

std::string write_chart_colors_part() {
    std::string out(x::kXmlDeclaration);
    out += "<cs:colorStyle xmlns:cs=\"http://schemas.microsoft.com/office/drawing/2012/chartStyle\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" meth=\"cycle\" id=\"10\">";
    for (std::size_t k = 1; k <= 6; ++k) out += cx_accent(k);
    return out + "<cs:variation/></cs:colorStyle>";
}

// Collects the data blocks first, then joins them to the series by id. Gives nothing when there is
// no plot region, no series that counts, or a layout it doesn't know.
std::optional<Chart> read_chartex_part(const XmlNode& root) {
    const XmlNode* chart_el = x::xml_child(root, "chart");
    const XmlNode* plot = cx_path(chart_el, {"plotArea"});
    const XmlNode* region = cx_path(plot, {"plotAreaRegion"});
    // A region proves that the chart and plot area elements exist too, which is why both are
    // dereferenced further down without a check.
    if (region == nullptr) return std::nullopt;
    struct Data {
        std::string id;
        std::optional<std::string> categories, values;
    };
    std::vector<Data> data;
    auto dim_text = [](const XmlNode* dim) -> std::optional<std::string> {
        const XmlNode* f = dim != nullptr ? x::xml_child(*dim, "f") : nullptr;
        if (f == nullptr) return std::nullopt;
        return formula_text_from_file(cx_formula_text(x::xml_text(*f)));
    };
    if (const XmlNode* chart_data = x::xml_child(root, "chartData"))
        for (const XmlNode* d : x::xml_children(*chart_data, "data")) {
            Data entry;
            entry.id = std::string(x::xml_attr(*d, "id").value_or(""));
            const XmlNode* cat = nullptr;
            // String categories are looked for first, so a numeric dimension of type cat or x
            // serves as categories only when no string one matched.
            for (const XmlNode* s : x::xml_children(*d, "strDim")) {
                const std::string_view t = x::xml_attr(*s, "type").value_or("");
                if (t == "cat" || t == "x") {
                    cat = s;
                    break;
                }
            }
            const XmlNode* val = nullptr;
            for (const XmlNode* n : x::xml_children(*d, "numDim")) {
                const std::string_view t = x::xml_attr(*n, "type").value_or("");
                if (cat == nullptr && (t == "cat" || t == "x")) cat = n;
                // The first value dimension wins; later ones in the same block are ignored.
                if (val == nullptr && (t == "val" || t == "size" || t == "y")) val = n;
            }
            entry.categories = dim_text(cat);
            entry.values = dim_text(val);
            data.push_back(std::move(entry));
        }
    Chart chart;
    // Counts accepted series, including those past the limit below, and gives the position used
    // for the default colour.
    std::size_t taken = 0;
    for (const XmlNode* ser : x::xml_children(*region, "series")) {
        const std::string_view layout = x::xml_attr(*ser, "layoutId").value_or("");
        ChartKind kind;
        // A Pareto line is passed over without being counted, so it doesn't shift the colours of
        // the series after it. A part holding nothing else gives no chart.
        if (layout == "paretoLine") continue;
        if (layout == "clusteredColumn") kind = ChartKind::Histogram;
        else if (layout == "waterfall") kind = ChartKind::Waterfall;
        else if (layout == "funnel") kind = ChartKind::Funnel;
        else if (layout == "treemap") kind = ChartKind::Treemap;
        else if (layout == "sunburst") kind = ChartKind::Sunburst;
        else if (layout == "boxWhisker") kind = ChartKind::BoxWhisker;
        else return std::nullopt;
        // The first counted series sets the kind of the whole chart; later ones need only have a
        // known layout.
        if (taken == 0) chart.kind = kind;
        // At most 255 series are kept. The rest still pass the layout check above, so an unknown
        // layout among them rejects the chart.
        if (chart.series.size() >= 255) {
            ++taken;
            continue;
        }
        Series s;
        if (const XmlNode* id = x::xml_child(*ser, "dataId")) {
            const std::string_view want = x::xml_attr(*id, "val").value_or("");
            for (const Data& d : data)
                if (d.id == want) {
                    // Categories are taken only together with values. The first block with the id
                    // ends the search even if it has no values, and the series then keeps its
                    // default ones.
                    if (d.values) {
                        s.values = *d.values;
                        s.categories = d.categories;
                    }
                    break;
                }
        }
        s.name = cx_text(x::xml_child(*ser, "tx"));
        if (const XmlNode* f = cx_path(ser, {"spPr", "solidFill"})) {
            s.color = read_drawing_color(*f);
            // Theme colours 4 to 9 are accents 1 to 6, so this is the fill the writer gives an
            // uncoloured series: for the eighth, 7 % 6 + 4 is 5, accent2. Dropping it leaves the
            // series automatic after a save and reload.
            if (s.color && *s.color == Color::from_theme(static_cast<std::uint8_t>(taken % 6 + 4))) s.color.reset();
        }
        if (const XmlNode* vis = cx_path(ser, {"dataLabels", "visibility"}))
            if (x::xml_attr_bool(*vis, "value") == true) chart.data_labels = true;
        chart.series.push_back(std::move(s));
        ++taken;
    }
    if (taken == 0) return std::nullopt;
    const XmlNode* legend = x::xml_child(*chart_el, "legend");
    if (legend == nullptr) {
        chart.legend = LegendPosition::None;
    } else {
        const std::string_view pos = x::xml_attr(*legend, "pos").value_or("");
        chart.legend = pos == "b" ? LegendPosition::Bottom : pos == "t" ? LegendPosition::Top
                     : pos == "l" ? LegendPosition::Left : LegendPosition::Right;
    }
    chart.title = cx_text(cx_path(chart_el, {"title", "tx"}));
    // Cleared first so that gridlines come from the file alone; major gridlines on any axis turn
    // them on.
    chart.gridlines = false;
    for (const XmlNode* axis : x::xml_children(*plot, "axis")) {
        const std::string_view id = x::xml_attr(*axis, "id").value_or("");
        // Ids 0 and 1 are the category and value axes as the writer numbers them. Titles of axes
        // with other ids are not read.
        if (id == "0") chart.x_title = cx_text(cx_path(axis, {"title", "tx"}));
        if (id == "1") chart.y_title = cx_text(cx_path(axis, {"title", "tx"}));
        if (x::xml_child(*axis, "majorGridlines") != nullptr) chart.gridlines = true;
    }
    // The style is not read from the part; every chart read here gets the same number.
    chart.style = 2;
    return chart;
}

namespace {

// Whether a text of the part sets a font (size, bold, italic, colour,
// typeface); at most 200,000 elements are looked at.
bool sets_a_font(const XmlNode& node, std::size_t& visited) {
    for (const XmlNode& child : node.children) {
        // The counter is shared by the whole recursion, so the limit covers the full tree and not
        // one branch. Text nodes are skipped before they are counted, and once past the limit no
        // further element is entered.
        if (!child.is_element() || ++visited > 200000) continue;
        const std::string_view name = x::local_name(child.name);
        if (name == "rPr" || name == "defRPr") {
            // The presence of an attribute is enough, whatever its value: b="0" also counts as
            // setting a font.
            for (std::string_view attr : {"sz", "b", "i"})
                if (x::xml_attr(child, attr)) return true;
            if (x::xml_child(child, "solidFill") != nullptr || x::xml_child(child, "latin") != nullptr) return true;
        }
        if (sets_a_font(child, visited)) return true;
    }
    return false;
}

}  // namespace

// Gives one line at most, however many texts set a font, because the search stops at the first.
std::vector<std::string> chartex_details_not_kept(const XmlNode& root) {
    std::size_t visited = 0;
    if (sets_a_font(root, visited)) return {"fonts of histograms, waterfalls and the other extended kinds"};
    return {};
}

}  // namespace kg::sheet::io
