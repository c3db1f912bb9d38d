// Converting the selected think-cell chart into a native chart in its place.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/src/native/draw_report.h"
#include "src-pptx-com-addin/src/native/op_error.h"
#include "src-pptx-com-addin/src/native/refit.h"

namespace kg::addin {

// A think-cell shape chosen as conversion target.
struct TcTarget {
    std::string shape_name;  // its THINKCELLSHAPEDONOTDELETE tag
    ComPtr<IDispatch> slide;
    double left = 0, top = 0, width = 0, height = 0;
    bool from_text_selection = false;
};

struct TcConverted {
    NativeDrawReport record;
    std::string chart_type;
    std::vector<std::string> notes;  // what the mapping could not carry over
    std::uint64_t deleted = 0;       // the think-cell chart's shapes deleted
    std::uint64_t version = 0;
    double read_ms = 0;
};

// The think-cell shapes of the selection (shapes or text), in range order;
// object-model failures give none.
std::vector<TcTarget> tc_targets_in_selection(IDispatch* application);
// The slide's top-level shapes whose think-cell tag is one of the names, in
// slide order. Errors: "powerpoint".
OpResult<std::vector<ComPtr<IDispatch>>> find_shapes_by_tc_names(IDispatch* slide, const std::vector<std::string>& names);
// Deletes the slide's shapes of those think-cell names (a failed Delete is
// logged and the next one tried); the number found.
std::uint64_t delete_tc_original_shapes(IDispatch* slide, const std::vector<std::string>& names);
// Whether a think-cell COM add-in is connected ("thinkcell..." ProgId).
bool tc_addin_connected(IDispatch* application);
// The union of the shapes' boxes (NaN coordinates passed over).
OpResult<FrameRect> shapes_bounding_rect(const std::vector<ComPtr<IDispatch>>& shapes);
// Replaces the document's `canvas` by the size that makes the drawing (built
// at the current canvas, 800 x 450 without one) fill the frame: two decimals,
// at least 40 points each way. A drawing without a size is refused
// ("unsupported_chart").
OpResult<void> fit_canvas_to_frame(Json& document, double drawing_width, double drawing_height, double frame_width,
                                   double frame_height);
// The bytes of the copy PowerPoint saved, read within the deck reader's
// bound. Errors: "unreadable_deck" (larger than that bound, refused on its
// size before it is read), "save_copy" (it cannot be read, or is no regular
// file: refused without waiting at its open).
OpResult<std::string> read_saved_deck_copy(const std::string& path);
// Errors: "not_tc", "powerpoint", "slide_show", "read_only", "save_copy",
// "no_frame", the reader's and mapper's codes, the native chart's refusals.
OpResult<TcConverted> convert_tc_chart(IDispatch* application);
Json tc_convert_reply_json(const OpResult<TcConverted>& outcome, double total_ms);
// The command under the wait cursor, its refusal or warnings logged; the
// reply, also kept as the last conversion (the ribbon state's "last_tc").
Json convert_with_wait_cursor(IDispatch* application);
// This thread's last conversion reply (none before the first).
std::optional<Json>& last_tc_conversion();

}  // namespace kg::addin
