# kg-ppt script of what the overlay presents after a click on another chart
# and after the host's window events: the click shows the other chart once
# (held while the view's change settles, then revealed) and no tick after it
# presents again; window events that change nothing the overlay shows
# (names, focus and states, another window's move, a part of the slide pane)
# are counted but present nothing; the slide pane moved presents the chart
# where the pane has it now.

include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)

expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,300,200 EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type pie --at 500,250,250,200 EXIT 0)
# The pie is selected (the name's last match); the click lands on the bars.
file(WRITE events.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 600, "state": true}
{"action": "click", "x": 200, "y": 150, "state": true}
{"action": "wait", "ms": 16, "state": true}
{"action": "wait", "ms": 300, "state": true}
{"action": "snapshot"}
{"action": "window_event", "event": "name", "window": "command_bar"}
{"action": "window_event", "event": "name", "window": "pane"}
{"action": "window_event", "event": "focus", "window": "pane"}
{"action": "window_event", "event": "state", "window": "main"}
{"action": "window_event", "event": "location", "window": "command_bar"}
{"action": "window_event", "event": "location", "window": "thumbnails"}
{"action": "window_event", "event": "location", "window": "pane", "object": -4}
{"action": "wait", "ms": 100, "state": true}
{"action": "pane", "left": 260, "top": 150, "right": 1400, "bottom": 850, "state": true}
{"action": "wait", "ms": 600, "state": true}
{"action": "snapshot"}
]=])
run_script(deck.pptx events.jsonl events.pptx out)
string(REPLACE ";" "," out "${out}")
index_replies("${out}")

foreach(_l 2 3 4 5 14 15 16)
  foreach(_f presenting_syncs paints win_events visible)
    string(JSON _v GET "${_reply_${_l}}" state overlay ${_f})
    set(l${_l}_${_f} "${_v}")
  endforeach()
endforeach()

# The click's own steps showed the bars; no tick after them presented
# again (the first may paint the hover under the pointer, nothing later).
if(NOT l3_presenting_syncs GREATER l2_presenting_syncs)
  message(FATAL_ERROR "the click on the bars presented nothing: ${l2_presenting_syncs} -> ${l3_presenting_syncs}")
endif()
if(NOT l4_presenting_syncs EQUAL l3_presenting_syncs OR NOT l5_presenting_syncs EQUAL l3_presenting_syncs OR
   NOT l5_paints EQUAL l4_paints OR NOT l5_visible)
  message(FATAL_ERROR "ticks after the click presented again: presenting ${l3_presenting_syncs} -> "
                      "${l4_presenting_syncs} -> ${l5_presenting_syncs}, paints ${l4_paints} -> ${l5_paints}")
endif()
# Events that change nothing the overlay shows: each counted, no present.
math(EXPR _counted "${l14_win_events} - ${l5_win_events}")
if(_counted LESS 7 OR NOT l14_presenting_syncs EQUAL l5_presenting_syncs OR
   NOT l14_paints EQUAL l5_paints)
  message(FATAL_ERROR "unrelated window events: counted ${l5_win_events} -> ${l14_win_events}, presenting "
                      "${l5_presenting_syncs} -> ${l14_presenting_syncs}, paints ${l5_paints} -> ${l14_paints}")
endif()
# The pane moved: counted, and the ticks after it present the chart where
# the narrower pane centres the slide, 30 pixels to the right.
if(NOT l15_win_events GREATER l14_win_events OR NOT l16_presenting_syncs GREATER l15_presenting_syncs OR
   NOT l16_visible)
  message(FATAL_ERROR "the pane's move: counted ${l14_win_events} -> ${l15_win_events}, presenting "
                      "${l15_presenting_syncs} -> ${l16_presenting_syncs}, visible ${l16_visible}")
endif()
string(JSON _before GET "${_reply_6}" ink_px left)
string(JSON _after GET "${_reply_17}" ink_px left)
math(EXPR _shift "${_after} - ${_before}")
if(NOT _shift EQUAL 30)
  message(FATAL_ERROR "the overlay's ink moved ${_shift} px with the pane (${_before} -> ${_after}), not 30")
endif()
