/*
 * Decides whether a chart may be changed now and words the refusal when it may not. Each check
 * gives true or an OpError with a code and a message, and stops at the first obstacle it meets.
 * The wait for a text edit works through the callbacks handed to it, while the redraw and notice
 * helpers take theirs from the calling thread's own state. The undo count is kept per thread as
 * well, so a caller sees only the entries started on its own thread.
 */
#include "src-pptx-com-addin/src/native/checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>
#include <variant>

#include "base/try.h"
#include "base/utf8.h"
#include "platform/com/bstr.h"
#include "src-pptx-com-addin/com/om_args.h"
#include "src-pptx-com-addin/host/env.h"
#include "src-pptx-com-addin/host/host_clock.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/host/thread_session.h"

namespace kg::addin {

using namespace kg::platform::com;

namespace {

// False for characters that would be invisible or break the line in a message: control codes, the
// soft hyphen, zero-width and direction marks, line and paragraph separators, the byte order mark
// and private use.
bool printable(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
    if (c == 0xAD || (c >= 0x200B && c <= 0x200F) || c == 0x2028 || c == 0x2029 || c == 0xFEFF) return false;
    if (c >= 0xE000 && c <= 0xF8FF) return false;  // private use
    return true;
}

}  // namespace

std::string quote_tag_text(std::string_view text) {
    std::string out = "\"";
    for (std::size_t pos = 0; pos < text.size();) {
        // Moves pos past the character it reads; the loop has no other step.
        const char32_t c = next_scalar(text, pos);
        switch (c) {
            // Here continue goes on to the next character, while the break in default leaves only
            // the switch and leads to the printable test.
            case '"': out += "\\\""; continue;
            case '\\': out += "\\\\"; continue;
            case 0: out += "\\0"; continue;
            case '\t': out += "\\t"; continue;
            case '\r': out += "\\r"; continue;
            case '\n': out += "\\n"; continue;
            default: break;
        }
        if (!printable(c)) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(c));
            out += buf;
            continue;
        }
        append_utf8(out, c);
    }
    return out + "\"";
}

OpResult<bool> check_stored_format(const NativeTags& tags, std::string_view chart_id) {
    TagValue v = parse_native_tag_value(tags.marker);
    if (std::holds_alternative<TagOne>(v)) return true;
    if (std::holds_alternative<TagEmpty>(v)) return OpError{"not_found", "not a native chart"};
    if (auto* n = std::get_if<TagNumber>(&v)) {
        std::string message = "this chart was made by a newer version of Korvagraph (format " + std::to_string(n->value) +
                              "; this add-in knows 1); it is shown as it is and cannot be edited here";
        write_log("WARN", "refused to edit pptcom:" + std::string(chart_id) + ": " + message);
        return OpError{"newer_version", message};
    }
    // std::get throws unless the value is a TagText, so a further kind of tag value needs its own
    // branch above.
    return OpError{"unreadable_chart", "the chart's format tag " + quote_tag_text(std::get<TagText>(v).text) +
                                           " is not one this add-in reads"};
}

std::optional<bool> variant_is_true(Variant value) {
    bool b = false;
    if (FAILED(VariantToBoolean(*value, &b))) return std::nullopt;
    return b;
}

// Reads run from the application to the presentation. A failed read of the slide show count or of
// ReadOnly ends the check with a PowerPoint error, whereas Final refuses only when it was read and
// converts to true.
OpResult<bool> check_presentation_editable(IDispatch* application, IDispatch* presentation) {
    auto shows = dispatch_get_object(application, "SlideShowWindows");
    if (!shows) return powerpoint_error(std::move(shows).error());
    auto count = dispatch_get_f64(shows->get(), "Count");
    if (!count) return powerpoint_error(std::move(count).error());
    if (*count > 0) return OpError{"slide_show", "a slide show is running; charts are not changed during a slide show"};
    auto read_only = dispatch_get_f64(presentation, "ReadOnly");
    if (!read_only) return powerpoint_error(std::move(read_only).error());
    if (om_count(*read_only) == -1) return OpError{"read_only", "the presentation is read-only"};
    auto final = dispatch_invoke(presentation, "Final", kCallFlags);
    if (final && variant_is_true(std::move(*final)) == std::optional<bool>(true))
        return OpError{"read_only", "the presentation is marked as final"};
    return true;
}

namespace {
struct TextEditWatchPart {
    TextEditWatch watch;
};
}  // namespace

TextEditWatch& text_edit_watch_tls() { return this_thread_part<TextEditWatchPart>().watch; }

void defer_redraw_until_text_edit_ends(std::string_view chart_ref) {
    // Binds by reference to the watch's callback and tests it, so a thread without an installed
    // callback does nothing.
    if (const auto& note = text_edit_watch_tls().chart_changed) note(chart_ref);
}

void show_chart_notice(std::string_view chart_ref, std::string_view message) {
    if (const auto& show = text_edit_watch_tls().show_chart_notice) show(chart_ref, message);
}

OpResult<bool> wait_for_text_edit_end(std::string_view chart_ref, const TextEditWatch& watch) {
    // Without a text_edit_open callback no edit counts as open, and the change goes ahead at once.
    auto open = [&] { return watch.text_edit_open && watch.text_edit_open(chart_ref); };
    if (!open()) return true;
    // The wait below handles messages, so it is not entered while the caller holds the overlay's
    // state; the change is refused immediately instead.
    if (watch.overlay_state_in_use && watch.overlay_state_in_use())
        return OpError{"editing_text", "this chart's text is being edited in PowerPoint; the change was not made"};
    const std::string ref(chart_ref);
    write_log("INFO", "a change to " + ref + " waits: its text is being edited");
    const double start = host_clock().now_ms();
    if (!open()) return true;
    // Time spent up to here is taken off the wait. With start at 1000 and e0 of 20, a clock
    // reading of 1520 gives t = 500.
    const double e0 = host_clock().now_ms() - start;
    while (true) {
        // Asked before the time is looked at, so an edit found closed lets the change go on even
        // when t has already passed the limit.
        const bool still_open = open();
        const double t = host_clock().now_ms() - start - e0;
        if (!still_open) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.0f", t);
            write_log("INFO", "a change to " + ref + " goes on: the text edit ended after " + buf + " ms");
            return true;
        }
        if (t >= kTextEditWaitMs) break;
        // With no pump the thread sleeps 50 ms a round, and the comma expression then yields true
        // to keep the loop going.
        bool go_on = watch.pump_messages_once ? watch.pump_messages_once()
                                              : (std::this_thread::sleep_for(std::chrono::milliseconds(50)), true);
        if (!go_on) break;
    }
    write_log("WARN", "a change to " + ref + " was not made: its text was still being edited after 60 s");
    return OpError{"editing_text",
                   "this chart's text was still being edited in PowerPoint after 60 s; the change was not made, try "
                   "again once the edit is left"};
}

OpResult<bool> check_series_data_shape(const Json* value) {
    if (!value || !value->is_array()) return OpError{"invalid_value", "seriesData is a list of rows"};
    // Starts false for an empty list, and one row that is not a list turns it false for good: []
    // and [[1], 2] are refused, while [[]] passes because cells are not looked at.
    bool rows = !value->empty();
    for (const auto& row : *value) rows = rows && row.is_array();
    if (!rows) return OpError{"invalid_value", "seriesData is a non-empty list of rows, each a list of cells"};
    return true;
}

namespace {
struct UndoEntryCount {
    std::uint64_t count = 0;
};
}  // namespace

std::uint64_t& undo_entry_count_tls() { return this_thread_part<UndoEntryCount>().count; }

ComResult<bool> start_undo_entry(IDispatch* application) {
    // Raised before the call, since KG_TRY returns early on failure and the attempt must still
    // count.
    ++undo_entry_count_tls();
    KG_TRY(dispatch_invoke(application, "StartNewUndoEntry", kCallFlags));
    return true;
}

}  // namespace kg::addin
