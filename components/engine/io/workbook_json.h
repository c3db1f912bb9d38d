// The native JSON workbook: the whole document written as text and read back
// into the workbook model.
//
// Writing is a pure function of the workbook: the same workbook always gives
// the same bytes. Reading takes the whole text in one pass (no tree of the
// document) and returns the workbook or one error naming the fault and its
// line and column; nothing partly read survives a failure.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "components/engine/io/json_reader.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet::io {

// The most a JSON workbook may take: what a workbook file may hold, so that
// every text written reads back. One long text used by many cells is
// written at every use and meets this bound long before memory runs out.
inline constexpr std::uint64_t kMaxWorkbookJsonBytes = std::uint64_t{2} << 30;

// Every sheet object is written (comments and hyperlinks on cells past the
// sheet's last row or column, which have no A1 key, are left out). Error
// "file_too_large" past `max_bytes`.
kg::Result<std::string> write_workbook_json(const Workbook& workbook,
                                            std::uint64_t max_bytes = kMaxWorkbookJsonBytes);
// The same text handed to `drain` in pieces of about 1 MiB, never held
// whole; `drain` answers false to stop (its own error is the caller's to
// keep; the result is then "io_error").
kg::Result<void> write_workbook_json_to(const Workbook& workbook, const std::function<bool(std::string_view)>& drain,
                                        std::uint64_t max_bytes = kMaxWorkbookJsonBytes);

// The whole text as one workbook. Cells outside the sheet (row 1048576 or
// column 16384 and beyond), a row filed under the wrong band and arrays
// whose element count is not rows x columns are refused at the value.
kg::Result<Workbook, JsonReadError> read_workbook_json(std::string_view text);

}  // namespace kg::sheet::io
