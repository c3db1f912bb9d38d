/*
 * Checks how overlay elements are grouped purely by their id strings and by a link table from
 * element id to owner id. Small lists are built from bare ids, passed to the grouping queries, and
 * the returned pointers are turned back into ids for comparison. The last test asks the related
 * question of whether an id counts as an axis or legend part for a given selection, which may be
 * absent.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/overlay/elements/element_groups.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/element_queries.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin::overlay {
namespace {

using Ids = std::vector<std::string>;

// Fills in the id alone and leaves the other fields at their defaults, so the results below can
// depend on nothing but ids and links.
std::vector<OverlayElement> elements_of(const Ids& ids) {
    std::vector<OverlayElement> out;
    for (const std::string& id : ids) {
        OverlayElement e;
        e.id = id;
        out.push_back(std::move(e));
    }
    return out;
}

// Keeps order and duplicates, so a comparison also checks the sequence of the group. It reads
// through the pointers, which is why each test holds its list in a local that outlives the call.
Ids ids_of(const std::vector<const OverlayElement*>& group) {
    Ids out;
    for (const OverlayElement* e : group) out.push_back(e->id);
    return out;
}

TEST(OverlayGroups, RelatedElementIds) {
    // The ids include near misses: "axisBreak-20-top" shares the text "axisBreak-2" but belongs to
    // break 20, and "bar-1" appears twice because equal ids must both be returned.
    const std::vector<OverlayElement> list = elements_of({
        "axisBreak-2", "axisBreak-2-mask", "axisBreak-2-top", "axisBreak-2-bottom", "axisBreak-20-top",
        "axisBreak-x-top", "shaded-region-r1-border", "shaded-region-r1-body", "shaded-region-r2-body",
        "series-0-run-1", "series-0-run-2", "series-0", "bar-1", "bar-1", "legend"});
    // Both runs name "series-0" as owner, so hovering one run brings in the other, yet the element
    // "series-0" itself stays out of the group.
    const LinkedIds linked = {{"series-0-run-1", "series-0"}, {"series-0-run-2", "series-0"}};
    struct Case { const char* hovered; Ids want; };
    const Case cases[] = {
        // A break's parts group; the suffix-less id and another break do not join.
        {"axisBreak-2-top", {"axisBreak-2-mask", "axisBreak-2-top", "axisBreak-2-bottom"}},
        {"axisBreak-2", {"axisBreak-2-mask", "axisBreak-2-top", "axisBreak-2-bottom"}},
        // A letter after the prefix is no break id: only itself.
        {"axisBreak-x-top", {"axisBreak-x-top"}},
        // A region's border outlines its body only.
        {"shaded-region-r1-border", {"shaded-region-r1-body"}},
        {"series-0-run-2", {"series-0-run-1", "series-0-run-2"}},
        {"bar-1", {"bar-1", "bar-1"}},
        {"missing", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ids_of(related_element_ids(linked, list, c.hovered)), c.want) << c.hovered;
    // Without links a path run stands alone.
    EXPECT_EQ(ids_of(related_element_ids({}, list, "series-0-run-2")), Ids{"series-0-run-2"});
}

TEST(OverlayGroups, PartsAndOwners) {
    // Of these ids only the mask counts as a base part: neither the "-gap" suffix nor the bare
    // break id does.
    const std::vector<OverlayElement> list = elements_of({"axisBreak-1-mask", "axisBreak-1-gap", "axisBreak-1", "p"});
    EXPECT_EQ(ids_of(base_part_elements(list, "axisBreak-1")), Ids{"axisBreak-1-mask"});
    const LinkedIds linked = {{"p", "owner"}};
    EXPECT_EQ(ids_of(elements_mapped_to(list, linked, "owner")), Ids{"p"});
    EXPECT_TRUE(elements_mapped_to(list, linked, "other").empty());
    EXPECT_TRUE(elements_mapped_to(list, {}, "owner").empty());
}

TEST(OverlayGroups, AxisOrLegendParts) {
    const ElementSelection legend = ElementSelection::element("legend");
    const ElementSelection title = ElementSelection::element("title");
    const ElementSelection left = ElementSelection::axis("left");
    struct Case { const ElementSelection* entry; const char* id; bool want; };
    // The same id can give different answers: "legendText-0" is a hit for the title or for no
    // selection, but not for the legend. An axis selection matches just the line ending in its own
    // side, so "axisLine-" with no side fails.
    const Case cases[] = {
        {&legend, "legend", true},         {&legend, "legendText-0", false},
        {&title, "legendText-0", true},    {&title, "axisBreak-1-top", false},
        {&title, "axisBreak-y", true},     {&title, "shaded-region-a-body", false},
        {&left, "axisLine-left", true},    {&left, "axisLine-right", false},
        {&left, "tickMark-left-0", false}, {&left, "axisLine-", false},
        {nullptr, "legendText-0", true},   {nullptr, "axisBreak-3-mask", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hit_axis_or_legend_part(c.entry, c.id), c.want) << (c.entry ? c.entry->text : "none") << " " << c.id;
}

}  // namespace
}  // namespace kg::addin::overlay
