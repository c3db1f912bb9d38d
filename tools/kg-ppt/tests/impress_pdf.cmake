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
  string(RANDOM LENGTH 12 _id)
  set(_profile "/tmp/kg-ppt-impress-${_id}")
  execute_process(COMMAND ${SOFFICE} "-env:UserInstallation=file://${_profile}" --headless --norestore
                          --convert-to pdf --outdir . "${deck}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
  file(REMOVE_RECURSE "${_profile}")
  if(NOT rc EQUAL 0 OR NOT EXISTS "${_stem}.pdf")
    message(FATAL_ERROR "soffice could not convert the deck: exit ${rc}\n${out}\n${err}")
  endif()
  execute_process(COMMAND ${PDFINFO} "${_stem}.pdf" OUTPUT_VARIABLE info RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT info MATCHES "Pages: +${pages}\n")
    message(FATAL_ERROR "the PDF does not have ${pages} pages:\n${info}")
  endif()
  set(IMPRESS_PDF_INFO "${info}" PARENT_SCOPE)
endfunction()
