# kg-ppt script of steps that present what they change at once: a hover
# moved from one slice of the selected pie to another, an arrow key moving
# the chart, another program brought to the front (the overlay hides), and
# a hover while it is behind. Each step's own presentation is its last: the
# frame ticks after it present nothing, and the hidden overlay keeps its
# reason. The host brought back to the front still shows the chart.

include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)

expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type pie --at 500,250,250,200 EXIT 0)
file(WRITE steps.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 600, "state": true}
{"action": "pointer", "x": 600, "y": 330}
{"action": "state"}
{"action": "wait", "ms": 16, "state": true}
{"action": "wait", "ms": 100, "state": true}
{"action": "pointer", "x": 660, "y": 400}
{"action": "state"}
{"action": "wait", "ms": 16, "state": true}
{"action": "wait", "ms": 100, "state": true}
{"action": "key", "key": "Right"}
{"action": "state"}
{"action": "wait", "ms": 16, "state": true}
{"action": "wait", "ms": 100, "state": true}
{"action": "foreground", "program": "other"}
{"action": "state"}
{"action": "wait", "ms": 16, "state": true}
{"action": "wait", "ms": 100, "state": true}
{"action": "pointer", "x": 600, "y": 330}
{"action": "wait", "ms": 16, "state": true}
{"action": "wait", "ms": 100, "state": true}
{"action": "foreground", "program": "host"}
{"action": "state"}
]=])
run_script(deck.pptx steps.jsonl steps.pptx out)
string(REPLACE ";" "," out "${out}")
index_replies("${out}")

foreach(_l 2 4 5 6 8 9 10 12 13 14 16 17 18 20 21 23)
  foreach(_f presenting_syncs paints visible hidden_reason)
    string(JSON _v GET "${_reply_${_l}}" state overlay ${_f})
    set(l${_l}_${_f} "${_v}")
  endforeach()
endforeach()

# The pointer hovered one slice, then another.
string(JSON _first GET "${_reply_4}" state overlay hover)
string(JSON _second GET "${_reply_8}" state overlay hover)
if(NOT _first MATCHES "^slice-" OR NOT _second MATCHES "^slice-" OR _first STREQUAL _second)
  message(FATAL_ERROR "the pointer hovered \"${_first}\", then \"${_second}\"")
endif()

# `step` (the state after it) presented what it changed (`presented`: a
# paint, or a presenting sync) and the ticks after it (`ticks`) presented
# nothing.
function(presented_once what step presented ticks)
  if(NOT l${step}_${presented} GREATER l${presented}_base)
    message(FATAL_ERROR "the ${what} presented nothing: ${presented} ${l${presented}_base} -> ${l${step}_${presented}}")
  endif()
  foreach(_t IN LISTS ticks)
    if(NOT l${_t}_presenting_syncs EQUAL l${step}_presenting_syncs OR NOT l${_t}_paints EQUAL l${step}_paints)
      message(FATAL_ERROR "a tick after the ${what} presented again: presenting ${l${step}_presenting_syncs} -> "
                          "${l${_t}_presenting_syncs}, paints ${l${step}_paints} -> ${l${_t}_paints}")
    endif()
  endforeach()
endfunction()

foreach(_case "first hover;2;4;paints;5,6" "second hover;6;8;paints;9,10" "arrow key;10;12;presenting_syncs;13,14"
              "host behind another program;14;16;presenting_syncs;17,18,20,21")
  list(GET _case 0 _what)
  list(GET _case 1 _before)
  list(GET _case 2 _step)
  list(GET _case 3 _presented)
  list(GET _case 4 _ticks)
  string(REPLACE "," ";" _ticks "${_ticks}")
  set(l${_presented}_base "${l${_before}_${_presented}}")
  presented_once("${_what}" ${_step} ${_presented} "${_ticks}")
endforeach()

# Behind another program the overlay stays hidden for that reason, through
# ticks and a hover; back in front it shows again.
foreach(_l 16 17 18 20 21)
  if(l${_l}_visible OR NOT l${_l}_hidden_reason STREQUAL "background")
    message(FATAL_ERROR "line ${_l}: behind another program, visible ${l${_l}_visible}, hidden "
                        "\"${l${_l}_hidden_reason}\"")
  endif()
endforeach()
if(NOT l23_visible OR NOT l23_presenting_syncs GREATER l21_presenting_syncs)
  message(FATAL_ERROR "the host in front again: visible ${l23_visible}, presenting ${l21_presenting_syncs} -> "
                      "${l23_presenting_syncs}")
endif()
