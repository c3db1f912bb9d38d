# A user's deck of our charts that LibreOffice Impress opened and saved
# again (straight to .pptx, and through .odp back to .pptx), opened once
# more with the add-in. The deck holds two charts on one slide with
# speaker notes, a chart linked to a workbook range and turned by 15
# degrees, a stretched and refitted chart beside a text box. Impress keeps
# the groups and their element shapes with their names, but writes no
# shape tags, so what comes back carries no chart identity of ours. Then:
# - the deck reads whole: every slide, group and element shape is there,
#   under its name;
# - a group is listed as a chart exactly when its chart tags came through,
#   and a group named "Korvagraph chart" without them is never taken for one;
# - every operation on a chart of the deck as it was (redraw, set, series,
#   text, resize, repair, duplicate, copy, move) is refused with "not_found"
#   and the lookup's own message, and a malformed ref as malformed; the
#   file stays byte for byte as it was;
# - a user who selects such a group gets no chart toolbar, and the deck the
#   script saves has every shape Impress wrote;
# - a chart inserted beside them is ours: listed, drawn again in place
#   without a shape added, and Impress's parts kept.
include(${CMAKE_CURRENT_LIST_DIR}/impress_pdf.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)

file(COPY_FILE "${_root}/src-pptx-com-addin/excel-link/tests/data/calc_linked_book.xlsx" book.xlsx)
run(_ new ours.pptx --slides 3)
run(_ insert ours.pptx --slide 1 --type stackedBar --at 20,20,300,200)
run(_ insert ours.pptx --slide 1 --type line --at 340,20,300,200)
run(_ insert ours.pptx --slide 2 --type pie --at 40,40,300,250)
run(_ insert ours.pptx --slide 3 --type waterfall --at 40,40,300,250)
deck_charts(_charts ours.pptx)
set(_refs "")
foreach(_i 0 1 2 3)
  string(JSON _ref GET "${_charts}" charts ${_i} chart_ref)
  list(APPEND _refs "${_ref}")
endforeach()
list(GET _refs 2 _pie)
list(GET _refs 3 _waterfall)
run(_ link ours.pptx ${_pie} book.xlsx Data!A1:D4)
run(_ resize ours.pptx ${_waterfall} 200,150)
run(_ call ours.pptx SetNotes [=[{"index": 1, "text": "Speaker notes kept"}]=])
run(_ call ours.pptx AddTextBox [=[{"index": 3, "text": "Beside", "x": 400, "y": 300, "w": 100, "h": 30}]=])
deck_charts(_charts ours.pptx)
string(JSON _pie_group GET "${_charts}" charts 2 shape_id)
run(_ call ours.pptx RunCommands "{\"index\": 2, \"commands\": [{\"command\": \"shape.rotate\", \"args\": {\"ids\": [${_pie_group}], \"deg\": 15}}]}")

# A chart of every type, a slide each.
run(_ chart-deck types.pptx)

# The decks to .pptx, to .odp, and that back to .pptx.
soffice_convert(FILTER pptx OUTDIR resaved INPUTS ours.pptx types.pptx OUTPUTS resaved/ours.pptx resaved/types.pptx)
soffice_convert(FILTER odp OUTDIR odp INPUTS ours.pptx OUTPUTS odp/ours.odp)
soffice_convert(FILTER pptx OUTDIR via_odp INPUTS odp/ours.odp OUTPUTS via_odp/ours.pptx)

# deck_outline(<var> <tagged ids var> <deck>): per top-level shape
# "<slide>/<name>/<type>/<element names>", and in the second variable the
# chart ids whose groups still carry both the marker and the id tag
# (deck_outline.py reads the deck's dump once).
function(deck_outline var ids_var deck)
  execute_process(COMMAND /usr/bin/python3 "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/deck_outline.py" ${KG_TOOL} ${deck}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  string(FIND "\n${_out}" "\n--\n" _at)
  if(NOT _rc EQUAL 0 OR _at EQUAL -1)
    message(FATAL_ERROR "the outline of ${deck} could not be read (${_rc}):\n${_out}\n${_err}")
  endif()
  string(SUBSTRING "\n${_out}" 1 ${_at} _outline)
  math(EXPR _at "${_at} + 4")
  string(SUBSTRING "\n${_out}" ${_at} -1 _ids)
  string(REGEX REPLACE "\n$" "" _outline "${_outline}")
  string(REGEX REPLACE "\n$" "" _ids "${_ids}")
  string(REPLACE "\n" ";" _outline "${_outline}")
  string(REPLACE "\n" ";" _ids "${_ids}")
  set(${var} "${_outline}" PARENT_SCOPE)
  set(${ids_var} "${_ids}" PARENT_SCOPE)
endfunction()

# unchanged_after(<deck> <args...>): the tool with the arguments fails with
# exit 1 and the expected message in _want, and the deck keeps its bytes.
function(unchanged_after deck)
  file(SHA256 ${deck} _before)
  expect_run(ARGS ${ARGN} EXIT 1 STDERR "${_want}")
  file(SHA256 ${deck} _after)
  if(NOT _before STREQUAL _after)
    message(FATAL_ERROR "${ARGN} refused, yet changed ${deck}")
  endif()
endfunction()

# resaved_names_match(<original> <resaved>): both decks read, with the
# same slides, top-level shapes and element shapes by name (Impress may
# write a text box as a plain shape); _back and _back_ids are those of the
# resaved deck (deck_outline).
macro(resaved_names_match original resaved)
  deck_outline(_ours _ours_ids ${original})
  deck_outline(_back _back_ids ${resaved})
  set(_names_ours "")
  foreach(_entry IN LISTS _ours)
    string(REGEX REPLACE "^([0-9]+/[^/]*)/[0-9]+/" "\\1/" _entry "${_entry}")
    list(APPEND _names_ours "${_entry}")
  endforeach()
  set(_names_back "")
  foreach(_entry IN LISTS _back)
    string(REGEX REPLACE "^([0-9]+/[^/]*)/[0-9]+/" "\\1/" _entry "${_entry}")
    list(APPEND _names_back "${_entry}")
  endforeach()
  if(NOT _names_back STREQUAL _names_ours)
    message(FATAL_ERROR "${resaved} does not read as the deck Impress was given:\n${_names_back}\nnot\n${_names_ours}")
  endif()
endmacro()

# charts_are_tagged_groups(<deck>): the deck's chart listing holds no
# failure and one chart per group whose tags came through (_back_ids);
# _tagged is their number.
macro(charts_are_tagged_groups deck)
  deck_charts(_listed ${deck})
  string(JSON _failed ERROR_VARIABLE _none_failed GET "${_listed}" failed)
  if(NOT _none_failed)
    message(FATAL_ERROR "${deck}: charts that could not be read: ${_failed}")
  endif()
  string(JSON _n LENGTH "${_listed}" charts)
  list(LENGTH _back_ids _tagged)
  if(NOT _n EQUAL _tagged)
    message(FATAL_ERROR "${deck}: ${_n} charts listed for ${_tagged} tagged groups:\n${_listed}")
  endif()
endmacro()

# Every type (saved again straight to .pptx): read whole, no chart without
# its tags, a redraw of each such chart refused.
deck_charts(_types types.pptx)
string(JSON _n LENGTH "${_types}" charts)
math(EXPR _last "${_n} - 1")
resaved_names_match(types.pptx resaved/types.pptx)
charts_are_tagged_groups(resaved/types.pptx)
foreach(_i RANGE ${_last})
  string(JSON _ref GET "${_types}" charts ${_i} chart_ref)
  string(REPLACE "pptcom:" "" _id "${_ref}")
  list(FIND _back_ids "${_id}" _kept)
  if(_kept EQUAL -1)
    set(_want "not_found: no chart ${_ref} in the open presentations")
    unchanged_after(resaved/types.pptx redraw resaved/types.pptx ${_ref})
  endif()
endforeach()

foreach(_deck resaved via_odp)
  set(_file ${_deck}/ours.pptx)

  # The same slides, groups and element shapes, by name; charts are the
  # groups whose tags came through, and only those.
  resaved_names_match(ours.pptx ${_file})
  charts_are_tagged_groups(${_file})

  # A chart whose tags are gone is refused by every operation, the deck untouched.
  foreach(_ref IN LISTS _refs)
    string(REPLACE "pptcom:" "" _id "${_ref}")
    list(FIND _back_ids "${_id}" _kept)
    if(_kept GREATER -1)
      continue()
    endif()
    set(_want "not_found: no chart ${_ref} in the open presentations")
    foreach(_args
        "redraw;${_file};${_ref}"
        "set;${_file};${_ref};title.text=\"Sales\""
        "series;${_file};${_ref};[[\"\",\"A\"],[\"x\",1]]"
        "text;${_file};${_ref};title;Sales"
        "resize;${_file};${_ref};200,150"
        "repair;${_file};${_ref};--ungroup"
        "duplicate;${_file};${_ref}"
        "copy;${_file};${_ref};--to-slide;2"
        "move;${_file};${_ref};--by;5,5")
      unchanged_after(${_file} ${_args})
    endforeach()
  endforeach()
  # A malformed ref names no shape, however many shapes lack chart tags.
  set(_want "invalid_ref: pptcom: is not a pptcom:<id> chart ref")
  foreach(_args "resize;${_file};pptcom:;200,150" "repair;${_file};pptcom:;--ungroup" "duplicate;${_file};pptcom:")
    unchanged_after(${_file} ${_args})
  endforeach()

  # The user selects the former chart: no chart toolbar; the saved deck
  # holds every shape Impress wrote.
  file(WRITE select.jsonl [=[
{"action": "slide", "index": 2}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "toolbar", "control": "generalChart.chartType", "choose": "Area"}
{"action": "save"}
]=])
  execute_process(COMMAND ${KG_TOOL} script ${_file} select.jsonl --out ${_deck}_selected.pptx
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "\n" ";" _lines "${out}")
  line_is(2 "\"ok\":true,\"selected\":1")
  line_is(4 "\"code\":\"no_control\"")
  deck_outline(_selected _ ${_deck}_selected.pptx)
  if(NOT _selected STREQUAL _back)
    message(FATAL_ERROR "${_deck}_selected.pptx lost shapes:\n${_selected}\nnot\n${_back}")
  endif()

  # A chart inserted beside the former one is ours, and redraws in place.
  file(COPY_FILE ${_file} ${_deck}_inserted.pptx)
  run(_ insert ${_deck}_inserted.pptx --slide 3 --type clusteredBar --at 360,40,300,200)
  deck_charts(_listed ${_deck}_inserted.pptx)
  string(JSON _n LENGTH "${_listed}" charts)
  math(EXPR _want_n "${_tagged} + 1")
  if(NOT _n EQUAL _want_n)
    message(FATAL_ERROR "${_deck}_inserted.pptx lists ${_n} charts, not ${_want_n}:\n${_listed}")
  endif()
  math(EXPR _new "${_n} - 1")
  string(JSON _new_ref GET "${_listed}" charts ${_new} chart_ref)
  deck_outline(_inserted _ ${_deck}_inserted.pptx)
  run(_report redraw ${_deck}_inserted.pptx ${_new_ref} --report)
  string(JSON _created GET "${_report}" created)
  deck_outline(_redrawn _ ${_deck}_inserted.pptx)
  if(NOT _created EQUAL 0 OR NOT _redrawn STREQUAL _inserted)
    message(FATAL_ERROR "the redraw changed the slide's shapes (created ${_created}):\n${_redrawn}\nnot\n${_inserted}")
  endif()
  execute_process(COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/deck_kept.py" ${_file} ${_deck}_inserted.pptx
                          --touched ppt/slides/slide3.xml --touched ppt/slides/_rels/slide3.xml.rels
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${_deck}_inserted.pptx did not keep every part Impress wrote:\n${out}${err}")
  endif()
endforeach()
