// Inserting a native chart: a new id, the engine's drawing, one undo entry,
// the element shapes drawn and grouped, the tags written, the report.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "base/json.h"
#include "src-pptx-com-addin/src/native/draw_report.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

struct InsertOptions {
    std::optional<std::pair<double, double>> position;  // top-left in points; centred when absent
    std::optional<std::int32_t> slide_index;            // 1-based; the shown slide when absent
    std::optional<Json> document;                       // the default document when absent
    bool select = false;
};

OpResult<NativeDrawReport> insert_native_chart(IDispatch* application, const InsertOptions& options);

}  // namespace kg::addin
