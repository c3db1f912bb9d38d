// The sheet-link protocol between the add-in and the data-sheet program,
// version 4: one JSON object a line (compact, keys sorted, a line feed at
// the end) with "v" and "type" beside the message's own fields. Both
// directions are here; each side builds what it writes and reads what the
// other writes. Readers take outside input: a line is bounded in size and
// nesting and a bad one gives an error text, never a crash.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/json.h"
#include "base/result.h"

namespace kg::sheet::link {

inline constexpr std::int64_t kSheetLinkVersion = 4;
// The longest line either side reads (a chart document is at most 1 MiB;
// a changed message carries its data and sheet cells, a state its grid).
inline constexpr std::size_t kMaxLinkLineBytes = 16u << 20;
inline constexpr int kMaxLinkDepth = 64;

// The data-sheet window's outer rectangle [left, top, width, height] in
// screen pixels.
using WindowPlace = std::array<std::int32_t, 4>;

// Add-in to data sheet.
struct OpenMessage {
    std::string chart_ref;
    Json document;
    std::string title;
    std::optional<WindowPlace> place;
};
struct SwitchMessage {
    std::string chart_ref;
    Json document;
    std::string title;
};
struct CloseMessage {};
struct OwnerMessage {
    std::int64_t hwnd = 0;
};
struct QuitMessage {};
struct QueryMessage {
    std::uint64_t id = 0;
};
struct FailedMessage {
    std::string chart_ref;
    std::uint64_t seq = 0;
    std::string message;
};
struct FollowMessage {
    bool shown = false;
    std::optional<WindowPlace> place;
};
using AddinMessage = std::variant<OpenMessage, SwitchMessage, CloseMessage, OwnerMessage, QuitMessage, QueryMessage,
                                  FailedMessage, FollowMessage>;

// Data sheet to add-in.
struct ReadyMessage {
    std::uint32_t pid = 0;  // the low 32 bits of what was sent
    std::int64_t hwnd = 0;
};
struct OpenedMessage {
    std::string chart_ref;
    double ms = 0;  // NaN when none was sent
};
struct ChangedMessage {
    std::string chart_ref;
    std::int64_t seq = 0;
    Json series_data;
    Json sheet;
    std::optional<bool> transposed;
};
struct ClosedMessage {
    std::optional<std::string> chart_ref;
    std::string why;
};
struct ErrorMessage {
    std::string message;
};
struct StateMessage {
    std::uint64_t id = 0;
    std::optional<std::string> chart_ref;
    bool visible = false;
    Json cells;
    std::optional<std::string> notice;
};
struct OpenSourceMessage {
    std::string chart_ref;
};
using HelperMessage = std::variant<ReadyMessage, OpenedMessage, ChangedMessage, ClosedMessage, ErrorMessage,
                                   StateMessage, OpenSourceMessage>;

// The message's "type" text.
std::string_view addin_message_type(const AddinMessage& message);
std::string_view helper_message_type(const HelperMessage& message);

// {"v": 4, "type": type} with every member of `fields`, compact, and a line
// feed. The fields are taken, not copied: a message's cells or document
// may be most of a line of 16 MiB.
std::string frame_link_message(std::string_view type, Json fields);
// The type and the whole object of one line, or the error text.
struct LinkEnvelope {
    std::string type;
    Json object;
};
Result<LinkEnvelope, std::string> parse_link_envelope(std::string_view line);
// The "place" member: none (absent or null), a place, or the error text.
Result<std::optional<WindowPlace>, std::string> parse_window_place(const Json& object);

std::string build_to_helper_message(const AddinMessage& message);
std::string build_to_addin_message(const HelperMessage& message);
// One line without its line feed.
Result<AddinMessage, std::string> parse_to_helper_message(std::string_view line);
Result<HelperMessage, std::string> parse_to_addin_message(std::string_view line);

std::string to_helper_pipe_name(std::string_view base);
std::string to_addin_pipe_name(std::string_view base);

}  // namespace kg::sheet::link
