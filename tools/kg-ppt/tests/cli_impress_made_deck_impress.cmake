# A deck LibreOffice Impress makes with as much as it writes to .pptx
# (scripts/impress_full_deck.py: layouts and a second master, notes, a
# table, a picture, hyperlinks, Impress's own chart, a group, custom shapes
# with text, a connector, transitions, animations, a hidden slide, a custom
# show, comments, document properties) comes back whole: a chart inserted
# on its third slide, in a second deck that chart given new data and drawn
# again, in two more a chart inserted on its fourth and its second slide.
# Then
# - Impress renders every other slide pixel for pixel as the original's;
# - Impress finds the same slides (names, hidden flags, layouts, masters,
#   notes, transitions, animations, shapes, hyperlinks, comments), masters,
#   custom shows and properties, the edited slide holding the chart besides;
# - every part of the original is in the saved package byte for byte but
#   the edited slide and its relationships.
include(${CMAKE_CURRENT_LIST_DIR}/impress_pdf.cmake)
require_calc_bridge("the check of a deck Impress made")

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(_script "${_root}/scripts/impress_full_deck.py")
file(GLOB _old *.pptx *.json *.pdf *.pgm)
if(_old)
  file(REMOVE ${_old})
endif()

# office_step(<what> <args>...): the script against an office (its own to
# make the deck, one the test run shares when free to report), again when
# that office stopped answering or died (exit 3: one run in ten or so
# deadlocks as it sets a comment's date), three times in all.
function(office_step what)
  foreach(_try 1 2 3)
    execute_process(COMMAND /usr/bin/python3 "${_script}" ${ARGN} RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 3)
      break()
    endif()
    message(STATUS "${err}")
  endforeach()
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Impress did not ${what}: exit ${rc}\n${err}")
  endif()
endfunction()

office_step("make the deck" make original.pptx)

# The edited decks, each with its edited slide: a chart inserted on slide 3
# in front of its title, note box, sound and hidden box; that chart given
# new data and drawn again; a chart inserted on slide 4 beside its table,
# group, picture and Calc object; one inserted on slide 2 among its glued
# connector, animated shapes and links. Slide 5 is hidden, so the PDF's pages are
# slides 1 to 4 and 6.
set(_edits inserted:3 redrawn:3 details:4 agenda:2)
file(COPY_FILE original.pptx inserted.pptx)
run(_inserted insert inserted.pptx --slide 3 --type clusteredBar --at 100,120,420,260)
string(JSON _ref GET "${_inserted}" chart_ref)
file(COPY_FILE inserted.pptx redrawn.pptx)
run(_ series redrawn.pptx ${_ref} [=[[["", "2025", "2026"], ["North", 12, 18], ["South", 9, 14], ["East", 7, 11]]]=])
run(_ redraw redrawn.pptx ${_ref})
file(COPY_FILE original.pptx details.pptx)
run(_ insert details.pptx --slide 4 --type pie --at 420,300,250,200)
file(COPY_FILE original.pptx agenda.pptx)
run(_ insert agenda.pptx --slide 2 --type line --at 300,300,300,200)

foreach(_edit IN LISTS _edits)
  string(REPLACE ":" ";" _edit "${_edit}")
  list(GET _edit 0 _deck)
  list(GET _edit 1 _slide)
  execute_process(COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/deck_kept.py" original.pptx ${_deck}.pptx
                          --touched ppt/slides/slide${_slide}.xml --touched ppt/slides/_rels/slide${_slide}.xml.rels
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${_deck}.pptx did not keep every part of the original:\n${out}${err}")
  endif()
endforeach()

# One office: what Impress finds in each deck, and its PDF.
office_step("report on the decks" report original.pptx original.json original.pdf
            inserted.pptx inserted.json inserted.pdf redrawn.pptx redrawn.json redrawn.pdf
            details.pptx details.json details.pdf agenda.pptx agenda.json agenda.pdf)

# The edited slide gains the chart's group in front and keeps the user's
# shapes; everything else is as Impress found it in the original.
file(READ original.json _original)
foreach(_slide_title "1:Agenda" "2:Revenue by region" "3:Details")
  string(REPLACE ":" ";" _slide_title "${_slide_title}")
  list(GET _slide_title 0 _index)
  list(GET _slide_title 1 _want)
  string(JSON _title GET "${_original}" slides ${_index} shapes 0 text)
  if(NOT _title STREQUAL _want)
    message(FATAL_ERROR "slide ${_index} (from 0) of the original is not \"${_want}\": ${_title}")
  endif()
endforeach()
foreach(_edit IN LISTS _edits)
  string(REPLACE ":" ";" _edit "${_edit}")
  list(GET _edit 0 _deck)
  list(GET _edit 1 _slide)
  math(EXPR _index "${_slide} - 1")
  string(JSON _before_shapes GET "${_original}" slides ${_index} shapes)
  string(JSON _before_count LENGTH "${_before_shapes}")
  file(READ ${_deck}.json _found)
  string(JSON _shapes GET "${_found}" slides ${_index} shapes)
  string(JSON _count LENGTH "${_shapes}")
  math(EXPR _expected "${_before_count} + 1")
  if(NOT _count EQUAL _expected)
    message(FATAL_ERROR "Impress finds ${_count} shapes on the edited slide of ${_deck}.pptx, not ${_expected}:\n${_shapes}")
  endif()
  string(JSON _group GET "${_shapes}" ${_before_count} type)
  string(JSON _shapes REMOVE "${_shapes}" ${_before_count})
  string(JSON _same_shapes EQUAL "${_shapes}" "${_before_shapes}")
  if(NOT _group STREQUAL "GroupShape" OR NOT _same_shapes)
    message(FATAL_ERROR "the edited slide of ${_deck}.pptx does not hold the user's shapes and the chart in front:\n${_shapes}")
  endif()
  string(JSON _found SET "${_found}" slides ${_index} shapes "${_before_shapes}")
  string(JSON _same EQUAL "${_found}" "${_original}")
  if(NOT _same)
    file(READ ${_deck}.json _raw)
    message(FATAL_ERROR "Impress finds ${_deck}.pptx other than the original:\n--- original\n${_original}\n--- ${_deck}\n${_raw}")
  endif()
endforeach()

# render_pages(<deck>): <deck>.pdf as <deck>-N.pgm, grey at 48 dpi.
function(render_pages deck)
  execute_process(COMMAND ${PDFINFO} ${deck}.pdf OUTPUT_VARIABLE _info RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT _info MATCHES "Pages: +5\n")
    message(FATAL_ERROR "${deck}.pdf does not have the 5 visible slides:\n${_info}")
  endif()
  execute_process(COMMAND ${PDFTOPPM} -r 48 -gray ${deck}.pdf ${deck} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pdftoppm could not render ${deck}.pdf: exit ${rc}")
  endif()
endfunction()
foreach(_deck IN ITEMS original inserted redrawn details agenda)
  render_pages(${_deck})
endforeach()

# An untouched slide's parts are byte for byte the original's (checked
# above), yet a loaded machine has once made Impress export one of them a
# few pixels apart. Such a page is exported again, from a fresh office, for
# both decks: it fails only if it differs again. Every render is kept.
function(untouched_page_differs deck page out)
  file(READ original-${page}.pgm _before HEX)
  file(READ ${deck}-${page}.pgm _after HEX)
  if(_before STREQUAL _after)
    set(${out} FALSE PARENT_SCOPE)
    return()
  endif()
  file(COPY_FILE ${deck}.pptx ${deck}-again.pptx)
  file(COPY_FILE original.pptx original-again.pptx)
  # Not a shared office: one of its own, started for this.
  set(_shared "$ENV{KG_CALC_SHARED_OFFICES}")
  unset(ENV{KG_CALC_SHARED_OFFICES})
  office_step("export the decks again" report original-again.pptx original-again.json original-again.pdf
              ${deck}-again.pptx ${deck}-again.json ${deck}-again.pdf)
  if(_shared)
    set(ENV{KG_CALC_SHARED_OFFICES} "${_shared}")
  endif()
  render_pages(original-again)
  render_pages(${deck}-again)
  file(READ original-again-${page}.pgm _before HEX)
  file(READ ${deck}-again-${page}.pgm _after HEX)
  if(_before STREQUAL _after)
    message(STATUS "page ${page} of ${deck}.pptx rendered apart once, alike when exported again")
    set(${out} FALSE PARENT_SCOPE)
  else()
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()
foreach(_page 1 2 3 4 5)
  file(READ original-${_page}.pgm _before HEX)
  string(REGEX REPLACE "f" "" _inked "${_before}")
  string(LENGTH "${_inked}" _inked_digits)
  if(_inked_digits LESS 2000)
    message(FATAL_ERROR "page ${_page} of the original renders (nearly) blank: ${_inked_digits} non-white hex digits")
  endif()
  foreach(_edit IN LISTS _edits)
    string(REPLACE ":" ";" _edit "${_edit}")
    list(GET _edit 0 _deck)
    list(GET _edit 1 _slide)
    file(READ ${_deck}-${_page}.pgm _after HEX)
    # Pages 1 to 4 are slides 1 to 4: the edited slide's page shows the chart.
    if(_page EQUAL _slide AND _before STREQUAL _after)
      message(FATAL_ERROR "the chart inserted on slide ${_slide} of ${_deck}.pptx does not show in Impress")
    elseif(NOT _page EQUAL _slide)
      untouched_page_differs(${_deck} ${_page} _differs)
      if(_differs)
        message(FATAL_ERROR "Impress renders page ${_page} of ${_deck}.pptx differently from the original's (twice; the renders are kept in ${CMAKE_CURRENT_BINARY_DIR})")
      endif()
    endif()
  endforeach()
endforeach()
