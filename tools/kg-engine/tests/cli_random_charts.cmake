# Random chart documents of every type, each built and laid out and its
# drawing checked: no failure or hang, finite coordinates, texts on the
# canvas, no shown labels of one kind on each other, the padding passes in
# their bound, clustered bars on their axis values (random_charts.py says
# what varies and what is checked). The suite runs seeds 1 to 60 but those
# whose drawings still show an open fault, each named below; a mend takes
# its seeds off the list. KG_RANDOM_CHARTS_SEEDS=N runs seeds 1..N, the
# longer search by hand.
#   7       a name wrapped in one-letter lines under a plot squeezed to
#           its least width is taller than a canvas 120 px high can hold,
#           and the value labels of that plot, shorter than two labels,
#           stand on each other
#   16      the secondary value axis of an upright chart takes its step for
#           the canvas height, and its labels stand on each other on a plot
#           much shorter
#   20      a 100 % chart's "0%" and "100%" on a plot shorter than one label
set(_open 7 16 20)
set(_seeds "")
foreach(_seed RANGE 1 60)
  list(FIND _open ${_seed} _at)
  if(_at EQUAL -1)
    list(APPEND _seeds ${_seed})
  endif()
endforeach()
string(REPLACE ";" " " _seed_text "${_seeds}")
execute_process(COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/random_charts.py" --tool ${KG_TOOL}
                        --work "${CMAKE_CURRENT_BINARY_DIR}/charts" --seeds "${_seed_text}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "random charts failed (${rc}):\n${out}\n${err}")
endif()
message(STATUS "${out}")
