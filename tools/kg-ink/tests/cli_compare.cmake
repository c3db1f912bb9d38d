# kg-ink compare on small plain PGM pictures: a picture agrees with itself
# and with a copy one pixel off; a missing block, another size, a damaged
# file and a crop outside the page fail.

# A 12 x 12 white picture with a black square at x, y of side n (12 x 12
# also when cut out of a larger page by its crop).
function(square file w h x y n)
  set(_text "P2\n# a test picture\n${w} ${h}\n255\n")
  math(EXPR _last_row "${h} - 1")
  math(EXPR _last_col "${w} - 1")
  math(EXPR _x_end "${x} + ${n}")
  math(EXPR _y_end "${y} + ${n}")
  foreach(_r RANGE ${_last_row})
    foreach(_c RANGE ${_last_col})
      if(_c GREATER_EQUAL x AND _c LESS _x_end AND _r GREATER_EQUAL y AND _r LESS _y_end)
        string(APPEND _text "0 ")
      else()
        string(APPEND _text "255 ")
      endif()
    endforeach()
    string(APPEND _text "\n")
  endforeach()
  file(WRITE ${file} "${_text}")
endfunction()

square(a.pgm 12 12 3 3 6)
square(shifted.pgm 12 12 4 3 6)
square(blank.pgm 12 12 0 0 0)
square(small.pgm 10 12 3 3 6)
square(page.pgm 20 16 7 5 6)
file(WRITE damaged.pgm "P5\n12 12\n255\nabc")

expect_run(ARGS compare a.pgm a.pgm EXIT 0 STDOUT "\"unmatched\": 0")
expect_run(ARGS compare a.pgm shifted.pgm EXIT 0 STDOUT "\"ink\": 36")
# The page's square at 7, 5 is the picture's at 3, 3 once cut out.
expect_run(ARGS compare page.pgm a.pgm --crop 4,2,12,12 EXIT 0 STDOUT "\"size\": \\[\n +12,\n +12\n")
expect_run(ARGS compare page.pgm a.pgm --crop 0,0,12,12 --allow 20 EXIT 1 STDERR "ink_differs: .* patch of 21 pixels")
# Shifted by two pixels: a reach of 1 leaves a column of 6, a reach of 2 none.
square(square2.pgm 12 12 5 3 6)
expect_run(ARGS compare a.pgm square2.pgm --allow 5 EXIT 1 STDERR "a patch of 6 pixels in x 3-3, y 3-8")
expect_run(ARGS compare a.pgm square2.pgm --allow 6 EXIT 0)
expect_run(ARGS compare a.pgm square2.pgm --reach 2 --allow 0 EXIT 0)
# A whole square against nothing, either way round.
expect_run(ARGS compare a.pgm blank.pgm EXIT 1 STDERR "ink_differs: ink of the first picture .* patch of 36 pixels")
expect_run(ARGS compare blank.pgm a.pgm EXIT 1 STDERR "ink of the second picture")
expect_run(ARGS compare a.pgm small.pgm EXIT 1 STDERR "size_differs: the pictures differ in size: 12 x 12 and 10 x 12")
expect_run(ARGS compare a.pgm damaged.pgm EXIT 1 STDERR "bad_image: damaged.pgm: the picture's pixels are cut short")
expect_run(ARGS compare page.pgm a.pgm --crop 10,10,12,12 EXIT 1 STDERR "bad_crop: the crop 10,10,12,12 does not lie inside")
expect_run(ARGS compare a.pgm EXIT 2)
expect_run(ARGS compare a.pgm a.pgm --crop 1,2,3 EXIT 2)
expect_run(ARGS compare a.pgm a.pgm --reach 17 EXIT 2)
