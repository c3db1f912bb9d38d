# kg-ppt's front door: every command's --help and --version; the nearest
# names for a mistyped command, chart type, automation operation, ribbon
# control, toolbar control and choice, and script action; what insert and
# set print by default and with --report; the script language's reference
# (script --help) and its page in docs/ naming the same actions.
expect_helps(kg-ppt call chart-deck charts convert copy dump duplicate insert link move new redraw refit refresh
             repair resize sample script series set shapes text unlink version)
expect_run(ARGS insert --help EXIT 0 STDOUT "types: barMekko, bubble, clusteredBar")
expect_run(ARGS insrt EXIT 2 STDERR "unknown command 'insrt'; nearest: insert")

file(REMOVE deck.pptx)
expect_run(ARGS new deck.pptx --slides=1 EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type donutt EXIT 1 STDERR "no chart type 'donutt'; nearest: donut")
expect_run(ARGS insert deck.pptx --slide 1 --type waterfal EXIT 1 STDERR "nearest: waterfall")
# The default answer: the chart, the file, what the add-in logged (the face
# drawn for a font that is not installed), its shapes; the timings only with --report.
expect_run(ARGS insert deck.pptx --slide=1 --type stackedBar EXIT 0
           STDOUT "^{\n  \"chart_ref\": \"pptcom:[^\"]+\",\n  \"file\": \"deck.pptx\",\n  \"log\": \\[[^]]*\"INFO font Arial is not installed; measured as [^\"]+\"\n  \\],\n  \"shape_id\": [0-9]+,\n  \"shapes\": [1-9][0-9]*,\n  \"slide_index\": 1\n}\n$")
# A mistyped option is named with the nearest ones.
expect_run(ARGS insert deck.pptx --slide 1 --tpye bar EXIT 2 STDERR "unknown option '--tpye' of insert; nearest: --type")
execute_process(COMMAND ${KG_TOOL} charts deck.pptx OUTPUT_VARIABLE charts)
string(JSON ref GET "${charts}" charts 0 chart_ref)
expect_run(ARGS set deck.pptx ${ref} legend.slideLeft=12 --report EXIT 0 STDOUT "\"layout_ms\".*\"notes\"")
expect_run(ARGS set deck.pptx ${ref} titel.text=\"x\" EXIT 1 STDERR "nearest valid keys: title")
expect_run(ARGS call deck.pptx Nope EXIT 1 STDOUT "no operation \\\\\"Nope\\\\\"; nearest: [A-Za-z]+")
expect_run(ARGS call deck.pptx ListChart EXIT 1 STDOUT "nearest: ListCharts\"")

# In a script: a misspelt action stops it before it runs; a ribbon control,
# a toolbar control and a choice that are not there fail their line with the
# nearest names, and inspect names what is there.
file(WRITE typo.jsonl "{\"action\": \"clik\", \"x\": 1, \"y\": 2}\n")
expect_run(ARGS script deck.pptx typo.jsonl EXIT 1 STDERR "line 1: no action \"clik\"; nearest: click")
file(WRITE names.jsonl [=[
{"action": "inspect"}
{"action": "press", "control": "kgInsertChrt"}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "inspect", "x": 300, "y": 200}
{"action": "toolbar", "control": "generalChart.chartTyp", "choose": "Line"}
{"action": "toolbar", "control": "generalChart.chartType", "choose": "Purple"}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx names.jsonl --out names.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
# A semicolon would split the list of replies: the messages' "; " read ", ".
string(REPLACE ";" "," _out "${out}")
string(REGEX MATCHALL "[^\n]+" _replies "${_out}")
list(LENGTH _replies _n)
if(NOT rc EQUAL 1 OR NOT _n EQUAL 9)
  message(FATAL_ERROR "names script: exit ${rc}, ${_n} replies\n${out}\n${err}")
endif()
foreach(_case
    "1;\"ribbon\":\\[[^]]*\"kgInsertChart\"[^\n]*\"ribbon_labels\":{[^}]*\"kgInsertChart\":\"Insert chart\"[^\n]*\"toolbar\":\\[\\]"
    "2;the ribbon has no control 'kgInsertChrt', nearest: kgInsertChart"
    "5;\"toolbar\":\\[{[^\n]*\"id\":\"generalChart.chartType\"[^\n]*\"options\":\\[[^]]*\"Line\"[^\n]*\"under\":\"[a-zA-Z]+\""
    "6;shows no control \\\\\"generalChart.chartTyp\\\\\", nearest: generalChart.chartType"
    "7;the list has no option \\\\\"Purple\\\\\", nearest: [^\"]*Line")
  list(GET _case 0 _line)
  list(GET _case 1 _want)
  list(GET _replies ${_line} _reply)
  if(NOT _reply MATCHES "${_want}")
    message(FATAL_ERROR "names script line ${_line}: does not match '${_want}':\n${_reply}")
  endif()
endforeach()

# The script language: every action in script --help has its section and
# example in docs/kg-ppt-script.md.
execute_process(COMMAND ${KG_TOOL} script --help OUTPUT_VARIABLE help)
file(READ "${CMAKE_CURRENT_LIST_DIR}/../../../docs/kg-ppt-script.md" _page)
string(REGEX MATCHALL "\n  [a-z_]+[a-z_ ]*: " _entries "${help}")
list(LENGTH _entries _n)
if(_n LESS 30)
  message(FATAL_ERROR "script --help lists ${_n} actions:\n${help}")
endif()
foreach(_entry IN LISTS _entries)
  string(REGEX MATCH "[a-z_]+" _action "${_entry}")
  string(FIND "${_page}" "### `${_action}`" _at)
  string(FIND "${_page}" "{\"action\": \"${_action}\"" _example)
  if(_at EQUAL -1 OR _example EQUAL -1)
    message(FATAL_ERROR "docs/kg-ppt-script.md has no section or example for the action '${_action}'")
  endif()
endforeach()

# "-" as the output: the deck alone goes to standard output, the replies to
# standard error.
file(WRITE quiet.jsonl "{\"action\": \"wait\", \"ms\": 1}\n")
execute_process(COMMAND ${KG_TOOL} script deck.pptx quiet.jsonl --out -
                RESULT_VARIABLE rc OUTPUT_FILE piped.pptx ERROR_VARIABLE err)
file(READ piped.pptx _head LIMIT 2 HEX)
if(NOT rc EQUAL 0 OR NOT _head STREQUAL "504b" OR NOT err MATCHES "\"action\":\"quit\"[^\n]*\"file\":\"-\"")
  message(FATAL_ERROR "script --out -: exit ${rc}, starts '${_head}'\n${err}")
endif()
expect_run(ARGS dump piped.pptx EXIT 0 STDOUT "Korvagraph chart")
