// kg-sheet exec BOOK.json COMMAND [ARGS_JSON] [--out FILE]: opens a native
// JSON workbook as the engine opens a document (calculated), runs one
// command through the command engine and prints {"result": ..., "saved":
// ...}. When the command changed the workbook it is written back to BOOK.json
// (or FILE) through a temporary file renamed over the old one, so a failure
// leaves the old file. A command error is printed on stderr with exit 1 and
// nothing is written.
#include <string>

#include "tools/cli/cli.h"
#include "components/engine/io/workbook_file.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"

namespace kg::cli {
namespace {

using namespace kg::sheet;

int cmd_exec(Args args) {
    std::string book, command, out;
    std::optional<std::string> args_text;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out") {
            if (i + 1 >= args.size()) return usage_error("--out needs a file");
            out = args[++i];
        } else if (book.empty()) {
            book = args[i];
        } else if (command.empty()) {
            command = args[i];
        } else if (!args_text) {
            args_text = args[i];
        } else {
            return usage_error("unexpected argument '" + args[i] + "'");
        }
    }
    if (book.empty() || command.empty()) return usage_error("exec takes BOOK.json COMMAND [ARGS_JSON]");
    Json command_args = Json::object();
    if (args_text) {
        auto parsed = parse_json(*args_text);
        if (!parsed.ok()) return usage_error("ARGS_JSON: " + parsed.error().message);
        command_args = std::move(*parsed);
    }
    auto wb = io::load_workbook_json_file(book);
    if (!wb.ok()) return fail(wb.error());

    Engine engine;
    engine.push_workbook(OpenWorkbook(std::move(*wb), book, book));
    const SharedWorkbook opened = engine.workbooks[0].workbook;
    const std::uint64_t doc_id = engine.workbooks[0].doc_id;
    const CmdResult result = execute_command(engine, command, std::move(command_args));
    if (!result.ok()) return fail(Error{"command_failed", result.error().text()});

    // The command may have closed or added documents; the opened one is
    // written when its workbook changed.
    bool saved = false;
    for (const OpenWorkbook& doc : engine.workbooks) {
        if (doc.doc_id != doc_id || doc.workbook == opened) continue;
        auto written = io::save_workbook_json_file(*doc.workbook, out.empty() ? book : out);
        if (!written.ok()) return fail(written.error());
        saved = true;
    }
    return print_json(Json{{"result", *result}, {"saved", saved}});
}

}  // namespace
}  // namespace kg::cli

KG_TOOL_COMMAND("exec", "BOOK.json COMMAND [ARGS_JSON] [--out FILE]",
                "run one command on a JSON workbook; a changed workbook is saved back (or to FILE)",
                kg::cli::cmd_exec)
