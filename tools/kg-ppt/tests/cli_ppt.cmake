# kg-ppt new, dump and shapes; damaged files and usage errors.
set(DATA "${CMAKE_CURRENT_LIST_DIR}/../../../platform/sim/ppt/tests/data")

expect_run(ARGS new three.pptx --slides 3 EXIT 0 STDOUT "\"slideId\": 258")
expect_run(ARGS dump three.pptx EXIT 0 STDOUT "\"name\": \"three.pptx\".*\"slideWidth\": 960.0")
expect_run(ARGS new none.pptx --slides 0 EXIT 0 STDOUT "\"slides\": \\[\\]")
expect_run(ARGS sample sample.pptx EXIT 0)
expect_run(ARGS shapes sample.pptx 1 EXIT 0
           STDOUT "^\\[\n  {.*\"name\": \"Title box\".*\"name\": \"Inner group\".*\"name\": \"Checkerboard\"")
expect_run(ARGS shapes sample.pptx 3 EXIT 1 STDERR "no_slide: the presentation has 2 slides")

# Damaged and hostile files: a clear message, exit 1.
expect_run(ARGS dump nowhere.pptx EXIT 1 STDERR "not_found")
expect_run(ARGS dump ${DATA}/pptx_deep_groups.pptx EXIT 1 STDERR "bad_presentation: .*groups nest deeper than 64 levels")
expect_run(ARGS dump ${DATA}/pptx_tags_missing.pptx EXIT 1 STDERR "bad_presentation: .*tags rId9 it has no relationship for")

# Usage errors.
expect_run(ARGS new EXIT 2 STDERR "needs a file name")
expect_run(ARGS new x.pptx --slides many EXIT 2 STDERR "--slides needs a number")
expect_run(ARGS shapes sample.pptx 0 EXIT 2 STDERR "counts from 1")
expect_run(ARGS dump EXIT 2)

# A failed write to standard output is a failure.
foreach(args IN ITEMS "version" "dump;sample.pptx" "--help")
  execute_process(COMMAND ${KG_TOOL} ${args} OUTPUT_FILE /dev/full RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "write_failed: cannot write to standard output")
    message(FATAL_ERROR "kg-ppt ${args} > /dev/full: exit ${rc}, stderr: ${err}")
  endif()
endforeach()
