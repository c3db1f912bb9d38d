# Workbooks by extension: .json and .xlsx convert into each other, the
# other commands read either, and a damaged package or a format that is
# only imported is refused with a message.
get_filename_component(_data "${CMAKE_CURRENT_LIST_DIR}/../../../components/engine/tests/data" ABSOLUTE)
file(REMOVE book.xlsx back.json bad.xlsx text.xlsx out.xls)
expect_run(ARGS convert "${_data}/io_compact_book.json" book.xlsx EXIT 0 STDOUT "\"written\": \"book.xlsx\"")
expect_run(ARGS convert book.xlsx back.json EXIT 0 STDOUT "\"sheets\": 1")
expect_run(ARGS cells book.xlsx "Data!A1:A2" EXIT 0 STDOUT "\"display\": \"42\"")
expect_run(ARGS calc "${_data}/xlsx/calc_book.xlsx" EXIT 0 STDOUT "\"changed\"")
# A damaged package is refused by the package reader; text under a package's
# name is imported as delimited text.
string(ASCII 80 75 3 4 _zip_signature)
file(WRITE bad.xlsx "${_zip_signature} not a zip")
expect_run(ARGS cells bad.xlsx "A!A1:A1" EXIT 1 STDERR "We can't open 'bad.xlsx': the file is not a valid zip package")
file(WRITE text.xlsx "Region,Sales\nEast,5\n")
expect_run(ARGS cells text.xlsx "text!B2:B2" EXIT 0 STDOUT "\"display\": \"5\"")
expect_run(ARGS convert book.xlsx out.xls EXIT 1 STDERR "supported for import only")
expect_run(ARGS convert book.xlsx EXIT 2)
