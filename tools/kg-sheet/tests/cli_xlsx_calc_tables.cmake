# Tables keep their shape through edits and sheet copies, as kg-sheet exec
# runs the commands and LibreOffice Calc reads the saved book: a resize to
# the header row alone and a deletion of a table's header row are refused;
# cells deleted up through a table's data rows leave it the row that comes
# up as its data row; a copied sheet carries both its tables (the one with
# a totals row, its style and its totals) under names of their own, and its
# formulas name the copies, so that a value typed on the copy changes the
# copy's sum alone. Calc finds every table with its range, header and
# totals rows, and the formulas naming the right tables.
require_calc_bridge("the Calc check of tables through edits and copies")

set(BOOK "${CMAKE_CURRENT_LIST_DIR}/data/book.json")
file(REMOVE tables.xlsx tables.calc.json)
file(COPY_FILE ${BOOK} "${CMAKE_CURRENT_BINARY_DIR}/tables.json")
file(WRITE tables.jsonl
"{\"command\": \"range.setValues\", \"args\": {\"range\": \"A1\", \"values\": [[\"Region\", \"Amount\"], [\"North\", 10], [\"South\", 20], [\"East\", 30]]}}
{\"command\": \"insert.table\", \"args\": {\"range\": \"A1:B4\", \"name\": \"Sales\"}}
{\"command\": \"table.totalRow\", \"args\": {\"table\": \"Sales\", \"on\": true}}
{\"command\": \"table.style\", \"args\": {\"table\": \"Sales\", \"style\": \"TableStyleLight9\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"D1\", \"input\": \"=SUM(Sales[Amount])\"}}
{\"command\": \"range.setValues\", \"args\": {\"range\": \"F1\", \"values\": [[\"Item\", \"Qty\"], [\"pen\", 2], [\"ink\", 3]]}}
{\"command\": \"insert.table\", \"args\": {\"range\": \"F1:G3\", \"name\": \"Stock\"}}
{\"command\": \"table.resize\", \"args\": {\"table\": \"Sales\", \"range\": \"A1:B1\"}}
{\"command\": \"home.deleteRows\", \"args\": {\"rows\": \"1:1\"}}
{\"command\": \"home.deleteCells\", \"args\": {\"range\": \"F2:G3\", \"shift\": \"up\"}}
{\"command\": \"sheet.move\", \"args\": {\"sheet\": 0, \"to\": 1, \"copy\": true}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"B2\", \"input\": \"100\"}}
")
# The two refusals make the run fail as a whole; every other step is done
# and the book is saved.
expect_run(ARGS exec tables.json --script tables.jsonl --out tables.xlsx EXIT 1
  STDOUT "{\"error\":{\"code\":\"command_failed\",\"line\":8,\"message\":\"A table must keep at least one row of data.\"}}\n{\"error\":{\"code\":\"command_failed\",\"line\":9,\"message\":\"This operation isn't allowed: it would shift cells in a table on your worksheet.\"}}\n{\"result\":null}\n{\"result\":null}\n{\"result\":{\"cell\":\"B2\",\"value\":\"100\"}}\n{\"saved\":true}\n$")

calc_script(calc_sheet_features.py ARGS tables.xlsx tables.calc.json OUTPUTS tables.calc.json
            FAILURE "Calc could not read the book of tables kg-sheet wrote")
execute_process(COMMAND /usr/bin/python3 -c "
import json, sys
got = {s['name']: s for s in json.load(open(sys.argv[1]))}
def table(name, cells, totals):
    return {'autofilter': True, 'header': True, 'name': name, 'range': cells, 'totals': totals}
want = {
    'Data': ([table('Sales', 'A1:B5', True), table('Stock', 'F1:G2', False)],
             {'B5': ('=SUBTOTAL(109;Sales[Amount])', '60'), 'D1': ('=SUM(Sales[Amount])', '60')}),
    'Data (2)': ([table('Sales2', 'A1:B5', True), table('Stock2', 'F1:G2', False)],
                 {'B5': ('=SUBTOTAL(109;Sales2[Amount])', '150'), 'D1': ('=SUM(Sales2[Amount])', '150')}),
}
failed = False
for name, (tables, formulas) in want.items():
    sheet = got.get(name)
    if sheet is None:
        print('Calc finds no sheet', name)
        failed = True
        continue
    if sheet['tables'] != tables:
        print(name, 'tables: expected', tables, 'found', sheet['tables'])
        failed = True
    for cell, (formula, text) in formulas.items():
        found = sheet['cells'].get(cell, {})
        if (found.get('formula'), found.get('text')) != (formula, text):
            print(name, cell, 'expected', formula, text, 'found', found)
            failed = True
sys.exit(1 if failed else 0)
" tables.calc.json RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "Calc finds the tables otherwise in the book kg-sheet wrote:\n${out}")
endif()
