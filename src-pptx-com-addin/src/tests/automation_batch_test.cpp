// RunCommands: names checked before anything changes, one undo entry for the
// whole batch, a failing command named with its place, and the shape,
// arrange and text format commands' effects in the model.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/src/tests/automation_fixture.h"

namespace kg::addin::testing {
namespace {

using sim::ppt::ShapePtr;

class AutomationBatch : public AutomationDeck {
protected:
    void SetUp() override {
        AutomationDeck::SetUp();
        a = add_box(slide1, 10, 10, "Alpha");
        b = add_box(slide1, 200, 10, "Beta");
    }
    // The model without the undo-entry counter.
    Json model() {
        Json dump = app->dump();
        dump.erase("undoEntries");
        return dump;
    }
    Json batch(Json commands) { return call("RunCommands", Json{{"index", 1}, {"commands", std::move(commands)}}); }
    // A list written out as {a, b, ...}: always an array, even of one (a
    // JSON value braced around one value is a copy of it for some compilers).
    Json batch(std::initializer_list<Json> commands) { return batch(Json(std::vector<Json>(commands))); }
    Json command(std::string name, Json args) { return Json{{"command", std::move(name)}, {"args", std::move(args)}}; }
    ShapePtr a, b;
};

TEST_F(AutomationBatch, AnUnknownNameChangesNothing) {
    const Json before = model();
    const Json reply = batch({command("shape.move", {{"ids", {a->id}}, {"dx", 5}}), command("format.bold", {{"ids", {a->id}}}),
                              command("shape.explode", Json::object())});
    EXPECT_EQ(error_of(reply), "commands[2]: \"shape.explode\" is not a command here (list_commands)");
    EXPECT_EQ(model(), before);
    EXPECT_EQ(app->undo_entries_started, 0u);
    for (const Json& bad : {Json::array(), Json(std::vector<Json>(101, command("format.bold", Json::object()))), Json("x")})
        EXPECT_EQ(error_of(batch(bad)), "commands is a list of 1 to 100 {command, args}");
}

// A line's weight keeps to what PowerPoint takes: 0 to 1,584 points, both
// ends allowed.
TEST_F(AutomationBatch, LineWeightsKeepToTheirRange) {
    const struct {
        double asked, weight;
    } cases[] = {{2.5, 2.5}, {1584, 1584}, {2000, 1584}, {0, 0}, {-3, 0}};
    for (const auto& c : cases) {
        const Json reply = batch({command("shape.line", {{"ids", {a->id}}, {"width", c.asked}})});
        ASSERT_EQ(reply["ok"], true) << c.asked << reply;
        EXPECT_EQ(a->line.weight, c.weight) << c.asked;
        EXPECT_TRUE(a->line.visible) << c.asked;
    }
}

TEST_F(AutomationBatch, AFailingCommandNamesItsPlaceAndOneUndoTakesTheBatchBack) {
    const Json before = model();
    const Json reply = batch({command("shape.fill", {{"ids", {a->id}}, {"color", "#FF0000"}}),
                              command("shape.move", {{"ids", {b->id}}, {"x", 300}}),
                              command("format.size", {{"ids", {a->id}}, {"size", 0.5}})});
    EXPECT_EQ(code_of(reply), "invalid_args");
    EXPECT_EQ(error_of(reply), "commands[2] format.size: size must be 1 to 4000 points (2 of 3 ran before it; one Ctrl+Z undoes them)");
    EXPECT_EQ(a->fill.fore.rgb, 255);
    EXPECT_EQ(b->left, 300);
    EXPECT_EQ(app->undo_entries_started, 1u);
    ASSERT_TRUE(app->undo());
    EXPECT_EQ(model(), before);
    const Json colour = batch({command("shape.fill", {{"ids", {a->id}}, {"color", "red"}})});
    EXPECT_EQ(error_of(colour), "commands[0] shape.fill: color \"red\" is not #RRGGBB (0 of 1 ran before it; one Ctrl+Z undoes them)");
}

TEST_F(AutomationBatch, ShapeAndArrangeCommandsReportTheirResults) {
    const Json reply = batch({command("shape.move", {{"ids", {b->id, b->id}}, {"dx", 10}}),
                              command("shape.rotate", {{"ids", {a->id}}, {"by", -30}}),
                              command("shape.rename", {{"ids", {a->id}}, {"name", "Left box"}}),
                              command("arrange.group", {{"ids", {a->id, b->id}}})});
    ASSERT_EQ(reply["ok"], true) << reply;
    EXPECT_EQ(reply["ran"], 4);
    EXPECT_EQ(b->left, 220);  // named twice, moved twice
    EXPECT_EQ(a->rotation, 330);
    EXPECT_EQ(a->name, "Left box");
    ASSERT_EQ(slide1->shapes.size(), 1u);
    EXPECT_EQ(reply["results"][3], (Json{{"command", "arrange.group"}, {"result", {{"group_id", slide1->shapes[0]->id}}}}));
    EXPECT_EQ(reply["results"][0]["result"], nullptr);
    const Json ungroup = batch({command("arrange.ungroup", {{"ids", {slide1->shapes[0]->id}}})});
    EXPECT_EQ(ungroup["results"][0]["result"], (Json{{"shape_ids", {a->id, b->id}}}));
}

TEST_F(AutomationBatch, FormatCommandsToggleFromTheFirstText) {
    a->text->runs[0].font.bold = true;
    ASSERT_EQ(batch({command("format.bold", {{"ids", {a->id, b->id}}})})["ok"], true);
    EXPECT_FALSE(a->text->runs[0].font.bold);
    EXPECT_FALSE(b->text->runs[0].font.bold);
    ASSERT_EQ(batch({command("format.color", {{"ids", {b->id}}, {"color", "#0000ff"}}),
                     command("format.align", {{"ids", {b->id}}, {"align", "right"}})})["ok"], true);
    EXPECT_EQ(b->text->runs[0].font.color.rgb, 16711680);
    EXPECT_EQ(b->text->alignment, 3);
    EXPECT_EQ(error_of(batch({command("format.align", {{"ids", {b->id}}, {"align", "Center"}})})),
              "commands[0] format.align: align must be one of: left, center, right, justify, distributed, justifyLow (0 of 1 ran "
              "before it; one Ctrl+Z undoes them)");
}

TEST_F(AutomationBatch, WithoutIdsTheSelectionOfThisSlideIsUsed) {
    app->user_select(*pres, {b});
    ASSERT_EQ(batch({command("shape.visible", {{"visible", false}})})["ok"], true);
    EXPECT_FALSE(b->visible);
    auto other = add_box(slide2, 0, 0);
    app->user_select(*pres, {other});
    EXPECT_EQ(error_of(batch({command("shape.visible", Json::object())})),
              "commands[0] shape.visible: give ids (shape ids from inspect_slide); nothing on this slide is selected (0 of 1 "
              "ran before it; one Ctrl+Z undoes them)");
    EXPECT_NE(error_of(batch({command("shape.move", {{"ids", {3.0}}})})).find(": every id is a shape id from inspect_slide ("),
              std::string::npos);
}

// A fault at every object-model step of a batch: the reply names the
// command it struck in (or the step before the commands), and the deck is
// unchanged or one Undo away from unchanged. A few reads are allowed to
// fail (the checks before an edit read what they can); those batches run
// to their end.
TEST_F(AutomationBatch, AFaultAtAnyStepLeavesTheDeckOneUndoFromWhereItWas) {
    const Json commands = {command("shape.fill", {{"ids", {a->id}}, {"color", "#00FF00"}, {"transparency", 0.5}}),
                           command("format.italic", {{"ids", {a->id, b->id}}}),
                           command("shape.setBounds", {{"ids", {b->id}}, {"x", 1}, {"y", 2}, {"w", 30}, {"h", 40}}),
                           command("arrange.group", {{"ids", {a->id, b->id}}})};
    const Json before = model();
    int struck = 0, in_commands = 0;
    for (int step = 0; step < 400; ++step) {
        sim::ppt::FaultRule rule;
        rule.skip = step;
        rule.times = 1;
        rule.description = "injected";
        app->faults = {rule};
        const std::uint64_t entries = app->undo_entries_started;
        const Json reply = batch(commands);
        const bool hit = app->faults[0].hits > step;
        app->faults.clear();
        if (!hit) {  // the batch ran out of steps before the fault
            EXPECT_EQ(reply["ok"], true) << reply;
            EXPECT_GT(struck, 20);
            EXPECT_GT(in_commands, 20);
            return;
        }
        ++struck;
        if (reply["ok"] == false) {
            const std::string message = error_of(reply);
            if (code_of(reply) == "no_presentation") {
                EXPECT_EQ(message, "no presentation is open");
            } else {
                EXPECT_EQ(code_of(reply), "powerpoint") << message;
                EXPECT_NE(message.find("injected"), std::string::npos) << message;
            }
            if (message.find(" ran before it; one Ctrl+Z undoes them)") != std::string::npos) {
                EXPECT_EQ(message.rfind("commands[", 0), 0u) << message;
                ++in_commands;
            }
        }
        if (app->undo_entries_started > entries) {
            ASSERT_TRUE(app->undo());
        }
        ASSERT_EQ(model(), before) << "step " << step << ": " << reply;
    }
    FAIL() << "the batch never ran to its end";
}

}  // namespace
}  // namespace kg::addin::testing
