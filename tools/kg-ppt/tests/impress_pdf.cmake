# What the consumer tests share: LibreOffice Impress converts a deck to PDF,
# headless, with an office profile of its own so that parallel runs do not
# collide, and poppler checks and renders the pages.
find_program(SOFFICE soffice)
find_program(PDFINFO pdfinfo)
find_program(PDFTOPPM pdftoppm)
if(NOT SOFFICE OR NOT PDFINFO OR NOT PDFTOPPM)
  message(FATAL_ERROR "the consumer test needs soffice, pdfinfo and pdftoppm: run scripts/install-deps.sh")
endif()

# impress_to_pdf(<deck.pptx> <pages>): writes <deck>.pdf beside the deck and
# fails unless it has that many pages; IMPRESS_PDF_INFO holds pdfinfo's answer.
function(impress_to_pdf deck pages)
  get_filename_component(_stem "${deck}" NAME_WE)
  soffice_convert(FILTER pdf OUTDIR . INPUTS "${deck}" OUTPUTS "${_stem}.pdf")
  execute_process(COMMAND ${PDFINFO} "${_stem}.pdf" OUTPUT_VARIABLE info RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT info MATCHES "Pages: +${pages}\n")
    message(FATAL_ERROR "the PDF does not have ${pages} pages:\n${info}")
  endif()
  set(IMPRESS_PDF_INFO "${info}" PARENT_SCOPE)
endfunction()

# impress_pages_inked(<file.pdf> <prefix> <pages>): renders the PDF's pages
# in grey at 24 dpi as <prefix>-N.pgm and fails unless there are that many
# and each is inked: a slide with only its caption inks a few dozen hex
# digits, the sparsest chart (a bubble chart's axes, ticks and small
# bubbles) over a thousand. IMPRESS_PAGES holds the pictures' paths.
function(impress_pages_inked pdf prefix pages)
  execute_process(COMMAND ${PDFTOPPM} -r 24 -gray "${pdf}" "${prefix}" RESULT_VARIABLE rc)
  file(GLOB _pages "${prefix}-*.pgm")
  list(LENGTH _pages _n)
  if(NOT rc EQUAL 0 OR NOT _n EQUAL ${pages})
    message(FATAL_ERROR "pdftoppm rendered ${_n} pages: exit ${rc}")
  endif()
  foreach(_page IN LISTS _pages)
    file(READ ${_page} _head LIMIT 32)
    if(NOT _head MATCHES "^(P5\n([0-9]+) ([0-9]+)\n255\n)")
      message(FATAL_ERROR "${_page}: not a grey PGM picture")
    endif()
    string(LENGTH "${CMAKE_MATCH_1}" _header)
    math(EXPR _floor "${CMAKE_MATCH_2} * ${CMAKE_MATCH_3} / 150")
    file(READ ${_page} _pixels OFFSET ${_header} HEX)
    string(REGEX REPLACE "f" "" _inked "${_pixels}")
    string(LENGTH "${_inked}" _inked_digits)
    if(_inked_digits LESS _floor)
      message(FATAL_ERROR "${_page} renders (nearly) blank: ${_inked_digits} non-white hex digits")
    endif()
  endforeach()
  set(IMPRESS_PAGES "${_pages}" PARENT_SCOPE)
endfunction()
