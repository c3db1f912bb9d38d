/*
 * Moves the axes of a chart document between its four sides according to the role in each axis's
 * `id`. axes_for_orientation collects the axes by role, puts each on the side its role takes and
 * fills the sides left over, with place_axis_on_side storing each one and correcting the members
 * tied to the side. Both document-level functions rely on it: orientation_command leaves the
 * document alone and returns the change as a command, while apply_orientation_to_axes edits the
 * document in place.
 */
#include "src-pptx-com-addin/ui-model/chart_writes/orientation.h"

#include <map>
#include <string>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

namespace kg::addin {

namespace {

constexpr const char* kSides[] = {"left", "right", "top", "bottom"};

// The last line answers for "secondaryRange" and for any other text. The three roles take three
// different sides in either orientation, so placing one never overwrites another.
std::string_view role_side(std::string_view role, bool horizontal) {
    if (role == "domain") return horizontal ? "left" : "bottom";
    if (role == "primaryRange") return horizontal ? "bottom" : "left";
    return horizontal ? "top" : "right";
}

Json title_rotation(std::string_view side) {
    if (side == "left") return Json(std::int64_t{-90});
    if (side == "right") return Json(std::uint64_t{90});
    return Json(std::uint64_t{0});
}

// Fills a side when there is no axis to reuse: disabled and invisible, and with an id that is no
// role, so a later re-siding counts it as an axis without a role.
Json placeholder_axis(std::string_view side) {
    return Json{{"axisTitle", {{"id", "multiline-" + std::string(side) + "-title"}, {"text", ""}, {"visible", false}}},
                {"enabled", false},
                {"id", "unused"},
                {"labels", {{"visible", false}}},
                {"scaleType", "band"},
                {"visible", false}};
}

}  // namespace

// An axis that is not an object is stored unchanged. `axis` is a copy, so the caller's axis keeps
// its old side and can be placed again elsewhere.
void place_axis_on_side(Json& result, Json axis, std::string_view side) {
    if (axis.is_object()) {
        axis["position"] = std::string(side);
        auto title = axis.find("axisTitle");
        if (title != axis.end() && title->is_object()) {
            auto id = title->find("id");
            if (id != title->end() && !id->is_null() && !(id->is_string() && id->get_ref<const std::string&>().empty())) {
                const std::string text = json_value_to_text(*id);
                std::vector<std::string_view> pieces = split_at(text, '-');
                // The side is the last piece but one: "multiline-left-title" moved to the bottom
                // becomes "multiline-bottom-title". An id without a dash has no such piece and
                // stays as it is.
                if (pieces.size() >= 2) {
                    pieces[pieces.size() - 2] = side;
                    std::string joined;
                    for (std::size_t i = 0; i < pieces.size(); ++i) joined += (i ? "-" : "") + std::string(pieces[i]);
                    *id = joined;
                }
            }
            (*title)["rotation"] = title_rotation(side);
        }
        // Only the category axis has its label position tied to the side; the labels of other axes
        // keep theirs.
        auto role = axis.find("id");
        auto labels = axis.find("labels");
        if (role != axis.end() && *role == "domain" && labels != axis.end() && labels->is_object())
            (*labels)["position"] = std::string(side);
    }
    result[std::string(side)] = std::move(axis);
}

Json axes_for_orientation(const Json& axes, std::string_view orientation) {
    const bool horizontal = orientation == "horizontal";
    std::map<std::string, Json> roles;
    std::optional<Json> other;
    // Null and `false` sides count as free. The sides are read in the order of kSides and a later
    // one wins, both for a repeated role and for `other`, which holds the last axis without a
    // known role.
    for (const char* side : kSides) {
        auto it = axes.find(side);
        if (it == axes.end() || it->is_null() || (it->is_boolean() && !it->get<bool>())) continue;
        auto id = it->is_object() ? it->find("id") : it->end();
        if (it->is_object() && id != it->end() &&
            (*id == "domain" || *id == "primaryRange" || *id == "secondaryRange"))
            roles[id->get<std::string>()] = *it;
        else
            other = *it;
    }
    // Built apart from `axes`, so no axis is overwritten before it is read. From vertical to
    // horizontal, "domain" goes from bottom to left and "primaryRange" from left to bottom.
    Json result = Json::object();
    for (const char* role : {"domain", "primaryRange", "secondaryRange"})
        if (auto it = roles.find(role); it != roles.end())
            place_axis_on_side(result, it->second, role_side(role, horizontal));
    // Each side still free gets its own copy of `other`, fixed for that side, so one axis without
    // a role can appear on several sides.
    for (const char* side : kSides)
        if (!result.contains(side)) place_axis_on_side(result, other ? *other : placeholder_axis(side), side);
    return result;
}

std::optional<EditCommand> orientation_command(const Json& document, std::string_view orientation) {
    if (!document.is_object()) return std::nullopt;
    auto axes = document.find("axes");
    if (axes == document.end() || !axes->is_object()) return std::nullopt;
    auto current = document.find("orientation");
    const std::string_view now =
        current != document.end() && current->is_string() ? std::string_view(current->get_ref<const std::string&>())
                                                           : "vertical";
    // Compared as plain text, whereas the layout treats everything but "horizontal" as vertical.
    if (now == orientation) return std::nullopt;
    // Both changes travel in one composite, so the axes and the orientation that describes them
    // are not handed out as separate edits.
    std::vector<EditCommand> children;
    children.push_back(make_change_property_command("axes", axes_for_orientation(*axes, orientation)));
    children.push_back(make_change_property_command("orientation", std::string(orientation)));
    return make_composite_command(std::move(children));
}

void apply_orientation_to_axes(Json& document) {
    if (!document.is_object()) return;
    const auto current = document.find("orientation");
    const bool horizontal = current != document.end() && current->is_string() &&
                            current->get_ref<const std::string&>() == "horizontal";
    // Views a literal, not the document, so it stays valid when the member it was read from is
    // overwritten on the next line.
    const std::string_view orientation = horizontal ? "horizontal" : "vertical";
    document["orientation"] = std::string(orientation);
    auto axes = document.find("axes");
    if (axes == document.end() || !axes->is_object()) return;
    // An empty view stands for a side with no axis object or no text id; it matches no role, so
    // such a side leads to re-siding.
    auto role_at = [&](const char* side) -> std::string_view {
        const auto it = axes->find(side);
        if (it == axes->end() || !it->is_object()) return {};
        const auto id = it->find("id");
        return id != it->end() && id->is_string() ? std::string_view(id->get_ref<const std::string&>()) : std::string_view{};
    };
    const char* category_side = horizontal ? "left" : "bottom";
    const char* value_side = horizontal ? "bottom" : "left";
    // Only these two sides decide. When both are right, the whole object stays untouched,
    // including a secondary axis on any side and sides that are missing.
    if (role_at(category_side) == "domain" && role_at(value_side) == "primaryRange") return;
    *axes = axes_for_orientation(*axes, orientation);
}

}  // namespace kg::addin
