// The command registry: its catalog order, exact look-up and listing with the
// enabled state of the moment.
#include <gtest/gtest.h>

#include <set>

#include "components/engine/tests/command_test_support.h"
#include "components/engine/lib/registry.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::run;

// Adding or removing a command touches several places at once: the total here and in the
// app.commands test, the index of each boundary that comes after the change, and the flag table
// further down. For instance, one more command in the edit catalog moves home.bold from 46 to 47,
// home.insertRows from 94 to 95 and the last index from 340 to 341.
TEST(CommandRegistry, HoldsEveryCatalogInOrderWithUniqueIds) {
    // The result is held as a view, not a copy of the specs: plain auto would copy a container,
    // and the data pointer compared at the end of this test could then not match that of a second
    // call.
    const auto registry = all_commands();
    // This has to be a fatal check, because the fixed indexes below reach up to 340. With a
    // shorter registry the test stops here instead of reading past the end.
    ASSERT_EQ(registry.size(), 341u);
    std::set<std::string> ids;
    // insert() returns a pair whose second member is false when the value is already in the set,
    // so the failure names the second holder of a repeated id. Ids must be unique because look-up
    // goes by id alone, and one of two equal entries could not be told from the other.
    for (const CommandSpec& spec : registry) EXPECT_TRUE(ids.insert(spec.id).second) << spec.id;
    // Catalog boundaries: file (11), edit (35), format (48), sheet (18), ...
    EXPECT_EQ(registry[0].id, "file.new");
    // Each pair of neighbouring checks pins a boundary from both sides. The file catalog has 11
    // entries and starts at 0, so its last is index 10 and the edit catalog begins at 11.
    EXPECT_EQ(registry[10].id, "window.activate");
    EXPECT_EQ(registry[11].id, "cell.set");
    // The starts follow by adding up the sizes: 11 + 35 = 46 for the format catalog, then 46 + 48
    // = 94 for the sheet catalog on the next line.
    EXPECT_EQ(registry[46].id, "home.bold");
    EXPECT_EQ(registry[94].id, "home.insertRows");
    // The last of 341 entries has index 340, so this fails if a catalog is appended after the one
    // that ends with page setup.
    EXPECT_EQ(registry[340].id, "pageLayout.pageSetup");
    // Comparing addresses rather than contents shows that both calls see the same storage. The
    // other tests count on this when they keep a CommandSpec pointer after the all_commands()
    // result they passed to the look-up has gone.
    EXPECT_EQ(all_commands().data(), registry.data());  // built once
}

// Samples a few entries whose fields differ in kind: a shortcut with a non-ASCII label, a nested
// menu path, no menu at all, and two different enabled predicates. The flags of the remaining
// commands are left to the table test below.
TEST(CommandRegistry, RowsCarryTheirCatalogFields) {
    const CommandSpec* print = find_command_spec(all_commands(), "file.print");
    // Fatal, since the lines after it dereference the pointer and a missing id gives null.
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->shortcut, "Cmd+P");
    // The three escaped bytes are the UTF-8 form of the single ellipsis character U+2026, so a
    // label ending in three full stops would not match.
    EXPECT_EQ(print->label, "Print\xE2\x80\xA6");
    EXPECT_EQ(print->menu, std::vector<std::string>{"File"});
    // Logging and undo are separate properties: printing is written to the log but leaves nothing
    // in the workbook that could be undone.
    EXPECT_TRUE(print->logged);
    EXPECT_FALSE(print->undoable);
    const CommandSpec* setup = find_command_spec(all_commands(), "pageLayout.pageSetup");
    ASSERT_NE(setup, nullptr);
    // The menu is a path from the outer menu inwards, so the order of its elements matters. The
    // extra parentheses keep the comma inside the braces from being read by the preprocessor as
    // another macro argument; the one-element list above has no such comma.
    EXPECT_EQ(setup->menu, (std::vector<std::string>{"Page Layout", "Page Setup"}));
    const CommandSpec* shrink = find_command_spec(all_commands(), "home.shrinkToFit");
    ASSERT_NE(shrink, nullptr);
    // A command may belong to no menu. That is expressed by an empty path, so code that reads the
    // first element has to check for it.
    EXPECT_TRUE(shrink->menu.empty());
    // These two lines compare which predicate the entry holds, not what it returns, so no engine
    // is needed. What the predicates answer in a given state is tested through the listing below.
    EXPECT_EQ(find_command_spec(all_commands(), "view.formulaBar")->enabled, always_enabled);
    EXPECT_EQ(find_command_spec(all_commands(), "edit.undo")->enabled, can_undo);
}

// The logged and undoable flags of every catalog entry, as the command
// tables give them. A read-only command that logs itself, or a changing one
// whose undo entry is never recorded, shows here.
TEST(CommandRegistry, EveryEntryCarriesItsLoggedAndUndoableFlags) {
    // One expected row. The id is a plain pointer to a string literal, which keeps the struct a
    // literal type so the whole table can be constexpr, and which stays valid for the life of the
    // program.
    struct Flags {
        const char* id;
        bool logged;
        bool undoable;
    };
    // Rows may stand in any order, since each is looked up by id: the table starts with view
    // commands although file.new is first in the registry. The flags need separate columns because
    // neither implies the other: file.save is logged but not undoable, while
    // review.allowEditRanges is undoable but not logged.
    static constexpr Flags kFlags[] = {
        {"view.freezePanes",              true,  true},
        {"view.freezeTopRow",             true,  true},
        {"view.freezeFirstColumn",        true,  true},
        {"view.unfreezePanes",            true,  true},
        {"view.gridlines",                true,  true},
        {"view.headings",                 true,  true},
        {"view.showZeros",                true,  true},
        {"view.rightToLeft",              true,  true},
        {"view.zoom",                     true,  true},
        {"view.zoom100",                  true,  true},
        {"view.formulaBar",               false, false},
        {"view.zoomToSelection",          true,  true},
        {"pageLayout.orientation",        true,  true},
        {"pageLayout.size",               true,  true},
        {"pageLayout.margins",            true,  true},
        {"pageLayout.printArea",          true,  true},
        {"pageLayout.printTitles",        true,  true},
        {"pageLayout.scaleToFit",         true,  true},
        {"pageLayout.printGridlines",     true,  true},
        {"pageLayout.printHeadings",      true,  true},
        {"pageLayout.breaks",             true,  true},
        {"pageLayout.headerFooter",       true,  true},
        {"pageLayout.theme",              true,  true},
        {"cell.set",                      true,  true},
        {"range.setValues",               true,  true},
        {"range.fill",                    true,  true},
        {"selection.set",                 true,  false},
        {"selection.move",                true,  false},
        {"selection.next",                true,  false},
        {"edit.selectAll",                true,  false},
        {"selection.currentRegion",       true,  false},
        {"selection.row",                 true,  false},
        {"selection.column",              true,  false},
        {"edit.goTo",                     true,  false},
        {"edit.goToSpecial",              true,  false},
        {"edit.undo",                     true,  false},
        {"edit.redo",                     true,  false},
        {"edit.copy",                     true,  false},
        {"edit.cut",                      true,  false},
        {"edit.paste",                    true,  true},
        {"edit.pasteSpecial",             true,  true},
        {"edit.clearClipboard",           true,  false},
        {"edit.clearAll",                 true,  true},
        {"edit.clearFormats",             true,  true},
        {"edit.clearContents",            true,  true},
        {"edit.clearComments",            true,  true},
        {"edit.clearHyperlinks",          true,  true},
        {"edit.fillDown",                 true,  true},
        {"edit.fillRight",                true,  true},
        {"edit.fillUp",                   true,  true},
        {"edit.fillLeft",                 true,  true},
        {"edit.autoFill",                 true,  true},
        {"edit.fillSeries",               true,  true},
        {"edit.flashFill",                true,  true},
        {"edit.find",                     true,  false},
        {"edit.replace",                  true,  true},
        {"edit.formatPainter",            true,  true},
        {"edit.beginEdit",                true,  false},
        {"home.insertRows",               true,  true},
        {"home.insertColumns",            true,  true},
        {"home.deleteRows",               true,  true},
        {"home.deleteColumns",            true,  true},
        {"sheet.moveColumns",             true,  true},
        {"home.insertCells",              true,  true},
        {"home.insertCopiedCells",        true,  true},
        {"home.deleteCells",              true,  true},
        {"home.insertSheet",              true,  true},
        {"home.deleteSheet",              true,  true},
        {"sheet.rename",                  true,  true},
        {"sheet.move",                    true,  true},
        {"sheet.tabColor",                true,  true},
        {"sheet.hide",                    true,  true},
        {"sheet.unhide",                  true,  true},
        {"sheet.activate",                true,  false},
        {"sheet.next",                    true,  false},
        {"sheet.previous",                true,  false},
        {"insert.table",                  true,  true},
        {"home.formatAsTable",            true,  true},
        {"table.totalRow",                true,  true},
        {"table.bandedRows",              true,  true},
        {"table.bandedColumns",           true,  true},
        {"table.headerRow",               true,  true},
        {"table.firstColumn",             true,  true},
        {"table.lastColumn",              true,  true},
        {"table.style",                   true,  true},
        {"table.rename",                  true,  true},
        {"table.convertToRange",          true,  true},
        {"table.totalFunction",           true,  true},
        {"insert.chart",                  true,  true},
        {"insert.recommendedCharts",      true,  true},
        {"insert.chartRecommendations",   false, false},
        {"chart.set",                     true,  true},
        {"chart.switchRowColumn",         true,  true},
        {"chart.delete",                  true,  true},
        {"insert.sparkline",              true,  true},
        {"insert.picture",                true,  true},
        {"insert.shape",                  true,  true},
        {"insert.icons",                  true,  true},
        {"insert.textBox",                true,  true},
        {"shape.setText",                 true,  true},
        {"object.delete",                 true,  true},
        {"object.move",                   true,  true},
        {"object.setAnchorMode",          true,  true},
        {"insert.link",                   true,  true},
        {"link.open",                     true,  true},
        {"review.newNote",                true,  true},
        {"review.newComment",             true,  true},
        {"review.replyComment",           true,  true},
        {"review.resolveComment",         true,  true},
        {"review.deleteComment",          true,  true},
        {"review.showNote",               true,  true},
        {"insert.symbol",                 true,  true},
        {"home.conditionalFormat",        true,  true},
        {"home.clearRules",               true,  true},
        {"home.manageRules",              true,  true},
        {"formulas.autoSum",              true,  true},
        {"formulas.insertFunction",       true,  true},
        {"formulas.functions",            false, false},
        {"formulas.defineName",           true,  true},
        {"formulas.deleteName",           true,  true},
        {"formulas.nameManager",          false, false},
        {"formulas.createFromSelection",  true,  true},
        {"formulas.tracePrecedents",      false, false},
        {"formulas.traceDependents",      false, false},
        {"formulas.removeArrows",         true,  false},
        {"formulas.showFormulas",         true,  true},
        {"formulas.errorChecking",        false, false},
        {"formulas.evaluateFormula",      false, false},
        {"formulas.evaluate",             false, false},
        {"formulas.calculateNow",         true,  false},
        {"formulas.calculateSheet",       true,  false},
        {"formulas.calculationOptions",   true,  true},
        {"review.protectSheet",           true,  true},
        {"review.unprotectSheet",         true,  true},
        {"review.protectWorkbook",        true,  true},
        {"review.workbookStatistics",     false, false},
        {"review.allowEditRanges",        false, true},
        {"review.checkAccessibility",     false, false},
        {"review.previousComment",        true,  false},
        {"review.nextComment",            true,  false},
        {"review.showComments",           false, false},
        {"review.showAllNotes",           false, false},
        {"review.convertToComments",      true,  true},
        {"review.spelling",               false, false},
        {"review.addToDictionary",        true,  false},
        {"review.changeSpelling",         true,  true},
        {"review.thesaurus",              false, false},
        {"chart.addElement",              true,  true},
        {"chart.quickLayout",             true,  true},
        {"chart.changeColors",            true,  true},
        {"chart.selectData",              true,  true},
        {"chart.changeType",              true,  true},
        {"chart.move",                    true,  true},
        {"chart.formatSelection",         true,  true},
        {"chart.shapeFill",               true,  true},
        {"chart.shapeOutline",            true,  true},
        {"arrange.bringForward",          true,  true},
        {"arrange.sendBackward",          true,  true},
        {"arrange.selectionPane",         false, false},
        {"arrange.align",                 true,  true},
        {"arrange.group",                 true,  true},
        {"arrange.rotate",                true,  true},
        {"view.normal",                   true,  false},
        {"view.pageLayout",               true,  false},
        {"view.pageBreakPreview",         true,  false},
        {"view.customViews",              true,  false},
        {"view.split",                    true,  false},
        {"view.newWindow",                true,  false},
        {"view.arrangeAll",               true,  false},
        {"view.hideWindow",               true,  false},
        {"view.unhideWindow",             true,  false},
        {"view.switchWindows",            false, false},
        {"view.ruler",                    true,  false},
        {"view.macros",                   false, false},
        {"table.resize",                  true,  true},
        {"table.removeDuplicates",        true,  true},
        {"data.fromTextCsv",              true,  true},
        {"data.getData",                  true,  true},
        {"data.fromTableRange",           true,  true},
        {"data.queriesConnections",       false, false},
        {"automate.recordActions",        true,  false},
        {"automate.newScript",            true,  true},
        {"automate.allScripts",           false, false},
        {"automate.runScript",            true,  true},
        {"automate.deleteScript",         true,  true},
        {"insert.checkbox",               true,  true},
        {"cell.toggleCheckbox",           true,  true},
        {"pageLayout.themeColors",        true,  true},
        {"pageLayout.themeFonts",         true,  true},
        {"pageLayout.themeEffects",       true,  true},
        {"pageLayout.background",         true,  true},
        {"home.drawBorder",               true,  true},
        {"home.newCellStyle",             true,  true},
        {"home.addIns",                   false, false},
        {"formulas.recentlyUsed",         false, false},
        {"formulas.financial",            false, false},
        {"formulas.logical",              false, false},
        {"formulas.text",                 false, false},
        {"formulas.dateTime",             false, false},
        {"formulas.lookupReference",      false, false},
        {"formulas.mathTrig",             false, false},
        {"formulas.moreFunctions",        false, false},
        {"formulas.useInFormula",         true,  true},
        {"formulas.watchWindow",          false, false},
        {"insert.slicer",                 true,  true},
        {"table.insertSlicer",            true,  true},
        {"slicer.toggle",                 true,  true},
        {"slicer.selectAll",              true,  true},
        {"slicer.clear",                  true,  true},
        {"slicer.delete",                 true,  true},
        {"data.sortAscending",            true,  true},
        {"data.sortDescending",           true,  true},
        {"data.sort",                     true,  true},
        {"data.filter",                   true,  true},
        {"data.filterBy",                 true,  true},
        {"data.clearFilter",              true,  true},
        {"data.reapply",                  true,  true},
        {"data.removeDuplicates",         true,  true},
        {"data.textToColumns",            true,  true},
        {"data.validation",               true,  true},
        {"data.validate",                 false, false},
        {"data.circleInvalid",            true,  false},
        {"data.group",                    true,  true},
        {"data.ungroup",                  true,  true},
        {"data.hideDetail",               true,  true},
        {"data.showDetail",               true,  true},
        {"data.showLevels",               true,  true},
        {"data.subtotal",                 true,  true},
        {"data.flashFill",                true,  true},
        {"insert.pivotTable",             true,  true},
        {"insert.recommendedPivotTables", true,  true},
        {"table.summarizePivot",          true,  true},
        {"pivot.calculatedField",         true,  true},
        {"insert.pivotChart",             true,  true},
        {"pivot.fields",                  false, false},
        {"pivot.fieldList",               false, false},
        {"pivot.list",                    false, false},
        {"pivot.addField",                true,  true},
        {"pivot.removeField",             true,  true},
        {"pivot.moveField",               true,  true},
        {"pivot.valueSettings",           true,  true},
        {"pivot.filter",                  true,  true},
        {"pivot.sort",                    true,  true},
        {"pivot.group",                   true,  true},
        {"pivot.collapse",                true,  true},
        {"pivot.layout",                  true,  true},
        {"pivot.grandTotals",             true,  true},
        {"pivot.subtotals",               true,  true},
        {"pivot.reportLayout",            true,  true},
        {"pivot.style",                   true,  true},
        {"pivot.refresh",                 true,  true},
        {"data.refreshAll",               true,  true},
        {"pivot.changeSource",            true,  true},
        {"pivot.delete",                  true,  true},
        {"file.new",                      true,  false},
        {"file.open",                     true,  false},
        {"file.save",                     true,  false},
        {"file.saveAs",                   true,  false},
        {"file.saveBytes",                false, false},
        {"file.close",                    true,  false},
        {"file.exportCsv",                true,  false},
        {"file.exportHtml",               true,  false},
        {"file.properties",               true,  true},
        {"file.options",                  false, false},
        {"window.activate",               true,  false},
        {"draw.pen",                      true,  false},
        {"draw.eraser",                   true,  false},
        {"draw.lasso",                    true,  false},
        {"draw.stroke",                   true,  true},
        {"draw.inkToShape",               true,  true},
        {"home.bold",                     true,  true},
        {"home.italic",                   true,  true},
        {"home.underline",                true,  true},
        {"home.doubleUnderline",          true,  true},
        {"home.strikethrough",            true,  true},
        {"home.superscript",              true,  true},
        {"home.subscript",                true,  true},
        {"home.fontName",                 true,  true},
        {"home.fontSize",                 true,  true},
        {"home.increaseFontSize",         true,  true},
        {"home.decreaseFontSize",         true,  true},
        {"home.fontColor",                true,  true},
        {"home.fillColor",                true,  true},
        {"home.borders",                  true,  true},
        {"home.alignLeft",                true,  true},
        {"home.alignCenter",              true,  true},
        {"home.alignRight",               true,  true},
        {"home.justify",                  true,  true},
        {"home.alignTop",                 true,  true},
        {"home.alignMiddle",              true,  true},
        {"home.alignBottom",              true,  true},
        {"home.wrapText",                 true,  true},
        {"home.shrinkToFit",              true,  true},
        {"home.increaseIndent",           true,  true},
        {"home.decreaseIndent",           true,  true},
        {"home.orientation",              true,  true},
        {"home.mergeCenter",              true,  true},
        {"home.mergeAcross",              true,  true},
        {"home.mergeCells",               true,  true},
        {"home.unmergeCells",             true,  true},
        {"home.numberFormat",             true,  true},
        {"home.accounting",               true,  true},
        {"home.percent",                  true,  true},
        {"home.comma",                    true,  true},
        {"home.increaseDecimal",          true,  true},
        {"home.decreaseDecimal",          true,  true},
        {"home.cellStyle",                true,  true},
        {"home.formatCells",              true,  true},
        {"home.rowHeight",                true,  true},
        {"home.columnWidth",              true,  true},
        {"home.autofitRowHeight",         true,  true},
        {"home.autofitColumnWidth",       true,  true},
        {"home.defaultWidth",             true,  true},
        {"home.hideRows",                 true,  true},
        {"home.hideColumns",              true,  true},
        {"home.unhideRows",               true,  true},
        {"home.unhideColumns",            true,  true},
        {"home.lockCell",                 true,  true},
        {"document.inspect",              false, false},
        {"sheet.read",                    false, false},
        {"cell.get",                      false, false},
        {"selection.stats",               false, false},
        {"history.list",                  false, false},
        {"app.commands",                  false, false},
        {"file.exportPdf",                true,  false},
        {"file.print",                    true,  false},
        {"file.printPreview",             false, false},
        {"pageLayout.pageSetup",          true,  true},
        {"data.goalSeek",                 true,  true},
        {"data.dataTable",                true,  true},
        {"data.scenarioAdd",              true,  true},
        {"data.scenarioShow",             true,  true},
        {"data.scenarioDelete",           true,  true},
        {"data.scenarioSummary",          true,  true},
        {"data.advancedFilter",           true,  true},
        {"data.consolidate",              true,  true},
        {"data.solver",                   true,  true},
        {"data.solverReport",             true,  true},
        {"data.analysisToolPak",          true,  true},
        {"data.scenarioManager",          false, false},
        {"data.forecastSheet",            true,  true},
    };
    // Gathers the ids of the table so that the comparison can run both ways: the first loop goes
    // from table to registry and finds rows without a command, the last one goes from registry to
    // table and finds commands without a row. Either loop alone would miss the other kind of
    // mismatch.
    std::set<std::string> listed;
    for (const Flags& want : kFlags) {
        // Recorded before the look-up, so a row counts as present whatever the checks on it find.
        // A wrong flag is then reported once as a wrong flag and not a second time as a missing
        // row.
        listed.insert(want.id);
        const CommandSpec* spec = find_command_spec(all_commands(), want.id);
        // A non-fatal failure with continue lets one run report all the mismatched rows, where a
        // fatal assertion would end the test at the first. The continue is also what keeps the
        // null pointer from reaching the flag checks.
        if (spec == nullptr) {
            ADD_FAILURE() << want.id << " is not registered";
            continue;
        }
        // The id is streamed into the message because the compared values are bare booleans, which
        // would not tell which of the several hundred rows failed.
        EXPECT_EQ(spec->logged, want.logged) << want.id;
        EXPECT_EQ(spec->undoable, want.undoable) << want.id;
    }
    // A command added to a catalog without its row here would go unchecked.
    for (const CommandSpec& spec : all_commands()) EXPECT_TRUE(listed.contains(spec.id)) << spec.id << " has no row";
}

// The two rejected ids each rule out one kind of lenient matching: the first differs from a real
// id only in letter case, the second is a real id without its last letter.
TEST(CommandRegistry, LookUpIsExactAndCaseSensitive) {
    EXPECT_EQ(find_command_spec(all_commands(), "Edit.Undo"), nullptr);
    // "edit.und" is a prefix of "edit.undo", so a look-up that compared only the length of the
    // text it was given would wrongly find an entry here.
    EXPECT_EQ(find_command_spec(all_commands(), "edit.und"), nullptr);
    // The positive case gives the two null checks above their meaning, as a look-up that returned
    // null for any id would pass them. It is fatal because the next line reads through the
    // pointer.
    ASSERT_NE(find_command_spec(all_commands(), "edit.undo"), nullptr);
    EXPECT_EQ(find_command_spec(all_commands(), "edit.undo")->label, "Undo");
}

// Follows edit.undo through three states: no workbook open, a new workbook with no history, and a
// workbook after one edit. The command is disabled in the first two, but for different reasons, so
// the reason text is checked along with the flag.
TEST(CommandRegistry, ListingReportsTheEnabledStateOfTheMoment) {
    // An engine built from the registry alone has no workbook open, which is the first state.
    Engine none(all_commands());
    // Returns the entry by value. Later calls pass the list as a temporary, and a reference or
    // pointer into it would dangle once that statement ended. Both return statements must yield
    // the same type for the lambda's return type to be deduced.
    auto find = [](const std::vector<CommandInfo>& list, std::string_view id) {
        for (const CommandInfo& info : list) {
            if (info.id == id) return info;
        }
        // An unknown id gives a default-constructed entry and no failure at this point, so a
        // mistyped id shows up only in the checks on the fields of the result.
        return CommandInfo{};
    };
    // The list is a snapshot: its flags and reasons are worked out for the engine as it is now and
    // do not follow later changes. That is why the test asks for a new list after each change of
    // state.
    const auto closed = list_command_specs(none);
    EXPECT_FALSE(find(closed, "edit.undo").enabled);
    // With no workbook there is no history either, yet the reason given is the missing workbook,
    // the more basic of the two obstacles.
    EXPECT_EQ(find(closed, "edit.undo").disabled_reason, "no workbook open");
    // Creating a workbook has to be possible without one, otherwise an engine in this state could
    // not get out of it through this command.
    EXPECT_TRUE(find(closed, "file.new").enabled);

    Engine engine = engine_with_new_book();
    // Second state: a workbook is open but nothing has been changed, so undo stays disabled and
    // its reason changes from the missing workbook to the empty history.
    const kg::Json empty_undo = serialize_command_info(find(list_command_specs(engine), "edit.undo"));
    // Compares the whole serialized text, so it pins the key order, the absence of spaces and the
    // set of keys as well as the values. The two adjacent raw literals are joined into one string.
    // Note that params is a string describing the arguments, not a nested object.
    EXPECT_EQ(kg::dump_compact(empty_undo),
              R"({"disabled_reason":"nothing to undo","enabled":false,"id":"edit.undo","label":"Undo",)"
              R"("menu":["Edit"],"params":"{steps?: 1}","shortcut":"Cmd+Z"})");
    // cell.set is an undoable command, so running it once records the entry that edit.undo needs.
    // The check is fatal because the third state does not exist if the edit fails.
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"1"})").ok());
    // The list must be fetched again here, as the one taken before the edit would still report
    // undo as disabled.
    const kg::Json one_undo = serialize_command_info(find(list_command_specs(engine), "edit.undo"));
    EXPECT_TRUE(one_undo["enabled"].get<bool>());
    // An enabled command has no disabled_reason key at all, rather than one with a null or empty
    // value, so readers of the JSON have to test for its presence.
    EXPECT_FALSE(one_undo.contains("disabled_reason"));
    // A command without a shortcut reads as null, not as an empty string. This differs from the
    // reason above, which is left out altogether.
    EXPECT_TRUE(serialize_command_info(find(list_command_specs(engine), "cell.set"))["shortcut"].is_null());
}

// Checks the same listing from the outside, as the result of a command, so that it covers the path
// through the engine and not only the functions called directly above.
TEST(CommandRegistry, AppCommandsListsEveryCommandWithSortedKeys) {
    // No workbook is opened, so the test also requires app.commands to run in that state.
    Engine engine(all_commands());
    const CmdResult listed = run(engine, "app.commands");
    // Fatal, because the lines below read the payload through the result, which is only meaningful
    // when the command succeeded.
    ASSERT_TRUE(listed.ok());
    // Disabled commands must be listed too: with no workbook open edit.undo is disabled, yet the
    // count equals the full size of the registry. It is fatal so that the first element is known
    // to exist before it is read.
    ASSERT_EQ(listed->size(), 341u);
    // Refers into the payload held by listed, so it is valid only as long as that result lives.
    const kg::Json& first = (*listed)[0];
    std::vector<std::string> keys;
    // Collects the keys in the order in which the object yields them. A vector keeps that order,
    // so the comparison below fails on a changed order as well as on a missing or extra key; a set
    // would hide the order.
    for (auto it = first.begin(); it != first.end(); ++it) keys.push_back(it.key());
    // These six keys are those of an enabled entry. A disabled one would have disabled_reason in
    // front as a seventh, so this also requires the first command listed to be enabled without a
    // workbook.
    EXPECT_EQ(keys, (std::vector<std::string>{"enabled", "id", "label", "menu", "params", "shortcut"}));
}

}  // namespace
}  // namespace kg::sheet
