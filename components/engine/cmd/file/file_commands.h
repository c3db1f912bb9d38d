// The file module's routines: new workbooks (samples too), open, save,
// Save As, encoding, close, CSV and web-page export,
// document properties, the options report and window switching.
// Each takes the engine and the arguments (an object); the module's catalog
// binds them to their ids. Nothing outside the module includes this header:
// other code runs a command through execute_command.
#pragma once

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;

CmdResult cmd_file_new(Engine& engine, kg::Json args);
// {path} or {name?, base64} (plus password, csvAsText): reads the file into a
// new active document; without either asks for the "open" dialog.
CmdResult cmd_file_open(Engine& engine, kg::Json args);
// Writes the active document to `path` (else its own path) in the format of
// the extension; a ".pdf" target is handed to file.exportPdf. Only an xlsx or
// JSON save marks the document saved and moves its path.
CmdResult cmd_file_save(Engine& engine, kg::Json args);
// The document's bytes in `format` (an extension word) as base64.
CmdResult cmd_file_save_bytes(Engine& engine, kg::Json args);
// Closes the active document; a changed one only with {force: true}.
CmdResult cmd_file_close(Engine& engine, kg::Json args);
// The active sheet (or `sheet`) written as CSV or as a web page.
CmdResult cmd_file_export_csv(Engine& engine, kg::Json args);
CmdResult cmd_file_export_html(Engine& engine, kg::Json args);
CmdResult cmd_window_activate(Engine& engine, kg::Json args);
// With a text `path`, exactly `file.save` with the same arguments (run through
// execute_command as its part, so its own checks hold and the log holds the
// Save As line alone); without one, the
// "saveAs" dialog is asked for and the result is null.
CmdResult cmd_file_save_as(Engine& engine, kg::Json args);
// Sets each document property given as text; answers all six.
CmdResult cmd_file_properties(Engine& engine, kg::Json args);
// Asks the window for its Options dialog and answers the active workbook's
// calculation settings (null without a workbook).
CmdResult cmd_file_options(Engine& engine, kg::Json args);

}  // namespace kg::sheet
