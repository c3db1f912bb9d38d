# Random user sessions whose data edits go through the real data-sheet
# program, korvagraph-data under SDL's dummy video driver, as the add-in
# opens it for a chart (random_sessions.py --data-sheet says what is
# checked): the chart's data opened, a value typed into the grid, the
# script waiting until the chart stores it, or Delete, copy, cut and paste
# by keys, the cells' menu and the ribbon's buttons, the chart's whole grid
# moved or copied in the sheet, Transpose, and the entries of the cells',
# the headers' and the ribbon's main menus (each menu opened holding a data
# sheet's entries), at times the sheet's own Undo and Redo, the sheet then
# closed and the chart waited for; after each step the chart follows the
# program's grid, and the host's Undo and Redo give back the deck before
# and after the step (a data-sheet change that joined the one before it,
# back to the first of them). Three fixed seeds of 20 steps; KG_RANDOM_SESSIONS_SEEDS=N runs
# seeds 1..N (with the build's tools, from build/test:
#   KG_RANDOM_SESSIONS_SEEDS=N python3 ../../tools/kg-ppt/tests/random_sessions.py
#     --tool tools/kg-ppt/kg-ppt --engine tools/kg-engine/kg-engine --work /tmp/s
#     --steps 20 --data-sheet),
# KG_RANDOM_SESSIONS_REPLAY=FILE a session a failure printed.
execute_process(COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/random_sessions.py" --tool ${KG_TOOL}
                        --engine ${KG_ENGINE} --work "${CMAKE_CURRENT_BINARY_DIR}/sessions"
                        --prepared "${CMAKE_CURRENT_BINARY_DIR}/../cli_random_sessions_deck" --seeds 3 --steps 20
                        --data-sheet
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "random sessions through the data sheet failed (${rc}):\n${out}\n${err}")
endif()
if(NOT out MATCHES "through the data sheet\\)" OR out MATCHES ", 0 through the data sheet\\)")
  message(FATAL_ERROR "the session made no edit through the data sheet:\n${out}")
endif()
message(STATUS "${out}")
