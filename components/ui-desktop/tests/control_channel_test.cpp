#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "base/ascii_text.h"
#include "base/json.h"
#include "base/test_files.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/model/display/cell_text.h"
#include "components/ui-desktop/control/control_requests.h"
#include "components/ui-desktop/control/control_transport.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/ui-desktop/grid/grid_geometry.h"
#include "components/ui-desktop/window/spreadsheet_frame.h"
#include "toolkit/fonts/font_set.h"

namespace kg::sheet::ui {
namespace {

constexpr const char* kSecret = "s3cret-of-this-run";

// One connection fed from a text, its replies collected; the test's thread
// plays the window's frame and carries the queued requests out.
struct Session {
    SpreadsheetUi ui{Engine(all_commands()), UiHostCallbacks{}};
    std::shared_ptr<toolkit::FontSet> fonts = *toolkit::FontSet::create(toolkit::installed_font_families());
    toolkit::Context ctx{fonts};
    std::shared_ptr<ControlChannelState> channel;

    Session() {
        ui.engine.new_untitled_workbook();
        channel = install_control_channel(ui, std::make_shared<ControlRequestQueue>());
    }

    // `frames`: each turn of the loop is a frame that first takes a batch of
    // synthetic input, as the window's input hook does.
    std::size_t bytes_read = 0;  // by the last `serve`

    std::string serve(const std::string& input, std::size_t line_limit = kControlLineLimit, bool frames = false,
                      std::shared_ptr<ControlPendingBudget> budget = nullptr) {
        std::size_t& at = bytes_read;
        at = 0;
        std::string output;
        std::atomic<bool> finished{false};
        ControlStreamIo io;
        io.read = [&](char* into, std::size_t n) -> Result<std::size_t> {
            const std::size_t k = std::min(n, input.size() - at);
            input.copy(into, k, at);
            at += k;
            return k;
        };
        io.write = [&](std::string_view bytes) {
            output.append(bytes);
            return true;
        };
        ControlConnectionOptions options;
        options.secret = kSecret;
        options.line_limit = line_limit;
        options.budget = std::move(budget);
        std::thread connection([&] {
            control_connection(io, channel->queue, ctx.repaint_handle(), options);
            finished = true;
        });
        while (!finished) {
            if (frames) {
                std::vector<toolkit::Event> events;
                pop_event_batch_into(ui, events);
            }
            ui.drain_control_requests(ui, ctx);
            std::this_thread::yield();
        }
        connection.join();
        return output;
    }

    std::string a1() const {
        const Workbook& wb = *ui.engine.active_document()->workbook;
        return cell_display_text(wb, static_cast<std::uint32_t>(wb.active_sheet), 0, 0);
    }
};

std::string with_secret(Json request) {
    request["secret"] = kSecret;
    return dump_compact(request);
}

const Json kWriteA1 = {{"method", "command"}, {"params", {{"command", "cell.set"}, {"params", {{"cell", "A1"}, {"input", "42"}}}}}};

TEST(ControlChannel, BadRequestsGetTheirErrorAndChangeNothing) {
    Json no_secret = kWriteA1;
    Json wrong_secret = kWriteA1;
    wrong_secret["secret"] = "guess";
    Json numeric_secret = kWriteA1;
    numeric_secret["secret"] = 12;
    const std::string secret_error =
        R"({"error":"not a control request (missing or wrong `secret`: every request carries the secret of the control file that the program's log names); closing the connection","ok":false})";
    struct Case {
        const char* name;
        std::string line;
        std::string reply;
        std::size_t limit = kControlLineLimit;
    };
    const Case cases[] = {
        {"no secret", dump_compact(no_secret), secret_error},
        {"wrong secret", dump_compact(wrong_secret), secret_error},
        {"secret not a string", dump_compact(numeric_secret), secret_error},
        {"malformed line", std::string("{\"secret\":\"") + kSecret + "\",\"method\":", "invalid JSON ("},
        {"cut before its secret", with_secret(kWriteA1).substr(0, 40), secret_error},
        {"trailing text", with_secret(kWriteA1) + " x", "invalid JSON ("},
        {"not an object", "[1,2]", secret_error},
        {"an array with the secret", std::string("[{\"secret\":\"") + kSecret + "\"}]",
         R"({"error":"not a control request (expected a JSON object); closing the connection","ok":false})"},
        {"the secret nested", std::string("{\"method\":\"ui.ribbon\",\"x\":{\"secret\":\"") + kSecret + "\"}}",
         secret_error},
        {"no method", with_secret(Json{{"params", kWriteA1["params"]}}),
         R"({"error":"not a control request (missing string `method`); closing the connection","ok":false})"},
        {"oversized line", with_secret(kWriteA1) + std::string(300, ' '),
         R"({"error":"request too large (over 256 bytes); closing the connection","ok":false})", 256},
        {"HTTP request line", "GET / HTTP/1.1",
         R"({"error":"HTTP is not served here: this port takes JSON lines; closing the connection","ok":false})"},
        {"HTTP/2 preface", "PRI * HTTP/2.0",
         R"({"error":"HTTP is not served here: this port takes JSON lines; closing the connection","ok":false})"},
        {"invalid UTF-8", "{\"method\":\"\xC3\"}",
         R"({"error":"not a control request (invalid UTF-8); closing the connection","ok":false})"},
        {"too deep", with_secret(Json{{"method", "ui.inspect"}}).insert(1, "\"x\":" + std::string(100, '[') + std::string(100, ']') + ","),
         "invalid JSON ("},
        {"unknown method", with_secret(Json{{"method", "cell.paint"}, {"id", 7}}),
         R"({"error":"unknown method `cell.paint`","id":7,"ok":false})"},
        {"unknown key", with_secret(Json{{"method", "ui.key"}, {"params", {{"key", "nope"}}}}),
         R"({"error":"unknown or missing `key`","id":null,"ok":false})"},
        {"too many clicks", with_secret(Json{{"method", "ui.click"}, {"params", {{"x", 1}, {"y", 2}, {"count", 99}}}}),
         R"({"error":"`count` is 99: at most 16","id":null,"ok":false})"},
        // Each method's params are its own: a member it does not take, one
        // of the wrong kind or a position left out is refused, not ignored.
        {"a click without its place", with_secret(Json{{"method", "ui.click"}, {"params", {{"y", 2}}}}),
         R"({"error":"missing `x`","id":null,"ok":false})"},
        {"a click at a text", with_secret(Json{{"method", "ui.click"}, {"params", {{"x", "NaN"}, {"y", 2}}}}),
         R"({"error":"`x` must be a number","id":null,"ok":false})"},
        {"a click past a float", with_secret(Json{{"method", "ui.click"}, {"params", {{"x", 1e300}, {"y", 2}}}}),
         R"({"error":"`x` must be a finite number","id":null,"ok":false})"},
        {"a click with a stray member", with_secret(Json{{"method", "ui.click"}, {"params", {{"x", 1}, {"y", 2}, {"cout", 2}}}}),
         R"j({"error":"unknown parameter `cout` of ui.click (it takes x, y, button, count, alt, ctrl, shift and cmd)","id":null,"ok":false})j"},
        {"a click's count as a text", with_secret(Json{{"method", "ui.click"}, {"params", {{"x", 1}, {"y", 2}, {"count", "2"}}}}),
         R"({"error":"`count` must be a number","id":null,"ok":false})"},
        {"a resize to a text", with_secret(Json{{"method", "ui.resize"}, {"params", {{"width", "wide"}, {"height", 500}}}}),
         R"({"error":"`width` must be a number","id":null,"ok":false})"},
        {"a resize with a stray member", with_secret(Json{{"method", "ui.resize"}, {"params", {{"width", 900}, {"depth", 1}}}}),
         R"j({"error":"unknown parameter `depth` of ui.resize (it takes width and height)","id":null,"ok":false})j"},
        {"a dialog named by a number", with_secret(Json{{"method", "ui.dialog"}, {"params", {{"name", 7}}}}),
         R"({"error":"`name` must be a text","id":null,"ok":false})"},
        {"params not an object", with_secret(Json{{"method", "ui.inspect"}, {"params", {1, 2}}}),
         R"({"error":"`params` must be an object","id":null,"ok":false})"},
        {"a flag given as a text", with_secret(Json{{"method", "ui.set"}, {"params", {{"dark", "yes"}}}}),
         R"({"error":"`dark` must be true or false","id":null,"ok":false})"},
        {"a method that takes none", with_secret(Json{{"method", "engine.journal"}, {"params", {{"wait", 3}}}}),
         R"j({"error":"unknown parameter `wait` of engine.journal (it takes none)","id":null,"ok":false})j"},
        {"frames waited for as a text", with_secret(Json{{"method", "ui.frame"}, {"params", {{"frames", "3"}}}}),
         R"({"error":"`frames` must be a number","id":null,"ok":false})"},
        {"a negative wait for frames", with_secret(Json{{"method", "ui.frame"}, {"params", {{"frames", -1}}}}),
         R"({"error":"`frames` must be a whole number from 0 to 600","id":null,"ok":false})"},
        {"a wait for part of a frame", with_secret(Json{{"method", "ui.frame"}, {"params", {{"frames", 1.5}}}}),
         R"({"error":"`frames` must be a whole number from 0 to 600","id":null,"ok":false})"},
        {"a wait for too many frames", with_secret(Json{{"method", "ui.frame"}, {"params", {{"frames", 601}}}}),
         R"({"error":"`frames` must be a whole number from 0 to 600","id":null,"ok":false})"},
        {"cell click before a grid", with_secret(Json{{"method", "ui.cell.click"}, {"params", {{"cell", "B2"}}}}),
         R"({"error":"no grid yet","id":null,"ok":false})"},
        {"cell click without a cell", with_secret(Json{{"method", "ui.cell.click"}, {"params", {{"cell", "B0"}}}}),
         R"({"error":"missing `cell`","id":null,"ok":false})"},
        {"command without an id", with_secret(Json{{"method", "command"}, {"params", {{"params", {}}}}}),
         R"({"error":"missing `command`","id":null,"ok":false})"},
        {"widgets by a name not a text", with_secret(Json{{"method", "ui.widgets"}, {"params", {{"name", 3}}}}),
         R"({"error":"`name` must be a text","id":null,"ok":false})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        const std::string out = s.serve(c.line + "\n" + with_secret(kWriteA1) + "\n", c.limit);
        const std::string first = out.substr(0, out.find('\n'));
        if (c.reply.ends_with("(")) EXPECT_TRUE(first.starts_with("{\"error\":\"" + c.reply)) << first;
        else EXPECT_EQ(first, c.reply);
        const bool closes = first.find("closing the connection") != std::string::npos;
        if (closes) {
            // The connection ends after its one error line: the good request behind it never runs.
            EXPECT_EQ(out, first + "\n");
            EXPECT_EQ(s.a1(), "");
            EXPECT_TRUE(s.ui.engine.command_log.empty());
        } else {
            // A failed method leaves the connection open; only the next request changes the sheet.
            EXPECT_EQ(out.substr(first.size() + 1), R"({"id":null,"ok":true,"result":{"cell":"A1","value":"42"}})" "\n");
            EXPECT_EQ(s.a1(), "42");
        }
        EXPECT_TRUE(s.ui.injected_input.empty());
    }
}

// A peer without the secret is answered from the first bytes of its first
// line: a long line is neither read to its end nor parsed. The owner's
// client writes the secret first, so its long lines are served.
TEST(ControlChannel, TheSecretIsLookedForInTheFirstBytesOnly) {
    const std::string big_text(3 * kControlFirstLineLimit, 'x');
    const std::string secret_first = std::string("{\"secret\":\"") + kSecret +
                                     R"(","method":"command","params":{"command":"cell.set","params":{"cell":"A1","input":")" +
                                     big_text + "\"}}}";
    const std::string secret_last = R"({"method":"command","params":{"command":"cell.set","params":{"cell":"A1","input":")" +
                                    big_text + R"("}},"secret":")" + kSecret + "\"}";
    {
        Session s;
        const std::string out = s.serve(secret_last + "\n");
        EXPECT_TRUE(out.find("missing or wrong `secret`") != std::string::npos) << out;
        EXPECT_LE(s.bytes_read, kControlFirstLineLimit + 8192);
        EXPECT_EQ(s.a1(), "");
    }
    {
        Session s;
        const std::string out = s.serve(secret_first + "\n" + secret_last + "\n");
        // Once trusted, the connection's later lines are read whole (the
        // cell then keeps the 32,767 characters it holds).
        const std::string reply = R"({"id":null,"ok":true,"result":{"cell":"A1","cutCells":1,"value":")" +
                                  big_text.substr(0, 32'767) + R"("}})" "\n";
        EXPECT_EQ(out, reply + reply);
        EXPECT_EQ(s.a1().size(), 32'767u);
    }
    {
        // A first line a little past the first bytes, read together with its
        // line feed and the next line: each line is a request of its own.
        Session s;
        const std::string first = std::string("{\"secret\":\"") + kSecret +
                                  R"(","id":1,"method":"engine.commands","params":{"search":")" +
                                  std::string(kControlFirstLineLimit, 'x') + "\"}}";
        const std::string out = s.serve(first + "\n" + with_secret(Json{{"method", "ui.frame"}, {"id", 2}}) + "\n");
        const std::size_t lf = out.find('\n');
        ASSERT_NE(lf, std::string::npos) << out;
        EXPECT_TRUE(out.starts_with(R"({"id":1,"ok":true,)")) << out.substr(0, 300);
        EXPECT_TRUE(out.substr(lf + 1).starts_with(R"({"id":2,"ok":true,)")) << out.substr(lf + 1, 300);
    }
    {
        // The secret alone introduces a connection and is not answered.
        Session s;
        EXPECT_EQ(s.serve(std::string("{\"secret\":\"") + kSecret + "\"}\n" + with_secret(kWriteA1) + "\n"),
                  R"({"id":null,"ok":true,"result":{"cell":"A1","value":"42"}})" "\n");
    }
    {
        // The bytes held across connections are bounded too.
        Session s;
        auto budget = std::make_shared<ControlPendingBudget>();
        budget->limit = kControlFirstLineLimit;
        const std::string out = s.serve(secret_first + "\n", kControlLineLimit, false, budget);
        EXPECT_EQ(out, R"({"error":"the control channel holds too many unread bytes; closing the connection","ok":false})" "\n");
        EXPECT_EQ(budget->held.load(), 0u);
    }
}

TEST(ControlChannel, TheSecretInARawLine) {
    struct Case {
        std::string line;
        bool shown;
    } cases[] = {
        {R"({"secret":"abc","method":"x"})", true},
        {R"({"method":"x", "secret" :  "abc"})", true},
        {R"({"secret":"abd","method":"x"})", false},
        {R"({"secret":"abcd"})", false},
        {R"({"secret":"ab"})", false},
        {R"({"secret":"abc)", false},
        {R"({"secret":1,"x":"secret","y":{"secret":"abc"}})", true},  // found; the parse still checks where it sits
        {R"({"secret":""})", false},
    };
    for (const Case& c : cases) EXPECT_EQ(control_line_shows_secret(c.line, "abc"), c.shown) << c.line;
    EXPECT_FALSE(control_line_shows_secret(R"({"secret":""})", ""));
}

TEST(ControlChannel, LinesRepliesAndIds) {
    Session s;
    const std::string in = "\r\n   \n" + with_secret(Json{{"method", "ui.ribbon"}, {"id", "a"}}) + "\r\n" +
                           with_secret(Json{{"method", "ui.ribbon"}, {"id", {{"n", 1}}}, {"params", {{"tab", ""}}}}) + "\n" +
                           with_secret(Json{{"method", "ui.click"}, {"params", {{"x", 10}, {"y", 20}, {"count", 2}}}});
    EXPECT_EQ(s.serve(in), R"({"id":"a","ok":true,"result":null})" "\n"
                           R"({"id":{"n":1},"ok":true,"result":null})" "\n"
                           R"({"id":null,"ok":true,"result":null})" "\n");
    EXPECT_EQ(s.ui.ui_state.ribbonTab, "");
    // A double click: one pointer move, then four button events in one batch.
    ASSERT_EQ(s.ui.injected_input.size(), 2u);
    EXPECT_EQ(s.ui.injected_input[1].size(), 4u);
}

TEST(ControlChannel, ARequestAfterInputWaitsForTheFramesThatTakeIt) {
    // A double click (two batches), then a key and a cell's value: the value
    // is answered only once a frame after the last batch's ran, the key
    // queued at once behind the click.
    Session s;
    const std::string in = with_secret(Json{{"method", "ui.click"}, {"params", {{"x", 10}, {"y", 20}, {"count", 2}}}}) +
                           "\n" + with_secret(Json{{"method", "ui.key"}, {"params", {{"key", "Escape"}}}}) + "\n" +
                           with_secret(Json{{"method", "cell.get"}, {"params", {{"cell", "A1"}}}}) + "\n";
    const std::string out = s.serve(in, kControlLineLimit, true);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3) << out;
    EXPECT_NE(out.find(R"({"id":null,"ok":true,"result":{"cell":"A1")"), std::string::npos) << out;
    EXPECT_TRUE(s.ui.injected_input.empty());
    EXPECT_FALSE(s.ui.input_in_frame);
    EXPECT_TRUE(s.channel->held.empty());
}

TEST(ControlChannel, ADroppedRequestGetsTheTimeOutReply) {
    Session s;
    s.ui.drain_control_requests = [](SpreadsheetUi& ui, toolkit::Context&) {
        auto queue = ui.control_requests;
        while (queue->try_pop()) {}  // taken and dropped without an answer
    };
    EXPECT_EQ(s.serve(with_secret(Json{{"method", "ui.inspect"}, {"id", 3}}) + "\n"),
              R"j({"error":"timed out waiting for the UI (is the window minimised?)","id":3,"ok":false})j" "\n");
}

// Frames as the window runs them until the screenshot's reply, each nine
// seconds long (a loaded machine); `deliver`: the capture a frame sends
// comes back as a picture in the next frame's input. `painting_until`: the
// window reports that its frames paint something new up to that frame (a
// dialog still moving into place; 0: from the first frame on nothing
// moves), or cannot tell (none). The frame count and the reply.
std::pair<int, Json> frames_until_screenshot(bool deliver, std::optional<int> painting_until) {
    Session s;
    int frame = 0;
    if (painting_until) s.channel->last_frame_painted = [&frame, until = *painting_until] { return frame - 1 <= until; };
    auto slot = std::make_shared<ReplySlot>();
    register_screenshot(*s.channel, 0, ReplySender(slot), std::nullopt);
    std::vector<toolkit::Event> due;
    while (frame < 30 && !slot->value) {
        const double now = 9000.0 * ++frame;
        toolkit::RawInput input;
        input.screen_rect = {0, 0, 8, 8};
        input.events = std::exchange(due, {});
        const toolkit::FullOutput out = s.ctx.run(std::move(input), [&](toolkit::Context& ctx) {
            issue_pending_screenshots(*s.channel, ctx);
            finish_screenshots(*s.channel, ctx, now);
        });
        for (const toolkit::ViewportCommand& c : out.viewport_commands)
            if (deliver && c.kind == toolkit::ViewportCommand::Kind::Screenshot)
                due.push_back(toolkit::ScreenshotEvent{
                    c.user_data, std::make_shared<const toolkit::Image>(toolkit::Image{2, 2, std::vector<std::uint32_t>(4)})});
    }
    return std::make_pair(frame, slot->value.value_or(Json()));
}

// A screenshot gets its picture although its deadline passed before the
// capture; one whose picture never comes (a window that presents nothing)
// fails, once its capture was sent and frames ran without it.
TEST(ControlChannel, AScreenshotWaitsForSlowFramesAndFailsOnlyWithoutAPicture) {
    const auto [answered_after, picture] = frames_until_screenshot(true, std::nullopt);
    EXPECT_EQ(answered_after, 4);  // captured in the third frame, its picture in the fourth
    EXPECT_EQ(picture["ok"], true) << picture;
    EXPECT_EQ(picture["result"]["width"], 2);
    const auto [failed_after, failure] = frames_until_screenshot(false, std::nullopt);
    EXPECT_EQ(failed_after, 5);  // three frames after the capture
    EXPECT_EQ(failure["error"], kScreenshotTimeoutText);
}

// The capture waits until a frame painted what the one before it painted,
// however few frames that takes beyond the first three, and a window that
// never stops moving is captured after the most frames.
TEST(ControlChannel, AScreenshotIsTakenOnceTheFramesStopChanging) {
    const struct {
        int painting_until;
        int answered_after;  // the capture's frame, then the picture's
    } cases[] = {{0, 4}, {2, 5}, {5, 8}, {1000, static_cast<int>(kScreenshotMostFramesBeforeCapture) + 1}};
    for (const auto& c : cases) {
        const auto [frames, reply] = frames_until_screenshot(true, c.painting_until);
        EXPECT_EQ(frames, c.answered_after) << "painting until frame " << c.painting_until;
        EXPECT_EQ(reply["ok"], true) << reply;
    }
}

TEST(ControlChannel, SecretFileIsTheOwnersOnly) {
    const test_files::TempFolder folder("kg-control-secret");
    const std::string path = control_secret_path(folder.string(), 4242);
    auto secret = new_control_secret();
    ASSERT_TRUE(secret);
    EXPECT_EQ(secret->size(), 64u);
    ASSERT_TRUE(write_control_secret(path, *secret));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);
    auto read = read_control_secret(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, *secret);
}

TEST(ControlChannel, KeyNames) {
    EXPECT_EQ(parse_key_name("Enter"), toolkit::Key::Enter);
    EXPECT_EQ(parse_key_name("RETURN"), toolkit::Key::Enter);
    EXPECT_EQ(parse_key_name("f2"), toolkit::Key::F2);
    EXPECT_EQ(parse_key_name("F2"), toolkit::Key::F2);
    EXPECT_EQ(parse_key_name("nope"), std::nullopt);
    EXPECT_EQ(parse_key_name(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace kg::sheet::ui

namespace kg::sheet::ui {

TEST(ControlChannel, CellEditingMethods) {
    Session s;
    const auto ask = [&](Json request) {
        const std::string out = s.serve(with_secret(std::move(request)) + "\n");
        return Json::parse(out.substr(0, out.find('\n')));
    };
    EXPECT_EQ(ask(Json{{"method", "ui.edit.text"}, {"params", {{"text", "x"}}}})["error"], "not editing");
    EXPECT_EQ(ask(Json{{"method", "ui.edit.begin"}, {"params", {{"text", "1"}}}})["ok"], true);
    EXPECT_EQ(ask(Json{{"method", "ui.edit.text"}, {"params", {{"text", "=2+3"}}}})["ok"], true);
    EXPECT_EQ(s.ui.cell_edit->cursor, 4u);
    const Json shown = ask(Json{{"method", "ui.inspect"}})["result"]["edit"];
    EXPECT_EQ(shown, (Json{{"cell", "A1"}, {"formulaBar", false}, {"point", false}, {"text", "=2+3"}}));
    // "none" keeps the active cell.
    EXPECT_EQ(ask(Json{{"method", "ui.edit.commit"}, {"params", {{"move", "none"}}}})["ok"], true);
    EXPECT_EQ(s.a1(), "5");
    EXPECT_EQ(cell_ref_to_a1(s.ui.engine.active_document()->selection.active_cell), "A1");
    // A refused commit answers with the message it queued; the edit stays.
    ask(Json{{"method", "ui.edit.begin"}, {"params", {{"text", "=1+*2"}}}});
    const Json refused = ask(Json{{"method", "ui.edit.commit"}});
    EXPECT_EQ(refused["ok"], false);
    EXPECT_FALSE(refused["error"].get<std::string>().empty());
    EXPECT_TRUE(s.ui.cell_edit);
    EXPECT_EQ(ask(Json{{"method", "ui.edit.cancel"}})["ok"], true);
    EXPECT_FALSE(s.ui.cell_edit);
    EXPECT_EQ(s.ui.engine.edit_mode, EditMode::Ready);
    // A move named in the wrong case is refused, not taken as down: the
    // edit stays open where it was; no move at all is down.
    s.ui.message_box.reset();
    ask(Json{{"method", "ui.edit.begin"}, {"params", {{"text", "9"}}}});
    EXPECT_EQ(ask(Json{{"method", "ui.edit.commit"}, {"params", {{"move", "Up"}}}})["error"],
              R"(`move` must be "up", "down", "left", "right" or "none" (not "Up"))");
    EXPECT_TRUE(s.ui.cell_edit);
    EXPECT_EQ(cell_ref_to_a1(s.ui.engine.active_document()->selection.active_cell), "A1");
    EXPECT_EQ(ask(Json{{"method", "ui.edit.commit"}})["ok"], true);
    EXPECT_EQ(s.a1(), "9");
    EXPECT_EQ(cell_ref_to_a1(s.ui.engine.active_document()->selection.active_cell), "A2");
    // With nothing being edited a commit did nothing: it says so.
    EXPECT_EQ(ask(Json{{"method", "ui.edit.commit"}})["error"], "not editing");
    // A picture in the active cell is replaced by typing, not edited: an
    // edit begun without a text opens nothing and says so.
    OpenWorkbook& doc = *s.ui.engine.active_document();
    auto book = std::make_shared<Workbook>(*doc.workbook);
    auto edited = std::make_shared<Sheet>(*book->sheets[0]);
    edited->cell_pictures[CellRef{1, 0}] = std::make_shared<const CellPicture>();
    book->sheets[0] = edited;
    doc.workbook = book;
    EXPECT_EQ(ask(Json{{"method", "ui.edit.begin"}})["error"], "the active cell cannot be edited now");
    EXPECT_FALSE(s.ui.cell_edit);
    EXPECT_EQ(ask(Json{{"method", "ui.edit.begin"}, {"params", {{"text", "typed"}}}})["ok"], true);
}

TEST(ControlChannel, ObjectsAreListedBackToFrontAsDrawn) {
    Session s;
    OpenWorkbook& doc = *s.ui.engine.active_document();
    auto book = std::make_shared<Workbook>(*doc.workbook);
    auto edited = std::make_shared<Sheet>(*book->sheets[0]);
    Sheet& sheet = *edited;
    Chart chart;
    chart.id = 1;
    Shape shape;
    shape.id = 2;
    Image picture;
    picture.id = 3;
    sheet.charts.push_back(chart);
    sheet.shapes.push_back(shape);
    sheet.images.push_back(picture);
    // The shape was sent to the back, the chart brought to the front.
    sheet.stacking = {{DrawingKind::Shape, 2}, {DrawingKind::Image, 3}, {DrawingKind::Chart, 1}};
    book->sheets[0] = edited;
    doc.workbook = book;
    s.ui.grid.last_layout = grid_metrics_for_zoom(sheet, toolkit::Rect{0, 0, 800, 600}, 0, 0);
    const std::string out = s.serve(with_secret(Json{{"method", "ui.inspect"}}) + "\n");
    const Json objects = Json::parse(out.substr(0, out.find('\n')))["result"]["objects"];
    std::vector<std::string> order;
    for (const Json& o : objects) order.push_back(o["kind"].get<std::string>() + std::to_string(o["id"].get<int>()));
    EXPECT_EQ(order, (std::vector<std::string>{"shape2", "image3", "chart1"}));
}

TEST(ControlChannel, FileCommandsAndTheFileViewWriteAnOpenCellEditFirst) {
    Session s;
    const auto ask = [&](Json request) {
        const std::string out = s.serve(with_secret(std::move(request)) + "\n");
        return Json::parse(out.substr(0, out.find('\n')));
    };
    const test_files::TempFolder folder("kg-control-commit-first");
    const std::string pdf = folder.file("book.pdf");
    ask(Json{{"method", "ui.edit.begin"}, {"params", {{"text", "7"}}}});
    const Json exported = ask(Json{{"method", "command"}, {"params", {{"command", "file.exportPdf"}, {"params", {{"path", pdf}}}}}});
    EXPECT_EQ(exported["ok"], true) << exported;
    EXPECT_FALSE(s.ui.cell_edit);
    EXPECT_EQ(s.a1(), "7");
    EXPECT_TRUE(std::filesystem::exists(pdf));
    // The File view, by its command, Print or a dialog's name: a refused
    // edit keeps the sheet shown and answers with its message.
    for (const Json& request : {Json{{"method", "command"}, {"params", {{"command", "file.print"}}}},
                                Json{{"method", "command"}, {"params", {{"command", "ui.backstage"}}}},
                                Json{{"method", "ui.dialog"}, {"params", {{"name", "options"}}}}}) {
        s.ui.message_box.reset();
        ask(Json{{"method", "ui.edit.begin"}, {"params", {{"text", "=1+*2"}}}});
        const Json refused = ask(request);
        EXPECT_EQ(refused["ok"], false) << request;
        EXPECT_TRUE(s.ui.cell_edit) << request;
        EXPECT_FALSE(s.ui.file_view) << request;
        ask(Json{{"method", "ui.edit.cancel"}});
    }
    ask(Json{{"method", "ui.edit.begin"}, {"params", {{"text", "8"}}}});
    EXPECT_EQ(ask(Json{{"method", "command"}, {"params", {{"command", "ui.backstage"}, {"params", {{"page", "info"}}}}}})["ok"], true);
    EXPECT_TRUE(s.ui.file_view);
    EXPECT_EQ(s.a1(), "8");
}

}  // namespace kg::sheet::ui

namespace kg::sheet::ui {

TEST(ControlChannel, DialogMethods) {
    Session s;
    const auto ask = [&](Json request) {
        const std::string out = s.serve(with_secret(std::move(request)) + "\n");
        return Json::parse(out.substr(0, out.find('\n')));
    };
    const auto set = [&](const char* field, Json value) {
        return ask(Json{{"method", "ui.dialog.set"}, {"params", {{"field", field}, {"value", std::move(value)}}}});
    };
    EXPECT_EQ(set("what", "x")["error"], "no dialog is open");
    EXPECT_EQ(ask(Json{{"method", "ui.dialog"}, {"params", {{"name", "find"}}}})["result"], (Json{{"dialog", "find"}}));
    EXPECT_EQ(ask(Json{{"method", "ui.dialog.set"}, {"params", {{"value", 1}}}})["error"], "missing `field`");
    // "tab" and "search" go to the page and the search text, the rest to the values.
    set("tab", "Replace");
    EXPECT_EQ(s.ui.dialog->tab, "Replace");
    EXPECT_EQ(set("what", "apple")["result"]["what"], "apple");
    EXPECT_EQ(ask(Json{{"method", "ui.dialog.confirm"}})["error"], "this dialog has no OK command; drive it with its own commands");
    EXPECT_FALSE(ask(Json{{"method", "ui.dialog.click"}, {"params", {{"name", "Replace All"}}}})["ok"]);  // not drawn yet
    // A password comes back masked; OK runs the form's command.
    ask(Json{{"method", "ui.dialog"}, {"params", {{"name", "protectSheet"}}}});
    EXPECT_EQ(set("password", "hunter2")["result"]["password"], "********");
    const Json shown = ask(Json{{"method", "ui.inspect"}})["result"]["dialog"];
    EXPECT_EQ(shown["name"], "protectSheet");
    EXPECT_EQ(shown["command"], "review.protectSheet");
    EXPECT_EQ(shown.dump().find("hunter2"), std::string::npos);
    EXPECT_EQ(ask(Json{{"method", "ui.dialog.confirm"}})["result"], (Json{{"dialog", nullptr}}));
    EXPECT_TRUE(s.ui.engine.active_document()->workbook->sheet(0).protection.has_value());
}

}  // namespace kg::sheet::ui

namespace kg::sheet::ui {

// The channel's parameter table and its handlers agree: each method the
// table lists is answered with every parameter it lists (a value of its
// kind), none refused as unknown. A handler reading a name its method's row
// leaves out stops debug builds here.
TEST(ControlChannel, EveryListedParameterOfEveryMethodIsTaken) {
    const test_files::TempFolder folder("kg-control-table");
    for (const ControlMethodParams& m : control_method_params()) {
        const std::string method(m.method);
        SCOPED_TRACE(method);
        Json params = Json::object();
        for (const ControlParamSpec& p : m.params) {
            const std::string name(p.name);
            switch (p.kind) {
                case ControlParamKind::Number: params[name] = 5.5; break;
                case ControlParamKind::Count: params[name] = 1; break;
                case ControlParamKind::Flag: params[name] = false; break;
                case ControlParamKind::Any: params[name] = nullptr; break;
                case ControlParamKind::Text:
                    params[name] = name == "path" ? folder.file(method) : "A1";
                    break;
            }
        }
        if (m.modifiers)
            for (const char* key : {"alt", "ctrl", "shift", "cmd"}) params[key] = false;
        Session s;
        const ControlOutcome outcome = control_request(s.ui, s.ctx, m.method, params);
        const Json* reply = std::get_if<Json>(&outcome);
        if (!reply || reply->is_null() || !reply->contains("error")) continue;
        const std::string error = (*reply)["error"].get<std::string>();
        EXPECT_FALSE(error.starts_with("unknown method")) << error;
        EXPECT_FALSE(error.starts_with("unknown parameter")) << error;
    }
}

TEST(ControlCommandList, TheSearchKeepsRowsByIdLabelOrMenuEntryInOrder) {
    const Json rows = Json::parse(R"([
        {"id":"file.save","label":"Save","menu":[]},
        null,
        {"id":"x.one","label":"Other","menu":[3,"File","Save As"]},
        {"id":"x.two","label":"Nothing","menu":"Save"},
        {"id":7,"label":"Autosave"},
        {"id":"x.three","label":"None","menu":["File"]}])");
    std::string kept;
    for (const Json& row : rows)
        if (catalogue_row_matches(row, "sav")) kept += (kept.empty() ? "" : ",") + row["id"].dump();
    // A menu that is not an array counts for nothing; an id that is not a
    // string does not stop the label from matching.
    EXPECT_EQ(kept, R"("file.save","x.one",7)");
    for (const Json& row : rows) EXPECT_FALSE(catalogue_row_matches(row, "zzqx"));
    // Over the whole catalogue: every kept row holds the text somewhere.
    SpreadsheetUi ui = new_spreadsheet_ui(Engine(all_commands()), {});
    ui.engine.new_untitled_workbook();
    const Json found = command_catalogue(ui, Json{{"search", "SAV"}});
    ASSERT_TRUE(found.is_array());
    bool has_save = false;
    for (const Json& row : found) {
        has_save = has_save || row["id"] == "file.save";
        EXPECT_NE(ascii_lower(row.dump()).find("sav"), std::string::npos) << row.dump();
    }
    EXPECT_TRUE(has_save);
    EXPECT_TRUE(command_catalogue(ui, Json{{"search", "zzqx"}}).empty());
}

}  // namespace kg::sheet::ui
