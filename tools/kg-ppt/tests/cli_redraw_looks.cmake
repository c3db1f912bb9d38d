# kg-ppt redraw of an unchanged chart whose shapes carry looks the host does
# not give back in full (gradient-filled freeforms, a translucent shaded
# region, outlines): the stored shapes keep their names and ids and the deck
# does not change.
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedArea --at 40,30,480,270 EXIT 0)
execute_process(COMMAND ${KG_TOOL} charts deck.pptx OUTPUT_VARIABLE charts)
string(JSON ref GET "${charts}" charts 0 chart_ref)
expect_run(ARGS set deck.pptx ${ref} [=[area.fillType="gradient"]=]
           [=[annotations.shadedRegions.r1={"y":{"from":10,"to":20}}]=] EXIT 0)

# The deck holds what the test is about.
execute_process(COMMAND ${KG_TOOL} shapes deck.pptx 1 OUTPUT_VARIABLE shapes)
foreach(want "\"gradientAngle\"" "\"name\": \"shaded-region-r1-body\"" "\"transparency\": 0\\.85"
        "\"name\": \"area-0\"" "\"nodes\"")
  if(NOT shapes MATCHES "${want}")
    message(FATAL_ERROR "the chart's shapes lack ${want}")
  endif()
endforeach()

execute_process(COMMAND ${KG_TOOL} dump deck.pptx OUTPUT_VARIABLE before)
file(SHA256 deck.pptx hash_before)
# The host gives back the opacity and the gradient's colours: nothing is written.
expect_run(ARGS redraw deck.pptx ${ref} --report EXIT 0
           STDOUT "\"created\": 0,.*\"deleted\": 0,.*\"regrouped\": false.*\"writes\": 0")
execute_process(COMMAND ${KG_TOOL} dump deck.pptx OUTPUT_VARIABLE after)
file(SHA256 deck.pptx hash_after)
if(NOT before STREQUAL after)
  file(WRITE before.json "${before}")
  file(WRITE after.json "${after}")
  message(FATAL_ERROR "a redraw of the unchanged chart changed the deck (before.json, after.json)")
endif()
if(NOT hash_before STREQUAL hash_after)
  message(FATAL_ERROR "a redraw of the unchanged chart rewrote the file")
endif()

# Back to a solid fill: the gradient goes (the shapes are kept), and a
# redraw after it writes nothing either.
expect_run(ARGS set deck.pptx ${ref} [=[area.fillType="solid"]=] --report EXIT 0 STDOUT "\"created\": 0,")
execute_process(COMMAND ${KG_TOOL} shapes deck.pptx 1 OUTPUT_VARIABLE solid)
if(solid MATCHES "\"gradientAngle\"")
  message(FATAL_ERROR "a solid fill kept the gradient")
endif()
expect_run(ARGS redraw deck.pptx ${ref} --report EXIT 0 STDOUT "\"writes\": 0")
