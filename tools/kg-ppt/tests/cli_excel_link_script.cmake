# The Excel link as a user works it, with the add-in loaded and a running
# (simulated) spreadsheet application: the user opens a workbook, selects
# cells there, selects the chart and presses Link to Excel (answering the
# question: series in columns); the first button then reads "Relink"; a
# value typed in the workbook comes in with Update; Open in Excel selects the
# linked range there; the automation's ExcelLink and ShowLinkedChart reach
# the same operations; Unlink leaves the chart local and the ribbon follows.
get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
file(REMOVE linked.pptx linked_out.pptx book.xlsx)
file(COPY_FILE "${_root}/src-pptx-com-addin/excel-link/tests/data/calc_linked_book.xlsx" book.xlsx)
expect_run(ARGS new linked.pptx --slides 1 EXIT 0)
execute_process(COMMAND ${KG_TOOL} insert linked.pptx --slide 1 --type stackedBar
                RESULT_VARIABLE rc OUTPUT_VARIABLE _inserted)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "insert failed: exit ${rc}")
endif()
string(JSON _ref GET "${_inserted}" chart_ref)

file(WRITE link.jsonl "{\"action\": \"press\", \"control\": \"kgXlLink\"}
{\"action\": \"excel\", \"do\": \"open\", \"file\": \"book.xlsx\"}
{\"action\": \"excel\", \"do\": \"select\", \"range\": \"Data!A1:D4\"}
{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}
{\"action\": \"wait\", \"ms\": 50}
{\"action\": \"ask\", \"control\": \"kgXlUpdate\", \"get\": \"getEnabled\"}
{\"action\": \"answer\", \"button\": \"no\"}
{\"action\": \"press\", \"control\": \"kgXlLink\"}
{\"action\": \"ask\", \"control\": \"kgXlLink\", \"get\": \"getLabel\"}
{\"action\": \"press\", \"control\": \"kgXlUpdate\"}
{\"action\": \"excel\", \"do\": \"type\", \"cell\": \"Data!B2\", \"value\": 4321}
{\"action\": \"press\", \"control\": \"kgXlUpdate\"}
{\"action\": \"excel\", \"do\": \"select\", \"range\": \"Data!F9\"}
{\"action\": \"press\", \"control\": \"kgXlOpen\"}
{\"action\": \"excel\", \"do\": \"events\"}
{\"action\": \"call\", \"method\": \"ExcelLink\", \"request\": {\"chart_ref\": \"${_ref}\", \"command\": \"link\", \"orientation\": \"Rows\"}}
{\"action\": \"call\", \"method\": \"ExcelLink\", \"request\": {\"chart_ref\": \"${_ref}\", \"command\": \"update\"}}
{\"action\": \"call\", \"method\": \"ShowLinkedChart\", \"request\": {\"link_id\": \"nothing\"}}
{\"action\": \"excel\", \"do\": \"busy\", \"on\": true}
{\"action\": \"press\", \"control\": \"kgXlUpdate\"}
{\"action\": \"excel\", \"do\": \"busy\", \"on\": false}
{\"action\": \"press\", \"control\": \"kgXlUnlink\"}
{\"action\": \"ask\", \"control\": \"kgXlLink\", \"get\": \"getLabel\"}
{\"action\": \"ask\", \"control\": \"kgXlUpdate\", \"get\": \"getEnabled\"}
")
execute_process(COMMAND ${KG_TOOL} script linked.pptx link.jsonl --out linked_out.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
drop_perf_log_lines(out)
string(REPLACE "\n" ";" _lines "${out}")
# No chart selected: the Excel group's chart buttons are off.
line_is(1 "\"code\":\"disabled\"")
line_is(2 "\"events\":\\[\"open book.xlsx\"\\]")
line_is(6 "\"value\":false")
# Linked, series in columns: the question was asked, the link logged.
line_is(8 "How are the series laid out in this range\\?")
line_is(8 "linked to book.xlsx, Data!A1:D4")
line_is(9 "\"value\":\"Relink\"")
line_is(10 "The chart already shows the data in book.xlsx, Data!A1:D4")
line_is(11 "\"events\":\\[\"edit book.xlsx!Data!B2\"\\]")
line_is(12 "updated from book.xlsx")
line_is(15 "\"events\":\\[\"goto book.xlsx!Data!\\$A\\$1:\\$D\\$4\"\\]")
line_is(16 "orientation must be rows or columns")
line_is(17 "\"seriesData\":\\[\\[\"\",\"Q1\",\"Q2\",\"Q3\"\\],\\[\"North\",4321,")
line_is(17 "\"updated\":false")
line_is(18 "\"code\":\"not_found\"")
line_is(20 "Excel is busy. Finish editing the cell or close Excel's dialog, then try again.")
line_is(23 "\"value\":\"Link to Excel\"")
line_is(24 "\"value\":false")
if(NOT out MATCHES "\"com_objects_left\":0")
  message(FATAL_ERROR "COM objects left:\n${out}")
endif()

# The watch on the host's clock: every 3 s the linked chart is checked; a
# value typed in the workbook marks it "Update", and Update clears the mark.
file(WRITE watch.jsonl [=[
{"action": "excel", "do": "open", "file": "book.xlsx"}
{"action": "excel", "do": "select", "range": "Data!A1:D4"}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "press", "control": "kgXlLink"}
{"action": "wait", "ms": 3100, "state": true}
{"action": "excel", "do": "type", "cell": "Data!C3", "value": 77}
{"action": "wait", "ms": 3000, "state": true}
{"action": "press", "control": "kgXlUpdate", "state": true}
]=])
execute_process(COMMAND ${KG_TOOL} script linked_out.pptx watch.jsonl --out watched.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "watch script failed (${rc}):\n${out}\n${err}")
endif()
string(REPLACE "\n" ";" _lines "${out}")
line_is(6 "\"excel_marks\":{\"marks\":{},\"rounds\":1,\"started\":true}")
line_is(8 "\"excel_marks\":{\"marks\":{\"${_ref}\":\"Update\"},\"rounds\":2,")
line_is(9 "\"excel_marks\":{\"marks\":{},")

# The marker under the selected chart: "Update" shows while the mark holds;
# a click on it updates the chart and the marker goes.
foreach(_each IN LISTS _lines)
  if(_each MATCHES "\"line\":8[,}]")
    set(_marker "${_each}")
  endif()
endforeach()
string(JSON _rect GET "${_marker}" state overlay excel_marker rect)
string(JSON _left GET "${_rect}" 0)
string(JSON _top GET "${_rect}" 1)
string(JSON _right GET "${_rect}" 2)
string(JSON _bottom GET "${_rect}" 3)
# The marker's middle in the overlay window's own pixels.
string(JSON _surface_left GET "${_marker}" state overlay surface_px left)
string(JSON _surface_top GET "${_marker}" state overlay surface_px top)
math(EXPR _cx "(${_left} + ${_right}) / 2 - ${_surface_left}")
math(EXPR _cy "(${_top} + ${_bottom}) / 2 - ${_surface_top}")
file(READ watch.jsonl _watch)
string(REPLACE "{\"action\": \"press\", \"control\": \"kgXlUpdate\", \"state\": true}\n" "" _watch "${_watch}")
file(WRITE marker.jsonl "${_watch}{\"action\": \"snapshot\", \"file\": \"marker.png\"}
{\"action\": \"window_click\", \"window\": \"KorvagraphOverlay\", \"x\": ${_cx}, \"y\": ${_cy}, \"state\": true}
")
execute_process(COMMAND ${KG_TOOL} script linked_out.pptx marker.jsonl --out marked.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "marker script failed (${rc}):\n${out}\n${err}")
endif()
string(REPLACE "\n" ";" _lines "${out}")
line_is(8 "\"excel_marker\":{\"chart_ref\":\"${_ref}\"")
line_is(10 "updated from book.xlsx")
line_is(10 "\"excel_marks\":{\"marks\":{},")
line_is(10 "\"excel_marker\":null")

# No spreadsheet application runs: Open in Excel starts it with the linked
# workbook through the shell, and the linked range is selected there (the
# workbook saved with the link's names first, then the application quit).
file(WRITE start.jsonl [=[
{"action": "excel", "do": "open", "file": "book.xlsx"}
{"action": "excel", "do": "select", "range": "Data!A1:D4"}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "press", "control": "kgXlLink"}
{"action": "excel", "do": "save"}
{"action": "excel", "do": "quit"}
{"action": "press", "control": "kgXlOpen"}
{"action": "excel", "do": "events"}
]=])
execute_process(COMMAND ${KG_TOOL} script watched.pptx start.jsonl --out started.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "start script failed (${rc}):\n${out}\n${err}")
endif()
# The data sheet helper preloaded at the selection logs from the link's
# threads as it starts, answers and ends: those lines land in whichever
# reply runs then (on a loaded machine, the press's), as slow steps' do.
drop_perf_log_lines(out)
string(REGEX REPLACE "\"INFO data sheet helper[^\"]*\"," "" out "${out}")
string(REGEX REPLACE ",?\"INFO data sheet helper[^\"]*\"" "" out "${out}")
string(REPLACE "\n" ";" _lines "${out}")
line_is(8 "\"log\":\\[\\],\"ok\":true")
line_is(9 "\"events\":\\[\"open book.xlsx\",\"goto book.xlsx!Data!\\$A\\$1:\\$D\\$4\"\\]")
