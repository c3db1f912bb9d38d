# The chart a data sheet shows is looked for where it was last found; when
# it is no longer there it is looked for in the whole deck. Its slide moved
# keeps it where it was; its slide duplicated and the first of the two
# deleted leaves the same chart on the copy: not gone, and the sheet's next
# change reaches it; that copy's slide deleted too is told to the sheet.
unset(ENV{KG_PPT_DATA_SHEET})
include(${CMAKE_CURRENT_LIST_DIR}/data_sheet_script.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
file(REMOVE_RECURSE moved.pptx moved_out.pptx config)
set(_env SDL_VIDEODRIVER=dummy CELLFORGE_CONTROL_PORT=0 XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/config)
expect_run(ARGS new moved.pptx --slides 3 EXIT 0)
insert_pie(moved.pptx 1 _ref)

set(_script "")
set(_n 0)
set(_held "")
set(_quiet "")

# The open's own look finds the chart on slide 1 and keeps the place.
call(OpenDataSheet "{\"chart_ref\": \"${_ref}\"}")
state_holds("\"/showing\": \"${_ref}\", \"/visible\": true, \"/sheet/notice\": null")
call(MoveSlide "{\"index\": 1, \"to_index\": 3}")
list(APPEND _quiet ${_n})
state_holds("\"/showing\": \"${_ref}\", \"/sheet/notice\": null")
# A copy of its slide at 4 carries the chart with its id; the slide it was
# found on goes.
call(DuplicateSlide "{\"index\": 3}")
list(APPEND _quiet ${_n})
call(DeleteSlide "{\"index\": 3}")
list(APPEND _quiet ${_n})
state_holds("\"/showing\": \"${_ref}\", \"/visible\": true, \"/sheet/notice\": null")
sheet_command(cell.set "{\"cell\": \"B2\", \"input\": \"7\"}")
state_holds("\"/last_write/seq\": 1, \"/last_write/error\": null, \"/last_write/chart_ref\": \"${_ref}\", \"/sheet/notice\": null")
call(ListCharts "{}")
set(_listed ${_n})
# The copy's slide deleted: now it is gone.
call(DeleteSlide "{\"index\": 3}")
set(_gone ${_n})
state_holds("\"/showing\": \"${_ref}\", \"/visible\": true, \"/sheet/notice\": \"${_deleted}\"")

file(WRITE moved.jsonl "${_script}")
run_data_sheet_script(moved.pptx moved.jsonl moved_out.pptx ENV ${_env})
foreach(_at IN LISTS _held)
  line_is(${_at} "\"held\":true")
endforeach()
foreach(_at IN LISTS _quiet)
  line_is(${_at} "\"ok\":true")
  foreach(_each IN LISTS _lines)
    if(_each MATCHES "\"line\":${_at}[,}]" AND _each MATCHES "${_told}")
      message(FATAL_ERROR "reply ${_at} tells the data sheet its chart is gone:\n${_each}")
    endif()
  endforeach()
endforeach()
# The written chart is the copy, on what is now slide 3, its value in it.
reply_field(${_listed} _charts charts)
string(JSON _count LENGTH "${_charts}")
string(JSON _slide GET "${_charts}" 0 slide_index)
if(NOT _count EQUAL 1 OR NOT _slide EQUAL 3)
  message(FATAL_ERROR "the chart is not alone on slide 3: ${_charts}")
endif()
line_is(${_gone} "${_told}")
