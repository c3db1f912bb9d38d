// kg-sheet exec BOOK.json COMMAND [ARGS_JSON] [--out FILE]: opens a native
// JSON workbook as the engine opens a document (calculated), runs one
// command through the command engine and prints {"result": ..., "saved":
// ...}. A command error is printed on stderr with exit 1 and nothing is
// written.
//
// kg-sheet exec BOOK.json --script FILE|- [--out FILE]: runs a script of
// commands on the one opened document, in one process: one JSON object per
// line, {"command": id, "args": {...}} (args optional, no other key), blank
// lines skipped.
// Each other line gets one reply line on stdout, in order: {"result": ...}
// or {"error": {"code", "line", "message"}}, and a bad line (not JSON, not
// such an object) is answered the same way and the script goes on. A last
// line {"saved": bool} closes the output. The exit status is 1 when any line
// failed. A script over 10,000 lines or with a line over 1 MiB is refused
// whole before any command runs.
//
// Either way, when the opened workbook changed it is written once at the
// end, back to BOOK.json (or FILE), through a temporary file renamed over
// the old one, so a failure leaves the old file. The read's warnings go to
// stderr and into the output ("warnings"); a workbook read with warnings
// lost content and is not written back over BOOK.json unless --repair is
// given (the command still runs; the refusal fails it with exit 1).
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/cli/cli.h"
#include "tools/kg-sheet/written_files.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/io/workbook_file.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/ui-desktop/theme/print_text_fonts.h"
#include "tools/kg-sheet/read_book.h"

namespace kg::cli {
namespace {

using namespace kg::sheet;

constexpr std::size_t kMaxScriptLines = 10'000;
constexpr std::size_t kMaxScriptLineBytes = 1u << 20;

struct OpenedBook {
    Engine engine{all_commands()};
    SharedWorkbook opened;
    std::uint64_t doc_id = 0;
    std::string read_path;
    std::vector<std::string> warnings;  // the read's
    bool repair = false;                // --repair: a damaged read may be saved over its file
};

// Writes the opened document when its workbook changed (the commands may
// have closed or added documents); answers whether it wrote.
Result<bool> save_if_changed(const OpenedBook& book, const std::string& path) {
    bool saved = false;
    for (const OpenWorkbook& doc : book.engine.workbooks) {
        // Standard output always gets the workbook: it is the output asked for.
        if (doc.doc_id != book.doc_id || (doc.workbook == book.opened && !is_standard_output(path))) continue;
        if (auto allowed = check_save_over_read(book.read_path, book.warnings, path, book.repair); !allowed.ok())
            return allowed.error();
        auto written = save_book(*doc.workbook, path, book.read_path);
        if (!written.ok()) return written.error();
        saved = true;
    }
    return saved;
}

std::string_view error_code(const CmdError& error) {
    switch (error.kind) {
    case CmdErrorKind::UnknownCommand: return "unknown_command";
    case CmdErrorKind::Unavailable: return "unavailable";
    case CmdErrorKind::InvalidParams: return "invalid_params";
    case CmdErrorKind::NoWorkbook: return "no_workbook";
    case CmdErrorKind::Internal: return "internal";
    case CmdErrorKind::Message: break;
    }
    return "command_failed";
}

// A failed command's message; an unknown command's with the nearest ids.
std::string error_text(const Engine& engine, const CmdError& error, std::string_view id) {
    std::string text = error.text();
    if (error.kind == CmdErrorKind::UnknownCommand) {
        std::vector<std::string> ids;
        for (const CommandSpec& spec : engine.commands) ids.push_back(spec.id);
        text += nearest_note(ids, id);
    }
    return text;
}

Json error_reply(std::string_view code, std::size_t line, std::string message) {
    return Json{{"error", Json{{"code", code}, {"line", line}, {"message", std::move(message)}}}};
}

bool print_line(const Json& value, std::ostream& out) {
    out << value.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    return out.good();
}

// The script's lines, or an error when it is over the limits.
Result<std::vector<std::string_view>> script_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.size() > kMaxScriptLineBytes)
            return Error{"script_too_large", "line " + std::to_string(lines.size() + 1) + " exceeds 1 MiB"};
        if (lines.size() == kMaxScriptLines)
            return Error{"script_too_large", "the script has more than 10000 lines"};
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// One script line: the reply, and whether the line succeeded.
std::pair<Json, bool> run_script_line(Engine& engine, std::string_view line, std::size_t number) {
    auto parsed = parse_json(line);
    if (!parsed.ok()) return {error_reply("bad_script_line", number, "not JSON: " + parsed.error().message), false};
    const Json& entry = *parsed;
    const auto command = entry.is_object() ? entry.find("command") : entry.end();
    if (!entry.is_object() || command == entry.end() || !command->is_string())
        return {error_reply("bad_script_line", number, "expected {\"command\": id, \"args\": {...}}"), false};
    // A misspelt key ("params" for "args") would run the command without
    // what the line meant to give it.
    for (const auto& [key, value] : entry.items()) {
        if (key != "command" && key != "args")
            return {error_reply("bad_script_line", number,
                                "unknown key \"" + key + "\" (a line has \"command\" and \"args\")"),
                    false};
    }
    Json args = Json::object();
    if (const auto given = entry.find("args"); given != entry.end() && !given->is_null()) {
        if (!given->is_object()) return {error_reply("bad_script_line", number, "\"args\" must be an object"), false};
        args = *given;
    }
    CmdResult result = execute_command(engine, command->get<std::string>(), std::move(args));
    if (!result.ok())
        return {error_reply(error_code(result.error()), number,
                            error_text(engine, result.error(), command->get<std::string>())),
                false};
    return {Json{{"result", std::move(*result)}}, true};
}

int run_script(OpenedBook& book, const std::string& script_path, const std::string& save_path) {
    auto text = read_input(script_path);
    if (!text.ok()) return fail(text.error());
    auto lines = script_lines(*text);
    if (!lines.ok()) return fail(lines.error());

    bool all_ok = true;
    bool written = true;
    for (std::size_t i = 0; i < lines->size(); ++i) {
        const std::string_view line = (*lines)[i];
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        auto [reply, ok] = run_script_line(book.engine, line, i + 1);
        all_ok = all_ok && ok;
        written = print_line(reply, report_stream(save_path)) && written;
    }
    auto saved = save_if_changed(book, save_path);
    if (!saved.ok()) return fail(saved.error());
    Json last{{"saved", *saved}};
    add_warnings(last, book.warnings);
    written = print_line(last, report_stream(save_path)) && written;
    return all_ok && written ? 0 : 1;
}

int cmd_exec(Args args) {
    std::string book_path, command, out;
    std::optional<std::string> args_text, script;
    bool repair = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--repair") {
            repair = true;
        } else if (args[i] == "--out" || args[i] == "--script") {
            if (i + 1 >= args.size()) return usage_error(args[i] + " needs a file");
            if (args[i] == "--out") out = args[i + 1];
            else script = args[i + 1];
            ++i;
        } else if (book_path.empty()) {
            book_path = args[i];
        } else if (command.empty() && !script) {
            command = args[i];
        } else if (!args_text && !script) {
            args_text = args[i];
        } else {
            return usage_error("unexpected argument '" + args[i] + "'");
        }
    }
    if (script && !command.empty()) return usage_error("exec takes a COMMAND or --script, not both");
    if (book_path.empty() || (command.empty() && !script))
        return usage_error("exec takes BOOK.json COMMAND [ARGS_JSON] or BOOK.json --script FILE");
    Json command_args = Json::object();
    if (args_text) {
        auto parsed = parse_json(*args_text);
        if (!parsed.ok()) return usage_error("ARGS_JSON: " + parsed.error().message);
        command_args = std::move(*parsed);
    }
    if (auto allowed = check_output(out, binary_book(book_path) ? OutputKind::binary : OutputKind::text); !allowed)
        return fail(allowed.error());
    auto read = read_book(book_path);
    if (!read.ok()) return fail(read.error());

    OpenedBook book;
    book.read_path = book_path;
    book.warnings = std::move(read->warnings);
    book.repair = repair;
    book.engine.push_workbook(OpenWorkbook(std::move(read->workbook), book_path, book_title(book_path)));
    book.opened = book.engine.workbooks[0].workbook;
    book.doc_id = book.engine.workbooks[0].doc_id;
    warn_if_calculation_stopped(book.engine.workbooks[0].calc);
    const std::string save_path = out.empty() ? book_path : out;
    // A command that writes a PDF (file.exportPdf, a save as .pdf) prints as
    // `kg-sheet pdf` does: in the cells' faces, every character carried.
    hand_print_text_fonts_to_pdf();
    if (script) return run_script(book, *script, save_path);

    const CmdResult result = execute_command(book.engine, command, std::move(command_args));
    if (!result.ok())
        return fail(Error{std::string(error_code(result.error())), error_text(book.engine, result.error(), command)});
    auto saved = save_if_changed(book, save_path);
    if (!saved.ok()) return fail(saved.error());
    Json output{{"result", *result}, {"saved", *saved}};
    add_warnings(output, book.warnings);
    return print_json(output, report_stream(save_path));
}

}  // namespace
}  // namespace kg::cli

KG_TOOL_COMMAND("exec", "BOOK.json (COMMAND [ARGS_JSON] | --script FILE) [--out FILE] [--repair]",
                "run one command, or a script of JSON-lines commands, on a JSON workbook; a changed workbook is "
                "saved back (or to FILE) once",
                kg::cli::cmd_exec)
KG_TOOL_HELP("exec", "examples:\n"
                     "  kg-sheet exec book.json cell.set '{\"cell\":\"A1\",\"value\":\"42\"}'\n"
                     "  kg-sheet exec book.json --script steps.jsonl   (lines {\"command\": ID, \"args\": {...}})\n"
                     "The commands and their arguments: kg-sheet exec book.json app.commands '{\"search\":\"bold\"}'\n"
                     "With --out - the workbook goes to standard output and the replies to standard error.")
