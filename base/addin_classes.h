// The add-in's two COM classes as Windows and Office know them: the add-in
// library registers them itself (its registration exports) and the setup
// program writes the same registration, so both read these names.
#pragma once

#include <string_view>

namespace kg {

struct AddinClassNames {
    std::string_view prog_id;
    std::string_view class_id;     // as the registry spells it, braces and capitals
    std::string_view class_name;   // the class keys' default value and the add-in's FriendlyName
    std::string_view description;  // the Office add-in key's Description
    std::string_view office_app;   // the Office application that loads it
};

// Loaded by PowerPoint: the charts.
inline constexpr AddinClassNames kPptAddinClass{"Korvagraph.PptAddin", "{6B1D3E2A-5C47-4F8E-9A21-3D7C0B9E4F15}",
                                                "Korvagraph for PowerPoint", "Korvagraph charts for PowerPoint",
                                                "PowerPoint"};
// Loaded by Excel: marks the ranges that feed linked charts.
inline constexpr AddinClassNames kXlAddinClass{"Korvagraph.XlAddin", "{1858BD14-B482-41B7-B3B3-0A9DF78D1A5F}",
                                               "Korvagraph for Excel",
                                               "Shows which Excel ranges feed Korvagraph charts in PowerPoint", "Excel"};

// Office's LoadBehavior for both: load at start-up, connected.
inline constexpr unsigned kAddinLoadBehavior = 3;

}  // namespace kg
