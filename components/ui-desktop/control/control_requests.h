// The frame's half of the control channel: once per frame the queued
// requests are taken and carried out through the same roads a user's
// clicks, keys and menus take (the UI command road, the engine, synthetic
// input fed to the toolkit as if it came from the system); each answer goes
// back to its waiting connection. Also here: the command catalogue, the UI
// inspection snapshot and the screenshots that are answered frames later.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/json.h"
#include "components/ui-desktop/control/control_transport.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "toolkit/core/context.h"
#include "toolkit/core/input.h"

namespace kg::sheet::ui {

// Bounds on the synthetic input one request may queue, and on all of it
// waiting for frames.
inline constexpr std::int64_t kMaxClickCount = 16;
inline constexpr std::int64_t kMaxDragSteps = 1000;
inline constexpr std::size_t kMaxQueuedInputBatches = 4096;
// A capture is sent once the request has waited this many frames (the
// panels settled) and the frame before painted what the one before it
// painted (nothing moves: no animation, no blink, no text coming in), or,
// on a window that never stops moving (marching ants), once it has waited
// the most frames; its picture comes in the next frame's input. A reply
// still waiting at its deadline fails only once its capture has been sent
// and that many frames have run since without its picture: the window
// presents no frames. Frames slowed by a loaded machine are waited for,
// however long they take.
inline constexpr std::uint32_t kScreenshotFramesBeforeCapture = 3;
inline constexpr std::uint32_t kScreenshotMostFramesBeforeCapture = 8;
inline constexpr double kScreenshotDeadlineMs = 8000;
inline constexpr std::uint32_t kScreenshotFramesAfterCapture = 3;
inline constexpr const char* kScreenshotTimeoutText =
    "no frame was presented before the screenshot timeout; make the window visible, use `ui.focus`, then retry "
    "`ui.screenshot`";

Json control_success_reply(Json value);
Json control_error_reply(std::string message);
Json control_error_reply_text(std::string_view message);
// The message of a refused commit: the queued message, else "could not commit".
std::string commit_result_message(const std::optional<std::string>& message);
// The toolkit's key names first, then the aliases ("esc", "return", "f2" …).
std::optional<toolkit::Key> parse_key_name(const std::optional<std::string>& text);

// A screenshot whose answer waits for a rendered frame.
struct DeferredScreenshot {
    std::optional<std::string> path;
};
// An `app.open` whose workbook shows its first screen: answered once the
// whole read of document `doc_id` has ended.
struct DeferredOpen {
    std::uint64_t doc_id = 0;
    std::string path;
};
// A save, export or print waiting for the book's calculation
// (SpreadsheetUi::output_wait): answered once it has run or ended unrun.
// The requests after it are served meanwhile: the window keeps answering.
struct DeferredOutput {
    std::uint64_t serial = 0;
};
// A `ui.frame` that waits: answered at the end of frame `frame` (the one
// that took it and `frames` more), so a client that waits N frames sends one
// request instead of one per frame.
struct DeferredFrame {
    std::uint64_t frame = 0;
};
// The most frames one `ui.frame` waits for.
inline constexpr std::int64_t kMaxFramesWaited = 600;
using ControlOutcome = std::variant<Json, DeferredScreenshot, DeferredOpen, DeferredOutput, DeferredFrame>;
struct PendingOutputReply {
    std::shared_ptr<ReplySender> reply;
    std::uint64_t serial = 0;
};
struct PendingOpenReply {
    std::shared_ptr<ReplySender> reply;
    DeferredOpen open;
};
struct PendingFrameReply {
    std::shared_ptr<ReplySender> reply;
    std::uint64_t frame = 0;
};

// The screenshot requests across frames.
struct PendingCapture {
    std::uint64_t id = 0;
    std::uint32_t frames = 0;
};
struct PendingScreenshotReply {
    std::shared_ptr<ReplySender> reply;
    std::optional<std::string> path;
    std::uint64_t id = 0;
    double deadline = 0;
    std::uint32_t frames_after_capture = 0;  // frames run since its capture was sent
};
struct ControlChannelState {
    std::shared_ptr<ControlRequestQueue> queue;
    // Requests taken from the queue, in the order sent, that wait for the
    // synthetic input sent before them (see drain_control_requests).
    std::deque<ControlRequest> held;
    std::uint64_t screenshot_counter = 0;
    std::vector<PendingCapture> pending_captures;
    std::vector<PendingScreenshotReply> pending_screenshot_replies;
    std::optional<PendingOpenReply> pending_open;  // the requests after it wait
    std::optional<PendingOutputReply> pending_output;
    std::vector<PendingFrameReply> pending_frames;  // `ui.frame` waits, answered as their frames end
    // Whether the window's last frame painted anything new (asked during a
    // frame, of the one before it); none where the window cannot tell: a
    // capture then waits for the frame count alone.
    std::function<bool()> last_frame_painted;
};

// Hands the queue to the UI state and sets its two per-frame steps;
// `last_frame_painted` as ControlChannelState's.
std::shared_ptr<ControlChannelState> install_control_channel(SpreadsheetUi& ui, std::shared_ptr<ControlRequestQueue> queue,
                                                             std::function<bool()> last_frame_painted = {});

// What each of the channel's own methods takes. A member outside its list,
// or of the wrong kind, is refused with its own error before anything runs:
// a request that did nothing is never answered as done. (The engine's
// commands, run through "command" or as methods of their own, check their
// arguments themselves.) Debug builds also stop a handler that reads a
// member its method's row leaves out.
enum class ControlParamKind : std::uint8_t { Number, Count, Text, Flag, Any };
struct ControlParamSpec {
    std::string_view name;
    ControlParamKind kind;
    bool required = false;
};
struct ControlMethodParams {
    std::string_view method;
    std::vector<ControlParamSpec> params;
    bool modifiers = false;  // the keyboard's: alt, ctrl, shift, cmd
    bool open = false;       // other members are handed on whole (a dialog's arguments)
};
const std::vector<ControlMethodParams>& control_method_params();

// One request on the frame.
ControlOutcome control_request(SpreadsheetUi& ui, toolkit::Context& ctx, std::string_view method, const Json& params);
// The error of a request whose params its method does not take: not an
// object, a member the method does not know, one of the wrong kind (a text
// for a number, a number out of a float's range), or a position left out.
// None for a method whose params pass, or whose arguments are not the
// channel's own (an engine command's).
std::optional<std::string> refused_control_params(std::string_view method, const Json& params);
// Carries out the requests waiting, in the order they came. Synthetic input
// is queued at once; any other request waits until the input sent before it
// has been taken by a frame that ran to its end, so that it sees (or acts
// after) what that input did: a client that clicks and then asks gets the
// window after the click.
void drain_control_requests(SpreadsheetUi& ui, ControlChannelState& channel, toolkit::Context& ctx);
// Whether the method queues synthetic input.
bool is_input_method(std::string_view method);
void register_screenshot(ControlChannelState& channel, double now, ReplySender reply, std::optional<std::string> path);
void issue_pending_screenshots(ControlChannelState& channel, toolkit::Context& ctx);
void finish_screenshots(ControlChannelState& channel, toolkit::Context& ctx, double now);
// Answers the `ui.frame` waits whose frame is this one; asks for the next
// frame while any waits.
void finish_frame_waits(ControlChannelState& channel, toolkit::Context& ctx);
Json screenshot_reply(const toolkit::Image& image, const std::optional<std::string>& path);

// Synthetic input: a click is a pointer move, then `count` presses and
// releases in one batch; a drag is a move, a press, `steps` moves and a
// release, one batch each.
void synthesize_click(SpreadsheetUi& ui, toolkit::Point at, bool secondary, std::uint32_t count, toolkit::Modifiers m);
// `hold`: the button stays down at the end (a later "ui.release" lets go),
// so that a client can look at the window in the middle of a drag.
void synthesize_drag(SpreadsheetUi& ui, toolkit::Point from, toolkit::Point to, std::uint32_t steps, toolkit::Modifiers m,
                     bool hold = false);

Json command_catalogue(const SpreadsheetUi& ui, const Json& params);
bool catalogue_row_matches(const Json& row, std::string_view needle);
Json ui_state_to_json(const UiState& state);
Json ui_inspection_snapshot(const SpreadsheetUi& ui, const toolkit::Context& ctx);

}  // namespace kg::sheet::ui
