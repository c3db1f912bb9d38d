# kg-sheet exec --script: a copied sheet's PivotTable is one of its own. The
# copy of Data (a PivotTable and a chart bound to it) holds PivotTable2 with
# an id past every object's; undo takes it away and redo brings it back as
# it was; a command naming PivotTable2, or its id from the source sheet,
# changes the copy's alone, and the copy's chart follows it. Saved as xlsx
# and read again, both keep their names and bindings and answer commands;
# LibreOffice Calc finds both under their names with their own reports.
# book.json holds the sheet Data.
require_calc_bridge("the Calc check of a copied sheet's PivotTable")

set(BOOK "${CMAKE_CURRENT_LIST_DIR}/data/book.json")
file(REMOVE copy-pivot.json copy-pivot.xlsx reread.json reread-out.json calc.json)
file(WRITE copy-pivot.jsonl
"{\"command\": \"range.setValues\", \"args\": {\"range\": \"A1\", \"values\": [[\"Region\", \"Amount\"], [\"North\", 10], [\"South\", 20], [\"North\", 5]]}}
{\"command\": \"insert.pivotTable\", \"args\": {\"source\": \"Data!A1:B4\", \"destination\": \"Data!E1\", \"rows\": \"Region\", \"values\": \"Amount\"}}
{\"command\": \"insert.pivotChart\", \"args\": {}}
{\"command\": \"sheet.move\", \"args\": {\"sheet\": 0, \"to\": 1, \"copy\": true}}
{\"command\": \"pivot.list\", \"args\": {}}
{\"command\": \"edit.undo\"}
{\"command\": \"pivot.list\", \"args\": {}}
{\"command\": \"edit.redo\"}
{\"command\": \"pivot.list\", \"args\": {}}
{\"command\": \"pivot.valueSettings\", \"args\": {\"pivot\": \"PivotTable2\", \"field\": \"Sum of Amount\", \"func\": \"average\"}}
{\"command\": \"sheet.activate\", \"args\": {\"sheet\": 0}}
{\"command\": \"pivot.style\", \"args\": {\"pivot\": 3, \"style\": \"PivotStyleMedium2\"}}
")
run(out exec ${BOOK} --script copy-pivot.jsonl --out copy-pivot.json)
file(WRITE copy-pivot.out "${out}")
expect_run(ARGS convert copy-pivot.json copy-pivot.xlsx EXIT 0 STDOUT "\"sheets\": 2")
expect_run(ARGS convert copy-pivot.xlsx reread.json EXIT 0 STDOUT "\"sheets\": 2")
# The book read back answers a command on the copy's PivotTable by name.
file(WRITE reread.jsonl "{\"command\": \"pivot.refresh\", \"args\": {\"pivot\": \"PivotTable2\"}}\n")
expect_run(ARGS exec reread.json --script reread.jsonl --out reread-out.json EXIT 0
  STDOUT "^{\"result\":{[^\n]*\"range\":\"E1:F4\"[^\n]*}}\n{\"saved\":true}\n$")
calc_script(calc_pivot_tables.py ARGS copy-pivot.xlsx calc.json OUTPUTS calc.json
            FAILURE "Calc could not read the book with the copied sheet")

execute_process(COMMAND /usr/bin/python3 -c "
import json, sys
lines = [json.loads(l)['result'] for l in open('copy-pivot.out') if l.strip() and 'saved' not in l]
listed = lambda r: [(p['sheet'], p['name'], p['id']) for p in r]
both = [('Data', 'PivotTable1', 1), ('Data (2)', 'PivotTable2', 3)]
checks = [
    ('after the copy', listed(lines[4]), both),
    ('after undo', listed(lines[6]), [('Data', 'PivotTable1', 1)]),
    ('after redo', listed(lines[8]), both),
]
def book(path):
    found = {}
    for s in json.load(open(path))['sheets']:
        cells = s['cells']['bands']['0']['rows']
        f2 = cells.get('1', {}).get('5', {}).get('value', {}).get('v')
        found[s['name']] = ([(p['name'], p['values'][0]['func'], p['style']) for p in s.get('pivots', [])],
                            [c.get('pivot') for c in s.get('charts', [])], f2)
    return found
want = {'Data': ([('PivotTable1', 'Sum', 'PivotStyleLight16')], ['Data!PivotTable1'], 15),
        'Data (2)': ([('PivotTable2', 'Average', 'PivotStyleMedium2')], [\"'Data (2)'!PivotTable2\"], 7.5)}
checks.append(('the book written', book('copy-pivot.json'), want))
checks.append(('the xlsx read back', book('reread.json'), want))
calc = json.load(open('calc.json'))
checks.append(('what Calc finds', {s: {n: (p['data'], p['cells'].get('F2')) for n, p in t.items()} for s, t in calc.items()},
               {'Data': {'PivotTable1': ([['Sum of Amount', 'SUM']], '15')},
                'Data (2)': {'PivotTable2': ([['Average of Amount', 'AVERAGE']], '7.5')}}))
bad = [f'{what}: expected {w}, found {g}' for what, g, w in checks if g != w]
print('\\n'.join(bad))
sys.exit(1 if bad else 0)
" RESULT_VARIABLE rc OUTPUT_VARIABLE msg)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the copied sheet's PivotTable is not its own:\n${msg}")
endif()
