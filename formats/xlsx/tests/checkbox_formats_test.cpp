/*
 * Checks which cell formats count as checkboxes, first on a hand-written property bag part whose
 * flags are then matched to format extensions, then on the part and extension the writer itself
 * produces.
 */
#include "formats/xlsx/checkbox_formats.h"

#include <gtest/gtest.h>

namespace kg::formats::xlsx {
namespace {

opc::XmlNode parse(const std::string& text) { return *opc::parse_xml(text); }

// Bags count from 0 in document order, and the last one lists 3, 2, -2 and x. Bag 3 points
// straight at the checkbox, skipping the controls bag, so it is false; bag 2 goes through bag 1 to
// bag 0 and is true; the other two name no bag, yet keep their places.
TEST(XlsxCheckboxFormats, FollowsTheBagGraph) {
    const auto root = parse(
        "<FeaturePropertyBags><bag type=\"Checkbox\"/>"
        "<bag type=\"XFControls\"><bagId k=\"CellControl\">0</bagId></bag>"
        "<bag type=\"XFComplement\"><bagId k=\"XFControls\">1</bagId></bag>"
        "<bag type=\"XFComplement\"><bagId k=\"XFControls\">0</bagId></bag>"
        "<bag type=\"XFComplements\"><a k=\"MappedFeaturePropertyBags\">"
        "<bagId>3</bagId><bagId> 2 </bagId><bagId>-2</bagId><bagId>x</bagId></a></bag></FeaturePropertyBags>");
    EXPECT_EQ(read_feature_property_bags(root), (std::vector<bool>{false, true, false, false}));
    auto xf = [](const char* uri, const char* i) {
        return parse(std::string("<xf><extLst><ext uri=\"") + uri + "\"><x:xfComplement i=\"" + i +
                     "\"/></ext></extLst></xf>");
    };
    // Only index 1 is set, so "0" finds a false flag and "3" falls just past the end.
    const std::vector<bool> flags{false, true, false};
    EXPECT_TRUE(xf_is_checkbox(xf("{C7286773-470A-42A8-94C5-96B5CB345126}", "1"), flags));
    EXPECT_TRUE(xf_is_checkbox(xf("{c7286773-470a-42a8-94c5-96b5cb345126}", "1"), flags));
    EXPECT_FALSE(xf_is_checkbox(xf("{C7286773-470A-42A8-94C5-96B5CB345126}x", "1"), flags));
    EXPECT_FALSE(xf_is_checkbox(xf("{C7286773-470A-42A8-94C5-96B5CB345126}", "0"), flags));
    EXPECT_FALSE(xf_is_checkbox(xf("{C7286773-470A-42A8-94C5-96B5CB345126}", "3"), flags));
}

TEST(XlsxCheckboxFormats, WrittenPartReadsBackAsOneCheckbox) {
    const auto root = parse(feature_property_bags_xml());
    EXPECT_EQ(read_feature_property_bags(root), std::vector<bool>{true});
    EXPECT_TRUE(xf_is_checkbox(parse("<xf>" + std::string(xf_checkbox_extension()) + "</xf>"), {true}));
    EXPECT_TRUE(read_feature_property_bags(parse("<FeaturePropertyBags/>")).empty());
}

}  // namespace
}  // namespace kg::formats::xlsx
