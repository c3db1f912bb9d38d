# kg-engine svg and measure.
set(_engine_data ${CMAKE_CURRENT_LIST_DIR}/../../../src-pptx-com-addin/engine/tests/data)

expect_run(ARGS svg ${_engine_data}/drawing/sample-drawing.json EXIT 0
           STDOUT "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"720\" height=\"405\"")
expect_run(ARGS svg ${_engine_data}/drawing/sample-drawing.json --out ${CMAKE_CURRENT_BINARY_DIR}/kg_engine_cli_sample.svg
           EXIT 0 STDOUT "\"elements\": 27")
file(READ ${CMAKE_CURRENT_BINARY_DIR}/kg_engine_cli_sample.svg _svg)
if(NOT _svg MATCHES "data-id=\"segment-0-1\"")
  message(FATAL_ERROR "svg --out wrote no segment: ${_svg}")
endif()
expect_run(ARGS svg EXIT 2 STDERR "svg takes DRAWING.json")
expect_run(ARGS svg ${_engine_data}/drawing/sample-drawing.json --out EXIT 2 STDERR "--out needs a file name")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/kg_engine_cli_bad_drawing.json
     "{\"width\": 10, \"height\": 10, \"elements\": [{\"id\": \"a\", \"kind\": 1, \"x\": \"1\", \"y\": 0, \"width\": 1, \"height\": 1}]}")
expect_run(ARGS svg - INPUT ${CMAKE_CURRENT_BINARY_DIR}/kg_engine_cli_bad_drawing.json EXIT 1
           STDERR "invalid_drawing: elements\\[0\\]\\.x: expected a number, got string")

expect_run(ARGS measure Q1 ARIAL 15.995 EXIT 0 STDOUT "\"source\": \"oracle\",\n  \"width\": 21.33")
expect_run(ARGS measure Q1 Arial 16.005 EXIT 0 STDOUT "\"source\": \"estimate\"")
expect_run(ARGS measure AV Arial 16 EXIT 0 STDOUT "\"width\": 20.16")
expect_run(ARGS measure AV Arial px EXIT 2 STDERR "SIZE_PX must be a number")
expect_run(ARGS measure AV Arial EXIT 2 STDERR "measure takes TEXT FAMILY SIZE_PX")
expect_run(ARGS measure "two lines" Arial 16 --oracle ${_engine_data}/text/oracle-reference.json EXIT 0
           STDOUT "\"source\": \"estimate\"")
expect_run(ARGS measure 40 Arial 13.333 --oracle ${_engine_data}/text/oracle-reference.json EXIT 0
           STDOUT "\"recorded_height\": 15.0")
