// Save and open through the object model, as the add-in reaches them: what
// is set through members survives SaveAs and Open.
#include <gtest/gtest.h>

#include "sim/ppt/script.h"
#include "sim/ppt/pptx/sample_deck.h"

namespace kg::sim::ppt {
namespace {

// Runs JSON scripts of object model calls against an app whose files come from memory_files. The
// first test builds a slide, saves it, opens the copy and reads the same members back, so each
// value has passed through the file format. The second opens a damaged file and checks the message
// and that no presentation is left behind. In both, the app needs its file store before the script
// runs, because the inputs are written there first.
TEST(PptxObjectModel, SetThroughMembersSavedAndOpened) {
    auto app = SimApp::create();
    app->files = memory_files();
    // Both inputs exist before the script starts, so the AddPicture call on notes.txt fails over
    // its content and not over a missing path.
    ASSERT_TRUE(app->files->write("/pics/board.png", sample_png()).ok());
    ASSERT_TRUE(app->files->write("/pics/notes.txt", "not an image").ok());
    // One call per line, run in order; "as" names a result that later paths reach as "$box" or
    // "$line". Lines with expectError must fail, with E_INVALIDARG (0x80070057) or E_FAIL
    // (0x80004005), and leave the deck as it was: the gradient still reads back, and Count is 3
    // for box, line and picture. FullName is read after SaveCopyAs to show that the copy doesn't
    // rename the deck. Open makes the copy active, so the reads after it see the file's content.
    // The tag is added as "kgnative" and found as "KGNATIVE".
    const char* script = R"js(
{"call": "method", "path": "Presentations", "member": "Add"}
{"call": "method", "path": "ActivePresentation.Slides", "member": "Add", "args": [1, 12]}
{"call": "method", "path": "ActivePresentation.Slides.Item(1).Shapes", "member": "AddShape", "args": [5, 10, 20, 200, 100], "as": "box"}
{"call": "put", "path": "$box", "member": "Name", "args": ["Box"]}
{"call": "put", "path": "$box", "member": "AlternativeText", "args": ["alt <text>"]}
{"call": "method", "path": "$box.Fill", "member": "TwoColorGradient", "args": [2, 1]}
{"call": "put", "path": "$box.Fill.BackColor", "member": "RGB", "args": [255]}
{"call": "put", "path": "$box.Fill", "member": "GradientAngle", "args": [45]}
{"call": "method", "path": "$box.Fill", "member": "TwoColorGradient", "args": [5, 1], "expectError": "0x80070057"}
{"call": "put", "path": "$box.TextFrame.TextRange", "member": "Text", "args": ["Struck"]}
{"call": "put", "path": "$box.TextFrame.TextRange.Font", "member": "Strike", "args": [-1]}
{"call": "method", "path": "$box.Tags", "member": "Add", "args": ["kgnative", "<&>"]}
{"call": "method", "path": "ActivePresentation.Slides.Item(1).Shapes", "member": "AddLine", "args": [10, 10, 100, 100], "as": "line"}
{"call": "put", "path": "$line.Line", "member": "EndArrowheadStyle", "args": [2]}
{"call": "put", "path": "$line.Line", "member": "BeginArrowheadStyle", "args": [7], "expectError": "0x80070057"}
{"call": "method", "path": "ActivePresentation.Slides.Item(1).Shapes", "member": "AddPicture", "args": ["/pics/board.png", 0, -1, 300, 20, 40, 40]}
{"call": "method", "path": "ActivePresentation.Slides.Item(1).Shapes", "member": "AddPicture", "args": ["/pics/notes.txt", 0, -1, 300, 20], "expectError": "0x80004005"}
{"call": "method", "path": "ActivePresentation", "member": "SaveAs", "args": ["/decks/set.pptx"]}
{"call": "method", "path": "ActivePresentation", "member": "SaveCopyAs", "args": ["/decks/copy.pptx"]}
{"call": "get", "path": "ActivePresentation", "member": "FullName", "expect": "/decks/set.pptx"}
{"call": "method", "path": "Presentations", "member": "Open", "args": ["/decks/copy.pptx"]}
{"call": "get", "path": "ActivePresentation", "member": "Name", "expect": "copy.pptx"}
{"call": "get", "path": "ActivePresentation.Slides.Item(1).Shapes", "member": "Count", "expect": 3}
{"call": "get", "path": "ActivePresentation.Slides.Item(1).Shapes.Item(\"Box\")", "member": "AlternativeText", "expect": "alt <text>"}
{"call": "get", "path": "ActivePresentation.Slides.Item(1).Shapes.Item(\"Box\").Fill", "member": "Type", "expect": 3}
{"call": "get", "path": "ActivePresentation.Slides.Item(1).Shapes.Item(\"Box\").Fill", "member": "GradientAngle", "expect": 45.0}
{"call": "get", "path": "ActivePresentation.Slides.Item(1).Shapes.Item(\"Box\").Fill.BackColor", "member": "RGB", "expect": 255}
{"call": "get", "path": "ActivePresentation.Slides.Item(1).Shapes.Item(\"Box\").TextFrame.TextRange.Font", "member": "Strike", "expect": -1}
{"call": "get", "path": "ActivePresentation.Slides.Item(1).Shapes.Item(\"Box\").Tags", "member": "Item", "args": ["KGNATIVE"], "expect": "<&>"}
{"call": "get", "path": "ActivePresentation.Slides.Item(1).Shapes.Item(2).Line", "member": "EndArrowheadStyle", "expect": 2}
{"call": "get", "path": "ActivePresentation.Slides.Item(1).Shapes.Item(3)", "member": "Type", "expect": 13}
)js";
    ScriptOutcome out = run_script(*app, script);
    // Reports every failed script line, and the checks below still run.
    for (const auto& f : out.failures) ADD_FAILURE() << f;
    // The deck made by Add and the copy that Open appended; the next line needs index 1 to exist.
    ASSERT_EQ(app->presentations.size(), 2u);
    // shapes[2] is Item(3) in the script, which counts from 1. The picture's bytes must come back
    // unchanged.
    EXPECT_EQ(*app->presentations[1]->slides[0]->shapes[2]->picture_data, sample_png());
}

TEST(PptxObjectModel, DamagedFileFailsToOpenWithItsReason) {
    auto app = SimApp::create();
    app->files = memory_files();
    // Starts with the signature of a zip entry but has no archive behind it, so the file is found
    // and the failure comes from reading it.
    ASSERT_TRUE(app->files->write("/decks/bad.pptx", "PK\x03\x04 truncated").ok());
    ScriptOutcome out = run_script(
        *app, "{\"call\": \"method\", \"path\": \"Presentations\", \"member\": \"Open\", \"args\": [\"/decks/bad.pptx\"]}\n");
    ASSERT_EQ(out.failures.size(), 1u);
    // Only the fixed start of the message is matched; the reason after the colon may vary.
    EXPECT_NE(out.failures[0].find("PowerPoint found a problem with content in /decks/bad.pptx and can't read it: "),
              std::string::npos)
        << out.failures[0];
    EXPECT_TRUE(app->presentations.empty());
}

}  // namespace
}  // namespace kg::sim::ppt
