// Chart pictures made by the Office.js add-in: a picture shape tagged
// KORVAGRAPH that carries its chart document in the tag KORVAGRAPHPAYLOAD
// (base64 of "{"/"[" JSON, of byte 0 + JSON, or of byte 1 + a zlib stream
// of JSON). The selected picture is turned back into a native chart at its
// place and size, and deleted.
//
// The payload is outside input, bounded as every read of a chart document
// is (chart::kChartDocumentLimits): its JSON at most that many bytes once
// inflated (inflating stops there, so a small stream that would inflate
// without end costs no more), the decoded bytes at most that and the format
// mark, the JSON read within the same limits, and a picture of at most 6000
// points a side. A chart whose stored text grew past the stored figure by
// edits made in place is still taken.
#pragma once

#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/engine/document/chart_document.h"
#include "src-pptx-com-addin/src/native/draw_report.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

inline constexpr std::string_view kTagOfficeChart = "KORVAGRAPH";
inline constexpr std::string_view kTagOfficePayload = "KORVAGRAPHPAYLOAD";
// The decoded payload: a format mark and a chart document's JSON text.
inline constexpr std::size_t kMaxPayloadBytes = chart::kChartDocumentLimits.max_bytes + 1;

// The payload's bytes from its text: blanks and "=" ignored, both base64
// alphabets. "damaged_payload" (not base64, or over kMaxPayloadBytes).
OpResult<std::string> decode_payload_base64(std::string_view text);
// The chart document a payload text carries; "damaged_payload" with the
// step that failed.
OpResult<Json> decode_chart_payload(std::string_view text);

// The one selected shape when it carries a non-blank KORVAGRAPH tag.
std::optional<ComPtr<IDispatch>> read_window_selection(IDispatch* application);
OpResult<NativeDrawReport> convert_office_chart_picture(IDispatch* application);

}  // namespace kg::addin
