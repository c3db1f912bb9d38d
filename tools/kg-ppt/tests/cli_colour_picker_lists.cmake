# kg-ppt script's "inspect" names a module-toolbar list that opens the
# colour picker by what the picker lets the user pick, the names "toolbar"
# "choose" takes: its swatches' colour texts (the presentation's theme
# colours among them) and "Custom Color...", not the list's own labels
# (the chart toolbar's font colour list calls its colours "Black" or
# "Navy", which the picker shows nowhere). A list of other choices keeps
# its labels. A colour inspect names is then picked in the picker.
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
expect_run(ARGS new deck.pptx --slides 1 EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,600,337.5 EXIT 0)
# The plot is bare at 345, 100 (slide points): a click there gives the
# chart's toolbar.
file(WRITE inspect.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 345, "y": 100}
{"action": "wait", "ms": 50}
{"action": "inspect"}
{"action": "toolbar", "control": "generalChart.quickStyle.fontColor", "choose": "#447A7A"}
]=])
run_script(deck.pptx inspect.jsonl after.pptx out)
index_replies("${out}")

# The toolbar's entries by id.
string(JSON _count LENGTH "${_reply_5}" toolbar)
math(EXPR _last "${_count} - 1")
set(_font_colour "")
set(_font_family "")
foreach(_i RANGE ${_last})
  string(JSON _entry GET "${_reply_5}" toolbar ${_i})
  string(JSON _id GET "${_entry}" id)
  if(_id STREQUAL "generalChart.quickStyle.fontColor")
    set(_font_colour "${_entry}")
  elseif(_id STREQUAL "generalChart.quickStyle.fontFamily")
    set(_font_family "${_entry}")
  endif()
endforeach()
if(_font_colour STREQUAL "" OR _font_family STREQUAL "")
  message(FATAL_ERROR "inspect lists no font colour or font family:\n${_reply_5}")
endif()
string(JSON _options GET "${_font_colour}" options)
string(JSON _n LENGTH "${_options}")
math(EXPR _end "${_n} - 1")
string(JSON _custom GET "${_options}" ${_end})
if(NOT _options MATCHES "\"#447A7A\"" OR NOT _options MATCHES "\"#6D6D6D\"" OR _options MATCHES "Navy|Black"
   OR NOT _custom STREQUAL "Custom Color...")
  message(FATAL_ERROR "the font colour list is not named by the picker's swatches:\n${_font_colour}")
endif()
string(JSON _first GET "${_font_family}" options 0)
if(NOT _first STREQUAL "Arial")
  message(FATAL_ERROR "the font family list lost its labels:\n${_font_family}")
endif()
# The theme colour inspect named is a swatch of the picker: the pick writes.
expect_json(6 "#447A7A" chosen)
expect_json(6 "ON" written)
