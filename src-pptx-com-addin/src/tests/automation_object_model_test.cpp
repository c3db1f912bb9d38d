// The object-model path tool: its path grammar and argument forms, the
// allow list checked before any call, and get, set and call on the
// simulated application.
#include <gtest/gtest.h>

#include <algorithm>

#include "src-pptx-com-addin/src/automation/object_model_tool.h"
#include "src-pptx-com-addin/src/tests/automation_fixture.h"

namespace kg::addin::testing {
namespace {

using ObjectModelTool = AutomationDeck;

// Tests the object-model tool from its parts up to the whole: first the path parser and the value
// conversion alone, then complete ObjectModel operations sent through call and so through the
// frame. Refused requests are checked against the simulated application's record of calls, which
// must stay empty. Accepted requests are checked both in the reply and in the simulated shapes.
// The steps of the last test share one deck, so the duplicate is made only after the steps that
// rely on a single shape.
TEST(ObjectPath, Grammar) {
    struct Case {
        const char* path;
        const char* members;  // names and argument lists, or the error message
    } cases[] = {
        {"ActivePresentation.Slides.Count", "ActivePresentation Slides Count"},
        {" Slides(1)Shapes(1).", "Slides[1] Shapes[1]"},
        {"Item(1,)", "Item[1]"},
        {"Item(  )", "Item"},
        {R"(Item("a""b", True, false, -3, +2.5, .5, 1e3, 9223372036854775808))",
         R"(Item["a\"b",true,false,-3,2.5,0.5,1000.0,9.223372036854776e+18])"},
        {R"(Item("x,)y"))", R"(Item["x,)y"])"},
        {"Slides..Count", R"("" in the path is not a member name)"},
        {"Slides (1)", R"("Slides " in the path is not a member name)"},
        {"Item(,1)", R"(argument "" is not a number, True/False or a "quoted" string)"},
        {"Item(TRUE)", R"(argument "TRUE" is not a number, True/False or a "quoted" string)"},
        {"Item(+)", R"(argument "+" is not a number, True/False or a "quoted" string)"},
        {"Item(inf)", R"(argument "inf" is not a number, True/False or a "quoted" string)"},
        {"Item(1", "Item( is not closed"},
        {R"(Item("a))", "Item( is not closed"},
        {"Item(1,2,3,4,5,6,7,8,9)", "Item takes at most 8 arguments here"},
        {"   ", "path is empty"},
    };
    // After a closing bracket the dot may be left out, and a trailing dot or comma is ignored.
    // Numbers keep their kind: -3 stays an integer, while 9223372036854775808, one past the signed
    // 64-bit range, becomes a double.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto got = parse_object_path(c.path);
        std::string text;
        if (!got) {
            // A failed parse puts its message where the members would be, so one column of the
            // table serves both outcomes.
            text = got.error().message;
        } else {
            for (const auto& s : *got) {
                if (!text.empty()) text += " ";
                text += s.name;
                // Arguments are printed only when there are some, so empty brackets read the same
                // as none.
                if (!s.args.empty()) text += dump_compact(Json(s.args));
            }
        }
        EXPECT_EQ(text, c.members);
    }
    std::string long_path = "A";
    // Adds 23 members to the first, which reaches the limit of 24 exactly; the next one is
    // refused.
    for (int i = 1; i < 24; ++i) long_path += ".A";
    EXPECT_TRUE(parse_object_path(long_path));
    EXPECT_EQ(parse_object_path(long_path + ".A").error().message, "the path has more than 24 members");
}

TEST(ObjectPath, ValuesToVariantsAndBack) {
    struct Case {
        Json value;
        std::uint16_t vt;
        double number;
    } cases[] = {{true, platform::com::VT_I4, -1}, {false, platform::com::VT_I4, 0},
                 {2147483647, platform::com::VT_I4, 2147483647}, {-2147483648LL, platform::com::VT_I4, -2147483648.0},
                 {2147483648LL, platform::com::VT_R8, 2147483648.0}, {1.5, platform::com::VT_R8, 1.5}};
    for (const auto& c : cases) {
        auto v = json_to_variant(c.value);
        ASSERT_TRUE(v) << c.value;
        // Booleans go out as integers, -1 for true, which is how Office writes its own true. Whole
        // numbers that fit 32 bits stay integers; 2147483648 is one too large and becomes a
        // double.
        EXPECT_EQ((*v)->vt, c.vt) << c.value;
        EXPECT_EQ(variant_to_json(**v), Json(c.number)) << c.value;  // numbers come back as doubles
    }
    EXPECT_EQ(variant_to_json(**json_to_variant("text")), "text");
    for (const Json& bad : {Json(nullptr), Json::array(), Json::object(), Json(std::string(100001, 'x'))})
        EXPECT_EQ(json_to_variant(bad).error().message,
                  "a value is a number, true/false or text of at most 100000 characters");
    // The limit is inclusive: 100000 characters pass, and the 100001 above do not.
    EXPECT_TRUE(json_to_variant(Json(std::string(100000, 'x'))));
}

TEST_F(ObjectModelTool, RefusedBeforeAnyCall) {
    // Gives Shapes(1) something to find, so a refusal below cannot come from a missing shape.
    add_box(slide1, 10, 10, "Hello");
    struct Case {
        const char* action;
        const char* path;
        const char* code;
        // Null where only the code is checked.
        const char* message;
    } cases[] = {
        {"get", "quit", "refused",
         "quit is refused here: it reaches outside the deck. Use the dedicated tools (save_presentation, export, "
         "insert_picture) instead."},
        {"call", "Presentations.open", "refused", nullptr},
        {"get", "ActivePresentation.Slides(1).Shapes(1).Tags.Count", "refused", nullptr},
        {"set", "ActivePresentation.VBProject", "refused",
         "VBProject is not a member this tool reaches: it reads and changes presentations, slides, shapes, text and "
         "their formats"},
        {"get", "ActivePresentation.Slides(1).Shapes(1).Delete", "refused",
         "Delete is a method: get reads properties only; use call"},
        {"get", "ActivePresentation.Slides(1).Shapes(1).Duplicate.Count", "refused", nullptr},
        {"call", "ActivePresentation.Slides(1).Shapes(1).Duplicate.Delete", "refused",
         "Duplicate is a method: only the last member of a call runs one"},
        {"set", "ActivePresentation.Slides(1).Shapes(1).Delete", "invalid_args",
         "set writes a property: Delete is not one"},
        {"remove", "ActivePresentation.Slides(1).Shapes(1).Duplicate.Name", "invalid_args",
         R"(action "remove" is get, set or call)"},
    };
    // Order matters in the last row: its path runs a method in the middle, yet the unknown action
    // is what gets reported.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Clears the record, so that anything found afterwards was caused by this row.
        app->clear_calls();
        Json reply = call("ObjectModel", Json{{"action", c.action}, {"path", c.path}});
        EXPECT_EQ(code_of(reply), c.code);
        if (c.message) {
            EXPECT_EQ(error_of(reply), c.message);
        }
        // The whole path is judged before its first member is fetched: even the harmless
        // ActivePresentation at the front is not read.
        EXPECT_TRUE(app->calls.empty());
    }
    EXPECT_EQ(slide1->shapes.size(), 1u);  // nothing ran
    // The refused set requests did not open an undo entry either.
    EXPECT_EQ(app->undo_entries_started, 0u);
    // Every refused member, in any case.
    for (const char* name : {"Run", "VBE", "SaveAs", "SaveCopyAs", "Export", "AddPicture", "AddOLEObject", "ApplyTemplate",
                             "Hyperlink", "ActionSettings", "LinkFormat", "Password", "ExportAsFixedFormat", "Tags"})
        EXPECT_EQ(code_of(call("ObjectModel", Json{{"action", "call"}, {"path", std::string("activepresentation.") + name}})),
                  "refused")
            << name;
    // A path of the wrong type is answered like a missing one.
    EXPECT_EQ(error_of(call("ObjectModel", Json{{"path", 5}})),
              "path is required, from Application: ActivePresentation.Slides(1).Shapes(1).Rotation");
    EXPECT_EQ(error_of(call("ObjectModel", Json{{"path", std::string(1001, 'A')}})), "path is 1 to 1000 characters");
}

TEST_F(ObjectModelTool, GetSetAndCall) {
    auto box = add_box(slide1, 10, 10, "Hello");
    slide1->name = "Intro";
    // Without an action the tool does a get.
    Json count = call("ObjectModel", Json{{"path", "ActivePresentation.Slides.Count"}});
    EXPECT_EQ(count["value"], 2.0);
    // JSON comparison treats 2 and 2.0 as equal, so the number's type needs its own check.
    EXPECT_TRUE(count["value"].is_number_float());
    // An object cannot be sent as a value, so the reply describes it; count is null because a
    // slide has no count.
    EXPECT_EQ(call("ObjectModel", Json{{"path", "ActivePresentation.Slides(1)"}})["value"],
              Json::parse(R"({"count": null, "name": "Intro", "object": true})"));
    EXPECT_EQ(call("ObjectModel", Json{{"path", "ActivePresentation.Slides.Item(1).Shapes(1).TextFrame.TextRange.Text"}})["value"],
              "Hello");
    // The path is allowed, but the deck has two slides: the application itself fails the call,
    // hence another code than refused.
    EXPECT_EQ(call("ObjectModel", Json{{"path", "ActivePresentation.Slides(3)"}})["error"]["code"], "powerpoint");

    const std::string rotation = "ActivePresentation.Slides(1).Shapes(1).Rotation";
    Json set = call("ObjectModel", Json{{"action", "set"}, {"path", rotation}, {"value", 1.5}});
    EXPECT_EQ(set["value"], 1.5);
    // 1.5 is exact in a float, so comparing for equality is fine here.
    EXPECT_EQ(box->rotation, 1.5f);
    // The reads before this opened no undo entry; the one set opened one.
    EXPECT_EQ(app->undo_entries_started, 1u);
    // False is sent as the integer 0, and the reply gives it back as a double.
    EXPECT_EQ(call("ObjectModel", Json{{"action", "set"}, {"path", "ActivePresentation.Slides(1).Shapes(1).Visible"},
                                       {"value", false}})["value"],
              0.0);
    EXPECT_FALSE(box->visible);
    // An explicit null is a value of the wrong kind, while a value left out gets its own message
    // below.
    EXPECT_EQ(error_of(call("ObjectModel", Json{{"action", "set"}, {"path", rotation}, {"value", nullptr}})),
              "a value is a number, true/false or text of at most 100000 characters");
    EXPECT_EQ(error_of(call("ObjectModel", Json{{"action", "set"}, {"path", rotation}})), "set needs value");
    EXPECT_EQ(error_of(call("ObjectModel", Json{{"action", "set"}, {"path", "ActivePresentation.Slides(1).Name(1)"},
                                                {"value", "x"}})),
              "set takes a property without arguments as the last member");

    Json dup = call("ObjectModel", Json{{"action", "call"}, {"path", "ActivePresentation.Slides(1).Shapes(1).Duplicate"}});
    ASSERT_EQ(dup["ok"], true) << dup.dump();
    EXPECT_EQ(dup["result"]["object"], true);
    // The method really ran: the slide now holds the box and its copy.
    EXPECT_EQ(slide1->shapes.size(), 2u);
    // Arguments past the eighth are not passed.
    Json many = call("ObjectModel", Json{{"action", "call"}, {"path", "ActivePresentation.Slides(1).Shapes(1).ZOrder"},
                                         {"args", Json::array({0, 1, 2, 3, 4, 5, 6, 7, 8, 9})}});
    // The error comes from the application, so the call got past the tool's own checks, and the
    // message names the member that failed.
    EXPECT_EQ(code_of(many), "powerpoint");
    EXPECT_NE(error_of(many).find("ZOrder"), std::string::npos);
    const auto lines = log_lines();
    // find compares whole lines here, so the level, the action and the path must match exactly.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "INFO ppt_object_model call ActivePresentation.Slides(1).Shapes(1).Duplicate"),
              lines.end());
}

}  // namespace
}  // namespace kg::addin::testing
