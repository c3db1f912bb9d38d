#include <gtest/gtest.h>

#include "src-pptx-com-addin/src/tests/native_fixture.h"
#include "src-pptx-com-addin/com/message_filter.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/selection_watch.h"

namespace kg::addin {
namespace {

class Lookup : public testing::NativeDeck {};

TEST_F(Lookup, MalformedRefsAreRefused) {
    for (const char* ref : {"pptcom:", "PPTCOM:abc", "pptcom:a/b", "other:abcdef", "pptcom"}) {
        auto r = resolve_chart_ref(app_obj.get(), ref);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), (OpError{"invalid_ref", std::string(ref) + " is not a pptcom:<id> chart ref"}));
    }
    EXPECT_EQ(resolve_chart_ref(app_obj.get(), "pptcom:none").error(),
              (OpError{"not_found", "no chart pptcom:none in the open presentations"}));
}

// The format tag is the changes' business: the lookup finds a chart of any
// format, and a group carrying only the id, with its tags as stored.
TEST_F(Lookup, FindsAChartWhateverItsFormat) {
    for (const char* marker : {"2", "abc", ""}) {
        const std::string id = std::string("f") + marker;
        add_chart(slide1, id, marker);
        auto r = resolve_chart_ref(app_obj.get(), "pptcom:" + id);
        ASSERT_TRUE(r.ok()) << marker << ": " << r.error().code;
        EXPECT_EQ(r->tags.marker, marker);
        EXPECT_EQ(r->tags.id, id);
    }
}

TEST_F(Lookup, PicksSelectedThenChartMapSlideThenFirstAndCountsCopies) {
    auto first = add_chart(slide1, "c");
    auto second = add_chart(slide2, "c");
    auto r = resolve_chart_ref(app_obj.get(), "pptcom:c");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->key, (ChartKey{"Presentation1", 256, first->id}));
    EXPECT_EQ(r->duplicates, 1u);
    EXPECT_FALSE(r->selected);
    EXPECT_EQ(r->tags.id, "c");

    LookupContext on_map;
    on_map.chart_map_slide = {{"Presentation1", 257}};
    EXPECT_EQ(resolve_chart_ref(app_obj.get(), "pptcom:c", on_map)->key.slide_id, 257);

    LookupContext selected = on_map;
    selected.selected = {ChartKey{"Presentation1", 256, first->id}};
    auto s = resolve_chart_ref(app_obj.get(), "pptcom:c", selected);
    EXPECT_EQ(s->key.slide_id, 256);
    EXPECT_TRUE(s->selected);
    // The same slide and shape ids in another deck are not this selection.
    selected.selected = {ChartKey{"Other", 257, second->id}};
    EXPECT_FALSE(resolve_chart_ref(app_obj.get(), "pptcom:c", selected)->selected);
}

// What the overlay installs is taken in: the selected copy once its
// follower caught up, else the one on the slide its map shows; a text
// edit's lookup does not follow, and a context of its own alone ignores it.
TEST_F(Lookup, TakesTheOverlaysSelectionAndMapSlide) {
    auto first = add_chart(slide1, "c");
    auto second = add_chart(slide2, "c");
    std::vector<ChartKey> held;
    std::optional<std::pair<std::string, std::int64_t>> map;
    SelectionWatch& watch = selection_watch_tls();
    watch.selected_charts = [&] { return held; };
    watch.chart_map_slide = [&] { return map; };
    // The host's selection the follower has not taken in yet.
    watch.follow = [&](IDispatch*) { held = {ChartKey{"Presentation1", 257, second->id}}; };
    struct Uninstall {
        ~Uninstall() { selection_watch_tls() = SelectionWatch{}; }
    } uninstall;

    LookupContext as_held;
    as_held.overlay = OverlayView::held;
    EXPECT_EQ(resolve_chart_ref(app_obj.get(), "pptcom:c", as_held)->key.shape_id, first->id);
    map = {{"Presentation1", 257}};
    auto on_map = resolve_chart_ref(app_obj.get(), "pptcom:c", as_held);
    EXPECT_EQ(on_map->key.slide_id, 257);
    EXPECT_FALSE(on_map->selected);

    map = {{"Presentation1", 256}};
    auto r = resolve_chart_ref(app_obj.get(), "pptcom:c");
    EXPECT_EQ(r->key, (ChartKey{"Presentation1", 257, second->id}));
    EXPECT_TRUE(r->selected);
    EXPECT_EQ(r->duplicates, 1u);

    LookupContext alone;
    alone.overlay = OverlayView::none;
    EXPECT_EQ(resolve_chart_ref(app_obj.get(), "pptcom:c", alone)->key.slide_id, 256);
}

TEST_F(Lookup, TheActivePresentationIsSearchedFirstAndAlone) {
    add_chart(slide1, "c");
    auto other = app->add_presentation();  // unsaved, active
    auto other_slide = app->add_slide(*other, 1);
    auto mine = add_chart(other_slide, "c");
    auto r = resolve_chart_ref(app_obj.get(), "pptcom:c");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->key, (ChartKey{"Presentation2", 256, mine->id}));
    EXPECT_EQ(r->duplicates, 0u);
}

TEST_F(Lookup, NestedChartsAreNotFound) {
    auto chart = add_chart(slide1, "inner");
    auto box = app->add_shape(*slide1, sim::ppt::msoAutoShape, 0, 0, 5, 5);
    ASSERT_TRUE(app->group_shapes({chart, box}));
    EXPECT_EQ(resolve_chart_ref(app_obj.get(), "pptcom:inner").error().code, "not_found");
    EXPECT_FALSE(find_native_chart(app_obj.get(), "pptcom:inner").has_value());
}

TEST_F(Lookup, ParsesTheStoredDocumentOrReportsItDamaged) {
    add_chart(slide1, "ok");
    add_chart(slide2, "bad", "1", "{\"chartType\":");
    auto ok = resolve_chart_ref(app_obj.get(), "pptcom:ok");
    EXPECT_EQ((*parse_native_chart_document(*ok))["chartType"], "stackedBar");
    auto bad = resolve_chart_ref(app_obj.get(), "pptcom:bad");
    EXPECT_EQ(parse_native_chart_document(*bad).error().code, "damaged_document");
}

}  // namespace
}  // namespace kg::addin

namespace kg::addin {
namespace {

// A busy host is retried through the add-in's message filter for up to
// 1.5 s of the filter's ticks, then the call is rejected.
TEST_F(Lookup, BusyHostIsRetriedThroughTheMessageFilter) {
    add_chart(slide1, "c");
    auto busy = [&](int times) {
        app->faults.clear();
        sim::ppt::FaultRule f;
        f.object = "Presentations";
        f.member = "Count";
        f.hr = platform::com::RPC_E_SERVERCALL_RETRYLATER;
        f.times = times;
        app->faults.push_back(std::move(f));
    };
    busy(3);
    EXPECT_EQ(resolve_chart_ref(app_obj.get(), "pptcom:c").error().message, "Count: Call was rejected by callee.");
    platform::com::ComPtr<platform::com::IMessageFilter> previous = set_com_message_filter();
    busy(3);
    EXPECT_TRUE(resolve_chart_ref(app_obj.get(), "pptcom:c").ok());
    busy(-1);
    EXPECT_EQ(resolve_chart_ref(app_obj.get(), "pptcom:c").error().code, "powerpoint");
    EXPECT_EQ(app->faults[0].hits, 16);  // the first call and 15 retries of 100 ms
    platform::com::CoRegisterMessageFilter(previous.get(), nullptr);
}

}  // namespace
}  // namespace kg::addin

namespace kg::addin {
namespace {

// Many refs are looked up in one pass over the slides, each with the result
// its own look-up gives: the copy picked and counted, a malformed ref, a
// missing one, a ref asked twice.
TEST_F(Lookup, ManyRefsResolveInOnePassAsEachAlone) {
    add_chart(slide1, "c");
    add_chart(slide2, "d");
    add_chart(slide2, "c");
    const std::vector<std::string> refs{"pptcom:d", "pptcom:c", "pptcom:a/b", "pptcom:none", "pptcom:c"};
    LookupContext on_map;
    on_map.chart_map_slide = {{"Presentation1", 257}};
    for (const LookupContext& context : {LookupContext{}, on_map}) {
        DispatchCallStats& stats = dispatch_call_stats();
        const std::uint64_t before = stats.count;
        auto one = resolve_chart_ref(app_obj.get(), "pptcom:none", context);
        const std::uint64_t one_pass = stats.count - before;
        auto many = resolve_chart_refs(app_obj.get(), refs, context);
        const std::uint64_t many_calls = stats.count - before - one_pass;
        EXPECT_LT(many_calls, 2 * one_pass);
        ASSERT_EQ(many.size(), refs.size());
        for (std::size_t i = 0; i < refs.size(); ++i) {
            auto alone = resolve_chart_ref(app_obj.get(), refs[i], context);
            ASSERT_EQ(many[i].ok(), alone.ok()) << refs[i];
            if (!alone.ok()) {
                EXPECT_EQ(many[i].error(), alone.error()) << refs[i];
                continue;
            }
            EXPECT_EQ(many[i]->key, alone->key) << refs[i];
            EXPECT_EQ(many[i]->duplicates, alone->duplicates) << refs[i];
            EXPECT_EQ(many[i]->tags, alone->tags) << refs[i];
        }
        EXPECT_EQ(many[1]->key.slide_id, context.chart_map_slide ? 257 : 256);
        EXPECT_EQ(many[1]->duplicates, 1u);
        EXPECT_EQ(many[3].error().code, "not_found");
    }
}

// A place an earlier lookup found is confirmed where a top-level shape of
// that id on that slide of that deck still carries the chart's id; a chart
// rebuilt on that slide under a new shape Id is found there. Either reads
// that slide alone, however many the decks hold.
TEST_F(Lookup, APlaceIsConfirmedOnlyWhereTheChartStillStands) {
    auto c = add_chart(slide1, "c");
    auto plain = app->add_shape(*slide1, sim::ppt::msoAutoShape, 0, 0, 5, 5);
    auto d = add_chart(slide2, "d");
    const ChartKey c_at{"Presentation1", 256, c->id}, d_at{"Presentation1", 257, d->id};
    struct Row {
        const char* ref;
        ChartKey key;
        std::optional<ChartKey> at;
    };
    for (const Row& row : {Row{"pptcom:c", c_at, c_at},
                           Row{"pptcom:d", d_at, d_at},
                           Row{"pptcom:d", c_at, std::nullopt},                            // another chart's slide
                           Row{"pptcom:c", {"Presentation1", 257, c->id}, std::nullopt},  // another slide
                           Row{"pptcom:c", {"Presentation1", 256, plain->id}, c_at},      // rebuilt there
                           Row{"pptcom:c", {"Presentation1", 256, 9999}, c_at},
                           Row{"pptcom:c", {"Presentation1", 999, c->id}, std::nullopt},  // no such slide
                           Row{"pptcom:c", {"Other", 256, c->id}, std::nullopt},          // no such deck
                           Row{"pptcom:a/b", c_at, std::nullopt}}) {
        EXPECT_EQ(chart_is_at(app_obj.get(), row.ref, row.key), row.at) << row.ref << " " << row.key.slide_id;
    }

    DispatchCallStats& stats = dispatch_call_stats();
    const ChartKey stale{"Presentation1", 256, plain->id};
    std::uint64_t before = stats.count;
    ASSERT_TRUE(chart_is_at(app_obj.get(), "pptcom:c", c_at));
    const std::uint64_t two_slides = stats.count - before;
    before = stats.count;
    ASSERT_TRUE(chart_is_at(app_obj.get(), "pptcom:c", stale));
    const std::uint64_t two_slides_rebuilt = stats.count - before;
    for (std::size_t i = 3; i <= 40; ++i) add_chart(app->add_slide(*pres, i), "e" + std::to_string(i));
    before = stats.count;
    ASSERT_TRUE(chart_is_at(app_obj.get(), "pptcom:c", c_at));
    EXPECT_EQ(stats.count - before, two_slides);
    before = stats.count;
    ASSERT_TRUE(chart_is_at(app_obj.get(), "pptcom:c", stale));
    EXPECT_EQ(stats.count - before, two_slides_rebuilt);

    // Grouped into another shape, deleted, its deck closed: not there.
    auto box = app->add_shape(*slide1, sim::ppt::msoAutoShape, 0, 0, 5, 5);
    auto outer = app->group_shapes({c, box});
    ASSERT_TRUE(outer);
    EXPECT_FALSE(chart_is_at(app_obj.get(), "pptcom:c", c_at));
    EXPECT_TRUE(chart_is_at(app_obj.get(), "pptcom:d", d_at));
    app->delete_shape(d);
    EXPECT_FALSE(chart_is_at(app_obj.get(), "pptcom:d", d_at));
    auto e = add_chart(slide2, "e");
    ASSERT_TRUE(chart_is_at(app_obj.get(), "pptcom:e", {"Presentation1", 257, e->id}));
    app->close_presentation(pres);
    EXPECT_FALSE(chart_is_at(app_obj.get(), "pptcom:e", {"Presentation1", 257, e->id}));
}

// A place where a walk of the active deck found the chart alone answers as
// the search does (the group, its tags, the selection, no copies), at the
// cost of that slide; wherever it no longer holds (the chart moved, rebuilt,
// deleted, its deck no longer the active one or not alone under its name)
// the search answers. Either way the follower is brought up once.
TEST_F(Lookup, APlaceWhereTheChartStandsAloneAnswersAsTheSearch) {
    auto c = add_chart(slide1, "c");
    add_chart(slide2, "d");
    std::vector<ChartKey> held;
    int follows = 0;
    SelectionWatch& watch = selection_watch_tls();
    watch.selected_charts = [&] { return held; };
    watch.follow = [&](IDispatch*) { ++follows; };
    struct Uninstall {
        ~Uninstall() { selection_watch_tls() = SelectionWatch{}; }
    } uninstall;
    const auto placed = [&](const char* ref, const ChartKey& at) {
        LookupContext context;
        context.alone_at = at;
        return resolve_chart_ref(app_obj.get(), ref, context);
    };
    const auto same_as_search = [&](const char* ref, const ChartKey& at, const char* why) {
        follows = 0;
        auto a = placed(ref, at);
        EXPECT_EQ(follows, 1) << why;
        auto b = resolve_chart_ref(app_obj.get(), ref);
        ASSERT_EQ(a.ok(), b.ok()) << why;
        if (!b.ok()) {
            EXPECT_EQ(a.error(), b.error()) << why;
            return;
        }
        EXPECT_EQ(a->key, b->key) << why;
        EXPECT_EQ(a->tags, b->tags) << why;
        EXPECT_EQ(a->duplicates, b->duplicates) << why;
        EXPECT_EQ(a->selected, b->selected) << why;
        EXPECT_EQ(dispatch_get_f64(a->slide.get(), "SlideID").value(), double(b->key.slide_id)) << why;
        EXPECT_EQ(dispatch_get_f64(a->group.get(), "Id").value(), double(b->key.shape_id)) << why;
    };
    const ChartKey c_at{"Presentation1", 256, c->id};
    same_as_search("pptcom:c", c_at, "there");
    held = {c_at};
    same_as_search("pptcom:c", c_at, "there and selected");
    EXPECT_TRUE(placed("pptcom:c", c_at)->selected);
    held.clear();
    same_as_search("pptcom:d", c_at, "another chart's place");
    same_as_search("pptcom:c", {"Presentation1", 999, c->id}, "no such slide");

    // Its cost stays that of its slide however many the deck holds.
    DispatchCallStats& stats = dispatch_call_stats();
    std::uint64_t before = stats.count;
    ASSERT_TRUE(placed("pptcom:c", c_at));
    const std::uint64_t two_slides = stats.count - before;
    for (std::size_t i = 3; i <= 40; ++i) add_chart(app->add_slide(*pres, i), "e" + std::to_string(i));
    before = stats.count;
    ASSERT_TRUE(placed("pptcom:c", c_at));
    EXPECT_EQ(stats.count - before, two_slides);

    // Rebuilt on its slide under a new Id, then moved to another slide, then gone.
    app->delete_shape(c);
    auto rebuilt = add_chart(slide1, "c");
    same_as_search("pptcom:c", c_at, "rebuilt");
    EXPECT_EQ(placed("pptcom:c", c_at)->key.shape_id, rebuilt->id);
    app->delete_shape(rebuilt);
    auto moved = add_chart(slide2, "c");
    same_as_search("pptcom:c", c_at, "moved");
    EXPECT_EQ(placed("pptcom:c", c_at)->key.slide_id, 257);
    const ChartKey moved_at{"Presentation1", 257, moved->id};
    app->delete_shape(moved);
    same_as_search("pptcom:c", moved_at, "deleted");
    EXPECT_EQ(placed("pptcom:c", moved_at).error().code, "not_found");

    // Another deck active, holding a copy: the search takes that deck first.
    auto e3 = resolve_chart_ref(app_obj.get(), "pptcom:e3");
    auto other = app->add_presentation();
    add_chart(app->add_slide(*other, 1), "e3");
    same_as_search("pptcom:e3", e3->key, "another deck active");
    EXPECT_EQ(placed("pptcom:e3", e3->key)->key.presentation, "Presentation2");
}

// The open decks at a glance: names and slide counts, in the host's order,
// at a cost that does not grow with their slides; a slide added, a deck
// opened or closed changes them; a failed read gives none.
TEST_F(Lookup, TheDeckOutlinesTellOfDecksAndSlidesComingAndGoing) {
    add_chart(slide1, "c");
    EXPECT_EQ(read_deck_outlines(app_obj.get()), (std::vector<DeckOutline>{{"Presentation1", 2}}));
    DispatchCallStats& stats = dispatch_call_stats();
    std::uint64_t before = stats.count;
    ASSERT_TRUE(read_deck_outlines(app_obj.get()));
    const std::uint64_t cost = stats.count - before;
    for (std::size_t i = 3; i <= 30; ++i) add_chart(app->add_slide(*pres, i), "e" + std::to_string(i));
    before = stats.count;
    EXPECT_EQ(read_deck_outlines(app_obj.get()), (std::vector<DeckOutline>{{"Presentation1", 30}}));
    EXPECT_EQ(stats.count - before, cost);
    app->add_presentation();
    EXPECT_EQ(read_deck_outlines(app_obj.get()),
              (std::vector<DeckOutline>{{"Presentation1", 30}, {"Presentation2", 0}}));
    app->close_presentation(pres);
    EXPECT_EQ(read_deck_outlines(app_obj.get()), (std::vector<DeckOutline>{{"Presentation2", 0}}));
    sim::ppt::FaultRule unreadable;
    unreadable.member = "FullName";
    unreadable.object = "Presentation";
    app->faults.push_back(std::move(unreadable));
    EXPECT_EQ(read_deck_outlines(app_obj.get()), std::nullopt);
}

}  // namespace
}  // namespace kg::addin
