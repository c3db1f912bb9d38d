# The deck of the scripts that press between a chart's parts (included by
# them; not a test of its own): gap.pptx is the sample deck with a stacked
# bar chart at 560, 290 pt (400 x 250 pt, its title shown at 560, 289.25 pt)
# whose legend was dragged onto the slide to 800, 208.5 pt, above the
# chart's frame; `_ref` is that chart's reference. The chart's box reaches
# up to the legend, and between the frame and the legend it covers the
# sample's picture "Checkerboard" (760, 200 pt, 80 x 80 pt) and bare slide.
macro(write_legend_out_deck)
  expect_run(ARGS sample deck.pptx --force EXIT 0)
  execute_process(COMMAND ${KG_TOOL} insert deck.pptx --slide 1 --type stackedBar --at 560,290,400,250
                  OUTPUT_VARIABLE _inserted RESULT_VARIABLE rc)
  string(JSON _ref GET "${_inserted}" chart_ref)
  expect_run(ARGS set deck.pptx ${_ref} title.visible=true EXIT 0)
  # The legend, at 560, 493.65 pt, taken by its middle.
  file(WRITE legend_out.jsonl
    "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}\n"
    "{\"action\": \"settle\", \"ms\": 10000, \"until\": {\"method\": \"GetOverlayState\", \"holds\": {\"/selected_chart_ref\": \"${_ref}\"}}}\n"
    "{\"action\": \"mouse_down\", \"x\": 590, \"y\": 509}\n"
    "{\"action\": \"pointer\", \"x\": 620, \"y\": 450}\n"
    "{\"action\": \"pointer\", \"x\": 680, \"y\": 400}\n"
    "{\"action\": \"pointer\", \"x\": 740, \"y\": 330}\n"
    "{\"action\": \"pointer\", \"x\": 800, \"y\": 260}\n"
    "{\"action\": \"pointer\", \"x\": 830, \"y\": 220}\n"
    "{\"action\": \"mouse_up\", \"x\": 830, \"y\": 220}\n")
  expect_run(ARGS script deck.pptx legend_out.jsonl --out gap.pptx EXIT 0)
  execute_process(COMMAND ${KG_TOOL} shapes gap.pptx 1 OUTPUT_VARIABLE _shapes RESULT_VARIABLE rc)
  string(JSON _n LENGTH "${_shapes}")
  math(EXPR _last "${_n} - 1")
  string(JSON _top GET "${_shapes}" ${_last} top)
  if(NOT _top LESS 210 OR NOT _top GREATER 200)
    message(FATAL_ERROR "the legend was not dragged onto the slide above the chart (its box's top ${_top} pt)")
  endif()
endmacro()
