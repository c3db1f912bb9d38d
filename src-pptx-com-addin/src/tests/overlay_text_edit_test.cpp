// In-place text edits on the overlay against the simulated application:
// what the chart changes of this thread see while an edit runs, and the
// charts whose redraw waited for the edit.
#include <gtest/gtest.h>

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
#include "src-pptx-com-addin/src/overlay/text_edit.h"
#include "src-pptx-com-addin/src/tests/native_fixture.h"

namespace kg::addin::testing {
namespace {

namespace pw = platform::window;
using sim::ppt::ShapePtr;

class OverlayTextEdit : public NativeDeck {
protected:
    void SetUp() override {
        NativeDeck::SetUp();
        pw::ResetWindowSystem();
        pw::set_message_clock(&clock_);
        sim::ppt::open_app_windows(*app);
    }
    void TearDown() override {
        destroy_overlay();
        pw::ResetWindowSystem();
        pw::kill_thread_timers();
        pw::set_message_clock(nullptr);
        NativeDeck::TearDown();
    }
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
            const auto texts = list_chart_text_elements(s.model->model->document);
            ASSERT_FALSE(texts.empty());
            begun = begin_overlay_text_edit(s, texts.front());
        });
        ASSERT_TRUE(begun);
    }
};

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
