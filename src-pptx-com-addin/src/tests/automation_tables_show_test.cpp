// InsertTable and the table commands of a batch; transitions, backgrounds
// and animations; SetNotes; RenderSlide's picture size and refusals; the
// pane rectangles; the chart operations that hand over to native charts and
// the overlay.
#include <gtest/gtest.h>
#include <unistd.h>

#include <stdlib.h>

#include <filesystem>

#include "platform/window/windows.h"
#include "sim/ppt/pptx/pptx.h"
#include "src-pptx-com-addin/src/overlay/pane_rects.h"
#include "src-pptx-com-addin/src/tests/automation_fixture.h"

namespace kg::addin::testing {
namespace {

using sim::ppt::ShapePtr;

// Helpers for tests that work on slide 1 of the fixture's deck. A test makes a table with table(),
// sends commands built by command() through batch(), and then looks at the simulated shape from
// shape() to see what was really written, not only what the reply says.
class AutomationTables : public AutomationDeck {
protected:
    Json command(std::string name, Json args) { return Json{{"command", std::move(name)}, {"args", std::move(args)}}; }
    // The slide is fixed to index 1, so shape ids given in the commands must belong to slide 1.
    Json batch(Json commands) { return call("RunCommands", Json{{"index", 1}, {"commands", std::move(commands)}}); }
    // A list written out as {a, b, ...}: always an array, even of one (a
    // JSON value braced around one value is a copy of it for some compilers).
    Json batch(std::initializer_list<Json> commands) { return batch(Json(std::vector<Json>(commands))); }
    // A table on slide 1, its shape id.
    std::int64_t table(int rows, int cols, Json more = Json::object()) {
        Json args{{"index", 1}, {"rows", rows}, {"cols", cols}};
        // update overwrites keys that are already there, so a test can add to the arguments or
        // replace rows and cols as well.
        args.update(more);
        const Json reply = call("InsertTable", args);
        // The ASSERT macros return without a value and cannot be used in a function that returns
        // an id, so a failed insertion is recorded with EXPECT.
        EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
        return reply["shape"]["shape_id"].get<std::int64_t>();
    }
    // Searches only the top level of slide 1 and gives null when the id is not there, so a caller
    // has to test the pointer before using an id that may be gone.
    ShapePtr shape(std::int64_t id) {
        for (const auto& s : slide1->shapes)
            if (s->id == id) return s;
        return nullptr;
    }
    // Cells lie row by row in one list: in a table of 3 columns, cell (1, 0) is at 1 * 3 + 0 = 3.
    // The indexes count from 0 and are not checked.
    std::string cell_text(const ShapePtr& t, int r, int c) { return t->table->cells[std::size_t(r * int(t->table->cols()) + c)]->text->text(); }
};

TEST_F(AutomationTables, InsertTableTakesItsDefaultsAndWritesTheData) {
    // A width of -5 is not refused; the table takes the default width, as the 200 below shows. A
    // position out of range, in the cases further down, is an error.
    const auto id = table(3, 2, {{"w", -5}});
    const ShapePtr t = shape(id);
    ASSERT_TRUE(t && t->table);
    EXPECT_EQ(std::tuple(t->left, t->top, t->width, t->height), std::tuple(50.0f, 100.0f, 200.0f, 90.0f));
    // Inserting the table and placing it count as one entry, so one Undo removes it.
    EXPECT_EQ(app->undo_entries_started, 1u);

    // The second row is shorter than the table, which is allowed. A null leaves its cell empty and
    // the number 3 is written as "3".
    const ShapePtr d = shape(table(2, 3, {{"data", {{"a", nullptr, 3}, {"x"}}}}));
    EXPECT_EQ(cell_text(d, 0, 0), "a");
    EXPECT_EQ(cell_text(d, 0, 1), "");
    EXPECT_EQ(cell_text(d, 0, 2), "3");
    EXPECT_EQ(cell_text(d, 1, 0), "x");
    EXPECT_EQ(cell_text(shape(table(1, 1, {{"data", {{"one\ntwo"}}}})), 0, 0), "one\rtwo");
    // Data that is no list at all is passed over and the table is still made, while a list of the
    // wrong form is refused in the cases below.
    EXPECT_TRUE(shape(table(1, 1, {{"data", "not rows"}}))->table);
    // 75 by 75 is the largest size accepted, as 76 rows are refused below, and the slide with its
    // 5625 cells is then written out and read back.
    EXPECT_TRUE(call("InsertTable", {{"index", 1}, {"rows", 75}, {"cols", 75}}).value("ok", false));
    // The largest table's slide compresses far better than 100 to 1: the
    // saved deck still reads back.
    const auto bytes = sim::ppt::write_pptx(*pres);
    ASSERT_TRUE(bytes.ok());
    const auto reread = sim::ppt::read_pptx(*bytes);
    EXPECT_TRUE(reread.ok()) << reread.error().message;

    struct Bad {
        Json args;
        const char* message;
    } cases[] = {
        {{{"rows", 76}, {"cols", 2}}, "rows must be 1 to 75"},
        {{{"rows", 3.0}, {"cols", 2}}, "rows must be 1 to 75"},
        {{{"rows", 2}}, "cols must be 1 to 75"},
        {{{"rows", 1}, {"cols", 2}, {"data", {{"a"}, {"b"}}}}, "data is a list of rows of text, no larger than rows x cols"},
        {{{"rows", 1}, {"cols", 1}, {"data", {"a"}}}, "data is a list of rows of text, no larger than rows x cols"},
        {{{"rows", 1}, {"cols", 1}, {"x", 7000}}, "x must be a number of points within ±6000"},
    };
    // Counted after the valid tables were added, so any difference later comes from the refused
    // calls alone.
    const std::size_t shapes_before = slide1->shapes.size();
    for (const Bad& c : cases) {
        Json args = c.args;
        // The slide index is added here, which keeps each case down to the arguments that it
        // tests.
        args["index"] = 1;
        EXPECT_EQ(error_of(call("InsertTable", args)), c.message) << c.args.dump();
    }
    EXPECT_EQ(slide1->shapes.size(), shapes_before);  // refused before the table was added
    // The text of one cell has a limit of its own, checked apart from the number of rows and
    // columns: this data fits the 1 by 1 table and is still refused.
    const Json long_cell = call("InsertTable", {{"index", 1}, {"rows", 1}, {"cols", 1}, {"data", {{std::string(100001, 'x')}}}});
    EXPECT_EQ(error_of(long_cell), "a cell is over the text limit");
}

TEST_F(AutomationTables, TableCommandsFillMergeAndSizeCells) {
    const auto id = table(2, 3);
    const ShapePtr t = shape(id);
    // Without a cells list the fill goes to the whole table. The red #FF0000 is stored as
    // 0x0000FF, with red in the low byte.
    ASSERT_TRUE(batch({command("table.cellFill", {{"id", id}, {"color", "#FF0000"}})}).value("ok", false));
    for (const auto& cell : t->table->cells) EXPECT_EQ(cell->fill.fore.rgb, 0x0000FF);
    // The command names one cell and gives both a colour and none; none wins, so the first cell
    // loses its fill and its neighbour keeps the red one.
    ASSERT_TRUE(batch({command("table.cellFill", {{"id", id}, {"cells", {{0, 0}}}, {"color", "#00FF00"}, {"none", true}})})
                    .value("ok", false));
    EXPECT_FALSE(t->table->cells[0]->fill.visible);
    EXPECT_TRUE(t->table->cells[1]->fill.visible);

    ASSERT_TRUE(batch({command("table.merge", {{"id", id}, {"from", {0, 0}}, {"to", {1, 2}}})}).value("ok", false));
    // The merge covers all of the 2 by 3 table. The top left cell carries the spans, and cell (1,
    // 2), at 1 * 3 + 2 = 5, is marked as covered from the left and from above.
    EXPECT_EQ(t->table->spans[0].row_span, 2);
    EXPECT_EQ(t->table->spans[0].col_span, 3);
    EXPECT_TRUE(t->table->spans[5].h_merge && t->table->spans[5].v_merge);

    // Sizes out of range are brought to the nearest limit and not refused: a height of 0.2 becomes
    // 1 and a width of 5000 becomes 1584.
    ASSERT_TRUE(batch({command("table.rowHeight", {{"id", id}, {"row", 0}, {"height", 0.2}}),
                       command("table.columnWidth", {{"id", id}, {"col", 2}, {"width", 5000}}),
                       command("table.options", {{"id", id}, {"headerRow", false}, {"bandedRows", "yes"}, {"lastColumn", true}})})
                    .value("ok", false));
    EXPECT_EQ(t->table->row_heights[0], 1.0f);
    EXPECT_EQ(t->table->column_widths[2], 1584.0f);
    EXPECT_FALSE(t->table->first_row);
    EXPECT_TRUE(t->table->horiz_banding);
    EXPECT_TRUE(t->table->last_col);

    // Uneven heights are set directly in the model, so the command has something to even out: (20
    // + 40) / 2 gives 30 for each row, and the total stays 60.
    t->table->row_heights = {20, 40};
    ASSERT_TRUE(batch({command("table.distributeRows", {{"id", id}})}).value("ok", false));
    EXPECT_EQ(t->table->row_heights, (std::vector<float>{30, 30}));
    EXPECT_EQ(t->height, 60.0f);

    // An ordinary shape on the same slide, for the case where the id exists but is no table. Its
    // id is known only at run time, so that case has no message and the loop builds one.
    const auto box = add_box(slide1, 0, 0)->id;
    // One command and its expected message. Rows and columns count from 0, so row 2 is already
    // outside a table of 2 rows, and a fractional index such as 0.5 is reported as -1.
    struct Bad {
        Json command;
        const char* message;
    } cases[] = {
        {command("table.merge", {{"from", {0, 0}}}), "id is the table's shape id"},
        {command("table.merge", {{"id", 999}}), "no shape with id 999 on this slide"},
        {command("table.merge", {{"id", box}}), nullptr},
        {command("table.merge", {{"id", id}, {"from", {0, 0}}, {"to", {2, 0}}}), "cell [2, 0] is outside the 2 x 3 table"},
        {command("table.merge", {{"id", id}, {"from", {0, 0.5}}}), "cell [0, -1] is outside the 2 x 3 table"},
        {command("table.merge", {{"id", id}, {"from", {0}}}), "a cell is [row, column], from 0"},
        {command("table.rowHeight", {{"id", id}, {"row", 5}}), "row is 0 to 1"},
        {command("table.rowHeight", {{"id", id}, {"row", 1}}), "height is required"},
        {command("table.columnWidth", {{"id", id}, {"col", -1}, {"width", 3}}), "col is 0 to 2"},
        {command("table.cellFill", {{"id", id}, {"color", "red"}}), "color \"red\" is not #RRGGBB"},
    };
    for (const Bad& c : cases) {
        const std::string message = error_of(batch({c.command}));
        const std::string expected = c.message ? c.message : "shape " + std::to_string(box) + " is not a table";
        // The batch puts its own words around a command's message. Looking for the colon before
        // and the bracket after checks the whole message without tying the test to those words.
        EXPECT_NE(message.find(": " + expected + " ("), std::string::npos) << message;
    }
}

TEST_F(AutomationTables, TransitionsBackgroundsAndAnimations) {
    const auto a = add_box(slide1, 10, 10, "A"), b = add_box(slide1, 200, 10, "B");
    // Times arrive in milliseconds and are stored in seconds. The 5 ms would be 0.005 s and is
    // raised to 0.01, and 1500 becomes 1.5.
    ASSERT_TRUE(batch({command("transition.set", {{"kind", "fade"}, {"duration", 5}}),
                       command("transition.timing", {{"after", 1500}, {"onClick", false}})})
                    .value("ok", false));
    EXPECT_EQ(slide1->transition.entry_effect, 3849);
    EXPECT_FLOAT_EQ(slide1->transition.duration, 0.01f);
    EXPECT_TRUE(slide1->transition.advance_on_time);
    EXPECT_FLOAT_EQ(slide1->transition.advance_time, 1.5f);
    EXPECT_FALSE(slide1->transition.advance_on_click);
    // A null switches the timed advance off, where a number switches it on and sets the time.
    ASSERT_TRUE(batch({command("transition.timing", {{"after", nullptr}})}).value("ok", false));
    EXPECT_FALSE(slide1->transition.advance_on_time);

    ASSERT_TRUE(batch({command("design.background", {{"color", "#0063B1"}, {"all", true}, {"transparency", 0.25}})}).value("ok", false));
    for (const auto& s : pres->slides) {
        // Each slide must stop following its master, or its own background would not be the one
        // shown.
        EXPECT_FALSE(s->follow_master_background);
        ASSERT_TRUE(s->background);
        EXPECT_EQ(s->background->fill.fore.rgb, 0xB16300);
        EXPECT_FLOAT_EQ(s->background->fill.transparency, 0.25f);
    }

    // One effect is added per shape and command, in the order of the ids: two from the first
    // command and one from the second make the 3 expected below.
    ASSERT_TRUE(batch({command("animation.add", {{"ids", {a->id, b->id}}, {"effect", "fly"}, {"start", "afterPrevious"}, {"delay", 500}}),
                       command("animation.add", {{"ids", {b->id}}, {"effect", "zoom"}, {"duration", 2000}})})
                    .value("ok", false));
    ASSERT_EQ(slide1->animations.size(), 3u);
    // The fields run shape, effect, start, duration, delay. The first 0.5 is the default duration
    // and the second is the delay of 500 ms. In the third effect the duration is the given 2000
    // ms, and with no start or delay named it gets 1 and 0.
    EXPECT_EQ(slide1->animations[0], (sim::ppt::AnimationEffect{a->id, 2, 3, 0.5f, 0.5f}));
    EXPECT_EQ(slide1->animations[1].shape_id, b->id);
    EXPECT_EQ(slide1->animations[2], (sim::ppt::AnimationEffect{b->id, 53, 1, 2.0f, 0}));
    ASSERT_TRUE(batch({command("animation.clear", Json::object())}).value("ok", false));
    EXPECT_TRUE(slide1->animations.empty());

    // The duration has an upper limit that refuses: 60000 is an error, while the 5 ms above was
    // raised to the lowest value without one.
    struct Bad {
        Json command;
        const char* message;
    } cases[] = {
        {command("transition.set", Json::object()), "kind is required"},
        {command("transition.set", {{"kind", "dissolve"}}), "kind must be one of: none, cut, fade"},
        {command("transition.timing", {{"after", -1}}), "after is milliseconds or null"},
        {command("transition.set", {{"kind", "cut"}, {"duration", 60000}}), "duration must be milliseconds from 0 to 59000"},
        {command("design.background", Json::object()), "color is required (#RRGGBB)"},
        {command("design.background", {{"color", "#12"}}), "color \"#12\" is not #RRGGBB"},
        {command("animation.add", {{"ids", {a->id}}}), "effect is required"},
        {command("animation.add", {{"ids", {a->id}}, {"effect", "fade"}, {"start", "later"}}),
         "start \"later\" is onClick, withPrevious or afterPrevious"},
    };
    for (const Bad& c : cases) {
        const std::string message = error_of(batch({c.command}));
        EXPECT_NE(message.find(std::string(": ") + c.message + " ("), std::string::npos) << message;
    }
}

// A fault at every object-model step of a batch of table and slide-show
// commands: the reply names the struck command and the deck is unchanged or
// one Undo away from unchanged.
TEST_F(AutomationTables, AFaultAtAnyStepOfTheseCommandsLeavesTheDeckOneUndoAway) {
    // The table and the box are made before the starting state is recorded. They belong to the
    // deck that each round has to come back to, and must not be undone themselves.
    const auto id = table(2, 2);
    const auto box = add_box(slide1, 10, 10, "A");
    const Json commands = {command("table.cellFill", {{"id", id}, {"color", "#00FF00"}}),
                           command("table.merge", {{"id", id}, {"from", {0, 0}}, {"to", {0, 1}}}),
                           command("table.distributeColumns", {{"id", id}}),
                           command("transition.set", {{"kind", "cut"}, {"duration", 400}}),
                           command("design.background", {{"color", "#102030"}, {"all", true}}),
                           command("animation.add", {{"ids", {box->id}}, {"effect", "wipe"}})};
    // The undo entry count is left out of the comparison, because it keeps changing between rounds
    // even when the deck is the same again.
    auto model = [&] {
        Json dump = app->dump();
        dump.erase("undoEntries");
        return dump;
    };
    const Json before = model();
    int in_commands = 0;
    // Each round lets step calls through and fails the next one, so the fault moves one call
    // further each time. The limit of 400 only keeps the loop from running on for ever.
    for (int step = 0; step < 400; ++step) {
        sim::ppt::FaultRule rule;
        rule.skip = step;
        rule.times = 1;
        rule.description = "injected";
        app->faults = {rule};
        const std::uint64_t entries = app->undo_entries_started;
        const Json reply = batch(commands);
        // The hits include the calls that were let through. With step 5, a sixth hit means the
        // fault struck; 5 or fewer mean the batch ended before reaching it.
        const bool hit = app->faults[0].hits > step;
        // The rule is removed before the undo and the dump, so that neither can be struck.
        app->faults.clear();
        if (!hit) {
            EXPECT_EQ(reply["ok"], true) << reply;
            // Ends the sweep once a batch runs through unharmed. More than 20 rounds must have
            // failed inside a command after others had run, or the sweep would have tested little.
            EXPECT_GT(in_commands, 20);
            return;
        }
        if (reply["ok"] == false && error_of(reply).find(" ran before it; one Ctrl+Z undoes them)") != std::string::npos) {
            EXPECT_EQ(code_of(reply), "powerpoint") << reply;
            ++in_commands;
        }
        // Undo is called only if this round opened an entry. Otherwise it would take back the
        // insertion of the box or the table made at the start.
        if (app->undo_entries_started > entries) {
            ASSERT_TRUE(app->undo());
        }
        // The next round starts from this state, so a difference stops the test at the step that
        // caused it.
        ASSERT_EQ(model(), before) << "step " << step << ": " << reply;
    }
    FAIL() << "the batch never ran to its end";
}

TEST_F(AutomationTables, SetNotesWritesTheBodyAndCountsCharacters) {
    Json reply = call("SetNotes", {{"index", 2}, {"text", "a\r\nb"}});
    // The count is that of the text as sent, where the carriage return and line feed are two
    // characters, though the notes keep one break and hold "a\rb".
    EXPECT_EQ(reply["notes_chars"], 4);
    EXPECT_EQ(reply["slide_id"], slide2->slide_id);
    EXPECT_EQ(sim::ppt::notes_text(*slide2), "a\rb");
    reply = call("SetNotes", {{"index", 2}, {"text", ""}});
    EXPECT_EQ(reply["notes_chars"], 0);
    EXPECT_EQ(sim::ppt::notes_text(*slide2), "");
    // A missing text and an empty one are different: only the empty one clears the notes, so
    // leaving the argument out cannot wipe them by accident.
    EXPECT_EQ(error_of(call("SetNotes", {{"index", 2}})), "text is required (empty text clears the notes)");
    EXPECT_EQ(error_of(call("SetNotes", {{"index", 2}, {"text", 5}})), "text must be text of at most 100000 characters");
    ASSERT_TRUE(app->undo());
    // The slide is fetched again from the application and not through slide2, so the check does
    // not depend on Undo keeping the same slide object.
    EXPECT_EQ(sim::ppt::notes_text(*app->presentations[0]->slides[1]), "a\rb");
}

TEST_F(AutomationTables, RenderSlideChecksTheWidthFirstAndScalesTheHeight) {
    for (const Json& bad : {Json(15), Json(4097), Json(800.5), Json("800")}) {
        // The record of calls is emptied first, so an empty list afterwards shows that a bad width
        // is refused before the application is asked for anything.
        app->clear_calls();
        EXPECT_EQ(error_of(call("RenderSlide", {{"index", 1}, {"width", bad}})),
                  "width must be a whole number of pixels from 16 to 4096");
        EXPECT_TRUE(app->calls.empty());
    }
    EXPECT_EQ(code_of(call("RenderSlide", {{"index", 1}})), "powerpoint");  // no slide painter installed
    // The height follows the slide's proportions. At 4 to 3, the default width of 1280 gives 1280
    // * 3 / 4 = 960, and the smallest width of 16 gives 12.
    pres->slide_width = 720;
    std::pair<int, int> asked;
    app->slide_picture = [&](const sim::ppt::Slide&, std::int32_t w, std::int32_t h) -> Result<std::string> {
        asked = {w, h};
        return std::string("png");
    };
    app->files = sim::ppt::memory_files();
    Json reply = call("RenderSlide", {{"index", 1}});
    EXPECT_EQ(asked, std::pair(1280, 960));
    EXPECT_EQ(reply["height"], 960);
    EXPECT_EQ(reply["slide_id"], slide1->slide_id);
    const std::string path = reply["path"];
    // The folder name carries the effective user id, so users of one machine do not share it. The
    // part after the slide id is left open by ending the search at the dash.
    EXPECT_NE(path.find("kg-pptx-mcp-" + std::to_string(::geteuid()) + "/slide-" + std::to_string(slide1->slide_id) + "-"),
              std::string::npos) << path;
    reply = call("RenderSlide", {{"index", 1}, {"width", 16}});
    EXPECT_EQ(asked, std::pair(16, 12));
    // The painter holds a reference to asked, a local of this test, so it is taken out before that
    // variable ends.
    app->slide_picture = nullptr;
}

TEST(AutomationPanes, ClientAreasMovedToTheScreen) {
    namespace pw = platform::window;
    // A window with a parent also gets the child style; the frame has parent 0 and stays a
    // top-level window.
    auto window = [](const char* name, pw::Rect rect, pw::Hwnd parent) {
        pw::WindowDesc desc;
        desc.class_name = name;
        desc.rect = rect;
        desc.parent = parent;
        if (parent) desc.style = 0x40000000u;  // WS_CHILD
        return pw::CreateWindow(desc);
    };
    const pw::Hwnd frame = window("frame", {100, 50, 900, 650}, 0);
    const pw::Hwnd pane = window("pane", {120, 80, 520, 380}, frame);
    // An empty rectangle, with equal left and right and equal top and bottom. It keeps its
    // position in the result and is not turned into zeros.
    const pw::Hwnd none = window("pane", {130, 90, 130, 90}, frame);
    // The last handle belongs to no window. It still gets an entry, all zeros, so the result has
    // one entry for each handle in the order given.
    const auto entries = pane_screen_rects({pane, none, pw::Hwnd{987654}});
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (PaneEntry{pane, 120, 80, 520, 380}));
    EXPECT_EQ(entries[1], (PaneEntry{none, 130, 90, 130, 90}));
    EXPECT_EQ(entries[2], (PaneEntry{987654, 0, 0, 0, 0}));
    // Destroying the frame takes its child windows with it, so the panes need no call of their
    // own.
    pw::DestroyWindow(frame);
}

TEST_F(AutomationTables, ChartOperationsHandOverToNativeCharts) {
    EXPECT_EQ(call("SelectChart")["selected"], 0);
    EXPECT_EQ(error_of(call("UnlinkScale")), "chart_ref is required");
    EXPECT_EQ(error_of(call("GetChartElements", {{"chart_ref", 5}})), "chart_ref is required");
    // The two codes are compared with each other and not with a fixed text: an unknown reference
    // must be answered alike by both operations, whatever the code is called.
    EXPECT_EQ(code_of(call("ResetSpacing", {{"chart_ref", "pptcom:nothing"}})), code_of(call("GetChartDocument", {{"chart_ref", "pptcom:nothing"}})));
    EXPECT_EQ(call("MissNextTakeover")["armed"], true);  // the tests run in the test mode
    // The environment is kept so that it can be put back below. The check in between is an EXPECT,
    // which does not leave the test on failure, so the restoring line is reached either way.
    const HostEnvironment test_mode = host_environment();
    HostEnvironment outside = test_mode;
    outside.eval_mode = false;
    set_host_environment_for_tests(outside);
    EXPECT_EQ(code_of(call("MissNextTakeover")), "not_allowed");
    set_host_environment_for_tests(test_mode);
    // The text "no" is not a boolean and leaves the setting on; the reply gives the value in
    // force. The last call switches it on again, as it was at the start.
    EXPECT_EQ(call("SetSuggestTc", {{"on", "no"}})["suggest"], true);
    EXPECT_EQ(call("SetSuggestTc", {{"on", false}})["suggest"], false);
    EXPECT_EQ(call("SetSuggestTc", {{"on", true}})["suggest"], true);
}

}  // namespace
}  // namespace kg::addin::testing
