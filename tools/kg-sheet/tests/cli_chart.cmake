# kg-sheet chart: charts inserted by commands into a workbook draw into PNG
# pictures of their anchored size through the toolkit's paint list.
set(BOOK "${CMAKE_CURRENT_LIST_DIR}/data/book.json")
file(COPY_FILE ${BOOK} "${CMAKE_CURRENT_BINARY_DIR}/charts.json")
expect_run(ARGS exec charts.json --script "${CMAKE_CURRENT_LIST_DIR}/data/chart_book.jsonl" EXIT 0
           STDOUT "\"saved\":true")
expect_run(ARGS chart charts.json column.png EXIT 0
           STDOUT "\"height\": 240,\n  \"kind\": \"columnClustered\",\n  \"path\": \"column.png\",\n  \"shapes\": [0-9]+,\n  \"width\": 360")
expect_run(ARGS chart charts.json pie.png --sheet data --chart 2 EXIT 0 STDOUT "\"kind\": \"pie\"")
expect_run(ARGS chart charts.json x.png --chart 3 EXIT 1 STDERR "has 2 chart\\(s\\); no chart 3")
expect_run(ARGS chart charts.json x.png --chart 0 EXIT 2 STDERR "chart number from 1")
expect_run(ARGS chart charts.json x.png --sheet Nope EXIT 1 STDERR "no sheet named `Nope`")
expect_run(ARGS chart charts.json EXIT 2 STDERR "chart takes")

file(READ "${CMAKE_CURRENT_BINARY_DIR}/column.png" _head LIMIT 4 HEX)
if(NOT _head STREQUAL "89504e47")
  message(FATAL_ERROR "column.png is not a PNG file: ${_head}")
endif()
# "-" as the picture writes the PNG alone to standard output.
expect_run(ARGS chart charts.json - EXIT 0 STDOUT "^.PNG")

# Texts in scripts the installed Latin families lack are drawn in the
# machine's faces for them, not as boxes: a Japanese title paints other
# pixels than one of private-use characters no face has.
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/scripts.jsonl"
  "{\"command\": \"range.setValues\", \"args\": {\"range\": \"A1:B2\", \"values\": [[\"x\", \"y\"], [\"a\", 1]]}}\n"
  "{\"command\": \"insert.chart\", \"args\": {\"range\": \"A1:B2\", \"type\": \"column\", \"title\": \"日本語のグラフ\", \"at\": \"D2\", \"width\": 200, \"height\": 120}}\n"
  "{\"command\": \"insert.chart\", \"args\": {\"range\": \"A1:B2\", \"type\": \"column\", \"title\": \"\\uE000\\uE001\\uE002\\uE003\\uE004\\uE005\\uE006\", \"at\": \"D20\", \"width\": 200, \"height\": 120}}\n")
file(COPY_FILE ${BOOK} "${CMAKE_CURRENT_BINARY_DIR}/scripts.json")
expect_run(ARGS exec scripts.json --script "${CMAKE_CURRENT_BINARY_DIR}/scripts.jsonl" EXIT 0 STDOUT "\"saved\":true")
expect_run(ARGS chart scripts.json japanese.png EXIT 0 STDOUT "columnClustered")
expect_run(ARGS chart scripts.json boxes.png --chart 2 EXIT 0 STDOUT "columnClustered")
file(SHA256 "${CMAKE_CURRENT_BINARY_DIR}/japanese.png" _japanese)
file(SHA256 "${CMAKE_CURRENT_BINARY_DIR}/boxes.png" _boxes)
if(_japanese STREQUAL _boxes)
  message(FATAL_ERROR "the Japanese title was drawn as missing-glyph boxes")
endif()
