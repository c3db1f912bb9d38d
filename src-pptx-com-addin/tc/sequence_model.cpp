/*
 * Builds the plain model of a sequence chart by following references from the chart's root object
 * to its table, and from there to series, categories, cells and labels. The series come first,
 * because groups, cells and anchors refer to them by index. The walk over the categories then
 * fills the values and, along the way, collects the anchors and label boxes that the legend
 * position and the arrows need afterwards. Last, the classes reachable from the root are compared
 * with a table of features, to list what the model does not carry. Whatever is missing or
 * malformed leaves a default or an empty optional.
 */
#include "src-pptx-com-addin/tc/sequence_model.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "base/float_text.h"
#include "base/number_text.h"
#include "base/numbers.h"
#include "base/unicode_text.h"

namespace kg::tc {

namespace {

// Gives the number in the reference without checking that such an object exists; the callers use
// it as a key for anchors and axes.
std::optional<std::uint64_t> ref_number(const TcDocument& doc, const XmlNode* node, std::string_view name) {
    auto v = attribute_value(doc.find_child(node, name), "idref");
    return v ? read_unsigned(*v) : std::nullopt;
}

// The child itself, or the object its idref names (missing when that
// object does not exist).
const XmlNode* value_source(const TcDocument& doc, const XmlNode* node, std::string_view name) {
    const XmlNode* f = doc.find_child(node, name);
    if (f == nullptr) return nullptr;
    // An idref means the value is stored in a shared object; without one the child holds it
    // itself.
    if (attribute_value(f, "idref")) return doc.resolve_idref(f);
    return f;
}

// Whole numbers below 1e15 lose their fraction, so a category stored as 2020.0 reads "2020", while
// 12.5 goes through plain_decimal. A variant that is neither text nor number gives an empty
// string.
std::string printed(const TcVariant& v) {
    if (const auto* t = std::get_if<TcText>(&v)) return t->text;
    if (const auto* d = std::get_if<double>(&v)) {
        if (std::fabs(*d) < 1e15 && std::trunc(*d) == *d) return std::to_string(saturating_cast<std::int64_t>(*d));
        return plain_decimal(*d);
    }
    return "";
}

// Text that spells a number counts as a value too. Anything else gives nullopt rather than 0, so
// an empty cell stays distinct from a zero.
std::optional<double> cell_value(const TcDocument& doc, const XmlNode* cell) {
    const XmlNode* src = value_source(doc, cell, "m_varsrcAbsolute");
    if (src == nullptr) return std::nullopt;
    const TcVariant v = doc.read_variant(src);
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* t = std::get_if<TcText>(&v)) return parse_float_text(trim_unicode_space(t->text));
    return std::nullopt;
}

// Accepts "m_prec" alone or followed by digits: "m_prec12" passes, "m_precUser" does not.
bool is_prec_field(std::string_view name) {
    if (name.substr(0, 6) != "m_prec") return false;
    return std::all_of(name.begin() + 6, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The label's own format wins. Otherwise the objects listed under the value source are tried in
// order, and the first one that has a format field decides. `label` must not be null, `source` may
// be.
std::optional<TcNumberFormat> label_format(const TcDocument& doc, const XmlNode* label, const XmlNode* source) {
    if (const XmlNode* p = label->child("m_prec")) return doc.read_number_format(p);
    if (source == nullptr) return std::nullopt;
    for (const XmlNode* o : doc.elem_refs(source->child("m_ctextvar"))) {
        const XmlNode* last = nullptr;
        for (const XmlNode& c : o->children)
            if (c.is_element() && is_prec_field(c.name)) last = &c;
        // Within one object the last matching field counts, which is why the loop above runs to
        // its end.
        if (last != nullptr) return doc.read_number_format(last);
    }
    return std::nullopt;
}

// A box has to start from a real rectangle through box_of; growing a default one would pull in the
// point (0, 0).
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    void grow(const TcRect& r) {
        left = nan_min(left, r.left);
        top = nan_min(top, r.top);
        right = nan_max(right, r.right);
        bottom = nan_max(bottom, r.bottom);
    }
};

Box box_of(const TcRect& r) { return Box{r.left, r.top, r.right, r.bottom}; }

// Class names and the wording reported for them. Two classes share one wording, so the report at
// the end removes duplicates by text, not by class.
constexpr std::pair<std::string_view, std::string_view> kFeatures[] = {
    {"CSequenceChartGapBreak", "category gaps and their breaks"},
    {"CSequenceChartDataVectorGibbet", "difference arrows"},
    {"CSequenceChartDataVectorInterval", "level difference arrows"},
    {"CSequenceChartValueIndicatorLabel", "the 100% marker"},
    {"CSequenceChartCAGR", "CAGR arrows"},
    {"CSequenceChartDataCAGR", "CAGR arrows"},
    {"CSequenceChartValueLine", "value lines"},
    {"CSequenceChartAxisBreak", "axis breaks"},
};

}  // namespace

// Fields of the root object are read first, so a chart without a table still returns its kind,
// orientation and fonts. From the table on, the order of the blocks matters: series, groups, name
// boxes, categories, legend position, connectors, features.
SequenceChartModel read_sequence_chart(const TcDocument& doc, const XmlNode* root) {
    SequenceChartModel m;
    if (auto k = doc.child_number(root, "m_ect")) m.chart_kind = saturating_cast<std::int64_t>(*k);
    // A missing field compares unequal to 1.0 and so reads as false; the other flags below work
    // the same way.
    m.horizontal = doc.child_number(root, "m_eorient") == 1.0;
    m.gap_width = doc.child_number(root, "m_nGapWidth");
    if (const XmlNode* n = doc.find_child(doc.child_ref(root, "m_pptseqchart"), "m_bstrShapeName")) m.shape_name = own_text(n);
    m.font_size = doc.child_number(doc.find_child(root, "m_font"), "m_nSize");
    if (const XmlNode* n = doc.find_child(doc.find_child(root, "m_font"), "m_bstrNameAscii")) m.font_name = own_text(n);
    m.value_axis_line_visible =
        doc.child_number(doc.find_child(doc.child_ref(root, "m_daxisPrimaryValue"), "m_linestyle"), "m_bVisible") == 1.0;
    const XmlNode* table = doc.child_ref(root, "m_dtable");
    if (table == nullptr) return m;

    m.fill_scheme = doc.scheme_colours(doc.find_child(doc.find_child(table, "m_fillscheme"), "m_internalscheme"));
    // The position in this list is the series index used by the groups, the cells and the anchors.
    // A series is therefore added even when its name or colour is missing.
    const auto series_objects = doc.elem_refs(doc.find_child(table, "m_cscdser"));
    for (const XmlNode* s : series_objects) {
        SequenceSeries series;
        if (const XmlNode* src = value_source(doc, s, "m_varsrc")) series.name = printed(doc.read_variant(src));
        series.colour = doc.read_colour(s);
        if (auto d = doc.child_number(doc.find_child(s, "m_linestyle"), "m_msolinedashstyle"))
            series.dash_style = saturating_cast<std::int64_t>(*d);
        series.dashed = series.dash_style >= 2;
        m.series.push_back(std::move(series));
    }
    // A group carries line type, smoothing and axis for the series whose indices it lists. Indices
    // that do not parse or lie beyond the last series are skipped; if two groups list the same
    // series, the later one wins.
    for (const XmlNode* g : doc.elem_refs(doc.find_child(table, "m_cscdsergrp"))) {
        const auto axis = ref_number(doc, g, "m_scdaxis");
        const bool line = doc.child_number(g, "m_est") == 1.0;
        const bool smooth = doc.child_number(g, "m_bSmoothShape") == 1.0;
        if (const XmlNode* list = doc.find_child(g, "m_vecnIndex"))
            for (const XmlNode& e : list->children) {
                if (!e.is_element() || e.name != "elem") continue;
                auto v = attribute_value(&e, "val");
                auto i = v ? read_unsigned(*v) : std::nullopt;
                if (!i || *i >= m.series.size()) continue;
                m.series[*i].is_line = line;
                m.series[*i].smooth = smooth;
                m.series[*i].axis_id = axis;
            }
    }
    if (const XmlNode* a = doc.child_ref(root, "m_daxisPrimaryValue")) m.primary_value_axis = doc.read_value_axis(a);
    if (const XmlNode* a = doc.child_ref(root, "m_daxisSecondaryValue")) m.secondary_value_axis = doc.read_value_axis(a);

    // Names count as shown when a series has a label of its own or the chart has legend labels.
    m.shows_series_names = std::any_of(series_objects.begin(), series_objects.end(),
                                       [&](const XmlNode* s) { return doc.child_ref(s, "m_scdserlabel") != nullptr; });
    std::vector<const XmlNode*> legend_labels;
    if (auto id = attribute_value(root, "id"))
        if (auto n = read_unsigned(*id)) legend_labels = doc.legend_labels_of(*n);
    if (!legend_labels.empty()) m.shows_series_names = true;
    std::vector<TcRect> name_boxes;
    for (const XmlNode* l : legend_labels)
        if (auto r = doc.read_rect_position(l)) name_boxes.push_back(*r);
    // The series' own labels stand in only when no legend label has a readable rectangle, so the
    // two kinds are not mixed in one box.
    if (name_boxes.empty())
        for (const XmlNode* s : series_objects)
            if (const XmlNode* l = doc.child_ref(s, "m_scdserlabel"))
                if (auto r = doc.read_rect_position(l)) name_boxes.push_back(*r);
    std::optional<Box> names;
    double tallest = 0;
    for (const TcRect& r : name_boxes) {
        if (!names) names = box_of(r);
        else names->grow(r);
        tallest = nan_max(tallest, r.bottom - r.top);
    }
    // In a row, the common box is hardly taller than one name. Three names 12 high side by side
    // give a box 12 high, and 18 > 12 holds; stacked at 0, 14 and 28 they give 40, and it does
    // not. The size test also guards `names`, which is empty without boxes.
    m.series_names_in_row = name_boxes.size() > 1 && 1.5 * tallest > names->bottom - names->top;

    // Anchor ids map to the category and, where known, the series they sit on. Ids in `baseline`
    // are kept apart, since an arrow end there belongs to no data point.
    std::unordered_map<std::uint64_t, AnchorPoint> anchors;
    std::unordered_set<std::uint64_t> baseline;
    std::vector<double> centres;
    std::optional<Box> label_box;
    const auto categories = doc.elem_refs(doc.find_child(table, "ocol"));
    // Each pass adds exactly one entry to categories, category_equals, category_extents and
    // category_sum_labels, so these vectors stay parallel.
    for (std::size_t k = 0; k < categories.size(); ++k) {
        const XmlNode* c = categories[k];
        const XmlNode* src = value_source(doc, c, "m_varsrcCategory");
        m.categories.push_back(src ? printed(doc.read_variant(src)) : "");
        m.category_equals.push_back(doc.child_ref(c, "m_scdscEquals") != nullptr);
        std::optional<double> extent;
        if (const XmlNode* e = value_source(doc, c, "m_varsrcAbsoluteExtent"))
            if (const TcVariant v = doc.read_variant(e); std::holds_alternative<double>(v)) extent = std::get<double>(v);
        m.category_extents.push_back(extent);
        const auto cells = doc.elem_refs(doc.find_child(c, "ocol"));
        // One horizontal centre per category, from its first label with a rectangle. Categories
        // without one add nothing, so an index into `centres` is not a category index.
        for (const XmlNode* cell : cells)
            if (auto r = doc.read_rect_position(doc.child_ref(cell, "m_scdlabel"))) {
                centres.push_back((r->left + r->right) / 2);
                break;
            }
        // A cell's anchor knows its series, and the assignment overwrites an entry a group made
        // earlier. Cells beyond the last series keep only the category.
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (auto a = ref_number(doc, cells[i], "m_anchorVectorConnector"); a && *a != 0)
                anchors[*a] = i < m.series.size() ? AnchorPoint{k, i} : AnchorPoint{k, std::nullopt};
        const auto groups = doc.elem_refs(doc.find_child(c, "m_cscdscgrp"));
        for (const XmlNode* g : groups) {
            if (auto b = ref_number(doc, g, "m_scanchorBaselineVectorConnector"); b && *b != 0) baseline.insert(*b);
            // Anchors reached only through a group get a category but no series. Those already
            // known from a cell are left alone, so the more exact entry survives.
            for (std::uint64_t id : doc.collect_idrefs(g)) {
                if (baseline.count(id)) continue;
                const XmlNode* o = doc.object_by_id(id);
                if (o != nullptr && o->name == "CSequenceChartAnchor" && !anchors.count(id)) anchors[id] = AnchorPoint{k, std::nullopt};
            }
        }
        // Runs over the series, not the cells: a missing cell adds an empty colour, a false label
        // flag and no value, which keeps each series as long as the category list. These entries
        // have to be added before the `continue` below.
        for (std::size_t i = 0; i < m.series.size(); ++i) {
            SequenceSeries& s = m.series[i];
            const XmlNode* cell = i < cells.size() ? cells[i] : nullptr;
            s.segment_colours.push_back(cell ? doc.read_colour(cell) : TcColour{});
            const XmlNode* label = cell ? doc.child_ref(cell, "m_scdlabel") : nullptr;
            s.segment_labels.push_back(label != nullptr);
            // The first cell with a style other than "none" sets the marker for the whole series.
            if (!s.marker_style && cell)
                if (auto style = attribute_value(doc.find_child(doc.find_child(cell, "m_markerprops"), "m_emarkerstyle"), "val");
                    style && *style != "none")
                    s.marker_style = std::string(*style);
            s.values.push_back(cell ? cell_value(doc, cell) : std::nullopt);
            if (label == nullptr) continue;
            if (auto r = doc.read_rect_position(label)) {
                if (!label_box) label_box = box_of(*r);
                else label_box->grow(*r);
            }
            // One format serves the whole chart: the first label that yields one decides, and
            // later labels are asked only while none is found.
            if (!m.label_number_format) m.label_number_format = label_format(doc, label, value_source(doc, cell, "m_varsrcAbsolute"));
            if (!m.label_font_theme_colour) {
                const XmlNode* colour = doc.find_child(label, "m_colFont");
                // The label's own font colour comes first, then that of its text box. Only a
                // positive theme index is taken.
                if (colour == nullptr) colour = doc.find_child(doc.find_child(label, "m_ppttb"), "m_colFont");
                if (auto n = doc.child_number(colour, "m_msothmcolidx"); n && *n > 0)
                    m.label_font_theme_colour = saturating_cast<std::int64_t>(*n);
            }
        }
        bool sum_label = false;
        for (const XmlNode* g : groups)
            if (const XmlNode* s = doc.child_ref(g, "m_scdsumlabel")) {
                sum_label = true;
                m.has_sum_labels = true;
                // As with the segment labels, the first sum label with a format decides for all
                // categories.
                if (!m.sum_label_number_format)
                    m.sum_label_number_format = label_format(doc, s, value_source(doc, g, "m_varsrcAbsoluteSum"));
            }
        m.category_sum_labels.push_back(sum_label);
    }

    // Compares the box of the series names with the box around all segment labels, y growing
    // downwards. With labels from (100, 50) to (400, 250) and names from (20, 60) to (80, 100),
    // the centre (50, 80) lies in the first third both ways, and the names end left of the labels:
    // "leftTop".
    if (label_box && names) {
        const Box& s = *label_box;
        const double cx = (names->left + names->right) / 2, cy = (names->top + names->bottom) / 2;
        const double w3 = (s.right - s.left) / 3, h3 = (s.bottom - s.top) / 3;
        const int column = cx < s.left + w3 ? 0 : cx > s.right - w3 ? 2 : 1;
        const int row = cy < s.top + h3 ? 0 : cy > s.bottom - h3 ? 2 : 1;
        static const char* const kTop[] = {"topLeft", "topCenter", "topRight"};
        static const char* const kBottom[] = {"bottomLeft", "bottomCenter", "bottomRight"};
        static const char* const kLeft[] = {"leftTop", "leftCenter", "leftBottom"};
        static const char* const kRight[] = {"rightTop", "rightCenter", "rightBottom"};
        // Above and below are tested before left, so names that are both above and to the left
        // count as top. Right is also the result when the boxes overlap.
        if (s.top >= names->bottom) m.legend_position = kTop[column];
        else if (names->top >= s.bottom) m.legend_position = kBottom[column];
        else if (s.left >= names->right) m.legend_position = kLeft[row];
        else m.legend_position = kRight[row];
        // The height is kept only when names on the left reach into the first column, whose edge
        // lies half a category step before its centre: centres 100 and 160 put it at 70. The
        // result is a fraction of the label box, 0 at its top and 1 at its bottom; the last
        // condition prevents a division by zero.
        if (centres.size() >= 2 && !m.horizontal && m.legend_position->rfind("left", 0) == 0 &&
            names->right > centres[0] - (centres[1] - centres[0]) / 2 && s.bottom > s.top)
            m.legend_top = std::clamp((names->top - s.top) / (s.bottom - s.top), 0.0, 1.0);
    }
    // Done only after all categories, because an id can be entered as an anchor before the group
    // that marks it as a baseline has been read.
    for (std::uint64_t b : baseline) anchors.erase(b);

    std::set<std::string> unresolved;
    for (const XmlNode* x : doc.elem_refs(doc.find_child(table, "m_cscdveccon"))) {
        ConnectorKind kind;
        if (x->name == "CSequenceChartDataVectorGibbet") kind = ConnectorKind::Difference;
        else if (x->name == "CSequenceChartDataVectorInterval") kind = ConnectorKind::LevelDifference;
        else continue;
        VectorConnector v;
        v.kind = kind;
        if (const XmlNode* n = doc.find_child(doc.find_child(doc.child_ref(x, "m_scdvecconlabel"), "m_ppttb"), "m_bstrShapeName"))
            v.label_shape_name = own_text(n);
        // Empty both when the reference is missing and when its anchor is not tied to a category.
        auto end = [&](std::string_view field) -> std::optional<AnchorPoint> {
            auto id = ref_number(doc, x, field);
            if (!id) return std::nullopt;
            auto it = anchors.find(*id);
            return it == anchors.end() ? std::nullopt : std::optional<AnchorPoint>(it->second);
        };
        auto source = end("m_anchorSource"), sink = end("m_anchorSink");
        if (source && sink) {
            v.source = *source;
            v.sink = *sink;
            m.connectors.push_back(std::move(v));
        } else {
            // An arrow with only one known end is dropped, but its class is remembered so that the
            // feature list below reports it.
            unresolved.insert(x->name);
        }
    }

    // The classes this chart reaches, without walking into other elements.
    std::set<std::string> classes;
    // Marks ids as they are queued, so reference cycles end and shared objects are not queued
    // twice.
    std::unordered_set<std::uint64_t> visited;
    std::vector<const XmlNode*> stack{root};
    while (!stack.empty()) {
        const XmlNode* o = stack.back();
        stack.pop_back();
        classes.insert(o->name);
        for (std::uint64_t id : doc.collect_idrefs(o)) {
            if (id == 0 || !visited.insert(id).second) continue;
            const XmlNode* next = doc.object_by_id(id);
            if (next == nullptr || next->name == "CSmartGrid" || next->name == "CContainerSE") continue;
            // A class name ending in "SE" ends the path unless it is the root's own class.
            if (next->name.size() >= 2 && next->name.compare(next->name.size() - 2, 2, "SE") == 0 && next->name != root->name)
                continue;
            stack.push_back(next);
        }
    }
    // The result follows the order of the table, not that of the document. The two arrow classes
    // are reported only if at least one such arrow could not be resolved; the others are reported
    // as soon as they are reached.
    for (const auto& [cls, text] : kFeatures) {
        if (!classes.count(std::string(cls))) continue;
        const bool connector = cls == "CSequenceChartDataVectorGibbet" || cls == "CSequenceChartDataVectorInterval";
        if (connector && !unresolved.count(std::string(cls))) continue;
        if (std::find(m.unconverted_features.begin(), m.unconverted_features.end(), text) == m.unconverted_features.end())
            m.unconverted_features.emplace_back(text);
    }
    return m;
}

}  // namespace kg::tc
