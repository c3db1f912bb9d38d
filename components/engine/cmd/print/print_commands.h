// The print module's routines: PDF export, printing (the PDF handed to the
// window's print dialog), the print preview's page list and page setup.
// Each takes the engine and the arguments (an object); the module's catalog
// binds them to their ids. Nothing outside the module includes this header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "components/core/cell_ref.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;

CmdResult cmd_file_export_pdf(Engine& engine, kg::Json args);
CmdResult cmd_file_print(Engine& engine, kg::Json args);
CmdResult cmd_file_print_preview(Engine& engine, kg::Json args);
CmdResult cmd_page_layout_page_setup(Engine& engine, kg::Json args);
// The page setup's `printArea` once read: the range, or the invalid-parameters
// error "`printArea` is not a range: `{text}`".
kg::Result<RangeRef, CmdError> print_area_or_error(const std::optional<RangeRef>& parsed, std::string_view text);

struct PrintJobOutput {
    std::string pdf;
    std::uint64_t pages = 0;
    bool cut = false;  // the sheets hold more pages than the job's limit
};
// The scope arguments read (errors name `command_id`), the plans made and
// drawn for the active workbook.
kg::Result<PrintJobOutput, CmdError> render_print_job(const Engine& engine, const kg::Json& args,
                                                      std::string_view command_id);

}  // namespace kg::sheet
