// In-place text edits on the overlay against the simulated application:
// what the chart changes of this thread see while an edit runs, and the
// charts whose redraw waited for the edit.
#include <gtest/gtest.h>

#include "base/utf8.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>

#include "platform/sim/ppt/app_windows.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/src/native/chart_edits.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/scale_links.h"
#include "src-pptx-com-addin/src/native/text_edits.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/present.h"
#include "src-pptx-com-addin/src/overlay/text_edit.h"
#include "src-pptx-com-addin/src/tests/overlay_deck_fixture.h"
#include "src-pptx-com-addin/ui-model/keys/key_commands.h"
#include "src-pptx-com-addin/ui-model/text_edit/format_bar.h"
#include "toolkit/image/image_files.h"

namespace kg::addin::testing {
namespace {

namespace pw = platform::window;
using sim::ppt::ShapePtr;

class OverlayTextEdit : public OverlayDeck {
protected:
    static Json bar(double scale) {
        Json doc = *chart::default_document_for_type("stackedBar");
        for (auto& row : doc["seriesData"])
            for (auto& cell : row)
                if (cell.is_number()) cell = cell.get<double>() * scale;
        doc["canvas"] = Json{{"width", 400}, {"height", 300}};
        doc["title"]["visible"] = true;
        return doc;
    }
    std::pair<std::string, ShapePtr> insert(const Json& doc, std::pair<double, double> at) {
        InsertOptions options;
        options.document = doc;
        options.position = at;
        auto r = insert_native_chart(app_obj.get(), options);
        EXPECT_TRUE(r.ok()) << r.error().message;
        return {r.ok() ? r->chart_ref : "", slide1->shapes.back()};
    }
    // A redraw may put a new group in place of the old one.
    ShapePtr group_of(const std::string& ref) {
        for (const auto& s : slide1->shapes)
            if ("pptcom:" + s->tags.get("KGNATIVEID") == ref) return s;
        return nullptr;
    }
    // The value-axis labels a chart's group draws.
    std::set<std::string> axis_texts(const std::string& ref) {
        std::set<std::string> out;
        const ShapePtr group = group_of(ref);
        if (!group) return out;
        for (const auto& s : group->items)
            if (s->name.starts_with("axisLabel-") && s->text && !s->text->runs.empty())
                out.insert(s->text->runs[0].text);
        return out;
    }
    // Shows the chart in the overlay and begins editing its first text.
    void begin_edit(const ShapePtr& chart) {
        app->user_select(*pres, {chart});
        pw::NotifyWinEvent(pw::EVENT_OBJECT_SELECTION, app->slide_pane, 0);
        clock_.advance_ms(20);
        pw::PumpMessages();
        bool begun = false;
        with_overlay_state([&](OverlayState& s) {
            ASSERT_TRUE(s.model && s.model->model);
            const auto texts = shown_chart_text_elements(s.model->model->document);
            ASSERT_FALSE(texts.empty());
            begun = begin_overlay_text_edit(s, texts.front());
        });
        ASSERT_TRUE(begun);
    }
    // The overlay's frame as it is now painted; written as a PNG into
    // KG_OVERLAY_PNG_DIR when that is set, to look at.
    pw::LayeredFrame frame(const std::string& name) {
        with_overlay_state([](OverlayState& s) { present_overlay(s); });
        auto f = pw::LayeredFrameOf(overlay_hwnd());
        if (!f) return {};
        if (const char* dir = std::getenv("KG_OVERLAY_PNG_DIR")) {
            toolkit::Image image{f->width, f->height, f->pixels};
            if (auto png = toolkit::write_png(image)) std::ofstream(std::string(dir) + "/" + name + ".png", std::ios::binary) << *png;
        }
        return *f;
    }
    static std::size_t count(const pw::LayeredFrame& f, const std::function<bool(std::uint32_t)>& is) {
        return std::size_t(std::count_if(f.pixels.begin(), f.pixels.end(), is));
    }
    static std::function<bool(std::uint32_t)> exactly(std::uint32_t argb) {
        return [argb](std::uint32_t p) { return p == argb; };
    }
    // Opaque pixels whose channels all lie in [low, high].
    static std::function<bool(std::uint32_t)> grey(std::uint32_t low, std::uint32_t high) {
        return [=](std::uint32_t p) {
            if ((p >> 24) != 0xFF) return false;
            for (int shift : {0, 8, 16})
                if (((p >> shift) & 0xFF) < low || ((p >> shift) & 0xFF) > high) return false;
            return true;
        };
    }
    // The leftmost column holding a pixel of the colour; the width when none.
    static std::int32_t leftmost(const pw::LayeredFrame& f, std::uint32_t argb) {
        std::int32_t out = f.width;
        for (std::size_t i = 0; i < f.pixels.size(); ++i)
            if (f.pixels[i] == argb) out = std::min(out, std::int32_t(i % std::size_t(f.width)));
        return out;
    }
};

TEST_F(OverlayTextEdit, TheEditedTextIsPaintedWithItsCaretSelectionAndPrompt) {
    const auto [ref, group] = insert(bar(1), {20, 20});
    ASSERT_TRUE(install_overlay(app_obj.get()));
    begin_edit(group);
    constexpr std::uint32_t kSelection = 0xFFB4D5FE, kWhite = 0xFFFFFFFF;
    const auto ink = grey(0, 0x50), prompt_grey = grey(0x90, 0xD0);

    // The whole start text is selected: typing replaces it.
    const auto selected = frame("text_edit_selected");
    EXPECT_GT(count(selected, exactly(kSelection)), 50u);
    EXPECT_GT(count(selected, exactly(kWhite)), 200u) << "the sheet over the element";

    for (char32_t c : U"Revenue 2026")
        if (c) overlay_text_edit_char(c);
    const auto typed = frame("text_edit_caret");
    EXPECT_EQ(count(typed, exactly(kSelection)), 0u);
    EXPECT_GT(count(typed, ink), 40u) << "text and caret";

    const KeyModifiers shift{.ctrl = false, .shift = true, .alt = false};
    for (int i = 0; i < 4; ++i) overlay_text_edit_key(vk::left, true, shift);
    const auto part = frame("text_edit_part_selected");
    EXPECT_GT(count(part, exactly(kSelection)), 20u);
    EXPECT_GT(leftmost(part, kSelection), leftmost(selected, kSelection) + 20) << "only the last four characters";
    EXPECT_GT(count(selected, exactly(kSelection)), 3 * count(part, exactly(kSelection))) << "every line of the start text";

    // Everything deleted: the prompt in grey, no dark ink but the caret's
    // and the format bar's glyphs (the same in both frames).
    const KeyModifiers none{};
    overlay_text_edit_key(vk::right, true, none);
    for (int i = 0; i < 12; ++i) overlay_text_edit_key(vk::back, true, none);
    EXPECT_EQ(text_edit_report()["placeholder"], "Add a title");
    const auto empty = frame("text_edit_prompt");
    EXPECT_GT(count(empty, prompt_grey), 10u);
    EXPECT_GT(count(empty, ink), 5u) << "the caret";
    EXPECT_GT(count(typed, ink), count(empty, ink) + 40) << "the typed text's ink is gone";

    // Once the edit ends the sheet goes.
    request_overlay_text_edit_end(TextEditEndKind::cancel, "the test ends it");
    pw::PumpMessages();
    EXPECT_EQ(count(frame("text_edit_ended"), exactly(kSelection)), 0u);
}

TEST_F(OverlayTextEdit, TheWatchFollowsTheEditedShapeEveryHundredMilliseconds) {
    const auto [ref, group] = insert(bar(1), {20, 20});
    ASSERT_TRUE(install_overlay(app_obj.get()));
    ShapePtr title;
    for (const auto& item : group_of(ref)->items)
        if (item->tags.get("KGNATIVEEL") == "title") title = item;
    ASSERT_TRUE(title);
    begin_edit(group);
    // Nothing in the shape to grow for: only the host moves it.
    for (auto& run : title->text->runs) run.text.clear();
    constexpr std::uint32_t kSelection = 0xFFB4D5FE;
    const std::int32_t before = leftmost(frame("watch_before"), kSelection);

    title->left += 40;  // the host moved the shape
    clock_.advance_ms(50);
    pw::PumpMessages();
    EXPECT_EQ(leftmost(*pw::LayeredFrameOf(overlay_hwnd()), kSelection), before) << "not yet looked at";
    clock_.advance_ms(60);
    pw::PumpMessages();
    const std::int32_t after = leftmost(*pw::LayeredFrameOf(overlay_hwnd()), kSelection);
    EXPECT_NEAR(after - before, 40, 2) << "the sheet follows the shape";

    // Turned by a quarter: the box keeps its centre, width and height swap.
    title->rotation = 270;
    clock_.advance_ms(110);
    pw::PumpMessages();
    const std::int32_t turned = leftmost(*pw::LayeredFrameOf(overlay_hwnd()), kSelection);
    EXPECT_NEAR(turned - after, title->width / 2 - title->height / 2, 2);

    request_overlay_text_edit_end(TextEditEndKind::cancel, "the test ends it");
    pw::PumpMessages();
    EXPECT_FALSE(pw::KillWindowTimer(overlay_hwnd(), kTextEditTimer)) << "the watch stopped with the edit";
}

TEST_F(OverlayTextEdit, TheEditedShapeGrowsAboutItsAnchorAndIsPutBackOnCancel) {
    const auto [ref, group] = insert(bar(1), {20, 20});
    ASSERT_TRUE(install_overlay(app_obj.get()));
    ShapePtr title;
    for (const auto& item : group_of(ref)->items)
        if (item->tags.get("KGNATIVEEL") == "title") title = item;
    ASSERT_TRUE(title && title->text);
    title->text->alignment = 2;  // centred: it grows to both sides
    const float left = title->left, top = title->top, width = title->width, height = title->height;
    const bool wrap = title->text->word_wrap;
    begin_edit(group);
    for (char c : std::string("A much longer title than the chart had before"))
        overlay_text_edit_char(char32_t(c));
    clock_.advance_ms(110);
    pw::PumpMessages();
    EXPECT_GT(title->width, width + 100) << "grown sideways";
    EXPECT_FALSE(title->text->word_wrap) << "switched off so that it grows sideways";
    EXPECT_NEAR(title->left + title->width / 2, left + width / 2, 0.5) << "centred about its middle";
    EXPECT_FLOAT_EQ(title->top, top);
    // A second look with nothing typed changes nothing more.
    const float grown = title->width;
    clock_.advance_ms(110);
    pw::PumpMessages();
    EXPECT_FLOAT_EQ(title->width, grown);

    request_overlay_text_edit_end(TextEditEndKind::cancel, "the test ends it");
    pw::PumpMessages();
    EXPECT_FLOAT_EQ(title->left, left);
    EXPECT_FLOAT_EQ(title->top, top);
    EXPECT_FLOAT_EQ(title->width, width);
    EXPECT_FLOAT_EQ(title->height, height);
    EXPECT_EQ(title->text->word_wrap, wrap);
}

// The rows of the frame that hold a pixel of the colour.
std::size_t text_edit_test_rows_of(const pw::LayeredFrame& f, std::uint32_t argb) {
    std::size_t rows = 0;
    for (std::int32_t y = 0; y < f.height; ++y)
        for (std::int32_t x = 0; x < f.width; ++x)
            if (f.pixels[std::size_t(y) * std::size_t(f.width) + std::size_t(x)] == argb) {
                ++rows;
                break;
            }
    return rows;
}

TEST_F(OverlayTextEdit, ABoldTextPressedOnTheBarStaysOnTheLineTheShapeWillGrowTo) {
    // The title's shape is as wide as its regular text; Bold widens the
    // text, and the shape grows sideways to it when the edit is stored: the
    // overlay's copy must not wrap at the present width.
    const auto [ref, group] = insert(bar(1), {20, 20});
    ASSERT_TRUE(install_overlay(app_obj.get()));
    begin_edit(group);
    constexpr std::uint32_t kSelection = 0xFFB4D5FE;
    const std::size_t regular = text_edit_test_rows_of(frame("text_edit_regular"), kSelection);
    ASSERT_GT(regular, 5u);
    const auto window = pw::GetWindowRect(overlay_hwnd());
    ASSERT_TRUE(window);
    std::optional<pw::Point> bold;
    for (std::int32_t y = window->top; y < window->bottom && !bold; y += 2)
        for (std::int32_t x = window->left; x < window->right && !bold; x += 2)
            if (const auto hit = text_format_bar_at(pw::Point{x, y}); hit && hit->first == kFormatBarBold)
                bold = pw::Point{x, y};
    ASSERT_TRUE(bold) << "no Bold button on the bar";
    ASSERT_TRUE(press_text_format_bar(*bold));
    pw::PumpMessages();
    const std::size_t pressed = text_edit_test_rows_of(frame("text_edit_bold"), kSelection);
    EXPECT_LE(pressed, regular + 1) << "the bold text wrapped onto another line";
}

TEST_F(OverlayTextEdit, APressOnTheEditedTextKeepsTheEditAPressBesideItEndsIt) {
    const auto [ref, group] = insert(bar(1), {20, 20});
    ASSERT_TRUE(install_overlay(app_obj.get()));
    ShapePtr title;
    for (const auto& item : group_of(ref)->items)
        if (item->tags.get("KGNATIVEEL") == "title") title = item;
    ASSERT_TRUE(title);
    begin_edit(group);
    auto click = [&](double x, double y) {
        const pw::Point at = sim::ppt::slide_to_screen(*app, x, y);
        pw::InjectMouse(pw::WM_LBUTTONDOWN, at);
        pw::InjectMouse(pw::WM_LBUTTONUP, at);
        pw::PumpMessages();
    };
    // On the text, and just outside its box (within the 2-point slack).
    click(title->left + title->width / 2, title->top + title->height / 2);
    EXPECT_TRUE(overlay_text_edit_running());
    click(title->left + title->width / 2, title->top + title->height + 1.5);
    EXPECT_TRUE(overlay_text_edit_running());
    // Well below it, on the chart: the edit ends, and the press then
    // reaches the chart as drawn after the edit (the title is no longer
    // the selection).
    click(title->left + title->width / 2, title->top + title->height + 60);
    EXPECT_FALSE(overlay_text_edit_running());
    with_overlay_state([](OverlayState& s) {
        EXPECT_TRUE(!s.selection || s.selection->element != "title");
        EXPECT_FALSE(s.text_edit_press || s.replay_press) << "the kept press was replayed";
    });
}

TEST_F(OverlayTextEdit, APressOnAnOverlayGoneIsNotTheFirstClickOfADoubleClick) {
    const auto [ref, group] = insert(bar(1), {20, 20});
    ShapePtr title;
    for (const auto& item : group->items)
        if (item->tags.get("KGNATIVEEL") == "title") title = item;
    ASSERT_TRUE(title);
    const pw::Point at = sim::ppt::slide_to_screen(*app, title->left + title->width / 2, title->top + title->height / 2);
    // The binding is copied in: clang 14 does not capture structured bindings.
    auto show_and_press = [&, ref = ref] {
        ASSERT_TRUE(install_overlay(app_obj.get()));
        app->user_select(*pres, {group_of(ref)});
        pw::NotifyWinEvent(pw::EVENT_OBJECT_SELECTION, app->slide_pane, 0);
        clock_.advance_ms(20);
        pw::PumpMessages();
        for (std::uint32_t m : {pw::WM_LBUTTONDOWN, pw::WM_LBUTTONUP}) {
            pw::InjectMouse(m, at);
            pw::PumpMessages();
        }
    };
    show_and_press();
    destroy_overlay();
    // Within the double-click time, at the same place, on a new overlay.
    show_and_press();
    EXPECT_FALSE(overlay_text_edit_running()) << "the first press belonged to the overlay that went";
    EXPECT_FALSE(text_edit_report()["session"].is_object());
}

TEST_F(OverlayTextEdit, ADoubleClickPutsTheCaretWhereItPressed) {
    const auto [ref, group] = insert(bar(1), {20, 20});
    ASSERT_TRUE(install_overlay(app_obj.get()));
    app->user_select(*pres, {group});
    pw::NotifyWinEvent(pw::EVENT_OBJECT_SELECTION, app->slide_pane, 0);
    clock_.advance_ms(20);
    pw::PumpMessages();
    ShapePtr title;
    for (const auto& item : group_of(ref)->items)
        if (item->tags.get("KGNATIVEEL") == "title") title = item;
    ASSERT_TRUE(title);
    auto double_click = [&](double x) {
        const pw::Point at = sim::ppt::slide_to_screen(*app, x, title->top + title->height / 2);
        for (std::uint32_t m : {pw::WM_LBUTTONDOWN, pw::WM_LBUTTONUP, pw::WM_LBUTTONDBLCLK, pw::WM_LBUTTONUP}) {
            pw::InjectMouse(m, at);
            pw::PumpMessages();
        }
        const Json session = text_edit_report()["session"];
        EXPECT_TRUE(session.is_object());
        return session;
    };
    // The left end, the middle and past the end of the text (as long as
    // the box, the title is left or centre aligned inside it): a fraction
    // of the box's width and the caret wanted.
    enum class Want { start, inside, end };
    const struct {
        double x_pt;  // from the box's left
        Want want;
    } cases[] = {{1, Want::start}, {title->width / 2, Want::inside}, {title->width - 1, Want::end}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x_pt);
        clock_.advance_ms(1000);  // not the second click of the last one
        const Json session = double_click(title->left + c.x_pt);
        if (!session.is_object()) continue;
        const std::size_t length = utf8_to_utf32(session["text"].get<std::string>()).size();
        const std::size_t caret = session["caret"].get<std::size_t>();
        EXPECT_EQ(session["anchor"], session["caret"]) << "nothing selected";
        switch (c.want) {
            case Want::start: EXPECT_EQ(caret, 0u); break;
            case Want::inside: EXPECT_TRUE(caret > 0 && caret < length) << caret << " of " << length; break;
            case Want::end: EXPECT_EQ(caret, length); break;
        }
        request_overlay_text_edit_end(TextEditEndKind::cancel, "the test ends it");
        pw::PumpMessages();
        ASSERT_FALSE(overlay_text_edit_running());
    }
}

TEST_F(OverlayTextEdit, ALinkedChartPutOffDuringTheEditIsDrawnWhenItEnds) {
    for (const auto end : {TextEditEndKind::cancel, TextEditEndKind::commit}) {
        SCOPED_TRACE(end == TextEditEndKind::cancel ? "cancel" : "commit");
        const auto [small, small_group] = insert(bar(1), {20, 20});
        (void)small_group;
        const auto [big, big_group] = insert(bar(3), {480, 20});
        ASSERT_TRUE(link_chart_scales(app_obj.get(), {small, big}).ok());
        ASSERT_TRUE(install_overlay(app_obj.get()));
        begin_edit(big_group);
        EXPECT_TRUE(text_edit_watch_tls().text_edit_open(big));
        EXPECT_FALSE(text_edit_watch_tls().text_edit_open(small));

        // The small chart outgrows the shared range while the big one is edited.
        const auto big_axis = axis_texts(big);
        Json data = bar(1)["seriesData"];
        data[1][1] = 80000.0;
        ASSERT_TRUE(set_native_chart_series_data(app_obj.get(), small, data).ok());
        EXPECT_EQ(deferred_redraws(), std::vector<std::string>{big});
        EXPECT_EQ(axis_texts(big), big_axis) << "the edited chart's shapes wait";

        if (end == TextEditEndKind::commit) {
            ASSERT_TRUE(overlay_text_edit_char(U'Q'));
        }
        request_overlay_text_edit_end(end, "the test ends it");
        pw::PumpMessages();
        EXPECT_FALSE(overlay_text_edit_running());
        EXPECT_TRUE(deferred_redraws().empty());
        EXPECT_FALSE(text_edit_watch_tls().text_edit_open(big));
        EXPECT_EQ(axis_texts(big), axis_texts(small)) << "drawn on the shared range";
        EXPECT_NE(axis_texts(big), big_axis);

        destroy_overlay();
        EXPECT_FALSE(text_edit_watch_tls().text_edit_open) << "the watch goes with the overlay";
        slide1->shapes.clear();
    }
}

}  // namespace
}  // namespace kg::addin::testing
