// Records of the overlay-state snapshot against the simulated application:
// the frame resize handles, the last drag and the shape of every record
// over each default chart.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/ppt/app_windows.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/src/convert/original_watch.h"
#include "src-pptx-com-addin/src/native/chart_renames.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/overlay/chart_gesture.h"
#include "src-pptx-com-addin/src/overlay/module_toolbar_press.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/present.h"
#include "src-pptx-com-addin/src/overlay/state_snapshot.h"
#include "src-pptx-com-addin/src/overlay/toolbar_popups.h"
#include "src-pptx-com-addin/src/overlay/chart_menu.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_helpers.h"
#include "src-pptx-com-addin/src/tests/overlay_deck_fixture.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"
#include "src-pptx-com-addin/ui-model/text_edit/edit_journal.h"

namespace kg::addin::testing {
namespace {

namespace pw = platform::window;

// Drives the overlay in a simulated host with injected selections, mouse input and clock steps,
// then reads its state back as one JSON reply and checks it. A typical test inserts a chart,
// installs the overlay, selects the chart and lets a frame tick run before it reads the reply,
// since the reply shows a new selection only once a sync has followed it. Some tests compare
// single values, such as grip positions, the last drag or a notice. The last one runs the replies
// for the default chart types through tables of expected keys and kinds. The simulated
// application, the slide and the test clock come from the base fixture and are shared by the
// helpers and the tests.
class OverlaySnapshot : public OverlayDeck {
protected:
    // Lets the overlay catch up with a selection made in the host. The order matters: the event
    // wakes the overlay's frame timer, the clock step makes that timer due, and pumping then runs
    // the tick whose sync takes the selection over. Without the clock step the timer would not
    // fire, because test time stands still by itself.
    void settle() {
        pw::NotifyWinEvent(pw::EVENT_OBJECT_SELECTION, app->slide_pane, 0);
        clock_.advance_ms(20);
        pw::PumpMessages();
    }
    // Clicks the centre of the first shape in the chart's group whose element tag starts with the
    // prefix, so a caller can name a kind of element without knowing the rest of its id:
    // "axisLabel-left-" takes whichever left axis label comes first in the group. The chart has to
    // be selected and settled beforehand.
    void click_item(const sim::ppt::ShapePtr& chart, std::string_view prefix) {
        sim::ppt::ShapePtr item;
        // The test for an item already found keeps the first match; later shapes with the same
        // prefix do not replace it.
        for (const auto& i : chart->items)
            if (!item && i->tags.get("KGNATIVEEL").starts_with(prefix)) item = i;
        // A failed assertion here leaves only this helper. The calling test records the failure
        // and runs on, with the selection it had before.
        ASSERT_TRUE(item) << "no " << prefix;
        // Shape positions are slide points while injected mouse input takes screen pixels, so the
        // centre is converted through the simulated window's current mapping.
        const pw::Point at = sim::ppt::slide_to_screen(*app, item->left + item->width / 2, item->top + item->height / 2);
        pw::InjectMouse(pw::WM_LBUTTONDOWN, at);
        pw::InjectMouse(pw::WM_LBUTTONUP, at);
        clock_.advance_ms(20);
        pw::PumpMessages();
    }
};

// The JSON kinds a snapshot key may hold: "int", "num" (a double), "text",
// "bool", "object", "array", "null", or "any"; "?" after a key: it may be
// absent.
bool json_is(const Json& v, std::string_view kind) {
    // Accepts whatever value is there, so a row with this kind checks only that the key is
    // present.
    if (kind == "any") return true;
    // Strict about the stored number type: 3 passes, 3.0 does not. A pixel field that starts to
    // carry fractions is caught this way.
    if (kind == "int") return v.is_number_integer();
    // The reverse of "int": 3.0 passes and 3 fails. As null counts too, "num" and "num|null"
    // accept the same values; the longer form in the tables only tells the reader that null is an
    // ordinary answer there.
    if (kind == "num") return v.is_number_float() || v.is_null();  // non-finite numbers are null
    if (kind == "text") return v.is_string();
    if (kind == "bool") return v.is_boolean();
    if (kind == "object") return v.is_object();
    if (kind == "array") return v.is_array();
    if (kind == "null") return v.is_null();
    // A kind that is not in the list matches nothing, so a misspelt kind in a table makes its row
    // fail instead of passing unnoticed.
    return false;
}

// Each row: a key of `object` and the kinds it may hold ("a|b").
void expect_keys(const Json& object, const std::vector<std::pair<std::string, std::string>>& rows,
                 const std::string& where) {
    // Ends this check alone when the value is no object; the caller goes on with its remaining
    // tables. Keys of the object that have no row are not reported, so a new key in the reply
    // breaks nothing, while a dropped or retyped one does.
    ASSERT_TRUE(object.is_object()) << where << ": " << object.dump();
    for (const auto& [key, kinds] : rows) {
        // The question mark belongs to the table and not to the key: "axis_eye?" is looked up as
        // "axis_eye". An optional key may be missing, but when it is there its kind is checked
        // like that of a required one.
        const bool optional = key.ends_with("?");
        const std::string name = optional ? key.substr(0, key.size() - 1) : key;
        if (!object.contains(name)) {
            EXPECT_TRUE(optional) << where << "." << name << " is missing";
            continue;
        }
        bool ok = false;
        // Walks the alternatives between the bars. For "int|null", 8 characters long, the first
        // pass takes positions 0 to 3 and tests "int", the second starts at 4, finds no further
        // bar, ends at 8 and tests "null"; then from is 9 and the loop stops. Capping the search
        // result at the length is what makes the last alternative end correctly.
        for (std::size_t from = 0; from <= kinds.size();) {
            const std::size_t bar = std::min(kinds.find('|', from), kinds.size());
            ok = ok || json_is(object[name], std::string_view(kinds).substr(from, bar - from));
            from = bar + 1;
        }
        EXPECT_TRUE(ok) << where << "." << name << " is not " << kinds << ": " << object[name].dump();
    }
}

// Null is accepted here, since a rectangle that is not shown is reported that way. Other keys
// beside the four edges do not matter, which lets the selection's element boxes, which also carry
// a "key", pass through the same check.
void expect_rect_object(const Json& r, const std::string& where) {
    if (r.is_null()) return;
    expect_keys(r, {{"left", "num"}, {"top", "num"}, {"right", "num"}, {"bottom", "num"}}, where);
}

// Checks one whole reply from the outside in: first the kinds of the top-level keys, then the
// contents of each part. Parts that may be null are looked into only when they hold an object or
// an array, so a reply with nothing selected passes with much less checked. Callers that need the
// details covered have to bring the overlay into a state that fills them.
void expect_snapshot_schema(const Json& reply, const std::string& type) {
    expect_keys(reply,
                {{"handles", "array"}, {"korvagraph_selection", "object|null"}, {"link_mark", "object|null"},
                 {"text_edit", "object"}, {"label_notice", "text|null"}, {"notice_pill", "text|null"}, {"overlay", "object"}, {"menu", "object"},
                 {"ribbon", "any"}, {"module_toolbar", "object"}, {"excel_marks", "object"},
                 {"convert_suggestion", "object|null"}},
                type);
    // An empty list passes without a single handle being checked; the test over the default charts
    // counts the handles it met for that reason.
    for (const Json& h : reply["handles"]) {
        expect_keys(h, {{"kind", "text"}, {"center_px", "object"}, {"rect_px", "object"}, {"rect_pt", "object"}},
                    type + ".handles");
        // Handles are given in whole pixels for the screen and in fractional points for the slide,
        // hence "int" in these two tables and "num" in the one for points.
        expect_keys(h["center_px"], {{"x", "int"}, {"y", "int"}}, type + ".handles.center_px");
        expect_keys(h["rect_px"], {{"left", "int"}, {"top", "int"}, {"right", "int"}, {"bottom", "int"}},
                    type + ".handles.rect_px");
        expect_keys(h["rect_pt"], {{"left", "num"}, {"top", "num"}, {"width", "num"}, {"height", "num"}},
                    type + ".handles.rect_pt");
    }
    // A chart can be selected without an element of it being selected; the value is null then and
    // there is nothing further to check.
    if (const Json& sel = reply["korvagraph_selection"]; sel.is_object()) {
        expect_keys(sel,
                    {{"chart_ref", "text"}, {"kind", "text"}, {"axis", "text|null"}, {"series", "int|text|null"},
                     {"parts", "array"}, {"element_keys", "array"}, {"elements_px", "array"}},
                    type + ".korvagraph_selection");
        for (const Json& b : sel["elements_px"]) {
            expect_keys(b, {{"key", "text"}}, type + ".elements_px");
            expect_rect_object(b, type + ".elements_px");
        }
    }
    expect_keys(reply["text_edit"],
                {{"session", "object|null"}, {"notice", "text|null"}, {"toolbar", "array|null"},
                 {"placeholder", "text|null"}, {"ended", "int"}, {"last", "any"}},
                type + ".text_edit");
    const Json& o = reply["overlay"];
    // Rows with "any" stand for records whose shape is not fixed here. The records of what is
    // going on now, such as "drag", "move" and "resize", are null while nothing of the sort runs,
    // so both forms are allowed.
    expect_keys(o,
                {{"installed", "bool"}, {"visible", "bool"}, {"hidden_reason", "text|null"}, {"hwnd", "int"},
                 {"surface_px", "object|null"}, {"chart_outline_px", "object|null"}, {"slide_pane_px", "object|null"},
                 {"dpi", "int|null"}, {"bar_padding", "num|null"}, {"now_ms", "num"}, {"outline_since_ms", "num|null"},
                 {"click_ms", "num|null"}, {"click_painted_ms", "num|null"}, {"selection_painted_ms", "num|null"},
                 {"hover", "text|null"}, {"hover_ms", "num|null"}, {"hover_painted_ms", "num|null"},
                 {"value_axis", "object|null"}, {"syncs", "int"}, {"paints", "int"}, {"events", "int"},
                 {"win_events", "int"}, {"last_sync_reason", "text"}, {"watching", "bool"}, {"spacing_hint", "object"},
                 {"active_pill", "object|null"}, {"drag", "object|null"}, {"last_drag", "object|null"},
                 {"last_delete", "any"}, {"last_commit", "object|null"}, {"secondary_axis", "object|null"},
                 {"perf", "object"}, {"chart_selected", "bool"}, {"shown_chart", "object|null"},
                 {"hover_outline_px", "object|null"}, {"hover_other_px", "object|null"}, {"chart_map", "object"},
                 {"outlines", "array|null"}, {"resize_sides_px", "array"}, {"blueprint", "object|null"},
                 {"tc_button", "object|null"}, {"suggest_tc", "bool"}, {"excel_marks", "object"},
                 {"excel_marker", "object|null"}, {"resize_handles_px", "array"}, {"plot_area_px", "array|null"},
                 {"band", "object"}, {"inner_plot", "object|null"}, {"other_charts", "array"},
                 {"resize", "object|null"}, {"last_resize", "any"}, {"move", "object|null"}, {"last_move", "any"},
                 {"last_key", "any"}, {"selected_charts", "array"},
                 // Beyond the records: what scripts read.
                 {"context_menu", "any"}, {"last_menu_choice", "any"}, {"module_toolbar", "object"},
                 {"chart_frames", "array"}, {"direct_label_side_button", "object|null"}, {"axis_eye?", "object"},
                 {"original_note", "text|null"}},
                type + ".overlay");
    if (o["slide_pane_px"].is_object())
        expect_keys(o["slide_pane_px"],
                    {{"left", "int"}, {"top", "int"}, {"right", "int"}, {"bottom", "int"}, {"source", "text"}},
                    type + ".slide_pane_px");
    // The table above has already made sure that these keys exist and hold an object or null; this
    // adds the four edges where there is an outline.
    for (const char* key : {"chart_outline_px", "hover_outline_px", "hover_other_px"})
        expect_rect_object(o[key], type + "." + key);
    expect_keys(o["spacing_hint"], {{"seen", "bool"}, {"shown_for", "text|null"}}, type + ".spacing_hint");
    expect_keys(o["band"],
                {{"look", "text|null"}, {"hover", "text|null"}, {"frame_brackets", "bool"}, {"orient_arrow", "bool"},
                 {"shade", "text"}, {"grey_grab", "bool"}, {"hover_line", "bool"}, {"others_shaded", "bool"}},
                type + ".band");
    if (o["value_axis"].is_object())
        expect_keys(o["value_axis"],
                    {{"domain", "array"}, {"options", "array"}, {"preferred", "num|null"}, {"custom", "num|null"},
                     {"bounds_drawn", "bool"}, {"draggable", "bool"}, {"max_responds", "bool"}},
                    type + ".value_axis");
    if (o["secondary_axis"].is_object())
        expect_keys(o["secondary_axis"],
                    {{"side", "text"}, {"domain", "array"}, {"options", "array"}, {"bounds_drawn", "bool"},
                     {"zero_in_range", "bool"}},
                    type + ".secondary_axis");
    if (o["shown_chart"].is_object())
        expect_keys(o["shown_chart"],
                    {{"chart_ref", "text"}, {"slide_id", "int"}, {"shape_id", "int"}, {"selected", "bool"}},
                    type + ".shown_chart");
    // One row of this list describes one drawn outline: its points and, where it has one, a box
    // given as an array instead of an object with named edges.
    if (o["outlines"].is_array())
        for (const Json& r : o["outlines"])
            expect_keys(r,
                        {{"key", "text"}, {"for", "text"}, {"shape", "text"}, {"class", "text|null"},
                         {"points_px", "array"}, {"box_px", "array|null"}},
                        type + ".outlines");
    // One table serves corner grips and side grips, because a side grip also gives its name under
    // "corner". The extra "side" key of the side grips is not demanded here; the test of the
    // selected chart's grips checks it.
    for (const char* list : {"resize_handles_px", "resize_sides_px"})
        for (const Json& r : o[list])
            expect_keys(r, {{"chart_ref", "text"}, {"corner", "text"}, {"x", "int"}, {"y", "int"}}, type + "." + list);
    if (o["inner_plot"].is_object())
        expect_keys(o["inner_plot"],
                    {{"plot_px", "array"}, {"look", "text"}, {"hover", "text|null"}, {"brackets_px", "array"}},
                    type + ".inner_plot");
    expect_keys(reply["module_toolbar"], {{"picking", "object|null"}}, type + ".module_toolbar");
    // The row above names only "picking"; the groups are checked by walking them. With no groups
    // this passes without looking at a button, so the test over the default charts also counts
    // buttons.
    for (const Json& group : reply["module_toolbar"]["groups"]) {
        expect_keys(group, {{"title", "text"}, {"buttons", "array"}}, type + ".module_toolbar.groups");
        for (const Json& b : group["buttons"]) {
            expect_keys(b, {{"id", "text"}, {"name", "text"}, {"enabled", "bool"}, {"pressed", "bool|null"},
                            {"rect_px", "object"}},
                        type + ".module_toolbar.buttons");
            expect_keys(b["rect_px"], {{"left", "int"}, {"top", "int"}, {"right", "int"}, {"bottom", "int"}},
                        type + ".module_toolbar.buttons.rect_px");
        }
    }
    if (o["excel_marker"].is_object())
        expect_keys(o["excel_marker"],
                    {{"chart_ref", "text"}, {"rect_px", "object"}, {"text", "text|null"}, {"rect", "array"}},
                    type + ".excel_marker");
}

// The frame grips belong to a chart selected alone: with two charts held,
// none are offered, and they come back when one chart is selected again.
TEST_F(OverlaySnapshot, NoResizeHandlesWhileTwoChartsAreHeld) {
    // Filled in insertion order: the newest chart is the last shape on the slide, so it has to be
    // picked up before the next insert. Index 1 is therefore the chart at 420.
    std::vector<sim::ppt::ShapePtr> charts;
    for (const double left : {20.0, 420.0}) {
        Json doc = *chart::default_document_for_type("stackedBar");
        doc["canvas"] = Json{{"width", 300}, {"height", 200}};
        InsertOptions options;
        options.position = std::pair{left, 50.0};
        options.document = doc;
        ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
        charts.push_back(slide1->shapes.back());
    }
    ASSERT_TRUE(install_overlay(app_obj.get()));
    // Selects as the user would and returns the overlay part of the reply by value. The results
    // for two charts and for one can thus be compared later, although further selections have
    // changed the live state meanwhile.
    auto select = [&](std::vector<sim::ppt::ShapePtr> shapes) {
        app->user_select(*pres, shapes);
        pw::NotifyWinEvent(pw::EVENT_OBJECT_SELECTION, app->slide_pane, 0);
        clock_.advance_ms(20);
        pw::PumpMessages();
        return overlay_state_reply(app_obj.get())["overlay"];
    };
    const Json both = select(charts);
    // An empty array is expected and not null: the two grip lists stay arrays when there is
    // nothing to offer, which the schema check relies on too.
    EXPECT_EQ(both["resize_handles_px"], Json::array()) << both.dump();
    EXPECT_EQ(both["resize_sides_px"], Json::array());
    const Json one = select({charts[1]});
    ASSERT_EQ(one["resize_handles_px"].size(), 4u) << one.dump();
    EXPECT_EQ(one["resize_sides_px"].size(), 4u);
    // A press on the corner grip of the chart alone starts a resize; with
    // both held, the same point is no grip.
    const Json& corner = one["resize_handles_px"][0];
    // The grip's reported place, already in screen pixels, becomes the press point without
    // conversion. It is taken while one chart is selected and used again once both are held, so
    // the two answers below differ through the selection alone.
    const pw::Point at{static_cast<int>(std::lround(corner["x"].get<double>())),
                       static_cast<int>(std::lround(corner["y"].get<double>()))};
    // Asks the live overlay state and not a stored reply, so the answer depends on the selection
    // at the moment of the call. It starts from false, which makes a state that cannot be reached
    // count as no grip.
    const auto grip_at_corner = [&] {
        bool found = false;
        with_overlay_state([&](OverlayState& s) { found = chart_gesture_grip_at(s, at).has_value(); });
        return found;
    };
    EXPECT_TRUE(grip_at_corner());
    (void)select(charts);
    EXPECT_FALSE(grip_at_corner());
}

TEST_F(OverlaySnapshot, ResizeHandlesSitOnTheChartOutlineWhileTheChartIsSelected) {
    InsertOptions options;
    options.position = std::pair{100.0, 50.0};
    auto inserted = insert_native_chart(app_obj.get(), options);
    ASSERT_TRUE(inserted.ok());
    auto chart = slide1->shapes.back();
    ASSERT_TRUE(install_overlay(app_obj.get()));

    Json reply = overlay_state_reply(app_obj.get());
    // The overlay is installed but nothing has been selected yet, so being installed is not enough
    // to offer grips.
    EXPECT_EQ(reply["overlay"]["resize_handles_px"], Json::array()) << "nothing shown yet";
    EXPECT_EQ(reply["overlay"]["resize_sides_px"], Json::array());

    app->user_select(*pres, {chart});
    pw::NotifyWinEvent(pw::EVENT_OBJECT_SELECTION, app->slide_pane, 0);
    clock_.advance_ms(20);
    pw::PumpMessages();
    reply = overlay_state_reply(app_obj.get());
    // From here on the names o, outline, plot and inner refer into reply instead of copying it.
    // Reply must not be assigned again below this point, or they would refer to values that are
    // gone.
    const Json& o = reply["overlay"];
    ASSERT_TRUE(o["chart_outline_px"].is_object()) << o.dump();
    const Json& outline = o["chart_outline_px"];
    // The outline has fractional edges while the grips are whole pixels, so the edges are rounded
    // before they are compared. An edge at 617.5 becomes 618.
    auto edge = [&](const char* key) { return std::llround(outline[key].get<double>()); };
    const auto l = edge("left"), t = edge("top"), r = edge("right"), b = edge("bottom");
    struct Expect {
        const char* name;
        long long x, y;
    };
    // The loop below compares by index, so the order of both lists is part of what is checked:
    // corners run top row first and left to right, sides run top, bottom, left, right.
    const Expect corners[] = {{"top_left", l, t}, {"top_right", r, t}, {"bottom_left", l, b}, {"bottom_right", r, b}};
    // Dividing by 2.0 keeps the half pixel for the rounding. For edges at 280 and 618 the middle
    // is 449; for 280 and 617 it is 448.5 and rounds to 449, where whole-number division would
    // give 448.
    const Expect sides[] = {{"top", std::llround((l + r) / 2.0), t},
                            {"bottom", std::llround((l + r) / 2.0), b},
                            {"left", l, std::llround((t + b) / 2.0)},
                            {"right", r, std::llround((t + b) / 2.0)}};
    ASSERT_EQ(o["resize_handles_px"].size(), 4u);
    ASSERT_EQ(o["resize_sides_px"].size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const Json& c = o["resize_handles_px"][i];
        EXPECT_EQ(c["corner"], corners[i].name);
        // The presence of "side" is what tells a side grip from a corner grip, so a corner must
        // not carry it.
        EXPECT_FALSE(c.contains("side"));
        EXPECT_EQ(c["chart_ref"], inserted->chart_ref);
        // One pixel of difference is allowed because the expected place is worked out from edges
        // that were rounded first, and the overlay may round at another step.
        EXPECT_NEAR(c["x"].get<double>(), double(corners[i].x), 1) << corners[i].name;
        EXPECT_NEAR(c["y"].get<double>(), double(corners[i].y), 1) << corners[i].name;
        const Json& s = o["resize_sides_px"][i];
        EXPECT_EQ(s["side"], sides[i].name);
        EXPECT_EQ(s["corner"], sides[i].name);
        EXPECT_NEAR(s["x"].get<double>(), double(sides[i].x), 1) << sides[i].name;
        EXPECT_NEAR(s["y"].get<double>(), double(sides[i].y), 1) << sides[i].name;
    }
    // The inner plot box lies inside the outline; its brackets sit on it.
    ASSERT_TRUE(o["plot_area_px"].is_array()) << o.dump();
    // The array reads left, top, right, bottom. The box may touch the outline but not pass it, and
    // its left edge must lie truly left of its right edge, so a box without width does not pass.
    const Json& plot = o["plot_area_px"];
    ASSERT_EQ(plot.size(), 4u);
    EXPECT_GE(plot[0].get<std::int64_t>(), l);
    EXPECT_GE(plot[1].get<std::int64_t>(), t);
    EXPECT_LE(plot[2].get<std::int64_t>(), r);
    EXPECT_LE(plot[3].get<std::int64_t>(), b);
    EXPECT_LT(plot[0].get<std::int64_t>(), plot[2].get<std::int64_t>());
    const Json& inner = o["inner_plot"];
    ASSERT_TRUE(inner.is_object());
    EXPECT_EQ(inner["plot_px"], plot);
    // This test moves no pointer before the reply is read, so the look comes with the selection
    // itself.
    EXPECT_EQ(inner["look"], "hovered");
    ASSERT_EQ(inner["brackets_px"].size(), 8u);
    // Whole objects are compared, so an additional key such as "side" on a corner bracket would
    // fail as well. Positions 0 and 3 are opposite corners and between them use all four numbers
    // of the plot box.
    EXPECT_EQ(inner["brackets_px"][0], (Json{{"corner", "top_left"}, {"x", plot[0]}, {"y", plot[1]}}));
    EXPECT_EQ(inner["brackets_px"][3], (Json{{"corner", "bottom_right"}, {"x", plot[2]}, {"y", plot[3]}}));
    EXPECT_TRUE(o["drag"].is_null());
    EXPECT_TRUE(o["last_move"].is_null());
    EXPECT_TRUE(o["suggest_tc"].is_boolean());
}

TEST_F(OverlaySnapshot, TheLastDragReportsItsKindAndValues) {
    InsertOptions options;
    options.position = std::pair{100.0, 50.0};
    Json doc = *chart::default_document_for_type("stackedBar");
    // Assigning the whole object replaces any level lines the default document might bring, so
    // "goal" is the only one and the search further down can find no other.
    doc["annotations"]["levelLines"] = Json{{"goal", Json{{"value", 20}}}};
    options.document = doc;
    ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
    ASSERT_TRUE(install_overlay(app_obj.get()));
    app->user_select(*pres, {slide1->shapes.back()});
    pw::NotifyWinEvent(pw::EVENT_OBJECT_SELECTION, app->slide_pane, 0);
    clock_.advance_ms(20);
    pw::PumpMessages();
    std::optional<overlay::LevelLineTarget> line;
    with_overlay_state([&](OverlayState& s) {
        // Without a shown chart the target stays empty and the assertion after the search ends the
        // test, before the box is used.
        if (!s.model || !s.model->model) return;
        for (const auto& t : overlay::level_line_targets(*s.model->model))
            if (auto* l = std::get_if<overlay::LevelLineTarget>(&t)) line = *l;
    });
    ASSERT_TRUE(line);
    // The press lands in the middle of the line's grab box, which is in slide points and is
    // converted to pixels for each mouse message.
    const overlay::OverlayPoint from{line->box.x + line->box.width / 2, line->box.y + line->box.height / 2};
    pw::InjectMouse(pw::WM_LBUTTONDOWN, sim::ppt::slide_to_screen(*app, from.x, from.y));
    pw::PumpMessages();
    // Moves down in steps of 10 points, to 40 in the end, pumping after each one so that it is
    // handled before the next arrives. The release below happens at the same 40 points and so adds
    // no travel of its own.
    for (int i = 1; i <= 4; ++i) {
        pw::InjectMouse(pw::WM_MOUSEMOVE, sim::ppt::slide_to_screen(*app, from.x, from.y + 10 * i));
        pw::PumpMessages();
    }
    // While it runs the drag reports itself.
    const Json running = overlay_state_reply(app_obj.get())["overlay"]["drag"];
    ASSERT_TRUE(running.is_object());
    EXPECT_EQ(running["kind"], "level_line");
    EXPECT_EQ(running["start"], 20);
    // While a level line is dragged its value is reported under "padding" too. The record of the
    // finished drag is different: there the starting padding is null.
    EXPECT_EQ(running["value"], running["padding"]);
    EXPECT_GE(running["frames"].get<int>(), 1);
    pw::InjectMouse(pw::WM_LBUTTONUP, sim::ppt::slide_to_screen(*app, from.x, from.y + 40));
    pw::PumpMessages();

    // The chart is looked up on the slide again after the release instead of through an older
    // pointer, since a write may draw a chart into a new group. The end value is compared with the
    // stored document, so the test needs no assumption about how many units a pixel is worth.
    const Json stored = *parse_json(slide1->shapes.back()->tags.get("KGNATIVEDOC"));
    const Json last = overlay_state_reply(app_obj.get())["overlay"]["last_drag"];
    ASSERT_TRUE(last.is_object());
    EXPECT_EQ(last["kind"], "level_line");
    EXPECT_EQ(last["start"], 20.0);
    EXPECT_EQ(last["end"], stored["annotations"]["levelLines"]["goal"]["value"]);
    EXPECT_EQ(last["cancelled"], false);
    EXPECT_TRUE(last["start_padding"].is_null()) << "only a bar-gap drag carries paddings";
}

// The pointer resting on another chart than the selected one: its outline
// in pixels, gone when the pointer comes back.
TEST_F(OverlaySnapshot, AnotherChartUnderThePointerIsOutlined) {
    // Default charts are 600 points wide, so these two overlap between 480 and 660. Their centres,
    // at 360 and 780, each lie on one chart only, which makes it certain which chart the pointer
    // rests on.
    std::vector<sim::ppt::ShapePtr> charts;
    for (double left : {60.0, 480.0}) {
        InsertOptions options;
        options.position = std::pair{left, 60.0};
        ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
        charts.push_back(slide1->shapes.back());
    }
    ASSERT_TRUE(install_overlay(app_obj.get()));
    app->user_select(*pres, {charts[0]});
    pw::NotifyWinEvent(pw::EVENT_OBJECT_SELECTION, app->slide_pane, 0);
    clock_.advance_ms(20);
    pw::PumpMessages();
    // Moves the pointer to the centre of a chart, gives the overlay 50 ms to react and returns a
    // copy of the other chart's outline. Only the pointer moves; charts[0] remains the selected
    // chart throughout.
    const auto rest_on = [&](const sim::ppt::ShapePtr& chart) {
        pw::InjectMouse(pw::WM_MOUSEMOVE,
                        sim::ppt::slide_to_screen(*app, chart->left + chart->width / 2, chart->top + chart->height / 2));
        clock_.advance_ms(50);
        pw::PumpMessages();
        return overlay_state_reply(app_obj.get())["overlay"]["hover_other_px"];
    };
    const Json other = rest_on(charts[1]);
    ASSERT_TRUE(other.is_object()) << "no outline of the other chart";
    // The expected outline comes from the shape's own bounds on the slide, independent of anything
    // the overlay reports.
    const pw::Point top_left = sim::ppt::slide_to_screen(*app, charts[1]->left, charts[1]->top);
    const pw::Point bottom_right =
        sim::ppt::slide_to_screen(*app, charts[1]->left + charts[1]->width, charts[1]->top + charts[1]->height);
    EXPECT_NEAR(other["left"].get<double>(), top_left.x, 1);
    EXPECT_NEAR(other["top"].get<double>(), top_left.y, 1);
    EXPECT_NEAR(other["right"].get<double>(), bottom_right.x, 1);
    EXPECT_NEAR(other["bottom"].get<double>(), bottom_right.y, 1);
    EXPECT_TRUE(rest_on(charts[0]).is_null());
}

// A colour choice of the toolbar opens the colour picker over its control
// with the chart's swatches (the legend's colours, the presentation's theme
// colours read as 0xBBGGRR, the standard ones), the picker's own snapshot
// standing as "picking" while it runs; the colour picked is written as the
// choice's one option, in the case of the options' colour texts. Any other
// list opens the kit's list, headed by a title row, and the option of the
// row picked is written.
TEST_F(OverlaySnapshot, AToolbarChoiceOpensItsPopupAndWritesWhatIsPicked) {
    ASSERT_TRUE(insert_native_chart(app_obj.get(), InsertOptions{}).ok());
    auto chart = slide1->shapes.back();
    // Set before the press, because the swatches are expected to come from these values. The blue
    // byte is the highest: 0x0000FF is red, "#FF0000", and 0x123456 turns into "#563412". Red is
    // listed twice and is expected once, so four theme colours give three swatches.
    pres->theme.colors = {0x0000FF, 0x00FF00, 0x0000FF, 0x123456};
    ASSERT_TRUE(install_overlay(app_obj.get()));
    app->user_select(*pres, {chart});
    settle();
    // Selecting an axis label gives the text controls pressed below a text element to act on.
    click_item(chart, "axisLabel-left-");
    const auto toolbar_state = [&] { return overlay_state_reply(app_obj.get())["module_toolbar"]; };
    EXPECT_TRUE(toolbar_state()["picking"].is_null());

    std::optional<ColourPopupSpec> asked;
    Json seen;
    bool open = false;
    // Stands in for the colour picker. The flag is up only while the toolbar state is read from
    // inside the call, so that one reply sees a picker running and the later ones do not. The
    // request is copied, to be checked after the call has returned, and the returned text is the
    // colour picked.
    set_toolbar_popup_windows({[&](const ColourPopupSpec& spec) {
                                   asked = spec;
                                   open = true;
                                   seen = toolbar_state();
                                   open = false;
                                   return std::optional<std::string>("#AB00CD");
                               },
                               [&] { return open ? Json{{"class", "KorvagraphKitColour"}} : Json(nullptr); },
                               {},
                               {}});
    // The picker runs within this call, which is why the request can be checked directly after it.
    press_module_toolbar_control("text.fontColor");
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->title, "Colour");
    ASSERT_EQ(asked->sections.size(), 3u);
    EXPECT_EQ(asked->sections[0].name, "Organization");
    EXPECT_FALSE(asked->sections[0].swatches.empty());
    EXPECT_EQ(asked->sections[1].name, "Presentation colors");
    EXPECT_EQ(asked->sections[1].swatches, (std::vector<std::string>{"#FF0000", "#00FF00", "#563412"}));
    EXPECT_TRUE(asked->sections[1].show_when_empty);
    EXPECT_EQ(asked->sections[2].name, "Standard");
    EXPECT_EQ(asked->sections[2].swatches, overlay::swatch_palette_colors());
    EXPECT_EQ(seen["picking"]["class"], "KorvagraphKitColour");
    EXPECT_EQ(seen["choice"]["control"], "text.fontColor");
    // Messages the press left in the queue are handled before its outcome is read.
    pw::PumpMessages();
    Json last = toolbar_state()["last_press"];
    EXPECT_EQ(last["control"], "text.fontColor");
    EXPECT_EQ(last["colour"], "#AB00CD");
    EXPECT_TRUE(last["error"].is_null()) << last;
    EXPECT_TRUE(toolbar_state()["picking"].is_null());

    std::optional<OverlayPopupMenu> listed;
    // Stands in for the list and answers with a row number. Row 0 is the title, so row 2 is the
    // second option, and the press below reports option 1, counted from zero without the title
    // row. At least three rows are needed for that answer to name one.
    set_overlay_menu_popup({[&](const OverlayPopupMenu& menu) {
                                listed = menu;
                                return std::optional<std::size_t>(2);  // the second option
                            },
                            [] { return Json(nullptr); }});
    press_module_toolbar_control("text.fontFamily");
    ASSERT_TRUE(listed);
    ASSERT_GE(listed->items.size(), 3u);
    EXPECT_EQ(listed->items[0].kind, toolbar::KitMenuItemKind::Header);
    EXPECT_EQ(listed->items[0].label, listed->title);
    EXPECT_FALSE(listed->items[0].enabled);
    // A list opened from a toolbar control carries no press point, unlike the menu of a
    // right-click.
    EXPECT_FALSE(listed->open_point);
    pw::PumpMessages();
    last = toolbar_state()["last_press"];
    EXPECT_EQ(last["control"], "text.fontFamily");
    EXPECT_EQ(last["option"], 1);
    EXPECT_TRUE(last["error"].is_null()) << last;
    set_toolbar_popup_windows({});
    set_overlay_menu_popup({});
}

// The band's line under the pointer: with an element of the chart selected,
// the pointer on the chart's bare frame area shows the frame's line.
TEST_F(OverlaySnapshot, TheBandsLineUnderThePointerIsReported) {
    InsertOptions options;
    options.position = std::pair{100.0, 50.0};
    ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
    auto chart = slide1->shapes.back();
    ASSERT_TRUE(install_overlay(app_obj.get()));
    app->user_select(*pres, {chart});
    settle();
    // Moves the pointer to a place on the slide, given in points, and returns whether the band
    // shows its line there. The value must be a real false and not null for the comparisons below
    // to hold.
    const auto rest_at = [&](double x, double y) {
        pw::InjectMouse(pw::WM_MOUSEMOVE, sim::ppt::slide_to_screen(*app, x, y));
        clock_.advance_ms(50);
        pw::PumpMessages();
        return overlay_state_reply(app_obj.get())["overlay"]["band"]["hover_line"];
    };
    // Three points inside the left edge and 30 % down. With a height of 337.5 points that is about
    // 101 from the top, well away from the corner grip and from the side grip at about 169.
    const double bare_x = chart->left + 3, bare_y = chart->top + chart->height * 0.3;
    EXPECT_EQ(rest_at(bare_x, bare_y), false) << "the chart itself is selected";
    click_item(chart, "axisLabel-left-");
    // The same point as before the click: only the selection has changed from the chart to one of
    // its labels, and that alone brings the line.
    EXPECT_EQ(rest_at(bare_x, bare_y), true);
    EXPECT_EQ(rest_at(chart->left + chart->width / 2, chart->top + chart->height / 2), false) << "in the plot";
    EXPECT_EQ(rest_at(chart->left - 40, chart->top - 40), false) << "off the chart";
}

// The text-edit notice is the shown chart's: one for another chart is not
// reported.
TEST_F(OverlaySnapshot, TheTextEditNoticeIsTheShownChartsOnly) {
    std::vector<std::string> refs;
    std::vector<sim::ppt::ShapePtr> charts;
    for (double left : {60.0, 480.0}) {
        InsertOptions options;
        options.position = std::pair{left, 60.0};
        auto inserted = insert_native_chart(app_obj.get(), options);
        ASSERT_TRUE(inserted.ok());
        refs.push_back(inserted->chart_ref);
        charts.push_back(slide1->shapes.back());
    }
    ASSERT_TRUE(install_overlay(app_obj.get()));
    const auto notice = [&] { return overlay_state_reply(app_obj.get())["text_edit"]["notice"]; };
    // Notices are stamped with the message clock, the one that clock_ moves, so their end can be
    // reached without real waiting.
    show_notice(refs[0], "Stored again", pw::message_clock_now_ms());
    EXPECT_TRUE(notice().is_null()) << "no chart shown";
    app->user_select(*pres, {charts[0]});
    settle();
    EXPECT_EQ(notice(), "Stored again");
    // The first chart's notice was still showing a moment ago and no time has passed, yet nothing
    // is reported now: the newer notice has taken its place, although it belongs to a chart that
    // is not shown.
    show_notice(refs[1], "Stored again", pw::message_clock_now_ms());
    EXPECT_TRUE(notice().is_null()) << "the other chart's";
    // Shown afresh so that the null after the clock step is due to time and not to the other
    // chart's notice. No messages are pumped after the step, so the age is judged when the reply
    // is read.
    show_notice(refs[0], "Stored again", pw::message_clock_now_ms());
    clock_.advance_ms(6100);
    EXPECT_TRUE(notice().is_null()) << "expired";
}

// The pill shows one notice: the text edit's (what the user typed was not
// stored) over a conversion's note over a refusal. A chart that takes a
// new id keeps the edit's notice and the refusal.
TEST_F(OverlaySnapshot, ThePillPrefersTheEditsNoticeThenTheConversionsNoteAndNoticesFollowANewId) {
    InsertOptions options;
    options.position = std::pair{60.0, 60.0};
    auto inserted = insert_native_chart(app_obj.get(), options);
    ASSERT_TRUE(inserted.ok());
    const std::string ref = inserted->chart_ref;
    ASSERT_TRUE(install_overlay(app_obj.get()));
    app->user_select(*pres, {slide1->shapes.back()});
    settle();
    const auto pill = [&] { return overlay_state_reply(app_obj.get())["notice_pill"]; };
    EXPECT_TRUE(pill().is_null());
    // The three are raised from the weakest to the strongest without moving the clock, so each new
    // text appears because it outranks the ones before it and not because they ran out.
    show_refused_change(ref, "the shape is locked");
    EXPECT_EQ(pill(), "The change could not be made: the shape is locked");
    set_original_note(ref);
    EXPECT_EQ(pill(), std::string(kOriginalNoteText));
    show_notice(ref, "Stored again", pw::message_clock_now_ms());
    EXPECT_EQ(pill(), "Stored again");

    // The notices are asked for by ref from here on. They must be found under the new id and no
    // longer under the old one: they move along and are not copied.
    tell_chart_renamed(ref, "pptcom:renamed");
    const double now = pw::message_clock_now_ms();
    EXPECT_EQ(notice_for("pptcom:renamed", now), "Stored again");
    EXPECT_EQ(refused_change_notice("pptcom:renamed"), "The change could not be made: the shape is locked");
    EXPECT_FALSE(notice_for(ref, now));
    EXPECT_FALSE(refused_change_notice(ref));
}

// Each default chart, selected and then clicked into: every key the record
// tables name is there with its kind.
TEST_F(OverlaySnapshot, EveryDefaultChartGivesTheRecordsTheirShapes) {
    ASSERT_TRUE(install_overlay(app_obj.get()));
    // Summed over all types, because a single type may have no handles or outlines to show.
    std::size_t handles_seen = 0, outlines_seen = 0, buttons_seen = 0;
    for (const std::string_view type : chart::default_document_type_names()) {
        SCOPED_TRACE(std::string(type));
        InsertOptions options;
        options.position = std::pair{100.0, 50.0};
        options.document = *chart::default_document_for_type(type);
        ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
        auto chart = slide1->shapes.back();
        app->user_select(*pres, {chart});
        pw::NotifyWinEvent(pw::EVENT_OBJECT_SELECTION, app->slide_pane, 0);
        clock_.advance_ms(20);
        pw::PumpMessages();
        const Json selected = overlay_state_reply(app_obj.get());
        // Many parts of the reply may be null, so the schema check would also pass for a chart
        // that never appeared. This makes sure that there is a shown chart to check.
        ASSERT_TRUE(selected["overlay"]["shown_chart"].is_object()) << selected["overlay"].dump();
        expect_snapshot_schema(selected, std::string(type) + " selected");
        // A click inside the chart engages it: its drag handles and an
        // element's selection and outline.
        const pw::Point at = sim::ppt::slide_to_screen(*app, chart->left + chart->width / 2, chart->top + chart->height / 2);
        pw::InjectMouse(pw::WM_LBUTTONDOWN, at);
        pw::InjectMouse(pw::WM_LBUTTONUP, at);
        clock_.advance_ms(600);
        pw::PumpMessages();
        const Json clicked = overlay_state_reply(app_obj.get());
        expect_snapshot_schema(clicked, std::string(type) + " clicked");
        handles_seen += clicked["handles"].size();
        // Buttons are counted in the reply taken before the click, handles and outlines in the one
        // taken after it.
        for (const Json& group : selected["module_toolbar"]["groups"]) buttons_seen += group["buttons"].size();
        if (clicked["overlay"]["outlines"].is_array()) outlines_seen += clicked["overlay"]["outlines"].size();
        // Removes the chart and lets the overlay follow the empty selection, so the next type
        // starts on a slide without the previous chart and with nothing shown.
        app->delete_shape(chart);
        app->user_select(*pres, {});
        pw::NotifyWinEvent(pw::EVENT_OBJECT_SELECTION, app->slide_pane, 0);
        clock_.advance_ms(20);
        pw::PumpMessages();
    }
    // The clicks reached the charts and the toolbar showed: handle, outline
    // and control records were checked.
    EXPECT_GT(handles_seen, 0u);
    EXPECT_GT(outlines_seen, 0u);
    EXPECT_GT(buttons_seen, 0u);
}

}  // namespace
}  // namespace kg::addin::testing
