#include "platform/window/tooltip.h"

#include <gtest/gtest.h>

#include "platform/window/message_loop.h"

namespace kg::platform::window {
namespace {

struct Tooltip : ::testing::Test {
    void SetUp() override { ResetWindowSystem(); }
    void TearDown() override { ResetWindowSystem(); }
    Hwnd owner = 0, tip = 0;
    void make() {
        WindowDesc o;
        o.class_name = "owner";
        o.style = WS_VISIBLE | WS_POPUP;
        o.rect = {0, 0, 400, 300};
        owner = CreateWindow(o);
        WindowDesc d;
        d.class_name = std::string(TOOLTIPS_CLASS);
        d.style = WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP;
        d.ex_style = WS_EX_TOOLWINDOW;
        d.owner = owner;
        tip = CreateWindow(d);
    }
    ToolInfo tool(const char16_t* text = nullptr, std::uint32_t flags = TTF_TRACK | TTF_ABSOLUTE) const {
        ToolInfo t;
        t.flags = flags;
        t.hwnd = owner;
        t.id = 1;
        t.text = text;
        return t;
    }
    LResult send(std::uint32_t msg, WParam w, const ToolInfo& t) { return SendMessage(tip, msg, w, LParam(&t)); }
};

TEST_F(Tooltip, ATrackingToolShowsItsTextAtThePointAndHides) {
    make();
    ASSERT_TRUE(tip);
    ASSERT_TRUE(TooltipOf(tip));
    EXPECT_EQ(TooltipOf(tip)->tools, 0u);
    EXPECT_FALSE(TooltipOf(owner));

    ToolInfo t = tool();
    EXPECT_EQ(send(TTM_ADDTOOLW, 0, t), 1);
    t.text = u"Convert to Korvagraph chart";
    send(TTM_UPDATETIPTEXTW, 0, t);
    SendMessage(tip, TTM_TRACKPOSITION, 0, PackPoint({120, -5}));
    EXPECT_FALSE(IsWindowVisible(tip));  // placed, not yet tracking
    EXPECT_EQ(send(TTM_TRACKACTIVATE, 1, t), 1);
    auto v = TooltipOf(tip);
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->shown);
    EXPECT_EQ(v->text, u"Convert to Korvagraph chart");
    EXPECT_EQ(v->at, (Point{120, -5}));
    EXPECT_EQ((std::pair{v->tool_hwnd, v->tool_id}), (std::pair{owner, std::uintptr_t(1)}));
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(GetWindowRect(tip)->left, 120);
    EXPECT_EQ(GetWindowRect(tip)->top, -5);

    // A new text and place while shown move the shown tooltip along.
    t.text = u"Don't suggest again";
    send(TTM_UPDATETIPTEXTW, 0, t);
    SendMessage(tip, TTM_TRACKPOSITION, 0, PackPoint({50, 60}));
    EXPECT_EQ(TooltipOf(tip)->text, u"Don't suggest again");
    EXPECT_EQ(GetWindowRect(tip)->top, 60);

    // The tooltip takes no clicks: the owner below gets them.
    EXPECT_EQ(WindowFromPoint({52, 62}), owner);

    send(TTM_TRACKACTIVATE, 0, t);
    EXPECT_FALSE(TooltipOf(tip)->shown);
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_TRUE(DestroyWindow(tip));
    EXPECT_FALSE(TooltipOf(tip));
}

TEST_F(Tooltip, BadRequestsChangeNothing) {
    make();
    ToolInfo t = tool(u"tip", 0);
    // A tool that does not track cannot be tracked; an unknown tool neither.
    send(TTM_ADDTOOLW, 0, t);
    EXPECT_EQ(send(TTM_TRACKACTIVATE, 1, t), 0);
    ToolInfo other = tool(u"other");
    other.id = 2;
    EXPECT_EQ(send(TTM_TRACKACTIVATE, 1, other), 0);
    // A structure too small for the control, or none, is refused.
    ToolInfo small = tool(u"small");
    small.size = 8;
    EXPECT_EQ(send(TTM_ADDTOOLW, 0, small), 0);
    EXPECT_EQ(SendMessage(tip, TTM_ADDTOOLW, 0, 0), 0);
    EXPECT_EQ(TooltipOf(tip)->tools, 1u);
    EXPECT_FALSE(TooltipOf(tip)->shown);
    EXPECT_FALSE(IsWindowVisible(tip));
    // Deleting the tracked tool hides it.
    send(TTM_ADDTOOLW, 0, other);
    send(TTM_TRACKACTIVATE, 1, other);
    EXPECT_TRUE(IsWindowVisible(tip));
    send(TTM_DELTOOLW, 0, other);
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_EQ(TooltipOf(tip)->tools, 1u);
}

}  // namespace
}  // namespace kg::platform::window
