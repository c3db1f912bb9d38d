// The items of the module toolbar, each followed by its table's cells, must
// be the kit's controls in their shown order (each control, then its
// panel's): the overlay state lists the latter, and a press finds its item
// among the former. And a data label's content list writes the labels'
// parts.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/overlay/model/trial_layouts.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"
#include "src-pptx-com-addin/ui-model/toolbar/module_sections.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_action.h"

namespace kg::addin::toolbar {
namespace {

using addin::testing::J;

// Depth first: a control's id goes out before those of its panel, so a nested panel's ids stand
// right after the control that opens it. It appends to out, which lets the caller join the groups
// into one list.
void item_order_kit_ids(const std::vector<ToolbarControl>& controls, std::vector<std::string>& out) {
    for (const ToolbarControl& c : controls) {
        out.push_back(c.id);
        if (const auto* panel = std::get_if<PanelAction>(&c.action)) item_order_kit_ids(panel->controls, out);
    }
}

TEST(ToolbarItemOrder, RunOrderIsTheShownOrder) {
    for (const std::string_view name : chart::default_document_type_names()) {
        // Dereferenced unchecked, which relies on a default document for each listed type name.
        const Json doc = *chart::default_document_for_type(name);
        const auto drawing = overlay::drawing_from_document_value(doc);
        ASSERT_TRUE(drawing.ok()) << name;
        // The plot area is tried for each chart type; labels and axis lines only where the default
        // drawing has them.
        std::vector<std::string> elements{"plotArea"};
        for (const auto& e : drawing.value().elements)
            if (e.id.starts_with("dataLabel-") || e.id.starts_with("totalLabel-") || e.id.starts_with("axisLine-"))
                elements.push_back(e.id);
        for (const std::string& element : elements) {
            const ToolbarView toolbar = toolbar_view_for_selection(doc, drawing.value(), std::string(element), {element});
            std::vector<std::string> shown, run;
            for (const ToolbarControlGroup& g : toolbar.groups) item_order_kit_ids(g.controls, shown);
            // The flat list holds pointers into toolbar.sections, so toolbar has to outlive the
            // loop.
            for (const ToolbarItem* item : flat_toolbar_items(toolbar.sections)) run.push_back(item->id);
            // An EXPECT, so one mismatch doesn't hide those of later elements.
            EXPECT_EQ(shown, run) << name << " " << element;
        }
    }
}

TEST(ToolbarItemOrder, DataLabelContentWritesTheParts) {
    Json doc = *chart::default_document_for_type("stackedBar");
    // One flag per series: the label selected below, dataLabel-0-1, is category 0 of series 1 and
    // needs the second one.
    doc["annotations"]["dataLabels"]["visible"] = Json::array({true, true});
    const auto drawing = overlay::drawing_from_document_value(doc);
    ASSERT_TRUE(drawing.ok());
    const ToolbarView toolbar = toolbar_view_for_selection(doc, drawing.value(), std::string("dataLabel-0-1"), {"dataLabel-0-1"});
    const ToolbarItem* content = nullptr;
    // content points into toolbar.sections and stays valid only as long as toolbar does.
    for (const ToolbarItem* item : flat_toolbar_items(toolbar.sections))
        if (item->id == "text.displayType") content = item;
    ASSERT_NE(content, nullptr);
    const auto* list = std::get_if<ListValue>(&content->value);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->options.size(), 9u);
    EXPECT_EQ(content->label, "Absolute ▾");
    EXPECT_EQ(list->options[3].label, "Absolute / Percentage");
    // Takes the option at index 3, "Absolute / Percentage". Its two parts must arrive as one write
    // of the whole array, not as one write per part.
    const auto command = apply_toolbar_action(*content, true, 3, std::nullopt, toolbar.context);
    ASSERT_TRUE(command);
    ASSERT_EQ(command->writes.size(), 1u);
    EXPECT_EQ(command->writes[0].path, "annotations.dataLabels.labelParts");
    EXPECT_EQ(command->writes[0].value, J(R"(["absolute", "percentage"])"));
}

}  // namespace
}  // namespace kg::addin::toolbar
