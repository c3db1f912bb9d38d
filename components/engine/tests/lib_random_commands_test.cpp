// Random runs of user commands with random arguments on a small book of
// three sheets (values, formulas, styles, merges, validation, rules, a note,
// names, a table, a filter, hidden and grouped lines). After every command:
// undoing it gives back the book before it exactly (its saved form byte for
// byte), and redoing it gives back the book after it; a command that leaves
// no undo entry changes nothing. At the end of a run the book is saved as
// JSON and as xlsx and read back: the JSON reads back whole, the xlsx keeps
// the sheets, values, formulas, styles, merges and names. The seeds are
// fixed so that a failure repeats, and a failure prints the run as the
// commands it ran, one a line.
//
// KG_RANDOM_COMMANDS_SEEDS=n runs seeds 1..n instead of the few the suite
// runs (the longer sweep, run by hand); KG_RANDOM_COMMANDS_VERBOSE=1 prints
// each command's answer, to see which ones the arguments drawn let run;
// KG_RANDOM_COMMANDS_REPLAY=FILE walks the commands of FILE instead (one
// {"command", "args"} a line, as a failure prints them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/engine/tests/command_test_support.h"
#include "formats/xlsx/errors.h"

namespace kg::sheet::random_commands {
namespace {

using cmdtest::error_text;
using cmdtest::run;
using cmdtest::saved_text;

struct Step {
    std::string id;
    std::string args;
};

std::string line_of(const Step& step) { return R"({"command":")" + step.id + R"(","args":)" + step.args + "}"; }

// Data: a list with a formula column under a table, a merged title, rules,
// validation, a note, a name used by a formula. Calc: formulas over Data, a
// merge, fills and formats. List: a filtered list, a hidden column, grouped
// rows. Every undo entry of the set-up is dropped.
Engine three_sheet_book() {
    Engine engine = cmdtest::engine_with_new_book();
    const std::vector<Step> steps = {
        {"sheet.rename", R"~({"name":"Data"})~"},
        {"range.setValues",
         R"~({"range":"A1","values":[["Region","Product","Sales","Qty","Date"],)~"
         R"~(["East","Pens",120,3,"2024-01-05"],["West","Ink",80,5,"2024-01-09"],)~"
         R"~(["East","Ink",45.5,2,"2024-02-01"],["North","Pens",200,1,"2024-02-14"],)~"
         R"~(["West","Paper",15,10,"2024-03-03"]]})~"},
        {"range.setValues", R"~({"range":"F1","values":[["Total"],["=C2*D2"],["=C3*D3"],["=C4*D4"],["=C5*D5"],["=C6*D6"]]})~"},
        {"cell.set", R"~({"cell":"F7","input":"=SUM(F2:F6)"})~"},
        {"cell.set", R"~({"cell":"H1","input":"Quarter one"})~"},
        {"cell.set", R"~({"cell":"H4","input":"2"})~"},
        {"cell.set", R"~({"cell":"H5","input":"=H4*Rate"})~"},
        {"insert.table", R"~({"range":"A1:E6","name":"Sales","style":"TableStyleMedium2"})~"},
        {"home.mergeCenter", R"~({"range":"H1:I1"})~"},
        {"home.bold", R"~({"range":"A1:F1"})~"},
        {"home.numberFormat", R"~({"range":"C2:C6","format":"0.00"})~"},
        {"home.conditionalFormat", R"~({"range":"C2:C6","rule":{"operator":"greaterThan","value":100}})~"},
        {"data.validation", R"~({"range":"D2:D6","type":"whole","operator":"between","formula1":"0","formula2":"99"})~"},
        {"formulas.defineName", R"~({"name":"Rate","refersTo":"=Data!$H$4"})~"},
        {"review.newNote", R"~({"cell":"A1","text":"regions as reported"})~"},
        {"home.insertSheet", R"~({"name":"Calc"})~"},
        {"range.setValues", R"~({"range":"A1","values":[["=SUM(Data!C2:C6)",1],["=Data!C2*2",2],["=A1+A2",3],["=Rate*B3",4]]})~"},
        {"home.mergeCells", R"~({"range":"D1:E2"})~"},
        {"home.fillColor", R"~({"range":"A1:B2","color":"#DDEBF7"})~"},
        {"home.borders", R"~({"range":"A1:B4","preset":"outside"})~"},
        {"home.italic", R"~({"range":"B1:B4"})~"},
        {"formulas.defineName", R"~({"name":"Top","refersTo":"=Calc!$A$1:$B$2"})~"},
        {"home.insertSheet", R"~({"name":"List"})~"},
        {"range.setValues", R"~({"range":"A1","values":[["Name","N"],["b",2],["a",1],["b",2],["c",3]]})~"},
        {"data.filter", R"~({"range":"A1:B5"})~"},
        {"data.filterBy", R"~({"column":"A","values":["b","c"]})~"},
        {"home.hideColumns", R"~({"cols":"D:D"})~"},
        {"data.group", R"~({"rows":"8:9"})~"},
        {"sheet.activate", R"~({"sheet":0})~"},
    };
    for (const Step& step : steps) {
        const CmdResult done = run(engine, step.id, step.args);
        EXPECT_TRUE(done.ok()) << line_of(step) << ": " << error_text(done);
    }
    OpenWorkbook& doc = *engine.active_document();
    doc.undo.clear();
    doc.redo.clear();
    doc.saved = doc.workbook;
    return engine;
}

// Commands with arguments drawn at random over A1:J14, so that they meet the
// book's objects, and the sheets by position and by new names.
class Commands {
public:
    explicit Commands(std::uint32_t seed) : pick_(seed) {}

    // One command, or two: a paste comes after a cut or copy of its own
    // more often than not, as a user's does.
    std::vector<Step> next(const Engine& engine) {
        Step step = one(engine);
        const bool pastes = step.id == "edit.paste" || step.id == "edit.pasteSpecial" || step.id == "home.insertCopiedCells";
        if (!pastes || below(4) == 0) return {std::move(step)};
        const std::string source = below(4) == 0 ? (below(2) ? rows() : cols()) : range();
        return {{below(2) ? "edit.cut" : "edit.copy", R"({"range":")" + source + R"("})"}, std::move(step)};
    }

private:
    Step one(const Engine& engine) {
        const std::uint32_t sheets = static_cast<std::uint32_t>(engine.active_document()->workbook->sheet_count());
        switch (below(62)) {
            case 0: return {"cell.set", R"({"cell":")" + cell() + R"(","input":")" + input() + R"("})"};
            case 1: return {"cell.set", R"({"cell":")" + cell() + R"(","input":")" + input() + R"("})"};
            case 2: return {"range.setValues", R"({"range":")" + cell() + R"(","values":[[1,"x"],["=A1",true]]})"};
            case 3: return {"range.fill", R"({"range":")" + range() + R"(","input":"=ROW()+A1"})"};
            case 4: return {one_of({"edit.fillDown", "edit.fillRight", "edit.fillUp", "edit.fillLeft"}), R"({"range":")" + range() + R"("})"};
            case 5: {
                const std::uint32_t col = below(8), row = below(6);
                return {"edit.autoFill", R"({"source":")" + at(row, col) + ":" + at(row + 1, col) + R"(","target":")" +
                                             at(row, col) + ":" + at(row + 2 + below(6), col) + R"("})"};
            }
            case 6: {
                const std::uint32_t c0 = below(6), r0 = below(6);
                const std::uint32_t c1 = c0 + below(4), r1 = r0 + 1 + below(6);
                return {"data.sort", R"({"range":")" + at(r0, c0) + ":" + at(r1, c1) + R"(","header":)" +
                                         (below(2) ? "true" : "false") + R"(,"keys":[{"column":")" +
                                         col_name(c0 + below(c1 - c0 + 1)) + R"(","order":")" +
                                         (below(2) ? "asc" : "desc") + R"("}]})"};
            }
            case 7: return {one_of({"home.insertRows", "home.deleteRows"}), R"({"rows":")" + rows() + R"("})"};
            case 8: return {one_of({"home.insertColumns", "home.deleteColumns"}), R"({"cols":")" + cols() + R"("})"};
            case 9: return {one_of({"home.insertCells", "home.deleteCells"}), R"({"range":")" + range() + R"(","shift":")" + one_of({"down", "right", "up", "left"}) + R"("})"};
            case 10: return {"edit.cut", R"({"range":")" + range() + R"("})"};
            case 11: return {"edit.copy", R"({"range":")" + range() + R"("})"};
            case 12: return {"edit.paste", R"({"at":")" + cell() + R"("})"};
            case 13: return {one_of({"home.mergeCells", "home.mergeCenter", "home.mergeAcross"}), R"({"range":")" + range() + R"("})"};
            case 14: return {"home.unmergeCells", R"({"range":")" + range() + R"("})"};
            case 15: return {"home.insertSheet", R"({"name":"New)" + std::to_string(++made_) + R"("})"};
            case 16: return {"home.deleteSheet", R"({"sheet":)" + std::to_string(below(sheets)) + "}"};
            case 17: return {"sheet.move", R"({"sheet":)" + std::to_string(below(sheets)) + R"(,"to":)" + std::to_string(below(sheets)) + (below(2) ? R"(,"copy":true})" : "}")};
            case 18: return {"sheet.rename", R"({"name":"Ren)" + std::to_string(++made_) + R"("})"};
            case 19: return {"sheet.activate", R"({"sheet":)" + std::to_string(below(sheets)) + "}"};
            case 20: return {one_of({"home.bold", "home.italic", "home.wrapText", "home.alignCenter"}), R"({"range":")" + range() + R"("})"};
            case 21: return {"home.fillColor", R"({"range":")" + range() + R"(","color":")" + one_of({"#FFFF00", "#C00000", "#DDEBF7"}) + R"("})"};
            case 22: return {"home.numberFormat", R"({"range":")" + range() + R"(","format":")" + one_of({"0.00", "0%", "Currency", "yyyy-mm-dd"}) + R"("})"};
            case 23: return {"home.borders", R"({"range":")" + range() + R"(","preset":")" + one_of({"all", "outside", "none"}) + R"("})"};
            case 24: return {"home.conditionalFormat", R"({"range":")" + range() + R"(","rule":{"operator":"greaterThan","value":)" + std::to_string(below(100)) + "}}"};
            case 25: return {"home.clearRules", R"({"range":")" + range() + R"("})"};
            case 26: return {"data.validation", R"({"range":")" + range() + R"(","type":"whole","operator":"between","formula1":"0","formula2":"50"})"};
            case 27: return {"data.validation", R"({"range":")" + range() + R"(","clear":true})"};
            case 28: return {"formulas.defineName", R"({"name":")" + one_of({"Rate", "Top", "Far"}) + R"(","refersTo":"=$)" + col_name(below(8)) + "$" + std::to_string(1 + below(12)) + R"("})"};
            case 29: return {"formulas.deleteName", R"({"name":")" + one_of({"Rate", "Top", "Far"}) + R"("})"};
            case 30: return {"insert.table", R"({"range":")" + range() + R"("})"};
            case 31: return {"data.filter", R"({"range":")" + range() + R"("})"};
            case 32: return {"data.filterBy", R"({"column":")" + col_name(below(4)) + R"(","values":["b","East",)" + std::to_string(below(4)) + "]}"};
            case 33: return {"data.clearFilter", "{}"};
            case 34: return {one_of({"home.hideRows", "home.unhideRows"}), R"({"rows":")" + rows() + R"("})"};
            case 35: return {one_of({"home.hideColumns", "home.unhideColumns"}), R"({"cols":")" + cols() + R"("})"};
            case 36: return {one_of({"data.group", "data.ungroup"}), below(2) ? R"({"rows":")" + rows() + R"("})" : R"({"cols":")" + cols() + R"("})"};
            case 37: return {"review.newNote", R"({"cell":")" + cell() + R"(","text":"note )" + std::to_string(below(9)) + R"("})"};
            case 38: return {one_of({"edit.clearAll", "edit.clearContents", "edit.clearFormats"}), R"({"range":")" + range() + R"("})"};
            case 40: return {"cell.set", R"({"sheet":")" + sheet_name(engine) + R"(","cell":")" + cell() + R"(","input":")" + input() + R"("})"};
            case 41: return {"edit.pasteSpecial", R"({"what":")" + one_of({"all", "formulas", "values", "formats", "validation", "allExceptBorders"}) +
                                                      R"(","at":")" + cell() + R"(","transpose":)" + (below(3) == 0 ? "true" : "false") +
                                                      R"(,"operation":")" + one_of({"none", "add", "multiply"}) + R"("})"};
            case 42: return {"home.insertCopiedCells", R"({"at":")" + cell() + R"(","shift":")" + one_of({"down", "right"}) + R"("})"};
            case 43: return {one_of({"edit.cut", "edit.copy"}), below(2) ? R"({"range":")" + rows() + R"("})" : R"({"range":")" + cols() + R"("})"};
            case 44: return {"edit.paste", R"({"at":")" + one_of({"A", "C", "F"}) + "1" + R"("})"};
            case 45: return {"edit.paste", R"({"at":")" + at(below(12), 0) + R"("})"};
            case 46: return {"data.removeDuplicates", R"({"range":")" + range() + R"(","header":)" + (below(2) ? "true" : "false") + "}"};
            case 47: return {"data.subtotal", R"({"range":"A1:F6","groupBy":"A","function":")" + one_of({"sum", "count", "max"}) + R"(","columns":["C"]})"};
            case 48: return {one_of({"table.totalRow", "table.headerRow", "table.bandedRows", "table.firstColumn"}), R"({"table":")" + table_name(engine) + R"(","on":)" + (below(2) ? "true" : "false") + "}"};
            case 49: return {"table.resize", R"({"table":")" + table_name(engine) + R"(","range":")" + at(0, 0) + ":" + at(2 + below(10), 1 + below(7)) + R"("})"};
            case 50: return {one_of({"table.convertToRange", "table.rename"}), R"({"table":")" + table_name(engine) + R"(","name":"T)" + std::to_string(++made_) + R"("})"};
            case 51: return {"edit.fillSeries", R"({"range":")" + range() + R"(","step":)" + std::to_string(below(3)) + "}"};
            case 52: return {"review.newComment", R"({"cell":")" + cell() + R"(","text":"look"})"};
            case 53: return {"insert.link", R"({"cell":")" + cell() + R"(","target":")" + one_of({"https://example.com/a", "Calc!A1", "List!B2"}) + R"("})"};
            case 54: return {one_of({"sheet.hide", "sheet.unhide"}), R"({"sheet":)" + std::to_string(below(sheets)) + "}"};
            case 55: return {"sheet.moveColumns", R"({"cols":")" + cols() + R"(","before":)" + std::to_string(below(10)) + "}"};
            case 56: return {"formulas.defineName", R"({"name":")" + one_of({"Rate", "Local", "Far"}) + R"(","refersTo":"=)" + one_of({"$B$2", "Calc!$A$1:$A$3", "7"}) + R"(","scope":")" + (below(2) ? std::string("Workbook") : sheet_name(engine)) + R"("})"};
            case 57: return {"data.sortAscending", R"({"range":")" + range() + R"("})"};
            case 58: return {"home.formatCells", R"({"range":")" + range() + R"(","style":{"numFmt":"0.0%","font":{"bold":true,"size":14},"align":{"h":"Right"}}})"};
            case 59: return {"selection.set", R"({"range":")" + range() + R"("})"};
            case 60: return {one_of({"home.insertRows", "home.deleteRows", "home.insertColumns", "home.deleteColumns", "home.mergeCells", "data.sort", "edit.cut", "edit.paste", "edit.clearAll", "data.filter"}), "{}"};
            default: return {"edit.replace", R"({"what":")" + one_of({"East", "b", "1"}) + R"(","with":"z"})"};
        }
    }

    std::uint32_t below(std::uint32_t n) { return n == 0 ? 0 : static_cast<std::uint32_t>(pick_() % n); }
    std::string one_of(std::initializer_list<const char*> options) { return *(options.begin() + below(static_cast<std::uint32_t>(options.size()))); }
    static std::string col_name(std::uint32_t col) { return std::string(1, static_cast<char>('A' + col)); }
    static std::string at(std::uint32_t row, std::uint32_t col) { return col_name(col) + std::to_string(row + 1); }
    std::string cell() { return at(below(14), below(10)); }
    std::string range() {
        const std::uint32_t r0 = below(12), c0 = below(9);
        return at(r0, c0) + ":" + at(r0 + below(4), c0 + below(3));
    }
    std::string rows() {
        const std::uint32_t r0 = 1 + below(12);
        return std::to_string(r0) + ":" + std::to_string(r0 + below(3));
    }
    std::string cols() {
        const std::uint32_t c0 = below(8);
        return col_name(c0) + ":" + col_name(c0 + below(2));
    }
    std::string sheet_name(const Engine& engine) {
        const Workbook& book = *engine.active_document()->workbook;
        return book.sheet(below(static_cast<std::uint32_t>(book.sheet_count()))).name;
    }
    // A table of the book, now and then a name none has.
    std::string table_name(const Engine& engine) {
        std::vector<std::string> names;
        const Workbook& book = *engine.active_document()->workbook;
        for (std::size_t i = 0; i < book.sheet_count(); ++i)
            for (const Table& table : book.sheet(i).tables) names.push_back(table.name);
        if (names.empty() || below(5) == 0) return "Nothing";
        return names[below(static_cast<std::uint32_t>(names.size()))];
    }
    std::string input() {
        const std::string f = one_of({"7", "-2.5", "word", "=A1+B2", "=SUM(A1:C3)", "=Data!C2*2", "=Rate+1",
                                      "=Calc!A1&\\\"x\\\"", "=IF(A1>1,A2,0)", "TRUE"});
        return f;
    }

    std::mt19937 pick_;
    std::uint32_t made_ = 0;
};

// Empty when the two saved forms are the same, else where they differ.
std::string difference(const std::string& got, const std::string& want) {
    if (got == want) return {};
    auto a = kg::parse_json(got);
    auto b = kg::parse_json(want);
    if (!a.ok() || !b.ok()) return "(unreadable saved form)";
    std::vector<std::string> out;
    cmdtest::json_differences(*a, *b, "", out);
    std::string text;
    for (const std::string& line : out) text += "\n    " + line;
    return text.empty() ? "(same content, other text)" : text;
}

// The changes a user makes to what is shown, not to the book: kept out of
// the undo list.
bool leaves_no_entry_on_purpose(const std::string& id) { return id == "sheet.activate"; }

// Runs one command and walks it back and forth. False, with the failure
// reported, when the undo or redo gave another book. `answer`, when given,
// gets the command's answer ("(ok)" or its error).
bool step_back_and_forth(Engine& engine, const Step& step, std::string* answer = nullptr) {
    const std::string before = saved_text(engine);
    const std::size_t entries_before = engine.active_document()->undo.size();
    const CmdResult result = run(engine, step.id, step.args);
    if (answer != nullptr) *answer = error_text(result);
    const std::string after = saved_text(engine);
    const std::size_t entries = engine.active_document()->undo.size() - std::min(engine.active_document()->undo.size(), entries_before);
    if (std::getenv("KG_RANDOM_COMMANDS_VERBOSE") != nullptr)
        std::fprintf(stderr, "RAN %s %zu %s\n", step.id.c_str(), entries, error_text(result).c_str());
    if (entries == 0) {
        if (leaves_no_entry_on_purpose(step.id)) return true;
        const std::string changed = difference(after, before);
        if (changed.empty()) return true;
        ADD_FAILURE() << "the command (" << error_text(result) << ") changed the book without an undo entry:" << changed;
        return false;
    }
    const std::string steps = R"({"steps":)" + std::to_string(entries) + "}";
    const CmdResult undone = run(engine, "edit.undo", steps);
    if (!undone.ok()) {
        ADD_FAILURE() << "undo refused: " << error_text(undone);
        return false;
    }
    if (const std::string lost = difference(saved_text(engine), before); !lost.empty()) {
        ADD_FAILURE() << "the undo did not give the book back:" << lost;
        return false;
    }
    const CmdResult redone = run(engine, "edit.redo", steps);
    if (!redone.ok()) {
        ADD_FAILURE() << "redo refused: " << error_text(redone);
        return false;
    }
    if (const std::string lost = difference(saved_text(engine), after); !lost.empty()) {
        ADD_FAILURE() << "the redo did not give the change back:" << lost;
        return false;
    }
    return true;
}

// A value as an xlsx file can hold it: the file has no #SPILL! nor #CALC!
// (written as #VALUE!) and no #CIRC! (written as the number 0).
kg::Json as_the_file_holds(kg::Json value) {
    if (value["t"] == "Error" && value["v"] == "Circ") return kg::Json{{"t", "Number"}, {"v", 0.0}};
    if (value["t"] == "Error" && (value["v"] == "Spill" || value["v"] == "Calc")) value["v"] = "Value";
    return value;
}

// Whether two ranges of a saved form share a cell.
bool ranges_meet(const kg::Json& a, const kg::Json& b) {
    const auto at = [](const kg::Json& r, const char* end, const char* axis) { return r[end][axis].get<std::uint32_t>(); };
    return at(a, "start", "row") <= at(b, "end", "row") && at(b, "start", "row") <= at(a, "end", "row") &&
           at(a, "start", "col") <= at(b, "end", "col") && at(b, "start", "col") <= at(a, "end", "col");
}

// What an xlsx file keeps of a book, from its saved form: each sheet's name,
// merges and stored cells (value, formula and the style itself, not its
// number in the style table), hidden and grouped lines, validation, rules,
// tables and the filter, and the defined names.
kg::Json xlsx_kept(const Workbook& book) {
    auto text = io::write_workbook_json(book);
    auto saved = text.ok() ? kg::parse_json(*text) : kg::parse_json("null");
    if (!saved.ok() || !saved->is_object()) return kg::Json("(unwritable)");
    const kg::Json& styles = (*saved)["styles"]["styles"];
    const kg::Json plain = styles.empty() ? kg::Json() : styles[0];
    kg::Json kept = kg::Json::object();
    kept["sheets"] = kg::Json::array();
    for (const kg::Json& sheet : (*saved)["sheets"]) {
        kg::Json cells = kg::Json::object();
        for (const auto& band : sheet["cells"]["bands"].items())
            for (const auto& row : band.value()["rows"].items())
                for (const auto& col : row.value().items()) {
                    const kg::Json& cell = col.value();
                    const std::size_t style = cell.value("style", std::size_t{0});
                    kg::Json look = style < styles.size() ? styles[style] : kg::Json("(no such style)");
                    if (cell["value"]["t"] == "Empty" && cell["formula"].is_null() && look == plain) continue;
                    cells[band.key() + "/" + row.key() + "/" + col.key()] = {
                        {"value", as_the_file_holds(cell["value"])}, {"formula", cell["formula"]}, {"style", std::move(look)}};
                }
        kg::Json merges = sheet["merges"];
        std::sort(merges.begin(), merges.end());
        // Hidden and grouped lines; their sizes go through the file's units.
        kg::Json lines = kg::Json::object();
        for (const char* axis : {"rows", "cols"})
            for (const auto& line : sheet[axis].items()) {
                const kg::Json& l = line.value();
                if (l.value("hidden", false) || l.value("outline", 0) != 0)
                    lines[std::string(axis) + "/" + line.key()] = {{"hidden", l["hidden"]}, {"outline", l["outline"]}};
            }
        // The file keeps a sheet filter over a table as the table's own,
        // over the table's rows and columns (without its total row), its
        // criteria on the table's columns; one without criteria leaves
        // nothing beyond the table's buttons.
        kg::Json filter = sheet["autofilter"];
        for (const kg::Json& table : sheet["tables"]) {
            if (!filter.is_object() || !ranges_meet(table["range"], filter["range"])) continue;
            kg::Json range = table["range"];
            if (table["totals_row"] == true && range["end"]["row"] > range["start"]["row"])
                range["end"]["row"] = range["end"]["row"].get<std::uint32_t>() - 1;
            const std::uint32_t from = filter["range"]["start"]["col"].get<std::uint32_t>();
            const std::uint32_t first = range["start"]["col"].get<std::uint32_t>();
            const std::uint32_t last = range["end"]["col"].get<std::uint32_t>();
            kg::Json criteria = kg::Json::array();
            for (const kg::Json& criterion : filter["criteria"]) {
                const std::uint32_t col = from + criterion[0].get<std::uint32_t>();
                if (col >= first && col <= last) criteria.push_back({col - first, criterion[1]});
            }
            filter = criteria.empty() ? kg::Json() : kg::Json{{"range", range}, {"criteria", criteria}};
            break;
        }
        // The criteria stand in the file by column; the rules by priority,
        // renumbered from 1: the order is what counts.
        if (filter.is_object()) std::sort(filter["criteria"].begin(), filter["criteria"].end());
        kg::Json rules = sheet["cond_formats"];
        std::stable_sort(rules.begin(), rules.end(),
                         [](const kg::Json& a, const kg::Json& b) { return a.value("priority", 0) < b.value("priority", 0); });
        for (kg::Json& rule : rules) rule.erase("priority");
        kg::Json tables = kg::Json::array();
        for (const kg::Json& table : sheet["tables"]) tables.push_back({{"name", table["name"]}, {"range", table["range"]}, {"style", table["style"]}, {"header_row", table["header_row"]}, {"totals_row", table["totals_row"]}, {"filter", table["filter"]}});
        kept["sheets"].push_back({{"name", sheet["name"]},
                                  {"merges", merges},
                                  {"cells", cells},
                                  {"lines", lines},
                                  {"validations", sheet["validations"]},
                                  {"cond_formats", rules},
                                  {"tables", tables},
                                  {"autofilter", filter}});
    }
    // The file gives a sheet's own name the reference it meant: "$B$2" is
    // written "List!$B$2" for a name of List.
    kg::Json names = (*saved)["names"];
    for (kg::Json& name : names) {
        if (!name["scope"].is_number_unsigned() || !name["formula"].is_string()) continue;
        const std::size_t scope = name["scope"].get<std::size_t>();
        if (scope >= (*saved)["sheets"].size()) continue;
        const std::string sheet = (*saved)["sheets"][scope]["name"].get<std::string>();
        std::string formula = name["formula"].get<std::string>();
        for (const std::string& prefix : {sheet + "!", "'" + sheet + "'!"})
            if (formula.starts_with(prefix)) formula.erase(0, prefix.size());
        name["formula"] = formula;
    }
    std::sort(names.begin(), names.end(), [](const kg::Json& a, const kg::Json& b) {
        return std::pair(a["scope"].dump(), a["name"].dump()) < std::pair(b["scope"].dump(), b["name"].dump());
    });
    kept["names"] = names;
    return kept;
}

// False, with the failure reported, when a save and read of the book lose
// what the file keeps.
bool saves_and_reads_back(const Workbook& book) {
    auto json = io::write_workbook_json(book);
    if (!json.ok()) {
        ADD_FAILURE() << "JSON save refused";
        return false;
    }
    auto reread = io::read_workbook_json(*json);
    if (!reread.ok()) {
        ADD_FAILURE() << "the saved JSON does not read back";
        return false;
    }
    auto again = io::write_workbook_json(*reread);
    if (const std::string lost = difference(again.ok() ? *again : "", *json); !lost.empty()) {
        ADD_FAILURE() << "the JSON read back is another book:" << lost;
        return false;
    }
    auto bytes = io::write_xlsx_workbook(book);
    if (!bytes) {
        ADD_FAILURE() << "xlsx save refused: " << bytes.error().cause;
        return false;
    }
    auto opened = io::read_xlsx_workbook(*bytes);
    if (!opened) {
        ADD_FAILURE() << "the saved xlsx does not read back: " << formats::xlsx::fmt_open_error(opened.error());
        return false;
    }
    std::vector<std::string> lost;
    cmdtest::json_differences(xlsx_kept(opened->workbook), xlsx_kept(book), "", lost);
    if (!lost.empty()) {
        std::string text;
        for (const std::string& line : lost) text += "\n    " + line;
        ADD_FAILURE() << "the xlsx read back lost (read vs saved):" << text;
        return false;
    }
    return true;
}

const Workbook& start_book() {
    static const Workbook book = *three_sheet_book().active_document()->workbook;
    return book;
}

// One seeded run of `length` commands; the failure, if any, names the run.
void random_run(std::uint32_t seed, std::size_t length) {
    Engine engine = cmdtest::engine_with(start_book());
    Commands commands(seed);
    std::string trail;
    for (std::size_t i = 0; i < length; ++i) {
        for (const Step& step : commands.next(engine)) {
            trail += "\n  " + line_of(step);
            SCOPED_TRACE("seed " + std::to_string(seed) + ":" + trail);
            if (!step_back_and_forth(engine, step)) return;
        }
    }
    SCOPED_TRACE("seed " + std::to_string(seed) + ", at the save:" + trail);
    saves_and_reads_back(*engine.active_document()->workbook);
}

// The steps of a run, in the form a failure prints them, walked the same
// way: what a failing run is cut down with.
void replay(const std::vector<Step>& steps) {
    Engine engine = cmdtest::engine_with(start_book());
    for (const Step& step : steps) {
        SCOPED_TRACE(line_of(step));
        if (!step_back_and_forth(engine, step)) return;
    }
    saves_and_reads_back(*engine.active_document()->workbook);
}

TEST(RandomCommands, UndoRedoAndSavingKeepTheBook) {
    if (const char* path = std::getenv("KG_RANDOM_COMMANDS_REPLAY")) {
        std::ifstream in(path);
        std::vector<Step> steps;
        for (std::string line; std::getline(in, line);) {
            auto parsed = kg::parse_json(line);
            if (!parsed.ok()) continue;
            steps.push_back({(*parsed)["command"].get<std::string>(), (*parsed)["args"].dump()});
        }
        replay(steps);
        return;
    }
    std::uint32_t seeds = 40;
    if (const char* more = std::getenv("KG_RANDOM_COMMANDS_SEEDS")) seeds = static_cast<std::uint32_t>(std::strtoul(more, nullptr, 10));
    for (std::uint32_t seed = 1; seed <= seeds; ++seed) random_run(seed, 30);
}

TEST(RandomCommands, TheStartingBookSavesAndReadsBack) { EXPECT_TRUE(saves_and_reads_back(start_book())); }


// Runs cut down from failing random runs: each walked as a random run is
// (undo and redo of every step, a refused step changing nothing, the saves),
// with what its last command must answer and a look at the sheet it leaves.
TEST(RandomCommands, TablesAndFiltersStayAsAWorkbookHoldsThem) {
    const std::string shift = "This operation isn't allowed: it would shift cells in a table on your worksheet.";
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::string last;            // the last command's answer
        const char* sheet;           // the sheet looked at
        const char* filter;          // its filter's range then ("" none)
        const char* cell;            // a cell of that sheet looked at (nullptr: none)
        const char* text;            // the text it holds then
    };
    const Case cases[] = {
        {"the table's filter covers its resized rows and columns",
         {{"data.filterBy", R"({"column":"C","values":["80"]})"}, {"table.resize", R"({"table":"Sales","range":"A1:G10"})"}},
         "(ok)", "Data", "A1:G10", nullptr, nullptr},
        {"a resize never takes another table's cells",
         {{"insert.table", R"({"range":"B9:C10","name":"Below"})"}, {"table.resize", R"({"table":"Sales","range":"A1:E9"})"}},
         "A table can't overlap another table.", "Data", "", nullptr, nullptr},
        {"a total row never takes the header of the table below",
         {{"insert.table", R"({"range":"D7:D9"})"}, {"table.totalRow", R"({"table":"Sales","on":true})"}},
         shift, "Data", "", "D7", "Column1"},
        {"a resized table's new header holds its name as a text",
         {{"range.setValues", R"({"range":"F1","values":[[1]]})"}, {"table.resize", R"({"table":"Sales","range":"A1:F6"})"}},
         "(ok)", "Data", "", "F1", "1"},
        {"a table never covers part of a filter",
         {{"sheet.activate", R"({"sheet":2})"}, {"insert.table", R"({"range":"B4:C5"})"}},
         "A table can't cover part of a filter. Turn the filter off first, or include all of its columns.", "List",
         "A1:B5", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine = cmdtest::engine_with(start_book());
        std::string answer;
        for (const Step& step : c.steps) ASSERT_TRUE(step_back_and_forth(engine, step, &answer)) << line_of(step);
        EXPECT_EQ(answer, c.last);
        const Workbook& book = *engine.active_document()->workbook;
        const auto index = sheet_index_by_name(book, c.sheet);
        ASSERT_TRUE(index.has_value());
        const Sheet& sheet = book.sheet(*index);
        EXPECT_EQ(sheet.autofilter ? range_ref_to_a1(sheet.autofilter->range) : "", c.filter);
        if (c.cell != nullptr) {
            const CellRef at = *parse_cell_ref(c.cell);
            const Cell* cell = sheet.cells.get(at.row, at.col);
            EXPECT_EQ(cell != nullptr && !cell->formula && cell->value.is_text() ? cell->value.as_text() : "(not a text)", c.text);
        }
        saves_and_reads_back(book);
    }
}

// The resized table's filter keeps each criterion on its column and drops
// those on columns the table no longer has.
TEST(RandomCommands, AResizedTablesFilterKeepsItsColumns) {
    Engine engine = cmdtest::engine_with(start_book());
    ASSERT_TRUE(run(engine, "data.filterBy", R"({"column":"A","values":["East"]})").ok());
    ASSERT_TRUE(run(engine, "data.filterBy", R"({"column":"D","values":["3"]})").ok());
    ASSERT_TRUE(run(engine, "table.resize", R"({"table":"Sales","range":"A1:C8"})").ok());
    const Sheet& data = engine.active_document()->workbook->sheet(0);
    ASSERT_TRUE(data.autofilter);
    EXPECT_EQ(range_ref_to_a1(data.autofilter->range), "A1:C8");
    ASSERT_EQ(data.autofilter->criteria.size(), 1U);
    EXPECT_EQ(data.autofilter->criteria[0].first, 0U);
    EXPECT_TRUE(saves_and_reads_back(*engine.active_document()->workbook));
}

}  // namespace
}  // namespace kg::sheet::random_commands
