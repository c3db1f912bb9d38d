# A chart that goes while its data sheet (the real program in
# PowerPoint-host mode, under SDL's dummy video driver) is open is told to
# the sheet at once, also when the selection does not change: its slide
# deleted, its shapes deleted through the automation, an undo that takes
# it away (the user's Undo key too, with no call of the automation after
# it), its presentation closed while a value is being typed in its
# sheet (the value is kept and, entered, answered with the same reason).
# A deletion undone makes the sheet's changes reach the chart again.
unset(ENV{KG_PPT_DATA_SHEET})
include(${CMAKE_CURRENT_LIST_DIR}/data_sheet_script.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
file(REMOVE_RECURSE gone.pptx gone_out.pptx config)
set(_env SDL_VIDEODRIVER=dummy CELLFORGE_CONTROL_PORT=0 XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/config)
expect_run(ARGS new gone.pptx --slides 3 EXIT 0)
foreach(_slide 1 2 3)
  insert_pie(gone.pptx ${_slide} _ref${_slide})
endforeach()
execute_process(COMMAND ${KG_TOOL} call gone.pptx ListCharts "{}" RESULT_VARIABLE rc OUTPUT_VARIABLE _listed)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ListCharts failed: exit ${rc}\n${_listed}")
endif()
string(JSON _shape2 GET "${_listed}" charts 1 shape_id)

set(_script "")
set(_n 0)
set(_held "")

# Nothing selected throughout: the slide deleted is told by the deletion's
# own call.
call(OpenDataSheet "{\"chart_ref\": \"${_ref1}\"}")
state_holds("\"/showing\": \"${_ref1}\", \"/visible\": true, \"/sheet/notice\": null")
call(DeleteSlide "{\"index\": 1}")
set(_slide_deleted ${_n})
state_holds("\"/showing\": \"${_ref1}\", \"/visible\": true, \"/sheet/notice\": \"${_deleted}\"")

# The shapes of the chart on what is now slide 1 deleted through the
# automation; the user's undo brings them back, and a change reaches it.
call(OpenDataSheet "{\"chart_ref\": \"${_ref2}\"}")
state_holds("\"/showing\": \"${_ref2}\", \"/sheet/notice\": null")
call(DeleteShapes "{\"index\": 1, \"shape_ids\": [${_shape2}]}")
set(_shapes_deleted ${_n})
state_holds("\"/showing\": \"${_ref2}\", \"/sheet/notice\": \"${_deleted}\"")
add_line("{\"action\": \"undo\"}")
sheet_command(cell.set "{\"cell\": \"B2\", \"input\": \"7\"}")
state_holds("\"/last_write/seq\": 1, \"/last_write/error\": null, \"/sheet/notice\": null")

# A chart the user's undo takes away: made by the automation beside the
# one shown, selected by the user (the data sheet follows it), then nothing
# selected and the making undone.
call(CreateChart "{\"index\": 1, \"document\": {\"chartType\": \"pie\", \"seriesData\": [[\"\", \"A\", \"B\"], [\"S\", 1, 2]]}}")
add_line("{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}")
state_holds("\"/last_open/switch\": true, \"/sheet/notice\": null, \"/visible\": true")
add_line("{\"action\": \"select\", \"shapes\": []}")
add_line("{\"action\": \"undo\"}")
add_line("{\"action\": \"settle\", \"ms\": 120000, \"until\": {\"method\": \"ListCharts\", \"holds\": {\"/charts/0/chart_ref\": \"${_ref2}\", \"/charts/1/chart_ref\": \"${_ref3}\"}}}")
list(APPEND _held ${_n})
state_holds("\"/visible\": true, \"/sheet/notice\": \"${_deleted}\"")

# The presentation closed while a value is typed in the sheet of its last
# chart: told as the close is heard; the value stays and, entered, is
# answered with the same reason.
call(OpenDataSheet "{\"chart_ref\": \"${_ref3}\"}")
state_holds("\"/showing\": \"${_ref3}\", \"/sheet/notice\": null")
sheet_command(selection.set "{\"cell\": \"B2\"}")
data_sheet(ui.edit.begin "{\"text\": \"40\"}")
add_line("{\"action\": \"close\"}")
set(_closed ${_n})
state_holds("\"/showing\": \"${_ref3}\", \"/visible\": true, \"/sheet/notice\": \"${_deleted}\"")
data_sheet(ui.edit.commit "{}")
state_holds("\"/changes\": 2, \"/last_write/seq\": 1, \"/last_write/chart_ref\": \"${_ref3}\", \"/sheet/notice\": \"${_deleted}\"")

file(WRITE gone.jsonl "${_script}")
run_data_sheet_script(gone.pptx gone.jsonl gone_out.pptx ENV ${_env})
foreach(_at IN LISTS _held)
  line_is(${_at} "\"held\":true")
endforeach()
foreach(_at ${_slide_deleted} ${_shapes_deleted} ${_closed})
  line_is(${_at} "${_told}")
endforeach()
line_is(${_closed} "\"closed\":true")

# The chart goes before the data sheet has shown it: the program starts
# with the open and its reader reads the open and the chart's going
# together, before the window's first frame loads the chart. The notice
# waits for the chart it is about and shows with it. Each run starts the
# program cold: through the automation, the chart's shapes deleted right
# after the open; through the user, a chart the automation made, its data
# opened with the data sheet's shortcut and the making undone.
file(REMOVE_RECURSE cold.pptx cold_out.pptx)
expect_run(ARGS new cold.pptx --slides 1 EXIT 0)
insert_pie(cold.pptx 1 _cold_ref)
execute_process(COMMAND ${KG_TOOL} call cold.pptx ListCharts "{}" RESULT_VARIABLE rc OUTPUT_VARIABLE _listed)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ListCharts failed: exit ${rc}\n${_listed}")
endif()
string(JSON _cold_shape GET "${_listed}" charts 0 shape_id)
set(_script "")
set(_n 0)
set(_held "")
call(OpenDataSheet "{\"chart_ref\": \"${_cold_ref}\"}")
call(DeleteShapes "{\"index\": 1, \"shape_ids\": [${_cold_shape}]}")
set(_cold_deleted ${_n})
state_holds("\"/showing\": \"${_cold_ref}\", \"/visible\": true, \"/sheet/notice\": \"${_deleted}\"")
file(WRITE cold.jsonl "${_script}")
run_data_sheet_script(cold.pptx cold.jsonl cold_out.pptx ENV ${_env})
foreach(_at IN LISTS _held)
  line_is(${_at} "\"held\":true")
endforeach()
line_is(${_cold_deleted} "${_told}")

file(REMOVE_RECURSE undone.pptx undone_out.pptx)
expect_run(ARGS new undone.pptx --slides 1 EXIT 0)
set(_script "")
set(_n 0)
set(_held "")
call(CreateChart "{\"index\": 1, \"document\": {\"chartType\": \"pie\", \"seriesData\": [[\"\", \"A\", \"B\"], [\"S\", 1, 2]]}}")
set(_made ${_n})
add_line("{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}")
add_line("{\"action\": \"key\", \"key\": \"D\", \"ctrl\": true, \"shift\": true}")
add_line("{\"action\": \"select\", \"shapes\": []}")
add_line("{\"action\": \"undo\"}")
add_line("{\"action\": \"settle\", \"ms\": 120000, \"until\": {\"method\": \"ListCharts\", \"holds\": {\"/charts\": []}}}")
list(APPEND _held ${_n})
set(_undone ${_n})
state_holds("\"/visible\": true, \"/sheet/notice\": \"${_deleted}\"")
file(WRITE undone.jsonl "${_script}")
run_data_sheet_script(undone.pptx undone.jsonl undone_out.pptx ENV ${_env})
foreach(_at IN LISTS _held)
  line_is(${_at} "\"held\":true")
endforeach()
reply_field(${_made} _made_ref chart_ref)
# The notice is the sheet's, on the chart the automation made.
line_is(${_n} "\"sheet\":{\"cells\":[^{}]*,\"chart_ref\":\"${_made_ref}\",\"notice\":\"${_deleted}\"")

# The user's Undo takes the chart away with nothing selected before or
# after: the host raises no event for it, and no automation call comes
# between the Undo and the look at the sheet (its own control channel is
# asked until its notice shows), so only the Undo itself can have the
# add-in look. Each way of the host's Undo and Redo in turn: the keys
# Ctrl+Z and Ctrl+Y, Alt+Backspace and F4, the Quick Access Toolbar's
# buttons, and its places by the keyboard (Alt held with a digit, or Alt
# tapped alone and then the digit: Undo is the first, Redo the second). A chart the automation made, selected by the user (the data
# sheet follows it), nothing selected (the host's selection emptied,
# Escape drops the overlay's), the making undone; then, the notice
# dismissed in the sheet, the making redone and undone again: told again,
# which the add-in does only once it looked after the Redo and found the
# chart back. The application's clock moves on after each, so that the
# ticks the Undo or Redo woke run.
file(REMOVE_RECURSE keys.pptx keys_out.pptx)
expect_run(ARGS new keys.pptx --slides 1 EXIT 0)
insert_pie(keys.pptx 1 _keys_ref)
set(_script "")
set(_n 0)
set(_held "")
macro(sheet_notice_is holds)
  add_line("{\"action\": \"settle\", \"ms\": 120000, \"until\": {\"data_sheet\": {\"method\": \"command\", \"params\": {\"command\": \"ui.notice\"}}, \"holds\": {${holds}}}}")
  list(APPEND _held ${_n})
endmacro()
# One Undo or Redo of the host's: the way's lead line first (Alt tapped for
# the key tips), the action (its line number in `at`), then the clock moved
# on so that the ticks it woke run (that line's number in `ticks`).
macro(host_step action at ticks)
  if(_lead)
    add_line("${_lead}")
  endif()
  add_line("${action}")
  set(${at} ${_n})
  add_line("{\"action\": \"wait\", \"ms\": 100}")
  set(${ticks} ${_n})
endmacro()
set(_ways
  "Ctrl+Z|{\"action\": \"undo\"}|{\"action\": \"redo\"}"
  "Alt+Backspace|{\"action\": \"key\", \"key\": \"Backspace\", \"alt\": true}|{\"action\": \"key\", \"key\": \"F4\"}"
  "toolbar|{\"action\": \"quick_access\", \"button\": \"undo\"}|{\"action\": \"quick_access\", \"button\": \"redo\"}"
  "Alt+digit|{\"action\": \"key\", \"key\": \"1\", \"alt\": true}|{\"action\": \"key\", \"key\": \"2\", \"alt\": true}"
  "Alt, digit|{\"action\": \"key\", \"key\": \"1\"}|{\"action\": \"key\", \"key\": \"2\"}|{\"action\": \"key\", \"key\": \"Alt\"}")
call(OpenDataSheet "{\"chart_ref\": \"${_keys_ref}\"}")
set(_checks "")
foreach(_way IN LISTS _ways)
  string(REPLACE "|" ";" _way "${_way}")
  list(GET _way 0 _name)
  list(GET _way 1 _undo)
  list(GET _way 2 _redo)
  # A line before each Undo and Redo (Alt tapped for the key tips).
  set(_lead "")
  list(LENGTH _way _parts)
  if(_parts GREATER 3)
    list(GET _way 3 _lead)
  endif()
  call(CreateChart "{\"index\": 1, \"document\": {\"chartType\": \"pie\", \"seriesData\": [[\"\", \"A\", \"B\"], [\"S\", 1, 2]]}}")
  set(_made ${_n})
  add_line("{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}")
  state_holds("\"/last_open/switch\": true, \"/sheet/notice\": null, \"/visible\": true")
  add_line("{\"action\": \"select\", \"shapes\": []}")
  add_line("{\"action\": \"key\", \"key\": \"Escape\"}")
  host_step("${_undo}" _undone _undone_ticks)
  sheet_notice_is("\"/result/text\": \"${_deleted}\"")
  sheet_command(ui.notice.dismiss "{}")
  host_step("${_redo}" _redone _redone_ticks)
  host_step("${_undo}" _undone_again _undone_again_ticks)
  sheet_notice_is("\"/result/text\": \"${_deleted}\"")
  sheet_command(ui.notice.dismiss "{}")
  list(APPEND _checks "${_name}|${_made}|${_undone}|${_redone}|${_undone_again}|${_undone_ticks}|${_undone_again_ticks}")
endforeach()
file(WRITE keys.jsonl "${_script}")
run_data_sheet_script(keys.pptx keys.jsonl keys_out.pptx ENV ${_env})
foreach(_at IN LISTS _held)
  line_is(${_at} "\"held\":true")
endforeach()
foreach(_check IN LISTS _checks)
  string(REPLACE "|" ";" _check "${_check}")
  list(GET _check 0 _name)
  list(SUBLIST _check 1 -1 _at)
  list(GET _at 0 _made)
  list(GET _at 1 _undone)
  list(GET _at 2 _redone)
  list(GET _at 3 _undone_again)
  # The keys reach the host; the actions and the toolbar say what they did.
  if(_name MATCHES "^Alt")
    foreach(_key ${_undone} ${_redone} ${_undone_again})
      line_is(${_key} "\"reached_host\":true")
    endforeach()
  else()
    line_is(${_undone} "\"undone\":true")
    line_is(${_redone} "\"redone\":true")
    line_is(${_undone_again} "\"undone\":true")
  endif()
  # Told by the ticks after each Undo, of the chart the automation made.
  reply_field(${_made} _made_ref chart_ref)
  list(GET _at 4 _ticks)
  list(GET _at 5 _ticks_again)
  foreach(_tick ${_ticks} ${_ticks_again})
    line_is(${_tick} "${_made_ref} ${_told}")
  endforeach()
endforeach()
