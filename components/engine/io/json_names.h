// Spellings of the enumerations in the JSON workbook, in variant order (the
// index of a spelling is the model's enumerator value).
#pragma once

#include <array>
#include <string_view>

namespace kg::sheet::io {

inline constexpr std::array<std::string_view, 6> kValueKindNames = {"Empty", "Number", "Text", "Bool", "Error", "Array"};
inline constexpr std::array<std::string_view, 11> kCellErrorNames = {
    "Null", "Div0", "Value", "Ref", "Name", "Num", "NA", "GettingData", "Spill", "Calc", "Circ"};
inline constexpr std::array<std::string_view, 3> kColorNames = {"Auto", "Rgb", "Theme"};
inline constexpr std::array<std::string_view, 5> kUnderlineNames = {"None", "Single", "Double", "SingleAccounting",
                                                                    "DoubleAccounting"};
inline constexpr std::array<std::string_view, 3> kVertAlignNames = {"Baseline", "Superscript", "Subscript"};
inline constexpr std::array<std::string_view, 19> kPatternNames = {
    "None",          "Solid",          "Gray50",    "Gray75",      "Gray25",          "Gray125",
    "Gray0625",      "DarkHorizontal", "DarkVertical", "DarkDown", "DarkUp",          "DarkGrid",
    "DarkTrellis",   "LightHorizontal", "LightVertical", "LightDown", "LightUp",       "LightGrid",
    "LightTrellis"};
inline constexpr std::array<std::string_view, 14> kBorderStyleNames = {
    "None",   "Thin",         "Medium",        "Thick",      "Dashed",           "Dotted",      "Double",
    "Hair",   "MediumDashed", "DashDot",       "MediumDashDot", "DashDotDot",    "MediumDashDotDot", "SlantDashDot"};
inline constexpr std::array<std::string_view, 8> kHAlignNames = {"General", "Left",    "Center",       "Right",
                                                                 "Fill",    "Justify", "CenterAcross", "Distributed"};
inline constexpr std::array<std::string_view, 5> kVAlignNames = {"Top", "Center", "Bottom", "Justify", "Distributed"};
inline constexpr std::array<std::string_view, 2> kDateSystemNames = {"D1900", "D1904"};
inline constexpr std::array<std::string_view, 3> kCalcModeNames = {"Automatic", "AutomaticExceptTables", "Manual"};
inline constexpr std::array<std::string_view, 3> kVisibilityNames = {"Visible", "Hidden", "VeryHidden"};
inline constexpr std::array<std::string_view, 3> kSheetViewNames = {"normal", "pageLayout", "pageBreakPreview"};
inline constexpr std::array<std::string_view, 2> kOrientationNames = {"Portrait", "Landscape"};
inline constexpr std::array<std::string_view, 2> kPasswordHashNames = {"Legacy", "Iterated"};

}  // namespace kg::sheet::io
