# The deck the random sessions play on (six charts of different types on two
# slides) and what a first script found on its charts (the toolbars' controls
# and the menus' rows at points of each chart, where its texts lie), made once
# for both kinds of session (cli_random_sessions_impress.cmake,
# cli_random_sessions_data_sheet.cmake), which read them from this folder.
execute_process(COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/random_sessions.py" --tool ${KG_TOOL}
                        --engine ${KG_ENGINE} --work "${CMAKE_CURRENT_BINARY_DIR}" --prepare
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS "${CMAKE_CURRENT_BINARY_DIR}/catalogue.json")
  message(FATAL_ERROR "the random sessions' deck could not be made (${rc}):\n${out}\n${err}")
endif()
