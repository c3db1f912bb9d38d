# kg-ppt script: the user's own table, group and picture (the deck Impress
# made, sim/ppt/tests/data/user_deck.pptx) copied with Ctrl+C on the details
# slide and pasted with Ctrl+V on the revenue slide, where the host selects
# them; then a shape cut with Ctrl+X and pasted on the chart slide. The
# pasted shapes are copies under ids of their own, every other part stays
# byte for byte, and Impress opens the deck.
include(${CMAKE_CURRENT_LIST_DIR}/impress_pdf.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
file(COPY_FILE "${_root}/sim/ppt/tests/data/user_deck.pptx" original.pptx)

# The names of a slide's shapes in the dump of a deck, in their order.
function(slide_shape_names var deck slide)
  run(_dump dump ${deck})
  string(JSON _n LENGTH "${_dump}" slides ${slide} shapes)
  set(_names "")
  math(EXPR _last "${_n} - 1")
  foreach(_i RANGE ${_last})
    string(JSON _name GET "${_dump}" slides ${slide} shapes ${_i} name)
    list(APPEND _names "${_name}")
  endforeach()
  set(${var} "${_names}" PARENT_SCOPE)
endfunction()

file(WRITE copy.jsonl [=[
{"action": "slide", "index": 3}
{"action": "select", "shapes": ["Figures", "Pair", "Quarters"]}
{"action": "copy"}
{"action": "slide", "index": 2}
{"action": "paste", "state": true}
]=])
run_script(original.pptx copy.jsonl pasted.pptx _out)
string(REGEX MATCH "[^\n]*\"action\":\"paste\"[^\n]*" _paste "${_out}")
string(JSON _selected GET "${_paste}" state selection shape_count)
if(NOT _selected EQUAL 3)
  message(FATAL_ERROR "the pasted shapes are not the host's selection: ${_paste}")
endif()
slide_shape_names(_revenue pasted.pptx 1)
if(NOT _revenue STREQUAL "PlaceHolder 1;Backdrop;Source;More button;Callout;Figures;Pair;Quarters")
  message(FATAL_ERROR "the revenue slide holds ${_revenue}")
endif()
run(_dump dump pasted.pptx)
set(_ids "")
foreach(_i RANGE 7)
  string(JSON _id GET "${_dump}" slides 1 shapes ${_i} id)
  list(APPEND _ids "${_id}")
endforeach()
set(_unique ${_ids})
list(REMOVE_DUPLICATES _unique)
if(NOT _unique STREQUAL _ids)
  message(FATAL_ERROR "a pasted shape shares an id with a shape of its slide: ${_ids}")
endif()
execute_process(COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/deck_kept.py" original.pptx pasted.pptx
                        --touched ppt/slides/slide2.xml --touched ppt/slides/_rels/slide2.xml.rels
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the paste changed what it did not paste onto:\n${out}${err}")
endif()

# Cut from the revenue slide, pasted on the chart slide.
file(WRITE cut.jsonl [=[
{"action": "slide", "index": 2}
{"action": "select", "shapes": ["Callout"]}
{"action": "cut"}
{"action": "slide", "index": 4}
{"action": "paste"}
]=])
run_script(pasted.pptx cut.jsonl moved.pptx _out)
slide_shape_names(_revenue moved.pptx 1)
slide_shape_names(_chart moved.pptx 3)
if(NOT _revenue STREQUAL "PlaceHolder 1;Backdrop;Source;More button;Figures;Pair;Quarters" OR
   NOT _chart STREQUAL "Impress chart;Callout")
  message(FATAL_ERROR "the cut shape did not move: ${_revenue} / ${_chart}")
endif()

# Impress opens it (the chart slide stays hidden).
impress_to_pdf(moved.pptx 3)
