# The notice of a chart's data sheet (the real program in PowerPoint-host
# mode, under SDL's dummy video driver) says what happened to the last
# change and goes when it is over: a change the add-in refuses shows its
# reason; the next change that reaches the chart takes it away, and a
# later refusal shows again. A request of the sheet's own that fails is
# told whatever changes went before it. The chart deleted on the slide is
# told at once, plainly, with no internal reference in it, and so is every
# change made after.
unset(ENV{KG_PPT_DATA_SHEET})
include(${CMAKE_CURRENT_LIST_DIR}/data_sheet_script.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
file(REMOVE_RECURSE notices.pptx notices_out.pptx config)
set(_env SDL_VIDEODRIVER=dummy CELLFORGE_CONTROL_PORT=0 XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/config)
expect_run(ARGS new notices.pptx --slides 1 EXIT 0)
insert_pie(notices.pptx 1 _ref)

set(_script "")
set(_n 0)
set(_held "")
set(_refused "This change did not reach the chart: the chart has no values to draw")

add_line("{\"action\": \"call\", \"method\": \"OpenDataSheet\", \"request\": {\"chart_ref\": \"${_ref}\"}}")
state_holds("\"/showing\": \"${_ref}\", \"/sheet/chart_ref\": \"${_ref}\", \"/visible\": true")
# The pie's values are row 2 of the sheet: without it there is nothing to
# draw, and the add-in refuses change 1.
sheet_command(home.deleteRows "{\"rows\": \"2:10\"}")
state_holds("\"/last_write/seq\": 1, \"/sheet/notice\": \"${_refused}\"")
# Undone, the values are back: change 2 is written and the notice goes.
sheet_command(edit.undo "{}")
state_holds("\"/last_write/seq\": 2, \"/last_write/error\": null, \"/sheet/notice\": null")
# A later refusal is told again.
sheet_command(home.deleteRows "{\"rows\": \"2:10\"}")
state_holds("\"/last_write/seq\": 3, \"/sheet/notice\": \"${_refused}\"")
sheet_command(edit.undo "{}")
state_holds("\"/last_write/seq\": 4, \"/last_write/error\": null, \"/sheet/notice\": null")
# Open in Excel asked of a chart not linked to Excel, after changes were
# sent: the answer is about no change and shows all the same.
data_sheet(ui.dialog "{\"name\": \"host:openSource\"}")
state_holds("\"/last_write/seq\": 4, \"/sheet/notice\": \"This change did not reach the chart: This chart is not linked to Excel.\"")
# The chart deleted on the slide while a value is being typed in its
# sheet: the sheet is told at once and keeps the value, which, entered,
# is answered with the same reason.
sheet_command(selection.set "{\"cell\": \"B2\"}")
data_sheet(ui.edit.begin "{\"text\": \"40\"}")
add_line("{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}")
add_line("{\"action\": \"key\", \"key\": \"Delete\"}")
add_line("{\"action\": \"settle\", \"ms\": 120000, \"until\": {\"method\": \"ListCharts\", \"holds\": {\"/charts\": []}}}")
list(APPEND _held ${_n})
state_holds("\"/last_write/seq\": 4, \"/visible\": true, \"/sheet/notice\": \"${_deleted}\"")
data_sheet(ui.edit.commit "{}")
state_holds("\"/last_write/seq\": 5, \"/sheet/notice\": \"${_deleted}\"")
# Then a value set in its sheet.
sheet_command(cell.set "{\"cell\": \"B2\", \"input\": \"50\"}")
state_holds("\"/last_write/seq\": 6, \"/sheet/notice\": \"${_deleted}\"")

file(WRITE notices.jsonl "${_script}")
run_data_sheet_script(notices.pptx notices.jsonl notices_out.pptx ENV ${_env})
foreach(_at IN LISTS _held)
  line_is(${_at} "\"held\":true")
endforeach()
if(out MATCHES "\"notice\":\"[^\"]*pptcom:")
  message(FATAL_ERROR "a notice names the chart by its internal reference:\n${out}")
endif()
