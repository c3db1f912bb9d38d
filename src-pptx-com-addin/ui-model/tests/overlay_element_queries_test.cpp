// Which elements of a list have an id, prefix, kind or index, and their boxes.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/overlay/elements/element_queries.h"

namespace kg::addin::overlay {
namespace {

using Ids = std::vector<std::string>;

// Elements named by id; the box's x is the element's place in the list.
std::vector<OverlayElement> named(const Ids& ids) {
    std::vector<OverlayElement> out;
    for (const std::string& id : ids) {
        OverlayElement e;
        e.id = id;
        // The size before the push is the element's index, so the first gets 0. Boxes carry no id,
        // and this number is what leads from a box back to its element, even when two elements
        // share an id.
        e.x = static_cast<double>(out.size());
        out.push_back(e);
    }
    return out;
}

// The pointers refer into the given vector, which must outlive the result and must not grow
// meanwhile.
ElementRefs refs_of(const std::vector<OverlayElement>& elements) {
    ElementRefs out;
    for (const OverlayElement& e : elements) out.push_back(&e);
    return out;
}

// The ids whose boxes a query kept (found by their x).
Ids kept(const std::vector<OverlayElement>& elements, const std::vector<chart::Rect>& boxes) {
    // Works just for boxes a query passes on unchanged; a merged box would have an x that names
    // the wrong element.
    Ids out;
    for (const chart::Rect& b : boxes) out.push_back(elements[static_cast<std::size_t>(b.x)].id);
    return out;
}

// The list mixes real parts with near misses, such as an id lacking its hyphen, a longer number or
// a cut-off suffix, to show that a query does not accept an id that merely looks similar.
TEST(ElementQueries, BoxQueriesTestIdsByTheByte) {
    const auto elements = named({"legend", "legendText", "legendText-", "legendIcon-0", "sizeKey", "sizeKeyText-1",
                                 "axisBreak-1-mask", "axisBreak-1-gap-mask", "axisBreak-1-gap", "axisBreak-12-mask",
                                 "annotation-a1", "annotation-a1-pill", "annotation-a1-text-0", "annotation-a1-label",
                                 "annotation-a1-lab", "annotation-a12-pill"});
    EXPECT_EQ(kept(elements, legend_part_boxes(elements)), (Ids{"legendText-", "legendIcon-0"}));
    EXPECT_EQ(kept(elements, size_key_boxes(elements)), (Ids{"sizeKey", "sizeKeyText-1"}));
    // "axisBreak-12-mask" begins with the same characters but belongs to another break, and
    // "axisBreak-1-gap" is no mask.
    EXPECT_EQ(kept(elements, mask_part_boxes(elements, "axisBreak-1")), (Ids{"axisBreak-1-mask", "axisBreak-1-gap-mask"}));
    EXPECT_EQ(kept(elements, annotation_part_boxes(elements, "a1")),
              (Ids{"annotation-a1-pill", "annotation-a1-text-0", "annotation-a1-label"}));
    EXPECT_EQ(kept(elements, annotation_boxes_containing(elements, "a12")), (Ids{"annotation-a12-pill"}));
    EXPECT_EQ(annotation_boxes_containing(elements, "").size(), 6u);
    // The result follows the order of the elements, not of the ids asked for, and an id without an
    // element is ignored.
    EXPECT_EQ(kept(elements, boxes_with_ids(elements, {"sizeKey", "legend", "nothing"})), (Ids{"legend", "sizeKey"}));
    EXPECT_TRUE(boxes_with_prefix(elements, "title").empty());

    // The boxes span x from 0 to 6 and y from -1 to 2, hence a width of 6 and a height of 3.
    EXPECT_EQ(union_of_boxes({{0, 0, 2, 2}, {5, -1, 1, 1}}), (chart::Rect{0, -1, 6, 3}));
    EXPECT_FALSE(union_of_boxes({}));
}

TEST(ElementQueries, LeaderLinesAndElementLookups) {
    auto elements = named({"leadline-0-1", "leadline-0-1", "segment-0-2", "segment-1-2", "segment-0-total", "m-top",
                           "m-topx", "m-mask", "m-bottom"});
    elements[1].leader_line = Polyline{{0, 0}, {1, 1}};
    elements[2].series_index = 0;
    elements[2].column_index = 2;
    elements[2].kind = 1;
    elements[3].series_index = 1;
    elements[3].column_index = 2;
    elements[3].kind = 3;
    elements[4].column_index = 2;  // a total: no series index
    elements[4].kind = 1;

    std::vector<Polyline> lines;
    // Lines are appended and the vector is not cleared, so the second call below brings the count
    // to 2 although it finds the same single line.
    leader_lines_with_id(elements, "leadline-0-1", lines);
    EXPECT_EQ(lines.size(), 1u) << "the element without a leader line is skipped";
    leader_lines_with_ids(elements, "x", "leadline-0-1", lines);
    EXPECT_EQ(lines.size(), 2u);

    const auto ids = [](const ElementRefs& refs) {
        Ids out;
        for (const OverlayElement* e : refs) out.push_back(e->id);
        return out;
    };
    // A segment needs a series index, so the total in column 2 is left out here, while the query
    // for kind 1 takes it and drops the segment of kind 3.
    EXPECT_EQ(ids(segments_at_point(elements, 2)), (Ids{"segment-0-2", "segment-1-2"}));
    EXPECT_EQ(ids(kind1_at_point(elements, 2)), (Ids{"segment-0-2", "segment-0-total"}));
    EXPECT_EQ(ids_of_kind_3(elements), (std::vector<std::string_view>{"segment-1-2"}));
    // The suffix has to match in full, which excludes "m-topx".
    EXPECT_EQ(ids(base_part_elements(elements, "m")), (Ids{"m-top", "m-mask", "m-bottom"}));
    EXPECT_EQ(ids(elements_with_id(elements, "leadline-0-1")).size(), 2u);

    const ElementRefs all = refs_of(elements);
    // The empty entry in the list does not select elements without a series index; the total would
    // otherwise appear too.
    EXPECT_EQ(ids(elements_of_series_list(all, {std::nullopt, 1})), (Ids{"segment-1-2"}));
    EXPECT_EQ(series_of_ids(all, {"segment-1-2", "segment-0-total"}),
              (std::vector<std::optional<std::uint32_t>>{1, std::nullopt}));
    EXPECT_TRUE(elements_mapped_to(elements, {}, "x").empty());
    EXPECT_EQ(ids(elements_mapped_to(elements, {{"m-top", "g"}, {"m-mask", "h"}}, "g")), (Ids{"m-top"}));
}

TEST(ElementQueries, BarSegmentsOnTheScreen) {
    auto elements = named({"segment-0-0", "title"});
    elements[0].kind = 1;
    elements[0].x = 1;
    elements[0].y = 2;
    elements[0].width = 3;
    elements[0].height = 4;
    // Positions are scaled and then shifted, and the box is given by its edges: x runs from 1*2+10
    // = 12 to (1+3)*2+10 = 18, y from 2*2 = 4 to (2+4)*2 = 12.
    EXPECT_EQ(kind1_screen_rects(elements, 2, 2, 10, 0), (std::vector<kg::BoxF>{{12, 4, 18, 12}}));
}

}  // namespace
}  // namespace kg::addin::overlay
