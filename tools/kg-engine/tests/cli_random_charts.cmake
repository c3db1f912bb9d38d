# Random chart documents of every type, each built and laid out and its
# drawing checked: no failure or hang, finite coordinates, texts on the
# canvas, no shown labels of one kind on each other, the padding passes in
# their bound, clustered bars on their axis values (random_charts.py says
# what varies and what is checked). The suite runs a fixed list of seeds;
# KG_RANDOM_CHARTS_SEEDS=N runs seeds 1..N, a longer search by hand.
set(_seeds "")
foreach(_seed RANGE 1 60)
  list(APPEND _seeds ${_seed})
endforeach()
string(REPLACE ";" " " _seed_text "${_seeds}")
execute_process(COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/random_charts.py" --tool ${KG_TOOL}
                        --work "${CMAKE_CURRENT_BINARY_DIR}/charts" --seeds "${_seed_text}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "random charts failed (${rc}):\n${out}\n${err}")
endif()
message(STATUS "${out}")
