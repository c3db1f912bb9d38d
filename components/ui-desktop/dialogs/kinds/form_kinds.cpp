/*
 * Builds the dialogs that are plain forms: a list of field rows, the command the form belongs to
 * and the values the fields start with. Three builders, grouped by subject, are asked in turn, and
 * each answers nullopt for a kind it does not hold. A key in the values normally matches the key
 * of a row; keys without a row carry context, such as a chart or an old name, along with the form.
 * Starting values come from the active sheet, the selection or the arguments, with fixed fallbacks
 * where no sheet is active.
 */
#include "components/ui-desktop/dialogs/kinds/form_kinds.h"

#include <cmath>
#include <filesystem>

#include "components/core/cell_ref.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/sheet_geometry.h"
#include "components/ui-desktop/dialogs/kinds/dialog_kinds.h"
#include "components/ui-desktop/widgets/ui_services.h"

namespace kg::sheet::ui {

namespace {

using FormRow = FieldSpec;
using FormOptions = std::vector<std::pair<std::string, std::string>>;

// JSON has no way to write infinity or NaN, so such a number is stored as an explicit null.
Json form_number(double v) { return std::isfinite(v) ? Json(v) : Json(nullptr); }

// The separator goes in front of every part but the first, so one part gets none and an empty list
// gives an empty text.
std::string joined_names(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += sep;
        out += parts[i];
    }
    return out;
}

// Lists every sheet in workbook order, without leaving out hidden ones. The order matters to the
// Move or Copy form, where the user counts positions in this list.
std::vector<std::string> sheet_names(const SpreadsheetUi& ui) {
    std::vector<std::string> names;
    if (const OpenWorkbook* doc = ui.engine.active_document())
        for (const SharedSheet& s : doc->workbook->sheets) names.push_back(s->name);
    return names;
}

// Without a document this is a default CellRef, not a real selection. The row height and column
// width forms use it only after finding a sheet, and a sheet implies a document.
CellRef form_active_cell(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    return doc ? doc->selection.active_cell : CellRef{};
}

// The comments of a sheet as the New Comment dialog lists them: "cell
// author: text", one a line, the first 20 of them.
std::string comment_list_note(const Json& comments) {
    constexpr std::size_t kShown = 20;
    std::string note = "Comments on this sheet:";
    std::size_t n = 0;
    for (const Json& c : comments) {
        // The counter is compared before it is raised, so comments 0 to 19 are written and the
        // loop stops on reaching the next one.
        if (n++ == kShown) break;
        // A comment that lacks one of the three texts still gets its line, with that part left
        // blank.
        note += "\n" + dialog_text_arg(c, "cell").value_or("") + " " + dialog_text_arg(c, "author").value_or("") + ": " +
                dialog_text_arg(c, "text").value_or("");
    }
    // With 23 comments, 20 are listed and this line ends in "3 more"; with exactly 20 it is left
    // out. The space after the escaped bytes must stay, because a hex digit directly behind them
    // would be read as part of the escape.
    if (comments.size() > kShown) note += "\n\xE2\x80\xA6 and " + std::to_string(comments.size() - kShown) + " more";
    return note;
}

// Takes everything by value and moves it on, so callers can write rows and values inline or hand
// over ones they built step by step.
DialogState form_state(std::string kind, std::string title, std::vector<FieldSpec> fields, std::string command, Json values) {
    return new_form_dialog_state(std::move(kind), std::move(title), std::move(fields), std::move(command),
                                 std::move(values));
}

// The sheet may be null here. Each form that reads it has a fallback, so these dialogs can be
// built without an open workbook.
std::optional<DialogState> cell_and_sheet_form(SpreadsheetUi& ui, const std::string& kind, const Json& args) {
    const Sheet* sheet = active_sheet(ui);
    const CellRef cell = form_active_cell(ui);
    // Only the custom percentage gets a starting value. The preset is left unset, since a sheet's
    // zoom, say 130, may be none of the five offered.
    if (kind == "zoom")
        return form_state(kind, "Zoom", {FormRow::choice("preset", "Magnification", {{"200", "200%"}, {"100", "100%"}, {"75", "75%"}, {"50", "50%"}, {"25", "25%"}}),
                                   FormRow::number("percent", "Custom (%):")},
                    "view.zoom", Json{{"percent", sheet ? sheet->zoom : 100}});
    // The height shown is that of the active cell's row, even when the selection covers rows of
    // other heights.
    if (kind == "rowHeight")
        return form_state(kind, "Row Height", {FormRow::number("height", "Row height (pixels):")}, "home.rowHeight",
                    Json{{"height", sheet ? form_number(row_height(*sheet, cell.row)) : Json(20)}});
    // The stored width is in pixels and is converted with the workbook's digit width.
    // Dereferencing the active document is valid only inside the branch where `sheet` is set;
    // without a sheet the field starts at 8.43 characters.
    if (kind == "columnWidth")
        return form_state(kind, "Column Width", {FormRow::number("chars", "Column width (characters):")}, "home.columnWidth",
                    Json{{"chars", sheet ? form_number(column_width_chars(*ui.engine.active_document()->workbook,
                                                                         column_width(*sheet, cell.col)))
                                         : Json(8.43)}});
    if (kind == "defaultWidth")
        return form_state(kind, "Standard Width", {FormRow::number("width", "Standard column width (pixels):")}, "home.defaultWidth",
                    Json{{"width", 64}});
    if (kind == "insertCells")
        return form_state(kind, "Insert", {FormRow::choice("shift", "Insert", {{"right", "Shift cells right"}, {"down", "Shift cells down"}, {"row", "Entire row"}, {"column", "Entire column"}})},
                    "home.insertCells", Json{{"shift", "down"}});
    // Offers only the two shifts, not the entire row or column that insertCells has, and goes to a
    // different command.
    if (kind == "insertPaste")
        return form_state(kind, "Insert Paste", {FormRow::choice("shift", "Insert", {{"right", "Shift cells right"}, {"down", "Shift cells down"}})},
                    "home.insertCopiedCells", Json{{"shift", "down"}});
    if (kind == "deleteCells")
        return form_state(kind, "Delete", {FormRow::choice("shift", "Delete", {{"left", "Shift cells left"}, {"up", "Shift cells up"}, {"row", "Entire row"}, {"column", "Entire column"}})},
                    "home.deleteCells", Json{{"shift", "up"}});
    if (kind == "moveSheet") {
        // Positions count from 0, so 0 puts the sheet first and 2 puts it before the third one.
        Json values{{"copy", false}, {"to", 0}};
        // The key is added only when the caller named a sheet; otherwise it is absent, not null.
        // The test for an object comes first because the arguments may be any JSON value.
        if (args.is_object() && args.contains("sheet")) values["sheet"] = args["sheet"];
        return form_state(kind, "Move or Copy", {FormRow::number("to", "Before sheet (position, 0 = first):"), FormRow::check("copy", "Create a copy"),
                                           FormRow::note("Sheets: " + joined_names(sheet_names(ui), ", "))},
                    "sheet.move", std::move(values));
    }
    // The name offered is that of the active sheet, or null without one.
    if (kind == "renameSheet")
        return form_state(kind, "Rename Sheet", {FormRow::text("name", "Name:")}, "sheet.rename",
                    Json{{"name", sheet ? Json(sheet->name) : Json(nullptr)}});
    if (kind == "unhideSheet") {
        std::vector<std::string> hidden;
        // The hidden sheets are those the caller passes in, not ones looked up in the workbook.
        // Entries that are not text are skipped, and the first name left fills the field; with
        // names "Data" and "Old" the field starts as "Data".
        if (const Json list = dialog_arg(args, "sheets"); list.is_array())
            for (const Json& v : list)
                if (v.is_string()) hidden.push_back(v.get<std::string>());
        return form_state(kind, "Unhide", {FormRow::text("sheet", "Unhide sheet:"), FormRow::note("Hidden: " + joined_names(hidden, ", "))}, "sheet.unhide",
                    Json{{"sheet", hidden.empty() ? std::string() : hidden.front()}});
    }
    // The stop value gets no starting value and is a text row, so unlike the step it can hold
    // something other than a number. The date unit is set for every type, though the series starts
    // as linear.
    if (kind == "series")
        return form_state(kind, "Series",
                    {FormRow::choice("direction", "Series in", {{"columns", "Columns"}, {"rows", "Rows"}}),
                     FormRow::choice("type", "Type", {{"linear", "Linear"}, {"growth", "Growth"}, {"date", "Date"}}),
                     FormRow::choice("dateUnit", "Date unit", {{"day", "Day"}, {"weekday", "Weekday"}, {"month", "Month"}, {"year", "Year"}}),
                     FormRow::number("step", "Step value:"), FormRow::text("stop", "Stop value:")},
                    "edit.fillSeries", Json{{"dateUnit", "day"}, {"direction", "columns"}, {"step", 1}, {"type", "linear"}});
    if (kind == "goToSpecial")
        return form_state(kind, "Go To Special",
                    {FormRow::choice("kind", "Select", {{"blanks", "Blanks"}, {"constants", "Constants"}, {"formulas", "Formulas"}, {"notes", "Notes"},
                                                  {"errors", "Errors"}, {"numbers", "Numbers"}, {"text", "Text"}, {"currentRegion", "Current region"},
                                                  {"lastCell", "Last cell"}, {"visible", "Visible cells only"},
                                                  {"conditionalFormats", "Conditional formats"}, {"dataValidation", "Data validation"}})},
                    "edit.goToSpecial", Json{{"kind", "blanks"}});
    // Only the two choices get a starting value; the three check boxes have no key in the values
    // until something sets one.
    if (kind == "pasteSpecial")
        return form_state(kind, "Paste Special",
                    {FormRow::choice("what", "Paste", {{"all", "All"}, {"formulas", "Formulas (F)"}, {"values", "Values (V)"}, {"formats", "Formats (T)"},
                                                 {"comments", "Comments and notes (C)"}, {"validation", "Validation"},
                                                 {"allExceptBorders", "All except borders"}, {"columnWidths", "Column widths"},
                                                 {"formulasAndNumberFormats", "Formulas and number formats"},
                                                 {"valuesAndNumberFormats", "Values and number formats"}}),
                     FormRow::choice("operation", "Operation", {{"none", "None"}, {"add", "Add"}, {"subtract", "Subtract"}, {"multiply", "Multiply"}, {"divide", "Divide"}}),
                     FormRow::check("skipBlanks", "Skip blanks"), FormRow::check("transpose", "Transpose (E)"), FormRow::check("link", "Paste Link")},
                    "edit.pasteSpecial", Json{{"operation", "none"}, {"what", "all"}});
    // Tab and comma both start ticked, and the other delimiters have no key in the values. The
    // destination starts at the active cell, not at a corner of the selection.
    if (kind == "textToColumns")
        return form_state(kind, "Convert Text to Columns",
                    {FormRow::check("tab", "Tab"), FormRow::check("semicolon", "Semicolon"), FormRow::check("comma", "Comma"), FormRow::check("space", "Space"),
                     FormRow::text("other", "Other:"), FormRow::check("treatConsecutive", "Treat consecutive delimiters as one"),
                     FormRow::text("destination", "Destination:")},
                    "data.textToColumns", Json{{"comma", true}, {"destination", active_cell_text(ui)}, {"tab", true}});
    // The columns field has no starting value; its caption tells the user that leaving it blank
    // means all columns.
    if (kind == "removeDuplicates")
        return form_state(kind, "Remove Duplicates", {FormRow::check("header", "My data has headers"), FormRow::text("columnsText", "Columns (blank = all, e.g. A,C):")},
                    "data.removeDuplicates", Json{{"header", true}});
    // Grouping starts at column A whatever is selected, and the columns to total are left for the
    // user to fill in.
    if (kind == "subtotal")
        return form_state(kind, "Subtotal",
                    {FormRow::text("groupBy", "At each change in (column letter):"),
                     FormRow::choice("function", "Use function", {{"sum", "Sum"}, {"count", "Count"}, {"average", "Average"}, {"max", "Max"}, {"min", "Min"}, {"product", "Product"}}),
                     FormRow::text("columnsText", "Add subtotal to (columns, e.g. C,D):")},
                    "data.subtotal", Json{{"function", "sum"}, {"groupBy", "A"}});
    // Tells build_form_dialog that the kind is not in this group, so that it asks the next one.
    return std::nullopt;
}

// Widening a float brings out its rounding error: 0.7 becomes about 0.69999999. Times 10000 that
// is about 6999.9999, which rounds to 7000 and gives 0.7 again, so the field shows the margin as
// it was typed. The result keeps at most four decimals.
Json rounded_margin(float inches) {
    return form_number(std::round(static_cast<double>(inches) * 10000) / 10000);
}

std::optional<DialogState> page_link_name_form(SpreadsheetUi& ui, const std::string& kind, const Json& args) {
    const Sheet* sheet = active_sheet(ui);
    if (kind == "pageSetup") {
        // Without a sheet the fields show the margins of a default PageMargins.
        const PageMargins m = sheet ? sheet->print.margins : PageMargins{};
        return form_state(kind, "Page Setup",
                    {FormRow::number("left", "Left margin (in):"), FormRow::number("right", "Right margin (in):"), FormRow::number("top", "Top margin (in):"),
                     FormRow::number("bottom", "Bottom margin (in):"), FormRow::number("header", "Header (in):"), FormRow::number("footer", "Footer (in):")},
                    "pageLayout.margins",
                    Json{{"bottom", rounded_margin(m.bottom)}, {"footer", rounded_margin(m.footer)}, {"header", rounded_margin(m.header)},
                         {"left", rounded_margin(m.left)}, {"right", rounded_margin(m.right)}, {"top", rounded_margin(m.top)}});
    }
    // By the codes listed in the header's caption, this footer is centred and reads "Page 1 of 3"
    // on the first of three pages.
    if (kind == "headerFooter")
        return form_state(kind, "Header & Footer",
                    {FormRow::text("header", "Header (&L left, &C center, &R right; &P page, &N pages, &D date, &A sheet):"), FormRow::text("footer", "Footer:")},
                    "pageLayout.headerFooter", Json{{"footer", "&CPage &P of &N"}, {"header", ""}});
    if (kind == "insertLink")
        return form_state(kind, "Insert Hyperlink",
                    {FormRow::text("text", "Display:"), FormRow::text("target", "Link to (web address, e-mail or Sheet!A1):"), FormRow::text("tooltip", "ScreenTip:")},
                    "insert.link", Json{{"target", "https://"}});
    if (kind == "openLink") {
        // The same text is shown in the note and stored under "url", so the address the user reads
        // is the one that goes with the command. The note is not a field, so the address cannot be
        // edited here.
        const std::string url = dialog_text_arg(args, "url").value_or("");
        return form_state(kind, "Open Hyperlink",
                    {FormRow::note("This workbook asks to open the address below. Links can lead to harmful sites or start other "
                             "programs: open it only if you trust the workbook.\n\n" + url)},
                    "link.open", Json{{"url", url}});
    }
    if (kind == "comment") {
        std::string text;
        // Only a plain note on the active cell fills the text; a threaded comment is left out, so
        // the form starts blank on such a cell.
        if (const OpenWorkbook* doc = ui.engine.active_document(); sheet && doc)
            if (const auto it = sheet->comments.find(doc->selection.active_cell); it != sheet->comments.end() && !it->second.threaded)
                text = it->second.text;
        // Only an explicit JSON false asks for a note. If the argument is absent or is not a
        // boolean, the conversation form opens.
        const Json threaded = dialog_arg(args, "threaded");
        // The state built here has the kind "note", not the "comment" that was asked for, so code
        // that looks at the state's kind must know both.
        if (threaded.is_boolean() && !threaded.get<bool>())
            return form_state("note", "New Note", {FormRow::text("text", "Note:")}, "review.newNote", Json{{"text", text}});
        std::vector<FieldSpec> rows{FormRow::text("text", "Start a conversation:")};
        // The sheet's comments so far, listed above the new one's field.
        if (sheet && !sheet->comments.empty()) rows.insert(rows.begin(), FormRow::note(comment_list_note(comment_list_json(sheet->comments))));
        // Shares the text found above, so when the cell holds a plain note, its text is where the
        // conversation starts.
        return form_state(kind, "New Comment", std::move(rows), "review.newComment", Json{{"text", text}});
    }
    if (kind == "defineName") {
        // The defaults go in first and the arguments overwrite them below, so the order matters:
        // "scope" and "refersTo" keep their defaults only if the caller gives no text for them.
        Json values{{"scope", "Workbook"}};
        const auto reference = selection_absolute_reference(ui);
        // The reference is that of the current selection, or null when there is no active sheet.
        values["refersTo"] = reference ? Json(*reference) : Json(nullptr);
        // "oldName" and "oldScope" have no row in the form. They travel in the values, so the name
        // being edited is still known after the user types a new one.
        for (const char* key : {"name", "scope", "comment", "refersTo", "oldName", "oldScope"})
            if (const auto text = dialog_text_arg(args, key)) values[key] = *text;
        // An old name in the arguments is what makes this an edit; it changes the title, while the
        // rows and the command stay the same.
        return form_state(kind, dialog_text_arg(args, "oldName") ? "Edit Name" : "New Name",
                    {FormRow::text("name", "Name:"), FormRow::text("scope", "Scope (Workbook or sheet name):"), FormRow::text("comment", "Comment:"),
                     FormRow::text("refersTo", "Refers to:")},
                    "formulas.defineName", std::move(values));
    }
    // The chart argument has no row and is only carried along. The three titles get no starting
    // value.
    if (kind == "chartTitle")
        return form_state(kind, "Chart Title",
                    {FormRow::text("title", "Title:"), FormRow::text("xTitle", "Horizontal axis title:"), FormRow::text("yTitle", "Vertical axis title:")},
                    "chart.set", Json{{"chart", dialog_arg(args, "chart")}});
    // The range is the primary selection and the location is the active cell. With A1:C5 selected
    // and A1 active, the form starts with both, so the location lies inside the data until the
    // user changes it.
    if (kind == "sparkline")
        return form_state(kind, "Create Sparklines", {FormRow::text("range", "Data Range:"), FormRow::text("location", "Location Range:"), FormRow::check("markers", "Markers")},
                    "insert.sparkline",
                    Json{{"location", active_cell_text(ui)}, {"range", selection_text(ui)}, {"type", dialog_arg(args, "type")}});
    // The timeline, values, end and start fields have no starting value, and their captions say
    // what a blank one means. The confidence level is a text row, so it starts as the text "95"
    // and not as a number.
    if (kind == "forecastSheet")
        return form_state(kind, "Create Forecast Worksheet",
                    {FormRow::text("timeline", "Timeline range (blank: first column of the selection):"),
                     FormRow::text("values", "Values range (blank: second column of the selection):"),
                     FormRow::text("end", "Forecast end (date or number; blank: a third of the history):"),
                     FormRow::text("forecastStart", "Forecast start (a date or number in the history; blank: after the last point):"),
                     FormRow::check("confidenceInterval", "Confidence interval"), FormRow::text("confidence", "Confidence level (%):"),
                     FormRow::text("seasonality", "Seasonality (auto, 0 for none, or a season length):"),
                     FormRow::choice("fillMissing", "Fill missing points using", {{"interpolate", "Interpolation"}, {"zeros", "Zeros"}}),
                     FormRow::choice("aggregate", "Aggregate duplicates using", {{"average", "Average"}, {"count", "Count"}, {"counta", "CountA"}, {"max", "Max"}, {"median", "Median"}, {"min", "Min"}, {"sum", "Sum"}}),
                     FormRow::check("statistics", "Include forecast statistics"),
                     FormRow::choice("chart", "Chart", {{"line", "Line chart"}, {"column", "Column chart"}})},
                    "data.forecastSheet",
                    Json{{"aggregate", "average"}, {"chart", "line"}, {"confidence", "95"}, {"confidenceInterval", true},
                         {"fillMissing", "interpolate"}, {"seasonality", "auto"}});
    // The pivot argument has no row and is carried along to tell which pivot table the field
    // belongs to.
    if (kind == "pivotCalculatedField")
        return form_state(kind, "Insert Calculated Field", {FormRow::text("name", "Name:"), FormRow::text("formula", "Formula:")}, "pivot.calculatedField",
                    Json{{"formula", dialog_arg(args, "formula")}, {"name", dialog_arg(args, "name")}, {"pivot", dialog_arg(args, "pivot")}});
    if (kind == "cfQuick") {
        // The type decides which rows come before the shared "with" choice; a missing type counts
        // as "cellIs". The type itself is stored in the values and has no row.
        const std::string type = dialog_text_arg(args, "type").value_or("cellIs");
        std::vector<FieldSpec> rows;
        if (type == "containsText") {
            rows.push_back(FormRow::text("text", "Format cells that contain the text:"));
        } else if (type == "timePeriod") {
            rows.push_back(FormRow::choice("period", "Format cells that contain a date occurring:",
                                     {{"yesterday", "Yesterday"}, {"today", "Today"}, {"tomorrow", "Tomorrow"}, {"last7Days", "In the last 7 days"},
                                      {"lastWeek", "Last week"}, {"thisWeek", "This week"}, {"nextWeek", "Next week"},
                                      {"lastMonth", "Last month"}, {"thisMonth", "This month"}, {"nextMonth", "Next month"}}));
        } else if (type == "cellIs") {
            rows.push_back(FormRow::text("value", "Format cells that are (value):"));
            // The second value is asked for only with the operator "between". A missing operator
            // compares unequal and gives a single row.
            if (dialog_text_arg(args, "operator") == std::optional<std::string>("between")) rows.push_back(FormRow::text("value2", "and:"));
        } else {
            // A type with no branch of its own ends up here and is asked for as a formula.
            rows.push_back(FormRow::text("formula", "Format values where this formula is true:"));
        }
        rows.push_back(FormRow::choice("preset", "with",
                                 {{"lightRedFillDarkRedText", "Light Red Fill with Dark Red Text"},
                                  {"yellowFillDarkYellowText", "Yellow Fill with Dark Yellow Text"},
                                  {"greenFillDarkGreenText", "Green Fill with Dark Green Text"}, {"lightRedFill", "Light Red Fill"},
                                  {"redText", "Red Text"}, {"redBorder", "Red Border"}}));
        // The title can come from the caller, so one kind serves several menu entries. "operator"
        // is copied from the arguments, and "period" is set for every type, though only
        // "timePeriod" shows a row for it.
        return form_state(kind, dialog_text_arg(args, "title").value_or("Conditional Formatting"), std::move(rows), "home.conditionalFormat",
                    Json{{"operator", dialog_arg(args, "operator")}, {"period", "today"}, {"preset", "lightRedFillDarkRedText"}, {"type", type}});
    }
    return std::nullopt;
}

std::string file_display_name(const Json& args) {
    // The path is tried before the name, and a text that ends in a separator leaves nothing, so
    // the next key is tried. A path "C:\docs\plan.xlsx" gives "plan.xlsx"; a path "docs/" with the
    // name "plan.xlsx" gives the same.
    for (const char* key : {"path", "name"}) {
        const auto text = dialog_text_arg(args, key);
        if (!text) continue;
        // Either separator ends a folder: the file may come from Windows.
        const std::size_t at = text->find_last_of("/\\");
        const std::string name = at == std::string::npos ? *text : text->substr(at + 1);
        if (!name.empty()) return name;
    }
    return "This workbook";
}

// These forms start without a password from the workbook or the arguments. Protecting and
// unprotecting the workbook share one command and differ in the "on" value, while a sheet has a
// command for each.
std::optional<DialogState> protection_form(SpreadsheetUi& ui, const std::string& kind, const Json& args) {
    // The values start as an empty object, so no permission is ticked in advance.
    if (kind == "protectSheet")
        return form_state(kind, "Protect Sheet",
                    {FormRow::password("password", "Password (optional):"), FormRow::note("Allow all users of this sheet to:"),
                     FormRow::check("formatCells", "Format cells"), FormRow::check("formatColumns", "Format columns"), FormRow::check("formatRows", "Format rows"),
                     FormRow::check("insertRows", "Insert rows"), FormRow::check("deleteRows", "Delete rows"), FormRow::check("sort", "Sort"),
                     FormRow::check("autofilter", "Use AutoFilter")},
                    "review.protectSheet", Json::object());
    if (kind == "unprotectSheet")
        return form_state(kind, "Unprotect Sheet", {FormRow::password("password", "Password:")}, "review.unprotectSheet", Json::object());
    // "on" has no row: it is fixed by the kind of dialog and decides which way the shared command
    // goes.
    if (kind == "protectWorkbook")
        return form_state(kind, "Protect Structure and Windows",
                    {FormRow::password("password", "Password (optional):"),
                     FormRow::note("Protect workbook for: Structure (sheets can't be added, moved, renamed, hidden or deleted).")},
                    "review.protectWorkbook", Json{{"on", true}});
    if (kind == "unprotectWorkbook")
        return form_state(kind, "Unprotect Workbook", {FormRow::password("password", "Password:")}, "review.protectWorkbook", Json{{"on", false}});
    if (kind == "allowEditRanges") {
        // Called without arguments to get the ranges as a list. The form below names the same
        // command, this time with an action and its fields in the values.
        auto answer = execute_command_text_error(ui.engine, "review.allowEditRanges", Json::object());
        std::string list = "No ranges yet.";
        // A failed command, an answer that is not a list and an empty list all leave the text "No
        // ranges yet.", so the form opens in each case.
        if (answer && answer->is_array() && !answer->empty()) {
            // The placeholder text must go before the first label is added, because the loop puts
            // a line break only after text already in the list.
            list.clear();
            for (const Json& element : *answer) {
                if (!list.empty()) list += "\n";
                list += edit_range_label(element);
            }
        }
        return form_state(kind, "Allow Edit Ranges",
                    {FormRow::note("Ranges that stay editable when the sheet is protected:\n" + list),
                     FormRow::choice("action", "Action", {{"add", "New"}, {"modify", "Modify"}, {"delete", "Delete"}, {"unlock", "Unlock with password"}}),
                     FormRow::text("title", "Title:"), FormRow::text("range", "Refers to cells:"), FormRow::password("password", "Range password:"),
                     FormRow::text("newTitle", "New title (Modify):"), FormRow::check("removePassword", "Remove the password (Modify)")},
                    "review.allowEditRanges", Json{{"action", "add"}, {"range", selection_text(ui)}});
    }
    if (kind == "openPassword") {
        // All the arguments are copied into the values, so whatever the first attempt to open was
        // given goes along with the new one. Arguments that are not an object are replaced by an
        // empty one, since the next line adds a key.
        Json values = args.is_object() ? args : Json::object();
        // Set after the copy, so that it replaces a password that came with the arguments.
        values["password"] = "";
        return form_state(kind, "Password", {FormRow::note("'" + file_display_name(args) + "' is protected."), FormRow::password("password", "Password:")},
                    "file.open", std::move(values));
    }
    return std::nullopt;
}

}  // namespace

// No kind appears in two of the groups, so their order does not affect the result. The last answer
// is returned as it is: nullopt here means that no form has this kind, and build_dialog_state then
// reports the kind as unknown.
std::optional<DialogState> build_form_dialog(SpreadsheetUi& ui, const std::string& kind, const Json& args) {
    if (auto s = cell_and_sheet_form(ui, kind, args)) return s;
    if (auto s = page_link_name_form(ui, kind, args)) return s;
    return protection_form(ui, kind, args);
}

}  // namespace kg::sheet::ui
