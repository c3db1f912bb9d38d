// The toolkit's own file dialog: a folder's listing by type, typed paths,
// and a chooser run from scripted input (typing, Enter, a folder click,
// refusals of a missing file or folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "toolkit/core/file_chooser.h"
#include "toolkit/tests/core_test_support.h"

namespace kg::toolkit {
namespace {

namespace fs = std::filesystem;

struct Folder {
    std::string root;
    Folder() {
        std::string t = (fs::temp_directory_path() / "chooserXXXXXX").string();
        root = mkdtemp(t.data());
        fs::create_directories(root + "/Reports");
        fs::create_directories(root + "/.hidden");
        for (const char* f : {"b.xlsx", "A.XLSX", "notes.txt", ".secret.xlsx", "Reports/q1.xlsx"}) std::ofstream(root + "/" + f) << "x";
    }
    ~Folder() { fs::remove_all(root); }
};

TEST(CoreFileChooser, ListsFoldersAndFilesOfTheType) {
    Folder d;
    const FolderListing xlsx = list_folder(d.root, {"xlsx"});
    EXPECT_EQ(xlsx.folders, std::vector<std::string>{"Reports"});
    EXPECT_EQ(xlsx.files, (std::vector<std::string>{"A.XLSX", "b.xlsx"}));
    EXPECT_EQ(list_folder(d.root, {}).files.size(), 3u);
    EXPECT_TRUE(list_folder(d.root + "/missing", {}).files.empty());
    EXPECT_TRUE(list_folder(d.root, {}, 2).truncated);
}

TEST(CoreFileChooser, TypedPaths) {
    const struct {
        const char* typed;
        const char* want;
    } cases[] = {{"book.xlsx", "/w/docs/book.xlsx"}, {"../x.csv", "/w/x.csv"}, {"/tmp/a/./b", "/tmp/a/b"},
                 {"~", "/home/u"},                    {"~/r/q.xlsx", "/home/u/r/q.xlsx"}, {"sub/", "/w/docs/sub"}};
    for (const auto& c : cases) EXPECT_EQ(resolve_typed_path("/w/docs", c.typed, "/home/u"), c.want) << c.typed;
}

struct Chooser : TestWindow {
    FileChooserState state;
    FileChooserOptions options;
    FileChooserOutcome last;
    Chooser() {
        app = [this](Context& c) {
            Ui ui(c, LayerId::background(), Id::make("root"), c.screen_rect());
            last = file_chooser(ui, state, options);
        };
    }
    FullOutput type_and_enter(const std::string& text) {
        frame();
        return frame({TextEvent{text}, key(Key::Enter)});
    }
};

TEST(CoreFileChooser, TypedNameAndEnterChoose) {
    Folder d;
    Chooser open;
    open.options.filters = {{"Workbooks", {"xlsx"}}};
    open.state.folder = d.root;
    open.type_and_enter("b.xlsx");  // the name field had the focus from the start
    ASSERT_TRUE(open.last.chosen);
    EXPECT_EQ(*open.last.chosen, d.root + "/b.xlsx");

    // A proposed name is selected, so that typing replaces it.
    Chooser named;
    named.options.save = true;
    named.state.folder = d.root;
    named.state.name = "Book1";
    named.type_and_enter("c");
    ASSERT_TRUE(named.last.chosen);
    EXPECT_EQ(*named.last.chosen, d.root + "/c");

    // A missing file is refused with a reason; a folder typed is opened.
    Chooser missing;
    missing.state.folder = d.root;
    missing.type_and_enter("nothing.xlsx");
    EXPECT_FALSE(missing.last.chosen);
    ASSERT_TRUE(missing.state.problem);
    Chooser into;
    into.state.folder = d.root;
    into.type_and_enter("Reports");
    EXPECT_FALSE(into.last.chosen);
    EXPECT_EQ(into.state.folder, d.root + "/Reports");

    // A save takes the type's extension and needs the folder to exist.
    Chooser save;
    save.options.save = true;
    save.options.filters = {{"PDF", {"pdf"}}};
    save.state.folder = d.root;
    save.type_and_enter("out");
    ASSERT_TRUE(save.last.chosen);
    EXPECT_EQ(*save.last.chosen, d.root + "/out.pdf");
    Chooser nowhere;
    nowhere.options.save = true;
    nowhere.state.folder = d.root;
    nowhere.type_and_enter("no/such/out.pdf");
    EXPECT_FALSE(nowhere.last.chosen);
    EXPECT_TRUE(nowhere.state.problem);
}

TEST(CoreFileChooser, FolderClickOpensItAndEscapeCancels) {
    Folder d;
    Chooser c;
    c.state.folder = d.root;
    const FullOutput out = c.frame();
    const WidgetRecord* reports = find_widget(out, "Reports/");
    ASSERT_NE(reports, nullptr);
    const Point at{reports->rect.x + reports->rect.width / 2, reports->rect.y + reports->rect.height / 2};
    c.frame({press(at), release(at)});
    EXPECT_EQ(c.state.folder, d.root + "/Reports");
    c.frame({key(Key::Escape)});
    EXPECT_TRUE(c.last.cancelled);
}

}  // namespace
}  // namespace kg::toolkit
