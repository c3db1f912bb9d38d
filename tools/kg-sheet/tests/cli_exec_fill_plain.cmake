# Fills from a blank cell that shows no format into a formatted row or
# column: the filled cell stays plain (a number typed there later shows as
# typed), by fill down, fill right, the fill handle's series and its
# formats. A blank source under its own column's format still leaves the
# target to its line. book.json holds nothing in columns F to J nor past
# row 3; F10 gives column F a stored cell, while column J and rows 12 and 13
# hold none: a target there stays plain all the same.
set(BOOK "${CMAKE_CURRENT_LIST_DIR}/data/book.json")
file(COPY_FILE ${BOOK} "${CMAKE_CURRENT_BINARY_DIR}/fill_plain.json")

file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/fill_plain.jsonl"
"{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!F10\", \"input\": \"end\"}}
{\"command\": \"home.numberFormat\", \"args\": {\"range\": \"Data!A6:XFD6\", \"format\": \"Number\"}}
{\"command\": \"home.numberFormat\", \"args\": {\"range\": \"Data!H:H\", \"format\": \"Number\"}}
{\"command\": \"edit.fillDown\", \"args\": {\"range\": \"Data!F5:F7\"}}
{\"command\": \"edit.fillRight\", \"args\": {\"range\": \"Data!G1:I1\"}}
{\"command\": \"edit.autoFill\", \"args\": {\"source\": \"G2\", \"target\": \"G2:I2\", \"mode\": \"series\"}}
{\"command\": \"edit.autoFill\", \"args\": {\"source\": \"G3\", \"target\": \"G3:I3\", \"mode\": \"formats\"}}
{\"command\": \"edit.fillDown\", \"args\": {\"range\": \"Data!H8:H9\"}}
{\"command\": \"edit.fillDown\", \"args\": {\"range\": \"Data!J5:J7\"}}
{\"command\": \"edit.fillRight\", \"args\": {\"range\": \"Data!G12:I12\"}}
{\"command\": \"edit.autoFill\", \"args\": {\"source\": \"G13\", \"target\": \"G13:I13\", \"mode\": \"formats\"}}
")
expect_run(ARGS exec fill_plain.json --script fill_plain.jsonl --out fill_plain.json EXIT 0 STDOUT "{\"saved\":true}\n$")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/fill_typed.jsonl"
"{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!F6\", \"input\": \"7\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!F7\", \"input\": \"4\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!H1\", \"input\": \"5\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!H2\", \"input\": \"6\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!H3\", \"input\": \"8\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!H9\", \"input\": \"9\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!G6\", \"input\": \"3\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!J6\", \"input\": \"2\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!H12\", \"input\": \"1\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!H13\", \"input\": \"4\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!H14\", \"input\": \"6\"}}
")
expect_run(ARGS exec fill_plain.json --script fill_typed.jsonl EXIT 0 STDOUT "{\"saved\":true}\n$")
# F6 (row 6 formatted) and H1 to H3 (column H formatted) filled from plain
# blanks stay plain; H9 filled from H8, which shows the column's format,
# and G6, never filled, show their lines' format.
expect_run(ARGS cells fill_plain.json Data!F6:F7 EXIT 0 STDOUT "\"display\": \"7\".*\"display\": \"4\"")
expect_run(ARGS cells fill_plain.json Data!H1:H3 EXIT 0
  STDOUT "\"display\": \"5\".*\"display\": \"6\".*\"display\": \"8\"")
expect_run(ARGS cells fill_plain.json Data!H9 EXIT 0 STDOUT "\"display\": \"9.00\"")
expect_run(ARGS cells fill_plain.json Data!G6 EXIT 0 STDOUT "\"display\": \"3.00\"")
# The same in lines holding no stored cell: J6, H12 and H13 stay plain; H14,
# never filled, shows its column's format.
expect_run(ARGS cells fill_plain.json Data!J6 EXIT 0 STDOUT "\"display\": \"2\"")
expect_run(ARGS cells fill_plain.json Data!H12:H14 EXIT 0
  STDOUT "\"display\": \"1\".*\"display\": \"4\".*\"display\": \"6.00\"")
