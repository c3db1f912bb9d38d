# A workbook whose table holds its header row alone, as another program may
# write it: kg-sheet exec reads it with a warning and the table takes the
# row under its header as its data row (its cells kept), so that turning
# the total row on puts the totals below that row, not over it. LibreOffice
# Calc reads the saved book's table with its header, data and totals rows.
require_calc_bridge("the Calc check of a table read without a data row")

set(BOOK "${CMAKE_CURRENT_LIST_DIR}/data/book.json")
file(REMOVE read-tables.json read-tables-header.json read-tables.xlsx read-tables.calc.json)
file(WRITE read-tables-make.jsonl
"{\"command\": \"range.setValues\", \"args\": {\"range\": \"A1\", \"values\": [[\"Region\", \"Amount\"], [\"North\", 10]]}}
{\"command\": \"insert.table\", \"args\": {\"range\": \"A1:B2\", \"name\": \"Sales\"}}
")
expect_run(ARGS exec ${BOOK} --script read-tables-make.jsonl --out read-tables.json EXIT 0
  STDOUT "{\"saved\":true}\n$")
# The table's range cut to its header row, A1:B1.
execute_process(COMMAND /usr/bin/python3 -c "
import json, sys
book = json.load(open(sys.argv[1]))
for sheet in book['sheets']:
    for table in sheet['tables']:
        table['range']['end']['row'] = table['range']['start']['row']
json.dump(book, open(sys.argv[2], 'w'), indent=2)
" read-tables.json read-tables-header.json RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not cut the table of read-tables.json")
endif()

file(WRITE read-tables.jsonl
"{\"command\": \"table.totalRow\", \"args\": {\"table\": \"Sales\", \"on\": true}}
{\"command\": \"cell.get\", \"args\": {\"cell\": \"A2\"}}
{\"command\": \"cell.get\", \"args\": {\"cell\": \"B3\"}}
")
expect_run(ARGS exec read-tables-header.json --script read-tables.jsonl --out read-tables.xlsx EXIT 0
  STDOUT "^{\"result\":null}\n{\"result\":{\"cell\":\"A2\",[^\n]*\"text\":\"North\"[^\n]*}}\n{\"result\":{\"cell\":\"B3\",[^\n]*\"formula\":\"=SUBTOTAL\\(109,Sales\\[Amount\\]\\)\"[^\n]*\"text\":\"10\"[^\n]*}}\n{\"saved\":true,\"warnings\":\\[\"The table 'Sales' on sheet 'Data' \\(A1:B1\\) had no data row; it was given one at A1:B2.\"\\]}\n$")

calc_script(calc_sheet_features.py ARGS read-tables.xlsx read-tables.calc.json OUTPUTS read-tables.calc.json
            FAILURE "Calc could not read the book kg-sheet wrote")
execute_process(COMMAND /usr/bin/python3 -c "
import json, sys
got = {s['name']: s for s in json.load(open(sys.argv[1]))}
sheet = got.get('Data', {'tables': [], 'cells': {}})
want = [{'autofilter': True, 'header': True, 'name': 'Sales', 'range': 'A1:B3', 'totals': True}]
failed = sheet['tables'] != want
if failed:
    print('tables: expected', want, 'found', sheet['tables'])
for cell, expected in {'A2': (None, 'North'), 'B3': ('=SUBTOTAL(109;Sales[Amount])', '10')}.items():
    found = sheet['cells'].get(cell, {})
    if (found.get('formula'), found.get('text')) != expected:
        print(cell, 'expected', expected, 'found', found)
        failed = True
sys.exit(1 if failed else 0)
" read-tables.calc.json RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "Calc finds the table otherwise in the book kg-sheet wrote:\n${out}")
endif()
