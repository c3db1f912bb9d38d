// The tab strip from scripted input: choosing by click and keys, scrolling
// tabs that do not fit, and the close and add buttons.
#include <gtest/gtest.h>

#include "toolkit/core/tab_strip.h"
#include "toolkit/tests/core_test_support.h"

namespace kg::toolkit {
namespace {

Point tab_centre(const WidgetRecord* r) { return {r->rect.x + r->rect.width / 2, r->rect.y + r->rect.height / 2}; }

struct TabsWindow : TestWindow {
    std::vector<std::string> labels;
    std::size_t selected = 0;
    TabStripOptions options;
    TabStripResponse last;
    explicit TabsWindow(std::vector<std::string> l) : labels(std::move(l)) {
        app = [this](Context& c) {
            Ui ui(c, LayerId::background(), Id::make("root"), c.screen_rect());
            last = tab_strip(ui, "sheets", labels, selected, options);
        };
    }
    FullOutput click(const FullOutput& out, const std::string& name) {
        const WidgetRecord* r = find_widget(out, name);
        EXPECT_NE(r, nullptr) << name;
        if (!r) return out;
        const Point p = tab_centre(r);
        return frame({PointerMoved{p}, press(p), release(p)}, 400);
    }
    // The labels of the tabs in a frame's records, in order.
    static std::vector<std::string> shown(const FullOutput& out) {
        std::vector<std::string> names;
        for (const WidgetRecord& r : out.widgets)
            if (r.info && r.info->type == WidgetType::Tab && r.rect.x < 320) names.push_back(r.info->label);
        return names;
    }
};

TEST(CoreTabStrip, ClickChoosesATab) {
    TabsWindow t({"Sheet1", "Sheet2", "Sheet3"});
    FullOutput out = t.frame();
    EXPECT_EQ(TabsWindow::shown(out), (std::vector<std::string>{"Sheet1", "Sheet2", "Sheet3"}));
    EXPECT_EQ(find_widget(out, "Scroll tabs right"), nullptr);  // they fit
    EXPECT_EQ(find_widget(out, "sheets")->info->value, "Sheet1");
    out = t.click(out, "Sheet3");
    EXPECT_EQ(t.selected, 2u);
    EXPECT_TRUE(t.last.response.changed());
    out = t.frame();
    EXPECT_FALSE(t.last.response.changed());
    EXPECT_EQ(find_widget(out, "Sheet3")->info->selected, true);
    EXPECT_EQ(find_widget(out, "Sheet1")->info->selected, false);
    EXPECT_EQ(find_widget(out, "sheets")->info->value, "Sheet3");
}

TEST(CoreTabStrip, WhatFollowsTheStripIsLaidOutBelowIt) {
    TestWindow w;
    w.app = [](Context& c) {
        Ui ui(c, LayerId::background(), Id::make("root"), c.screen_rect());
        std::size_t selected = 0;
        tab_strip(ui, "pages", {"Number", "Font"}, selected);
        ui.label("Below");
    };
    const FullOutput out = w.frame();
    EXPECT_GE(find_widget(out, "Below")->rect.y, find_widget(out, "pages")->rect.bottom());
}

TEST(CoreTabStrip, TabsThatDoNotFitScrollByTheArrows) {
    std::vector<std::string> labels;
    for (int i = 1; i <= 20; ++i) labels.push_back("Quarter " + std::to_string(i));
    TabsWindow t(labels);
    FullOutput out = t.frame();
    ASSERT_NE(find_widget(out, "Scroll tabs right"), nullptr);
    EXPECT_FALSE(find_widget(out, "Scroll tabs left")->info->enabled);  // at the first tab
    EXPECT_EQ(TabsWindow::shown(out).front(), "Quarter 1");
    out = t.click(out, "Scroll tabs right");
    out = t.frame();
    EXPECT_EQ(TabsWindow::shown(out).front(), "Quarter 2");
    EXPECT_EQ(t.selected, 0u);  // scrolling does not choose
    // Clicks on the right arrow stop where the last tab shows whole.
    for (int i = 0; i < 30; ++i) out = t.click(out, "Scroll tabs right");
    out = t.frame();
    const WidgetRecord* last_tab = find_widget(out, "Quarter 20");
    ASSERT_NE(last_tab, nullptr);
    EXPECT_LE(last_tab->rect.right(), 320 - 40);  // left of the two arrows
    EXPECT_FALSE(find_widget(out, "Scroll tabs right")->info->enabled);
    const std::string first = TabsWindow::shown(out).front();
    out = t.click(out, "Scroll tabs left");
    out = t.frame();
    EXPECT_NE(TabsWindow::shown(out).front(), first);
    // Choosing a tab out of view (by the keys) scrolls it into view.
    t.options.keyboard = true;
    const Modifiers ctrl{.ctrl = true, .command = true};
    out = t.frame({key(Key::PageUp, true, ctrl)});  // from the first tab round to the last
    EXPECT_EQ(t.selected, 19u);
    out = t.frame({key(Key::PageDown, true, ctrl), key(Key::PageDown, true, ctrl)});
    EXPECT_EQ(t.selected, 1u);
    out = t.frame();
    EXPECT_EQ(TabsWindow::shown(out).front(), "Quarter 2");
}

TEST(CoreTabStrip, CloseAndAddButtonsReportTheirClicks) {
    TabsWindow t({"Data", "Chart", "Notes"});
    t.options.closable = true;
    t.options.add_button = true;
    FullOutput out = t.frame();
    out = t.click(out, "Close Chart");
    ASSERT_TRUE(t.last.closed);
    EXPECT_EQ(*t.last.closed, 1u);
    EXPECT_EQ(t.selected, 0u);  // closing a tab does not choose it
    t.labels.erase(t.labels.begin() + 1);
    out = t.frame();
    EXPECT_FALSE(t.last.closed);
    EXPECT_EQ(TabsWindow::shown(out), (std::vector<std::string>{"Data", "Notes"}));
    const WidgetRecord* add = find_widget(out, "New tab");
    ASSERT_NE(add, nullptr);
    EXPECT_GT(add->rect.x, find_widget(out, "Notes")->rect.right());
    out = t.click(out, "New tab");
    EXPECT_TRUE(t.last.add_clicked);
    // No tabs at all: only the add button, nothing chosen.
    TabsWindow none({});
    none.options.add_button = true;
    out = none.frame();
    EXPECT_NE(find_widget(out, "New tab"), nullptr);
    EXPECT_FALSE(find_widget(out, "sheets")->info->value);
}

}  // namespace
}  // namespace kg::toolkit
