# The first sixty random chart documents (random_charts.py) drawn on
# canvases too small for most of their texts, 100 x 80 and 60 x 60 px,
# each drawing checked as on its own canvas: a text the canvas cannot hold
# is cut or left out, never drawn past its edge nor on another. The seeds
# whose drawings still show an open fault are left out, each named below;
# none is open now. Later seeds whose faults were mended run too: a name
# under a plot taller than the room a fitted band kept it, which stood on
# the legend under that room (81 at 100 x 80), and a scatter chart's x
# labels drawn a gap lower than their room, or taller than the room a
# fitted band kept them, onto the footnote (100 and 120 at 100 x 80, 100 at
# 60 x 60), or drawn in the room the band keeps under the plot for what
# hangs below it, on a point's label there (435 at 100 x 80); and points'
# labels taller than a plot at its least height, which hang below its foot
# onto the x labels (171, 363 at 100 x 80); a 40 pt value label cut to
# "..." beside a plot shorter than it, which stood on the footnote (293 at
# 100 x 80); a two-line title beside the top value label and a left legend,
# cut for the label where it is drawn, not where its narrowed band put it
# (318 a combo); and a subtitle of one long word beside a legend at the right
# wider than the canvas, drawn past its edge uncut, and from the canvas's
# left edge, with no gap (375). Value labels beside the plot that the bands
# fitted into the canvas left too little room for even "...", so all left
# out, kept that room and their gap from the axis line all the same (16 and
# 318 at the right at 100 x 80; 18, 22, 23, 26, 45 at the left and 16, 30 at
# the right at 60 x 60). Names under the plot that the bottom band fitted
# into the canvas left no line of room, over the footnote or legend under
# them, so all left out, kept that room all the same (8, 16, 23, 39, 44,
# 48, 81 at 100 x 80; 7, 8, 17, 19, 20, 23, 25, 27, 29, 33, 48 at 60 x 60),
# the later ones because the passes judged them over a plot whose room
# claimed above it could still shrink, and the plot they settled on then
# hid them (27 at 60 x 60 over passes that end unsettled; 318 at 60 x 60
# too). A scatter or bubble chart's x labels past the canvas foot or on the
# footnote or legend under them, all left out, kept their room as well
# (100, 120, 171, 363 at 60 x 60); without that room a point's label
# taller than the plot, hanging past it, stood on the footnote under it or
# on the title over it (170, 174 at 60 x 60).
set(_open_100x80)
set(_open_60x60)
set(_later_100x80 81 100 120 171 293 318 363 375 435)
set(_later_60x60 100 120 170 171 174 318 363)
foreach(_canvas 100x80 60x60)
  set(_seeds "")
  set(_all "")
  foreach(_seed RANGE 1 60)
    list(APPEND _all ${_seed})
  endforeach()
  list(APPEND _all ${_later_${_canvas}})
  foreach(_seed IN LISTS _all)
    list(FIND _open_${_canvas} ${_seed} _at)
    if(_at EQUAL -1)
      list(APPEND _seeds ${_seed})
    endif()
  endforeach()
  string(REPLACE ";" " " _seed_text "${_seeds}")
  execute_process(COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/random_charts.py" --tool ${KG_TOOL}
                          --work "${CMAKE_CURRENT_BINARY_DIR}/charts-${_canvas}" --seeds "${_seed_text}"
                          --canvas ${_canvas}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "random charts on ${_canvas} canvases failed (${rc}):\n${out}\n${err}")
  endif()
  message(STATUS "${_canvas}: ${out}")
endforeach()

# On a 150 x 120 canvas: 40 pt value labels left of a plot under a
# two-line title and over a footnote, each of them standing on one of the
# texts (so left out), kept their room beside the plot all the same, then
# their gap from the axis line and the room over the plot for the top one
# (293); a 40 pt legend name of two lines, taller than the canvas, ran past
# its foot (245).
execute_process(COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/random_charts.py" --tool ${KG_TOOL}
                        --work "${CMAKE_CURRENT_BINARY_DIR}/charts-150x120" --seeds "245 293" --canvas 150x120
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "random charts on 150x120 canvases failed (${rc}):\n${out}\n${err}")
endif()
message(STATUS "150x120: ${out}")
