# Random user sessions on a deck of six charts of different types, each
# step checked with the host's Undo and Redo (random_sessions.py says what
# a step may be and what is checked after it). The suite runs three fixed
# seeds of 30 steps; KG_RANDOM_SESSIONS_SEEDS=N runs seeds 1..N and
# KG_RANDOM_SESSIONS_REPLAY=FILE a session a failure printed.
execute_process(COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/random_sessions.py" --tool ${KG_TOOL}
                        --engine ${KG_ENGINE} --work "${CMAKE_CURRENT_BINARY_DIR}/sessions" --seeds "1 2 3"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "random sessions failed (${rc}):\n${out}\n${err}")
endif()
message(STATUS "${out}")
