// Chart pictures made by the Office.js add-in: a picture shape tagged
// KORVAGRAPH that carries its chart document in the tag KORVAGRAPHPAYLOAD
// (base64 of "{"/"[" JSON, of byte 0 + JSON, or of byte 1 + a zlib stream
// of JSON). The selected picture is turned back into a native chart at its
// place and size, and deleted.
//
// The payload is outside input: at most 1 MiB once base64 is read (checked
// on the text's length before anything is decoded), at most 1 MiB of JSON
// once inflated (inflating stops there), a document JSON read with the
// stored-document limits, and a picture of at most 6000 points a side.
#pragma once

#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/src/native/draw_report.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

inline constexpr std::string_view kTagOfficeChart = "KORVAGRAPH";
inline constexpr std::string_view kTagOfficePayload = "KORVAGRAPHPAYLOAD";
inline constexpr std::size_t kMaxPayloadBytes = std::size_t{1} << 20;

// The payload's bytes from its text: blanks and "=" ignored, both base64
// alphabets. "damaged_payload" (not base64, or over 1 MiB).
OpResult<std::string> decode_payload_base64(std::string_view text);
// The chart document a payload text carries; "damaged_payload" with the
// step that failed.
OpResult<Json> decode_chart_payload(std::string_view text);

// The one selected shape when it carries a non-blank KORVAGRAPH tag.
std::optional<ComPtr<IDispatch>> read_window_selection(IDispatch* application);
OpResult<NativeDrawReport> convert_office_chart_picture(IDispatch* application);

}  // namespace kg::addin
