# A deck as real users' decks come, made by LibreOffice Impress and then
# given what other programs leave in decks (scripts/impress_odd_deck.py):
# 24 slides shown in another order than their part names, a hidden one,
# nested groups, a diagram of boxes and connectors in a group, rich and
# non-ASCII text, a table named with markup characters, a picture without a
# name, Impress's own chart, two shapes of one slide sharing an id, ids at
# the top of the object model's range, a 300-letter name, two shapes named
# alike and a plain group named as our charts are. Through the add-in's
# road (kg-ppt script): list charts, select the groups, insert a chart on
# the slide of the largest ids and make it an area chart from its toolbar,
# insert one beside the two boxes named alike and one on the slide of the
# table, the unnamed picture and notes, save. Then
# - the plain group named "Korvagraph chart" is never listed as a chart;
#   the three inserted ones are, on their slides;
# - the new groups' shapes take ids no shape of their slide holds, nor the
#   slide's shape tree (1);
# - every part but the three edited slides (their notes too) is kept byte for byte (the show
#   order too), and the edited slides keep each of the user's shapes;
# - Impress opens the saved deck: the 23 shown slides, each text of the
#   original there again.
include(${CMAKE_CURRENT_LIST_DIR}/impress_pdf.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
require_calc_bridge("the check of a user's odd deck")

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
file(GLOB _old *.pptx *.pdf *.txt)
if(_old)
  file(REMOVE ${_old})
endif()
foreach(_try 1 2)
  execute_process(COMMAND /usr/bin/python3 "${_root}/scripts/impress_odd_deck.py" make original.pptx
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0)
    break()
  endif()
endforeach()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "Impress did not make the deck: exit ${rc}\n${err}")
endif()

# Show slide 2 is part slide3 (the largest and the shared ids), show slide
# 3 part slide2 (the table, the picture, notes), show slide 6 part slide6
# (two boxes named "Box"), show slide 7 the plain group.
file(WRITE odd.jsonl [=[
{"action": "call", "method": "ListCharts"}
{"action": "slide", "index": 2}
{"action": "select", "shapes": ["Äußere Gruppe"]}
{"action": "select", "shapes": ["Diagram 1"]}
{"action": "press", "control": "kgInsertChart_line"}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "toolbar", "control": "generalChart.chartType", "choose": "Area"}
{"action": "slide", "index": 7}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "slide", "index": 6}
{"action": "select", "shapes": ["Box"]}
{"action": "press", "control": "kgInsertChart_pie"}
{"action": "slide", "index": 3}
{"action": "press", "control": "kgInsertChart_waterfall"}
{"action": "call", "method": "ListCharts"}
{"action": "save"}
]=])
run_script(original.pptx odd.jsonl saved.pptx out)
index_replies("${out}")
string(JSON _none LENGTH "${_reply_1}" reply charts)
if(NOT _none EQUAL 0)
  message(FATAL_ERROR "the deck as Impress made it lists charts: ${_reply_1}")
endif()
string(JSON _listed GET "${_reply_15}" reply charts)
set(_found "")
foreach(_i 0 1 2)
  string(JSON _slide GET "${_listed}" ${_i} slide_index)
  string(JSON _type GET "${_listed}" ${_i} chart_type)
  list(APPEND _found "${_slide}:${_type}")
endforeach()
string(JSON _count LENGTH "${_listed}")
if(NOT _count EQUAL 3 OR NOT _found STREQUAL "2:stackedArea;3:waterfall;6:pie")
  message(FATAL_ERROR "the charts listed after the edits are not the three inserted:\n${_listed}")
endif()

# ids_of(<var> <shape JSON>): the ids of the shape and all its members.
function(ids_of var shape)
  string(JSON _id GET "${shape}" id)
  set(_ids "${_id}")
  string(JSON _n ERROR_VARIABLE _flat LENGTH "${shape}" items)
  if(NOT _flat AND _n GREATER 0)
    math(EXPR _last "${_n} - 1")
    foreach(_j RANGE ${_last})
      string(JSON _member GET "${shape}" items ${_j})
      ids_of(_more "${_member}")
      list(APPEND _ids ${_more})
    endforeach()
  endif()
  set(${var} "${_ids}" PARENT_SCOPE)
endfunction()

run(_before dump original.pptx)
run(_after dump saved.pptx)
foreach(_slide 1 2 5)
  string(JSON _n LENGTH "${_before}" slides ${_slide} shapes)
  set(_users "1")
  math(EXPR _last "${_n} - 1")
  foreach(_i RANGE ${_last})
    string(JSON _shape GET "${_before}" slides ${_slide} shapes ${_i})
    ids_of(_ids "${_shape}")
    list(APPEND _users ${_ids})
  endforeach()
  string(JSON _shape GET "${_after}" slides ${_slide} shapes ${_n})
  ids_of(_new "${_shape}")
  set(_unique ${_new})
  list(REMOVE_DUPLICATES _unique)
  foreach(_id IN LISTS _new)
    list(FIND _users "${_id}" _taken)
    if(NOT _taken EQUAL -1 OR NOT _unique STREQUAL _new)
      message(FATAL_ERROR "the chart on slide ${_slide} (from 0) takes id ${_id}, taken or repeated: ${_new}\nthe user's: ${_users}")
    endif()
  endforeach()
endforeach()

execute_process(COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/deck_kept.py" original.pptx saved.pptx
                        --touched ppt/slides/slide3.xml --touched ppt/slides/_rels/slide3.xml.rels
                        --touched ppt/slides/slide2.xml --touched ppt/slides/_rels/slide2.xml.rels
                        --touched ppt/slides/slide6.xml --touched ppt/slides/_rels/slide6.xml.rels
                RESULT_VARIABLE rc OUTPUT_VARIABLE kept ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "saved.pptx did not keep every part of the original:\n${kept}${err}")
endif()

# Impress reads both: the hidden slide is left out, every text of the
# original is in the saved deck's pages.
find_program(PDFTOTEXT pdftotext REQUIRED)
impress_to_pdf(original.pptx 23)
impress_to_pdf(saved.pptx 23)
foreach(_deck original saved)
  execute_process(COMMAND ${PDFTOTEXT} ${_deck}.pdf ${_deck}.txt RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pdftotext could not read ${_deck}.pdf")
  endif()
endforeach()
file(STRINGS original.txt _lines ENCODING UTF-8)
file(READ saved.txt _saved)
foreach(_want "Überblick — 概要" "Ωμέγα" "Gruppe in Gruppe" "Schritt 3" "Süd" "Folie 24")
  string(FIND "${_saved}" "${_want}" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "Impress does not show \"${_want}\" in the saved deck:\n${_saved}")
  endif()
endforeach()
foreach(_line IN LISTS _lines)
  string(STRIP "${_line}" _line)
  string(FIND "${_saved}" "${_line}" _at)
  if(NOT _line STREQUAL "" AND _at EQUAL -1)
    message(FATAL_ERROR "Impress shows \"${_line}\" in the original, not in the saved deck")
  endif()
endforeach()
