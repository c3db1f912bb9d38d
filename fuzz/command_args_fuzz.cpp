// Command arguments from anyone (scripts, the add-in's sheet link, the
// command line): commands run on a small workbook. Input: up to eight lines,
// each a command id, a space and its JSON arguments. Every command answers
// with a result or an error with a message, and the workbook it leaves
// behind still saves.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/json.h"
#include "components/engine/io/workbook_json.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "fuzz/fuzz_target.h"

namespace {

// Numbers, a text, a formula over them and an error in A1:C3 of Book1.
kg::sheet::Engine command_fuzz_engine() {
    kg::sheet::Engine engine(kg::sheet::all_commands());
    engine.new_untitled_workbook();
    auto values = kg::parse_json(R"J({"range":"A1","values":[[1,2.5,"x"],[-3,"=A1+B1","=SUM(A1:B2)"],[true,"=1/0",""]]})J");
    (void)kg::sheet::execute_command(engine, "range.setValues", values.ok() ? *values : kg::Json());
    return engine;
}

// Commands that write the files their arguments name: a fuzzing run must not
// write wherever its inputs point.
bool writes_files(std::string_view id) {
    for (const std::string_view writer : {"file.save", "file.saveAs", "file.exportCsv", "file.exportHtml",
                                          "file.exportPdf", "file.print"})
        if (id == writer) return true;
    return false;
}

}  // namespace

#ifdef KG_FUZZ_LIBFUZZER
// The first engine builds the command and function tables (about half a
// second under the sanitizers): done before the first timed input, so that
// each fork-mode worker's first input is not reported as a time-out.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)command_fuzz_engine();
    return 0;
}
#endif

KG_FUZZ_TARGET(command_args) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    kg::sheet::Engine engine = command_fuzz_engine();
    for (int line = 0; line < 8 && !text.empty(); ++line) {
        const std::size_t end = text.find('\n');
        const std::string_view command = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t space = command.find(' ');
        const std::string_view id = command.substr(0, space);
        if (writes_files(id)) continue;
        kg::Json args;
        if (space != std::string_view::npos) {
            auto parsed = kg::parse_json(command.substr(space + 1));
            if (!parsed) continue;
            args = std::move(*parsed);
        }
        const kg::sheet::CmdResult result = kg::sheet::execute_command(engine, id, std::move(args));
        if (!result.ok()) KG_FUZZ_EXPECT(!result.error().text().empty());
    }
    // The workbook left behind still saves. Its text goes through a drain
    // that stops past a few megabytes: a command may rightly fill a million
    // cells (a fill down a whole column), and writing them all out under the
    // sanitizers takes longer than an input may.
    if (const auto* doc = engine.active_document()) {
        constexpr std::uint64_t kCheckedBytes = std::uint64_t{8} << 20;
        std::uint64_t written = 0;
        const auto saved = kg::sheet::io::write_workbook_json_to(*doc->workbook, [&](std::string_view piece) {
            written += piece.size();
            return written <= kCheckedBytes;
        });
        KG_FUZZ_EXPECT(saved.ok() || written > kCheckedBytes);
    }
    return 0;
}
