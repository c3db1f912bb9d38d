// Files the tool writes. A write that fails is reported under one code,
// "write_failed" (as a failed write to standard output is), with the
// system's message; a workbook the format cannot hold keeps its own code.
#pragma once

#include <string>

#include "base/result.h"
#include "components/model/workbook/workbook.h"

namespace kg::cli {

// `error` from writing a file, under the one code of a failed write.
kg::Error write_failure(kg::Error error);
// The workbook in the format of `path`'s extension, written over `path`;
// for "-" (standard output) in the format of `format_path`'s extension.
kg::Result<void> save_book(const kg::sheet::Workbook& workbook, const std::string& path,
                           const std::string& format_path = {});
// Whether a workbook saved as `format_path` is bytes a terminal cannot show.
bool binary_book(const std::string& format_path);

}  // namespace kg::cli
