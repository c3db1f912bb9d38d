/*
 * Runs the checks that come before a chart edit against a simulated PowerPoint and pins the exact
 * error code and message of the refusals. The fixture owns the deck, a clock and the log; tests
 * change deck fields or push fault rules into `app->faults`, call a check, then compare its result
 * with an `OpError`. Changes to the deck pile up within a test, so the order of its steps decides
 * which refusal is expected. The wait tests run on the fixture's clock, which moves as messages
 * are pumped, so sixty seconds pass without real waiting.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/src/tests/native_fixture.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/checks.h"

namespace kg::addin {
namespace {

class Checks : public testing::NativeDeck {};

TEST_F(Checks, StoredFormat) {
    struct Case {
        const char* marker;
        const char* code;  // "" passes
        const char* message;
    };
    // Spaces, a plus sign and leading zeros still read as 1. 4294967296 is 2^32, one more than 32
    // unsigned bits hold; it is refused as unreadable, not as a newer format, although it is
    // larger than 1. Quotes, backslashes and control characters come back escaped in the message.
    const Case cases[] = {
        {" 1 ", "", ""},
        {"+1", "", ""},
        {"01", "", ""},
        {"", "not_found", "not a native chart"},
        {"1.0", "unreadable_chart", "the chart's format tag \"1.0\" is not one this add-in reads"},
        {"one", "unreadable_chart", "the chart's format tag \"one\" is not one this add-in reads"},
        {"-1", "unreadable_chart", "the chart's format tag \"-1\" is not one this add-in reads"},
        {"4294967296", "unreadable_chart", "the chart's format tag \"4294967296\" is not one this add-in reads"},
        {"a\"b\\\t\x01", "unreadable_chart", "the chart's format tag \"a\\\"b\\\\\\t\\u{1}\" is not one this add-in reads"},
        {"2", "newer_version",
         "this chart was made by a newer version of Korvagraph (format 2; this add-in knows 1); it is shown as it is "
         "and cannot be edited here"},
    };
    for (const auto& c : cases) {
        // Only the marker varies between cases, so a different answer can come from nothing else.
        auto r = check_stored_format({c.marker, "c1", "{}"}, "c1");
        if (!*c.code) {
            EXPECT_TRUE(r.ok()) << c.marker;
            continue;
        }
        ASSERT_FALSE(r.ok()) << c.marker;
        EXPECT_EQ(r.error(), (OpError{c.code, c.message})) << c.marker;
    }
    auto lines = log_lines();
    ASSERT_EQ(lines.size(), 1u);  // only the newer format logs
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(lines[0].rfind("WARN refused to edit pptcom:c1: this chart was made by a newer version", 0), 0u);
}

TEST_F(Checks, PresentationEditable) {
    auto p = app->object_of(pres);
    EXPECT_TRUE(check_presentation_editable(app_obj.get(), p.get()).ok());
    // The states set from here on stay set, so each later expectation also shows which check
    // answers first.
    pres->final = true;
    EXPECT_EQ(check_presentation_editable(app_obj.get(), p.get()).error(),
              (OpError{"read_only", "the presentation is marked as final"}));
    sim::ppt::FaultRule unreadable;  // a Final that cannot be read counts as not final
    unreadable.member = "Final";
    app->faults.push_back(std::move(unreadable));
    EXPECT_TRUE(check_presentation_editable(app_obj.get(), p.get()).ok());
    // The rule on Final is still active, so this refusal has to come from ReadOnly.
    pres->read_only = true;
    EXPECT_EQ(check_presentation_editable(app_obj.get(), p.get()).error(),
              (OpError{"read_only", "the presentation is read-only"}));
    // The presentation is still read-only, yet the slide show is the answer: it is looked at
    // first.
    app->slide_shows = 1;
    // Drops the calls recorded so far, so that the loop below sees those of one check alone.
    app->clear_calls();
    EXPECT_EQ(check_presentation_editable(app_obj.get(), p.get()).error(),
              (OpError{"slide_show", "a slide show is running; charts are not changed during a slide show"}));
    for (const auto& c : app->calls) EXPECT_NE(c.object, "Presentation");  // nothing read beyond the show windows
}

TEST_F(Checks, ReadOnlyOneIsNotTrue) {
    // ReadOnly answers 1 here (not the host's -1 for true): still editable.
    sim::ppt::FaultRule one;
    one.member = "ReadOnly";
    // The call succeeds with a given value here, so the test covers how the answer is read, not
    // how an error is handled.
    one.action = sim::ppt::FaultAction::wrong_result;
    one.result = platform::com::Variant(platform::com::make_i4(1));
    app->faults.push_back(std::move(one));
    EXPECT_TRUE(check_presentation_editable(app_obj.get(), app->object_of(pres).get()).ok());
}

// Each object-model call of the lookup and the checks, failing, ends the
// operation with the "powerpoint" error and leaves the deck as it was.
TEST_F(Checks, EveryFailingCallGivesItsPowerpointError) {
    add_chart(slide1, "c1");
    // Each pair must lie on the path of `edit`; one that is never called would let the edit
    // succeed and stop the test at ASSERT_FALSE. Presentation.Final has no row because a failure
    // to read it counts as not final and ends nothing.
    const std::pair<const char*, const char*> calls[] = {
        {"Application", "Presentations"}, {"Presentations", "Count"}, {"Presentations", "Item"},
        {"Presentation", "Slides"},       {"Slides", "Count"},        {"Slides", "Item"},
        {"Slide", "SlideID"},             {"Slide", "Shapes"},        {"Shapes", "Count"},
        {"Shapes", "Item"},               {"Shape", "Tags"},          {"Tags", "Item"},
        {"Shape", "Id"},                  {"SlideShowWindows", "Count"}, {"Application", "SlideShowWindows"},
        {"Presentation", "ReadOnly"},     {"Application", "StartNewUndoEntry"},
    };
    for (const auto& [object, member] : calls) {
        // Removes the rule of the round before, so one call fails at a time.
        app->faults.clear();
        sim::ppt::FaultRule f;
        f.object = object;
        f.member = member;
        f.description = "injected.";
        app->faults.push_back(std::move(f));
        const Json before = app->dump();
        // Returns the first error met. The first three steps already give an `OpError`;
        // `start_undo_entry` gives the host's own error, which `powerpoint_error` has to convert.
        auto edit = [&]() -> OpResult<bool> {
            auto chart = resolve_chart_ref(app_obj.get(), "pptcom:c1");
            if (!chart) return chart.error();
            if (auto r = check_stored_format(chart->tags, chart->tags.id); !r) return r.error();
            if (auto r = check_presentation_editable(app_obj.get(), chart->presentation.get()); !r) return r.error();
            if (auto r = start_undo_entry(app_obj.get()); !r) return powerpoint_error(r.error());
            return true;
        };
        auto r = edit();
        ASSERT_FALSE(r.ok()) << object << "." << member;
        // For Slides and Count the message reads "Count: Slides.Count : injected.".
        EXPECT_EQ(r.error(), (OpError{"powerpoint", std::string(member) + ": " + object + "." + member + " : injected."}));
        EXPECT_EQ(app->dump(), before) << object << "." << member;
    }
}

TEST_F(Checks, SeriesDataShape) {
    // A null message marks data that passes. Rows may be empty and of different lengths, but the
    // outer list needs at least one row. A value that is no list at all gets the shorter message.
    const std::pair<const char*, const char*> cases[] = {
        {"[[]]", nullptr},
        {"[[1, \"a\"], []]", nullptr},
        {"[]", "seriesData is a non-empty list of rows, each a list of cells"},
        {"[1, 2]", "seriesData is a non-empty list of rows, each a list of cells"},
        {"{}", "seriesData is a list of rows"},
        {"3", "seriesData is a list of rows"},
        {"null", "seriesData is a list of rows"},
    };
    for (const auto& [text, message] : cases) {
        Json v = Json::parse(text);
        auto r = check_series_data_shape(&v);
        if (!message) EXPECT_TRUE(r.ok()) << text;
        else EXPECT_EQ(r.error(), (OpError{"invalid_value", message})) << text;
    }
    // A missing value is answered like a JSON null.
    EXPECT_EQ(check_series_data_shape(nullptr).error().message, "seriesData is a list of rows");
}

TEST_F(Checks, UndoEntriesCountEveryAttempt) {
    // Only the difference is compared, so the count may start at any value.
    const std::uint64_t before = undo_entry_count_tls();
    EXPECT_TRUE(start_undo_entry(app_obj.get()).ok());
    sim::ppt::FaultRule f;
    f.member = "StartNewUndoEntry";
    app->faults.push_back(std::move(f));
    EXPECT_FALSE(start_undo_entry(app_obj.get()).ok());
    EXPECT_EQ(undo_entry_count_tls() - before, 2u);
    // The add-in counted two attempts, while the host opened one entry: the failed call is in the
    // first count but not in the second.
    EXPECT_EQ(app->undo_entries_started, 1u);
}

// Builds watches whose text edit ends at a chosen clock time, or is cut short by a quit message.
class TextEditWait : public Checks {
protected:
    // The edit ends once the clock reaches `ends_at`; every pump takes 50 ms.
    TextEditWatch watch(double ends_at, bool quit_at_third_pump = false) {
        TextEditWatch w;
        w.text_edit_open = [this, ends_at](std::string_view ref) { return ref == "pptcom:c1" && clock_.now_ms() < ends_at; };
        w.overlay_state_in_use = [] { return false; };
        // Pumping is what moves the clock, so a wait that did not pump would see no end of the
        // edit. False stands for a quit message.
        w.pump_messages_once = [this, quit_at_third_pump] {
            clock_.advance_ms(50);
            return !(quit_at_third_pump && ++pumps == 3);
        };
        return w;
    }
    int pumps = 0;
};

TEST_F(TextEditWait, GoesOnOnceTheEditEnds) {
    EXPECT_TRUE(wait_for_text_edit_end("pptcom:other", watch(1e9)).ok());
    EXPECT_TRUE(log_lines().empty());
    // The edit counts as open while the clock is below 1200, so it ends after 24 pumps of 50 ms.
    EXPECT_TRUE(wait_for_text_edit_end("pptcom:c1", watch(1200)).ok());
    EXPECT_EQ(log_lines(), (std::vector<std::string>{"INFO a change to pptcom:c1 waits: its text is being edited",
                                                     "INFO a change to pptcom:c1 goes on: the text edit ended after 1200 ms"}));
}

TEST_F(TextEditWait, GivesUpAfterSixtySecondsOrAQuitMessage) {
    const OpError timeout{"editing_text",
                          "this chart's text was still being edited in PowerPoint after 60 s; the change was not made, "
                          "try again once the edit is left"};
    // An end at 1e9 ms lies far beyond the limit, so the wait gives up after 1200 pumps of 50 ms.
    EXPECT_EQ(wait_for_text_edit_end("pptcom:c1", watch(1e9)).error(), timeout);
    EXPECT_EQ(clock_.now_ms(), 60000);
    EXPECT_EQ(log_lines().back(), "WARN a change to pptcom:c1 was not made: its text was still being edited after 60 s");
    EXPECT_EQ(wait_for_text_edit_end("pptcom:c1", watch(1e9, true)).error(), timeout);
    // The third pump reports quit, 150 ms after the 60000 reached above; the error is the same as
    // for the timeout.
    EXPECT_EQ(clock_.now_ms(), 60150);

    auto busy = watch(1e9);
    // With the overlay state in use the change is refused with a message of its own, and nothing
    // is logged.
    busy.overlay_state_in_use = [] { return true; };
    const std::size_t lines = log_lines().size();
    EXPECT_EQ(wait_for_text_edit_end("pptcom:c1", busy).error(),
              (OpError{"editing_text", "this chart's text is being edited in PowerPoint; the change was not made"}));
    EXPECT_EQ(log_lines().size(), lines);
}

}  // namespace
}  // namespace kg::addin
