// In-place text edits on the overlay against the simulated application:
// what the chart changes of this thread see while an edit runs, and the
// charts whose redraw waited for the edit.
#include <gtest/gtest.h>

#include "base/utf8.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <tuple>

#include "sim/ppt/app_windows.h"
#include "sim/ppt/model.h"
#include "sim/ppt/text_editing.h"
#include "platform/window/clipboard.h"
#include "platform/window/message_box.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/src/native/chart_edits.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/scale_links.h"
#include "src-pptx-com-addin/src/native/text_edits.h"
#include "src-pptx-com-addin/src/overlay/application_events.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/present.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/src/overlay/text_edit.h"
#include "src-pptx-com-addin/src/tests/overlay_deck_fixture.h"
#include "src-pptx-com-addin/ui-model/keys/key_commands.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_model.h"
#include "src-pptx-com-addin/ui-model/text_edit/edit_journal.h"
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
    // A chart whose title is edited, "Sold" typed, beside its copy pasted
    // into a new deck as the host pastes it (keeping the chart's id); the
    // edited deck is active.
    struct EditBesideCopy {
        std::string ref;
        ShapePtr group, copy;
        std::string copy_stored;  // the copy's document as pasted
    };
    EditBesideCopy edit_beside_a_copy() {
        EditBesideCopy out;
        std::tie(out.ref, out.group) = insert(bar(1), {20, 20});
        const sim::ppt::PresentationPtr other = app->add_presentation();
        const sim::ppt::SlidePtr other_slide = app->add_slide(*other, 1);
        app->active = 0;
        app->copy_shapes({out.group});
        const std::vector<ShapePtr> pasted = app->paste_shapes(*other_slide);
        EXPECT_EQ(pasted.size(), 1u);
        if (pasted.empty()) return out;
        out.copy = pasted[0];
        EXPECT_EQ("pptcom:" + out.copy->tags.get("KGNATIVEID"), out.ref);
        out.copy_stored = out.copy->tags.get("KGNATIVEDOC");
        edit_and_type(out.group, U"Sold");
        return out;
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
    ShapePtr title_of(const std::string& ref) {
        for (const auto& item : group_of(ref)->items)
            if (item->tags.get("KGNATIVEEL") == "title") return item;
        return nullptr;
    }
    // The user's hand on the host: characters and keys reach the slide
    // pane (the host's own text editing) unless the overlay takes them.
    void type(std::u32string_view text) {
        for (char32_t c : text) pw::InjectChar(c);
        pw::PumpMessages();
    }
    void key(std::uint32_t vk, bool shift = false) {
        if (shift) pw::InjectKey(pw::VK_SHIFT, true);
        pw::InjectKey(vk, true);
        pw::PumpMessages();
        pw::InjectKey(vk, false);
        if (shift) pw::InjectKey(pw::VK_SHIFT, false);
        pw::PumpMessages();
    }
    void wait_ms(double ms) {
        for (double t = 0; t < ms; t += 50) {
            clock_.advance_ms(50);
            pw::PumpMessages();
        }
    }
    std::string outcome() {
        const Json last = edit_journal_snapshot()["last"];
        return last.is_object() ? last.value("outcome", std::string()) : std::string();
    }
    bool logged(std::string_view part) {
        for (const std::string& line : log_lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    static sim::ppt::FaultRule fault(const char* object, const char* member, int times = -1) {
        sim::ppt::FaultRule rule;
        rule.object = object;
        rule.member = member;
        rule.times = times;
        return rule;
    }
    // The user selects the chart in the host: the overlay shows it.
    void show(const ShapePtr& chart) {
        app->user_select(*pres, {chart});
        pw::NotifyWinEvent(pw::EVENT_OBJECT_SELECTION, app->slide_pane, 0);
        clock_.advance_ms(20);
        pw::PumpMessages();
    }
    // A screen point on the format bar's Bold button; none without one.
    static std::optional<pw::Point> bold_button() {
        const auto window = pw::GetWindowRect(overlay_hwnd());
        if (!window) return std::nullopt;
        for (std::int32_t y = window->top; y < window->bottom; y += 2)
            for (std::int32_t x = window->left; x < window->right; x += 2)
                if (const auto hit = text_format_bar_at(pw::Point{x, y}); hit && hit->first == kFormatBarBold)
                    return pw::Point{x, y};
        return std::nullopt;
    }
    // Shows the chart in the overlay and begins editing its first text.
    void begin_edit(const ShapePtr& chart) {
        show(chart);
        bool begun = false;
        with_overlay_state([&](OverlayState& s) {
            ASSERT_TRUE(s.model && s.model->model);
            const auto texts = shown_chart_text_elements(s.model->model->document);
            ASSERT_FALSE(texts.empty());
            begun = begin_overlay_text_edit(s, texts.front());
            if (begun) run_sync(s, "text_edit");
        });
        ASSERT_TRUE(begun);
    }
    // The overlay over the chart, whose first text the user edits and types.
    void edit_and_type(const ShapePtr& chart, std::u32string_view text) {
        ASSERT_TRUE(install_overlay(app_obj.get()));
        begin_edit(chart);
        wait_ms(150);
        type(text);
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
    // The linked chart's scale grew during the edit: the end's store draws the
    // edited chart with more axis labels, shapes added while its shapes stand
    // ungrouped on the slide. The host raises a save inside the store's first
    // call of `member`: while the redraw only reads (its Ungroup), the save
    // writes the chart grouped whole with the typed text and the redraw starts
    // over; once it adds shapes by their slide places, the save waits for it
    // (refused). Either way the text is stored and the chart drawn in full.
    void save_inside_the_ends_redraw(const char* object, const char* member, bool saved_whole) {
        const auto [ref, group] = insert(bar(1), {20, 20});
        const auto [other, other_group] = insert(bar(1), {480, 20});
        (void)other_group;
        ASSERT_TRUE(link_chart_scales(app_obj.get(), {ref, other}).ok());
        edit_and_type(group, U"Sold");
        Json data = bar(1)["seriesData"];
        data[1][1] = 80000.0;
        ASSERT_TRUE(set_native_chart_series_data(app_obj.get(), other, data).ok());
        pw::ClearClipboard();
        bool raised = false;
        sim::ppt::FaultRule inside = fault(object, member);
        inside.stage = sim::ppt::FaultStage::after;
        inside.when = [&, ref = ref](const platform::com::Args&) {
            if (raised) return false;
            raised = true;
            const bool refused = app->fire_presentation_event(kEventPresentationBeforeSave, pres, true);
            EXPECT_EQ(refused, !saved_whole);
            if (!saved_whole) return false;
            // What the host writes now: the chart as one tagged group holding
            // the typed text, none of its parts loose.
            const ShapePtr chart = group_of(ref);
            EXPECT_TRUE(chart && !chart->items.empty() && chart->tags.get("KGNATIVEDOC").find(">Sold<") != std::string::npos);
            for (const ShapePtr& s : slide1->shapes) EXPECT_EQ(s->tags.get("KGNATIVEEL"), "") << s->name << " stands loose";
            return false;
        };
        app->faults.push_back(inside);
        key(vk::escape);
        app->faults.clear();
        ASSERT_TRUE(raised);
        EXPECT_TRUE(logged("text edit: title of " + ref + " stored before a save while its end stores it"));
        EXPECT_TRUE(logged(saved_whole ? "grouped again for a save, its drawing starts over" : "the save waits for it"));
        // A refused save is told on the chart, not only in the log.
        const std::optional<std::string> notice = refused_change_notice(ref);
        if (saved_whole) EXPECT_EQ(notice, std::nullopt);
        else EXPECT_EQ(notice, "The presentation was not saved while this chart was drawn; save it again");
        EXPECT_EQ(pw::ClipboardText(), std::nullopt) << "nothing was put aside";
        EXPECT_TRUE(text_edit_report()["notice"].is_null());
        EXPECT_EQ(outcome(), "stored");
        EXPECT_NE(group_of(ref)->tags.get("KGNATIVEDOC").find(">Sold<"), std::string::npos);
        EXPECT_EQ(axis_texts(ref), axis_texts(other)) << "drawn on the shared scale";
    }
};

// Pixels of the frame about the edited box (blue, however smoothed).
bool frame_blue(std::uint32_t p) {
    const std::uint32_t a = p >> 24, r = (p >> 16) & 0xFF, b = p & 0xFF;
    return a > 0x40 && b > 2 * r + 0x20;
}

TEST_F(OverlayTextEdit, TheHostShowsTheTextTheOverlayFramesItAndPromptsABlankOne) {
    const auto [ref, group] = insert(bar(1), {20, 20});
    ASSERT_TRUE(install_overlay(app_obj.get()));
    begin_edit(group);
    wait_ms(150);
    const Json session = text_edit_report()["session"];
    ASSERT_TRUE(session.is_object());
    EXPECT_EQ(session["editing"], true) << "the host edits the text: " << session.dump();
    EXPECT_EQ(session["anchor"], 0) << "begun by a key: the whole text is selected";
    EXPECT_EQ(session["caret"], session["text"].get<std::string>().size());
    const auto framed = frame("text_edit_framed");
    EXPECT_GT(count(framed, frame_blue), 40u) << "the frame about the edited box";

    // Typing replaces the selection in the host's text; everything deleted
    // shows the prompt in grey (the host shows no text to frame).
    type(U"Revenue 2026");
    EXPECT_EQ(title_of(ref)->text->text(), "Revenue 2026");
    EXPECT_EQ(text_edit_report()["session"]["text"], "Revenue 2026");
    EXPECT_TRUE(text_edit_report()["placeholder"].is_null());
    for (int i = 0; i < 12; ++i) key(vk::back);
    wait_ms(150);
    EXPECT_EQ(text_edit_report()["placeholder"], "Add a title");
    const auto prompt = frame("text_edit_prompt");
    const auto grey_ink = [](std::uint32_t p) {
        const std::uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        return a > 0x20 && a < 0xF0 && r == g && g == b;
    };
    EXPECT_GT(count(prompt, grey_ink), count(framed, grey_ink) + 10) << "the prompt";
    type(U"Q");
    wait_ms(150);
    EXPECT_TRUE(text_edit_report()["placeholder"].is_null()) << "a character removes the prompt";

    // Once the edit ends its bar goes; while the end waits the overlay
    // shows nothing (none of the chart's own layers either).
    request_overlay_text_edit_end(TextEditRecord::End::cancel, "the test ends it");
    bool shown = true;
    with_overlay_state([&](OverlayState& s) {
        present_overlay(s);
        shown = s.visible;
    });
    EXPECT_FALSE(shown);
    pw::PumpMessages();
    (void)frame("text_edit_ended");
    EXPECT_TRUE(text_edit_report()["toolbar"].is_null());
}

TEST_F(OverlayTextEdit, TheWatchFollowsTheEditedShapeEveryHundredMilliseconds) {
    // A short title: its shape has room enough, nothing to grow for, and
    // only the host moves it.
    Json doc = bar(1);
    doc["title"]["text"] = "Sales";
    const auto [ref, group] = insert(doc, {20, 20});
    ASSERT_TRUE(install_overlay(app_obj.get()));
    ShapePtr title = title_of(ref);
    ASSERT_TRUE(title);
    begin_edit(group);
    wait_ms(200);  // just after the second look
    const auto leftmost_blue = [](const pw::LayeredFrame& f) {
        std::int32_t out = f.width;
        for (std::size_t i = 0; i < f.pixels.size(); ++i)
            if (frame_blue(f.pixels[i])) out = std::min(out, std::int32_t(i % std::size_t(f.width)));
        return out;
    };
    const std::int32_t first = leftmost_blue(frame("watch_before"));
    const std::int32_t before = first + pw::GetWindowRect(overlay_hwnd())->left;
    auto leftmost_now = [&] {
        return leftmost_blue(*pw::LayeredFrameOf(overlay_hwnd())) + pw::GetWindowRect(overlay_hwnd())->left;
    };

    title->left += 40;  // the host moved the shape
    clock_.advance_ms(50);
    pw::PumpMessages();
    EXPECT_EQ(leftmost_now(), before) << "not yet looked at";
    clock_.advance_ms(60);
    pw::PumpMessages();
    const std::int32_t after = leftmost_now();
    EXPECT_NEAR(after - before, 40, 2) << "the frame follows the shape";

    // Turned by a quarter: the box keeps its centre, width and height swap.
    title->rotation = 270;
    clock_.advance_ms(110);
    pw::PumpMessages();
    EXPECT_NEAR(leftmost_now() - after, title->width / 2 - title->height / 2, 2);

    request_overlay_text_edit_end(TextEditRecord::End::cancel, "the test ends it");
    pw::PumpMessages();
    EXPECT_FALSE(pw::KillWindowTimer(overlay_hwnd(), kTextEditTimer)) << "the watch stopped with the edit";
}

TEST_F(OverlayTextEdit, TheEditedShapeGrowsAboutItsAnchorAndIsPutBackOnCancel) {
    const auto [ref, group] = insert(bar(1), {20, 20});
    ASSERT_TRUE(install_overlay(app_obj.get()));
    ShapePtr title = title_of(ref);
    ASSERT_TRUE(title && title->text);
    title->text->alignment = 2;  // centred: it grows to both sides
    const std::string text = title->text->text();
    const float left = title->left, top = title->top, width = title->width, height = title->height;
    const bool wrap = title->text->word_wrap;
    begin_edit(group);
    wait_ms(150);
    type(U"A much longer title than the chart had before");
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

    request_overlay_text_edit_end(TextEditRecord::End::cancel, "the test cancels it");
    pw::PumpMessages();
    EXPECT_EQ(outcome(), "cancelled");
    EXPECT_TRUE(logged("cancelled: the test cancels it"));
    title = title_of(ref);
    EXPECT_EQ(title->text->text(), text) << "the typed text is taken back";
    EXPECT_FLOAT_EQ(title->left, left);
    EXPECT_FLOAT_EQ(title->top, top);
    EXPECT_FLOAT_EQ(title->width, width);
    EXPECT_FLOAT_EQ(title->height, height);
    EXPECT_EQ(title->text->word_wrap, wrap);
}

TEST_F(OverlayTextEdit, AWrappedTextKeepsItsWordWrapAndGrowsDownwards) {
    // The host's lines against its paragraphs at the start: one line a
    // paragraph, word wrap goes off once the user types (the shape grows
    // sideways); more lines than paragraphs (the host wraps it), word wrap
    // stays on. Until the typing, the shape is as it was.
    for (const bool wrapped : {false, true}) {
        SCOPED_TRACE(wrapped ? "wrapped" : "not wrapped");
        const auto [ref, group] = insert(bar(1), {20, 20});
        ASSERT_TRUE(install_overlay(app_obj.get()));
        ShapePtr title = title_of(ref);
        title->text->word_wrap = true;
        begin_edit(group);  // its begin step comes with the next messages
        if (wrapped) {
            sim::ppt::FaultRule lines = fault("TextRange", "Count", 1);
            lines.action = sim::ppt::FaultAction::wrong_result;
            lines.result = platform::com::Variant(platform::com::make_i4(3));
            app->faults.push_back(lines);
        }
        const float width = title->width;
        wait_ms(150);
        EXPECT_TRUE(title->text->word_wrap) << "untouched before the typing";
        EXPECT_FLOAT_EQ(title->width, width) << "untouched before the typing";
        type(U" and a much longer tail than the title had");
        wait_ms(150);
        EXPECT_EQ(title->text->word_wrap, wrapped);
        EXPECT_EQ(title->width > width + 50, !wrapped) << "sideways only while unwrapped";
        request_overlay_text_edit_end(TextEditRecord::End::cancel, "the test ends it");
        pw::PumpMessages();
        EXPECT_TRUE(title_of(ref)->text->word_wrap) << "put back";
        destroy_overlay();
        slide1->shapes.clear();
        app->faults.clear();
    }
}

TEST_F(OverlayTextEdit, TheBarsBoldIsShownOnTheShapeAndStoredWithTheText) {
    // A toolbar command writes to the host's text range at once; a failed
    // write is only logged. Stored when Escape leaves the text; a cancel
    // puts the look the shape had back.
    for (const bool store : {true, false}) {
        SCOPED_TRACE(store ? "stored" : "cancelled");
        const auto [ref, group] = insert(bar(1), {20, 20});
        ASSERT_TRUE(install_overlay(app_obj.get()));
        begin_edit(group);
        wait_ms(150);
        app->faults.push_back(fault("Font", "Italic", 1));
        run_text_toolbar_command(2);  // Italic: the write fails
        EXPECT_TRUE(logged("text edit: the toolbar's Italic could not be shown"));
        EXPECT_TRUE(text_edit_report()["session"]["style_changes"].empty());
        const std::optional<pw::Point> bold = bold_button();
        ASSERT_TRUE(bold) << "no Bold button on the bar";
        ASSERT_TRUE(press_text_format_bar(*bold));
        pw::PumpMessages();
        for (const auto& run : title_of(ref)->text->runs) EXPECT_TRUE(run.font.bold);
        EXPECT_EQ(text_edit_report()["session"]["style_changes"],
                  Json::parse(R"([{"property": "fontWeight", "value": "bold"}])"));
        if (store) {
            key(vk::escape);  // the host's: it leaves the text
        } else {
            request_overlay_text_edit_end(TextEditRecord::End::cancel, "the test cancels it");
            pw::PumpMessages();
        }
        EXPECT_EQ(outcome(), store ? "stored" : "cancelled");
        EXPECT_FALSE(logged("drawn after the edit"));
        const auto doc = read_native_chart_record(app_obj.get(), ref);
        ASSERT_TRUE(doc.ok());
        EXPECT_EQ((*doc)["document"]["title"].value("fontWeight", std::string()), store ? "bold" : "");
        for (const auto& run : title_of(ref)->text->runs) EXPECT_EQ(run.font.bold, store);
        destroy_overlay();
        slide1->shapes.clear();
        app->faults.clear();
    }
}

TEST_F(OverlayTextEdit, AShapeFormattedInTheHostDuringTheEditIsDrawnAgain) {
    // Leaving the text unchanged, the shape's look no longer the one it
    // began with: the chart is drawn again.
    const auto [ref, group] = insert(bar(1), {20, 20});
    ASSERT_TRUE(install_overlay(app_obj.get()));
    begin_edit(group);
    wait_ms(150);
    for (auto& run : title_of(ref)->text->runs) run.font.italic = true;  // the host's own Ctrl+I
    key(vk::escape);
    EXPECT_EQ(outcome(), "unchanged");
    EXPECT_TRUE(logged("writes; its formatting changed)"));
    // The redraw takes the host's text formats into the document: the shape
    // and the document agree again.
    const auto doc = read_native_chart_record(app_obj.get(), ref);
    ASSERT_TRUE(doc.ok());
    const bool italic = (*doc)["document"]["title"].value("fontStyle", std::string()) == "italic";
    for (const auto& run : title_of(ref)->text->runs) EXPECT_EQ(run.font.italic, italic);
}

TEST_F(OverlayTextEdit, TheCaretGoesInByHandWhenTheHostIgnoresThePress) {
    // The host takes no caret at first (a text range's Select fails): after
    // 300 ms the caret is put after the last character; when that fails as
    // well the edit is cancelled after another 300 ms.
    for (const int failures : {1, 2}) {
        SCOPED_TRACE(failures);
        const auto [ref, group] = insert(bar(1), {20, 20});
        ASSERT_TRUE(install_overlay(app_obj.get()));
        app->faults.push_back(fault("TextRange", "Select", failures));
        begin_edit(group);
        wait_ms(250);
        EXPECT_EQ(text_edit_report()["session"]["editing"], false);
        wait_ms(200);
        EXPECT_TRUE(logged("PowerPoint did not take the press on title; the caret is put in by hand"));
        if (failures == 1) {
            const Json session = text_edit_report()["session"];
            EXPECT_EQ(session["editing"], true);
            EXPECT_EQ(session["caret"], session["text"].get<std::string>().size()) << "after the last character";
            EXPECT_EQ(session["anchor"], session["caret"]);
            wait_ms(500);
            EXPECT_TRUE(overlay_text_edit_running());
            request_overlay_text_edit_end(TextEditRecord::End::none, "the test ends it");
            pw::PumpMessages();
            EXPECT_EQ(outcome(), "unchanged");
        } else {
            EXPECT_TRUE(logged("text edit: could not put the caret in title"));
            wait_ms(400);
            EXPECT_FALSE(overlay_text_edit_running());
            EXPECT_EQ(outcome(), "cancelled");
            EXPECT_TRUE(logged("cancelled: PowerPoint did not start editing"));
        }
        destroy_overlay();
        slide1->shapes.clear();
        app->faults.clear();
    }
}

TEST_F(OverlayTextEdit, TheHostsSelectionLeavingTheTextEndsTheEditByWhetherItEdited) {
    // Selecting another shape in the host: a store once the host edited the
    // text, a cancel before it began editing (its caret never came).
    for (const bool editing : {true, false}) {
        SCOPED_TRACE(editing ? "editing" : "not yet editing");
        const auto [ref, group] = insert(bar(1), {20, 20});
        const ShapePtr other = app->add_shape(*slide1, sim::ppt::msoAutoShape, 600, 400, 40, 40);
        ASSERT_TRUE(install_overlay(app_obj.get()));
        if (!editing) app->faults.push_back(fault("TextRange", "Select", 1));
        begin_edit(group);
        wait_ms(150);
        if (editing) type(U"Sold");
        app->user_select(*pres, {other});
        wait_ms(100);
        EXPECT_FALSE(overlay_text_edit_running());
        EXPECT_EQ(outcome(), editing ? "stored" : "cancelled");
        EXPECT_TRUE(logged(editing ? "stored (1 writes; the text was left)"
                                   : "cancelled: the selection moved on before editing began"));
        EXPECT_EQ(title_of(ref)->text->text() == "Sold", editing);
        destroy_overlay();
        slide1->shapes.clear();
        app->faults.clear();
    }
}

TEST_F(OverlayTextEdit, APressOnTheSlideBesideTheOverlayEndsTheEditByWhetherItEdited) {
    // The press reaches the host's pane, not the overlay: it ends the edit
    // itself, a store once the host edited the text, a cancel before.
    for (const bool editing : {true, false}) {
        SCOPED_TRACE(editing ? "editing" : "not yet editing");
        const auto [ref, group] = insert(bar(1), {20, 20});
        ASSERT_TRUE(install_overlay(app_obj.get()));
        if (!editing) app->faults.push_back(fault("TextRange", "Select", 1));
        begin_edit(group);
        wait_ms(150);
        if (editing) type(U"Sold");
        const pw::Point at = sim::ppt::slide_to_screen(*app, 900, 500);
        ASSERT_NE(pw::WindowFromPoint(at), overlay_hwnd());
        pw::InjectMouse(pw::WM_LBUTTONDOWN, at);
        pw::InjectMouse(pw::WM_LBUTTONUP, at);
        pw::PumpMessages();
        wait_ms(100);
        EXPECT_FALSE(overlay_text_edit_running());
        EXPECT_EQ(outcome(), editing ? "stored" : "cancelled");
        EXPECT_TRUE(logged(editing ? "stored (1 writes; a press outside the text)"
                                   : "cancelled: a press outside the text"));
        EXPECT_EQ(title_of(ref)->text->text() == "Sold", editing);
        destroy_overlay();
        slide1->shapes.clear();
        app->faults.clear();
    }
}

TEST_F(OverlayTextEdit, FailedCallsOfTheStartAndTheEndAreLoggedWithTheirErrors) {
    // Word wrap that cannot be switched off as the typing begins: the shape
    // will not grow; the shape's sizing that cannot be switched off at the
    // end: it still sizes itself. Each line names the host's error; the edit
    // goes on and stores the typed text.
    const auto [ref, group] = insert(bar(1), {20, 20});
    ASSERT_TRUE(install_overlay(app_obj.get()));
    title_of(ref)->text->word_wrap = true;
    begin_edit(group);  // its begin step comes with the next messages
    sim::ppt::FaultRule wrap = fault("TextFrame", "WordWrap", 1);
    wrap.skip = 1;  // its read passes, its put fails
    wrap.description = "The wrap is locked.";
    app->faults.push_back(wrap);
    sim::ppt::FaultRule size = fault("TextFrame", "AutoSize", 1);
    size.description = "The size is locked.";
    app->faults.push_back(size);
    wait_ms(150);
    type(U"x");
    wait_ms(150);
    EXPECT_TRUE(logged("text edit: title will not grow while typing: WordWrap: TextFrame.WordWrap : The wrap is locked."));
    request_overlay_text_edit_end(TextEditRecord::End::none, "the test ends it");
    pw::PumpMessages();
    EXPECT_TRUE(logged("text edit: title still sizes itself: AutoSize: TextFrame.AutoSize : The size is locked."));
    EXPECT_EQ(outcome(), "stored");
}

TEST_F(OverlayTextEdit, AStartTextThatCouldNotBeReadIsStoredEvenUnchanged) {
    const auto [ref, group] = insert(bar(1), {20, 20});
    ASSERT_TRUE(install_overlay(app_obj.get()));
    const std::string start = title_of(ref)->text->text();
    begin_edit(group);
    app->faults.push_back(fault("TextRange", "Text", 1));  // the begin step's read, the next message
    wait_ms(150);
    EXPECT_TRUE(logged("at the start; its text is stored at the end whatever it is"));
    key(vk::escape);
    EXPECT_EQ(outcome(), "stored");
    EXPECT_EQ(title_of(ref)->text->text(), start);
    // The words as they were (the shape shows no trailing space).
    EXPECT_NE((*read_native_chart_record(app_obj.get(), ref))["document"]["title"]["text"].get<std::string>().find(
                  ">" + start + "<"),
              std::string::npos);
}

TEST_F(OverlayTextEdit, AnUnreadableTextIsKeptWhenASaveStoredItElseTheEditFails) {
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved ? "saved" : "not saved");
        const auto [ref, group] = insert(bar(1), {20, 20});
        ASSERT_TRUE(install_overlay(app_obj.get()));
        begin_edit(group);
        wait_ms(150);
        type(U"Typed");
        if (saved) {
            text_edit_checkpoint(TextEditCheckpoint::save);
            EXPECT_TRUE(logged("text edit: title of " + ref + " stored before a save, still editing"));
        }
        app->faults.push_back(fault("TextRange", "Text"));
        key(vk::escape);
        app->faults.clear();
        EXPECT_EQ(outcome(), saved ? "kept" : "failed");
        EXPECT_TRUE(logged(saved ? "kept as stored before the close (the text was left)"
                                 : "failed: its text could not be read back (the text was left)"));
        const auto doc = read_native_chart_record(app_obj.get(), ref);
        ASSERT_TRUE(doc.ok());
        EXPECT_EQ((*doc)["document"]["title"]["text"].get<std::string>().find(">Typed<") != std::string::npos, saved);
        destroy_overlay();
        slide1->shapes.clear();
    }
}

TEST_F(OverlayTextEdit, ASaveOrCloseWhileTheOverlayIsBusyStoresTheTypedText) {
    // The host raises the event inside a call of an overlay step, which
    // holds the overlay's state: the typed text is stored all the same,
    // and the edit goes on; so too when its end was asked for (a press
    // outside the text) and has not run yet.
    for (const auto& [id, end_asked] : {std::pair{kEventPresentationBeforeSave, false},
                                        std::pair{kEventPresentationBeforeClose, false},
                                        std::pair{kEventPresentationBeforeSave, true}}) {
        SCOPED_TRACE(::testing::Message() << id << (end_asked ? ", its end asked for" : ""));
        const auto [ref, group] = insert(bar(1), {20, 20});
        ASSERT_TRUE(install_overlay(app_obj.get()));
        begin_edit(group);
        wait_ms(150);
        type(U"Sold");
        if (end_asked) request_overlay_text_edit_end(TextEditRecord::End::none, "a press outside the text");
        const auto event = id;  // a structured binding cannot be captured by clang 14
        ASSERT_TRUE(with_overlay_state([&](OverlayState&) { app->fire_application_event(event); }));
        EXPECT_TRUE(logged("text edit: title of " + ref + " stored before " +
                           (id == kEventPresentationBeforeSave ? "a save" : "the close") + ", still editing"));
        EXPECT_TRUE(overlay_text_edit_running());
        const auto doc = read_native_chart_record(app_obj.get(), ref);
        ASSERT_TRUE(doc.ok());
        EXPECT_NE((*doc)["document"]["title"]["text"].get<std::string>().find(">Sold<"), std::string::npos);
        destroy_overlay();
        slide1->shapes.clear();
    }
}

TEST_F(OverlayTextEdit, ATextASaveOrCloseCannotStoreGoesOntoTheClipboardAndTheUserIsTold) {
    // Before a save the notice shows on the chart (the edit goes on);
    // before a close in a message box (the chart's window goes with it).
    constexpr const char* kTyped = "Revenue of the whole year 2026 by region, by product and by channel";
    struct Case {
        const char* what;
        platform::com::DISPID event;
        bool full_document;  // 10 bytes short of the size an edit stores
        const char* failing_object;  // with its member: a host call that fails, else none
        const char* failing_member;
        bool on_clipboard;
        const char* told;
    };
    for (const Case& c : {
             Case{"too large at a save", kEventPresentationBeforeSave, true, nullptr, nullptr, true,
                  "The text would make the chart larger than 1 MiB; it was not stored in the chart before saving; "
                  "what you typed is on the clipboard"},
             Case{"the host refuses the document at a close", kEventPresentationBeforeClose, false, "Tags", "Add", true,
                  "The text you typed could not be stored in the chart before closing; what you typed is on the "
                  "clipboard"},
             Case{"the text cannot be read at a save", kEventPresentationBeforeSave, false, "TextRange", "Text", false,
                  "The text you typed could not be read before saving; it was not stored in the chart"},
         }) {
        SCOPED_TRACE(c.what);
        const bool closing = c.event == kEventPresentationBeforeClose;
        const auto [ref, group] = insert(bar(1), {20, 20});
        if (c.full_document) {
            Json doc = (*read_native_chart_record(app_obj.get(), ref))["document"];
            doc["notes"] = "";
            doc["notes"] = std::string(kMaxDocumentBytes - document_to_json_text(doc).size() - 10, 'x');
            group->tags.add("KGNATIVEDOC", document_to_json_text(doc));
        }
        const std::string stored = group->tags.get("KGNATIVEDOC");
        ASSERT_TRUE(install_overlay(app_obj.get()));
        begin_edit(group);
        wait_ms(150);
        type(utf8_to_utf32(kTyped));
        pw::ClearClipboard();
        (void)pw::take_message_boxes();
        const auto dark = [](std::uint32_t p) {
            return (p >> 24) >= 0xE0 && ((p >> 16) & 0xFF) < 0x30 && ((p >> 8) & 0xFF) < 0x30 && (p & 0xFF) < 0x30;
        };
        const auto before = pw::LayeredFrameOf(overlay_hwnd());
        const std::size_t dark_before = before ? count(*before, dark) : 0;
        if (c.failing_object) app->faults.push_back(fault(c.failing_object, c.failing_member));
        app->fire_application_event(c.event);
        app->faults.clear();
        EXPECT_TRUE(group->tags.get("KGNATIVEDOC") == stored) << "the chart's document stays as it was";
        EXPECT_EQ(pw::ClipboardText(),
                  c.on_clipboard ? std::optional<std::u16string>(utf8_to_utf16(kTyped)) : std::nullopt);
        const auto boxes = pw::take_message_boxes();
        if (closing) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, std::string("Korvagraph: ") + c.told);
            EXPECT_EQ(boxes[0].flags, pw::MB_ICONWARNING);
        } else {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(text_edit_report()["notice"], c.told);
            // Painted while the overlay hides for the edit: the dark pill
            // at the chart's corner.
            pw::PumpMessages();
            const auto painted = pw::LayeredFrameOf(overlay_hwnd());
            ASSERT_TRUE(painted);
            EXPECT_GT(count(*painted, dark), dark_before + 2000);
        }
        EXPECT_TRUE(overlay_text_edit_running());
        destroy_overlay();
        slide1->shapes.clear();
        pw::ClearClipboard();
    }
}

TEST_F(OverlayTextEdit, ASaveOrCloseOfAnotherPresentationLeavesTheEditAlone) {
    const auto [ref, group] = insert(bar(1), {20, 20});
    const sim::ppt::PresentationPtr other = app->add_presentation();
    app->add_slide(*other, 1);
    app->active = 0;  // the edited deck stays in front
    edit_and_type(group, U"Sold");
    const std::string stored = group->tags.get("KGNATIVEDOC");
    (void)pw::take_message_boxes();
    // A host that refuses the chart's document: a checkpoint run for the
    // other deck would tell of it in a box.
    app->faults.push_back(fault("Tags", "Add"));
    EXPECT_FALSE(app->fire_presentation_event(kEventPresentationBeforeSave, other, true));
    EXPECT_TRUE(app->user_close(other));
    app->faults.clear();
    EXPECT_FALSE(logged("before a save"));
    EXPECT_FALSE(logged("before the close"));
    EXPECT_TRUE(pw::take_message_boxes().empty()) << "no box speaks of the other deck";
    EXPECT_EQ(group->tags.get("KGNATIVEDOC"), stored);
    EXPECT_TRUE(overlay_text_edit_running());
    // A save of the edited deck stores its text.
    EXPECT_FALSE(app->fire_presentation_event(kEventPresentationBeforeSave, pres, true));
    EXPECT_TRUE(logged("text edit: title of " + ref + " stored before a save, still editing"));
    EXPECT_NE(group->tags.get("KGNATIVEDOC").find(">Sold<"), std::string::npos);
}

TEST_F(OverlayTextEdit, ASaveStoresTheTextInTheEditedDeckNotInACopySharingItsId) {
    // The other deck comes to the front while the edit runs, so a lookup
    // over all decks finds the copy first.
    const EditBesideCopy e = edit_beside_a_copy();
    ASSERT_TRUE(e.copy);
    app->active = 1;
    EXPECT_FALSE(app->fire_presentation_event(kEventPresentationBeforeSave, pres, true));
    EXPECT_TRUE(logged("text edit: title of " + e.ref + " stored before a save, still editing"));
    EXPECT_NE(group_of(e.ref)->tags.get("KGNATIVEDOC").find(">Sold<"), std::string::npos);
    EXPECT_EQ(e.copy->tags.get("KGNATIVEDOC"), e.copy_stored) << "the other deck's copy is left alone";
}

TEST_F(OverlayTextEdit, TheEndStoresTheTextInTheEditedDeckNotInACopySharingItsId) {
    // The other deck comes to the front before the text is left.
    const EditBesideCopy e = edit_beside_a_copy();
    ASSERT_TRUE(e.copy);
    app->active = 1;
    wait_ms(300);
    EXPECT_FALSE(overlay_text_edit_running());
    EXPECT_EQ(outcome(), "stored");
    EXPECT_NE(group_of(e.ref)->tags.get("KGNATIVEDOC").find(">Sold<"), std::string::npos);
    EXPECT_EQ(e.copy->tags.get("KGNATIVEDOC"), e.copy_stored) << "the other deck's copy is left alone";
}

// A copy pasted onto another slide of the deck keeps the chart's id; its
// text edited and stored gives it an id of its own, and the text is
// remembered as stored in place under that id, the one the copy's later
// checks ask by.
TEST_F(OverlayTextEdit, AStoredTextOfASelectedCopyIsRememberedUnderItsNewId) {
    const auto [ref, group] = insert(bar(1), {20, 20});
    const sim::ppt::SlidePtr slide2 = app->add_slide(*pres, 2);
    app->copy_shapes({group});
    const std::vector<ShapePtr> pasted = app->paste_shapes(*slide2);
    ASSERT_EQ(pasted.size(), 1u);
    pres->view_slide = 2;
    edit_and_type(pasted[0], U"Sold");
    request_overlay_text_edit_end(TextEditRecord::End::none, "the test");
    pw::PumpMessages();
    EXPECT_EQ(outcome(), "stored");
    ShapePtr copy;
    for (const auto& s : slide2->shapes)
        if (!s->tags.get("KGNATIVEID").empty()) copy = s;
    ASSERT_TRUE(copy);
    const std::string copy_ref = "pptcom:" + copy->tags.get("KGNATIVEID");
    ASSERT_NE(copy_ref, ref) << "the selected copy gets its own id";
    EXPECT_NE(copy->tags.get("KGNATIVEDOC").find(">Sold<"), std::string::npos);
    const TextEditWatch& watch = text_edit_watch_tls();
    ASSERT_TRUE(watch.stored_edit_targets);
    EXPECT_EQ(watch.stored_edit_targets(copy_ref), std::vector<std::string>{"title"});
    EXPECT_TRUE(watch.stored_edit_targets(ref).empty());
}

TEST_F(OverlayTextEdit, AnEditWhoseDeckWasClosedEndsWithARefusal) {
    const EditBesideCopy e = edit_beside_a_copy();
    ASSERT_TRUE(e.copy);
    app->close_presentation(pres);
    request_overlay_text_edit_end(TextEditRecord::End::none, "the test");
    pw::PumpMessages();
    EXPECT_FALSE(overlay_text_edit_running());
    EXPECT_EQ(outcome(), "failed");
    EXPECT_TRUE(logged("text edit: title of " + e.ref + " failed: its presentation was closed"));
    EXPECT_EQ(e.copy->tags.get("KGNATIVEDOC"), e.copy_stored) << "the copy does not take the text";
}

// The overlay going away mid-edit (the add-in unloaded, the user signed
// out) ends the edit first, as its end message would: the typed text is
// stored, or an end asked for as a cancel before keeps its kind and puts
// the start text back; either way the chart keeps no mark of the edit.
TEST_F(OverlayTextEdit, TheOverlayGoingAwayEndsTheEditAndLeavesNoMark) {
    for (const bool cancel_asked : {false, true}) {
        SCOPED_TRACE(cancel_asked ? "a cancel asked for" : "editing");
        const auto [ref, group] = insert(bar(1), {20, 20});
        const std::string start = title_of(ref)->text->text();
        edit_and_type(group, U"Gone");
        wait_ms(150);
        ASSERT_NE(group_of(ref)->tags.get("KGTEXTEDIT"), "");
        if (cancel_asked) set_text_edit_end_request("the test cancels it", TextEditRecord::End::cancel);
        destroy_overlay();
        EXPECT_FALSE(overlay_text_edit_running());
        EXPECT_TRUE(logged(cancel_asked ? "title of " + ref + " cancelled: the test cancels it"
                                        : "title of " + ref + " stored (1 writes; the overlay went away)"));
        EXPECT_EQ(group_of(ref)->tags.get("KGTEXTEDIT"), "");
        const auto doc = read_native_chart_record(app_obj.get(), ref);
        ASSERT_TRUE(doc.ok());
        EXPECT_EQ((*doc)["document"]["title"]["text"].get<std::string>().find("Gone") != std::string::npos, !cancel_asked);
        if (cancel_asked) {
            EXPECT_EQ(title_of(ref)->text->text(), start);
        }
        slide1->shapes.clear();
    }
}

TEST_F(OverlayTextEdit, AUserWhoGoesBackToTheTextKeepsThePresentationOpen) {
    // The text cannot be stored before the close: the box asks, and No
    // refuses the close; the edit goes on and its end stores the text.
    for (const bool back : {true, false}) {
        SCOPED_TRACE(back ? "No: back to the text" : "Yes: closed without it");
        const auto [ref, group] = insert(bar(1), {20, 20});
        edit_and_type(group, U"Sold");
        (void)pw::take_message_boxes();
        app->faults.push_back(fault("Tags", "Add"));
        pw::queue_message_box_answer(back ? pw::IDNO : pw::IDYES);
        const bool closed = app->user_close(pres);
        app->faults.clear();
        EXPECT_EQ(closed, !back);
        ASSERT_EQ(app->pointer_of(*pres) != nullptr, back) << "the deck is still open";
        const auto boxes = pw::take_message_boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text,
                  "Korvagraph: The text you typed could not be stored in the chart before closing; what you typed is "
                  "on the clipboard.\n\nClose the presentation anyway? Choose No to go back to the text.");
        EXPECT_EQ(boxes[0].flags, pw::MB_YESNO | pw::MB_ICONWARNING);
        pw::ClearClipboard();
        if (!back) break;  // the deck is gone
        EXPECT_TRUE(logged("text edit: the close was refused; the edit of title of " + ref + " goes on"));
        ASSERT_TRUE(overlay_text_edit_running());
        key(vk::escape);
        EXPECT_EQ(outcome(), "stored");
        EXPECT_NE(group_of(ref)->tags.get("KGNATIVEDOC").find(">Sold<"), std::string::npos);
        destroy_overlay();
        slide1->shapes.clear();
    }
}

TEST_F(OverlayTextEdit, ASaveInsideTheStoreOfAnEndingEditSavesTheTextBeingStored) {
    const auto [ref, group] = insert(bar(1), {20, 20});
    edit_and_type(group, U"Sold");
    // The host raises the save inside a call of the end's store (its write
    // of the document); what it writes is the chart's stored document as
    // the event returns.
    bool raised = false;
    std::string saved;
    sim::ppt::FaultRule inside = fault("Tags", "Add");
    inside.when = [&, chart = ref](const platform::com::Args& a) {
        if (!raised && a.text(0) == "KGNATIVEDOC") {
            raised = true;
            EXPECT_FALSE(app->fire_presentation_event(kEventPresentationBeforeSave, pres, true));
            saved = group_of(chart)->tags.get("KGNATIVEDOC");
        }
        return false;
    };
    app->faults.push_back(inside);
    key(vk::escape);
    app->faults.clear();
    ASSERT_TRUE(raised);
    EXPECT_NE(saved.find(">Sold<"), std::string::npos) << "the save has the text";
    EXPECT_TRUE(logged("text edit: title of " + ref + " stored before a save while its end stores it"));
    EXPECT_EQ(outcome(), "stored");
    EXPECT_NE(group_of(ref)->tags.get("KGNATIVEDOC").find(">Sold<"), std::string::npos);
}

// The typing is the host's undo entry and the store joins it: one Undo
// after the edit gives back the stored document and the title's text as
// they were before it (a store of its own left the typed text on the slide
// over the document before it), and a Redo both again. The box the edit
// widened for the typing grows inside that entry, so the Undo gives it
// back too.
TEST_F(OverlayTextEdit, OneUndoTakesTheTypedTextAndItsStoreBackTogether) {
    const auto [ref, group] = insert(bar(1), {20, 20});
    // The chart's document and title text as the host holds them now (an
    // undo replaces the shapes' objects).
    auto stored = [&] {
        const Json chart = app->dump()["presentations"][0]["slides"][0]["shapes"][0];
        Json title;
        for (const Json& item : chart["items"])
            if (item["name"] == "title") title = item["text"]["runs"];
        return Json{{"document", chart["tags"]["KGNATIVEDOC"]}, {"title", title}};
    };
    const Json before = stored();
    ASSERT_FALSE(before["title"].is_null());
    edit_and_type(group, U"Sold");
    key(vk::escape);
    ASSERT_EQ(outcome(), "stored");
    const Json after = stored();
    ASSERT_NE(after["document"].get<std::string>().find(">Sold<"), std::string::npos);
    ASSERT_TRUE(app->undo());
    pw::PumpMessages();
    EXPECT_EQ(stored(), before);
    ASSERT_TRUE(app->redo());
    pw::PumpMessages();
    EXPECT_EQ(stored(), after);
}

// However many of the host's undo entries an edit spans (runs of typing
// with the caret moved between them by a key or where the add-in did not
// see it, a press on the bar between them), one Undo after it gives back
// the slide before it and the next goes on to the step before the edit
// (the chart's insertion), never to a state inside the edit; a bold the
// host itself gave the whole text is stored with it. Presses that end where
// the text began store nothing and leave no entry: the next Undo is the
// insertion's.
TEST_F(OverlayTextEdit, OneUndoTakesBackAnEditOfSeveralHostEntriesAndTheNextGoesPastIt) {
    struct Case {
        const char* what;
        std::function<void(const ShapePtr& title)> user;
        const char* outcome;
        const char* weight = "";  // the title's stored fontWeight, when checked
    };
    const auto bar_press = [&](std::uint64_t command) {
        run_text_toolbar_command(command);
        pw::PumpMessages();
    };
    const std::vector<Case> cases = {
        {"two runs, the caret moved by a key",
         [&](const ShapePtr&) {
             type(U"ab");
             key(vk::left);
             type(U"XY");
         },
         "stored"},
        {"two runs, the caret moved where the add-in did not see it",
         [&](const ShapePtr& title) {
             type(U"ab");
             wait_ms(150);
             sim::ppt::begin_text_editing(*app, *pres, title, 1, 1);  // the host's own press
             wait_ms(150);
             type(U"XY");
         },
         "stored"},
        {"a press on the bar between two runs",
         [&](const ShapePtr&) {
             type(U"ab");
             bar_press(1);
             type(U"c");
         },
         "stored"},
        {"the host's own Ctrl+A and Ctrl+B, then two runs",
         [&](const ShapePtr&) {
             sim::ppt::text_editing_key(*app, *pres, 'A', true, false);
             sim::ppt::text_editing_key(*app, *pres, 'B', true, false);
             wait_ms(150);
             type(U"ab");
             key(vk::left);
             type(U"XY");
         },
         "stored", "bold"},
        {"Bold pressed twice", [&](const ShapePtr&) { bar_press(1), bar_press(1); }, "unchanged"},
        {"Larger, then Smaller", [&](const ShapePtr&) { bar_press(4), bar_press(3); }, "unchanged"},
    };
    // The slide's shapes as the host holds them (an Undo gives the host
    // new objects: the fixture's slide is read again).
    const auto shapes = [&] { return app->dump()["presentations"][0]["slides"][0]["shapes"]; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [ref, group] = insert(bar(1), {20, 20});
        const Json before = shapes();
        ASSERT_EQ(before.size(), 1u);
        ASSERT_TRUE(install_overlay(app_obj.get()));
        begin_edit(group);
        wait_ms(150);
        c.user(title_of(ref));
        key(vk::escape);
        EXPECT_EQ(outcome(), c.outcome);
        const bool stored = std::string_view(c.outcome) == "stored";
        if (*c.weight) {
            const auto doc = read_native_chart_record(app_obj.get(), ref);
            ASSERT_TRUE(doc.ok());
            EXPECT_EQ((*doc)["document"]["title"].value("fontWeight", std::string()), c.weight);
        }
        if (stored) {
            EXPECT_NE(shapes(), before);
            ASSERT_TRUE(app->undo());
            pw::PumpMessages();
            EXPECT_EQ(shapes(), before) << "one Undo gives back the slide before the edit";
        } else {
            EXPECT_EQ(shapes(), before) << "the presses left the chart as it was";
        }
        ASSERT_TRUE(app->undo());
        pw::PumpMessages();
        EXPECT_TRUE(shapes().empty()) << "the next Undo takes the insertion back, no state of the edit";
        destroy_overlay();
        pres = app->presentations[0];
        slide1 = pres->slides[0];
        slide2 = pres->slides[1];
    }
}

TEST_F(OverlayTextEdit, ASaveWhileTheEndsRedrawUngroupsTheChartWritesItWhole) {
    save_inside_the_ends_redraw("Shape", "Ungroup", true);
}

TEST_F(OverlayTextEdit, ASaveWhileTheEndsRedrawAddsShapesWaitsForIt) {
    save_inside_the_ends_redraw("", "Duplicate", false);
}

TEST_F(OverlayTextEdit, ATextDrawnCutShortIsEditedInFullAndCutAgain) {
    // Begun by a key, the caret is carried over from the drawn text's end;
    // by a double-click, from the character under the press.
    for (const bool pressed : {false, true}) {
        SCOPED_TRACE(pressed ? "double-click" : "key");
        const auto [ref, group] = insert(bar(1), {20, 20});
        ASSERT_TRUE(install_overlay(app_obj.get()));
        ShapePtr title = title_of(ref);
        ASSERT_TRUE(title);
        const std::string full = title->text->text();
        ASSERT_GT(full.size(), 8u);
        title->text->runs.resize(1);
        title->text->runs[0].text = full.substr(0, 8) + "\xE2\x80\xA6";  // as a narrow chart draws it
        if (pressed) {
            app->user_select(*pres, {group});
            pw::NotifyWinEvent(pw::EVENT_OBJECT_SELECTION, app->slide_pane, 0);
            clock_.advance_ms(20);
            pw::PumpMessages();
            // Just left of the middle of the drawn text's fourth character.
            const sim::ppt::TextLineBox line = sim::ppt::text_lines(*title).front();
            const pw::Point at =
                sim::ppt::slide_to_screen(*app, line.lefts[3] + line.widths[3] * 0.25, line.top + line.height / 2);
            with_overlay_state([&](OverlayState& s) { ASSERT_TRUE(begin_overlay_text_edit(s, "title", at)); });
        } else {
            begin_edit(group);
        }
        wait_ms(150);
        EXPECT_TRUE(logged(pressed ? "edited from its full text, the caret at 3 (drawn at 3)" : " (drawn at 9)"));
        EXPECT_EQ(text_edit_report()["session"]["text"], full);
        if (pressed) {
            EXPECT_EQ(text_edit_report()["session"]["caret"], 3);
        }
        request_overlay_text_edit_end(TextEditRecord::End::none, "the test ends it");
        pw::PumpMessages();
        EXPECT_EQ(outcome(), "unchanged");
        EXPECT_TRUE(logged("writes; its text is cut again)"));
        EXPECT_EQ(title_of(ref)->text->text(), full) << "drawn from the document";
        destroy_overlay();
        slide1->shapes.clear();
    }
}

TEST_F(OverlayTextEdit, TheCaretUnderAPressIsFoundFromTheLinesAndCharactersTheHostLaysOut) {
    // "Sales" over "by region" at 10 points, left-aligned: characters 5
    // points wide from x 107.2, lines 12 points high from y 53.6.
    ShapePtr box = app->add_shape(*slide1, 1, 100, 50, 200, 60);
    box->text.emplace();
    box->text->runs = {sim::ppt::TextRun{"Sales\rby region", {}}};
    box->text->runs[0].font.size = 10;
    auto shapes = dispatch_get_path(app_obj.get(), "ActiveWindow.View.Slide.Shapes");
    ASSERT_TRUE(shapes);
    auto shape = dispatch_call_object(shapes->get(), "Item", {platform::com::make_i4(std::int32_t(slide1->shapes.size()))});
    ASSERT_TRUE(shape);
    struct Case {
        const char* what;
        double x, y;
        std::size_t caret;
    };
    for (const Case& c : {
             Case{"left of the first character's middle", 108, 60, 0},
             Case{"right of the first character's middle", 110, 60, 1},
             Case{"right of the first line's end: before its break", 200, 60, 5},
             Case{"above the text: the first line", 113, 0, 1},
             Case{"the second line's start", 108, 70, 6},
             Case{"within the second line", 121, 70, 9},
             Case{"below the text: the last line", 200, 200, 15},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(text_position_under(shape->get(), c.x, c.y), std::optional<std::size_t>(c.caret));
    }
    // No lines asked for: an empty range at the line's start.
    auto range = dispatch_get_path(shape->get(), "TextFrame2.TextRange");
    ASSERT_TRUE(range);
    auto none = dispatch_call_object(range->get(), "Lines", {platform::com::make_i4(1), platform::com::make_i4(0)});
    ASSERT_TRUE(none);
    EXPECT_EQ(dispatch_get_f64(none->get(), "Length").value_or(-1), 0);
    EXPECT_EQ(dispatch_get_f64(none->get(), "Start").value_or(-1), 1);
    // The counts of lines and paragraphs the host answers.
    for (const char* unit : {"Lines", "Paragraphs"}) {
        auto all = dispatch_call_object(range->get(), unit, {});
        ASSERT_TRUE(all) << unit;
        EXPECT_EQ(dispatch_get_f64(all->get(), "Count").value_or(-1), 2) << unit;
    }
    box->text->alignment = 3;  // right: the first line ends at x 292.8
    EXPECT_EQ(text_position_under(shape->get(), 290, 60), std::optional<std::size_t>(4));
    box->text->alignment = 1;
    // A call that fails, or a turned shape: no place under the press.
    app->faults.push_back(fault("TextRange", "BoundLeft", 1));
    EXPECT_EQ(text_position_under(shape->get(), 110, 60), std::nullopt);
    box->rotation = 0.5f;
    EXPECT_EQ(text_position_under(shape->get(), 110, 60), std::nullopt);
}

TEST_F(OverlayTextEdit, APressOnTheEditedTextKeepsTheEditAPressBesideItEndsIt) {
    const auto [ref, group] = insert(bar(1), {20, 20});
    ASSERT_TRUE(install_overlay(app_obj.get()));
    ShapePtr title;
    for (const auto& item : group_of(ref)->items)
        if (item->tags.get("KGNATIVEEL") == "title") title = item;
    ASSERT_TRUE(title);
    begin_edit(group);
    wait_ms(150);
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
    wait_ms(150);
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

TEST_F(OverlayTextEdit, TheCaretGoesWhereTheDoubleClickAndLaterPressesWere) {
    // The double-click selects the title's shape in the host and hands it a
    // plain press there: the host's own editing puts its caret under it at
    // once. A press on the edited text then moves it.
    const auto [ref, group] = insert(bar(1), {20, 20});
    ASSERT_TRUE(install_overlay(app_obj.get()));
    show(group);
    ShapePtr title;
    for (const auto& item : group_of(ref)->items)
        if (item->tags.get("KGNATIVEEL") == "title") title = item;
    ASSERT_TRUE(title);
    EXPECT_TRUE(pres->selection.empty()) << "the follower took the chart over";
    auto at = [&](double x) { return sim::ppt::slide_to_screen(*app, x, title->top + title->height / 2); };
    // Just left of the middle of the third character of the title's line.
    const sim::ppt::TextLineBox line = sim::ppt::text_lines(*title).front();
    const double third = line.lefts[2] + line.widths[2] * 0.25;
    for (std::uint32_t m : {pw::WM_LBUTTONDOWN, pw::WM_LBUTTONUP, pw::WM_LBUTTONDBLCLK, pw::WM_LBUTTONUP}) {
        // The pointer hovers the plot area when the second press comes.
        if (m == pw::WM_LBUTTONDBLCLK)
            with_overlay_state([](OverlayState& s) { s.controller.hovered_element_id = "plotArea"; });
        pw::InjectMouse(m, at(third));
        pw::PumpMessages();
    }
    clock_.advance_ms(110);
    pw::PumpMessages();
    Json session = text_edit_report()["session"];
    ASSERT_TRUE(session.is_object());
    with_overlay_state([](OverlayState& s) { EXPECT_FALSE(s.controller.hovered_element_id) << "the hover went"; });
    EXPECT_TRUE(session["editing"].get<bool>()) << "the host took the press: " << session.dump();
    EXPECT_EQ(session["caret"], 2) << "before the pressed character";
    EXPECT_EQ(session["anchor"], 2);
    wait_ms(400);
    EXPECT_FALSE(logged("the caret is put in by hand"));
    EXPECT_EQ(text_edit_report()["session"]["caret"], 2);
    const std::size_t length = utf8_to_utf32(session["text"].get<std::string>()).size();
    // The left end and the middle of the text (as long as the box, the
    // title is left or centre aligned inside it).
    enum class Want { start, inside };
    const struct {
        double x_pt;  // from the box's left
        Want want;
    } cases[] = {{1, Want::start}, {title->width / 2, Want::inside}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x_pt);
        clock_.advance_ms(1000);  // not the second click of the last one
        for (std::uint32_t m : {pw::WM_LBUTTONDOWN, pw::WM_LBUTTONUP}) {
            pw::InjectMouse(m, at(title->left + c.x_pt));
            pw::PumpMessages();
        }
        session = text_edit_report()["session"];
        ASSERT_TRUE(session.is_object()) << "the press on the text keeps the edit";
        const std::size_t caret = session["caret"].get<std::size_t>();
        EXPECT_EQ(session["anchor"], session["caret"]) << "nothing selected";
        switch (c.want) {
            case Want::start: EXPECT_EQ(caret, 0u); break;
            case Want::inside: EXPECT_TRUE(caret > 0 && caret < length) << caret << " of " << length; break;
        }
    }
    request_overlay_text_edit_end(TextEditRecord::End::cancel, "the test ends it");
    pw::PumpMessages();
    EXPECT_FALSE(overlay_text_edit_running());
}

TEST_F(OverlayTextEdit, TwoPressesTheFirstOfThemTheHostsEditTheTitleOfAChartNotShownYet) {
    // The first press lands on the host's pane (no chart shown: the overlay
    // lets it through), which selects the chart; the second, within the
    // double-click time and rectangle, lands on the overlay now showing it:
    // a double-click, whose caret goes under it.
    const auto [ref, group] = insert(bar(1), {20, 20});
    ASSERT_TRUE(install_overlay(app_obj.get()));
    const ShapePtr title = title_of(ref);
    ASSERT_TRUE(title);
    const sim::ppt::TextLineBox line = sim::ppt::text_lines(*title).front();
    const pw::Point at = sim::ppt::slide_to_screen(*app, line.lefts[2] + line.widths[2] * 0.25, line.top + line.height / 2);
    EXPECT_NE(pw::InjectMouse(pw::WM_LBUTTONDOWN, at), overlay_hwnd()) << "the host's press";
    pw::InjectMouse(pw::WM_LBUTTONUP, at);
    pw::PumpMessages();
    clock_.advance_ms(50);
    pw::PumpMessages();
    EXPECT_FALSE(overlay_text_edit_running());
    bool shown = false;
    with_overlay_state([&, &ref = ref](OverlayState& s) {
        shown = s.model && s.model->selected && s.model->chart_ref == ref;
    });
    ASSERT_TRUE(shown) << "the host's press selected the chart";
    EXPECT_EQ(pw::InjectMouse(pw::WM_LBUTTONDOWN, at), overlay_hwnd());
    pw::InjectMouse(pw::WM_LBUTTONUP, at);
    pw::PumpMessages();
    ASSERT_TRUE(overlay_text_edit_running());
    clock_.advance_ms(110);
    pw::PumpMessages();
    const Json session = text_edit_report()["session"];
    EXPECT_EQ(session["editing"], true) << session.dump();
    EXPECT_EQ(session["caret"], 2);
}

TEST_F(OverlayTextEdit, TheMouseHookBeginsEditsTakesTheFormatBarAndPassesTheAddInsOwnPress) {
    // Presses the hook sees on the host's pane (where the overlay does not
    // lie over the slide): a double-click message on the title begins its
    // edit and is swallowed; a press within 500 ms after it is the add-in's
    // own and passes untouched; a press on a button of the format bar runs
    // its command, its release swallowed too.
    const auto [ref, group] = insert(bar(1), {20, 20});
    ASSERT_TRUE(install_overlay(app_obj.get()));
    show(group);
    const ShapePtr title = title_of(ref);
    ASSERT_TRUE(title);
    auto hook = [&](std::uint32_t msg, pw::Point at, pw::Hwnd window = 0) {
        pw::MouseHookInfo info{at, window ? window : app->slide_pane};
        return overlay_mouse_hook(pw::HC_ACTION, msg, reinterpret_cast<pw::LParam>(&info));
    };
    const pw::Point on_title = sim::ppt::slide_to_screen(*app, title->left + 10, title->top + title->height / 2);
    const pw::Point beside = sim::ppt::slide_to_screen(*app, 900, 500);
    // On a window beside the slide pane (a toolbar lying over the chart):
    // not the hook's.
    EXPECT_EQ(hook(pw::WM_LBUTTONDBLCLK, on_title, app->thumbnail_pane), 0);
    EXPECT_FALSE(overlay_text_edit_running());
    app->user_select(*pres, {group});  // that press left the chart
    pw::NotifyWinEvent(pw::EVENT_OBJECT_SELECTION, app->slide_pane, 0);
    clock_.advance_ms(1000);
    pw::PumpMessages();
    EXPECT_EQ(hook(pw::WM_LBUTTONDBLCLK, on_title), 1);
    EXPECT_TRUE(overlay_text_edit_running());
    clock_.advance_ms(100);
    EXPECT_EQ(hook(pw::WM_LBUTTONDOWN, beside), 0);
    EXPECT_TRUE(overlay_text_edit_running()) << "the add-in's own press ends nothing";
    pw::PumpMessages();
    clock_.advance_ms(110);
    pw::PumpMessages();
    EXPECT_EQ(text_edit_report()["session"]["editing"], true);

    // The format bar's Bold, off the overlay window.
    const std::optional<pw::Point> bold = bold_button();
    ASSERT_TRUE(bold);
    EXPECT_EQ(hook(pw::WM_LBUTTONDOWN, *bold), 1);
    EXPECT_EQ(hook(pw::WM_LBUTTONUP, *bold), 1);
    pw::PumpMessages();
    EXPECT_EQ(text_edit_report()["session"]["style_changes"],
              Json::parse(R"([{"property": "fontWeight", "value": "bold"}])"));
    EXPECT_TRUE(overlay_text_edit_running());

    // A press beside the chart now ends the edit.
    clock_.advance_ms(1000);
    (void)hook(pw::WM_LBUTTONDOWN, beside);
    pw::PumpMessages();
    EXPECT_FALSE(overlay_text_edit_running());
    EXPECT_EQ(outcome(), "stored");
}

TEST_F(OverlayTextEdit, NoEditBeginsOnAPresentationThatCannotBeEdited) {
    const auto [ref, group] = insert(bar(1), {20, 20});
    ASSERT_TRUE(install_overlay(app_obj.get()));
    show(group);
    const ShapePtr title = title_of(ref);
    pres->final = true;
    const pw::Point at = sim::ppt::slide_to_screen(*app, title->left + 10, title->top + title->height / 2);
    for (std::uint32_t m : {pw::WM_LBUTTONDOWN, pw::WM_LBUTTONUP, pw::WM_LBUTTONDOWN, pw::WM_LBUTTONUP}) {
        pw::InjectMouse(m, at);
        pw::PumpMessages();
    }
    EXPECT_FALSE(overlay_text_edit_running());
    EXPECT_TRUE(logged("text edit refused: the presentation is marked as final"));
}

// A double-click message on a text while an axis break is selected begins
// no edit (the overlay shows the chart laid out without the break); with
// the break no longer selected the same double-click begins one.
TEST_F(OverlayTextEdit, NoEditBeginsWhileAnAxisBreakIsSelected) {
    Json doc = bar(1);
    doc["axes"]["left"]["breaks"] = Json::parse(R"([{"domainStart": 32, "domainEnd": 38, "style": "wave"}])");
    const auto [ref, group] = insert(doc, {20, 20});
    ASSERT_TRUE(install_overlay(app_obj.get()));
    show(group);
    const auto select = [&, ref = ref](std::string element) {
        bool has_break = false;
        with_overlay_state([&](OverlayState& s) {
            if (!s.model || !s.model->model) return;
            has_break = overlay::trial_layout_without_break(*s.model->model, "axisBreak-0") != nullptr;
            s.selection = OverlaySelection{ref, std::move(element)};
        });
        return has_break;
    };
    ASSERT_TRUE(select("axisBreak-0"));
    const ShapePtr title = title_of(ref);
    ASSERT_TRUE(title);
    const pw::Point on_title = sim::ppt::slide_to_screen(*app, title->left + 10, title->top + title->height / 2);
    pw::MouseHookInfo info{on_title, app->slide_pane};
    (void)overlay_mouse_hook(pw::HC_ACTION, pw::WM_LBUTTONDBLCLK, reinterpret_cast<pw::LParam>(&info));
    EXPECT_FALSE(overlay_text_edit_running());
    ASSERT_TRUE(select("title"));
    clock_.advance_ms(1000);
    (void)overlay_mouse_hook(pw::HC_ACTION, pw::WM_LBUTTONDBLCLK, reinterpret_cast<pw::LParam>(&info));
    EXPECT_TRUE(overlay_text_edit_running());
}

TEST_F(OverlayTextEdit, APressOnTheOverlayBesideTheEditedTextBringsTheOverlayBack) {
    // While the edit runs the overlay is hidden for it ("editing"); a press
    // on the chart beside the text asks for the end and clears that reason
    // at once.
    const auto [ref, group] = insert(bar(1), {20, 20});
    ASSERT_TRUE(install_overlay(app_obj.get()));
    begin_edit(group);
    wait_ms(150);
    const ShapePtr title = title_of(ref);
    // A point of the overlay's window (the edited text's frame and bar)
    // beyond the text's box widened by 2 points, off the bar.
    const auto window = pw::GetWindowRect(overlay_hwnd());
    ASSERT_TRUE(window);
    std::optional<pw::Point> found;
    for (std::int32_t y = window->top; y < window->bottom && !found; ++y)
        for (std::int32_t x = window->left; x < window->right && !found; ++x) {
            const pw::Point p{x, y};
            const sim::ppt::ViewMapping m = sim::ppt::view_mapping(*app);
            const double px = (x - m.origin_x) / m.scale_x, py = (y - m.origin_y) / m.scale_y;
            const bool near_text = px >= title->left - 3 && px <= title->left + title->width + 3 &&
                                   py >= title->top - 3 && py <= title->top + title->height + 3;
            if (!near_text && !text_format_bar_holds(p) && pw::WindowFromPoint(p) == overlay_hwnd()) found = p;
        }
    ASSERT_TRUE(found) << "no point of the overlay beside the text";
    const pw::Point at = *found;
    std::string before;
    with_overlay_state([&](OverlayState& s) { before = s.hidden_reason; });
    ASSERT_EQ(before, "editing");
    pw::SendMessage(overlay_hwnd(), pw::WM_LBUTTONDOWN, 1, pw::PackPoint(pw::Point{at.x - window->left, at.y - window->top}));
    std::string after = "?";
    with_overlay_state([&](OverlayState& s) { after = s.hidden_reason; });
    EXPECT_EQ(after, "");
    EXPECT_TRUE(overlay_text_edit_running()) << "the end message waits";
    pw::SendMessage(overlay_hwnd(), pw::WM_LBUTTONUP, 1, pw::PackPoint(pw::Point{at.x - window->left, at.y - window->top}));
    pw::PumpMessages();
    EXPECT_FALSE(overlay_text_edit_running());
}

TEST_F(OverlayTextEdit, ALinkedChartPutOffDuringTheEditIsDrawnWhenItEnds) {
    for (const auto end : {TextEditRecord::End::cancel, TextEditRecord::End::commit}) {
        SCOPED_TRACE(end == TextEditRecord::End::cancel ? "cancel" : "commit");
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
        EXPECT_EQ(axis_texts(big), big_axis) << "the edited chart's shapes wait";

        if (end == TextEditRecord::End::commit) {
            wait_ms(150);
            type(U"Q");
        }
        request_overlay_text_edit_end(end, "the test ends it");
        pw::PumpMessages();
        EXPECT_FALSE(overlay_text_edit_running());
        EXPECT_FALSE(take_chart_changed(big)) << "the edit's end took the chart's mark";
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
