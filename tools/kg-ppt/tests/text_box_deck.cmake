# The deck of the text box scripts (included by them; not a test of its
# own): deck.pptx holds the default stacked bar, from the document a plain
# insert stores, with one free text box "Note" (half across, a tenth down,
# 120 wide), the chart at 100, 50 pt, 600 x 337.5; `doc` is left holding
# that document.
macro(write_text_box_deck)
  expect_run(ARGS new plain.pptx EXIT 0)
  expect_run(ARGS insert plain.pptx --slide 1 --type stackedBar EXIT 0)
  execute_process(COMMAND ${KG_TOOL} charts plain.pptx OUTPUT_VARIABLE charts RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "charts plain.pptx failed")
  endif()
  string(JSON doc GET "${charts}" charts 0 document)
  string(JSON doc SET "${doc}" multilines
         [=[[{"id": "n1", "text": "Note", "leftXPercentage": 0.5, "topYPercentage": 0.1, "width": 120}]]=])
  file(WRITE text_box.json "${doc}")
  expect_run(ARGS new deck.pptx EXIT 0)
  expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --doc text_box.json --at 100,50,600,337.5 EXIT 0)
endmacro()
