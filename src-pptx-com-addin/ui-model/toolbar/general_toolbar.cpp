/*
 * Assembles a fixed pair of control groups in which only the current chart type and the pressed
 * orientation depend on the argument. Two small helpers turn literals into option lists and
 * command controls, and the main function fills the groups in display order.
 */
#include "src-pptx-com-addin/ui-model/toolbar/general_toolbar.h"


namespace kg::addin::toolbar {

namespace {

// Each text serves as both the label and the JSON value of its option.
std::vector<ToolbarOption> options_of(std::initializer_list<const char*> values) {
    std::vector<ToolbarOption> out;
    for (const char* v : values) out.push_back({v, Json(v)});
    return out;
}

// Every command carries the plain value true, so such controls differ only by id, label and
// pressed state.
ToolbarControl command(const char* id, const char* label, bool pressed = false) {
    return ToolbarControl{id, label, std::nullopt, CommandAction{Json(true)}, pressed};
}

}  // namespace

std::vector<ToolbarControlGroup> general_toolbar_stand_in(std::string_view chart_type) {
    ChoiceAction types;
    // Type codes run from 0 without gaps up to the first empty name. Each option's position
    // therefore equals its code, which is what lets the code serve as the current index below.
    for (std::uint8_t code = 0; !chart_type_name(code).empty(); ++code) {
        const std::string name(chart_type_name(code));
        types.options.push_back({name, Json(name)});
    }
    const std::uint8_t code = parse_chart_type_code(chart_type);
    // 255 is the parser's answer for an unknown name. The list is then shown with no current
    // entry.
    if (code != 255) types.current = code;

    ToolbarControlGroup chart{"Chart", {}};
    chart.controls.push_back({"generalChart.chartType", "Chart type", std::nullopt, std::move(types), false});
    chart.controls.push_back({"generalChart.quickStyle.fontFamily", "Liberation Sans", std::nullopt,
                              ChoiceAction{options_of({"Liberation Sans", "Carlito"}), 0}, false});
    chart.controls.push_back(command("generalChart.quickStyle.fontSize.down", "-"));
    chart.controls.push_back(command("generalChart.quickStyle.fontSize.value", "12 pt"));
    chart.controls.push_back(command("generalChart.quickStyle.fontSize.up", "+"));
    chart.controls.push_back(command("generalChart.quickStyle.bold", "B", true));
    chart.controls.push_back(command("generalChart.quickStyle.italic", "I"));
    chart.controls.push_back(command("generalChart.quickStyle.underline", "U"));
    chart.controls.push_back({"generalChart.quickStyle.fontColor", "Colour", std::nullopt,
                              ChoiceAction{options_of({"#333333", "#1A73E8"}), 1}, false});
    chart.controls.push_back(command("generalChart.data", "Data"));

    ToolbarControlGroup series{"Series", {}};
    // Exactly one of the two orientation segments is pressed, and both share the group key
    // "orientation".
    const bool horizontal = chart_type == "barMekko";
    series.controls.push_back({"chart.orientation.vertical", "Vertical", std::string("orientation"),
                               CommandAction{Json(true)}, !horizontal});
    series.controls.push_back({"chart.orientation.horizontal", "Horizontal", std::string("orientation"),
                               CommandAction{Json(true)}, horizontal});
    series.controls.push_back({"gridline.strokeStyle", "Line", std::nullopt,
                               ChoiceAction{options_of({"1|", "1|5,5", "2|2,2"}), 1}, false});
    // The current value is an index, not a percentage: 4 selects "40".
    series.controls.push_back(
        {"line.fillOpacity", "Opacity", std::nullopt,
         ChoiceAction{options_of({"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}), 4}, false});
    series.controls.push_back(command("charts.sameScale", "Same scale"));
    return {chart, series};
}

}  // namespace kg::addin::toolbar
