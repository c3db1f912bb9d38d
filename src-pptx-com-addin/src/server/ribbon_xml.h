// The ribbon documents GetCustomUI answers: PowerPoint's (a group on the Home
// tab, the add-in's own tab, two context-menu buttons) and Excel's (a fixed
// text with the product name). Every on… and get… attribute names a ribbon
// callback of the add-in objects.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kg::addin {

inline constexpr std::string_view kProductName = "Korvagraph";

// The customUI namespace of Office 2010 and later.
inline constexpr std::string_view kCustomUiNamespace = "http://schemas.microsoft.com/office/2009/07/customui";

struct RibbonChartType {
    std::string_view category;
    std::string_view code;
    std::string_view label;
};

// The Insert chart menu's fourteen types, by category, in menu order.
const std::vector<RibbonChartType>& ribbon_chart_types();

// "&", "<", ">" and the double quote replaced by their entities, in this
// order; the apostrophe stays.
std::string xml_escape(std::string_view text);

// The Insert chart split button with its menu (ids start with `prefix`);
// `product` is already escaped.
std::string insert_chart_menu_xml(std::string_view prefix, std::string_view product);

// One button of the Excel group: getLabel "GetExcelLabel" for "kgXlLink",
// else the given label; values written as given.
std::string excel_button_xml(std::string_view id, std::string_view tag, std::string_view label,
                             std::string_view image, std::string_view supertip, std::string_view size);

std::string ppt_ribbon_xml();
std::string excel_ribbon_xml();

}  // namespace kg::addin
