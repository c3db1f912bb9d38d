# Words a number reader knows (inf, infinity, nan) typed into cells stay the
# text typed, as Calc keeps them: a cell holds no infinity and no NaN, which
# neither a package nor a JSON book could keep. A fraction with such a word
# for a part is text too. Past the double range, 1e400 is text and a
# fraction whose number runs past it #NUM! (Calc reads the first as its
# largest number and keeps the second as text). Saved as JSON and as xlsx
# and read again, each cell holds what was typed, and a formula that reads
# the cell as a number refuses it.
file(REMOVE typed.json typed.xlsx typed.jsonl)
expect_run(ARGS new typed.json EXIT 0)

# typed | kind the cell holds | its value
set(_cases
  "inf|Text|inf"
  "Infinity|Text|Infinity"
  "NaN|Text|NaN"
  "INF%|Text|INF%"
  "$inf|Text|$inf"
  "1 inf/2|Text|1 inf/2"
  "1 1/nan|Text|1 1/nan"
  "1e400|Text|1e400"
  "1 1/1e-320|Error|#NUM!")
set(_script "")
set(_row 0)
foreach(_case IN LISTS _cases)
  math(EXPR _row "${_row} + 1")
  string(REPLACE "|" ";" _parts "${_case}")
  list(GET _parts 0 _typed)
  string(APPEND _script "{\"command\": \"cell.set\", \"args\": {\"cell\": \"A${_row}\", \"input\": \"${_typed}\"}}\n"
                        "{\"command\": \"cell.set\", \"args\": {\"cell\": \"B${_row}\", \"input\": \"=IFERROR(A${_row}*1,\\\"no number\\\")\"}}\n")
endforeach()
file(WRITE typed.jsonl "${_script}")
expect_run(ARGS exec typed.json --script typed.jsonl EXIT 0 STDOUT "{\"saved\":true}\n$")
expect_run(ARGS convert typed.json typed.xlsx EXIT 0)

foreach(_book typed.json typed.xlsx)
  execute_process(COMMAND ${KG_TOOL} cells ${_book} A1:B${_row} RESULT_VARIABLE rc OUTPUT_VARIABLE _cells ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "kg-sheet cannot read ${_book} again: ${err}")
  endif()
  # The cells come row by row: A, then B.
  set(_at 0)
  foreach(_case IN LISTS _cases)
    string(REPLACE "|" ";" _parts "${_case}")
    list(GET _parts 0 _typed)
    list(GET _parts 1 _kind)
    list(GET _parts 2 _value)
    math(EXPR _beside "${_at} + 1")
    string(JSON _got_kind GET "${_cells}" cells ${_at} kind)
    string(JSON _got_value GET "${_cells}" cells ${_at} value)
    string(JSON _got_number GET "${_cells}" cells ${_beside} value)
    if(NOT _got_kind STREQUAL _kind OR NOT _got_value STREQUAL _value OR NOT _got_number STREQUAL "no number")
      message(FATAL_ERROR "'${_typed}' in ${_book}: ${_got_kind} '${_got_value}', read as a number '${_got_number}'; "
                          "expected ${_kind} '${_value}', no number")
    endif()
    math(EXPR _at "${_at} + 2")
  endforeach()
endforeach()
