# kg-ppt script with two charts held on one slide: a right-click on either
# of them (the shown one under the overlay, the other on the slide pane)
# opens the kit's "Match size" popup at the pointer instead of a chart menu.
# Picked with the keys, "Same size" gives the second chart the first one's
# width and height (its place kept) in one undo entry; Escape dismisses the
# popup and changes nothing.
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 20,50,300,200 EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type line --at 360,50,200,150 EXIT 0)
deck_charts(_charts deck.pptx)
string(JSON _id GET "${_charts}" charts 1 shape_id)
expect_run(ARGS call deck.pptx RunCommands
           "{\"index\": 1, \"commands\": [{\"command\": \"shape.rename\", \"args\": {\"ids\": [${_id}], \"name\": \"Second chart\"}}]}"
           --out deck.pptx EXIT 0)

# Lines 5 to 10 run inside the popup's own loop, which line 4 opened: their
# replies come before line 4's. Line 13 runs inside the popup line 12 opened.
file(WRITE match.jsonl [=[
{"action": "slide", "index": 1}
{"action": "select", "shapes": ["Korvagraph chart", "Second chart"]}
{"action": "wait", "ms": 50, "state": true}
{"action": "right_click", "x": 460, "y": 120}
{"action": "state"}
{"action": "snapshot", "file": "match-size.png"}
{"action": "key", "key": "Down"}
{"action": "key", "key": "Down"}
{"action": "key", "key": "Down"}
{"action": "key", "key": "Enter"}
{"action": "wait", "ms": 50, "state": true}
{"action": "right_click", "x": 170, "y": 150}
{"action": "key", "key": "Escape"}
{"action": "wait", "ms": 50, "state": true}
{"action": "undo"}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx match.jsonl --out matched.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "match-size script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
# The held charts' frames (points) by shape, as the overlay reads them.
function(frames_of reply var)
  string(JSON _n LENGTH "${reply}" state overlay other_charts)
  set(_out "")
  if(_n GREATER 0)
    math(EXPR _last "${_n} - 1")
    foreach(_i RANGE ${_last})
      foreach(_k left top width height)
        string(JSON _v GET "${reply}" state overlay other_charts ${_i} frame_pt ${_k})
        # A refitted frame is read back in single precision (200.0025).
        string(REGEX REPLACE "^(-?[0-9]+\\.[0-9]).*$" "\\1" _v "${_v}")
        list(APPEND _out "${_v}")
      endforeach()
    endforeach()
  endif()
  set(${var} "${_out}" PARENT_SCOPE)
endfunction()

reply_of(3 _held)
frames_of("${_held}" _before)
if(NOT _before STREQUAL "20.0;50.0;300.0;200.0;360.0;50.0;200.0;150.0")
  message(FATAL_ERROR "the held charts' frames: ${_before}\n${_held}")
endif()

# The popup while it is open: its title and rows, nothing highlighted yet,
# no chart menu of the overlay's own.
reply_of(5 _open)
string(JSON _title GET "${_open}" state overlay popup_menu title)
string(JSON _labels GET "${_open}" state overlay popup_menu labels)
string(JSON _lit TYPE "${_open}" state overlay popup_menu highlighted)
string(JSON _menu TYPE "${_open}" state overlay context_menu)
string(JSON _wl GET "${_open}" state overlay popup_menu window_px left)
string(JSON _px GET "${_open}" state overlay popup_menu rows_px 0 left)
if(NOT _title STREQUAL "Match size" OR NOT _labels STREQUAL "[ \"Same width\", \"Same height\", \"Same size\" ]"
   OR NOT _lit STREQUAL "NULL" OR NOT _menu STREQUAL "NULL" OR NOT _px GREATER _wl)
  message(FATAL_ERROR "the open popup is not the Match size menu: ${_open}")
endif()
# The popup is drawn over the slide where the state says it lies.
reply_of(6 _shot)
string(JSON _kl GET "${_shot}" windows_px KorvagraphKitMenu left)
if(NOT _kl EQUAL _wl)
  message(FATAL_ERROR "the popup is not drawn where it lies: ${_shot}")
endif()

# "Same size": the second chart takes the first one's size, its place kept.
reply_of(11 _matched)
string(JSON _match GET "${_matched}" state overlay last_resize match)
string(JSON _changed GET "${_matched}" state overlay last_resize changed)
string(JSON _popup TYPE "${_matched}" state overlay popup_menu)
frames_of("${_matched}" _after)
if(NOT _match STREQUAL "Both" OR NOT _changed EQUAL 1 OR NOT _popup STREQUAL "NULL"
   OR NOT _after STREQUAL "20.0;50.0;300.0;200.0;360.0;50.0;300.0;200.0")
  message(FATAL_ERROR "Same size did not match the charts: ${_after}\n${_matched}")
endif()

# Escape on the popup the other chart's right-click opened: nothing changes,
# both charts stay held.
reply_of(14 _dismissed)
frames_of("${_dismissed}" _kept)
string(JSON _n LENGTH "${_dismissed}" state overlay selected_charts)
if(NOT _kept STREQUAL _after OR NOT _n EQUAL 2)
  message(FATAL_ERROR "the dismissed popup changed the charts: ${_kept}\n${_dismissed}")
endif()
string(FIND "${out}" "kit menu closed: key 0x1b dismissed it" _closed)
if(_closed EQUAL -1)
  message(FATAL_ERROR "the popup was not dismissed by Escape:\n${out}")
endif()

# One Undo takes the whole match back: the saved deck's second chart has
# the size it was inserted with.
foreach(_deck deck matched)
  deck_charts(_charts ${_deck}.pptx)
  string(JSON _canvas_${_deck} GET "${_charts}" charts 1 document canvas)
endforeach()
if(NOT _canvas_matched STREQUAL _canvas_deck)
  message(FATAL_ERROR "one undo did not take the match back: ${_canvas_matched}, inserted ${_canvas_deck}")
endif()
