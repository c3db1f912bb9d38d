// Undo and redo over whole runs of commands: on a small saved book and on a
// rich one (styles, merges, a table, rules, validation, names, notes and
// comments, a chart, pictures and shapes, hidden and grouped rows, a filter,
// frozen panes, a second sheet), every command of the table runs alone and in
// seeded random runs of 5 to 20. Undoing every entry must give back each
// earlier workbook exactly (its saved form byte for byte) and the selection
// before the command; redoing every entry must give back each later one. A
// command that fails, or that leaves no undo entry, must leave the workbook
// as it was, except the few whose changes are kept out of the undo list on
// purpose (view modes, custom views, the watch list, calculating now).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "components/engine/tests/command_test_support.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"

namespace kg::sheet {
namespace {

using cmdtest::error_text;
using cmdtest::run;
using cmdtest::saved_text;

struct Step {
    const char* id;
    const char* args;
};

void set_up(Engine& engine, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        const CmdResult done = run(engine, step.id, step.args);
        ASSERT_TRUE(done.ok()) << step.id << " " << step.args << ": " << error_text(done);
    }
}

// A 2 x 2 picture of our own (red, green, blue, white).
constexpr const char* kPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEUlEQVR4nGP4zwAEUOL///8AI+wF+9WqHmYAAAAASUVORK5CYII=";

// The little book the command-line tool's tests use, saved as it is.
Engine tool_book() {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/../../../../tools/kg-sheet/tests/data/book.json");
    std::stringstream text;
    text << in.rdbuf();
    auto book = io::read_workbook_json(text.str());
    EXPECT_TRUE(book.ok()) << "book.json";
    Engine engine = cmdtest::engine_with(book.ok() ? std::move(*book) : new_workbook());
    return engine;
}

// Sales rows with a formula column and a total under a table; a title merged
// across; rules, validation, names, a note and a comment, a link, a chart, a
// picture, a shape, a sparkline, grouped and hidden rows, frozen panes; a
// second sheet with a filtered list and hidden columns. Every undo entry of
// the set-up is dropped: the book as built is where each case starts.
Engine rich_book() {
    Engine engine = cmdtest::engine_with_new_book();
    const std::string picture = std::string(R"({"base64":")") + kPng + R"(","at":"K12"})";
    const std::vector<Step> steps = {
        {"sheet.rename", R"({"name":"Data"})"},
        {"range.setValues",
         R"({"range":"A1","values":[["Region","Product","Sales","Qty","Date","Total"],)"
         R"(["East","Pens",120,3,"2024-01-05","=C2*D2"],["West","Ink",80,5,"2024-01-09","=C3*D3"],)"
         R"(["East","Ink",45.5,2,"2024-02-01","=C4*D4"],["North","Pens",200,1,"2024-02-14","=C5*D5"],)"
         R"(["West","Paper",15,10,"2024-03-03","=C6*D6"],["East","Paper",15,10,"2024-03-03","=C7*D7"],)"
         R"(["South","Pens",99,4,"2024-03-30","=C8*D8"]]})"},
        {"cell.set", R"~({"cell":"F9","input":"=SUM(F2:F8)"})~"},
        {"cell.set", R"({"cell":"H1","input":"Quarter one"})"},
        {"cell.set", R"~({"cell":"H3","input":"=SUMIF(A2:A8,\"East\",C2:C8)"})~"},
        {"cell.set", R"({"cell":"H4","input":"2"})"},
        {"cell.set", R"({"cell":"H5","input":"=H4*Rate"})"},
        {"insert.table", R"({"range":"A1:E8","name":"Sales","style":"TableStyleMedium2"})"},
        {"home.mergeCenter", R"({"range":"H1:I1"})"},
        {"home.bold", R"({"range":"A1:F1"})"},
        {"home.fillColor", R"({"range":"H1:I1","color":"#DDEBF7"})"},
        {"home.numberFormat", R"({"range":"C2:C8","format":"0.00"})"},
        {"home.borders", R"({"range":"F2:F9","preset":"outside"})"},
        {"home.italic", R"({"range":"H3:H5"})"},
        {"home.conditionalFormat", R"({"range":"C2:C8","rule":{"operator":"greaterThan","value":100}})"},
        {"data.validation", R"({"range":"D2:D8","type":"whole","operator":"between","formula1":"0","formula2":"99"})"},
        {"formulas.defineName", R"({"name":"Rate","refersTo":"=Data!$H$4"})"},
        {"review.newNote", R"({"cell":"A1","text":"regions as reported"})"},
        {"review.newComment", R"({"cell":"C2","text":"check this"})"},
        {"insert.link", R"({"cell":"H3","target":"https://example.com/east"})"},
        {"insert.chart", R"({"range":"B1:C8","type":"column"})"},
        {"insert.shape", R"({"kind":"rectangle","at":"K2","text":"box"})"},
        {"insert.picture", picture.c_str()},
        {"insert.sparkline", R"({"range":"C2:D2","location":"G2"})"},
        {"data.group", R"({"rows":"11:12"})"},
        {"home.hideRows", R"({"rows":"14:15"})"},
        {"home.columnWidth", R"({"cols":"B:B","width":90})"},
        {"view.freezePanes", R"({"cell":"B2"})"},
        {"home.insertSheet", R"({"name":"List"})"},
        {"range.setValues", R"({"range":"A1","values":[["Name","N"],["b",2],["a",1],["b",2],["c",3]]})"},
        {"data.filter", R"({"range":"A1:B5"})"},
        {"data.filterBy", R"({"column":"A","values":["b","c"]})"},
        {"home.hideColumns", R"({"cols":"D:D"})"},
        {"selection.set", R"({"range":"B4:B5"})"},
        {"sheet.activate", R"({"sheet":0})"},
        {"selection.set", R"({"range":"B3"})"},
    };
    set_up(engine, steps);
    OpenWorkbook& doc = *engine.active_document();
    doc.undo.clear();
    doc.redo.clear();
    doc.saved = doc.workbook;
    return engine;
}

// A case may need an earlier command (a copy before a paste, a scenario
// before showing it): those run first, as steps of the walk of their own.
struct Case {
    const char* id;
    const char* args;
    std::vector<Step> first = {};
};

// Typical arguments for the commands that change a workbook, module by
// module; the ranges fit both books (a command that cannot run on one
// answers an error there, which must change nothing).
const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        // cells and editing
        {"cell.set", R"({"cell":"B3","input":"=1+1"})"},
        {"cell.set", R"({"cell":"A1","input":"Area"})"},
        {"cell.set", R"({"cell":"C3","input":"7"})"},
        {"cell.set", R"({"cell":"H6","input":"=H6+1"})"},
        {"cell.set", R"({"cell":"H6","input":"=4"})", {{"cell.set", R"({"cell":"H6","input":"=H7"})"}, {"cell.set", R"({"cell":"H7","input":"=H6"})"}}},
        {"cell.set", R"~({"cell":"J1","input":"=ROW(A1:A2)","array":true})~"},
        {"range.setValues", R"({"range":"C2","values":[[true,"x"],[null,3]]})"},
        {"range.fill", R"({"range":"J2:J4","input":"=ROW()+1"})"},
        {"edit.clearContents", R"({"range":"A2:C3"})"},
        {"edit.clearAll", R"({"range":"A1:H5"})"},
        {"edit.clearFormats", R"({"range":"A1:F2"})"},
        {"edit.clearComments", R"({"range":"A1:C2"})"},
        {"edit.clearHyperlinks", R"({"range":"H3"})"},
        {"edit.fillDown", R"({"range":"C2:C4"})"},
        {"edit.fillRight", R"({"range":"A2:C2"})"},
        {"edit.fillUp", R"({"range":"C2:C4"})"},
        {"edit.fillLeft", R"({"range":"A3:C3"})"},
        {"edit.autoFill", R"({"source":"C2:C3","target":"C2:C12"})"},
        {"edit.fillSeries", R"({"range":"J1:J6","step":2})"},
        {"edit.paste", R"({"at":"J1","text":"1\t2\n3\t=J1+K1"})"},
        {"edit.replace", R"({"what":"East","with":"Orient"})"},
        {"edit.replace", R"({"what":"b","with":"z","within":"workbook"})"},
        {"insert.symbol", R"({"char":"€"})"},
        {"insert.checkbox", R"({"range":"J2:J3"})"},
        {"cell.toggleCheckbox", R"({"cell":"J2"})"},
        // formats and sizes
        {"home.bold", R"({"range":"A1:B2"})"},
        {"home.italic", R"({"range":"A2"})"},
        {"home.underline", R"({"range":"A2","style":"double"})"},
        {"home.doubleUnderline", R"({"range":"B2"})"},
        {"home.strikethrough", R"({"range":"A3"})"},
        {"home.superscript", R"({"range":"A3"})"},
        {"home.subscript", R"({"range":"A4"})"},
        {"home.fontName", R"({"range":"A1:C3","name":"Arial"})"},
        {"home.fontSize", R"({"range":"A1","size":14})"},
        {"home.increaseFontSize", R"({"range":"A1:A3"})"},
        {"home.decreaseFontSize", R"({"range":"A1:A3"})"},
        {"home.fontColor", R"({"range":"A1","color":"#C00000"})"},
        {"home.fillColor", R"({"range":"A1:B2","color":"#FFFF00"})"},
        {"home.borders", R"({"range":"A1:B2","preset":"all"})"},
        {"home.formatCells", R"({"range":"B2:B3","style":{"numFmt":"0.0%","font":{"bold":true}}})"},
        {"home.alignLeft", R"({"range":"A1:A5"})"},
        {"home.alignCenter", R"({"range":"A1:A5"})"},
        {"home.alignRight", R"({"range":"A1:A5"})"},
        {"home.justify", R"({"range":"A1"})"},
        {"home.alignTop", R"({"range":"A1"})"},
        {"home.alignMiddle", R"({"range":"A1"})"},
        {"home.alignBottom", R"({"range":"A1"})"},
        {"home.wrapText", R"({"range":"A1:B2"})"},
        {"home.shrinkToFit", R"({"range":"A1"})"},
        {"home.increaseIndent", R"({"range":"A2"})"},
        {"home.decreaseIndent", R"({"range":"A2"})"},
        {"home.orientation", R"({"range":"A1","angle":45})"},
        {"home.mergeCenter", R"({"range":"J1:K1"})"},
        {"home.mergeAcross", R"({"range":"J3:L4"})"},
        {"home.mergeCells", R"({"range":"J6:K7"})"},
        {"home.unmergeCells", R"({"range":"H1:I1"})"},
        {"home.numberFormat", R"({"range":"C2:C5","format":"Currency"})"},
        {"home.accounting", R"({"range":"C2"})"},
        {"home.percent", R"({"range":"C2"})"},
        {"home.comma", R"({"range":"C2:C3"})"},
        {"home.increaseDecimal", R"({"range":"C2"})"},
        {"home.decreaseDecimal", R"({"range":"C2"})"},
        {"home.cellStyle", R"({"range":"A1","name":"Good"})"},
        {"home.lockCell", R"({"range":"A1","on":false})"},
        {"home.newCellStyle", R"({"name":"Mine","fromCell":"A1"})"},
        {"home.rowHeight", R"({"rows":"2:3","height":30})"},
        {"home.columnWidth", R"({"cols":"A:B","width":80})"},
        {"home.autofitRowHeight", R"({"rows":"1:3"})"},
        {"home.autofitColumnWidth", R"({"cols":"A:C"})"},
        {"home.defaultWidth", R"({"width":100})"},
        {"home.hideRows", R"({"rows":"3:4"})"},
        {"home.hideColumns", R"({"cols":"C:C"})"},
        {"home.unhideRows", R"({"rows":"1:20"})"},
        {"home.unhideColumns", R"({"cols":"A:F"})"},
        {"home.drawBorder", R"({"range":"A1:B2","edge":"grid"})"},
        {"edit.formatPainter", R"({"apply":"C5:D6"})", {{"selection.set", R"({"range":"A1:B2"})"}, {"edit.formatPainter", "{}"}}},
        // rules
        {"home.conditionalFormat", R"({"range":"D2:D5","rule":{"operator":"between","value":1,"value2":4}})"},
        {"home.conditionalFormat", R"({"range":"A2:A8","rule":{"type":"duplicate"}})"},
        {"home.clearRules", R"({"range":"A1:F9"})"},
        {"home.clearRules", R"({"sheet":true})"},
        {"home.manageRules", R"({"delete":0})"},
        {"data.validation", R"({"range":"A2:A5","type":"list","formula1":"East,West"})"},
        // lines, cells and sheets
        {"home.insertRows", R"({"rows":"2:3"})"},
        {"home.insertRows", R"({"rows":"10:10"})"},
        {"home.deleteRows", R"({"rows":"3:3"})"},
        {"home.deleteRows", R"({"rows":"11:12"})"},
        {"home.insertColumns", R"({"cols":"B:B"})"},
        {"home.deleteColumns", R"({"cols":"B:B"})"},
        {"home.deleteColumns", R"({"cols":"H:H"})"},
        {"sheet.moveColumns", R"({"cols":"C:C","before":0})"},
        {"home.insertCells", R"({"range":"B2","shift":"down"})"},
        {"home.insertCells", R"({"range":"H3","shift":"right"})"},
        {"home.deleteCells", R"({"range":"B2","shift":"up"})"},
        {"home.deleteCells", R"({"range":"H3:H4","shift":"left"})"},
        {"sheet.rename", R"({"name":"Renamed"})"},
        {"sheet.tabColor", R"({"color":"#FF0000"})"},
        {"home.insertSheet", R"({"name":"Three","before":0})"},
        {"home.deleteSheet", R"({"sheet":0})"},
        {"home.deleteSheet", R"({"sheet":0})", {{"home.insertSheet", R"({"name":"Three"})"}}},
        {"sheet.move", R"({"sheet":0,"to":1})"},
        {"sheet.move", R"({"sheet":0,"to":1,"copy":true})"},
        {"sheet.hide", R"({"sheet":0})"},
        {"sheet.unhide", R"({"sheet":1})", {{"home.insertSheet", R"({"name":"Three"})"}, {"sheet.hide", R"({"sheet":1})"}}},
        {"sheet.unhide", R"({"sheet":0})"},
        // protection, names, notes and comments
        {"review.protectSheet", R"({"password":"pw"})"},
        {"review.unprotectSheet", R"({"password":"pw"})"},
        {"review.protectWorkbook", R"({"on":true})"},
        {"review.allowEditRanges", R"({"action":"add","title":"Inputs","range":"C2:C8"})"},
        {"formulas.defineName", R"({"name":"Top","refersTo":"=$A$1:$B$2"})"},
        {"formulas.defineName", R"({"name":"Rate2","refersTo":"=3","oldName":"Rate"})", {{"formulas.defineName", R"({"name":"Rate","refersTo":"=7"})"}}},
        {"formulas.deleteName", R"({"name":"Rate"})", {{"formulas.defineName", R"({"name":"Rate","refersTo":"=7"})"}}},
        {"formulas.createFromSelection", R"({"range":"A1:B5","top":true})"},
        {"formulas.autoSum", R"({"range":"C2:C8"})"},
        {"formulas.insertFunction", R"({"name":"SUM"})"},
        {"formulas.showFormulas", R"({"on":true})"},
        {"formulas.calculationOptions", R"({"mode":"manual"})"},
        {"review.newNote", R"({"cell":"B4","text":"a note"})"},
        {"review.newComment", R"({"cell":"A3","text":"why?"})"},
        {"review.replyComment", R"({"cell":"C2","text":"done"})", {{"review.newComment", R"({"cell":"C2","text":"check"})"}}},
        {"review.resolveComment", R"({"cell":"C2"})"},
        {"review.deleteComment", R"({"cell":"C2"})"},
        {"review.deleteComment", R"({"cell":"A1"})"},
        {"review.showNote", R"({"cell":"A1"})"},
        {"review.convertToComments", "{}"},
        {"insert.link", R"({"cell":"B2","target":"List!A1","text":"to the list"})"},
        {"insert.link", R"({"cell":"H3","remove":true})"},
        {"review.changeSpelling", R"({"cell":"B3","word":"Ink","to":"Inks"})"},
        // data
        {"data.sortAscending", R"({"range":"A2:F8","column":"C"})"},
        {"data.sortDescending", R"({"range":"A2:B4"})"},
        {"data.sort", R"({"range":"A1:F8","header":true,"keys":[{"column":"C","order":"desc"}]})"},
        {"data.filter", R"({"range":"A1:B5"})"},
        {"data.filterBy", R"({"column":"A","values":["East"]})"},
        {"data.clearFilter", "{}"},
        {"data.reapply", "{}"},
        {"data.removeDuplicates", R"({"range":"A1:E8","header":true})"},
        {"data.textToColumns", R"({"range":"E2:E3","delimiters":["-"]})"},
        {"data.group", R"({"rows":"3:5"})"},
        {"data.group", R"({"cols":"C:D"})"},
        {"data.ungroup", R"({"rows":"11:12"})"},
        {"data.hideDetail", R"({"rows":"11:12"})"},
        {"data.showDetail", R"({"rows":"11:12"})"},
        {"data.showLevels", R"({"rows":1})"},
        {"data.subtotal", R"({"range":"A1:D8","groupBy":"A","function":"sum","columns":["C"]})"},
        {"data.flashFill", R"({"range":"G2:G8"})"},
        {"data.scenarioAdd", R"({"name":"High","changing":"H4","values":[5]})"},
        {"data.goalSeek", R"({"set":"H5","to":10,"changing":"H4"})"},
        {"data.dataTable", R"({"range":"J1:K4","columnInput":"H4"})"},
        {"data.advancedFilter", R"({"range":"A1:F8","criteria":"M1:M2"})"},
        {"data.consolidate", R"({"sources":["Data!C1:D8"],"destination":"M5"})"},
        {"data.analysisToolPak", R"({"tool":"descriptive","input":"C2:C8","output":"M10"})"},
        {"data.forecastSheet", R"({"timeline":"E2:E8","values":"C2:C8"})"},
        {"data.solver", R"({"objective":"H5","goal":"max","variables":"H4","constraints":[{"cell":"H4","op":"<=","value":9}]})"},
        // tables, charts, objects and pivots
        {"insert.table", R"({"range":"J1:K3","name":"Small"})"},
        {"home.formatAsTable", R"({"range":"M1:N3","style":"TableStyleLight9"})"},
        {"table.totalRow", R"({"table":"Sales","on":true})"},
        {"table.bandedRows", R"({"table":"Sales","on":false})"},
        {"table.bandedColumns", R"({"table":"Sales","on":true})"},
        {"table.headerRow", R"({"table":"Sales","on":false})"},
        {"table.firstColumn", R"({"table":"Sales","on":true})"},
        {"table.lastColumn", R"({"table":"Sales","on":true})"},
        {"table.style", R"({"table":"Sales","style":"TableStyleLight1"})"},
        {"table.rename", R"({"table":"Sales","name":"Orders"})"},
        {"table.resize", R"({"table":"Sales","range":"A1:F8"})"},
        {"table.totalFunction", R"({"table":"Sales","column":"Sales","function":"average"})"},
        {"table.removeDuplicates", R"({"table":"Sales"})"},
        {"table.convertToRange", R"({"table":"Sales"})"},
        {"insert.chart", R"({"range":"A1:B3","type":"line"})"},
        {"insert.recommendedCharts", R"({"range":"B1:C8"})"},
        {"chart.set", R"({"title":"Sales","legend":"top"})"},
        {"chart.switchRowColumn", "{}"},
        {"chart.addElement", R"({"element":"dataLabels","on":true})"},
        {"chart.quickLayout", R"({"layout":2})"},
        {"chart.changeColors", R"({"palette":"monochrome"})"},
        {"chart.selectData", R"({"range":"Data!B1:D8"})"},
        {"chart.changeType", R"({"type":"bar"})"},
        {"chart.move", R"({"at":"M2"})"},
        {"chart.formatSelection", R"({"series":0,"color":"#00AA00"})"},
        {"chart.shapeFill", R"({"series":0,"color":"#AA0000"})"},
        {"chart.delete", "{}"},
        {"insert.sparkline", R"({"range":"C3:D3","location":"G3","type":"column"})"},
        {"insert.shape", R"({"kind":"ellipse","at":"M8"})"},
        {"insert.textBox", R"({"at":"M12","text":"hi"})"},
        {"insert.icons", R"({"name":"check","at":"N2"})"},
        {"insert.picture", R"({"base64":"iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEUlEQVR4nGP4zwAEUOL///8AI+wF+9WqHmYAAAAASUVORK5CYII=","placement":"cell"})"},
        {"object.move", R"({"kind":"shape","id":$SHAPE,"at":"N4"})"},
        {"object.setAnchorMode", R"({"kind":"shape","id":$SHAPE,"mode":"absolute"})"},
        {"object.delete", R"({"kind":"image","id":$IMAGE})"},
        {"object.delete", R"({"kind":"chart","id":$CHART})"},
        {"shape.setText", R"({"id":$SHAPE,"text":"changed"})"},
        {"chart.shapeOutline", R"({"kind":"shape","id":$SHAPE,"color":"#0000FF"})"},
        {"arrange.bringForward", R"({"kind":"shape","id":$SHAPE,"toFront":true})"},
        {"arrange.sendBackward", R"({"kind":"chart","id":$CHART,"toBack":true})"},
        {"arrange.align", R"({"kind":"shape","ids":[$SHAPE],"align":"left"})"},
        {"arrange.rotate", R"({"kind":"shape","id":$SHAPE,"flip":"horizontal"})"},
        {"draw.stroke", R"({"points":[[10,10],[40,12],[60,30]]})"},
        {"insert.pivotTable", R"({"source":"Data!A1:E8","rows":"Region","values":[{"field":"Sales"}]})"},
        {"table.summarizePivot", R"({"table":"Sales"})"},
        {"insert.slicer", R"({"table":"Sales","column":"Region","at":"M2"})"},
        // view and page
        {"view.freezePanes", R"({"cell":"C3"})"},
        {"view.freezeTopRow", "{}"},
        {"view.freezeFirstColumn", "{}"},
        {"view.unfreezePanes", "{}"},
        {"view.gridlines", R"({"on":false})"},
        {"view.headings", R"({"on":false})"},
        {"view.showZeros", R"({"on":false})"},
        {"view.rightToLeft", R"({"on":true})"},
        {"view.zoom", R"({"percent":150})"},
        {"view.zoomToSelection", R"({"viewWidth":800,"viewHeight":600})"},
        {"pageLayout.orientation", R"({"orientation":"portrait"})"},
        {"pageLayout.size", R"({"paper":"Legal"})"},
        {"pageLayout.margins", R"({"preset":"narrow"})"},
        {"pageLayout.printArea", R"({"range":"A1:F9"})"},
        {"pageLayout.printTitles", R"({"rows":"1:1"})"},
        {"pageLayout.scaleToFit", R"({"scale":80})"},
        {"pageLayout.printGridlines", R"({"on":true})"},
        {"pageLayout.printHeadings", R"({"on":true})"},
        {"pageLayout.breaks", R"({"insert":true,"cell":"C5"})"},
        {"pageLayout.headerFooter", R"({"header":"&CTitle","footer":"&CPage &P"})"},
        {"pageLayout.theme", R"({"name":"Slate"})"},
        {"pageLayout.themeColors", R"({"name":"Ocean"})"},
        {"pageLayout.themeFonts", R"({"major":"Arial","minor":"Georgia"})"},
        {"pageLayout.themeEffects", R"({"name":"Subtle"})"},
        {"pageLayout.pageSetup", R"({"orientation":"landscape","paper":"A3"})"},
        {"file.properties", R"({"title":"Sales","author":"Me"})"},
        {"automate.newScript", R"({"name":"Bold","commands":[{"command":"home.bold","params":{"range":"A1"}}]})"},
        {"data.fromTextCsv", R"({"text":"a,b\n1,2\n","sheet":"Imported"})"},
        {"data.fromTableRange", R"({"range":"A1:C4"})"},
        {"pivot.removeField", R"({"field":"Region","area":"rows"})", {{"insert.pivotTable", R"({"source":"Data!A1:E8","rows":"Region","values":[{"field":"Sales"}]})"}}},
        {"pivot.moveField", R"({"field":"Region","from":"rows","to":"columns"})", {{"insert.pivotTable", R"({"source":"Data!A1:E8","rows":"Region","values":[{"field":"Sales"}]})"}}},
        {"pivot.valueSettings", R"({"index":0,"func":"average"})", {{"insert.pivotTable", R"({"source":"Data!A1:E8","rows":"Region","values":[{"field":"Sales"}]})"}}},
        {"pivot.filter", R"({"field":"Region","selected":["East","West"]})", {{"insert.pivotTable", R"({"source":"Data!A1:E8","rows":"Region","values":[{"field":"Sales"}]})"}}},
        {"pivot.sort", R"({"field":"Region","order":"desc"})", {{"insert.pivotTable", R"({"source":"Data!A1:E8","rows":"Region","values":[{"field":"Sales"}]})"}}},
        {"pivot.group", R"({"field":"Date","by":"months"})", {{"insert.pivotTable", R"({"source":"Data!A1:E8","rows":"Region","values":[{"field":"Sales"}]})"}}},
        {"pivot.collapse", R"({"field":"Region"})", {{"insert.pivotTable", R"({"source":"Data!A1:E8","rows":"Region","values":[{"field":"Sales"}]})"}}},
        {"pivot.layout", R"({"layout":"tabular"})", {{"insert.pivotTable", R"({"source":"Data!A1:E8","rows":"Region","values":[{"field":"Sales"}]})"}}},
        {"pivot.grandTotals", R"({"mode":"off"})", {{"insert.pivotTable", R"({"source":"Data!A1:E8","rows":"Region","values":[{"field":"Sales"}]})"}}},
        {"pivot.subtotals", R"({"mode":"top"})", {{"insert.pivotTable", R"({"source":"Data!A1:E8","rows":"Region","values":[{"field":"Sales"}]})"}}},
        {"pivot.reportLayout", R"({"layout":"outline"})", {{"insert.pivotTable", R"({"source":"Data!A1:E8","rows":"Region","values":[{"field":"Sales"}]})"}}},
        {"pivot.style", R"({"style":"PivotStyleMedium9"})", {{"insert.pivotTable", R"({"source":"Data!A1:E8","rows":"Region","values":[{"field":"Sales"}]})"}}},
        {"pivot.calculatedField", R"({"name":"Tax","formula":"=Sales*0.1"})", {{"insert.pivotTable", R"({"source":"Data!A1:E8","rows":"Region","values":[{"field":"Sales"}]})"}}},
        {"pivot.changeSource", R"({"source":"Data!A1:D8"})", {{"insert.pivotTable", R"({"source":"Data!A1:E8","rows":"Region","values":[{"field":"Sales"}]})"}}},
        {"insert.pivotChart", "{}", {{"insert.pivotTable", R"({"source":"Data!A1:E8","rows":"Region","values":[{"field":"Sales"}]})"}}},
        {"insert.recommendedPivotTables", R"({"source":"Data!A1:E8","apply":0})"},
        {"slicer.selectAll", "{}", {{"insert.slicer", R"({"table":"Sales","column":"Region","at":"M2"})"}, {"slicer.toggle", R"({"value":"East"})"}}},
        {"table.insertSlicer", R"({"table":"Sales","column":"Product"})"},
        {"view.zoom100", "{}", {{"view.zoom", R"({"percent":150})"}}},
        {"arrange.group", R"({"kind":"shape","ids":[$SHAPE,$SHAPE]})"},
        {"data.getData", R"({"text":"[{\"a\":1,\"b\":\"x\"},{\"a\":2,\"b\":\"y\"}]"})"},
        {"edit.flashFill", R"({"range":"I2:I8"})", {{"cell.set", R"({"cell":"I2","input":"EAST"})"}}},
        {"link.open", R"({"url":"List!A1"})"},
        {"pageLayout.background", R"({"clear":true})"},
        {"data.solverReport", R"({"reports":["answer"],"values":{"H4":3}})", {{"data.solver", R"({"objective":"H5","goal":"max","variables":"H4","constraints":[{"cell":"H4","op":"<=","value":9}]})"}}},
        // on the second sheet: a filtered list with a hidden column
        {"data.clearFilter", "{}", {{"sheet.activate", R"({"sheet":1})"}}},
        {"data.sortDescending", R"({"range":"A2:B5","column":"B"})", {{"sheet.activate", R"({"sheet":1})"}}},
        {"home.deleteRows", R"({"rows":"2:3"})", {{"sheet.activate", R"({"sheet":1})"}}},
        {"home.insertColumns", R"({"cols":"A:A"})", {{"sheet.activate", R"({"sheet":1})"}}},
        {"edit.replace", R"({"what":"b","with":"bee"})", {{"sheet.activate", R"({"sheet":1})"}}},
        {"edit.paste", R"({"at":"A8"})", {{"sheet.activate", R"({"sheet":1})"}, {"edit.copy", R"({"range":"A1:B5"})"}}},
        {"home.unhideColumns", R"({"cols":"A:F"})", {{"sheet.activate", R"({"sheet":1})"}}},
        {"cell.set", R"({"cell":"B2","input":"9","sheet":"List"})"},
        // refused arguments, some after a first step of the command
        {"data.filterBy", R"({"column":"Z","values":["x"]})"},
        {"chart.changeType", R"({"type":"nonsense"})"},
        {"home.mergeCenter", R"({"range":"A1:B2"})"},
        {"home.drawBorder", R"({"range":"A1:B2","edge":"diagonal"})"},
        {"pageLayout.themeColors", R"({"colors":["#FFFFFF"]})"},
        {"pageLayout.themeFonts", R"({"major":"Arial"})"},
        {"table.removeDuplicates", R"({"table":"Sales","columns":["Nope"]})"},
        {"data.getData", R"({"text":"[1,2"})"},
        {"data.fromTextCsv", R"({"text":"","sheet":"Data"})"},
        {"insert.pivotChart", R"({"type":"nonsense"})", {{"insert.pivotTable", R"({"source":"Data!A1:E8","rows":"Region","values":[{"field":"Sales"}]})"}}},
        {"formulas.autoSum", R"({"range":"J20"})"},
        {"automate.runScript", R"({"name":"Two"})",
         {{"automate.newScript", R"({"name":"Two","commands":[{"command":"home.italic","params":{"range":"A2"}},{"command":"no.such","params":{}}]})"}}},
        {"view.customViews", R"({"show":"Far"})",
         {{"view.customViews", R"({"save":"Far"})"}, {"home.deleteSheet", R"({"sheet":0})"}}},
        {"insert.symbol", R"({"char":""})"},
        {"sheet.move", R"({"sheet":9,"to":0})"},
        {"edit.autoFill", R"({"source":"C2:C3","target":"D9:D12"})"},
        {"data.sort", R"({"range":"A1:F8","keys":[{"column":"Z"}]})"},
        {"home.insertRows", R"({"rows":"1048576:1048576"})", {{"cell.set", R"({"cell":"A1048576","input":"end"})"}}},
        // commands of several steps, or that read what an earlier one left
        {"edit.copy", R"({"range":"A1:C3"})"},
        {"edit.cut", R"({"range":"H3:H5"})"},
        {"edit.paste", R"({"at":"M1"})", {{"edit.copy", R"({"range":"A1:C3"})"}}},
        {"edit.paste", R"({"at":"M1"})", {{"edit.cut", R"({"range":"A2:B3"})"}}},
        {"edit.pasteSpecial", R"({"what":"values","at":"M6"})", {{"edit.copy", R"({"range":"A1:F3"})"}}},
        {"edit.pasteSpecial", R"({"what":"formats","at":"B6"})", {{"edit.copy", R"({"range":"A1:C2"})"}}},
        {"edit.pasteSpecial", R"({"what":"values","operation":"add","at":"C2"})", {{"edit.copy", R"({"range":"D2:D4"})"}}},
        {"home.insertCopiedCells", R"({"at":"A12","shift":"down"})", {{"edit.copy", R"({"range":"A2:C3"})"}}},
        {"home.insertCopiedCells", R"({"at":"A2"})", {{"edit.cut", R"({"range":"4:5"})"}}},
        {"home.insertCopiedCells", R"({"at":"B1","shift":"right"})", {{"edit.copy", R"({"range":"H:H"})"}}},
        {"edit.formatPainter", "{}"},
        {"automate.runScript", R"({"name":"Bold"})",
         {{"automate.newScript", R"({"name":"Bold","commands":[{"command":"home.bold","params":{"range":"A1"}},{"command":"cell.set","params":{"cell":"B9","input":"x"}}]})"}}},
        {"automate.deleteScript", R"({"name":"Bold"})",
         {{"automate.newScript", R"({"name":"Bold","commands":[{"command":"home.bold","params":{"range":"A1"}}]})"}}},
        {"data.scenarioShow", R"({"name":"High"})", {{"data.scenarioAdd", R"({"name":"High","changing":"C2","values":[5]})"}}},
        {"data.scenarioDelete", R"({"name":"High"})", {{"data.scenarioAdd", R"({"name":"High","changing":"C2","values":[5]})"}}},
        {"data.scenarioSummary", R"({"resultCells":"F9"})", {{"data.scenarioAdd", R"({"name":"High","changing":"C2","values":[5]})"}}},
        {"view.split", "{}"},
        {"view.customViews", R"({"save":"Mine"})"},
        {"view.customViews", R"({"show":"Mine"})",
         {{"view.zoom", R"({"percent":120})"}, {"view.customViews", R"({"save":"Mine"})"}, {"view.zoom100", "{}"}}},
        {"draw.inkToShape", "{}", {{"draw.stroke", R"({"points":[[10,10],[90,10],[90,60],[10,60],[10,10]]})"}}},
        {"slicer.toggle", R"({"value":"East"})", {{"insert.slicer", R"({"table":"Sales","column":"Region","at":"M2"})"}}},
        {"slicer.clear", "{}", {{"insert.slicer", R"({"table":"Sales","column":"Region","at":"M2"})"}, {"slicer.toggle", R"({"value":"East"})"}}},
        {"slicer.delete", "{}", {{"insert.slicer", R"({"table":"Sales","column":"Region","at":"M2"})"}}},
        {"pivot.addField", R"({"field":"Product","area":"columns"})", {{"insert.pivotTable", R"({"source":"Data!A1:E8","rows":"Region","values":[{"field":"Sales"}]})"}}},
        {"pivot.refresh", "{}", {{"insert.pivotTable", R"({"source":"Data!A1:E8","rows":"Region","values":[{"field":"Sales"}]})"}}},
        {"pivot.delete", "{}", {{"insert.pivotTable", R"({"source":"Data!A1:E8","rows":"Region","values":[{"field":"Sales"}]})"}}},
        {"data.refreshAll", "{}"},
        // no undo entry: the selection, the sheet shown, views, calculating
        {"selection.set", R"({"range":"C2:D4"})"},
        {"selection.set", R"({"range":"A1"})"},
        {"sheet.activate", R"({"sheet":1})"},
        {"sheet.activate", R"({"sheet":0})"},
        {"view.pageLayout", "{}"},
        {"view.normal", "{}"},
        {"formulas.calculateNow", "{}"},
        {"edit.find", R"({"what":"Ink","all":true})"},
        {"review.showAllNotes", R"({"on":true})"},
        {"formulas.watchWindow", R"({"add":"Data!C2"})"},
        {"view.customViews", R"({"delete":"Mine"})", {{"view.customViews", R"({"save":"Mine"})"}}},
    };
    return table;
}

// The id of the first object of a kind on the active sheet (0 when none),
// put into a case's arguments in place of $SHAPE, $IMAGE and $CHART.
std::string with_ids(const Engine& engine, std::string args) {
    const Workbook& book = *engine.active_document()->workbook;
    const Sheet& sheet = book.sheet(book.active_sheet);
    const auto put = [&args](const std::string& key, std::uint32_t id) {
        for (std::size_t at = args.find(key); at != std::string::npos; at = args.find(key))
            args.replace(at, key.size(), std::to_string(id));
    };
    put("$SHAPE", sheet.shapes.empty() ? 0 : sheet.shapes.front().id);
    put("$IMAGE", sheet.images.empty() ? 0 : sheet.images.front().id);
    put("$CHART", sheet.charts.empty() ? 0 : sheet.charts.front().id);
    return args;
}

// The hidden names undo and redo leave as they are (the watch list, the
// custom views), taken out of a saved form, and the ones taken.
bool kept_through_undo(const kg::Json& name) {
    const auto it = name.find("name");
    return it != name.end() && it->is_string() && (*it == "_zr_watch" || *it == "_zr_custom_views");
}

kg::Json without_kept(kg::Json book) {
    if (auto names = book.find("names"); names != book.end() && names->is_array()) {
        kg::Json rest = kg::Json::array();
        for (const kg::Json& n : *names)
            if (!kept_through_undo(n)) rest.push_back(n);
        *names = std::move(rest);
    }
    return book;
}

std::string kept_names(const std::string& text) {
    if (text.find("_zr_watch") == std::string::npos && text.find("_zr_custom_views") == std::string::npos) return "[]";
    auto book = kg::parse_json(text);
    kg::Json kept = kg::Json::array();
    if (book.ok()) {
        if (auto names = book->find("names"); names != book->end() && names->is_array())
            for (const kg::Json& n : *names)
                if (kept_through_undo(n)) kept.push_back(n);
    }
    std::sort(kept.begin(), kept.end(), [](const kg::Json& x, const kg::Json& y) { return x.dump() < y.dump(); });
    return kept.dump();
}

// Empty when the two saved forms are the same (the names kept through undo
// left out), else where they differ.
std::string difference(const std::string& got, const std::string& want) {
    if (got == want) return {};
    auto a = kg::parse_json(got);
    auto b = kg::parse_json(want);
    if (!a.ok() || !b.ok()) return "(unreadable saved form)";
    a = without_kept(std::move(*a));
    b = without_kept(std::move(*b));
    std::vector<std::string> out;
    cmdtest::json_differences(*a, *b, "", out);
    std::string text;
    for (const std::string& line : out) text += "\n    " + line;
    return text;
}

// What a command did, for the walk back and forth.
struct Done {
    std::string label;  // the case, for the messages
    std::string before;
    Selection selection_before;
    std::vector<Selection> sheet_selections_before;
    std::vector<CellKey> circular_before;
    std::string after;
    std::size_t entries = 0;  // the undo entries it left
    // Its one entry is its own (not that of a command it ran after changing
    // the selection itself): undo gives back the selection before it.
    bool own_entry = false;
    bool writes_outside_undo = false;  // see writes_without_undo
};

// The commands that leave no undo entry yet write the workbook: the sheet
// view modes, the custom views and the watch window are kept out of the undo
// list on purpose, and calculating now changes only values.
bool writes_without_undo(std::string_view id) {
    static const std::set<std::string_view> kKeptOut = {
        "view.normal", "view.pageLayout", "view.pageBreakPreview", "view.customViews", "formulas.watchWindow",
        "formulas.calculateNow", "formulas.calculateSheet", "sheet.activate", "sheet.next", "sheet.previous"};
    return kKeptOut.contains(id);
}

// Runs one case; a command that answers an error, or one that is not
// undoable, must leave the workbook as it was.
std::optional<Done> run_step(Engine& engine, const Step& c) {
    OpenWorkbook& doc = *engine.active_document();
    Done done;
    done.label = std::string(c.id) + " " + c.args;
    done.writes_outside_undo = writes_without_undo(c.id);
    done.before = saved_text(engine);
    done.selection_before = doc.selection;
    done.sheet_selections_before = doc.sheet_selections;
    done.circular_before = doc.calc.circular_cells;
    const std::size_t entries = doc.undo.size();
    const CmdResult result = run(engine, c.id, with_ids(engine, c.args));
    OpenWorkbook& now = *engine.active_document();
    EXPECT_EQ(now.doc_id, doc.doc_id) << done.label << ": the command left another document active";
    done.entries = now.undo.size() - std::min(now.undo.size(), entries);
    done.after = saved_text(engine);
    if (done.entries == 1) {
        const CommandSpec* spec = find_command_spec(engine.commands, c.id);
        done.own_entry = spec != nullptr && now.undo.back().label == undo_label(spec->label);
    }
    if (done.entries == 0) {
        if (std::getenv("KG_UNDO_CAMPAIGN_VERBOSE") != nullptr) std::fprintf(stderr, "NOENTRY %s -> %s\n", done.label.c_str(), error_text(result).c_str());
        if (!writes_without_undo(c.id)) {
            EXPECT_EQ(difference(done.after, done.before), "")
                << done.label << " (" << error_text(result) << ") changed the workbook without an undo entry";
        }
        return std::nullopt;
    }
    EXPECT_TRUE(result.ok() || done.entries > 0) << done.label;
    return done;
}

void run_case(Engine& engine, const Case& c, std::vector<Done>& done) {
    for (const Step& step : c.first) {
        if (auto d = run_step(engine, step)) done.push_back(std::move(*d));
    }
    if (auto d = run_step(engine, Step{c.id, c.args})) done.push_back(std::move(*d));
}

// Undoes every command of `done`, newest first, checking each earlier
// workbook, then redoes them all. A redo gives back the workbook as the
// undo found it: the one the undo of the next command left (a view mode or a
// custom view kept out of the undo list included), or for the newest, the
// last. A command whose own steps change the workbook outside the undo list
// (the custom view shown activates its sheet) is undone to the workbook its
// first entry holds, which is not the one before it.
void walk_back_and_forth(Engine& engine, const std::vector<Done>& done) {
    const std::string last = saved_text(engine);
    const std::vector<Selection> last_sheet_selections = engine.active_document()->sheet_selections;
    std::vector<std::string> undone(done.size());
    std::vector<std::vector<Selection>> undone_sheet_selections(done.size());
    for (std::size_t i = done.size(); i-- > 0;) {
        const Done& d = done[i];
        const std::string steps = "{\"steps\":" + std::to_string(d.entries) + "}";
        ASSERT_TRUE(run(engine, "edit.undo", steps).ok()) << d.label;
        undone[i] = saved_text(engine);
        undone_sheet_selections[i] = engine.active_document()->sheet_selections;
        EXPECT_EQ(kept_names(undone[i]), kept_names(last)) << "undo of " << d.label;
        if (d.writes_outside_undo) continue;
        ASSERT_EQ(difference(undone[i], d.before), "") << "undo of " << d.label << " did not give the workbook back";
        if (d.own_entry) {
            EXPECT_EQ(engine.active_document()->selection, d.selection_before) << "undo of " << d.label;
            EXPECT_EQ(engine.active_document()->sheet_selections, d.sheet_selections_before)
                << "undo of " << d.label << ": the sheets' remembered selections";
        }
        EXPECT_EQ(engine.active_document()->calc.circular_cells, d.circular_before)
            << "undo of " << d.label << ": the cycles met";
    }
    for (std::size_t i = 0; i < done.size(); ++i) {
        const Done& d = done[i];
        const std::string steps = "{\"steps\":" + std::to_string(d.entries) + "}";
        ASSERT_TRUE(run(engine, "edit.redo", steps).ok()) << d.label;
        const bool newest = i + 1 == done.size();
        const std::string text = saved_text(engine);
        ASSERT_EQ(difference(text, newest ? last : undone[i + 1]), "")
            << "redo of " << d.label << " did not give the change back";
        EXPECT_EQ(kept_names(text), kept_names(last)) << "redo of " << d.label;
        EXPECT_EQ(engine.active_document()->sheet_selections,
                  newest ? last_sheet_selections : undone_sheet_selections[i + 1])
            << "redo of " << d.label << ": the sheets' remembered selections";
    }
}

// A book as built once, and a fresh engine on it for every case.
struct Book {
    std::string name;
    Workbook workbook;
    Selection selection;
    std::vector<Selection> sheet_selections;
};

Book book_of(std::string name, const Engine& built) {
    const OpenWorkbook& doc = *built.active_document();
    return Book{std::move(name), *doc.workbook, doc.selection, doc.sheet_selections};
}

const std::vector<Book>& books() {
    static const std::vector<Book> made = {book_of("tool book", tool_book()), book_of("rich book", rich_book())};
    return made;
}

Engine engine_on(const Book& book) {
    Engine engine = cmdtest::engine_with(book.workbook);
    engine.active_document()->selection = book.selection;
    engine.active_document()->sheet_selections = book.sheet_selections;
    return engine;
}

TEST(UndoCampaign, EachCommandAloneComesBackExactly) {
    for (const Book& book : books()) {
        for (const Case& c : cases()) {
            SCOPED_TRACE(book.name + ": " + c.id + " " + c.args);
            Engine engine = engine_on(book);
            std::vector<Done> done;
            run_case(engine, c, done);
            walk_back_and_forth(engine, done);
        }
    }
}

TEST(UndoCampaign, SeededRunsComeBackExactly) {
    // Seeds fixed so that a failure repeats; each run is 5 to 20 commands.
    // KG_UNDO_CAMPAIGN_SEEDS=n runs seeds 1..n instead, the longer campaign
    // run by hand.
    std::vector<std::uint32_t> seeds = {1, 2, 3, 4, 5, 6, 7, 8};
    if (const char* more = std::getenv("KG_UNDO_CAMPAIGN_SEEDS")) {
        seeds.clear();
        for (std::uint32_t seed = 1; seed <= std::strtoul(more, nullptr, 10); ++seed) seeds.push_back(seed);
    }
    const std::vector<Case>& table = cases();
    for (const Book& book : books()) {
        for (const std::uint32_t seed : seeds) {
            std::mt19937 pick(seed);
            Engine engine = engine_on(book);
            const std::size_t length = 5 + pick() % 16;
            std::vector<Done> done;
            std::string trail;
            for (std::size_t i = 0; i < length; ++i) {
                const Case& c = table[pick() % table.size()];
                trail += std::string("\n  ") + c.id + " " + c.args;
                SCOPED_TRACE(book.name + ", seed " + std::to_string(seed) + ":" + trail);
                run_case(engine, c, done);
            }
            SCOPED_TRACE(book.name + ", seed " + std::to_string(seed) + ":" + trail);
            walk_back_and_forth(engine, done);
        }
    }
}


// The cycles the calculation met go back and forth with the workbook: the
// status bar and the error check no longer name a cycle an undo took away,
// and name again one it brought back.
TEST(UndoCampaign, CyclesMetGoBackWithTheWorkbook) {
    Engine engine = cmdtest::engine_with_new_book();
    const auto status = [&engine] {
        return circular_reference_status(engine.active_document()->calc, *engine.active_document()->workbook);
    };
    const auto checked = [&engine] {
        const CmdResult r = run(engine, "formulas.errorChecking");
        return r.ok() ? (*r)["circular"].dump() : error_text(r);
    };
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"=A1+1"})").ok());
    ASSERT_EQ(status(), "Circular References: Sheet1!A1");
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(status(), "");
    EXPECT_EQ(checked(), "[]");
    ASSERT_TRUE(run(engine, "edit.redo").ok());
    EXPECT_EQ(status(), "Circular References: Sheet1!A1");

    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"=5"})").ok());
    ASSERT_EQ(status(), "");
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(status(), "Circular References: Sheet1!A1");
    EXPECT_EQ(checked(), R"(["Sheet1!A1"])");
}

// A custom view is saved with the workbook but kept out of the undo list,
// like the watch list: undoing or redoing an edit made before it neither
// takes it away nor brings back one deleted since.
TEST(UndoCampaign, CustomViewsStayThroughUndoAndRedo) {
    Engine engine = engine_on(books()[1]);
    const auto views = [&engine] {
        const CmdResult r = run(engine, "view.customViews");
        return r.ok() ? r->dump() : error_text(r);
    };
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"J1","input":"typo"})").ok());
    ASSERT_TRUE(run(engine, "view.customViews", R"({"save":"Overview"})").ok());
    const std::string saved = views();
    ASSERT_NE(saved, "{}");
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(cmdtest::value_at(engine, 0, 0, 9).kind(), ValueKind::Empty);
    EXPECT_EQ(views(), saved);
    ASSERT_TRUE(run(engine, "edit.redo").ok());
    EXPECT_EQ(views(), saved);

    ASSERT_TRUE(run(engine, "edit.undo").ok());
    ASSERT_TRUE(run(engine, "view.customViews", R"({"delete":"Overview"})").ok());
    ASSERT_TRUE(run(engine, "edit.redo").ok());
    EXPECT_EQ(cmdtest::value_at(engine, 0, 0, 9).as_text(), "typo");
    EXPECT_EQ(views(), "{}");
}

// What the user sees of the remembered selections: each sheet shows again
// the cells it had selected once a command that added, removed or copied
// sheets is undone (before, the sheets after the change point swapped
// theirs or fell back to A1).
TEST(UndoCampaign, SheetsGetTheirSelectionsBackWithTheUndo) {
    const Case cases[] = {
        {"home.deleteSheet", R"({"sheet":0})"},
        {"home.insertSheet", R"({"name":"New","before":0})"},
        {"insert.pivotTable", R"({"source":"Data!A1:E8","rows":"Region","values":[{"field":"Sales"}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Engine engine = engine_on(books()[1]);  // Data active at B3, List remembering B4:B5
        ASSERT_TRUE(run(engine, c.id, c.args).ok());
        ASSERT_TRUE(run(engine, "edit.undo").ok());
        ASSERT_TRUE(run(engine, "sheet.activate", R"({"sheet":"List"})").ok());
        const Selection& list = engine.active_document()->selection;
        EXPECT_EQ(list.ranges, std::vector<RangeRef>{*parse_range_ref("B4:B5")});
        ASSERT_TRUE(run(engine, "sheet.activate", R"({"sheet":"Data"})").ok());
        EXPECT_EQ(engine.active_document()->selection, Selection::one_cell(*parse_cell_ref("B3")));
    }
}

// A selection made on another sheet after the command stays with that
// sheet through the undo and the redo, wherever they put it (before, both
// gave back the selections remembered when the command ran).
TEST(UndoCampaign, SelectionsMadeSinceStayWithTheirSheets) {
    const Case cases[] = {
        {"home.insertSheet", R"({"name":"New","before":0})"},
        {"sheet.move", R"({"sheet":"Data","to":1})"},
        {"sheet.rename", R"({"sheet":"Data","name":"Figures"})"},
    };
    // Selects the range on List and goes back to the sheet that was active;
    // the selection List shows, read the same way.
    const auto on_list = [](Engine& engine, const char* range) {
        const Workbook& book = *engine.active_document()->workbook;
        const std::string left = book.sheet(book.active_sheet).name;
        EXPECT_TRUE(run(engine, "sheet.activate", R"({"sheet":"List"})").ok());
        const Selection shown = engine.active_document()->selection;
        if (range) {
            EXPECT_TRUE(run(engine, "selection.set", std::string(R"({"range":")") + range + "\"}").ok());
        }
        EXPECT_TRUE(run(engine, "sheet.activate", kg::Json{{"sheet", left}}.dump()).ok());
        return shown;
    };
    const Selection d7 = Selection::one_cell(*parse_cell_ref("D7")), e8 = Selection::one_cell(*parse_cell_ref("E8"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Engine engine = engine_on(books()[1]);  // Data active at B3, List remembering B4:B5
        ASSERT_TRUE(run(engine, c.id, c.args).ok());
        on_list(engine, "D7");
        ASSERT_TRUE(run(engine, "edit.undo").ok());
        EXPECT_EQ(engine.active_document()->workbook->sheet(0).name, "Data");
        EXPECT_EQ(on_list(engine, "E8"), d7) << "undone";
        ASSERT_TRUE(run(engine, "edit.redo").ok());
        EXPECT_EQ(on_list(engine, nullptr), e8) << "redone";
        ASSERT_TRUE(run(engine, "edit.undo").ok());
        EXPECT_EQ(on_list(engine, nullptr), e8) << "undone again";
    }
}

}  // namespace
}  // namespace kg::sheet
