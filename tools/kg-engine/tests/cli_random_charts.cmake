# Random chart documents of every type, each built and laid out and its
# drawing checked: no failure or hang, finite coordinates, texts on the
# canvas, no shown labels of one kind on each other nor legend entries on
# other texts, nor data labels and totals on the axis labels, axis titles
# and title blocks, nor title blocks on the axis labels, data labels and
# totals, the padding passes in their bound, clustered bars on their axis values (random_charts.py says
# what varies and what is checked). The suite runs seeds 1 to 60 but those
# whose drawings still show an open fault, each named below, and a few
# later seeds whose faults were mended; a mend takes its seeds off the
# list. KG_RANDOM_CHARTS_SEEDS=N runs seeds 1..N, the longer search by hand.
# No seed is left out now.
# Later seeds: value labels on plots too short for two of them, which keep
# the end farther from 0 (116 a 100 % chart; 293 and 595 labels taller
# than the plot; 313 a scatter x axis narrower than two labels), a combo's
# secondary axis stepped for its plot (533), padding passes that give back
# the state they were built from (53, 63, 124, 311 the last category name),
# passes that take turns between two states, unsettled after six as the
# padding rule says and drawn clear, with the tick step their last bands were
# built over (518 a scatter x axis' end label; 248, the totals of a bar on
# its side, now settles on the wider of its two steps), legends on small canvases beside the
# axis labels and titles they met (88, 114, 129, 200), the last name under
# a plot at its least width (180), data labels of a stacked area's first
# category left past the plot onto the value axis labels and the legend, and
# legend entries whose names hold line breaks (196), the room for totals
# beside bars on their side that crept towards them a few pixels a pass
# or, for labels wider than the length beside the names, ran past the canvas
# (491), and one whose tick step took turns between two plot widths, each
# the other's room for the totals, to the passes' limit: the step the plot
# built over it cannot hold stays out, and it settles on the wider one (197;
# 97 with a legend name in three lines), passes
# that come back to their state by ever smaller fractions (662 the one name
# of a narrow column chart), names wrapped in more lines than a short
# canvas holds under a plot at its least width (456, 535, 611; 7 and 20 of
# the first sixty), data labels wider than a plot squeezed beside the legend
# at its left, which stood on its entries (551 a combo on its side, 564 a
# Mekko, 657 a stacked area), and a wrapped name left of a bar on its side
# wider than the room a small canvas leaves it (883), and a wrapped name on
# a Mekko's crowded right end, shown over one plot width and crowded out
# over the one its room leaves (391), data labels wider than the plot they
# stay in, left past its edge on the value axis labels or the category
# names (255 clustered columns, 429 bars on their side, a plot of 9 pt; 7 and
# 456 lines; 564 a Mekko on its side), line labels crowded out past the
# plot's edge onto them (235, 269 lines, 330 a combo), totals over a
# plot that keeps no room above it reaching into a long title's lines (126
# a 100 % area, 162 a combo whose value axis ends at 0; 23 of the first
# sixty), names under the plot that hung left over a legend at the left
# whose column comes down beside them (833 an area's first name; 1210 a
# bar's, cut to the one line a short canvas holds and measured in the lines
# it would wrap into), a name left of a bar-Mekko's bar on its side past the
# canvas's left edge (910), names wrapped below a short canvas (463) and
# names of one line in a large font past the foot of a canvas whose fitted
# bands leave them less than a line under a plot at its least height (315),
# and a 40 pt value label "0" at the foot of a 100 % area's plot that hung
# past the room under it onto the entries of a legend across the canvas
# below (952), and a scatter chart's x labels drawn a gap lower than the room
# the bottom band keeps them, onto the footnote under it (100, 308, 393).
# 126's left-aligned title stood past the canvas's left edge, its first
# letter cut, beside axis labels small enough to leave a 1 px edge gap.
# 318 (a combo with a two-line title over a left legend) and 375 (a subtitle
# of one long word beside a right legend) run here too: their faults showed
# on 100 x 80 canvases (cli_random_charts_small.cmake).
# Of the first sixty, 8 is an upright area of one category, which draws no
# total, on a short canvas: the room it kept for one took turns with the
# tick step, unsettled.
set(_open)
set(_later 53 63 88 97 100 114 116 124 126 129 162 180 196 197 200 235 248 255 269 293 308 311 313 315 318 330 375
           391 393 429 456 463 491 518 533 535 551 564 595 611 657 662 833 883 910 952 1210)
set(_seeds "")
set(_all "")
foreach(_seed RANGE 1 60)
  list(APPEND _all ${_seed})
endforeach()
list(APPEND _all ${_later})
foreach(_seed IN LISTS _all)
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

# Short wide canvases, 800 x 120 px: layouts whose padding passes ended
# unsettled, each drawn again and failed if it still does. The room for the
# totals over and under the bars crept by ever smaller amounts over the
# passes, one side's room moving the other's (5, 66, 96, 131, 157, 177, 191;
# 81 and 144 waterfalls; 5, 96, 144 and 177 also with the names under the
# plot cut to fewer lines and given them back in turns), and the room for
# the end names of a chart on its side took turns between two sizes (109).
# 116 is a 100 % chart whose lone value label, moved up off the names under
# the plot, stood past the canvas top.
set(_wide_settled 5 66 81 96 109 131 144 157 177 191)
string(REPLACE ";" " " _wide_text "${_wide_settled} 116")
string(REPLACE ";" " " _wide_settled_text "${_wide_settled}")
execute_process(COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/random_charts.py" --tool ${KG_TOOL}
                        --work "${CMAKE_CURRENT_BINARY_DIR}/charts-800x120" --seeds "${_wide_text}"
                        --canvas 800x120 --settled "${_wide_settled_text}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "random charts on 800x120 canvases failed (${rc}):\n${out}\n${err}")
endif()
message(STATUS "800x120: ${out}")
