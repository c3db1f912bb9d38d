# kg-engine draws the chart's canvas alone: a legend or size key placed
# outside the chart on the slide (position "free", outsideChart true, its x
# and y past the canvas) is drawn pulled inside the chart, moved to the
# nearest place on the canvas, its entries whole. The add-in's slide keeps
# it where it was dropped (kg-ppt's cli_drag_legend).
set(_dir "${CMAKE_CURRENT_BINARY_DIR}/outside-boxes")
file(MAKE_DIRECTORY "${_dir}")

set(_line [=[{"chartType": "line", "canvas": {"width": 800, "height": 450},
 "seriesData": [["", "Q1", "Q2", "Q3"], ["Revenue", 10, 20, 15], ["Costs", 15, 10, 25]],
 "legend": {"visible": true, "position": "free", "outsideChart": true, "slideLeft": 820, "slideTop": 10}}]=])
set(_bubble [=[{"chartType": "bubble", "canvas": {"width": 800, "height": 450},
 "seriesData": [["", "Metric X", "Metric Y", "Size", "Group"], ["P1", 10, 15, 20, "G"], ["P2", 12, 25, 45, "G"]],
 "sizeKey": {"visible": true, "position": "free", "outsideChart": true, "slideLeft": -200, "slideTop": 500}}]=])

# name, document, box, x, y, the ids of its texts, its entries in id order
set(_cases
  "right-above line legend 1.6 -0.4 ^legendText- Revenue,Costs"
  "left-below line legend -0.9 1.8 ^legendText- Revenue,Costs"
  "key-left-below bubble sizeKey -0.5 1.5 ^sizeKey(Title|Label-) -")
foreach(_case IN LISTS _cases)
  string(REPLACE " " ";" _f "${_case}")
  list(GET _f 0 _name)
  list(GET _f 1 _kind)
  list(GET _f 2 _box)
  list(GET _f 3 _x)
  list(GET _f 4 _y)
  list(GET _f 5 _ids)
  list(GET _f 6 _want)
  string(REPLACE "," ";" _want "${_want}")
  string(JSON _doc SET "${_${_kind}}" ${_box} x ${_x})
  string(JSON _doc SET "${_doc}" ${_box} y ${_y})
  file(WRITE "${_dir}/${_name}.json" "${_doc}")
  run(_drawing build ${_dir}/${_name}.json --svg ${_dir}/${_name}.svg --json)
  file(READ "${_dir}/${_name}.svg" _svg)
  string(JSON _w GET "${_drawing}" width)
  string(JSON _h GET "${_drawing}" height)
  string(JSON _n LENGTH "${_drawing}" elements)
  math(EXPR _last "${_n} - 1")
  set(_texts "")
  foreach(_i RANGE ${_last})
    string(JSON _e GET "${_drawing}" elements ${_i})
    string(JSON _id GET "${_e}" id)
    if(NOT _id MATCHES "${_ids}")
      continue()
    endif()
    string(JSON _text GET "${_e}" text text)
    list(APPEND _texts "${_text}")
    # Its box in the drawing, and where the SVG sets its text.
    if(NOT _svg MATCHES "data-id=\"${_id}\">\n<text x=\"([^\"]+)\" y=\"([^\"]+)\"")
      message(FATAL_ERROR "${_name}: the SVG sets no text for ${_id}")
    endif()
    set(_sx "${CMAKE_MATCH_1}")
    set(_sy "${CMAKE_MATCH_2}")
    # CMake adds whole numbers only: whole points are near enough for the
    # box's far ends (the boxes stood hundreds of points off the canvas).
    foreach(_v x y width height)
      string(JSON _e${_v} GET "${_e}" ${_v})
      string(REGEX REPLACE "\\..*" "" _e${_v}_whole "${_e${_v}}")
    endforeach()
    math(EXPR _right "${_ex_whole} + ${_ewidth_whole}")
    math(EXPR _bottom "${_ey_whole} + ${_eheight_whole}")
    if(_ex LESS 0 OR _ey LESS 0 OR _sx LESS 0 OR _sy LESS 0 OR _sx GREATER _w OR _sy GREATER _h
       OR _right GREATER _w OR _bottom GREATER _h)
      message(FATAL_ERROR "${_name}: ${_id} '${_text}' leaves the ${_w} x ${_h} pt canvas: ${_e}")
    endif()
  endforeach()
  if(NOT _texts)
    message(FATAL_ERROR "${_name}: the drawing holds no ${_box} texts")
  endif()
  if(NOT _want STREQUAL "-" AND NOT _texts STREQUAL "${_want}")
    message(FATAL_ERROR "${_name}: the ${_box}'s entries read [${_texts}], not [${_want}]")
  endif()

  # The layout places the legend as a free legend inside the chart at the
  # same x and y: moved onto the canvas, its size kept.
  if(_box STREQUAL "legend")
    string(JSON _inside SET "${_doc}" legend outsideChart false)
    file(WRITE "${_dir}/${_name}-inside.json" "${_inside}")
    run(_layout layout ${_dir}/${_name}.json)
    run(_inside_layout layout ${_dir}/${_name}-inside.json)
    string(JSON _pulled GET "${_layout}" blocks legend)
    string(JSON _free GET "${_inside_layout}" blocks legend)
    string(JSON _lx GET "${_pulled}" x)
    string(JSON _ly GET "${_pulled}" y)
    if(NOT _pulled STREQUAL _free OR _lx LESS 0 OR _ly LESS 0)
      message(FATAL_ERROR "${_name}: the layout puts the legend at ${_pulled}, a free legend inside the chart at ${_free}")
    endif()
  endif()
endforeach()
