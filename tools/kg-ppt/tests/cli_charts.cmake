# kg-ppt insert, charts, redraw and set: a chart stored in a deck, read back
# with its document unchanged, drawn again in place from a changed document.
expect_run(ARGS new deck.pptx --slides 2 EXIT 0)
expect_run(ARGS insert deck.pptx --slide 2 --type stackedBar --at 40,30,480,270 --report EXIT 0
           STDOUT "\"chart_ref\": \"pptcom:[0-9a-f-]+\".*\"phases\": {.*\"com_calls\": [1-9]")
expect_run(ARGS charts deck.pptx EXIT 0
           STDOUT "\"chart_ref\": \"pptcom:.*\"format\": \"editable\".*\"origin\": \\[\n *40\\.0,\n *30\\.0")

execute_process(COMMAND ${KG_TOOL} charts deck.pptx OUTPUT_VARIABLE charts RESULT_VARIABLE rc)
string(JSON ref GET "${charts}" charts 0 chart_ref)
string(JSON doc GET "${charts}" charts 0 document)
string(JSON shape_id GET "${charts}" charts 0 shape_id)
string(JSON canvas GET "${doc}" canvas width)
if(NOT canvas EQUAL 640)
  message(FATAL_ERROR "--at 480 pt wide gives a canvas of 640 px, not ${canvas}")
endif()

# The same document again: nothing to write.
expect_run(ARGS redraw deck.pptx ${ref} --report EXIT 0 STDOUT "\"phases\": null.*\"regrouped\": false.*\"writes\": 0")
# A changed series colour and name: written in place, the same group.
string(JSON doc SET "${doc}" seriesData 1 0 "\"Renamed\"")
file(WRITE changed.json "${doc}")
expect_run(ARGS redraw deck.pptx ${ref} --doc changed.json EXIT 0 STDOUT "\"shape_id\": ${shape_id},")
execute_process(COMMAND ${KG_TOOL} charts deck.pptx OUTPUT_VARIABLE again)
string(JSON name GET "${again}" charts 0 document seriesData 1 0)
if(NOT name STREQUAL "Renamed")
  message(FATAL_ERROR "the redrawn chart stores ${name}")
endif()
# No values: the message says so, and the chart keeps what it stores.
string(JSON empty SET "${doc}" seriesData "[]")
file(WRITE empty.json "${empty}")
expect_run(ARGS redraw deck.pptx ${ref} --doc empty.json EXIT 1
           STDERR "unsupported_chart: the chart has no values to draw")

# A batch of property writes: a slide place takes the legend outside the
# chart, with a note; a refused batch changes nothing and fails.
expect_run(ARGS set deck.pptx ${ref} legend.slideLeft=12 bar.padding=0.4 EXIT 0
           STDOUT "\"notes\": \\[\n *\"legend.outsideChart set to true: a slide place")
expect_run(ARGS set deck.pptx ${ref} bar.padding=1 EXIT 1 STDERR "invalid_value: bar.padding is a fraction")
expect_run(ARGS set deck.pptx ${ref} bar.padding EXIT 2 STDERR "is not PATH=JSON")
execute_process(COMMAND ${KG_TOOL} charts deck.pptx OUTPUT_VARIABLE after_set)
string(JSON padding GET "${after_set}" charts 0 document bar padding)
string(JSON outside GET "${after_set}" charts 0 document legend outsideChart)
if(NOT padding EQUAL 0.4 OR NOT outside STREQUAL "ON")
  message(FATAL_ERROR "after set: bar.padding ${padding}, legend.outsideChart ${outside}")
endif()

# The settings registry checks every write of a batch on its change surface:
# on `ui` (the default) an out-of-range title size is refused and the deck
# stays byte for byte as it was; `mcp` adjusts, so the same write passes; a
# value no surface can repair is refused everywhere.
file(SHA256 deck.pptx before_refused)
expect_run(ARGS set deck.pptx ${ref} title.fontSize=60 EXIT 1
           STDERR "setting_refused: Title size: 60 adjusted to 48 \\(allowed 8.+48\\)\\.")
expect_run(ARGS set deck.pptx ${ref} bar.padding=0.3 "legend.position=\"middle\"" --surface load EXIT 1
           STDERR "setting_refused: Legend position: \"middle\" is not allowed")
file(SHA256 deck.pptx after_refused)
if(NOT before_refused STREQUAL after_refused)
  message(FATAL_ERROR "a refused batch changed the deck")
endif()
expect_run(ARGS set deck.pptx ${ref} title.fontSize=60 --surface mcp EXIT 0)
expect_run(ARGS set deck.pptx ${ref} title.fontSize=12 --surface nowhere EXIT 2 STDERR "--surface takes ui, mcp")

# Errors.
expect_run(ARGS insert deck.pptx --slide 3 --type line EXIT 1 STDERR "no_slide: the presentation has 2 slides")
expect_run(ARGS insert deck.pptx --slide 1 --type radar EXIT 1 STDERR "unknown_type")
expect_run(ARGS redraw deck.pptx pptcom:nothing EXIT 1 STDERR "not_found: no chart pptcom:nothing")
expect_run(ARGS redraw deck.pptx chart EXIT 1 STDERR "invalid_ref")
expect_run(ARGS insert deck.pptx --slide 1 EXIT 2 STDERR "needs DECK.pptx --slide N --type TYPE")
expect_run(ARGS insert deck.pptx --slide 1 --type line --at 1,2,0,4 EXIT 2 STDERR "--at takes X,Y,W,H")

# The chart deck of the types named: those alone, a slide each in the order
# named; a type unknown or named twice writes no deck.
expect_run(ARGS chart-deck picked.pptx --types pie,barMekko EXIT 0)
deck_charts(_picked picked.pptx)
string(JSON _n LENGTH "${_picked}" charts)
string(JSON _first GET "${_picked}" charts 0 document chartType)
string(JSON _second GET "${_picked}" charts 1 document chartType)
if(NOT _n EQUAL 2 OR NOT _first STREQUAL "pie" OR NOT _second STREQUAL "barMekko")
  message(FATAL_ERROR "chart-deck --types pie,barMekko wrote ${_n} charts: ${_first}, ${_second}")
endif()
expect_run(ARGS chart-deck none.pptx --types pie,radr EXIT 1 STDERR "unknown_type: no chart type 'radr'")
expect_run(ARGS chart-deck none.pptx --types pie,pie EXIT 2 STDERR "--types names 'pie' twice")
if(EXISTS none.pptx)
  message(FATAL_ERROR "a refused chart-deck wrote its deck")
endif()

# A deck where one chart's document names a chart type this version does not
# draw: the other charts are listed, the unreadable one under "failed".
expect_run(ARGS new two.pptx --slides 2 EXIT 0)
expect_run(ARGS insert two.pptx --slide 1 --type stackedBar EXIT 0)
expect_run(ARGS insert two.pptx --slide 2 --type line EXIT 0)
file(REMOVE_RECURSE two)
file(MAKE_DIRECTORY two)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ../two.pptx WORKING_DIRECTORY two)
file(GLOB _tags two/ppt/tags/*.xml)
set(_changed 0)
foreach(_tag IN LISTS _tags)
  file(READ "${_tag}" _xml)
  string(REPLACE "chartType&quot;:&quot;stackedBar&quot;" "chartType&quot;:&quot;radar&quot;" _new "${_xml}")
  if(NOT _new STREQUAL _xml)
    file(WRITE "${_tag}" "${_new}")
    math(EXPR _changed "${_changed} + 1")
  endif()
endforeach()
if(NOT _changed EQUAL 1)
  message(FATAL_ERROR "expected one stored stackedBar document, changed ${_changed}")
endif()
file(GLOB_RECURSE _parts RELATIVE "${CMAKE_CURRENT_BINARY_DIR}/two" "${CMAKE_CURRENT_BINARY_DIR}/two/*")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ../radar.pptx --format=zip ${_parts} WORKING_DIRECTORY two)
# (STDOUT last: its unbalanced "[" would join the arguments after it.)
expect_run(ARGS charts radar.pptx EXIT 0
           STDERR "unsupported_chart: chart pptcom:[0-9a-f-]+: chart type \"radar\" is not drawn yet"
           STDOUT "\"charts\": \\[\n.*\"chartType\": \"line\".*\"failed\": \\[\n.*\"code\": \"unsupported_chart\"")

# A chart whose stored document is damaged (not JSON, nested too deep, past
# the reader's size limit, a data grid of the wrong kind) is listed under
# "failed" with its error, and said on standard error; the other chart is
# listed as it is.
# (No "[" in what stderr must show: an unbalanced one joins the arguments.)
foreach(_damage IN ITEMS "not-json|damaged_document|is not JSON: not valid JSON: unexpected text at line 1, column [0-9]+"
                         "too-deep|damaged_document|nesting exceeds the limit of 64 levels"
                         "huge-title|damaged_document|exceeds the limit of 4194304 bytes"
                         "series-data-text|unsupported_chart|seriesData takes an array of rows \\(the first the header\\), not string")
  string(REPLACE "|" ";" _parts "${_damage}")
  list(GET _parts 0 _how)
  list(GET _parts 1 _code)
  list(GET _parts 2 _says)
  execute_process(COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/damage_chart_document.py" two.pptx
                          "${_how}.pptx" stackedBar "${_how}" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not damage the deck (${_how}): ${err}")
  endif()
  expect_run(ARGS charts "${_how}.pptx" EXIT 0
             STDERR "${_code}: chart pptcom:[0-9a-f-]+: .*${_says}"
             STDOUT "\"charts\": \\[\n.*\"chartType\": \"line\".*\"failed\": \\[\n.*\"code\": \"${_code}\"")
endforeach()

# A document without a canvas size is drawn at the default 800 x 450 px
# (600 x 337.5 pt), not as an empty chart.
execute_process(COMMAND ${KG_TOOL} charts two.pptx OUTPUT_VARIABLE two_charts)
string(JSON line_doc GET "${two_charts}" charts 0 document)
string(JSON line_doc REMOVE "${line_doc}" canvas)
file(WRITE no_canvas.json "${line_doc}")
expect_run(ARGS new sized.pptx EXIT 0)
expect_run(ARGS insert sized.pptx --slide 1 --type line --doc no_canvas.json EXIT 0)
execute_process(COMMAND ${KG_TOOL} shapes sized.pptx 1 OUTPUT_VARIABLE sized_shapes)
string(JSON item_count LENGTH "${sized_shapes}" 0 items)
math(EXPR last_item "${item_count} - 1")
set(frame_size "")
foreach(i RANGE ${last_item})
  string(JSON item_name GET "${sized_shapes}" 0 items ${i} name)
  if(item_name STREQUAL "frame")
    string(JSON frame_w GET "${sized_shapes}" 0 items ${i} width)
    string(JSON frame_h GET "${sized_shapes}" 0 items ${i} height)
    set(frame_size "${frame_w} x ${frame_h}")
  endif()
endforeach()
if(NOT frame_size STREQUAL "600.0 x 337.5")
  message(FATAL_ERROR "a chart without a canvas has the frame '${frame_size}', not 600.0 x 337.5")
endif()
