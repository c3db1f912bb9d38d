/*
 * Reads a chart node of a think-cell document into a pie or scatter model. Both readers take the
 * fonts from the chart node and then follow its m_dtable reference to the colour scheme and the
 * data points. Without that table they return early with what was read so far, so settings held on
 * the chart node itself must be read before that return.
 */
#include "src-pptx-com-addin/tc/chart_models.h"

#include "base/numbers.h"

namespace kg::tc {

namespace {

// nullopt says that the inner node was not found, which callers can tell apart from the text of a
// node that is there.
std::optional<std::string> field_text(const TcDocument& doc, const XmlNode* node, std::string_view field,
                                      std::string_view name) {
    if (const XmlNode* f = doc.find_child(doc.find_child(node, field), name)) return own_text(f);
    return std::nullopt;
}

}  // namespace

PieChartModel read_pie_chart(const TcDocument& doc, const XmlNode* c) {
    PieChartModel m;
    const XmlNode* d = doc.child_ref(c, "m_dtable");
    std::vector<TcColour> scheme;
    const XmlNode* s = nullptr;
    if (d != nullptr) {
        scheme = doc.scheme_colours(doc.find_child(doc.find_child(d, "m_fillscheme"), "m_internalscheme"));
        // Slices come from the first series alone; further series in the table are ignored.
        const auto series = doc.elem_refs(doc.find_child(d, "ocol"));
        if (!series.empty()) s = series.front();
    }
    m.font_size = doc.child_number(doc.find_child(c, "m_font"), "m_nSize");
    m.font_name = field_text(doc, c, "m_font", "m_bstrNameAscii");
    if (const XmlNode* f = doc.find_child(c, "m_precAbsoluteScalar")) m.absolute_format = doc.read_number_format(f);
    if (const XmlNode* f = doc.find_child(c, "m_precRelativeScalar")) m.relative_format = doc.read_number_format(f);
    // Fonts and number formats are already set here; shape name, hole, rotation and slices need a
    // series and keep their defaults.
    if (s == nullptr) return m;
    m.shape_name = field_text(doc, s, "m_pptpiechart", "m_bstrShapeName");
    // Stored as a percentage: 50 becomes 0.5.
    m.hole = doc.child_number(s, "m_nHolePercent").value_or(0) / 100;
    m.rotation = doc.child_number(s, "m_fRotationAngle").value_or(0);
    const auto slices = doc.elem_refs(doc.find_child(s, "ocol"));
    for (std::size_t i = 0; i < slices.size(); ++i) {
        const XmlNode* p = slices[i];
        PieSlice slice;
        const auto stored_index = doc.child_number(p, "m_nIndexInDataSheet");
        // The index is used to pick the scheme colour; a slice without a stored one uses its
        // position in the list.
        const std::uint64_t index = stored_index ? saturating_cast<std::uint64_t>(*stored_index) : i;
        const XmlNode* label = doc.child_ref(p, "m_piedlabel");
        // The first label that yields a theme colour index sets it for the whole chart; labels
        // without one leave the search open for the next slice.
        if (!m.label_font_theme_colour && label != nullptr)
            if (auto n = doc.child_number(doc.find_child(doc.find_child(label, "m_ppttb"), "m_colFont"), "m_msothmcolidx"))
                m.label_font_theme_colour = saturating_cast<std::int64_t>(*n);
        slice.name = doc.variant_text(p, "m_varsrcSeries");
        slice.absolute = doc.variant_number(p, "m_varsrcAbsolute");
        slice.relative = doc.variant_number(p, "m_varsrcRelative");
        slice.colour = doc.read_colour(p);
        // monostate means that the slice has no colour of its own. The scheme repeats when it is
        // shorter than the index: with 6 colours, index 7 takes entry 1. The empty test keeps the
        // modulo from dividing by zero.
        if (std::holds_alternative<std::monostate>(slice.colour) && !scheme.empty())
            slice.colour = scheme[index % scheme.size()];
        if (label != nullptr) slice.label_shape_name = field_text(doc, label, "m_ppttb", "m_bstrShapeName");
        if (const XmlNode* outer = doc.child_ref(p, "m_piedoutlabel"))
            slice.outer_label_shape_name = field_text(doc, outer, "m_ppttb", "m_bstrShapeName");
        // A missing field compares unequal to 1.0 and so counts as not exploded.
        slice.exploded = doc.child_number(p, "m_bExploded") == 1.0;
        m.slices.push_back(std::move(slice));
    }
    return m;
}

ScatterChartModel read_scatter_chart(const TcDocument& doc, const XmlNode* c) {
    ScatterChartModel m;
    m.shape_name = field_text(doc, c, "m_pptscatchart", "m_bstrShapeName");
    m.font_size = doc.child_number(doc.find_child(c, "m_font"), "m_nSize");
    m.font_name = field_text(doc, c, "m_font", "m_bstrNameAscii");
    if (const XmlNode* x = doc.child_ref(c, "m_scatdaxisX")) m.x_axis = doc.read_value_axis(x);
    if (const XmlNode* y = doc.child_ref(c, "m_scatdaxisY")) m.y_axis = doc.read_value_axis(y);
    const XmlNode* d = doc.child_ref(c, "m_dtable");
    if (d == nullptr) return m;
    m.fill_colours = doc.scheme_colours(doc.find_child(doc.find_child(d, "m_fillscheme"), "m_internalscheme"));
    if (const XmlNode* markers = doc.find_child(doc.find_child(d, "m_markerscheme"), "m_internalscheme"))
        for (const XmlNode& e : markers->children)
            if (e.is_element() && e.name == "elem") {
                // An element without a style still adds an entry, so positions in marker_styles
                // match those of the scheme's elem nodes.
                auto style = attribute_value(doc.find_child(&e, "m_emarkerstyle"), "val");
                m.marker_styles.emplace_back(style ? *style : "circle");
            }
    for (const XmlNode* r : doc.elem_refs(doc.find_child(d, "m_cscatdseries")))
        m.series_names.push_back(doc.variant_text(r, "m_varsrc"));
    // One partition with both a polyline and a visible line style is enough to set the flag for
    // the chart.
    for (const XmlNode* t : doc.elem_refs(doc.find_child(d, "m_cscatpartition")))
        if (doc.child_ref(t, "m_pptpolyline") != nullptr &&
            doc.child_number(doc.find_child(t, "m_linestyle"), "m_bVisible") == 1.0) {
            m.partition_lines_visible = true;
            break;
        }
    for (const XmlNode* q : doc.elem_refs(doc.find_child(d, "ocol"))) {
        ScatterPoint p;
        p.text = doc.variant_text(q, "m_varsrcText");
        p.group = doc.variant_text(q, "m_varsrcGroup");
        p.x = doc.variant_number(q, "m_varsrcX");
        p.y = doc.variant_number(q, "m_varsrcY");
        p.size = doc.variant_number(q, "m_varsrcSize");
        p.colour = doc.read_colour(q);
        // Records that the point refers to a label, not what the label says.
        p.has_label = doc.child_ref(q, "m_scatdveclblPrimary") != nullptr;
        m.points.push_back(std::move(p));
    }
    return m;
}

}  // namespace kg::tc
