# A user's deck through the add-in's roads, nothing else on it lost: the
# deck LibreOffice Impress made (sim/ppt/tests/data/user_deck.pptx, by
# scripts/gen-user-deck.py: placeholders, a table, a group, a picture, notes,
# a hidden slide, a transition, a hyperlink, Impress's own chart, a custom
# show), and the same deck naming parts it lacks, gets a chart inserted on
# slide 2 between the user's shapes, redrawn, set, ungrouped by mistake and
# repaired; the first also notes on slide 3, a slide added in
# front and the title slide deleted through automation. Every part the roads
# did not touch stays byte for byte, the touched slides keep each of the
# user's shapes as it was and in its order, the custom show keeps its
# remaining slide, and Impress opens the result. A deck of our own writer
# (the sample) goes the same roads.
include(${CMAKE_CURRENT_LIST_DIR}/impress_pdf.cmake)

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
file(REMOVE user.pptx original.pptx sample.pptx sample-original.pptx user.pdf missing.pptx missing-original.pptx missing.pdf)

function(check_kept before after)
  execute_process(COMMAND /usr/bin/python3 "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/deck_kept.py" ${before} ${after} ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${after} did not keep what ${before} had:\n${out}${err}")
  endif()
endfunction()

# The chart's roads on a deck, then the deck checked against its original.
function(chart_roads deck slide)
  run(_inserted insert ${deck} --slide ${slide} --type clusteredBar --at 150,150,450,280)
  string(JSON _ref GET "${_inserted}" chart_ref)
  run(_ redraw ${deck} ${_ref})
  run(_ set ${deck} ${_ref} "title.text=\"Regions\"")
  run(_ repair ${deck} ${_ref} --ungroup)
  run(_ redraw ${deck} ${_ref})
endfunction()

file(COPY_FILE "${_root}/sim/ppt/tests/data/user_deck.pptx" original.pptx)
file(COPY_FILE original.pptx user.pptx)
chart_roads(user.pptx 2)
check_kept(original.pptx user.pptx --touched ppt/slides/slide2.xml --touched ppt/slides/_rels/slide2.xml.rels)

# Automation: notes on the details slide, a slide in front, the title slide
# (in the custom show, with notes) deleted.
run(_ call user.pptx SetNotes "{\"index\": 3, \"text\": \"Figures from the ledger\"}")
run(_ call user.pptx AddSlide "{\"index\": 1, \"layout\": \"Title Only\", \"title\": \"Agenda\"}")
run(_ call user.pptx DeleteSlide "{\"index\": 2}")
check_kept(original.pptx user.pptx --touched ppt/slides/slide2.xml --touched ppt/slides/_rels/slide2.xml.rels
           --touched ppt/slides/_rels/slide3.xml.rels --touched ppt/presentation.xml
           --touched ppt/_rels/presentation.xml.rels
           --gone ppt/slides/slide1.xml --gone ppt/slides/_rels/slide1.xml.rels
           --gone ppt/notesSlides/notesSlide1.xml --gone ppt/notesSlides/_rels/notesSlide1.xml.rels
           --show "Short version=ppt/slides/slide3.xml")

# Impress opens it: the new slide, the revenue slide and the details slide
# (the chart slide stays hidden).
impress_to_pdf(user.pptx 3)

# The same deck as other programs leave them: its details slide names a
# layout, a notes slide and custom XML the file lacks. It opens, the chart's
# roads run on the revenue slide, and the details slide keeps those
# relationships byte for byte; Impress opens it.
execute_process(COMMAND /usr/bin/python3 "${_root}/scripts/gen-foreign-file-seeds.py" --missing-parts original.pptx 3
                        missing-original.pptx RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the deck with missing parts was not made:\n${err}")
endif()
file(COPY_FILE missing-original.pptx missing.pptx)
chart_roads(missing.pptx 2)
check_kept(missing-original.pptx missing.pptx --touched ppt/slides/slide2.xml --touched ppt/slides/_rels/slide2.xml.rels)
impress_to_pdf(missing.pptx 3)

# Our own writer's deck: the sample, given a table, notes and a hidden slide
# through automation first.
run(_ sample sample-original.pptx)
run(_ call sample-original.pptx AddSlide "{\"index\": 2, \"layout\": \"Title Only\", \"title\": \"Figures\"}")
run(_ call sample-original.pptx InsertTable "{\"index\": 2, \"rows\": 2, \"cols\": 2}")
run(_ call sample-original.pptx SetNotes "{\"index\": 1, \"text\": \"Speaker notes\"}")
run(_ call sample-original.pptx SetSlideHidden "{\"index\": 2, \"hidden\": true}")
file(COPY_FILE sample-original.pptx sample.pptx)
chart_roads(sample.pptx 1)
# The tags parts of shapes whose tags did not change keep their names and bytes.
check_kept(sample-original.pptx sample.pptx --touched ppt/slides/slide1.xml --touched ppt/slides/_rels/slide1.xml.rels)
