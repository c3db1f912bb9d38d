/*
 * Builds the menu rows that link or unlink a chart's value scale and reads the chosen action back
 * from a row. The block is tested against the clicked key first, then its rows are built;
 * scale_link_action later picks the action out of a row's JSON.
 */
#include "src-pptx-com-addin/ui-model/menu/same_scale_rows.h"

#include "src-pptx-com-addin/engine/scale_link/scale_link.h"

namespace kg::addin::menu {

bool same_scale_block_applies(const Json& document, const std::optional<std::string>& key) {
    if (!key) return false;
    const std::optional<std::string> side = chart::primary_value_axis_side(document);
    // The dash after the side closes the match: with side "left", "axisLabel-left-2-20" passes,
    // while a label key of another side does not.
    if (!side || !key->starts_with("axisLabel-" + *side + "-")) return false;
    return chart::scale_link_orientation(document) != 2;
}

std::vector<PortedMenuRow> same_scale_rows(const Json& document, bool partners_available) {
    std::vector<PortedMenuRow> rows;
    rows.push_back({std::nullopt, Json{{"kind", "separator"}}});
    rows.push_back({std::nullopt, Json{{"kind", "item"}, {"label", "Same scale"}, {"enabled", false}, {"header", true}}});
    rows.push_back({std::nullopt, Json{{"kind", "item"},
                                       {"id", "scaleLink.link"},
                                       {"label", "Link scale with the other charts on this slide"},
                                       {"enabled", partners_available},
                                       {"scaleLink", "link"}}});
    // Unlinking depends on the stored link id alone, so a linked chart can still leave its link
    // when partners_available is false.
    if (chart::scale_link_id(document))
        rows.push_back({std::nullopt, Json{{"kind", "item"},
                                           {"id", "scaleLink.unlink"},
                                           {"label", "Unlink scale"},
                                           {"enabled", true},
                                           {"scaleLink", "unlink"}}});
    return rows;
}

// The header and separator rows carry no "scaleLink" member, so they yield no action.
std::optional<std::string> scale_link_action(const Json& row) {
    if (!row.is_object()) return std::nullopt;
    const auto it = row.find("scaleLink");
    if (it == row.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace kg::addin::menu
