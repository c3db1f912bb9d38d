# kg-ppt script of a title typed into a chart whose document is a few bytes
# short of the 1 MiB an edit may grow it to (what the automation's
# SetChartDocument takes): the store is refused, the chart keeps its stored
# title and document, and the user is told so on the chart, with what was
# typed kept on the clipboard. The document the chart then holds is written
# back whole through automation.
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type barMekko --at 180,101.25,600,337.5 EXIT 0)
deck_charts(_charts deck.pptx)
string(JSON _ref GET "${_charts}" charts 0 chart_ref)
string(JSON _doc GET "${_charts}" charts 0 document)
string(JSON _doc SET "${_doc}" title visible true)
string(JSON _doc SET "${_doc}" notes [=["x"]=])
file(WRITE small.json "${_doc}")
expect_run(ARGS redraw deck.pptx ${_ref} --doc small.json EXIT 0)
deck_charts(_charts deck.pptx)
string(JSON _bytes GET "${_charts}" charts 0 doc_bytes)
# Notes that leave 10 bytes of room: the typed title needs more. Written
# compact, as the chart stores it.
math(EXPR _notes "1048576 - (${_bytes} - 1) - 10")
execute_process(COMMAND /usr/bin/python3 -c [=[
import json, sys
doc = json.load(open("small.json"))
doc["notes"] = "x" * int(sys.argv[1])
open("big.json", "w").write(json.dumps(doc, separators=(",", ":"), ensure_ascii=False))
]=] ${_notes} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not write the large document: ${err}")
endif()
expect_run(ARGS redraw deck.pptx ${_ref} --doc big.json EXIT 0)
deck_charts(_charts deck.pptx)
string(JSON _bytes GET "${_charts}" charts 0 doc_bytes)
string(JSON _title GET "${_charts}" charts 0 document title text)
if(NOT _bytes EQUAL 1048566)
  message(FATAL_ERROR "the fixture's document is ${_bytes} bytes, not 10 short of the bound")
endif()

# The title lies at 180, 101.25 pt; the notice pill at the frame's
# bottom-left corner (one slide point is one pixel here).
file(WRITE edit.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 220, "y": 111}
{"action": "double_click", "x": 220, "y": 111}
{"action": "wait", "ms": 400}
{"action": "key", "key": "A", "ctrl": true}
{"action": "type", "text": "Revenue of the whole year 2026 by region, by product and by the channel it sold in"}
{"action": "key", "key": "Escape", "state": true}
{"action": "wait", "ms": 50}
{"action": "snapshot", "colours_at": [[187, 430], [187, 470]]}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx edit.jsonl --out edited.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "edit script failed (${rc}):\n${out}\n${err}")
endif()
# ";" (the notice and the log lines have some) would split CMake's list: read ",".
string(REPLACE ";" "," out "${out}")
string(REGEX MATCHALL "[^\n]+" _replies "${out}")

list(GET _replies 8 _escape)
string(JSON _outcome GET "${_escape}" state text_edit last outcome)
string(JSON _notice GET "${_escape}" state text_edit notice)
if(NOT _outcome STREQUAL "failed" OR
   NOT _notice STREQUAL "The text would make the chart larger than 1 MiB, it was put back and what you typed is on the clipboard")
  message(FATAL_ERROR "the refused store is not told: ${_outcome}, ${_notice}")
endif()
# The notice is painted over the chart (a dark pill), not only reported;
# below the frame the slide is bare.
list(GET _replies 10 _shot)
string(JSON _clipboard GET "${_shot}" clipboard_text)
string(JSON _pill GET "${_shot}" colours 0)
string(JSON _bare GET "${_shot}" colours 1)
if(NOT _clipboard STREQUAL "Revenue of the whole year 2026 by region, by product and by the channel it sold in")
  message(FATAL_ERROR "the typed text is not on the clipboard: ${_clipboard}")
endif()
if(NOT _pill MATCHES "^#[0-4][0-9A-F][0-4][0-9A-F][0-4][0-9A-F]$" OR NOT _bare STREQUAL "#FFFFFF")
  message(FATAL_ERROR "no notice pill on the chart (${_pill}, ${_bare}): ${_shot}")
endif()

# Nothing of the chart was lost: the stored title and the notes stand.
deck_charts(_saved edited.pptx)
string(JSON _saved_title GET "${_saved}" charts 0 document title text)
string(JSON _saved_bytes GET "${_saved}" charts 0 doc_bytes)
if(NOT _saved_title STREQUAL _title OR NOT _saved_bytes EQUAL 1048566)
  message(FATAL_ERROR "the saved chart changed: ${_saved_title} (${_saved_bytes} bytes)")
endif()

# What the chart holds goes back whole through automation: GetChartDocument's
# document handed to SetChartDocument as it is.
string(JSON _held GET "${_saved}" charts 0 document)
file(WRITE held.json "${_held}")
execute_process(COMMAND /usr/bin/python3 -c [=[
import json, sys
doc = json.load(open("held.json"))
ref = sys.argv[1]
with open("roundtrip.jsonl", "w") as out:
    for method, request in (("GetChartDocument", {"chart_ref": ref}),
                            ("SetChartDocument", {"chart_ref": ref, "document": doc})):
        out.write(json.dumps({"action": "call", "method": method, "request": request},
                             separators=(",", ":"), ensure_ascii=False) + "\n")
]=] ${_ref} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not write the round-trip script: ${err}")
endif()
execute_process(COMMAND ${KG_TOOL} script edited.pptx roundtrip.jsonl --out roundtrip.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  string(SUBSTRING "${out}" 0 2000 out)
  message(FATAL_ERROR "the chart's document was not written back whole (${rc}):\n${out}\n${err}")
endif()
deck_charts(_written roundtrip.pptx)
string(JSON _written_bytes GET "${_written}" charts 0 doc_bytes)
if(NOT _written_bytes EQUAL 1048566)
  message(FATAL_ERROR "the document written back is ${_written_bytes} bytes")
endif()
