# kg-ppt script with LibreOffice Impress: a user selects the chart title of
# the first chart, types a new title in place (into the title's own shape,
# with the host's own text editing) and commits it by leaving the text with
# Escape; the overlay's snapshot after it shows no edit. The saved deck's
# chart document and drawing hold the new title, and Impress shows it.
include(${CMAKE_CURRENT_LIST_DIR}/impress_pdf.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/titled_chart_deck.cmake)
find_program(PDFTOTEXT pdftotext REQUIRED)

file(REMOVE titled.pptx titled.pdf)
write_titled_chart_deck(ALL_TYPES)

# The title lies at 183, 100.5 pt.
title_edit_opening(_opening double_click)
file(WRITE title.jsonl "${_opening}" [=[
{"action": "key", "key": "A", "ctrl": true}
{"action": "type", "text": "Typed Title 2027", "state": true}
{"action": "key", "key": "Escape", "state": true}
{"action": "wait", "ms": 100}
{"action": "snapshot", "file": "escaped.png", "state": true}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx title.jsonl --out titled.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "the title script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
function(reply_of line var)
  list(GET _replies ${line} _r)
  set(${var} "${_r}" PARENT_SCOPE)
endfunction()

# PowerPoint edits the title's shape: the typed text is its text.
reply_of(8 _typed)
string(JSON _text GET "${_typed}" state text_edit session text)
string(JSON _editing GET "${_typed}" state text_edit session editing)
if(NOT _text STREQUAL "Typed Title 2027" OR NOT _editing)
  message(FATAL_ERROR "the typing did not reach the title's shape: ${_typed}")
endif()
# Escape leaves the text, PowerPoint keeps the chart selected: the title
# is stored.
reply_of(9 _escape)
string(JSON _outcome GET "${_escape}" state text_edit last outcome)
string(JSON _session TYPE "${_escape}" state text_edit session)
if(NOT _outcome STREQUAL "stored" OR NOT _session STREQUAL "NULL"
   OR NOT _escape MATCHES "text edit: title of pptcom:[0-9a-f-]+ stored \\(1 writes; the text was left\\)")
  message(FATAL_ERROR "leaving the text did not store the title: ${_escape}")
endif()
reply_of(11 _snapshot)
string(JSON _session TYPE "${_snapshot}" state text_edit session)
if(NOT _session STREQUAL "NULL" OR NOT EXISTS escaped.png)
  message(FATAL_ERROR "the snapshot after the edit shows an edit or wrote no picture: ${_snapshot}")
endif()

# The saved deck: the document and the title's shape hold the new title.
execute_process(COMMAND ${KG_TOOL} charts titled.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _title GET "${_charts}" charts 0 document title text)
if(NOT _title MATCHES ">Typed Title 2027<|^Typed Title 2027$")
  message(FATAL_ERROR "the chart document's title is not the typed one: ${_title}")
endif()
execute_process(COMMAND ${KG_TOOL} shapes titled.pptx 1 OUTPUT_VARIABLE _shapes RESULT_VARIABLE rc)
set(_drawn "")
string(JSON _n LENGTH "${_shapes}")
math(EXPR _last "${_n} - 1")
foreach(_i RANGE ${_last})
  string(JSON _name GET "${_shapes}" ${_i} name)
  if(NOT _name STREQUAL "Korvagraph chart")
    continue()
  endif()
  string(JSON _items LENGTH "${_shapes}" ${_i} items)
  math(EXPR _last_item "${_items} - 1")
  foreach(_j RANGE ${_last_item})
    string(JSON _item GET "${_shapes}" ${_i} items ${_j} name)
    if(_item STREQUAL "title")
      string(JSON _runs LENGTH "${_shapes}" ${_i} items ${_j} text runs)
      math(EXPR _last_run "${_runs} - 1")
      foreach(_k RANGE ${_last_run})
        string(JSON _run GET "${_shapes}" ${_i} items ${_j} text runs ${_k} text)
        string(APPEND _drawn "${_run}")
      endforeach()
    endif()
  endforeach()
  break()
endforeach()
if(NOT _drawn STREQUAL "Typed Title 2027")
  message(FATAL_ERROR "the chart's drawn title is '${_drawn}', not the typed one")
endif()

# Impress shows the new title on the first slide.
impress_to_pdf(titled.pptx 14)
execute_process(COMMAND ${PDFTOTEXT} -f 1 -l 1 titled.pdf - OUTPUT_VARIABLE _page RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT _page MATCHES "Typed Title 2027")
  message(FATAL_ERROR "Impress does not show the typed title (exit ${rc}):\n${_page}")
endif()
execute_process(COMMAND ${PDFTOPPM} -f 1 -l 1 -r 48 -png -singlefile titled.pdf titled-slide RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT EXISTS titled-slide.png)
  message(FATAL_ERROR "pdftoppm could not render the first slide: exit ${rc}")
endif()
