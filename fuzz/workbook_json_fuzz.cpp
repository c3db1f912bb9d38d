// Native JSON workbooks from anyone. A text that reads is given unique
// sheet names, object ids and sheet PivotTable names as an open gives them,
// written, read
// again and written again: the second read must succeed, need no more
// renumbering, and the two written texts must be the same bytes (what the
// reader keeps, the writer carries).
// The runs of its texts formatted in parts are read as the grid and the
// printed page read them: runs that are given spell their text. Runs the
// save writes as they stand, unread, because they already stand as it writes
// them, read back to the same bytes.
// Saved as a spreadsheet package, it reads back with every note saying what
// it said: a note's kept runs (a JSON text from anyone) go into the package
// only while they spell the note.
#include <string>
#include <string_view>
#include <vector>

#include "components/engine/io/object_ids.h"
#include "components/engine/io/workbook_json.h"
#include "components/engine/io/xlsx/worksheet_part.h"
#include "components/engine/io/xlsx/text_runs.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "fuzz/fuzz_target.h"

KG_FUZZ_TARGET(workbook_json) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto workbook = kg::sheet::io::read_workbook_json(text);
    if (!workbook) {
        KG_FUZZ_EXPECT(!workbook.error().message.empty());
        return 0;
    }
    kg::formats::opc::XmlReader reader;
    if (workbook->formatted_texts)
        for (const auto& [plain, markup] : *workbook->formatted_texts) {
            if (kg::sheet::io::runs_kept_as_written(markup, plain))
                KG_FUZZ_EXPECT(kg::sheet::io::reread_text_runs(markup, plain, reader) == markup);
            if (auto runs = kg::sheet::io::read_text_runs(markup, plain)) {
                std::string spelled;
                for (const auto& run : *runs) {
                    KG_FUZZ_EXPECT(!run.text.empty());
                    spelled += run.text;
                }
                KG_FUZZ_EXPECT(spelled == plain);
            }
        }
    // An open gives each sheet a name, each object an id and each
    // PivotTable of a sheet a name of its own, and keeps one defined name of a
    // name and scope; what it then saves needs no
    // more of that.
    std::vector<std::string> warnings;
    kg::sheet::io::make_sheet_names_unique(*workbook, warnings);
    kg::sheet::io::make_object_ids_unique(*workbook, warnings);
    kg::sheet::io::make_sheet_pivot_names_unique(*workbook, warnings);
    kg::sheet::io::drop_repeated_defined_names(*workbook, warnings);
    // The reader takes sheet objects only when empty, so the writer has
    // nothing it must refuse.
    auto written = kg::sheet::io::write_workbook_json(*workbook);
    KG_FUZZ_EXPECT(written.ok());
    auto reread = kg::sheet::io::read_workbook_json(*written);
    KG_FUZZ_EXPECT(reread.ok());
    if (!reread) return 0;
    std::vector<std::string> again;
    kg::sheet::io::make_sheet_names_unique(*reread, again);
    kg::sheet::io::make_object_ids_unique(*reread, again);
    kg::sheet::io::make_sheet_pivot_names_unique(*reread, again);
    kg::sheet::io::drop_repeated_defined_names(*reread, again);
    KG_FUZZ_EXPECT(again.empty());
    auto rewritten = kg::sheet::io::write_workbook_json(*reread);
    KG_FUZZ_EXPECT(rewritten.ok());
    KG_FUZZ_EXPECT(*rewritten == *written);

    auto package = kg::sheet::io::write_xlsx_workbook(*workbook);
    if (!package) {
        KG_FUZZ_EXPECT(!package.error().cause.empty());
        return 0;
    }
    auto opened = kg::sheet::io::read_xlsx_workbook(*package);
    KG_FUZZ_EXPECT(opened.ok());
    if (!opened) return 0;
    KG_FUZZ_EXPECT(opened->workbook.sheet_count() == workbook->sheet_count());
    for (std::size_t i = 0; i < workbook->sheet_count() && i < opened->workbook.sheet_count(); ++i) {
        const auto& notes = opened->workbook.sheet(i).comments;
        for (const auto& [at, note] : workbook->sheet(i).comments) {
            if (note.threaded) continue;  // a thread is its own part, its first entry the note
            const auto found = notes.find(at);
            KG_FUZZ_EXPECT(found != notes.end());
            if (found == notes.end()) continue;
            std::string said = note.author_line + note.text;
            for (const auto& [author, reply] : note.replies) said += "\n" + author + ": " + reply;
            KG_FUZZ_EXPECT(found->second.author_line + found->second.text == said);
        }
    }
    return 0;
}
