# kg-ppt script with the text box drags: a press on a chart's text box
# selects it and a drag moves it; the selected box's right edge then makes
# it wider. The saved chart holds only the new fractions and width, and the
# frame mid-move is kept as a picture.
# The default stacked bar with one text box, from the document a plain
# insert stores.
include(${CMAKE_CURRENT_LIST_DIR}/text_box_deck.cmake)
write_text_box_deck()

# The box is drawn from (439.89, 100.78) pt, 90 × 15. Moved by (30, 20) pt,
# then the grip of its right edge (moved with it to x 559.89; the grip sits
# 5 px, 3.75 pt, beyond it) dragged 15 pt (20 px) out.
file(WRITE text_box.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "mouse_down", "x": 450, "y": 105}
{"action": "pointer", "x": 465, "y": 115}
{"action": "pointer", "x": 480, "y": 125}
{"action": "snapshot", "file": "text-box-mid.png"}
{"action": "mouse_up", "x": 480, "y": 125}
{"action": "wait", "ms": 600}
{"action": "mouse_down", "x": 563.64, "y": 128.28}
{"action": "pointer", "x": 571, "y": 128.28}
{"action": "pointer", "x": 578.64, "y": 128.28}
{"action": "snapshot", "file": "text-box-width-mid.png"}
{"action": "mouse_up", "x": 578.64, "y": 128.28}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx text_box.jsonl --out moved.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS text-box-mid.png OR NOT EXISTS text-box-width-mid.png)
  message(FATAL_ERROR "script failed (${rc}):\n${out}\n${err}")
endif()
deck_charts(after moved.pptx)
string(JSON box GET "${after}" charts 0 document multilines 0)
string(JSON width GET "${box}" width)
string(JSON text GET "${box}" text)
if(NOT width EQUAL 140 OR NOT text STREQUAL "Note")
  message(FATAL_ERROR "the text box after the drags: ${box}")
endif()
# Where it is drawn now: 30 pt right and 20 pt down.
# (Element records keep their keys sorted: key, kind, left, outline, series, top.)
string(REGEX MATCH "\"key\": *\"textBox-n1\"[^}]*" element "${after}")
string(REGEX REPLACE ".*\"left\": *([-0-9.e]+).*" "\\1" left "${element}")
string(REGEX REPLACE ".*\"top\": *([-0-9.e]+).*" "\\1" top "${element}")
if(NOT element OR left LESS 469.4 OR left GREATER 470.4 OR top LESS 120.2 OR top GREATER 121.2)
  message(FATAL_ERROR "the moved text box is drawn at ${left}, ${top}; not about 469.9, 120.8")
endif()
# Nothing else changed: the documents agree once the box's three values are left out.
foreach(file deck.pptx moved.pptx)
  deck_charts(charts ${file})
  string(JSON doc GET "${charts}" charts 0 document)
  foreach(key leftXPercentage topYPercentage width)
    string(JSON doc REMOVE "${doc}" multilines 0 ${key})
  endforeach()
  set(doc_${file} "${doc}")
endforeach()
if(NOT doc_deck.pptx STREQUAL doc_moved.pptx)
  message(FATAL_ERROR "the text box drags changed more than the box:\n${doc_deck.pptx}\n${doc_moved.pptx}")
endif()
