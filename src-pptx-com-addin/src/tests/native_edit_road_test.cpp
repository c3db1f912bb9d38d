/*
 * Runs whole chart edits against a simulated PowerPoint: inserting, changing data and text,
 * linking scales, copying, moving, refitting, reconciling and repairing. A test inserts charts,
 * calls one or more edits by chart reference, then compares what is left behind: the document in
 * the group's tags, the drawn shapes and the number of undo entries. Document and shapes are
 * checked apart because some edits change one without the other. The last part repeats several
 * edits with one host call failing at a time and checks that each chart stays whole and can be
 * redrawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/markup/chart_text_markup.h"
#include "src-pptx-com-addin/engine/model/scale_link_range.h"
#include "src-pptx-com-addin/src/edits/checked_edits.h"
#include "src-pptx-com-addin/src/native/chart_copies.h"
#include "src-pptx-com-addin/src/native/chart_edits.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/property_edits.h"
#include "src-pptx-com-addin/src/native/reconcile.h"
#include "src-pptx-com-addin/src/native/redraw.h"
#include "src-pptx-com-addin/src/native/refit.h"
#include "src-pptx-com-addin/src/native/scale_links.h"
#include "src-pptx-com-addin/src/tests/native_fixture.h"

namespace kg::addin {
namespace {

using sim::ppt::ShapePtr;

// A chart reference is "pptcom:" followed by the id in the group's KGNATIVEID tag. The helpers
// look up group and document afresh on each call, since an edit may replace shapes or rewrite
// tags.
class EditRoad : public testing::NativeDeck {
protected:
    // Scales the numeric cells and leaves labels alone. `bar(3)` therefore has the same rows as
    // `bar()` with three times the values, which gives it a value axis of its own.
    static Json bar(double scale = 1) {
        Json doc = *chart::default_document_for_type("stackedBar");
        for (auto& row : doc["seriesData"])
            for (auto& cell : row)
                if (cell.is_number()) cell = cell.get<double>() * scale;
        return doc;
    }
    // The canvas is forced to 400 x 300 px, which is 300 x 225 pt, so tests can work out sizes by
    // hand. It is set in the options' copy; the caller's document stays as it was. A failed insert
    // is reported and gives an empty reference.
    std::string insert(const Json& doc, std::int32_t slide = 1, std::pair<double, double> at = {20, 20}) {
        InsertOptions options;
        options.document = doc;
        options.slide_index = slide;
        options.position = at;
        (*options.document)["canvas"] = Json{{"width", 400}, {"height", 300}};
        auto r = insert_native_chart(app_obj.get(), options);
        EXPECT_TRUE(r.ok()) << r.error().message;
        return r.ok() ? r->chart_ref : "";
    }
    // Returns the first match in slide and shape order, or null. While a host copy still shares
    // its source's id, only one of the two can be found this way, so tests with such copies hold
    // on to the shape pointers.
    ShapePtr group_of(const std::string& ref) {
        for (const auto& slide : pres->slides)
            for (const auto& s : slide->shapes)
                if ("pptcom:" + s->tags.get("KGNATIVEID") == ref) return s;
        return nullptr;
    }
    // A missing group and an unreadable document both give a null Json, so a comparison with a
    // real document fails.
    Json stored(const std::string& ref) {
        auto g = group_of(ref);
        if (!g) return Json();
        auto doc = parse_stored_document(g->tags.get("KGNATIVEDOC"));
        return doc ? *doc : Json();
    }
    // The stored group of every native chart is one tagged group whose
    // document reads.
    void expect_charts_whole(const std::string& at) {
        // Looks at top-level shapes. One with an element tag but no chart id is a piece that fell
        // out of its group, which a half-finished edit could leave behind.
        for (const auto& slide : pres->slides)
            for (const auto& s : slide->shapes) {
                if (s->tags.get("KGNATIVEID").empty()) {
                    EXPECT_TRUE(s->tags.get("KGNATIVEEL").empty()) << at << ": a loose element shape " << s->name;
                    continue;
                }
                EXPECT_EQ(s->type, sim::ppt::msoGroup) << at;
                EXPECT_EQ(s->tags.get("KGNATIVE"), "1") << at;
                EXPECT_TRUE(parse_stored_document(s->tags.get("KGNATIVEDOC")).ok()) << at;
            }
    }
    // The value-axis labels a group draws, top to bottom as texts.
    std::set<std::string> axis_texts(const std::string& ref) {
        // The set sorts the texts and drops repeats, so two charts compare equal when they draw
        // the same labels, whatever the order of their shapes. The reference must name a chart on
        // a slide.
        std::set<std::string> out;
        for (const auto& s : group_of(ref)->items)
            if (s->name.starts_with("axisLabel-") && s->text && !s->text->runs.empty())
                out.insert(s->text->runs[0].text);
        return out;
    }
};

TEST_F(EditRoad, SeriesDataAndTextEditsReachTheStoredChart) {
    Json titled = bar();
    titled["title"]["visible"] = true;
    const std::string ref = insert(titled);
    Json data = bar()["seriesData"];
    data[1][1] = 99;
    auto r = set_native_chart_series_data(app_obj.get(), ref, data);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(stored(ref)["seriesData"], data);
    // An empty list is refused with the chart present; the next call pairs bad data with an
    // unknown chart to show which check comes first.
    EXPECT_EQ(set_native_chart_series_data(app_obj.get(), ref, Json::array()).error().code, "invalid_value");
    EXPECT_EQ(set_native_chart_series_data(app_obj.get(), "pptcom:none", Json::array({1})).error().message,
              "seriesData is a non-empty list of rows, each a list of cells")
        << "the shape of the data is checked before the chart is looked up";

    // Stored alone: the document changes, the shapes do not, no undo entry.
    const auto undo = app->undo_entries_started;
    // The first shape on the first slide is the only chart in this test, and its items are the
    // drawn elements.
    const Json shapes_before = app->dump()["presentations"][0]["slides"][0]["shapes"][0]["items"];
    ASSERT_TRUE(store_chart_text_edit(app_obj.get(), ref, "title", "Sales & costs", {{"fontWeight", "bold"}}).ok());
    EXPECT_EQ(app->undo_entries_started, undo);
    EXPECT_EQ(app->dump()["presentations"][0]["slides"][0]["shapes"][0]["items"], shapes_before);
    EXPECT_EQ(stored(ref)["title"]["fontWeight"], "bold");
    // The target must name a text of the chart; an unknown one is refused.
    EXPECT_EQ(commit_chart_text_edit(app_obj.get(), ref, "nowhere", "x", {}).error().code, "invalid_property");
}

TEST_F(EditRoad, ACommittedTextEditKeepsTheTypedTextWhileTheRestMoves) {
    Json titled = bar();
    titled["title"]["visible"] = true;
    const std::string ref = insert(titled);
    // Looks the shape up by name again after the commit, because a redraw may put another object
    // in its place.
    auto shape_named = [&](const std::string& name) -> ShapePtr {
        for (const auto& s : group_of(ref)->items)
            if (s->name == name) return s;
        return nullptr;
    };
    ShapePtr title = shape_named("title");
    ASSERT_TRUE(title && title->text && !title->text->runs.empty());
    // The user types a longer text into the title shape and gives it a colour of their own.
    const std::string typed = "A much longer title typed straight into the chart on the slide, long enough to wrap";
    // A single run holds all the text and one font, so both can be compared as a whole afterwards.
    title->text->runs.resize(1);
    title->text->runs[0].text = typed;
    title->text->runs[0].font.color = {0x000000FF, 0};
    // Taken after the colour change, so the comparison covers the user's colour as well as the old
    // size.
    const sim::ppt::FontFormat typed_font = title->text->runs[0].font;
    const float title_height = title->height;
    std::map<std::string, float> tops;
    // The positions before the commit, by shape name, to tell later which elements moved.
    for (const auto& s : group_of(ref)->items) tops[s->name] = s->top;
    const auto undo = app->undo_entries_started;
    const std::size_t items = group_of(ref)->items.size();

    // The size 28 goes into the document and the layout, while the title shape keeps the font it
    // was typed in. The test checks both halves.
    auto c = commit_chart_text_edit(app_obj.get(), ref, "title", typed, {{"fontSize", 28}});
    ASSERT_TRUE(c.ok()) << c.error().message;
    EXPECT_EQ(app->undo_entries_started, undo) << "the commit joins the host's undo entry";
    EXPECT_EQ(stored(ref)["title"]["fontSize"], 28);
    title = shape_named("title");
    ASSERT_TRUE(title);
    ASSERT_EQ(title->text->runs.size(), 1u);
    EXPECT_EQ(title->text->runs[0].text, typed);
    EXPECT_EQ(title->text->runs[0].font, typed_font) << "neither the drawn size nor colour is written over the typing";
    EXPECT_GT(title->height, title_height) << "the title's box follows the new layout";
    std::size_t moved = 0;
    // The title is left out because it is the text being edited, and the frame because it is no
    // element making room.
    for (const auto& s : group_of(ref)->items)
        if (s->name != "title" && s->name != "frame" && tops.contains(s->name) && s->top != tops[s->name]) ++moved;
    EXPECT_GT(moved, 0u) << "the other elements make room for the larger title";
    EXPECT_EQ(group_of(ref)->items.size(), items);
    expect_charts_whole("commit");
    // A second commit with the same text changes nothing more.
    auto again = commit_chart_text_edit(app_obj.get(), ref, "title", typed, {{"fontSize", 28}});
    ASSERT_TRUE(again.ok());
    // The shapes already match the document, so the second commit has nothing to write or create.
    EXPECT_EQ(again->writes, 0u);
    EXPECT_EQ(again->created, 0u);
}

TEST_F(EditRoad, AnEditCommandPassesTheSettingsCheckBeforeItIsDrawn) {
    const std::string ref = insert(bar());
    const auto undo = app->undo_entries_started;
    const Json before = stored(ref);
    // The last argument says whether the command is a repeat. A size of 60 is refused while 20 and
    // 22 below pass, and the refusal comes before both the document and the undo list are touched.
    auto refused = set_native_chart_property(app_obj.get(), ref, make_set_property_command("title.fontSize", 60), false);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, "invalid_value");
    EXPECT_TRUE(refused.error().message.starts_with("the settings check refused the change: title.fontSize: "))
        << refused.error().message;
    EXPECT_EQ(stored(ref), before);
    EXPECT_EQ(app->undo_entries_started, undo);

    ASSERT_TRUE(set_native_chart_property(app_obj.get(), ref, make_set_property_command("title.fontSize", 20), false).ok());
    EXPECT_EQ(stored(ref)["title"]["fontSize"], 20);
    // One accepted command opens exactly one undo entry.
    EXPECT_EQ(app->undo_entries_started, undo + 1);
    // A repeat joins the current undo entry.
    ASSERT_TRUE(set_native_chart_property(app_obj.get(), ref, make_set_property_command("title.fontSize", 22), true).ok());
    EXPECT_EQ(stored(ref)["title"]["fontSize"], 22);
    EXPECT_EQ(app->undo_entries_started, undo + 1);
}

TEST_F(EditRoad, SheetEditsJoinOneUndoEntryUntilAnotherEdit) {
    const std::string ref = insert(bar());
    // Values, sheet cells and the transposed flag travel together in one edit.
    SheetEdit e{bar()["seriesData"], Json{{"A1", "x"}}, false};
    // The last argument is the value the previous sheet edit returned in `second`. 12345 comes
    // from no earlier edit, so this call starts a series; the count is read after it.
    auto first = apply_sheet_edit(app_obj.get(), ref, e, true, 12345);
    ASSERT_TRUE(first.ok()) << first.error().message;
    const auto entries = app->undo_entries_started;
    e.series_data[1][1] = 7;
    // Handing back the first edit's value, with no other edit in between, lets this change join
    // its undo entry.
    auto second = apply_sheet_edit(app_obj.get(), ref, e, true, first->second);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(app->undo_entries_started, entries) << "joined";
    EXPECT_EQ(stored(ref)["isDataTransposed"], false);
    EXPECT_EQ(stored(ref)["sheetCells"], (Json{{"A1", "x"}}));
    ASSERT_TRUE(rebuild_native_chart(app_obj.get(), ref).ok());
    EXPECT_EQ(app->undo_entries_started, entries) << "a rebuild opens no undo entry";
    ASSERT_TRUE(set_native_chart_series_data(app_obj.get(), ref, e.series_data).ok());
    // Null cells remove `sheetCells` from the document, while an unset transposed flag leaves the
    // stored value as it is. The last two expectations show the difference.
    e.sheet_cells = Json();
    e.transposed.reset();
    auto third = apply_sheet_edit(app_obj.get(), ref, e, true, second->second);
    ASSERT_TRUE(third.ok());
    // One entry belongs to the series data edit and one to this sheet edit, although it passed the
    // value returned last.
    EXPECT_EQ(app->undo_entries_started, entries + 2) << "the edit between starts the third change anew";
    EXPECT_FALSE(stored(ref).contains("sheetCells"));
    EXPECT_EQ(stored(ref)["isDataTransposed"], false);
}

TEST_F(EditRoad, LinkedChartsShareOneRangeAndAnEditSettlesThePartner) {
    // The values of `big` are three times those of `small`, so the two axes differ until they are
    // linked.
    const std::string small = insert(bar()), big = insert(bar(3), 1, {480, 20});
    const auto other_slide = insert(bar(), 2);
    // A link needs at least two charts, all on the same slide; a chart outside a link cannot be
    // unlinked.
    EXPECT_EQ(link_chart_scales(app_obj.get(), {small}).error().code, "too_few_charts");
    EXPECT_EQ(link_chart_scales(app_obj.get(), {small, other_slide}).error().code, "different_slides");
    EXPECT_EQ(unlink_chart_scale(app_obj.get(), small).error().code, "not_linked");

    ASSERT_NE(axis_texts(small), axis_texts(big)) << "each chart draws its own value axis";
    // Read before linking, so it is the range the larger chart would choose for itself.
    auto own_big = natural_value_range(stored(big));
    auto linked = link_chart_scales(app_obj.get(), {small, big});
    ASSERT_TRUE(linked.ok()) << linked.error().message;
    const Json range = (*linked)["range"];
    ASSERT_TRUE(own_big.ok());
    // The shared range reaches as far as the larger chart needs, so the smaller chart is the one
    // that gives up its own axis.
    EXPECT_EQ(range["max"].get<double>(), own_big->max);
    for (const auto& ref : {small, big}) {
        EXPECT_EQ(stored(ref)["scaleLink"]["id"], (*linked)["link_id"]) << ref;
        EXPECT_EQ(stored(ref)["scaleLink"]["range"], range) << ref;
    }
    EXPECT_EQ(axis_texts(small), axis_texts(big)) << "both draw one value axis";

    // The small chart's values grow past the range: the big one follows.
    Json data = bar()["seriesData"];
    // Four times the old maximum cannot fit the shared range, which forces it to grow.
    data[1][1] = own_big->max * 4;
    // Only the small chart is edited, so whatever changes in the big one below comes through the
    // link.
    ASSERT_TRUE(set_native_chart_series_data(app_obj.get(), small, data).ok());
    const Json grown = stored(small)["scaleLink"]["range"];
    EXPECT_GT(grown["max"].get<double>(), range["max"].get<double>());
    EXPECT_EQ(stored(big)["scaleLink"]["range"], grown);
    EXPECT_EQ(axis_texts(small), axis_texts(big));

    // A bound set by hand takes the chart out; the lone partner loses the link.
    auto unlinked = unlink_chart_scale(app_obj.get(), big);
    ASSERT_TRUE(unlinked.ok()) << unlinked.error().message;
    EXPECT_FALSE(stored(big).contains("scaleLink"));
    EXPECT_FALSE(stored(small).contains("scaleLink"));
    // The answer names the partner that lost its link along with the chart that was taken out.
    EXPECT_EQ((*unlinked)["others"].size(), 1u);
}

TEST_F(EditRoad, APartnerWhoseTextIsEditedIsDrawnWhenTheEditEnds) {
    const std::string small = insert(bar()), big = insert(bar(3), 1, {480, 20});
    ASSERT_TRUE(link_chart_scales(app_obj.get(), {small, big}).ok());
    const auto big_axis = axis_texts(big);
    std::vector<std::string> put_off;
    // Stands in for a text edit open in the big chart. Both callbacks refer to locals of this
    // test, so the watch has to be replaced before they go out of scope.
    text_edit_watch_tls().text_edit_open = [&](std::string_view r) { return r == big; };
    text_edit_watch_tls().chart_changed = [&](std::string_view r) { put_off.emplace_back(r); };

    // The small chart outgrows the range twice while the big one's text is edited.
    Json data = bar()["seriesData"];
    // Values of 40000 and then 80000 each outgrow the range, so the partner's redraw is put off
    // twice and reported twice.
    for (double grow : {40.0, 80.0}) {
        data[1][1] = grow * 1000;
        ASSERT_TRUE(set_native_chart_series_data(app_obj.get(), small, data).ok());
        EXPECT_EQ(stored(big)["scaleLink"]["range"], stored(small)["scaleLink"]["range"])
            << "the partner's document takes the range at once";
        EXPECT_EQ(axis_texts(big), big_axis) << "its shapes stay as the user edits them";
    }
    EXPECT_EQ(put_off, (std::vector<std::string>{big, big})) << "the edit's watch hears of each put-off redraw";
    const auto lines = log_lines();
    // The whole line is searched for among all lines, as the edits may log others around it.
    EXPECT_NE(std::ranges::find(lines, "INFO same scale: " + big + " is drawn once its text edit ends"), lines.end());

    // The edit's end draws it from its stored document.
    text_edit_watch_tls() = TextEditWatch{};
    // The range reached the document while the edit was open, so drawing from the document is
    // enough to bring the axes together.
    ASSERT_TRUE(rebuild_native_chart(app_obj.get(), big).ok());
    EXPECT_EQ(axis_texts(big), axis_texts(small));
    expect_charts_whole("deferred redraw");
}

TEST_F(EditRoad, PastedAndDuplicatedChartsGetTheirOwnIds) {
    // Linked first, because a copy carries its source's link along and has to be freed of it.
    const std::string a = insert(bar()), b = insert(bar(3), 1, {480, 20});
    ASSERT_TRUE(link_chart_scales(app_obj.get(), {a, b}).ok());
    const Json doc_a = stored(a);
    // Pasted onto another slide: a new id, the document kept, the link left alone there.
    ASSERT_TRUE(copy_native_chart(app_obj.get(), a).ok());
    // Pasting goes to the slide in view, here one without the linked partner.
    pres->view_slide = 2;
    auto pasted = paste_native_charts(app_obj.get());
    ASSERT_TRUE(pasted.ok()) << pasted.error().message;
    ASSERT_EQ(pasted->size(), 1u);
    const std::string copy = *(*pasted)[0].chart_ref;
    EXPECT_NE(copy, a);
    Json want = doc_a;
    // "pptcom:" is seven characters long, so `substr(7)` leaves the bare id that the tag and the
    // document hold.
    want["id"] = copy.substr(7);
    want.erase("scaleLink");
    EXPECT_EQ(stored(copy), want) << "the copy keeps its document and leaves a link it is alone with";
    EXPECT_EQ(stored(a), doc_a) << "the source keeps its id and link";
    expect_charts_whole("paste");

    // Nothing on the clipboard: the host's refusal, nothing pasted.
    app->clipboard.clear();
    EXPECT_EQ(paste_native_charts(app_obj.get()).error().code, "powerpoint");

    // A host-made duplicate: the copy gets its id, the source keeps its own.
    auto source = group_of(a);
    // The host copies the tags as well, so until the renewal two groups carry the same chart id.
    auto dup = app->duplicate_shape(source);
    auto shapes = dispatch_get_object(app->object_of(slide1).get(), "Shapes");
    ASSERT_TRUE(shapes.ok());
    auto renewed = renew_copied_chart_id(app_obj.get(), shapes->get(), dup->id, 10, 10);
    ASSERT_TRUE(renewed.ok()) << renewed.error().message;
    EXPECT_EQ(dup->tags.get("KGNATIVEID"), renewed->substr(7));
    EXPECT_EQ(source->tags.get("KGNATIVEID"), a.substr(7));
    // A shape id that is not on the slide is reported, not passed over.
    EXPECT_EQ(renew_copied_chart_id(app_obj.get(), shapes->get(), 999999, 0, 0).error().code, "not_found");
}

// A host copy of a chart this add-in cannot edit keeps the id it shares
// with its source, its tags untouched: one of a newer format, one whose
// format tag is no number, and a group carrying only the chart id (no
// format tag, no document). Each gets the answer copies of such charts get.
TEST_F(EditRoad, AHostCopyOfAChartThisAddInCannotEditKeepsItsId) {
    struct Case {
        const char* marker;  // none: the tag removed
        bool document;
    };
    // Each round spoils the tags of its chart, so each inserts a new one.
    for (const Case c : {Case{"2", true}, Case{"abc", true}, Case{nullptr, false}}) {
        SCOPED_TRACE(c.marker ? c.marker : "id only");
        const std::string ref = insert(bar());
        auto source = group_of(ref);
        if (c.marker) source->tags.add("KGNATIVE", c.marker);
        else source->tags.remove("KGNATIVE");
        if (!c.document) source->tags.remove("KGNATIVEDOC");
        auto dup = app->duplicate_shape(source);
        // A copy of the tags, taken before the renewal, to show that not one entry was changed.
        const auto tags = dup->tags.entries;
        auto shapes = dispatch_get_object(app->object_of(slide1).get(), "Shapes");
        ASSERT_TRUE(shapes.ok());
        auto renewed = renew_copied_chart_id(app_obj.get(), shapes->get(), dup->id, 10, 10);
        ASSERT_FALSE(renewed.ok());
        // All three cases share this answer, unlike the add-in's own duplicate in the next test,
        // which tells them apart.
        EXPECT_EQ(renewed.error(), (OpError{"newer_version", "a copy of a chart this add-in cannot edit keeps its id"}));
        EXPECT_EQ(dup->tags.entries, tags);
        EXPECT_EQ(dup->tags.get("KGNATIVEID"), ref.substr(7));
    }
}

// The add-in's own duplicate would give every copy a new id and rewrite its
// document: a chart this add-in cannot edit is refused with the format
// check's answer before anything changes, also when it follows one of this
// add-in's charts in the list (no copy of that one either, no undo entry).
TEST_F(EditRoad, TheAddInsDuplicateRefusesAChartThisAddInCannotEdit) {
    struct Case {
        const char* marker;  // none: the tag removed
        OpError want;
    };
    // This chart can be edited and stays unspoilt through all rounds; it goes first in the mixed
    // list.
    const std::string own = insert(bar());
    for (const Case& c : {Case{"2", {"newer_version", "this chart was made by a newer version of Korvagraph (format 2; "
                                                      "this add-in knows 1); it is shown as it is and cannot be edited here"}},
                          Case{"abc", {"unreadable_chart", "the chart's format tag \"abc\" is not one this add-in reads"}},
                          Case{nullptr, {"not_found", "not a native chart"}}}) {
        SCOPED_TRACE(c.marker ? c.marker : "id only");
        const std::string ref = insert(bar());
        auto group = group_of(ref);
        if (c.marker) group->tags.add("KGNATIVE", c.marker);
        else group->tags.remove("KGNATIVE");
        const auto tags = group->tags.entries;
        const std::size_t shapes = slide1->shapes.size();
        const std::uint64_t undo_entries = app->undo_entries_started;
        // In the second list the refused chart comes last. An edit that checked and copied one
        // chart at a time would already have copied `own`, and the shape count below would differ.
        for (const auto& refs : {std::vector<std::string>{ref}, std::vector<std::string>{own, ref}}) {
            auto copied = duplicate_native_chart(app_obj.get(), refs, 12, 12);
            ASSERT_FALSE(copied.ok());
            EXPECT_EQ(copied.error(), c.want);
        }
        EXPECT_EQ(slide1->shapes.size(), shapes);
        EXPECT_EQ(app->undo_entries_started, undo_entries);
        EXPECT_EQ(group->tags.entries, tags);
    }
}

// A chart whose stored text grew past the stored figure (edits made in
// place write it unchecked) is pasted and duplicated as any other: the copy's
// new id is written into the document every reader still takes.
TEST_F(EditRoad, AChartGrownPastTheStoredFigureIsPastedAndDuplicated) {
    const std::string a = insert(bar());
    Json grown = stored(a);
    // The title alone fills the byte limit, so the document around it takes the whole over that
    // limit.
    grown["title"]["text"] = std::string(chart::kMaxDocumentBytes, 'x');
    // Written straight into the tag, past the edits and any check they make.
    group_of(a)->tags.add("KGNATIVEDOC", dump_compact(grown));
    ASSERT_TRUE(copy_native_chart(app_obj.get(), a).ok());
    auto pasted = paste_native_charts(app_obj.get());
    ASSERT_TRUE(pasted.ok()) << pasted.error().message;
    ASSERT_EQ(pasted->size(), 1u);
    const std::string copy = *(*pasted)[0].chart_ref;
    EXPECT_NE(copy, a);
    Json want = grown;
    want["id"] = copy.substr(7);
    // Apart from the id the copy equals its source, long text included: nothing was cut to fit.
    EXPECT_EQ(stored(copy), want);

    auto dup = app->duplicate_shape(group_of(a));
    auto shapes = dispatch_get_object(app->object_of(slide1).get(), "Shapes");
    ASSERT_TRUE(shapes.ok());
    auto renewed = renew_copied_chart_id(app_obj.get(), shapes->get(), dup->id, 10, 10);
    ASSERT_TRUE(renewed.ok()) << renewed.error().message;
    EXPECT_EQ(dup->tags.get("KGNATIVEID"), renewed->substr(7));
    EXPECT_EQ(stored(a), grown) << "the source keeps its id and document";
}

TEST_F(EditRoad, DuplicateAndMoveKeepAnOutsideLegendOnTheSlide) {
    const std::string ref = insert(bar(), 1, {100, 50});
    // The legend's place is stored in slide coordinates, not relative to the chart, so duplicating
    // and moving have to deal with it separately.
    ASSERT_TRUE(set_native_chart_properties(app_obj.get(), ref, {{"legend.slideLeft", 500}, {"legend.slideTop", 40}}).ok());
    auto group = group_of(ref);
    const float left = group->left, top = group->top;
    auto dup = duplicate_native_chart(app_obj.get(), {ref}, 20, 20);
    ASSERT_TRUE(dup.ok()) << dup.error().message;
    const Json copy = (*dup)["copies"][0];
    EXPECT_EQ(copy["from"], ref);
    EXPECT_NE(copy["chart_ref"], ref);
    EXPECT_EQ(copy["left"].get<double>(), left + 20);
    EXPECT_EQ(copy["top"].get<double>(), top + 20);
    // The copy sits 20 pt further right, so its legend goes from 500 to 520 and keeps its distance
    // from the chart.
    EXPECT_EQ(stored(copy["chart_ref"])["legend"]["slideLeft"], 520);
    EXPECT_EQ(stored(copy["chart_ref"])["id"], copy["chart_ref"].get<std::string>().substr(7));
    EXPECT_EQ(stored(ref)["legend"]["slideLeft"], 500) << "the source is unchanged";

    auto legend_left = [&] {
        for (const auto& s : group_of(ref)->items)
            if (s->name == "legendText-0") return s->left;
        return -1.0f;
    };
    // Unlike a duplicate, a moved chart leaves its legend behind: the group shifts by 30 and the
    // legend shape has to be set back by as much.
    const float before = legend_left();
    auto moved = move_native_charts(app_obj.get(), {ref}, 30, 0);
    ASSERT_TRUE(moved.ok()) << moved.error().message;
    EXPECT_EQ(legend_left(), before) << "the outside legend stays where it was on the slide";
    EXPECT_EQ(move_native_charts(app_obj.get(), {ref, "pptcom:none"}, 5, 5).error().code, "not_found");
    // Read after the refused call. The chart is still where the first move reported it, so a list
    // with one unknown reference moves none of its charts.
    EXPECT_EQ((*moved)["charts"][0]["left"].get<double>(), group_of(ref)->left);
}

TEST_F(EditRoad, RefitGivesTheCanvasTheNewProportions) {
    const std::string ref = insert(bar());
    auto group = group_of(ref);
    // 400 x 300 px is 300 x 225 pt; stretched to 450 pt wide.
    auto same = refit_native_chart(app_obj.get(), app->object_of(group).get(), std::nullopt);
    ASSERT_TRUE(same.ok());
    // The frame still matches the canvas, so the refit answers with a reason and changes nothing.
    EXPECT_EQ((*same)["reason"], "same_size");
    // At 96 px to 72 pt, 450 x 225 pt is 600 x 300 px, which is the canvas expected below.
    app->user_resize(group, 450, 225);
    auto r = refit_native_chart(app_obj.get(), app->object_of(group).get(), std::nullopt);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ((*r)["reason"], "resized");
    EXPECT_EQ((*r)["canvas"], Json::array({600.0, 300.0}));
    EXPECT_EQ(stored(ref)["canvas"], (Json{{"width", 600.0}, {"height", 300.0}}));
    // A list refit: a tiny frame keeps the canvas at 40 x 40 at least.
    auto list = refit_resized_native_charts(app_obj.get(), {{ref, {10, 10, 5, 5}}}, true);
    ASSERT_TRUE(list.ok()) << list.error().message;
    // 5 pt is under 7 px, so both sides are raised to the minimum of 40. The answer still reports
    // the frame that was asked for.
    EXPECT_EQ((*list)["charts"][0]["canvas"], Json::array({40.0, 40.0}));
    EXPECT_EQ((*list)["charts"][0]["corner_resize"]["to_pt"], Json::array({10.0, 10.0, 5.0, 5.0}));
}

TEST_F(EditRoad, GeometryWatchTurnsBackAndRefitsAStretchedChart) {
    const std::string ref = insert(bar());
    auto group = group_of(ref);
    EXPECT_FALSE(check_native_chart_geometry(app_obj.get()).has_value()) << "no chart selected";
    // The watch follows the selection and compares a chart with the size it noted earlier, so it
    // needs one check before it can see a change.
    app->user_select(*pres, {group});
    EXPECT_FALSE(check_native_chart_geometry(app_obj.get()).has_value()) << "the first check notes the size";
    group->rotation = 90;
    group->hflip = true;
    const auto undo = app->undo_entries_started;
    auto turned = check_native_chart_geometry(app_obj.get());
    ASSERT_TRUE(turned.has_value());
    // The reference is given here as the bare id, without the "pptcom:" prefix.
    EXPECT_EQ(*turned, (Json{{"chart_ref", ref.substr(7)}, {"reason", "turn_refused"}, {"rotation", 90.0},
                             {"flip_h", true}, {"flip_v", false}}));
    EXPECT_EQ(group->rotation, 0);
    EXPECT_FALSE(group->hflip);
    // Rotation and flip are undone together, in one undo entry.
    EXPECT_EQ(app->undo_entries_started, undo + 1);
    // Half a point is left alone; more is refitted.
    // Half a point is no refit: the canvas stays, the shapes are put back in line.
    const Json canvas = stored(ref)["canvas"];
    // Too small for a refit, yet still a change: the answer is "reconciled" and the canvas keeps
    // its size.
    app->user_resize(group, group->width + 0.5f, group->height);
    auto half = check_native_chart_geometry(app_obj.get());
    ASSERT_TRUE(half.has_value());
    EXPECT_EQ((*half)["reason"], "reconciled");
    EXPECT_EQ(stored(ref)["canvas"], canvas);
    // The check before took the new size as its base, so the same half point is not seen twice.
    EXPECT_FALSE(check_native_chart_geometry(app_obj.get()).has_value()) << "nothing changed since";
    app->user_resize(group, group->width + 60, group->height);
    auto refit = check_native_chart_geometry(app_obj.get());
    ASSERT_TRUE(refit.has_value());
    EXPECT_EQ((*refit)["reason"], "resized");
}

TEST_F(EditRoad, ReconcileFollowsTypedTextsAndTheFrameSize) {
    Json doc = bar();
    doc["title"]["visible"] = true;
    doc["title"]["text"] = "Sales";
    const std::string ref = insert(doc);
    auto group = [&] { return app->object_of(group_of(ref)); };
    // An empty result means there was nothing to do. A failure is reported as a test error and
    // then looks the same to the caller.
    auto reconcile = [&] {
        auto r = reconcile_native_chart(app_obj.get(), group().get());
        EXPECT_TRUE(r.ok()) << r.error().message;
        return r.ok() ? *r : std::nullopt;
    };
    auto title_shape = [&] {
        for (const auto& s : group_of(ref)->items)
            if (s->name == "title") return s;
        return ShapePtr();
    };
    EXPECT_FALSE(reconcile().has_value()) << "a chart as drawn is left alone";

    const auto undo = app->undo_entries_started;
    // PowerPoint separates paragraphs with a carriage return. The document holds HTML text, so the
    // test turns it back into lines before comparing.
    title_shape()->text->runs[0].text = "Sales\rand costs";
    auto typed = reconcile();
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ((*typed)["reason"], "text_followed");
    EXPECT_EQ((*typed)["followed"], Json::array({"title"}));
    EXPECT_EQ(app->undo_entries_started, undo) << "a typed text joins the host's undo entry";
    EXPECT_EQ(chart::html_text_to_lines(stored(ref)["title"]["text"].get<std::string>()),
              (std::vector<std::string>{"Sales", "and costs"}));
    // A text the host shows cut off is never taken over.
    title_shape()->text->runs[0].text = "Sal\u2026";
    auto cut = reconcile();
    EXPECT_TRUE(!cut || !(*cut)["followed"].contains("title"));
    EXPECT_NE(stored(ref)["title"]["text"], "Sal\u2026");
    // Of a text the user stored in place, only a cut of the stored text is
    // the host's; typing that ends in "…" is taken over.
    text_edit_watch_tls().stored_edit_targets = [&](std::string_view r) {
        return r == ref ? std::vector<std::string>{"title"} : std::vector<std::string>{};
    };
    title_shape()->text->runs[0].text = "Sales and\u2026";
    auto kept = reconcile();
    EXPECT_TRUE(!kept || !(*kept)["followed"].contains("title"));
    // "More sales" is not how the stored "Sales / and costs" begins, so the ellipsis must have
    // been typed and the text is taken over.
    title_shape()->text->runs[0].text = "More sales\u2026";
    auto typed_cut = reconcile();
    EXPECT_TRUE(typed_cut && (*typed_cut)["followed"] == Json::array({"title"}));
    EXPECT_EQ(chart::html_text_to_lines(stored(ref)["title"]["text"].get<std::string>()),
              (std::vector<std::string>{"More sales\u2026"}));
    // Takes away the callback, so the steps below run without a stored edit.
    text_edit_watch_tls().stored_edit_targets = nullptr;

    // The frame widened from 300 to 400 pt: the 400 x 300 canvas grows in proportion.
    const double canvas_h = stored(ref)["canvas"]["height"].get<double>();
    // Only the width changes, so the canvas should grow in one direction.
    app->user_resize(group_of(ref), 400, group_of(ref)->height);
    // In-place text editing of the chart holds the reconcile off.
    text_edit_watch_tls().text_edit_open = [&](std::string_view r) { return r == ref; };
    // The frame is already wider here, but the open text edit comes first. The stretch is not
    // lost: the next call picks it up.
    EXPECT_FALSE(reconcile().has_value());
    text_edit_watch_tls().text_edit_open = nullptr;
    const auto entries = app->undo_entries_started;
    auto wide = reconcile();
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ((*wide)["reason"], "reconciled");
    // A resize opens an undo entry of its own, where the typed text above joined the host's.
    EXPECT_EQ(app->undo_entries_started, entries + 1);
    // 400 px times 400/300 is 533.33 px; the height stays as it was.
    EXPECT_NEAR(stored(ref)["canvas"]["width"].get<double>(), 533.33, 0.01);
    EXPECT_EQ(stored(ref)["canvas"]["height"].get<double>(), canvas_h);
    EXPECT_FALSE(reconcile().has_value()) << "once in line, nothing more to do";
    // A tiny frame keeps the canvas at 40 x 40 at least.
    app->user_resize(group_of(ref), 10, 10);
    ASSERT_TRUE(reconcile().has_value());
    // 10 pt is about 13 px, so the lower limit decides both sides.
    EXPECT_GE(stored(ref)["canvas"]["width"].get<double>(), 40);
    EXPECT_GE(stored(ref)["canvas"]["height"].get<double>(), 40);
    expect_charts_whole("reconcile");
}

// A text box is drawn broken into the lines it wraps into; those breaks are
// the drawing's, never taken back as typed. A text the user typed into the
// shape is still followed.
TEST_F(EditRoad, ReconcileLeavesATextBoxWrappedByItsDrawing) {
    Json doc = bar();
    const std::string long_text = "A much longer note that has to wrap over several lines";
    // At a width of 120 the long note cannot stay on one line, which gives the drawing its breaks.
    doc["multilines"] = Json::array({Json{{"id", "n1"}, {"text", long_text}, {"leftXPercentage", 0.5},
                                          {"topYPercentage", 0.1}, {"width", 120}}});
    const std::string ref = insert(doc);
    auto box = [&] {
        for (const auto& s : group_of(ref)->items)
            if (s->name == "textBox-n1") return s;
        return ShapePtr();
    };
    ASSERT_TRUE(box() && box()->text && !box()->text->runs.empty());
    // Without a break in the drawn text the rest of the test would prove nothing.
    ASSERT_NE(box()->text->runs[0].text.find_first_of("\r\n"), std::string::npos) << "the drawing wraps the text";
    // Widening the frame gives the reconcile a reason to act while the note is still as drawn.
    app->user_resize(group_of(ref), group_of(ref)->width + 40, group_of(ref)->height);
    auto r = reconcile_native_chart(app_obj.get(), app->object_of(group_of(ref)).get());
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_TRUE(!*r || !(**r)["followed"].contains("textBox-n1"));
    // The stored note has no breaks: those in the shape were not copied back.
    EXPECT_EQ(stored(ref)["multilines"][0]["text"], long_text);

    // One run with a new text, so that what the shape shows differs from the drawing by more than
    // its breaks.
    box()->text->runs.resize(1);
    box()->text->runs[0].text = "Typed\rhere";
    r = reconcile_native_chart(app_obj.get(), app->object_of(group_of(ref)).get());
    ASSERT_TRUE(r.ok() && *r) << "a typed text is followed";
    EXPECT_EQ((**r)["followed"], Json::array({"textBox-n1"}));
    // The carriage return in the shape becomes a `<br>` in the stored text.
    EXPECT_EQ(stored(ref)["multilines"][0]["text"], "Typed<br>here");
}

TEST_F(EditRoad, RepairRegroupsAnUngroupedChartAndRedrawsMissingShapes) {
    const std::string ref = insert(bar());
    auto group = group_of(ref);
    // The full number of element shapes, which both repairs have to reach again.
    const std::size_t shapes = group->items.size();
    // An element shape deleted: drawn again.
    app->user_delete({group->items[3]});
    // The repair looks at the selection, so the damaged group has to be selected first.
    app->user_select(*pres, {group});
    auto r = repair_selected_chart(app_obj.get());
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ((*r)["reason"], "missing_shapes");
    // The group is looked up anew, as the redraw may have replaced it.
    EXPECT_EQ(group_of(ref)->items.size(), shapes);
    // Ungrouped: the loose shapes are grouped and tagged again.
    auto loose = app->user_ungroup(group_of(ref));
    // The user's ungrouping leaves the pieces on the slide; selecting them is what leads the
    // repair to the chart.
    app->user_select(*pres, loose);
    r = repair_selected_chart(app_obj.get());
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ((*r)["reason"], "ungrouped");
    // One shape on the slide means that no piece was left loose and no second chart was drawn
    // beside the first.
    ASSERT_EQ(slide1->shapes.size(), 1u);
    expect_charts_whole("repair");
    EXPECT_EQ(slide1->shapes[0]->items.size(), shapes);
    // Nothing broken: nothing to do.
    app->user_select(*pres, {slide1->shapes[0]});
    EXPECT_FALSE(repair_selected_chart(app_obj.get()).has_value());
}

// A fault at every object-model step of a road leaves every chart one
// tagged group with a readable document (the old or the new one), and a
// redraw without a fault afterwards completes it. Each road is its own case.
using RoadRun = std::function<bool(IDispatch*, sim::ppt::Presentation&, const std::string&, const std::string&)>;

// Takes an edit as a function and repeats it once for each host call it makes, with that call
// failing. The function gets application, presentation and references as arguments because the
// deck is rebuilt for each round; captured pointers would refer to the old one.
class EditRoadFaults : public EditRoad {
protected:
    void run_fault_table(const RoadRun& run, bool two_charts) {
        // `b` stays empty unless the edit needs two charts.
        auto setup = [&](std::string& a, std::string& b) {
            a = insert(bar());
            b = two_charts ? insert(bar(3), 1, {480, 20}) : "";
        };
        std::string a, b;
        setup(a, b);
        // Forgets the calls made by inserting, so the steps below are those of the edit alone.
        app->clear_calls();
        // The run without a fault must succeed, as its recorded calls are the list of steps to
        // break.
        ASSERT_TRUE(run(app_obj.get(), *pres, a, b));
        // A set keeps each pair of object and member once, however often the edit calls it.
        std::set<std::pair<std::string, std::string>> steps;
        for (const auto& call : app->calls) steps.emplace(call.object, call.member);
        for (const auto& [object, member] : steps) {
            const std::string at = object + "." + member;
            // Rebuilds the fixture by hand, so each step starts on an undamaged deck. The
            // references are filled again right after, since the old ones belong to charts that
            // are gone.
            TearDown();
            SetUp();
            setup(a, b);
            sim::ppt::FaultRule f;
            f.object = object;
            f.member = member;
            f.description = "injected";
            // The rule fires once: if the edit calls Shapes.Item ten times, the first call fails
            // and the other nine work, including any made to clean up.
            f.times = 1;
            app->faults.push_back(f);
            (void)run(app_obj.get(), *pres, a, b);
            // Clears a rule that may not have fired, so the checks and redraws below run on a
            // working host.
            app->faults.clear();
            expect_charts_whole(at);
            // The ids are read from the deck, not taken from `a` and `b`, because an edit such as
            // a paste may have added a chart.
            std::set<std::string> ids;
            for (const auto& slide : pres->slides)
                for (const auto& s : slide->shapes)
                    if (!s->tags.get("KGNATIVEID").empty()) ids.insert(s->tags.get("KGNATIVEID"));
            for (const auto& id : ids) {
                // A chart that looks whole could still be half drawn; a redraw that succeeds shows
                // it can be completed.
                auto again = redraw_native_chart(app_obj.get(), "pptcom:" + id, std::nullopt);
                EXPECT_TRUE(again.ok()) << at << ": " << id << ": " << again.error().message;
            }
        }
    }
};

TEST_F(EditRoadFaults, SeriesData) {
    run_fault_table([](IDispatch* app, sim::ppt::Presentation&, const std::string& a, const std::string&) {
        // New values in the same shapes (added shapes are the redraw's own table).
        Json data = bar()["seriesData"];
        data[1][1] = 35;
        return set_native_chart_series_data(app, a, data).ok();
    }, false);
}

TEST_F(EditRoadFaults, CommittedTextEdit) {
    run_fault_table([](IDispatch* app, sim::ppt::Presentation&, const std::string& a, const std::string&) {
        // The text is handed over without being typed into the shape first, unlike in the commit
        // test above.
        return commit_chart_text_edit(app, a, "title", "A longer title", {{"fontSize", 20}}).ok();
    }, false);
}

TEST_F(EditRoadFaults, Link) {
    run_fault_table([](IDispatch* app, sim::ppt::Presentation&, const std::string& a, const std::string& b) {
        return link_chart_scales(app, {a, b}).ok();
    }, true);
}

TEST_F(EditRoadFaults, Refit) {
    run_fault_table([](IDispatch* app, sim::ppt::Presentation&, const std::string& a, const std::string&) {
        // The frame goes from 300 x 225 pt to 500 x 300 pt, so both sides of the canvas have to
        // change.
        return refit_resized_native_charts(app, {{a, {30, 30, 500, 300}}}, true).ok();
    }, false);
}

TEST_F(EditRoadFaults, CopyAndPaste) {
    run_fault_table([](IDispatch* app, sim::ppt::Presentation& pres, const std::string& a, const std::string&) {
        // A fault during the copy ends the run here, so the paste is not tried with whatever the
        // clipboard holds.
        if (!copy_native_chart(app, a).ok()) return false;
        // The copy lands on the second slide, and the checks, which walk all slides, cover it
        // together with its source.
        pres.view_slide = 2;
        return paste_native_charts(app).ok();
    }, false);
}

}  // namespace
}  // namespace kg::addin
