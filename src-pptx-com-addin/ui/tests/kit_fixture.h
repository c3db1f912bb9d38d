// A chart's toolbar for the kit's painting tests: two groups of toolbar
// controls covering the common control kinds (chart type, font family,
// font-size stepper, style buttons, colour chip, data opener; orientation
// segments, a line-style preview, an opacity slider, a text button).
#pragma once

#include <vector>

#include "src-pptx-com-addin/ui-model/toolbar/toolbar_control.h"

namespace kg::addin::kit::testing {

inline std::vector<toolbar::ToolbarControlGroup> chart_toolbar_fixture() {
    using namespace toolbar;
    auto options = [](std::initializer_list<const char*> values) {
        std::vector<ToolbarOption> out;
        for (const char* v : values) out.push_back({v, Json(v)});
        return out;
    };
    auto command = [](const char* id, const char* label, bool pressed = false) {
        return ToolbarControl{id, label, std::nullopt, CommandAction{Json(true)}, pressed};
    };
    ToolbarControlGroup chart{"Chart", {}};
    chart.controls.push_back({"generalChart.chartType", "Chart type", std::nullopt,
                              ChoiceAction{options({"stackedBar", "clusteredBar", "line"}), 0}, false});
    chart.controls.push_back({"generalChart.quickStyle.fontFamily", "Liberation Sans", std::nullopt,
                              ChoiceAction{options({"Liberation Sans", "Carlito"}), 0}, false});
    chart.controls.push_back(command("generalChart.quickStyle.fontSize.down", "-"));
    chart.controls.push_back(command("generalChart.quickStyle.fontSize.value", "12 pt"));
    chart.controls.push_back(command("generalChart.quickStyle.fontSize.up", "+"));
    chart.controls.push_back(command("generalChart.quickStyle.bold", "B", true));
    chart.controls.push_back(command("generalChart.quickStyle.italic", "I"));
    chart.controls.push_back(command("generalChart.quickStyle.underline", "U"));
    chart.controls.push_back({"generalChart.quickStyle.fontColor", "Colour", std::nullopt,
                              ChoiceAction{options({"#333333", "#1A73E8"}), 1}, false});
    chart.controls.push_back(command("generalChart.data", "Data"));

    ToolbarControlGroup series{"Series", {}};
    series.controls.push_back({"chart.orientation.vertical", "Vertical", std::string("orientation"),
                               CommandAction{Json(true)}, true});
    series.controls.push_back({"chart.orientation.horizontal", "Horizontal", std::string("orientation"),
                               CommandAction{Json(true)}, false});
    series.controls.push_back({"gridline.strokeStyle", "Line", std::nullopt,
                               ChoiceAction{options({"1|", "1|5,5", "2|2,2"}), 1}, false});
    series.controls.push_back({"line.fillOpacity", "Opacity", std::nullopt,
                               ChoiceAction{options({"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}), 4},
                               false});
    series.controls.push_back(command("charts.sameScale", "Same scale"));
    return {chart, series};
}

}  // namespace kg::addin::kit::testing
