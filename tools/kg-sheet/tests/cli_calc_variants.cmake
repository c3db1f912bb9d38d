# LibreOffice Calc reads back what kg-sheet writes of the spreadsheet
# packages other programs write: one book of many features saved by Calc
# through both of its xlsx filters, made Strict, and given a VBA project
# (components/engine/tests/data/variants, scripts/gen-calc-variant-fixtures.py)
# is read and written by kg-sheet, then opened in Calc through its Python
# bridge; Calc finds in each what it found in the book it was made from
# (scripts/calc_variant_compare.py), the formatted runs of texts among it,
# and the opens name what the save leaves out.
require_calc_bridge("the Calc check of other programs' packages")

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(_data "${_root}/components/engine/tests/data/variants")
set(_books variant.ooxml.xlsx variant.xlsx variant.strict.xlsx variant.xlsm)
set(_reports "")
foreach(_book IN LISTS _books)
  file(REMOVE "ours.${_book}.xlsx" "ours.${_book}.json")
  # The texts formatted in parts are kept: their open names nothing.
  set(_stderr "^$")
  if(_book STREQUAL "variant.xlsm")
    set(_stderr "^kg-sheet: warning: macros \\(VBA project\\) were removed\n*$")
  elseif(_book STREQUAL "variant.strict.xlsx")
    set(_stderr "^kg-sheet: warning: unmodelled content of a Strict Open XML workbook[^\n]*\n*$")
  endif()
  expect_run(ARGS convert "${_data}/${_book}" "ours.${_book}.xlsx" EXIT 0 STDOUT "\"sheets\": 3" STDERR "${_stderr}")
  list(APPEND _reports "ours.${_book}.xlsx" "ours.${_book}.json")
endforeach()
list(POP_FRONT _reports _first_book _first_out)
calc_script(calc_variant_features.py ARGS ${_first_book} ${_first_out} - ${_reports}
            FAILURE "Calc could not read the books kg-sheet wrote")
foreach(_book IN LISTS _books)
  calc_script(calc_variant_compare.py ARGS "${_data}/${_book}.expected.json" "ours.${_book}.json"
              FAILURE "Calc finds other things in the book kg-sheet wrote of ${_book}")
endforeach()

# The macro-enabled book loses its VBA project on save: an edit is not
# saved over it, the file keeps its bytes.
file(REMOVE_RECURSE macro)
file(COPY "${_data}/variant.xlsm" DESTINATION macro)
file(SHA256 macro/variant.xlsm _before)
expect_run(ARGS exec macro/variant.xlsm cell.set "{\"cell\":\"B1\",\"input\":\"7\"}" EXIT 1
           STDERR "damaged_workbook: 'macro/variant.xlsm' was not read whole")
file(SHA256 macro/variant.xlsm _after)
if(NOT _before STREQUAL _after)
  message(FATAL_ERROR "variant.xlsm was saved over without its VBA project")
endif()
