/*
 * Parses the slide's XML into one tree and answers questions about it. The direct children of the
 * root are the objects; they refer to each other by id, and an index built on opening turns an id
 * into a node. The readers take a node, pick the child that fits the document's version, follow
 * references where needed and return plain values, with empty results for missing or malformed
 * data. Returned node pointers point into the tree, so the document has to outlive them. Finding
 * the element that owns a shape walks the container's elements once and keeps the result for later
 * calls.
 */
#include "src-pptx-com-addin/tc/tc_document.h"

#include <charconv>
#include <cmath>
#include <unordered_set>

#include "base/float_text.h"
#include "base/number_text.h"
#include "base/numbers.h"
#include "base/unicode_text.h"
#include "formats/pptx/units.h"

namespace kg::tc {

namespace {

// A missing attribute and one that is not a plain unsigned number look the same to the caller.
std::optional<std::uint64_t> attr_unsigned(const XmlNode* node, std::string_view name) {
    auto v = attribute_value(node, name);
    return v ? read_unsigned(*v) : std::nullopt;
}

// A number field name F, or F followed by ASCII digits only.
bool is_field(std::string_view name, std::string_view field) {
    if (name.substr(0, field.size()) != field) return false;
    for (char c : name.substr(field.size()))
        if (c < '0' || c > '9') return false;
    return true;
}

// Searches from the back, so the last matching field wins. Unlike find_child it ignores version
// bounds and accepts a digit suffix: "m_strPrefix2" matches "m_strPrefix".
const XmlNode* last_field(const XmlNode* node, std::string_view field) {
    if (node == nullptr) return nullptr;
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
        if (it->is_element() && is_field(it->name, field)) return &*it;
    return nullptr;
}

// NaN, the infinities and both zeros are spelled out here, so plain_decimal sees only finite
// numbers other than zero.
std::string number_text(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
    if (x == 0) return std::signbit(x) ? "-0" : "0";
    return plain_decimal(x);
}

}  // namespace

std::optional<std::string_view> theme_slot_name(std::int64_t index) {
    // The range is checked before the narrowing cast, so a large index cannot wrap into a valid
    // slot.
    if (index < 1 || index > 16) return std::nullopt;
    return formats::pptx::scheme_name(static_cast<std::int32_t>(index));
}

// Accepts the whole text or nothing: "7" and "+7" give 7, while "", "-7", " 7", "7a" and numbers
// beyond 64 bits give nullopt. The plus is removed by hand because from_chars does not take one.
std::optional<std::uint64_t> read_unsigned(std::string_view t) {
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    if (t.empty() || t[0] < '0' || t[0] > '9') return std::nullopt;
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc{} || end != t.data() + t.size()) return std::nullopt;
    return v;
}

std::optional<std::int64_t> read_signed(std::string_view t) {
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    // The first character after a minus has to be a digit, so a lone "-" is refused.
    const std::string_view digits = !t.empty() && t[0] == '-' ? t.substr(1) : t;
    if (digits.empty() || digits[0] < '0' || digits[0] > '9') return std::nullopt;
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc{} || end != t.data() + t.size()) return std::nullopt;
    return v;
}

// Fails only when the XML does not parse or its root has another name. A missing or unreadable
// version becomes 0, which then counts in all version checks.
Result<TcDocument, ReadFailure> TcDocument::open(std::string_view xml) {
    auto root = parse_tc_xml(xml);
    if (!root) return std::move(root).error();
    if (root->name != "root") return ReadFailure{"the slide data starts with <" + root->name + ">, not <root>"};
    TcDocument doc;
    doc.root_ = std::move(*root);
    doc.version_ = attr_unsigned(doc.root_.child("version"), "val").value_or(0);
    for (std::size_t i = 0; i < doc.root_.children.size(); ++i) {
        const XmlNode& c = doc.root_.children[i];
        if (!c.is_element()) continue;
        // Only direct children of the root are indexed. If an id occurs twice, the later object
        // replaces the earlier one. Storing positions instead of pointers keeps the index valid
        // when the document is moved or copied.
        if (auto id = attr_unsigned(&c, "id")) doc.index_[*id] = i;
    }
    return doc;
}

const XmlNode* TcDocument::object_by_id(std::uint64_t id) const {
    // 0 stands for "no object", so a reference to 0 resolves to nothing even if an object carries
    // that id.
    if (id == 0) return nullptr;
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &root_.children[it->second];
}

// The lower bound is included, the upper one is not: reqver 10 with endver 20 fits versions 10 to
// 19. A missing bound does not restrict.
bool TcDocument::applies_to_version(const XmlNode& node) const {
    const auto req = attr_unsigned(&node, "reqver");
    const auto end = attr_unsigned(&node, "endver");
    return (!req || version_ >= *req) && (!end || version_ < *end);
}

// The same field can occur several times for different versions. The last one that fits the
// version wins; if none fits, the last one of that name is returned, so a field that is present is
// not reported as missing.
const XmlNode* TcDocument::find_child(const XmlNode* node, std::string_view name) const {
    if (node == nullptr) return nullptr;
    const XmlNode* any = nullptr;
    const XmlNode* fitting = nullptr;
    for (const XmlNode& c : node->children) {
        if (!c.is_element() || c.name != name) continue;
        any = &c;
        if (applies_to_version(c)) fitting = &c;
    }
    return fitting != nullptr ? fitting : any;
}

// Reads the `val` attribute of the child. A missing child, a missing attribute and text that is no
// number all give nullopt, so callers can compare the result directly with a number.
std::optional<double> TcDocument::child_number(const XmlNode* node, std::string_view name) const {
    auto v = attribute_value(find_child(node, name), "val");
    return v ? parse_float_text(trim_unicode_space(*v)) : std::nullopt;
}

const XmlNode* TcDocument::resolve_idref(const XmlNode* node) const {
    auto id = attr_unsigned(node, "idref");
    return id ? object_by_id(*id) : nullptr;
}

const XmlNode* TcDocument::child_ref(const XmlNode* node, std::string_view name) const {
    return resolve_idref(find_child(node, name));
}

// Keeps the order of the list and any repeats. References without an object are left out, so the
// result can be shorter than the list.
std::vector<const XmlNode*> TcDocument::elem_refs(const XmlNode* list) const {
    std::vector<const XmlNode*> out;
    if (list == nullptr) return out;
    for (const XmlNode& e : list->children)
        if (e.is_element() && e.name == "elem")
            if (const XmlNode* o = resolve_idref(&e)) out.push_back(o);
    return out;
}

// Type "5" holds text in the element itself, type "1" a number in `val`. Other types, and a number
// that does not parse, give the empty variant.
TcVariant TcDocument::read_variant(const XmlNode* node) const {
    const XmlNode* v = find_child(node, "m_varval");
    const auto type = attribute_value(v, "type");
    if (type == "5") return TcText{own_text(v)};
    if (type == "1") {
        const auto val = attribute_value(v, "val");
        if (auto d = val ? parse_float_text(*val) : std::nullopt) return *d;
    }
    return std::monostate{};
}

namespace {
const XmlNode* variant_holder(const TcDocument& doc, const XmlNode* node, std::string_view name) {
    const XmlNode* f = doc.find_child(node, name);
    if (f == nullptr) return nullptr;
    // A field with an idref is replaced by the object it names, and the result is null if that
    // object does not exist.
    if (attribute_value(f, "idref")) return doc.child_ref(node, name);
    return f;
}
}  // namespace

// A missing field, an empty variant and an empty text all give an empty string.
std::string TcDocument::variant_text(const XmlNode* node, std::string_view name) const {
    const XmlNode* f = variant_holder(*this, node, name);
    if (f == nullptr) return {};
    const TcVariant v = read_variant(f);
    if (const auto* t = std::get_if<TcText>(&v)) return t->text;
    if (const auto* d = std::get_if<double>(&v)) return number_text(*d);
    return {};
}

// Takes only variants stored as numbers; text that spells a number gives nullopt.
std::optional<double> TcDocument::variant_number(const XmlNode* node, std::string_view name) const {
    const XmlNode* f = variant_holder(*this, node, name);
    if (f == nullptr) return std::nullopt;
    const TcVariant v = read_variant(f);
    if (const auto* d = std::get_if<double>(&v)) return *d;
    return std::nullopt;
}

TcColour TcDocument::read_colour(const XmlNode* node) const {
    const XmlNode* fill = find_child(node, "m_fill");
    // The empty result means "no colour of its own". It covers a missing or empty fill and one
    // marked invisible; a fill without the visibility field counts as visible.
    if (fill == nullptr || fill->elements().empty()) return std::monostate{};
    if (child_number(fill, "m_bVisible") == 0.0) return std::monostate{};
    const XmlNode* col = find_child(fill, "m_col");
    if (col == nullptr) return std::monostate{};
    // A theme index takes precedence over the RGB value next to it, so the colour can still follow
    // the slide's theme. Zero and negative indices fall through to RGB.
    if (auto theme = child_number(col, "m_msothmcolidx"); theme && *theme > 0)
        return TcTheme{saturating_cast<std::int64_t>(*theme)};
    const XmlNode* rgb = find_child(col, "m_rgb");
    const auto r = attribute_value(rgb, "r"), g = attribute_value(rgb, "g"), b = attribute_value(rgb, "b");
    if (!r || !g || !b) return std::monostate{};
    // The three attributes are joined as written and put in upper case: "ff", "80" and "00" give
    // "#FF8000".
    return TcRgb{ascii_upper("#" + std::string(*r) + std::string(*g) + std::string(*b))};
}

// Entries without a positive theme index are left out, so positions in the result can differ from
// those in the scheme.
std::vector<TcColour> TcDocument::scheme_colours(const XmlNode* scheme) const {
    std::vector<TcColour> out;
    if (scheme == nullptr) return out;
    for (const XmlNode& e : scheme->children) {
        if (!e.is_element() || e.name != "elem") continue;
        if (auto theme = child_number(find_child(&e, "m_col"), "m_msothmcolidx"); theme && *theme > 0)
            out.emplace_back(TcTheme{saturating_cast<std::int64_t>(*theme)});
    }
    return out;
}

// Each field is looked up on its own, and those not found keep the default of TcNumberFormat. An
// empty prefix or suffix is taken over, but an empty decimal or grouping symbol is treated as not
// given.
TcNumberFormat TcDocument::read_number_format(const XmlNode* node) const {
    TcNumberFormat f;
    if (const XmlNode* p = last_field(node, "m_strPrefix")) f.prefix = own_text(p);
    if (const XmlNode* s = last_field(node, "m_strSuffix")) f.suffix = own_text(s);
    if (const XmlNode* d = last_field(node, "m_nDecimalDigits"))
        if (auto v = attribute_value(d, "val")) f.decimal_digits = read_signed(*v);
    if (const XmlNode* d = last_field(node, "m_chDecimalSymbol"))
        if (std::string t = own_text(d); !t.empty()) f.decimal_symbol = std::move(t);
    if (const XmlNode* g = last_field(node, "m_chGroupingSymbol"))
        if (std::string t = own_text(g); !t.empty()) f.grouping_symbol = std::move(t);
    if (const XmlNode* m = last_field(node, "m_nMagnitude"))
        if (auto v = attribute_value(m, "val")) f.magnitude = read_signed(*v).value_or(0);
    return f;
}

// All four sides or nothing: one missing or unreadable side makes the whole rectangle nullopt, so
// callers do not see half-filled ones.
std::optional<TcRect> TcDocument::read_rect_position(const XmlNode* node) const {
    const XmlNode* r = find_child(node, "m_rectPosition");
    double v[4];
    const std::string_view names[] = {"left", "top", "right", "bottom"};
    for (int i = 0; i < 4; ++i) {
        auto a = attribute_value(r, names[i]);
        auto d = a ? parse_float_text(*a) : std::nullopt;
        if (!d) return std::nullopt;
        v[i] = *d;
    }
    return TcRect{v[0], v[1], v[2], v[3]};
}

TcValueAxis TcDocument::read_value_axis(const XmlNode* axis) const {
    TcValueAxis a;
    const XmlNode* tb = find_child(child_ref(axis, "m_daxistitle"), "m_ppttb");
    // A title's shape name and size are read only if it is marked as placed.
    if (child_number(tb, "m_bPlaced") == 1.0) {
        if (const XmlNode* name = find_child(tb, "m_bstrShapeName")) a.title_shape_name = own_text(name);
        a.title_font_size = child_number(find_child(tb, "m_font"), "m_nSize");
    }
    // Gathered before the breaks, which refer to these intervals by position. Entries lacking a
    // begin or an end are not added.
    std::vector<std::pair<double, double>> intervals;
    if (const XmlNode* v = find_child(axis, "m_vecintvlOrdinal"))
        for (const XmlNode& e : v->children)
            if (e.is_element() && e.name == "elem") {
                auto b = child_number(&e, "begin"), en = child_number(&e, "end");
                if (b && en) intervals.emplace_back(*b, *en);
            }
    a.id = attr_unsigned(axis, "id").value_or(0);
    a.min = child_number(axis, "m_fMinValue");
    a.max = child_number(axis, "m_fMaxValue");
    a.scale_unit = child_number(axis, "m_fScaleUnit");
    // The user's scale unit is only a fallback for when the first field is missing.
    if (!a.scale_unit) a.scale_unit = child_number(axis, "m_fUserScaleUnit");
    if (const XmlNode* ls = find_child(axis, "m_linestyle"); ls && child_number(ls, "m_bVisible") == 1.0)
        a.ticks_shown = child_number(axis, "m_etickmark") != -4142.0;
    for (const XmlNode* b : elem_refs(find_child(axis, "m_cdaxisbreak")))
        if (auto n = child_number(b, "m_nOrdinal")) {
            const auto i = saturating_cast<std::uint64_t>(*n);
            // An ordinal of 1 picks the second interval; one past the end is ignored.
            if (i < intervals.size()) a.breaks.push_back(intervals[i]);
        }
    // An empty m_precUser does not count as a format, so number_format stays unset.
    if (const XmlNode* p = find_child(axis, "m_precUser"); p && !p->elements().empty()) a.number_format = read_number_format(p);
    if (auto p = child_number(axis, "m_bPercentage")) a.percentage = *p != 0;
    return a;
}

// Lists the references inside the node, its own included, without following them. Children are
// pushed in reverse so that the stack yields document order; repeats stay in. The explicit stack
// keeps deep nesting off the call stack.
std::vector<std::uint64_t> TcDocument::collect_idrefs(const XmlNode* node) const {
    std::vector<std::uint64_t> out;
    if (node == nullptr) return out;
    std::vector<const XmlNode*> stack{node};
    while (!stack.empty()) {
        const XmlNode* n = stack.back();
        stack.pop_back();
        if (auto id = attr_unsigned(n, "idref"); id && *id != 0) out.push_back(*id);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            if (it->is_element()) stack.push_back(&*it);
    }
    return out;
}

// The walk is done on the first call and kept, as the shape and legend lookups below both go
// through it.
const std::vector<ContainerEntry>& TcDocument::container_elements() const {
    if (!elements_) elements_ = gather_container_elements();
    return *elements_;
}

// For each element of the container, collects the names of the shapes it reaches through
// references. `work` holds objects still to be opened, `stack` the nodes of the object being read.
std::vector<ContainerEntry> TcDocument::gather_container_elements() const {
    std::vector<ContainerEntry> out;
    const XmlNode* c = root_.child("CContainerSE");
    const auto objects = elem_refs(find_child(c, "m_cse"));
    std::unordered_set<std::uint64_t> elements;
    // Elements may share large objects: the walks of all elements together
    // visit at most this many nodes, so a hostile file cannot make the work
    // grow with elements times objects.
    std::size_t budget = 4'000'000;
    // All element ids have to be known before the first walk, because a walk stops at references
    // to other elements.
    for (const XmlNode* o : objects)
        if (auto id = attr_unsigned(o, "id")) elements.insert(*id);
    for (const XmlNode* o : objects) {
        const auto id = attr_unsigned(o, "id");
        if (!id) continue;
        ContainerEntry entry{o->name, {}, *id};
        std::vector<std::uint64_t> work{*id};
        // Kept per element: it ends cycles within one walk, while an object shared by two elements
        // gives its names to both.
        std::unordered_set<std::uint64_t> visited{*id};
        std::unordered_set<std::string> names;
        while (!work.empty()) {
            const XmlNode* obj = object_by_id(work.back());
            work.pop_back();
            if (obj == nullptr || obj->name == "CSmartGrid" || obj->name == "CContainerSE") continue;
            std::vector<const XmlNode*> stack{obj};
            while (!stack.empty() && budget > 0) {
                const XmlNode* n = stack.back();
                stack.pop_back();
                --budget;
                if (n->name == "m_bstrShapeName") {
                    std::string text = own_text(n);
                    // The set finds repeats, the vector keeps the order in which the names were
                    // found.
                    if (!text.empty() && names.insert(text).second) entry.shape_names.push_back(std::move(text));
                }
                if (auto ref = attr_unsigned(n, "idref");
                    ref && *ref != 0 && !elements.count(*ref) && visited.insert(*ref).second)
                    work.push_back(*ref);
                for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
                    if (it->is_element()) stack.push_back(&*it);
            }
        }
        // Once the budget is spent, elements still get an entry, with whatever names were found
        // until then.
        out.push_back(std::move(entry));
    }
    return out;
}

// Goes up one step only. A reference to itself or to an object that does not exist counts as
// having no owner.
std::optional<std::uint64_t> TcDocument::owner_of(std::uint64_t id) const {
    const XmlNode* f = find_child(object_by_id(id), "m_cse");
    auto n = attr_unsigned(f, "idref");
    if (n && *n != id && object_by_id(*n) != nullptr) return n;
    return std::nullopt;
}

// Finds the first element with that shape name and moves up to its owner if the owner is in the
// container too. Say element 12 belongs to chart 5: a shape of 12 gives chart 5, with the class of
// 12 in attached_classes and its shape names added to the chart's own.
std::optional<TcElement> TcDocument::find_element_by_shape(std::string_view shape_name) const {
    const auto& entries = container_elements();
    const ContainerEntry* hit = nullptr;
    for (const auto& e : entries)
        if (std::find(e.shape_names.begin(), e.shape_names.end(), shape_name) != e.shape_names.end()) {
            hit = &e;
            break;
        }
    if (hit == nullptr) return std::nullopt;
    std::uint64_t chosen = hit->id;
    if (auto owner = owner_of(hit->id))
        for (const auto& e : entries)
            if (e.id == *owner) {
                chosen = *owner;
                break;
            }
    const ContainerEntry* r = nullptr;
    for (const auto& e : entries)
        if (e.id == chosen) {
            r = &e;
            break;
        }
    // `r` is set here, because `chosen` is the id of an entry on either path above.
    TcElement out{r->class_name, r->shape_names, {}, chosen};
    for (const auto& q : entries) {
        // The owner test needs no separate check for elements without an owner: an empty optional
        // is unequal to `chosen`.
        if (q.id == chosen || owner_of(q.id) != chosen) continue;
        out.attached_classes.push_back(q.class_name);
        for (const auto& n : q.shape_names)
            if (std::find(out.shape_names.begin(), out.shape_names.end(), n) == out.shape_names.end())
                out.shape_names.push_back(n);
    }
    return out;
}

// Looks at the elements owned by the chart, not at the chart itself, and only at legend entries
// they refer to directly. Entries without a resolvable label are left out.
std::vector<const XmlNode*> TcDocument::legend_labels_of(std::uint64_t chart_id) const {
    std::vector<const XmlNode*> out;
    for (const auto& p : container_elements()) {
        if (owner_of(p.id) != chart_id) continue;
        for (std::uint64_t ref : collect_idrefs(object_by_id(p.id))) {
            const XmlNode* o = object_by_id(ref);
            if (o != nullptr && o->name == "CSequenceChartLegendEntry")
                if (const XmlNode* label = child_ref(o, "m_legendlabel")) out.push_back(label);
        }
    }
    return out;
}

}  // namespace kg::tc
