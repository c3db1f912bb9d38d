# LibreOffice Calc imports the web page kg-sheet writes: a sheet with a
# bold coloured text holding markup characters, a filled cell, an italic
# number, a centred text, a formatted number and a merged range is saved as
# .html and opened in Calc through its Python bridge; the values, the text
# and the basic formats (bold, italic, colours, alignment, the merge) come
# back as Calc read them once (data/html_page.calc.json).
require_calc_bridge("the Calc import of a web page")

set(_data "${CMAKE_CURRENT_LIST_DIR}/data")
file(REMOVE page.json page.html ours.json)
file(COPY_FILE "${_data}/book.json" "${CMAKE_CURRENT_BINARY_DIR}/page.json")

expect_run(ARGS exec page.json --script "${_data}/html_page_steps.jsonl" EXIT 0 STDOUT "{\"saved\":true}")
expect_run(ARGS convert page.json page.html EXIT 0 STDOUT "\"written\": \"page.html\"")
file(READ page.html _page)
string(FIND "${_page}" "a&lt;b &amp; &quot;c&quot;" _at)
if(_at EQUAL -1)
  message(FATAL_ERROR "the page does not escape the cell text:\n${_page}")
endif()

calc_script(calc_html_page.py ARGS page.html ours.json OUTPUTS ours.json
            FAILURE "Calc could not import the page kg-sheet wrote")
calc_report_same("${_data}/html_page.calc.json" ours.json "Calc reads the page kg-sheet wrote otherwise")
