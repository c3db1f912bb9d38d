# kg-ppt scripts of the data-label notice over a selected chart whose data
# labels crowd. Labels the placement leaves unshown (one would stand on
# another) are no doing of the label cap: under the cap they raise no
# notice; over it the notice counts the labels the cap kept. A combo chart
# whose bar and line labels together pass the cap (the engine caps each
# group alone) has its slide's labels capped by the add-in, crowded ones
# or not: the slide and the overlay keep at most 200 of them.
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)

set(_cases
    # name|type|categories|line series|bar series|canvas width|canvas height|notice
    "crowded|stackedBar|18|0|10|400|300|NULL"
    "capped|stackedBar|30|0|10|0|0|Showing 200 of 300 data labels: too many to draw them all"
    "combo|combo|50|2|3|0|0|Showing 200 of 250 data labels: too many to draw them all")
execute_process(COMMAND ${KG_ENGINE} default stackedBar OUTPUT_FILE stackedBar-default.json RESULT_VARIABLE rc)
execute_process(COMMAND ${KG_ENGINE} default combo OUTPUT_FILE combo-default.json RESULT_VARIABLE rc2)
if(NOT rc EQUAL 0 OR NOT rc2 EQUAL 0)
  message(FATAL_ERROR "kg-engine default failed")
endif()
foreach(_case IN LISTS _cases)
  string(REPLACE "|" ";" _f "${_case}")
  list(GET _f 0 _name)
  list(GET _f 1 _type)
  list(GET _f 2 _cats)
  list(GET _f 3 _lines)
  list(GET _f 4 _bars)
  list(GET _f 5 _w)
  list(GET _f 6 _h)
  list(GET _f 7 _want)
  # Values that repeat every few categories; every series shows its labels.
  execute_process(COMMAND /usr/bin/python3 -c [=[
import json, sys
typ, cats, lines, bars, w, h, out = sys.argv[1], *map(int, sys.argv[2:7]), sys.argv[7]
doc = json.load(open(typ + "-default.json"))
rows = [[""] + ["C%d" % c for c in range(cats)]]
for s in range(lines + bars):
    rows.append(["S%d" % s] + [1 + (3 * s + c) % 9 if typ == "combo" else 1 + (s + c) % 7 for c in range(cats)])
doc["seriesData"] = rows
if typ == "combo":
    doc["combo"]["seriesTypes"] = {str(s): "line" if s < lines else "bar" for s in range(lines + bars)}
doc["annotations"]["dataLabels"]["visible"] = True
if w:
    doc["canvas"]["width"], doc["canvas"]["height"] = w, h
json.dump(doc, open(out, "w"))
]=] ${_type} ${_cats} ${_lines} ${_bars} ${_w} ${_h} ${_name}.json RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not write ${_name}.json: ${err}")
  endif()
  expect_run(ARGS new ${_name}.pptx EXIT 0)
  expect_run(ARGS insert ${_name}.pptx --slide 1 --type ${_type} --doc ${_name}.json --at 60,40,600,400 EXIT 0)
  file(WRITE ${_name}.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50, "state": true}
]=])
  execute_process(COMMAND ${KG_TOOL} script ${_name}.pptx ${_name}.jsonl --out ${_name}-out.pptx
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
    message(FATAL_ERROR "${_name} script failed (${rc}):\n${out}\n${err}")
  endif()
  string(REPLACE ";" "," out "${out}")
  string(REGEX MATCH "[^\n]*\"state\":[^\n]+" _state "${out}")
  foreach(_key label_notice notice_pill)
    state_text("${_state}" ${_key} _got)
    if(NOT _got STREQUAL _want)
      message(FATAL_ERROR "${_name}: ${_key} is '${_got}', not '${_want}':\n${_state}")
    endif()
  endforeach()
  # The slide shows at most 200 data labels, and not all of them: some are
  # left unshown where they would crowd.
  run(_dump dump ${_name}-out.pptx)
  file(WRITE ${_name}-dump.json "${_dump}")
  execute_process(COMMAND /usr/bin/python3 -c [=[
import json, re, sys
def shapes(items):
    for s in items:
        yield s
        yield from shapes(s.get("items", []))
deck = json.load(open(sys.argv[1]))
print(sum(1 for s in shapes(deck["slides"][0]["shapes"]) if re.fullmatch(r"dataLabel-\d+-\d+", s["name"])), end="")
]=] ${_name}-dump.json OUTPUT_VARIABLE _shapes RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not read ${_name}'s slide: ${err}")
  endif()
  math(EXPR _listed "${_cats} * (${_lines} + ${_bars})")
  if(_shapes GREATER 200 OR NOT _shapes LESS _listed)
    message(FATAL_ERROR "${_name}: the slide shows ${_shapes} of ${_listed} data labels")
  endif()
endforeach()
