// kg-sheet pdf BOOK OUT.pdf [--sheet NAME]: opens a workbook file (JSON or any
// format the spreadsheet reads) as the engine opens a document and exports the active sheet (or
// the named one) as PDF through the `file.exportPdf` command, honouring the
// sheet's page setup. Prints {"pages", "bytes", "path"} and, when the read
// lost something of the book (a second print range, a page order), its
// "warnings", each also on standard error; for OUT "-" the
// document goes to standard output (never to a terminal) and that report to
// standard error. A PDF cut at the page limit is written, its report holds
// "cut", the cut is said on standard error and the exit status is 1.
#include <string>

#include "base/base64.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/ui-desktop/theme/print_text_fonts.h"
#include "tools/cli/cli.h"
#include "tools/kg-sheet/read_book.h"

namespace kg::cli {
namespace {

using namespace kg::sheet;

// A document cut short is no success: the cut is said on standard error.
bool report_cut(const Json& result) {
    const auto cut = result.find("cut");
    if (cut == result.end() || !cut->is_object()) return false;
    warn(Error{"output_cut", cut->value("message", std::string("the output was cut"))});
    return true;
}

int cmd_pdf(Args args) {
    std::string book_path, out_path;
    std::optional<std::string> sheet_name;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--sheet") {
            if (i + 1 >= args.size()) return usage_error("--sheet needs a sheet name");
            sheet_name = args[++i];
        } else if (book_path.empty()) {
            book_path = args[i];
        } else if (out_path.empty()) {
            out_path = args[i];
        } else {
            return usage_error("unexpected argument '" + args[i] + "'");
        }
    }
    if (book_path.empty() || out_path.empty()) return usage_error("pdf takes BOOK.json OUT.pdf [--sheet NAME]");
    if (auto allowed = check_output(out_path, OutputKind::binary); !allowed) return fail(allowed.error());
    // Text the standard fonts cannot carry prints in the machine's faces.
    hand_print_text_fonts_to_pdf();
    auto read = read_book(book_path);
    if (!read.ok()) return fail(read.error());
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(std::move(read->workbook), book_path, book_title(book_path)));
    warn_if_calculation_stopped(engine.workbooks[0].calc);
    if (sheet_name) {
        const auto index = sheet_index_by_name(*engine.workbooks[0].workbook, *sheet_name);
        if (!index) return fail(Error{"no_such_sheet", "no sheet named `" + *sheet_name + "`"});
        engine.workbooks[0].set_active_sheet(static_cast<std::uint32_t>(*index));
    }
    if (!is_standard_output(out_path)) {
        const CmdResult result = execute_command(engine, "file.exportPdf", Json{{"path", out_path}});
        if (!result.ok()) return fail(Error{"command_failed", result.error().text()});
        Json output = *result;
        add_warnings(output, read->warnings);
        const int printed = print_json(output);
        return report_cut(*result) ? 1 : printed;
    }
    // Without a path the command answers with the document's bytes.
    CmdResult result = execute_command(engine, "file.exportPdf", Json::object());
    if (!result.ok()) return fail(Error{"command_failed", result.error().text()});
    auto pdf = base64_decode((*result)["base64"].get<std::string>());
    if (!pdf.ok()) return fail(pdf.error());
    if (auto written = write_output(out_path, *pdf, OutputKind::binary); !written) return fail(written.error());
    result->erase("base64");
    (*result)["path"] = out_path;
    add_warnings(*result, read->warnings);
    const int printed = print_json(*result, report_stream(out_path));
    return report_cut(*result) ? 1 : printed;
}

}  // namespace
}  // namespace kg::cli

KG_TOOL_COMMAND("pdf", "BOOK OUT.pdf [--sheet NAME]",
                "export the active (or named) sheet of a workbook (.json, .xlsx, ...) as PDF, as its page setup says; "
                "OUT - is standard output",
                kg::cli::cmd_pdf)
