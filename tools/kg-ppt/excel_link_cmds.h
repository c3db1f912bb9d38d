// kg-ppt's Excel link commands, shared with the `link` command, which takes
// a workbook and a range in place of the charts of a shared value scale.
#pragma once

#include "tools/cli/cli.h"

namespace kg::cli {

// link DECK.pptx REF BOOK.xlsx SHEET!RANGE [--orientation rows|columns]
bool is_excel_link_request(const Args& args);
int cmd_excel_link(Args args);

}  // namespace kg::cli
