# LibreOffice Calc reads the sheet features kg-sheet writes: a book Calc
# made with cell sizes, merges, notes, conditional formats, validations, a
# filter, hyperlinks, a table, protection, page setup and a picture is read and written
# by kg-sheet, then opened in Calc through its Python bridge; Calc finds
# everything it found in its own book (calc_sheet_features.expected.json,
# written by scripts/gen-calc-xlsx-sheet-fixtures.py). A copy whose table
# part lists one column of two, under a name no table may carry, opens in
# Calc the same but for the table's name, and with a second table, on
# another sheet, whose name is the first's once cleaned: both are kept,
# under names of their own. A book kg-sheet makes with validations whose
# criteria were typed as a date and a time holds them as the numbers they
# are: Calc finds those numbers, and kg-sheet's own read of the package
# accepts a date inside the range and refuses one outside it.
require_calc_bridge("the Calc check of sheet features")

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(_data "${_root}/components/engine/tests/data/xlsx")
file(REMOVE ours.xlsx ours.json narrow.xlsx mended.xlsx mended.json criteria.json criteria.xlsx criteria.calc.json)

expect_run(ARGS new criteria.json EXIT 0)
file(WRITE criteria.jsonl
"{\"command\": \"range.setValues\", \"args\": {\"range\": \"A1\", \"values\": [[45000], [0.25]]}}
{\"command\": \"data.validation\", \"args\": {\"range\": \"A1\", \"type\": \"date\", \"formula1\": \"2023-01-01\", \"formula2\": \"2023-12-31\"}}
{\"command\": \"data.validation\", \"args\": {\"range\": \"A2\", \"type\": \"time\", \"operator\": \"less\", \"formula1\": \"12:00\"}}
")
expect_run(ARGS exec criteria.json --script criteria.jsonl --out criteria.xlsx EXIT 0 STDOUT "\"saved\":true")
file(WRITE checks.jsonl
"{\"command\": \"data.validate\", \"args\": {\"cell\": \"A1\", \"input\": \"2023-06-01\"}}
{\"command\": \"data.validate\", \"args\": {\"cell\": \"A1\", \"input\": \"2024-06-01\"}}
{\"command\": \"data.validate\", \"args\": {\"cell\": \"A2\", \"input\": \"09:00\"}}
{\"command\": \"data.validate\", \"args\": {\"cell\": \"A2\", \"input\": \"13:00\"}}
")
expect_run(ARGS exec criteria.xlsx --script checks.jsonl EXIT 0
           STDOUT "^{\"result\":{\"ok\":true}}\n{\"result\":{\"message[^\n]*\"ok\":false[^\n]*\n{\"result\":{\"ok\":true}}\n{\"result\":{\"message[^\n]*\"ok\":false")

expect_run(ARGS convert "${_data}/calc_sheet_features.xlsx" ours.xlsx EXIT 0 STDOUT "\"sheets\": 6")

# A table part whose column list is narrower than its range and whose name
# no table may carry (the Scores table listing "Name" alone, displayed as
# "(cores"): kg-sheet's copy names the missing column after its header cell
# and the table "_cores", and Calc finds the whole book as in its own but
# for that name, the header cells kept. The Picture sheet gets a table
# of its own over A1:A2 named "_cores", which the cleaned name of the first
# takes: kg-sheet's copy names it "_cores2", and Calc finds both tables.
execute_process(COMMAND /usr/bin/python3 -c "
import sys, zipfile
src, out = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)
def mend(text, old, new):
    if old not in text:
        sys.exit('the fixture lacks ' + old)
    return text.replace(old, new)
for item in src.infolist():
    data = src.read(item)
    if item.filename == 'xl/worksheets/sheet6.xml':
        data = mend(data.decode(), '<drawing r:id=\"rId1\"/></worksheet>',
                    '<drawing r:id=\"rId1\"/><tableParts count=\"1\"><tablePart r:id=\"rId9\"/></tableParts></worksheet>').encode()
    if item.filename == 'xl/worksheets/_rels/sheet6.xml.rels':
        data = mend(data.decode(), '</Relationships>',
                    '<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/table\" '
                    'Target=\"../tables/table9.xml\"/></Relationships>').encode()
    if item.filename == '[Content_Types].xml':
        data = mend(data.decode(), '</Types>',
                    '<Override PartName=\"/xl/tables/table9.xml\" '
                    'ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.table+xml\"/></Types>').encode()
    if item.filename == 'xl/tables/table1.xml':
        text = data.decode()
        for old, new in (('displayName=\"Scores\"', 'displayName=\"(cores\"'),
                         ('<tableColumns count=\"2\"><tableColumn id=\"1\" name=\"Name\"/><tableColumn id=\"2\" name=\"Score\"/>',
                          '<tableColumns count=\"1\"><tableColumn id=\"1\" name=\"Name\"/>')):
            if old not in text:
                sys.exit('the fixture table lacks ' + old)
            text = text.replace(old, new)
        data = text.encode()
    out.writestr(item, data)
out.writestr('xl/tables/table9.xml',
             '<table xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" id=\"9\" name=\"_cores\" '
             'displayName=\"_cores\" ref=\"A1:A2\" totalsRowShown=\"0\"><autoFilter ref=\"A1:A2\"/>'
             '<tableColumns count=\"1\"><tableColumn id=\"1\" name=\"picture below\"/></tableColumns></table>')
out.close()
" "${_data}/calc_sheet_features.xlsx" narrow.xlsx RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the book with a narrow table was not written: ${err}")
endif()
expect_run(ARGS convert narrow.xlsx mended.xlsx EXIT 0 STDOUT "\"sheets\": 6")

# Both books in one start of Calc.
calc_script(calc_sheet_features.py ARGS ours.xlsx ours.json - mended.xlsx mended.json criteria.xlsx criteria.calc.json
            OUTPUTS ours.json mended.json criteria.calc.json FAILURE "Calc could not read the books kg-sheet wrote")
file(READ criteria.calc.json _criteria)
set(_found "")
foreach(_cell A1 A2)
  foreach(_key type formula1 formula2)
    string(JSON _v GET "${_criteria}" 0 validations ${_cell} ${_key})
    string(APPEND _found " ${_v}")
  endforeach()
endforeach()
if(NOT _found STREQUAL " DATE 44927 45291 TIME 0.5 0")
  message(FATAL_ERROR "Calc finds the typed criteria as${_found}")
endif()
calc_report_same("${_data}/calc_sheet_features.expected.json" ours.json
                 "Calc finds other sheet features in the book kg-sheet wrote")
execute_process(COMMAND /usr/bin/python3 -c "
import json, sys
want = json.load(open(sys.argv[1]))
got = json.load(open(sys.argv[2]))
for sheet in want:
    for table in sheet['tables']:
        if table['name'] == 'Scores':
            table['name'] = '_cores'
    if sheet['name'] == 'Picture':
        sheet['tables'] = [{'autofilter': True, 'header': True, 'name': '_cores2', 'range': 'A1:A2', 'totals': False}]
if got != want:
    for w, g in zip(want, got):
        if w != g:
            print('sheet', w['name'], 'expected', json.dumps(w, sort_keys=True), 'found', json.dumps(g, sort_keys=True))
    sys.exit(1)
" "${_data}/calc_sheet_features.expected.json" mended.json RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "Calc finds other sheet features in the book with the mended table:\n${out}")
endif()
