// The toolkit's own file dialog: a folder's listing by type, typed paths,
// and a chooser run from scripted input (typing, Enter, a folder click,
// refusals of a missing file or folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/test_files.h"
#include "toolkit/core/file_chooser.h"
#include "toolkit/tests/core_test_support.h"

namespace kg::toolkit {
namespace {

namespace fs = std::filesystem;

// Builds a real folder on disk for the tests. `dir` must stay declared before `root`, because
// members are initialised in that order and `root` is taken from `dir`. Two names start with a dot
// and one workbook lies inside Reports, so a listing that shows hidden entries or descends into
// subfolders fails the counts below.
struct Folder {
    const kg::test_files::TempFolder dir{"kg-chooser"};
    const std::string root = dir.string();
    Folder() {
        fs::create_directories(root + "/Reports");
        fs::create_directories(root + "/.hidden");
        for (const char* f : {"b.xlsx", "A.XLSX", "notes.txt", ".secret.xlsx", "Reports/q1.xlsx"}) std::ofstream(root + "/" + f) << "x";
        // Opening the file again truncates it, so the single "x" from the loop gives way to 1536
        // bytes. A.XLSX keeps its 1 byte, which gives the sort by size two different values.
        std::ofstream(root + "/b.xlsx") << std::string(1536, 'x');
    }
};

// Marks a folder with a trailing slash, so one comparison of lists checks the order and the kind
// of each entry together.
std::vector<std::string> names(const std::vector<FolderEntry>& entries) {
    std::vector<std::string> out;
    for (const FolderEntry& e : entries) out.push_back(e.folder ? e.name + "/" : e.name);
    return out;
}

TEST(CoreFileChooser, ListsFoldersAndFilesOfTheTypeWithTheirSizes) {
    Folder d;
    const FolderListing xlsx = list_folder(d.root, {"xlsx"});
    // The type is given in lower case, yet A.XLSX must match. Folders are listed whatever the
    // type, and notes.txt drops out.
    EXPECT_EQ(names(xlsx.entries), (std::vector<std::string>{"Reports/", "A.XLSX", "b.xlsx"}));
    EXPECT_EQ(xlsx.entries[2].size, 1536u);
    EXPECT_TRUE(xlsx.entries[2].modified.has_value());
    // An empty list of types lets every file through: Reports, A.XLSX, b.xlsx and notes.txt make
    // four, without the two dot names.
    EXPECT_EQ(list_folder(d.root, {}).entries.size(), 4u);
    EXPECT_TRUE(list_folder(d.root + "/missing", {}).entries.empty());
    // A limit of 2 is below the four entries there are, so the listing must report that it was
    // cut.
    EXPECT_TRUE(list_folder(d.root, {}, 2).truncated);
}

// Folders first whatever the column; each column both ways.
TEST(CoreFileChooser, SortsByEachColumnWithFoldersFirst) {
    // b.xlsx and C.xlsx share the size 30 to force a tie, and the mixed case of the names shows
    // that case does not decide the order.
    const std::vector<FolderEntry> entries = {{"b.xlsx", false, 30, 200},  {"Zeta", true, 0, 50}, {"a.xlsx", false, 700, 100},
                                              {"C.xlsx", false, 30, 300}, {"alpha", true, 0, 400}};
    // Equal sizes fall back to the name, ascending even when the sort descends: b.xlsx stays
    // before C.xlsx both ways, as do the two folders of size 0. By name or time the folders are
    // reversed among themselves, but they never mix with the files.
    const struct {
        ChooserSort by;
        bool descending;
        std::vector<std::string> want;
    } cases[] = {
        {ChooserSort::Name, false, {"alpha/", "Zeta/", "a.xlsx", "b.xlsx", "C.xlsx"}},
        {ChooserSort::Name, true, {"Zeta/", "alpha/", "C.xlsx", "b.xlsx", "a.xlsx"}},
        {ChooserSort::Size, false, {"alpha/", "Zeta/", "b.xlsx", "C.xlsx", "a.xlsx"}},
        {ChooserSort::Size, true, {"alpha/", "Zeta/", "a.xlsx", "b.xlsx", "C.xlsx"}},
        {ChooserSort::Modified, false, {"Zeta/", "alpha/", "a.xlsx", "b.xlsx", "C.xlsx"}},
        {ChooserSort::Modified, true, {"alpha/", "Zeta/", "C.xlsx", "b.xlsx", "a.xlsx"}},
    };
    for (const auto& c : cases) {
        std::vector<FolderEntry> sorted = entries;
        sort_entries(sorted, c.by, c.descending);
        EXPECT_EQ(names(sorted), c.want) << static_cast<int>(c.by) << " " << c.descending;
    }
}

TEST(CoreFileChooser, SizesAndTimesAsTheyShow) {
    // Values are cut, not rounded: 10239 / 1024 is 9.999 and shows as 9.9 KB, and 1048575 bytes
    // stay at 1023 KB. One decimal is shown below 10 of a unit, none from 10 on.
    const std::pair<std::uint64_t, const char*> sizes[] = {
        {0, "0 bytes"}, {1, "1 byte"}, {1023, "1023 bytes"}, {1024, "1.0 KB"}, {1536, "1.5 KB"}, {10239, "9.9 KB"},
        {10240, "10 KB"}, {1048575, "1023 KB"}, {1048576, "1.0 MB"}, {5ull << 30, "5.0 GB"}};
    for (const auto& [bytes, text] : sizes) EXPECT_EQ(file_size_text(bytes), text) << bytes;
    // The tests run in UTC.
    EXPECT_EQ(modified_time_text(1709647620), "2024-03-05 14:07");
}

// The arguments are the current folder, the typed text and the home folder. The test creates none
// of these paths, so resolving must not depend on their existence. A trailing slash is dropped, as
// "sub/" shows.
TEST(CoreFileChooser, TypedPaths) {
    const struct {
        const char* typed;
        const char* want;
    } cases[] = {{"book.xlsx", "/w/docs/book.xlsx"}, {"../x.csv", "/w/x.csv"}, {"/tmp/a/./b", "/tmp/a/b"},
                 {"~", "/home/u"},                    {"~/r/q.xlsx", "/home/u/r/q.xlsx"}, {"sub/", "/w/docs/sub"}};
    for (const auto& c : cases) EXPECT_EQ(resolve_typed_path("/w/docs", c.typed, "/home/u"), c.want) << c.typed;
}

// The lambda captures `this`, so a copied Chooser would still draw into the original's members.
// `state` carries over from frame to frame, while `last` is overwritten by each call of
// file_chooser; read it before running another frame.
struct Chooser : TestWindow {
    FileChooserState state;
    FileChooserOptions options;
    FileChooserOutcome last;
    Chooser() {
        window.resize(900, 700, 1);  // room for the whole table
        app = [this](Context& c) {
            Ui ui(c, LayerId::background(), Id::make("root"), c.screen_rect());
            last = file_chooser(ui, state, options);
        };
    }
    // The first frame lets the chooser appear and focus its name field. The text and Enter then
    // arrive together in the second, text first, so Enter acts on the finished name.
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
    // ASSERT rather than EXPECT, since the next line dereferences the result and must not run
    // without one.
    ASSERT_TRUE(open.last.chosen);
    EXPECT_EQ(*open.last.chosen, d.root + "/b.xlsx");

    // A proposed name is selected, so that typing replaces it.
    Chooser named;
    named.options.save = true;
    named.state.folder = d.root;
    named.state.name = "Book1";
    named.type_and_enter("c");
    ASSERT_TRUE(named.last.chosen);
    // Had the typing been appended, the result would end in "Book1c". With no filters set, no
    // extension is added.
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
    // A name with the extension of another of its types is saved as that type.
    Chooser csv;
    csv.options.save = true;
    csv.options.filters = {{"Excel Workbook", {"xlsx"}}, {"CSV", {"csv"}}};
    csv.state.folder = d.root;
    csv.type_and_enter("out.CSV");
    ASSERT_TRUE(csv.last.chosen);
    // The typed case is kept, and the first filter does not turn the name into "out.CSV.xlsx".
    EXPECT_EQ(*csv.last.chosen, d.root + "/out.CSV");
    Chooser nowhere;
    nowhere.options.save = true;
    nowhere.state.folder = d.root;
    // The folders "no/such" do not exist under the root, and the save must give a problem instead
    // of a path.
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
    // The middle of the row as the first frame laid it out, so the click does not depend on fixed
    // coordinates.
    const Point at{reports->rect.x + reports->rect.width / 2, reports->rect.y + reports->rect.height / 2};
    c.frame({press(at), release(at)});
    EXPECT_EQ(c.state.folder, d.root + "/Reports");
    c.frame({key(Key::Escape)});
    EXPECT_TRUE(c.last.cancelled);
}

// A column's title sorts by it, a second click the other way; a double
// click on a file chooses it.
TEST(CoreFileChooser, TitlesSortAndADoubleClickChooses) {
    Folder d;
    Chooser c;
    c.options.filters = {{"Workbooks", {"xlsx"}}};
    c.state.folder = d.root;
    FullOutput out = c.frame();
    const auto centre = [](const WidgetRecord* w) { return Point{w->rect.x + w->rect.width / 2, w->rect.y + w->rect.height / 2}; };
    // `descending` is the expected state after each click, not an input: the first click on Size
    // sorts ascending, the second turns it round.
    for (const bool descending : {false, true}) {
        const WidgetRecord* size = find_widget(out, "Size");
        ASSERT_NE(size, nullptr);
        c.frame({press(centre(size)), release(centre(size))});
        EXPECT_EQ(c.state.sort, ChooserSort::Size);
        EXPECT_EQ(c.state.descending, descending);
        // Another frame draws the rows in their new order. Its output serves the next lookup of
        // the title and, after the loop, the positions of the files.
        out = c.frame();
    }
    const WidgetRecord* a = find_widget(out, "A.XLSX");
    const WidgetRecord* b = find_widget(out, "b.xlsx");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // 1536 bytes against 1 puts b.xlsx on top, whereas an ascending sort by name would put A.XLSX
    // there.
    EXPECT_LT(b->rect.y, a->rect.y) << "the larger file first";
    // Two presses and releases at one point within a single frame form the double click.
    c.frame({press(centre(b)), release(centre(b)), press(centre(b)), release(centre(b))});
    ASSERT_TRUE(c.last.chosen);
    EXPECT_EQ(*c.last.chosen, d.root + "/b.xlsx");
}

}  // namespace
}  // namespace kg::toolkit
