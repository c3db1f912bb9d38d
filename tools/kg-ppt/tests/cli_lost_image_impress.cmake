# Decks other programs open are opened here too. A deck whose picture names
# an image part the file lacks (scripts/gen-foreign-file-seeds.py
# --lost-image: a red "Kept picture" beside a "Lost picture" without its
# image) opens with a warning naming that picture; a chart is inserted, the
# lost picture and its relationship are saved as they were, and LibreOffice
# Impress opens the saved deck and draws the kept picture. An encrypted
# package (a compound file holding EncryptionInfo and EncryptedPackage, here
# the password-protected workbook Calc wrote for the workbook tests) is
# refused as password-protected.
include(${CMAKE_CURRENT_LIST_DIR}/impress_pdf.cmake)

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
file(REMOVE_RECURSE base.pptx lost.pptx lost.pdf locked.pptx saved)
file(GLOB _old lost-*.ppm)
if(_old)
  file(REMOVE ${_old})
endif()

expect_run(ARGS new base.pptx EXIT 0)
execute_process(COMMAND /usr/bin/python3 "${_root}/scripts/gen-foreign-file-seeds.py" --lost-image base.pptx 1 lost.pptx
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the deck with a lost image was not made: exit ${rc}\n${err}")
endif()
set(_warning "warning: /ppt/slides/slide1.xml: picture \"Lost picture\" was read without its image: its relationship rId801 points to /ppt/media/lost.png, which is not in the file")
expect_run(ARGS insert lost.pptx --slide 1 --type clusteredBar EXIT 0 STDOUT "\"chart_ref\"" STDERR "${_warning}")

file(ARCHIVE_EXTRACT INPUT lost.pptx DESTINATION saved PATTERNS ppt/slides/slide1.xml ppt/slides/_rels/slide1.xml.rels)
file(READ saved/ppt/slides/slide1.xml _slide)
file(READ saved/ppt/slides/_rels/slide1.xml.rels _rels)
if(NOT _slide MATCHES "name=\"Lost picture\"" OR NOT _slide MATCHES "r:embed=\"rId801\"")
  message(FATAL_ERROR "the lost picture was not saved as it was:\n${_slide}")
endif()
if(NOT _rels MATCHES "Id=\"rId801\"[^>]*Target=\"../media/lost.png\"")
  message(FATAL_ERROR "the lost picture's relationship was not saved:\n${_rels}")
endif()

# Impress opens the saved deck; the kept picture's red square is drawn.
impress_to_pdf(lost.pptx 1)
execute_process(COMMAND ${PDFTOPPM} -r 24 lost.pdf lost RESULT_VARIABLE rc)
file(GLOB _page lost-*.ppm)
if(NOT rc EQUAL 0 OR NOT _page)
  message(FATAL_ERROR "pdftoppm rendered no page of lost.pdf: exit ${rc}")
endif()
file(READ ${_page} _pixels HEX)
string(REPEAT "ff0000" 8 _red_run)
string(FIND "${_pixels}" "${_red_run}" _red_at)
if(_red_at LESS 0)
  message(FATAL_ERROR "Impress does not draw the kept picture's red square")
endif()

file(COPY_FILE "${_root}/components/engine/tests/data/xlsx/calc_locked.xlsx" locked.pptx)
expect_run(ARGS dump locked.pptx EXIT 1 STDERR "'locked.pptx' is password-protected")
