/*
 * Maps element ids and dotted property paths to places in the chart document, then reads, writes
 * or clears the spacing stored there. Writes go through one parser, which accepts only the fixed
 * owner paths, and then a walk that finds the owner but never creates it. The reset only lists
 * writes for its caller and leaves the document alone. The legend rule at the end works on a
 * spacing value by itself and tells "no write" (none) apart from "clear" (a JSON null).
 */
#include "src-pptx-com-addin/ui-model/overlay/targets/docked_spacing.h"

#include <cmath>

#include "base/number_text.h"

namespace kg::addin::overlay {

namespace {

constexpr std::array<std::string_view, 8> kSpacingDocumentPaths = {
    "title",         "subtitle",           "footnote",
    "legend",        "axes.left.axisTitle", "axes.right.axisTitle",
    "axes.bottom.axisTitle", "axes.top.axisTitle"};

// There is no upper limit here: a number above the cap passes, and apply_spacing_write cuts it
// down when it stores it.
bool spacing_number_valid(const Json& v) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && d >= 0;
}

// + 0.0: a negative zero is stored as 0.
double spacing_stored(double v) { return std::round(std::min(v, kMaxSpacingEm) * 100) / 100 + 0.0; }

// The value at a dotted path of object keys; null when a step is missing.
const Json* spacing_walk(const Json& document, std::string_view path) {
    // For "axes.left.axisTitle" the loop looks up "axes", "left" and "axisTitle" in turn. A null,
    // array or plain value on the way ends the walk, because find by key needs an object.
    const Json* at = &document;
    std::size_t begin = 0;
    while (true) {
        const std::size_t dot = path.find('.', begin);
        const std::string key(path.substr(begin, dot == std::string_view::npos ? std::string_view::npos : dot - begin));
        if (!at->is_object()) return nullptr;
        const auto it = at->find(key);
        if (it == at->end()) return nullptr;
        at = &*it;
        if (dot == std::string_view::npos) return at;
        begin = dot + 1;
    }
}

const Json* spacing_member(const Json& v, const char* key) {
    if (!v.is_object()) return nullptr;
    const auto it = v.find(key);
    return it == v.end() ? nullptr : &*it;
}

std::string_view spacing_axis_of(std::string_view side) {
    return side == "left" || side == "right" ? "vertical" : "horizontal";
}

// None means there was no `axis` to remove, so the caller has nothing to write.
std::optional<Json> spacing_without_axis(const Json& spacing) {
    if (!spacing.contains("axis")) return std::nullopt;
    Json copy = spacing;
    copy.erase("axis");
    return copy;
}

}  // namespace

std::optional<std::string> spacing_target_for_element(std::string_view id) {
    std::string name(id);
    if (id.size() >= 10 && id.starts_with("axisTitle-")) name = "axisTitle:" + std::string(id.substr(10));
    for (std::string_view target : kSpacingTargetNames)
        if (name == target) return name;
    return std::nullopt;
}

std::string spacing_target_document_path(std::string_view target) {
    if (target == "title" || target == "subtitle" || target == "footnote") return std::string(target);
    for (std::string_view side : {"top", "left", "right", "bottom"}) {
        if (target == "axisTitle:" + std::string(side)) return "axes." + std::string(side) + ".axisTitle";
        if (target == "axes." + std::string(side) + ".axisTitle") return std::string(target);
    }
    // An axis title with any other side falls back to the left one, ahead of the legend fallback.
    if (target.starts_with("axisTitle:")) return "axes.left.axisTitle";
    return "legend";
}

std::optional<SpacingPath> parse_spacing_path(std::string_view path) {
    std::optional<std::string> key;
    const std::size_t dot = path.rfind('.');
    // The key is cut off first: "legend.spacing.edge" leaves "legend.spacing" with key "edge". The
    // 8 is the length of ".spacing", which must still fit before the last dot.
    if (dot != std::string_view::npos && dot >= 8) {
        const std::string_view last = path.substr(dot + 1);
        if (last == "inner" || last == "edge") {
            key = std::string(last);
            path = path.substr(0, dot);
        }
    }
    constexpr std::string_view kSuffix = ".spacing";
    if (!path.ends_with(kSuffix)) return std::nullopt;
    const std::string_view owner = path.substr(0, path.size() - kSuffix.size());
    for (std::string_view p : kSpacingDocumentPaths)
        if (owner == p) return SpacingPath{std::string(p), std::move(key)};
    return std::nullopt;
}

bool is_spacing_path(std::string_view path) { return parse_spacing_path(path).has_value(); }

std::optional<std::string> apply_spacing_write(Json& document, std::string_view path, Json value) {
    const std::optional<SpacingPath> parsed = parse_spacing_path(path);
    if (!parsed) return "not a spacing path: '" + std::string(path) + "'";
    // The document is ours to change: the walk only found the place.
    Json* target = const_cast<Json*>(spacing_walk(document, parsed->document_path));
    if (!target) return "the chart document has no " + parsed->document_path;
    if (!target->is_object()) return parsed->document_path + " is not an object";
    // Without a key the whole object is replaced as given: its members are neither checked nor
    // rounded here.
    if (!parsed->key) {
        if (value.is_null()) target->erase("spacing");
        else if (value.is_object()) (*target)["spacing"] = std::move(value);
        else return std::string(path) + " takes an object or null";
        return std::nullopt;
    }
    const std::string& key = *parsed->key;
    if (value.is_null()) {
        const auto it = target->find("spacing");
        // Removing a gap that is not there still counts as success. The object goes once it is
        // empty, but a remaining member such as `axis` keeps it.
        if (it != target->end() && it->is_object()) {
            it->erase(key);
            if (it->empty()) target->erase("spacing");
        }
        return std::nullopt;
    }
    // The check comes before operator[] below, which adds a missing member; a refused value must
    // leave the document as it was.
    if (!spacing_number_valid(value))
        return std::string(path) + " takes 0 to " + js_number_string(kMaxSpacingEm) + " em or null";
    Json& spacing = (*target)["spacing"];
    if (!spacing.is_object()) spacing = Json::object();
    // For example, 1.237 is stored as 1.24 and 7.5 as 6.
    spacing[key] = spacing_stored(value.get<double>());
    return std::nullopt;
}

// A gap of 0 counts as explicit; a spacing that holds only `axis`, or gaps that are not valid
// numbers, does not.
bool has_explicit_spacing(const Json& document, std::string_view document_path) {
    const Json* target = spacing_walk(document, document_path);
    const Json* spacing = target ? spacing_member(*target, "spacing") : nullptr;
    if (!spacing) return false;
    const Json* edge = spacing_member(*spacing, "edge");
    const Json* inner = spacing_member(*spacing, "inner");
    return (edge && spacing_number_valid(*edge)) || (inner && spacing_number_valid(*inner));
}

std::vector<DocumentWrite> reset_all_spacing_writes(const Json& document) {
    std::vector<DocumentWrite> out;
    for (std::string_view p : kSpacingDocumentPaths)
        if (has_explicit_spacing(document, p)) out.push_back({std::string(p) + ".spacing", nullptr});
    return out;
}

std::optional<std::string> anchor_side(std::string_view anchor) {
    // The capital after the side word is required, so "topLeft" gives "top" while "top" and
    // "topleft" give none.
    for (std::string_view side : {"top", "bottom", "left", "right"})
        if (anchor.size() > side.size() && anchor.starts_with(side) && anchor[side.size()] >= 'A' &&
            anchor[side.size()] <= 'Z')
            return std::string(side);
    return std::nullopt;
}

std::optional<Json> legend_redock_spacing(const Json& spacing, std::string_view from, std::string_view to) {
    if (!spacing.is_object() || from == to) return std::nullopt;
    const std::optional<std::string> f = anchor_side(from), t = anchor_side(to);
    std::optional<std::string> stored;
    if (const Json* axis = spacing_member(spacing, "axis");
        axis && axis->is_string() && (*axis == "vertical" || *axis == "horizontal"))
        stored = axis->get<std::string>();
    // Leaving a dock records its axis, since the free position has none: "leftTop" to "free"
    // stores "vertical". The comparisons further down use it when the legend docks again.
    if (f && !t) {
        if (stored == spacing_axis_of(*f)) return std::nullopt;
        Json copy = spacing;
        copy["axis"] = std::string(spacing_axis_of(*f));
        return copy;
    }
    // Left to right keeps the gaps, while left to top clears them because the axis changes.
    if (f && t) {
        if (spacing_axis_of(*f) != spacing_axis_of(*t)) return Json(nullptr);
        return spacing_without_axis(spacing);
    }
    if (!t) return std::nullopt;
    // Coming from an undocked position, the stored axis stands in for the old side. With none
    // stored, the gaps are kept.
    if (stored && *stored != spacing_axis_of(*t)) return Json(nullptr);
    return spacing_without_axis(spacing);
}

}  // namespace kg::addin::overlay
