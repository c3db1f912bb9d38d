#include "src-pptx-com-addin/src/server/ribbon_xml.h"

#include <utility>

#include "base/xml_escape.h"

namespace kg::addin {

namespace {

using Attrs = std::vector<std::pair<std::string_view, std::string>>;

// <name a="v" ...> (open) or <name a="v" .../> (empty).
std::string tag(std::string_view name, const Attrs& attrs, bool empty) {
    std::string out = "<" + std::string(name);
    for (const auto& [k, v] : attrs) out += " " + std::string(k) + "=\"" + v + "\"";
    out += empty ? "/>" : ">";
    return out;
}

std::string end(std::string_view name) { return "</" + std::string(name) + ">"; }

std::string s(std::string_view v) { return std::string(v); }

std::string without_blanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

std::string sign_in_button(std::string_view id) {
    return tag("button",
               {{"id", s(id)},
                {"getLabel", "GetSignInLabel"},
                {"screentip", "Sign in to " + s(kProductName)},
                {"supertip", "Sign in with your " + s(kProductName) + " account in your browser to use " +
                                 s(kProductName) + " in PowerPoint. While it waits for the browser, a click opens the browser again."},
                {"size", "large"},
                {"getImage", "GetSignInImage"},
                {"getVisible", "GetSignedOut"},
                {"onAction", "OnSignIn"}},
               true);
}

std::string convert_group() {
    const std::string label = xml_escape("Convert to " + s(kProductName));
    return tag("group", {{"id", "kgConvertGroup"}, {"label", "Convert"}, {"getVisible", "GetSignedIn"}}, false) +
           tag("button",
               {{"id", "kgConvertTc"},
                {"label", label},
                {"screentip", label},
                {"supertip", "Replace the selected chart from another add-in with a " + s(kProductName) +
                                 " chart that looks the same, in the same place. Ctrl+Z brings the original back."},
                {"size", "large"},
                {"imageMso", "ChartInsert"},
                {"getEnabled", "GetTcEnabled"},
                {"onAction", "OnConvertTc"}},
               true) +
           end("group");
}

std::string excel_group() {
    std::string out =
        tag("group", {{"id", "kgExcelGroup"}, {"label", "Excel"}, {"getVisible", "GetSignedIn"}}, false);
    out += excel_button_xml("kgXlLink", "link", "", "ImportExcel",
                            "Show the cells selected in Excel in the selected chart. The cells in Excel stay as they are.",
                            "large");
    out += excel_button_xml("kgXlUpdate", "update", "Update", "Refresh", "Read the linked cells again.", "normal");
    out += excel_button_xml("kgXlUpdateAll", "updateAll", "Update all", "RefreshAll",
                            "Read the linked cells again for every chart that reads the selected chart's workbook, or "
                            "for every linked chart when none is selected.",
                            "normal");
    out += excel_button_xml("kgXlOpen", "open", "Open in Excel", "MicrosoftExcel",
                            "Open the workbook with the linked cells selected.", "normal");
    out += excel_button_xml("kgXlUnlink", "unlink", "Unlink", "HyperlinkRemove",
                            "Keep the chart's data as its own and stop reading it from Excel.", "normal");
    return out + end("group");
}

std::string one_button_group(std::string_view id, std::string_view label, std::string_view visible, const Attrs& button) {
    return tag("group", {{"id", s(id)}, {"label", s(label)}, {"getVisible", s(visible)}}, false) +
           tag("button", button, true) + end("group");
}

}  // namespace

const std::vector<RibbonChartType>& ribbon_chart_types() {
    static const std::vector<RibbonChartType> types = {
        {"Bar Charts", "stackedBar", "Stacked Bar"},
        {"Bar Charts", "stackedBar100", "100% Stacked Bar"},
        {"Bar Charts", "clusteredBar", "Clustered Bar"},
        {"Bar Charts", "combo", "Combo"},
        {"Bar Charts", "waterfall", "Waterfall"},
        {"Bar Charts", "barMekko", "Bar Mekko"},
        {"Bar Charts", "mekko", "Marimekko"},
        {"Line Charts", "line", "Line"},
        {"Line Charts", "stackedArea", "Stacked Area"},
        {"Line Charts", "stackedArea100", "100% Stacked Area"},
        {"Other", "pie", "Pie"},
        {"Other", "donut", "Donut"},
        {"Other", "scatter", "Scatter Plot"},
        {"Other", "bubble", "Bubble"},
    };
    return types;
}

std::string xml_escape(std::string_view text) {
    return xml_escaped(text, XmlEscapeRules{.quote = true});
}

std::string insert_chart_menu_xml(std::string_view prefix, std::string_view product) {
    const std::string p(prefix);
    std::string out = tag("splitButton", {{"id", p + "Split"}, {"size", "large"}, {"getVisible", "GetSignedIn"}}, false);
    out += tag("button",
               {{"id", p},
                {"label", "Insert chart"},
                {"screentip", "Insert chart"},
                {"supertip", "Insert a " + s(product) + " chart on this slide"},
                {"imageMso", "ChartInsert"},
                {"onAction", "OnInsertChart"}},
               true);
    out += tag("menu", {{"id", p + "Types"}, {"itemSize", "normal"}}, false);
    std::string_view category;
    for (const RibbonChartType& t : ribbon_chart_types()) {
        if (t.category != category) {
            category = t.category;
            out += tag("menuSeparator", {{"id", p + "_" + without_blanks(category)}, {"title", s(category)}}, true);
        }
        // Every type of the menu is a chart type of the engine, so every
        // button carries its picture.
        out += tag("button",
                   {{"id", p + "_" + s(t.code)},
                    {"label", xml_escape(t.label)},
                    {"tag", s(t.code)},
                    {"getImage", "GetChartTypeImage"},
                    {"onAction", "OnInsertChartType"}},
                   true);
    }
    return out + end("menu") + end("splitButton");
}

std::string excel_button_xml(std::string_view id, std::string_view tag_value, std::string_view label,
                             std::string_view image, std::string_view supertip, std::string_view size) {
    Attrs attrs = {{"id", s(id)}, {"tag", s(tag_value)}};
    if (id == "kgXlLink")
        attrs.emplace_back("getLabel", "GetExcelLabel");
    else
        attrs.emplace_back("label", s(label));
    attrs.emplace_back("size", s(size));
    attrs.emplace_back("imageMso", s(image));
    attrs.emplace_back("supertip", s(supertip));
    attrs.emplace_back("getEnabled", "GetExcelEnabled");
    attrs.emplace_back("onAction", "OnExcel");
    return tag("button", attrs, true);
}

std::string ppt_ribbon_xml() {
    const std::string product = xml_escape(kProductName);
    auto line = [](int indent, std::string_view text) { return std::string(std::size_t(indent), ' ') + s(text) + "\n"; };
    std::string out;
    out += line(0, tag("customUI", {{"xmlns", s(kCustomUiNamespace)}, {"onLoad", "OnRibbonLoad"}}, false));
    out += line(2, "<ribbon>");
    out += line(4, "<tabs>");
    out += line(6, tag("tab", {{"idMso", "TabHome"}}, false));
    out += line(8, tag("group", {{"id", "kgHomeGroup"}, {"label", product}}, false) +
                       insert_chart_menu_xml("kgInsertChartHome", product) + sign_in_button("kgSignInHome") + end("group"));
    out += line(6, end("tab"));
    out += line(6, tag("tab", {{"id", "kgTab"}, {"label", product}}, false));
    out += line(8, tag("group", {{"id", "kgAccount"}, {"label", "Account"}, {"getVisible", "GetSignedOut"}}, false) +
                       sign_in_button("kgSignIn") + end("group"));
    out += line(8, one_button_group("kgUpdate", "Update", "GetUpdateReady",
                                    {{"id", "kgUpdateReady"},
                                     {"label", "Update ready"},
                                     {"screentip", "Update ready, restart PowerPoint"},
                                     {"supertip", "A new version of " + s(kProductName) +
                                                      " is installed. Restart PowerPoint to use it."},
                                     {"size", "large"},
                                     {"imageMso", "Refresh"},
                                     {"onAction", "OnUpdateReady"}}));
    out += line(8, tag("group", {{"id", "kgInsert"}, {"label", "Insert"}, {"getVisible", "GetSignedIn"}}, false) +
                       insert_chart_menu_xml("kgInsertChart", product) + end("group") + convert_group() + excel_group());
    out += line(8, one_button_group("kgAiGroup", "AI agents", "GetSignedIn",
                                    {{"id", "kgConnectAi"},
                                     {"label", "Connect AI agents"},
                                     {"screentip", "Connect AI agents"},
                                     {"supertip", "Let Claude, Cursor, Codex and other AI agents work on this "
                                                  "presentation through " + s(kProductName) + "'s MCP server."},
                                     {"size", "large"},
                                     {"getImage", "GetConnectAiImage"},
                                     {"onAction", "OnConnectAi"}}));
    out += line(8, one_button_group("kgSettingsGroup", "Settings", "GetSignedIn",
                                    {{"id", "kgSettings"},
                                     {"label", "Settings"},
                                     {"screentip", "Settings"},
                                     {"supertip", "Open " + s(kProductName) +
                                                      "'s settings for PowerPoint, such as whether to suggest "
                                                      "converting charts from other add-ins."},
                                     {"size", "large"},
                                     {"getImage", "GetSettingsImage"},
                                     {"onAction", "OnSettings"}}));
    out += line(6, end("tab"));
    out += line(4, end("tabs"));
    out += line(2, end("ribbon"));
    out += line(2, "<contextMenus>");
    out += line(4, tag("contextMenu", {{"idMso", "ContextMenuPicture"}}, false) +
                       tag("button",
                           {{"id", "kgConvertChartMenu"},
                            {"label", "Convert to native chart"},
                            {"insertBeforeMso", "Cut"},
                            {"getVisible", "GetConvertVisible"},
                            {"onAction", "OnConvertChart"}},
                           true) +
                       end("contextMenu"));
    out += line(4, tag("contextMenu", {{"idMso", "ContextMenuShape"}}, false) +
                       tag("button",
                           {{"id", "kgConvertTcContextMenuShape"},
                            {"label", xml_escape("Convert to " + s(kProductName))},
                            {"insertBeforeMso", "Cut"},
                            {"getVisible", "GetTcEnabled"},
                            {"onAction", "OnConvertTc"}},
                           true) +
                       end("contextMenu"));
    out += line(2, "</contextMenus>");
    out += end("customUI");
    return out;
}

std::string excel_ribbon_xml() {
    const std::string product(kProductName);
    std::string out = tag("customUI", {{"xmlns", s(kCustomUiNamespace)}, {"onLoad", "OnXlRibbonLoad"}}, false) + "\n";
    out += "  <ribbon><tabs>" + tag("tab", {{"id", "kgXlTab"}, {"label", product}}, false) + "\n";
    out += "    " +
           one_button_group("kgXlAccount", "Account", "GetXlSignedOut",
                            {{"id", "kgXlSignIn"},
                             {"label", "Sign in"},
                             {"size", "large"},
                             {"getImage", "GetXlSignInImage"},
                             {"screentip", "Sign in to " + product},
                             {"supertip", "Sign in to " + product + " in PowerPoint to use it here."},
                             {"onAction", "OnXlSignIn"}}) +
           "\n";
    out += "    " +
           one_button_group("kgXlLinks", "PowerPoint charts", "GetXlSignedIn",
                            {{"id", "kgXlLinked"},
                             {"label", "Linked charts"},
                             {"size", "large"},
                             {"imageMso", "ChartInsert"},
                             {"screentip", "Linked charts"},
                             {"supertip", "Ranges in this workbook that feed " + product +
                                              " charts in PowerPoint. They are marked with a frame; click the badge "
                                              "on a range to go to its chart, change the range or unlink it."},
                             {"onAction", "OnXlLinked"}}) +
           "\n";
    out += "  </tab></tabs></ribbon>\n";
    out += "</customUI>";
    return out;
}

}  // namespace kg::addin
