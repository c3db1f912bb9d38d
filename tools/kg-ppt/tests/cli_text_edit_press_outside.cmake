# kg-ppt script: a press on the slide away from the chart, of either
# button, which reaches PowerPoint's pane rather than the overlay, ends an
# in-place edit of the chart's title: PowerPoint edits the text from the
# double-click on (its caret under it), so the typed title is stored, and
# with nothing typed the edit ends unchanged and the title stays. Either
# way the press left the chart: after the edit's end neither PowerPoint
# nor the overlay holds it or its title, also once an Escape and a tick
# have followed. With no edit open the press leaves nothing selected too
# (a right press there is the slide's, with the chart no longer selected).
include(${CMAKE_CURRENT_LIST_DIR}/titled_chart_deck.cmake)
write_titled_chart_deck()
execute_process(COMMAND ${KG_TOOL} charts charts.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _title_before GET "${_charts}" charts 0 document title text)

# The title lies at 183, 100.5 pt; the slide's corner at 940, 520 pt is
# bare.
foreach(_case "stored;{\"action\": \"wait\", \"ms\": 400}\n{\"action\": \"key\", \"key\": \"A\", \"ctrl\": true}\n{\"action\": \"type\", \"text\": \"Revenue 2026\"}\n"
              "unchanged;"
              "none;")
 foreach(_button click right_click)
  list(GET _case 0 _want)
  list(LENGTH _case _n)
  set(_typing "")
  if(_n GREATER 1)
    list(GET _case 1 _typing)
  endif()
  string(REPLACE "\\n" "\n" _typing "${_typing}")
  # The first click selects the title in the overlay; the double-click
  # edits it.
  set(_edit "{\"action\": \"double_click\", \"x\": 220, \"y\": 111, \"state\": true}\n")
  if(_want STREQUAL "none")
    set(_edit "{\"action\": \"wait\", \"ms\": 50, \"state\": true}\n")
  endif()
  file(WRITE outside.jsonl
    "{\"action\": \"slide\", \"index\": 1}\n"
    "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}\n"
    "{\"action\": \"wait\", \"ms\": 50}\n"
    "{\"action\": \"click\", \"x\": 220, \"y\": 111}\n"
    "${_edit}"
    "${_typing}"
    "{\"action\": \"${_button}\", \"x\": 940, \"y\": 520}\n"
    "{\"action\": \"wait\", \"ms\": 100, \"state\": true}\n"
    "{\"action\": \"key\", \"key\": \"Escape\"}\n"
    "{\"action\": \"wait\", \"ms\": 300, \"state\": true}\n"
    "{\"action\": \"save\"}\n")
  execute_process(COMMAND ${KG_TOOL} script charts.pptx outside.jsonl --out outside.pptx
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
    message(FATAL_ERROR "press-outside script (${_want}, ${_button}) failed (${rc}):\n${out}\n${err}")
  endif()
  string(REGEX MATCHALL "[^\n]*\"state\":[^\n]+" _states "${out}")
  list(GET _states 0 _begun)
  if(_want STREQUAL "none")
    # Before the press the overlay shows the chart selected, its title too.
    string(JSON _element TYPE "${_begun}" state korvagraph_selection)
    string(JSON _shown GET "${_begun}" state overlay chart_selected)
    if(NOT _element STREQUAL "OBJECT" OR NOT _shown)
      message(FATAL_ERROR "before the ${_button} no title is selected: ${_begun}")
    endif()
  else()
    string(JSON _session TYPE "${_begun}" state text_edit session)
    list(GET _states -1 _s)
    string(JSON _outcome GET "${_s}" state text_edit last outcome)
  endif()
  # Right after the press (and the edit's end) and after the Escape's tick:
  # nothing selected.
  foreach(_at -2 -1)
    list(GET _states ${_at} _left)
    string(JSON _host GET "${_left}" state selection shape_count)
    string(JSON _held TYPE "${_left}" state selected_chart_ref)
    string(JSON _element TYPE "${_left}" state korvagraph_selection)
    string(JSON _shown GET "${_left}" state overlay chart_selected)
    if(NOT _host EQUAL 0 OR NOT _held STREQUAL "NULL" OR NOT _element STREQUAL "NULL" OR _shown)
      message(FATAL_ERROR "after a ${_button} beside the chart (${_want}) a selection is left "
                          "(host shapes ${_host}, chart ${_held}, element ${_element}, shown ${_shown}): ${_left}")
    endif()
  endforeach()
  set(_title_want "${_title_before}")
  if(_want STREQUAL "stored")
    set(_log "stored (1 writes; a press outside the text)")
    set(_title_want "Revenue 2026")
  elseif(_want STREQUAL "unchanged")
    set(_log "unchanged (a press outside the text)")
  endif()
  if(NOT _want STREQUAL "none")
    string(FIND "${out}" "${_log}" _at)
    if(NOT _session STREQUAL "OBJECT" OR NOT _outcome STREQUAL _want OR _at LESS 0)
      message(FATAL_ERROR "a ${_button} beside the chart, wanted ${_want}: ${_s}\n${out}")
    endif()
  endif()
  execute_process(COMMAND ${KG_TOOL} charts outside.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
  string(JSON _title GET "${_charts}" charts 0 document title text)
  # A stored title carries the look of the text it replaced.
  if(_want STREQUAL "stored")
    string(REGEX REPLACE "<[^>]*>" "" _title "${_title}")
  endif()
  if(NOT _title STREQUAL _title_want)
    message(FATAL_ERROR "after a ${_button} beside the chart (${_want}) the title is '${_title}'")
  endif()
 endforeach()
endforeach()

# A right press on the edited chart outside its text, where the host's pane
# has it (its legend dragged onto the slide, off the overlay's window): the
# edit ends, the typed title stored, and the press goes on as with no edit,
# its release opening the chart's own menu rather than the host's.
include(${CMAKE_CURRENT_LIST_DIR}/legend_out_deck.cmake)
write_legend_out_deck()
# The opening of both scripts on that deck: the chart selected, its title
# edited in place and "Revenue 2026" typed over it.
string(CONCAT _legend_deck_title_typed
  "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}\n"
  "{\"action\": \"settle\", \"ms\": 10000, \"until\": {\"method\": \"GetOverlayState\", \"holds\": {\"/selected_chart_ref\": \"${_ref}\"}}}\n"
  "{\"action\": \"click\", \"x\": 600, \"y\": 299}\n"
  "{\"action\": \"double_click\", \"x\": 600, \"y\": 299}\n"
  "{\"action\": \"settle\", \"ms\": 10000, \"until\": {\"method\": \"GetOverlayState\", \"holds\": {\"/text_edit/session/editing\": true}}}\n"
  "{\"action\": \"key\", \"key\": \"A\", \"ctrl\": true}\n"
  "{\"action\": \"type\", \"text\": \"Revenue 2026\"}\n")
file(WRITE legend_menu.jsonl "${_legend_deck_title_typed}"
  "{\"action\": \"menu\", \"x\": 830, \"y\": 221, \"choose\": \"Hide main title\"}\n"
  "{\"action\": \"save\"}\n")
execute_process(COMMAND ${KG_TOOL} script gap.pptx legend_menu.jsonl --out legend_menu.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "a right press on the edited chart's legend opened no chart menu (${rc}):\n${out}\n${err}")
endif()
string(FIND "${out}" "stored (1 writes; a press outside the text)" _at)
first_line_holding(_menu "${out}" "\"action\":\"menu\"")
string(JSON _menu_chart GET "${_menu}" menu chart_ref)
# The title keeps what was typed and is hidden by the menu's row.
execute_process(COMMAND ${KG_TOOL} shapes legend_menu.pptx 1 OUTPUT_VARIABLE _shapes RESULT_VARIABLE rc)
string(JSON _n LENGTH "${_shapes}")
math(EXPR _last "${_n} - 1")
string(JSON _doc GET "${_shapes}" ${_last} tags KGNATIVEDOC)
string(JSON _title_text GET "${_doc}" title text)
string(JSON _title_shown GET "${_doc}" title visible)
string(REGEX REPLACE "<[^>]*>" "" _title_text "${_title_text}")
if(_at LESS 0 OR NOT _menu_chart STREQUAL _ref OR NOT _title_text STREQUAL "Revenue 2026" OR _title_shown)
  message(FATAL_ERROR "after a right press on the edited chart's legend: title '${_title_text}' shown ${_title_shown}, "
                      "menu of ${_menu_chart}:\n${out}")
endif()

# A left press there, on the legend dragged onto the slide, ends the edit
# as well (the typed title stored) and then selects the legend, as the
# press does with no edit running: the chart stays held.
file(WRITE legend_left.jsonl "${_legend_deck_title_typed}"
  "{\"action\": \"click\", \"x\": 830, \"y\": 214}\n"
  "{\"action\": \"wait\", \"ms\": 300, \"state\": true}\n"
  "{\"action\": \"save\"}\n")
execute_process(COMMAND ${KG_TOOL} script gap.pptx legend_left.jsonl --out legend_left.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "a left press on the edited chart's legend failed (${rc}):\n${out}\n${err}")
endif()
string(FIND "${out}" "stored (1 writes; a press outside the text)" _at)
first_line_holding(_left "${out}" "\"action\":\"wait\"")
string(JSON _held TYPE "${_left}" state selected_chart_ref)
string(JSON _parts ERROR_VARIABLE _no_parts GET "${_left}" state korvagraph_selection parts)
execute_process(COMMAND ${KG_TOOL} charts legend_left.pptx OUTPUT_VARIABLE _charts ERROR_QUIET RESULT_VARIABLE rc)
string(JSON _title_text GET "${_charts}" charts 0 document title text)
string(REGEX REPLACE "<[^>]*>" "" _title_text "${_title_text}")
if(_at LESS 0 OR NOT _held STREQUAL "STRING" OR _no_parts OR NOT _parts MATCHES "^\\[ *\"legend\" *\\]$"
   OR NOT _title_text STREQUAL "Revenue 2026")
  message(FATAL_ERROR "after a left press on the edited chart's legend: title '${_title_text}', "
                      "chart held ${_held} with parts ${_parts}:\n${out}")
endif()
