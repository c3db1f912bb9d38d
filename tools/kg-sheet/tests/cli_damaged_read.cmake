# A workbook whose read lost content (a damaged sheet keeps only the rows
# before the fault): every command shows the read's warning on stderr and in
# a "warnings" member of its output, and no command saves the shorter
# workbook over the user's file unless --repair asks for it; saving it to
# another file is allowed.
get_filename_component(_seeds "${CMAKE_CURRENT_LIST_DIR}/../../../fuzz/tests/data/xlsx_package" ABSOLUTE)
set(_set_a1 cell.set "{\"cell\":\"B1\",\"input\":\"7\"}")
foreach(_fault nul-char-ref control-char row-zero cut-short)
  set(_book "damaged-sheet-${_fault}.xlsx")
  file(REMOVE "${_book}" repaired.xlsx)
  file(COPY "${_seeds}/${_book}" DESTINATION .)
  file(SHA256 "${_book}" _before)
  expect_run(ARGS cells "${_book}" "S!A1:A3" EXIT 0
             STDOUT "\"warnings\": \\[[^]]*sheet" STDERR "kg-sheet: warning: sheet \"S\"")
  expect_run(ARGS exec "${_book}" ${_set_a1} EXIT 1
             STDERR "damaged_workbook: '${_book}' was not read whole \\(1 warning\\(s\\)\\); it was not saved over")
  expect_run(ARGS calc "${_book}" --out "${_book}" EXIT 1 STDERR "damaged_workbook")
  expect_run(ARGS convert "${_book}" "${_book}" EXIT 1 STDERR "damaged_workbook")
  file(SHA256 "${_book}" _after)
  if(NOT _before STREQUAL _after)
    message(FATAL_ERROR "${_book} was saved over after a damaged read")
  endif()
  # Elsewhere, or with --repair, the repaired workbook is written.
  expect_run(ARGS exec "${_book}" ${_set_a1} --out repaired.xlsx EXIT 0 STDOUT "\"saved\": true")
  expect_run(ARGS exec "${_book}" --repair ${_set_a1} EXIT 0 STDOUT "\"warnings\": \\[")
  file(SHA256 "${_book}" _repaired)
  if(_before STREQUAL _repaired)
    message(FATAL_ERROR "${_book}: --repair did not save")
  endif()
endforeach()
# A script reports the warnings on its last line and refuses the save the same way.
file(COPY "${_seeds}/damaged-sheet-nul-char-ref.xlsx" DESTINATION script)
file(WRITE steps.jsonl "{\"command\":\"cell.set\",\"args\":{\"cell\":\"B1\",\"input\":\"7\"}}\n")
expect_run(ARGS exec script/damaged-sheet-nul-char-ref.xlsx --script steps.jsonl EXIT 1 STDERR "damaged_workbook")
expect_run(ARGS exec script/damaged-sheet-nul-char-ref.xlsx --script steps.jsonl --repair EXIT 0
           STDOUT "\\{\"saved\":true,\"warnings\":\\[\"sheet")

# A workbook's own macro functions: a convert keeps the values the file
# stored for their cells (and for what reads them), and writes them back.
file(REMOVE macro.json macro.xlsx)
expect_run(ARGS convert "${_seeds}/seed-macro-function-cached.xlsx" macro.json EXIT 0)
expect_run(ARGS cells macro.json "B1:D1" EXIT 0
           STDOUT "\"cell\": \"B1\",\n *\"display\": \"42\".*\"cell\": \"C1\",\n *\"display\": \"84\".*\"display\": \"cached\"")
expect_run(ARGS convert macro.json macro.xlsx EXIT 0)
file(ARCHIVE_EXTRACT INPUT macro.xlsx DESTINATION macro_parts)
file(READ macro_parts/xl/worksheets/sheet1.xml _macro_sheet)
foreach(_kept "<f>MYMACRO(A1)</f><v>42</v>" "<f>B1*2</f><v>84</v>")
  string(FIND "${_macro_sheet}" "${_kept}" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "the saved book lost ${_kept}:\n${_macro_sheet}")
  endif()
endforeach()

# Sheet names the model cannot hold are renamed with a warning, and what
# named them follows: calculated again, no cell changes.
expect_run(ARGS calc "${_seeds}/seed-sheet-names-renamed.xlsx" EXIT 0
           STDERR "kg-sheet: warning: sheet \"Q1/Q2\" was renamed \"Q1Q2\""
           STDOUT "\"changed\": \\[\\]")
