// A walk over every drawn element of every default chart (and of a stacked
// bar chart carrying one arrow of each kind, a level line, a shaded region
// and an axis break): each element's context menu is built or answered
// with "no menu", never with an error, and its element toolbar is built or
// closed, its modules walked into sections without a fault.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/menu/context_menu.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/tests/drawn_chart_fixture.h"
#include "src-pptx-com-addin/ui-model/toolbar/module_sections.h"

namespace kg::addin::menu {
namespace {

using addin::testing::Drawn;
using addin::testing::drawn_default;

void sweep_chart(std::string_view type, const Drawn& d, std::size_t& menus, std::size_t& toolbars) {
    std::uint32_t sequence = 0;
    for (const chart::DrawElement& e : d.drawing.elements) {
        SCOPED_TRACE(std::string(type) + " " + e.id);
        const ContextMenu menu = context_menu_for_hit({d.document, d.drawing, e.id, {}, sequence++, std::nullopt});
        const std::string failure = menu.failure.value_or("");
        EXPECT_FALSE(failure.starts_with("engine_error")) << failure;
        EXPECT_FALSE(failure.starts_with("not_ported")) << failure;
        // A combo's legend swatch has the menu of how its series is drawn.
        if (type == "combo" && e.id.starts_with("legendIcon-")) {
            EXPECT_FALSE(menu.rows.empty());
        }
        if (!menu.rows.empty()) ++menus;
        const toolbar::ToolbarView bar = toolbar::toolbar_view_for_selection(d.document, d.drawing, std::string(e.id), {e.id});
        if (bar.reply.is_null()) continue;  // the pie's centre label has no toolbar at all
        ASSERT_TRUE(bar.reply.is_object());
        if (!bar.reply.value("closed", false)) {
            EXPECT_TRUE(bar.reply.contains("modules"));
            ++toolbars;
        }
    }
}

TEST(MenuSweep, EveryElementOfEveryDefaultChartOpensItsMenuAndToolbar) {
    std::size_t menus = 0, toolbars = 0;
    for (std::string_view type : chart::default_document_type_names()) sweep_chart(type, drawn_default(type), menus, toolbars);
    EXPECT_GT(menus, 0u);
    EXPECT_GT(toolbars, 0u);
}

TEST(MenuSweep, AnnotationsOpenTheirMenusAndToolbars) {
    const Json patch = Json::parse(R"({"annotations": {
        "cagrs": {"c1": {"start": 0, "end": 2}},
        "differenceArrows": {"d1": {"start": 0, "end": 1, "label": "Gap"}},
        "levelArrows": {"l1": {"anchorPoints": [{"columnIndex": 0, "type": "barTop"}, {"columnIndex": 1, "type": "barTop"}]}},
        "levelLines": {"h1": {"value": 20, "axis": "primaryRange"}},
        "shadedRegions": {"s1": {"mode": "categories", "start": 0, "end": 1}}}})");
    const Drawn d = drawn_default("stackedBar", patch);
    std::size_t menus = 0, toolbars = 0;
    sweep_chart("stackedBar", d, menus, toolbars);
    // Each arrow's line offers "Remove" with its own command, and its
    // toolbar is the "Arrow" module.
    for (auto [id, command] : {std::pair{"c1", "hideCAGRArrow"}, std::pair{"d1", "hideDifferenceArrow"},
                               std::pair{"l1", "hideLevelArrow"}}) {
        SCOPED_TRACE(id);
        const chart::DrawElement* line = nullptr;
        for (const chart::DrawElement& e : d.drawing.elements)
            if (e.key && *e.key == id && e.kind == chart::ElementKind::Annotation && !line) line = &e;
        ASSERT_NE(line, nullptr);
        const ContextMenu menu = context_menu_for_hit({d.document, d.drawing, line->id, {}, 1, std::nullopt});
        ASSERT_EQ(menu.rows.size(), 1u);
        EXPECT_EQ(menu.rows[0].row.value("label", ""), "Remove");
        EXPECT_EQ(menu.rows[0].row.value("iconName", ""), command);
        const Json reply = toolbar::toolbar_view_for_selection(d.document, d.drawing, std::string(line->id), {line->id}).reply;
        ASSERT_TRUE(reply.contains("modules")) << reply.dump();
        EXPECT_EQ(reply["modules"][0]["type"], "arrow");
        EXPECT_EQ(reply["modules"][0]["config"]["identity"], std::string("arrow-") + id);
        EXPECT_FALSE(toolbar::toolbar_view_for_selection(d.document, d.drawing, std::string(line->id), {line->id}).groups.empty());
    }
    // The difference arrow's value: its text and its number format.
    const toolbar::ToolbarView value = toolbar::toolbar_view_for_selection(d.document, d.drawing, std::string("annotation-d1-text-percentage"), {"annotation-d1-text-percentage"});
    ASSERT_TRUE(value.reply.contains("modules")) << value.reply.dump();
    EXPECT_EQ(value.reply["modules"][0]["type"], "text");
    EXPECT_EQ(value.reply["modules"][1]["type"], "numberFormat");
    EXPECT_FALSE(value.groups.empty());
}

}  // namespace
}  // namespace kg::addin::menu

namespace kg::addin::menu {
namespace {

// A pie's drawing holds each slice twice, as its segment and as its slice
// shape: both are the slice for the menu and the toolbar.
TEST(MenuSweep, PieSegmentsAreTheirSlices) {
    for (std::string_view type : {"pie", "donut"}) {
        const Drawn d = drawn_default(type);
        for (const char* id : {"segment-0-1", "slice-1"}) {
            SCOPED_TRACE(std::string(type) + " " + id);
            ASSERT_NE(find_drawing_element(d.drawing.elements, id), nullptr);
            const ContextMenu menu = context_menu_for_hit({d.document, d.drawing, std::string(id), {}, 1, std::nullopt});
            EXPECT_EQ(menu.menu_id, "pie");
            const Json reply = toolbar::toolbar_view_for_selection(d.document, d.drawing, std::string(id), {id}).reply;
            ASSERT_TRUE(reply.contains("modules")) << reply.dump();
            EXPECT_EQ(reply["modules"][0]["config"]["identity"], "pie-1");
        }
    }
}

}  // namespace
}  // namespace kg::addin::menu

namespace kg::addin::menu {
namespace {

// The line and area series of the default charts: their toolbar and menu.
TEST(MenuSweep, SeriesToolbarsAndMenus) {
    struct Case {
        const char* type;
        const char* id;
        const char* toolbar;  // the modules' types and identities
        const char* menu;
    };
    const Case cases[] = {
        // Line and area charts place categories on points: the category
        // position comes last; a combo chart's bars make its axis bands.
        {"line", "line-1", "line line-1 | categoryAlignment categoryAlignment-bottom", "line"},
        {"combo", "line-0", "line line-0", "line"},
        {"stackedArea", "area-1", "line area-1 | stackOrder - | categoryAlignment categoryAlignment-bottom", "area"},
        {"stackedArea100", "segment-0-1", "line area-1 | stackOrder - | categoryAlignment categoryAlignment-bottom", "area"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.id);
        const Drawn d = drawn_default(c.type);
        ASSERT_NE(find_drawing_element(d.drawing.elements, c.id), nullptr);
        const Json reply = toolbar::toolbar_view_for_selection(d.document, d.drawing, std::string(c.id), {c.id}).reply;
        std::string out;
        for (const Json& module : reply.value("modules", Json::array())) {
            if (!out.empty()) out += " | ";
            out += module.value("type", "?") + " " + module["config"].value("identity", std::string("-"));
        }
        EXPECT_EQ(out, c.toolbar);
        EXPECT_EQ(context_menu_for_hit({d.document, d.drawing, std::string(c.id), {}, 1, std::nullopt}).menu_id, c.menu);
    }
}

}  // namespace
}  // namespace kg::addin::menu
