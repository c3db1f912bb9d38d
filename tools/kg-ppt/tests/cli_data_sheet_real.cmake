# The data sheet as the add-in starts it for a user: the real program
# korvagraph-data in PowerPoint-host mode (under SDL's dummy video driver)
# (kg-ppt starts it unless told otherwise). A chart's data is opened; the user, in the
# program's window through its control channel, types 42 into a value cell
# and "x" over the corner, a cell of the chart's layout: the value reaches
# the chart and the saved deck (and Impress draws it), the corner is
# refused with its notice, and the changes arrive numbered; a formula, a
# fill and a conditional format typed in come back when the chart's sheet
# is opened again from the saved deck; a second chart is switched to and
# the data sheet closed. The program's frames run on its own clock: the
# script waits for the state each step leads to (settle until), never for a
# guessed time, so a fast build and a slow one under load see the same.
include(${CMAKE_CURRENT_LIST_DIR}/impress_pdf.cmake)
# kg-ppt's default, the real program (the other cases choose the simulated one).
unset(ENV{KG_PPT_DATA_SHEET})
include(${CMAKE_CURRENT_LIST_DIR}/data_sheet_script.cmake)
find_program(PDFTOTEXT pdftotext REQUIRED)
file(REMOVE_RECURSE real.pptx real_out.pptx home config)
# The program inherits the port from the add-in's process and writes the
# channel's secret under this run's settings folder; port 0 has each script
# run take a free port the system picks, so that parallel runs do not meet
# and a run does not find the secret an earlier run's program left.
set(_env SDL_VIDEODRIVER=dummy CELLFORGE_CONTROL_PORT=0
         XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/config)
expect_run(ARGS new real.pptx --slides 1 EXIT 0)
execute_process(COMMAND ${KG_TOOL} insert real.pptx --slide 1 --type stackedBar
                RESULT_VARIABLE rc OUTPUT_VARIABLE _inserted)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "insert failed: exit ${rc}")
endif()
string(JSON _ref GET "${_inserted}" chart_ref)
# The states waited for: the program shows the chart (as the add-in and
# the program itself report it); the deck holds the last edit (the
# conditional format, with the fill and the formula's value before it);
# the program's window is hidden (both reports again).
set(_showing "{\"action\": \"settle\", \"ms\": 120000, \"until\": {\"method\": \"GetDataSheetState\", \"holds\": {\"/showing\": \"@REF@\", \"/sheet/chart_ref\": \"@REF@\"}}}")
string(REPLACE "@REF@" "${_ref}" _shows_ref "${_showing}")
# The add-in's state with the program's own answer in it ("sheet", whose
# chart is @CHART@): the add-in waits 2 s for that answer and leaves it out
# past them, so a loaded machine's slow frame is waited for by asking again.
set(_state_with_sheet "{\"action\": \"settle\", \"ms\": 120000, \"until\": {\"method\": \"GetDataSheetState\", \"holds\": {\"/sheet/chart_ref\": @CHART@}}}")
string(REPLACE "@CHART@" "\"${_ref}\"" _state_of_ref "${_state_with_sheet}")
# A place of reply line n ([left, top, width, height] at the keys) as
# "left,top,width,height"; rect_of: the state reply's window rectangle in
# the same form.
function(place_of n var)
  set(_place "")
  foreach(_i 0 1 2 3)
    reply_field(${n} _v ${ARGN} ${_i})
    list(APPEND _place "${_v}")
  endforeach()
  list(JOIN _place "," _place)
  set(${var} "${_place}" PARENT_SCOPE)
endfunction()
function(rect_of n var)
  foreach(_side left top right bottom)
    reply_field(${n} _${_side} rect_px ${_side})
  endforeach()
  math(EXPR _width "${_right} - ${_left}")
  math(EXPR _height "${_bottom} - ${_top}")
  set(${var} "${_left},${_top},${_width},${_height}" PARENT_SCOPE)
endfunction()
file(WRITE real.jsonl "{\"action\": \"call\", \"method\": \"OpenDataSheet\", \"request\": {\"chart_ref\": \"${_ref}\"}}
${_shows_ref}
{\"action\": \"data_sheet\", \"method\": \"command\", \"params\": {\"command\": \"cell.set\", \"params\": {\"cell\": \"C2\", \"input\": \"42\"}}}
{\"action\": \"data_sheet\", \"method\": \"command\", \"params\": {\"command\": \"cell.set\", \"params\": {\"cell\": \"A1\", \"input\": \"x\"}}}
{\"action\": \"data_sheet\", \"method\": \"command\", \"params\": {\"command\": \"cell.set\", \"params\": {\"cell\": \"C4\", \"input\": \"=B4+10\"}}}
{\"action\": \"data_sheet\", \"method\": \"command\", \"params\": {\"command\": \"home.fillColor\", \"params\": {\"range\": \"B2\", \"color\": \"#FFFF00\"}}}
{\"action\": \"data_sheet\", \"method\": \"command\", \"params\": {\"command\": \"home.conditionalFormat\", \"params\": {\"range\": \"B2:C4\", \"rule\": {\"type\": \"cellIs\", \"operator\": \"greater\", \"value\": \"20\", \"preset\": \"lightRedFill\"}}}}
{\"action\": \"settle\", \"ms\": 120000, \"until\": {\"method\": \"GetChartDocument\", \"request\": {\"chart_ref\": \"${_ref}\"}, \"holds\": {\"/document/sheetCells/conditionalFormats/0/ranges/0\": \"B2:C4\", \"/document/sheetCells/cells/B2/fill\": \"#ffff00\", \"/document/sheetCells/cells/C4/value\": 25}}}
${_state_of_ref}
{\"action\": \"wait\", \"ms\": 0}
{\"action\": \"save\"}
{\"action\": \"host_window\", \"state\": \"minimized\"}
{\"action\": \"settle\", \"ms\": 120000, \"until\": {\"method\": \"GetDataSheetState\", \"holds\": {\"/visible\": false, \"/sheet/visible\": false, \"/showing\": \"${_ref}\"}}}
{\"action\": \"host_window\", \"state\": \"restored\"}
{\"action\": \"settle\", \"ms\": 120000, \"until\": {\"method\": \"GetDataSheetState\", \"holds\": {\"/visible\": true, \"/sheet/visible\": true, \"/showing\": \"${_ref}\", \"/last_closed\": null}}}
{\"action\": \"data_sheet\", \"method\": \"ui.inspect\"}
")
run_data_sheet_script(real.pptx real.jsonl real_out.pptx ENV ${_env})
if(NOT out MATCHES "data sheet helper started: [^ ]*korvagraph-data \\(pid [0-9]+, opengl\\)")
  message(FATAL_ERROR "the real program did not start:\n${out}\n${err}")
endif()
if(NOT out MATCHES "data sheet helper ready: pid [0-9]+")
  message(FATAL_ERROR "the real program did not say it is ready:\n${out}\n${err}")
endif()
line_is(2 "\"held\":true")
line_is(9 "\"held\":true")
# The window took the edits (the refused one is undone after it ran): a
# value, the corner, a formula (Q3's second value stays 15 + 10 = 25), a
# fill and a conditional format; the deck came to hold the last of them.
foreach(_n 3 4 5 6 7)
  line_is(${_n} "\"ok\":true,\"reply\":{[^\n]*\"ok\":true")
endforeach()
line_is(8 "\"held\":true")
# The program shows the chart, holds the typed value, refused the corner.
line_is(9 "\"showing\":\"${_ref}\"")
line_is(9 "\"sheet\":\\{\"cells\":\\[\\[null,\"Series 1\",\"Series 2\"\\],\\[\"Q1\",10.0,42.0\\]")
line_is(9 "\"notice\":\"This cell is part of the chart's layout and can't be changed here.\"")
line_is(9 "\"visible\":true")
line_is(9 "\"errors\":\\[\\]")
# Minimised, PowerPoint's window takes the data sheet it owns with it (the
# chart stays open: nothing is closed), and restored, brings it back.
line_is(13 "\"held\":true")
line_is(15 "\"held\":true")
# The window system files the data sheet's window under its own id, with
# the logo's picture for its icon.
line_is(16 "\"windowIdentity\":{\"appId\":\"io.korvagraph.datasheet\",\"icon\":\\[64,64\\]}")
# The program's window is owned by PowerPoint's: the add-in's process reads
# the owner the program set (from its command line and the owner message
# before the open) back through the desktop, and it is the frame's handle.
line_is(9 "\"owned_by_powerpoint\":true")
reply_field(9 _owner owner_hwnd)
reply_field(9 _frame frame_hwnd)
if(_owner STREQUAL "0" OR NOT _owner STREQUAL _frame)
  message(FATAL_ERROR "the data sheet's owner ${_owner} is not PowerPoint's window ${_frame}:\n${out}")
endif()
# Numbered in order and none lost: the program numbers its changes 1, 2, …
# (a fast one sends several edits as one change); the add-in received each
# and wrote the last one received, without an error. How many there were is
# the program's timing: the value went out first, the rest after it.
reply_field(9 _seq last_write seq)
reply_field(9 _changes changes)
reply_field(9 _write_error last_write error)
reply_field(9 _write_ref last_write chart_ref)
if(NOT _seq EQUAL _changes OR _seq LESS 2 OR NOT _write_error STREQUAL "" OR NOT _write_ref STREQUAL "${_ref}")
  message(FATAL_ERROR "the last write is change ${_seq} of ${_changes} received (error ${_write_error}, ${_write_ref}):\n${out}")
endif()
# The saved deck holds the value (the grid row Q1 is the charts first
# category, C2 its second series); the corner kept its label.
execute_process(COMMAND ${KG_TOOL} call real_out.pptx GetChartDocument "{\"chart_ref\": \"${_ref}\"}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE _doc)
if(NOT _doc MATCHES "\"Series 2\",[\n ]*42,[\n ]*10,[\n ]*25" OR NOT _doc MATCHES "\"seriesData\": \\[[\n ]*\\[[\n ]*\"\",")
  message(FATAL_ERROR "the saved deck: ${_doc}")
endif()
# Impress opens the saved deck and draws Q1's total label with the new
# value: 10 + 42 = 52 (it was 10 + 15 = 25).
impress_to_pdf(real_out.pptx 1)
execute_process(COMMAND ${PDFTOTEXT} real_out.pdf - OUTPUT_VARIABLE _text RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT _text MATCHES "(^|[\n ])52([\n ]|$)" OR _text MATCHES "(^|[\n ])25([\n ]|$)")
  message(FATAL_ERROR "the deck's page in Impress shows no total label 52 (exit ${rc}):\n${_text}")
endif()

# The chart's sheet opened again from the saved deck: the formula, the fill
# and the conditional format came back with it (a second format makes two).
file(WRITE again.jsonl "{\"action\": \"call\", \"method\": \"OpenDataSheet\", \"request\": {\"chart_ref\": \"${_ref}\"}}
${_shows_ref}
{\"action\": \"data_sheet\", \"method\": \"cell.get\", \"params\": {\"cell\": \"C4\"}}
{\"action\": \"data_sheet\", \"method\": \"cell.get\", \"params\": {\"cell\": \"B2\"}}
{\"action\": \"data_sheet\", \"method\": \"command\", \"params\": {\"command\": \"home.conditionalFormat\", \"params\": {\"range\": \"B2\", \"rule\": {\"type\": \"blanks\", \"preset\": \"redText\"}}}}
")
run_data_sheet_script(real_out.pptx again.jsonl again_out.pptx ENV ${_env})
line_is(2 "\"held\":true")
line_is(3 "\"formula\":\"=B4\\+10\"")
line_is(4 "\"fill\":{\"bg\":\"Auto\",\"fg\":{\"Rgb\":16776960},\"pattern\":\"Solid\"}")
line_is(5 "\"rules\":2")

# Ctrl+Shift+D opens the selected chart's data in the preloaded program;
# selecting the chart of slide 2 switches the shown data sheet to it, whose
# grid the program then reports; closing hides it with why "close", and
# the program's own report of its window follows (the wait is for both);
# the window's place at the close is where the next open puts it.
expect_run(ARGS new two.pptx --slides 2 EXIT 0)
foreach(_slide 1 2)
  execute_process(COMMAND ${KG_TOOL} insert two.pptx --slide ${_slide} --type stackedBar
                  RESULT_VARIABLE rc OUTPUT_VARIABLE _inserted)
  string(JSON _ref${_slide} GET "${_inserted}" chart_ref)
endforeach()
string(REPLACE "@REF@" "${_ref1}" _shows_ref1 "${_showing}")
string(REPLACE "@REF@" "${_ref2}" _shows_ref2 "${_showing}")
string(REPLACE "@CHART@" "\"${_ref1}\"" _state_of_ref1 "${_state_with_sheet}")
string(REPLACE "@CHART@" "\"${_ref2}\"" _state_of_ref2 "${_state_with_sheet}")
string(REPLACE "@CHART@" "null" _state_of_none "${_state_with_sheet}")
file(WRITE switch.jsonl "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}
{\"action\": \"key\", \"key\": \"D\", \"ctrl\": true, \"shift\": true}
${_shows_ref1}
${_state_of_ref1}
{\"action\": \"slide\", \"index\": 2}
{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}
${_shows_ref2}
${_state_of_ref2}
{\"action\": \"data_sheet\", \"method\": \"ui.resize\", \"params\": {\"width\": 1000, \"height\": 700}}
{\"action\": \"data_sheet\", \"method\": \"ui.frame\"}
{\"action\": \"call\", \"method\": \"CloseGridSheet\"}
{\"action\": \"settle\", \"ms\": 120000, \"until\": {\"method\": \"GetDataSheetState\", \"holds\": {\"/last_closed/why\": \"close\", \"/visible\": false, \"/sheet/visible\": false, \"/sheet/chart_ref\": null}}}
${_state_of_none}
{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}
{\"action\": \"key\", \"key\": \"D\", \"ctrl\": true, \"shift\": true}
${_shows_ref2}
{\"action\": \"call\", \"method\": \"GetDataSheetState\"}
")
run_data_sheet_script(two.pptx switch.jsonl two_out.pptx ENV ${_env})
foreach(_n 3 4 7 8 12 13 16)
  line_is(${_n} "\"held\":true")
endforeach()
line_is(4 "\"sheet\":\\{\"cells\":\\[\\[null,[^}]*\"chart_ref\":\"${_ref1}\"")
line_is(4 "\"showing\":\"${_ref1}\"")
line_is(8 "\"sheet\":\\{\"cells\":\\[\\[null,\"Series 1\",\"Series 2\"\\],\\[\"Q1\",10.0,15.0\\][^}]*\"chart_ref\":\"${_ref2}\"")
line_is(8 "\"showing\":\"${_ref2}\"")
line_is(13 "\"last_closed\":\\{[^}]*\"chart_ref\":\"${_ref2}\",\"why\":\"close\"\\}")
line_is(13 "\"sheet\":\\{[^}]*\"chart_ref\":null[^}]*\"visible\":false")
line_is(13 "\"errors\":\\[\\]")
# The add-in reads the program's window where the open placed it (the
# window was hidden, so it took the place); resized by the user (the
# toolkit's command through the control channel) and closed, the window's
# new place is remembered for the next open.
rect_of(4 _open_rect)
place_of(4 _open_place last_open place)
if(NOT _open_rect STREQUAL _open_place)
  message(FATAL_ERROR "the window's rectangle ${_open_rect} is not the open's place ${_open_place}:\n${out}")
endif()
string(REGEX REPLACE ",[^,]*,[^,]*$" ",1000,700" _resized "${_open_place}")
place_of(13 _remembered remembered_place)
if(NOT _remembered STREQUAL _resized)
  message(FATAL_ERROR "the remembered place ${_remembered} is not the resized window's ${_resized}:\n${out}")
endif()
# The next open is sent the place the close left, and the window takes it.
line_is(17 "\"placed_from\":\"remembered\"")
place_of(17 _sent last_open place)
rect_of(17 _placed)
if(NOT _sent STREQUAL _resized OR NOT _placed STREQUAL _resized)
  message(FATAL_ERROR "the open was sent ${_sent} and the window is at ${_placed}, not the remembered ${_resized}:\n${out}")
endif()

# A message box the sheet showed goes with the chart's sheet: Paste with
# nothing copied says "Nothing to paste.", and neither the chart of slide 2
# switched to nor a chart's sheet closed and opened again comes up under it.
set(_inspect "{\"action\": \"data_sheet\", \"method\": \"ui.frame\"}
{\"action\": \"data_sheet\", \"method\": \"ui.inspect\"}")
# (A cell of its own for each paste: a second click on the cell clicked
# last would be a double-click, which edits the cell.)
set(_paste_nothing "{\"action\": \"data_sheet\", \"method\": \"ui.cell.click\", \"params\": {\"cell\": \"@CELL@\"}}
{\"action\": \"data_sheet\", \"method\": \"ui.key\", \"params\": {\"key\": \"V\", \"ctrl\": true}}
${_inspect}")
string(REPLACE "@CELL@" "B2" _paste_at_b2 "${_paste_nothing}")
string(REPLACE "@CELL@" "C3" _paste_at_c3 "${_paste_nothing}")
file(WRITE message.jsonl "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}
{\"action\": \"key\", \"key\": \"D\", \"ctrl\": true, \"shift\": true}
${_shows_ref1}
${_paste_at_b2}
{\"action\": \"slide\", \"index\": 2}
{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}
${_shows_ref2}
${_inspect}
${_paste_at_c3}
{\"action\": \"call\", \"method\": \"CloseGridSheet\"}
{\"action\": \"settle\", \"ms\": 120000, \"until\": {\"method\": \"GetDataSheetState\", \"holds\": {\"/visible\": false, \"/sheet/visible\": false}}}
{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}
{\"action\": \"key\", \"key\": \"D\", \"ctrl\": true, \"shift\": true}
${_shows_ref2}
${_inspect}
")
run_data_sheet_script(two.pptx message.jsonl message_out.pptx ENV ${_env})
foreach(_n 7 16)
  reply_field(${_n} _message result message text)
  if(NOT _message STREQUAL "Nothing to paste.")
    message(FATAL_ERROR "line ${_n}: Paste with nothing copied showed '${_message}':\n${out}")
  endif()
endforeach()
foreach(_n 12 23)
  reply_field(${_n} _message result message)
  if(NOT _message STREQUAL "")
    message(FATAL_ERROR "line ${_n}: the chart's sheet came up under the message ${_message}:\n${out}")
  endif()
endforeach()

# Ctrl+Shift+D in the data sheet's window hands the user back to the
# slide: the program hides its window and says why ("key"), and the
# add-in's side puts the presentation window it owns the data sheet by in
# front.
file(WRITE back.jsonl "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}
{\"action\": \"key\", \"key\": \"D\", \"ctrl\": true, \"shift\": true}
${_shows_ref1}
{\"action\": \"data_sheet\", \"method\": \"ui.key\", \"params\": {\"key\": \"D\", \"ctrl\": true, \"shift\": true}}
{\"action\": \"settle\", \"ms\": 120000, \"until\": {\"method\": \"GetDataSheetState\", \"holds\": {\"/last_closed/why\": \"key\", \"/visible\": false}}}
{\"action\": \"call\", \"method\": \"GetDataSheetState\"}
")
run_data_sheet_script(two.pptx back.jsonl back_out.pptx ENV ${_env})
line_is(3 "\"held\":true")
line_is(5 "\"held\":true")
line_is(6 "\"last_closed\":\\{[^}]*\"chart_ref\":\"${_ref1}\",\"raised\":true,\"why\":\"key\"\\}")
line_is(6 "\"errors\":\\[\\]")
