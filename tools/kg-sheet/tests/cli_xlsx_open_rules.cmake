# What a package says is read as its own program means it
# (scripts/gen-sheet-file-fixtures.py writes the books):
# 1. A call of a LAMBDA name written in another spelling takes the name's.
# 2. A gradient fill is a solid fill of its first stop's colour; a
#    conditional format's fill that names only fgColor is solid in it.
# 3. An encrypted workbook opened without a password is decided from its
#    header: a password-protected one asks for the password, one encrypted
#    with Excel's default password (only write-protected) opens when its
#    key derivation asks no more rounds than Excel writes, and asks for the
#    password at once otherwise; a header past the format's bound is damage.
set(_data "${CMAKE_CURRENT_LIST_DIR}/data")
get_filename_component(_xlsx "${CMAKE_CURRENT_LIST_DIR}/../../../components/engine/tests/data/xlsx" ABSOLUTE)
file(REMOVE lambda.json fills.json open.json locked.json)

# 1.
expect_run(ARGS convert "${_data}/lambda_calls.xlsx" lambda.json EXIT 0)
file(READ lambda.json _book)
string(JSON _formula GET "${_book}" sheets 0 cells bands 0 rows 0 0 formula text)
if(NOT _formula MATCHES "^@?MyFn\\(3\\)$")
  message(FATAL_ERROR "the call keeps another spelling than the name's: ${_formula}")
endif()

# 2.
expect_run(ARGS convert "${_data}/fills.xlsx" fills.json EXIT 0)
file(READ fills.json _book)
string(JSON _style GET "${_book}" sheets 0 cells bands 0 rows 0 0 style)
string(JSON _fill GET "${_book}" styles styles ${_style} fill)
string(JSON _rule GET "${_book}" sheets 0 cond_formats 0 rule CellIs style fill)
foreach(_pair IN ITEMS "gradient|${_fill}|{\"Rgb\":16711680}" "differential|${_rule}|{\"Rgb\":45136}")
  string(REPLACE "|" ";" _pair "${_pair}")
  list(GET _pair 0 _what)
  list(GET _pair 1 _json)
  list(GET _pair 2 _colour)
  string(JSON _pattern GET "${_json}" pattern)
  string(JSON _fg GET "${_json}" fg)
  string(REGEX REPLACE "[ \n]" "" _fg "${_fg}")
  if(NOT _pattern STREQUAL "Solid" OR NOT _fg STREQUAL _colour)
    message(FATAL_ERROR "the ${_what} fill reads as ${_json}")
  endif()
endforeach()

# 3.
expect_run(ARGS cells "${_xlsx}/calc_locked.xlsx" "A1:A1" EXIT 1
           STDERR "'calc_locked.xlsx' is password-protected. Enter its password to open it.")
expect_run(ARGS convert "${_xlsx}/calc_locked.xlsx" locked.json --password "Kg-open 1" EXIT 0)
expect_run(ARGS cells "${_data}/write_protected.xlsx" "A1:A1" EXIT 0 STDOUT "\"display\": \"write-protected\"")
expect_run(ARGS cells "${_data}/write_protected_slow.xlsx" "A1:A1" EXIT 1
           STDERR "'write_protected_slow.xlsx' is password-protected. Enter its password to open it.")
expect_run(ARGS convert "${_data}/spin_beyond_limit.xlsx" open.json EXIT 1
           STDERR "We can't open 'spin_beyond_limit.xlsx': the encrypted file is damaged \\(a spin count of 4000000000, more than the 10000000 allowed\\)\\.")
