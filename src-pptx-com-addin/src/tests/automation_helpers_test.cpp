// Argument readers, colours, paragraph breaks, presets, local paths and the
// small helpers the rest of the add-in calls.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "src-pptx-com-addin/src/automation/accessible_elements.h"
#include "src-pptx-com-addin/src/overlay/chart_menu_outcome.h"
#include "src-pptx-com-addin/src/automation/content_helpers.h"
#include "src-pptx-com-addin/src/automation/edit_args.h"
#include "src-pptx-com-addin/src/automation/linkable_list.h"
#include "src-pptx-com-addin/src/automation/local_path.h"
#include "src-pptx-com-addin/src/automation/run_operation.h"
#include "src-pptx-com-addin/src/native/list_steps.h"
#include "base/test_files.h"

namespace kg::addin {
namespace {

// Calls the helpers directly, with no deck or host. The argument readers and path checks return
// either a value or an OpError, and many tests compare its message word for word, so rewording a
// message breaks them. The render folder tests work on real files, links, owners and modes, and
// run some extra steps only as root. The remaining tests cover state kept per thread, the text
// that tells linkable lists apart, and the conversion of settings elements to screen coordinates.
std::string message_of(const OpError& e) { return e.message; }

TEST(AutomationArgs, HexColoursPutRedInTheLowByte) {
    // The bytes swap places: #FF0000 becomes 0x0000FF = 255, #0000ff becomes 0xFF0000 = 16711680,
    // and green stays in the middle as 0x00FF00 = 65280.
    EXPECT_EQ(parse_hex_colour("#FF0000"), 255);
    EXPECT_EQ(parse_hex_colour("#0000ff"), 16711680);
    EXPECT_EQ(parse_hex_colour("#00FF00"), 65280);
    // The # is required and exactly six hex digits must follow; there is no short form.
    for (const char* bad : {"FF0000", "#FFF", "#GG0000", "#FF00001", ""}) EXPECT_EQ(parse_hex_colour(bad), std::nullopt) << bad;
    // The way back swaps the bytes again and writes upper-case digits.
    EXPECT_EQ(hex_colour_text(16711680), "#0000FF");
}

TEST(AutomationArgs, LineBreaksBecomeParagraphBreaks) {
    // A \r\n pair counts as one break, while a lone \n or \r is one each.
    EXPECT_EQ(to_powerpoint_breaks("a\r\nb\nc\rd"), "a\rb\rc\rd");
    // Empty lines survive: two breaks in a row are not merged.
    EXPECT_EQ(to_powerpoint_breaks("\n\n"), "\r\r");
}

TEST(AutomationArgs, PointsAreFiniteAndWithin6000) {
    const Json args = Json::parse(R"({"a": 6000, "b": -6000, "c": 6000.5, "d": "12", "e": null})");
    // Both limits are inclusive, so 6000 passes and 6000.5 does not.
    EXPECT_EQ(read_optional_points_arg(args, "a").value(), 6000.0);
    EXPECT_EQ(read_optional_points_arg(args, "b").value(), -6000.0);
    EXPECT_EQ(message_of(read_optional_points_arg(args, "c").error()), "c must be a number of points within \u00b16000");
    // Text is not converted, even when it spells a number.
    EXPECT_FALSE(read_optional_points_arg(args, "d"));
    // Null counts as absent: the read succeeds and holds no value. Only the required reader turns
    // that into an error.
    EXPECT_EQ(read_optional_points_arg(args, "e").value(), std::nullopt);
    EXPECT_EQ(message_of(read_required_points_arg(args, "e").error()), "e is required (points)");
}

TEST(AutomationArgs, BoxesReadXFirstAndNeedAPositiveSize) {
    // x is missing and w is 0 here; the missing coordinate is reported before the size is judged.
    EXPECT_EQ(message_of(read_box_arg(Json{{"y", 1}, {"w", 0}, {"h", 1}}).error()), "x is required (points)");
    EXPECT_EQ(message_of(read_box_arg(Json{{"x", 1}, {"y", 1}, {"w", 0}, {"h", 1}}).error()), "w and h must be greater than 0");
    // Positions may be negative, since a box can start off the slide; only the size must be
    // positive.
    EXPECT_TRUE(read_box_arg(Json{{"x", -5}, {"y", -5}, {"w", 1}, {"h", 1}}));
}

TEST(AutomationArgs, TextsCountCharactersNotBytes) {
    std::string at_limit;
    for (int i = 0; i < 100000; ++i) at_limit += "\u00e9";  // two bytes each
    // 100000 characters take 200000 bytes here, so a limit counted in bytes would refuse this
    // text. One more character goes over.
    EXPECT_TRUE(read_text_arg(Json{{"t", at_limit}}, "t"));
    EXPECT_EQ(message_of(read_text_arg(Json{{"t", at_limit + "x"}}, "t").error()), "t must be text of at most 100000 characters");
    // A value of the wrong type gets the same message as a text that is too long.
    EXPECT_EQ(message_of(read_text_arg(Json{{"t", 5}}, "t").error()), "t must be text of at most 100000 characters");
}

TEST(AutomationArgs, ShapeIdListsArePositiveWholeNumbers) {
    // Duplicate ids are kept, in the order given.
    EXPECT_EQ(read_shape_ids_arg(Json{{"shape_ids", {5, 5}}}).value(), (std::vector<std::int64_t>{5, 5}));
    EXPECT_EQ(message_of(read_shape_ids_arg(Json{{"shape_ids", Json::array()}}).error()), "shape_ids takes 1 to 1000 ids");
    EXPECT_EQ(message_of(read_shape_ids_arg(Json{{"shape_ids", Json(std::vector<int>(1001, 1))}}).error()),
              "shape_ids takes 1 to 1000 ids");
    // 2.0 is refused because JSON reads it as a floating-point number. The last value is 2^64 - 1,
    // which does not fit a signed 64-bit id and would turn into -1 if it were simply cast.
    for (const char* bad : {"[2.0]", "[0]", "[-1]", "[\"3\"]", "[18446744073709551615]"})
        EXPECT_EQ(message_of(read_shape_ids_arg(Json{{"shape_ids", Json::parse(bad)}}).error()),
                  "every shape id is a positive whole number")
            << bad;
    EXPECT_EQ(message_of(read_shape_ids_arg(Json{{"shape_ids", "3"}}).error()), "shape_ids is a list of shape ids from inspect_slide");
}

TEST(AutomationArgs, EnumerationsAreExact) {
    const auto dash = [](Json v) {
        return read_enum_arg(Json{{"dash", v}}, "dash", {{"solid", 1}, {"dot", 3}, {"dash", 4}});
    };
    EXPECT_EQ(dash("dot").value(), 3);
    // The case must match too. The message lists the names in the order of the table passed in.
    EXPECT_EQ(message_of(dash("Dot").error()), "dash must be one of: solid, dot, dash");
    // Null is treated as a missing argument, not as a wrong choice.
    EXPECT_EQ(message_of(dash(nullptr).error()), "dash is required");
}

TEST(AutomationArgs, PresetsIgnoreAsciiCase) {
    EXPECT_EQ(autoshape_type_of_preset("RECT"), 1);
    EXPECT_EQ(autoshape_type_of_preset("homePlate"), 51);
    // Only whole preset names match: "rect" is one, "rectangle" is not.
    EXPECT_EQ(autoshape_type_of_preset("rectangle"), std::nullopt);
    EXPECT_EQ(preset_name_list().rfind("rect, parallelogram, ", 0), 0u);
}

TEST(AutomationArgs, JsonArgumentsMayComeAsText) {
    const Json text = "{\"a\":1}", object = Json{{"a", 1}}, bad = "nope";
    EXPECT_EQ(read_json_arg(&text, "x").value(), object);
    EXPECT_EQ(read_json_arg(&object, "x").value(), object);
    // A null pointer means the argument was not given, which is a success without a value.
    EXPECT_EQ(read_json_arg(nullptr, "x").value(), std::nullopt);
    const auto refused = read_json_arg(&bad, "invalid_spec");
    // The second parameter is the error code for a refusal, so each caller can report its own.
    EXPECT_EQ(refused.error().code, "invalid_spec");
    // Deep and huge texts are refused, not parsed.
    const Json deep = std::string(100, '[') + std::string(100, ']');
    // 100 nested arrays are well-formed JSON, so it is the depth that gets this refused.
    EXPECT_FALSE(read_json_arg(&deep, "x"));
    // The two quotes take the text 2 bytes past kMaxRequestBytes; apart from its size it is valid
    // JSON.
    const Json huge = "\"" + std::string(kMaxRequestBytes, 'a') + "\"";
    EXPECT_FALSE(read_json_arg(&huge, "x"));
}

TEST(AutomationPaths, OnlyLocalFilesAreAccepted) {
    // Relative names and drive paths are fine. "console.png" merely begins like the device name
    // con and must not be caught.
    for (const char* ok : {"/tmp/deck.pptx", "deck.pptx", "C:\\Users\\me\\deck.pptx", "/tmp/console.png"})
        EXPECT_TRUE(check_local_path("path", ok)) << ok;
    // Shares are refused with either kind of slash. Device names are refused in any case and also
    // with a folder or an extension, as in "/tmp/con.txt".
    for (const char* bad : {"", "//server/share/a.pptx", "\\\\server\\share\\a.pptx", "\\\\.\\COM1", "https://x.org/a.png",
                            "/dev/zero", "/proc/self/mem", "/sys", "C:\\NUL", "/tmp/con.txt", "lpt1"}) {
        auto refused = check_local_path("path", bad);
        ASSERT_FALSE(refused) << bad;
        EXPECT_EQ(refused.error().code, "not_allowed");
    }
    // The length is given so that the null character stays in the string; C file functions would
    // stop at it and open "a".
    EXPECT_FALSE(check_local_path("path", std::string("a\0b", 3)));
}

// The system folders are found after ".." and links are resolved, not by the
// path's text alone.
TEST(AutomationPaths, SystemFoldersAreFoundAfterResolvingThePath) {
    const kg::test_files::TempFolder home("kg-paths");
    // The text of a path through this link names only the temporary folder, so the link must be
    // followed to find /proc.
    std::filesystem::create_directory_symlink("/proc", home / "to-proc");
    const std::string through_link = (home / "to-proc" / "self" / "environ").string();
    // The fourth path uses backslashes, which must count as separators for the ".." to be seen.
    for (const std::string& bad : {std::string("/tmp/../proc/self/environ"), std::string("/tmp/./../dev/zero"),
                                  std::string("/tmp/..//sys/kernel"), std::string("\\tmp\\..\\proc"), through_link}) {
        auto refused = check_local_path("path", bad);
        ASSERT_FALSE(refused) << bad;
        // The full message is compared to show that the system folder rule refused the path, not
        // one of the other rules.
        EXPECT_EQ(refused.error().message, "path must be a local file path: system device folders are not files") << bad;
    }
    // Folder x does not exist and ".." leads back into home: resolving must cope with missing
    // parts and still accept the path.
    EXPECT_TRUE(check_local_path("path", (home / "x" / ".." / "deck.pptx").string()));
}

// Renders go to a folder of this user's own, mode 0700; a folder at that
// name that another user made, or that others may enter, is refused. Owner
// and mode are checked explicitly, so the test means the same as root.
TEST(AutomationPaths, RendersGoToAPrivateFolderOfThisUser) {
    const kg::test_files::TempFolder temp("kg-renders");
    // The effective user id is part of the name, so users who share a temporary folder do not
    // share a render folder.
    const std::string folder = (temp / ("kg-pptx-mcp-" + std::to_string(::geteuid()))).string();

    // Asking for a path also creates the folder.
    auto made = temporary_picture_path_in(temp, "slide-");
    ASSERT_TRUE(made) << made.error().message;
    EXPECT_EQ(std::filesystem::path(*made).parent_path().string(), folder);
    struct stat info {};
    // lstat describes the entry itself; stat would follow a link and describe its target.
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, ::geteuid());
    // The mask also covers the set-id and sticky bits, so the mode must be exactly 0700.
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);  // planted open to all
    auto open_folder = temporary_picture_path_in(temp, "slide-");
    ASSERT_FALSE(open_folder);
    EXPECT_EQ(open_folder.error().code, "not_allowed");
    std::filesystem::remove_all(folder);
    // The target is an existing directory, so a check that followed links would be judging the
    // wrong folder.
    std::filesystem::create_directory_symlink(temp, folder);  // a link instead of a folder
    EXPECT_FALSE(temporary_picture_path_in(temp, "slide-"));
    std::filesystem::remove(folder);
    if (::geteuid() == 0) {  // another user's folder
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        // Giving a folder away needs root, hence the condition above. The mode stays 0700, so only
        // the owner can be the reason for the refusal.
        ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(temporary_picture_path_in(temp, "slide-"));
    }
}

// A file (or link) of the render folder with its time set seconds_ago.
void plant(const std::filesystem::path& path, std::int64_t now, std::int64_t seconds_ago) {
    // exists follows links and is false for one whose target is missing; testing for a link first
    // keeps the write from going through it. Directories that exist are left as they are.
    if (!std::filesystem::is_symlink(path) && !std::filesystem::exists(path)) test_files::write_text(path, "png");
    const timespec when{static_cast<time_t>(now - seconds_ago), 0};
    const timespec times[2] = {when, when};
    // Sets the time of a link itself, not of its target. A failed ASSERT leaves only this helper,
    // and the calling test goes on.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// The folder is bounded: renders past a day go, then all but the newest;
// nothing that is not one of ours is touched, whatever its age or name.
TEST(AutomationPaths, OldRendersAreRemovedButNothingElse) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / test_files::own_temp_name("kg-prune");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Lies beside the folder, not in it, and is the target of the planted link chart-4.png.
    const std::filesystem::path victim = folder.string() + "-victim.png";
    test_files::write_text(victim, "keep me");
    // The time is passed to remove_old_renders, so the ages are exact and do not depend on the
    // clock.
    const std::int64_t now = 2'000'000'000;
    const std::int64_t day = kRenderMaxAgeSeconds;
    // The ages run from 99 seconds for file 1 down to 95 for file 5.
    for (int i = 1; i <= 5; ++i) plant(folder / ("slide-7-" + std::to_string(i) + ".png"), now, 100 - i);  // 5 is newest
    plant(folder / "chart-1.png", now, day + 1);  // newest of none but past a day
    plant(folder / "chart-2.png", now, day);      // exactly a day: kept
    // Each name misses the pattern in one way: another prefix, no number, a letter after the
    // number, only one number for a slide, an empty slide number, an upper-case extension.
    const std::vector<std::string> foreign{"notes.png", "chart-.png", "chart-1x.png", "slide-7.png", "slide--1.png", "chart-9.PNG"};
    for (const std::string& name : foreign) plant(folder / name, now, 10 * day);
    // A directory that carries a render's name and is old enough to go; it must stay because it is
    // not a file.
    std::filesystem::create_directory(folder / "chart-3.png");
    plant(folder / "chart-3.png", now, 10 * day);
    std::filesystem::create_symlink(victim, folder / "chart-4.png");
    plant(folder / "chart-4.png", now, 10 * day);
    if (::geteuid() == 0) {  // another user's file under our name
        plant(folder / "chart-5.png", now, 10 * day);
        // Root could delete this file, so only a check of the owner keeps it.
        ASSERT_EQ(::lchown((folder / "chart-5.png").c_str(), 65534, 65534), 0);
    }

    const auto left = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so both sides are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    };
    // Adds the entries that must survive every pass to the renders expected to remain.
    const auto with_ours = [&](std::vector<std::string> ours) {
        for (const std::string& name : foreign) ours.push_back(name);
        for (const char* name : {"chart-3.png", "chart-4.png"}) ours.push_back(name);
        if (::geteuid() == 0) ours.push_back("chart-5.png");
        std::sort(ours.begin(), ours.end());
        return ours;
    };
    // The limit of 100 is above the number of files, so only age counts: chart-1 at a day and one
    // second goes, chart-2 at exactly a day stays.
    remove_old_renders(folder.string(), 100, now);  // by age only
    EXPECT_EQ(left(), with_ours({"chart-2.png", "slide-7-1.png", "slide-7-2.png", "slide-7-3.png", "slide-7-4.png",
                                 "slide-7-5.png"}));
    remove_old_renders(folder.string(), 3, now);  // the newest three stay
    // The renders 95, 96 and 97 seconds old remain. The foreign entries do not use up any of the
    // three places.
    EXPECT_EQ(left(), with_ours({"slide-7-3.png", "slide-7-4.png", "slide-7-5.png"}));
    // The file behind the link was neither removed nor changed.
    EXPECT_EQ(test_files::slurp(victim), "keep me");
    std::filesystem::remove_all(folder);
    std::filesystem::remove(victim);
}

// Each new render makes room: the folder never holds more than kKeptRenders.
TEST(AutomationPaths, ANewRenderBoundsTheFolder) {
    const kg::test_files::TempFolder temp("kg-bound");
    // This call creates the folder with the owner and mode that the second call will insist on.
    auto first = temporary_picture_path_in(temp, "chart-");
    ASSERT_TRUE(first) << first.error().message;
    const std::filesystem::path folder = std::filesystem::path(*first).parent_path();
    // The real clock is needed here, because temporary_picture_path_in takes no time argument.
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // A higher number means a newer file; number 0 is the oldest at 1000 seconds.
    for (std::size_t i = 0; i < kKeptRenders + 3; ++i) plant(folder / ("chart-" + std::to_string(i) + ".png"), now, 1000 - i);
    auto next = temporary_picture_path_in(temp, "slide-1-");
    ASSERT_TRUE(next) << next.error().message;
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    // One place is left free, so that the render written to the returned path brings the folder to
    // kKeptRenders.
    EXPECT_EQ(count, kKeptRenders - 1);
    // Of kKeptRenders + 3 files, kKeptRenders - 1 stay, so four go: numbers 0 to 3.
    EXPECT_FALSE(std::filesystem::exists(folder / "chart-3.png"));  // the oldest went first
    EXPECT_TRUE(std::filesystem::exists(folder / "chart-4.png"));
}

TEST(AutomationShared, TheLastChartMenuOutcomeIsKeptPerThread) {
    // Holds only as long as no earlier test on this thread has stored an outcome.
    EXPECT_EQ(copy_chart_menu_outcome(), std::nullopt);
    store_chart_menu_outcome(Json{{"shown", false}});
    store_chart_menu_outcome(Json{{"shown", true}});
    auto copy = copy_chart_menu_outcome();
    ASSERT_TRUE(copy);
    (*copy)["shown"] = false;
    // The second store replaced the first, and changing the copy did not reach the stored outcome.
    EXPECT_EQ(copy_chart_menu_outcome()->at("shown"), true);
}

TEST(AutomationShared, LinkableListsDifferWhenAnyFieldDoes) {
    const Linkable a{"pptcom:a", ScaleDirection::vertical, std::nullopt, std::nullopt};
    // Lists two to five change one field of the first. A "-" must differ from an absent value, and
    // quotes and commas inside an id must not read as separators. The last two hold the same items
    // in a different order.
    std::vector<std::vector<Linkable>> lists = {
        {a},
        {Linkable{"pptcom:a", std::nullopt, std::nullopt, std::nullopt}},
        {Linkable{"pptcom:a", ScaleDirection::vertical, "L1", std::nullopt}},
        {Linkable{"pptcom:a", ScaleDirection::vertical, std::nullopt, "-"}},
        {Linkable{"pptcom:a\",-", ScaleDirection::vertical, std::nullopt, std::nullopt}},
        {a, Linkable{"pptcom:b", ScaleDirection::horizontal, std::nullopt, std::nullopt}},
        {Linkable{"pptcom:b", ScaleDirection::horizontal, std::nullopt, std::nullopt}, a},
    };
    // Compares every pair, in both directions. The case i == j also shows that the same list gives
    // the same text each time.
    for (std::size_t i = 0; i < lists.size(); ++i)
        for (std::size_t j = 0; j < lists.size(); ++j)
            EXPECT_EQ(linkable_list_text(lists[i]) == linkable_list_text(lists[j]), i == j) << i << " " << j;
}

TEST(AutomationShared, SettingsElementsScaleAndMoveToTheScreen) {
    SettingsAccessContext context{1000, 500, 1.5, 1, true, {[] { return true; }}};
    auto elements = settings_accessible_elements(
        {{"General", 0, 1, 0, 188, 100, 624, 144, true}, {"Updates", 0, 2, 0, 0, 0, 1, 1, true},
         {"Auto update", 5, 0, 0, 0, 0, 1, 1, true}, {"Convert", 8, 0, 0, 0, 0, 1, 1, false}, {"Close", 9, 0, 0, 10.9, -10.9, 1, 1, true}},
        context);
    ASSERT_EQ(elements.size(), 5u);
    // The four numbers of an element are edges, not a width and height. Scaled by 1.5 and moved by
    // the origin (1000, 500): 1000 + 188 * 1.5 = 1282, 500 + 100 * 1.5 = 650, 1000 + 624 * 1.5 =
    // 1936, 500 + 144 * 1.5 = 716.
    EXPECT_EQ((std::vector<std::int32_t>{elements[0].left, elements[0].top, elements[0].right, elements[0].bottom}),
              (std::vector<std::int32_t>{1282, 650, 1936, 716}));
    EXPECT_EQ(elements[0].control_type, 50019);
    EXPECT_EQ(elements[0].selection_state, 1);
    EXPECT_EQ(elements[1].selection_state, 0);
    EXPECT_EQ(elements[2].toggle_state, 1);
    EXPECT_EQ(elements[3].toggle_state, 1);
    // A disabled element is still listed and keeps its toggle state.
    EXPECT_FALSE(elements[3].enabled);
    EXPECT_EQ(elements[4].control_type, 50000);
    EXPECT_EQ(elements[4].toggle_state, 2);
    context.scale = 1;
    auto cut = settings_accessible_elements({{"x", 9, 0, 0, 10.9, -10.9, 1, 1, true}}, context);
    EXPECT_EQ(cut[0].left, 1010);
    // The offset is cut toward zero before the origin is added: -10.9 becomes -10, giving 490.
    // Cutting the sum 489.1 instead would give 489.
    EXPECT_EQ(cut[0].top, 490);
}

}  // namespace
}  // namespace kg::addin
