# kg-ppt script: a text typed in place is stored with the line breaks the
# user typed and no others. A free text box drawn over several lines (the
# chart breaks its text where it wraps) stores the long text without a
# break; a typed Shift+Enter keeps its one break; a text box whose stored
# text already holds a break keeps it through another edit; a title that
# wraps at the chart's width while it is typed stores no break either.
include(${CMAKE_CURRENT_LIST_DIR}/text_box_deck.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/titled_chart_deck.cmake)
write_text_box_deck()

# Runs a script of typing into the text box at (439.9, 100.7) pt on deck.pptx
# and returns the saved text box's stored text.
function(typed_text_box_text name lines var)
  file(WRITE ${name}.jsonl "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}
{\"action\": \"wait\", \"ms\": 50}
{\"action\": \"click\", \"x\": 450, \"y\": 105}
{\"action\": \"double_click\", \"x\": 450, \"y\": 105}
{\"action\": \"wait\", \"ms\": 400}
${lines}
{\"action\": \"wait\", \"ms\": 400}
{\"action\": \"key\", \"key\": \"Escape\", \"state\": true}
{\"action\": \"wait\", \"ms\": 100}
{\"action\": \"click\", \"x\": 450, \"y\": 105}
{\"action\": \"wait\", \"ms\": 100}
{\"action\": \"save\"}
")
  execute_process(COMMAND ${KG_TOOL} script deck.pptx ${name}.jsonl --out ${name}.pptx
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false" OR NOT out MATCHES "textBox-n1 of pptcom:[0-9a-f-]+ stored")
    message(FATAL_ERROR "${name}: the typing script failed or stored nothing (${rc}):\n${out}\n${err}")
  endif()
  execute_process(COMMAND ${KG_TOOL} charts ${name}.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
  string(JSON _text GET "${_charts}" charts 0 document multilines 0 text)
  set(${var} "${_text}" PARENT_SCOPE)
endfunction()

# Four drawn lines, no typed break.
typed_text_box_text(wrapped [=[
{"action": "key", "key": "A", "ctrl": true}
{"action": "type", "text": "A much longer note that has to wrap over several lines"}]=] _text)
if(NOT _text STREQUAL "A much longer note that has to wrap over several lines")
  message(FATAL_ERROR "the wrapped text box was stored with breaks: ${_text}")
endif()

# Shift+Enter is a typed break: it alone is stored.
typed_text_box_text(typed_break [=[
{"action": "key", "key": "A", "ctrl": true}
{"action": "type", "text": "First line"}
{"action": "key", "key": "Enter", "shift": true}
{"action": "type", "text": "and a second part long enough to wrap"}]=] _text)
if(NOT _text STREQUAL "First line<br>and a second part long enough to wrap")
  message(FATAL_ERROR "the typed break was not stored alone: ${_text}")
endif()

# A deck whose text box already holds a break keeps it when more is typed.
string(JSON doc SET "${doc}" multilines 0 text [=["Kept<br>break in a stored note"]=])
file(WRITE stored_break.json "${doc}")
file(REMOVE deck.pptx)
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --doc stored_break.json --at 100,50,600,337.5 EXIT 0)
typed_text_box_text(stored_break [=[
{"action": "key", "key": "End", "ctrl": true}
{"action": "type", "text": " that wraps"}]=] _text)
if(NOT _text STREQUAL "Kept<br>break in a stored note that wraps")
  message(FATAL_ERROR "the stored break was lost or others gained: ${_text}")
endif()

# The title (at 183, 100.5 pt) grows past the chart's wrap width while it
# is typed and wraps there; it is stored as one line.
write_titled_chart_deck()
set(_long "Revenue by region and product line for the whole of the year, with the forecast for next year beside it, and the costs of each region set against its sales")
file(WRITE title.jsonl "{\"action\": \"slide\", \"index\": 1}
{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}
{\"action\": \"wait\", \"ms\": 50}
{\"action\": \"click\", \"x\": 220, \"y\": 111}
{\"action\": \"double_click\", \"x\": 220, \"y\": 111}
{\"action\": \"wait\", \"ms\": 400}
{\"action\": \"key\", \"key\": \"A\", \"ctrl\": true}
{\"action\": \"type\", \"text\": \"${_long}\"}
{\"action\": \"wait\", \"ms\": 300, \"state\": true}
{\"action\": \"key\", \"key\": \"Escape\", \"state\": true}
{\"action\": \"wait\", \"ms\": 100}
{\"action\": \"click\", \"x\": 220, \"y\": 111}
{\"action\": \"wait\", \"ms\": 100}
{\"action\": \"save\"}
")
execute_process(COMMAND ${KG_TOOL} script charts.pptx title.jsonl --out title.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "title script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
list(GET _replies 9 _typed)
string(JSON _wrapped GET "${_typed}" state text_edit session wrapped)
if(NOT _wrapped)
  message(FATAL_ERROR "the typed title did not wrap at the chart's width: ${_typed}")
endif()
execute_process(COMMAND ${KG_TOOL} charts title.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _title GET "${_charts}" charts 0 document title text)
if(NOT _title STREQUAL "<font face=\"Arial\" color=\"#333333\">${_long}</font>")
  message(FATAL_ERROR "the wrapped title was stored as ${_title}")
endif()
