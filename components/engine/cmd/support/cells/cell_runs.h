// The runs a cell text formatted in parts is drawn in, looked up while the
// grid or a page is drawn: the workbook's text -> markup table is searched
// in place (never copied) and each markup read once, the reading kept
// while that table lives.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "components/engine/io/xlsx/text_runs.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

using TextRuns = std::vector<io::TextRun>;

// The runs of `text` when the workbook keeps it formatted in parts; null
// for a plain text or markup that does not spell it. Safe from any thread.
std::shared_ptr<const TextRuns> formatted_text_runs(const Workbook& workbook, std::string_view text);

}  // namespace kg::sheet
