// Check-box cell formats. A package marks them indirectly: the feature
// property bags part holds a small graph of typed bags, and a cell format
// carries an extension naming one complement entry of that graph by index.
// Reading never fails: a broken graph only leaves formats ordinary.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/opc/xml.h"

namespace kg::formats::xlsx {

inline constexpr std::size_t kMaxCheckboxComplements = 100000;
inline constexpr std::string_view kXfComplementUri = "{C7286773-470A-42A8-94C5-96B5CB345126}";
inline constexpr std::string_view kFeaturePropertyBagRelationship =
    "http://schemas.microsoft.com/office/2022/11/relationships/FeaturePropertyBag";
inline constexpr std::string_view kFeaturePropertyBagContentType = "application/vnd.ms-excel.featurepropertybag+xml";

// One flag per complement entry: true when it leads through XFComplement
// and XFControls to a Checkbox bag.
std::vector<bool> read_feature_property_bags(const opc::XmlNode& root);
// Whether a cell format (`xf`) names a complement entry whose flag is true.
bool xf_is_checkbox(const opc::XmlNode& xf, const std::vector<bool>& flags);

// The part that gives complement 0 its check-box meaning (four bags:
// Checkbox, XFControls, XFComplement, XFComplements), and the extension a
// check-box cell format carries.
std::string feature_property_bags_xml();
std::string_view xf_checkbox_extension();

}  // namespace kg::formats::xlsx
