# kg-sheet exec --script: a copied sheet's chart and shape take ids of their
# own (the next ones of the workbook), so the copy's chart, moved back onto
# the source sheet, is the one a command there addresses by its id; the
# source's chart keeps its title. book.json holds the sheet Data.
set(BOOK "${CMAKE_CURRENT_LIST_DIR}/data/book.json")
file(REMOVE copy-objects.json)
file(WRITE copy-objects.jsonl
"{\"command\": \"range.setValues\", \"args\": {\"range\": \"A1\", \"values\": [[\"Region\", \"Amount\"], [\"North\", 10], [\"South\", 20]]}}
{\"command\": \"insert.chart\", \"args\": {\"range\": \"A1:B3\", \"type\": \"column\"}}
{\"command\": \"insert.shape\", \"args\": {\"kind\": \"rectangle\"}}
{\"command\": \"sheet.move\", \"args\": {\"sheet\": 0, \"to\": 1, \"copy\": true}}
{\"command\": \"chart.move\", \"args\": {\"chart\": 3, \"sheet\": \"Data\"}}
{\"command\": \"sheet.activate\", \"args\": {\"sheet\": 0}}
{\"command\": \"chart.set\", \"args\": {\"chart\": 3, \"title\": \"Moved\"}}
")
expect_run(ARGS exec ${BOOK} --script copy-objects.jsonl --out copy-objects.json EXIT 0
  STDOUT "^{\"result\":{\"cells\":6}}\n{\"result\":{\"chart\":1}}\n{\"result\":{\"shape\":2}}\n{\"result\":null}\n{\"result\":null}\n{\"result\":{\"name\":\"Data\",\"sheet\":0}}\n{\"result\":null}\n{\"saved\":true}\n$")
execute_process(COMMAND /usr/bin/python3 -c "
import json, sys
book = json.load(open(sys.argv[1]))
got = {s['name']: ([(c['id'], c.get('title')) for c in s.get('charts', [])], [o['id'] for o in s.get('shapes', [])])
       for s in book['sheets']}
want = {'Data': ([(1, 'Amount'), (3, 'Moved')], [2]), 'Data (2)': ([], [4])}
if got != want:
    print('expected', want, 'found', got)
    sys.exit(1)
" copy-objects.json RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the copy's objects are not as expected:\n${out}")
endif()
