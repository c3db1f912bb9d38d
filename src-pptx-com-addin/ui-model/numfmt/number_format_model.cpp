/*
 * Works out which format a chart's number labels show: it reads a target's stored object, fills
 * gaps with defaults and follows links to other targets. stored_number_format fetches the raw
 * object, effective_number_format turns it into a linked or a custom format, and
 * resolve_linked_number_format steps from target to target until a link can't be followed. A link
 * is followed only when its source is in the target's list and link_unavailable_reason finds no
 * way back to the target. The `visited` list is the state shared along such a walk, passed down by
 * reference from the outermost caller.
 */
#include "src-pptx-com-addin/ui-model/numfmt/number_format_model.h"

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/plan/plan_entries.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"

namespace kg::addin::numfmt {

namespace {

// Only object members on the way: a value stored under an array does not
// count as a format.
const Json* member_path(const Json* node, std::initializer_list<std::string_view> keys) {
    // A null start node is allowed and gives null, so lookups can be chained without a check in
    // between. The result points into the tree that was passed in.
    for (std::string_view key : keys) {
        if (!node || !node->is_object()) return nullptr;
        const auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

const Json* member(const Json& object, std::string_view key) { return member_path(&object, {key}); }

bool is_text(const Json* value, std::string_view text) {
    return value && value->is_string() && value->get_ref<const std::string&>() == text;
}

bool is_percent_target(std::string_view target) {
    return target == "dataLabelPercentage" || target == "arrowPercentage";
}

// A value that json_is_truthy rejects counts as unset, so callers move on to a default. The result
// is a copy and no longer depends on the document.
std::optional<Json> set_copy(const Json* value) {
    if (!json_is_truthy(value)) return std::nullopt;
    return *value;
}

}  // namespace

Json default_custom_format() {
    return Json{{"prefix", ""},          {"postfix", ""},
                {"thousandSeparator", ","}, {"decimalSeparator", "."},
                {"decimalPlaces", std::uint64_t{0}}, {"scaleDown", std::uint64_t{0}}};
}

Json default_percent_custom_format() {
    Json f = default_custom_format();
    f["postfix"] = "%";
    return f;
}

Json target_default_custom_format(std::string_view target) {
    return is_percent_target(target) ? default_percent_custom_format() : default_custom_format();
}

std::string number_format_target_name(std::string_view id) {
    if (id == "dataLabels") return "Data labels";
    if (id == "totalLabels") return "Total labels";
    if (id == "primaryRangeAxis") return "Y-axis";
    return std::string(id);
}

bool is_followable_source(std::string_view id) {
    return id == "dataLabels" || id == "totalLabels" || id == "primaryRangeAxis";
}

std::vector<std::string_view> number_format_linkable_sources(std::string_view target) {
    if (target == "sizeKey") return {"dataLabels"};
    if (target == "dataLabels") return {"primaryRangeAxis", "totalLabels"};
    if (target == "totalLabels") return {"primaryRangeAxis", "dataLabels"};
    if (target == "primaryRangeAxis") return {"dataLabels", "totalLabels"};
    if (target == "dataLabelAbsolute" || target == "dataLabelPercentage")
        return {"dataLabels", "primaryRangeAxis", "totalLabels"};
    if (target == "arrowAbsolute" || target == "arrowPercentage" || target == "levelLineLabel")
        return {"primaryRangeAxis", "dataLabels", "totalLabels"};
    // With no sources a target can't be linked: resolve_linked_number_format finds nothing to
    // follow and uses the target's own format.
    return {};
}

// The returned pointer refers into `document`, so it may be used only while the document lives and
// that axis stays unchanged.
std::optional<std::pair<std::string, const Json*>> find_primary_range_axis(const Json& document) {
    for (const char* side : {"left", "right", "bottom", "top"}) {
        const Json* axis = member_path(&document, {"axes", side});
        if (axis && is_text(member_path(axis, {"id"}), "primaryRange")) return std::pair{std::string(side), axis};
    }
    return std::nullopt;
}

std::optional<Json> stored_number_format(const Json& document, std::string_view target) {
    if (target == "sizeKey") {
        if (auto v = set_copy(member_path(&document, {"sizeKey", "numberFormat"}))) return v;
        // A size key without a format of its own follows the data labels, so this target never
        // yields nullopt.
        return Json{{"mode", "linked"}, {"source", "dataLabels"}};
    }
    if (target == "dataLabels") return set_copy(member_path(&document, {"annotations", "dataLabels", "numberFormat"}));
    if (target == "totalLabels") return set_copy(member_path(&document, {"annotations", "totals", "numberFormat"}));
    if (target == "primaryRangeAxis") {
        const auto axis = find_primary_range_axis(document);
        if (!axis) return std::nullopt;
        return set_copy(member_path(axis->second, {"labels", "numberFormat"}));
    }
    // Targets whose format the caller holds end here, as do unknown ids; effective_number_format
    // then gives them their default.
    return std::nullopt;
}

Json normalize_custom_format(const Json* value) {
    if (!json_is_truthy(value)) return default_custom_format();
    if (value->is_object() && !value->empty()) return *value;
    return Json::object();
}

// The default depends on the target, unlike in normalize_custom_format: with nothing stored,
// arrowPercentage gets postfix "%" and dataLabels an empty one. A `stored` that isn't an object
// also ends in the default, because member finds no key in it.
Json target_custom_format(const Json* stored, std::string_view target) {
    const Json* custom = stored ? member(*stored, "customFormat") : nullptr;
    if (!json_is_truthy(custom)) return target_default_custom_format(target);
    if (custom->is_object() && !custom->empty()) return *custom;
    return Json::object();
}

Json effective_number_format(const Json& document, std::string_view target) {
    const std::optional<Json> stored = stored_number_format(document, target);
    if (stored) {
        const Json* mode = member(*stored, "mode");
        const Json* source = member(*stored, "source");
        // A link needs a usable source. A linked format without one fails this test and the custom
        // one below, so it ends as the target's default even when it carries a customFormat. The
        // custom format kept beside a link is what unlinked_number_format uses when the link can't
        // be followed.
        if (is_text(mode, "linked") && json_is_truthy(source))
            return Json{{"mode", "linked"}, {"source", *source}, {"customFormat", target_custom_format(&*stored, target)}};
        const Json* custom = member(*stored, "customFormat");
        if (is_text(mode, "custom") && json_is_truthy(custom))
            return Json{{"mode", "custom"}, {"customFormat", normalize_custom_format(custom)}};
    }
    return Json{{"mode", "custom"}, {"customFormat", target_default_custom_format(target)}};
}

// Each target has at most one source, so this walks a single path, and `visited` stops it on a
// ring that doesn't contain `target`. Example: with dataLabels linked to totalLabels and
// totalLabels to primaryRangeAxis, a walk from dataLabels reaches primaryRangeAxis on the third
// call and returns true.
bool link_chain_reaches(const Json& document, std::string_view from, std::string_view target,
                        std::vector<std::string>& visited) {
    if (from == target) return true;
    if (std::find(visited.begin(), visited.end(), from) != visited.end()) return false;
    visited.emplace_back(from);
    const Json effective = effective_number_format(document, from);
    const Json* source = member(effective, "source");
    if (!is_text(member(effective, "mode"), "linked") || !source || !source->is_string()) return false;
    const std::string& s = source->get_ref<const std::string&>();
    if (s.empty() || !is_followable_source(s)) return false;
    return link_chain_reaches(document, s, target, visited);
}

std::optional<std::string> link_unavailable_reason(const Json& document, std::string_view target,
                                                   std::string_view source) {
    // No reason given here doesn't mean that the link is allowed, so resolve_linked_number_format
    // tests is_followable_source itself.
    if (!is_followable_source(source)) return std::nullopt;
    const std::string head = "Unavailable: " + number_format_target_name(source);
    if (source == target) return head + " already is " + number_format_target_name(target);
    // Example: if dataLabels is linked to totalLabels, then linking totalLabels to dataLabels
    // would close a ring, and the reason reads "Unavailable: Data labels already points to Total
    // labels".
    std::vector<std::string> visited;
    if (link_chain_reaches(document, source, target, visited))
        return head + " already points to " + number_format_target_name(target);
    return std::nullopt;
}

ResolvedNumberFormat unlinked_number_format(const Json& format, std::string_view target) {
    ResolvedNumberFormat r;
    r.source_id = "custom";
    r.source_label = "Custom";
    r.custom_format = format.is_object() ? target_custom_format(&format, target) : target_default_custom_format(target);
    r.linked = false;
    return r;
}

// `format` replaces the document's format for the first target only; further along the chain each
// format is read from the document. Example: a size key with nothing stored follows dataLabels,
// and if those have a custom format with 2 decimal places, the result has source_id "dataLabels",
// that format and linked = true.
ResolvedNumberFormat resolve_linked_number_format(const Json& document, const Json* format, std::string_view target,
                                                  std::vector<std::string>& visited) {
    const Json f = json_is_truthy(format) ? *format : effective_number_format(document, target);
    // A target already on the chain ends it with its own custom format, which keeps the recursion
    // finite.
    if (std::find(visited.begin(), visited.end(), target) != visited.end()) return unlinked_number_format(f, target);
    const Json* source = member(f, "source");
    const std::string s = source && source->is_string() ? source->get<std::string>() : std::string();
    const std::vector<std::string_view> sources = number_format_linkable_sources(target);
    const bool follow = is_text(member(f, "mode"), "linked") && !s.empty() &&
                        std::find(sources.begin(), sources.end(), s) != sources.end() && is_followable_source(s) &&
                        !link_unavailable_reason(document, target, s);
    if (!follow) return unlinked_number_format(f, target);
    visited.emplace_back(target);
    const Json source_format = effective_number_format(document, s);
    const ResolvedNumberFormat r = resolve_linked_number_format(document, &source_format, s, visited);
    plan::remove_equal_strings(visited, target);  // off the chain again: a sibling may follow it too
    // The source named is the one directly followed, while the custom format comes from the end of
    // the chain. It is taken over as it is: dataLabelPercentage following data labels without a
    // stored format gets their empty postfix, not its own "%".
    return ResolvedNumberFormat{s, number_format_target_name(s), normalize_custom_format(&r.custom_format), true};
}

ResolvedNumberFormat resolve_number_format_for_menu(const Json& document, const Json* format, std::string_view target) {
    // Each resolution starts with an empty chain, since a leftover target in `visited` would end
    // it early.
    std::vector<std::string> visited;
    return resolve_linked_number_format(document, format, target, visited);
}

bool axis_side_shows_values(const Json& document, std::string_view side) {
    const Json* type = member(document, "chartType");
    if (is_text(type, "bubble") || is_text(type, "scatter")) return true;
    return side == "left" || side == "right";
}

}  // namespace kg::addin::numfmt
