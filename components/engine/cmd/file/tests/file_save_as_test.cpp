// Save As: with a path it is Save with the same arguments; without one the
// window is asked for its dialog and nothing else happens.
#include <gtest/gtest.h>

#include "base/test_files.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;
using cmdtest::saved_text;

TEST(FileSaveAs, WithoutAPathAsksForTheDialog) {
    Engine engine = engine_with_new_book();
    const std::string before = saved_text(engine);
    const CmdResult r = run(engine, "file.saveAs", R"({})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_TRUE(r->is_null());
    ASSERT_EQ(engine.ui_requests.size(), 1u);
    EXPECT_EQ(engine.ui_requests[0].kind, UiRequest::Kind::Dialog);
    EXPECT_EQ(engine.ui_requests[0].text, "saveAs");
    EXPECT_EQ(engine.ui_requests[0].payload, kg::Json::object());
    EXPECT_EQ(saved_text(engine), before);
}

TEST(FileSaveAs, WithAPathRunsSave) {
    // Save As with a path answers what Save answers and asks for no dialog.
    const test_files::TempFolder folder("kg-save-as");
    for (const char* name : {"save_as_book.json", "save_as_book.pdfx"}) {
        Engine a = engine_with_new_book();
        Engine b = engine_with_new_book();
        const std::string args = kg::Json{{"path", folder.file(name)}}.dump();
        const CmdResult save = run(a, "file.save", args);
        const CmdResult save_as = run(b, "file.saveAs", args);
        ASSERT_EQ(save.ok(), save_as.ok()) << name;
        if (save.ok()) {
            EXPECT_EQ(*save_as, *save);
            EXPECT_EQ(b.active_document()->path, a.active_document()->path);
        } else {
            EXPECT_EQ(error_text(save_as), error_text(save));
        }
        EXPECT_TRUE(b.ui_requests.empty());
    }
}

// Save As (and Save to a PDF, which exports) is one thing the user did: the
// log holds its line alone, so a replayed log writes the file once.
TEST(FileSaveAs, IsOneLogLine) {
    const test_files::TempFolder folder("kg-save-as-log");
    struct Case {
        const char* id;
        const char* name;
    };
    for (const Case c : {Case{"file.saveAs", "book.json"}, Case{"file.saveAs", "book.pdf"}, Case{"file.save", "book.pdf"}}) {
        Engine engine = engine_with_new_book();
        const kg::Json args{{"path", folder.file(std::string(c.id) + "-" + c.name)}};
        const std::size_t lines = engine.command_log.size();
        const CmdResult r = run(engine, c.id, args.dump());
        ASSERT_TRUE(r.ok()) << c.id << " " << c.name << ": " << error_text(r);
        ASSERT_EQ(engine.command_log.size(), lines + 1) << c.id << " " << c.name;
        EXPECT_EQ(engine.command_log.back().id, c.id);
        EXPECT_EQ(engine.command_log.back().args, args);
    }
}

}  // namespace
}  // namespace kg::sheet
